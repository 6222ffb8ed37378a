#include "store/SqlStatement.h"

#include "store/SqlString.h"

namespace zentrova {

QString SqlStatement::lit(const QString& value, const QString& typdata)
{
    const std::optional<QString> literal = SqlString(value, typdata);
    if (literal)
        return *literal;
    if (literalError_.isEmpty())
        literalError_ = QStringLiteral("Valeur incorrecte pour le type %1 : %2").arg(typdata, value);
    return QStringLiteral("null");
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
    case ErrorForm::Five: return QStringLiteral("Erreur dans ") + st;
    }
    return {};
}

} // namespace zentrova
