/*
 * Turns each FTP operation into options on one libcurl handle, which is kept between operations so
 * that its control connection can be reused. An operation makes a Call on its stack, has prepare()
 * reset the handle and set the common options, adds its own and ends in perform(). While that
 * blocks, libcurl calls back into the Call, which gathers answer lines, a byte count and the
 * reason for a stop. An error reported by libcurl drops the handle, so the next operation logs in
 * afresh.
 */
#include "fetchnew/FtpClient.h"

#include "system/UniqueFd.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zentrova {
namespace {

// The static makes curl_global_init run once, at the first use; a failure is remembered too and
// not tried again.
bool curlReady()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// A list of commands for libcurl, freed with it.
class CurlList {
public:
    CurlList() = default;
    ~CurlList() { curl_slist_free_all(list_); }
    CurlList(const CurlList&) = delete;
    CurlList& operator=(const CurlList&) = delete;
    // curl_slist_append copies the text, so the temporary UTF-8 buffer may go at the end of the
    // statement.
    void append(const QString& text) { list_ = curl_slist_append(list_, text.toUtf8().constData()); }
    curl_slist* get() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

// The folder of a "257" answer to PWD: the first quoted name, with doubled
// quotes standing for one.
QString folderOfPwdAnswer(const QString& line)
{
    const qsizetype open = line.indexOf(QLatin1Char('"'));
    if (open < 0)
        return {};
    QString folder;
    // Two quotes in a row add one and skip the second; a quote on its own ends the name. The
    // answer 257 "/a""b" ok gives /a"b.
    for (qsizetype i = open + 1; i < line.size(); ++i) {
        if (line.at(i) != QLatin1Char('"')) {
            folder.append(line.at(i));
        } else if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
            folder.append(QLatin1Char('"'));
            ++i;
        } else {
            return folder;
        }
    }
    // The closing quote never came: a name cut short is not returned.
    return {};
}

// The host is pasted into the URL, where '/', '@' or ':' would change what the address means. An
// empty name, a leading hyphen and an IPv6 address fail the pattern.
bool isPlainHost(const QString& host)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    return pattern.match(host).hasMatch();
}

} // namespace

// What one operation collects while libcurl runs it.
struct FtpClient::Call {
    // Starts zeroed, so that perform() can tell from an empty text that libcurl left no message.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QStringList answers; // the server's answer lines
    CurlList commands;
    // Borrowed from download(), which keeps the descriptor open during the transfer.
    int fd = -1;
    qint64 received = 0;
    qint64 maxBytes = 0;
    bool overLimit = false;
    bool writeFailed = false;
    // Points at the caller's function, which outlives the blocking transfer; stays null for
    // operations that receive no file.
    const std::function<void(qint64)>* progress = nullptr;

    // The data has no terminating zero, hence the explicit length; trimmed() takes off the line
    // end. Returning any other count than the one received would make libcurl abort.
    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        auto* call = static_cast<Call*>(self);
        call->answers.append(QString::fromUtf8(data, qsizetype(size * count)).trimmed());
        return size * count;
    }

    // Answers libcurl passes on as if they were data (the size of a file
    // asked without its body).
    static size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

    static size_t onData(char* data, size_t size, size_t count, void* self)
    {
        auto* call = static_cast<Call*>(self);
        const size_t bytes = size * count;
        // Tested before writing, so the file never grows past the limit. With maxBytes 100 and 90
        // received, a block of 20 is refused whole and the count stays at 90.
        if (call->received + qint64(bytes) > call->maxBytes) {
            call->overLimit = true;
            return CURL_WRITEFUNC_ERROR;
        }
        // write() may take only part of the block or be interrupted by a signal, so the loop goes
        // on from the bytes already done.
        for (size_t done = 0; done < bytes;) {
            const ssize_t written = ::write(call->fd, data + done, bytes - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                call->writeFailed = true;
                return CURL_WRITEFUNC_ERROR;
            }
            done += size_t(written);
        }
        call->received += qint64(bytes);
        return bytes;
    }

    // Reports the bytes written to the file rather than libcurl's own counters. It may be called
    // again with an unchanged count, and a result other than 0 would abort the transfer.
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        auto* call = static_cast<Call*>(self);
        if (call->progress && *call->progress)
            (*call->progress)(call->received);
        return 0;
    }
};

