#include "ui/ListSortProxy.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringView>
#include <QTime>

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

// The value of n digits from at, -1 when one of them is not a digit.
int digitsAt(QStringView text, qsizetype at, int n)
{
    int value = 0;
    for (qsizetype i = at; i < at + n; ++i) {
        if (i >= text.size() || !text[i].isDigit() || text[i].unicode() > 0x7f)
            return -1;
        value = value * 10 + (text[i].unicode() - '0');
    }
    return value;
}

// "dd/mm/yyyy", with "hh:nn" or "hh:nn:ss" after it, as the lists write
// dates and timestamps; the key is in seconds. Read by hand: sorting a long
// list reads every date many times, and neither Qt's date parser nor a
// local date-time (which consults the time zone) is cheap enough for that.
std::optional<qint64> readDate(const QString& text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.size() < 10 || t[2] != QLatin1Char('/') || t[5] != QLatin1Char('/'))
        return std::nullopt;
    const QDate date(digitsAt(t, 6, 4), digitsAt(t, 3, 2), digitsAt(t, 0, 2));
    if (!date.isValid())
        return std::nullopt;
    const QStringView rest = t.mid(10).trimmed();
    int seconds = 0;
    if (!rest.isEmpty()) {
        const bool withSeconds = rest.size() == 8 && rest[5] == QLatin1Char(':');
        if (!(rest.size() == 5 || withSeconds) || rest[2] != QLatin1Char(':'))
            return std::nullopt;
        const int h = digitsAt(rest, 0, 2), m = digitsAt(rest, 3, 2), s = withSeconds ? digitsAt(rest, 6, 2) : 0;
        if (!QTime::isValid(h, m, s))
            return std::nullopt;
        seconds = h * 3600 + m * 60 + s;
    }
    return date.toJulianDay() * 86400 + seconds;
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
