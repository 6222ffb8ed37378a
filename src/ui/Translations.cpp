/*
 * Adds Qt's French texts to the application through a translator that the application owns.
 */
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zentrova {

bool installFrenchTranslations(QCoreApplication& app)
{
    // Installing does not pass ownership, so the parent keeps the translator alive as long as the
    // application.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace zentrova
