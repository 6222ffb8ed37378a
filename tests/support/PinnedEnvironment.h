#pragma once

#include "platform/RunWorkFolder.h"

#include <memory>

namespace zentrova::test {

// Every test binary runs on the offscreen platform, in a French locale and a
// fixed time zone, so that nothing depends on the machine's settings; and
// the embedded engine keeps its lock files in a folder of this process's
// own, so that a test process that hangs holding the engine's locks cannot
// block the embedded tests of another. The programs a test starts inherit
// that folder, as they must to open the test's databases beside it. Called
// before the application object exists; the folder lives as long as the
// result, and one left by a process that died goes with the next start.
std::unique_ptr<RunWorkFolder> pinEnvironment();

} // namespace zentrova::test
