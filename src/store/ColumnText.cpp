#include "store/ColumnText.h"

#include "engine/NumberText.h"
#include "platform/ProcessFormats.h"

#include <QDate>
#include <QDateTime>

namespace zentrova {

QString numberText(const QVariant& column, int decimals, const QString& nullText)
{
    if (column.isNull())
        return nullText;
    // Exact decimals come back from the driver as binary doubles (612.345 is
    // 612.34499...). Their 15 significant digits are the stored decimal
    // again, which is then rounded as a person would.
    const QString decimal = column.typeId() == QMetaType::Double || column.typeId() == QMetaType::Float
                                ? QString::number(column.toDouble(), 'g', 15)
                                : column.toString();
    return formatFixed(parseDecimal(decimal).value_or(0.0L), decimals);
}

QString plainNumberText(const QVariant& column)
{
    if (column.isNull())
        return {};
    if (column.typeId() == QMetaType::Double || column.typeId() == QMetaType::Float)
        return QString::number(column.toDouble(), 'g', 15);
    return column.toString();
}

QString dateText(const QVariant& column)
{
    if (column.isNull())
        return {};
    return column.toDate().toString(formats::date);
}

QString timestampText(const QVariant& column)
{
    if (column.isNull())
        return {};
    return column.toDateTime().toString(formats::timestamp);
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
