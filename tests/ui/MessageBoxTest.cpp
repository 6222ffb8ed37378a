/*
 * Checks the modal boxes of QtMessageService under the French translations: what they show and
 * what answer comes back. A box call blocks in a nested event loop, so a test first queues a
 * zero-delay timer and then makes the call. The queued lambda runs inside that loop, finds the box
 * through activeModalWidget(), copies its content into a SeenBox and presses a button. That press
 * lets the blocked call return, and only then are the SeenBox and the answer compared with what
 * was expected.
 */
#include "ui/QtMessageService.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace zentrova;

namespace {
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};
} // namespace

TEST(MessageBoxes, FrenchButtonsIconsAndLineBreaks)
{
    ASSERT_TRUE(installFrenchTranslations(*QCoreApplication::instance()));
    QtMessageService boxes;

    SeenBox seen;
    // This has to be queued before question() is called, because question() does not return until
    // the box is closed. Capturing by reference works since seen outlives the nested loop that
    // runs the lambda.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.text = box->text();
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        // The ampersand marks a keyboard mnemonic and is not part of the caption. text() returns a
        // copy, so removing it there leaves the button itself unchanged.
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text().remove('&');
        box->button(QMessageBox::Yes)->click();
    });
    // The carriage return in the text must reach the box as a line feed.
    EXPECT_TRUE(boxes.question("Supprimer ?\rVraiment ?"));
    EXPECT_EQ(seen.text, "Supprimer ?\nVraiment ?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    // buttons() gives no order to rely on, as the layout varies with the platform, so the captions
    // are sorted before they are compared.
    seen.buttons.sort();
    EXPECT_EQ(seen.buttons, QStringList({"Non", "Oui"}));

    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(boxes.question("Encore ?"));

    // Pointers to members let one loop call the four one-button methods; the captions they are
    // paired with are the window titles, not the text.
    const struct {
        void (QtMessageService::*show)(const QString&);
        QMessageBox::Icon icon;
        QString title;
    } kinds[] = {
        {&QtMessageService::plain, QMessageBox::NoIcon, "Zentrova2"}, // the application's title
        {&QtMessageService::information, QMessageBox::Information, "Information"},
        {&QtMessageService::warning, QMessageBox::Warning, "Avertissement"},
        {&QtMessageService::error, QMessageBox::Critical, "Erreur"},
    };
    for (const auto& k : kinds) {
        SeenBox one;
        QTimer::singleShot(0, [&one] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            one.icon = box->icon();
            one.title = box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                one.buttons << b->text().remove('&');
            box->button(QMessageBox::Ok)->click();
        });
        (boxes.*k.show)("Texte");
        EXPECT_EQ(one.icon, k.icon);
        EXPECT_EQ(one.title, k.title);
        // Comparing the whole list also proves that no second button is offered.
        EXPECT_EQ(one.buttons, QStringList{"OK"});
    }
}

// A Yes/No question carries the icon and caption of its kind.
TEST(MessageBoxes, AQuestionShowsTheIconOfItsKind)
{
    ASSERT_TRUE(installFrenchTranslations(*QCoreApplication::instance()));
    QtMessageService boxes;
    const struct {
        QuestionKind kind;
        QMessageBox::Icon icon;
        QString title;
        QMessageBox::StandardButton pressed;
    } kinds[] = {
        {QuestionKind::Confirmation, QMessageBox::Question, "Confirmation", QMessageBox::Yes},
        {QuestionKind::Information, QMessageBox::Information, "Information", QMessageBox::No},
        {QuestionKind::Warning, QMessageBox::Warning, "Avertissement", QMessageBox::Yes},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.title.toStdString());
        SeenBox seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.text = box->text();
            seen.icon = box->icon();
            seen.title = box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                seen.buttons << b->text().remove('&');
            box->button(k.pressed)->click();
        });
        // The call goes through the MessageService interface, the way a caller that does not know
        // the Qt class would make it.
        MessageService& service = boxes;
        // The expected answer follows from the button pressed: the Information row presses No and
        // expects false, the other two press Yes and expect true.
        EXPECT_EQ(service.question("Supprimer ?\rVraiment ?", k.kind), k.pressed == QMessageBox::Yes);
        EXPECT_EQ(seen.text, "Supprimer ?\nVraiment ?");
        EXPECT_EQ(seen.icon, k.icon);
        EXPECT_EQ(seen.title, k.title);
        seen.buttons.sort();
        EXPECT_EQ(seen.buttons, QStringList({"Non", "Oui"}));
    }
}

TEST(MessageBoxes, AThreeAnswerQuestionAnswersOnlyWhatWasPressed)
{
    ASSERT_TRUE(installFrenchTranslations(*QCoreApplication::instance()));
    QtMessageService boxes;

    // What the operator does with the box once it is up.
    const struct {
        const char* what;
        // Runs inside the box's event loop and must end it, whether by a click, a key or closing
        // the window; otherwise questionYesNoCancel() would not return.
        std::function<void(QMessageBox*)> act;
        Answer expected;
    } cases[] = {
        {"Oui", [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }, Answer::Yes},
        {"Non", [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, Answer::No},
        {"Annuler", [](QMessageBox* b) { b->button(QMessageBox::Cancel)->click(); }, Answer::Cancel},
        {"Escape", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, Answer::Cancel},
        {"close box", [](QMessageBox* b) { b->close(); }, Answer::Cancel},
        {"Enter", [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, Answer::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeenBox seen;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.text = box->text();
            seen.icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                seen.buttons << b->text().remove('&');
            c.act(box);
        });
        EXPECT_EQ(boxes.questionYesNoCancel("Enregistrer ?\rVraiment ?"), c.expected);
        EXPECT_EQ(seen.text, "Enregistrer ?\nVraiment ?");
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        seen.buttons.sort();
        EXPECT_EQ(seen.buttons, QStringList({"Annuler", "Non", "Oui"}));
    }

    // The run ends while the box is up: every loop returns, the box's
    // included, and no answer was given.
    std::optional<Answer> answer;
    // The outer timer makes the box open from within exec(), giving two nested loops. The inner
    // timer is queued before the call blocks, so it fires in the box's loop and asks the
    // application to exit while the box is still up.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        answer = boxes.questionYesNoCancel("Enregistrer ?");
    });
    EXPECT_EQ(QApplication::exec(), 0);
    // An optional that was left empty is not equal to Answer::Cancel, so this also proves that the
    // call returned and assigned its answer before exec() ended.
    EXPECT_EQ(answer, Answer::Cancel);
}
