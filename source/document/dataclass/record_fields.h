// The field list of a data class: each class names its fields once, and that one list gives
// its members, its accessors, its stream and its field table.
//
// A class writes its list as a macro of entries in STREAM ORDER (one entry a line, each line
// continued with a backslash) and hands it to `KS_RECORD_FIELDS(Class, LIST)` inside its
// declaration:
//
//     #define KS_PROBE_FIELDS(X)
//       X(FIELD, OID_Decision, objectId, OID, "objectId", Always)
//       X(FIELD, short, period, Period, "period", Always)
//       X(FIELD, FixedText<50>, tag, Tag, "Tag", TableName("tag"))
//       X(FIELD, double, margin, Margin, "margin", Since(7))
//       X(SLOT, LONG, "numDistributors", Always)
//       X(BASE, TabItem, "TabItem", Always)
//
//     class Probe : public TypedItem<Probe, OID_Decision> {
//      public:
//       static constexpr char kClassName[] = "Probe";
//       KS_RECORD_FIELDS(Probe, KS_PROBE_FIELDS)
//     };
//
// Entries:
//   FIELD(type, member, Accessor, "stream name", rule)  a member `type member{}` (zero, empty
//       or default-constructed), a const getter `Accessor()` returning it by const reference
//       and a setter `Accessor(const type&)`; a `FixedText<N>` field (N characters and the
//       terminating zero) is read as an `LString` and set from one, cut to N characters.
//   MEMBER(type, member, "stream name", rule)  a member like FIELD's without generated
//       accessors: the class reaches it itself (checked accessors, or none at all).
//   SLOT(type, "stream name", rule)  a stream place without a member: written as a zero
//       value, read and discarded; not in the field table.
//   BASE(Base, "stream name", rule)  the class's data-class base part, streamed whole through
//       its own streaming routine at this place; a parent entry in the field table.
//   VERSION()  where the load version stands, for the classes that stream it late
//       (with `static constexpr bool kVersionInFields = true;`).
//
// A rule combines with `|`: `Always`; `Since(n)` (streamed when the load version is n or
// above); `Above(n)` (above n); `Until(n)` (dropped with version n: streamed while the load
// version is below n); `TableName("x")` (the field-table name when it differs from the stream
// name); `StreamOnly` / `TableOnly`; `ByTypeName` (the table element takes the field type's own
// name without asking the registry: for a class registered after this one); `OptionalPart("b")`
// (the part is preceded by a bool under the name "b" saying whether it follows; reading empties
// the part first and reads it only when the bool is true).
//
// Types with a comma (templates of two arguments) need an alias first. The macro leaves the
// following declarations public.
#pragma once

#include <cstddef>

#include "standard/lstring.h"
#include "standard/widths.h"

// How one entry takes part in the stream and in the field table.
struct FieldSpec {
  DWORD since = 0;                  // streamed when the load version is at least this
  DWORD until = 0;                  // and below this (0: no upper bound)
  const char* tableName = nullptr;  // the field-table name when it differs from the stream name
  const char* presence = nullptr;   // an optional part: the name of the bool that precedes it
  bool inStream = true;
  bool inTable = true;
  bool byTypeName = false;

  // Whether an object of this load version holds the entry in its stream.
  constexpr bool Streamed(DWORD version) const {
    return inStream && version >= since && (until == 0 || version < until);
  }
};

constexpr FieldSpec operator|(FieldSpec a, const FieldSpec& b) {
  if (b.since > a.since) a.since = b.since;
  if (b.until != 0) a.until = b.until;
  if (b.tableName != nullptr) a.tableName = b.tableName;
  if (b.presence != nullptr) a.presence = b.presence;
  a.inStream = a.inStream && b.inStream;
  a.inTable = a.inTable && b.inTable;
  a.byTypeName = a.byTypeName || b.byTypeName;
  return a;
}

