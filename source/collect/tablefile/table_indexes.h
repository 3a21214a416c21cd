// Primary and secondary indexes of a stored table, held in memory as balanced trees.
//
// The primary index finds a record's block by its identifier: its entries (`TablePrimaryKey`)
// hold the identifier and the block address, and it is unique. A secondary index orders the
// records by the key of one index definition of the table header; its entries (`SecondaryKey`)
// refer to the record's primary entry (attached) or, straight after loading from the index
// file, hold only the identifier until first used (unattached), and keep the record's key once
// it has been computed (`CachedKey`). Equal keys of a non-unique index are ordered by
// identifier. Indexes delete their entries; every cursor open on an index (`TableCursor`) is
// told of each entry added (after) and removed (before), and made invalid when the index goes.
//
// Index section (one per index in the index file, unsigned 32-bit words unless said):
//
//   kind hash        StringHash("Primary") or StringHash("Secondary")
//   name hash        StringHash(index name); secondary only
//   version          0
//   index number     the definition's position in the header (0 for the primary index)
//   entry count, key-instance counter
//   nodes            pre-order; per position a bool: true for no node; a node continues with
//                    its balance (16-bit), key instance, entry (primary: identifier, address;
//                    secondary: identifier), then its left and right subtrees
//
// Trees are read back node for node without comparing keys. A section that does not match
// its index, a damaged tree or an entry that names no record raises `Xmsg` (the loader then
// scans the database file instead). Broken entries and trees that refuse an entry are fatal.
// One thread at a time.
#pragma once

#include <memory>
#include <vector>

#include "collect/containers/avl_tree_base.h"
#include "collect/dbbase/keys.h"
#include "collect/dbbase/oid.h"
#include "collect/tablefile/table_key.h"

class _Table2;
class InternalKeyCache;
class InStream;
class OutStream;
class TableCursor;
class TableHeaderIndex;
class TableLowRecWrap;
class TablePrimaryKey;

// The identity key of an entry: one field, the record's identifier.
class KeyOid : public baseKey {
 public:
  KeyOid();
  explicit KeyOid(const OId& id);
  KeyOid(const KeyOid& other);
  KeyOid& operator=(const KeyOid&) = delete;
  ~KeyOid() override;
  std::unique_ptr<baseKey> Clone() const override;
  const OId& Oid() const { return oid; }

 private:
  OId oid;
};

class TableDataKey {
 public:
  virtual ~TableDataKey();
  virtual KeyOid Key() const;
  // The record's block address.
  virtual DWORD& Address() = 0;
  // The record's identifier (what `Key` holds).
  virtual OId Oid() const = 0;
};

class TablePrimaryKey : public TableDataKey {
 public:
  TablePrimaryKey() = default;
  // The record's identifier from its buffer and its address. Fatal "::Valid(oid)".
  TablePrimaryKey(const class TableHeadRec& header, const TableLowRecWrap& record);
  DWORD& Address() override { return address; }
  OId Oid() const override { return OId(oid); }
  void Write(InStream& sink) const;
  void Read(const OutStream& source);

 private:
  DWORD oid = 0;
  DWORD address = 0;
};

// A record's key for one secondary index, with a lock count (at most 255 holders) and the key
// cache that holds it (none: the entry owns it alone). Destroyed only with one holder at most
// (fatal "refs <= 1").
class TableSecTemplateKey : public Table_Template_Key {
 public:
  explicit TableSecTemplateKey(const Table_Template_Key& key) : Table_Template_Key(key) {}
  TableSecTemplateKey(InternalKeyCache* owner, const Table_Template_Key& key) : Table_Template_Key(key), cache(owner) {}
  ~TableSecTemplateKey() override;
  InternalKeyCache* Cache() const { return cache; }
  // Fatal "refs != BYTE_MAX" / "refs != 0".
  void Lock();
  void Unlock();
  BYTE Refs() const { return refs; }

 private:
  InternalKeyCache* cache = nullptr;
  BYTE refs = 0;
};

class SecondaryKey : public TableDataKey {
 public:
  SecondaryKey() = default;
  explicit SecondaryKey(TablePrimaryKey& primary);
  SecondaryKey(const SecondaryKey& other);
  SecondaryKey& operator=(const SecondaryKey&) = delete;
  ~SecondaryKey() override;

  bool Attached() const { return attached; }
  // Fatal "attached && attachData.primary != NULL".
  TablePrimaryKey& Primary() const;
  DWORD& Address() override;
  OId Oid() const override;
  bool HasCachedKey() const { return cachedkey != nullptr; }
  void Write(InStream& sink) const;
  void Read(const OutStream& source);

