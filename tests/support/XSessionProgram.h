#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace zentrova::test {

class XSession;

// Where an editable grid's cells are on screen, as the program reported it.
struct GridGeometry {
    QList<int> cols;
    QList<int> rows;
    // Where cell (0, 0) starts, as the grid is scrolled; and the part of
    // the screen where cells show.
    QPoint origin;
    QRect viewport;

    // The global rectangle of a cell, and its middle (where a click lands
    // in it); empty and null when col or row is out of the grid.
    QRect cell(int col, int row) const;
    QPoint cellCenter(int col, int row) const { return cell(col, row).center(); }
    // Whether the whole cell can be seen without scrolling.
    bool cellVisible(int col, int row) const { return viewport.contains(cell(col, row)); }
};

// One report of a window the program showed: its named child widgets and
// grids, in global coordinates, what its line edits show, and a message
// box's text.
struct ShownWindow {
    QString name;
    QMap<QString, QRect> widgets;
    QMap<QString, GridGeometry> grids;
    QMap<QString, QString> texts;
    // A message box's text, and its buttons by what they read ("Non").
    QString message;
    QMap<QString, QRect> buttons;

    bool has(const QString& widget) const { return widgets.contains(widget); }
    // The widget's rectangle, and its middle; empty and null when the
    // window has no such visible widget.
    QRect rect(const QString& widget) const { return widgets.value(widget); }
    QPoint center(const QString& widget) const { return rect(widget).center(); }
};

// The real zentrova2, run as a workstation runs it: a home folder of its own
// (HOME and the XDG folders) whose param.ini says where the database is, on
// an XSession's display or offscreen. The program tells where its windows
// and widgets are (ZENTROVA_REPORT_SHOWN); this reads those reports as they
// come, and waits on them with generous bounds that nothing is measured
// against.
class XSessionProgram {
public:
    static constexpr int kGenerousMs = 60000;

    // The home folder is made under folder, which must outlive this.
    explicit XSessionProgram(const QString& folder);
    // A program still running is killed.
    ~XSessionProgram();
    XSessionProgram(const XSessionProgram&) = delete;
    XSessionProgram& operator=(const XSessionProgram&) = delete;

    // Writes the param.ini the login reads: protocol "LOCAL" (the embedded
    // engine opens path) or "TCP/IP" (the server at server opens it), and
    // the user chosen last.
    bool useDatabase(const QString& protocol, const QString& server, const QString& path, const QString& user);
    // The lookup account through which the login lists the users over
    // TCP/IP. It lives in zentrova-install.ini beside the program, so the
    // program runs from a folder of its own under the home (a link to the
    // built one) with that file beside it.
    bool useLookupAccount(const QString& user, const QString& password);
    // An extra variable for the program's environment.
    void setEnvironment(const QString& name, const QString& value) { env_.insert(name, value); }
    // Another of our programs with windows than zentrova2, run the same way.
    void setProgram(const QString& path) { program_ = path; }

    // Starts the program with arguments on the session's display, or
    // offscreen when session is null. Reports and output of an earlier run
    // are dropped.
    bool start(const XSession* session, const QStringList& arguments = {});
    bool running() const { return process_.state() != QProcess::NotRunning; }
    qint64 pid() const { return process_.processId(); }

    // The next report of the window named name, after the last report this
    // returned (reports of other windows in between are passed over);
    // nothing when the program ended or none came within the bound.
    std::optional<ShownWindow> waitShown(const QString& name, int boundMs = kGenerousMs);
    // The next report, of whichever window, after the last one returned.
    std::optional<ShownWindow> nextShown(int boundMs = kGenerousMs);
    // The window that has the keyboard focus reported again as it stands
    // now (the probe's key, pressed after whatever was typed before it):
    // the next report, of whichever window came first.
    std::optional<ShownWindow> reportAgain(const XSession& session);

    // Logs in from the login window just reported, with real keys: a click
    // into the password box, the password typed, Return. The user is the
    // one param.ini chose. Returns the main menu's report, nothing when it
    // did not come.
    std::optional<ShownWindow> logIn(const XSession& session, const ShownWindow& login, const QString& password);

    bool sendSignal(int signo) const;
    // Waits for the program to end: its exit status when it exited by
    // itself; nothing when it is still running after the bound (it is left
    // running) or a signal killed it. describeEnd() says which.
    std::optional<int> waitExit(int boundMs = kGenerousMs);
    QString describeEnd() const;
    // Ends a program that would not end by itself (SIGKILL), and waits.
    void kill();

    // What the program wrote so far.
    QByteArray output();
    QByteArray errors();

private:
    void readReports();
    // The first report after the last one returned that passes; nothing
    // when the program ended or none came within the bound.
    std::optional<ShownWindow> waitReport(const std::function<bool(const ShownWindow&)>& wanted, int boundMs);

    QString home_;
    QString program_;
    QProcessEnvironment env_;
    QProcess process_;
    QByteArray out_;
    QByteArray err_;
    qsizetype parsed_ = 0;
    std::optional<ShownWindow> partial_;
    QList<ShownWindow> reports_;
    qsizetype consumed_ = 0;
};

} // namespace zentrova::test
