// DictionaryBase: the untyped core of every hash dictionary.
//
// A fixed number of buckets, chosen at construction and never changed by itself (no
// rehashing; `Reset` on an empty dictionary picks a new number). Each bucket holds a chain of
// nodes sorted by their 32-bit hash, equal hashes in insertion order, so lookups stop early.
// Iteration runs bucket by bucket, chain order within a bucket. The typed layer
// (include/collect/dict.h) makes nodes and supplies hashing and equality; an item's hash must
// equal the hash of its key.
//
// Cursors (`DictionaryBase::CursorBase`) register with the dictionary; removing a node
// invalidates the cursors on it, `Clear` invalidates them all. Not synchronised. Removal and
// position errors throw `Xmsg`; inserting an item equal to a present one is a failed fatal check.
#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>

#include "collect/containers/cursor_registry.h"
#include "standard/widths.h"

class DictionaryBase : public iCursorOwner {
 public:
  struct Node {
    virtual ~Node() = default;
    Node* next = nullptr;
    DWORD hash = 0;
    void* item = nullptr;
  };

  class HashTable {
   public:
    struct Bucket {
      Node* head = nullptr;
      DWORD count = 0;
    };
    explicit HashTable(DWORD numbuckets);
    virtual ~HashTable();
    void Reset(DWORD numbuckets);
    // hash % numbuckets, by a multiplication (every lookup takes it; a division costs more).
    DWORD CalcBucket(DWORD hash) const noexcept {
      return static_cast<DWORD>((static_cast<unsigned __int128>(divider * hash) * numbuckets) >> 64);
    }
    DWORD NumBuckets() const noexcept { return numbuckets; }
    Bucket& operator[](DWORD index) noexcept { return buckets[index]; }
    const Bucket& operator[](DWORD index) const noexcept { return buckets[index]; }

   private:
    void SetDivider() noexcept { divider = ~std::uint64_t{0} / numbuckets + 1; }

    DWORD numbuckets;
    std::uint64_t divider = 0;  // the multiplier of CalcBucket (exact for 32-bit values)
    std::unique_ptr<Bucket[]> buckets;
  };

  class CursorBase;

  explicit DictionaryBase(DWORD numbuckets);
  // An empty dictionary with as many buckets as the other.
  DictionaryBase(const DictionaryBase& other);
  DictionaryBase& operator=(const DictionaryBase&) = delete;
  ~DictionaryBase() override;

  DWORD Count() const noexcept { return node_count; }
  DWORD NumBuckets() const noexcept { return table.NumBuckets(); }
  // Only on an empty dictionary.
  void Reset(DWORD numbuckets) { table.Reset(numbuckets); }

  virtual bool IsValueCollection() const = 0;
  virtual const std::type_info& DataType() const = 0;
  virtual void Owner(bool) {}
  virtual bool IsOwner() const { return false; }
  virtual Node* Insert(const void* item) = 0;
  virtual Node* _Insert(const void* item, const DWORD& hash);
  virtual void _Remove(const void* key, const DWORD& hash);

  Node* _Find(const void* key, const DWORD& hash) const;
  // The node holding an item equal to `item` (by `EqualItem`), or null.
  Node* _FindItem(const void* item, const DWORD& hash) const;
  // The same, hashing the item itself.
  Node* FindItem(const void* item) const { return _FindItem(item, HashItem(item)); }
  void _Remove(Node* node);
  void Clear();

  Node* _First() const noexcept;
  Node* _Next(Node* node) const noexcept;
  Node* _Last() const noexcept;
  Node* _Prev(Node* node) const;
  // The node's position in iteration order; 0xFFFFFFFF for null.
  DWORD _Index(Node* node) const;
  // The node at a position in iteration order; null past the end.
  Node* _Index(DWORD position) const;

 protected:
  // The node of the chain of `hash` that has this hash and that `matches` accepts, or null.
  // The chains are sorted by hash, so the walk stops at the first larger one.
  template <class Matches>
  Node* FindInChain(DWORD hash, Matches matches) const {
    for (Node* walk = table[table.CalcBucket(hash)].head; walk != nullptr && walk->hash <= hash; walk = walk->next)
      if (walk->hash == hash && matches(walk)) return walk;
    return nullptr;
  }

  virtual Node* CreateItem(const void* item) = 0;
  virtual void DestroyItem(Node* node) = 0;
  virtual bool EqualItem(Node* node, const void* item) const = 0;
  virtual bool EqualKey(Node* node, const void* key) const = 0;
  virtual DWORD HashItem(const void* item) const = 0;
  virtual DWORD HashKey(const void* key) const = 0;

 private:
  void InvalidateCursors(const Node* node);

  DWORD node_count = 0;
  HashTable table;
};

class DictionaryBase::CursorBase : public iCursorLink {
 public:
  explicit CursorBase(const DictionaryBase& dictionary);
  CursorBase(const CursorBase& other);
  ~CursorBase() override;

  void ToFirst() noexcept { current = dictionary->_First(); }
  bool Valid() const noexcept { return current != nullptr; }
  void Next() noexcept { current = dictionary->_Next(current); }

 protected:
  friend class DictionaryBase;
  DictionaryBase::Node* current = nullptr;
  const DictionaryBase* dictionary;
};
