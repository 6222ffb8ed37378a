/*
 * Checks the fetcher's log: how its lines look, how its file is named and how it is saved for the
 * invoking user. A fixed time replaces the clock, so whole lines can be compared. The saving test
 * works on a scratch system root with a real test account and changes file owners, which takes
 * root rights.
 */
#include "fetchnew/FetchnewLog.h"

#include "TestAccount.h"
#include "support/ScratchFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::LocalTime);

// An added line gets the date in the locale's short form, a four-digit year for French and two
// digits for German, then the time. The three lines of each banner carry no date.
TEST(FetchnewLog, DatedLinesInTheLocalesFormatAndBannersAlone)
{
    struct Case {
        const char* locale;
        const char* prefix;
    };
    for (const Case c : {Case{"fr_FR", "05/03/2024 14:07:09"}, Case{"de_DE", "05.03.24 14:07:09"}}) {
        SCOPED_TRACE(c.locale);
        FetchnewLog log([] { return kWhen; }, QLocale(QString::fromLatin1(c.locale)));
        log.addStartBanner();
        log.writer()(QStringLiteral(" : tentative n°1 réussie"));
        log.addEndBanner();
        const QString stars = QStringLiteral("**********************************************");
        EXPECT_EQ(log.lines(), (QStringList{stars, "* Lancement de l'application                *", stars,
                                            QString::fromUtf8(c.prefix) + " : tentative n°1 réussie", stars,
                                            "* Fermeture de l'application                 *", stars}));
    }
}

// The folder is dropped but a suffix such as .exe stays. An empty program name gives start.log,
// without the underscore.
TEST(FetchnewLog, FileNamedAfterTheProgram)
{
    EXPECT_EQ(logFileName("/opt/zentrova2/zentrova2"), "start_zentrova2.log");
    EXPECT_EQ(logFileName("/opt/zentrova2/zentrova2.exe"), "start_zentrova2.exe.log");
    EXPECT_EQ(logFileName(""), "start.log");
}

TEST(FetchnewLog, SavedInTheUsersDocumentsAsTheirOwnOverwriting)
{
    test::TestAccount account;
    ASSERT_TRUE(account.ok()) << account.error().toStdString();
    test::ScratchRoot root;
    const QString home = root.makeHome(account);
    const QString documents = home + "/Documents";
    ASSERT_TRUE(QDir().mkdir(documents));
    ASSERT_EQ(::chown(QFile::encodeName(documents).constData(), account.uid(), account.gid()), 0);
    const InvokingUser user = InvokingUser::fromUid(account.uid(), SystemPaths(root.path()));

    FetchnewLog log([] { return kWhen; }, QLocale(QStringLiteral("fr_FR")));
    log.add(" : un");
    log.add(" : deux");
    ASSERT_EQ(saveLog(log, user, "/opt/zentrova2/zentrova2"), "");
    const QString path = documents + "/start_zentrova2.log";
    EXPECT_EQ(test::readFile(path), "05/03/2024 14:07:09 : un\n05/03/2024 14:07:09 : deux\n");
    struct stat st {};
    // lstat looks at the name itself, so a link there would not pass for the file it points to.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, account.uid());

    log.clear();
    log.addEndBanner();
    ASSERT_EQ(saveLog(log, user, "/opt/zentrova2/zentrova2"), "");
    // Three lines are the end banner alone; had the file been appended to, there would be five.
    EXPECT_EQ(test::readFile(path).count('\n'), 3);

    // A link planted at the name is replaced, its target left alone.
    const QString target = root.path("/etc/passwd-copy");
    test::writeFile(target, "root:x:0:0\n");
    QFile::remove(documents + "/start.log");
    ASSERT_TRUE(QFile::link(target, documents + "/start.log"));
    // With an empty program name the log goes to start.log, where the link was just made. Writing
    // through the link would have changed the target.
    ASSERT_EQ(saveLog(log, user, ""), "");
    EXPECT_EQ(test::readFile(target), "root:x:0:0\n");
    EXPECT_FALSE(QFileInfo(documents + "/start.log").isSymLink());
}

} // namespace
} // namespace zentrova
