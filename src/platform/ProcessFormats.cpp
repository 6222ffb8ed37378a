#include "platform/ProcessFormats.h"

#include <QLocale>

#include <clocale>

namespace zentrova {

void installProcessFormats()
{
    // The C locale gives "." as decimal separator and no digit grouping;
    // QLocale offers no way to override single separators, and every
    // displayed number goes through our own formatting anyway.
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(c);
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace zentrova
