#include "collect/containers/avl_tree_base.h"

#include <mutex>
#include <new>
#include <unordered_set>
#include <vector>

#include "standard/homogeneous_heap.h"
#include "standard/instance_heap.h"

#include "standard/check.h"
#include "standard/stream.h"

#define kSourcePath "source\\collect\\avltree"

// ---- node memory ----

// Every node of every tree comes from the process-wide pool "Node", made on the first
// allocation (exactly once, also when two threads allocate their first nodes together). The
// pool lives until the end of the process; a node given back after that goes to the general
// heap's release, which knows the pool block.
namespace {

HomogeneousHeap* g_nodeHeap = nullptr;

HomogeneousHeap* AccessHeap() {
  static std::once_flag once;
  std::call_once(once, [] { static HomogeneousHeap pool(g_nodeHeap, "Node", sizeof(iAVLTreeBase::Node)); });
  HomogeneousHeap* heap = g_nodeHeap;
  KS_ENSURE(heap != NULL);
  return heap;
}

}  // namespace

void* iAVLTreeBase::Node::operator new(std::size_t size) {
  return AccessHeap()->Create(static_cast<unsigned int>(size), reinterpret_cast<HeapCaller>(&AccessHeap));
}

void iAVLTreeBase::Node::operator delete(void* block, std::size_t) noexcept {
  if (block == nullptr) return;
  if (HomogeneousHeap* heap = g_nodeHeap) heap->Destroy(block, reinterpret_cast<HeapCaller>(&AccessHeap));
  else _InstanceDestroy(block);
}

// ---- rotations ----
// Each rotation works on the link (a parent's child pointer or the root) that holds the subtree
// and sets every parent pointer again; balances are the caller's business.

namespace {

using Node = iAVLTreeBase::Node;

void RotateLeft(Node*& link) {
  Node* c = link;
  Node* r = c->right;
  c->right = r->left;
  if (r->left != nullptr) r->left->parent = c;
  r->left = c;
  r->parent = c->parent;
  c->parent = r;
  link = r;
}

void RotateRight(Node*& link) {
  Node* c = link;
  Node* l = c->left;
  c->left = l->right;
  if (l->right != nullptr) l->right->parent = c;
  l->right = c;
  l->parent = c->parent;
  c->parent = l;
  link = l;
}

// Left-right double rotation at `link` (its left child leans right).
void RotateLeftRight(Node*& link) {
  Node* c = link;
  Node* l = c->left;
  Node* g = l->right;
  RotateLeft(c->left);
  RotateRight(link);
  c->balance = g->balance == -1 ? 1 : 0;
  l->balance = g->balance == 1 ? -1 : 0;
  g->balance = 0;
}

// Right-left double rotation at `link` (its right child leans left).
void RotateRightLeft(Node*& link) {
  Node* c = link;
  Node* r = c->right;
  Node* g = r->left;
  RotateRight(c->right);
  RotateLeft(link);
  c->balance = g->balance == 1 ? -1 : 0;
  r->balance = g->balance == -1 ? 1 : 0;
  g->balance = 0;
}

// The left subtree of `link` lost one level; `shrunk` tells whether the whole subtree did.
void LeftShrunk(Node*& link, bool& shrunk) {
  Node* c = link;
  if (c->balance == -1) {
    c->balance = 0;
  } else if (c->balance == 0) {
    c->balance = 1;
    shrunk = false;
  } else {
    Node* r = c->right;
    if (r->balance == -1) {
      RotateRightLeft(link);
    } else {
      RotateLeft(link);
      if (r->balance == 0) {
        c->balance = 1;
        r->balance = -1;
        shrunk = false;
      } else {
        c->balance = 0;
        r->balance = 0;
      }
    }
  }
}

void RightShrunk(Node*& link, bool& shrunk) {
  Node* c = link;
  if (c->balance == 1) {
    c->balance = 0;
  } else if (c->balance == 0) {
    c->balance = -1;
    shrunk = false;
  } else {
    Node* l = c->left;
    if (l->balance == 1) {
      RotateLeftRight(link);
    } else {
      RotateRight(link);
      if (l->balance == 0) {
        c->balance = -1;
        l->balance = 1;
        shrunk = false;
      } else {
        c->balance = 0;
        l->balance = 0;
      }
    }
  }
}

// Takes the rightmost node out of the subtree at `link`.
Node* DetachMax(Node*& link, bool& shrunk) {
  Node* n = link;
  if (n->right != nullptr) {
    Node* max = DetachMax(n->right, shrunk);
    if (shrunk) RightShrunk(link, shrunk);
    return max;
  }
  link = n->left;
  if (n->left != nullptr) n->left->parent = n->parent;
  shrunk = true;
  return n;
}

}  // namespace

