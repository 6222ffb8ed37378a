#pragma once

#include <QString>

namespace zentrova {

// Where the programs that set up the machine (installer, update fetcher,
// uninstaller, launcher) find the system's folders: /etc, /opt, /usr/share,
// /var/lib and the users' home folders. Every such path goes through one
// object, so that the whole program can be pointed at a scratch folder:
// with ZENTROVA_SYSTEM_ROOT set, "/etc/zentrova2/machine.ini" becomes
// "$ZENTROVA_SYSTEM_ROOT/etc/zentrova2/machine.ini", as DESTDIR works for
// packagers. Paths a user typed or gave on a command line are not system
// paths and are taken as they are.
class SystemPaths {
public:
    static constexpr const char* kRootVariable = "ZENTROVA_SYSTEM_ROOT";

    // The real machine: every path is itself.
    SystemPaths() = default;
    // Everything under root; an empty root is the real machine.
    explicit SystemPaths(const QString& root);
    // The root named by ZENTROVA_SYSTEM_ROOT, or the real machine.
    static SystemPaths fromEnvironment();

    bool isRedirected() const { return !root_.isEmpty(); }
    // The scratch root without a trailing separator; empty for the machine.
    QString root() const { return root_; }

    // An absolute system path as this root sees it. A relative path is
    // refused (empty result): it would depend on the current folder.
    QString map(const QString& systemPath) const;

    QString etcDir() const { return map(QStringLiteral("/etc/zentrova2")); }
    // The public key the updates are signed with: the installer puts it
    // there, the update fetcher checks every download against it.
    QString updateSigningKey() const { return etcDir() + QStringLiteral("/update-signing.pub"); }
    QString programFilesDir() const { return map(QStringLiteral("/opt")); }
    QString sharedDataDir() const { return map(QStringLiteral("/usr/share")); }
    QString varLibDir() const { return map(QStringLiteral("/var/lib")); }
    // A user's home folder as the password database gives it.
    QString home(const QString& passwdHome) const { return map(passwdHome); }

private:
    QString root_;
};

} // namespace zentrova
