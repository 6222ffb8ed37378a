#pragma once

#include <QPushButton>
#include <QString>

namespace zentrova {

// Screens give their controls the names the tests and the code find them
// by.
template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A button that Enter in a box of the dialog never presses: Enter must
// reach the box alone.
inline QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint = {})
{
    auto* b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

} // namespace zentrova
