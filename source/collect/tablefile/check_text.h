// Condition checks whose reported text differs from the C++ expression: the engine names
// address and identifier checks as "addr != NULL", while the code compares a 32-bit number with 0.
#pragma once

#include "standard/check.h"

#define KS_REQUIRE_AS(cond, text) ::CheckCondition(!(cond), kSourcePath, __LINE__, text, ::kPreCondition, true)
#define KS_ENSURE_AS(cond, text) ::CheckCondition(!(cond), kSourcePath, __LINE__, text, ::kPostCondition, true)
