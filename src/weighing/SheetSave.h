#pragma once

#include "store/Records.h"
#include "store/grid/GridFile.h"
#include "weighing/WeighingSheet.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zentrova {

// The warnings that refuse "Enregistrer"; nothing is written after them.
QString archivedRefusal();
QString dateRefusal();
// What closing asks when there is something to save.
QString unsavedChangesQuestion();

// The date typed on the sheet when it is a real day, today or before.
std::optional<QDate> sheetDate(const QString& text, const QDate& today);

// Why the sheet may not be saved as it stands: it is archived, or its date
// is not a real day no later than today. Nothing when it may.
std::optional<QString> saveRefusal(const WeighingSheet& sheet, const QDate& today);

// The five working grid files of the open weighing: those its record names
// or, where it names none, the names they take in this run's working
// folder.
struct SheetWorkingFiles {
    QString pesee;
    QString correct;
    QString enveloppe;
    QString exemple;
    QString inventaire;
};
SheetWorkingFiles workingFiles(const TPesee& pesee, const QString& workdir);

// The record "Enregistrer" writes: the current weighing with the sheet's
// fields copied in and its four grids' files named, fallback names where it
// had none. The inventory keeps the file its own dialog gave it.
TPesee recordFromSheet(const WeighingSheet& sheet, const TPesee& current, const QString& workdir);

// Writes the sheet's four grids into the files the record names, replacing
// what they held. The first failure stops and says why.
GridIoResult writeWorkingGrids(const WeighingSheet& sheet, const TPesee& record);

// Deletes the five working files of the weighing; missing ones are no error.
void removeWorkingFiles(const TPesee& pesee, const QString& workdir);

// What saving the sheet would store: the record's fields that come from the
// sheet, the four grid files and the inventory file as bytes. The sheet has
// nothing to save while this is what it was when last read or written.
struct SaveContent {
    QStringList fields;
    QList<QByteArray> grids;
    std::optional<QByteArray> inventory;
    bool operator==(const SaveContent&) const = default;
};
SaveContent saveContent(const WeighingSheet& sheet, const TPesee& current, const QString& workdir);

} // namespace zentrova
