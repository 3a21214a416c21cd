#include "collect/containers/list_base.h"

#include <utility>

#include "collect/containers/container_stream.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\list"

// Nodes are the list's own memory: allocated here and nowhere else.
ListBase::Node* ListBase::NewNode(void* item) {
  Node* node = new Node;
  node->item = item;
  return node;
}

void ListBase::FreeNode(Node* node) noexcept { delete node; }

ListBase::~ListBase() = default;

ListBase::Node* ListBase::Link(Node* node, Node* place, Placement placement) noexcept {
  if (place == nullptr) place = placement == Before ? first : last;
  if (place == nullptr) {  // empty list
    node->next = node->prev = nullptr;
    first = last = node;
  } else if (placement == After) {
    node->prev = place;
    node->next = place->next;
    if (place->next != nullptr) place->next->prev = node;
    place->next = node;
    if (last == place) last = node;
  } else {
    node->next = place;
    node->prev = place->prev;
    if (place->prev != nullptr) place->prev->next = node;
    place->prev = node;
    if (first == place) first = node;
  }
  ++count;
  return node;
}

void ListBase::Unlink(Node* node) noexcept {
  if (node->next != nullptr) node->next->prev = node->prev; else last = node->prev;
  if (node->prev != nullptr) node->prev->next = node->next; else first = node->next;
  node->next = node->prev = nullptr;
}

ListBase::Node* ListBase::_Data_Append(void* item) { return _Data_Insert(nullptr, item, After); }

ListBase::Node* ListBase::_Data_Prepend(void* item) { return _Data_Insert(nullptr, item, Before); }

ListBase::Node* ListBase::_Data_Insert(Node* place, void* item, Placement placement) {
  if (!PreInsert(item)) return nullptr;
  Node* node = Link(NewNode(item), place, placement);
  PostInsert(node);
  return node;
}

void ListBase::_Place_Append(Node* node) { Link(node, nullptr, After); }

void ListBase::_Place_Prepend(Node* node) { Link(node, nullptr, Before); }

void ListBase::_Place_Insert(Node* place, Node* node, Placement placement) { Link(node, place, placement); }

void ListBase::_Place_Detach(Node*& node) {
  KS_REQUIRE(count > 0);
  if (node->next == nullptr && node->prev == nullptr && node != first) ThrowXmsg("double Listbase::Detach");
  Unlink(node);
  --count;
}

void ListBase::MoveToFirst(Node* node) {
  if (node == first) return;
  _Place_Detach(node);
  _Place_Prepend(node);
}

void ListBase::MoveToLast(Node* node) {
  if (node == last) return;
  _Place_Detach(node);
  _Place_Append(node);
}

ListBase::Node* ListBase::Next(Node* node, DWORD steps) noexcept {
  for (; node != nullptr && steps > 0; --steps) node = node->next;
  return node;
}

ListBase::Node* ListBase::Prev(Node* node, DWORD steps) noexcept {
  for (; node != nullptr && steps > 0; --steps) node = node->prev;
  return node;
}

DWORD ListBase::Index(Node* node) const noexcept {
  if (node == nullptr) return kAllBits;
  DWORD index = 0;
  for (Node* walk = first; walk != nullptr; walk = walk->next, ++index)
    if (walk == node) return index;
  return kAllBits;
}

ListBase::Node* ListBase::Index(DWORD index) const {
  KS_REQUIRE(index < count);
  return Next(first, index);
}

void* ListBase::At(Node* place) const {
  KS_REQUIRE(Valid(place));
  return place->item;
}

bool ListBase::Empty() const {
  if (first != nullptr) return false;
  KS_ASSERT(count == 0);
  return true;
}

bool ListBase::Remove(Node* place) {
  KS_REQUIRE(Valid(place));
  if (!PreRemove(place)) return false;
  Unlink(place);
  ForEachLiveCursor(kSourcePath, true, [place](iCursorLink* link) {
    auto* cursor = static_cast<BaseCursor*>(link);
    if (cursor->current == place) cursor->current = nullptr;
  });
  DestroyItem(place);
  FreeNode(place);
  --count;
  PostRemove();
  return true;
}

