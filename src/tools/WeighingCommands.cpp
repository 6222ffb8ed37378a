#include "tools/WeighingCommands.h"

#include "platform/PlatformFolders.h"
#include "report/ReportFileName.h"
#include "report/ReportPrinting.h"
#include "store/TDataModule1.h"
#include "tools/ToolAccount.h"
#include "tools/ToolWorkFolder.h"
#include "weighing/SheetFill.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>

#include <functional>
#include <optional>

namespace zentrova::tool {

namespace {

const char showUsage[] = "usage: zentrova-tool weighing show [--database PATH|SERVER:PATH] [--allow-damaged] ID\n";
const char reportUsage[] = "usage: zentrova-tool report [--database PATH|SERVER:PATH] [--allow-damaged] ID [OUT.pdf]\n";

int usageError(const char* command, const char* usage, const QString& why)
{
    QTextStream(stderr) << "zentrova-tool " << command << ": " << why << '\n' << usage;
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
    QString output; // the report's file, when one is named
    // Grids that cannot be read show as empty ones instead of failing.
    bool allowDamaged = false;
};

// The weighing's number, and for a report the file to write after it.
std::optional<ShowArguments> parseShow(const QStringList& args, QString& why, bool withOutput = false)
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
        } else if (word == QLatin1String("--allow-damaged")) {
            a.allowDamaged = true;
        } else if (word.startsWith(QLatin1String("--"))) {
            why = QStringLiteral("unknown option ") + word;
            return std::nullopt;
        } else if (!a.id.isEmpty() && withOutput && a.output.isEmpty() && !word.isEmpty()) {
            a.output = word;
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

QJsonValue textOrNull(const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); }

QJsonObject loadingTotals(const GridModel& loading)
{
    const int totals = loading.rowCount() - 1;
    if (totals < 1 || loading.colCount() < 4)
        return {};
    return {{"arm", loading.text(1, totals)}, {"mass", loading.text(2, totals)}, {"moment", loading.text(3, totals)}};
}

// The rows under the header, each as the texts of its cells.
QJsonArray gridRows(const GridModel& grid)
{
    QJsonArray rows;
    for (int r = 1; r < grid.rowCount(); ++r) {
        QJsonArray cells;
        for (int c = 0; c < grid.colCount(); ++c)
            cells.append(grid.text(c, r));
        rows.append(cells);
    }
    return rows;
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
            {"AdvStringGridCorrection", gridRows(s.AdvStringGridCorrection)},
            {"AdvStringGridDevis", gridRows(s.AdvStringGridDevis)},
            {"formulaError", textOrNull(fill.formulaWarning)},
            {"inEnvelope", s.chart.inEnvelope ? QJsonValue(*s.chart.inEnvelope) : QJsonValue()},
            {"unreadableGrids", QJsonArray::fromStringList(s.unreadableGrids)}};
}

using SheetUse = std::function<int(TDataModule1&, const TPesee&, const WeighingSheet&, const SheetFillResult&)>;

// Opens the weighing on a sheet as the application would and hands it on,
// still connected.
int withWeighing(const ShowArguments& a, const SheetUse& use)
{
    // The store writes the weighing's grids into working files named after
    // it; a sheet of the same weighing open on this workstation keeps its
    // own there (the inventory is edited in one), so the tool works in a
    // data folder of its own.
    const ToolWorkFolder work;
    if (work.path().isEmpty())
        return failed(QStringLiteral("cannot make a working folder under ") + toolWorkParent());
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
    // Figures computed from grids left empty look like a weighing's own.
    if (!fill.gridErrors.isEmpty() && !a.allowDamaged) {
        dm.closeConnection();
        return failed(QStringLiteral("weighing ") + a.id +
                      QStringLiteral(" has grids that cannot be read; --allow-damaged shows it without them"));
    }
    const int code = use(dm, pesee, sheet, fill);
    dm.closeConnection();
    return code;
}

int show(const ShowArguments& a)
{
    return withWeighing(a, [](TDataModule1&, const TPesee&, const WeighingSheet& sheet, const SheetFillResult& fill) {
        QTextStream(stdout) << QJsonDocument(sheetJson(sheet, fill)).toJson(QJsonDocument::Compact) << '\n';
        return 0;
    });
}

int report(const ShowArguments& a)
{
    return withWeighing(a, [&a](TDataModule1& dm, const TPesee& p, const WeighingSheet& sheet, const SheetFillResult&) {
        // The tool works in a data folder of its own, removed when it ends;
        // without a file named, the report goes where the application
        // would write it, in the user's own bin folder.
        QString pdf = QFileInfo(a.output).absoluteFilePath();
        if (a.output.isEmpty()) {
            const QString bin =
                chooseApplicationDataDir(PlatformFolders::system().localAppData) + QStringLiteral("/bin");
            QDir().mkpath(bin);
            pdf = reportPdfPath(bin, sheet.STImmatAvion);
        }
        const ReportOutcome outcome = writeWeighingReport(dm, sheet, reportInputs(p), pdf);
        for (const QString& warning : outcome.warnings)
            QTextStream(stderr) << "zentrova-tool: " << warning.simplified() << '\n';
        if (!outcome)
            return failed(outcome.message.isEmpty()
                              ? QStringLiteral("the scale parameters could not be read")
                              : QString(outcome.message).replace(QLatin1Char('\r'), QLatin1Char(' ')));
        QTextStream(stdout) << pdf << '\n';
        return 0;
    });
}

} // namespace

int runWeighingCommand(const QStringList& args)
{
    if (args.value(0) != QLatin1String("show"))
        return usageError("weighing", showUsage,
                          args.isEmpty() ? QStringLiteral("which command?")
                                         : QStringLiteral("unknown command ") + args[0]);
    QString why;
    const std::optional<ShowArguments> a = parseShow(args.mid(1), why);
    return a ? show(*a) : usageError("weighing", showUsage, why);
}

int runReportCommand(const QStringList& args)
{
    QString why;
    const std::optional<ShowArguments> a = parseShow(args, why, true);
    return a ? report(*a) : usageError("report", reportUsage, why);
}

} // namespace zentrova::tool
