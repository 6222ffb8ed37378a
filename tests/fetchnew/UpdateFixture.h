#pragma once

#include "FtpTestServer.h"
#include "fetchnew/UpdateEngine.h"
#include "support/MessageRecorder.h"
#include "support/ScratchFiles.h"
#include "system/InvokingUser.h"
#include "system/SystemStore.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace zentrova::test {

// An installation under a scratch system root with the publisher's key in
// place, an FTP server publishing into a folder "update", and an engine
// whose log, stages, gauge and questions are recorded.
class UpdateFixture : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    QString installDir() const { return scratch.path(QStringLiteral("opt/zentrova2")); }
    QString program() const { return installDir() + QStringLiteral("/zentrova2"); }
    QString published(const QString& name) const { return serverRoot() + QStringLiteral("/update/") + name; }
    static QString serverRoot();

    // Puts a component on the server with its digest file (upper-case
    // hexadecimal when asked) and, unless unsigned, its signature dated
    // timestamp (by default, later than every earlier one).
    void publish(const QString& name, const QByteArray& bytes, bool upperDigest = false, bool sign = true,
                 qint64 timestamp = 0);
    void publishDescription(const QByteArray& rtf);

    FetchnewSettings settings(int port) const;
    std::unique_ptr<UpdateEngine> engine(const FetchnewSettings& settings);
    // The check, then the update when one is offered, as a run does.
    bool runUpdate(UpdateEngine& engine);

    QStringList logText() const { return log; }
    // Whatever is in the installation folder but the program, its backup
    // and the media folder: temporary or staging files left behind.
    QStringList strayEntries() const;

    Scratch scratch;
    SystemPaths paths;
    std::unique_ptr<SystemStore> store;
    MessageRecorder recorder;
    QStringList log;
    QList<FetchStage> stages;
    QList<int> gauge;
    QStringList descriptionsShown;
    bool answer = true;

    static std::unique_ptr<Scratch> shared;
    static std::unique_ptr<FtpTestServer> server;
    static std::unique_ptr<TestSigner> signer;
    static std::unique_ptr<TestSigner> otherSigner;
    static qint64 nextTimestamp;
};

} // namespace zentrova::test