// ---- tree ----

iAVLTreeBase::~iAVLTreeBase() = default;

void iAVLTreeBase::DeleteOnRemove(const bool& setting) {
  KS_REQUIRE(!IsValueCollection() || !setting);
  deleteOnRemove = setting;
}

iAVLTreeBase::Node* iAVLTreeBase::First() const noexcept {
  Node* node = root;
  while (node != nullptr && node->left != nullptr) node = node->left;
  return node;
}

iAVLTreeBase::Node* iAVLTreeBase::Last() const noexcept {
  Node* node = root;
  while (node != nullptr && node->right != nullptr) node = node->right;
  return node;
}

iAVLTreeBase::Node* iAVLTreeBase::Next(const Node* const& place) const {
  KS_REQUIRE(Valid(place));
  if (place->right != nullptr) {
    Node* node = place->right;
    while (node->left != nullptr) node = node->left;
    return node;
  }
  const Node* child = place;
  Node* parent = place->parent;
  while (parent != nullptr && parent->right == child) {
    child = parent;
    parent = parent->parent;
  }
  return parent;
}

iAVLTreeBase::Node* iAVLTreeBase::Prev(const Node* const& place) const {
  KS_REQUIRE(Valid(place));
  if (place->left != nullptr) {
    Node* node = place->left;
    while (node->right != nullptr) node = node->right;
    return node;
  }
  const Node* child = place;
  Node* parent = place->parent;
  while (parent != nullptr && parent->left == child) {
    child = parent;
    parent = parent->parent;
  }
  return parent;
}

iAVLTreeBase::Node* iAVLTreeBase::Offset(const Node* const& place, const long& steps) const {
  KS_REQUIRE(Valid(place));
  Node* node = const_cast<Node*>(place);
  for (long i = 0; node != nullptr && i < steps; ++i) node = Next(node);
  for (long i = 0; node != nullptr && i > steps; --i) node = Prev(node);
  return node;
}

DWORD iAVLTreeBase::Index(const Node* const& place) const {
  KS_REQUIRE(Valid(place));
  DWORD index = 0;
  for (Node* node = First(); node != nullptr; node = Next(node), ++index)
    if (node == place) return index;
  return node_count;
}

iAVLTreeBase::Node* iAVLTreeBase::Index(const long& index) const {
  KS_REQUIRE(index >= -1 && index <= node_count);
  if (index < 0 || index >= static_cast<long>(node_count)) return nullptr;
  Node* node = First();
  for (long i = 0; i < index; ++i) node = Next(node);
  return node;
}

iAVLTreeBase::Node* iAVLTreeBase::FindItem(const void* item) const {
  Node* node = root;
  while (node != nullptr) {
    signed char c = CompareItem(node, item);
    if (c == 0) return node;
    node = c < 0 ? node->right : node->left;
  }
  return nullptr;
}

iAVLTreeBase::Node* iAVLTreeBase::_FindInstance(const void* item) const {
  Node* node = root;
  Node* lastVisited = nullptr;
  signed char c = 0;
  while (node != nullptr) {
    if (node->item == item) return node;
    c = CompareItem(node, item);
    lastVisited = node;
    node = c < 0 ? node->right : node->left;  // equal keys: keep going left
  }
  if (lastVisited == nullptr) return nullptr;
  node = c < 0 ? Next(lastVisited) : lastVisited;
  for (; node != nullptr && CompareItem(node, item) == 0; node = Next(node))
    if (node->item == item) return node;
  return nullptr;
}

iAVLTreeBase::Node* iAVLTreeBase::_Find(const void* key, const FindRelationship& relationship) const {
  KS_REQUIRE(key != NULL);
  KS_REQUIRE(relationship == EQ || relationship == FIRST_EQ || relationship == LAST_EQ || relationship == LT ||
             relationship == GT || relationship == LE || relationship == GE);
  if (root == nullptr) return nullptr;

  const Descent descent = Descend([this, key](const Node* node) { return CompareKey(node, key); });
  Node* const found = descent.found;
  Node* const lastVisited = descent.last;
  const signed char c = descent.order;

  if (found == nullptr) {
    const bool lastBefore = c < 0;  // the last node visited orders before the key
    switch (relationship) {
      case LT:
      case LE: return lastBefore ? lastVisited : Prev(lastVisited);
      case GT:
      case GE: return lastBefore ? Next(lastVisited) : lastVisited;
      default: return nullptr;
    }
  }

  if (unique) {
    switch (relationship) {
      case LT: return Prev(found);
      case GT: return Next(found);
      default: return found;
    }
  }

  if (relationship == EQ) return found;
  if (relationship == FIRST_EQ || relationship == LT || relationship == LE) {
    Node* node = found;
    Node* before = Prev(node);
    while (before != nullptr && CompareKey(before, key) == 0) {
      node = before;
      before = Prev(node);
    }
    return relationship == LT ? before : node;
  }
  Node* node = found;
  Node* after = Next(node);
  while (after != nullptr && CompareKey(after, key) == 0) {
    node = after;
    after = Next(node);
  }
  return relationship == GT ? after : node;
}

