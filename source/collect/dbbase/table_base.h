// Table descriptions: one stored table's name and number, its fields, its primary index, its
// secondary indexes and the names of the class and modules that hold its records.
//
// A `TableBase` owns its field list, its primary index and its secondary index list; the
// indexes refer to its fields. It streams behind the tagged header (class and module names
// only from version 2001 on). Nothing locks. Stored bytes that break the rules raise `Xmsg`;
// missing members, non-owning lists and duplicate field names are fatal checks.
#pragma once

#include <memory>

#include "collect/dbbase/field.h"
#include "collect/dbbase/oid.h"
#include "collect/dbbase/table_index.h"
#include "standard/lstring.h"

class InStream;
class OutStream;
class Profile;

class TableBase : public VersionedObject {
 public:
  explicit TableBase(const LString& name);
  // Takes over the other's field list and indexes (the other is left without them) and copies
  // its name and number; the class and module names stay empty.
  TableBase(TableBase&& other);
  TableBase(const TableBase&) = delete;
  TableBase& operator=(const TableBase&) = delete;
  ~TableBase() override;

  // Moves the fields and indexes of `from` into `to` (destroying those `to` had) and copies
  // the name, number, class and module names.
  static void Transfer(TableBase& from, TableBase& to);

  VersionId GetLoadVersion() const override { return loadVersion; }
  // Sets the version of the table, its field list and its indexes.
  void ForceLoadVersion(const VersionId& version) override;

  const LString& TableName() const { return tableName; }
  void TableName(const LString& name) { tableName = name; }
  WORD Id() const { return id; }
  void Id(const unsigned short& number) { id = number; }
  const LString& ClassName() const { return className; }
  void ClassName(const LString& name) { className = name; }
  const LString& ModuleName() const { return moduleName; }
  void ModuleName(const LString& name) { moduleName = name; }
  const LString& ModelModuleName() const { return modelModuleName; }
  void ModelModuleName(const LString& name) { modelModuleName = name; }

  FieldList& Fields() const;
  // Appends a field, which the table then owns; names are unique ignoring case.
  void AddField(Field* field);
  Index& PrimaryIndex() const;
  std::unique_ptr<Index>& PrimaryIndexPtr() { return primaryIndex; }
  IndexList& SecondaryIndexes() const;
  // Destroys the primary index and the secondary indexes.
  void FlushIndexes();
  // Flushes the indexes, then destroys the fields.
  void FlushFields();

  // The table definition profile form: the "tables" section and the sections "<name> fields"
  // and "<name> indexes" (table_profile.cpp). Read errors raise `Xmsg` naming the line.
  void Write(Profile& profile) const;
  void ReadFields(Profile& profile);
  void ReadIndexes(Profile& profile);
  // ReadFields, ReadIndexes, then the fields reordered after the secondary indexes.
  void Read(Profile& profile);

  // Reads the description from a source / writes it to a sink.
  virtual const OutStream& operator<<(const OutStream& source);
  virtual InStream& operator>>(InStream& sink) const;

 private:
  VersionId loadVersion;
  LString tableName;
  std::unique_ptr<FieldList> fieldList;
  std::unique_ptr<Index> primaryIndex;
  std::unique_ptr<IndexList> secondaryIndexes;
  WORD id = 0;
  LString className;
  LString moduleName;
  LString modelModuleName;
};
