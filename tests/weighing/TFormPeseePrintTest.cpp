/*
 * Prints the weighing sheet to PDF and checks the file, the messages and what the PDF reader was
 * asked to open. A test stores the scale's parameters with scale(), builds a weighing with its
 * grid files, picture and inventory in weighing(), may damage some of these, and then open() makes
 * it the current weighing and shows the sheet on it. Printing leaves a PDF named after the
 * registration in dm->appbindir, which the tests read back as text page by page. A script placed
 * first on PATH stands in for the reader and logs its argument.
 */
#include "weighing/StoredWeighings.h"

#include "report/ReportPainter.h"
#include "store/StandardTypes.h"
#include "store/grid/GridFile.h"
#include "support/Keyboard.h"
#include "support/PdfTools.h"
#include "weighing/InventoryGrid.h"
#include "weighing/SheetFill.h"
#include "weighing/form/TFormInventaire.h"
#include "weighing/form/TFormPesee.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zentrova;

namespace {

using Kind = test::MessageRecorder::Kind;

// "Imprimer" on the sheet of a stored weighing of F-GKEP, with the desktop's
// PDF reader stood in for by a script that notes what it was asked to open
// and answers as xdg-open does.
class SheetPrinting : public test::StoredWeighings {
protected:
    void SetUp() override
    {
        StoredWeighings::SetUp();
        type = standardWeighingTypes(dm->ModeleDir).at(3);
        // storeType takes its argument by value, so type keeps the file names that the stored row
        // goes without.
        typeId = storeType(type);
        // Saved before reader() changes it, since reader() builds the new PATH from this copy and
        // TearDown restores it.
        savedPath = qgetenv("PATH");
        reader(0);
    }

    void TearDown() override
    {
        // The form was built on *dm, so it has to go before the base fixture is torn down.
        form.reset();
        // PATH belongs to the whole process and would carry over to tests run after this one.
        qputenv("PATH", savedPath);
        StoredWeighings::TearDown();
    }

