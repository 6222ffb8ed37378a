/*
 * Assembles SQL statements line by line and words the message shown when one fails. Literals pass
 * through lit(), which records a bad value instead of stopping, so literalError() must be
 * consulted before the statement is run.
 */
#include "store/SqlStatement.h"

namespace zentrova {

QString SqlStatement::lit(const QString& value, Literal kind)
{
    const std::optional<QString> literal = SqlString(value, kind);
    if (literal)
        return *literal;
    // Only the first bad value is reported; later ones still become null.
    if (literalError_.isEmpty())
        literalError_ = QStringLiteral("Valeur incorrecte pour le type %1 : %2").arg(literalName(kind), value);
    return QStringLiteral("null");
}

void SqlStatement::assignments(const QList<ColumnValue>& columns)
{
    // The last line ends with a comma too, so the caller must add a further item after it.
    for (const ColumnValue& c : columns)
        lines_.append(c.column + QLatin1Char('=') + lit(c.value, c.kind) + QLatin1Char(','));
}

void SqlStatement::columnNames(const QList<ColumnValue>& columns)
{
    for (const ColumnValue& c : columns)
        lines_.append(c.column + QLatin1Char(','));
}

// Needs the same list as columnNames(), since SQL pairs names and values by position.
void SqlStatement::values(const QList<ColumnValue>& columns)
{
    for (const ColumnValue& c : columns)
        lines_.append(lit(c.value, c.kind) + QLatin1Char(','));
}

QString SqlStatement::text() const
{
    QString t;
    for (const QString& l : lines_) {
        t += l;
        t += QLatin1String("\r\n");
    }
    return t;
}

QString errorMessage(ErrorForm form, const QString& error, const SqlStatement& statement)
{
    const QString cr = QStringLiteral("\r");
    const QString st = statement.text();
    switch (form) {
    case ErrorForm::One: return QStringLiteral("Erreur : ") + error + cr + QStringLiteral("dans ") + st;
    case ErrorForm::Two: return QStringLiteral("Erreur ") + error + cr + QStringLiteral("dans ") + st;
    case ErrorForm::Three: return QStringLiteral("Erreur") + cr + error + cr + QStringLiteral("dans") + cr + st;
    case ErrorForm::Four: return QStringLiteral("Erreur dans ") + st + cr + error;
    // This form leaves out the server's error and shows only the statement.
    case ErrorForm::Five: return QStringLiteral("Erreur dans ") + st;
    }
    return {};
}

} // namespace zentrova
