#include "tools/WeighingCommands.h"

#include "platform/PlatformFolders.h"
#include "store/FbDatabase.h"
#include "store/ParamIni.h"
#include "store/TDataModule1.h"
#include "tools/ToolAccount.h"
#include "weighing/SheetFill.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

namespace zentrova::tool {

namespace {

const char usage[] = "usage: zentrova-tool weighing show [--database PATH|SERVER:PATH] ID\n";

int usageError(const QString& why)
{
    QTextStream(stderr) << "zentrova-tool weighing: " << why << '\n' << usage;
    return 2;
}

// Scripts read the error as one line; the engine's texts run over several.
int failed(const QString& why)
{
    QTextStream(stderr) << "zentrova-tool: " << why.simplified() << '\n';
    return 1;
}

struct ShowArguments {
    QString id;
    std::optional<QString> database;
};

std::optional<ShowArguments> parseShow(const QStringList& args, QString& why)
{
    ShowArguments a;
    static const QRegularExpression identifier(QStringLiteral("^[0-9]{1,18}$"));
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == QLatin1String("--database")) {
            if (a.database) {
                why = QStringLiteral("--database given twice");
                return std::nullopt;
            }
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                why = QStringLiteral("--database needs a database name");
                return std::nullopt;
            }
            a.database = args[++i];
        } else if (word.startsWith(QLatin1String("--"))) {
            why = QStringLiteral("unknown option ") + word;
            return std::nullopt;
        } else if (!a.id.isEmpty()) {
            why = QStringLiteral("one weighing at a time");
            return std::nullopt;
        } else if (!identifier.match(word).hasMatch()) {
            why = QStringLiteral("not a weighing number: ") + word;
            return std::nullopt;
        } else {
            a.id = word;
        }
    }
    if (a.id.isEmpty()) {
        why = QStringLiteral("which weighing?");
        return std::nullopt;
    }
    return a;
}

// The database the application would open for this user: the one its
// param.ini names, with the same defaults when a key is missing.
QString userDatabase()
{
    const ParamIni ini = ParamIni::read(chooseApplicationDataDir(PlatformFolders::system().localAppData));
    return databaseNameFor(ini.protocol, ini.server, ini.path);
}

QJsonValue textOrNull(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); }

QJsonObject loadingTotals(const GridModel& loading)
{
    const int totals = loading.rowCount() - 1;
    if (totals < 1 || loading.colCount() < 4)
        return {};
    return {{"arm", loading.text(1, totals)}, {"mass", loading.text(2, totals)}, {"moment", loading.text(3, totals)}};
}

QJsonObject sheetJson(const WeighingSheet& s, const SheetFillResult& fill)
{
    const QJsonObject loading = loadingTotals(s.AdvStringGridDevis);
    return {{"STMasseMesuree", s.STMasseMesuree},
            {"STCalcul1", s.STCalcul1},
            {"StCalcul2", s.StCalcul2},
            {"STMasseVide", s.STMasseVide},
            {"STDrefcorr", s.STDrefcorr},
            {"STchargeutile", s.STchargeutile},
            {"loading", loading.isEmpty() ? QJsonValue() : QJsonValue(loading)},
            {"formulaError", textOrNull(fill.formulaWarning)},
            {"inEnvelope", s.chart.inEnvelope ? QJsonValue(*s.chart.inEnvelope) : QJsonValue()}};
}

int show(const ShowArguments& a)
{
    // The store writes the weighing's grids into working files named after
    // it; a sheet of the same weighing open on this workstation keeps its
    // own there (the inventory is edited in one), so the tool works in a
    // data folder of its own.
    QTemporaryDir work;
    if (!work.isValid())
        return failed(QStringLiteral("cannot make a working folder: ") + work.errorString());
    PlatformFolders folders = PlatformFolders::system();
    folders.localAppData = work.path();
    TDataModule1 dm(folders);

    const QString database = a.database ? *a.database : userDatabase();
    const QString error = attachAsToolUser(dm, database, dm.SQLROLECHOISI);
    if (!error.isEmpty())
        return failed(database + QStringLiteral(": ") + error);

    bool trtok = false;
    const TPesee pesee = dm.GetPeseeById(a.id, 0, true, trtok);
    // The store has shown why in its own box, on the error stream.
    if (!trtok)
        return failed(QStringLiteral("weighing ") + a.id + QStringLiteral(" could not be read"));
    if (pesee.PESEE_ID.isEmpty())
        return failed(QStringLiteral("no weighing ") + a.id + QStringLiteral(" in ") + database);

    WeighingSheet sheet;
    const SheetFillResult fill = fillSheet(sheet, pesee, QDate::currentDate());
    for (const QString& damaged : fill.gridErrors)
        QTextStream(stderr) << "zentrova-tool: " << damaged.simplified() << '\n';
    dm.closeConnection();
    QTextStream(stdout) << QJsonDocument(sheetJson(sheet, fill)).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

} // namespace

int runWeighingCommand(const QStringList& args)
{
    if (args.value(0) != QLatin1String("show"))
        return usageError(args.isEmpty() ? QStringLiteral("which command?")
                                         : QStringLiteral("unknown command ") + args[0]);
    QString why;
    const std::optional<ShowArguments> a = parseShow(args.mid(1), why);
    return a ? show(*a) : usageError(why);
}

} // namespace zentrova::tool