    // The reader's answer: 0 opened, 3 no program for PDF files.
    void reader(int exitCode)
    {
        const QString folder = scratch.path("reader");
        QDir().mkpath(folder);
        const QString script = folder + "/xdg-open";
        // The script adds its first argument as a line to the log, then exits with the code given.
        // The doubled backslash leaves the line end for the shell's printf to make.
        test::writeFile(script, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexit %2\n")
                                    .arg(openedLog(), QString::number(exitCode))
                                    .toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Ahead of the system's folders, so this xdg-open is found first. Starting from savedPath,
        // a second call does not add the folder twice.
        qputenv("PATH", (folder + ":" + QString::fromLocal8Bit(savedPath)).toLocal8Bit());
    }

    QString openedLog() const { return scratch.path("opened.log"); }
    QStringList opened() const
    {
        return QString::fromUtf8(test::readFile(openedLog())).split('\n', Qt::SkipEmptyParts);
    }

    // A computed weighing at "LFPN" with an envelope, the type's picture
    // (800 x 600) and an inventory working file.
    TPesee weighing(const QString& registration = "F-GKEP")
    {
        TPesee p = weighingOfType(type, typeId);
        p.PESEE_LIEU = "LFPN";
        GridModel scale = makeScaleGrid();
        // 300 + 300 + 100 is the 700.00 given as PESEE_MASSE below.
        for (auto [row, mass] : {std::pair{1, "300"}, {2, "300"}, {3, "100"}}) {
            scale.setText(1, row, mass);
            scale.setText(3, row, mass); // as saved: computed net masses
        }
        p.PESEE_GRID_PESEE = gridFile(scale, "scale.bin");
        p.PESEE_MASSE = "700.00";
        GridModel envelope = makeEnvelopeGrid();
        for (auto [x, y] : {std::pair{"2.40", "700"}, {"2.60", "700"}, {"2.60", "1200"}})
            test::appendEnvelopePoint(envelope, x, y);
        p.PESEE_GRID_EVELOP = gridFile(envelope, "envelope.bin");
        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        bool trtok = false;
        // Read back so that the sheet gets the weighing as the database returns it. The
        // registration, picture name and inventory name set after this are in p alone, not in the
        // database.
        p = dm->GetPeseeById(p.PESEE_ID, 0, true, trtok);
        EXPECT_TRUE(trtok);
        p.AVION_IMMAT = registration;
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        p.TYPEPESEE.TYPEPESEE_IMAGE_FILENAME = scratch.path("da40.jpg");
        EXPECT_TRUE(picture.save(p.TYPEPESEE.TYPEPESEE_IMAGE_FILENAME, "JPEG"));
        InventoryGrid inventory;
        inventory.AdvStringGridInventaire.setText(1, 4, "Varta 12V");
        p.PESEE_GRID_INVENTAIRE = dm->appworkdir + "inventaire_tmp.bin";
        EXPECT_TRUE(SaveToBinFile(inventory.AdvStringGridInventaire, p.PESEE_GRID_INVENTAIRE));
        return p;
    }

    void open(const TPesee& p)
    {
        // Set before the form is built, since the form works on the module's current weighing.
        dm->PeseeEncours = p;
        WeighingSheet s;
        fillSheet(s, p, QDate::currentDate());
        form = std::make_unique<TFormPesee>(*dm, std::move(s));
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The name and serial number come back as text on the report's first page. Without an argument
    // no logo file is named.
    void scale(const QString& logo = {})
    {
        TParam param;
        param.BAL_TYPE = "Balance plateaux AeroPes 3";
        param.BAL_SN = "SN-48213";
        param.BAL_DER_ETAL = "15/03/2026";
        param.LOGO_FILENAME = logo;
        ASSERT_TRUE(dm->UpdateParam(param, true)) << param.MSG.toStdString();
    }

    TTypePesee type;
    QString typeId;
    QByteArray savedPath;
    std::unique_ptr<TFormPesee> form;
};

} // namespace

TEST_F(SheetPrinting, ImprimerWritesTheReportOfTheSheetAsShownAndOpensIt)
{
    const QString logo = scratch.path("logo.jpg");
    QImage(115, 100, QImage::Format_RGB32).save(logo, "JPEG");
    scale(logo);
    const TPesee p = weighing();
    // The type list's own thumbnail, smaller, in the shared image folder.
    const QString listThumbnail = dm->appimagedir + "typ_pesee_" + typeId + "_thumb.jpg";
    test::writeFile(listThumbnail, "the list's copy");
    open(p);
    ASSERT_TRUE(form->ButtonImp->isEnabled());
    form->EditLieu->setText("Lognes"); // typed, not saved

    QTest::mouseClick(form->ButtonImp, Qt::LeftButton);

    const QString pdf = dm->appbindir + "F-GKEP.pdf";
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(opened(), QStringList{pdf});
    // The streamed text is evaluated when the check fails, so first() is not called on an empty
    // list.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.first().text.toStdString();
    EXPECT_EQ(test::pdfPageCount(pdf), 2);
    const QString one = test::pdfText(pdf, 1).simplified();
    // simplified() turned runs of blanks and line ends into single spaces, so a label and its
    // value from neighbouring cells can be matched as one text.
    for (const char* expected : {"F-GKEP", "Lognes", "Balance plateaux AeroPes 3", "SN-48213",
                                 "Etalonnée le 15/03/2026", "Roue G 300.00", "Masse mesurée M (kg) 700.00"})
        EXPECT_TRUE(one.contains(QString::fromUtf8(expected))) << expected << "\n" << one.toStdString();
    EXPECT_FALSE(one.contains("Grilles illisibles"));
    EXPECT_TRUE(test::pdfText(pdf, 2).simplified().contains("Batterie Varta 12V"));

    // The logo and the type's picture, reduced to its frame on this run's
    // own copy; the list's copy is left alone.
    const QString images = test::poppler("pdfimages", {"-list", pdf});
    // pdfimages prints two heading lines and then one line per image, here the logo and the
    // picture.
    EXPECT_EQ(images.split('\n', Qt::SkipEmptyParts).size(), 2 + 2) << images.toStdString();
    const QImage reduced(dm->appworkdir + "typ_pesee_" + typeId + "_thumb.jpg");
    EXPECT_EQ(reduced.width(), reportPictureWidthPixels());
    // Adding 400, half of 800, rounds the height to the nearest pixel: a width of 401 would give
    // 300.75 and so 301.
    EXPECT_EQ(reduced.height(), (600 * reportPictureWidthPixels() + 400) / 800);
    EXPECT_EQ(test::readFile(listThumbnail), "the list's copy");
}

TEST_F(SheetPrinting, PrintingAgainReplacesTheFileOfTheRegistration)
{
    scale();
    open(weighing());
    QTest::mouseClick(form->ButtonImp, Qt::LeftButton);
    form->EditLieu->setText("Toussus-le-Noble");
    QTest::mouseClick(form->ButtonImp, Qt::LeftButton);
    const QString pdf = dm->appbindir + "F-GKEP.pdf";
    const QString text = test::pdfText(pdf, 1);
    EXPECT_TRUE(text.contains("Toussus-le-Noble"));
    // The first run printed LFPN, the place of the weighing; its absence shows that the file was
    // replaced and not added to.
    EXPECT_FALSE(text.contains("LFPN"));
    EXPECT_EQ(opened(), (QStringList{pdf, pdf}));
}

TEST_F(SheetPrinting, PrintingAgainReducesThePictureAgainOnlyWhenItChanged)
{
    scale();
    const TPesee p = weighing();
    open(p);
    const QString reduced = dm->appworkdir + "typ_pesee_" + typeId + "_thumb.jpg";
    // The picture would look the same after a needless second reduction. A file written again
    // shows by another inode or a later modification time, so both are compared, the time down to
    // the nanosecond.
    const auto identity = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(reduced).constData(), &st), 0);
        return std::tuple{st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    };
    QTest::mouseClick(form->ButtonImp, Qt::LeftButton);
    const auto first = identity();
    QTest::mouseClick(form->ButtonImp, Qt::LeftButton);
    EXPECT_EQ(identity(), first);

