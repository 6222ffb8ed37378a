#pragma once

#include <QString>
#include <QStringList>

#include <functional>

typedef void CURL;

namespace zentrova {

// Every wait of the client has a bound: a server that does not answer, or a
// transfer that stalls, ends the operation with an error.
struct FtpTimeouts {
    int connectMs = 15'000;
    int responseSeconds = 30; // for each answer of the server
    int lowSpeedSeconds = 30; // a transfer slower than lowSpeedBytes a second for this long stops
    int lowSpeedBytes = 1;
};

struct FtpEndpoint {
    QString host; // a name or an IPv4 address
    int port = 21;
    QString user; // empty: anonymous
    QString password;
    bool passive = true;
};

struct FtpResult {
    bool ok = false;
    QString error; // the client's or the server's text; never holds the password
};

struct FtpFolder {
    bool ok = false;
    QString error;
    QString current; // the server's current folder after the change
};

struct FtpSize {
    bool ok = false;
    qint64 size = -1;
    QString error;
};

struct FtpDownload {
    bool ok = false;
    bool overLimit = false; // more bytes came than the limit allowed; the transfer was stopped
    qint64 received = 0;
    QString error;
};

// An FTP client over libcurl, as the fetcher needs it: IPv4 only, never
// through a proxy (the environment's proxy variables are ignored), binary
// transfers, active or passive mode, one control connection kept between
// operations until disconnect(). Paths on the server are taken from its
// root when they start with "/", else from the login folder.
class FtpClient {
public:
    explicit FtpClient(const FtpTimeouts& timeouts = {});
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    void setEndpoint(const FtpEndpoint& endpoint);
    const FtpEndpoint& endpoint() const { return endpoint_; }

    // Connects and logs in.
    FtpResult connect();
    bool isConnected() const { return connected_; }
    void disconnect();

    // Changes the current folder and reads it back from the server.
    FtpFolder changeFolder(const QString& folder);
    // The size the server announces for a file (SIZE).
    FtpSize size(const QString& remotePath);
    // Receives a file into localPath (made or truncated, never through a
    // link). Past maxBytes the transfer stops with overLimit. progress gets
    // the bytes received so far.
    FtpDownload download(const QString& remotePath, const QString& localPath, qint64 maxBytes,
                         const std::function<void(qint64 received)>& progress);

private:
    struct Call;
    bool prepare(Call& call, const QString& remotePath);
    FtpResult perform(Call& call);
    QString withoutSecrets(QString text) const;

    FtpTimeouts timeouts_;
    FtpEndpoint endpoint_;
    CURL* curl_ = nullptr;
    bool connected_ = false;
};

} // namespace zentrova
