// The fetcher's window as a person uses it, offscreen: settings typed and
// saved, and a search run against the FTP server on loopback, its stages
// shown as they go.

#include "UpdateFixture.h"
#include "fetchnew/FetchnewParameters.h"
#include "fetchnew/FetchnewRun.h"
#include "fetchnew/SettingsFile.h"
#include "fetchnew/form/TForm1.h"
#include "support/Keyboard.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace zentrova {
namespace {

using test::UpdateFixture;

class FetchnewWindowTest : public UpdateFixture {
protected:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(store
                        ->write(StoreScope::Machine, QStringLiteral("\\Software\\Zentrova2.0"),
                                QStringLiteral("installdir"), installDir())
                        .ok);
        QDir().mkpath(paths.map(QStringLiteral("/root")));
        setup.paths = paths;
        setup.user = InvokingUser::fromUid(0, paths);
        setup.elevated = true;
        setup.network = &network;
        setup.sleep = [this](int ms) { waits.append(ms); };
        setup.clock.clock = &clock;
        setup.timeouts.connectMs = 5'000;
        setup.timeouts.responseSeconds = 10;
    }

    // The window and its run; observe, when set, sees each log line as the
    // window writes it, then the window as it is at that moment.
    void makeWindow(const std::function<void(const QString&)>& observe = {})
    {
        form = std::make_unique<TForm1>(runLog);
        FetchnewReport report = form->report();
        if (observe) {
            report.log = [inner = report.log, observe](const QString& text) {
                inner(text);
                observe(text);
            };
        }
        run = std::make_unique<FetchnewRun>(setup, runLog, report);
        form->setRun(run.get());
        run->ftpinifilename = settingsPath;
        form->EditFtpini->setText(settingsPath);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void writeSettings(const FetchnewSettings& s)
    {
        ASSERT_TRUE(saveSettings(SettingsFile(settingsPath, InvokingUser::fromUid(0, paths)), s));
    }

    // A button pressed from the keyboard: focused, then the space bar.
    static void pressButton(QPushButton* button)
    {
        button->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), button);
        test::pressKey(Qt::Key_Space);
    }

    // The next box the steps open is answered with a key: looked for for as
    // long as the run goes on, however slow the machine, and the key pressed
    // only once the box is active with the focus inside it (pressed again
    // while the same box stays open). What it shows is noted first.
    void answerBoxWith(Qt::Key key, const std::function<void(QWidget*)>& note = {})
    {
        boxPoll.disconnect();
        answered.clear();
        QObject::connect(&boxPoll, &QTimer::timeout, [this, key, note] {
            QWidget* box = QApplication::activeModalWidget();
            const QWidget* focus = QApplication::focusWidget();
            if (!box || QApplication::activeWindow() != box || !focus || focus->window() != box)
                return;
            if (answered != box) {
                answered = box;
                if (note)
                    note(box);
            }
            test::pressKey(key);
        });
        boxPoll.start(20);
    }

    void TearDown() override
    {
        boxPoll.stop();
        UpdateFixture::TearDown();
    }

    QColor stageColour(FetchStage stage) const
    {
        return form->LabelStages[size_t(stage)]->palette().color(QPalette::WindowText);
    }
    // Where the marker "=>" stands; -1 when nowhere, -2 when in two places.
    int markerRow() const
    {
        int row = -1;
        for (int i = 0; i < StageProgress::kStages; ++i)
            if (form->LabelMarkers[size_t(i)]->isVisibleTo(form.get()))
                row = row == -1 ? i : -2;
        return row;
    }

    MachineNetworkState network;
    RecordingClock clock;
    QList<int> waits;
    FetchnewRunSetup setup;
    FetchnewLog runLog;
    QString settingsPath = scratch.path(QStringLiteral("ftp.ini"));
    std::unique_ptr<TForm1> form;
    std::unique_ptr<FetchnewRun> run;
    QTimer boxPoll;
    QPointer<QWidget> answered;
};

const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);

// Settings typed into the fields, then "Enregistrer les paramètres": each
// field lands under its own key.
TEST_F(FetchnewWindowTest, TypedSettingsAreSavedUnderTheirKeys)
{
    makeWindow();
    form->EditFtpServer->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->EditFtpServer);
    // Server, port, (passive box: space unticks it), user, password, folder.
    // The port shows 21 until something else is typed over it.
    EXPECT_EQ(form->EditFtpPort->text(), QStringLiteral("21"));
    EXPECT_TRUE(form->CheckBoxPassive->isChecked());
    test::typeKeys(QStringLiteral("ftp.exemple.fr\t2121\t \tpilote\tmot de passe\t/maj/"));
    form->EditRTCServer->setFocus();
    test::typeKeys(QStringLiteral("temps.exemple.fr\t37"));
    form->EditKeyReg->setFocus();
    test::typeKeys(QStringLiteral("\\Software\\Zentrova2.0\tzentrova2\taide.pdf\tzentrova2.bin\taide-v2.pdf"));
    pressButton(form->ButtonSave);

    EXPECT_EQ(form->EditFtpPassword->echoMode(), QLineEdit::Password);
    const std::optional<IniFile> ini = SettingsFile(settingsPath, InvokingUser::fromUid(0, paths)).read();
    ASSERT_TRUE(ini);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"CONNEXION", "FTPSERVER", "ftp.exemple.fr"},
        {"CONNEXION", "FTPPORT", "2121"},
        {"CONNEXION", "PASSIVE", "NON"},
        {"CONNEXION", "USERNAME", "pilote"},
        {"CONNEXION", "PASSWORD", "mot de passe"},
        {"CONNEXION", "DIR", "/maj/"},
        {"CONNEXION", "RTCSERVER", "temps.exemple.fr"},
        {"CONNEXION", "RTCPORT", "37"},
        {"CONNEXION", "SYNCTIME", "OUI"},
        {"LOCALFILEINFO", "KEY", "\\Software\\Zentrova2.0"},
        {"LOCALFILEINFO", "EXENAME", "zentrova2"},
        {"LOCALFILEINFO", "HLPNAME", "aide.pdf"},
        {"LOCALFILEINFO", "AIDE", "OUI"},
        {"SERVERFILEINFO", "EXEFILENAME", "zentrova2.bin"},
        {"SERVERFILEINFO", "HLPFILENAME", "aide-v2.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lecture_Ini(*ini, c.section, c.key, true), c.value) << c.section << " " << c.key;
}