    // The same file name, another picture: upright now.
    QImage upright(1000, 2000, QImage::Format_RGB32);
    upright.fill(Qt::darkRed);
    ASSERT_TRUE(upright.save(p.TYPEPESEE.TYPEPESEE_IMAGE_FILENAME, "JPEG"));
    QTest::mouseClick(form->ButtonImp, Qt::LeftButton);
    const QImage again(reduced);
    EXPECT_EQ(again.width(), reportPictureWidthPixels());
    // 1000 x 2000 makes the height twice the width; the earlier 800 x 600 picture would have left
    // it at three quarters.
    EXPECT_EQ(again.height(), 2 * reportPictureWidthPixels());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SheetPrinting, FailuresAreToldAndNothingElseIsDone)
{
    scale();
    const QString pdf = dm->appbindir + "F-GKEP.pdf";

    // A folder in the report's place is no old report: it stays, with what
    // it holds.
    QDir().mkpath(pdf + "/held");
    open(weighing());
    form->ButtonImpClick();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, Kind::Plain);
    EXPECT_EQ(messages.shown[0].text, "Impossible d'écrire le fichier " + pdf + " : c'est un dossier");
    EXPECT_TRUE(opened().isEmpty());
    EXPECT_TRUE(QFileInfo(pdf + "/held").isDir());
    // Out of the way again, or the next part would stop at the folder before reaching the reader.
    QDir(pdf).removeRecursively();

    // No program opens PDF files: the file is written all the same.
    messages.shown.clear();
    reader(3);
    form->ButtonImpClick();
    EXPECT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Impossible de lancer " + pdf + "\rassociation non trouvée");
}

// The sheet told which grids could not be read when it opened; they show
// as empty ones, and the report says so where it is read first.
TEST_F(SheetPrinting, GridsThatCouldNotBeReadAreNamedOnTheReport)
{
    scale();
    TPesee p = weighing();
    // Done after weighing() has read the weighing back and before open(), as the sheet reads its
    // grids when it opens.
    test::writeFile(p.PESEE_GRID_EVELOP, "TPF0 cut short");
    p.PESEE_GRID_CORRECT = dm->appworkdir + "correct_cut.bin";
    test::writeFile(p.PESEE_GRID_CORRECT, "not a grid");
    open(p);
    form->ButtonImpClick();
    const QString pdf = dm->appbindir + "F-GKEP.pdf";
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(test::pdfText(pdf, 1).simplified().contains("Grilles illisibles : Corrections, Limites de centrage"))
        << test::pdfText(pdf, 1).toStdString();
}

