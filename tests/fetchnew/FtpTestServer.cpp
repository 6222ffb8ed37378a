/*
 * Runs the outside programs the update tests lean on: a Python FTP server held as a child process,
 * and minisign for a key pair and its signatures. Failures are kept as error text instead of being
 * thrown, so a test has to look at the port or at ok() after construction. Signing uses the secret
 * key that the signer's constructor left in its folder.
 */
#include "FtpTestServer.h"

#include "system/SystemCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zentrova::test {

FtpTestServer::FtpTestServer(const QString& root, const QStringList& extraArguments)
{
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments(QStringList{QStringLiteral(ZENTROVA_FTP_SERVER_SCRIPT), QStringLiteral("--root"), root,
                                      QStringLiteral("--password"), QLatin1String(kPassword)} +
                          extraArguments);
    // Keeps error output apart from the output the port number is read from.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    if (!process_.waitForStarted(10'000)) {
        error_ = process_.errorString();
        return;
    }
    // The script's first output line is its port. The loop ends on a complete line or when the
    // process stops, whichever comes first.
    while (!process_.canReadLine() && process_.state() == QProcess::Running)
        process_.waitForReadyRead(10'000);
    // A script that exits without printing leaves an empty line, which converts to 0, and its
    // error output then becomes the reason.
    port_ = process_.readLine().trimmed().toInt();
    if (port_ == 0)
        error_ = QString::fromUtf8(process_.readAllStandardError());
}

FtpTestServer::~FtpTestServer()
{
    process_.terminate();
    if (!process_.waitForFinished(5'000)) {
        process_.kill();
        process_.waitForFinished(5'000);
    }
}

TestSigner::TestSigner(const QString& folder) : folder_(folder)
{
    QDir().mkpath(folder);
    SystemCommand generate;
    generate.program = QStringLiteral("minisign");
    // -W makes a key without a password, so nothing prompts; -f replaces a key pair already there.
    generate.arguments = {QStringLiteral("-G"),
                          QStringLiteral("-W"),
                          QStringLiteral("-f"),
                          QStringLiteral("-p"),
                          publicKeyPath(),
                          QStringLiteral("-s"),
                          folder + QStringLiteral("/test.key")};
    generate.timeoutMs = 20'000;
    const CommandResult result = runCommand(generate);
    if (!result.succeeded())
        error_ = result.failureText();
}

bool TestSigner::sign(const QString& file, qint64 timestamp, bool legacy)
{
    SystemCommand command;
    command.program = QStringLiteral("minisign");
    command.arguments = {QStringLiteral("-S"),
                         QStringLiteral("-s"),
                         folder_ + QStringLiteral("/test.key"),
                         QStringLiteral("-m"),
                         file,
                         QStringLiteral("-t"),
                         QStringLiteral("timestamp:%1\tfile:%2").arg(timestamp).arg(QFileInfo(file).fileName())};
    if (legacy)
        command.arguments << QStringLiteral("-l");
    command.timeoutMs = 20'000;
    const CommandResult result = runCommand(command);
    // A failed signature also turns ok() false for this signer from then on, since both share the
    // one error text.
    if (!result.succeeded())
        error_ = result.failureText();
    return result.succeeded();
}

} // namespace zentrova::test
