// Test helper: the text of the `Xmsg` an action raises.
#pragma once

#include <functional>
#include <string>

#include "standard/exceptions.h"

namespace testing_support {

// The `why()` of the `Xmsg` the action throws, or "(no exception)" when it throws none.
inline std::string XmsgText(const std::function<void()>& action) {
  try {
    action();
  } catch (const Xmsg& error) {
    return error.why().c_str();
  }
  return "(no exception)";
}

}  // namespace testing_support
