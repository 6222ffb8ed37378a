#pragma once

#include "aircraft/TAircraftForm.h"
#include "support/Keyboard.h"
#include "ui/EditableGrid.h"
#include "ui/ListGrid.h"
#include "weighing/StoredWeighings.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace zentrova::test {

// Acts once on the next modal window of type W, as soon as it is shown,
// and closes it if the act left it open (unless told to leave it). Gives up after a few seconds, so
// that a window that never comes fails the test rather than hanging it.
template <typename W> class WhenShown {
public:
    explicit WhenShown(std::function<void(W&)> act, bool close = true) : act_(std::move(act)), close_(close)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (++ticks_ > 500) {
                timer_.stop();
                return;
            }
            QPointer<W> w = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible())
                return;
            timer_.stop();
            shown = true;
            act_(*w);
            if (close_ && w && w->isVisible()) {
                w->reject();
                // A window that asks before closing and was told to stay
                // is ended all the same: a test must fail, not hang.
                if (w && w->isVisible()) {
                    keptOpen = true;
                    w->QDialog::setVisible(false);
                }
            }
        });
        timer_.start();
    }
    bool shown = false;
    bool keptOpen = false; // it had to be ended past its own closing

private:
    std::function<void(W&)> act_;
    bool close_;
    QTimer timer_;
    int ticks_ = 0;
};

// A click on a row of a list where the operator sees it.
inline void clickRow(ListGrid* list, int gridRow, bool twice = false)
{
    const QModelIndex index = list->model()->index(list->viewRowOf(gridRow), 1);
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The grid row of a list whose first column holds this number, 0 if none.
inline int rowOf(const ListGrid* list, const QString& number)
{
    for (int r = 1; r < list->rowCount(); ++r)
        if (list->cellText(0, r) == number)
            return r;
    return 0;
}

// The register on a database holding aircraft 1 (F-GKEP, 1200 kg), shown
// on screen.
class Register : public StoredWeighings {
protected:
    void SetUp() override
    {
        StoredWeighings::SetUp();
        if (HasFatalFailure())
            return;
        // Aircraft stored by hand take low numbers; new ones come after.
        admin({"UPDATE TBAVION SET AVION_DCRE = CURRENT_TIMESTAMP, AVION_COPECRE = 'SYSDBA'",
               "SET GENERATOR GEN_IDAVION TO 100"});
        form = std::make_unique<TAircraftForm>(*dm);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override { form.reset(); }

    // Shows an aircraft as the operator does: its number, then Enter.
    void consult(const QString& id)
    {
        form->EditIdAirCraft->setFocus();
        form->EditIdAirCraft->selectAll();
        QTest::keyClicks(form->EditIdAirCraft, id);
        QTest::keyClick(form->EditIdAirCraft, Qt::Key_Return);
    }

    QString addAircraft(const QString& id, const QString& immat, const QString& mtow = QStringLiteral("1000"))
    {
        admin({"INSERT INTO TBAVION (AVION_ID, AVION_IMMAT, AVION_TYPE, AVION_MTOW, AVION_DCRE) VALUES (" + id + ", '" +
               immat + "', 'DR400', " + mtow + ", CURRENT_TIMESTAMP)"});
        return id;
    }

    std::unique_ptr<TAircraftForm> form;
};

} // namespace zentrova::test
