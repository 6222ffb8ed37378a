#pragma once

#include <QByteArray>
#include <QString>

namespace zentrova {

// Files kept under fixed names in a folder that several runs share (the
// pictures read from the database into the image folder): another run may
// be reading one at the moment this one writes it. The file is written
// beside its name and renamed over it, so that a reader opens the old
// content or the new, never half of one; and it is left alone when it
// already holds these bytes. Returns whether the file holds them afterwards.
bool replaceFileIfChanged(const QString& path, const QByteArray& bytes);

} // namespace zentrova
