/*
 * Checks how a document is handed to the desktop, at two levels. OuvreDocument is driven with a
 * scripted opener, so its own check of the path and its French messages are tested without
 * starting a process. XdgDocumentOpener is driven through a shell script called xdg-open that logs
 * how it was called. PATH belongs to the whole process, so a test that uses the script builds it
 * first and holds a PathOverride for as long as the opener runs.
 */
#include "platform/DocumentOpener.h"
#include "support/ScratchFiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace zentrova;

namespace {

// Answers from a script and remembers what it was asked; no desktop involved.
class FakeOpener : public DocumentOpener {
public:
    explicit FakeOpener(OpenOutcome answer) : answer_(answer) {}
    OpenOutcome open(const QString& path) override
    {
        // Noted before answering, so an empty list proves that the opener was not called.
        asked.append(path);
        return answer_;
    }
    QStringList asked;

private:
    OpenOutcome answer_;
};

// PATH for one test, restored afterwards.
class PathOverride {
public:
    // The old value is taken in the initialiser list, before the body overwrites PATH; the other
    // way round the override itself would be saved and "restored".
    explicit PathOverride(const QString& path) : previous_(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~PathOverride() { qputenv("PATH", previous_); }

private:
    QByteArray previous_;
};

// A stand-in for xdg-open, first in PATH: it writes its argument count,
// its arguments and its working folder to a log, then runs `tail`.
class FakeXdgOpen {
public:
    // The script's folder goes in front of the current PATH instead of replacing it, so that
    // commands in `tail` such as sleep and touch are still found.
    explicit FakeXdgOpen(const QString& tail) : path_(scratch_.path("bin") + ':' + qEnvironmentVariable("PATH"))
    {
        const QString script = scratch_.path("bin/xdg-open");
        // Opening /d/a.pdf logs three lines: "1", "/d/a.pdf", "/d". The count tells one path with
        // a space in it from two arguments. The log is complete before `tail` starts, so it can be
        // read even when `tail` kills the shell.
        test::writeFile(script, "#!/bin/sh\n"
                                "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; pwd; } > '" +
                                    log().toUtf8() + "'\n" + tail.toUtf8() + "\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString log() const { return scratch_.path("xdg-open.log"); }
    // Skipping empty parts drops the piece after the last line break. An empty argument would
    // vanish too, and only the count in the first entry would show it.
    QStringList calls() const { return QString::fromUtf8(test::readFile(log())).split('\n', Qt::SkipEmptyParts); }
    const QString& searchPath() const { return path_; }

private:
    // Must stay declared before path_, whose initialiser already asks it for the bin folder.
    test::Scratch scratch_;
    QString path_;
};

} // namespace

TEST(OuvreDocument, AMissingFileIsReportedWithoutAskingTheDesktop)
{
    test::Scratch scratch;
    // A folder with a document's name: it exists, yet it must be reported as missing like the
    // others.
    QDir().mkpath(scratch.path("folder.pdf"));
    for (const QString& path : {scratch.path("missing.pdf"), scratch.path("folder.pdf"), QString()}) {
        // The scripted answer is success, so a false result can only come from OuvreDocument
        // itself.
        FakeOpener opener(OpenOutcome::Opened);
        QString message;
        EXPECT_FALSE(OuvreDocument(path, message, opener));
        // The empty path gives no message of its own: the text then has two spaces in a row, "Le
        // fichier  est introuvable".
        EXPECT_EQ(message, "Le fichier " + path + " est introuvable");
        EXPECT_TRUE(opener.asked.isEmpty());
    }
}

TEST(OuvreDocument, ExplainsEachFailureOfTheDesktopInFrench)
{
    test::Scratch scratch;
    const QString path = scratch.path("rapport pesée.pdf");
    // The file has to exist, or OuvreDocument would stop before it asks the opener.
    test::writeFile(path, "%PDF-1.4\n");

    FakeOpener accepting(OpenOutcome::Opened);
    // Preset so that a message cleared on success would show; an empty one could not tell the
    // difference.
    QString message = "left alone";
    EXPECT_TRUE(OuvreDocument(path, message, accepting));
    EXPECT_EQ(message, "left alone");
    EXPECT_EQ(accepting.asked, QStringList{path});

    const struct {
        OpenOutcome outcome;
        const char* reason;
    } cases[] = {
        {OpenOutcome::OutOfMemory, "out of memory"},
        {OpenOutcome::FileNotFound, "fichier non trouvé"},
        {OpenOutcome::PathNotFound, "chemin non trouvé"},
        {OpenOutcome::AccessDenied, "windows a refusé l'accès à ce fichier"},
        {OpenOutcome::NotAProgram, "pas d'application Win-32 valide pour ouvrir ce fichier"},
        {OpenOutcome::SharingViolation, "violation de partage"},
        {OpenOutcome::NoAssociation, "association non trouvée"},
        {OpenOutcome::TimedOut, "le programme n'a pas répondu avant la fin du time-out"},
        {OpenOutcome::StartFailed, "Le démarrage a échoué"},
        {OpenOutcome::Busy, "Système trop occupé"},
        {OpenOutcome::LibraryMissing, "une DLL nécessaire est introuvable"},
    };
    for (const auto& c : cases) {
        FakeOpener failing(c.outcome);
        QString failure;
        EXPECT_FALSE(OuvreDocument(path, failure, failing));
        // A lone carriage return, without a line feed, separates the path from the reason.
        EXPECT_EQ(failure, "Impossible de lancer " + path + "\r" + QString::fromUtf8(c.reason));
    }
}

TEST(XdgDocumentOpener, HandsTheAbsolutePathToXdgOpenFromTheFilesFolder)
{
    FakeXdgOpen xdg("exit 0");
    PathOverride path(xdg.searchPath());
    test::Scratch scratch;
    // The spaces check that the path stays one argument, and the leading dash that the name is not
    // passed alone, where it would look like an option.
    const QString document = scratch.path("sub dir/-rapport été.pdf");
    test::writeFile(document, "%PDF-1.4\n");

    XdgDocumentOpener opener(10000);
    EXPECT_EQ(opener.open(document), OpenOutcome::Opened);
    EXPECT_EQ(xdg.calls(), (QStringList{"1", document, scratch.path("sub dir")}));
}

TEST(XdgDocumentOpener, MapsXdgOpenExitCodesToReasons)
{
    test::Scratch scratch;
    const QString document = scratch.path("a.pdf");
    test::writeFile(document, "%PDF-1.4\n");
    // The last two cases stand for endings that xdg-open does not document: an unknown code, and a
    // shell that kills itself and so has no exit code. Both count as a failed start.
    const struct {
        const char* tail;
        OpenOutcome expected;
    } cases[] = {
        {"exit 0", OpenOutcome::Opened},
        {"exit 1", OpenOutcome::StartFailed},   // xdg-open misread its command line
        {"exit 2", OpenOutcome::FileNotFound},  // the file went away meanwhile
        {"exit 3", OpenOutcome::NoAssociation}, // no program for this kind of file
        {"exit 4", OpenOutcome::StartFailed},   // the program could not be started
        {"exit 9", OpenOutcome::StartFailed},
        {"kill -9 $$", OpenOutcome::StartFailed},
    };
    for (const auto& c : cases) {
        FakeXdgOpen xdg(c.tail);
        // Declared after the script, so it is destroyed first and PATH no longer names the
        // script's folder when that object goes.
        PathOverride path(xdg.searchPath());
        XdgDocumentOpener opener(10000);
        EXPECT_EQ(opener.open(document), c.expected) << c.tail;
        // Entry 0 is the count, entry 1 the path. value() gives an empty string when the script
        // did not run, so the check fails instead of reading out of range.
        EXPECT_EQ(xdg.calls().value(1), document) << c.tail;
    }

    // with no xdg-open at all this desktop cannot open anything
    PathOverride nowhere(scratch.path("empty"));
    XdgDocumentOpener opener(10000);
    EXPECT_EQ(opener.open(document), OpenOutcome::NoAssociation);
}

TEST(XdgDocumentOpener, LeavesAViewerThatKeepsXdgOpenBusyRunning)
{
    test::Scratch scratch;
    const QString document = scratch.path("a.pdf");
    test::writeFile(document, "%PDF-1.4\n");
    const QString closed = scratch.path("viewer-closed");
    FakeXdgOpen xdg("sleep 1; touch '" + closed + "'");
    PathOverride path(xdg.searchPath());

    // The limit of 200 runs out while the script is still in its one-second sleep. That counts as
    // Opened, not as TimedOut.
    XdgDocumentOpener opener(200);
    EXPECT_EQ(opener.open(document), OpenOutcome::Opened);
    // The marker is only made after the sleep, so its absence shows that open did not wait for the
    // script to end.
    EXPECT_FALSE(QFile::exists(closed));
    // not killed: it ends on its own
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(closed); }, 10000));
}

