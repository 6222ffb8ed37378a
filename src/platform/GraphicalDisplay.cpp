/*
 * Tells from three environment variables, without connecting to a display, whether windows can be
 * shown.
 */
#include "platform/GraphicalDisplay.h"

#include <QtGlobal>

namespace zentrova {

bool graphicalDisplayAvailable()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace zentrova
