// Table header records: the stored description of one table of a database file.
//
// A `TableHeadRec` holds the table's logical name (in capital letters) and its hash, its number,
// the class, module and model module names of its records, its fields in stored order and its
// index definitions, the first of which is the primary index. It lives with its table and is
// stored as a block of kind 2; `Position` is the address of that block (0 while it has none).
// Each index definition keeps its key template (`Table_Template_Key`), from which every record
// key of the index is copied.
//
// Stream form (XDR; 16-bit values take 4 bytes, texts are counted blocks):
//
//   item                         version 2001 and above         version 10
//   load version                 VersionId: 00 00 FF 00, value  16-bit value 10
//   logical name                 text                           text
//   table number                 16-bit                         16-bit
//   class, module, model module  three texts                    absent
//   field count, index count     16-bit each                    16-bit each
//   fields                       each in the field's own form (tag 6489, its version, ...)
//   index definitions            each in the index's own form, naming fields by number
//
// A new header has version 2002; `ForceLoadVersion` with 1001 to 2000 gives 10 (the old form).
// The owning lists delete their fields and indexes. Broken counts, names, numbers and versions
// are fatal checks on writing; stored bytes that do not describe a header raise `Xmsg` (reading
// keeps the fields and indexes read before the failure). One thread at a time.
#pragma once

#include <memory>

#include "collect/dbbase/field.h"
#include "collect/dbbase/oid.h"
#include "collect/dbbase/table_index.h"
#include "collect/tablefile/table_key.h"
#include "standard/lstring.h"

class InStream;
class OutStream;

// One field of a header: a field description whose number is its position, whose class
// length and packed offset are set by the header and whose null value is its type's empty value.
class TableHeaderField : public Field {
 public:
  TableHeaderField() = default;
  explicit TableHeaderField(const Field& field) : Field(field) {}
  TableHeaderField(const TableHeaderField& other) : Field(other) {}
  ~TableHeaderField() override;

  std::unique_ptr<Field> Clone() const override;
  // Reads the field's stream form, then sets the class length and null value of its type.
  const OutStream& operator<<(const OutStream& source) override;
  using Field::operator>>;
};

class TableHeaderFieldList : public FieldList {
 public:
  TableHeaderFieldList() : FieldList(true) {}
  ~TableHeaderFieldList() override;
  TableHeaderField& operator[](unsigned int pos) { return static_cast<TableHeaderField&>(FieldList::operator[](pos)); }
  const TableHeaderField& operator[](unsigned int pos) const {
    return static_cast<const TableHeaderField&>(FieldList::operator[](pos));
  }
};

// One index definition of a header, with its key template.
class TableHeaderIndex : public Index {
 public:
  TableHeaderIndex() = default;
  TableHeaderIndex(const LString& name, const bool& unique, const bool& caseSensitive)
      : Index(name, unique, caseSensitive) {}
  ~TableHeaderIndex() override;

  // Fatal "templateKey != NULL".
  const Table_Template_Key& TemplateKey() const;
  // Adds a field of the header (not taken over) and the matching key field.
  void AddField(const Field* field);
  // Reads the definition (fields found by number in the header's list) and builds the template.
  void DoStream(const OutStream& source, const FieldList& tableFields);
  using Index::DoStream;

 private:
  std::unique_ptr<Table_Template_Key> templateKey;
};

class TableHeaderIndexList : public IndexList {
 public:
  TableHeaderIndexList() : IndexList(true) {}
  ~TableHeaderIndexList() override;
  TableHeaderIndex& operator[](unsigned int pos) {
    return static_cast<TableHeaderIndex&>(IndexList::operator[](pos));
  }
  const TableHeaderIndex& operator[](unsigned int pos) const {
    return static_cast<const TableHeaderIndex&>(IndexList::operator[](pos));
  }
  void Append(TableHeaderIndex* index) { IndexList::Append(index); }
};

class TableHeadRec : public VersionedObject {
 public:
  static constexpr DWORD TableHeadRecVersion = 10;
  static constexpr DWORD kCurrentVersion = 2002;

  // An empty header of version 2002 (to be read from a block).
  TableHeadRec();
  // A new header: the name in capital letters. Fatal "logicalName.length() > 0", "tableNumber > 0".
  TableHeadRec(const LString& name, WORD number, const LString& className, const LString& moduleName,
               const LString& modelModuleName);
  TableHeadRec(const TableHeadRec&) = delete;
  TableHeadRec& operator=(const TableHeadRec&) = delete;
  ~TableHeadRec() override;

  VersionId GetLoadVersion() const override { return loadVersion; }
  // 10 for 10 and 1001 to 2000, else the version (fatal below 1001 but for 10); from 2001 on
  // the fields and indexes take it too.
  void ForceLoadVersion(const VersionId& version) override;

  // Appends a copy as the next field (number, class length, packed offset and null value set).
  void AddField(const Field& field);
  // Append a definition built from another index, whose fields are found by name; `Xmsg`
  // "Failed to locate field <f> for index <i> on table <t>" leaves the header as it was.
  void AddPrimaryIndex(const _BaseIndex& index);
  void AddIndex(const _BaseIndex& index);
  // Takes the definition over. Fatal "index != NULL".
  void AddIndex(TableHeaderIndex* index);

  InStream& operator>>(InStream& sink) const;
  const OutStream& operator<<(const OutStream& source);

  const LString& LogicalName() const { return logicalName; }
  DWORD Hash() const { return hash; }
  WORD TableNumber() const { return tableNumber; }
  DWORD Position() const { return position; }
  // Fatal "address == NULL || addr == NULL": a position is set once.
  void Position(DWORD addr);
  const LString& ClassName() const { return className; }
  const LString& ModuleName() const { return moduleName; }
  const LString& ModelModuleName() const { return modelModuleName; }
  TableHeaderFieldList& Fields() { return fields; }
  const TableHeaderFieldList& Fields() const { return fields; }
  TableHeaderIndexList& Indexes() { return indexes; }
  const TableHeaderIndexList& Indexes() const { return indexes; }
  // The first index definition marked primary, or null.
  const TableHeaderIndex* PrimaryIndexDefinition() const;

 private:
  void AddIndexFrom(const _BaseIndex& index, bool primary);

  VersionId loadVersion{kCurrentVersion};
  WORD tableNumber = 0;
  DWORD position = 0;
  LString logicalName;
  DWORD hash = 0;
  LString className;
  LString moduleName;
  LString modelModuleName;
  TableHeaderFieldList fields;
  TableHeaderIndexList indexes;
};
