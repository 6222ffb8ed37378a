/*
 * Turns a browsing action into the WHERE and ORDER BY lines that end a read. Previous and next can
 * match many rows, so the sort puts the wanted one first and the reader must take only that row.
 */
#include "store/ReadActions.h"

namespace zentrova {

void appendActionLines(SqlStatement& st, int action, const QString& column, const QString& id, bool padded)
{
    const QString where = padded ? QStringLiteral("WHERE    ") : QStringLiteral("WHERE ");
    switch (action) {
    case ActionExact:
        st << QStringLiteral("WHERE ") + column + QStringLiteral(" = ") + st.lit(id, Literal::Integer);
        break;
    // With numbers 3, 5 and 9 and id 9, descending order puts 5 first.
    case ActionPrevious:
        st << where + column + QStringLiteral(" < ") + st.lit(id, Literal::Integer)
           << QStringLiteral("ORDER BY ") + column + QStringLiteral(" DESC");
        break;
    case ActionNext:
        st << where + column + QStringLiteral(" > ") + st.lit(id, Literal::Integer)
           << QStringLiteral("ORDER BY ") + column + QStringLiteral(" ASC");
        break;
    case ActionFirst: st << QStringLiteral("ORDER BY ") + column + QStringLiteral(" ASC"); break;
    case ActionLast:
    // An unknown action reads the last row.
    default: st << QStringLiteral("ORDER BY ") + column + QStringLiteral(" DESC"); break;
    }
}

} // namespace zentrova
