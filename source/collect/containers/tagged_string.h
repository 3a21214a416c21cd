// TaggedString and TaggedStringDict: strings held by tag (HTTP header and CGI fields).
//
// A `TaggedStringDict` keeps at most one item per tag (tags compared case-sensitively, hashed
// with StringHash, 50 buckets) and owns its items. Reading an absent tag with `operator[]`
// adds it with an empty value. Its cursor walks in bucket order. Stream forms: "tag" and
// "value"; the dictionary as the count, then each item in walk order (reading replaces the
// contents; two items with one tag in outside input raise `Xmsg`). Not synchronised.
//
// Both are registered data classes ("TaggedString": "tag", "value"; "TaggedStringDict": "data",
// the items) and so convert to and from the named-value form of a `Variable`; asking for
// either definition outside the library's lifetime is a fatal check "cls has not been
// initialised". Values that do not convert, and two items with one tag, raise `Xmsg`.
#pragma once

#include <memory>

#include "collect/dbbase/data_definition.h"
#include "collect/containers/two_tuple.h"
#include "standard/lstring.h"
#include "standard/stream.h"

class _TaggedStringDict;
class _TaggedStringDictCursor;

class Variable;

class TaggedString : public NamedDefinition {
 public:
  TaggedString() = default;
  TaggedString(const LString& tag, const LString& value) : tag(tag), value(value) {}
  TaggedString(const TaggedString& other) = default;
  TaggedString& operator=(const TaggedString& other) = default;
  ~TaggedString() override = default;

  static void _Streamer(InStream* inStream, OutStream* outStream, TaggedString& a);
  KS_STREAM_MEMBERS(TaggedString)
  // The named values "tag" and "value", and back.
  const TaggedString& operator>>(Variable& value) const;
  TaggedString& operator<<(const Variable& value);

  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

  LString tag;
  LString value;
};

class TaggedStringDict : public NamedDefinition {
 public:
  class Cursor;

  TaggedStringDict();
  TaggedStringDict(const TaggedStringDict&) = delete;
  TaggedStringDict& operator=(const TaggedStringDict&) = delete;
  ~TaggedStringDict() override;

  // The value of the tag, added with an empty value when absent.
  LString& operator[](const LString& tag) const;
  // The tag and value at a position in walk order, as a pair; empty past the end.
  TwoTuple operator[](const DWORD& position) const;
  DWORD Count() const;
  bool Exists(const LString& tag) const;
  void Insert(const LString& tag, const LString& value);
  void Remove(const LString& tag);
  void Clear();

  // The named value "data": one entry per item ("0", "1", ... in walk order); poking replaces
  // the items.
  const TaggedStringDict& operator>>(Variable& value) const;
  TaggedStringDict& operator<<(const Variable& value);

  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);
  static void _Streamer(InStream* inStream, OutStream* outStream, TaggedStringDict& a);
  KS_STREAM_MEMBERS(TaggedStringDict)

 private:
  std::unique_ptr<_TaggedStringDict> data;
};

class TaggedStringDict::Cursor {
 public:
  explicit Cursor(const TaggedStringDict& dictionary);
  virtual ~Cursor();
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  void ToFirst();
  void operator++(int);
  bool Valid() const;
  // The current item's strings; `Xmsg` "Invalid ()" when the cursor stands on no item.
  const LString& Tag() const;
  const LString& Value() const;

 private:
  std::unique_ptr<_TaggedStringDictCursor> data;
};
