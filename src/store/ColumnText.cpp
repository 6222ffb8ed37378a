#include "store/ColumnText.h"

#include "engine/NumberText.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace zentrova {

QString numberText(const QVariant& column, int decimals, const QString& nullText)
{
    if (column.isNull())
        return nullText;
    if (column.typeId() == QMetaType::Double || column.typeId() == QMetaType::Float) {
        // Exact decimals come back from the driver as binary doubles (612.345
        // is 612.34499...). Every exact column holds four decimals, so the
        // nearest whole number of ten-thousandths is the stored value, which
        // is then rounded as a person would.
        const long double tenThousandths = std::llround(column.toDouble() * 10000.0);
        return formatFixed(tenThousandths / 10000.0L, decimals);
    }
    return formatFixed(parseDecimal(column.toString()).value_or(0.0L), decimals);
}

QString plainNumberText(const QVariant& column)
{
    if (column.isNull())
        return {};
    if (column.typeId() == QMetaType::Double || column.typeId() == QMetaType::Float)
        return QString::number(column.toDouble(), 'g', 15);
    return column.toString();
}

namespace {

// dd/mm/yyyy written straight from the fields: format strings go through
// the locale and calendar machinery, which shows in long lists.
void appendDate(QString& out, const QDate& d)
{
    out += QStringLiteral("%1/%2/%3")
               .arg(d.day(), 2, 10, QLatin1Char('0'))
               .arg(d.month(), 2, 10, QLatin1Char('0'))
               .arg(d.year(), 4, 10, QLatin1Char('0'));
}

} // namespace

QString dateText(const QVariant& column)
{
    if (column.isNull())
        return {};
    QString out;
    appendDate(out, column.toDate());
    return out;
}

QString timestampText(const QVariant& column)
{
    if (column.isNull())
        return {};
    const QDateTime stamp = column.toDateTime();
    QString out;
    appendDate(out, stamp.date());
    const QTime t = stamp.time();
    out += QStringLiteral(" %1:%2:%3")
               .arg(t.hour(), 2, 10, QLatin1Char('0'))
               .arg(t.minute(), 2, 10, QLatin1Char('0'))
               .arg(t.second(), 2, 10, QLatin1Char('0'));
    return out;
}

QString plainText(const QVariant& column)
{
    if (column.isNull())
        return {};
    if (column.typeId() == QMetaType::Double)
        return plainNumberText(column);
    // Fixed-width columns come back padded with spaces to their byte width;
    // the values written are trimmed, so trailing spaces are never data.
    QString text = column.toString();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

} // namespace zentrova
