// The members every registered record class of the shared records declares alike.
//
// `KS_RECORD_CLASS(Class)` declares, inside the class: the stream routine `_Streamer` (written
// by hand per class, because the field order and the version gates are the wire format), the
// member stream forms, the named-value conversions through a `Variable`, `Creator`,
// `MyDataDefinition` and `Describe` (the field table, written per class).
//
// `StreamArrayField` and `StreamListField` write or read a collection of the collection library
// (count, then each element) under its field name, for the stream routines.
//
// `KS_RECORD_CLASS_DEFINITIONS(Class)`, in the class's .cpp after including
// "collect/dbbase/data_members.h" and "collect/dbbase/named_values.h", defines the four that are
// the same for every class: `Creator`, `MyDataDefinition` (fatal "cls has not been initialised"
// outside the library's lifetime) and the two `Variable` conversions through the field table.
#pragma once

#include <memory>

#include "collect/dbbase/data_definition.h"
#include "standard/stream.h"

class ArrayStream;
class ListStream;
class Variable;

void StreamArrayField(InStream* inStream, OutStream* outStream, const char* name, ArrayStream& array);
void StreamListField(InStream* inStream, OutStream* outStream, const char* name, ListStream& list);

#define KS_RECORD_CLASS(Class)                                                \
  static void _Streamer(InStream* inStream, OutStream* outStream, Class& a);  \
  KS_STREAM_MEMBERS(Class)                                                    \
  /* The named values of the field table, and back. */                        \
  const Class& operator>>(Variable& value) const;                             \
  Class& operator<<(const Variable& value);                                   \
  static std::unique_ptr<NamedDefinition> Creator();                          \
  static const DataDefinition& MyDataDefinition();                            \
  static void Describe(DataDefinition& definition);

#define KS_RECORD_CLASS_DEFINITIONS(Class)                                                         \
  std::unique_ptr<NamedDefinition> Class::Creator() { return DataClass<Class>::Creator(); }        \
  const DataDefinition& Class::MyDataDefinition() { return DataClass<Class>::Definition(); }       \
  const Class& Class::operator>>(Variable& value) const {                                          \
    ND_Peek(MyDataDefinition(), *this, value);                                                     \
    return *this;                                                                                  \
  }                                                                                                \
  Class& Class::operator<<(const Variable& value) {                                                \
    ND_Poke(MyDataDefinition(), *this, value);                                                     \
    return *this;                                                                                  \
  }
