// The field names of container elements in named mode: "<last>.count" for the count and
// "<last>[i]" for element i (for the containers' own sources), and the one way containers write
// their count and read their elements back.
#pragma once

#include <functional>
#include <optional>

#include "standard/formatters.h"
#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

namespace container_stream {

inline LString CountName(const StreamIndents& stream) { return stream.LastField() + ".count"; }

// Writes the count, under "<last>.count" in named mode.
inline void WriteCount(InStream& sink, DWORD count) {
  if (!sink.DoStreamIndents()) {
    sink << static_cast<unsigned int>(count);
    return;
  }
  const LString countName = CountName(sink);
  StreamFieldName field(sink, countName.c_str());
  sink << static_cast<unsigned int>(count);
}

// Element `index`'s name "<last>[index]" on the stream's path for the life of the object, in
// named mode only (plain mode builds no name).
class ElementField {
 public:
  ElementField(const StreamIndents& stream, const LString& last, DWORD index) {
    if (!stream.DoStreamIndents()) return;
    name = last + "[" + DWord2Str(index) + "]";
    field.emplace(stream, name.c_str());
  }
  ElementField(const ElementField&) = delete;
  ElementField& operator=(const ElementField&) = delete;

 private:
  LString name;  // declared first: outlives the field that points at it
  std::optional<StreamFieldName> field;
};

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
    ElementField field(source, last, index);
    readOne();
  }
}

}  // namespace container_stream
