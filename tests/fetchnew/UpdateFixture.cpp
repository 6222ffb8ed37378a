/*
 * Keeps one FTP server, its scratch root and two signers alive for a whole suite, and gives each
 * test an emptied update folder and a new installation that holds the first signer's public key. A
 * test publishes components, builds an engine with engine() and drives it with runUpdate(), while
 * the engine's callbacks append to the fixture's lists. The statics outlive single tests, so
 * whatever they carry over has to be cleared in SetUp() or be harmless when kept, as the rising
 * timestamp is.
 */
#include "UpdateFixture.h"

#include "fetchnew/FileDigest.h"
#include "fetchnew/UpdateSignature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace zentrova::test {

std::unique_ptr<Scratch> UpdateFixture::shared;
std::unique_ptr<FtpTestServer> UpdateFixture::server;
std::unique_ptr<TestSigner> UpdateFixture::signer;
std::unique_ptr<TestSigner> UpdateFixture::otherSigner;
qint64 UpdateFixture::nextTimestamp = 1'700'000'000;

void UpdateFixture::SetUpTestSuite()
{
    // Must come first: serverRoot() and both key folders are resolved through it.
    shared = std::make_unique<Scratch>();
    QDir().mkpath(serverRoot() + QStringLiteral("/update"));
    server = std::make_unique<FtpTestServer>(serverRoot());
    signer = std::make_unique<TestSigner>(shared->path(QStringLiteral("keys")));
    otherSigner = std::make_unique<TestSigner>(shared->path(QStringLiteral("other-keys")));
}

void UpdateFixture::TearDownTestSuite()
{
    // Reverse dependency order: the server and the signers were built on paths inside the scratch
    // folder, so that folder goes last.
    server.reset();
    signer.reset();
    otherSigner.reset();
    shared.reset();
}

QString UpdateFixture::serverRoot() { return shared->path(QStringLiteral("ftp")); }

void UpdateFixture::SetUp()
{
    // The constructors return no status, so their errors surface here. A fatal failure in SetUp()
    // keeps the test body from running.
    ASSERT_NE(server->port(), 0) << (server->error()).toStdString();
    ASSERT_TRUE(signer->ok()) << (signer->error()).toStdString();
    ASSERT_TRUE(otherSigner->ok()) << (otherSigner->error()).toStdString();
    // The server lives on between tests and serves this same path, so what an earlier test
    // published must go.
    QDir(serverRoot() + QStringLiteral("/update")).removeRecursively();
    QDir().mkpath(serverRoot() + QStringLiteral("/update"));

    paths = SystemPaths(scratch.path(QStringLiteral("root")));
    QDir().mkpath(paths.etcDir());
    QDir().mkpath(installDir() + QStringLiteral("/media"));
    writeFile(program(), "#!/bin/sh\necho version 1\n");
    // Mode 0705, with no group bits.
    QFile::setPermissions(program(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString key = updateKeyPath(paths);
    QFile::copy(signer->publicKeyPath(), key);
    QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    publishDescription("{\\rtf1 Nouvelle version}");
    store = std::make_unique<SystemStore>(paths, InvokingUser::fromUid(0, paths));
}

void UpdateFixture::publish(const QString& name, const QByteArray& bytes, bool upperDigest, bool sign, qint64 timestamp)
{
    writeFile(published(name), bytes);
    QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    if (upperDigest)
        digest = digest.toUpper();
    writeFile(published(digestFileName(name)), digest + "  " + name.toUtf8() + "\n");
    // Done even when unsigned, so that publishing a name again without a signature does not leave
    // the earlier one beside the new bytes.
    QFile::remove(published(name + QStringLiteral(".minisig")));
    if (sign) {
        // Zero means the next default date, so the first default signature is dated 1700000001. An
        // explicit timestamp does not move the counter.
        ASSERT_TRUE(signer->sign(published(name), timestamp ? timestamp : ++nextTimestamp))
            << signer->error().toStdString();
    }
}

void UpdateFixture::publishDescription(const QByteArray& rtf)
{
    writeFile(published(QStringLiteral("description.rtf")), rtf);
}

FetchnewSettings UpdateFixture::settings(int port) const
{
    FetchnewSettings s;
    s.ftpServer = QStringLiteral("127.0.0.1");
    s.ftpPort = QString::number(port);
    s.syncTime = false;
    s.user = QLatin1String(FtpTestServer::kUser);
    s.password = QLatin1String(FtpTestServer::kPassword);
    s.dir = QStringLiteral("/update/");
    s.keyReg = QStringLiteral("\\Software\\Zentrova2.0");
    s.exeLocalName = QStringLiteral("zentrova2");
    s.exeServerName = QStringLiteral("zentrova2");
    return s;
}

std::unique_ptr<UpdateEngine> UpdateFixture::engine(const FetchnewSettings& settings)
{
    UpdateEngineSetup setup;
    setup.paths = paths;
    setup.installDir = installDir();
    setup.timeouts.connectMs = 5'000;
    setup.timeouts.responseSeconds = 10;
    setup.timeouts.lowSpeedSeconds = 10;
    FetchnewReport report;
    report.log = [this](const QString& text) { log.append(text); };
    report.stageDone = [this](FetchStage stage) { stages.append(stage); };
    report.gauge = [this](int percent) { gauge.append(percent); };
    // The answer is read when the question is asked, so a test may change it after building the
    // engine. The callbacks hold this, so the engine must not outlive the fixture.
    report.confirmUpdate = [this](const QString& description) {
        descriptionsShown.append(description);
        return answer;
    };
    return std::make_unique<UpdateEngine>(settings, setup, *store, report);
}

bool UpdateFixture::runUpdate(UpdateEngine& engine)
{
    if (!engine.CheckBeforeMAJ())
        return false;
    // No update on offer counts as success. finish() runs whether or not MakeMAJ() succeeded, but
    // not after a failed check.
    const bool result = !(engine.MajExe || engine.MajHlp) || engine.MakeMAJ();
    engine.finish();
    return result;
}

QStringList UpdateFixture::strayEntries() const
{
    QStringList stray = QDir(installDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    stray.removeAll(QStringLiteral("zentrova2"));
    stray.removeAll(QStringLiteral("old_zentrova2"));
    stray.removeAll(QStringLiteral("media"));
    // Entries of the media folder keep their prefix, so a leftover x.tmp is listed as media/x.tmp.
    for (const QString& entry : QDir(installDir() + QStringLiteral("/media"))
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry != QStringLiteral("AIDE.PDF") && entry != QStringLiteral("old_AIDE.PDF"))
            stray.append(QStringLiteral("media/") + entry);
    }
    return stray;
}

} // namespace zentrova::test
