/*
 * Decodes a grid stored as a run of tagged binary records and loads it into a GridModel. The file
 * loader gathers the bytes under a size cap and passes them to the stream loader, which reads one
 * header record, then cell records, each followed by a property record when the cell announces
 * one. All of them pull from one GridReader, whose cursor moves forward as values are consumed. A
 * failed read returns false and leaves its message in the reader, so callers stop at the first
 * false. Names and some cache entries are views into the input bytes, which must stay alive and
 * unchanged for the whole load.
 */
#include "store/grid/GridFile.h"

#include "store/grid/GridRecords.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

#include <limits>
#include <tuple>
#include <type_traits>
#include <vector>

namespace zentrova {

namespace {

using namespace gridrecords;

// "TPF0", empty class name, empty object name, end of properties, no child:
// no record is shorter, so a file cannot hold more cells than its size over
// this.
constexpr qsizetype kSmallestRecordBytes = 8;

// Texts shared by every cell that names the same enumerator, so loading a
// grid does not make one string per cell.
template <const auto& names> const QString& sharedText(int index)
{
    // Each names array gets its own instance of the template, hence its own table, built on the
    // first call. Callers copy the strings out, and Qt shares the characters between the copies.
    static const auto texts = [] {
        std::array<QString, std::tuple_size_v<std::remove_cvref_t<decltype(names)>>> t;
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = QString::fromLatin1(names[i]);
        return t;
    }();
    // The index is not checked here: callers pass one that enumerator() has accepted or that a
    // loop bounds by the array's size.
    return texts[std::size_t(index)];
}

// A cursor over borrowed bytes. Reading methods return false on failure with error() filled in,
// and the cursor is then not meant to be used further: there is no way to resume in the middle of
// a record.
class GridReader {
public:
    explicit GridReader(const QByteArray& bytes) : begin_(bytes.constData()), p_(begin_), end_(begin_ + bytes.size()) {}

    qsizetype remaining() const { return end_ - p_; }
    const QString& error() const { return error_; }

    // Returns false in every case, so that a caller can report and leave in one return statement.
    bool fail(const QString& detail)
    {
        error_ = invalid(detail);
        return false;
    }

    // Signature, class name (any) and object name (discarded).
    bool recordStart()
    {
        // The size is compared first because the view would otherwise reach past the end of a file
        // shorter than the signature.
        if (remaining() < kSignature.size() || QByteArrayView(p_, kSignature.size()) != kSignature)
            return fail(QStringLiteral("signature TPF0 absente à l'octet %1").arg(offset()));
        p_ += kSignature.size();
        // This byte is normally the length of the class name. From 0xF0 up it is taken as a flags
        // prefix instead, so a class name can have at most 239 bytes. With no byte left,
        // shortString() below reports the truncation.
        if (remaining() > 0 && uchar(*p_) >= 0xF0)
            return fail(QStringLiteral("enregistrement à indicateurs non pris en charge à l'octet %1").arg(offset()));
        QByteArrayView ignored;
        return shortString(ignored) && shortString(ignored);
    }

    // Call it once propertyName() has returned the empty name. The zero read here is a second one,
    // closing the list of child objects; any other value would be the start of a child.
    bool recordEnd()
    {
        uchar b = 0;
        if (!byte(b))
            return false;
        // byte() has already moved past the value, hence the offset less one in the message.
        if (b != 0)
            return fail(QStringLiteral("objets enfants non pris en charge à l'octet %1").arg(offset() - 1));
        return true;
    }

    // The next property's name; empty at the end of the list.
    bool propertyName(QByteArrayView& name) { return shortString(name); }

    bool unknownProperty(QByteArrayView name, const char* record)
    {
        return fail(QStringLiteral("propriété inconnue « %1 » dans %2")
                        .arg(QString::fromUtf8(name), QString::fromUtf8(record)));
    }
    // The offset reported is where the cursor stands: on the tag when unexpected() calls this, but
    // just after the value when a readable identifier turned out not to be an accepted one.
    bool wrongValue(QByteArrayView property)
    {
        return fail(QStringLiteral("valeur inattendue pour la propriété « %1 » à l'octet %2")
                        .arg(QString::fromUtf8(property))
                        .arg(offset()));
    }

