#include "UninstallFixture.h"

#include "support/Keyboard.h"
#include "support/MessageRecorder.h"
#include "uninstall/form/TFormCaseCoche.h"
#include "uninstall/form/TMainForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <functional>

namespace zentrova {
namespace {

using Kind = test::MessageRecorder::Kind;

const QString kConfirmation = "Êtes-vous sur de vouloir désinstaller Zentrova 2.0?\r"
                              "Ceci désinstallera la base de données\r"
                              "Ceci désinstallera le moteur d'accès à la  base de données";

// Tab from wherever the focus stands until it reaches the widget.
void tabTo(QWidget* widget)
{
    for (int i = 0; i < 20 && QApplication::focusWidget() != widget; ++i)
        test::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), widget) << widget->objectName().toStdString();
}

// A button's mnemonic presses it as the mouse would, after the short
// animation of the press: the events are handled until something is asked.
void pressMnemonic(Qt::Key key, const test::MessageRecorder& boxes)
{
    const qsizetype asked = boxes.texts(test::MessageRecorder::Kind::Question).size();
    test::pressKey(key, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.texts(test::MessageRecorder::Kind::Question).size() > asked; }));
}

TFormCaseCoche* openPage() { return dynamic_cast<TFormCaseCoche*>(QApplication::activeModalWidget()); }

// Once the removal page is up (it is modal, so this is waited for from
// the event loop), what is done there; the page is closed afterwards
// whatever happened, so that a failure cannot leave the test waiting. The
// page is looked for during two minutes: on a loaded machine it may come
// late, and a page that opens once nothing looks for it would never close.
void onPage(const std::function<void(TFormCaseCoche*)>& work, int tries = 6000)
{
    QTimer::singleShot(20, [work, tries] {
        TFormCaseCoche* page = openPage();
        if (!page) {
            if (tries > 0)
                onPage(work, tries - 1);
            return;
        }
        // The focus lands in the page a moment after it becomes active.
        if (QTest::qWaitForWindowActive(page) && QTest::qWaitFor([] { return QApplication::focusWidget(); }))
            work(page);
        if (openPage() == page)
            page->reject();
    });
}

