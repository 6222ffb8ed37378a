#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace zentrova::modele {

// The side view of one standard weighing type: where the datum and the
// wheels are, and the arm variables measured between them.
struct SchemaDimension {
    double from; // metres from the nose
    double to;
    QString label;
};

struct Schema {
    QString file;
    QString title;
    bool tailWheel;
    double length;     // overall length, metres
    double datum;      // datum, metres from the nose
    double firstWheel; // nose wheel (tricycle) or main wheels (tail wheel), metres from the nose
    double lastWheel;  // main wheels (tricycle) or tail wheel, metres from the nose
    QString datumText;
    QList<SchemaDimension> dimensions;
};

QList<Schema> standardSchemas();

// A 400 x 210 picture of the schema.
QImage drawSchema(const Schema& schema);

} // namespace zentrova::modele
