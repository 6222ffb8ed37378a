#pragma once

#include "store/standard/StandardTypeTable.h"
#include "support/ConnectedModule.h"
#include "ui/ListGrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace zentrova::test {

// The label of a copy that the list must tell from its original.
inline const QString kLongCopyLabel =
    QStringLiteral("PA28-161 Warrior II copie F-GKEP, moteur O-320-D3G révisé en 2023, hélice Sensenich 74DM6");

// A database holding the standard weighing types with their schemas, as
// the store writes them, and a copy of the Warrior under a long label.
class StandardTypeLists : public ConnectedModule {
protected:
    void SetUp() override
    {
        ConnectedModule::SetUp();
        if (HasFatalFailure())
            return;
        const QDir built(QCoreApplication::applicationDirPath() + QStringLiteral("/modele"));
        for (const QString& name : built.entryList(QDir::Files)) {
            QFile::remove(dm->ModeleDir + name);
            ASSERT_TRUE(QFile::copy(built.filePath(name), dm->ModeleDir + name)) << name.toStdString();
        }
        ASSERT_TRUE(dm->EnregTypePeseeDefaut(true)) << messages.texts().join('\n').toStdString();
        bool trtok = false;
        TTypePesee copy = dm->GetTypePeseeById(QStringLiteral("7"), 0, true, trtok);
        ASSERT_TRUE(trtok && copy.TYPEPESEE_ID == "7");
        copy.TYPEPESEE_LIB = kLongCopyLabel;
        ASSERT_TRUE(dm->UpdateTypePeseeById(copy, QStringLiteral("insert"))) << copy.MSG.toStdString();
        copyId = copy.TYPEPESEE_ID;
    }

    QString copyId;
};

// The texts of a column that their cells do not show whole, measured with
// the list's font as its style lays them out: within the cell less its text
// margins, wrapped at word boundaries when the list wraps its texts.
inline QStringList textsNotShownWhole(const ListGrid& list, int col)
{
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    QStringList cut;
    for (int viewRow = 0; viewRow < list.model()->rowCount(); ++viewRow) {
        const QRect cell = list.visualRect(list.model()->index(viewRow, col));
        const QString text = list.shownText(col, list.gridRowAt(viewRow));
        const int room = cell.width() - 2 * margin;
        const int flags = list.wordWrap() ? Qt::TextWordWrap : 0;
        const QRect needed = list.fontMetrics().boundingRect(
            QRect(0, 0, room, 100000), flags, QString(text).replace(QChar::LineSeparator, '\n').replace('\r', '\n'));
        if (needed.width() > room || needed.height() > cell.height())
            cut << text;
    }
    return cut;
}

// How many rows the list shows from top to bottom.
inline int rowsWhollyInView(const ListGrid& list)
{
    int rows = 0;
    for (int viewRow = 0; viewRow < list.model()->rowCount(); ++viewRow)
        if (list.viewport()->rect().contains(list.visualRect(list.model()->index(viewRow, 0))))
            ++rows;
    return rows;
}

// A type list at the size it has now: every label and every detail shown
// whole, no column out of view, at least `rows` types in view, and, with
// roomy, the label of every standard type on one line.
inline void expectTypesReadWhole(ListGrid& list, int rows, bool roomy)
{
    QCoreApplication::processEvents();
    EXPECT_EQ(textsNotShownWhole(list, 1), QStringList()) << "labels";
    EXPECT_EQ(textsNotShownWhole(list, 2), QStringList()) << "details";
    EXPECT_GE(rowsWhollyInView(list), rows);
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible()) << "every column in view";
    if (!roomy)
        return;
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    for (int row = 1; row < list.rowCount(); ++row) {
        if (list.cellText(1, row) != kLongCopyLabel) {
            EXPECT_LE(list.fontMetrics().horizontalAdvance(list.cellText(1, row)) + 2 * margin, list.columnWidth(1))
                << list.cellText(1, row).toStdString();
        }
    }
}

// A window as it looks, for a person to check: its list at the top, and
// scrolled to the end under the name with "-end".
inline void saveScreenshots(QWidget& window, ListGrid& list, const QString& name)
{
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QStringLiteral("/tmp/%1.png").arg(name)));
    list.scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.grab().save(QStringLiteral("/tmp/%1-end.png").arg(name)));
    list.scrollToTop();
}

} // namespace zentrova::test