DWORD iAVLTreeBase::_Occurances(const void* key) const {
  Node* firstEqual = _Find(key, FIRST_EQ);
  if (firstEqual == nullptr) return 0;
  Node* lastEqual = _Find(key, LAST_EQ);
  DWORD count = 1;
  for (Node* node = firstEqual; node != lastEqual; node = Next(node)) ++count;
  return count;
}

iAVLTreeBase::AttachResult iAVLTreeBase::AttachNode(Node* n) {
  // Iterative descent, then rebalancing back up along the parent links: the same shapes as the
  // textbook recursion (grow flags propagate until a balance absorbs them or a rotation fixes it).
  Node** link = &root;
  Node* parent = nullptr;
  while (*link != nullptr) {
    Node* c = *link;
    signed char cmp = CompareNodes(c, n);
    if (cmp > 0) {
      parent = c;
      link = &c->left;
    } else {
      if (unique && cmp == 0) return AttachResult::Refused;
      parent = c;
      link = &c->right;
    }
  }
  n->parent = parent;
  n->left = n->right = nullptr;
  n->balance = 0;
  *link = n;
  Node* curr_node = n;
  curr_node->keyInst = terminalKeyInst++;
  KS_ENSURE(curr_node->keyInst < terminalKeyInst);

  // Walk up while the subtree below grew.
  Node* child = n;
  for (Node* c = parent; c != nullptr; child = c, c = c->parent) {
    Node*& cLink = c->parent == nullptr ? root : (c->parent->left == c ? c->parent->left : c->parent->right);
    if (child == c->left) {
      if (c->balance == 1) { c->balance = 0; break; }
      if (c->balance == 0) { c->balance = -1; continue; }
      if (c->left->balance == -1) {
        Node* l = c->left;
        RotateRight(cLink);
        c->balance = 0;
        l->balance = 0;
      } else {
        RotateLeftRight(cLink);
      }
      break;
    } else {
      if (c->balance == -1) { c->balance = 0; break; }
      if (c->balance == 0) { c->balance = 1; continue; }
      if (c->right->balance == 1) {
        Node* r = c->right;
        RotateLeft(cLink);
        c->balance = 0;
        r->balance = 0;
      } else {
        RotateRightLeft(cLink);
      }
      break;
    }
  }
  return AttachResult::Attached;
}

iAVLTreeBase::Node* iAVLTreeBase::_Insert(const void* item) {
  if (!PreInsert(item)) return Invalid();
  Node* item_node = CreateItem(item);
  KS_CHECK_AT(kSourcePath, item_node != NULL, kPreCondition);
  if (AttachNode(item_node) == AttachResult::Refused) {
    delete item_node;
    KS_ASSERT(!Unique());
  }
  ++node_count;
  PostInsert(item_node);
  return item_node;
}

bool iAVLTreeBase::Attach(Node* node) {
  if (AttachNode(node) == AttachResult::Refused) return false;
  ++node_count;
  return true;
}

void iAVLTreeBase::InsertAll(const iAVLTreeBase& other) {
  for (Node* node = other.First(); node != nullptr; node = other.Next(node)) {
    const void* item = other.DuplicateItem(node);
    if (unique && FindItem(item) != nullptr) continue;
    _Insert(item);
  }
}

void iAVLTreeBase::Copy(const iAVLTreeBase& other) {
  Clear();
  InsertAll(other);
}

