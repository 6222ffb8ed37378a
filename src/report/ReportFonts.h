#pragma once

#include <QFont>

namespace zentrova {

// The report's typefaces: free fonts that the run and test commands
// install, embedded in every PDF. Liberation Sans takes the measures of
// the usual office sans, so the texts fit their frames as laid out; the
// titles are in its bold. Each typeface costs the PDF writer a pass over
// the whole character set when it embeds it, more than a page of text, so
// the report keeps to the two it needs: the regular and the bold.
QFont reportBodyFont(qreal pointSize, bool bold = false);
QFont reportTitleFont(qreal pointSize);

} // namespace zentrova
