#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zentrova {

// A Windows-style INI file: "[SECTION]" headers and "KEY=value" lines.
// Section and key names compare without regard to letter case, as the
// Windows profile functions do. Writing keeps every other line of the file
// (comments, unknown keys and sections) in place.
class IniFile {
public:
    IniFile() = default;

    // Parses the bytes of a file. Text that is valid UTF-8 is read as such;
    // anything else is taken as an 8-bit Latin-1 text (files written by
    // older Windows installations).
    static IniFile fromBytes(const QByteArray& bytes);
    // Loads a file; a missing or unreadable file gives an empty INI.
    static IniFile load(const QString& path);

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // Every line of the key in the section goes; the section stays.
    void remove(const QString& section, const QString& key);
    // The section's header and every line up to the next section go.
    void removeSection(const QString& section);

    // Names as the file spells them, in file order, each once.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QByteArray toBytes() const; // UTF-8, one line per entry, "\n" line ends
    bool save(const QString& path) const;

private:
    struct Line {
        QString raw;     // the line as read, used when nothing changed it
        QString section; // for a header line
        QString key;     // for a key line
        QString value;
        enum Kind { Other, Section, Key } kind = Other;
    };
    int findSection(const QString& section) const;
    int findKey(const QString& section, const QString& key) const;

    QList<Line> lines_;
};

} // namespace zentrova