FtpClient::FtpClient(const FtpTimeouts& timeouts) : timeouts_(timeouts) {}

FtpClient::~FtpClient() { disconnect(); }

void FtpClient::setEndpoint(const FtpEndpoint& endpoint)
{
    // Done before the new endpoint is stored, so isConnected() cannot report the old server's
    // login as the new one's.
    disconnect();
    endpoint_ = endpoint;
}

void FtpClient::disconnect()
{
    if (curl_)
        curl_easy_cleanup(curl_); // sends QUIT on a connection still open
    curl_ = nullptr;
    connected_ = false;
}

QString FtpClient::withoutSecrets(QString text) const
{
    // libcurl gets the password apart from the address and never writes it
    // in its texts; a server might echo it back all the same. Very short
    // passwords are left: hiding them would garble every message.
    if (endpoint_.password.size() >= 3)
        text.replace(endpoint_.password, QStringLiteral("****"));
    return text;
}

bool FtpClient::prepare(Call& call, const QString& remotePath)
{
    if (!curlReady())
        return false;
    if (!curl_)
        curl_ = curl_easy_init();
    if (!curl_)
        return false;
    // Clears what the previous operation set, such as its command list and callback data, which
    // pointed into a Call that no longer exists.
    curl_easy_reset(curl_); // options only: the connection stays
    if (!isPlainHost(endpoint_.host))
        return false;

    // An absolute path is reached from the server's root ("%2F"), a relative
    // one from the login folder; the client never changes folder on its own.
    QString path = remotePath;
    QByteArray encodedPath;
    if (path.startsWith(QLatin1Char('/'))) {
        encodedPath = "%2F";
        path.remove(0, 1);
    }
    // Slashes stay as separators and other special characters are escaped: "/pub/a b" becomes
    // "%2Fpub/a%20b", while "pub/a b" becomes "pub/a%20b".
    encodedPath += QUrl::toPercentEncoding(path, "/");
    const QByteArray url =
        "ftp://" + endpoint_.host.toLatin1() + ':' + QByteArray::number(endpoint_.port) + '/' + encodedPath;

    // libcurl copies string options, so url, user and password may be locals of this method.
    curl_easy_setopt(curl_, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl_, CURLOPT_PROXY, ""); // no proxy, whatever the environment says
    curl_easy_setopt(curl_, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl_, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl_, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    const QByteArray user = endpoint_.user.isEmpty() ? QByteArray("anonymous") : endpoint_.user.toUtf8();
    // The stock anonymous password is used only when both fields are empty; a named user without a
    // password sends an empty one.
    const QByteArray password = endpoint_.user.isEmpty() && endpoint_.password.isEmpty() ? QByteArray("anonymous@")
                                                                                         : endpoint_.password.toUtf8();
    curl_easy_setopt(curl_, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, password.constData());
    // A null FTPPORT selects passive mode, where the client opens the data connection. In active
    // mode the server connects back, and the accept timeout below bounds the wait for it.
    if (endpoint_.passive)
        curl_easy_setopt(curl_, CURLOPT_FTPPORT, nullptr);
    else
        curl_easy_setopt(curl_, CURLOPT_FTPPORT, "-"); // the address of the control connection
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, long(timeouts_.connectMs));
    curl_easy_setopt(curl_, CURLOPT_ACCEPTTIMEOUT_MS, long(timeouts_.connectMs));
    curl_easy_setopt(curl_, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeouts_.responseSeconds));
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, long(timeouts_.lowSpeedBytes));
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, long(timeouts_.lowSpeedSeconds));
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, call.errorBuffer);
    curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, &Call::onHeader);
    curl_easy_setopt(curl_, CURLOPT_HEADERDATA, &call);
    // No file is transferred unless download() turns the body back on after this call.
    curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Call::discard);
    return true;
}