TEST_F(SheetPrinting, AnInventoryFileThatCannotBeReadIsToldAndLeftOut)
{
    scale();
    TPesee p = weighing();
    // The file is there under its right name; it is the content that fails, and the report is
    // still made.
    test::writeFile(p.PESEE_GRID_INVENTAIRE, "not a grid");
    open(p);
    form->ButtonImpClick();
    const QString pdf = dm->appbindir + "F-GKEP.pdf";
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, Kind::Warning);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Inventaire illisible, non imprimé : "))
        << messages.shown[0].text.toStdString();
    const QString two = test::pdfText(pdf, 2);
    // Page 2 keeps its title while the table's own heading is gone, and the report is opened all
    // the same.
    EXPECT_TRUE(two.contains("INVENTAIRE"));
    EXPECT_FALSE(two.contains("Equipement"));
    EXPECT_EQ(opened(), QStringList{pdf});
}

// The inventory typed with the keyboard's comma: the unit mass and moment
// are the numbers typed, and the totals shown, kept in the working file and
// printed are those of the rows, a refused cell included.
TEST_F(SheetPrinting, AnInventoryTypedWithCommasPrintsTotalsThatAgreeWithItsRows)
{
    scale();
    open(weighing());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const auto footer = [](const EditableGrid* grid) {
        const int r = grid->rowCount() - 1;
        return QStringList{grid->cellText(3, r), grid->cellText(4, r)};
    };
    QStringList row, refusedRow, afterRefusal, typed;
    // Queued before the click, which returns once the dialog is closed. That also keeps the locals
    // captured by reference alive while this runs.
    QTimer::singleShot(0, [&] {
        TFormInventaire* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TFormInventaire*>(w); d && d->isVisible())
                dialog = d;
        ASSERT_TRUE(dialog);
        EditableGrid* grid = dialog->AdvStringGridInventaire;
        test::typeIntoCell(grid, 2, 4, "2");
        test::typeIntoCell(grid, 3, 4, "3,5");
        test::typeIntoCell(grid, 4, 4, "-");
        // With the moment refused the line counts as 2 x 3.50 and 2 x 0.00, so the totals are 7.00
        // and 0.00.
        refusedRow = {grid->cellText(3, 4), grid->cellText(4, 4)};
        afterRefusal = footer(grid);
        test::typeIntoCell(grid, 4, 4, "-1,2", Qt::Key_Return);
        row = {grid->cellText(2, 4), grid->cellText(3, 4), grid->cellText(4, 4)};
        typed = footer(grid);
        dialog->close();
    });
    QTest::mouseClick(form->ButtonInventaire, Qt::LeftButton);

    EXPECT_EQ(messages.texts(), QStringList{"Moment incorrect"});
    EXPECT_EQ(refusedRow, (QStringList{"3.50", "0.00"}));
    EXPECT_EQ(afterRefusal, (QStringList{"7.00", "0.00"}));
    EXPECT_EQ(row, (QStringList{"2", "3.50", "-1.20"}));
    EXPECT_EQ(typed, (QStringList{"7.00", "-2.40"}));
    GridModel kept;
    ASSERT_TRUE(LoadFromBinFile(kept, dm->PeseeEncours.PESEE_GRID_INVENTAIRE));
    const int footerRow = kept.rowCount() - 1;
    // The totals are saved in the file too, and must equal those that were on screen.
    EXPECT_EQ((QStringList{kept.text(3, footerRow), kept.text(4, footerRow)}), typed);

    messages.shown.clear();
    QTest::mouseClick(form->ButtonImp, Qt::LeftButton);
    const QString two = test::pdfText(dm->appbindir + "F-GKEP.pdf", 2).simplified();
    EXPECT_TRUE(two.contains("Batterie Varta 12V 2 3.50 -1.20")) << two.toStdString();
    EXPECT_TRUE(two.contains("Correction globale 7.00 -2.40")) << two.toStdString();
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(SheetPrinting, ARegistrationThatNamesAnotherFolderStaysInTheProgramFolder)
{
    scale();
    open(weighing("../../x"));
    form->ButtonImpClick();
    // The six dots and slashes of "../../" become underscores one for one and x stays, so the name
    // holds no path.
    const QString pdf = dm->appbindir + "______x.pdf";
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(opened(), QStringList{pdf});
    // Where the registration would have led, two folders up, nothing may appear.
    EXPECT_FALSE(QFile::exists(QDir(dm->appbindir).filePath("../../x.pdf")));
}
