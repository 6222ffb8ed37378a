// The scale parameters and the report logo: the one row of TBPARAM.

#include "platform/WorkingFileNames.h"
#include "store/BlobFiles.h"
#include "store/CappedBlobs.h"
#include "store/ColumnText.h"
#include "store/TDataModule1.h"

#include <QSqlQuery>

namespace zentrova {

TParam TDataModule1::GetParam(bool newtransaction, bool& trtok)
{
    TParam p;
    p.CR = QStringLiteral("0");
    // Other runs read the logo in the image folder too: it is replaced once
    // the row is read, not removed before.
    const QString logo = fileNames::logo(appimagedir);

    SqlStatement st{QStringLiteral("SELECT BAL_TYPE,BAL_SN,BAL_DER_ETAL,") + cappedBlob(QStringLiteral("LOGO")) +
                        QLatin1Char(',') + blobLength(QStringLiteral("LOGO")),
                    QStringLiteral("FROM TBPARAM ")};
    QString error;
    CappedBlobs blobs;
    trtok = runRead(
        st, newtransaction, ErrorForm::Four,
        [&](QSqlQuery& q) {
            if (!q.next()) {
                removeWorkingFile(logo);
                return;
            }
            p.BAL_TYPE = plainText(q.value(0));
            p.BAL_SN = plainText(q.value(1));
            p.BAL_DER_ETAL = dateText(q.value(2));
            const QVariant picture = blobs.take(q.value(3), q.value(4), QStringLiteral("LOGO"));
            if (blobs.refusal().isEmpty())
                p.LOGO_FILENAME = blobToSharedFile(picture, logo);
        },
        &error);
    if (trtok)
        trtok = acceptBlobs(blobs, IBTransaction, ErrorForm::Four, st, &error);
    if (!trtok) {
        p = TParam{};
        p.CR = QStringLiteral("-1");
        p.MSG = error;
    }
    return p;
}

std::optional<QString> TDataModule1::GetDateEtalonnage(bool newtransaction)
{
    SqlStatement st{QStringLiteral("SELECT BAL_DER_ETAL"), QStringLiteral("FROM TBPARAM ")};
    QString date;
    if (!runRead(st, newtransaction, ErrorForm::Four, [&](QSqlQuery& q) {
            if (q.next())
                date = dateText(q.value(0));
        }))
        return std::nullopt;
    return date;
}

bool TDataModule1::UpdateParam(TParam& Param, bool newtransaction)
{
    Param.CR = QStringLiteral("0");
    Param.MSG.clear();

    // One statement updates the row or, in an empty table, inserts it, so
    // that no count read earlier decides. Two workstations saving the first
    // row at once meet the database's unique index on a constant: the second
    // is refused instead of making a second row.
    SqlStatement st;
    const QString type = st.lit(Param.BAL_TYPE, Literal::String);
    const QString serial = st.lit(Param.BAL_SN, Literal::String);
    const QString calibrated = st.lit(Param.BAL_DER_ETAL, Literal::Date);
    st << QStringLiteral("MERGE INTO TBPARAM") << QStringLiteral("USING RDB$DATABASE ON (1=1)")
       << QStringLiteral("WHEN MATCHED THEN UPDATE SET") << QStringLiteral("BAL_TYPE=") + type + QLatin1Char(',')
       << QStringLiteral("BAL_SN=") + serial + QLatin1Char(',')
       << QStringLiteral("BAL_DER_ETAL=") + calibrated + QLatin1Char(',') << QStringLiteral("LOGO=:LOGO")
       << QStringLiteral("WHEN NOT MATCHED THEN INSERT") << QStringLiteral("(BAL_TYPE,BAL_SN,BAL_DER_ETAL,LOGO)")
       << QStringLiteral("VALUES")
       << QStringLiteral("(") + type + QLatin1Char(',') + serial + QLatin1Char(',') + calibrated +
              QStringLiteral(",:LOGO)");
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
