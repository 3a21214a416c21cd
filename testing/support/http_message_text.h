// Test helpers for HTTP messages: the bytes a message puts on the wire, and one CGI field.
#pragma once

#include <string>

#include "network/http_message.h"
#include "standard/mem_buffer.h"

namespace testing_support {

inline std::string Wire(const HTTPMessage& message) {
  MemoryBuffer out;
  message.CreateTransportDataBlock(out);
  return std::string(out.DataPtr(), out.Len());
}

// The CGI field's text, or "<none>" when the message has no such field.
inline std::string Cgi(const HTTPMessage& message, const char* name) {
  return message.HasCGIField(name) ? static_cast<LString>(message.CGIField(name)).c_str() : "<none>";
}

}  // namespace testing_support
