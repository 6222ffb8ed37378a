#pragma once

#include <QString>

namespace zentrova {

// A destination folder of the file table: an absolute Sous_chemin is kept
// as it is; anything else is taken inside Chemin_base, each leading "../"
// climbing one folder up from it. includeslash: whether the result ends
// with "/" (the root "/" always does).
QString GetChemin(const QString& Chemin_base, const QString& Sous_chemin, bool includeslash);

// The folder that holds Dir, without a final "/"; the parent of a folder
// just under the root, and of the root itself, is "/".
QString GetParentDir(const QString& Dir);

} // namespace zentrova
