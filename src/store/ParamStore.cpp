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

    const SqlStatement count{QStringLiteral("SELECT COUNT(*) FROM TBPARAM")};
    QString error;
    const bool ok = runTransaction(
        newtransaction, ErrorForm::Three,
        [&](WriteSteps& steps) {
            int rows = 0;
            if (!steps.run(count, [&](QSqlQuery& q) { rows = q.next() ? q.value(0).toInt() : 0; }))
                return;
            SqlStatement st;
            if (rows != 0) {
                st << QStringLiteral("UPDATE TBPARAM SET ")
                   << QStringLiteral("BAL_TYPE=") + st.lit(Param.BAL_TYPE, Literal::String) + QLatin1Char(',')
                   << QStringLiteral("BAL_SN=") + st.lit(Param.BAL_SN, Literal::String) + QLatin1Char(',')
                   << QStringLiteral("BAL_DER_ETAL=") + st.lit(Param.BAL_DER_ETAL, Literal::Date) + QLatin1Char(',')
                   << QStringLiteral("LOGO=:LOGO");
            } else {
                st << QStringLiteral("INSERT INTO TBPARAM") << QStringLiteral("(")
                   << QStringLiteral("BAL_TYPE,BAL_SN,BAL_DER_ETAL,LOGO") << QStringLiteral(")")
                   << QStringLiteral("VALUES") << QStringLiteral("(")
                   << st.lit(Param.BAL_TYPE, Literal::String) + QLatin1Char(',')
                   << st.lit(Param.BAL_SN, Literal::String) + QLatin1Char(',')
                   << st.lit(Param.BAL_DER_ETAL, Literal::Date) + QLatin1Char(',') << QStringLiteral(":LOGO")
                   << QStringLiteral(")");
            }
            st.bindFile(QStringLiteral(":LOGO"), Param.LOGO_FILENAME);
            steps.run(st);
        },
        &error);
    if (!ok) {
        Param.CR = QStringLiteral("-1");
        Param.MSG = error;
        return false;
    }
    Param.MSG = QStringLiteral("Mise à jour effectuée");
    return true;
}

} // namespace zentrova
