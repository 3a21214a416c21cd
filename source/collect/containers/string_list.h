// StringList and StringDict: the small string containers.
//
// `StringList` is an ordered list of strings (insertion order, duplicates allowed, equality
// case-sensitive); it owns an array of private copies. `StringDict` is a sorted set of strings,
// compared with or without regard to case (lower-cased copies), unique or not; a unique
// dictionary refuses an equal string (`Add` then fails the fatal check "p != NULL").
// Sorting, shuffling, splitting and joining lists live in collect/string_list_tools.h.
// Neither class is synchronised. Failed checks throw `Xfatal`.
#pragma once

#include <memory>

#include "standard/example_registry.h"
#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

class _StringList;
class _StringDict;

class StringList : public BaseExample {
 public:
  StringList();
  StringList(const StringList& other);
  StringList& operator=(const StringList& s);
  ~StringList() override;

  bool operator==(const StringList& other) const;
  bool operator!=(const StringList& other) const { return !(*this == other); }
  // The string at an index; past the end the list is lengthened with empty strings.
  const LString& operator[](const unsigned int& index) const;
  LString& operator[](const unsigned int& index);
  LString& Append(const LString& text);
  // Appends the other list's strings as they were when the call began.
  void Append(const StringList& other);
  void Remove(const unsigned int& index);
  DWORD Count() const;
  void Clear();

  // The example object of the stream registry: "String1", "String2", "String3".
  void LoadExample() override;
  void StreamExample(InStream* inStream, OutStream* outStream) override { _Streamer(inStream, outStream, *this); }
  static std::unique_ptr<BaseExample> CreateAnInstance();

  // Stream form: the group "StringList" with "data": the count, then the strings. Reading
  // replaces the contents.
  static void _Streamer(InStream* inStream, OutStream* outStream, StringList& a);
  KS_STREAM_MEMBERS(StringList)

 private:
  friend class StringListAccess;
  std::unique_ptr<_StringList> data;
};

class StringDict {
 public:
  StringDict(const bool& caseSensitive, const bool& unique);
  // Case-insensitive, not unique, holding the list's strings.
  explicit StringDict(const StringList& list);
  StringDict(const StringDict& other);
  StringDict& operator=(const StringList& list);
  // Takes the other's strings; keeps its own flags.
  StringDict& operator=(const StringDict& i);
  virtual ~StringDict();

  // The string at a position in sorted order (a position at or past the count fails).
  const LString& operator[](const unsigned int& position) const;
  bool Exists(const LString& text) const;
  const LString& Add(const LString& text);
  void Remove(const LString& text);
  DWORD Count() const;
  void Clear();
  bool CaseSensitive() const;
  bool Unique() const;

  // Stream form: the group "StringDict" with "data": the tree form (count, then the strings
  // level by level). Reading empties the dictionary and drops refused duplicates silently; the
  // flags are not streamed.
  static void _Streamer(InStream* inStream, OutStream* outStream, StringDict& a);
  KS_STREAM_MEMBERS(StringDict)

 private:
  friend class StringListAccess;
  std::unique_ptr<_StringDict> data;
};