    // The tag chooses the width, and narrow values are widened with their sign. The bytes 02 FF
    // give -1, and 03 00 01 give 256. When it fails, v keeps what the caller had in it.
    bool integer(QByteArrayView property, qint32& v)
    {
        uchar tag = 0;
        if (!byte(tag))
            return false;
        switch (tag) {
        case kTagInt8:
            if (!need(1))
                return false;
            // Going through qint8 is what keeps the sign: 0xFE becomes -2, where a plain unsigned
            // byte would give 254.
            v = qint8(*p_);
            p_ += 1;
            return true;
        case kTagInt16:
            if (!need(2))
                return false;
            // The value can start at any address, and qFromLittleEndian copes with unaligned bytes
            // as well as with the byte order of the host.
            v = qFromLittleEndian<qint16>(p_);
            p_ += 2;
            return true;
        case kTagInt32:
            if (!need(4))
                return false;
            v = qFromLittleEndian<qint32>(p_);
            p_ += 4;
            return true;
        default: return unexpected(property, tag);
        }
    }

    // A colour property names the same colour in cell after cell: the last
    // name it matched is tried first.
    struct ColorCache {
        // A view into the file's bytes, not a copy, so a cache must not outlive the buffer it was
        // filled from. Empty means that nothing has been matched yet.
        QByteArrayView name;
        GridColor value = 0;
    };
    bool color(QByteArrayView property, GridColor& c, ColorCache& last)
    {
        // The tag is only peeked at here, because identifier() and integer() each consume it
        // themselves.
        if (remaining() > 0 && uchar(*p_) == kTagIdent) {
            QByteArrayView name;
            if (!identifier(property, name))
                return false;
            // Without the test for an empty cache, an empty identifier would equal the initial
            // name and be accepted as colour 0.
            if (!last.name.isEmpty() && gridnames::sameName(last.name, name)) {
                c = last.value;
                return true;
            }
            const std::optional<GridColor> named = gridnames::colorFromName(name);
            if (!named)
                return wrongValue(property);
            c = *named;
            // Only a name that was found gets here, so the cache never holds a refused one.
            // Integer colours leave it as it is.
            last = {name, c};
            return true;
        }
        qint32 v = 0;
        if (!integer(property, v))
            return false;
        c = GridColor(v);
        return true;
    }

    // Identifiers, with the two boolean tags standing for "False" and "True".
    bool identifier(QByteArrayView property, QByteArrayView& id)
    {
        // The view returned points either into the file or at a string literal, so it stays valid
        // after the call without a copy.
        uchar tag = 0;
        if (!byte(tag))
            return false;
        switch (tag) {
        case kTagIdent: return shortString(id);
        case kTagFalse: id = "False"; return true;
        case kTagTrue: id = "True"; return true;
        default: return unexpected(property, tag);
        }
    }

    bool boolean(QByteArrayView property, bool& v)
    {
        // The two tags, as this system writes them, need no name.
        if (remaining() > 0 && (uchar(*p_) == kTagTrue || uchar(*p_) == kTagFalse)) {
            // The test above has seen that a byte is left, so the cursor can advance here without
            // going through need().
            v = uchar(*p_++) == kTagTrue;
            return true;
        }
        // Reached for the spelled-out form, an identifier tag followed by "True" or "False" in
        // exactly that case. Any other tag ends in the error of identifier().
        QByteArrayView id;
        if (!identifier(property, id))
            return false;
        if (gridnames::sameName(id, "True"))
            v = true;
        else if (gridnames::sameName(id, "False"))
            v = false;
        else
            return wrongValue(property);
        return true;
    }

    // One of the names, as its index.
    template <std::size_t N>
    bool enumerator(QByteArrayView property, const std::array<QByteArrayView, N>& names, int& index)
    {
        QByteArrayView id;
        if (!identifier(property, id))
            return false;
        // An unknown name leaves -1 in index, so callers must look at the result before they cast
        // it or use it as a subscript.
        index = indexOf(names, id);
        return index >= 0 || wrongValue(property);
    }