DWORD ListBase::Remove(Node* from, Node* to) {
  KS_REQUIRE(Valid(from));
  KS_REQUIRE(Valid(to));
  DWORD fromIndex = Index(from);
  DWORD toIndex = Index(to);
  if (fromIndex == kAllBits || toIndex == kAllBits) return 0;
  if (toIndex < fromIndex) {
    std::swap(from, to);
    std::swap(fromIndex, toIndex);
  }
  for (Node* node = from;;) {
    Node* following = node->next;
    bool wasLast = node == to;
    if (!Remove(node) || wasLast) break;
    node = following;
  }
  return toIndex - fromIndex + 1;
}

void ListBase::Clear() {
  for (Node* node = first; node != nullptr;) {
    Node* following = node->next;
    PreRemove(node);  // the answer does not stop a clear
    DestroyItem(node);
    FreeNode(node);
    --count;
    PostRemove();
    node = following;
  }
  first = last = nullptr;
  count = 0;
  ForEachLiveCursor(kSourcePath, true, [](iCursorLink* link) { static_cast<BaseCursor*>(link)->current = nullptr; });
}

void ListBase::Copy(const ListBase& l) {
  KS_REQUIRE(count == 0);
  for (Node* node = l.first; node != nullptr; node = node->next) {
    void* newData = DuplicateItem(node);
    KS_REQUIRE(newData != NULL);
    if (_Data_Append(newData) == nullptr) {
      DebugString("Failed _Append on data in Copy", kSourcePath, __LINE__);
      Node refused;  // the duplicate is released through the typed hook, as a node's item would be
      refused.item = newData;
      DestroyItem(&refused);
    }
  }
  KS_ENSURE(count == l.count);
}

// ---- BaseCursor ----

ListBase::BaseCursor::BaseCursor(const ListBase& owner, ListBase::Node* node)
    : iCursorLink(owner), list(&owner), current(node) {}

ListBase::BaseCursor::BaseCursor(const ListBase& owner) : iCursorLink(owner), list(&owner), current(owner.First()) {}

ListBase::BaseCursor::BaseCursor(const BaseCursor& other)
    : iCursorLink(other), list(other.list), current(other.current) {}

ListBase::BaseCursor::BaseCursor(const BaseCursor& other, DWORD steps)
    : iCursorLink(other), list(other.list), current(ListBase::Next(other.current, steps)) {}

ListBase::BaseCursor& ListBase::BaseCursor::operator=(const BaseCursor& cursor) {
  KS_REQUIRE(&Owner() == &cursor.Owner());
  current = cursor.current;
  return *this;
}

ListBase::BaseCursor& ListBase::BaseCursor::operator+=(DWORD steps) {
  current = ListBase::Next(current, steps);
  return *this;
}

ListBase::BaseCursor& ListBase::BaseCursor::operator-=(DWORD steps) {
  current = ListBase::Prev(current, steps);
  return *this;
}

ListBase::BaseCursor ListBase::BaseCursor::operator+(DWORD steps) const { return BaseCursor(*this, steps); }

ListBase::BaseCursor ListBase::BaseCursor::operator-(DWORD steps) const {
  BaseCursor moved(*this);
  moved -= steps;
  return moved;
}

bool ListBase::BaseCursor::Remove() {
  ListBase::Node* node = current;
  bool removed = const_cast<ListBase*>(list)->Remove(node);
  current = nullptr;
  return removed;
}

// ---- streaming ----
// Layout: the count (unsigned 32-bit), then each element from the first; in named mode the count
// goes under "<last>.count" and element i under "<last>[i]".

InStream& operator<<(InStream& sink, const ListStream& list) {
  KS_REQUIRE(list.base != NULL);
  const DWORD count = list.base->Count();
  const LString last = sink.LastField();
  container_stream::WriteCount(sink, count);
  DWORD index = 0;
  for (ListBase::Node* p = list.base->First(); index < count; p = ListBase::Next(p), ++index) {
    KS_REQUIRE(p != NULL);
    container_stream::ElementField field(sink, last, index);
    list.Out(sink, p);
  }
  return sink;
}

const OutStream& operator>>(const OutStream& source, ListStream& list) {
  KS_REQUIRE(list.base != NULL);
  while (list.base->First() != nullptr)
    if (!list.base->Remove(list.base->First())) ThrowXmsg("Failed to clean list for instream");
  container_stream::ReadElements(source, [&] { list.In(source); });
  return source;
}
