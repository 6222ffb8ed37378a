/*
 * Checks how the engine reads typed numbers and writes them back. Typed text is cleaned and read
 * into an extended real, then written with a fixed number of decimals, rounded half away from
 * zero; FormateNombre does the whole way and puts the result into a printf-like pattern. The same
 * results are required under French locales, which a helper class sets up and takes back. Two
 * smaller helpers, one keeping a number's leading digit and one tidying the spaces around equals
 * signs, are checked at the end.
 */
#include "engine/NumberText.h"
#include "support/ScratchFiles.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <string>

using namespace zentrova;

namespace {

// Switches the C library's numbers to French (decimal comma) for one test.
// Machines without the locale get it built into a scratch folder when the
// locale sources are there; otherwise active() stays false.
class FrenchNumericLocale {
public:
    // A null locale only asks for the current name. It is copied into a string because a later
    // setlocale call may overwrite the text it returned.
    FrenchNumericLocale()
        : previous_(std::setlocale(LC_NUMERIC, nullptr)), hadLocPath_(qEnvironmentVariableIsSet("LOCPATH")),
          previousLocPath_(qgetenv("LOCPATH"))
    {
        if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
            return;
        const QString localedef = QStandardPaths::findExecutable("localedef");
        if (localedef.isEmpty() || !QFile::exists("/usr/share/i18n/locales/fr_FR"))
            return;
        QProcess build;
        build.start(localedef, {"-i", "fr_FR", "-f", "UTF-8", scratch_.path("fr_FR.UTF-8")});
        // The exit code is not looked at: whether the compiled locale is there decides. The wait
        // is limited to two minutes.
        if (!build.waitForFinished(120000) || !QFile::exists(scratch_.path("fr_FR.UTF-8")))
            return;
        // The C library searches LOCPATH for a folder named like the locale, which is why the
        // build went into one called fr_FR.UTF-8. The variable must be set before setlocale is
        // tried again.
        qputenv("LOCPATH", scratch_.path().toLocal8Bit());
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    }
    // Puts back the locale and LOCPATH whether or not the switch succeeded. The flag is needed
    // because qgetenv gives an empty value both for an unset variable and for an empty one.
    ~FrenchNumericLocale()
    {
        std::setlocale(LC_NUMERIC, previous_.c_str());
        if (hadLocPath_)
            qputenv("LOCPATH", previousLocPath_);
        else
            qunsetenv("LOCPATH");
    }
    // Judges by what printf really writes. 2.5 is exact in binary, so only the separator can
    // differ: "2,5" in French, "2.5" otherwise.
    bool active() const
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 2.5);
        return std::string(buffer) == "2,5";
    }

private:
    test::Scratch scratch_;
    std::string previous_;
    bool hadLocPath_;
    QByteArray previousLocPath_;
};

struct TextCase {
    const char* text;
    const char* pattern;
    const char* expected;
};

} // namespace

