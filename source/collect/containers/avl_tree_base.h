// iAVLTreeBase: the untyped core of every ordered collection.
//
// A height-balanced binary search tree with parent links, ordered by the comparisons of the
// typed layer (include/collect/avltree.h); keys are unique or duplicates are kept after the
// equal ones already present. Lookups by item, by key with a relation (`FindRelationship`),
// positional access, in-order walks, bulk insert and remove. Every node of every tree comes from
// one process-wide pool of equal-sized blocks named "Node"; the pool serialises its own
// allocations, everything else belongs to one thread at a time.
//
// Cursors (`iAVLTreeBase::CursorBase`) register with the tree: removing a node invalidates the
// cursors on it and `Clear` invalidates them all. Failed checks throw `Xfatal` (inserting a
// present key into a unique tree fails "!Unique()").
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "collect/containers/cursor_registry.h"
#include "standard/widths.h"

class InStream;
class OutStream;

enum FindRelationship { EQ = 0, FIRST_EQ = 1, LAST_EQ = 2, LT = 3, GT = 4, LE = 5, GE = 6 };

class iAVLTreeBase : public iCursorOwner {
 public:
  class Node {
   public:
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node() = default;

    // Every node class takes its memory from the shared "Node" pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    void* item = nullptr;
    Node* parent = nullptr;
    Node* left = nullptr;
    Node* right = nullptr;
    std::int8_t balance = 0;  // right height minus left height: -1, 0 or +1
    DWORD keyInst = 0;
  };
  class CursorBase;

  iAVLTreeBase() noexcept = default;
  iAVLTreeBase(const iAVLTreeBase&) = delete;
  iAVLTreeBase& operator=(const iAVLTreeBase&) = delete;
  // Only orphans the cursors: the typed layer's destructor calls `Clear`.
  ~iAVLTreeBase() override;

  bool Unique() const noexcept { return unique; }
  bool DeleteOnRemove() const noexcept { return deleteOnRemove; }
  void DeleteOnRemove(const bool& setting);
  DWORD Count() const noexcept { return node_count; }
  static Node* Invalid() noexcept { return nullptr; }
  static bool Valid(const Node* place) noexcept { return place != nullptr; }
  const Node* Root() const noexcept { return root; }

  // In key order.
  Node* First() const noexcept;
  Node* Last() const noexcept;
  Node* Next(const Node* const& place) const;
  Node* Prev(const Node* const& place) const;
  Node* Offset(const Node* const& place, const long& steps) const;
  // The position counted from `First()`; `Count()` for a node not in the tree.
  DWORD Index(const Node* const& place) const;
  // The node at a position (-1 ... Count() allowed); null outside 0 ... Count() - 1.
  Node* Index(const long& index) const;
  void* AccessItem(Node* place) const { return place->item; }
  void* Reference(const Node* const& place) const { return place->item; }

  Node* FindItem(const void* item) const;
  // The node holding exactly this item pointer.
  Node* _FindInstance(const void* item) const;
  Node* _Find(const void* key, const FindRelationship& relationship) const;
  DWORD _Occurances(const void* key) const;

  Node* _Insert(const void* item);
  // Attaches a node made elsewhere (no hooks); false when a unique tree has its key already.
  bool Attach(Node* node);
  void InsertAll(const iAVLTreeBase& other);
  void Copy(const iAVLTreeBase& other);

  void Remove(const Node* const& place);
  // From `first` to `last` inclusive in key order; the number removed.
  DWORD Remove(const Node* const& first, const Node* const& last);
  DWORD RemoveRight(const Node* const& place, const long& count);
  DWORD RemoveLeft(const Node* const& place, const long& count);
  DWORD _Remove(const void* key);
  bool _RemoveInstance(const void* item);
  void RemoveAll(const iAVLTreeBase& other);
  // Takes a node out without releasing it and without hooks or cursor changes.
  bool Detach(Node* target_node);
  // The key-instance counter: the next node attached takes its value as its `keyInst`.
  DWORD KeyInstCounter() const noexcept { return terminalKeyInst; }
  // Installs a tree built node by node elsewhere (a stored snapshot): `top` with its links,
  // balances and key instances as they were, `count` nodes, and the counter. No item is
  // compared. The tree must be empty. Answers false, and destroys the given nodes, when the
  // links, the balances, the height (at most `kMaxRestoredHeight`) or the count do not hold.
  static constexpr DWORD kMaxRestoredHeight = 64;
  bool Restore(Node* top, DWORD count, DWORD keyInstCounter);
  // Whether the links, balances and count of the tree hold (no comparisons).
  bool Invariant() const;
  void Clear();
  bool IsEqual(const iAVLTreeBase& other) const;

