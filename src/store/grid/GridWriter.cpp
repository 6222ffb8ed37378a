/*
 * Turns a grid held in memory into a stream of tagged binary records, and can store that stream as
 * a file. SaveToBinStream sizes a buffer from a guess, then drives GridWriter through one header
 * record and one record per cell, row by row, with a property record straight after a cell that
 * has properties. Inside a record, a name and its value alternate between recordStart() and
 * recordEnd(); the writer doesn't check this, so its callers must keep the order.
 */
#include "store/grid/GridFile.h"

#include "platform/WorkingFile.h"
#include "store/grid/GridRecords.h"

#include <QtEndian>

#include <charconv>
#include <cstring>

namespace zentrova {

namespace {

using namespace gridrecords;

// p_ is the next free byte and end_ the end of the storage in buf_. Writes through p_ have no
// bounds check, so ensure() must come first with the full size of what follows.
class GridWriter {
public:
    explicit GridWriter(qsizetype capacity) : buf_(qMax<qsizetype>(capacity, 64), Qt::Uninitialized)
    {
        p_ = buf_.data();
        end_ = p_ + buf_.size();
    }

    // Ends the writer's use: the buffer is moved out while p_ and end_ keep their old values, so
    // nothing may be written afterwards.
    QByteArray take()
    {
        buf_.truncate(p_ - buf_.constData());
        return std::move(buf_);
    }

    void recordStart(QByteArrayView className)
    {
        raw(kSignature);
        shortString(className);
        byte(0); // object name
    }
    // End of the property list, then the empty child list.
    void recordEnd()
    {
        // A property begins with the length byte of its name, so a zero there can't be taken for a
        // name with characters.
        ensure(2);
        *p_++ = 0;
        *p_++ = 0;
    }

    void name(QByteArrayView name) { shortString(name); }

    void integer(qint32 v)
    {
        // Five bytes cover the largest case, a tag and four bytes, so the shorter branches need no
        // check of their own. In all, 127 takes two bytes, 128 takes three and 40000 takes five.
        ensure(5);
        if (v >= -128 && v <= 127) {
            *p_++ = char(kTagInt8);
            *p_++ = char(v);
        } else if (v >= -32768 && v <= 32767) {
            *p_++ = char(kTagInt16);
            qToLittleEndian(qint16(v), p_);
            p_ += 2;
        } else {
            *p_++ = char(kTagInt32);
            qToLittleEndian(v, p_);
            p_ += 4;
        }
    }

    // The tag is itself the value; no payload follows.
    void boolean(bool v) { byte(v ? kTagTrue : kTagFalse); }

    void identifier(QByteArrayView id)
    {
        byte(kTagIdent);
        shortString(id);
    }
    void identifier(QStringView id)
    {
        byte(kTagIdent);
        shortString(id);
    }

    void color(GridColor c)
    {
        const QByteArrayView named = gridnames::colorName(c);
        if (named.isEmpty())
            integer(qint32(c));
        else
            identifier(named);
    }

    void set(const QStringList& members)
    {
        byte(kTagSet);
        // Walking the known styles instead of the list fixes the output order, writes a repeated
        // member once and drops a name that isn't in kFontStyles.
        for (const QByteArrayView m : gridnames::kFontStyles)
            if (members.contains(QLatin1StringView(m)))
                shortString(m);
        // A zero length closes the set, so an empty set is just the tag and this byte.
        byte(0);
    }

