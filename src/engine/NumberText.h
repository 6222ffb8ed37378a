#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace zentrova {

// The one formatter of every number the system shows: fixed notation with
// `decimals` digits after a point, whatever the process or Qt locale says.
// The value is first rounded to 18 significant digits, then to the
// decimals, halves away from zero, so that a decimal the operator typed
// rounds the way it reads ("2.675" shows as 2.68 although its binary value
// lies a hair below). A value that rounds to zero prints without a minus
// sign. Infinities and NaN print as "INF", "-INF" and "NAN".
QString formatFixed(long double value, int decimals);

// Reads a whole text as a decimal real: optional sign, digits with at most
// one point, optional exponent after "E" or "e". No spaces, no comma, no
// locale. Nothing when the text is anything else or lies outside the range
// of an extended real.
std::optional<long double> parseDecimal(QStringView text);

// A number as the operator types it: commas become points and spaces go
// before the rest is read as parseDecimal reads it. Nothing when what is
// left is not a number.
std::optional<long double> readTypedNumber(QStringView text);

// Cleans an operator's number as readTypedNumber does and writes it again
// with a pattern holding one "%.Nf" placeholder (N from 0 to 18,
// literal text around it and "%%" allowed). Unreadable text counts as 0.
// A pattern without a usable placeholder comes back as it stands.
QString FormateNombre(const QString& text, const QString& pattern);

// The leading digit of x, rounded to 15 significant digits first, times
// its power of ten; the sign is dropped. 0, infinities and NaN give 0.
long double ArrondiPremierChiffre(long double x);

// Removes every space next to an "=".
QString NormaliseEgal(const QString& text);

} // namespace zentrova
