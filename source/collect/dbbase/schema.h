// The schema of one database: its table descriptions, found by name ignoring case and kept in
// that order, and the relationships between them.
//
// A `ListOfTableBase` owns its tables (while its delete-on-remove flag is set, as after
// construction) and its relationship list. It streams behind the tagged header: the table count,
// the tables in name order, then the relationships (which find their tables by name, so the
// tables come first). `GetListOfTableBase` reads a schema snapshot: the Base64 text of one
// compressed block holding that stream form. `SpawnRelation` makes the dependent mirror of a
// master relationship. Nothing locks. Damaged snapshots and stored bytes raise `Xmsg`; empty
// names and positions out of range are fatal checks.
#pragma once

#include <memory>

#include "collect/dbbase/oid.h"
#include "collect/dbbase/relationship.h"
#include "collect/dbbase/table_base.h"
#include "standard/lstring.h"

class InStream;
class OutStream;
class ListOfTableBaseData;

class ListOfTableBase : public VersionedObject {
 public:
  class Cursor;

  ListOfTableBase();
  ListOfTableBase(const ListOfTableBase&) = delete;
  ListOfTableBase& operator=(const ListOfTableBase&) = delete;
  ~ListOfTableBase() override;

  // The table of that name (ignoring case), or null.
  TableBase* Find(const LString& name) const;
  // The first table in name order with that number, or null.
  TableBase* Find(const unsigned short& id) const;
  // Inserts a table, which the schema then owns (while owning); names are unique ignoring case.
  void Insert(TableBase* i);
  DWORD Count() const;
  // Removes every table (destroying them while owning); the relationships stay.
  void Clear();
  void Ownership(bool own);
  bool Ownership() const;
  RelationshipList& Relationships() { return *relationships; }
  const RelationshipList& Relationships() const { return *relationships; }

  VersionId GetLoadVersion() const override { return loadVersion; }
  // Sets the version of the schema, of every table and of the relationship list.
  void ForceLoadVersion(const VersionId& version) override;

  virtual const OutStream& operator<<(const OutStream& source);
  virtual InStream& operator>>(InStream& sink) const;

 private:
  friend class Cursor;
  VersionId loadVersion;
  std::unique_ptr<ListOfTableBaseData> data;
  std::unique_ptr<RelationshipList> relationships;
};

// Walks the tables in name order.
class ListOfTableBase::Cursor {
 public:
  explicit Cursor(const ListOfTableBase& schema);
  Cursor(const Cursor& other);
  Cursor& operator=(const Cursor& cursor);
  virtual ~Cursor();

  bool Valid() const;
  void ToFirst();
  void operator++(int);
  // Positions on the table of that name (ignoring case); whether it was found.
  bool Find(const LString& name);
  // From the first table on, the first with that number; whether it was found.
  bool Find(const unsigned short& id);
  TableBase& operator()() const;
  TableBase* operator->() const;
  // Removes the current table (destroying it while the schema owns its tables).
  void Remove();

 private:
  class Data;
  std::unique_ptr<Data> cursor;
};

// Fills a schema from a snapshot text: Base64 of a compressed block of its XDR stream form.
void GetListOfTableBase(ListOfTableBase& schema, const LString& b64TableStreamString);

// Makes, appends and returns the dependent mirror of a master relationship from our table to
// the other table, and names the indexes that serve both directions.
Relationship& SpawnRelation(ListOfTableBase& schema, const ListOfTableBase::Cursor& ourTable,
                            ListOfTableBase::Cursor& otherTable, Relationship& master);
