#include "ui/QtMessageService.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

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
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.text = box->text();
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text().remove('&');
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(boxes.question("Supprimer ?\rVraiment ?"));
    EXPECT_EQ(seen.text, "Supprimer ?\nVraiment ?");
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    seen.buttons.sort();
    EXPECT_EQ(seen.buttons, QStringList({"Non", "Oui"}));

    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(boxes.question("Encore ?"));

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
        EXPECT_EQ(one.buttons, QStringList{"OK"});
    }
}
