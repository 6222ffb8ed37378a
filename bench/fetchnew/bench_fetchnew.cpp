// The update fetcher's costs on a 256 MiB component: its download over
// loopback against curl's on the same file, its MD5 digest against
// md5sum's, and the time its signature check takes. Prints the figures
// and the ratios; fails on nothing but a broken set-up.
#include "fetchnew/FileDigest.h"
#include "fetchnew/FtpClient.h"
#include "fetchnew/Minisign.h"
#include "system/SystemCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace zentrova;

namespace {

// Writes a 256 MiB random file, serves it from a local Python FTP script, and times our download,
// digest and signature check beside curl, md5sum and minisign on the same bytes. bestOf times both
// sides, and the external tools are started through runs, so their process start-up counts in
// their time. The order matters: the source is complete before the server starts, the server
// announces its port before any download, and the key pair exists before signing. A download or
// signing that fails ends the program with 1.
constexpr qint64 kSize = qint64(256) << 20;
constexpr int kRounds = 3;
const char* const kPassword = "bench-password";

// The best of a few rounds, in seconds: the least disturbed by the other
// work of a shared machine.
double bestOf(const std::function<bool()>& run)
{
    // Starts above any real duration so that the first round replaces it. One failing round gives
    // up at once with -1, whatever the earlier rounds measured, so a negative result means
    // failure.
    double best = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return -1;
        best = std::min(best, double(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

bool runs(const QString& program, const QStringList& arguments)
{
    SystemCommand command;
    command.program = program;
    command.arguments = arguments;
    command.timeoutMs = 300'000;
    const CommandResult result = runCommand(command);
    if (!result.succeeded())
        std::fprintf(stderr, "%s\n", qPrintable(result.failureText()));
    return result.succeeded();
}

// The ratio is their time over ours, so above 1 means ours is faster: 0.50 s against their 0.45 s
// prints 0.90, and our speed as 256 / 0.50 = 512.0 MiB/s. The goal is only printed beside it and
// does not change the exit code.
void report(const char* what, double ours, double theirs, const char* theirName, double goal)
{
    const double mib = double(kSize) / double(1 << 20);
    std::printf("%-10s ours %7.3f s (%7.1f MiB/s)  %-8s %7.3f s (%7.1f MiB/s)  ratio %.2f (goal >= %.1f)\n", what, ours,
                mib / ours, theirName, theirs, mib / theirs, theirs / ours, goal);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("served/zentrova2"));
    QDir().mkpath(dir.filePath(QStringLiteral("served")));
    {
        // The inner scope closes the file, which flushes its buffered writes, before the server or
        // a digest reads it.
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QByteArray block(1 << 20, Qt::Uninitialized);
        // 256 blocks of 1 MiB add up to kSize exactly. Each block is refilled with 262,144 random
        // 32-bit words, which also covers all of its uninitialized bytes.
        for (qint64 done = 0; done < kSize; done += block.size()) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            file.write(block);
        }
    }

    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ZENTROVA_FTP_SERVER_SCRIPT), QStringLiteral("--root"),
                  dir.filePath(QStringLiteral("served")), QStringLiteral("--password"), QLatin1String(kPassword)});
    if (!server.waitForStarted(10'000) || !server.waitForReadyRead(10'000))
        return 1;
    // The server's first output line is its port. toInt gives 0 for text that is not a number, so
    // 0 stands for a server that did not start properly.
    const int port = server.readLine().trimmed().toInt();
    if (port == 0)
        return 1;

    const QString curlOut = dir.filePath(QStringLiteral("curl-copy"));
    const QString oursOut = dir.filePath(QStringLiteral("our-copy"));
    const QString url = QStringLiteral("ftp://127.0.0.1:%1/zentrova2").arg(port);
    FtpClient client;
    client.setEndpoint({QStringLiteral("127.0.0.1"), port, QStringLiteral("zentrova"), QLatin1String(kPassword), true});
    // Alternating, so that both meet the same state of the machine.
    double curlTime = 1e9;
    double ourTime = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        // The --noproxy option keeps a proxy set in the environment out of the loopback transfer.
        // This loop and bestOf both run kRounds times, so each side downloads the file nine times.
        const double c = bestOf([&] {
            return runs(QStringLiteral("curl"),
                        {QStringLiteral("-s"), QStringLiteral("--noproxy"), QStringLiteral("*"), QStringLiteral("-u"),
                         QStringLiteral("zentrova:") + QLatin1String(kPassword), QStringLiteral("-o"), curlOut, url});
        });
        const double o = bestOf([&] {
            const FtpDownload got = client.download(QStringLiteral("/zentrova2"), oursOut, kSize, [](qint64) {});
            // The size is checked as well, so that a short transfer cannot pass for a fast one.
            return got.ok && got.received == kSize;
        });
        if (c < 0 || o < 0)
            return 1;
        curlTime = std::min(curlTime, c);
        ourTime = std::min(ourTime, o);
    }
    report("download", ourTime, curlTime, "curl -o", 0.9);
    // The downloads are over: the server is stopped so that it does not run beside the digests,
    // and curl's copy gives back its 256 MiB.
    server.terminate();
    server.waitForFinished(5'000);
    QFile::remove(curlOut);

    QString digest;
    const double ourMd5 = bestOf([&] {
        digest = fileMd5(source);
        return !digest.isEmpty();
    });
    const double md5sum = bestOf([&] { return runs(QStringLiteral("md5sum"), {source}); });
    report("md5", ourMd5, md5sum, "md5sum", 0.8);

    const QString keys = dir.filePath(QStringLiteral("keys"));
    QDir().mkpath(keys);
    // -W leaves the secret key without a password, so neither this step nor the signing below
    // waits at a prompt.
    if (!runs(QStringLiteral("minisign"),
              {QStringLiteral("-G"), QStringLiteral("-W"), QStringLiteral("-p"), keys + QStringLiteral("/k.pub"),
               QStringLiteral("-s"), keys + QStringLiteral("/k.key")}))
        return 1;
    QFile keyFile(keys + QStringLiteral("/k.pub"));
    keyFile.open(QIODevice::ReadOnly);
    const auto key = parseMinisignPublicKey(keyFile.readAll());
    // Both passes sign into the same .minisig file, the second replacing the first, so each
    // signature must be parsed and timed within its own pass. With -l minisign signs the file's
    // content itself; otherwise it signs a hash of it.
    for (const bool legacy : {false, true}) {
        QStringList arguments = {QStringLiteral("-S"), QStringLiteral("-s"), keys + QStringLiteral("/k.key"),
                                 QStringLiteral("-m"), source};
        if (legacy)
            arguments << QStringLiteral("-l");
        if (!runs(QStringLiteral("minisign"), arguments) || !key.value)
            return 1;
        QFile signatureFile(source + QStringLiteral(".minisig"));
        signatureFile.open(QIODevice::ReadOnly);
        const auto signature = parseMinisignSignature(signatureFile.readAll());
        if (!signature.value)
            return 1;
        // An empty message from verifyMinisignFile counts as success; any other text makes the
        // round fail.
        const double verify =
            bestOf([&] { return verifyMinisignFile(source, *signature.value, *key.value).isEmpty(); });
        const double tool = bestOf([&] {
            return runs(QStringLiteral("minisign"), {QStringLiteral("-V"), QStringLiteral("-q"), QStringLiteral("-p"),
                                                     keys + QStringLiteral("/k.pub"), QStringLiteral("-m"), source});
        });
        std::printf("signature %-8s ours %7.3f s (%7.1f MiB/s)  minisign -V %7.3f s\n", legacy ? "(Ed)" : "(ED)",
                    verify, double(kSize) / double(1 << 20) / verify, tool);
    }
    return 0;
}
