#pragma once

class QLineEdit;
class QString;

namespace zentrova {

// Makes a box at least wide enough to show the widest text it will hold
// whole, in its own font and style: a number cut on the left reads as
// another number.
void widenToShow(QLineEdit* box, const QString& widest);

} // namespace zentrova