 private:
  friend class TableSecondaryIndex;
  friend class InternalKeyCache;
  // Drops the key value, through its cache when one holds it.
  void DropKey();
  bool attached = false;
  union {
    DWORD oid;
    TablePrimaryKey* primary;
  } attachData{.primary = nullptr};
  std::unique_ptr<TableSecTemplateKey> cachedkey;
  // The record's identifier, also once attached (a walk then need not visit the primary entry).
  DWORD id = 0;
};

class TableDataIndex : public iAVLTreeBase {
 public:
  TableDataIndex(_Table2& owner, WORD indexNumber, bool unique);
  TableDataIndex(const TableDataIndex&) = delete;
  TableDataIndex& operator=(const TableDataIndex&) = delete;
  // Makes every open cursor invalid, then deletes the entries.
  ~TableDataIndex() override;

  static TableDataKey* At(const Node* node) { return node != nullptr ? static_cast<TableDataKey*>(node->item) : nullptr; }
  // The identifier of the record whose entry a node holds, kept in the node itself so that a
  // walk learns it without reading the entry.
  static OId OidAt(const Node* node);
  _Table2& GetTable() const { return *ownerTable; }
  WORD IndexNumber() const { return indexNumber; }
  void IndexNumber(WORD number) { indexNumber = number; }
  WORD TableNumber() const;
  // The index's definition in the owner's header, its name and key template.
  const TableHeaderIndex& Definition() const;
  const LString& Name() const;
  const Table_Template_Key& TemplateKey() const;
  bool CaseSensitive() const;
  virtual bool IsPrimary() const = 0;

  // The record's key for this index. Fatal "a.Table() == TableNumber()".
  std::unique_ptr<Table_Template_Key> MakeKey(const TableLowRecWrap& a) const;
  // The key of the entry at a node (the identifier for the primary index).
  virtual std::unique_ptr<Table_Template_Key> EntryKey(const Node* node) const = 0;
  // Binds an entry read from the index file to its primary entry (nothing for primary entries).
  virtual void BindEntry(TableDataKey& entry) const = 0;

  // Inserts an entry the index then owns, and tells the cursors. On a unique index the key
  // must not be present (fatal "!Unique()").
  Node* InsertEntry(std::unique_ptr<TableDataKey> entry);
  // Tells the cursors, then removes and deletes the entry.
  void RemoveEntry(Node* node);
  Node* Find(const baseKey& key, FindRelationship relationship) const { return _Find(&key, relationship); }
  // Finds by a key that may give values for only the leading fields of this index: such a key
  // matches every entry whose leading fields hold its values. `EQ` and `FIRST_EQ` give the first
  // match, `LAST_EQ` the last, `LT` the entry before the matches, `GT` the entry after them,
  // `GE` the first match or the entry after, `LE` the last match or the entry before. A key with
  // every field used is searched as `Find` does.
  Node* FindLeading(const baseKey& key, FindRelationship relationship) const;
  // The entries just before and just after those whose first `used` fields hold the key's
  // values (none at either end of the index): two searches with the remaining fields at their
  // lowest and highest values.
  void LeadingBounds(const baseKey& key, WORD used, Node*& below, Node*& above) const;

  // Fatal "p != NULL"; each open cursor in turn.
  void NotifyInserted(Node* p);
  void NotifyRemoving(Node* p);
  void AddCursor(TableCursor* cursor);
  void RemoveCursor(TableCursor* cursor);
  bool HasCursors() const { return !cursors.empty(); }

  bool IsValueCollection() const override { return false; }
  const std::type_info& DataType() const override;

  void WriteSection(InStream& sink) const;
  void ReadSection(const OutStream& source);

 protected:
  virtual int CompareEntries(const TableDataKey& a, const TableDataKey& b) const = 0;
  virtual int CompareEntryKey(const TableDataKey& entry, const baseKey& key) const = 0;
  virtual std::unique_ptr<TableDataKey> NewEntry() const = 0;
  virtual void WriteEntry(InStream& sink, const TableDataKey& entry) const = 0;
  virtual void ReadEntry(const OutStream& source, TableDataKey& entry) const = 0;
  virtual const char* KindName() const = 0;
  // Checks a tree just read against the rest of the table; `Xmsg` when it does not fit.
  virtual void CheckReadTree() const = 0;

  Node* CreateItem(const void* item) override;
  void DestroyItem(Node* node) override;
  const void* DuplicateItem(const Node* node) const override { return node->item; }
  signed char CompareItem(const Node* node, const void* item) const override;
  signed char CompareNodes(const Node* a, const Node* b) const override;
  signed char CompareKey(const Node* node, const void* key) const override;

 private:
  void WriteNode(InStream& sink, const Node* node) const;
  Node* ReadNode(const OutStream& source, Node* parent, DWORD depth, std::vector<Node*>& made);

  _Table2* ownerTable;
  WORD indexNumber;
  std::vector<TableCursor*> cursors;
};

