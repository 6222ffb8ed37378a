#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zentrova {

// The command line of a menu entry: the "Exec" value of a .desktop file.
// A launcher reads it in three layers, and we write it in the reverse
// order: the value's own escapes (a backslash written twice, \n, \t, \r,
// \s), then the quoting of each argument (double quotes, with a backslash
// before " ` $ and the backslash itself), then the field codes (a literal
// % written %%).
// Programs and arguments come from installation folders and settings
// paths, which may hold spaces, quotes, dollars, percents, backslashes or
// any Unicode text: each reaches the program unchanged.

// Values of string keys (Name, Path, Icon, Exec) with their escapes. Empty
// when the text holds a control character other than a line break, a tab
// or a carriage return, which a value cannot carry.
std::optional<QString> escapeDesktopValue(const QString& text);

// The Exec value for a program and its arguments, ready to follow "Exec=".
// Empty when the program is empty or a text cannot be carried (a control
// character, as above).
std::optional<QString> desktopExecValue(const QString& program, const QStringList& arguments);

// The argument list a launcher builds from an Exec value as it stands in
// the file (after "Exec="), with no file to open: the program first. Empty
// when the value breaks the quoting rules (a reserved character outside
// quotes, a stray backslash, an unclosed quote) or holds a field code
// other than %%, which we never write.
std::optional<QStringList> parseDesktopExecValue(const QString& value);

} // namespace zentrova
