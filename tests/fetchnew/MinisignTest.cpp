/*
 * Checks the reading of minisign public keys, signatures and trusted comments, and the decision
 * whether a signature covers a given file. The fixture signs a scratch file with its own test
 * signer and parses the public key once in SetUp; its tests then sign the file and pass it to
 * checkUpdateSignature. The refusal table uses the French error text to tell one cause from
 * another. The parser tests need neither the fixture nor files and work on literal bytes.
 */
#include "fetchnew/Minisign.h"
#include "FtpTestServer.h"
#include "fetchnew/UpdateSignature.h"
#include "support/ScratchFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zentrova::test {
namespace {

class MinisignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(signer.ok()) << (signer.error()).toStdString();
        writeFile(file, "contenu signé\n");
        key = parseMinisignPublicKey(readFile(signer.publicKeyPath())).value;
        // A fatal failure here keeps the test body from running, so check() can dereference key
        // without testing it.
        ASSERT_TRUE(key);
    }

    QString check(const QByteArray& signature, std::optional<qint64> last = {}) const
    {
        return checkUpdateSignature(file, signature, *key, last).error;
    }

    Scratch scratch;
    // Members are built in declaration order: scratch must come first, since signer and file take
    // their paths from it.
    TestSigner signer{scratch.path(QStringLiteral("keys"))};
    QString file = scratch.path(QStringLiteral("zentrova2"));
    std::optional<MinisignPublicKey> key;
};

TEST_F(MinisignTest, AcceptsBothFormsOfTheTool)
{
    for (const bool legacy : {false, true}) {
        ASSERT_TRUE(signer.sign(file, 1'700'000'123, legacy));
        const QByteArray signature = readFile(file + QStringLiteral(".minisig"));
        // The last accepted date is one second below the signed one, 1'700'000'122 against
        // 1'700'000'123: the smallest step that still counts as newer.
        const SignatureCheck result = checkUpdateSignature(file, signature, *key, 1'700'000'122);
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.timestamp, 1'700'000'123);
        EXPECT_EQ(parseMinisignSignature(signature).value->prehashed, !legacy);
    }
}

TEST_F(MinisignTest, RefusesWhatThePublisherDidNotSign)
{
    ASSERT_TRUE(signer.sign(file, 1'700'000'500));
    const QByteArray good = readFile(file + QStringLiteral(".minisig"));
    QList<QByteArray> lines = good.split('\n');
    QByteArray otherComment = good;
    // Changes the date inside the trusted comment and keeps the length, so the signature stays
    // well formed and the refusal comes from that comment.
    otherComment.replace("timestamp:1700000500", "timestamp:1900000500");
    const struct {
        const char* name;
        QByteArray signature;
        std::optional<qint64> last;
        // A fragment of the expected message, so that a refusal for another cause does not pass.
        const char* why;
    } cases[] = {
        {"trusted comment changed", otherComment, {}, "commentaire de confiance"},
        {"same date as the installed one", good, 1'700'000'500, "plus ancienne"},
        {"older than the installed one", good, 1'800'000'000, "plus ancienne"},
        {"truncated", good.left(good.size() / 2), {}, "mal formé"},
        {"not base64", lines[0] + "\n!!!!\n" + lines[2] + "\n" + lines[3] + "\n", {}, "illisible"},
        {"empty", {}, {}, "mal formé"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(check(c.signature, c.last).contains(QString::fromUtf8(c.why)))
            << c.name << ": " << check(c.signature, c.last).toStdString();

    // The file changes after signing while the signature stays as it was, so the content is what
    // no longer matches.
    writeFile(file, "contenu changé\n");
    EXPECT_TRUE(check(good).contains(QStringLiteral("ne correspond pas"))) << check(good).toStdString();
}

TEST(MinisignParseTest, ReadsTimestampsOfTrustedComments)
{
    const struct {
        QByteArray comment;
        std::optional<qint64> timestamp;
    } cases[] = {
        {"timestamp:1700000000\tfile:zentrova2\thashed", 1'700'000'000},
        {"file:zentrova2\ttimestamp:42", 42},
        {"timestamp:", std::nullopt},
        {"timestamp:-5", std::nullopt},
        {"timestamp:12abc", std::nullopt},
        {"signé le 3 mars", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(minisignTimestamp(c.comment), c.timestamp) << c.comment.constData();
}

TEST(MinisignParseTest, RefusesMalformedKeys)
{
    const QByteArray good = "untrusted comment: minisign public key 0123\n"
                            "RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3\n";
    ASSERT_TRUE(parseMinisignPublicKey(good).value);
    // The second row has no key line at all, and the last one has a '*', which is outside the
    // base64 alphabet.
    const QByteArray bad[] = {
        "",
        "untrusted comment: only a comment\n",
        "untrusted comment: x\nRWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7\n",     // short
        "untrusted comment: x\nAAAf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3\n", // not "Ed"
        "untrusted comment: x\nRWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GF*3\n",
    };
    for (const QByteArray& text : bad)
        EXPECT_FALSE(parseMinisignPublicKey(text).value) << text.constData();
}

} // namespace
} // namespace zentrova::test
