// The tables of an open database: `_Table2`, one table with its header and indexes, and
// `_Tables2`, the directory that finds them by name (ignoring case) and by number.
//
// A table owns its header record and its indexes: the primary index (number 0) and one
// secondary index per further index definition of the header, in ascending number.
// `RestructureHeader` replaces the header by one built from a new table definition, keeps the
// secondary indexes that still fit (same name, flags, fields and field types), drops the others,
// creates the new ones empty, and tells the caller whether the stored records must be
// rewritten. The directory owns its tables; names and numbers are unique (a second one is a
// fatal check). One thread at a time.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "collect/tablefile/table_header.h"
#include "collect/tablefile/table_indexes.h"
#include "standard/lstring.h"

class FieldList;
class StringList;
class TableBase;
class TableFile;

class _Table2 {
 public:
  // Takes over a header read from the file and builds its empty indexes.
  _Table2(TableFile& owner, std::unique_ptr<TableHeadRec> header);
  // A new table with an empty header (no fields, no indexes).
  _Table2(TableFile& owner, const LString& tableName, WORD tableNumber, const LString& className,
          const LString& moduleName, const LString& modelModuleName);
  _Table2(const _Table2&) = delete;
  _Table2& operator=(const _Table2&) = delete;
  virtual ~_Table2();

  // Fatal "header != NULL".
  TableHeadRec& Header() const;
  WORD TableNumber() const { return Header().TableNumber(); }
  const LString& TableName() const { return Header().LogicalName(); }
  const TableHeaderFieldList& Fields() const { return Header().Fields(); }
  // StringHash of the lower-cased name: how field-value records name their table.
  DWORD RecordHash() const { return recordHash; }
  TablePrimaryIndex& PrimaryIndex() const { return *primary; }
  TableSecondaryIndexList& SecondaryIndexes() const { return *secondaries; }
  TableFile& Owner() const { return *owner; }
  void SetChanged() { changed = true; }
  bool Changed() const { return changed; }
  bool HasOpenCursors() const;

  // See above. `position`: the current header block's address; `changed`: whether the records
  // must be rewritten (read them with `oldFields`); `newIndexNames`: the indexes to fill.
  // `Xmsg` while cursors are open on the table, or when the primary index would change.
  void RestructureHeader(DWORD& position, bool& changed, StringList& newIndexNames, FieldList& oldFields,
                         const TableBase& definition);

 private:
  // `Xmsg` "Primary index was not the first index" when a definition marked primary stands
  // elsewhere.
  void BuildIndexes();

  TableFile* owner;
  std::unique_ptr<TableHeadRec> header;
  std::unique_ptr<TablePrimaryIndex> primary;
  std::unique_ptr<TableSecondaryIndexList> secondaries;
  bool changed = false;
  DWORD recordHash = 0;
};

class _Tables2 {
 public:
  _Tables2();
  _Tables2(const _Tables2&) = delete;
  _Tables2& operator=(const _Tables2&) = delete;
  ~_Tables2();

  // Enters a table under its name and number and takes it over.
  _Table2& Insert(std::unique_ptr<_Table2> table);
  // Removes and deletes the table of that name; a missing one is logged.
  void Remove(const LString& name);
  _Table2* Find(const LString& name) const;
  _Table2* FindByNumber(WORD number) const;
  DWORD Count() const;
  // Every table, in the directory's order.
  std::vector<_Table2*> All() const;
  void Clear();

 private:
  class Names;
  std::unique_ptr<Names> names;
  std::map<WORD, _Table2*> numbers;
};
