// The start-up order of the registered data classes of these records: kspub registers them at
// this priority of its static initialisers and removes them again, in reverse, when it stops.
#pragma once

#include "system/class_init.h"

inline constexpr unsigned int kRecordClassPriority = 9050;
