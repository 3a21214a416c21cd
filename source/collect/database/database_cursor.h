// DatabaseCursor: the virtual cursor of a database table, over a cursor opened in the back-end.
//
// Every walking, reading and writing operation becomes the back-end's cursor operation on the
// handle; the back-end is reached through the table's database (`Functions(true)`), so any
// cursor operation wakes a sleeping database. A cursor is created unopened, opened once on an
// index (empty: the primary index) and closes its back-end cursor when destroyed. Cursors on
// different indexes compare by the identifier of their records; ordering them throws.
//
// A cursor belongs to the thread of its database and is linked to its table: tables go at every
// close, and a cursor that outlived its table only lets itself be destroyed (its back-end
// cursor went with the back-end); any other use fails the fatal check "!OwnerDied()". Operations on a cursor that was never opened fail the fatal check
// "cursor != NULL"; comparisons between unlike cursors raise `Xmsg`.
#pragma once

#include <cstdint>
#include <memory>

#include "collect/containers/cursor_registry.h"
#include "collect/dbbase/db_functions.h"
#include "collect/dbbase/keys.h"
#include "collect/dbbase/kscursor.h"

class baseDB;

// A key of one OId field.
class KeyOid : public baseKey {
 public:
  explicit KeyOid(const OId& id);
  KeyOid(const KeyOid& other);
  std::unique_ptr<baseKey> Clone() const override;

 private:
  OId value;
};

// How often the table cursors of the process have restricted, inserted, updated and removed,
// since the process began: counters that benchmarks read around a piece of work (relaxed
// atomic additions, so counts of other threads' work mix in).
struct CursorOperationCounts {
  std::uint64_t restricts = 0;
  std::uint64_t inserts = 0;
  std::uint64_t updates = 0;
  std::uint64_t removes = 0;
};
CursorOperationCounts CursorOperationTotals();

class DatabaseCursor : public VirtualCursor, public iCursorLink {
 public:
  DatabaseCursor(baseDB& table, const baseKey& key);
  // The same table and key, and a copy of the other's back-end cursor on the same index.
  DatabaseCursor(const DatabaseCursor& other);
  DatabaseCursor& operator=(const DatabaseCursor&) = delete;
  ~DatabaseCursor() override;

  void operator+=(LONG n) override;
  void operator-=(LONG n) override;
  bool operator==(const VirtualCursor& c) const override;
  bool Valid() const override;
  void InValid() override;
  void ToFirst() override;
  void ToLast() override;
  bool Remove() override;
  bool Find(const baseKey& k, const FindRelationship& relation) override;
  bool Locked() const override;
  void Lock() override;
  void Unlock() override;
  DWORD Items() const override;
  void Restrict(const baseKey& k) override;
  void SetTo(const VirtualCursor& c) override;
  void SetTo(const OId& id) override;
  const baseModel& Get() const override;
  void Put(const baseModel& record, bool insert) override;
  void Get(Record& record) const override;
  void GetBlob(BlobData& blob) override;
  std::unique_ptr<VirtualCursor> Clone() const override;
  void Open(const LString& indexName) override;
  iCursorOwner* DB() const override;

  baseDB& Table() const;
  // True exactly when the back-end puts this cursor after the other (same table and index).
  bool operator>(const VirtualCursor& c) const;
  OId CurrentOId() const;
  const LString& IndexName() const { return indexName; }

 private:
  DBFunctions& Functions() const;
  const DatabaseCursor& Alike(const VirtualCursor& c) const;

  baseDB* table;
  DBCursorHandle cursor = nullptr;
  LString indexName;
};
