#pragma once

class QDialog;

namespace zentrova {

// Esc in a box of a dialog would reject the dialog, and with it everything
// typed there, without a word. On the screens where work is typed, only
// closing the window ends them; Esc still closes a list's popup or
// abandons a cell's edit, which take it first.
void keepOpenOnEscape(QDialog* dialog);

} // namespace zentrova
