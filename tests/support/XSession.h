#pragma once

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zentrova::test {

// A private X display for driving the real program as a person does: Xvfb
// with the openbox window manager on it (windows are placed, decorated and
// focused as on a desktop), and real input events sent through xdotool to
// whatever has the pointer or the keyboard focus. Start one per test suite:
// it takes a moment and holds no state of the program between tests.
class XSession {
public:
    // How long starting or stopping a part may take; nothing is measured
    // against it.
    static constexpr int kGenerousMs = 60000;

    // Of the tools this needs (Xvfb, openbox, xdotool, xprop, xwininfo), those not
    // installed; empty when all are.
    static QStringList missingTools();

    // Starts Xvfb on a display it picks itself, then openbox, and waits
    // until the window manager has taken the screen. See running().
    XSession();
    // Stops openbox, then Xvfb.
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Whether both started; error() says why not.
    bool running() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // ":N", for DISPLAY.
    const QString& display() const { return display_; }

    // A left click at a point of the screen (global coordinates, as the
    // program reports them).
    bool click(const QPoint& at) const;
    bool click(int x, int y) const { return click(QPoint(x, y)); }
    bool doubleClick(const QPoint& at) const;
    // Keys pressed and released in turn, in xdotool's names separated by
    // spaces: "Tab", "Return", "Escape", "shift+Tab", "ctrl+s", "F2".
    bool key(const QString& keys) const;
    // Text typed character by character with a short pause between keys,
    // into the window that has the keyboard focus.
    bool type(const QString& text) const;
    // The title of the window that has the focus, empty when none does.
    QString activeWindowTitle() const;
    // Waits until the window that has the focus is titled title; false when
    // none is within the bound.
    bool waitActiveWindow(const QString& title, int boundMs = kGenerousMs) const;
    // A click on the close box in the title bar the window manager drew
    // around the window that has the focus.
    bool clickCloseBox() const;

private:
    bool xdotool(const QStringList& arguments, QByteArray* output = nullptr) const;
    bool tool(const QString& program, const QStringList& arguments, QByteArray* output) const;
    bool startServer();
    bool startWindowManager();

    QTemporaryDir home_;
    QProcess server_;
    QProcess manager_;
    QString display_;
    QString error_;
};

} // namespace zentrova::test

// Skips the test when Xvfb, openbox or an X tool it drives is missing (CI
// installs them, so there the tests run), and fails it when they are there
// but the session did not start.
#define ZENTROVA_REQUIRE_XSESSION(session)                                                                             \
    do {                                                                                                               \
        const QStringList missing = ::zentrova::test::XSession::missingTools();                                        \
        if (!missing.isEmpty())                                                                                        \
            GTEST_SKIP() << "not installed: " << missing.join(", ").toStdString();                                     \
        ASSERT_TRUE((session) && (session)->running())                                                                 \
            << ((session) ? (session)->error().toStdString() : "no session");                                          \
    } while (0)
