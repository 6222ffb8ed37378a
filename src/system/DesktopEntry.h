#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentrova {

// One shortcut of the menu: a program started with its arguments from a
// working folder, under a name and an icon.
struct DesktopEntry {
    QString name;
    QString program; // absolute path
    QStringList arguments;
    QString icon;          // absolute path of an icon file; empty: the desktop's default
    QString workingFolder; // empty: the launcher's choice
};

// The text of its .desktop file (UTF-8). Empty when a text cannot be
// carried by the file (a control character) or there is no name or program.
std::optional<QByteArray> desktopEntryText(const DesktopEntry& entry);

// The text of a menu folder's .directory file: its shown name and icon.
std::optional<QByteArray> directoryEntryText(const QString& name, const QString& icon);

} // namespace zentrova
