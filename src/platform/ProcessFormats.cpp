#include "platform/ProcessFormats.h"

#include <QLocale>

#include <clocale>
#include <ctime>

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
    // Without TZ, the C library reads /etc/localtime again on every local
    // time conversion, and the lists convert one per date they show. The
    // same file named once is read once; Qt knows this value as the
    // system's own zone.
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
}

} // namespace zentrova