FtpResult FtpClient::perform(Call& call)
{
    const CURLcode code = curl_easy_perform(curl_);
    if (code == CURLE_OK) {
        connected_ = true;
        return {true, {}};
    }
    QString text = QString::fromUtf8(call.errorBuffer);
    if (text.isEmpty())
        text = QString::fromUtf8(curl_easy_strerror(code));
    // The server's own words tell most about a refusal.
    for (qsizetype i = call.answers.size() - 1; i >= 0; --i) {
        // Read from the newest answer back, so the last refusal is the one quoted, for example "
        // (550 No such file)".
        const QString& answer = call.answers.at(i);
        if (answer.startsWith(QLatin1Char('4')) || answer.startsWith(QLatin1Char('5'))) {
            text += QStringLiteral(" (") + answer + QLatin1Char(')');
            break;
        }
    }
    // After an error the state of the control connection is in doubt: the
    // next operation starts on a new one.
    disconnect();
    // disconnect() leaves endpoint_ alone, so the password to hide is still known here.
    return {false, withoutSecrets(text)};
}

FtpResult FtpClient::connect()
{
    Call call;
    // With an empty path and no body, libcurl only has to connect and log in.
    if (!prepare(call, QString()))
        return {false, QStringLiteral("Adresse du serveur incorrecte : ") + endpoint_.host};
    return perform(call);
}

FtpFolder FtpClient::changeFolder(const QString& folder)
{
    Call call;
    if (!prepare(call, QString()))
        return {false, QStringLiteral("Adresse du serveur incorrecte : ") + endpoint_.host, {}};
    call.commands.append(QStringLiteral("CWD ") + folder);
    call.commands.append(QStringLiteral("PWD"));
    // libcurl keeps only the pointer to this list, so the Call that owns it must live until
    // perform() returns. The commands run after the login, and a refused one fails the operation.
    curl_easy_setopt(curl_, CURLOPT_QUOTE, call.commands.get());
    const FtpResult result = perform(call);
    if (!result.ok)
        return {false, result.error, {}};
    // Searched from the end because libcurl sends a PWD of its own after a login, and that earlier
    // 257 names the folder before the change.
    for (qsizetype i = call.answers.size() - 1; i >= 0; --i) {
        if (call.answers.at(i).startsWith(QStringLiteral("257")))
            return {true, {}, folderOfPwdAnswer(call.answers.at(i))};
    }
    return {false, QStringLiteral("le serveur n'a pas donné son dossier courant"), {}};
}

FtpSize FtpClient::size(const QString& remotePath)
{
    Call call;
    if (!prepare(call, remotePath))
        return {false, -1, QStringLiteral("Adresse du serveur incorrecte : ") + endpoint_.host};
    const FtpResult result = perform(call);
    if (!result.ok)
        return {false, -1, result.error};
    // Without a body libcurl asks for the file's size and keeps it on the handle, to be read
    // before the next prepare() or disconnect(). It stays -1 when the server gave none.
    curl_off_t length = -1;
    curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0)
        return {false, -1, QStringLiteral("le serveur n'annonce pas la taille de ") + remotePath};
    return {true, qint64(length), {}};
}

FtpDownload FtpClient::download(const QString& remotePath, const QString& localPath, qint64 maxBytes,
                                const std::function<void(qint64)>& progress)
{
    FtpDownload outcome;
    Call call;
    if (!prepare(call, remotePath)) {
        outcome.error = QStringLiteral("Adresse du serveur incorrecte : ") + endpoint_.host;
        return outcome;
    }
    // Opened only once prepare() has succeeded, so a bad host does not truncate an existing local
    // file.
    const UniqueFd out(
        ::open(QFile::encodeName(localPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid()) {
        outcome.error = localPath + QStringLiteral(" : ") + QString::fromLocal8Bit(std::strerror(errno));
        return outcome;
    }
    call.fd = out.get();
    call.maxBytes = maxBytes;
    call.progress = &progress;
    curl_easy_setopt(curl_, CURLOPT_NOBODY, 0L);
    // libcurl would stop quietly at the size the server announces: every
    // byte sent is taken, and the caller compares the count with that size.
    curl_easy_setopt(curl_, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    curl_easy_setopt(curl_, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Call::onData);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &call);
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &Call::onProgress);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, &call);
    const FtpResult result = perform(call);
    // Filled in on failure too: the bytes already written stay in the local file.
    outcome.received = call.received;
    outcome.overLimit = call.overLimit;
    outcome.ok = result.ok;
    // After an overrun libcurl knows only that the write callback failed, so the limit is named
    // instead.
    outcome.error = call.overLimit ? QStringLiteral("plus de %1 octets reçus").arg(maxBytes) : result.error;
    return outcome;
}

} // namespace zentrova
