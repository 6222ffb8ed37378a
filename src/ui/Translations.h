#pragma once

class QCoreApplication;

namespace zentrova {

// Loads Qt's own French translations (standard buttons "Oui", "Non", ...).
// Returns false when they are not installed.
bool installFrenchTranslations(QCoreApplication& app);

} // namespace zentrova