class TablePrimaryIndex : public TableDataIndex {
 public:
  explicit TablePrimaryIndex(_Table2& owner);
  ~TablePrimaryIndex() override;
  bool IsPrimary() const override { return true; }
  void BindEntry(TableDataKey&) const override {}
  Node* FindOid(const OId& id) const;
  std::unique_ptr<Table_Template_Key> EntryKey(const Node* node) const override;

 protected:
  int CompareEntries(const TableDataKey& a, const TableDataKey& b) const override;
  int CompareEntryKey(const TableDataKey& entry, const baseKey& key) const override;
  std::unique_ptr<TableDataKey> NewEntry() const override;
  void WriteEntry(InStream& sink, const TableDataKey& entry) const override;
  void ReadEntry(const OutStream& source, TableDataKey& entry) const override;
  const char* KindName() const override { return "primary"; }
  void CheckReadTree() const override;
};

class TableSecondaryIndex : public TableDataIndex {
 public:
  TableSecondaryIndex(_Table2& owner, WORD indexNumber);
  ~TableSecondaryIndex() override;
  bool IsPrimary() const override { return false; }

  // `Xmsg` when the entry's identifier is not in the primary index (a damaged index file).
  void BindEntry(TableDataKey& entry) const override;
  // The entry's key, computed once from the stored record.
  const TableSecTemplateKey& CachedKey(SecondaryKey& entry) const;
  // Gives a new entry the key already computed for its record (saves reading it back).
  void PrimeKey(SecondaryKey& entry, const Table_Template_Key& key) const;
  void PrimeKey(SecondaryKey& entry, std::unique_ptr<TableSecTemplateKey> key) const;
  // The record's key in the form an entry keeps. Fatal "a.Table() == TableNumber()".
  std::unique_ptr<TableSecTemplateKey> MakeEntryKey(const TableLowRecWrap& a) const;
  std::unique_ptr<Table_Template_Key> EntryKey(const Node* node) const override;

  // The key cache (null until first used with key caching on, and after a flush emptied it).
  InternalKeyCache* KeyCache() const { return keyCache.get(); }
  // Credits idle time to the key cache, after a statistics line when asked for.
  void TickKeyCache(DWORD credit, bool statistics);
  // Flushes that share of the key cache and deletes the cache when it is left empty.
  void FlushKeyCache(DWORD percent, bool log);

  // Takes a node out (dropping its cached key) / puts it back by its key: `Xfatal` when the
  // tree refuses.
  void Detach(Node* node);
  void Attach(Node* node);
  // The node of the record's entry among those with that key, or null.
  Node* FindRecordNode(const baseKey& key, const OId& id) const;

 protected:
  int CompareEntries(const TableDataKey& a, const TableDataKey& b) const override;
  int CompareEntryKey(const TableDataKey& entry, const baseKey& key) const override;
  std::unique_ptr<TableDataKey> NewEntry() const override;
  void WriteEntry(InStream& sink, const TableDataKey& entry) const override;
  void ReadEntry(const OutStream& source, TableDataKey& entry) const override;
  const char* KindName() const override { return "secondary"; }
  void CheckReadTree() const override;

 private:
  // The key cache to put a new key value in, made on first use; null when key caching is off.
  InternalKeyCache* KeyCacheForUse() const;

  mutable std::unique_ptr<InternalKeyCache> keyCache;
};

// The secondary indexes of a table in ascending index number, and its primary index.
class TableSecondaryIndexList {
 public:
  explicit TableSecondaryIndexList(TablePrimaryIndex& primaryIndex) : primary(primaryIndex) {}
  TableSecondaryIndexList(const TableSecondaryIndexList&) = delete;
  TableSecondaryIndexList& operator=(const TableSecondaryIndexList&) = delete;
  ~TableSecondaryIndexList();

  DWORD Count() const { return static_cast<DWORD>(indexes.size()); }
  TableSecondaryIndex& operator[](DWORD position) const { return *indexes[position]; }
  // Takes the index over, in its place by number.
  void Insert(std::unique_ptr<TableSecondaryIndex> index);
  // Deletes the index at a position.
  void Remove(DWORD position);
  // Re-sorts after index numbers changed.
  void Reorder();
  TableSecondaryIndex* FindNumber(WORD number) const;
  void Clear();
  TablePrimaryIndex& Primary() const { return primary; }

 private:
  std::vector<std::unique_ptr<TableSecondaryIndex>> indexes;
  TablePrimaryIndex& primary;
};

// A cursor of the index tree (one entry, or none).
class TableDataIndexCursor : public iAVLTreeBase::CursorBase {
 public:
  explicit TableDataIndexCursor(const TableDataIndex& index) : CursorBase(index) {}
  TableDataIndexCursor(const TableDataIndexCursor& other) = default;
  TableDataIndexCursor& operator=(const TableDataIndexCursor& other) = default;
};
