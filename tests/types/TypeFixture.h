#pragma once

#include "support/ScratchFiles.h"
#include "types/TypeEditor.h"

#include <QImage>

#include <ostream>

namespace zentrova {

inline void PrintTo(const EditorMessage& m, std::ostream* os)
{
    *os << "{box " << int(m.box) << ", \"" << m.text.toStdString() << "\", " << m.control.toStdString() << "}";
}

} // namespace zentrova

namespace zentrova::test {

// A JPEG of that size in the folder, named after its size.
inline QString jpegOfSize(const Scratch& scratch, int width, int height)
{
    const QString file = scratch.path(QStringLiteral("schema_%1x%2.jpg").arg(width).arg(height));
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(file, "JPG");
    return file;
}

// An editor whose every entry passes the checks of saving: the two standard
// tricycle formulas known, a schema, two variables with their values.
inline TypeEditor completeEditor(const Scratch& scratch)
{
    TypeEditor e;
    e.setKnownFormulas({QStringLiteral("D2=p1.D/M")}, {QStringLiteral("x=d-D2")});
    e.startBlank();
    e.Editlib = QStringLiteral("Robin DR400");
    e.Editlibniveau = QStringLiteral("Vis fuselage à Gauche");
    e.Editlibref = QStringLiteral("BDA nervure emplanture aile");
    e.Editformule1 = QStringLiteral("D=");
    e.Editformule2 = QStringLiteral("d=");
    e.Editlibformule1 = QStringLiteral("A la roue avant");
    e.Editvalvar1 = QStringLiteral("1.5000");
    e.Editvalvar2 = QStringLiteral("2.0000");
    e.Editlibformule4 = QStringLiteral("Aux roues principales");
    e.Editlibformule5 = QStringLiteral("A la référence");
    e.ChargeImage(jpegOfSize(scratch, 120, 80));
    return e;
}

} // namespace zentrova::test
