/*
 * Turns RTF bytes into plain text in a single forward pass that builds no document tree. The
 * reader's main loop takes one byte at a time and sends braces to the group handling, backslashes
 * to control() and anything else to put(), the one place where characters reach the output.
 * Formatting state is saved at each opening brace and restored at the closing one, so a skipped
 * destination ends with its own group. The pass stops at the end of the input or once the output
 * has reached its limit.
 */
#include "fetchnew/RtfText.h"

#include <QList>

#include <array>

namespace zentrova {
namespace {

// Windows-1252 differs from Latin-1 only between 0x80 and 0x9F.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// Byte 0x80 takes entry 0 of the table, the euro sign U+20AC, while 0xE9 lies outside the range
// and maps straight to U+00E9.
QChar fromCp1252(uchar byte) { return byte >= 0x80 && byte < 0xA0 ? QChar(kCp1252High[byte - 0x80]) : QChar(byte); }

// Groups whose content is not text.
bool isSkippedDestination(const QByteArray& word)
{
    // Built once, on the first call. The match is on the whole word and case-sensitive.
    static const QList<QByteArray> skipped = {
        "fonttbl",    "colortbl",
        "stylesheet", "info",
        "pict",       "header",
        "footer",     "headerl",
        "headerr",    "footerl",
        "footerr",    "footnote",
        "object",     "themedata",
        "listtable",  "listoverridetable",
        "rsidtbl",    "generator",
        "xmlnstbl",   "latentstyles",
        "datastore",  "colorschememapping",
        "filetbl",    "revtbl",
        "pgdsctbl",
    };
    return skipped.contains(word);
}

// The value of one hex digit in either case, or -1 for any other character, which callers use to
// detect a broken escape.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// What a group inherits from the one around it. It is copied at "{" and put back at "}", so a
// change made inside never leaks out.
struct GroupState {
    bool skip = false;
    int unicodeSkip = 1; // characters that stand for each \uN in readers without Unicode
};

class Reader {
public:
    Reader(const QByteArray& rtf, qsizetype maxChars) : in_(rtf), max_(maxChars) {}

    QString run()
    {
        while (pos_ < in_.size() && out_.size() < max_) {
            const char c = in_.at(pos_);
            if (c == '{') {
                ++pos_;
                openGroup();
            } else if (c == '}') {
                ++pos_;
                closeGroup();
            } else if (c == '\\') {
                ++pos_;
                control();
            } else {
                ++pos_;
                // Line ends in the source only wrap the RTF itself. They are not text and do not
                // use up a pending fallback.
                if (c != '\r' && c != '\n')
                    put(QChar(uchar(c)), true);
            }
        }
        return out_.left(max_);
    }

private:
    static constexpr int kMaxDepth = 256;

    void openGroup()
    {
        // Past the depth bound the braces still count, so the groups close
        // where they should, but they keep the state of the deepest one.
        if (stack_.size() < kMaxDepth)
            stack_.append(state_);
        else
            ++overflow_;
        // Lets the first control word of the group, or a "\*", name it as a destination to skip.
        destinationStart_ = true;
    }

    void closeGroup()
    {
        // Braces past the bound are closed first: after 258 openings, 256 states are stacked and 2
        // are counted, so the first two closings only lower the count. A closing brace with
        // nothing open is ignored.
        if (overflow_ > 0)
            --overflow_;
        else if (!stack_.isEmpty())
            state_ = stack_.takeLast();
        destinationStart_ = false;
    }

    // A character of the text; in a group being skipped, or standing for the
    // \uN before it, it is dropped.
    void put(QChar ch, bool countsAsFallback)
    {
        destinationStart_ = false;
        if (countsAsFallback && pendingFallback_ > 0) {
            --pendingFallback_;
            return;
        }
        if (!state_.skip)
            out_.append(ch);
    }

