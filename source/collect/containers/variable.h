// Variable: the system's dynamically typed value.
//
// A 32-bit type word (`VariableType`) and a value: Booleans, 32-bit integers and doubles are
// held inline; strings, dates, times, date-times, identifiers, named-value lists, settings
// texts (`IniResource`), string lists, versions and byte buffers are owned heap objects,
// deep-copied with the Variable (a `TwoTupleList` copy shares its pairs copy-on-write; an
// `IniResource` copy holds the source's bytes, loaded from its file or resource if need be).
// Any value converts to any other type by fixed rules: the `Cvt...` converters answer false
// when the rules do not allow it, the explicit conversion operators throw `Xmsg` with the
// `TranslationError` text ("Cannot translate String abc to a LargeInt"). `operator LString()`
// never throws.
//
// Not synchronised: one thread at a time.
#pragma once

#include <concepts>
#include <cstdint>

#include "standard/lstring.h"
#include "standard/widths.h"

class Date;
class Time;
class DateTime;
class OId;
class VersionId;
class TwoTupleList;
class IniResource;
class StringList;
class MemoryBuffer;
class InStream;
class OutStream;

enum VariableType : DWORD {
  twoNull = 0,
  twoString = 1,
  twoTuple = 10,
  twoCharPointer = 14,
  twoMemBuffer = 15,
};

// The code of each type, by name.
namespace variable_type {
inline constexpr DWORD kNull = 0, kString = 1, kBoolean = 2, kDWord = 3, kLargeInt = 4, kFloat = 5, kDate = 6,
                       kTime = 7, kDateTime = 8, kOId = 9, kTwoTupleList = 10, kIniResource = 11,
                       kStringList = 12, kVersionId = 13, kCharPointer = 14, kMemBuffer = 15;
}

class Variable {
 public:
  Variable() noexcept = default;
  Variable(const Variable& other);
  Variable(Variable&& other) noexcept;
  Variable(const LString& value);
  Variable(const char* value);
  Variable(const bool& value);
  Variable(const DWORD& value);           // the original's unsigned long
  Variable(const WORD& value);
  Variable(const BYTE& value);
  Variable(const LONG& value);            // the original's long
  Variable(const short& value);
  Variable(const char& value);
  Variable(const double& value);
  Variable(const Date& value);
  Variable(const Time& value);
  Variable(const DateTime& value);
  Variable(const OId& value);
  Variable(const TwoTupleList& value);
  Variable(const IniResource& value);
  Variable(const StringList& value);
  Variable(const VersionId& value);
  Variable(const MemoryBuffer& value);
  virtual ~Variable();

  // Self-assignment keeps the value.
  Variable& operator=(const Variable& other);
  Variable& operator=(Variable&& other) noexcept;
  Variable& operator=(const LString& value) { return *this = Variable(value); }
  Variable& operator=(const char* value) { return *this = Variable(value); }
  Variable& operator=(const bool& value) { return *this = Variable(value); }
  Variable& operator=(const DWORD& value) { return *this = Variable(value); }
  Variable& operator=(const WORD& value) { return *this = Variable(value); }
  Variable& operator=(const BYTE& value) { return *this = Variable(value); }
  Variable& operator=(const LONG& value) { return *this = Variable(value); }
  Variable& operator=(const short& value) { return *this = Variable(value); }
  Variable& operator=(const char& value) { return *this = Variable(value); }
  Variable& operator=(const double& value) { return *this = Variable(value); }
  Variable& operator=(const Date& value) { return *this = Variable(value); }
  Variable& operator=(const Time& value) { return *this = Variable(value); }
  Variable& operator=(const DateTime& value) { return *this = Variable(value); }
  Variable& operator=(const OId& value) { return *this = Variable(value); }
  Variable& operator=(const TwoTupleList& value) { return *this = Variable(value); }
  Variable& operator=(const IniResource& value) { return *this = Variable(value); }
  Variable& operator=(const StringList& value) { return *this = Variable(value); }
  Variable& operator=(const VersionId& value) { return *this = Variable(value); }
  Variable& operator=(const MemoryBuffer& value) { return *this = Variable(value); }

  // Destroys the owned value; the type becomes 0.
  void KillExisting() noexcept;
  DWORD Type() const noexcept { return type; }
  const DWORD& TypeRef() const noexcept { return type; }
  static LString TypeName(const DWORD& type);

