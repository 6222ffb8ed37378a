/*
 * Feeds RTF fragments to rtfToPlainText and compares the plain text that comes out. The table
 * covers escapes, Unicode characters with their fallbacks, skipped groups and input that is not
 * RTF; the second test covers nesting depth, the length limit and unbalanced braces.
 */
#include "fetchnew/RtfText.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace zentrova::test {
namespace {

TEST(RtfTextTest, KeepsTheTextOnly)
{
    // A negative Unicode number wraps at 65536: -3913 gives 61623, which is 0xF0B7. Under uc2 the
    // two hex escapes after u8364 are its fallback and are skipped, so b follows the euro sign
    // directly.
    const struct {
        const char* rtf;
        QString text;
    } cases[] = {
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red255\green0\blue0;}\f0\fs20 Bonjour\par})",
         QStringLiteral("Bonjour\n")},
        {R"({\rtf1 Corrig\'e9e \'80 10\line fin})", QStringLiteral("Corrigée € 10\nfin")},
        {R"({\rtf1\uc1 Cl\u233?s \u-3913?})", QStringLiteral("Clés ") + QChar(0xF0B7)},
        {R"({\rtf1\uc2 a\u8364\'80\'80b})", QStringLiteral("a€b")},
        {R"({\rtf1 a\{b\}c\\d})", QStringLiteral("a{b}c\\d")},
        {R"({\rtf1 {\*\generator Riched20;}{\*\unknown x}vu})", QStringLiteral("vu")},
        {R"({\rtf1 un\tab deux{\b gras}trois})", QStringLiteral("un\tdeuxgrastrois")},
        {"{\\rtf1 ligne\r\ncontinue}", QStringLiteral("lignecontinue")},
        {R"({\rtf1 {\info{\title T}}{\pict\pngblip 89504e47}texte})", QStringLiteral("texte")},
        {R"({\rtf1 \'zz\'4)", QStringLiteral("zz4")}, // a broken escape is dropped, what follows is text
        {"texte sans rtf", QStringLiteral("texte sans rtf")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtfToPlainText(QByteArray(c.rtf)), c.text) << c.rtf;
}

TEST(RtfTextTest, StaysBoundedOnDeepOrLongInput)
{
    // Nesting 100'000 deep could exhaust the stack of a parser that calls itself once per group.
    const QByteArray deep = QByteArray(100'000, '{') + "profond" + QByteArray(100'000, '}');
    EXPECT_EQ(rtfToPlainText(deep), QStringLiteral("profond"));
    EXPECT_EQ(rtfToPlainText(QByteArray(5000, 'x'), 100).size(), 100);
    // A group closed too often does not drop the text after it.
    EXPECT_EQ(rtfToPlainText("}}}{\\b a}b"), QStringLiteral("ab"));
}

} // namespace
} // namespace zentrova::test
