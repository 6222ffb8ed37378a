#include "ToolRun.h"
#include "weighing/StoredWeighings.h"

#include "support/PdfTools.h"
#include "weighing/SheetGrids.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zentrova;

using test::ToolRun;

namespace {

// A stored weighing of F-GKEP and the scale parameters, printed by the tool
// once the test's own connection is closed; `change` alters the weighing
// before it is stored, `logo` is the scale parameters' logo file.
class ReportTool : public test::StoredWeighings {
protected:
    QString storeWeighing(const std::function<void(TPesee&)>& change = {}, const QString& logo = {})
    {
        TTypePesee t;
        t.TYPEPESEE_LIB = "Tricycle simple";
        t.TYPEPESEE_IDTYPETRAIN = "0";
        t.TYPEPESEE_FORMUL1 = "Dn=";
        t.TYPEPESEE_FORMUL2 = "Dl=";
        t.TYPEPESEE_FORMUL4 = "MO Vide=(Mn.Dn+Ml.Dl+Mr.Dr)";
        t.TYPEPESEE_FORMUL5 = "Dcg=MO vide / Masse à vide";
        t.TYPEPESEE_LEGABS = "Bras de levier (m)";
        t.TYPEPESEE_LEGORD = "Masse (kg)";
        TPesee p = weighingOfType(t, storeType(t));
        p.PESEE_VAL_VAR1 = "0.80";
        p.PESEE_VAL_VAR2 = "2.30";
        p.PESEE_LIEU = "Lognes";
        GridModel scale = makeScaleGrid();
        for (auto [row, mass] : {std::pair{1, "300"}, {2, "300"}, {3, "100"}}) {
            scale.setText(1, row, mass);
            scale.setText(3, row, mass);
        }
        p.PESEE_MASSE = "700.00";
        p.PESEE_GRID_PESEE = gridFile(scale, "scale.bin");
        if (change)
            change(p);
        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();

        TParam param;
        param.BAL_TYPE = "Balance plateaux AeroPes 3";
        param.BAL_SN = "SN-48213";
        param.LOGO_FILENAME = logo;
        EXPECT_TRUE(dm->UpdateParam(param, true));
        dm->closeConnection();
        return p.PESEE_ID;
    }
};

// What stands at a path, to tell whether a run changed it: its kind, and
// the bytes of a file, where a link leads and what stands there, the names
// in a folder.
QString standing(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "nothing";
    if (S_ISREG(st.st_mode))
        return "file " + QCryptographicHash::hash(test::readFile(path), QCryptographicHash::Sha1).toHex();
    if (S_ISLNK(st.st_mode))
        return "link to " + QFile::symLinkTarget(path) + ": " + standing(QFile::symLinkTarget(path));
    if (S_ISDIR(st.st_mode)) {
        QStringList entries;
        for (const QString& name :
             QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            entries << name + " (" + standing(path + "/" + name) + ")";
        return "folder [" + entries.join(", ") + "]";
    }
    return S_ISFIFO(st.st_mode) ? "pipe" : "other";
}

// A logo of noise: a small file that the PDF carries at a much larger size.
QString noisyLogo(const QString& file)
{
    QImage noise(2400, 2400, QImage::Format_RGB32);
    QRandomGenerator random(18);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xFF000000u);
    EXPECT_TRUE(noise.save(file, "JPEG", 20));
    return file;
}

} // namespace

TEST_F(ReportTool, ReportOfAStoredWeighingToTheNamedFileOrUnderItsRegistration)
{
    const QString id = storeWeighing();
    const QString out = scratch.path("out/F-GKEP report.pdf");
    QDir().mkpath(scratch.path("out"));

    const ToolRun named = test::runTool({"report", "--database", db, id, out});
    ASSERT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_EQ(named.out, out + "\n");
    EXPECT_EQ(test::pdfPageCount(out), 2);
    const QString one = test::pdfText(out, 1).simplified();
    for (const char* expected : {"F-GKEP", "Lognes", "03/04/2022", "Balance plateaux AeroPes 3", "Dn= 0.8000 m",
                                 "Dl= 2.3000 m", "Masse mesurée M (kg) 700.00"})
        EXPECT_TRUE(one.contains(QString::fromUtf8(expected))) << expected << "\n" << one.toStdString();
    EXPECT_FALSE(one.contains("Etalonnée"));
    EXPECT_TRUE(test::pdfText(out, 2).contains("INVENTAIRE"));

    // Without a file named, the user's bin folder, where the application
    // writes it, under the registration.
    const QString beside = scratch.path("home/.local/share/zentrova2/bin/F-GKEP.pdf");
    const ToolRun plain = test::runToolAtHome(scratch, {"report", "--database", db, id});
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.out, beside + "\n");
    EXPECT_TRUE(test::pdfText(beside, 1).contains("F-GKEP"));
}

