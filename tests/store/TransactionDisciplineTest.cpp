/*
 * Checks how the data module opens, commits and rolls back its transaction around reads and
 * writes, and what it reports when one fails. Rows are written through runWrite or runRead and
 * then counted with countFromElsewhere, which shows what has been committed, while IBTransaction
 * tells whether work is still pending. Later tests use the same calls for generated identifiers,
 * blobs that travel through files, and text outside ASCII.
 */
#include "store/BlobFiles.h"
#include "store/TDataModule1.h"
#include "support/ConnectedModule.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace zentrova;
using test::MessageRecorder;

namespace {

// A data module logged in on a fresh embedded database.
class Connected : public test::ConnectedModule {
protected:
    // RETURNING makes the insert produce a row, so the same statement can go through runRead,
    // which may leave it uncommitted, or through runWrite with a callback that picks up the
    // identifier. The generator supplies a new AVION_ID for each run.
    SqlStatement insertAircraft(const QString& immat)
    {
        SqlStatement st;
        st << "INSERT INTO TBAVION (AVION_ID, AVION_IMMAT)"
           << "VALUES (gen_id(gen_idavion,1), " + st.lit(immat, Literal::String) + ")"
           << "RETURNING AVION_ID";
        return st;
    }
};

} // namespace

TEST_F(Connected, ReadWithoutNewTransactionLeavesItOpenAndANewOneCommitsIt)
{
    // Work made inside a transaction left open by a read...
    ASSERT_TRUE(dm->runRead(insertAircraft("F-OPEN"), false, ErrorForm::One, {}));
    EXPECT_TRUE(dm->IBTransaction.active());
    // The insert is still uncommitted, so the count from outside does not include it.
    EXPECT_EQ(countFromElsewhere("TBAVION"), 0);
    // ...is committed by the next read that asks for a new transaction.
    bool trtok = false;
    // trtok starts as false, so the true checked next must have been set by the call. The same
    // read then closes its own transaction, unlike the one above that was told not to start a new
    // one.
    const QStringList values = dm->GetDistinctValue("TBAVION", "AVION_IMMAT", true, trtok);
    EXPECT_TRUE(trtok);
    EXPECT_EQ(values, QStringList{"F-OPEN"});
    EXPECT_FALSE(dm->IBTransaction.active());
    EXPECT_EQ(countFromElsewhere("TBAVION"), 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(Connected, FailedReadRollsBackAndReportsInItsForm)
{
    ASSERT_TRUE(dm->runRead(insertAircraft("F-PEND"), false, ErrorForm::One, {}));
    bool trtok = true;
    // Passing false makes this read join the transaction that holds F-PEND, so its failure decides
    // the fate of that insert too.
    const QStringList values = dm->GetDistinctValue("TBAVION", "NO_SUCH_COLUMN", false, trtok);
    EXPECT_FALSE(trtok);
    EXPECT_TRUE(values.isEmpty());
    EXPECT_FALSE(dm->IBTransaction.active());
    EXPECT_EQ(countFromElsewhere("TBAVION"), 0); // the pending insert went with the rollback
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, MessageRecorder::Kind::Information);
    // The layout is form Five: the statement is named but the database's message is not.
    EXPECT_EQ(messages.shown[0].text, "Erreur dans select distinct NO_SUCH_COLUMN FROM TBAVION\r\n");
}

TEST_F(Connected, WriteIsAllOrNothing)
{
    // The first statement of the pair is valid and only the second fails, so a count of 0 proves
    // that the first was undone.
    SqlStatement broken{"UPDATE TBAVION SET AVION_NOPE = 1"};
    QString error;
    EXPECT_FALSE(dm->runWrite({insertAircraft("F-AAAA"), broken}, ErrorForm::Two, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(dm->IBTransaction.active());
    EXPECT_EQ(countFromElsewhere("TBAVION"), 0);
    ASSERT_EQ(messages.shown.size(), 1);
    // Only the failing statement is quoted, not the insert that ran before it. The error out
    // parameter holds the bare message, which form Two places between "Erreur " and the statement.
    EXPECT_TRUE(messages.shown[0].text.startsWith("Erreur " + error + "\rdans UPDATE TBAVION SET AVION_NOPE = 1"))
        << messages.shown[0].text.toStdString();

    EXPECT_TRUE(dm->runWrite({insertAircraft("F-BBBB"), insertAircraft("F-CCCC")}, ErrorForm::Two));
    EXPECT_EQ(countFromElsewhere("TBAVION"), 2);
}

TEST_F(Connected, MalformedNumberFailsTheOperationWithoutRunningIt)
{
    ASSERT_TRUE(dm->runWrite({insertAircraft("F-KEEP")}, ErrorForm::Two));
    SqlStatement st;
    // The text of this statement ends up as a valid update that would set AVION_MTOW to null in
    // each row. It is stopped because of the recorded literal error, and that error is what the
    // caller gets back.
    st << "UPDATE TBAVION SET AVION_MTOW = " + st.lit("0 WHERE 1=0; DELETE FROM TBAVION", Literal::Float);
    QString error;
    EXPECT_FALSE(dm->runWrite({st}, ErrorForm::Three, &error));
    EXPECT_EQ(error, "Valeur incorrecte pour le type float : 0 WHERE 1=0; DELETE FROM TBAVION");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Erreur\r" + error + "\rdans\rUPDATE TBAVION SET AVION_MTOW = null\r\n");
    EXPECT_EQ(countFromElsewhere("TBAVION"), 1);
    bool trtok = false;
    dm->GetDistinctValue("TBAVION", "AVION_MTOW", true, trtok);
    ASSERT_TRUE(trtok);
}

TEST_F(Connected, InsertReportsItsOwnIdentifierAcrossWorkstations)
{
    // The embedded engine serialises two modules of one process on the
    // same file just as the server does for two workstations.
    const std::unique_ptr<TDataModule1> other = anotherWorkstation();
    TDataModule1& second = *other;

    QSet<int> seen;
    // Two modules take turns for 25 rounds, giving 50 inserts. An identifier taken from the other
    // module's insert would show up as a duplicate in seen or as the wrong AVION_IMMAT when read
    // back.
    for (int round = 0; round < 25; ++round) {
        for (TDataModule1* m : {dm.get(), &second}) {
            const QString immat = QStringLiteral("F-%1%2").arg(m == dm.get() ? "A" : "B").arg(round);
            int id = 0;
            // The callback gets the query while its returned row can still be read. If there is no
            // row the id becomes -1, which the check below rejects.
            ASSERT_TRUE(m->runWrite({insertAircraft(immat)}, ErrorForm::Two, nullptr,
                                    [&](int, QSqlQuery& q) { id = q.next() ? q.value(0).toInt() : -1; }));
            ASSERT_GT(id, 0);
            EXPECT_FALSE(seen.contains(id));
            seen.insert(id);
            SqlStatement check;
            check << "SELECT AVION_IMMAT FROM TBAVION WHERE AVION_ID = " +
                         check.lit(QString::number(id), Literal::Integer);
            QString got;
            ASSERT_TRUE(m->runRead(check, true, ErrorForm::One, [&](QSqlQuery& q) {
                if (q.next())
                    got = q.value(0).toString();
            }));
            EXPECT_EQ(got, immat);
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(Connected, BlobParametersComeFromFilesAndColumnsGoBackToFiles)
{
    QByteArray picture(70000, '\0');
    // The pattern runs 0, 7, 14 and so on, wrapping at 256: i = 37 gives 259, stored as 3. Since 7
    // is odd, each byte value occurs, zero included, so handling the blob as text would damage it
    // visibly. 70000 bytes is also more than a 16-bit length can hold.
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char((i * 7) & 0xff);
    const QString in = dm->appimagedir + "in.jpg";
    test::writeFile(in, picture);

    SqlStatement write;
    write << "INSERT INTO TBTYPEPESEE (TYPEPESEE_ID, TYPEPESEE_IMAGE)"
          << "VALUES (1, :TYPEPESEE_IMAGE)";
    write.bindFile(":TYPEPESEE_IMAGE", in);
    ASSERT_TRUE(dm->runWrite({write}, ErrorForm::Three));

    SqlStatement missing;
    missing << "INSERT INTO TBTYPEPESEE (TYPEPESEE_ID, TYPEPESEE_IMAGE)"
            << "VALUES (2, :TYPEPESEE_IMAGE)";
    // A bound file that does not exist is no error: the insert succeeds and the column stays null,
    // as the second row read back below shows.
    missing.bindFile(":TYPEPESEE_IMAGE", dm->appimagedir + "absent.jpg");
    ASSERT_TRUE(dm->runWrite({missing}, ErrorForm::Three));

    const QString out = dm->appimagedir + "logo.jpg";
    // Old content is put at the target path so that a match with the picture can only come from
    // the column.
    test::writeFile(out, "stale");
    QStringList paths, unwritten;
    ASSERT_TRUE(dm->runRead(SqlStatement{"SELECT TYPEPESEE_IMAGE FROM TBTYPEPESEE ORDER BY TYPEPESEE_ID"}, true,
                            ErrorForm::Four, [&](QSqlQuery& q) {
                                while (q.next()) {
                                    // Both rows use the same path, so the file is removed before
                                    // each one and has to be compared inside the loop, before the
                                    // next row takes it away.
                                    removeWorkingFile(out);
                                    paths << blobToFile(q.value(0), out, unwritten);
                                    if (!paths.last().isEmpty()) {
                                        EXPECT_EQ(test::readFile(out), picture);
                                    }
                                }
                            }));
    EXPECT_EQ(paths, QStringList({out, QString()})); // the first has the picture, the second a null
    EXPECT_TRUE(unwritten.isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(Connected, TextTravelsAsUtf8)
{
    QString charset;
    // Asks the server which character set this connection really uses. CURRENT_CONNECTION selects
    // its own row in the monitoring table, and TRIM drops the padding of system names.
    ASSERT_TRUE(dm->runRead(SqlStatement{"SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM MON$ATTACHMENTS A",
                                         "JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID",
                                         "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"},
                            true, ErrorForm::One, [&](QSqlQuery& q) {
                                if (q.next())
                                    charset = q.value(0).toString();
                            }));
    EXPECT_EQ(charset, "UTF8");
    // Ω does not exist in Latin-1 and É takes two bytes in UTF-8, so a wrong conversion in either
    // direction changes the value.
    const QString immat = QString::fromUtf8("F-ÉCHO Ω");
    ASSERT_TRUE(dm->runWrite({insertAircraft(immat)}, ErrorForm::Two));
    bool trtok = false;
    EXPECT_EQ(dm->GetDistinctValue("TBAVION", "AVION_IMMAT", true, trtok), QStringList{immat});
}
