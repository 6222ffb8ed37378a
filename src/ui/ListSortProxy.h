#pragma once

#include "store/grid/GridModel.h"

#include <QCollator>
#include <QHash>
#include <QSortFilterProxyModel>

namespace zentrova {

// How a list column sorts when its header is clicked.
enum class ColumnSort {
    Automatic, // decided from the column's content when the list is filled
    Text,      // alphabetical, ignoring case
    Number,    // by value; a point or a comma as decimal separator
    Date,      // "dd/mm/yyyy", optionally followed by "hh:nn" or "hh:nn:ss"
};

// Numbers when every non-empty cell below the header reads as a number,
// dates when every one reads as a date, text otherwise.
ColumnSort detectColumnSort(const GridModel& grid, int col);

// Orders two cell texts of a column (negative, zero, positive). Cells that
// do not read as the column's kind (empty ones among them) come before
// those that do, in text order among themselves.
int compareCells(const QString& a, const QString& b, ColumnSort sort, const QCollator& collator);

// Sorts the rows of a list by the kind of each column; columns without a
// kind of their own sort as text.
class ListSortProxy : public QSortFilterProxyModel {
public:
    explicit ListSortProxy(QObject* parent = nullptr);

    // The kind of every column at once; the rows are sorted again.
    void setColumnSorts(const QHash<int, ColumnSort>& sorts);
    ColumnSort columnSort(int col) const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QHash<int, ColumnSort> sorts_;
    QCollator collator_;
};

} // namespace zentrova
