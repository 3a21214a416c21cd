// String resources: the string-table texts of the modules.
//
// A string resource is an entry of type 6 whose number is the string's id. Lookups go through
// the calling thread's resource registry (standard/resources.h); with no module every module is
// searched, the program first. A missing string, or an id outside 1..0xFFFF, gives the empty
// text; nothing throws. The constructor `LString(module, id)` (standard/lstring.h) gives the
// same text as `LoadResString(id, module, 0)`.
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"

LString LoadResString(const int& id, HINSTANCE module = nullptr, unsigned short language = 0);
