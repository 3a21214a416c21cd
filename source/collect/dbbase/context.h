// Context: the small flat set of named, typed values that travels with a request (period, firm,
// game, user, display settings) into reports, trigger scripts, the model and the result caches.
//
// Each value is an `RCElement`: a name, a type, the value as text and a key flag. Key elements
// identify the request: contexts compare equal or ordered by their key elements alone, which is
// how the caches use a context as their key; non-key elements ride along. Names compare
// ignoring case; `Add` replaces an element of the same name. Elements are kept in a tree, key
// elements first, then by name, then by value. A context streams (XDR or structured text),
// converts to and from the value form of a `Variable`, and has a one-line text form (see
// context_text.cpp) that the remote procedure "ParseContextString" parses.
//
// A context is used by one thread at a time. A getter for an absent name raises `Xmsg`; range
// and type checks of the getters and iterator misuse are fatal checks; malformed stored bytes
// and malformed text raise `Xmsg`. Every reader of outside bytes (text, streams, values) keeps
// only elements that pass `RCElement::CheckReadable`, so a getter of an element's own type never
// fails its check on what was read.
#pragma once

#include <memory>

#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/oid.h"
#include "standard/date_time.h"
#include "standard/example_registry.h"
#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

class Variable;

enum RCElementType : LONG {
  rc_unknown = 0,
  rc_boolean = 1,
  rc_smallint = 2,
  rc_oid = 3,
  rc_largeint = 4,
  rc_word = 5,
  rc_dword = 6,
  rc_float = 7,
  rc_string = 8,
  rc_datetime = 9,
};

// The type names of the older text form ("boolean" ... "datetime") and the debug labels
// ("rc_boolean:" ...), by type.
const char* RCElementTypeName(LONG type);
const char* RCElementDebugLabel(LONG type);

class RCElement : public NamedDefinition, public VersionedObject {
 public:
  RCElement() = default;
  RCElement(const LString& name, RCElementType type, const LString& value, bool key);
  // Copies type, name, key and value; the copy's version is 3.
  RCElement(const RCElement& other);
  RCElement& operator=(const RCElement& other);
  ~RCElement() override;

  VersionId GetLoadVersion() const override { return version; }
  // Below 3 the version becomes 0 (the typed stream form without a version word).
  void ForceLoadVersion(const VersionId& v) override;

  // The order of two values of elements with the same name (ignoring case), by this element's
  // type; fatal for an element without a valid type.
  int Compare(const RCElement& i) const;

  // Raises `Xmsg` unless the type is one of 1 to 9 and the value text is one that the getter of
  // that type reads without failing its check: a smallint within -32768..32767, a word within
  // 0..65535, a datetime in the compact form ("NOW" and "NULL" included).
  void CheckReadable() const;

  static void _Streamer(InStream* inStream, OutStream* outStream, RCElement& element);
  KS_STREAM_MEMBERS(RCElement)
  RCElement& operator<<(const Variable& value);
  const RCElement& operator>>(Variable& value) const;

  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

  VersionId version{3};
  bool key = false;
  RCElementType type = rc_unknown;
  LString name;
  LString value;
};

class _Context;

class Context : public NamedDefinition, public BaseExample, public VersionedObject {
 public:
  class Iterator;

  Context();
  // Parses the text form.
  explicit Context(const LString& text);
  // Copies the elements and `noCache`; the copy's version is 0.
  Context(const Context& other);
  // Replaces the elements and `noCache`; the version stays.
  Context& operator=(const Context& other);
  // Merges: each element of the other replaces this context's element of that name.
  Context& operator+=(const Context& other);
  ~Context() override;

  DWORD Count() const;
  // An iterator on the first element of that name (ignoring case), or not valid.
  Iterator Locate(const LString& name) const;
  // The type of the element of that name, or rc_unknown.
  RCElementType Exists(const LString& name) const;

  void Add(const LString& name, const bool& value, bool key);
  void Add(const LString& name, const short& value, bool key);
  void Add(const LString& name, const LONG& value, bool key);
  void Add(const LString& name, const WORD& value, bool key);
  void Add(const LString& name, const DWORD& value, bool key);
  void Add(const LString& name, const double& value, bool key);
  void Add(const LString& name, const LString& value, bool key);
  void Add(const LString& name, const char* value, bool key) { Add(name, LString(value), key); }
  void Add(const LString& name, const OId& value, bool key);
  void Add(const LString& name, const DateTime& value, bool key);

  void NoCache(bool on) { noCache = on; }
  bool NoCache() const { return noCache; }

  // The element's value text converted; `Xmsg` "Unable to locate <name> in Context" when the
  // context has no element of that name.
  bool GetBoolean(const LString& name) const;
  short GetSmallInt(const LString& name) const;
  WORD GetWord(const LString& name) const;
  LONG GetLargeInt(const LString& name) const;
  DWORD GetDWord(const LString& name) const;
  double GetFloat(const LString& name) const;
  OId GetOId(const LString& name) const;
  LString GetString(const LString& name) const;
  DateTime GetDateTime(const LString& name) const;

  // Key elements alone decide: equal when they pair up exactly and both or neither context
  // has further elements; greater by the first differing key element, or by having more.
  bool operator==(const Context& other) const;
  bool operator!=(const Context& other) const { return !(*this == other); }
  bool operator>(const Context& other) const;

  // The one-line text form (context_text.cpp).
  LString AsString() const;
  // Writes the elements to the debug log under a title.
  void DumpToDebug(const LString& title) const;

  static void _Streamer(InStream* inStream, OutStream* outStream, Context& context);
  KS_STREAM_MEMBERS(Context)
  Context& operator<<(const Variable& value);
  const Context& operator>>(Variable& value) const;

  VersionId GetLoadVersion() const override { return version; }
  // Sets the version and passes it to every element.
  void ForceLoadVersion(const VersionId& v) override;

  void LoadExample() override;
  void StreamExample(InStream* inStream, OutStream* outStream) override { _Streamer(inStream, outStream, *this); }
  static std::unique_ptr<BaseExample> CreateAnInstance();
  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);
  static const BaseExample::Registration registor;

  std::unique_ptr<_Context> data;
  bool noCache = false;
  VersionId version{3};

 private:
  // Inserts a copy; false (and nothing changes) when an equal element is held.
  bool Insert(const RCElement& element);
  void AddElement(const LString& name, RCElementType type, const LString& value, bool key);
  const RCElement& Element(const LString& name) const;
  void CopyElements(const Context& other, const char* warning);
};

class Context::Iterator {
 public:
  explicit Iterator(const Context& i);
  Iterator(const Iterator& i);
  ~Iterator();
  Iterator& operator=(const Iterator&) = delete;

  void ToFirst() const;
  bool Valid() const;
  void operator++(int) const;
  // Removes the element under the iterator; afterwards the iterator is not valid.
  void Remove();
  RCElementType Type() const;
  const LString& Name() const;
  const RCElement& operator()() const;

  class Data;

 private:
  std::unique_ptr<Data> data;
};