inline constexpr FieldSpec Always{};
constexpr FieldSpec Since(DWORD version) {
  FieldSpec rule;
  rule.since = version;
  return rule;
}
constexpr FieldSpec Above(DWORD version) { return Since(version + 1); }
constexpr FieldSpec Until(DWORD version) {
  FieldSpec rule;
  rule.until = version;
  return rule;
}
constexpr FieldSpec TableName(const char* name) {
  FieldSpec rule;
  rule.tableName = name;
  return rule;
}
constexpr FieldSpec OptionalPart(const char* presenceName) {
  FieldSpec rule;
  rule.presence = presenceName;
  return rule;
}
inline constexpr FieldSpec StreamOnly = [] {
  FieldSpec rule;
  rule.inTable = false;
  return rule;
}();
inline constexpr FieldSpec TableOnly = [] {
  FieldSpec rule;
  rule.inStream = false;
  return rule;
}();
inline constexpr FieldSpec ByTypeName = [] {
  FieldSpec rule;
  rule.byTypeName = true;
  return rule;
}();

// A fixed character field of N characters and its terminating zero, held in the object.
template <std::size_t N>
using FixedText = char[N + 1];

// The text of a fixed character field (up to its first zero, at most `size` bytes).
LString ReadFixedText(const char* field, std::size_t size);
// Fills the field with zeros and copies at most `size - 1` characters of the text.
void WriteFixedText(char* field, std::size_t size, const LString& text);

// How the accessors of a field read and write it.
template <class T>
struct FieldAccess {
  using Get = const T&;
  using Param = const T&;
  static const T& Read(const T& member) { return member; }
  static void Write(T& member, const T& value) { member = value; }
};
template <std::size_t N>
struct FieldAccess<char[N]> {
  using Get = LString;
  using Param = const LString&;
  static LString Read(const char (&member)[N]) { return ReadFixedText(member, N); }
  static void Write(char (&member)[N], const LString& value) { WriteFixedText(member, N, value); }
};

#define KS_RECORD_FIELDS(Class, LIST)                      \
 public:                                                    \
  using RecordSelf = Class;                                 \
  LIST(KS_RECORD_ACCESSORS_)                                \
  template <class Visitor>                                  \
  static void ForEachField(Visitor& visitor) {              \
    LIST(KS_RECORD_VISIT_)                                  \
  }                                                         \
                                                            \
 private:                                                   \
  LIST(KS_RECORD_MEMBER_)                                   \
                                                            \
 public:

// The expansions of one entry, by kind.
#define KS_RECORD_ACCESSORS_(kind, ...) KS_RECORD_ACCESSORS_##kind(__VA_ARGS__)
#define KS_RECORD_VISIT_(kind, ...) KS_RECORD_VISIT_##kind(__VA_ARGS__)
#define KS_RECORD_MEMBER_(kind, ...) KS_RECORD_MEMBER_##kind(__VA_ARGS__)

#define KS_RECORD_ACCESSORS_FIELD(Type, member, Accessor, name, rule)                             \
  typename FieldAccess<Type>::Get Accessor() const { return FieldAccess<Type>::Read(member); } \
  void Accessor(typename FieldAccess<Type>::Param newValue) { FieldAccess<Type>::Write(member, newValue); }
#define KS_RECORD_VISIT_FIELD(Type, member, Accessor, name, rule) \
  visitor.template Field<&RecordSelf::member>(name, FieldSpec(rule));
#define KS_RECORD_MEMBER_FIELD(Type, member, Accessor, name, rule) Type member{};

#define KS_RECORD_ACCESSORS_MEMBER(Type, member, name, rule)
#define KS_RECORD_VISIT_MEMBER(Type, member, name, rule) \
  visitor.template Field<&RecordSelf::member>(name, FieldSpec(rule));
#define KS_RECORD_MEMBER_MEMBER(Type, member, name, rule) Type member{};

#define KS_RECORD_ACCESSORS_SLOT(Type, name, rule)
#define KS_RECORD_VISIT_SLOT(Type, name, rule) visitor.template Slot<Type>(name, FieldSpec(rule));
#define KS_RECORD_MEMBER_SLOT(Type, name, rule)

#define KS_RECORD_ACCESSORS_BASE(Base, name, rule)
#define KS_RECORD_VISIT_BASE(Base, name, rule) visitor.template Part<Base>(name, FieldSpec(rule));
#define KS_RECORD_MEMBER_BASE(Base, name, rule)

#define KS_RECORD_ACCESSORS_VERSION()
#define KS_RECORD_VISIT_VERSION() visitor.Version();
#define KS_RECORD_MEMBER_VERSION()
