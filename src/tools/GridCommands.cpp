/*
 * Converts grid files to JSON and back. dump loads a file into a GridModel and prints what toJson
 * makes of it; build parses a JSON file, has fromJson check it and fill a GridModel, then saves
 * that. toJson writes the keys and the cell order that fromJson expects, so the two must change
 * together. Errors travel back as text and end in failed with code 1; a wrong command line ends in
 * usage with code 2.
 */
#include "tools/GridCommands.h"

#include "store/grid/GridFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace zentrova::tool {

namespace {

int usage()
{
    QTextStream(stderr) << "usage: zentrova-tool grid dump FILE\n"
                           "       zentrova-tool grid build JSON OUT\n";
    return 2;
}

int failed(const QString& why)
{
    QTextStream(stderr) << why << '\n';
    return 1;
}

QJsonDocument toJson(const GridModel& grid)
{
    QJsonArray widths;
    for (int c = 0; c < grid.colCount(); ++c)
        widths.append(grid.colWidth(c));
    QJsonArray heights;
    QJsonArray rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        heights.append(grid.rowHeight(r));
        // cells is a list of rows, each a list of columns, while GridModel takes the column first:
        // cells[r][c] holds text(c, r).
        QJsonArray row;
        for (int c = 0; c < grid.colCount(); ++c) {
            QJsonObject cell{{"text", grid.text(c, r)}};
            // The key is written only for a cell that has properties, and fromJson sets none on a
            // cell without the key.
            if (const CellProperties* p = grid.properties(c, r))
                cell.insert("alignment", alignmentName(p->alignment));
            row.append(cell);
        }
        rows.append(row);
    }
    // What was loaded is the whole grid, and the whole grid is what a save
    // writes back.
    return QJsonDocument(QJsonObject{{"colCount", grid.colCount()},
                                     {"rowCount", grid.rowCount()},
                                     {"colWidths", widths},
                                     {"rowHeights", heights},
                                     {"fullGrid", true},
                                     {"cells", rows}});
}

// A size list of exactly count integers, none negative, or absent for the
// default sizes.
bool readSizes(const QJsonObject& doc, const char* key, int count, QList<int>& sizes, QString& why)
{
    // sizes stays empty for an absent key; the loops in fromJson then set no size and the new grid
    // keeps its own.
    const QJsonValue v = doc.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    const QJsonArray list = v.toArray();
    const auto refuse = [&] {
        why = QStringLiteral("\"%1\" doit être une liste de %2 entiers positifs ou nuls")
                  .arg(QLatin1String(key))
                  .arg(count);
        return false;
    };
    if (!v.isArray() || list.size() != count)
        return refuse();
    for (const QJsonValue& size : list) {
        // toInt gives 0 for a number that is not whole or does not fit an int: 2.5 becomes 0,
        // differs from 2.5 and is refused. The last test catches whole negatives such as -3.
        if (!size.isDouble() || size.toDouble() != double(size.toInt()) || size.toInt() < 0)
            return refuse();
        sizes.append(size.toInt());
    }
    return true;
}

