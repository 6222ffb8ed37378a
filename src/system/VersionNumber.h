#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace zentrova {

// The oldest Firebird this system works with.
inline constexpr const char* kMinimumFirebirdVersion = "3.0";

// The numbers of a dotted version, read from its start: "3.0.11" gives
// 3, 0, 11; a package version such as "1:3.0.11.33637.ds4-2+deb12u1" gives
// its upstream numbers 3, 0, 11, 33637 (the epoch and what follows the
// numbers are left out). Text that does not start with a number is no
// version.
std::optional<QList<int>> parseVersion(const QString& text);

// Negative, zero or positive as a is older than, the same as or newer than
// b, number by number ("10.0" is newer than "3.0"; "3.0" and "3.0.0" are
// the same). Empty when either is no version.
std::optional<int> compareVersions(const QString& a, const QString& b);

// Whether version is minimum or newer; no version never is.
bool versionAtLeast(const QString& version, const QString& minimum);

// The "major.minor" the installer and the uninstaller show and compare
// ("3.0" for any Firebird 3.0); empty when text is no version.
QString versionText(const QString& text);

} // namespace zentrova
