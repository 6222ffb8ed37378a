/*
 * Turns the operator's answer into a decision to close, running save only on a Yes.
 */
#include "ui/UnsavedChanges.h"

#include "platform/MessageService.h"

namespace zentrova {

bool mayCloseUnsaved(const QString& question, const std::function<bool()>& save)
{
    switch (messages().questionYesNoCancel(question)) {
    // A failed save returns false, so the window stays open with its changes.
    case Answer::Yes: return save();
    case Answer::No: return true;
    case Answer::Cancel: break;
    }
    return false;
}

} // namespace zentrova