    // The smallest form that keeps the text: one byte per character when it
    // is ASCII, else UTF-8 when that is shorter than UTF-16. A text with an
    // unpaired surrogate has no UTF-8 form and goes out as UTF-16 unchanged.
    void text(QStringView s)
    {
        const char16_t* u = s.utf16();
        const qsizetype n = s.size();
        qsizetype utf8 = 0;
        bool ascii = true;
        bool encodable = true;
        // Measures first, so that the form can be chosen and its length written ahead of the
        // characters.
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = u[i];
            if (c < 0x80) {
                ++utf8;
                continue;
            }
            ascii = false;
            if (c < 0x800) {
                utf8 += 2;
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
                utf8 += 4;
                ++i;
            } else if (QChar::isSurrogate(c)) {
                // The count in utf8 is incomplete from here on, but encodable being false keeps it
                // from being used.
                encodable = false;
                break;
            } else {
                utf8 += 3;
            }
        }
        // An empty text fails this test and also the next one, 0 < 0, and so goes out as UTF-16
        // with a count of zero.
        if (n > 0 && ascii) {
            ensure(5 + n);
            if (n <= 255) {
                *p_++ = char(kTagString);
                *p_++ = char(n);
            } else {
                *p_++ = char(kTagLongString);
                le32(quint32(n));
            }
            for (qsizetype i = 0; i < n; ++i)
                p_[i] = char(u[i]);
            p_ += n;
        } else if (encodable && utf8 < 2 * n) {
            // Ties go to UTF-16: a lone é needs two bytes either way, while aé needs three against
            // four and lands here.
            ensure(5 + utf8);
            *p_++ = char(kTagUtf8String);
            le32(quint32(utf8));
            putUtf8(u, n);
        } else {
            ensure(5 + 2 * n);
            *p_++ = char(kTagUtf16String);
            // This length counts UTF-16 units; the one in the UTF-8 form counts bytes.
            le32(quint32(n));
            qToLittleEndian<char16_t>(u, n, p_);
            p_ += 2 * n;
        }
    }

private:
    void ensure(qsizetype n)
    {
        if (end_ - p_ < n)
            grow(n);
    }
    void grow(qsizetype n)
    {
        // The offset is taken before resize(), which may move the storage and leave p_ dangling.
        // The new size covers a single large write too: with 60 of 64 bytes used and 100 wanted,
        // it is 160, not 128.
        const qsizetype used = p_ - buf_.constData();
        const qsizetype size = qMax(buf_.size() * 2, used + n);
        buf_.resize(size);
        p_ = buf_.data() + used;
        end_ = buf_.data() + size;
    }
    void byte(uchar b)
    {
        ensure(1);
        *p_++ = char(b);
    }
    void raw(QByteArrayView bytes)
    {
        ensure(bytes.size());
        std::memcpy(p_, bytes.data(), size_t(bytes.size()));
        p_ += bytes.size();
    }
    // Reserves nothing itself: text() has already counted these four bytes in its ensure().
    void le32(quint32 v)
    {
        qToLittleEndian(v, p_);
        p_ += 4;
    }
    // Names are cut to what a length byte can count.
    void shortString(QByteArrayView s)
    {
        const qsizetype n = qMin<qsizetype>(s.size(), 255);
        ensure(1 + n);
        *p_++ = char(n);
        std::memcpy(p_, s.data(), size_t(n));
        p_ += n;
    }
    void shortString(QStringView s)
    {
        bool ascii = true;
        for (const QChar c : s)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            const qsizetype n = qMin<qsizetype>(s.size(), 255);
            ensure(1 + n);
            *p_++ = char(n);
            for (qsizetype i = 0; i < n; ++i)
                p_[i] = char(s[i].unicode());
            p_ += n;
        } else {
            shortString(QByteArrayView(s.toUtf8()));
        }
    }
    // Relies on text() for the room and for the check that surrogates come in pairs. Its branches
    // must produce exactly the byte count that text() measured.
    void putUtf8(const char16_t* u, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i) {
            char32_t c = u[i];
            if (c < 0x80) {
                *p_++ = char(c);
            } else if (c < 0x800) {
                *p_++ = char(0xC0 | (c >> 6));
                *p_++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c)) {
                // The low half is in range because text() found it there. U+1F600 arrives as D83D
                // DE00 and leaves as F0 9F 98 80.
                c = QChar::surrogateToUcs4(char16_t(c), u[++i]);
                *p_++ = char(0xF0 | (c >> 18));
                *p_++ = char(0x80 | ((c >> 12) & 0x3F));
                *p_++ = char(0x80 | ((c >> 6) & 0x3F));
                *p_++ = char(0x80 | (c & 0x3F));
            } else {
                *p_++ = char(0xE0 | (c >> 12));
                *p_++ = char(0x80 | ((c >> 6) & 0x3F));
                *p_++ = char(0x80 | (c & 0x3F));
            }
        }
    }

    QByteArray buf_;
    char* p_ = nullptr;
    char* end_ = nullptr;
};

// Sizes 64, 64 and 20 give 64,64,20 without a trailing comma. A count of zero gives an empty list,
// and the caller then leaves the property out.
QByteArray sizeList(int count, const auto& sizeOf)
{
    QByteArray list;
    list.reserve(qsizetype(count) * 4);
    char digits[16];
    for (int i = 0; i < count; ++i) {
        if (i)
            list.append(',');
        const auto end = std::to_chars(digits, digits + sizeof digits, sizeOf(i)).ptr;
        list.append(digits, end - digits);
    }
    return list;
}