// Ordinary spaces go and a comma counts as a point: "1 250,5" is read as 1250.5 and "%.2f" writes
// "1250.50".
TEST(FormateNombre, CleansReadsAndRewritesTheOperatorsNumber)
{
    const TextCase cases[] = {
        {"1 250,5", "%.2f", "1250.50"},
        {"-0,5", "%.4f", "-0.5000"},
        {"1e3", "%.2f", "1000.00"},
        {"+3,14159", "%.4f", "3.1416"},
        {"12", "%.4f", "12.0000"},
        {".5", "%.2f", "0.50"},
        {"5.", "%.2f", "5.00"},
        {"1E-2", "%.2f", "0.01"},
        {"2,5e+2", "%.1f", "250.0"},
        {" 1 2 3 ", "%.0f", "123"},
        {"1.23456789012345678e-10", "%.18f", "0.000000000123456789"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(FormateNombre(QString::fromUtf8(c.text), c.pattern), c.expected) << c.text;
        // The same reading is what the grids check a typed number with.
        const std::optional<long double> read = readTypedNumber(QString::fromUtf8(c.text));
        ASSERT_TRUE(read) << c.text;
        // The number of decimals is counted from the expected text: "1250.50" has two after the
        // point, "123" has none and gives 0. This works only while the patterns of this table hold
        // nothing but the placeholder.
        EXPECT_EQ(formatFixed(*read, int(QString(c.expected).section('.', 1).size())), c.expected) << c.text;
    }
}

TEST(FormateNombre, AnythingButOneWholeNumberCountsAsZero)
{
    const char* texts[] = {
        "",           "abc", "1.2.3", "1,2,3", "1e",  "e5",  "--1", "1-",    "+-1",
        ".",          "-",   "1e2.5", "0x1A",  "inf", "nan", "1\t", "12 kg",
        "5\u00a0000", // only the ordinary space is removed
        "\uff19",     // a full-width nine is no digit here
        "1e5000",     // beyond the extended reals
    };
    // The two readers differ on bad input: FormateNombre writes a zero, while readTypedNumber
    // returns nothing, so its caller can tell a refused text from a typed 0.
    for (const char* text : texts) {
        EXPECT_EQ(FormateNombre(QString::fromUtf8(text), "%.2f"), "0.00") << text;
        EXPECT_EQ(FormateNombre(QString::fromUtf8(text), "%.4f"), "0.0000") << text;
        EXPECT_EQ(readTypedNumber(QString::fromUtf8(text)), std::nullopt) << text;
    }
}

// The value is first taken to 18 significant digits, then rounded to the decimals asked for. That
// first step turns the binary value just under 2.675 back into 2.67500000000000000, a true half,
// which goes up to 2.68.
TEST(FormateNombre, RoundsTypedDecimalsHalfAwayFromZero)
{
    const TextCase cases[] = {
        {"2.675", "%.2f", "2.68"}, // lies a hair below 2.675 in binary
        {"1.005", "%.2f", "1.01"},
        {"-2.675", "%.2f", "-2.68"},
        {"0.125", "%.2f", "0.13"}, // an exact binary half goes away from zero, not to even
        {"0.135", "%.2f", "0.14"},
        {"0.00005", "%.4f", "0.0001"},
        {"9.995", "%.2f", "10.00"},
        {"-9.995", "%.2f", "-10.00"},
        {"2.5", "%.0f", "3"},
        {"-2.5", "%.0f", "-3"},
        {"0.4", "%.0f", "0"},
        {"1.0049999", "%.2f", "1.00"},
        // beyond 18 significant digits the text is rounded at the 18th
        {"123456789012345678901", "%.2f", "123456789012345679000.00"},
        {"999999999999999999999", "%.1f", "1000000000000000000000.0"},
        // a negative value that shows as zero shows without its sign
        {"-0.001", "%.2f", "0.00"},
        {"-0", "%.2f", "0.00"},
        {"-0.00004", "%.4f", "0.0000"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(FormateNombre(QString::fromUtf8(c.text), c.pattern), c.expected) << c.text << ' ' << c.pattern;
}

// A usable placeholder is a single %.Nf with N written out and at most 18; otherwise the number is
// dropped and the pattern returned as it came. A doubled percent sign comes out as one.
TEST(FormateNombre, PatternsWithTextAroundThePlaceholder)
{
    const TextCase cases[] = {
        {"12,34", "%.1f kg", "12.3 kg"},
        {"1,5", "%.2f %%", "1.50 %"},
        {"7", "Masse: %.3f", "Masse: 7.000"},
        {"7", "a,%.0f", "a.7"}, // every comma of the result becomes a point
        // without a usable placeholder the pattern comes back unchanged
        {"7", "%d", "%d"},
        {"7", "%.19f", "%.19f"},
        {"7", "%.2f%.2f", "%.2f%.2f"},
        {"7", "%.f", "%.f"},
        {"7", "", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(FormateNombre(QString::fromUtf8(c.text), c.pattern), c.expected) << c.pattern;
}

TEST(FormateNombre, IgnoresTheProcessAndQtLocales)
{
    FrenchNumericLocale cLocale;
    const QLocale previous;
    // Qt's default locale is changed separately from the C library's, because the two are
    // independent and either could bring a decimal comma into the result.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    EXPECT_EQ(FormateNombre("1 250,5", "%.2f"), "1250.50");
    EXPECT_EQ(FormateNombre("-1234.5", "%.1f"), "-1234.5");
    EXPECT_EQ(formatFixed(2.675L, 2), "2.68");
    EXPECT_EQ(parseDecimal(u"2.5"), 2.5L);
    EXPECT_FALSE(parseDecimal(u"2,5"));

    // Restored before the skip below, which returns from the test. The checks above are EXPECTs
    // and do not return, so this line is reached even when one fails.
    QLocale::setDefault(previous);
    if (!cLocale.active())
        GTEST_SKIP() << "no French locale for the C library on this machine; Qt's French locale was tested";
}

TEST(FormatFixed, TheOneFormatterOfShownNumbers)
{
    const struct {
        long double value;
        int decimals;
        QString expected;
    } cases[] = {
        {0.0L, 2, "0.00"},
        {-0.0L, 2, "0.00"},
        {1.0L / 3, 4, "0.3333"},
        {-2.0L / 3, 4, "-0.6667"},
        {123.456L, 0, "123"},
        {0.5L, 0, "1"},
        {-0.5L, 0, "-1"},
        {0.045L, 2, "0.05"},
        {1e-20L, 25, "0.0000000000000000000100000"},
        {1e30L, 2, "1" + QString(30, '0') + ".00"}, // not exact in binary: 18 digits hide it
        {-7.0L, -3, "-7"},                          // no negative decimals
        // a double's own error lies within 18 digits: its 2.675 is 2.67499999999999982...
        {2.675, 2, "2.67"},
        {std::numeric_limits<long double>::infinity(), 2, "INF"},
        {-std::numeric_limits<long double>::infinity(), 2, "-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), 2, "NAN"},
        {std::numeric_limits<long double>::denorm_min(), 2, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.expected) << double(c.value) << " with " << c.decimals;

    // the largest extended real: 1.18973149535723176502e4932, rounded at 18 digits
    const QString largest = formatFixed(std::numeric_limits<long double>::max(), 1);
    // An exponent of 4932 means 4933 digits before the point; the point and the one decimal make
    // the other 2.
    EXPECT_EQ(largest.size(), 4933 + 2);
    EXPECT_TRUE(largest.startsWith("118973149535723177000")) << largest.left(30).toStdString();
    EXPECT_TRUE(largest.endsWith("000.0"));
}

// Stricter than the reading of typed text: neither spaces nor a decimal comma are accepted.
// 1000000000000000001 would lose its last digit in a double.
TEST(ParseDecimal, ReadsTheWholeTextIntoAnExtendedReal)
{
    EXPECT_EQ(parseDecimal(u"0.1"), 0.1L); // the extended real nearest 0.1, not a double's
    EXPECT_EQ(parseDecimal(u"-1e-3"), -0.001L);
    EXPECT_EQ(parseDecimal(u"1000000000000000001"), 1000000000000000001.0L);
    EXPECT_FALSE(parseDecimal(u"1,5"));
    EXPECT_FALSE(parseDecimal(u" 1"));
    EXPECT_FALSE(parseDecimal(u""));
}

TEST(ArrondiPremierChiffre, KeepsTheLeadingDigitAtItsPlace)
{
    const struct {
        long double x;
        long double expected;
    } cases[] = {
        {0.0L, 0.0L},
        {-0.0L, 0.0L},
        {0.12L, 0.1L},
        {1234.5L, 1000.0L},
        {-250.0L, 200.0L},
        {0.0049L, 0.004L},
        {7.0L, 7.0L},
        {0.95L, 0.9L},
        {0.003L, 0.003L},
        {9.999999999999999L, 10.0L}, // 15 significant digits make it 10.0000000000000
        {9.99999999999999L, 9.0L},   // already 15 digits: stays below 10
        {1.9999999999999951L, 2.0L},
        {1.9999999999999949L, 1.0L},
        {-9.9999999999999999e-300L, 1e-299L},
        {5.5e300L, 5e300L},
        {3.7e-4000L, 3e-4000L}, // far outside a double's range
        {std::numeric_limits<long double>::infinity(), 0.0L},
        {std::numeric_limits<long double>::quiet_NaN(), 0.0L},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArrondiPremierChiffre(c.x), c.expected) << double(c.x);
}

// Whole runs of spaces are removed on both sides of every equals sign, and spaces elsewhere stay:
// "a = b  =  c" becomes "a=b=c", but "MO Vide=" keeps its inner space.
TEST(NormaliseEgal, RemovesSpacesNextToEquals)
{
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"x1lh  =  ", "x1lh="},
        {"MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)", "MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)"},
        {"Dcg=MO vide / Masse à vide", "Dcg=MO vide / Masse à vide"},
        {"D =", "D="},
        {"   =   ", "="},
        {"a = b  =  c", "a=b=c"},
        {"a==  b", "a==b"},
        {"a\t= b", "a\t=b"}, // only the space character
        {"no equals  here ", "no equals  here "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseEgal(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}
