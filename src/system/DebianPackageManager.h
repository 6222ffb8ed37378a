#pragma once

#include "system/PackageManager.h"

namespace zentrova {

struct PackageManagerSettings {
    int queryTimeoutMs = 30'000;
    // Downloads and unpacks over whatever line the workstation has.
    int changeTimeoutMs = 30 * 60'000;
};

// The packages of a Debian machine: dpkg-query reads the database, apt-get
// installs and removes (never purges) non-interactively.
class DebianPackageManager final : public PackageManager {
public:
    explicit DebianPackageManager(PackageManagerSettings settings = {});

    PackageState state(const QString& package) const override;
    PackageChange install(const QStringList& packages, const LogLine& log) override;
    PackageChange remove(const QStringList& packages, const LogLine& log) override;

private:
    PackageChange aptGet(const QString& action, const QStringList& packages, const LogLine& log) const;

    PackageManagerSettings settings_;
};

// Whether dpkg's "Status" field ("want flag state") says the package is
// there to use.
bool isInstalledStatus(const QString& status);
// Debian's package names, optionally with an architecture.
bool isValidPackageName(const QString& package);

} // namespace zentrova
