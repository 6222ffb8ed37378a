#pragma once

#include "store/grid/GridModel.h"

#include <QColor>

class QPalette;

namespace zentrova {

// The colour a grid colour stands for on this desktop: plain colours as
// they are, system colours through the widget's palette. clNone, clDefault
// and system colours without a counterpart give an invalid QColor, which
// means "no colour of its own" (the cell shows what is behind it).
QColor toQColor(GridColor color, const QPalette& palette);

// A plain grid colour (0x00BBGGRR) for a colour chosen on screen.
GridColor toGridColor(const QColor& color);

} // namespace zentrova
