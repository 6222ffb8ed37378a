#include "ui/ListSortProxy.h"

#include <QDateTime>
#include <QRegularExpression>

#include <optional>

namespace zentrova {

namespace {

std::optional<double> readNumber(const QString& text)
{
    // Stricter than QString::toDouble: "inf", "nan" or "1e5" in a list are
    // labels, not numbers.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<QDateTime> readDate(const QString& text)
{
    const QString t = text.trimmed();
    const QDate date = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        return std::nullopt;
    const QString rest = t.mid(10).trimmed();
    if (rest.isEmpty())
        return QDateTime(date, QTime(0, 0));
    QTime time = QTime::fromString(rest, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(rest, QStringLiteral("HH:mm"));
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

template <typename T> int compareRead(const std::optional<T>& a, const std::optional<T>& b)
{
    if (a && b)
        return *a < *b ? -1 : *b < *a ? 1 : 0;
    return a ? 1 : b ? -1 : 0;
}

} // namespace

ColumnSort detectColumnSort(const GridModel& grid, int col)
{
    bool numbers = true;
    bool dates = true;
    bool any = false;
    for (int row = 1; row < grid.rowCount() && (numbers || dates); ++row) {
        const QString& text = grid.text(col, row);
        if (text.trimmed().isEmpty())
            continue;
        any = true;
        numbers = numbers && readNumber(text).has_value();
        dates = dates && readDate(text).has_value();
    }
    if (!any)
        return ColumnSort::Text;
    return numbers ? ColumnSort::Number : dates ? ColumnSort::Date : ColumnSort::Text;
}

int compareCells(const QString& a, const QString& b, ColumnSort sort, const QCollator& collator)
{
    // Equal values compare equal, so that the sort, which is stable, keeps
    // the store's order among them.
    if (sort == ColumnSort::Number) {
        const auto x = readNumber(a), y = readNumber(b);
        if (x || y)
            return compareRead(x, y);
    } else if (sort == ColumnSort::Date) {
        const auto x = readDate(a), y = readDate(b);
        if (x || y)
            return compareRead(x, y);
    }
    return collator.compare(a, b);
}

ListSortProxy::ListSortProxy(QObject* parent) : QSortFilterProxyModel(parent)
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    setSortRole(Qt::EditRole);
}

void ListSortProxy::setColumnSorts(const QHash<int, ColumnSort>& sorts)
{
    sorts_ = sorts;
    invalidate();
}

ColumnSort ListSortProxy::columnSort(int col) const { return sorts_.value(col, ColumnSort::Text); }

bool ListSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return compareCells(left.data(sortRole()).toString(), right.data(sortRole()).toString(), columnSort(left.column()),
                        collator_) < 0;
}

} // namespace zentrova