bool iAVLTreeBase::RemoveFrom(Node*& link, Node* target, bool& shrunk) {
  Node* c = link;
  if (c == nullptr) return false;
  if (c == target) {
    if (c->left != nullptr && c->right != nullptr) {
      bool leftShrunk = false;
      Node* p = DetachMax(c->left, leftShrunk);  // the in-order predecessor
      p->left = c->left;
      p->right = c->right;
      p->balance = c->balance;
      p->parent = c->parent;
      if (p->left != nullptr) p->left->parent = p;
      p->right->parent = p;
      link = p;
      shrunk = leftShrunk;
      if (leftShrunk) LeftShrunk(link, shrunk);
    } else {
      Node* child = c->left != nullptr ? c->left : c->right;
      link = child;
      if (child != nullptr) child->parent = c->parent;
      shrunk = true;
    }
    target->parent = target->left = target->right = nullptr;
    target->balance = 0;
    return true;
  }
  signed char cmp = CompareItem(c, target->item);
  if (cmp >= 0) {  // equal keys may sit on both sides after rotations: left first
    bool below = false;
    if (RemoveFrom(c->left, target, below)) {
      shrunk = below;
      if (below) LeftShrunk(link, shrunk);
      return true;
    }
    if (cmp > 0) return false;
  }
  bool below = false;
  if (RemoveFrom(c->right, target, below)) {
    shrunk = below;
    if (below) RightShrunk(link, shrunk);
    return true;
  }
  return false;
}

bool iAVLTreeBase::Unlink(Node* target) {
  bool shrunk = false;
  return RemoveFrom(root, target, shrunk);
}

void iAVLTreeBase::InvalidateCursors(const Node* node) {
  ForEachLiveCursor(kSourcePath, true, [node](iCursorLink* link) {
    auto* cursor = static_cast<CursorBase*>(link);
    if (node == nullptr || cursor->current == node) cursor->current = nullptr;
  });
}

void iAVLTreeBase::Remove(const Node* const& place) {
  KS_REQUIRE(Valid(place));
  Node* node = const_cast<Node*>(place);
  PreRemove(node);
  const bool found = Unlink(node);
  KS_ASSERT(found);
  InvalidateCursors(node);
  DestroyItem(node);
  --node_count;
  PostRemove();
}

DWORD iAVLTreeBase::Remove(const Node* const& _first, const Node* const& last) {
  CheckCondition(!((Valid(_first) && Valid(last)) || (!Valid(_first) && !Valid(last))), kSourcePath, __LINE__,
                 "Valid(_first) && Valid(last) || !Valid(_first) && !Valid(last)", kPreCondition, true);
  if (!Valid(_first)) return 0;
  DWORD removed = 0;
  for (Node* node = const_cast<Node*>(_first); node != nullptr;) {
    Node* following = node == last ? nullptr : Next(node);
    Remove(node);
    ++removed;
    node = following;
  }
  return removed;
}

DWORD iAVLTreeBase::RemoveRight(const Node* const& place, const long& count) {
  return RemoveSteps(place, count, &iAVLTreeBase::Next);
}

DWORD iAVLTreeBase::RemoveLeft(const Node* const& place, const long& count) {
  return RemoveSteps(place, count, &iAVLTreeBase::Prev);
}

DWORD iAVLTreeBase::RemoveSteps(const Node* place, long count, Node* (iAVLTreeBase::*step)(const Node* const&) const) {
  KS_REQUIRE(Valid(place) || count == 0);
  KS_REQUIRE(count >= 0);
  DWORD removed = 0;
  Node* node = const_cast<Node*>(place);
  for (long i = 0; i < count && node != nullptr; ++i) {
    Node* following = (this->*step)(node);
    Remove(node);
    ++removed;
    node = following;
  }
  return removed;
}

DWORD iAVLTreeBase::_Remove(const void* key) {
  DWORD removed = 0;
  if (unique) {
    Node* target = _Find(key, EQ);
    KS_REQUIRE(target != NULL);
    Remove(target);
    removed = 1;
  } else {
    for (Node* target = _Find(key, EQ); target != nullptr; target = _Find(key, EQ)) {
      Remove(target);
      ++removed;
    }
  }
  PostRemove();
  return removed;
}

bool iAVLTreeBase::_RemoveInstance(const void* item) {
  Node* node = _FindInstance(item);
  if (node == nullptr) return false;
  Remove(node);
  return true;
}

void iAVLTreeBase::RemoveAll(const iAVLTreeBase& other) {
  for (Node* node = other.First(); node != nullptr; node = other.Next(node))
    for (Node* mine = FindItem(node->item); mine != nullptr; mine = FindItem(node->item)) Remove(mine);
}

bool iAVLTreeBase::Detach(Node* target_node) {
  KS_REQUIRE(Valid(target_node));
  if (!Unlink(target_node)) return false;
  --node_count;
  return true;
}

