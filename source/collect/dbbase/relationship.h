// Relationships between the tables of a schema, and the order of tables masters first.
//
// A `Relationship` ties a local table to a remote table by pairs of fields: a master one goes
// from a table's identifier to the field of the records that belong to it, its mirror (the
// dependent one, made by `SpawnRelation`) goes back. The field lists refer to the fields of the
// two tables and never own them; the schema (`ListOfTableBase`) must hold both tables before
// its relationships are read. A `RelationshipList` owns its relationships.
//
// `TableDependencyOrder` lists the numbers of a schema's tables so that every table comes after
// the masters it depends on; a cycle of dependent relationships is a fatal check ("count !=
// 0"). Nothing locks. Unknown names in stored bytes and bad type words raise `Xmsg`.
#pragma once

#include <memory>
#include <vector>

#include "collect/containers/cursor_registry.h"
#include "collect/dbbase/field.h"
#include "collect/dbbase/oid.h"
#include "standard/lstring.h"

class InStream;
class OutStream;
class ListOfTableBase;

class Relationship : public VersionedObject {
 public:
  enum Kind : LONG { Master = 0, Dependent = 1 };
  enum RelationKind : LONG { One2One = 0, One2Many = 1 };

  explicit Relationship(const ListOfTableBase& owner);
  Relationship(const Relationship&) = delete;
  Relationship& operator=(const Relationship&) = delete;
  ~Relationship() override;

  VersionId GetLoadVersion() const override { return loadVersion; }
  // Sets the version of the relationship and of both field lists.
  void ForceLoadVersion(const VersionId& version) override;

  // Replaces the local (remote) fields by the fields of the given list, in order.
  void Fields(const FieldList& list);
  const FieldList& Fields() const { return *fields; }
  void RemoteFields(const FieldList& list);
  const FieldList& RemoteFields() const { return *remotefields; }

  // "Master" / "Dependent" and "One2One" / "One2Many"; `Xmsg` for any other value.
  LString TypeName() const;
  LString RelTypeName() const;
  static LONG Type(const LString& text);
  static LONG RelType(const LString& text);

  const LString& Name() const { return name; }
  void Name(const LString& text) { name = text; }
  const LString& LocalTable() const { return localTable; }
  void LocalTable(const LString& text) { localTable = text; }
  const LString& RemoteTable() const { return remoteTable; }
  void RemoteTable(const LString& text) { remoteTable = text; }
  const LString& LocalClass() const { return localClass; }
  void LocalClass(const LString& text) { localClass = text; }
  const LString& RemoteClass() const { return remoteClass; }
  void RemoteClass(const LString& text) { remoteClass = text; }
  const LString& RemoteIndex() const { return remoteIndex; }
  void RemoteIndex(const LString& text) { remoteIndex = text; }
  LONG Type() const { return type; }
  void Type(LONG value) { type = value; }
  LONG RelType() const { return relationType; }
  void RelType(LONG value) { relationType = value; }
  bool Required() const { return required; }
  void Required(bool value) { required = value; }

  virtual InStream& operator>>(InStream& sink) const;
  virtual const OutStream& operator<<(const OutStream& source);

 private:
  VersionId loadVersion;
  LString name;
  LString localTable;
  LString remoteTable;
  LString localClass;
  LString remoteClass;
  LString remoteIndex;  // "Object" stands for the remote table's primary index
  LONG type = Master;
  LONG relationType = One2One;
  std::unique_ptr<FieldList> fields;
  std::unique_ptr<FieldList> remotefields;
  bool required = false;
  const ListOfTableBase& owner;
};

class RelationshipList : public iCursorOwner, public VersionedObject {
 public:
  class Cursor;

  explicit RelationshipList(const ListOfTableBase& owner);
  RelationshipList(const RelationshipList&) = delete;
  RelationshipList& operator=(const RelationshipList&) = delete;
  ~RelationshipList() override;

  void Clear();
  Relationship& operator[](unsigned int i);
  const Relationship& operator[](unsigned int i) const;
  // The list takes ownership.
  void Append(const Relationship* relationship);
  DWORD Count() const;

  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& version) override;

  virtual const OutStream& operator<<(const OutStream& source);
  virtual InStream& operator>>(InStream& sink) const;

 private:
  friend class Cursor;
  VersionId loadVersion;
  std::unique_ptr<std::vector<std::unique_ptr<Relationship>>> data;
  const ListOfTableBase& owner;
};

class RelationshipList::Cursor : public iCursorLink {
 public:
  explicit Cursor(const RelationshipList& list);
  ~Cursor() override;
  void ToFirst();
  bool Valid() const;
  void operator++(int);
  Relationship& operator()() const;

 private:
  const RelationshipList* list;
  DWORD position = 0;
};

// Table numbers in order.
class TableList {
 public:
  TableList();
  TableList(const TableList& t);
  TableList& operator=(const TableList& t);
  virtual ~TableList();
  WORD operator[](const unsigned int& i) const;
  void Append(const unsigned short& number);
  DWORD Count() const;

 private:
  std::unique_ptr<std::vector<WORD>> data;
};

// The numbers of the schema's tables, masters before their dependents, independent tables in
// case-insensitive name order; tables numbered 0 are ordered but not listed.
TableList TableDependencyOrder(const ListOfTableBase& schema);
