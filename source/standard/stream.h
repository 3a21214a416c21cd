// The two stream interfaces of the system and the field path of named mode.
//
// `InStream` is the SINK: values are written INTO it with `<<`. `OutStream` is the SOURCE:
// values are read OUT OF it with `>>`. (The names are the reverse of the usual convention and
// hold throughout the system.) A concrete stream is an encoding (XDR, flat or structured text)
// over a medium (memory, file, string).
//
// Widths on every medium are those of the original 32-bit system: `int` and `unsigned int`
// are 32 bits, `short` 16 bits, `long double` the 80-bit extended format. The C++ `long` and
// `unsigned long` are 64 bits here, so their overloads are deleted: stream LONG/DWORD (fixed
// width) instead. Pointers (and so string literals) are refused too; they would otherwise
// convert to `bool`.
//
// Named mode: a stream with a field path receives the names of the fields and nested objects
// before their values (`Push`/`Pop`, `IncIndent`/`DecIndent`); only the structured text
// streams switch it on. In plain mode the announcements cost a pointer test.
//
// Every class with a static `_Streamer(InStream*, OutStream*, T&)` (exactly one stream given)
// gets `sink << value` and `source >> value` from the member templates below. A stream class
// that overrides the slots must say `using InStream::operator<<;` (`using
// OutStream::operator>>;`) so that these and the deleted overloads stay visible.
//
// A stream object is used by one thread at a time. Failed checks throw `Xfatal`; a source
// whose medium runs short throws an `Xmsg` (never returns garbage).
#pragma once

#include <concepts>
#include <memory>

#include "standard/lstring.h"
#include "standard/widths.h"

class DateTime;
class MemBuffer;
class Time;
class InStream;
class OutStream;
struct Stream_FieldList;

// A class with a streaming routine: `_Streamer(sink, source, value)`, exactly one stream given.
template <class T>
concept HasStreamer = requires(InStream* in, OutStream* out, T& value) {
  T::_Streamer(in, out, value);
};

class StreamIndents {
 public:
  StreamIndents();
  StreamIndents(const StreamIndents&) = delete;
  StreamIndents& operator=(const StreamIndents&) = delete;
  virtual ~StreamIndents();

  // Open and close a nested object: the level goes up by one, down by one but not below 0.
  // Nothing in plain mode. Text sinks override these to write braces.
  virtual void IncIndent() const;
  virtual void DecIndent() const;

  // With true, switches named mode on (once: "fields == NULL"); with false nothing happens.
  void DoStreamIndents(const bool& on);
  // Whether named mode is on.
  bool DoStreamIndents() const { return fields_ != nullptr; }

  // Pushes a name (not copied: the caller keeps it alive until the matching Pop).
  void Push(const char* name) const;
  // Removes the top name; nothing in plain mode or on an empty path.
  void Pop() const noexcept;
  // The top name; empty in plain mode or on an empty path.
  LString LastField() const;
  // All names from bottom to top joined with ".".
  LString FullField() const;
  // The current indent level (0 in plain mode).
  DWORD Indent() const;

 private:
  std::unique_ptr<Stream_FieldList> fields_;
};

class InStream : public StreamIndents {
 public:
  virtual InStream& operator<<(const int& value) = 0;             // signed 32-bit
  virtual InStream& operator<<(const unsigned int& value) = 0;    // unsigned 32-bit
  virtual InStream& operator<<(const short& value) = 0;           // signed 16-bit
  virtual InStream& operator<<(const unsigned short& value) = 0;  // unsigned 16-bit
  virtual InStream& operator<<(const bool& value) = 0;
  virtual InStream& operator<<(const double& value) = 0;       // IEEE 754 64-bit
  virtual InStream& operator<<(const float& value) = 0;        // IEEE 754 32-bit
  virtual InStream& operator<<(const long double& value) = 0;  // 80-bit extended
  InStream& operator<<(const long&) = delete;
  InStream& operator<<(const unsigned long&) = delete;
  template <class T>
  InStream& operator<<(const T*) = delete;
  // Every class with a streaming routine.
  template <HasStreamer T>
  InStream& operator<<(const T& value) {
    T::_Streamer(this, nullptr, const_cast<T&>(value));
    return *this;
  }

  // A counted block of bytes.
  virtual InStream& PutData(const void* data, const unsigned int& length) = 0;
  // Raw bytes to the medium.
  virtual void Put(const void* data, const unsigned int& length) = 0;

  // Writes the unread bytes of a memory buffer as one counted block; the buffer is unchanged.
  void PutBuffer(const MemBuffer& buffer);
};

