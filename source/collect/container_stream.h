// The field names of container elements in named mode: "<last>.count" for the count and
// "<last>[i]" for element i (for the containers' own sources).
#pragma once

#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

namespace container_stream {

inline LString CountName(const StreamIndents& stream) { return stream.LastField() + ".count"; }

inline LString ElementName(const StreamIndents& stream, const LString& last, DWORD index) {
  (void)stream;
  return last + "[" + LString(std::to_string(index).c_str()) + "]";
}

}  // namespace container_stream