    void control()
    {
        // A backslash as the last byte of the input has nothing to introduce.
        if (pos_ >= in_.size())
            return;
        const char c = in_.at(pos_);
        if (c == '\\' || c == '{' || c == '}') {
            ++pos_;
            put(QChar(uchar(c)), true);
            return;
        }
        if (c == '\'') {
            ++pos_;
            // "\'e9" gives 14 * 16 + 9 = 233, an e with an acute accent. When either digit is
            // missing or wrong, only the apostrophe is consumed and what follows is read as
            // ordinary input.
            const int high = pos_ < in_.size() ? hexValue(in_.at(pos_)) : -1;
            const int low = pos_ + 1 < in_.size() ? hexValue(in_.at(pos_ + 1)) : -1;
            if (high >= 0 && low >= 0) {
                pos_ += 2;
                put(fromCp1252(uchar(high * 16 + low)), true);
            }
            return;
        }
        if (c == '*') {
            ++pos_;
            // "{\*" marks a destination that a reader may ignore if it does not know it, and here
            // the whole group is ignored. Elsewhere in a group the mark has no effect.
            if (destinationStart_)
                state_.skip = true;
            return;
        }
        if (c == '\r' || c == '\n') { // a backslash before a line end is a paragraph
            ++pos_;
            put(QLatin1Char('\n'), false);
            return;
        }
        if (!isLetter(c)) {
            ++pos_;
            // "\-" marks where a word may be cut: nothing to show.
            if (c == '~')
                put(QChar(0x00A0), false);
            else if (c == '_')
                put(QChar(0x2011), false);
            return;
        }
        QByteArray word;
        // The 32 letters kept are more than any word compared in word_() has, so a longer word
        // matches nothing there.
        while (pos_ < in_.size() && isLetter(in_.at(pos_)) && word.size() < 32)
            word.append(in_.at(pos_++));
        while (pos_ < in_.size() && isLetter(in_.at(pos_))) // an overlong word is dropped whole
            ++pos_;
        bool hasNumber = false;
        bool negative = false;
        long long number = 0;
        if (pos_ < in_.size() && in_.at(pos_) == '-') {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < in_.size() && in_.at(pos_) >= '0' && in_.at(pos_) <= '9') {
            // Digits after the tenth are consumed but not added, which keeps the number far from
            // overflowing.
            if (digits < 10)
                number = number * 10 + (in_.at(pos_) - '0');
            ++digits;
            ++pos_;
        }
        hasNumber = digits > 0;
        if (negative)
            number = -number;
        // One space ends a control word and belongs to it. A second one is text.
        if (pos_ < in_.size() && in_.at(pos_) == ' ')
            ++pos_;
        word_(word, hasNumber, number);
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    void word_(const QByteArray& word, bool hasNumber, long long number)
    {
        const bool atStart = destinationStart_;
        destinationStart_ = false;
        // Only the first word of a group can name its destination; the same word later in the
        // group is passed over like any unknown word.
        if (atStart && isSkippedDestination(word)) {
            state_.skip = true;
            return;
        }
        if (word == "par" || word == "line" || word == "sect" || word == "page") {
            put(QLatin1Char('\n'), false);
        } else if (word == "tab") {
            put(QLatin1Char('\t'), false);
        } else if (word == "uc" && hasNumber) {
            // Clamped to 0..8, so that a wild count cannot swallow a long run of text.
            state_.unicodeSkip = int(qBound(0LL, number, 8LL));
        } else if (word == "u" && hasNumber) {
            // The parameter is a signed 16-bit number: -3913 stands for 65536 - 3913 = 61623, or
            // U+F0B7. A character beyond U+FFFF comes as two such words whose surrogates end up
            // side by side in the string.
            const long long code = number < 0 ? number + 65536 : number;
            pendingFallback_ = 0;
            if (code >= 0 && code <= 0xFFFF)
                put(QChar(char16_t(code)), false);
            pendingFallback_ = state_.unicodeSkip;
        } else if (word == "emdash") {
            put(QChar(0x2014), false);
        } else if (word == "endash") {
            put(QChar(0x2013), false);
        } else if (word == "bullet") {
            put(QChar(0x2022), false);
        } else if (word == "lquote" || word == "rquote") {
            put(QChar(word == "lquote" ? 0x2018 : 0x2019), false);
        } else if (word == "ldblquote" || word == "rdblquote") {
            put(QChar(word == "ldblquote" ? 0x201C : 0x201D), false);
        }
    }

    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray& in_;
    const qsizetype max_;
    qsizetype pos_ = 0;
    QString out_;
    GroupState state_;
    QList<GroupState> stack_;
    int overflow_ = 0;
    // True from an opening brace until the first character or control word after it.
    bool destinationStart_ = false;
    int pendingFallback_ = 0;
};

} // namespace

QString rtfToPlainText(const QByteArray& rtf, qsizetype maxChars)
{
    if (maxChars <= 0)
        return {};
    return Reader(rtf, maxChars).run();
}

} // namespace zentrova
