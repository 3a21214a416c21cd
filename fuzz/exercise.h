// What the fuzz targets do with a value once a reader has accepted it: call what its callers
// may call (conversions, getters, text forms) and write it back in every stream encoding and
// read that again. A reader is sound when none of this reaches a fatal check.
#pragma once

#include <string>

#include "collect/containers/variable.h"
#include "fuzz_support.h"
#include "standard/lstring.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"

class Context;
class IniResource;
class StringList;
class TwoTupleList;

namespace fuzz {

// The three encodings of the stream forms.
enum class Encoding { xdr = 0, flat = 1, structured = 2 };
Encoding EncodingOf(unsigned int choice);

// Gives the bytes to `read` as a source of the encoding.
template <class Reader>
void ReadWith(Encoding encoding, const std::string& bytes, Reader&& read) {
  switch (encoding) {
    case Encoding::xdr: {
      XDROutStream source;
      source.Store(bytes.data(), static_cast<unsigned int>(bytes.size()));
      read(static_cast<const OutStream&>(source));
      break;
    }
    case Encoding::flat: {
      StringOutStream source;
      source = LString(bytes.data(), 0, static_cast<unsigned int>(bytes.size()));
      read(static_cast<const OutStream&>(source));
      break;
    }
    case Encoding::structured: {
      StructuredStringOutStream source;
      source = LString(bytes.data(), 0, static_cast<unsigned int>(bytes.size()));
      read(static_cast<const OutStream&>(source));
      break;
    }
  }
}

// Reads a value from bytes in an encoding; `Xmsg` when they are not one.
template <class T>
void ReadFrom(Encoding encoding, const std::string& bytes, T& value) {
  ReadWith(encoding, bytes, [&](const OutStream& source) { source >> value; });
}

// The bytes of a value in an encoding.
template <class T>
std::string WriteTo(Encoding encoding, const T& value) {
  switch (encoding) {
    case Encoding::xdr: {
      XDRInOutStream sink;
      sink << value;
      std::string bytes(sink.Len(), '\0');
      if (!bytes.empty()) sink.Get(bytes.data(), static_cast<unsigned int>(bytes.size()));
      return bytes;
    }
    case Encoding::flat: {
      StringInStream sink;
      sink << value;
      return std::string(sink.Text().c_str(), sink.Text().length());
    }
    case Encoding::structured: {
      StructuredStringInStream sink;
      sink << value;
      return std::string(sink.Text().c_str(), sink.Text().length());
    }
  }
  return std::string();
}

// Reads bytes that a writer made; a refusal is a finding.
template <class T>
void ReadBack(Encoding encoding, const std::string& bytes, T& value) {
  try {
    ReadFrom(encoding, bytes, value);
  } catch (const Xfatal& fatal) {
    Finding(fatal.why());
  } catch (const Xmsg& refused) {
    Finding("the reader refused what the writer wrote: " + refused.why());
  }
}

// Writes an accepted value in every encoding and reads each back: the reader must take what
// the writer wrote, unless `mayRefuse` (a context's elements are inserted anew, and values
// that are not numbers of their type refuse to compare).
template <class T>
void RoundTrip(const T& value, bool mayRefuse = false) {
  for (Encoding encoding : {Encoding::xdr, Encoding::flat, Encoding::structured}) {
    std::string bytes;
    if (!Read([&] { bytes = WriteTo(encoding, value); })) continue;
    T back;
    if (mayRefuse)
      Read([&] { ReadFrom(encoding, bytes, back); });
    else
      ReadBack(encoding, bytes, back);
  }
}

// A record read from bytes in an encoding: when the reader accepts it, `use` does with it what
// the record's callers do, and it is written back in every encoding and read again.
template <class T, class Use>
void ReadRecord(Encoding encoding, const std::string& bytes, Use&& use) {
  T value;
  if (!Read([&] { ReadFrom(encoding, bytes, value); })) return;
  use(static_cast<const T&>(value));
  RoundTrip(value);
}

// A registered record through its named values and back (both directions may refuse).
template <class T>
void NamedValuesOf(const T& value) {
  Variable named;
  if (!Read([&] { value >> named; })) return;
  T back;
  Read([&] { back << named; });
}

// A record read from bytes and written back; a registered data class also through its named
// values (for targets that take many record classes alike).
template <class T>
void ReadAnyRecord(Encoding encoding, const std::string& bytes) {
  ReadRecord<T>(encoding, bytes, [](const T& value) {
    if constexpr (requires(const T& record, Variable& named) { record >> named; }) NamedValuesOf(value);
  });
}

// The callers' view of accepted values.
void Exercise(const Variable& value);
void Exercise(const TwoTupleList& list);
void Exercise(const Context& context);
void Exercise(const StringList& list);
void Exercise(const IniResource& resource);

}  // namespace fuzz
