/*
 * Starts programs through Lancer_Exec for an invoking user and checks both outcomes: the uid and
 * arguments the program really got, or the message returned when it cannot start. SetUp makes a
 * test account with a home under a scratch root and builds the InvokingUser from it. A recording
 * stub stands in for the program and leaves a record for the tests to read.
 */
#include "fetchnew/ProgramStart.h"

#include "TestAccount.h"
#include "support/RecordingStub.h"
#include "support/ScratchFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zentrova {
namespace {

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(account.ok()) << account.error().toStdString();
        root.makeHome(account);
        user = InvokingUser::fromUid(account.uid(), SystemPaths(root.path()));
        ASSERT_TRUE(QDir().mkpath(root.path("/opt/zentrova2")));
    }
    test::TestAccount account;
    test::ScratchRoot root;
    InvokingUser user;
};

TEST_F(ProgramStartTest, TheProgramRunsAsTheUserNeverAsRoot)
{
    const QString program = root.path("/opt/zentrova2/zentrova2");
    test::writeRecordingStub(program);
    // Room for the record the stub leaves beside itself, as the user.
    ::chmod(QFile::encodeName(root.path("/opt/zentrova2")).constData(), 01777);
    EXPECT_EQ(Lancer_Exec(program, {"a b", "--x"}, user), "");
    const auto record = test::waitStubRecord(program);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->uid, QString::number(account.uid()));
    // The argument with a space must arrive as one item, not split in two.
    EXPECT_EQ(record->arguments, (QStringList{"a b", "--x"}));
}

TEST_F(ProgramStartTest, WhatCannotBeStartedIsToldWithItsReason)
{
    const QString folder = root.path("/opt/zentrova2");
    const QString rootOnly = folder + "/root-only";
    test::writeRecordingStub(rootOnly);
    ::chmod(QFile::encodeName(rootOnly).constData(), 0700);
    const QString plain = folder + "/notes.txt";
    test::writeFile(plain, "text\n");
    struct Case {
        QString file;
        QString message;
    };
    // An absent file gives an empty message, unlike the other rows; a folder gets its own text
    // instead of the one for refused access.
    const QList<Case> cases = {
        {folder + "/absent", ""},
        {rootOnly, "Impossible de lancer " + rootOnly + "\rwindows a refusé l'accès à ce fichier"},
        {plain, "Impossible de lancer " + plain + "\rwindows a refusé l'accès à ce fichier"},
        {folder, "Impossible de lancer " + folder + "\rpas d'application Win-32 valide pour ouvrir ce fichier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(Lancer_Exec(c.file, {}, user), c.message);
    }
    // The refusal message alone would not prove that the program stayed unstarted; the missing
    // record does.
    EXPECT_FALSE(test::waitStubRecord(rootOnly, 300));
}

} // namespace
} // namespace zentrova
