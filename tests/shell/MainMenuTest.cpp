/*
 * Checks the main menu without a database login: its buttons' looks, how it gives way to a screen,
 * and how it ends. A screen is attached with setScreen as a factory, which the button's click
 * handler calls with the data module and a parent. The menu stays hidden until the dialog returns
 * or the factory throws.
 */
#include "shell/TFormMain.h"
#include "store/TDataModule1.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace zentrova;

TEST(MainMenu, FourPictureButtonsWithTheirHintsAndNoScreenYet)
{
    test::Scratch scratch;
    TDataModule1 dm(scratch.folders());
    TFormMain menu(dm);
    EXPECT_EQ(menu.windowTitle(), "Zentrova 2.0");
    // The array order is also the expected order on screen, which the position check in the loop
    // relies on.
    const struct {
        QToolButton* button;
        QString hint;
    } buttons[] = {
        {menu.BitBtnUserPassw, "Ajout - suppression - modification des utilisateurs et mot de passe"},
        {menu.BitBtnAvion, "Point d'entrée des appareils et des fiches de pesées"},
        {menu.BitBtnParam, "Paramètres de la balance utilisées et Logo"},
        {menu.BitBtnTypepesee, "Gérer les modèles de type de pesée"},
    };
    menu.show();
    // Starting at -1 lets a first button at x = 0 pass, while two buttons sharing an x fail the
    // strict comparison.
    int previousX = -1;
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->toolTip(), b.hint);
        EXPECT_EQ(b.button->size(), QSize(105, 97));
        EXPECT_FALSE(b.button->icon().isNull());
        EXPECT_TRUE(b.button->text().isEmpty());
        EXPECT_FALSE(b.button->isEnabled()); // no screen behind it yet
        EXPECT_GT(b.button->x(), previousX); // left to right in this order
        previousX = b.button->x();
    }
}

TEST(MainMenu, HidesWhileItsScreenIsOpenAndComesBack)
{
    test::Scratch scratch;
    TDataModule1 dm(scratch.folders());
    TFormMain menu(dm);
    menu.show();
    // Starts as true so that the later check fails if the timer below never runs.
    bool menuVisibleDuring = true;
    TDataModule1* seenModule = nullptr;
    menu.setScreen(menu.BitBtnAvion, [&](TDataModule1& m, QWidget* parent) {
        seenModule = &m;
        auto screen = std::make_unique<QDialog>(parent);
        // The zero timer fires once the dialog's event loop runs, so visibility is sampled while
        // the screen is open. Accepting then ends that loop; without it click() would not return.
        // The raw pointer is copied because the unique_ptr is moved out on return.
        QTimer::singleShot(0, screen.get(), [&, s = screen.get()] {
            menuVisibleDuring = menu.isVisible();
            s->accept();
        });
        return screen;
    });
    ASSERT_TRUE(menu.BitBtnAvion->isEnabled());
    menu.BitBtnAvion->click();
    EXPECT_EQ(seenModule, &dm);
    EXPECT_FALSE(menuVisibleDuring);
    EXPECT_TRUE(menu.isVisible());

    // a screen that fails to open still brings the menu back
    test::MessageRecorder messages;
    // The return type is spelled out because a body that only throws would be deduced as void.
    menu.setScreen(menu.BitBtnParam,
                   [](TDataModule1&, QWidget*) -> std::unique_ptr<QDialog> { throw std::runtime_error("échec"); });
    menu.BitBtnParamClick();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(messages.texts(test::MessageRecorder::Kind::Error), QStringList{"échec"});
}

TEST(MainMenu, EscapeDoesNotEndItOnlyClosingDoes)
{
    test::Scratch scratch;
    TDataModule1 dm(scratch.folders());
    TFormMain menu(dm);
    menu.show();
    QApplication::processEvents();
    QTest::keyClick(&menu, Qt::Key_Escape);
    // Lets anything the key press queued take effect before visibility is checked.
    QApplication::processEvents();
    EXPECT_TRUE(menu.isVisible());

    EXPECT_TRUE(menu.close());
    EXPECT_FALSE(menu.isVisible());
}
