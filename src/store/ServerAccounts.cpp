/*
 * Lists and saves the accounts of a Firebird server through the client library's services calls.
 * Listing and saving follow the same order: open a ServiceAttachment, test its error(), send one
 * request with start(), then drain the output with readUsers(). A listing's bytes go on to
 * userNamesFromServiceAnswer(). Failures travel as text, and the attachment is released when the
 * operation returns.
 */
#include "store/ServerAccounts.h"

#include <ibase.h>

#include <array>

namespace zentrova {

namespace {

// The answer to one listing is read in pieces; a server that keeps sending
// is stopped well past any real number of accounts.
constexpr int kMaxQueries = 10'000;
// Tested after a reply has been added, so the answer can pass this limit by up to one buffer.
constexpr qsizetype kMaxAnswerBytes = 16 * 1024 * 1024;

QString statusText(const ISC_STATUS* status)
{
    QStringList lines;
    std::array<char, 1024> buffer{};
    const ISC_STATUS* vector = status;
    // Each call writes one message and moves vector on to the next; 0 means there are no more.
    while (fb_interpret(buffer.data(), buffer.size(), &vector) > 0)
        lines << QString::fromUtf8(buffer.data()).trimmed();
    return lines.join(QLatin1Char(' '));
}

void appendShort(QByteArray& out, int value)
{
    // Low byte first, as the services API expects: 258 is sent as 2, 1.
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// A string of a service start request: tag, two-byte length, bytes.
void appendStartString(QByteArray& out, char tag, const QString& value)
{
    // The cut applies to the encoded bytes, not the characters, because the length sent ahead
    // counts bytes. It keeps that length within its two bytes.
    const QByteArray bytes = value.toUtf8().left(0xffff);
    out.append(tag);
    appendShort(out, int(bytes.size()));
    out.append(bytes);
}

// A string of the attach parameters: tag, one-byte length, bytes.
void appendAttachString(QByteArray& out, char tag, const QString& value)
{
    // One length byte allows 255 bytes at most; a longer value would make the length disagree with
    // what follows.
    const QByteArray bytes = value.toUtf8().left(255);
    out.append(tag);
    out.append(char(bytes.size()));
    out.append(bytes);
}

int readShort(const QByteArray& bytes, qsizetype at)
{
    // Without the uchar casts a byte of 200 could be read as -56 where char is signed. The caller
    // checks that both bytes exist.
    return int(uchar(bytes.at(at))) | (int(uchar(bytes.at(at + 1))) << 8);
}

// One attachment to the security service, detached when it goes.
class ServiceAttachment {
public:
    // A refused attachment does not throw: the text is left in error_, so callers must test
    // error() before start().
    ServiceAttachment(const QString& host, const QString& user, const QString& password)
    {
        QByteArray spb;
        spb.append(char(isc_spb_version));
        spb.append(char(isc_spb_current_version));
        appendAttachString(spb, char(isc_spb_user_name), user);
        appendAttachString(spb, char(isc_spb_password), password);
        const QByteArray service = (host + QStringLiteral(":service_mgr")).toUtf8();
        if (isc_service_attach(status_, static_cast<unsigned short>(service.size()), service.constData(), &handle_,
                               static_cast<unsigned short>(spb.size()), spb.constData()))
            error_ = statusText(status_);
    }
    ~ServiceAttachment()
    {
        if (handle_) {
            // A separate status array, since the result of detaching is not reported.
            ISC_STATUS_ARRAY status{};
            isc_service_detach(status, &handle_);
        }
    }
    // A copy would hold the same handle and detach it a second time.
    ServiceAttachment(const ServiceAttachment&) = delete;
    ServiceAttachment& operator=(const ServiceAttachment&) = delete;

    const QString& error() const { return error_; }

    // True only means that the service accepted the request. The outcome of the work itself shows
    // up in readUsers().
    bool start(const QByteArray& request)
    {
        if (isc_service_start(status_, &handle_, nullptr, static_cast<unsigned short>(request.size()),
                              request.constData())) {
            error_ = statusText(status_);
            return false;
        }
        return true;
    }

    // The bytes of the get-users items of every answer, put end to end.
    bool readUsers(QByteArray& answer)
    {
        const char item = char(isc_info_svc_get_users);
        std::array<char, 32 * 1024> buffer{};
        for (int query = 0; query < kMaxQueries; ++query) {
            // Clears the previous reply, so that its leftover bytes cannot be parsed again as
            // items of this one.
            buffer.fill(0);
            if (isc_service_query(status_, &handle_, nullptr, 0, nullptr, 1, &item,
                                  static_cast<unsigned short>(buffer.size()), buffer.data())) {
                error_ = statusText(status_);
                return false;
            }
            const QByteArray reply(buffer.data(), buffer.size());
            bool more = false;
            for (qsizetype at = 0; at < reply.size();) {
                const char tag = reply.at(at);
                if (tag == char(isc_info_svc_get_users) && at + 3 <= reply.size()) {
                    const int length = readShort(reply, at + 1);
                    if (at + 3 + length > reply.size())
                        break;
                    answer.append(reply.mid(at + 3, length));
                    // Data in a reply calls for another query even without a truncation mark. A
                    // first reply with 500 bytes is followed by a second query, and if that one
                    // brings an item of length 0 and no mark, the listing is complete.
                    more = more || length > 0;
                    at += 3 + length;
                } else if (tag == char(isc_info_truncated) || tag == char(isc_info_data_not_ready)) {
                    // The server has more to send, or nothing ready yet: ask again.
                    more = true;
                    break;
                } else {
                    break;
                }
            }
            if (!more)
                return true;
            if (answer.size() > kMaxAnswerBytes)
                break;
        }
        // Reached through either limit. An endless listing is a failure, not a shortened list.
        error_ = QStringLiteral("la liste des utilisateurs du serveur ne finit pas");
        return false;
    }

private:
    ISC_STATUS_ARRAY status_{};
    isc_svc_handle handle_ = 0;
    QString error_;
};

} // namespace

QStringList userNamesFromServiceAnswer(const QByteArray& answer)
{
    QStringList names;
    qsizetype at = 0;
    // Walks the items by their sizes. A user name "BOB" takes a tag, the length bytes 3 and 0, and
    // three letters, so the position moves on by 6.
    while (at < answer.size()) {
        const int tag = uchar(answer.at(at));
        switch (tag) {
        case isc_spb_sec_username:
        case isc_spb_sec_firstname:
        case isc_spb_sec_middlename:
        case isc_spb_sec_lastname:
        case isc_spb_sec_groupname: {
            if (at + 3 > answer.size())
                return names;
            // Safe to read only after the test above, which makes sure both length bytes are
            // there. Names already found are kept when an item is cut short.
            const int length = readShort(answer, at + 1);
            if (at + 3 + length > answer.size())
                return names;
            if (tag == isc_spb_sec_username)
                names << QString::fromUtf8(answer.mid(at + 3, length));
            // The other text items are stepped over by the same length; only user names are
            // collected.
            at += 3 + length;
            break;
        }
        case isc_spb_sec_userid:
        case isc_spb_sec_groupid:
        // Numeric items carry no length: one tag byte and a four-byte value.
        case isc_spb_sec_admin: at += 5; break;
        default: return names;
        }
    }
    return names;
}

ServerUserList listServerUsers(const QString& host, const QString& adminUser, const QString& adminPassword,
                               const QString& onlyUser)
{
    ServerUserList list;
    ServiceAttachment service(host, adminUser, adminPassword);
    if (!service.error().isEmpty()) {
        list.error = service.error();
        return list;
    }
    QByteArray request;
    request.append(char(isc_action_svc_display_user));
    // Leaving the name out of the request asks for all accounts.
    if (!onlyUser.isEmpty())
        appendStartString(request, char(isc_spb_sec_username), onlyUser);
    QByteArray answer;
    // The order matters: the output can be read only once the service has started, and a failed
    // start skips the reading.
    if (!service.start(request) || !service.readUsers(answer)) {
        list.error = service.error();
        return list;
    }
    list.users = userNamesFromServiceAnswer(answer);
    list.ok = true;
    return list;
}

QString saveServerUser(const QString& host, const QString& adminUser, const QString& adminPassword, const QString& user,
                       const QString& password, bool modify)
{
    ServiceAttachment service(host, adminUser, adminPassword);
    if (!service.error().isEmpty())
        return service.error();
    QByteArray request;
    request.append(char(modify ? isc_action_svc_modify_user : isc_action_svc_add_user));
    appendStartString(request, char(isc_spb_sec_username), user);
    appendStartString(request, char(isc_spb_sec_password), password);
    if (!service.start(request))
        return service.error();
    // The change is made while the service runs; reading its (empty) output
    // to the end waits for it and brings its refusal, if any.
    QByteArray ignored;
    if (!service.readUsers(ignored))
        return service.error();
    return {};
}

} // namespace zentrova