  virtual bool IsValueCollection() const = 0;
  virtual const std::type_info& DataType() const = 0;

 protected:
  // A walk down from the root by key: `compare(node)` orders the node's item against the key
  // (negative: the item orders before it). The walk stops at the first node that compares
  // equal (`found`); `last` is the last node visited and `order` its comparison.
  struct Descent {
    Node* found = nullptr;
    Node* last = nullptr;
    signed char order = 0;
  };
  template <class Compare>
  Descent Descend(Compare compare) const {
    Descent descent;
    for (Node* node = root; node != nullptr;) {
      descent.order = compare(node);
      descent.last = node;
      if (descent.order == 0) {
        descent.found = node;
        break;
      }
      node = descent.order < 0 ? node->right : node->left;
    }
    return descent;
  }

  virtual bool PreRemove(Node*) { return true; }
  virtual void PostInsert(Node*) {}
  virtual void PostRemove() {}
  virtual bool PreInsert(const void*) { return true; }
  virtual Node* CreateItem(const void* item) = 0;
  virtual void DestroyItem(Node* node) = 0;
  virtual const void* DuplicateItem(const Node* node) const = 0;
  virtual signed char CompareItem(const Node* node, const void* item) const = 0;
  virtual signed char CompareNodes(const Node* a, const Node* b) const = 0;
  virtual signed char CompareKey(const Node* node, const void* key) const = 0;

  void SetUnique(bool setting) noexcept { unique = setting; }

 private:
  friend class __AVLStream;
  enum class AttachResult { Attached, Refused };
  AttachResult AttachNode(Node* node);
  // Unlinks `target` (rebalancing); false when it is not in the tree.
  bool Unlink(Node* target);
  bool RemoveFrom(Node*& link, Node* target, bool& shrunk);
  // Removes up to `count` nodes from `place` on, each step taken by `step` (Next or Prev).
  DWORD RemoveSteps(const Node* place, long count, Node* (iAVLTreeBase::*step)(const Node* const&) const);
  void InvalidateCursors(const Node* node);
  void DestroySubtree(Node* node);

  Node* root = nullptr;
  DWORD node_count = 0;
  bool unique = false;
  bool deleteOnRemove = false;
  DWORD terminalKeyInst = 0;
};

class iAVLTreeBase::CursorBase : public iCursorLink {
 public:
  explicit CursorBase(const iAVLTreeBase& tree);
  CursorBase(const CursorBase& other);
  CursorBase(const CursorBase& other, long steps);
  ~CursorBase() override = default;
  CursorBase& operator=(const CursorBase& other);

  void ToFirst() noexcept { current = tree->First(); }
  void ToLast() noexcept { current = tree->Last(); }
  bool Valid() const noexcept { return current != nullptr; }
  void Next() { current = current ? tree->Next(current) : nullptr; }
  void Prev() { current = current ? tree->Prev(current) : nullptr; }
  iAVLTreeBase::Node* Place() const noexcept { return current; }
  void Place(iAVLTreeBase::Node* node) noexcept { current = node; }

 protected:
  friend class iAVLTreeBase;
  const iAVLTreeBase* tree;
  iAVLTreeBase::Node* current = nullptr;
};

// Streams a tree level by level: the count, then the root, the nodes of depth 1 left to right,
// and so on. The typed `_AVLStream` writes and reads one item.
class __AVLStream {
 public:
  explicit __AVLStream(iAVLTreeBase* tree) noexcept : base(tree) {}
  virtual ~__AVLStream() = default;
  virtual void Out(InStream& sink, const iAVLTreeBase::Node* node) const = 0;
  virtual void In(const OutStream& source) = 0;

 protected:
  iAVLTreeBase* base;
  friend InStream& operator<<(InStream& sink, const __AVLStream& list);
  friend const OutStream& operator>>(const OutStream& source, __AVLStream& list);
};
