/*
 * Creates real accounts, scratch system roots and environment changes for tests, and undoes them
 * in destructors. An account is made by running the system's own tools and then looked up for its
 * ids. A failure is kept as text rather than thrown, so a test must check ok() before using the
 * ids, which otherwise stay 0, the ids of root. The account has to exist before its home is made,
 * since the home is given to those ids.
 */
#include "TestAccount.h"

#include "system/SystemCommand.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentrova::test {

namespace {

// The process id keeps parallel runs apart and the counter keeps names apart within one run. In
// process 812 an account with one group gets ztg812x1 for the group and ztu812x2 for itself.
QString uniqueName(const char* prefix)
{
    static int counter = 0;
    return QStringLiteral("%1%2x%3").arg(QLatin1String(prefix)).arg(::getpid()).arg(++counter);
}

CommandResult run(const QString& program, const QStringList& arguments)
{
    SystemCommand c;
    c.program = program;
    c.arguments = arguments;
    c.timeoutMs = 30'000;
    return runCommand(c);
}

} // namespace

TestAccount::TestAccount(int supplementaryGroups)
{
    for (int i = 0; i < supplementaryGroups; ++i) {
        const QString group = uniqueName("ztg");
        const CommandResult r = run(QStringLiteral("groupadd"), {group});
        if (!r.succeeded()) {
            error_ = r.failureText();
            return;
        }
        // Noted as soon as the group exists, so the destructor removes it even if a later step
        // fails.
        groups_ << group;
        if (const struct group* g = ::getgrnam(group.toLocal8Bit().constData()))
            groupIds_ << g->gr_gid;
    }
    // Must be set before passwdHome() is called below, which builds the path from it.
    name_ = uniqueName("ztu");
    QStringList arguments = {QStringLiteral("-M"), QStringLiteral("-d"), passwdHome(), QStringLiteral("-s"),
                             QStringLiteral("/bin/sh")};
    if (!groups_.isEmpty())
        arguments << QStringLiteral("-G") << groups_.join(QLatin1Char(','));
    const CommandResult r = run(QStringLiteral("useradd"), arguments << name_);
    if (!r.succeeded()) {
        error_ = r.failureText();
        // An empty name tells the destructor that there is no account to delete.
        name_.clear();
        return;
    }
    const struct passwd* pw = ::getpwnam(name_.toLocal8Bit().constData());
    if (!pw) {
        error_ = QStringLiteral("no passwd entry for ") + name_;
        return;
    }
    uid_ = pw->pw_uid;
    gid_ = pw->pw_gid;
}

TestAccount::~TestAccount()
{
    if (!name_.isEmpty()) {
        // The check is on the passwd entry being gone, not on the command's exit code, whose text
        // only explains a failure.
        const CommandResult r = run(QStringLiteral("userdel"), {QStringLiteral("-r"), name_});
        EXPECT_EQ(::getpwnam(name_.toLocal8Bit().constData()), nullptr) << r.failureText().toStdString();
    }
    for (const QString& group : groups_)
        run(QStringLiteral("groupdel"), {group});
}

ScratchRoot::ScratchRoot() { ::chmod(QFile::encodeName(dir_.path()).constData(), 0755); }

QString ScratchRoot::path(const QString& systemPath) const { return dir_.path() + systemPath; }

QString ScratchRoot::makeHome(const TestAccount& account) const
{
    // Modes are set after creation so that the umask has no say in them.
    const QString home = path(account.passwdHome());
    QDir().mkpath(home);
    if (::chown(QFile::encodeName(home).constData(), account.uid(), account.gid()) != 0)
        ADD_FAILURE() << "chown " << home.toStdString();
    ::chmod(QFile::encodeName(path(QStringLiteral("/home"))).constData(), 0755);
    ::chmod(QFile::encodeName(home).constData(), 0750);
    return home;
}

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value)
    : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    if (had_)
        qputenv(name_.constData(), old_);
    else
        qunsetenv(name_.constData());
}

} // namespace zentrova::test