// The grid a document describes. Every cell is listed, so the document's
// own size bounds what gets allocated.
std::optional<GridModel> fromJson(const QJsonDocument& json, QString& why)
{
    const QJsonObject doc = json.object();
    if (!json.isObject()) {
        why = QStringLiteral("le document doit être un objet JSON");
        return std::nullopt;
    }
    const QJsonValue colCount = doc.value("colCount");
    const QJsonValue rowCount = doc.value("rowCount");
    const QJsonValue fullGrid = doc.value("fullGrid");
    const QJsonArray cells = doc.value("cells").toArray();
    // The default -1 stands for a number that no int can hold, so 2.5 or 3000000000 falls under
    // the negative test. An absent count is no double and is refused as well.
    if (!colCount.isDouble() || !rowCount.isDouble() || colCount.toInt(-1) < 0 || rowCount.toInt(-1) < 0 ||
        colCount.toDouble() != colCount.toInt() || rowCount.toDouble() != rowCount.toInt()) {
        why = QStringLiteral("\"colCount\" et \"rowCount\" doivent être des entiers positifs ou nuls");
        return std::nullopt;
    }
    if (!fullGrid.isUndefined() && fullGrid != QJsonValue(true)) {
        why = QStringLiteral("seule une grille complète peut être écrite (\"fullGrid\": true)");
        return std::nullopt;
    }
    const int cols = colCount.toInt();
    const int rows = rowCount.toInt();
    // A few bytes of JSON must not make a file that no reader would take.
    if (!gridSizeAllowed(cols, rows)) {
        why = QStringLiteral("la grille (%1 × %2) dépasse la taille admise des fichiers de grille (%3 colonnes, %3 "
                             "lignes, %4 cellules au plus)")
                  .arg(cols)
                  .arg(rows)
                  .arg(kMaxGridSide)
                  .arg(kMaxGridCells);
        return std::nullopt;
    }
    // An absent "cells" counts as an empty list, which only a grid of no rows accepts.
    if (cells.size() != rows) {
        why = QStringLiteral("\"cells\" doit compter %1 lignes").arg(rows);
        return std::nullopt;
    }
    // Each row is measured before the model is built, so the loops below can index cells[r] and
    // row[c] without going out of range.
    for (const QJsonValue& row : cells)
        if (row.toArray().size() != cols) {
            why = QStringLiteral("chaque ligne de \"cells\" doit compter %1 cellules").arg(cols);
            return std::nullopt;
        }
    QList<int> widths;
    QList<int> heights;
    if (!readSizes(doc, "colWidths", cols, widths, why) || !readSizes(doc, "rowHeights", rows, heights, why))
        return std::nullopt;

    GridModel grid(cols, rows);
    for (int c = 0; c < widths.size(); ++c)
        grid.setColWidth(c, widths[c]);
    for (int r = 0; r < heights.size(); ++r)
        grid.setRowHeight(r, heights[r]);
    for (int r = 0; r < rows; ++r) {
        const QJsonArray row = cells[r].toArray();
        for (int c = 0; c < cols; ++c) {
            const QJsonObject cell = row[c].toObject();
            const QJsonValue text = cell.value("text");
            const QJsonValue alignment = cell.value("alignment");
            // An empty object is a valid cell: an absent text reads as an empty string. A bare
            // string or number in place of the object is refused.
            if (!row[c].isObject() || !(text.isString() || text.isUndefined())) {
                why = QStringLiteral("cellule (%1, %2) : \"text\" doit être une chaîne").arg(c).arg(r);
                return std::nullopt;
            }
            grid.setText(c, r, text.toString());
            if (alignment.isUndefined())
                continue;
            const std::optional<CellAlignment> a = alignmentFromName(alignment.toString());
            if (!a) {
                // toVariant lets a number given as alignment show in the message, where toString
                // on the JSON value would give nothing.
                why = QStringLiteral("cellule (%1, %2) : alignement inconnu « %3 »")
                          .arg(c)
                          .arg(r)
                          .arg(alignment.toVariant().toString());
                return std::nullopt;
            }
            // Only the alignment comes from the document; the other properties take their
            // defaults.
            CellProperties p = defaultCellProperties();
            p.alignment = *a;
            grid.setProperties(c, r, p);
        }
    }
    return grid;
}

int dump(const QString& fileName)
{
    GridModel grid;
    const GridIoResult loaded = LoadFromBinFile(grid, fileName);
    if (!loaded)
        return failed(loaded.error);
    QTextStream(stdout) << toJson(grid).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

int build(const QString& jsonName, const QString& outName)
{
    QFile in(jsonName);
    if (!in.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("Impossible de lire %1 : %2").arg(jsonName, in.errorString()));
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(in.readAll(), &parseError);
    // A null document means the parse failed. A top-level array is valid JSON, passes here and is
    // refused by fromJson.
    if (json.isNull())
        return failed(QStringLiteral("%1 : JSON invalide à l'octet %2 : %3")
                          .arg(jsonName)
                          .arg(parseError.offset)
                          .arg(parseError.errorString()));
    QString why;
    const std::optional<GridModel> grid = fromJson(json, why);
    // The save is reached only with a complete grid, so a refused document leaves outName
    // untouched.
    if (!grid)
        return failed(QStringLiteral("%1 : %2").arg(jsonName, why));
    const GridIoResult saved = SaveToBinFile(*grid, outName);
    return saved ? 0 : failed(saved.error);
}

} // namespace

int runGridCommand(const QStringList& args)
{
    // value(0) gives an empty string when there are no words, where args[0] would be out of range;
    // that case falls through to usage.
    const QString command = args.value(0);
    if (command == QLatin1String("dump") && args.size() == 2)
        return dump(args[1]);
    if (command == QLatin1String("build") && args.size() == 3)
        return build(args[1], args[2]);
    return usage();
}

} // namespace zentrova::tool
