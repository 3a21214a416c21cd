// Cache items and identifier arrays: values that cross between the database layer and the
// storage engine's cache operations.
//
// A `CacheData` is one named cache item: named values (its `TwoTupleList` part), raw bytes (its
// `MemBuffer` part), a name and a type. A `CacheList` holds copies of items; `OIdArray` holds
// copies of object identifiers. All three are values: copies are deep (a copied item takes the
// other's unread bytes without consuming them), and an empty one holds no container until
// something is appended. Indexing an empty list or past the end is a fatal check. Not locked
// (the `MemBuffer` part keeps its own lock for its bytes).
#pragma once

#include <memory>

#include "collect/dbbase/oid.h"
#include "collect/containers/two_tuple.h"
#include "standard/lstring.h"
#include "standard/mem_buffer.h"

class CacheData : public TwoTupleList, public MemBuffer {
 public:
  CacheData() = default;
  CacheData(const LString& type, const LString& name);
  CacheData(const CacheData& other);
  CacheData& operator=(const CacheData& other);
  ~CacheData() override;

  const LString& Name() const { return name; }
  const LString& Type() const { return type; }

 private:
  LString name;
  LString type;
};

class CacheList {
 public:
  CacheList();
  CacheList(const CacheList& other);
  CacheList& operator=(const CacheList& other);
  virtual ~CacheList();

  DWORD Count() const;
  const CacheData& operator[](const unsigned int& i) const;
  void Append(const CacheData& item);
  void Clear();

 private:
  class Items;
  std::unique_ptr<Items> data;
};

class OIdArray {
 public:
  OIdArray();
  OIdArray(const OIdArray& other);
  OIdArray& operator=(const OIdArray& other);
  virtual ~OIdArray();

  DWORD Count() const;
  const OId& operator[](unsigned int i) const;
  void Append(const OId& id);

 private:
  class Items;
  std::unique_ptr<Items> data;
};
