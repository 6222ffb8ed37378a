/*
 * Exercises a store of named values under registry-like keys, which keeps a machine scope and a
 * user scope in two separate ini files. The fixture pairs a real account with a scratch root that
 * takes the place of the file system, so the tests can compare the owner, mode and exact bytes of
 * what lands on disk. A test writes through the store, reads back, then looks at the file itself.
 * Creating accounts and expecting files owned by uid 0 mean that the tests have to run as root.
 */
#include "system/SystemStore.h"

#include "TestAccount.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

const QString kProduct = QStringLiteral("\\Software\\Zentrova2.0");
const QString kUninstall = QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zentrova2.0");

// Uses lstat so that a link is reported as a link, not as its target. A missing path leaves the
// struct zeroed: mode 0 and uid 0. As uid 0 is also root's, it is the mode check that tells a
// missing file from one owned by root.
struct stat lstatOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// A file that is missing or cannot be opened gives the same empty bytes as an empty file, so
// compare with non-empty text.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A store as the installer run through pkexec sees it, in a scratch root.
class SystemStoreTest : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so no test goes on with uid 0
    // in place of the account's. The home can be made only once the account has its ids.
    void SetUp() override
    {
        ASSERT_TRUE(account.ok()) << account.error().toStdString();
        home = root.makeHome(account);
    }
    // Builds a new store on each call, so what one call wrote and the next one reads does not rest
    // on state held in the object.
    SystemStore store() const
    {
        return SystemStore(SystemPaths(root.path()), InvokingUser::fromUid(account.uid(), SystemPaths(root.path())));
    }

    // Members are destroyed in reverse order: the scratch tree goes first, then the account that
    // owns files in it.
    test::TestAccount account;
    test::ScratchRoot root;
    QString home;
};

TEST_F(SystemStoreTest, KeepsTheTwoScopesApartEachInItsOwnersFile)
{
    // Both scopes get the same key and name with different values, so if they shared a place the
    // second write would show up in both reads.
    ASSERT_TRUE(store().write(StoreScope::Machine, kProduct, "installdir", "/opt/zentrova2").ok);
    const StoreResult user = store().write(StoreScope::User, kProduct, "installdir", "/home/me/z");
    ASSERT_TRUE(user.ok) << user.error.toStdString();

    EXPECT_EQ(store().read(StoreScope::Machine, kProduct, "installdir"), "/opt/zentrova2");
    EXPECT_EQ(store().read(StoreScope::User, kProduct, "installdir"), "/home/me/z");
    // A key that was not written reads as no value at all, which differs from an empty string.
    EXPECT_EQ(store().read(StoreScope::User, kUninstall, "installlocation"), std::nullopt);

    struct Expect {
        StoreScope scope;
        QString path;
        uid_t uid;
        mode_t mode;
    };
    // The whole st_mode is compared, kind included, so a link or a folder at the path fails even
    // when its permission bits match. The user's file is closed to others with 0600, the machine's
    // is readable by all with 0644.
    const Expect files[] = {
        {StoreScope::Machine, root.path("/etc/zentrova2/machine.ini"), 0, S_IFREG | 0644},
        {StoreScope::User, home + "/.config/zentrova2/user.ini", account.uid(), S_IFREG | 0600},
    };
    for (const Expect& f : files) {
        SCOPED_TRACE(f.path.toStdString());
        EXPECT_EQ(store().filePath(f.scope), f.path);
        const struct stat st = lstatOf(f.path);
        EXPECT_EQ(st.st_mode, f.mode);
        EXPECT_EQ(st.st_uid, f.uid);
    }
    // makeHome creates only the home itself, so .config was made by the store on its way to the
    // file. It must belong to the account, not to root, or the user could no longer add files
    // there.
    EXPECT_EQ(lstatOf(home + "/.config").st_uid, account.uid());
    EXPECT_EQ(lstatOf(root.path("/etc/zentrova2")).st_mode, S_IFDIR | 0755u);
}

