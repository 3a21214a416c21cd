// TableCursor: a position in one index of one table of an open table file.
//
// A cursor stands on a record or on none (invalid). It may be restricted to the records whose
// key begins with given values: the restriction is a copy of the index's key template whose
// used-field count says how many leading fields restrict, and the cursor keeps the first and
// last entry of that run of the index, current through the notices its index sends when an
// entry is added (after) or removed (before). On an index that ignores case, text values of
// restrictions and search keys are lowered (in the caller's key too, for a search).
//
// Moving: `Next`/`Prev` by a count (an invalid cursor first goes to the first/last record of
// its view, which uses up one step), `ToFirst`/`ToLast`; finding by key and relationship or
// by identifier; `Items` counts the view. `Compare` answers 0 for the same record, 2 for
// another record with an equal key, 1 / -1 for after / before.
//
// The cursor registers with its index for its life; when the index goes first, the cursor is
// only made invalid and never touches it again. Keys that do not fit the index raise `Xmsg`;
// record access on an invalid cursor is a fatal check. One thread at a time.
#pragma once

#include <memory>

#include "collect/containers/avl_tree_base.h"
#include "collect/dbbase/oid.h"
#include "collect/tablefile/table_indexes.h"
#include "collect/tablefile/table_key.h"

class BlobData;
class TableFile;
class TableLowRecWrap;
class _Table2;

class TableCursor {
 public:
  using Node = iAVLTreeBase::Node;

  // On the first record of the index.
  explicit TableCursor(TableDataIndex& index);
  TableCursor(const TableCursor& other);
  TableCursor& operator=(const TableCursor&) = delete;
  ~TableCursor();

  bool Valid() const;
  void InValid() { valid = false; }
  void ToFirst();
  void ToLast();
  void Next(DWORD count);
  void Prev(DWORD count);
  // Restricts to the key's used fields. `Xmsg` "Invalid key - different number of elements" /
  // "Mismatch in key fields".
  void Restrict(const baseKey& key);
  void Unrestrict();
  bool Restricted() const { return restriction != nullptr; }
  bool FindRecordAtKey(baseKey& key, FindRelationship relationship);
  void FindOId(const OId& oid);
  bool SetTo(const TableCursor& other);
  DWORD Items() const;
  int Compare(const TableCursor& other) const;

  std::unique_ptr<Table_Template_Key> CurrentKey() const;
  OId CurrentOId() const;
  TableLowRecWrap LowRec() const;
  void GetBlob(BlobData& field) const;

  bool CheckKey(const baseKey& key, bool quiet) const;
  bool KeyInRestriction(const baseKey& currKey) const;
  bool InRestriction() const;

  // Told by the index.
  void NodeInserted(Node* p);
  void NodeRemoved(Node* p);
  void IndexGone();

  // Fatal "cursor != NULL" (the index is gone).
  TableDataIndex& Owner() const;
  _Table2& GetTable() const { return Owner().GetTable(); }
  const LString& TableName() const;
  TableFile& GetTableFile() const;
  // The entry the cursor stands on (none when invalid).
  Node* Place() const { return Valid() ? cursor->Place() : nullptr; }

 private:
  void ComputeRange();
  void Settle(Node* node);
  // The index's key of the entry at a node.
  std::unique_ptr<Table_Template_Key> KeyAt(const Node* node) const;

  std::unique_ptr<TableDataIndexCursor> cursor;
  TableDataIndex* index;  // null once the index is gone
  bool valid = false;
  std::unique_ptr<_TableRestrictionKey> restriction;
  Node* first = nullptr;
  Node* last = nullptr;
};
