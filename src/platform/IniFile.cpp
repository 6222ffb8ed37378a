/*
 * Keeps an INI file as a flat list of lines, each with its raw text and, for headers and keys, the
 * parsed parts. Lookups and edits walk that list from the top, a flag telling whether the current
 * line lies in the wanted section. toBytes writes only the raw texts, so an edit must set raw
 * along with the parsed parts. Nothing reaches the disk until save.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <utility>

namespace zentrova {

IniFile IniFile::fromBytes(const QByteArray& bytes)
{
    QString text;
    {
        // Stateless makes a sequence cut off at the end count as an error too. One bad sequence,
        // such as a lone E9 byte for "é", turns the whole text to Latin-1, where every byte is a
        // character.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = QString::fromLatin1(bytes);
    }
    // A byte-order mark left in front would keep a header on the first line from being recognised.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    IniFile ini;
    const QStringList rawLines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < rawLines.size(); ++i) {
        QString raw = rawLines[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // "A=1\n" splits into "A=1" and an empty piece; kept, that piece would add a blank line at
        // each load and save.
        if (i == rawLines.size() - 1 && raw.isEmpty())
            break; // the newline that ends the last line
        Line line;
        line.raw = raw;
        const QString t = raw.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            line.kind = Line::Section;
            line.section = t.mid(1, t.size() - 2).trimmed();
        } else if (!t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'))) {
            // Only the first "=" separates, so "A=b=c" gives key "A" and value "b=c". A line
            // starting with "=" has no key and stays Other.
            const qsizetype eq = t.indexOf(QLatin1Char('='));
            if (eq > 0) {
                line.kind = Line::Key;
                line.key = t.left(eq).trimmed();
                line.value = t.mid(eq + 1).trimmed();
            }
        }
        ini.lines_.append(line);
    }
    return ini;
}

IniFile IniFile::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return fromBytes(f.readAll());
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Line::Section && lines_[i].section.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The first match wins, also across several sections of the same name. Keys above the first header
// belong to no section and are never found.
int IniFile::findKey(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (int i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Line::Section)
            inSection = l.section.compare(section, Qt::CaseInsensitive) == 0;
        else if (inSection && l.kind == Line::Key && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString& section, const QString& key) const { return findKey(section, key) >= 0; }

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int i = findKey(section, key);
    return i < 0 ? defaultValue : lines_[i].value;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    // Line breaks would split the entry into lines of their own.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    Line entry;
    entry.kind = Line::Key;
    entry.key = key;
    entry.value = v;
    entry.raw = key + QLatin1Char('=') + v;

    const int existing = findKey(section, key);
    if (existing >= 0) {
        // The file's own spelling of the key is kept, whatever letter case the caller used.
        entry.key = lines_[existing].key;
        entry.raw = entry.key + QLatin1Char('=') + v;
        lines_[existing] = entry;
        return;
    }
    const int s = findSection(section);
    if (s < 0) {
        if (!lines_.isEmpty() && !lines_.last().raw.trimmed().isEmpty()) {
            Line blank;
            lines_.append(blank);
        }
        Line header;
        header.kind = Line::Section;
        header.section = section;
        header.raw = QLatin1Char('[') + section + QLatin1Char(']');
        lines_.append(header);
        lines_.append(entry);
        return;
    }
    // After the section's last key, before any blank lines that close it.
    int insertAt = s + 1;
    // With "[A]", "x=1", a blank line and "[B]" at 0 to 3, insertAt goes from 1 to 2 and the entry
    // lands right after "x=1". Comments count as non-blank, so it goes below them too.
    for (int i = s + 1; i < lines_.size() && lines_[i].kind != Line::Section; ++i)
        if (!lines_[i].raw.trimmed().isEmpty())
            insertAt = i + 1;
    lines_.insert(insertAt, entry);
}

void IniFile::remove(const QString& section, const QString& key)
{
    // Searched afresh each time, since removeAt shifts the indexes and the key may appear more
    // than once.
    for (int i = findKey(section, key); i >= 0; i = findKey(section, key))
        lines_.removeAt(i);
}

void IniFile::removeSection(const QString& section)
{
    bool inSection = false;
    QList<Line> kept;
    for (const Line& l : std::as_const(lines_)) {
        if (l.kind == Line::Section)
            inSection = l.section.compare(section, Qt::CaseInsensitive) == 0;
        if (!inSection)
            kept.append(l);
    }
    lines_ = kept;
}

namespace {

void addOnce(QStringList& names, const QString& name)
{
    if (!names.contains(name, Qt::CaseInsensitive))
        names.append(name);
}

} // namespace

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line& l : lines_)
        if (l.kind == Line::Section)
            addOnce(names, l.section);
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    bool inSection = false;
    for (const Line& l : lines_) {
        if (l.kind == Line::Section)
            inSection = l.section.compare(section, Qt::CaseInsensitive) == 0;
        else if (inSection && l.kind == Line::Key)
            addOnce(names, l.key);
    }
    return names;
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Line& l : lines_) {
        text += l.raw;
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

bool IniFile::save(const QString& path) const
{
    // QSaveFile writes to a temporary file that replaces the target only at commit. A failed write
    // makes commit return false and leaves the old file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(toBytes());
    return f.commit();
}

} // namespace zentrova
