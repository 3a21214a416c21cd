// Query cursors: how model, administration and server-manager code reads and changes tables.
//
// A cursor class of a table's index derives from `baseCursor`; the storage it walks is hidden
// behind a `VirtualCursor` (the database layer's table cursor, or `ListVirtualCursor` over an
// in-memory list). A `baseTypeBuffer` knows one table's record class: it makes empty records,
// turns fields into text, names the table object and creates the virtual cursor of an index;
// type buffers are found by class name in a process-wide registry.
//
// A record is changed through a private copy (the edit buffer): `Buffer()` locks the record and
// hands out the copy, and the next move, `Update`, `Remove`, `InsertBaseModel`, `Find`,
// `Restrict`, `SetTo` or the destructor writes it back. With a filter set, moves skip records
// that fail `FilterValid`. A cursor owns its virtual cursor, its type buffer and its edit
// buffer; a virtual cursor owns a clone of its key. One thread at a time; the registry is
// changed only while modules start and stop. Storage failures pass through as exceptions,
// except in `Lock` (the cursor stays unlocked), `InsertBaseModel` (logged, false) and the
// destructor (logged).
#pragma once

#include <memory>

#include "collect/containers/avl_tree_base.h"
#include "collect/containers/cursor_registry.h"
#include "collect/dbbase/keys.h"
#include "collect/list.h"
#include "collect/dbbase/oid.h"
#include "collect/dbbase/record_model.h"
#include "standard/lstring.h"

class baseCursor;
class BlobData;
class Record;
class VariantList;

// A named filter that hand-written cursors use to hide records.
class baseFilter {
 public:
  baseFilter() = default;
  explicit baseFilter(const LString& filterName) : name(filterName) {}
  virtual ~baseFilter();
  const LString& Name() const { return name; }
  void Name(const LString& filterName) { name = filterName; }

 private:
  LString name;
};

// A storage's cursor over one index of one table.
class VirtualCursor {
 public:
  // Holds a clone of the key.
  explicit VirtualCursor(const baseKey& k);
  VirtualCursor(const VirtualCursor& c);
  VirtualCursor& operator=(const VirtualCursor& c);
  virtual ~VirtualCursor();

  virtual void operator+=(LONG n) = 0;
  virtual void operator-=(LONG n) = 0;
  // The same record of the same storage; two cursors on no record are equal.
  virtual bool operator==(const VirtualCursor& c) const = 0;
  virtual bool Valid() const = 0;
  virtual void InValid() = 0;
  virtual void ToFirst() = 0;
  virtual void ToLast() = 0;
  virtual bool Remove() = 0;
  virtual bool Find(const baseKey& k, const FindRelationship& relation) = 0;
  virtual bool Locked() const = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual DWORD Items() const = 0;
  virtual void Restrict(const baseKey& k) = 0;
  virtual void SetTo(const VirtualCursor& c) = 0;
  virtual void SetTo(const OId& id) = 0;
  virtual const baseModel& Get() const = 0;
  // insert true: adds the record; false: writes it over the current (locked) record.
  virtual void Put(const baseModel& record, bool insert) = 0;
  virtual void Get(Record& record) const = 0;
  virtual void GetBlob(BlobData& blob) = 0;
  virtual std::unique_ptr<VirtualCursor> Clone() const = 0;
  virtual void Open(const LString& indexName) = 0;
  // The database layer's table object the cursor runs on.
  virtual iCursorOwner* DB() const = 0;

  // Replaces the key by a clone of `k` (nothing when it is the key held).
  void SetKey(const baseKey& k);
  const baseKey& GetKey() const;

 protected:
  std::unique_ptr<baseKey> key;
};

// A read-only virtual cursor over an in-memory list of records.
class ListVirtualCursor : public VirtualCursor {
 public:
  template <class T>
  ListVirtualCursor(const collect_detail::TypedList<T>& list, const baseKey& k)
      : VirtualCursor(k), cursor(list), record(&RecordOf<T>) {
    cursor.ToFirst();
  }
  ListVirtualCursor(const ListVirtualCursor& c);
  ListVirtualCursor& operator=(const ListVirtualCursor& c);
  ~ListVirtualCursor() override;

  void operator+=(LONG n) override;
  void operator-=(LONG n) override;
  bool operator==(const VirtualCursor& c) const override;
  bool Valid() const override;
  void InValid() override;
  void ToFirst() override;
  void ToLast() override;
  bool Remove() override;
  // A list cannot be searched by key: not valid, false.
  bool Find(const baseKey& k, const FindRelationship& relation) override;
  bool Locked() const override { return false; }
  void Lock() override {}
  void Unlock() override {}
  DWORD Items() const override;
  void Restrict(const baseKey& k) override;
  void SetTo(const VirtualCursor& c) override;
  void SetTo(const OId& id) override;
  const baseModel& Get() const override;
  // `Xmsg` "Put operation performed on a ListVirtualCursor - currently readonly".
  void Put(const baseModel& record, bool insert) override;
  // `Xmsg` "ListVirtualCursor::Get(Record) called".
  void Get(Record& record) const override;
  void GetBlob(BlobData& blob) override;
  std::unique_ptr<VirtualCursor> Clone() const override;
  void Open(const LString& indexName) override;
  iCursorOwner* DB() const override { return nullptr; }

  virtual bool operator==(const ListVirtualCursor& c) const;
  virtual void SetTo(const ListVirtualCursor& c);

 private:
  template <class T>
  static const baseModel* RecordOf(void* item) {
    return static_cast<const T*>(item);
  }

