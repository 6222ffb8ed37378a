/*
 * Stores named text values in two INI files, one for the machine and one for the user. A call
 * turns its key into a section name, picks the file for its scope and loads it afresh, so no
 * settings are cached between calls. Names and values are escaped on the way in and unescaped on
 * the way out, which keeps each entry on one line. The changing methods share one path that loads
 * the file, applies a small edit and writes the result only if it differs. Reading methods answer
 * a failed load as if nothing were there, while changing methods return its error.
 */
#include "system/SystemStore.h"

#include "platform/IniFile.h"

#include <unistd.h>

namespace zentrova {

namespace {

constexpr qint64 kStoreMaxBytes = 4 * 1024 * 1024;

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

// The section of a key: its names joined by single backslashes; empty for a
// key that names nothing or holds a control character.
QString sectionOf(const QString& key)
{
    // "\Software\\Zentrova2.0\" becomes "Software\Zentrova2.0". Callers take an empty result as an
    // invalid key.
    const QString section = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\')).trimmed();
    for (QChar c : section)
        if (isControl(c))
            return {};
    return section;
}

QString hexEscape(QChar c) { return QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')); }

// Values are written between double quotes, so that spaces at either end
// survive; names must also not end early ("=") nor read as a comment or a
// section. Backslash escapes keep every character on one line.
QString escaped(const QString& text, bool isName)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only a space at either end of a name needs an escape; inner ones are written as they
        // are. A one-character name is both ends at once.
        const bool atEnd = i == 0 || i == text.size() - 1;
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('"') && !isName)
            out += QLatin1String("\\\"");
        else if (isControl(c) || (isName && (c == QLatin1Char('=') || (atEnd && c.isSpace()))))
            out += hexEscape(c);
        else if (isName && i == 0 && (c == QLatin1Char(';') || c == QLatin1Char('#') || c == QLatin1Char('[')))
            out += hexEscape(c);
        else
            out += c;
    }
    return out;
}

