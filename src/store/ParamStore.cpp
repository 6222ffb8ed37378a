// The scale parameters and the report logo: the one row of TBPARAM.

#include "store/BlobFiles.h"
#include "store/ColumnText.h"
#include "store/TDataModule1.h"

#include <QSqlQuery>

namespace zentrova {

TParam TDataModule1::GetParam(bool newtransaction, bool& trtok)
{
    TParam p;
    p.CR = QStringLiteral("0");
    const QString logo = appimagedir + QStringLiteral("logo.jpg");
    removeWorkingFile(logo);

    SqlStatement st{QStringLiteral("SELECT BAL_TYPE,BAL_SN,BAL_DER_ETAL,LOGO"), QStringLiteral("FROM TBPARAM ")};
    QString error;
    trtok = runRead(
        st, newtransaction, ErrorForm::Four,
        [&](QSqlQuery& q) {
            if (!q.next())
                return;
            p.BAL_TYPE = plainText(q.value(0));
            p.BAL_SN = plainText(q.value(1));
            p.BAL_DER_ETAL = dateText(q.value(2));
            p.LOGO_FILENAME = blobToFile(q.value(3), logo);
        },
        &error);
    if (!trtok) {
        p = TParam{};
        p.CR = QStringLiteral("-1");
        p.MSG = error;
    }
    return p;
}

bool TDataModule1::UpdateParam(TParam& Param, bool newtransaction)
{
    Param.CR = QStringLiteral("0");
    Param.MSG.clear();

    // The one row has the key 1, held so by the database: one statement
    // updates it or, in an empty table, inserts it, and two workstations
    // saving at once cannot make a second row.
    SqlStatement st;
    st << QStringLiteral("UPDATE OR INSERT INTO TBPARAM") << QStringLiteral("(")
       << QStringLiteral("PARAM_ID,BAL_TYPE,BAL_SN,BAL_DER_ETAL,LOGO") << QStringLiteral(")")
       << QStringLiteral("VALUES") << QStringLiteral("(") << QStringLiteral("1,")
       << st.lit(Param.BAL_TYPE, Literal::String) + QLatin1Char(',')
       << st.lit(Param.BAL_SN, Literal::String) + QLatin1Char(',')
       << st.lit(Param.BAL_DER_ETAL, Literal::Date) + QLatin1Char(',') << QStringLiteral(":LOGO") << QStringLiteral(")")
       << QStringLiteral("MATCHING (PARAM_ID)");
    st.bindFile(QStringLiteral(":LOGO"), Param.LOGO_FILENAME);

    QString error;
    if (!runTransaction(
            newtransaction, ErrorForm::Three, [&](WriteSteps& steps) { steps.run(st); }, &error)) {
        Param.CR = QStringLiteral("-1");
        Param.MSG = error;
        return false;
    }
    Param.MSG = QStringLiteral("Mise à jour effectuée");
    return true;
}

} // namespace zentrova