TEST_F(ReportTool, AMissingWeighingIsOneLineAndExitOne)
{
    storeWeighing();
    const ToolRun run = test::runTool({"report", "--database", db, "999", scratch.path("x.pdf")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zentrova-tool: no weighing 999 in " + db + "\n");
    EXPECT_FALSE(QFile::exists(scratch.path("x.pdf")));
}

TEST_F(ReportTool, AFileThatCannotBeWrittenIsOneLineAndExitOne)
{
    const QString id = storeWeighing();
    const QString out = scratch.path("no such folder/x.pdf");
    const ToolRun run = test::runTool({"report", "--database", db, id, out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.startsWith("zentrova-tool: Impossible d'écrire le fichier " + out + " : "))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
}

// Whatever stands in the report's place, and whatever stops it being
// written whole, the tool says why in one line and exits 1; no part of a
// report is left, and what stood at the name and beside it stays as it was.
TEST_F(ReportTool, AReportThatCannotBeWrittenWholeLeavesEverythingAsItWas)
{
    const QString id = storeWeighing({}, noisyLogo(scratch.path("logo.jpg")));
    const QString out = scratch.path("out");
    const QString earlier = out + "/F-GKEP.pdf";
    ASSERT_TRUE(QDir().mkpath(out + "/folder.pdf/kept"));
    ASSERT_EQ(test::runTool({"report", "--database", db, id, earlier}).exitCode, 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(out + "/pipe.pdf").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(earlier, out + "/link.pdf"));
    // The embedded engine's lock table takes a megabyte of the limit, the
    // tool's copy of the logo less than the rest.
    const qint64 limitBlocks = 5 * 512 * 1024 / 512;
    ASSERT_GT(QFileInfo(earlier).size(), limitBlocks * 512);
    ASSERT_LT(QFileInfo(scratch.path("logo.jpg")).size(), limitBlocks * 512);
    // Root writes in any folder unless it gives up the right to; it keeps
    // the group of the embedded engine's lock files.
    QStringList withoutRights{"env"};
    if (::geteuid() == 0)
        withoutRights = QStringList{"setpriv", "--groups", ::getgrnam("firebird") ? "root,firebird" : "root"} +
                        QStringList{"--bounding-set", "-dac_override,-dac_read_search"} +
                        QStringList{"--inh-caps", "-dac_override,-dac_read_search", "--"};

    struct Case {
        const char* what;
        QString target;
        QStringList through;
        QString says;
        bool readOnlyFolder = false;
    };
    const QString cannotWrite = "Impossible d'écrire le fichier ";
    const Case cases[] = {
        {"a file size limit below the report's size",
         earlier,
         {"sh", "-c", QString("ulimit -f %1; exec \"$0\" \"$@\"").arg(limitBlocks)},
         cannotWrite + earlier + " : "},
        {"a pipe", out + "/pipe.pdf", {"env"}, cannotWrite + out + "/pipe.pdf : ce n'est pas un fichier ordinaire"},
        {"a folder", out + "/folder.pdf", {"env"}, cannotWrite + out + "/folder.pdf : c'est un dossier"},
        {"a link to the earlier report",
         out + "/link.pdf",
         {"env"},
         cannotWrite + out + "/link.pdf : c'est un lien symbolique"},
        {"a folder that may not be written", earlier, withoutRights,
         "Impossible de supprimer le fichier " + earlier + " Il est très certainement ouvert", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = standing(out);
        if (c.readOnlyFolder) {
            ASSERT_TRUE(QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner));
        }
        const ToolRun run = test::runToolThrough(c.through, {"report", "--database", db, id, c.target});
        if (c.readOnlyFolder)
            QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.startsWith("zentrova-tool: " + c.says)) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("lecteur") && !c.readOnlyFolder) << run.err.toStdString();
        EXPECT_EQ(standing(out), before);
    }
    EXPECT_EQ(test::pdfPageCount(earlier), 2);
}

// Stored grids no aircraft has: the report still comes out, showing what
// it can and saying what it left out.
TEST_F(ReportTool, HostileGridsStillGiveTheReport)
{
    GridModel envelope = makeEnvelopeGrid();
    for (int i = 0; i < 5000; ++i) {
        const double a = 2 * std::numbers::pi * i / 5000;
        test::appendEnvelopePoint(envelope, QString::number(1.5 + 1.5 * std::cos(a), 'f', 4),
                                  QString::number(700 + 400 * std::sin(a), 'f', 2));
    }
    QString label = QStringLiteral("Début de la correction ");
    while (label.size() < 10'000'000)
        label += QStringLiteral("sans fin ");
    GridModel corrections = makeCorrectionsGrid();
    corrections.insertRow(2);
    corrections.setText(0, 2, label);
    corrections.setText(1, 2, QStringLiteral("-1.00"));
    corrections.setText(2, 2, QStringLiteral("2.0000"));
    corrections.setText(3, 2, QStringLiteral("-2.00"));

    const QString id = storeWeighing([&](TPesee& p) {
        p.PESEE_GRID_EVELOP = gridFile(envelope, "envelope.bin");
        p.PESEE_GRID_CORRECT = gridFile(corrections, "corrections.bin");
    });
    const QString out = scratch.path("hostile.pdf");
    const ToolRun run = test::runTool({"report", "--database", db, id, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString warning = QStringLiteral("Enveloppe de 5000 points : seuls les 1000 premiers sont tracés");
    EXPECT_EQ(run.err, "zentrova-tool: " + warning + "\n");
    const QString one = test::pdfText(out, 1).simplified();
    EXPECT_TRUE(one.contains(warning)) << one.toStdString();
    EXPECT_TRUE(one.contains("Début de la correction sans fin")) << one.toStdString();
    EXPECT_TRUE(one.contains("Charge utile (kg): ")) << one.toStdString();
    EXPECT_LT(one.size(), 20000);
}

TEST(ReportToolUsage, WrongWordsAreAUsageError)
{
    const QStringList cases[] = {
        {"report"},
        {"report", "abc"},
        {"report", "1", "a.pdf", "b.pdf"},
        {"report", "--database"},
        {"report", "--format", "a4", "1"},
    };
    for (const QStringList& args : cases) {
        const ToolRun run = test::runTool(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.contains("usage: zentrova-tool report")) << run.err.toStdString();
    }
}
