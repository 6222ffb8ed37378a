#pragma once

// Grid file bytes put together by hand in tests, one value at a time, so
// that expectations do not come from the writer under test.

#include <QByteArray>
#include <QtEndian>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

// Bytes in failure messages: printable ASCII as is, the rest in hex.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    static const char hex[] = "0123456789ABCDEF";
    *os << bytes.size() << " bytes: ";
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if (b >= 0x20 && b < 0x7F && b != '\\')
            *os << c;
        else
            *os << "\\x" << hex[b >> 4] << hex[b & 15];
    }
}

namespace zentrova::test {

class GridBytes {
public:
    GridBytes& raw(std::string_view bytes)
    {
        b_.append(bytes.data(), qsizetype(bytes.size()));
        return *this;
    }
    GridBytes& raw(std::initializer_list<int> bytes)
    {
        for (int v : bytes)
            b_.append(char(v));
        return *this;
    }
    GridBytes& append(const QByteArray& bytes)
    {
        b_.append(bytes);
        return *this;
    }
    GridBytes& shortString(std::string_view s)
    {
        b_.append(char(s.size()));
        return raw(s);
    }
    GridBytes& le32(quint32 v)
    {
        char buf[4];
        qToLittleEndian(v, buf);
        b_.append(buf, 4);
        return *this;
    }

    // "TPF0", the class name, the empty object name.
    GridBytes& record(std::string_view className) { return raw("TPF0").shortString(className).raw({0}); }
    // End of the properties, empty child list.
    GridBytes& end() { return raw({0, 0}); }
    GridBytes& name(std::string_view property) { return shortString(property); }

    GridBytes& int8(int v) { return raw({0x02, v & 0xFF}); }
    GridBytes& int16(int v) { return raw({0x03, v & 0xFF, (v >> 8) & 0xFF}); }
    GridBytes& int32(qint32 v) { return raw({0x04}).le32(quint32(v)); }
    GridBytes& boolean(bool v) { return raw({v ? 0x09 : 0x08}); }
    GridBytes& ident(std::string_view id) { return raw({0x07}).shortString(id); }
    GridBytes& ascii(std::string_view s) { return raw({0x06}).shortString(s); }
    GridBytes& longAscii(std::string_view s) { return raw({0x0C}).le32(quint32(s.size())).raw(s); }
    GridBytes& utf8(std::string_view s) { return raw({0x14}).le32(quint32(s.size())).raw(s); }

    // A header record of a whole grid, with the given lists.
    GridBytes& header(int cols, int rows, std::string_view widths, std::string_view heights, bool fullGrid = true)
    {
        record("TGridPropIO").name("ColCount").int8(cols).name("RowCount").int8(rows);
        if (!widths.empty())
            name("ColWidths").ascii(widths);
        if (!heights.empty())
            name("RowHeights").ascii(heights);
        return name("FullGrid").boolean(fullGrid).name("ID").int8(0).end();
    }
    // The same for grids too big for the short forms: 32-bit counts and
    // lists of any length.
    GridBytes& wideHeader(qint32 cols, qint32 rows, std::string_view widths, std::string_view heights)
    {
        record("TGridPropIO").name("ColCount").int32(cols).name("RowCount").int32(rows);
        if (!widths.empty())
            name("ColWidths").longAscii(widths);
        if (!heights.empty())
            name("RowHeights").longAscii(heights);
        return name("FullGrid").boolean(true).name("ID").int8(0).end();
    }
    GridBytes& cell(int col, int row, std::string_view text, bool hasProp = false)
    {
        record("TGridCellIO").name("Col").int8(col).name("Row").int8(row);
        if (!text.empty())
            name("Cell").ascii(text);
        return name("HasProp").boolean(hasProp).end();
    }

    const QByteArray& bytes() const { return b_; }
    operator const QByteArray&() const { return b_; }

private:
    QByteArray b_;
};

// A width or height list of n entries, all the same size.
inline std::string sizeList(int n, int size = 1)
{
    std::string list;
    const std::string entry = std::to_string(size);
    for (int i = 0; i < n; ++i)
        list += (i ? "," : "") + entry;
    return list;
}

inline QByteArray bytesOf(std::string_view s) { return QByteArray(s.data(), qsizetype(s.size())); }

} // namespace zentrova::test