TEST_F(SystemStoreTest, ComparesKeysAndNamesIgnoringCase)
{
    ASSERT_TRUE(store().write(StoreScope::Machine, kProduct, "installdir", "/first").ok);
    // The same key again with other capitals, no leading backslash and two trailing ones. It must
    // replace the first value rather than add a second section or name.
    ASSERT_TRUE(store().write(StoreScope::Machine, "SOFTWARE\\zentrova2.0\\\\", "InstallDir", "/second").ok);
    EXPECT_EQ(store().read(StoreScope::Machine, "\\\\software\\\\ZENTROVA2.0", "INSTALLDIR"), "/second");
    // The spelling of the first write stays: the name is still "installdir" and the section header
    // keeps its capitals, although the second write used "InstallDir" and "SOFTWARE".
    EXPECT_EQ(store().valueNames(StoreScope::Machine, kProduct), QStringList{"installdir"});
    EXPECT_EQ(contents(root.path("/etc/zentrova2/machine.ini")), "[Software\\Zentrova2.0]\ninstalldir=\"/second\"\n");
}

TEST_F(SystemStoreTest, AnyValueAndNameReadsBackAsWritten)
{
    // Each value holds something a plain "name=value" line could lose or misread: outer spaces,
    // line ends, quotes, comment signs, control characters. A backslash followed by the letter n
    // has to stay two characters and not come back as a line break.
    const QString values[] = {
        "",
        "  spaces at both ends  ",
        "line one\nline two\r\nline three\n",
        "tab\there",
        "quote \"x\" and 'y'",
        "\"",
        "back\\slash and \\n as text\\",
        "=;#[section]",
        "€ ✈ Émile",
        QString("control ") + QChar(1) + QChar(0x7f),
        "C:\\Program Files\\Zentrova2\\",
    };
    const QString names[] = {"plain",     "a=b", ";comment",    "#hash",      "[section]", " lead and trail ",
                             "tab\tname", "é",   "back\\slash", "line\nbreak"};
    const qsizetype nameCount = std::size(names);
    // There are 11 values for 10 names, so the last round (10 % 10 = 0) writes "plain" a second
    // time and replaces its empty value. That is why the second pass starts at 1: names[0] no
    // longer goes with values[0].
    for (qsizetype i = 0; i < qsizetype(std::size(values)); ++i) {
        const QString& name = names[i % nameCount];
        SCOPED_TRACE((name + " = " + values[i]).toStdString());
        ASSERT_TRUE(store().write(StoreScope::User, kProduct, name, values[i]).ok);
        EXPECT_EQ(store().read(StoreScope::User, kProduct, name), values[i]);
    }
    // Every pair again, from the file as the last write left it.
    for (qsizetype i = 1; i < nameCount; ++i)
        EXPECT_EQ(store().read(StoreScope::User, kProduct, names[i]), values[i]);
    const QStringList expectedNames(std::begin(names), std::end(names));
    // Names come back in the order of their first write; writing "plain" again at the end does not
    // move it.
    EXPECT_EQ(store().valueNames(StoreScope::User, kProduct), expectedNames);
    // The name "a=b" must not be split at its equals sign, which would leave a value called "a".
    EXPECT_EQ(store().read(StoreScope::User, kProduct, "a"), std::nullopt);
}

