#pragma once

#include <QString>

// The names of the files the application writes for itself in its folders:
// what it reads from the database into files, the sheet's own grid files,
// the pictures. Each function takes the folder it is written in and gives
// the full name.
namespace zentrova::fileNames {

// The grid files of one weighing, in the order of its record's fields.
struct WeighingGrids {
    QString pesee;      // scale readings
    QString correct;    // corrections
    QString enveloppe;  // envelope
    QString exemple;    // loading example
    QString inventaire; // equipment inventory
};

// A weighing's grids as read from the database, named after the weighing.
WeighingGrids readWeighingGrids(const QString& folder, const QString& weighingId);
// The picture of a weighing's type, read with the weighing.
QString readWeighingPicture(const QString& folder, const QString& weighingId);

// The sheet's own files for the grids of a weighing that has none yet.
WeighingGrids sheetGrids(const QString& folder);

// A weighing type as the type editor reads it: its picture and envelope.
QString readTypePicture(const QString& folder, const QString& typeId);
QString readTypeEnvelope(const QString& folder, const QString& typeId);

// A type's picture in the type list, and its thumbnail there.
QString listTypePicture(const QString& folder, const QString& typeId);
QString listTypeThumbnail(const QString& folder, const QString& typeId);

// A type's envelope and picture as a type is saved; a new type's number is
// empty.
QString savedTypeEnvelope(const QString& folder, const QString& typeId);
QString savedTypePicture(const QString& folder, const QString& typeId);

// The type's picture reduced to the report's frame.
QString reportPicture(const QString& folder, const QString& typeId);

// The report's logo as read from the scale parameters.
QString logo(const QString& folder);

// The envelope and loading example of an aircraft's reference weighing, read
// for the pilots' loading sheet.
QString pilotEnvelope(const QString& folder, const QString& aircraftId);
QString pilotExample(const QString& folder, const QString& aircraftId);

} // namespace zentrova::fileNames
