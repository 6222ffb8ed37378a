#pragma once

#include <QString>

#include <functional>

namespace zentrova {

// Whether a window holding unsaved changes may close, once the operator
// has answered question (Oui / Non / Annuler): Oui saves and closes only
// when the save went through, Non drops the changes, Annuler (or the box
// closed) stays.
bool mayCloseUnsaved(const QString& question, const std::function<bool()>& save);

} // namespace zentrova
