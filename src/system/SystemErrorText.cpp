/*
 * Gives short French reasons for common errno values, worded to follow the name of a file or an
 * action.
 */
#include "system/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace zentrova {

QString systemErrorText(int error)
{
    switch (error) {
    case ENOENT: return QStringLiteral("n'existe pas");
    case EACCES:
    case EPERM: return QStringLiteral("accès refusé");
    case ENOSPC: return QStringLiteral("disque plein");
    case EDQUOT: return QStringLiteral("quota de disque dépassé");
    case EFBIG: return QStringLiteral("fichier trop grand");
    case EROFS: return QStringLiteral("système de fichiers en lecture seule");
    // open() gives ELOOP for a symbolic link when called with O_NOFOLLOW, the case this text
    // describes.
    case ELOOP: return QStringLiteral("est un lien symbolique");
    case ENOTDIR: return QStringLiteral("n'est pas un dossier");
    case EISDIR: return QStringLiteral("est un dossier");
    case EEXIST: return QStringLiteral("existe déjà");
    case ENAMETOOLONG: return QStringLiteral("nom trop long");
    case EIO: return QStringLiteral("erreur d'entrée-sortie");
    // strerror answers in the locale's language and encoding, so this text is not always French.
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace zentrova
