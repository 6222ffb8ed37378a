#pragma once

#include <QDialog>

#include <functional>
#include <map>
#include <memory>

class QToolButton;

namespace zentrova {

class TDataModule1;

// The main menu: four picture buttons, each opening one working screen.
// A button whose screen is not available stays disabled.
class TFormMain : public QDialog {
    Q_OBJECT
public:
    // Makes the screen a button opens, parented to the menu.
    using ScreenFactory = std::function<std::unique_ptr<QDialog>(TDataModule1&, QWidget* parent)>;

    explicit TFormMain(TDataModule1& dm, QWidget* parent = nullptr);

    // Gives a button the screen it opens, and enables it.
    void setScreen(QToolButton* button, ScreenFactory factory);

    void BitBtnUserPasswClick();
    void BitBtnAvionClick();
    void BitBtnParamClick();
    void BitBtnTypepeseeClick();

    QToolButton* BitBtnUserPassw;
    QToolButton* BitBtnAvion;
    QToolButton* BitBtnParam;
    QToolButton* BitBtnTypepesee;

protected:
    // Esc would reject the dialog and with it end the application; only
    // closing the window does that.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Hides the menu while the button's screen is shown modally, and shows
    // the menu again however the screen ends.
    void openScreen(QToolButton* button);

    TDataModule1& dm_;
    std::map<QToolButton*, ScreenFactory> screens_;
};

} // namespace zentrova
