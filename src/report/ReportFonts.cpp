#include "report/ReportFonts.h"

#include <QStringList>

namespace zentrova {

QFont reportBodyFont(qreal pointSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // Text set on a printer must keep its designed widths: hinted widths
    // are those of the screen.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Latin text set glyph by glyph, without kerning or ligatures: it reads
    // as the office printout it replaces, and shaping was a third of the
    // cost of every text on the page.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFont reportTitleFont(qreal pointSize) { return reportBodyFont(pointSize, true); }

} // namespace zentrova
