/*
 * Checks the step that lets Firebird accept connections from other machines by emptying
 * RemoteBindAddress in firebird.conf. The text change is tested alone through
 * withRemoteBindAddressEmpty, then the whole step through openFirebirdToNetwork, on a scratch
 * system root with a recording service manager. The whole step keeps a dated copy, rewrites the
 * file and restarts the server, and does none of this when the setting is already empty.
 */
#include "install/FirebirdNetworkAccess.h"
#include "support/MessageRecorder.h"
#include "support/ScratchFiles.h"
#include "system/FirebirdSetup.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace zentrova {
namespace {

// A commented line is no setting, so a file with only that gets a new line at its end. A changed
// line is written anew with the standard spelling and a plain line feed, even if it ended in a
// carriage return and line feed; a blank value is left byte for byte, and a missing final line end
// stays missing.
TEST(RemoteBindAddress, EveryActiveSettingIsEmptiedOrOneAdded)
{
    const struct {
        const char* what;
        QByteArray before;
        QByteArray after;
        bool changed;
    } cases[] = {
        {"Debian's local-only setting", "#RemoteBindAddress =\nRemoteBindAddress = localhost\nX = 1\n",
         "#RemoteBindAddress =\nRemoteBindAddress =\nX = 1\n", true},
        {"already empty", "RemoteBindAddress =\n", "RemoteBindAddress =\n", false},
        {"blank value", "  RemoteBindAddress =   \n", "  RemoteBindAddress =   \n", false},
        {"only commented", "#RemoteBindAddress = localhost\n", "#RemoteBindAddress = localhost\nRemoteBindAddress =\n",
         true},
        {"no final line end", "RemoteBindAddress=127.0.0.1", "RemoteBindAddress =", true},
        {"two settings, any case", "remotebindaddress = a\r\nRemoteBindAddress = b\n",
         "RemoteBindAddress =\nRemoteBindAddress =\n", true},
        {"empty file", "", "RemoteBindAddress =\n", true},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if the function leaves
        // it unset.
        bool changed = !c.changed;
        EXPECT_EQ(withRemoteBindAddressEmpty(c.before, changed), c.after) << c.what;
        EXPECT_EQ(changed, c.changed) << c.what;
    }
}

// Stands for the init system: restarting this machine's server would cut
// off every other test using it.
class RecordingServices final : public ServiceManager {
public:
    ServiceAnswer isRegistered(const QString&) override { return {true, {}}; }
    ServiceAnswer isRunning(const QString&) override { return {running, {}}; }
    ServiceResult start(const QString& service) override
    {
        calls << "start " + service;
        running = true;
        return {};
    }
    ServiceResult stop(const QString& service) override
    {
        calls << "stop " + service;
        running = false;
        return {};
    }
    QStringList calls;
    // Starts true, so that the first run has a server to stop before it starts it again.
    bool running = true;
};

TEST(FirebirdNetworkAccess, ConfigurationRewrittenWithACopyThenServerRestarted)
{
    test::MessageRecorder recorder;
    test::Scratch root;
    const SystemPaths paths(root.path());
    const QString conf = root.path("etc/firebird/3.0/firebird.conf");
    const QByteArray before = "# Debian\nRemoteBindAddress = localhost\n";
    test::writeFile(conf, before);
    // Sets mode 0640, so that the copy and the rewritten file are compared on a mode chosen here.
    ASSERT_TRUE(QFile::setPermissions(conf, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    RecordingServices services;
    QStringList log;
    // A fixed time makes the copy's name predictable: 6 May 2024 at 07:08:09 becomes the suffix
    // 20240506-070809.
    const QDateTime now(QDate(2024, 5, 6), QTime(7, 8, 9));

    const NetworkAccessResult done = openFirebirdToNetwork(
        paths, services, [&](const QString& l) { log << l; }, now);
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    EXPECT_TRUE(done.changed);
    EXPECT_EQ(test::readFile(conf), "# Debian\nRemoteBindAddress =\n");
    EXPECT_EQ(done.previousCopy, root.path("etc/firebird/3.0/firebird.conf.20240506-070809.bak"));
    EXPECT_EQ(test::readFile(done.previousCopy), before);
    EXPECT_EQ(QFile::permissions(conf), QFile::permissions(done.previousCopy)) << "the mode is kept";
    // The order counts: the server is stopped first, then started, under Debian's service name for
    // version 3.0.
    EXPECT_EQ(services.calls, (QStringList{"stop firebird3.0", "start firebird3.0"}));
    EXPECT_EQ(log.size(), 2);
    EXPECT_TRUE(recorder.texts().isEmpty());

    // Run again: nothing to change, no restart.
    services.calls.clear();
    const NetworkAccessResult again = openFirebirdToNetwork(
        paths, services, [&](const QString& l) { log << l; }, now);
    EXPECT_TRUE(again.ok);
    EXPECT_FALSE(again.changed);
    EXPECT_TRUE(services.calls.isEmpty());
    // Two files, the configuration and the first run's copy: the second run added none.
    EXPECT_EQ(QDir(root.path("etc/firebird/3.0")).entryList(QDir::Files).size(), 2);
}

TEST(FirebirdNetworkAccess, MissingOrLinkedConfigurationIsRefused)
{
    test::Scratch root;
    RecordingServices services;
    const auto ignore = [](const QString&) {};
    // Nothing exists under the root yet, so this is the missing file; the link comes next.
    EXPECT_FALSE(openFirebirdToNetwork(SystemPaths(root.path()), services, ignore).ok);
    test::writeFile(root.path("elsewhere.conf"), "RemoteBindAddress = localhost\n");
    QDir().mkpath(root.path("etc/firebird/3.0"));
    ASSERT_TRUE(QFile::link(root.path("elsewhere.conf"), root.path("etc/firebird/3.0/firebird.conf")));
    EXPECT_FALSE(openFirebirdToNetwork(SystemPaths(root.path()), services, ignore).ok);
    // The target still reads localhost and no service was called: a refusal comes before any
    // change.
    EXPECT_EQ(test::readFile(root.path("elsewhere.conf")), "RemoteBindAddress = localhost\n");
    EXPECT_TRUE(services.calls.isEmpty());
}

} // namespace
} // namespace zentrova