class UninstallWindowTest : public InstallThenUninstallTest {
protected:
    void openForm(UninstallEnvironment env)
    {
        form = std::make_unique<TMainForm>(std::move(env));
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    test::MessageRecorder boxes;
    std::unique_ptr<TMainForm> form;
};

class NothingToRemoveWindowTest : public UninstallTest {
protected:
    test::MessageRecorder boxes;
};

// After a real installation: the first page shows what is there; the
// software ticked from the keyboard and confirmed goes, the database
// stays; a second run finds nothing left to remove, and leaving saves the
// log for the user.
TEST_F(UninstallWindowTest, SoftwareTickedFromTheKeyboardIsRemovedAndTheDatabaseKept)
{
    install();
    const QString program = root_.path("/opt/Zentrova2/zentrova2");
    const QString database = home_ + "/zentrova/zentrova.fdb";
    ASSERT_TRUE(QFileInfo(program).isFile());
    ASSERT_TRUE(QFileInfo(database).isFile());

    UninstallEnvironment env = environment();
    env.self = scratch_.path("media/install");
    QList<bool> enabledWhilePausing;
    env.sleep = [this, &enabledWhilePausing](int ms) {
        pauses_ << ms;
        if (TFormCaseCoche* page = openPage())
            enabledWhilePausing << page->ButtonUninstall->isEnabled();
    };
    openForm(env);
    ASSERT_TRUE(form->FormCreate());

    EXPECT_EQ(form->windowTitle(), "Zentrova 2.0 : Désinstallation");
    EXPECT_EQ(form->statusBar()->currentMessage(), "Re-cliquez sur \"suivant\" pour poursuivre la désintallation");
    const struct {
        QLabel* status;
        QCheckBox* box;
        QString text;
    } rows[] = {
        {form->LabelStatusFB, form->CheckBoxUninstFB, "Serveur installé"},
        {form->LabelStatusDB, form->CheckBoxDB, "installé"},
        {form->LabelStatusIHM, form->CheckBoxIHM, "installé"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.status->text(), row.text) << row.box->objectName().toStdString();
        EXPECT_TRUE(row.box->isEnabled());
        EXPECT_FALSE(row.box->isChecked());
    }

    tabTo(form->CheckBoxIHM);
    test::pressKey(Qt::Key_Space);
    EXPECT_TRUE(form->CheckBoxIHM->isChecked());
    EXPECT_FALSE(form->CheckBoxDB->isChecked());

    const QString finalQuestion = "Il vous restera à supprimer le fichier " + env.self +
                                  "\rqui a servi à la désinstallation.\rQuitter ce programme de dés-installation ?";
    // Yes to the confirmation, No to the first closing question, Yes to
    // the second.
    boxes.answers = {true, false, true};
    bool pageSeen = false;
    onPage([&](TFormCaseCoche* page) {
        pageSeen = true;
        EXPECT_EQ(page->windowTitle(), "Détail de la désinstallation");
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(page->MemoLog->toPlainText().isEmpty());
        ASSERT_EQ(QApplication::focusWidget(), page->ButtonUninstall);
        test::pressKey(Qt::Key_Space);

        EXPECT_FALSE(QFileInfo::exists(program));
        EXPECT_TRUE(QFileInfo(database).isFile());
        const QString log = page->MemoLog->toPlainText();
        EXPECT_TRUE(log.contains("Le fichier " + program + " a été supprimé")) << log.toStdString();
        EXPECT_FALSE(log.contains("Désinstallation de Firebird"));
        EXPECT_EQ(page->ProgressBar1->maximum(), 30);
        EXPECT_EQ(page->ProgressBar1->value(), 30);
        EXPECT_FALSE(pauses_.isEmpty());
        EXPECT_FALSE(enabledWhilePausing.isEmpty());
        EXPECT_FALSE(enabledWhilePausing.contains(true)) << "Désinstaller stays disabled while it runs";
        EXPECT_TRUE(page->ButtonUninstall->isEnabled());
        EXPECT_TRUE(page->isVisible()) << "No to the closing question keeps the page";

        const qsizetype firstRun = log.size();
        ASSERT_EQ(QApplication::focusWidget(), page->ButtonUninstall);
        test::pressKey(Qt::Key_Space);
        EXPECT_TRUE(page->MemoLog->toPlainText().mid(firstRun).contains("Le fichier " + program + " n'existe pas"));
    });
    ASSERT_EQ(QApplication::focusWidget(), form->CheckBoxIHM);
    pressMnemonic(Qt::Key_S, boxes);

    EXPECT_TRUE(pageSeen);
    EXPECT_EQ(boxes.texts(Kind::Question), QStringList({kConfirmation, finalQuestion, finalQuestion}));
    EXPECT_TRUE(boxes.texts(Kind::Warning).isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_FALSE(form->isVisible()) << "Yes to the closing question ends the uninstaller";
    const QString saved = QString::fromUtf8(test::readFile(home_ + "/log.txt"));
    EXPECT_TRUE(saved.contains("Le fichier " + program + " a été supprimé")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Le fichier " + program + " n'existe pas"));
    struct stat owner {};
    ASSERT_EQ(::lstat(QFile::encodeName(home_ + "/log.txt").constData(), &owner), 0);
    EXPECT_EQ(owner.st_uid, account_.uid());
    EXPECT_TRUE(QFileInfo(database).isFile());
}

TEST_F(NothingToRemoveWindowTest, NothingInstalledEndsWithItsWarning)
{
    FirebirdLayout none;
    none.serverProgram = scratch_.path("no-such-server");
    none.clientLibrary = "libno-such-client.so.9";
    TMainForm form(environment(none));
    EXPECT_FALSE(form.FormCreate());
    EXPECT_TRUE(boxes.texts(Kind::Warning).contains("Il n'y a aucun composant à désinstaller"))
        << boxes.texts().join('\n').toStdString();
    for (QLabel* status : {form.LabelStatusFB, form.LabelStatusDB, form.LabelStatusIHM})
        EXPECT_EQ(status->text(), "absent");
    for (QCheckBox* box : {form.CheckBoxUninstFB, form.CheckBoxDB, form.CheckBoxIHM})
        EXPECT_FALSE(box->isEnabled());
}

// With only the client there is something to offer; No to the
// confirmation opens nothing, and "&Quitter" closes the page.
TEST_F(NothingToRemoveWindowTest, ConfirmationAnsweredNoStaysThenQuitCloses)
{
    FirebirdLayout clientOnly;
    clientOnly.serverProgram = scratch_.path("no-such-server");
    TMainForm form(environment(clientOnly));
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.FormCreate());
    EXPECT_EQ(form.LabelStatusFB->text(), "Client 3.0 installé");
    EXPECT_TRUE(form.CheckBoxUninstFB->isEnabled());
    EXPECT_FALSE(form.CheckBoxDB->isEnabled());

    boxes.answers = {false};
    bool pageSeen = false;
    onPage([&pageSeen](TFormCaseCoche*) { pageSeen = true; }, 5);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    pressMnemonic(Qt::Key_S, boxes);
    EXPECT_EQ(boxes.texts(Kind::Question), QStringList{kConfirmation});
    QTest::qWait(200);
    EXPECT_FALSE(pageSeen);
    EXPECT_TRUE(form.isVisible());

    test::pressKey(Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&form] { return !form.isVisible(); }));
}

} // namespace
} // namespace zentrova
