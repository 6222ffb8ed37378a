#include "zentrova2/ShownProbe.h"

#include "ui/EditableGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace zentrova {

namespace {

// How long a shown window may wait for the window system to place it before
// it is reported as it stands.
constexpr int kPlacementBoundMs = 3000;
constexpr int kPlacementPollMs = 10;

bool isReportedWindow(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}

// The key that asks for a window's report again, so that a driver reads
// what the boxes hold after its own typing.
bool isReportAgainKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_F12 && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
}

// One line whatever the text holds.
QByteArray oneLine(const QString& text)
{
    QByteArray line = text.toUtf8();
    line.replace('\\', "\\\\");
    line.replace('\n', "\\n");
    line.replace('\r', "\\r");
    return line;
}

QByteArray nameOf(const QObject* o)
{
    const QString name = o->objectName();
    return name.isEmpty() ? QByteArray(o->metaObject()->className()) : name.toUtf8();
}

QByteArray numbers(const QList<int>& values)
{
    if (values.isEmpty())
        return "-";
    QByteArray text;
    for (int v : values) {
        if (!text.isEmpty())
            text += ',';
        text += QByteArray::number(v);
    }
    return text;
}

QByteArray rectText(const QPoint& topLeft, const QSize& size)
{
    return QByteArray::number(topLeft.x()) + ' ' + QByteArray::number(topLeft.y()) + ' ' +
           QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height());
}

// Where the first shown section starts in the viewport, as scrolled: the
// hidden ones before it count for nothing.
int firstSectionAt(const QHeaderView* header)
{
    for (int i = 0; i < header->count(); ++i) {
        if (!header->isSectionHidden(i))
            return header->sectionViewportPosition(i);
    }
    return 0;
}

QByteArray gridLine(const EditableGrid* grid)
{
    QList<int> cols;
    for (int c = 0; c < grid->colCount(); ++c)
        cols << (grid->isColumnHidden(c) ? 0 : grid->columnWidth(c));
    QList<int> rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << (grid->isRowHidden(r) ? 0 : grid->rowHeight(r));
    const QWidget* viewport = grid->viewport();
    const QPoint cells = viewport->mapToGlobal(QPoint(0, 0));
    const QPoint origin =
        cells + QPoint(firstSectionAt(grid->horizontalHeader()), firstSectionAt(grid->verticalHeader()));
    return "grid " + nameOf(grid) + " cols " + numbers(cols) + " rows " + numbers(rows) + " origin " +
           QByteArray::number(origin.x()) + ' ' + QByteArray::number(origin.y()) + " viewport " +
           rectText(cells, viewport->size()) + '\n';
}

void print(const QByteArray& text)
{
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    std::fflush(stdout);
}

} // namespace

std::unique_ptr<ShownProbe> ShownProbe::fromEnvironment(QApplication& app)
{
    const bool report = !qEnvironmentVariableIsEmpty("ZENTROVA_REPORT_SHOWN");
    const bool leave = !qEnvironmentVariableIsEmpty("ZENTROVA_EXIT_WHEN_SHOWN");
    if (!report && !leave)
        return nullptr;
    return std::unique_ptr<ShownProbe>(new ShownProbe(app, report, leave));
}

ShownProbe::ShownProbe(QApplication& app, bool reportWindows, bool leaveAtLogin)
    : app_(app), reportWindows_(reportWindows), leaveAtLogin_(leaveAtLogin)
{
    app_.installEventFilter(this);
}

ShownProbe::~ShownProbe() { app_.removeEventFilter(this); }

void ShownProbe::watchLogin(QDialog* login) { login_ = login; }

bool ShownProbe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (isReportedWindow(w) && (reportWindows_ || (login_ && w == login_.data())))
            windowShown(w);
    }
    if (reportWindows_ && event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        isReportAgainKey(static_cast<QKeyEvent*>(event))) {
        describe(static_cast<QWidget*>(watched)->window());
        return true;
    }
    return false;
}

void ShownProbe::windowShown(QWidget* window)
{
    // The layout settles in the events already queued behind the show.
    QTimer::singleShot(0, window, [this, window] {
        if (!reportWindows_) {
            // Start-up measured alone: the login is on screen once shown.
            report(window);
            return;
        }
        whenPlaced(window, 0);
    });
}

void ShownProbe::whenPlaced(QWidget* window, int waitedMs)
{
    // Exposed means mapped where the window manager put it, so that global
    // positions are the ones a pointer reaches.
    const QWindow* handle = window->windowHandle();
    if ((handle && handle->isExposed()) || waitedMs >= kPlacementBoundMs) {
        // Once more through the loop: the window system's last moves arrive
        // with the exposure.
        QTimer::singleShot(0, window, [this, window] { report(window); });
        return;
    }
    QTimer::singleShot(kPlacementPollMs, window,
                       [this, window, waitedMs] { whenPlaced(window, waitedMs + kPlacementPollMs); });
}

void ShownProbe::report(QWidget* window)
{
    if (!window->isVisible())
        return;
    if (reportWindows_)
        describe(window);
    if (login_ && window == login_.data()) {
        print("login-shown\n");
        if (leaveAtLogin_)
            login_->reject();
    }
}

void ShownProbe::describe(QWidget* window)
{
    const QByteArray name = nameOf(window);
    QByteArray text = "shown " + name + '\n';
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (const QWidget* child : children) {
        const QString childName = child->objectName();
        if (childName.isEmpty() || childName.startsWith(QLatin1String("qt_")) || !child->isVisible() ||
            child->window() != window)
            continue;
        text += "widget " + childName.toUtf8() + ' ' + rectText(child->mapToGlobal(QPoint(0, 0)), child->size()) + '\n';
        if (const auto* grid = qobject_cast<const EditableGrid*>(child))
            text += gridLine(grid);
        // As shown: a password box shows its bullets only.
        if (const auto* box = qobject_cast<const QLineEdit*>(child))
            text += "text " + childName.toUtf8() + ' ' + oneLine(box->displayText()) + '\n';
    }
    if (const auto* box = qobject_cast<const QMessageBox*>(window)) {
        text += "message " + oneLine(box->text()) + '\n';
        // A box's buttons have no names: they go by what they read.
        for (const QAbstractButton* b : box->buttons()) {
            if (b->isVisible())
                text += "button " + rectText(b->mapToGlobal(QPoint(0, 0)), b->size()) + ' ' +
                        oneLine(QString(b->text()).remove(QLatin1Char('&'))) + '\n';
        }
    }
    text += "end " + name + '\n';
    print(text);
}

} // namespace zentrova
