#include "weighing/StoredWeighings.h"

#include "shell/OrderlyExit.h"
#include "store/StandardTypes.h"
#include "ui/EditableGrid.h"
#include "ui/QtMessageService.h"
#include "ui/SavedNote.h"
#include "weighing/SheetFill.h"
#include "weighing/form/TFormPesee.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using namespace zentrova;

namespace {

using Kind = test::MessageRecorder::Kind;

QString today() { return QDate::currentDate().toString("dd/MM/yyyy"); }

// The sheet of a weighing of aircraft 1 with the Diamond DA40 type, opened
// as the aircraft register opens it.
class SheetSaving : public test::StoredWeighings {
protected:
    void SetUp() override
    {
        StoredWeighings::SetUp();
        type = standardWeighingTypes(dm->ModeleDir).at(3);
        typeId = storeType(type);
    }

    // A new weighing as "+" makes it from the type.
    TPesee newWeighing()
    {
        bool trtok = false;
        const TTypePesee t = dm->GetTypePeseeById(typeId, 0, true, trtok);
        EXPECT_TRUE(trtok);
        TPesee p = dm->InitPesee();
        p.TYPEPESEE = t;
        p.PESEE_AVION_ID = "1";
        p.AVION_IMMAT = "F-GKEP";
        p.AVION_MTOW = "1200.00";
        p.PESEE_TYPEPESEE_ID = typeId;
        p.PESEE_BARCH = "N";
        p.PESEE_DATE = today();
        p.PESEE_LIB_NIVEAU = t.TYPEPESEE_LIB_NIVEAU;
        p.PESEE_LIB_REFERENCE = t.TYPEPESEE_LIB_REFERENCE;
        p.PESEE_ABS_MINI = t.TYPEPESEE_ABS_MINI;
        p.PESEE_ABS_MAXI = t.TYPEPESEE_ABS_MAXI;
        p.PESEE_ORD_MINI = t.TYPEPESEE_ORD_MINI;
        p.PESEE_ORD_MAXI = t.TYPEPESEE_ORD_MAXI;
        p.PESEE_NB_X_MINEUR = t.TYPEPESEE_NB_X_MINEUR;
        p.PESEE_NB_Y_MINEUR = t.TYPEPESEE_NB_Y_MINEUR;
        p.PESEE_GRID_EVELOP = t.TYPEPESEE_GRID_EVELOP;
        p.PESEE_VAL_VAR1 = t.TYPEPESEE_VAL_VAR1;
        p.PESEE_VAL_VAR2 = t.TYPEPESEE_VAL_VAR2;
        p.PESEE_VAL_VAR3 = t.TYPEPESEE_VAL_VAR3;
        return p;
    }

    // A weighing stored with its four grids, at "LFPN".
    QString storedWeighing(const QString& archived = "N")
    {
        TPesee p = weighingOfType(type, typeId);
        p.PESEE_LIEU = "LFPN";
        p.PESEE_BARCH = archived;
        GridModel scale = makeScaleGrid();
        for (auto [row, mass] : {std::pair{1, "300"}, {2, "300"}, {3, "100"}})
            scale.setText(1, row, mass);
        p.PESEE_GRID_PESEE = gridFile(scale, "scale.bin");
        p.PESEE_GRID_CORRECT = gridFile(makeCorrectionsGrid(), "corrections.bin");
        GridModel envelope = makeEnvelopeGrid();
        for (auto [x, y] : {std::pair{"2.40", "700"}, {"2.60", "700"}, {"2.60", "1200"}})
            test::appendEnvelopePoint(envelope, x, y);
        p.PESEE_GRID_EVELOP = gridFile(envelope, "envelope.bin");
        p.PESEE_GRID_EXEMPLE = gridFile(makeLoadingGrid(), "loading.bin");
        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        return p.PESEE_ID;
    }

    TPesee read(const QString& id)
    {
        bool trtok = false;
        const TPesee p = dm->GetPeseeById(id, 0, true, trtok);
        EXPECT_TRUE(trtok);
        return p;
    }