  bool CvtString(LString& out) const;
  bool CvtBoolean(bool& out) const;
  bool CvtDWord(DWORD& out) const;
  bool CvtLargeInt(LONG& out) const;
  bool CvtWord(WORD& out) const;
  bool CvtSmallInt(short& out) const;
  bool CvtByte(BYTE& out) const;
  bool CvtTinyInt(char& out) const;
  bool CvtFloat(double& out) const;
  bool CvtDate(Date& out) const;
  bool CvtTime(Time& out) const;
  bool CvtDateTime(DateTime& out) const;
  bool CvtOId(OId& out) const;
  bool CvtTwoTupleList(TwoTupleList& out) const;
  bool CvtIniResource(IniResource& out) const;
  bool CvtStringList(StringList& out) const;
  bool CvtVersionId(VersionId& out) const;
  bool CvtMemoryBuffer(MemoryBuffer& out) const;

  // Throwing conversions (`Xmsg` with the TranslationError text).
  explicit operator bool() const;
  explicit operator DWORD() const;
  explicit operator LONG() const;
  explicit operator WORD() const;
  explicit operator BYTE() const;
  explicit operator short() const;
  explicit operator char() const;
  explicit operator double() const;
  explicit operator Date() const;
  explicit operator Time() const;
  explicit operator DateTime() const;
  explicit operator OId() const;
  explicit operator VersionId() const;
  explicit operator TwoTupleList() const;
  explicit operator IniResource() const;
  explicit operator StringList() const;
  explicit operator MemoryBuffer() const;
  // The text form; "<null>", "<twotuplelist>", "<iniresource>" ... where there is none.
  operator LString() const;

  // "Cannot translate " + type name + " " + value text + " to a " + target.
  LString TranslationError(const LString& target) const;
  // Converts the right operand to this value's type; unequal when that fails.
  bool operator==(const Variable& other) const;
  bool operator!=(const Variable& other) const { return !(*this == other); }

  // Direct access for the owner of the value (null unless of that type).
  const LString* StringValue() const noexcept;
  const MemoryBuffer* BufferValue() const noexcept;
  TwoTupleList* ListValue() noexcept;
  const TwoTupleList* ListValue() const noexcept;
  IniResource* IniResourceValue() noexcept;
  const IniResource* IniResourceValue() const noexcept;

  // Makes the value a fresh default value of the given type (reading streams); Xmsg for a type
  // code outside the table.
  void MakeDefault(DWORD newType);

  // The value's stream form (type word, then the value by type); used inside the pair record.
  static void _Streamer(InStream* inStream, OutStream* outStream, Variable& value);

 private:
  void CopyFrom(const Variable& other);
  bool ToWide(std::int64_t& out, bool isSigned) const;
  template <class DayPart>
  bool CvtDayPart(DayPart& out, DWORD ownType) const;

  DWORD type = 0;
  union {
    bool boolean;
    DWORD dword;
    LONG largeint;
    double real;
    void* object;
    QWord raw;
  } value{.raw = 0};
};

// The value types that `operator>>` stores into and `operator<<` takes out of a Variable.
template <class X>
concept VariableValue =
    std::same_as<X, LString> || std::same_as<X, bool> || std::same_as<X, BYTE> || std::same_as<X, WORD> ||
    std::same_as<X, DWORD> || std::same_as<X, LONG> || std::same_as<X, double> || std::same_as<X, Date> ||
    std::same_as<X, Time> || std::same_as<X, DateTime> || std::same_as<X, OId> || std::same_as<X, TwoTupleList> ||
    std::same_as<X, IniResource> || std::same_as<X, StringList> || std::same_as<X, VersionId> ||
    std::same_as<X, MemoryBuffer>;

// Storing into a Variable (`x >> v`) and taking out of it (`x << v`). Storing a char or a short
// widens it without its sign (-1 becomes 255 or 65535) before storing it as type 4; taking out
// uses the throwing conversions (the narrow integers through the wide ones).
template <VariableValue X>
inline const X& operator>>(const X& x, Variable& v) {
  v = Variable(x);
  return x;
}
inline const char& operator>>(const char& x, Variable& v) {
  v = Variable(static_cast<LONG>(static_cast<unsigned char>(x)));
  return x;
}
inline const short& operator>>(const short& x, Variable& v) {
  v = Variable(static_cast<LONG>(static_cast<unsigned short>(x)));
  return x;
}
inline LString& operator<<(LString& x, const Variable& v) { return x = static_cast<LString>(v); }
template <VariableValue X>
inline X& operator<<(X& x, const Variable& v) {
  return x = static_cast<X>(v);
}
inline char& operator<<(char& x, const Variable& v) { return x = static_cast<char>(v); }
inline short& operator<<(short& x, const Variable& v) { return x = static_cast<short>(v); }