  ListBase::BaseCursor cursor;
  const baseModel* (*record)(void* item);
};

// One table's record class, as the database layer and the cursors need it.
class baseTypeBuffer {
 public:
  using Factory = std::unique_ptr<baseTypeBuffer> (*)();
  using DeclareFunctionType = void (*)();

  virtual ~baseTypeBuffer();
  virtual std::unique_ptr<baseTypeBuffer> Clone() const = 0;
  virtual std::unique_ptr<baseModel> NewBuffer() const = 0;
  virtual LString GetStringFromFieldName(const baseModel& record, const LString& name,
                                         const VariantList& variants) const = 0;
  virtual LString GetStringFromFieldName(const baseModel& record, const LString& name) const = 0;
  virtual std::unique_ptr<baseCursor> GetCursorFromFieldName(const baseModel& record, const LString& name) const = 0;
  virtual void Assign(baseModel& record, const baseModel& source) const = 0;
  virtual OId GetOId(const baseModel& record) const = 0;
  // The database layer's table object (a cursor owner), or null.
  virtual iCursorOwner* GetTable() const = 0;
  virtual DeclareFunctionType DeclareFunction() const = 0;
  virtual std::unique_ptr<VirtualCursor> CreateVirtualCursor(const baseKey& key, WORD cursorNumber) const = 0;

  // The registry: names compare ignoring case and are not copied. A second `Add` of a name
  // needs the same factory and counts; each `Remove` counts down.
  static void Add(const char* className, Factory func);
  static void Remove(const char* className);
  static Factory Get(const char* className);
};

class baseCursor : public iCursorLink {
 public:
  static constexpr DWORD kTag = 0x529AD601;

  // Owns the type buffer and registers with its table object (when there is one).
  explicit baseCursor(std::unique_ptr<baseTypeBuffer> typeBuffer);
  // A clone of the other's type buffer and no virtual cursor yet.
  baseCursor(const baseCursor& i);
  // A clone of the other cursor's (unlocked) virtual cursor.
  baseCursor(std::unique_ptr<baseTypeBuffer> typeBuffer, const baseCursor& c);
  baseCursor(std::unique_ptr<baseTypeBuffer> typeBuffer, const VirtualCursor& v);
  baseCursor& operator=(const baseCursor& c);
  ~baseCursor() override;

  virtual void Unlock();
  // Every derived cursor returns a copy of itself; `Xmsg` "baseCursor::Clone called" here.
  virtual std::unique_ptr<baseCursor> Clone() const;
  // Stands where the other cursor stands; the const form writes nothing back first.
  virtual void SetTo(const baseCursor& c) const;
  virtual void SetTo(const baseCursor& c);
  virtual void SetTo(const OId& id) const;
  virtual void SetTo(const OId& id);
  virtual void AddFilter(const baseFilter& filter);
  virtual bool FilterValid() const;

  // Set-up.
  void AssignCursor(std::unique_ptr<VirtualCursor> c);
  void AssignCursor(const VirtualCursor& c);
  void CreateCursorSetup(const baseKey& key, WORD cursorNumber);
  virtual void StdSetup();
  virtual void MoveSetup(const baseCursor& c);

  // Positioning (each writes a pending edit back first).
  bool Valid() const;
  void InValid();
  baseCursor& operator+=(LONG n);
  baseCursor& operator-=(LONG n);
  baseCursor& operator++(int) { return *this += 1; }
  baseCursor& operator--(int) { return *this -= 1; }
  void ToFirst();
  void ToLast();
  bool Find(const baseKey& key, const FindRelationship& relation);
  bool FindFirst(const baseKey& key) { return Find(key, FIRST_EQ); }
  bool FindLast(const baseKey& key) { return Find(key, LAST_EQ); }
  bool FindBelow(const baseKey& key) { return Find(key, LT); }
  bool FindAbove(const baseKey& key) { return Find(key, GT); }
  bool FindLower(const baseKey& key) { return Find(key, LE); }
  bool FindUpper(const baseKey& key) { return Find(key, GE); }
  void Restrict(const baseKey& key);
  bool operator==(const baseCursor& c) const;
  bool operator!=(const baseCursor& c) const { return !(*this == c); }
  DWORD Items() const;
  DWORD Count() const { return Items(); }
  bool Filtered() const { return has_filter; }
  void Filtered(bool b);

  // Records.
  bool Locked() const { return editbuffer != nullptr; }
  void Lock();
  // Locks the current record (prepares the edit buffer).
  void Get();
  void Get() const;
  void Get(Record& record) const;
  const baseModel& Buffer() const;
  // The edit buffer, locking first; the change reaches the storage at the next write-back.
  baseModel& Buffer();
  void Update();
  bool Remove();
  bool InsertBaseModel(const baseModel& record);
  explicit operator OId() const;
  LString GetStringFromFieldName(const LString& name) const;
  LString GetStringFromFieldName(const LString& name, const VariantList& variants) const;
  std::unique_ptr<baseCursor> GetCursorFromFieldName(const LString& name) const;
  void GetBlob(BlobData& bdata) const;

  const baseTypeBuffer& TypeBuffer() const { return *acc; }

 protected:
  std::unique_ptr<VirtualCursor> vcursor;
  std::unique_ptr<baseTypeBuffer> acc;
  std::unique_ptr<baseModel> editbuffer;
  bool has_filter = false;
  DWORD tag = kTag;

 private:
  void Register();
  void MoveFiltered(LONG n);
};
