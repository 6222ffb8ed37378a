/*
 * Reads option and value pairs, runs the formula engine on them and prints its two results. Text
 * options and number options go into separate maps, which are then looked up by option name in the
 * argument order of CalculeFormules. The exit code is 0 for a result, 1 when the calculation gives
 * none and 2 for a bad command line.
 */
#include "tools/CalcCommands.h"

#include "engine/FormulaCatalogue.h"
#include "engine/NumberText.h"

#include <QHash>
#include <QTextStream>

#include <cmath>
#include <optional>

namespace zentrova::tool {

namespace {

const char usage[] = "usage: zentrova-tool calc [--f1 FORMULA1] [--f2 FORMULA2] [--l1 LABEL1] [--l2 LABEL2] "
                     "[--l3 LABEL3] [--wl WL] [--wr WR] [--wn WN] [--m M] [--v1 V1] [--v2 V2] [--v3 V3]\n";

int usageError(const QString& why)
{
    QTextStream err(stderr);
    err << "zentrova-tool calc: " << why << '\n' << usage;
    return 2;
}

} // namespace

int runCalcCommand(const QStringList& args)
{
    static const QStringList textOptions = {"--f1", "--f2", "--l1", "--l2", "--l3"};
    static const QStringList numberOptions = {"--wl", "--wr", "--wn", "--m", "--v1", "--v2", "--v3"};

    QHash<QString, QString> texts;
    QHash<QString, long double> numbers;
    // Words are taken in pairs, and the one after an option is its value whatever it looks like:
    // "--f1 --f2" stores "--f2" as the text of --f1.
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString& option = args[i];
        const bool isText = textOptions.contains(option);
        if (!isText && !numberOptions.contains(option))
            return usageError(QStringLiteral("unknown option ") + option);
        if (i + 1 >= args.size())
            return usageError(option + QStringLiteral(" needs a value"));
        // Without this check insert would silently replace the earlier value.
        if (texts.contains(option) || numbers.contains(option))
            return usageError(option + QStringLiteral(" given twice"));
        const QString& value = args[i + 1];
        if (isText) {
            texts.insert(option, value);
            continue;
        }
        // Exactly the decimal the caller wrote, read into an extended real.
        const std::optional<long double> number = parseDecimal(value);
        if (!number)
            return usageError(QStringLiteral("not a number for ") + option + QStringLiteral(": ") + value);
        numbers.insert(option, *number);
    }

    // An option left out reads as an empty string or as 0, so a call without --m passes 0 for M.
    const FormulaResult r =
        CalculeFormules(texts.value("--f1"), texts.value("--f2"), texts.value("--l1"), texts.value("--l2"),
                        texts.value("--l3"), numbers.value("--wl"), numbers.value("--wr"), numbers.value("--wn"),
                        numbers.value("--m"), numbers.value("--v1"), numbers.value("--v2"), numbers.value("--v3"));
    if (!r.error.isEmpty()) {
        QTextStream(stderr) << r.error << '\n';
        return 1;
    }
    // The engine divides by M unguarded in some pairs and can overflow an
    // extended real with extreme inputs; what it gives then is no result.
    if (!std::isfinite(r.result1) || !std::isfinite(r.result2)) {
        QTextStream(stderr) << "zentrova-tool calc: no finite result (M is 0 or a value overflows)\n";
        return 1;
    }
    QTextStream(stdout) << formatFixed(r.result1, 10) << ' ' << formatFixed(r.result2, 10) << '\n';
    return 0;
}

} // namespace zentrova::tool