TEST_F(SystemStoreTest, DeletingAKeyDeletesItsSubkeysOnly)
{
    QDir().mkpath(root.path("/etc/zentrova2"));
    // This file has a comment line, spaces around the equals sign and no quotes, unlike what the
    // store writes, and must be read all the same.
    QFile f(root.path("/etc/zentrova2/machine.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; written by hand\n[Software\\Zentrova2.0]\ninstalldir = /opt/zentrova2\n");
    f.close();
    EXPECT_EQ(store().read(StoreScope::Machine, kProduct, "installdir"), "/opt/zentrova2");

    const SystemStore s = store();
    ASSERT_TRUE(s.write(StoreScope::Machine, kProduct + "\\Sub\\Deeper", "a", "1").ok);
    // This key begins with the same text as the product key but is its sibling, not its subkey. A
    // removal that compared prefixes without the separating backslash would take it too.
    ASSERT_TRUE(s.write(StoreScope::Machine, "\\Software\\Zentrova2.0 Other", "b", "2").ok);
    ASSERT_TRUE(s.write(StoreScope::Machine, kUninstall, "displayname", "Zentrova 2.0").ok);
    ASSERT_TRUE(s.write(StoreScope::Machine, kUninstall, "displayversion", "2011").ok);
    EXPECT_TRUE(s.keyExists(StoreScope::Machine, "\\Software\\Microsoft")); // a parent exists through its subkeys
    EXPECT_TRUE(s.keyExists(StoreScope::Machine, kProduct + "\\Sub"));
    // "Zentrova" is only the start of a key's name, not a whole part of a path, so it does not
    // count as a parent.
    EXPECT_FALSE(s.keyExists(StoreScope::Machine, "\\Software\\Zentrova"));

    ASSERT_TRUE(s.removeValue(StoreScope::Machine, kUninstall, "DISPLAYNAME").ok);
    EXPECT_EQ(s.valueNames(StoreScope::Machine, kUninstall), QStringList{"displayversion"});
    ASSERT_TRUE(s.removeKey(StoreScope::Machine, "software\\zentrova2.0").ok);
    EXPECT_FALSE(s.keyExists(StoreScope::Machine, kProduct));
    EXPECT_FALSE(s.keyExists(StoreScope::Machine, kProduct + "\\Sub\\Deeper"));
    EXPECT_TRUE(s.keyExists(StoreScope::Machine, "\\Software\\Zentrova2.0 Other"));
    EXPECT_TRUE(s.keyExists(StoreScope::Machine, kUninstall));
    // The comment line outlives the section it stood above, and the remaining sections stay in the
    // order in which they were first written, with a blank line between them.
    EXPECT_EQ(contents(root.path("/etc/zentrova2/machine.ini")),
              "; written by hand\n[Software\\Zentrova2.0 Other]\nb=\"2\"\n\n"
              "[Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Zentrova2.0]\ndisplayversion=\"2011\"\n");

    // Removing what is not there changes nothing and makes no file.
    EXPECT_TRUE(s.removeKey(StoreScope::User, kProduct).ok);
    EXPECT_TRUE(s.removeValue(StoreScope::User, kProduct, "installdir").ok);
    EXPECT_FALSE(QFile::exists(home + "/.config/zentrova2/user.ini"));
    // A key made of backslashes alone has no part left to name a section, so the write is refused.
    // An empty value name is refused as well, with a message that shows the key as the caller
    // spelled it.
    EXPECT_FALSE(s.write(StoreScope::Machine, "\\\\", "x", "y").ok);
    EXPECT_EQ(s.write(StoreScope::Machine, kProduct, "", "y").error,
              "Nom de valeur vide dans la clé « " + kProduct + " »");
}

// The user's file is not read or replaced through a link they planted: its
// target stays as it was and the change is refused, with the reason.
TEST_F(SystemStoreTest, RefusesAUserFileThatIsALink)
{
    QDir().mkpath(root.path("/etc/zentrova2"));
    // The link's target is a well-formed store file holding the very key and name asked for below.
    // Following the link would therefore give a value, and getting none shows that it was not
    // followed.
    QFile target(root.path("/etc/zentrova2/machine.ini"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("[Software\\Zentrova2.0]\ninstalldir=\"/opt/zentrova2\"\n");
    target.close();
    QDir().mkpath(home + "/.config/zentrova2");
    ASSERT_EQ(::symlink(QFile::encodeName(target.fileName()).constData(),
                        QFile::encodeName(home + "/.config/zentrova2/user.ini").constData()),
              0);

    EXPECT_EQ(store().read(StoreScope::User, kProduct, "installdir"), std::nullopt);
    EXPECT_FALSE(store().keyExists(StoreScope::User, kProduct));
    // A read can only answer that there is no value; the write is what carries the reason. Its
    // message speaks of reading the file, although the call was a write.
    const StoreResult r = store().write(StoreScope::User, kProduct, "installdir", "/elsewhere");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error,
              "Impossible de lire le fichier " + home + "/.config/zentrova2/user.ini : est un lien symbolique");
    EXPECT_EQ(contents(target.fileName()), "[Software\\Zentrova2.0]\ninstalldir=\"/opt/zentrova2\"\n");
}

} // namespace
} // namespace zentrova