    // Any identifier, as long as it is text: it is written back as read.
    // The same one comes cell after cell: the last one read is decoded once.
    struct IdentifierCache {
        // As in ColorCache, a view into the file's bytes. The null text, not the empty view, marks
        // a cache that has not been filled.
        QByteArrayView bytes;
        QString text;
    };
    bool freeIdentifier(QByteArrayView property, QString& text, IdentifierCache& last)
    {
        QByteArrayView id;
        if (!identifier(property, id))
            return false;
        if (!last.text.isNull() && gridnames::sameName(id, last.bytes)) {
            text = last.text;
            return true;
        }
        // Decoding errors are refused here, unlike in decodeText(): replacement characters would
        // make the identifier differ from the one in the file when it is written back.
        if (!decodeUtf8(id, text))
            return wrongValue(property);
        last = {id, text};
        return true;
    }

    // Members among names, as bits of their indexes.
    template <std::size_t N>
    bool set(QByteArrayView property, const std::array<QByteArrayView, N>& names, unsigned& members)
    {
        uchar tag = 0;
        if (!byte(tag))
            return false;
        if (tag != kTagSet)
            return unexpected(property, tag);
        // Bit i stands for names[i]: with the font styles, "fsUnderline" then "fsBold" gives 4 | 1
        // = 5. The order in the file is lost and a repeated member changes nothing.
        members = 0;
        for (;;) {
            QByteArrayView member;
            if (!shortString(member))
                return false;
            // A set has no count in front; an empty name closes it. An empty set is therefore the
            // tag followed by a single zero byte.
            if (member.isEmpty())
                return true;
            const int index = indexOf(names, member);
            if (index < 0)
                return wrongValue(property);
            // The shift limits names to as many entries as unsigned has bits. The font styles use
            // four.
            members |= 1u << index;
        }
    }

    // A nil value is the tag alone, with no payload to step over. The second operand reports the
    // error and is false itself.
    bool nil(QByteArrayView property)
    {
        uchar tag = 0;
        if (!byte(tag))
            return false;
        return tag == kTagNil || unexpected(property, tag);
    }

    bool text(QByteArrayView property, QString& s)
    {
        uchar tag = 0;
        QByteArrayView payload;
        if (!textPayload(property, tag, payload))
            return false;
        return decodeText(property, tag, payload, s);
    }

    // Font names repeat from cell to cell: the same bytes give the same
    // shared string, decoded once.
    struct TextCache {
        // Zero is not a tag that textPayload() lets through, so a fresh cache cannot match, not
        // even an empty text.
        uchar tag = 0;
        // An owned copy, unlike the views kept by the other two caches.
        QByteArray bytes;
        QString text;
    };
    bool text(QByteArrayView property, QString& s, TextCache& cache)
    {
        uchar tag = 0;
        QByteArrayView payload;
        if (!textPayload(property, tag, payload))
            return false;
        // The tag is compared too, because the same bytes mean different texts under different
        // tags: 41 42 is "AB" as single-byte text but the one character U+4241 as UTF-16.
        if (tag == cache.tag && gridnames::sameName(payload, cache.bytes)) {
            s = cache.text;
            return true;
        }
        if (!decodeText(property, tag, payload, s))
            return false;
        cache = {tag, payload.toByteArray(), s};
        return true;
    }

private:
    qsizetype offset() const { return p_ - begin_; }

    bool truncated() { return fail(QStringLiteral("fin de fichier inattendue à l'octet %1").arg(offset())); }
    // To be called before bytes are read through the cursor. It does not move it, so a truncation
    // is reported at the place where the missing bytes should have begun.
    bool need(qsizetype n) { return remaining() >= n || truncated(); }

    bool byte(uchar& b)
    {
        if (!need(1))
            return false;
        b = uchar(*p_++);
        return true;
    }

