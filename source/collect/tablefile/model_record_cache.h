// The record cache of an open database of the table-file back-end: the model records read
// through cursors, one entry per record, keyed by identifier and table name (ignoring case).
//
// An entry (`ModelRecordCache`) counts the cursors that stand on it, remembers which cursor has
// locked the record for a change (by identity), holds a copy of the record until the stored
// record changes, and is marked zapped when the record is deleted. The table file reports every
// change through `DBFunctionsData::RecordChanged` (its change callback, with the cache as
// context): a change drops the copy, a deletion also zaps the entry. Entries leave the cache
// only when the last cursor moves off a zapped entry, or with the cache.
//
// A copy that cursors standing on the entry have handed out stays alive: callers read the
// record through the reference a cursor gave them while another cursor writes the same record
// back (an entity's derived value walking its own table). Such a copy is only marked out of
// date; the next read fills the same object with the stored record, and a zapped entry keeps it
// until the entry goes. A copy that no cursor stands on is deleted at once.
//
// The back-end interface keeps one cache per open database (its `DBFunctions::Data` is this
// class) and moves the cursors' places (nodes of the tree); the cursor class is only named
// here. Entries are found through a hash of their identifiers. One thread at a time.
#pragma once

#include <memory>
#include <vector>

#include "collect/avltree.h"
#include "collect/dbbase/oid.h"
#include "standard/lstring.h"

class DBFunctionCursor;
class baseModel;

class ModelRecordCache {
 public:
  ModelRecordCache(const LString& tableName, const OId& oid);
  ModelRecordCache(const ModelRecordCache&) = delete;
  ModelRecordCache& operator=(const ModelRecordCache&) = delete;
  // Warns (debug lines) when still locked or referenced.
  virtual ~ModelRecordCache();

  // `Xmsg` "ModelRecordCache::operator++: Error - runaway referencing" at 0xFFFFFFFF.
  DWORD operator++();
  // At 0 logs "ModelRecordCache::operator--: Error - underflow referencing" and stays 0.
  DWORD operator--();
  DWORD References() const { return refCount; }

  // A null cursor unlocks; another cursor's lock is `Xfatal` "ModelRecordCache::Lock: Error -
  // already locked".
  void Lock(const DBFunctionCursor* cursor);
  bool IsLocked() const { return lockedBy != nullptr; }
  bool LockedOn(const DBFunctionCursor* cursor) const { return lockedBy == cursor; }

  // Takes the record over (the caller's pointer becomes null); null drops the copy. Fatal
  // "::Compare(m->GetOID(), oid) == 0". A copy kept out of date takes the new record's values
  // in place (its class copy) and stays the entry's record.
  void SetRecord(baseModel*& m);
  void SetRecord(std::unique_ptr<baseModel> m);
  // The stored record changed: drops the copy, or keeps it out of date while cursors stand on
  // the entry (see above).
  void DropRecord();
  // The copy to hand out: null when there is none or it is out of date.
  baseModel* Record() const { return outOfDate ? nullptr : record.get(); }
  bool Zapped() const { return zapped; }
  void SetZapped(const bool& value) { zapped = value; }
  const LString& TableName() const { return tableName; }
  const OId& OID() const { return oid; }

 private:
  DWORD refCount = 0;
  const DBFunctionCursor* lockedBy = nullptr;
  LString tableName;
  OId oid;
  bool zapped = false;
  bool outOfDate = false;  // the copy is kept for the cursors on the entry, but not handed out
  std::unique_ptr<baseModel> record;
};

class DBFunctionsData : public iAVLTreeRefUniq<ModelRecordCache> {
 public:
  using Node = iAVLTreeBase::Node;

  DBFunctionsData();
  ~DBFunctionsData() override;

  static ModelRecordCache* At(const Node* node) { return iAVLTreeRefUniq<ModelRecordCache>::At(node); }
  Node* Find(const LString& tableName, const OId& oid) const;
  // Takes the entry over.
  Node* Insert(std::unique_ptr<ModelRecordCache> entry);
  // Deletes the entry.
  void Remove(Node* node) { iAVLTreeBase::Remove(node); }

  // The table file's change callback; `cache` is the cache. Fatal "_obj != NULL" and
  // "!obj->At(p)->Zapped()".
  static void RecordChanged(void* cache, const LString& tableName, const OId& oid, bool zap);

  signed char Compare(const ModelRecordCache& a, const ModelRecordCache& b) const override;

 protected:
  // Keeps the lookup by identifier in step with every node that leaves the tree.
  void DestroyItem(Node* node) override;

 private:
  // The nodes by identifier and table, so that a lookup costs no walk down the tree: an open
  // hash table (linear probing that keeps each run ordered by distance from home, so a search
  // stops at the first slot nearer its home; a power-of-two size, at most half full). A slot's
  // home is the identifier plus a case-blind hash of the table name, so one table's identifiers
  // that follow each other sit in neighbouring slots (a walk in identifier order reads in order).
  struct IdentifierSlot {
    DWORD oid = 0;
    DWORD salt = 0;
    Node* node = nullptr;  // null: the slot is free
    const ModelRecordCache* entry = nullptr;  // the node's entry, read without the node
  };
  static DWORD Salt(const LString& tableName);
  size_t Home(DWORD oid, DWORD salt) const { return (size_t{oid} + salt) & (slots.size() - 1); }
  // How far the slot at a place stands from its home.
  size_t Distance(size_t at) const { return (at - Home(slots[at].oid, slots[at].salt)) & (slots.size() - 1); }
  void Place(const IdentifierSlot& slot);
  void Unplace(const Node* node, DWORD oid, DWORD salt);
  std::vector<IdentifierSlot> slots;
  size_t used = 0;
};
