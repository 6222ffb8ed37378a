#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zentrova::test {

// A pyftpdlib server on 127.0.0.1 serving one folder, on a free port, for
// as long as the object lives.
class FtpTestServer {
public:
    static constexpr const char* kUser = "zentrova";
    static constexpr const char* kPassword = "Pw-7f3kQ-secret";

    // extraArguments: "--throttle" N, "--lying-size".
    explicit FtpTestServer(const QString& root, const QStringList& extraArguments = {});
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    int port() const { return port_; } // 0 when the server did not start
    QString error() const { return error_; }

private:
    QProcess process_;
    int port_ = 0;
    QString error_;
};

// A throwaway minisign key pair and the signatures made with it.
class TestSigner {
public:
    explicit TestSigner(const QString& folder);
    QString publicKeyPath() const { return folder_ + QStringLiteral("/test.pub"); }
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    // Writes file + ".minisig"; legacy signs the whole file ("Ed") instead
    // of its BLAKE2b hash ("ED").
    bool sign(const QString& file, qint64 timestamp, bool legacy = false);

private:
    QString folder_;
    QString error_;
};

} // namespace zentrova::test