// "Relancer la recherche de mise à jour" from the keyboard, the update's
// description answered with a key: the stages done turn green, the marker
// waits beside the next one, and the window closes once the program is
// started.
TEST_F(FetchnewWindowTest, ASearchShowsItsStagesAndTheDigests)
{
    struct Case {
        const char* name;
        bool newVersion;
        Qt::Key answer; // to the description's dialog
        int greenStages;
        FetchStage marker;
        QByteArray programAfter;
    };
    const QByteArray oldProgram = "#!/bin/sh\necho version 1\n";
    const QByteArray newProgram = "#!/bin/sh\necho version 2\n";
    const Case cases[] = {
        {"accepted", true, Qt::Key_Return, 6, FetchStage::LancementComposant, newProgram},
        {"declined", true, Qt::Key_Escape, 4, FetchStage::TelechargementComposants, oldProgram},
        {"up to date", false, Qt::Key_unknown, 3, FetchStage::ComparaisonVersions, oldProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(program(), oldProgram);
        publish(QStringLiteral("zentrova2"), c.newVersion ? newProgram : oldProgram);
        writeSettings(settings(server->port()));
        int markerWhileDigestsRead = -1;
        bool md5CaptionShown = true;
        makeWindow([&](const QString& text) {
            if (text.contains(QStringLiteral("Début Download")) && markerWhileDigestsRead == -1) {
                markerWhileDigestsRead = markerRow();
                md5CaptionShown = form->LabelStages[size_t(FetchStage::TelechargementMd5)]->isVisibleTo(form.get());
            }
        });
        ASSERT_EQ(markerRow(), int(FetchStage::LectureParametres));
        QString dialogTitle;
        QString dialogText;
        bool dialogMaximised = false;
        if (c.answer != Qt::Key_unknown) {
            answerBoxWith(c.answer, [&](QWidget* dialog) {
                dialogTitle = dialog->windowTitle();
                dialogText = dialog->findChild<QPlainTextEdit*>()->toPlainText();
                dialogMaximised = dialog->isMaximized();
            });
        }
        pressButton(form->Buttonstart);
        boxPoll.stop();

        EXPECT_EQ(markerWhileDigestsRead, int(FetchStage::TelechargementMd5));
        EXPECT_FALSE(md5CaptionShown);
        for (int i = 0; i < StageProgress::kStages; ++i)
            EXPECT_EQ(stageColour(FetchStage(i)), i < c.greenStages ? kGreen : kBlue) << "stage " << i;
        if (c.answer != Qt::Key_unknown) {
            EXPECT_EQ(dialogTitle, QStringLiteral("Description de la mise à jour"));
            EXPECT_EQ(dialogText.trimmed(), QStringLiteral("Nouvelle version"));
            EXPECT_TRUE(dialogMaximised);
        }
        EXPECT_EQ(test::readFile(program()), c.programAfter);
        EXPECT_EQ(form->StaticTextExeServerMD5->text(),
                  QCryptographicHash::hash(c.newVersion ? newProgram : oldProgram, QCryptographicHash::Md5).toHex());
        EXPECT_EQ(form->StaticTextExeLocalMD5->text(),
                  QCryptographicHash::hash(oldProgram, QCryptographicHash::Md5).toHex());
        EXPECT_EQ(form->StaticTextLocalDir->text(), installDir());
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(recorder.texts().isEmpty()) << recorder.texts().join('|').toStdString();
        // The log the memo shows was left in the user's documents.
        const QString saved = QString::fromUtf8(
            test::readFile(paths.map(QStringLiteral("/root")) + QStringLiteral("/start_zentrova2.log")));
        EXPECT_EQ(saved, form->MemoLog->toPlainText() + QLatin1Char('\n'));
        EXPECT_TRUE(form->MemoLog->toPlainText().contains(QStringLiteral("* Fermeture de l'application")));
        EXPECT_EQ(waits, QList<int>{1500});
        waits.clear();
        recorder.clear();
        form.reset();
        run.reset();
        runLog.clear();
    }
}

// A failed search leaves the window open with nothing started: the marker
// stays where the run stopped.
TEST_F(FetchnewWindowTest, AFailedSearchKeepsTheWindowOpen)
{
    publish(QStringLiteral("zentrova2"), "#!/bin/sh\necho version 2\n", false, /*sign=*/false);
    writeSettings(settings(server->port()));
    makeWindow();
    answerBoxWith(Qt::Key_Return);
    pressButton(form->Buttonstart);
    boxPoll.stop();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(markerRow(), int(FetchStage::TelechargementComposants));
    EXPECT_TRUE(recorder.texts(test::MessageRecorder::Kind::Warning).join('|').contains("Echec du téléchargement"));
    EXPECT_FALSE(QFile::exists(paths.map(QStringLiteral("/root")) + QStringLiteral("/start_zentrova2.log")));
}

} // namespace
} // namespace zentrova
