/*
 * Builds the SQL that finds an aircraft's reference weighing and the statement that stores its
 * number in the aircraft's row. The second embeds the first, so both follow the same order.
 */
#include "store/ReferenceWeighing.h"

namespace zentrova {

QStringList referenceWeighingQuery(const QString& aircraft, bool archivedOnly)
{
    // The aircraft text is spliced in unquoted, so it must already be valid SQL, such as a column
    // of the enclosing query.
    return {
        QStringLiteral("(SELECT FIRST 1 R.PESEE_ID FROM TBPESEE R"),
        QStringLiteral(" WHERE R.PESEE_AVION_ID=") + aircraft +
            (archivedOnly ? QStringLiteral(" AND R.PESEE_BARCH='Y'") : QString()),
        // An undated weighing is never the latest.
        QStringLiteral(" ORDER BY R.PESEE_DATE DESC NULLS LAST, R.PESEE_ID DESC)"),
    };
}

SqlStatement referenceRecomputation(const QString& avionId)
{
    SqlStatement st;
    st << QStringLiteral("MERGE INTO TBAVION U") << QStringLiteral("USING") << QStringLiteral("(")
       << QStringLiteral("SELECT A.AVION_ID,");
    for (const QString& line : referenceWeighingQuery(QStringLiteral("A.AVION_ID")))
        st << line;
    st << QStringLiteral("AS PESEE_ID") << QStringLiteral("FROM TBAVION A")
       << QStringLiteral("WHERE A.AVION_ID=") + st.lit(avionId, Literal::Integer) << QStringLiteral(") AS M")
       << QStringLiteral("ON U.AVION_ID=M.AVION_ID")
       << QStringLiteral("WHEN MATCHED THEN UPDATE SET U.AVION_DER_PESEE_ARCH_ID=M.PESEE_ID");
    return st;
}

} // namespace zentrova
