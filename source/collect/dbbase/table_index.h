// Index descriptions: the ordered fields of one index of a table, its unique and case flags,
// and whether it serves a relationship or is the table's primary index.
//
// An index refers to the fields of its table and never owns them: its stream form stores field
// numbers and resolves them in the table's field list when read. Index lists hold index
// pointers and destroy them when owning. The index line of a table definition profile is
// written by `Index2Str` and read by `Index2Fld`. Nothing locks. Bad lines, bad stored bytes and
// positions out of range raise `Xmsg`; broken list invariants are fatal checks.
#pragma once

#include <memory>
#include <vector>

#include "collect/dbbase/field.h"
#include "collect/dbbase/oid.h"
#include "standard/lstring.h"

class InStream;
class OutStream;
class baseKey;

class _BaseIndex : public VersionedObject {
 public:
  _BaseIndex();
  _BaseIndex(const LString& name, const bool& unique, const bool& caseSensitive);
  _BaseIndex(const _BaseIndex&) = delete;
  _BaseIndex& operator=(const _BaseIndex&) = delete;
  ~_BaseIndex() override;

  VersionId GetLoadVersion() const override { return loadVersion; }
  // Sets the version of the index and of its field list.
  void ForceLoadVersion(const VersionId& version) override;

  void AddField(const Field* field) { fields.Append(field); }
  FieldList& Fields() { return fields; }
  const FieldList& Fields() const { return fields; }

  LString UniqueName() const { return unique ? "UNIQUE" : "NONUNIQUE"; }
  LString CaseName() const { return caseSensitive ? "CASE" : "NOCASE"; }
  // "UNIQUE" / "NONUNIQUE" and "CASE" / "NOCASE", compared upper-cased; `Xmsg` otherwise.
  static bool Unique(const LString& text);
  static bool Case(const LString& text);

  const LString& Name() const { return name; }
  void Name(const LString& text) { name = text; }
  bool Unique() const { return unique; }
  void Unique(const bool& value) { unique = value; }
  bool Case() const { return caseSensitive; }
  void Case(const bool& value) { caseSensitive = value; }
  bool RelationIndex() const { return relationIndex; }
  void RelationIndex(const bool& value) { relationIndex = value; }
  bool PrimaryIndex() const { return primaryIndex; }
  void PrimaryIndex(const bool& value) { primaryIndex = value; }

  // Writes the index (its field numbers) / reads it, finding the fields in the table's list.
  void DoStream(InStream& sink, const FieldList& tableFields) const;
  void DoStream(const OutStream& source, const FieldList& tableFields);

 private:
  FieldList fields;
  VersionId loadVersion;
  LString name;
  bool unique = false;
  bool caseSensitive = false;
  bool relationIndex = false;
  bool primaryIndex = false;
};

class Index : public _BaseIndex {
 public:
  Index() = default;
  Index(const LString& name, const bool& unique, const bool& caseSensitive) : _BaseIndex(name, unique, caseSensitive) {}
  // The same name, flags (the primary flag left false) and fields.
  explicit Index(const _BaseIndex& other);
  ~Index() override;
};

class _BaseIndexList : public VersionedObject {
 public:
  explicit _BaseIndexList(const bool& own);
  _BaseIndexList(const _BaseIndexList&) = delete;
  _BaseIndexList& operator=(const _BaseIndexList&) = delete;
  ~_BaseIndexList() override;

  bool Ownership() const { return owner; }
  void Ownership(const bool& own) { owner = own; }
  // Destroys the indexes when owning; empties the list.
  void Clear();
  _BaseIndex& operator[](const unsigned int& pos);
  const _BaseIndex& operator[](const unsigned int& pos) const;
  void Append(const _BaseIndex* index);
  // Takes the slot out without destroying the index.
  void Remove(unsigned int pos);
  DWORD Count() const;

  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& version) override;

  void DoStream(InStream& sink, const FieldList& tableFields) const;
  void DoStream(const OutStream& source, const FieldList& tableFields);

 private:
  VersionId loadVersion;
  std::unique_ptr<std::vector<_BaseIndex*>> data;
  bool owner;
};

class IndexList : public _BaseIndexList {
 public:
  explicit IndexList(const bool& own) : _BaseIndexList(own) {}
  ~IndexList() override;
  Index& operator[](const unsigned int& pos) { return static_cast<Index&>(_BaseIndexList::operator[](pos)); }
  const Index& operator[](const unsigned int& pos) const {
    return static_cast<const Index&>(_BaseIndexList::operator[](pos));
  }
  void Append(const Index* index) { _BaseIndexList::Append(index); }
};

// "UNIQUE,NOCASE,Name": the flags, then the field names.
LString Index2Str(const _BaseIndex& index);
// Sets the flags from a line and appends the named fields (found in `fields`).
void Index2Fld(_BaseIndex& index, const FieldList& fields, const LString& line);

// The index a key walks, among a table's secondary indexes: the one whose fields are exactly the
// key's, else the first that begins with them (a key of (Period) belongs to an index (Period),
// not to an earlier (Period, Industry)). Key fields are positions in `fields`, the table's
// fields; an index field matches by field number. Null when none matches.
const Index* IndexMatchingKey(const IndexList& indexes, const baseKey& key, const FieldList& fields);