    void open(const TPesee& p)
    {
        dm->PeseeEncours = p;
        WeighingSheet s;
        fillSheet(s, p, QDate::currentDate());
        form = std::make_unique<TFormPesee>(*dm, std::move(s));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    static void typeText(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QStringList workingFiles() const { return QDir(dm->appworkdir).entryList(QDir::Files); }

    QString stored(const QString& column, const QString& id)
    {
        return scalarFromElsewhere("SELECT " + column + " FROM TBPESEE WHERE PESEE_ID = " + id).toString();
    }

    TTypePesee type;
    QString typeId;
    std::unique_ptr<TFormPesee> form;
};

} // namespace

TEST_F(SheetSaving, ADateThatIsNoDayUpToTodayIsRefusedAndNothingWritten)
{
    open(newWeighing());
    const QString tomorrow = QDate::currentDate().addDays(1).toString("dd/MM/yyyy");
    for (const QString& date : {QString("31/02/2016"), tomorrow}) {
        SCOPED_TRACE(date.toStdString());
        typeText(form->MaskEditDate, date);
        form->Buttonsave->click();
        EXPECT_EQ(messages.texts(Kind::Warning), QStringList{"Date incorrecte."});
        EXPECT_EQ(countFromElsewhere("TBPESEE"), 0);
        EXPECT_EQ(workingFiles(), QStringList());
        messages.clear();
    }
    typeText(form->MaskEditDate, today());
    form->Buttonsave->click();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
}

TEST_F(SheetSaving, ANewWeighingIsInsertedOnceThenUpdatedWithTheSheetsDate)
{
    open(newWeighing());
    typeText(form->EditLieu, "LFPN");
    form->AdvStringGrid1->setCellText(1, 1, "310");
    form->AdvStringGrid1EditCellDone(1, 1);
    ASSERT_TRUE(form->ButtonsaveClick());
    const QString id = dm->PeseeEncours.PESEE_ID;
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
    EXPECT_EQ(stored("PESEE_DATE", id), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(stored("PESEE_LIEU", id), "LFPN");
    EXPECT_DOUBLE_EQ(stored("PESEE_MASSE", id).toDouble(), 310);
    // the grids went in through their working files in this run's folder
    EXPECT_EQ(dm->PeseeEncours.PESEE_GRID_PESEE, dm->appworkdir + "pese_tmp.bin");
    EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_GRID_PESEE IS NOT NULL AND PESEE_GRID_EXEMPLE IS NOT NULL"), 1);

    typeText(form->MaskEditDate, "01/03/2021");
    typeText(form->EditLieu, "LFPT");
    ASSERT_TRUE(form->ButtonsaveClick());
    EXPECT_EQ(dm->PeseeEncours.PESEE_ID, id);
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
    EXPECT_EQ(stored("PESEE_DATE", id), "2021-03-01");
    EXPECT_EQ(stored("PESEE_LIEU", id), "LFPT");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(form->isVisible()); // saving does not close
}

TEST_F(SheetSaving, TheLoadingSheetRowsFollowASuccessfulSaveOnly)
{
    storedWeighing(); // an earlier weighing the export could take
    open(newWeighing());
    typeText(form->EditLieu, QString(200, 'x')); // longer than the column
    EXPECT_FALSE(form->ButtonsaveClick());
    EXPECT_EQ(messages.texts(Kind::Information).size(), 1); // the store's own message
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
    EXPECT_EQ(countFromElsewhere("TBDEVISPIL"), 0);
    EXPECT_TRUE(dm->PeseeEncours.PESEE_ID.isEmpty());

    typeText(form->EditLieu, "LFPN");
    ASSERT_TRUE(form->ButtonsaveClick());
    const QString id = dm->PeseeEncours.PESEE_ID;
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 2);
    // the new weighing is the more recent one: the export's source
    EXPECT_GT(countFromElsewhere("TBDEVISPIL", "DEVIS_AVION_ID = 1"), 3);
    EXPECT_EQ(countFromElsewhere("TBDEVISPIL", "DEVIS_PESEE_ID <> " + id), 0);
}

TEST_F(SheetSaving, AnArchivedWeighingIsRefusedAndClosesWithoutAQuestion)
{
    const QString id = storedWeighing("Y");
    open(read(id));
    EXPECT_TRUE(form->CheckBoxArchive->isChecked());
    EXPECT_FALSE(form->MaskEditDate->isEnabled());
    typeText(form->EditLieu, "LFPT");
    form->Buttonsave->click();
    EXPECT_EQ(messages.texts(Kind::Warning),
              QStringList{"Cette pesée a été archivée : vous ne pouvez plus la modifier."});
    EXPECT_EQ(stored("PESEE_LIEU", id), "LFPN");
    EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_DMAJ IS NULL"), 1);

    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(messages.texts(Kind::QuestionYesNoCancel).isEmpty());
    EXPECT_EQ(workingFiles(), QStringList());
}

TEST_F(SheetSaving, TheTemplateButtonsWriteIntoTheStoredType)
{
    open(newWeighing());
    typeText(form->EditMiseaniveau, "Cale  de pente");
    typeText(form->EditLRef, "BDA emplanture");
    typeText(form->EditVar1, "0.99");
    form->BitBtnEnregEntete1->click();
    const QString where = "TYPEPESEE_ID = " + typeId;
    const auto typeValue = [&](const QString& column) {
        return scalarFromElsewhere("SELECT " + column + " FROM TBTYPEPESEE WHERE " + where);
    };
    EXPECT_EQ(typeValue("TYPEPESEE_LIB_NIVEAU").toString(), "Cale  de pente");
    EXPECT_EQ(typeValue("TYPEPESEE_LIB_REFERENCE").toString(), "BDA emplanture");
    EXPECT_DOUBLE_EQ(typeValue("TYPEPESEE_VAL_VAR1").toDouble(), 0.99);
    EXPECT_DOUBLE_EQ(typeValue("TYPEPESEE_VAL_VAR2").toDouble(), 2.735);
    EXPECT_EQ(typeValue("TYPEPESEE_LIB").toString(), "Diamond DA40");
    EXPECT_DOUBLE_EQ(typeValue("TYPEPESEE_ABS_MINI").toDouble(), 2.4);

    // An envelope point, a new lower bound, no mass maximum, 4 minors.
    form->ButtonAddPointClick();
    const int row = form->AdvStringGridEnveloppe->rowCount() - 1;
    form->AdvStringGridEnveloppe->setCellText(1, row, "2.45");
    form->AdvStringGridEnveloppe->setCellText(2, row, "800");
    form->ButtonValidClick();
    form->EditXmin->setText("2.35");
    form->EditYmax->clear();
    form->SpinEditXMineur->setValue(4);
    form->BitBtnEnregGraphModele->click();
    EXPECT_DOUBLE_EQ(typeValue("TYPEPESEE_ABS_MINI").toDouble(), 2.35);
    EXPECT_DOUBLE_EQ(typeValue("TYPEPESEE_ABS_MAXI").toDouble(), 2.6);
    EXPECT_DOUBLE_EQ(typeValue("TYPEPESEE_ORD_MAXI").toDouble(), 1200); // kept
    EXPECT_EQ(typeValue("TYPEPESEE_NB_X_MINEUR").toInt(), 4);
    EXPECT_EQ(typeValue("TYPEPESEE_LIB_NIVEAU").toString(), "Cale  de pente");
    // The type had no envelope: it gets one in the data folder.
    const QString file = dm->ApplicationDataDir + "/enveloppe_" + typeId + ".bin";
    EXPECT_EQ(test::readFile(file), SaveToBinStream(form->AdvStringGridEnveloppe->grid()));
    EXPECT_EQ(typeValue("TYPEPESEE_GRID_EVELOP").toByteArray(), test::readFile(file));

    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 0); // the weighing itself is not saved
}

TEST_F(SheetSaving, ClosingAfterEditsAsksWhetherToSave)
{
    const QString id = storedWeighing();
    const struct {
        const char* what;
        Answer answer;
        const char* date;
        std::function<void(TFormPesee&)> close;
        bool closes;
        const char* place; // stored afterwards
        QStringList warnings;
    } cases[] = {
        {"Non", Answer::No, nullptr, [](TFormPesee& f) { f.close(); }, true, "LFPN", {}},
        {"Non, by Escape",
         Answer::No,
         nullptr,
         [](TFormPesee& f) { QTest::keyClick(&f, Qt::Key_Escape); },
         true,
         "LFPN",
         {}},
        {"Annuler", Answer::Cancel, nullptr, [](TFormPesee& f) { f.close(); }, false, "LFPN", {}},
        {"Oui", Answer::Yes, nullptr, [](TFormPesee& f) { f.close(); }, true, "LFPT", {}},
        {"Oui, the save refused",
         Answer::Yes,
         "31/02/2016",
         [](TFormPesee& f) { f.close(); },
         false,
         "LFPN",
         {"Date incorrecte."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        admin({"UPDATE TBPESEE SET PESEE_LIEU = 'LFPN' WHERE PESEE_ID = " + id});
        open(read(id));
        const QStringList opened = workingFiles();
        ASSERT_EQ(opened.size(), 4);
        typeText(form->EditLieu, "LFPT");
        if (c.date)
            typeText(form->MaskEditDate, c.date);
        messages.clear();
        messages.choices = {c.answer};

        c.close(*form);
        EXPECT_EQ(messages.texts(Kind::QuestionYesNoCancel),
                  QStringList{"Enregistrer les modifications de cette pesée ?"});
        EXPECT_EQ(messages.texts(Kind::Warning), c.warnings);
        EXPECT_EQ(form->isVisible(), !c.closes);
        EXPECT_EQ(stored("PESEE_LIEU", id), c.place);
        EXPECT_EQ(workingFiles(), c.closes ? QStringList() : opened);
        form.reset();
        EXPECT_EQ(workingFiles(), QStringList()); // freed by its opener
    }
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
}

TEST_F(SheetSaving, NoQuestionWhileNothingIsLeftToSave)
{
    const QString id = storedWeighing();
    const struct {
        const char* what;
        bool storedWeighing;
        std::function<void(TFormPesee&)> edit;
        bool asks;
    } cases[] = {
        {"a stored weighing untouched", true, [](TFormPesee&) {}, false},
        {"a stored weighing recomputed", true, [](TFormPesee& f) { f.ButtonGraphClick(); }, false},
        {"a place typed and typed back", true,
         [](TFormPesee& f) {
             typeText(f.EditLieu, "LFPT");
             typeText(f.EditLieu, "LFPN");
         },
         false},
        {"a place typed and saved", true,
         [](TFormPesee& f) {
             typeText(f.EditLieu, "LFPN ");
             f.ButtonsaveClick();
         },
         false},
        {"a new weighing untouched", false, [](TFormPesee&) {}, false},
        {"a new weighing with a scale reading", false,
         [](TFormPesee& f) {
             f.AdvStringGrid1->setCellText(1, 2, "305");
             f.AdvStringGrid1EditCellDone(1, 2);
         },
         true},
        {"a new weighing with a minor count", false, [](TFormPesee& f) { f.SpinEditYMineur->setValue(3); }, true},
        {"an inventory kept by its dialog", true,
         [this](TFormPesee&) {
             dm->PeseeEncours.PESEE_GRID_INVENTAIRE = dm->appworkdir + "inventaire_tmp.bin";
             test::writeFile(dm->PeseeEncours.PESEE_GRID_INVENTAIRE, SaveToBinStream(GridModel(5, 30)));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.storedWeighing ? read(id) : newWeighing());
        c.edit(*form);
        messages.clear();
        messages.choices = {Answer::No};
        form->close();
        EXPECT_EQ(messages.texts(Kind::QuestionYesNoCancel).size(), c.asks ? 1 : 0);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(workingFiles(), QStringList());
        form.reset();
    }
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
}

// The session ends the run (SIGTERM) while the sheet is open, with the
// question up or not: nothing is saved, whatever the boxes return, the
// working files go with the sheet and the run still ends.
TEST_F(SheetSaving, AStopWhileTheSheetIsOpenWritesNothingAndTheRunEnds)
{
    const QString id = storedWeighing();
    for (const bool withQuestion : {false, true}) {
        SCOPED_TRACE(withQuestion ? "question up" : "no question");
        open(read(id));
        typeText(form->EditLieu, "LFPT");
        QtMessageService screen;
        setMessageService(&screen);
        auto orderly = std::make_unique<OrderlyExit>(*dm);
        QString asked;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!withQuestion) {
                if (QApplication::activeModalWidget() != form.get())
                    return;
            } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = box->text();
            } else {
                if (QApplication::activeModalWidget() == form.get())
                    QTimer::singleShot(0, form.get(), [&] { form->close(); });
                return;
            }
            poll.stop();
            std::raise(SIGTERM);
        });
        // A stop that never comes fails the test instead of hanging it.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        guard.start(60000);
        bool returned = false;
        // Shown modally, as its opener shows it.
        form->hide();
        QTimer::singleShot(0, [&] {
            poll.start(20);
            form->exec();
            returned = true;
        });
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(returned);
        EXPECT_TRUE(orderly->requested());
        EXPECT_EQ(asked, withQuestion ? "Enregistrer les modifications de cette pesée ?" : "");
        form.reset();
        orderly.reset();
        setMessageService(&messages);
        EXPECT_EQ(workingFiles(), QStringList());
        EXPECT_EQ(stored("PESEE_LIEU", id), "LFPN");
        EXPECT_EQ(countFromElsewhere("TBPESEE", "PESEE_DMAJ IS NULL"), 1);
        // the stop detached the database: log in again for the next round
        ASSERT_EQ(test::logInAsAdmin(*dm, db), QString());
    }
}

