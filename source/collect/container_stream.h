// The field names of container elements in named mode: "<last>.count" for the count and
// "<last>[i]" for element i (for the containers' own sources), and the one way containers read
// their elements back.
#pragma once

#include <functional>

#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

namespace container_stream {

inline LString CountName(const StreamIndents& stream) { return stream.LastField() + ".count"; }

inline LString ElementName(const StreamIndents& stream, const LString& last, DWORD index) {
  (void)stream;
  return last + "[" + LString(std::to_string(index).c_str()) + "]";
}

// Reads the count, then calls `readOne` once per element, each under its element name in named
// mode.
inline void ReadElements(const OutStream& source, const std::function<void()>& readOne) {
  unsigned int count = 0;
  const LString last = source.LastField();
  {
    const LString countName = CountName(source);
    StreamFieldName field(source, countName.c_str());
    source >> count;
  }
  for (DWORD index = 0; index < count; ++index) {
    if (source.DoStreamIndents()) {
      const LString name = ElementName(source, last, index);
      StreamFieldName field(source, name.c_str());
      readOne();
    } else {
      readOne();
    }
  }
}

}  // namespace container_stream
