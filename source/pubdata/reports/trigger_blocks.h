// Trigger results: what a trigger script's "Play" and "AddContext" statements produce.
//
// `TriggerResource` is one entry of a played resource set (the set's name, a type word, a
// value, an ordinal and parameters with their kinds); `TriggerResourceList` one played set (a
// "block": its name, its resources in order and a `Context`); `TriggerBlockList` the result of
// one run (its blocks in the order played and a `Context`). The records attach no meaning to
// type words or values; each reader has its own vocabulary.
//
// Three registered data classes (names as the classes), current version 2; every constructor
// sets version 2 and assignment never copies it. Stream forms (XDR in binary exchange, the form
// exchanged with the server; named mode groups of the class names):
//
//   TriggerResource       version, section, type, value, order (unsigned 32-bit), params,
//                         param_types (StringList each)
//   TriggerResourceList   version, name, the resources (unsigned 32-bit count, then each),
//                         context
//   TriggerBlockList      version, the blocks (count, then each), context
//
// Forcing version v passes v to every block and resource and gives each context version 2 when
// v is below 2, else 3 (the contexts' stream forms differ between those versions).
//
// Cursors walk in the order added; `TriggerBlockList::ResourceCursor` walks all resources of all
// blocks, block by block, stepping over empty blocks. A cursor must not outlive its list. Fatal
// checks guard the invariants ("params.Count() == param_types.Count()", "data != NULL",
// "bottom != NULL"); malformed streams raise `Xmsg`. Not synchronised: one thread at a time.
#pragma once

#include <memory>

#include "collect/containers/cursor_registry.h"
#include "collect/containers/string_list.h"
#include "collect/dbbase/context.h"
#include "collect/dbbase/oid.h"
#include "pubdata/reports/record_class.h"
#include "pubdata/reports/record_version.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class TriggerDataList;
class TriggerDataListCursor;
class TriggerBlockDataList;
class TriggerBlockDataListCursor;

inline constexpr DWORD kTriggerVersion = 2;

class TriggerResource : public VersionedRecord<kTriggerVersion, NamedDefinition> {
 public:
  TriggerResource() = default;
  TriggerResource(const LString& section, const LString& type, const LString& value, unsigned int order);
  TriggerResource(const LString& section, const LString& type, const LString& value, const StringList& params,
                  const StringList& paramTypes, unsigned int order);

  const LString& Section() const { return section; }
  const LString& Type() const { return type; }
  const LString& Value() const { return value; }
  DWORD Order() const { return order; }
  // The number of parameters (fatal pre-condition "params.Count() == param_types.Count()").
  DWORD Count() const;
  // Parameter i and its kind; i below `Count()`.
  const LString& Param(unsigned int i) const;
  const LString& ParamType(unsigned int i) const;
  // "<kind>=<value>" of parameter i.
  LString operator[](unsigned int i) const;

  KS_RECORD_CLASS(TriggerResource)

 private:
  LString section;
  LString type;
  LString value;
  DWORD order = 0;
  StringList params;
  StringList param_types;
};

class TriggerResourceList : public VersionedRecord<kTriggerVersion, NamedDefinition>, public iCursorOwner {
 public:
  class Cursor;

  TriggerResourceList();
  explicit TriggerResourceList(const LString& name);
  TriggerResourceList(const TriggerResourceList& i);
  TriggerResourceList& operator=(const TriggerResourceList& i);
  ~TriggerResourceList() override;

  // Appends a copy; the stored copy.
  const TriggerResource& Add(const TriggerResource& resource);
  operator const LString&() const { return name; }
  operator const Context&() const { return context; }
  // The block's context, for a producer that fills it.
  Context& EditContext() { return context; }

  void ForceLoadVersion(const VersionId& v) override;

  KS_RECORD_CLASS(TriggerResourceList)

 private:
  LString name;
  std::unique_ptr<TriggerDataList> data;
  Context context;
};

class TriggerBlockList : public VersionedRecord<kTriggerVersion, NamedDefinition>, public iCursorOwner {
 public:
  class Cursor;
  class ResourceCursor;

  TriggerBlockList();
  TriggerBlockList(const TriggerBlockList& i);
  TriggerBlockList& operator=(const TriggerBlockList& i);
  ~TriggerBlockList() override;

  // Appends a copy of the block.
  void Add(const TriggerResourceList& block);
  // Adds (or replaces) a text value of the result's context; `key` marks it a key element.
  void AddContext(const LString& name, const LString& value, const bool& key);
  operator const Context&() const { return context; }
  // The result's context, for a producer that merges whole contexts into it.
  Context& EditContext() { return context; }

  void ForceLoadVersion(const VersionId& v) override;

  KS_RECORD_CLASS(TriggerBlockList)

 private:
  std::unique_ptr<TriggerBlockDataList> data;
  Context context;
};

// The resources of one block, in order. Starts on the first.
class TriggerResourceList::Cursor : public iCursorLink {
 public:
  explicit Cursor(const TriggerResourceList& list);
  // Takes the other cursor's position (fatal pre-condition "c.data != NULL").
  Cursor(const Cursor& c);
  Cursor& operator=(const Cursor& c);
  ~Cursor() override;

  void ToFirst() const;
  void ToLast() const;
  bool Valid() const;
  const Cursor& operator++() const;
  const Cursor& operator++(int) const;
  const Cursor& operator--() const;
  const Cursor& operator--(int) const;
  const TriggerResource& operator()() const;
  const TriggerResource& operator*() const { return (*this)(); }
  const TriggerResource* operator->() const { return &(*this)(); }

 private:
  std::unique_ptr<TriggerDataListCursor> data;
};

// The blocks of a result, in order. Starts on the first.
class TriggerBlockList::Cursor : public iCursorLink {
 public:
  explicit Cursor(const TriggerBlockList& list);
  Cursor(const Cursor& c);
  Cursor& operator=(const Cursor& c);
  ~Cursor() override;

  void ToFirst() const;
  void ToLast() const;
  bool Valid() const;
  const Cursor& operator++() const;
  const Cursor& operator++(int) const;
  const Cursor& operator--() const;
  const Cursor& operator--(int) const;
  const TriggerResourceList& operator()() const;
  const TriggerResourceList& operator*() const { return (*this)(); }
  const TriggerResourceList* operator->() const { return &(*this)(); }

 private:
  std::unique_ptr<TriggerBlockDataListCursor> data;
};

// Every resource of every block: block by block, each block's resources in order. After
// construction it stands on the first block's first resource (not valid when that block is
// empty); a step from an invalid position starts over from the first (last) resource first.
class TriggerBlockList::ResourceCursor : public iCursorLink {
 public:
  explicit ResourceCursor(const TriggerBlockList& list);
  ResourceCursor(const ResourceCursor& c);
  // Meant between cursors over the same result.
  ResourceCursor& operator=(const ResourceCursor& c);
  ~ResourceCursor() override;

  void ToFirst() const;
  void ToLast() const;
  bool Valid() const;
  const ResourceCursor& operator++() const;
  const ResourceCursor& operator++(int) const;
  const ResourceCursor& operator--() const;
  const ResourceCursor& operator--(int) const;
  // Fatal pre-condition "bottom != NULL"; callers test `Valid()` first.
  const TriggerResource& operator()() const;
  const TriggerResource& operator*() const { return (*this)(); }
  const TriggerResource* operator->() const { return &(*this)(); }

 private:
  void Forward() const;
  void Backward() const;

  const TriggerBlockList* list;
  mutable std::unique_ptr<TriggerBlockList::Cursor> block;
  mutable std::unique_ptr<TriggerResourceList::Cursor> bottom;
};
