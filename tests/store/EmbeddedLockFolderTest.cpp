#include "store/FirebirdEnvironment.h"
#include "support/ScratchFiles.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

using namespace zentrova;

namespace {

// Set in the test processes this test starts: the file in which each says
// which lock folder it had.
const char kReportVariable[] = "ZENTROVA_TEST_LOCK_FOLDER_REPORT";

QString ownLockFolder() { return QString::fromLocal8Bit(qgetenv("FIREBIRD_LOCK")); }

} // namespace

// Each test process keeps the embedded engine's locks in a folder of its
// own, whatever lock folder it was started with: two test binaries run side
// by side by CTest never share one, so one that hangs holding the engine's
// locks cannot stop the other. The engine does use the folder, and a
// process that ends removes it.
TEST(EmbeddedLockFolder, EachTestProcessHasOneOfItsOwn)
{
    const QString mine = ownLockFolder();
    ASSERT_FALSE(mine.isEmpty());
    ASSERT_TRUE(QDir(mine).exists()) << mine.toStdString();
    EXPECT_EQ(ensureEmbeddedLockFolder(), mine);
    const QString shared =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/zentrova/firebird-lock";
    EXPECT_NE(QDir(mine).canonicalPath(), QDir(shared).canonicalPath());

    test::Scratch scratch;
    test::createEmbeddedDatabase(scratch);
    EXPECT_FALSE(QDir(mine).entryList(QDir::Files).isEmpty())
        << "the engine left no lock file in " << mine.toStdString();

    if (const QByteArray report = qgetenv(kReportVariable); !report.isEmpty()) {
        test::writeFile(QString::fromLocal8Bit(report), mine.toUtf8());
        return;
    }

    // Two more test processes at once, both handed this process's folder.
    std::unique_ptr<QProcess> others[2];
    for (int i = 0; i < 2; ++i) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD_LOCK", mine);
        env.insert(kReportVariable, scratch.path(QString("other-%1").arg(i)));
        others[i] = std::make_unique<QProcess>();
        others[i]->setProcessEnvironment(env);
        others[i]->setProcessChannelMode(QProcess::MergedChannels);
        others[i]->start(QCoreApplication::applicationFilePath(),
                         {"--gtest_filter=EmbeddedLockFolder.EachTestProcessHasOneOfItsOwn"});
    }
    QStringList theirs;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(others[i]->waitForFinished(120000));
        EXPECT_EQ(others[i]->exitCode(), 0) << others[i]->readAll().toStdString();
        theirs << QString::fromUtf8(test::readFile(scratch.path(QString("other-%1").arg(i))));
    }
    EXPECT_FALSE(theirs[0].isEmpty());
    EXPECT_NE(theirs[0], theirs[1]);
    for (const QString& folder : theirs) {
        EXPECT_NE(folder, mine);
        EXPECT_FALSE(QDir(folder).exists()) << folder.toStdString() << " outlived its process";
    }
    EXPECT_TRUE(QDir(mine).exists());
}