TEST_F(SheetSaving, ASavedWeighingSaysSoUntilTheNextChange)
{
    const QString id = storedWeighing();
    open(read(id));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    SavedNote* note = form->LabelEnregistre;
    note->setClock([] { return QTime(9, 5); });
    EXPECT_TRUE(note->text().isEmpty());
    const auto typeHere = [](const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); };
    const auto pressHere = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    };
    const auto save = [&] {
        QTest::mouseClick(form->Buttonsave, Qt::LeftButton);
        return note->text();
    };

    typeText(form->EditLieu, "LFPT");
    EXPECT_EQ(save(), "Pesée enregistrée à 09:05");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(stored("PESEE_LIEU", id), "LFPT");
    // Recomputing and going from box to box change nothing.
    form->ButtonGraph->click();
    form->EditVar1->setFocus();
    pressHere(Qt::Key_Tab);
    pressHere(Qt::Key_Tab);
    EXPECT_EQ(note->text(), "Pesée enregistrée à 09:05");

    const struct Case {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"a key in a box",
         [&] {
             form->EditLieu->setFocus();
             typeHere("X");
         }},
        {"a key in a reading",
         [&] {
             form->AdvStringGrid1->setFocus();
             form->AdvStringGrid1->setCurrentCell(1, 1);
             typeHere("3");
             pressHere(Qt::Key_Escape);
         }},
        {"a minor count stepped",
         [&] {
             form->SpinEditXMineur->setFocus();
             pressHere(Qt::Key_Up);
         }},
        {"a loading line added", [&] { form->ButtonAddDevis->click(); }},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(save(), "Pesée enregistrée à 09:05") << messages.texts().join('|').toStdString();
        c.change();
        EXPECT_TRUE(note->text().isEmpty());
    }

    // A refused save says nothing and takes back what an earlier one said.
    ASSERT_FALSE(save().isEmpty());
    form->MaskEditDate->setText("31/02/2016"); // not typed: the note stays until the save
    messages.clear();
    EXPECT_TRUE(save().isEmpty());
    EXPECT_EQ(messages.texts(Kind::Warning), QStringList{"Date incorrecte."});
}

