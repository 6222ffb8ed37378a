#pragma once

#include <QByteArray>
#include <QString>

namespace zentrova {

// The text of an RTF document, for showing an update's description without
// a rich-text engine: control words, groups of fonts, colours, styles,
// pictures and other destinations are dropped; "\'xx" (Windows-1252) and
// "\uN" are decoded; paragraphs and line breaks become "\n", tabs "\t".
// The text is cut at maxChars and nesting past a fixed depth is ignored, so
// any input is read in time and memory bounded by its size.
QString rtfToPlainText(const QByteArray& rtf, qsizetype maxChars = 1 << 20);

} // namespace zentrova
