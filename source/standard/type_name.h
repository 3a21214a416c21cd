// The readable (demangled) name of a C++ type, for messages and descriptions.
#pragma once

#include <typeinfo>

#include "standard/lstring.h"

// "unsigned int", "LString", ...; the raw name when it cannot be demangled.
LString ReadableTypeName(const std::type_info& type);