TEST_F(SheetSaving, ASaveOverAnotherWorkstationsChangeAsksFirst)
{
    const QString changedElsewhere =
        "Cette pesée a été modifiée sur un autre poste depuis son ouverture. Enregistrer quand même ?";
    const QString id = storedWeighing();
    open(read(id));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // Meanwhile, on another workstation, the same weighing is saved with
    // another place.
    const std::unique_ptr<TDataModule1> elsewhere = anotherWorkstation();
    bool trtok = false;
    TPesee theirs = elsewhere->GetPeseeById(id, 0, true, trtok);
    ASSERT_TRUE(trtok);
    theirs.PESEE_LIEU = "LFOB";
    ASSERT_TRUE(elsewhere->UpdatePeseeById(theirs, "update"));

    typeText(form->EditLieu, "LFPT");
    const auto save = [&](bool answer) {
        messages.clear();
        messages.answers = {answer};
        QTest::mouseClick(form->Buttonsave, Qt::LeftButton);
        return messages.texts(Kind::Question);
    };
    EXPECT_EQ(save(false), QStringList{changedElsewhere});
    EXPECT_EQ(stored("PESEE_LIEU", id), "LFOB");
    EXPECT_TRUE(form->LabelEnregistre->text().isEmpty());

    EXPECT_EQ(save(true), QStringList{changedElsewhere});
    EXPECT_EQ(stored("PESEE_LIEU", id), "LFPT");
    EXPECT_TRUE(form->LabelEnregistre->text().startsWith("Pesée enregistrée"));

    // What it wrote is now what the sheet compares with.
    typeText(form->EditLieu, "LFRN");
    EXPECT_EQ(save(false), QStringList());
    EXPECT_EQ(stored("PESEE_LIEU", id), "LFRN");
    EXPECT_EQ(countFromElsewhere("TBPESEE"), 1);
}
