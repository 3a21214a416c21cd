// Test helper: a `StringList` from a list of texts.
#pragma once

#include <initializer_list>

#include "collect/containers/string_list.h"

namespace testing_support {

inline StringList StringListOf(std::initializer_list<const char*> items) {
  StringList list;
  for (const char* item : items) list.Append(item);
  return list;
}

}  // namespace testing_support
