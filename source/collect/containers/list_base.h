// ListBase: the untyped core of every linked list.
//
// A doubly linked list of nodes, each holding one opaque item pointer. The typed layer
// (include/collect/list.h) fills the hooks that copy, release, admit and watch items; the base
// only links nodes and keeps the count. Cursors (`ListBase::BaseCursor`) register with the list:
// removing a node invalidates every cursor on it, `Clear` invalidates them all, and a cursor
// whose list died is orphaned (it must not be used any more). Inserting never moves a cursor.
//
// Positions are found by walking from the first node (linear time). Not synchronised: a list and
// its cursors belong to one thread at a time. Failed checks throw `Xfatal`; detaching a node that
// is not linked throws `Xmsg` "double Listbase::Detach".
#pragma once

#include <typeinfo>

#include "collect/containers/cursor_registry.h"
#include "standard/widths.h"

class InStream;
class OutStream;

class ListBase : public iCursorOwner {
 public:
  struct Node {
    Node* next = nullptr;
    Node* prev = nullptr;
    void* item = nullptr;
  };
  // Where a node goes relative to a reference node.
  enum Placement { Before = 0, After = 1 };
  class BaseCursor;

  ListBase() noexcept : first(nullptr), last(nullptr), count(0), owner(true), valueCollection(true) {}
  ListBase(const ListBase&) = delete;
  ListBase& operator=(const ListBase&) = delete;
  // Only orphans the cursors: the typed layer's destructor releases the nodes (`Clear`).
  ~ListBase() override;

  bool IsOwner() const noexcept { return owner; }
  void Owner(const bool& setting) noexcept { owner = setting; }
  bool IsValueCollection() const noexcept { return valueCollection; }
  void IsValueCollection(const bool& setting) noexcept { valueCollection = setting; }

  // Insertion with hooks: the new node, or null when `PreInsert` refused the item.
  Node* _Data_Append(void* item);
  Node* _Data_Prepend(void* item);
  Node* _Data_Insert(void* item) { return _Data_Append(item); }
  // Before (0) or after (1) `place`; a null place prepends (0) or appends (1).
  Node* _Data_Insert(Node* place, void* item, Placement placement);

  // Linking of caller-made nodes, without hooks and without touching cursors.
  void _Place_Append(Node* node);
  void _Place_Prepend(Node* node);
  void _Place_Insert(Node* place, Node* node, Placement placement);
  void _Place_Detach(Node*& node);
  void MoveToFirst(Node* node);
  void MoveToLast(Node* node);

  // Navigation; a null node gives null.
  Node* First() const noexcept { return first; }
  Node* Head() const noexcept { return first; }
  Node* Last() const noexcept { return last; }
  Node* Tail() const noexcept { return last; }
  static Node* Next(Node* node) noexcept { return node ? node->next : nullptr; }
  static Node* Prev(Node* node) noexcept { return node ? node->prev : nullptr; }
  static Node* Next(Node* node, DWORD steps) noexcept;
  static Node* Prev(Node* node, DWORD steps) noexcept;
  static Node* Offset(Node* node, DWORD steps) noexcept { return Next(node, steps); }
  // The 0-based position, 0xFFFFFFFF for null or a node of another list.
  DWORD Index(Node* node) const noexcept;
  Node* Index(DWORD index) const;
  void* At(Node* place) const;
  static bool Valid(Node* place) noexcept { return place != nullptr; }
  static Node* Invalid() noexcept { return nullptr; }
  DWORD Count() const noexcept { return count; }
  bool Empty() const;

  bool Remove(Node* place);
  // Removes from `first` to `last` (either order); index(last) - index(first) + 1, or 0 when
  // either is not in the list.
  DWORD Remove(Node* first, Node* last);
  void Clear();
  // Appends duplicates of every item of `other` (which must be of the same kind); needs an
  // empty list.
  void Copy(const ListBase& other);

 protected:
  virtual const std::type_info& DataType() const = 0;
  // A new item equal to the item of `node`, a node of another list of the same kind.
  virtual void* DuplicateItem(const Node* node) const = 0;
  // Releases the item of a node that leaves the list.
  virtual void DestroyItem(Node* node) = 0;
  virtual bool PreRemove(Node*) { return true; }
  virtual void PostInsert(Node*) {}
  virtual void PostRemove() {}
  virtual bool PreInsert(void*) { return true; }

 private:
  static Node* NewNode(void* item);
  static void FreeNode(Node* node) noexcept;
  Node* Link(Node* node, Node* place, Placement placement) noexcept;
  void Unlink(Node* node) noexcept;

  Node* first;
  Node* last;
  DWORD count;
  bool owner;
  bool valueCollection;
};

class ListBase::BaseCursor : public iCursorLink {
 public:
  BaseCursor(const ListBase& list, ListBase::Node* node);
  explicit BaseCursor(const ListBase& list);
  BaseCursor(const BaseCursor& other);
  BaseCursor(const BaseCursor& other, DWORD steps);
  BaseCursor& operator=(const BaseCursor& cursor);

  const ListBase& Owner() const noexcept { return *list; }
  operator ListBase::Node*() const noexcept { return current; }
  void* Current() const { return list->At(current); }
  bool Valid() const noexcept { return current != nullptr; }
  void Invalidate() noexcept { current = nullptr; }

  ListBase::Node* ToFirst() { return current = list->First(); }
  ListBase::Node* ToLast() { return current = list->Last(); }
  ListBase::Node* ToNext() { return current = ListBase::Next(current); }
  ListBase::Node* ToPrev() { return current = ListBase::Prev(current); }
  ListBase::Node* operator++(int) { return ToNext(); }
  ListBase::Node* operator--(int) { return ToPrev(); }
  BaseCursor& operator+=(DWORD steps);
  BaseCursor& operator-=(DWORD steps);
  BaseCursor operator+(DWORD steps) const;
  BaseCursor operator-(DWORD steps) const;

  DWORD Index() const { return list->Index(current); }
  ListBase::Node* Index(DWORD index) { return current = list->Index(index); }
  bool IsFirst() const noexcept { return current == list->First(); }
  bool IsLast() const noexcept { return current == list->Last(); }
  bool Remove();

  bool operator==(const BaseCursor& other) const noexcept { return current == other.current; }
  bool operator!=(const BaseCursor& other) const noexcept { return current != other.current; }

 private:
  friend class ListBase;
  const ListBase* list;
  ListBase::Node* current;
};

// Streams a list element by element: a count, then each item (the typed layer reads and writes
// one item). Bound to one list; see include/collect/list.h for the typed streamer.
class ListStream {
 public:
  explicit ListStream(ListBase* list) noexcept : base(list) {}
  virtual ~ListStream() = default;
  // Reads one element from `source` and appends it.
  virtual void In(const OutStream& source) = 0;
  // Writes the item of `node` into `sink`.
  virtual void Out(InStream& sink, ListBase::Node* node) const = 0;

 protected:
  ListBase* base;
  friend InStream& operator<<(InStream& sink, const ListStream& list);
  friend const OutStream& operator>>(const OutStream& source, ListStream& list);
};
