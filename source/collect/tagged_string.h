// TaggedString and TaggedStringDict: strings held by tag (HTTP header and CGI fields).
//
// A `TaggedStringDict` keeps at most one item per tag (tags compared case-sensitively, hashed
// with StringHash, 50 buckets) and owns its items. Reading an absent tag with `operator[]`
// adds it with an empty value. Its cursor walks in bucket order. Stream forms: "tag" and
// "value"; the dictionary as the count, then each item in walk order (reading replaces the
// contents; two items with one tag in outside input raise `Xmsg`). Not synchronised.
#pragma once

#include <memory>

#include "collect/two_tuple.h"
#include "standard/lstring.h"
#include "standard/stream.h"

class _TaggedStringDict;
class _TaggedStringDictCursor;

class TaggedString {
 public:
  TaggedString() = default;
  TaggedString(const LString& tag, const LString& value) : tag(tag), value(value) {}
  virtual ~TaggedString() = default;

  static void _Streamer(InStream* inStream, OutStream* outStream, TaggedString& a);
  KS_STREAM_MEMBERS(TaggedString)

  LString tag;
  LString value;
};

class TaggedStringDict {
 public:
  class Cursor;

  TaggedStringDict();
  TaggedStringDict(const TaggedStringDict&) = delete;
  TaggedStringDict& operator=(const TaggedStringDict&) = delete;
  virtual ~TaggedStringDict();

  // The value of the tag, added with an empty value when absent.
  LString& operator[](const LString& tag) const;
  // The tag and value at a position in walk order, as a pair; empty past the end.
  TwoTuple operator[](const DWORD& position) const;
  DWORD Count() const;
  bool Exists(const LString& tag) const;
  void Insert(const LString& tag, const LString& value);
  void Remove(const LString& tag);
  void Clear();

  static std::unique_ptr<TaggedStringDict> Creator();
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
