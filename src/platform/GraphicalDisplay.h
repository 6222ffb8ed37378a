#pragma once

namespace zentrova {

// Whether a window can be shown: a display to draw on, or a Qt platform
// chosen for this run (offscreen, for instance).
bool graphicalDisplayAvailable();

} // namespace zentrova
