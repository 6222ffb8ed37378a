#pragma once

#include <QString>

namespace zentrova {

// A date box holds "dd/mm/yyyy" with its two "/" fixed and a blank for
// each digit not typed.

// The box with no digit typed.
QString emptyDateBox();

// Whether what a date box holds may be stored: nothing typed, or a whole
// date the calendar has. Half a date ("12/  /    ") or a day the month does
// not have ("31/02/2012") is refused here, before the server refuses the
// whole record.
bool dateBoxAcceptable(const QString& text);

} // namespace zentrova
