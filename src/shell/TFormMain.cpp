/*
 * Shows the main menu and runs one working screen at a time. The buttons start disabled; setScreen
 * stores a factory for a button and enables it. A click goes through the button's handler to
 * openScreen, which finds the factory by the button's pointer, hides the menu, runs the new screen
 * modally and shows the menu again. Screens are built anew for each click and destroyed when they
 * end.
 */
#include "shell/TFormMain.h"

#include "platform/MessageService.h"
#include "shell/Pictures.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include <exception>

namespace zentrova {

namespace {

QToolButton* pictureButton(QWidget* parent, const char* name, const QPixmap& picture, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(105, 97);
    b->setIcon(QIcon(picture));
    b->setIconSize(QSize(72, 72));
    b->setToolTip(hint);
    // Stays disabled until setScreen supplies a factory.
    b->setEnabled(false);
    return b;
}

} // namespace

TFormMain::TFormMain(TDataModule1& dm, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      dm_(dm)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Zentrova 2.0"));

    BitBtnUserPassw =
        pictureButton(this, "BitBtnUserPassw", pictures::usersButton(72),
                      QStringLiteral("Ajout - suppression - modification des utilisateurs et mot de passe"));
    BitBtnAvion = pictureButton(this, "BitBtnAvion", pictures::aircraftButton(72),
                                QStringLiteral("Point d'entrée des appareils et des fiches de pesées"));
    BitBtnParam = pictureButton(this, "BitBtnParam", pictures::scaleButton(72),
                                QStringLiteral("Paramètres de la balance utilisées et Logo"));
    BitBtnTypepesee = pictureButton(this, "BitBtnTypepesee", pictures::templatesButton(72),
                                    QStringLiteral("Gérer les modèles de type de pesée"));

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(8, 8, 8, 8);
    for (QToolButton* b : {BitBtnUserPassw, BitBtnAvion, BitBtnParam, BitBtnTypepesee})
        layout->addWidget(b);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtnUserPassw, &QToolButton::clicked, this, &TFormMain::BitBtnUserPasswClick);
    connect(BitBtnAvion, &QToolButton::clicked, this, &TFormMain::BitBtnAvionClick);
    connect(BitBtnParam, &QToolButton::clicked, this, &TFormMain::BitBtnParamClick);
    connect(BitBtnTypepesee, &QToolButton::clicked, this, &TFormMain::BitBtnTypepeseeClick);
}

void TFormMain::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        // Accepting the event without calling the base class keeps it from QDialog, which would
        // reject, and from being passed on to a parent.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormMain::setScreen(QToolButton* button, ScreenFactory factory)
{
    // Tested before the move, since a moved-from std::function has no specified state. An empty
    // factory disables the button again, and a second call replaces the first factory.
    button->setEnabled(bool(factory));
    screens_[button] = std::move(factory);
}

void TFormMain::openScreen(QToolButton* button)
{
    // The handlers are public and can be called while their button is disabled, so a missing or
    // empty factory is checked here as well.
    const auto it = screens_.find(button);
    if (it == screens_.end() || !it->second)
        return;
    hide();
    try {
        // The pointer lives inside the try block, so the screen is destroyed before the menu
        // returns, even when exec() throws. Deleting it also removes it from the menu's children,
        // so the menu does not delete it a second time. A factory may return null, and the menu
        // then simply comes back.
        std::unique_ptr<QDialog> screen = it->second(dm_, this);
        if (screen)
            screen->exec();
    } catch (const std::exception& e) {
        messages().error(QString::fromUtf8(e.what()));
    }
    show();
}

void TFormMain::BitBtnUserPasswClick() { openScreen(BitBtnUserPassw); }
void TFormMain::BitBtnAvionClick() { openScreen(BitBtnAvion); }
void TFormMain::BitBtnParamClick() { openScreen(BitBtnParam); }
void TFormMain::BitBtnTypepeseeClick() { openScreen(BitBtnTypepesee); }

} // namespace zentrova
