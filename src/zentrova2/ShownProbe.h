#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <memory>

class QApplication;
class QWidget;

namespace zentrova {

// Tells a program that drives zentrova2 from outside (a test under a real X
// server, a start-up benchmark) what is on screen, on stdout, one report
// per window each time a window (a top-level widget of kind window, dialog
// or tool) is shown, once its layout has settled and the window system has
// placed it:
//
//   shown <window>                       its object name, else its class
//   widget <name> <x> <y> <w> <h>        each visible named child, global
//                                        coordinates of its frame
//   grid <name> cols <w0,w1,..> rows <h0,h1,..> origin <x> <y> viewport <x> <y> <w> <h>
//                                        each visible editable grid: its
//                                        column widths and row heights
//                                        (hidden ones 0), the global point
//                                        where cell (0, 0) starts as it is
//                                        scrolled, and the visible cell area
//   text <name> <text>                   each visible line edit: the text it
//                                        shows (bullets for a password)
//   message <text>                       a message box: its text
//   button <x> <y> <w> <h> <text>        and each of its buttons, by what it
//                                        reads (without its "&")
//   end <window>
//
// Texts are one line: "\\", "\n" and "\r" stand for a backslash and the
// line breaks. Qt's own internal children ("qt_..." names) are left out. Ctrl+Shift+F12 in a
// window reports it again as it stands, so that a driver reads what its
// boxes hold after its own typing; the key goes no further. With
// ZENTROVA_REPORT_SHOWN set the reports are printed; with
// ZENTROVA_EXIT_WHEN_SHOWN the login window, once shown, prints
// "login-shown" and closes, ending the run (start-up measured from outside
// without an operator). Either variable also prints "login-shown" after the
// login window's report. Nothing is installed when neither is set.
class ShownProbe : public QObject {
public:
    // The probe the environment asks for, installed on app; nullptr when it
    // asks for none.
    static std::unique_ptr<ShownProbe> fromEnvironment(QApplication& app);
    ~ShownProbe() override;

    // The login window: "login-shown" when it is shown, and its end when
    // the run only measures start-up.
    void watchLogin(QDialog* login);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShownProbe(QApplication& app, bool reportWindows, bool leaveAtLogin);
    void windowShown(QWidget* window);
    void whenPlaced(QWidget* window, int waitedMs);
    void report(QWidget* window);
    void describe(QWidget* window);

    QApplication& app_;
    bool reportWindows_;
    bool leaveAtLogin_;
    QPointer<QDialog> login_;
};

} // namespace zentrova