class OutStream : public StreamIndents {
 public:
  // Sources read through const references: reading moves a position that is not part of the
  // stream's value.
  virtual const OutStream& operator>>(int& value) const = 0;
  virtual const OutStream& operator>>(unsigned int& value) const = 0;
  virtual const OutStream& operator>>(short& value) const = 0;
  virtual const OutStream& operator>>(unsigned short& value) const = 0;
  virtual const OutStream& operator>>(bool& value) const = 0;
  virtual const OutStream& operator>>(double& value) const = 0;
  virtual const OutStream& operator>>(float& value) const = 0;
  virtual const OutStream& operator>>(long double& value) const = 0;
  const OutStream& operator>>(long&) const = delete;
  const OutStream& operator>>(unsigned long&) const = delete;
  template <HasStreamer T>
  const OutStream& operator>>(T& value) const {
    T::_Streamer(nullptr, const_cast<OutStream*>(this), value);
    return *this;
  }

  // A counted block. With a null pointer and length 0 the stream allocates the block (the
  // caller frees it with delete[] as char; prefer `ReadBlock` below) and sets both; with the
  // caller's buffer and its size the block is copied in and the rest zero-filled.
  virtual const OutStream& GetData(void*& data, unsigned int& length) const = 0;
  // One counted block read as the characters of a string (the stream form of LString). The
  // default reads it through GetData; a memory medium builds the string straight from its bytes.
  virtual void GetString(LString& text) const;
  // Whether the next 32-bit word equals `value`, without consuming it.
  virtual bool TestDWord(const unsigned int& value) const = 0;
  // Exactly `length` raw bytes from the medium; throws when fewer are there.
  virtual void Get(void* data, const unsigned int& length) const = 0;

  // Bytes left in the medium, or kUnknownAvailable. Decoders use it to refuse a stored length
  // longer than the data before allocating for it.
  static constexpr QWord kUnknownAvailable = ~QWord{0};
  virtual QWord Available() const;

  // Reads one counted block and appends its bytes to the buffer.
  void GetBuffer(MemBuffer& buffer) const;
};

// The stream form of a date-time: the Julian day number ("Julnum") and the seconds since
// midnight ("sec"), each an unsigned 32-bit value; in named mode a group "DateTime".
InStream& operator<<(InStream& sink, const DateTime& value);
const OutStream& operator>>(const OutStream& source, DateTime& value);

// The stream form of a time of day: the seconds since midnight ("sec", unsigned 32-bit); in
// named mode a group "Time".
InStream& operator<<(InStream& sink, const Time& value);
const OutStream& operator>>(const OutStream& source, Time& value);

// A counted block read by the stream, owned here.
struct StreamBlock {
  std::unique_ptr<char[]> bytes;
  unsigned int length = 0;
};
StreamBlock ReadBlock(const OutStream& source);

// The two checks every streaming routine makes: exactly one of the streams is given. A failure
// is fatal and never returns, which the compiler sees, so callers may use either stream after.
[[noreturn]] void StreamPairFault(const InStream* inStream, const OutStream* outStream, const char* sourcePath,
                                  int line);
inline void CheckStreamPair(const InStream* inStream, const OutStream* outStream, const char* sourcePath,
                            int line) {
  if ((inStream == nullptr) == (outStream == nullptr)) StreamPairFault(inStream, outStream, sourcePath, line);
}
#define KS_CHECK_STREAMS(in, out) ::CheckStreamPair(in, out, kSourcePath, __LINE__)

// The stream of a streaming routine's pair.
inline const StreamIndents& StreamOf(const InStream* in, const OutStream* out) {
  return in ? static_cast<const StreamIndents&>(*in) : *out;
}

// A field name pushed for the life of the object (named mode only).
class StreamFieldName {
 public:
  StreamFieldName(const StreamIndents& stream, const char* name) : stream_(stream) {
    stream_.Push(name);
  }
  ~StreamFieldName() { stream_.Pop(); }
  StreamFieldName(const StreamFieldName&) = delete;
  StreamFieldName& operator=(const StreamFieldName&) = delete;

 private:
  const StreamIndents& stream_;
};

// The group of a nested object in named mode: pushes the label "<LastField()> (<class>)" and
// opens the level; `End()` closes the level and pops the label. After an exception the
// destructor only pops the label (a failed stream is not written further).
class StreamGroup {
 public:
  StreamGroup(const StreamIndents& stream, const char* className);
  ~StreamGroup();
  void End();
  StreamGroup(const StreamGroup&) = delete;
  StreamGroup& operator=(const StreamGroup&) = delete;

 private:
  const StreamIndents& stream_;
  LString label_;
  bool open_ = false;
};

// Writes or reads one value (whichever stream is given), under its field name in named mode.
template <class T>
void StreamMember(InStream* in, OutStream* out, const char* name, T& value) {
  StreamFieldName field(StreamOf(in, out), name);
  if (in)
    *in << static_cast<const T&>(value);
  else if (out)
    *out >> value;
}

// The member forms: `object >> sink` writes the object, `object << source` reads it.
#define KS_STREAM_MEMBERS(Class)                                            \
  InStream& operator>>(InStream& sink) const {                              \
    Class::_Streamer(&sink, nullptr, const_cast<Class&>(*this));            \
    return sink;                                                            \
  }                                                                         \
  const OutStream& operator<<(const OutStream& source) {                    \
    Class::_Streamer(nullptr, const_cast<OutStream*>(&source), *this);      \
    return source;                                                          \
  }
