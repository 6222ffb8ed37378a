#include "engine/DateBox.h"

#include <QDate>

namespace zentrova {

QString emptyDateBox() { return QStringLiteral("  /  /    "); }

bool dateBoxAcceptable(const QString& text)
{
    // Two digits each for day and month and four for the year: "1 /03/2026"
    // is still being typed.
    return text == emptyDateBox() || QDate::fromString(text, QStringLiteral("dd/MM/yyyy")).isValid();
}

} // namespace zentrova