    // One length byte, then that many bytes, so 255 at most. The view refers to the file's own
    // bytes and is not null-terminated, so its size must go with it.
    bool shortString(QByteArrayView& s)
    {
        uchar n = 0;
        if (!byte(n) || !need(n))
            return false;
        s = QByteArrayView(p_, n);
        p_ += n;
        return true;
    }

    // Reads a count of units, not of bytes, and makes sure the payload fits in what is left. That
    // is why textPayload() can take the payload afterwards without calling need() again.
    bool length32(qsizetype unitSize, qsizetype& n)
    {
        if (!need(4))
            return false;
        const quint32 units = qFromLittleEndian<quint32>(p_);
        p_ += 4;
        // The product is taken in 64 bits: a count of 0xFFFFFFFF two-byte units would wrap in 32
        // bits and could pass the test.
        if (qint64(units) * unitSize > remaining())
            return fail(
                QStringLiteral("longueur %1 au-delà de la fin du fichier à l'octet %2").arg(units).arg(offset() - 4));
        n = qsizetype(units);
        return true;
    }

    // Only for use right after byte() has consumed the tag, since it steps back over exactly one
    // byte. A tag outside the known list gets its own message; a known one in the wrong place is a
    // wrong value.
    bool unexpected(QByteArrayView property, uchar tag)
    {
        --p_; // report the tag's own position
        if (!isKnownTag(tag))
            return fail(QStringLiteral("type de valeur inconnu 0x%1 à l'octet %2")
                            .arg(tag, 2, 16, QLatin1Char('0'))
                            .arg(offset()));
        return wrongValue(property);
    }

    bool textPayload(QByteArrayView property, uchar& tag, QByteArrayView& payload)
    {
        if (!byte(tag))
            return false;
        qsizetype n = 0;
        switch (tag) {
        case kTagString: {
            uchar len = 0;
            if (!byte(len) || !need(len))
                return false;
            n = len;
            break;
        }
        case kTagLongString:
        case kTagUtf8String:
            if (!length32(1, n))
                return false;
            break;
        case kTagUtf16String:
            if (!length32(2, n))
                return false;
            // From here on n counts bytes for all tags: three UTF-16 units become six bytes.
            n *= 2;
            break;
        default: return unexpected(property, tag);
        }
        payload = QByteArrayView(p_, n);
        p_ += n;
        return true;
    }

    // Returns false when something could not be decoded, but s then still holds the text with its
    // replacement characters. freeIdentifier() refuses that result, while decodeText() keeps it.
    static bool decodeUtf8(QByteArrayView bytes, QString& s)
    {
        // A leading byte order mark is part of the text, not a marker.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        // decode() returns a lazy result and the conversion runs during this assignment, so
        // hasError() has to be asked after it.
        s = utf8.decode(bytes);
        return !utf8.hasError();
    }

    bool decodeText(QByteArrayView, uchar tag, QByteArrayView payload, QString& s)
    {
        switch (tag) {
        case kTagUtf16String:
            // The division leaves no odd byte, because textPayload() obtained the size by doubling
            // a unit count. The string starts uninitialised and the next line fills the whole of
            // it.
            s = QString(payload.size() / 2, Qt::Uninitialized);
            qFromLittleEndian<char16_t>(payload.data(), payload.size() / 2, s.data());
            break;
        case kTagUtf8String:
            // Stray bytes become replacement characters rather than failing
            // the whole grid.
            decodeUtf8(payload, s);
            break;
        // Covers both the short and the long single-byte strings, which differ only in the width
        // of their length field.
        default: s = gridnames::fromWindows1252(payload.data(), payload.size()); break;
        }
        return true;
    }