namespace {

// The height of a subtree whose links and balances hold, or -1; counts its nodes.
int CheckedHeight(const iAVLTreeBase::Node* node, const iAVLTreeBase::Node* parent, DWORD depth, DWORD& nodes) {
  if (node == nullptr) return 0;
  if (node->parent != parent || depth > iAVLTreeBase::kMaxRestoredHeight) return -1;
  ++nodes;
  const int left = CheckedHeight(node->left, node, depth + 1, nodes);
  if (left < 0) return -1;
  const int right = CheckedHeight(node->right, node, depth + 1, nodes);
  if (right < 0 || right - left != node->balance || node->balance < -1 || node->balance > 1) return -1;
  return 1 + (left > right ? left : right);
}

}  // namespace

bool iAVLTreeBase::Invariant() const {
  DWORD nodes = 0;
  return CheckedHeight(root, nullptr, 1, nodes) >= 0 && nodes == node_count;
}

bool iAVLTreeBase::Restore(Node* top, DWORD count, DWORD keyInstCounter) {
  KS_REQUIRE(root == NULL);
  KS_REQUIRE(node_count == 0);
  DWORD nodes = 0;
  if (CheckedHeight(top, nullptr, 1, nodes) < 0 || nodes != count) {
    // Every node reachable from the top is released once, whatever its links.
    std::unordered_set<Node*> seen;
    std::vector<Node*> pending{top};
    while (!pending.empty()) {
      Node* node = pending.back();
      pending.pop_back();
      if (node == nullptr || !seen.insert(node).second) continue;
      pending.push_back(node->left);
      pending.push_back(node->right);
    }
    for (Node* node : seen) DestroyItem(node);
    return false;
  }
  root = top;
  node_count = count;
  terminalKeyInst = keyInstCounter;
  return true;
}

void iAVLTreeBase::DestroySubtree(Node* node) {
  if (node == nullptr) return;
  DestroySubtree(node->left);
  DestroySubtree(node->right);
  PreRemove(node);  // the answer does not stop a clear
  DestroyItem(node);
}

void iAVLTreeBase::Clear() {
  Node* top = root;
  root = nullptr;
  DestroySubtree(top);
  node_count = 0;
  InvalidateCursors(nullptr);
  PostRemove();
}

bool iAVLTreeBase::IsEqual(const iAVLTreeBase& other) const {
  Node* mine = First();
  Node* theirs = other.First();
  for (; mine != nullptr; mine = Next(mine), theirs = other.Next(theirs))
    if (theirs == nullptr || CompareItem(mine, theirs->item) != 0) return false;
  return theirs == nullptr;
}

// ---- CursorBase ----

iAVLTreeBase::CursorBase::CursorBase(const iAVLTreeBase& owner) : iCursorLink(owner), tree(&owner) {}

iAVLTreeBase::CursorBase::CursorBase(const CursorBase& other) : iCursorLink(), tree(other.tree), current(other.current) {
  if (other.COwner() != nullptr && !other.OwnerDied()) LateSet(*tree);
}

iAVLTreeBase::CursorBase::CursorBase(const CursorBase& other, long steps) : CursorBase(other) {
  if (current != nullptr) current = tree->Offset(current, steps);
}

iAVLTreeBase::CursorBase& iAVLTreeBase::CursorBase::operator=(const CursorBase& other) {
  current = other.tree == tree ? other.current : nullptr;
  return *this;
}

// ---- streaming ----
// Layout (plain streams only): the count as a signed 32-bit number, then the nodes level by
// level: the root, the nodes of depth 1 from left to right, then depth 2, and so on.

namespace {

// Writes the nodes `depth` levels below `node`, left to right; counts them in `written`.
void StreamLayer(InStream& sink, const __AVLStream& list, const iAVLTreeBase::Node* node, DWORD depth,
                 DWORD& written) {
  if (node == nullptr) return;
  if (depth == 0) {
    list.Out(sink, node);
    ++written;
    return;
  }
  StreamLayer(sink, list, node->left, depth - 1, written);
  StreamLayer(sink, list, node->right, depth - 1, written);
}

}  // namespace

InStream& operator<<(InStream& sink, const __AVLStream& list) {
  KS_REQUIRE(list.base != NULL);
  const DWORD count = list.base->Count();
  sink << static_cast<int>(count);
  DWORD written = 0;
  for (DWORD depth = 0; written < count; ++depth) StreamLayer(sink, list, list.base->Root(), depth, written);
  return sink;
}

const OutStream& operator>>(const OutStream& source, __AVLStream& list) {
  KS_REQUIRE(list.base != NULL);
  list.base->Clear();
  int count = 0;
  source >> count;
  for (int i = 0; i < count; ++i) list.In(source);
  return source;
}