QString unescaped(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A lone backslash at the very end has nothing to escape and is kept as text.
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar e = text[++i];
        if (e == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (e == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (e == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (e == QLatin1Char('u') && i + 4 < text.size()) {
            bool ok = false;
            const ushort code = text.mid(i + 1, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 4;
            } else {
                // Without valid digits only the backslash is dropped; the "u" and what follows
                // stay as text.
                out += e;
            }
        } else {
            out += e; // "\\", "\"" and anything written by hand
        }
    }
    return out;
}

QString encodedValue(const QString& value) { return QLatin1Char('"') + escaped(value, false) + QLatin1Char('"'); }

// A value written by hand without quotes is taken as it stands.
QString decodedValue(const QString& stored)
{
    // The size check keeps a single quote character from counting as both the opening and the
    // closing one.
    if (stored.size() >= 2 && stored.startsWith(QLatin1Char('"')) && stored.endsWith(QLatin1Char('"')))
        return unescaped(stored.mid(1, stored.size() - 2));
    return stored;
}

bool isKeyOrSubkey(const QString& section, const QString& key)
{
    // The character after the key must be a backslash: "Software\Zentrova" is under "Software",
    // while "SoftwareOld" merely starts with the same letters.
    return section.compare(key, Qt::CaseInsensitive) == 0 ||
           (section.size() > key.size() && section.startsWith(key, Qt::CaseInsensitive) &&
            section[key.size()] == QLatin1Char('\\'));
}

struct Loaded {
    bool ok = false;
    IniFile ini;
    QString error;
};

// A file that does not exist yet is a success with empty settings, so that a first write can
// create it. Only a failed read clears ok.
Loaded load(const UserFiles& files, const QString& relativePath)
{
    const UserFileRead read = files.readFile(relativePath, kStoreMaxBytes);
    if (!read.ok)
        return {false, {}, read.error};
    return {true, read.found ? IniFile::fromBytes(read.bytes) : IniFile(), {}};
}

} // namespace

SystemStore::SystemStore(const SystemPaths& paths, const InvokingUser& user)
    // Root's own file, or the file of whoever runs the program in a scratch root.
    : machine_(paths.map(QStringLiteral("/")), {::geteuid(), ::getegid()}), user_(user.files())
{
}

SystemStore::Place SystemStore::place(StoreScope scope) const
{
    // The relative paths have no leading slash because each UserFiles adds its own base: the
    // mapped system root here, the user's files below.
    if (scope == StoreScope::Machine)
        return {machine_, QStringLiteral("etc/zentrova2/machine.ini"), 0644};
    return {user_, QStringLiteral(".config/zentrova2/user.ini"), 0600};
}

QString SystemStore::filePath(StoreScope scope) const
{
    const Place p = place(scope);
    return p.files.absolutePath(p.relativePath);
}

std::optional<QString> SystemStore::read(StoreScope scope, const QString& key, const QString& name) const
{
    const QString section = sectionOf(key);
    const Place p = place(scope);
    const Loaded loaded = load(p.files, p.relativePath);
    const QString stored = escaped(name, true);
    // A missing value and an unreadable file both give nothing; a stored empty text gives an empty
    // string instead.
    if (section.isEmpty() || name.isEmpty() || !loaded.ok || !loaded.ini.contains(section, stored))
        return std::nullopt;
    return decodedValue(loaded.ini.value(section, stored));
}

bool SystemStore::keyExists(StoreScope scope, const QString& key) const
{
    const QString section = sectionOf(key);
    const Place p = place(scope);
    const Loaded loaded = load(p.files, p.relativePath);
    if (section.isEmpty() || !loaded.ok)
        return false;
    // A parent key may have no section of its own: with only "A\B" in the file, "A" exists too, so
    // every section name has to be compared.
    for (const QString& s : loaded.ini.sections())
        if (isKeyOrSubkey(s, section))
            return true;
    return false;
}

QStringList SystemStore::valueNames(StoreScope scope, const QString& key) const
{
    const QString section = sectionOf(key);
    const Place p = place(scope);
    const Loaded loaded = load(p.files, p.relativePath);
    QStringList names;
    if (section.isEmpty() || !loaded.ok)
        return names;
    // Lists this section's own values, not those of subkeys, with the escapes undone so that each
    // name can be passed back to read().
    for (const QString& stored : loaded.ini.keys(section))
        names << unescaped(stored);
    return names;
}

namespace {

template <typename Change>
StoreResult changeFile(const UserFiles& files, const QString& relativePath, mode_t mode, Change change)
{
    Loaded loaded = load(files, relativePath);
    // Stop before any edit: going on with the empty settings of a failed load would replace the
    // user's file with almost nothing.
    if (!loaded.ok)
        return {false, loaded.error};
    // Both sides of the comparison come from toBytes(), so a difference can only come from the
    // edit, not from how the file was laid out on disk.
    const QByteArray before = loaded.ini.toBytes();
    change(loaded.ini);
    const QByteArray after = loaded.ini.toBytes();
    // An edit without effect writes nothing. Removing a missing value thus succeeds without
    // creating a file, and writing the same value again leaves the file untouched.
    if (after == before)
        return {true, {}};
    const UserFileResult written = files.writeFile(relativePath, after, mode);
    return {written.ok, written.error};
}

StoreResult invalidKey(const QString& key) { return {false, QStringLiteral("Clé invalide : « %1 »").arg(key)}; }

} // namespace

StoreResult SystemStore::write(StoreScope scope, const QString& key, const QString& name, const QString& value) const
{
    // Key and name are checked before the file is opened, so a refused call leaves it alone.
    const QString section = sectionOf(key);
    if (section.isEmpty())
        return invalidKey(key);
    if (name.isEmpty())
        return {false, QStringLiteral("Nom de valeur vide dans la clé « %1 »").arg(key)};
    const Place p = place(scope);
    // The edit runs inside changeFile, before this call returns, so it can capture the local
    // variables by reference.
    return changeFile(p.files, p.relativePath, p.mode,
                      [&](IniFile& ini) { ini.setValue(section, escaped(name, true), encodedValue(value)); });
}

StoreResult SystemStore::removeValue(StoreScope scope, const QString& key, const QString& name) const
{
    const QString section = sectionOf(key);
    if (section.isEmpty())
        return invalidKey(key);
    const Place p = place(scope);
    // The name is escaped as write() does it; a plain "a=b" would not match its stored form.
    return changeFile(p.files, p.relativePath, p.mode, [&](IniFile& ini) { ini.remove(section, escaped(name, true)); });
}

StoreResult SystemStore::removeKey(StoreScope scope, const QString& key) const
{
    const QString section = sectionOf(key);
    if (section.isEmpty())
        return invalidKey(key);
    const Place p = place(scope);
    return changeFile(p.files, p.relativePath, p.mode, [&](IniFile& ini) {
        // Subkeys are sections of their own, not nested in their parent, so each one is removed by
        // name: for "A", both "A" and "A\B" go, and "AB" stays.
        for (const QString& s : ini.sections())
            if (isKeyOrSubkey(s, section))
                ini.removeSection(s);
    });
}

} // namespace zentrova
