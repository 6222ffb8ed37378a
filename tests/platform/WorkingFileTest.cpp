#include "platform/WorkingFile.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zentrova;

TEST(WorkingFile, AWrittenFileHoldsTheBytesAndIsTheUsersAlone)
{
    test::Scratch scratch;
    const QString path = scratch.path("pese_3.bin");
    EXPECT_EQ(writeWorkingFile(path, "grid"), "");
    EXPECT_EQ(test::readFile(path), "grid");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Written again: replaced whole, not overwritten from the start.
    EXPECT_EQ(writeWorkingFile(path, "g"), "");
    EXPECT_EQ(test::readFile(path), "g");
}

// A file that cannot be written whole is an error that names it, and no
// shorter file is left in its place: the buffered write that fails at its
// flush, the large one that the system cuts short, the device with no room
// behind a link (the link and the device stay).
TEST(WorkingFile, AWriteThatDoesNotReachTheDiskWholeFailsAndLeavesNothing)
{
    failWritesPastTheFileSizeLimit();
    test::Scratch scratch;
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a small file, held in the buffer until the flush", QByteArray(3000, 's')},
        {"a large file, written straight through", QByteArray(400000, 'l')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = scratch.path("correct_7.bin");
        QString error;
        {
            const test::FileSizeLimit limit(1024);
            ASSERT_TRUE(limit.ok());
            error = writeWorkingFile(path, c.bytes);
        }
        EXPECT_TRUE(error.startsWith("Impossible d'écrire le fichier " + path + " : ")) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path));
    }

    const QString link = scratch.path("exemple_7.bin");
    ASSERT_TRUE(QFile::link("/dev/full", link));
    const QString error = writeWorkingFile(link, "loading example");
    EXPECT_TRUE(error.startsWith("Impossible d'écrire le fichier " + link + " : ")) << error.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists("/dev/full"));
}
