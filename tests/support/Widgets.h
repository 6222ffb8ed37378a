#pragma once

#include <QComboBox>
#include <QStringList>

namespace zentrova::test {

// The items of a drop-down list, in order.
inline QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace zentrova::test
