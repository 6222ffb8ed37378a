#pragma once

#include <QString>
#include <QVariant>

namespace zentrova {

// Column values as the records carry them.

// A number with the given decimals (through the system's one number
// formatting); nullText for a null column.
QString numberText(const QVariant& column, int decimals, const QString& nullText);
// A number as the column holds it, without trailing zeros ("2.4", "10").
QString plainNumberText(const QVariant& column);
// "dd/mm/yyyy", empty for null.
QString dateText(const QVariant& column);
// "dd/mm/yyyy hh:nn:ss", empty for null.
QString timestampText(const QVariant& column);
// Text columns without the padding of fixed-width columns; empty for null.
QString plainText(const QVariant& column);

} // namespace zentrova