// Nothing in this record tells which cell it belongs to, so it has to follow that cell's record
// directly.
void writeCellProperties(GridWriter& w, const CellProperties& p)
{
    using namespace cellprop;
    const auto& n = kNames;
    w.recordStart(kCellPropClass);
    w.name(n[IsBaseCell]);
    w.boolean(p.isBaseCell);
    w.name(n[CellSpanX]);
    w.integer(p.cellSpanX);
    w.name(n[CellSpanY]);
    w.integer(p.cellSpanY);
    w.name(n[Alignment]);
    w.identifier(nameAt(gridnames::kAlignments, int(p.alignment)));
    w.name(n[BorderColor]);
    w.color(p.borderColor);
    w.name(n[BorderWidth]);
    w.integer(p.borderWidth);
    w.name(n[BrushColor]);
    w.color(p.brushColor);
    w.name(n[BrushColorTo]);
    w.color(p.brushColorTo);
    w.name(n[BrushStyle]);
    w.identifier(QStringView(p.brushStyle));
    w.name(n[CellObject]);
    w.integer(qint32(p.cellObject)); // same bits back on reading
    w.name(n[FontColor]);
    w.color(p.fontColor);
    if (!p.fontName.isEmpty()) {
        w.name(n[FontName]);
        w.text(p.fontName);
    }
    w.name(n[FontSize]);
    w.integer(p.fontSize);
    w.name(n[FontStyle]);
    w.set(p.fontStyle);
    w.name(n[Editor]);
    w.identifier(QStringView(p.editor));
    w.name(n[GradientDirection]);
    w.identifier(QStringView(p.gradientDirection));
    w.name(n[ReadOnly]);
    w.boolean(p.readOnly);
    w.name(n[VAlignment]);
    w.identifier(nameAt(gridnames::kVAlignments, int(p.vAlignment)));
    w.name(n[WordWrap]);
    w.boolean(p.wordWrap);
    w.name(n[NodeLevel]);
    w.integer(p.nodeLevel);
    w.name(n[HasGraphic]);
    w.boolean(false);
    w.recordEnd();
}

// Room for the whole file in one allocation in the usual case; the writer
// still grows if a guess falls short.
qsizetype estimatedSize(const GridModel& grid)
{
    qsizetype size = 128 + 12 * (qsizetype(grid.colCount()) + grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.colCount(); ++c) {
            // Three bytes per UTF-16 unit is the most text() can need for the characters, since a
            // surrogate pair takes four for two units.
            size += 48 + 3 * grid.text(c, r).size();
            if (const CellProperties* p = grid.properties(c, r))
                size += 720 + 3 * p->fontName.size();
        }
    return size;
}

} // namespace

QByteArray SaveToBinStream(const GridModel& grid, qint32 id)
{
    const int cols = grid.colCount();
    const int rows = grid.rowCount();
    GridWriter w(estimatedSize(grid));

    w.recordStart(kHeaderClass);
    w.name(header::kNames[header::ColCount]);
    w.integer(cols);
    w.name(header::kNames[header::RowCount]);
    w.integer(rows);
    const QByteArray widths = sizeList(cols, [&grid](int c) { return grid.colWidth(c); });
    if (!widths.isEmpty()) {
        w.name(header::kNames[header::ColWidths]);
        w.text(QString::fromLatin1(widths));
    }
    const QByteArray heights = sizeList(rows, [&grid](int r) { return grid.rowHeight(r); });
    if (!heights.isEmpty()) {
        w.name(header::kNames[header::RowHeights]);
        w.text(QString::fromLatin1(heights));
    }
    w.name(header::kNames[header::FullGrid]);
    w.boolean(true);
    w.name(header::kNames[header::Id]);
    w.integer(id);
    w.recordEnd();

    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QString& text = grid.text(c, r);
            const CellProperties* props = grid.properties(c, r);
            w.recordStart(kCellClass);
            w.name(cell::kNames[cell::Col]);
            w.integer(c);
            w.name(cell::kNames[cell::Row]);
            w.integer(r);
            if (!text.isEmpty()) {
                w.name(cell::kNames[cell::Text]);
                w.text(text);
            }
            w.name(cell::kNames[cell::HasProp]);
            // True exactly when a property record comes next, which is how the stream announces
            // it.
            w.boolean(props != nullptr);
            w.recordEnd();
            if (props)
                writeCellProperties(w, *props);
        }
    }
    return w.take();
}

GridIoResult SaveToBinFile(const GridModel& grid, const QString& fileName)
{
    // The whole stream is built in memory before writeWorkingFile() is called; an empty error
    // string means success.
    if (const QString error = writeWorkingFile(fileName, SaveToBinStream(grid)); !error.isEmpty())
        return GridIoResult::failure(error);
    return {};
}

} // namespace zentrova
