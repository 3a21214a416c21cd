#include "system/last_error.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os.h"
#include "standard/formatters.h"

LString LastErrorString() {
  DWORD number = static_cast<DWORD>(errno);
  return LastErrorString(number);
}

LString LastErrorString(const DWORD& errorNumber) {
  try {
    std::string text;
    if (errorNumber == 0) {
      text = "Unknown";
    } else {
      text = platform::ErrorText(static_cast<int>(errorNumber));
      // glibc answers numbers it does not know with "Unknown error <n>".
      if (text.empty() || text.rfind("Unknown error", 0) == 0) text = "Message not found";
    }
    return "(" + DWord2Str(errorNumber) + ") " + text.c_str();
  } catch (...) {
    return LString();
  }
}
