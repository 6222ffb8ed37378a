#include "store/grid/GridFile.h"
#include "support/ConnectedModule.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zentrova;

namespace {

// Two workstations of one user on one data folder: two runs of the
// application, each reading weighings and types into working files.
class WorkFolder : public test::ConnectedModule {
protected:
    void SetUp() override
    {
        ConnectedModule::SetUp();
        admin({"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID, TYPEPESEE_LIB) VALUES (1, 'DR400')",
               "INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_MTOW) VALUES (1, 'F-AAAA', 1000)"});
    }

    // A grid file whose cell (1, 1) holds the text.
    QString gridOf(const QString& text)
    {
        GridModel g(3, 2);
        g.setText(1, 1, text);
        const QString file = scratch.path(text + ".bin");
        EXPECT_TRUE(SaveToBinFile(g, file));
        return file;
    }

    static QString cellOf(const QString& file)
    {
        GridModel g;
        return LoadFromBinFile(g, file) ? g.text(1, 1) : QStringLiteral("(unreadable)");
    }

    // The weighing's scale grid and envelope, and the type's envelope,
    // replaced by grids holding the text.
    void storeGrids(TDataModule1& module, const QString& id, const QString& text)
    {
        bool trtok = false;
        TPesee p = module.GetPeseeById(id, 0, true, trtok);
        ASSERT_TRUE(trtok);
        p.PESEE_GRID_PESEE = p.PESEE_GRID_EVELOP = gridOf(text);
        ASSERT_TRUE(module.UpdatePeseeById(p, "update")) << p.MSG.toStdString();
        TTypePesee t = module.GetTypePeseeById("1", 0, true, trtok);
        ASSERT_TRUE(trtok);
        t.TYPEPESEE_GRID_EVELOP = gridOf(text);
        ASSERT_TRUE(module.UpdateTypePeseeById(t, "update")) << t.MSG.toStdString();
    }

