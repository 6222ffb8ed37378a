#pragma once

// What an operator cannot read on a window: boxes whose text is cut, grid
// columns that need scrolling to be seen, cells whose text does not fit.
// Measured with each widget's own font and style, as it paints.

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

namespace zentrova::test {

// The room a line edit gives its text: its contents less the margins the
// edit keeps on each side of the text.
inline int lineEditTextRoom(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins text = box->textMargins();
    return contents.width() - text.left() - text.right() - 2 * 2;
}

// Whether part of a widget is hidden: by the edges of what holds it, or
// under another widget beside it that a squeezed layout laid over it.
inline bool clippedByParents(const QWidget* w)
{
    if (w->visibleRegion().boundingRect().size() != w->size())
        return true;
    const QWidget* parent = w->parentWidget();
    if (!parent)
        return false;
    for (const QObject* o : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(o);
        if (sibling && sibling != w && !sibling->isWindow() && sibling->isVisible() &&
            sibling->geometry().intersects(w->geometry()))
            return true;
    }
    return false;
}

// Visible boxes (line edits, and framed labels that show a value) whose
// text is wider than their room, or that stick out of what holds them, as
// "name: text".
inline QStringList cutBoxes(const QWidget* window)
{
    QStringList cut;
    for (const QLineEdit* box : window->findChildren<QLineEdit*>()) {
        // A grid's cell editor is the grid's business.
        if (!box->isVisibleTo(window) || box->text().isEmpty() || qobject_cast<QAbstractItemView*>(box->parent()) ||
            (box->parentWidget() && qobject_cast<QAbstractItemView*>(box->parentWidget()->parentWidget())))
            continue;
        if (box->fontMetrics().horizontalAdvance(box->text()) > lineEditTextRoom(box) || clippedByParents(box))
            cut << box->objectName() + ": " + box->text();
    }
    for (const QLabel* field : window->findChildren<QLabel*>()) {
        if (!field->isVisibleTo(window) || field->frameShape() == QFrame::NoFrame || field->text().isEmpty() ||
            field->wordWrap() || !field->pixmap().isNull())
            continue;
        const int room = field->contentsRect().width() - 2 * field->margin() - 2 * field->indent();
        if (field->fontMetrics().horizontalAdvance(field->text()) > room || clippedByParents(field))
            cut << field->objectName() + ": " + field->text();
    }
    return cut;
}

// Columns of a table that stick out of its viewport, so that seeing them
// takes scrolling, as "name column c".
inline QStringList columnsOutOfSight(const QTableView* table)
{
    QStringList out;
    const int width = table->viewport()->visibleRegion().boundingRect().width();
    for (int c = 0; c < table->model()->columnCount(); ++c) {
        if (table->isColumnHidden(c))
            continue;
        const int right = table->horizontalHeader()->sectionPosition(c) + table->columnWidth(c);
        if (right > width)
            out << table->objectName() + " column " + QString::number(c);
    }
    return out;
}

// Cells whose text, wrapped at word boundaries as the view draws it, does
// not fit the cell, as "name (c, r): text".
inline QStringList cutCells(const QTableView* table)
{
    QStringList cut;
    const QAbstractItemModel* model = table->model();
    const QFontMetrics metrics = table->fontMetrics();
    // The item delegate's margin on each side of a cell's text.
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString text = model->index(r, c).data(Qt::DisplayRole).toString();
            if (text.isEmpty() || table->isColumnHidden(c) || table->isRowHidden(r))
                continue;
            const QRect cell(0, 0, table->columnWidth(c) - 2 * margin, table->rowHeight(r));
            const QRect needed = metrics.boundingRect(cell, Qt::TextWordWrap, text);
            if (needed.width() > cell.width() || needed.height() > cell.height())
                cut << QStringLiteral("%1 (%2, %3): %4").arg(table->objectName()).arg(c).arg(r).arg(text);
        }
    }
    return cut;
}

} // namespace zentrova::test
