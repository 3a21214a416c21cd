// Records as readable text.
//
// Flat form (`StringInStream`, `StringOutStream`, `StringStream`): one line of values, each
// followed by ",":
//   integers    decimal ("-5", "4294967295")
//   bool        "true" / "false" (reading: true only for "true" in any case)
//   reals       six decimals, "2.0" when they are all zero ("1.500000"); a value that six
//               decimals would change is written in its shortest exact form ("1e-07")
//   version     "<n>" (not a stream slot; see collect/oid.h)
//   block       quoted when every byte but the last is printable (32..126, TAB, CR, LF):
//               "..." with \t \n \" \, \\ escaped and CR left out; otherwise the byte list
//               "<length>,<b>:<b>:...:" with each byte in decimal
//
// Structured form (`StructuredStringInStream`, `StructuredStringOutStream`): named mode on;
// every nested object stands inside braces on indented lines (3 blanks a level), and the
// names of the values on a line follow as a "// " comment from column 80. The reader flattens
// the text (comments and line structure removed) and reads the same values in the same order.
//
// Malformed text raises `XStringStream` or `Xmsg` with a clear message and consumes nothing
// past the failing field; raw `Put`/`Get` are not supported (assertion "false"). A stream is
// used by one thread at a time.
#pragma once

#include "standard/exceptions.h"
#include "standard/stream.h"
#include "standard/widths.h"

class VersionId;

class XStringStream : public Xmsg {
 public:
  explicit XStringStream(const LString& text) : Xmsg(text) {}
};

// The text shared by the two halves of a `StringStream`.
class StringStreamBase {
 protected:
  LString str;
};

class StringInStream : public InStream, public virtual StringStreamBase {
 public:
  using InStream::operator<<;
  InStream& operator<<(const int& value) override;
  InStream& operator<<(const unsigned int& value) override;
  InStream& operator<<(const short& value) override;
  InStream& operator<<(const unsigned short& value) override;
  InStream& operator<<(const bool& value) override;
  InStream& operator<<(const double& value) override;
  InStream& operator<<(const float& value) override;
  InStream& operator<<(const long double& value) override;
  InStream& PutData(const void* data, const unsigned int& length) override;
  void Put(const void* data, const unsigned int& length) override;
  // The stored-version field "<n>,".
  InStream& operator<<(const VersionId& version);

  operator const LString&() const { return str; }
  const LString& Text() const { return str; }

  // The quoted form of a zero-terminated text. With a destination of at least the quoted
  // length plus one, copies it (zero-terminated) and returns 0; otherwise returns that size.
  static DWORD MakeStringField(const char* text, char* destination, DWORD size);
  static LString MakeStringField(const LString& text);

 protected:
  // Appends one value's text and the separator.
  void AppendField(const LString& text);
};

class StringOutStream : public OutStream, public virtual StringStreamBase {
 public:
  using OutStream::operator>>;
  const OutStream& operator>>(int& value) const override;
  const OutStream& operator>>(unsigned int& value) const override;
  const OutStream& operator>>(short& value) const override;
  const OutStream& operator>>(unsigned short& value) const override;
  const OutStream& operator>>(bool& value) const override;
  const OutStream& operator>>(double& value) const override;
  const OutStream& operator>>(float& value) const override;
  const OutStream& operator>>(long double& value) const override;
  const OutStream& GetData(void*& data, unsigned int& length) const override;
  bool TestDWord(const unsigned int& value) const override;
  void Get(void* data, const unsigned int& length) const override;
  QWord Available() const override;
  // Reads a stored-version field "<n>"; false (nothing consumed) when the next field is not one.
  bool operator>>(VersionId& version) const;

  // Replaces the text and starts reading at its beginning.
  StringOutStream& operator=(const LString& text);
  bool Eof() const { return curr >= str.length(); }
  // The next field up to one of the separators, moving past the separator. A quoted field
  // keeps its quotes and escapes.
  LString GetField(const LString& separators) const;

 protected:
  mutable DWORD curr = 0;  // the read position

 private:
  // The next field as a number, within [minimum, maximum].
  long long NumberField(long long minimum, long long maximum, const char* type) const;
  long double RealField() const;
};

class StringStream : public StringInStream, public StringOutStream {
 public:
  using StringOutStream::operator=;
};

class StructuredStringInStream : public StringInStream {
 public:
  StructuredStringInStream();
  using StringInStream::operator<<;
  InStream& operator<<(const int& value) override;
  InStream& operator<<(const unsigned int& value) override;
  InStream& operator<<(const short& value) override;
  InStream& operator<<(const unsigned short& value) override;
  InStream& operator<<(const bool& value) override;
  InStream& operator<<(const double& value) override;
  InStream& operator<<(const float& value) override;
  InStream& operator<<(const long double& value) override;
  InStream& PutData(const void* data, const unsigned int& length) override;
  void IncIndent() const override;
  void DecIndent() const override;

 private:
  // Adds the current field name to the names of this line.
  void NoteName();
  // Writes the pending names as a comment from column 80 and ends the line.
  void FlushNames();
  void AppendIndent(DWORD level);

  LString names_;  // the names of the values written on this line since the last comment
};

class StructuredStringOutStream : public StringOutStream {
 public:
  StructuredStringOutStream();
  // Flattens the text (comments and line structure removed), then starts reading.
  StructuredStringOutStream& operator=(const LString& text);
  void IncIndent() const override;
  void DecIndent() const override;

 private:
  void ExpectBrace(char brace) const;
};