    QString newWeighing()
    {
        TPesee p = dm->InitPesee();
        p.PESEE_AVION_ID = "1";
        p.PESEE_TYPEPESEE_ID = "1";
        p.PESEE_DATE = "03/04/2022";
        p.PESEE_BARCH = "N";
        EXPECT_TRUE(dm->UpdatePeseeById(p, "insert")) << p.MSG.toStdString();
        return p.PESEE_ID;
    }
};

// What a run of the application leaves in the bin folder: its working folder
// and the lock that holds it.
QStringList runFolders(const QString& bin)
{
    return QDir(bin).entryList({"work-*"}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A weighing's type picture is named after the weighing, the type list's
// after the type: with the numbers alike, listing the types in another run
// must not put another type's picture under the open weighing's sheet and
// report.
TEST_F(WorkFolder, TheOpenWeighingKeepsItsTypePictureWhileAnotherRunListsTheTypes)
{
    admin({"INSERT INTO TBTYPEPESEE (TYPEPESEE_ID, TYPEPESEE_LIB, TYPEPESEE_IMAGE) VALUES (2, 'DR401', 'type 2')",
           "UPDATE TBTYPEPESEE SET TYPEPESEE_IMAGE = 'type 1' WHERE TYPEPESEE_ID = 1"});
    QString id;
    do
        id = newWeighing(); // of type 1
    while (id.toInt() < 2);
    admin({"UPDATE TBTYPEPESEE SET TYPEPESEE_ID = " + id + " WHERE TYPEPESEE_ID = 2"});

    bool trtok = false;
    const TPesee mine = dm->GetPeseeById(id, 0, true, trtok);
    ASSERT_TRUE(trtok);
    const QString picture = mine.TYPEPESEE.TYPEPESEE_IMAGE_FILENAME;
    ASSERT_EQ(test::readFile(picture), "type 1");
    EXPECT_TRUE(picture.startsWith(dm->appworkdir)) << picture.toStdString();

    // The type list of this run and of another run.
    std::unique_ptr<TDataModule1> other = anotherWorkstation();
    for (TDataModule1* run : {dm.get(), other.get()}) {
        GridModel list;
        run->ChargeListeTypePesee(list, true, trtok);
        ASSERT_TRUE(trtok);
        ASSERT_EQ(test::readFile(run->appimagedir + "typ_pesee_" + id + ".jpg"), "type 2");
        EXPECT_EQ(test::readFile(picture), "type 1");
    }
    // and the weighing read again after the list
    EXPECT_EQ(test::readFile(dm->GetPeseeById(id, 0, true, trtok).TYPEPESEE.TYPEPESEE_IMAGE_FILENAME), "type 1");
    EXPECT_EQ(test::readFile(dm->appimagedir + "typ_pesee_" + id + ".jpg"), "type 2");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

// What a run writes for itself is its user's alone: the run's folder, the
// weighing's grids and picture, the pictures of the type list.
TEST_F(WorkFolder, WorkingFilesAndTheRunsFolderAreTheUsersAlone)
{
    admin({"UPDATE TBTYPEPESEE SET TYPEPESEE_IMAGE = 'picture' WHERE TYPEPESEE_ID = 1"});
    const QString id = newWeighing();
    storeGrids(*dm, id, "grid");
    bool trtok = false;
    const TPesee p = dm->GetPeseeById(id, 0, true, trtok);
    ASSERT_TRUE(trtok);
    const auto mode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    EXPECT_EQ(mode(dm->appworkdir), 0700);
    const QString files[] = {p.PESEE_GRID_PESEE, p.PESEE_GRID_EVELOP, p.TYPEPESEE.TYPEPESEE_IMAGE_FILENAME,
                             dm->GetTypePeseeById("1", 0, true, trtok).TYPEPESEE_GRID_EVELOP};
    for (const QString& file : files)
        EXPECT_EQ(mode(file), 0600) << file.toStdString();
    GridModel list;
    dm->ChargeListeTypePesee(list, true, trtok);
    EXPECT_EQ(mode(dm->appimagedir + "typ_pesee_1.jpg"), 0600);
}

TEST_F(WorkFolder, TwoRunsReadingTheSameWeighingKeepTheirOwnFiles)
{
    const QString id = newWeighing();
    storeGrids(*dm, id, "first");
    std::unique_ptr<TDataModule1> other = anotherWorkstation();
    ASSERT_NE(dm->appworkdir, other->appworkdir);
    for (const TDataModule1* m : {dm.get(), other.get()}) {
        EXPECT_TRUE(m->appworkdir.startsWith(m->appbindir)) << m->appworkdir.toStdString();
        EXPECT_TRUE(m->appworkdir.endsWith('/'));
        EXPECT_TRUE(QDir(m->appworkdir).exists());
    }

    // This run opens the weighing and its type; the other run then reads,
    // changes and reads them again while they are open here.
    bool trtok = false;
    const TPesee mine = dm->GetPeseeById(id, 0, true, trtok);
    const TTypePesee myType = dm->GetTypePeseeById("1", 0, true, trtok);
    storeGrids(*other, id, "second");
    const TPesee theirs = other->GetPeseeById(id, 0, true, trtok);
    const TTypePesee theirType = other->GetTypePeseeById("1", 0, true, trtok);

    const struct {
        const char* what;
        QString mine, theirs;
    } files[] = {{"scale readings", mine.PESEE_GRID_PESEE, theirs.PESEE_GRID_PESEE},
                 {"envelope", mine.PESEE_GRID_EVELOP, theirs.PESEE_GRID_EVELOP},
                 {"type's envelope", myType.TYPEPESEE_GRID_EVELOP, theirType.TYPEPESEE_GRID_EVELOP}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        EXPECT_TRUE(f.mine.startsWith(dm->appworkdir)) << f.mine.toStdString();
        EXPECT_TRUE(f.theirs.startsWith(other->appworkdir)) << f.theirs.toStdString();
        EXPECT_EQ(cellOf(f.mine), "first");
        EXPECT_EQ(cellOf(f.theirs), "second");
    }

    // An export with too few points keeps its scratch files: they are this
    // run's too.
    GridModel scratchGrid;
    ASSERT_TRUE(dm->SaveDevisPilote("1", scratchGrid, true));
    EXPECT_TRUE(QFile::exists(dm->appworkdir + "1_enveloppe_temp.bin"));
    EXPECT_FALSE(QFile::exists(dm->appbindir + "1_enveloppe_temp.bin"));

    // A run that ends takes its folder with it and leaves the other's.
    const QString gone = other->appworkdir;
    other.reset();
    EXPECT_FALSE(QDir(gone).exists());
    EXPECT_TRUE(QFile::exists(mine.PESEE_GRID_PESEE));
    EXPECT_EQ(runFolders(dm->appbindir).size(), 1);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

namespace {

// A run of the data module in a process of its own (see WorkFolderRun.cpp).
class AppRun {
public:
    AppRun(const QString& localAppData, const QString& file)
    {
        process_.start(QStringLiteral(ZENTROVA_WORKFOLDER_RUN), {localAppData, file});
        if (process_.waitForStarted(30000) && process_.waitForReadyRead(30000))
            folder_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    }
    ~AppRun()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    const QString& folder() const { return folder_; }
    qint64 pid() const { return process_.processId(); }
    // Ends as the application ends.
    bool end()
    {
        process_.write("\n");
        process_.closeWriteChannel();
        return process_.waitForFinished(30000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }
    // Dies where it stands.
    void crash()
    {
        process_.kill();
        process_.waitForFinished(30000);
    }

private:
    QProcess process_;
    QString folder_;
};

} // namespace

TEST(WorkFolderRuns, RunsKeepApartAndAStartRemovesOnlyTheFoldersOfDeadRuns)
{
    test::Scratch scratch;
    const QString appData = scratch.folders().localAppData;
    AppRun crashed(appData, "pese_tmp.bin");
    AppRun ended(appData, "pese_tmp.bin");
    ASSERT_FALSE(crashed.folder().isEmpty());
    ASSERT_FALSE(ended.folder().isEmpty());
    EXPECT_NE(crashed.folder(), ended.folder());
    EXPECT_EQ(test::readFile(crashed.folder() + "pese_tmp.bin"), QByteArray::number(crashed.pid()));
    EXPECT_EQ(test::readFile(ended.folder() + "pese_tmp.bin"), QByteArray::number(ended.pid()));

    const QString crashedFolder = crashed.folder();
    crashed.crash();
    ASSERT_TRUE(ended.end());
    EXPECT_FALSE(QDir(ended.folder()).exists());
    EXPECT_TRUE(QDir(crashedFolder).exists()); // nobody was there to remove it

    // The next start removes what the dead run left, not a living run's.
    AppRun alive(appData, "pese_tmp.bin");
    ASSERT_FALSE(alive.folder().isEmpty());
    TDataModule1 next(scratch.folders());
    EXPECT_FALSE(QDir(crashedFolder).exists());
    EXPECT_TRUE(QFile::exists(alive.folder() + "pese_tmp.bin"));
    EXPECT_TRUE(QDir(next.appworkdir).exists());
    QStringList expected{QDir(alive.folder()).dirName(), QDir(next.appworkdir).dirName()};
    expected.sort();
    EXPECT_EQ(runFolders(next.appbindir), expected);
    EXPECT_TRUE(alive.end());
}
