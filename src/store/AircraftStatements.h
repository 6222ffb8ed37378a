#pragma once

#include "store/SqlStatement.h"

namespace zentrova {

// The statement behind the aircraft register's list: every aircraft by
// registration, with its reference weighing or, without one, its first
// weighing.
SqlStatement aircraftListStatement();

} // namespace zentrova