TEST(XdgDocumentOpener, AFileItMayNotReadIsRefusedBeforeXdgOpen)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "every file is readable by root";
    FakeXdgOpen xdg("exit 0");
    PathOverride path(xdg.searchPath());
    test::Scratch scratch;
    const QString document = scratch.path("secret.pdf");
    test::writeFile(document, "%PDF-1.4\n");
    QFile::setPermissions(document, QFile::WriteOwner);

    XdgDocumentOpener opener(10000);
    EXPECT_EQ(opener.open(document), OpenOutcome::AccessDenied);
    // Writing the log is the first thing the script does, so no log means that it was not started.
    EXPECT_FALSE(QFile::exists(xdg.log()));
    QString message;
    // The file exists, so OuvreDocument lets it through and the refusal comes from the opener.
    EXPECT_FALSE(OuvreDocument(document, message, opener));
    EXPECT_EQ(message, "Impossible de lancer " + document + "\rwindows a refusé l'accès à ce fichier");
}

TEST(XdgDocumentOpener, OuvreDocumentThroughXdgOpen)
{
    test::Scratch scratch;
    const QString document = scratch.path("a.pdf");
    test::writeFile(document, "%PDF-1.4\n");
    // Code 3 becomes NoAssociation in the opener and then the French reason in OuvreDocument,
    // which covers the whole chain.
    FakeXdgOpen xdg("exit 3");
    PathOverride path(xdg.searchPath());

    QString message;
    EXPECT_FALSE(OuvreDocument(document, message)); // the desktop's own opener
    EXPECT_EQ(message, "Impossible de lancer " + document + "\rassociation non trouvée");
}
