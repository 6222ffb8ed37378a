/*
 * Checks how Firebird version strings are read and compared, and how the installed server and
 * client are found through DebianPackageManager and a FirebirdLayout. The first two tests pass
 * text in and compare the answer. The other two ask the machine itself, and the third passes only
 * where Firebird 3.0 is installed in the usual Debian places. The default layout describes that
 * installation; the last test changes one field of it at a time.
 */
#include "system/FirebirdSetup.h"
#include "system/DebianPackageManager.h"
#include "system/FirebirdClientLibrary.h"
#include "system/VersionNumber.h"

#include "support/QtPrinters.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace zentrova {
namespace {

TEST(FirebirdSetupTest, VersionsCompareAsNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        std::optional<int> order; // empty: not comparable
        const char* textOfA;
    };
    // Missing parts count as zero, so "3" equals "3.0". Parts compare as numbers: "3.10" beats
    // "3.9", which a text comparison would reverse. A Debian epoch before the colon and whatever
    // follows the numbers are ignored. 99999999999 exceeds a 32-bit int, so that version counts as
    // unreadable and is not clamped.
    const Case cases[] = {
        {"3.0.11", "3.0", 1, "3.0"},
        {"3.0", "3.0.0", 0, "3.0"},
        {"2.5.9", "3.0", -1, "2.5"},
        {"10.0", "3.0", 1, "10.0"},
        {"3.10", "3.9", 1, "3.10"},
        {"3", "3.0", 0, "3.0"},
        {"1:3.0.11.33637.ds4-2+deb12u1", "3.0.11.33637", 0, "3.0"},
        {"4.0.0~rc1", "3.0", 1, "4.0"},
        {"", "3.0", std::nullopt, ""},
        {"firebird", "3.0", std::nullopt, ""},
        {"v3.0", "3.0", std::nullopt, ""},
        {"99999999999.0", "3.0", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const auto order = compareVersions(c.a, c.b);
        EXPECT_TRUE(order == c.order) << (order ? *order : 99);
        EXPECT_EQ(versionText(c.a), c.textOfA);
    }
    for (const char* supported : {"3.0", "3.0.11", "4.0", "10.0"})
        EXPECT_TRUE(isSupportedFirebirdVersion(supported)) << supported;
    for (const char* old : {"2.5", "2.5.9", "0.0", "", "garbage"})
        EXPECT_FALSE(isSupportedFirebirdVersion(old)) << old;
}

TEST(FirebirdSetupTest, ReadsTheClientsAccountOfItself)
{
    struct Case {
        const char* text;
        const char* version;
    };
    // The first two parts after V give way to the version after "Firebird": 6.3.11.33637 with 3.0
    // gives 3.0.11.33637. Without that name the V number is taken as it stands.
    const Case cases[] = {
        {"LI-V6.3.11.33637 Firebird 3.0", "3.0.11.33637"},
        {"WI-V6.3.2.32703 Firebird 4.0", "4.0.2.32703"},
        {"LI-V2.5.9.27139 Firebird 2.5", "2.5.9.27139"},
        {"LI-V2.1.7.18553", "2.1.7.18553"},
        {"Firebird", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firebirdVersionFromClientText(c.text), c.version) << c.text;
}

// The Firebird the test command installs on this machine.
TEST(FirebirdSetupTest, FindsTheInstalledServerAndClient)
{
    const DebianPackageManager packages;
    const FirebirdServerInfo server = Lit_FB_Server_Version(packages);
    EXPECT_EQ(server.status(), "OK");
    EXPECT_EQ(server.version, "3.0");
    EXPECT_EQ(server.serverFolder, "/usr/sbin");
    EXPECT_TRUE(QFileInfo(server.firebirdFolder + "/firebird.conf").exists()) << server.firebirdFolder.toStdString();
    EXPECT_EQ(server.failure, "");

    const FirebirdClientInfo client = Lit_FB_Client(packages);
    EXPECT_TRUE(client.packageInstalled);
    EXPECT_EQ(client.version, "3.0");
    EXPECT_EQ(Search_Version_FireBird(), "3.0");
    // The library and the package database are two witnesses of one
    // version: "3.0.11.33637" and "3.0.11.33637.ds4-2+deb12u1".
    EXPECT_EQ(parseVersion(client.libraryVersion).value_or(QList<int>()).size(), 4)
        << client.libraryVersion.toStdString();
    EXPECT_EQ(compareVersions(client.libraryVersion, client.packageVersion), 0)
        << client.libraryVersion.toStdString() << " / " << client.packageVersion.toStdString();
}

TEST(FirebirdSetupTest, AServerWithoutItsPackageOrItsProgramIsAbsent)
{
    const DebianPackageManager packages;
    // Each layout spoils one field and keeps the other at its default, so either absence alone
    // must be enough for "KO".
    FirebirdLayout noProgram;
    noProgram.serverProgram = "/usr/sbin/zentrova-no-such-server";
    FirebirdLayout noPackage;
    noPackage.serverPackage = "zentrova-no-such-package";
    for (const FirebirdLayout& layout : {noProgram, noPackage}) {
        SCOPED_TRACE(layout.serverPackage.toStdString());
        const FirebirdServerInfo server = Lit_FB_Server_Version(packages, layout);
        EXPECT_EQ(server.status(), "KO");
        EXPECT_EQ(server.firebirdFolder, "");
        EXPECT_EQ(server.serverFolder, "");
        EXPECT_EQ(server.version, "");
    }

    // A library that cannot be loaded, and one that is not Firebird's.
    for (const char* library : {"/nonexistent/libfbclient.so.2", "libc.so.6"}) {
        SCOPED_TRACE(library);
        FirebirdLayout layout;
        // The client package keeps its default name, so the empty answer below also shows that the
        // package's version does not stand in for the library's.
        layout.clientLibrary = library;
        EXPECT_EQ(firebirdClientLibraryVersion(library), "");
        EXPECT_EQ(Search_Version_FireBird(layout), "");
    }
}

} // namespace
} // namespace zentrova
