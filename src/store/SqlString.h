#pragma once

#include <QString>

#include <optional>

namespace zentrova {

// The kinds of literal a field value can be written as.
enum class Literal { String, Float, Currency, Integer, Date, DateTime };

// The name of a kind as statements' callers have always spelt it: "string",
// "float", "currency", "integer", "date", "datetime".
QString literalName(Literal kind);
// The kind named so, in any letter case; none for an unknown name.
std::optional<Literal> literalFromName(const QString& typdata);

// The SQL literal for a field value of the given kind:
//   - empty input gives null whatever the type;
//   - strings are trimmed and quoted, inner quotes doubled;
//   - numbers are trimmed, "," becomes ".", and must then be a plain
//     number (optional minus, digits, at most one point);
//   - dates are read by position as dd/mm/yyyy and written 'yyyy-mm-dd',
//     datetimes as dd/mm/yyyy hh:nn and written 'yyyy-mm-dd hh:nn:00';
//     the empty masks of the date fields give null.
// Text that cannot be such a literal (a malformed number or date) gives no
// literal at all: the caller must not run the statement.
std::optional<QString> SqlString(const QString& s, Literal kind);
// The same by the kind's name; an unknown name gives no literal either.
std::optional<QString> SqlString(const QString& s, const QString& typdata);

// Whether text is a plain decimal number: optional minus, digits, at most
// one decimal point, at least one digit.
bool isPlainNumber(const QString& text);

} // namespace zentrova
