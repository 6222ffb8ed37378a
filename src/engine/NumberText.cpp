#include "engine/NumberText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zentrova {

namespace {

// A value written as sign, significant digits and the position of the
// decimal point: value = 0.digits × 10^pointPos. No leading or trailing
// zeros in digits; empty digits is zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int pointPos = 0;
};

// Unsigned integer in base 10^9 limbs, least significant first; just what
// the exact binary-to-decimal conversion needs.
class BigDecimalInteger {
public:
    explicit BigDecimalInteger(std::uint64_t v)
    {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(v % base));
            v /= base;
        } while (v != 0);
    }

    // factor below 2^32, so that a limb times it plus the carry stays below 2^64
    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t p = std::uint64_t(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(p % base);
            carry = p / base;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % base));
            carry /= base;
        }
    }

    std::string toString() const
    {
        std::string s = std::to_string(limbs_.back());
        for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
            const std::string part = std::to_string(*it);
            s.append(9 - part.size(), '0');
            s += part;
        }
        return s;
    }

private:
    static constexpr std::uint64_t base = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

void stripTrailingZeros(Decimal& d)
{
    const auto last = d.digits.find_last_not_of('0');
    d.digits.resize(last == std::string::npos ? 0 : last + 1);
    if (d.digits.empty())
        d.pointPos = 0;
}

// Every finite binary value has a finite decimal expansion; computing it in
// full is what lets the 18-digit rounding below see the true digits instead
// of a printf's own rounding of them.
Decimal exactDecimal(long double v)
{
    Decimal d;
    d.negative = std::signbit(v);
    if (v == 0)
        return d;
    int exp2 = 0;
    const long double fraction = std::frexp(std::fabs(v), &exp2); // in [0.5, 1)
    std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    exp2 -= 64;
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    exp2 += zeros;

    BigDecimalInteger n(mantissa);
    int scale = 0; // value = n × 10^-scale
    if (exp2 > 0) {
        for (int left = exp2; left > 0; left -= 28)
            n.multiply(std::uint32_t(1) << std::min(left, 28));
    } else if (exp2 < 0) {
        // m / 2^k = m × 5^k / 10^k
        static constexpr std::uint32_t fivePowers[] = {
            1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125, 9765625, 48828125, 244140625, 1220703125};
        for (int left = -exp2; left > 0; left -= 13)
            n.multiply(fivePowers[std::min(left, 13)]);
        scale = -exp2;
    }
    d.digits = n.toString();
    d.pointPos = static_cast<int>(d.digits.size()) - scale;
    stripTrailingZeros(d);
    return d;
}

// Keeps the first `keep` significant digits, halves away from zero; the
// digit just after the cut alone decides, since the sign is apart.
void roundToDigits(Decimal& d, int keep)
{
    if (static_cast<int>(d.digits.size()) <= keep)
        return;
    if (keep < 0) {
        d.digits.clear();
        d.pointPos = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    stripTrailingZeros(d);
}

constexpr int significantDigitsShown = 18;

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

struct Pattern {
    QString prefix;
    int decimals = 0;
    QString suffix;
};

std::optional<Pattern> parsePattern(const QString& pattern)
{
    Pattern p;
    bool placed = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QString& literal = placed ? p.suffix : p.prefix;
        if (pattern[i] != QLatin1Char('%')) {
            literal += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('%')) {
            literal += QLatin1Char('%');
            ++i;
            continue;
        }
        if (placed || i + 1 >= pattern.size() || pattern[i + 1] != QLatin1Char('.'))
            return std::nullopt;
        qsizetype j = i + 2;
        int decimals = 0;
        while (j < pattern.size() && isAsciiDigit(pattern[j]) && j - (i + 2) < 2)
            decimals = decimals * 10 + (pattern[j++].unicode() - '0');
        if (j == i + 2 || j >= pattern.size() || pattern[j] != QLatin1Char('f') || decimals > 18)
            return std::nullopt;
        p.decimals = decimals;
        placed = true;
        i = j;
    }
    if (!placed)
        return std::nullopt;
    return p;
}

} // namespace

QString formatFixed(long double value, int decimals)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    decimals = std::max(decimals, 0);

    Decimal d = exactDecimal(value);
    roundToDigits(d, significantDigitsShown);
    roundToDigits(d, d.pointPos + decimals);

    const int size = static_cast<int>(d.digits.size());
    const auto digitAt = [&](int i) { return i >= 0 && i < size ? d.digits[i] : '0'; };
    std::string out;
    out.reserve(std::max(d.pointPos, 1) + decimals + 2);
    // "-0.00" would tell the operator of a sign that nothing shown carries
    if (d.negative && !d.digits.empty())
        out += '-';
    if (d.pointPos <= 0)
        out += '0';
    for (int i = 0; i < d.pointPos; ++i)
        out += digitAt(i);
    if (decimals > 0) {
        out += '.';
        for (int j = 0; j < decimals; ++j)
            out += digitAt(d.pointPos + j);
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

std::optional<long double> parseDecimal(QStringView text)
{
    // Checked here rather than left to from_chars, which also takes "inf",
    // hexadecimal after "0x" and stops quietly before a bad exponent.
    std::string ascii;
    ascii.reserve(static_cast<size_t>(text.size()) + 1);
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        if (text[i] == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            ascii += char(c.unicode());
            ++mantissaDigits;
        } else if (c == QLatin1Char('.') && !point) {
            ascii += '.';
            point = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ascii += char(text[i++].unicode());
        int exponentDigits = 0;
        for (; i < n && isAsciiDigit(text[i]); ++i, ++exponentDigits)
            ascii += char(text[i].unicode());
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;

    long double value = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [ptr, ec] = std::from_chars(ascii.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<long double> readTypedNumber(QStringView text)
{
    QString cleaned = text.toString();
    cleaned.replace(QLatin1Char(','), QLatin1Char('.'));
    cleaned.remove(QLatin1Char(' '));
    return parseDecimal(cleaned);
}

QString FormateNombre(const QString& text, const QString& pattern)
{
    const long double value = readTypedNumber(text).value_or(0.0L);

    const std::optional<Pattern> p = parsePattern(pattern);
    if (!p)
        return pattern;
    QString out = p->prefix + formatFixed(value, p->decimals) + p->suffix;
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

long double ArrondiPremierChiffre(long double x)
{
    if (!std::isfinite(x) || x == 0)
        return 0;
    Decimal d = exactDecimal(x);
    roundToDigits(d, 15);
    const int exponent = d.pointPos - 1;
    // Read back from text so that 3 × 10^-3 is the extended real nearest
    // 0.003, not a product carrying the error of 10^-3.
    char buffer[16];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, exponent).ptr;
    std::string text(1, d.digits.front());
    text += 'e';
    text.append(buffer, end);
    long double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return (d.digits.front() - '0') * std::pow(10.0L, exponent);
    return value;
}

QString NormaliseEgal(const QString& text)
{
    QString out = text;
    while (out.contains(QLatin1String(" =")))
        out.replace(QLatin1String(" ="), QLatin1String("="));
    while (out.contains(QLatin1String("= ")))
        out.replace(QLatin1String("= "), QLatin1String("="));
    return out;
}

} // namespace zentrova
