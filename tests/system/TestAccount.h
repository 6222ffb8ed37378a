#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

namespace zentrova::test {

// A real account on this machine for one test: made with useradd under a
// name no other test uses, its home "/home/<name>" left to the test (it is
// made under a scratch root, never on the machine), and removed with
// userdel -r when the test ends, with the groups made for it.
class TestAccount {
public:
    // supplementaryGroups: how many extra groups to make and put it in.
    explicit TestAccount(int supplementaryGroups = 0);
    ~TestAccount();
    TestAccount(const TestAccount&) = delete;
    TestAccount& operator=(const TestAccount&) = delete;

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QString name() const { return name_; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }
    QList<gid_t> supplementaryGroups() const { return groupIds_; }
    QString passwdHome() const { return QStringLiteral("/home/") + name_; }

private:
    QString name_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    QStringList groups_;
    QList<gid_t> groupIds_;
    QString error_;
};

// A scratch system root that other accounts can walk through (a temporary
// folder is private to root otherwise).
class ScratchRoot {
public:
    ScratchRoot();
    QString path(const QString& systemPath = {}) const; // "/etc/x" → <root>/etc/x
    // Makes <root>/home/<name>, owned by the account, and returns it.
    QString makeHome(const TestAccount& account) const;

private:
    QTemporaryDir dir_;
};

// Sets an environment variable for the life of the object, then puts back
// what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value); // a null value unsets
    ~ScopedEnv();

private:
    QByteArray name_;
    QByteArray old_;
    bool had_;
};

} // namespace zentrova::test
