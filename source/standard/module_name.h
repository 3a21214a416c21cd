// The file of a loaded module.
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"

// The full path of the module with that handle (its load address); the running program's for
// a null handle; empty when the handle names no loaded module. Thread-safe; never throws.
LString GetModuleName(HINSTANCE module = nullptr);
