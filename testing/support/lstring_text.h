// Test helper: an `LString` as a `std::string`, so expectations compare and print it plainly.
#pragma once

#include <string>

#include "standard/lstring.h"

namespace testing_support {

inline std::string Str(const LString& text) { return std::string(text.c_str(), text.length()); }

}  // namespace testing_support
