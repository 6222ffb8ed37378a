/*
 * Checks the digest code from three sides: the name of the digest file that goes with a component,
 * the digest taken from such a file's bytes, and the MD5 computed for a file on disk. The first
 * two run over tables held in memory. The last writes scratch files and compares the result with
 * the md5sum program, which must be installed.
 */
#include "fetchnew/FileDigest.h"
#include "support/ScratchFiles.h"
#include "system/SystemCommand.h"

#include <gtest/gtest.h>

namespace zentrova::test {
namespace {

TEST(FileDigestTest, DigestFileNames)
{
    // Only the last extension is swapped, so "a.b.c" gives "a.b.md5". A dot that opens the name
    // starts no extension, hence ".hidden.md5".
    const struct {
        const char* component;
        const char* digestFile;
    } cases[] = {
        {"zentrova2.exe", "zentrova2.md5"}, {"zentrova2", "zentrova2.md5"},
        {"aide.pdf", "aide.md5"},           {"a.b.c", "a.b.md5"},
        {".hidden", ".hidden.md5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(digestFileName(QString::fromUtf8(c.component)), QString::fromUtf8(c.digestFile)) << c.component;
}

TEST(FileDigestTest, ReadsTheDigestOfTheFirstLineOnly)
{
    const QString digest = QStringLiteral("0123456789abcdef0123456789abcdef");
    const struct {
        QByteArray bytes;
        // Empty means the bytes are refused. Capitals are accepted but come back in lower case. In
        // the last row the first line is valid, so the 5000 extra bytes alone cause the refusal.
        QString expected;
    } cases[] = {
        {"0123456789abcdef0123456789abcdef", digest},
        {"0123456789ABCDEF0123456789abcdef\n", digest},
        {"0123456789abcdef0123456789abcdef  zentrova2\n", digest},
        {"0123456789abcdef0123456789abcdef\r\nnext line", digest},
        {"0123456789abcdef0123456789abcdeg\n", {}},  // not hexadecimal
        {"0123456789abcdef0123456789abcde\n", {}},   // 31 digits
        {"0123456789abcdef0123456789abcdef0\n", {}}, // 33 digits
        {" 0123456789abcdef0123456789abcdef\n", {}},
        {"", {}},
        {"0123456789abcdef0123456789abcdef\n" + QByteArray(5000, ' '), {}}, // a digest file is small
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseDigestFile(c.bytes), c.expected) << c.bytes.left(40).constData();
}

TEST(FileDigestTest, AgreesWithMd5sum)
{
    const Scratch scratch;
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"empty", {}}, {"small", "abc"}, {"large", QByteArray(3 << 20, '\xA5') + "tail"}};
    for (const auto& f : files) {
        const QString path = scratch.path(QString::fromUtf8(f.name));
        writeFile(path, f.bytes);
        SystemCommand md5sum;
        md5sum.program = QStringLiteral("md5sum");
        md5sum.arguments = {path};
        md5sum.timeoutMs = 20'000;
        const CommandResult result = runCommand(md5sum);
        ASSERT_TRUE(result.succeeded()) << result.failureText().toStdString();
        // md5sum prints 32 digits and then the path, so the cut leaves the digest alone.
        EXPECT_EQ(fileMd5(path), QString::fromLatin1(result.output.left(32))) << f.name;
    }
}

} // namespace
} // namespace zentrova::test
