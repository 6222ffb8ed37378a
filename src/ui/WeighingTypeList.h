#pragma once

#include <QString>

namespace zentrova {

class ListGrid;

// The store's detail of a weighing type has its titles and values on lines
// of their own, blank where the type has none: each variable's title, then
// its name and value; each computation's title, then its formula. Shown,
// each title stands beside its value on one line and blank ones are left
// out, so that a type reads in a few lines rather than ten.
QString typeDetailShown(const QString& detail);

// Sets up a list filled with the store's weighing types (the type picker
// and the list of templates) to be read whole in compact rows: the label
// wraps within the room the other columns leave, the detail as
// typeDetailShown makes it, the schemas as small thumbnails.
void showAsWeighingTypes(ListGrid& list);

} // namespace zentrova
