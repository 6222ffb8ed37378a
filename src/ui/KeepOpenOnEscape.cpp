#include "ui/KeepOpenOnEscape.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

namespace zentrova {

namespace {

// Sees the key once no widget of the dialog took it, just before the
// dialog itself would reject on it.
class EscapeSwallower final : public QObject {
public:
    explicit EscapeSwallower(QDialog* dialog) : QObject(dialog), dialog_(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
            event->accept();
            return true;
        }
        return false;
    }

private:
    QDialog* dialog_;
};

} // namespace

void keepOpenOnEscape(QDialog* dialog) { dialog->installEventFilter(new EscapeSwallower(dialog)); }

} // namespace zentrova
