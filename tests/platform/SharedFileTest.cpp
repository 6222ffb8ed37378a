/*
 * Checks that a file is written only when its bytes differ, and that a change puts a new file
 * under the name. Contents alone cannot show a needless rewrite, so the tests compare the file's
 * identity too.
 */
#include "platform/SharedFile.h"
#include "support/FileIdentity.h"
#include "support/ScratchFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace zentrova;

TEST(SharedFile, TheSameBytesLeaveTheFileAlone)
{
    test::Scratch scratch;
    const QString path = scratch.path("image/logo.jpg");
    QDir().mkpath(scratch.path("image"));
    ASSERT_TRUE(replaceFileIfChanged(path, "first picture"));
    ASSERT_TRUE(test::ageFile(path));
    const test::FileIdentity before = test::fileIdentity(path);
    // A zero inode would make the comparison below prove nothing.
    ASSERT_NE(before.inode, 0u);

    EXPECT_TRUE(replaceFileIfChanged(path, "first picture"));
    EXPECT_EQ(test::fileIdentity(path), before);
    EXPECT_EQ(test::readFile(path), "first picture");
}

// A reader that opened the file before it changed reads the old picture to
// its end; the name gives the new one whole; nothing is left beside it.
TEST(SharedFile, ChangedBytesReplaceTheFileWhole)
{
    test::Scratch scratch;
    const QString folder = scratch.path("image");
    const QString path = folder + "/typ_pesee_3.jpg";
    const QByteArray old(200000, 'o');
    const QByteArray changed(150000, 'n');
    test::writeFile(path, old);
    const test::FileIdentity before = test::fileIdentity(path);

    QFile reader(path);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    // Only the start is read here; the rest is far more than QFile buffers, so it must still come
    // from the old file after the replacements.
    ASSERT_EQ(reader.read(1000), old.left(1000));
    // The second replacement is a single byte, so any tail left from longer contents would show.
    for (const QByteArray& bytes : {changed, QByteArray("x")}) {
        ASSERT_TRUE(replaceFileIfChanged(path, bytes));
        EXPECT_EQ(test::readFile(path), bytes);
    }
    EXPECT_EQ(reader.readAll(), old.mid(1000));
    EXPECT_NE(test::fileIdentity(path).inode, before.inode);
    // Hidden files are listed too, to catch a temporary file with a dot name.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"typ_pesee_3.jpg"});
}

TEST(SharedFile, AFolderThatIsNotThereWritesNothing)
{
    test::Scratch scratch;
    const QString path = scratch.path("absent/logo.jpg");
    EXPECT_FALSE(replaceFileIfChanged(path, "picture"));
    EXPECT_FALSE(QFile::exists(path));
}