    // The order of these members matters: p_ and end_ are initialised from begin_. Between calls
    // begin_ <= p_ <= end_ holds, which keeps remaining() from going negative.
    const char* begin_;
    const char* p_;
    const char* end_;
    QString error_;
};

// The defaults stand for properties the file leaves out. The size lists stay text here, since how
// many entries are needed is known only when the whole record has been read.
struct HeaderRecord {
    qint32 cols = 0;
    qint32 rows = 0;
    QString colWidths;
    QString rowHeights;
    bool fullGrid = false;
};

bool readHeader(GridReader& r, HeaderRecord& h)
{
    if (!r.recordStart())
        return false;
    int expected = 0;
    for (;;) {
        QByteArrayView name;
        if (!r.propertyName(name))
            return false;
        if (name.isEmpty())
            break;
        // expected is a hint for speed, not a rule: properties may come in another order, and of a
        // repeated one the last value stays.
        const int prop = findProperty(header::kNames, name, expected);
        expected = prop + 1;
        qint32 ignored = 0;
        bool ok = false;
        switch (prop) {
        case header::ColCount: ok = r.integer(name, h.cols); break;
        case header::RowCount: ok = r.integer(name, h.rows); break;
        case header::ColWidths: ok = r.text(name, h.colWidths); break;
        case header::RowHeights: ok = r.text(name, h.rowHeights); break;
        case header::FullGrid: ok = r.boolean(name, h.fullGrid); break;
        case header::Id: // the writer's window handle, meaningless here
            ok = r.integer(name, ignored);
            break;
        default: return r.unknownProperty(name, "l'en-tête de grille");
        }
        if (!ok)
            return false;
    }
    return r.recordEnd();
}

// The position is the one written in the file. LoadFromBinStream() turns it into a place in the
// model.
struct CellRecord {
    qint32 col = 0;
    qint32 row = 0;
    QString text;
    bool hasProp = false;
};

// Reads the cell's own record only. When hasProp comes back true, the property record is the next
// thing in the stream and the caller has to read it before the next cell.
bool readCell(GridReader& r, CellRecord& c)
{
    if (!r.recordStart())
        return false;
    int expected = 0;
    for (;;) {
        QByteArrayView name;
        if (!r.propertyName(name))
            return false;
        if (name.isEmpty())
            break;
        const int prop = findProperty(cell::kNames, name, expected);
        expected = prop + 1;
        bool ok = false;
        switch (prop) {
        case cell::Col: ok = r.integer(name, c.col); break;
        case cell::Row: ok = r.integer(name, c.row); break;
        case cell::Text: ok = r.text(name, c.text); break;
        case cell::HasProp: ok = r.boolean(name, c.hasProp); break;
        default: return r.unknownProperty(name, "une cellule");
        }
        if (!ok)
            return false;
    }
    return r.recordEnd();
}

// What cell after cell repeats, kept from one property record to the next.
struct PropertyCaches {
    // One colour cache per property: with a shared one, border, brush and font colours would push
    // each other out within every cell. These caches must live no longer than the file's bytes, as
    // most of them hold views.
    GridReader::TextCache fontNames;
    GridReader::ColorCache border, brush, brushTo, font;
    GridReader::IdentifierCache editor;
};

// Overwrites only what the record mentions, so p should come in freshly constructed; the other
// fields keep their defaults.
bool readCellProperties(GridReader& r, CellProperties& p, PropertyCaches& caches)
{
    using namespace cellprop;
    if (!r.recordStart())
        return false;
    int expected = 0;
    for (;;) {
        QByteArrayView name;
        if (!r.propertyName(name))
            return false;
        if (name.isEmpty())
            break;
        const int prop = findProperty(kNames, name, expected);
        expected = prop + 1;
        int index = 0;
        qint32 v = 0;
        unsigned members = 0;
        bool ok = false;
        switch (prop) {
        case IsBaseCell: ok = r.boolean(name, p.isBaseCell); break;
        case CellSpanX: ok = r.integer(name, p.cellSpanX); break;
        case CellSpanY: ok = r.integer(name, p.cellSpanY); break;
        case Alignment:
            ok = r.enumerator(name, gridnames::kAlignments, index);
            // The cast relies on CellAlignment numbering its values in the order of kAlignments:
            // "taCenter" is index 2. vAlignment depends on kVAlignments in the same way.
            if (ok)
                p.alignment = CellAlignment(index);
            break;
        case BorderColor: ok = r.color(name, p.borderColor, caches.border); break;
        case BorderWidth: ok = r.integer(name, p.borderWidth); break;
        case BrushColor: ok = r.color(name, p.brushColor, caches.brush); break;
        case BrushColorTo: ok = r.color(name, p.brushColorTo, caches.brushTo); break;
        case BrushStyle:
            ok = r.enumerator(name, gridnames::kBrushStyles, index);
            // The guard matters because an unknown name leaves index at -1, which is outside the
            // shared table.
            if (ok)
                p.brushStyle = sharedText<gridnames::kBrushStyles>(index);
            break;
        case CellObject:
            ok = r.integer(name, v);
            // The stored integer is signed, and the cast keeps its bits: -1 in the file becomes
            // 4294967295.
            p.cellObject = quint32(v);
            break;
        case FontColor: ok = r.color(name, p.fontColor, caches.font); break;
        case FontName: ok = r.text(name, p.fontName, caches.fontNames); break;
        case FontSize: ok = r.integer(name, p.fontSize); break;
        case FontStyle:
            ok = r.set(name, gridnames::kFontStyles, members);
            p.fontStyle.clear();
            // Walking the table rather than the file gives the styles in the order of kFontStyles,
            // each at most once, however the file listed them.
            for (std::size_t i = 0; i < gridnames::kFontStyles.size(); ++i)
                if (members & (1u << i))
                    p.fontStyle.append(sharedText<gridnames::kFontStyles>(int(i)));
            break;
        case Editor: ok = r.freeIdentifier(name, p.editor, caches.editor); break;
        case GradientDirection:
            ok = r.enumerator(name, gridnames::kGradientDirections, index);
            if (ok)
                p.gradientDirection = sharedText<gridnames::kGradientDirections>(index);
            break;
        case ReadOnly: ok = r.boolean(name, p.readOnly); break;
        case VAlignment:
            ok = r.enumerator(name, gridnames::kVAlignments, index);
            if (ok)
                p.vAlignment = CellVAlignment(index);
            break;
        case WordWrap: ok = r.boolean(name, p.wordWrap); break;
        case NodeLevel: ok = r.integer(name, p.nodeLevel); break;
        case Control:
            // Our grids hold no controls in their cells; only the empty
            // reference has a meaning here.
            ok = r.nil(name);
            break;
        case HasGraphic: {
            bool hasGraphic = false;
            // False is accepted and leaves no trace in the properties. True stops the load with a
            // message of its own.
            ok = r.boolean(name, hasGraphic);
            if (ok && hasGraphic)
                return r.fail(QStringLiteral("les images dans les cellules ne sont pas prises en charge"));
            break;
        }
        default: return r.unknownProperty(name, "les propriétés d'une cellule");
        }
        if (!ok)
            return false;
    }
    return r.recordEnd();
}

// Accepts an optional sign and ASCII digits, nothing else, so a space around a number is refused.
// v is written only on success.
bool parseInteger(QStringView s, int& v)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    // Refuses both an empty entry, as in "64,,64", and a sign with no digits after it.
    if (i == s.size())
        return false;
    qint64 value = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        // One more than the largest int is let through for the moment, because -2147483648 needs
        // those digits. Testing after each digit also keeps the 64-bit value far from overflow on
        // a long run of digits.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    value = negative ? -value : value;
    // Drops the one value admitted above that has no minus sign, 2147483648.
    if (value > std::numeric_limits<int>::max())
        return false;
    v = int(value);
    return true;
}

// The first count entries of a width or height list. Checked before the
// grid is touched, so a bad list neither empties it nor sizes it after a
// count the file cannot back.
bool parseSizes(const QString& list, qint32 count, const char* property, const char* unit, std::vector<int>& sizes,
                QString& error)
{
    sizes.clear();
    // One more entry than commas: "64,20,20" has 3. The empty list is treated apart, as the
    // formula would count one entry in it. Entries beyond count are ignored.
    const qsizetype entries = list.isEmpty() ? 0 : list.count(u',') + 1;
    if (entries < count) {
        error = invalid(QStringLiteral("la liste %1 a %2 entrée(s) pour %3 %4")
                            .arg(QString::fromLatin1(property))
                            .arg(entries)
                            .arg(count)
                            .arg(QString::fromUtf8(unit)));
        return false;
    }
    // Reserved only after the comparison above, so the memory asked for is bounded by the list
    // really present. count must not be negative; the caller has checked that.
    sizes.reserve(std::size_t(count));
    qsizetype from = 0;
    for (qint32 i = 0; i < count; ++i) {
        qsizetype comma = list.indexOf(u',', from);
        if (comma < 0)
            comma = list.size();
        // With "64,20", the first pass finds the comma at 2 and takes "64", then from becomes 3.
        // The second finds none, uses the length 5 and takes "20".
        const QStringView entry = QStringView(list).mid(from, comma - from);
        int size = 0;
        if (!parseInteger(entry, size)) {
            // The entry quoted in the message is cut to 32 characters, since a damaged list can be
            // one very long entry.
            error = invalid(QStringLiteral("valeur non entière « %1 » dans la liste %2")
                                .arg(entry.left(32).toString(), QString::fromLatin1(property)));
            return false;
        }
        sizes.push_back(size);
        from = comma + 1;
    }
    return true;
}

QString tooLarge()
{
    return invalid(QStringLiteral("le fichier dépasse la taille admise de %1 octets").arg(kMaxGridFileBytes));
}

GridIoResult cannotRead(const QFile& file)
{
    return GridIoResult::failure(QStringLiteral("Impossible de lire le fichier de grille %1 : %2")
                                     .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
}

} // namespace

// A side of zero is allowed. The sides are tested before the product, so the multiplication only
// ever sees values within kMaxGridSide.
bool gridSizeAllowed(qint64 cols, qint64 rows)
{
    return cols >= 0 && rows >= 0 && cols <= kMaxGridSide && rows <= kMaxGridSide && cols * rows <= kMaxGridCells;
}

// A full grid replaces the model's size and its cells count from (0, 0). Otherwise the model keeps
// its size and the records form a block, moved so that the first one lands on (0, 0). Errors in
// the header leave the grid untouched; an error in a later record leaves the cells loaded up to
// then in place.
GridIoResult LoadFromBinStream(GridModel& grid, const QByteArray& bytes)
{
    if (bytes.size() > kMaxGridFileBytes)
        return GridIoResult::failure(tooLarge());
    GridReader r(bytes);
    HeaderRecord h;
    if (!readHeader(r, h))
        return GridIoResult::failure(r.error());

    qint64 firstCol = 0;
    qint64 firstRow = 0;
    bool placed = h.fullGrid;
    if (h.fullGrid) {
        if (h.cols < 0 || h.rows < 0)
            return GridIoResult::failure(
                invalid(QStringLiteral("taille de grille négative (%1 × %2)").arg(h.cols).arg(h.rows)));
        // In the message %3 appears twice, and a single arg() fills both, the limit being the same
        // for columns and rows.
        if (!gridSizeAllowed(h.cols, h.rows))
            return GridIoResult::failure(
                invalid(QStringLiteral("la grille annoncée (%1 × %2) dépasse la taille admise (%3 colonnes, %3 "
                                       "lignes, %4 cellules au plus)")
                            .arg(h.cols)
                            .arg(h.rows)
                            .arg(kMaxGridSide)
                            .arg(kMaxGridCells)));
        std::vector<int> widths;
        std::vector<int> heights;
        QString error;
        if (!parseSizes(h.colWidths, h.cols, "ColWidths", "colonne(s)", widths, error) ||
            !parseSizes(h.rowHeights, h.rows, "RowHeights", "ligne(s)", heights, error))
            return GridIoResult::failure(error);
        // Files cover every cell with a record; a count the rest of the file
        // could not hold would only make us allocate for nothing.
        if (qint64(h.cols) * h.rows > r.remaining() / kSmallestRecordBytes)
            return GridIoResult::failure(invalid(
                QStringLiteral("la grille annoncée (%1 × %2) dépasse le contenu du fichier").arg(h.cols).arg(h.rows)));
        // Through 0 × 0, so that the file's rows never meet the grid's old
        // columns: a file of no columns and many rows must not make a wide
        // grid allocate rows of cells it is about to drop.
        grid.setColCount(0);
        grid.setRowCount(0);
        // Rows are set while the grid has no columns, then the columns are added, so the order of
        // these four calls is what the note above depends on.
        grid.setRowCount(h.rows);
        grid.setColCount(h.cols);
        for (int c = 0; c < h.cols; ++c)
            grid.setColWidth(c, widths[std::size_t(c)]);
        for (int row = 0; row < h.rows; ++row)
            grid.setRowHeight(row, heights[std::size_t(row)]);
    }

    PropertyCaches caches;
    qint64 cellsRead = 0;
    // One stray byte after the last record is tolerated; two or more must
    // start a record.
    while (r.remaining() > 1) {
        // A new record on each pass, so a property missing from one cell takes its default and not
        // the previous cell's value.
        CellRecord c;
        if (!readCell(r, c))
            return GridIoResult::failure(r.error());
        ++cellsRead;
        // For a block, the first record fixes the origin: if it is (5, 2), a later (6, 4) goes to
        // column 1, row 2. A record left of or above the first comes out negative and is refused
        // below.
        if (!placed) {
            firstCol = c.col;
            firstRow = c.row;
            placed = true;
        }
        // firstCol and firstRow are 64-bit, so the difference of two extreme 32-bit positions does
        // not wrap.
        const qint64 col = c.col - firstCol;
        const qint64 row = c.row - firstRow;
        if (col < 0 || row < 0 || col >= grid.colCount() || row >= grid.rowCount())
            return GridIoResult::failure(invalid(QStringLiteral("la cellule (%1, %2) est hors de la grille (%3 × %4)")
                                                     .arg(c.col)
                                                     .arg(c.row)
                                                     .arg(grid.colCount())
                                                     .arg(grid.rowCount())));
        // The casts to int come after the range test above. c.text is moved from here and must not
        // be read again; c.hasProp is still needed.
        grid.setText(int(col), int(row), std::move(c.text));
        if (c.hasProp) {
            CellProperties props;
            if (!readCellProperties(r, props, caches))
                return GridIoResult::failure(r.error());
            grid.setProperties(int(col), int(row), std::move(props));
        }
    }
    // A whole grid has a record for every cell: a file cut between two
    // records would otherwise load as a grid whose last cells are empty.
    if (h.fullGrid && cellsRead < qint64(h.cols) * h.rows)
        return GridIoResult::failure(invalid(QStringLiteral("le fichier s'arrête après %1 cellule(s) sur les %2 "
                                                            "annoncées")
                                                 .arg(cellsRead)
                                                 .arg(qint64(h.cols) * h.rows)));
    return {};
}

// All the bytes are collected before the stream loader runs, so a file that cannot be opened or
// read leaves the grid as it was.
GridIoResult LoadFromBinFile(GridModel& grid, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return cannotRead(file);
    // The name may be a device that never ends or a huge file that is no
    // grid file: its size is looked at before anything is read, and reading
    // stops as soon as the first bytes are not a grid file's or the bytes go
    // past what a grid file may hold.
    QByteArray bytes;
    // A sequential device has no size to ask for, so for it the cap is enforced only in the loop.
    // The loop checks regular files too, as they can grow while being read.
    if (!file.isSequential()) {
        if (file.size() > kMaxGridFileBytes)
            return GridIoResult::failure(tooLarge());
        bytes.reserve(file.size());
    }
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0)
            return cannotRead(file);
        if (n == 0)
            break;
        bytes.append(chunk, n);
        // Tested after each append, so the buffer goes past the limit by one chunk at most.
        if (bytes.size() > kMaxGridFileBytes)
            return GridIoResult::failure(tooLarge());
        // A read can return fewer than four bytes, so the comparison waits until enough have
        // arrived. An empty or shorter file skips it and is refused by recordStart().
        if (bytes.size() >= kSignature.size() && !bytes.startsWith(kSignature))
            break; // refused below, with the reader's own words
    }
    return LoadFromBinStream(grid, bytes);
}

} // namespace zentrova
