#pragma once

#include "system/ServiceFailure.h"
#include "system/SystemCommand.h"

namespace zentrova {

// The result of a control command that did not succeed: one that could not
// be started or ran past its bound says so whatever the road; an exit
// status is read by the road's own table (exitFailure).
ServiceResult serviceCommandFailure(const CommandResult& command, ServiceFailure exitFailure);

} // namespace zentrova
