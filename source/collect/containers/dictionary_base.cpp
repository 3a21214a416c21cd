#include "collect/containers/dictionary_base.h"

#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\dict"

DictionaryBase::HashTable::HashTable(DWORD numbuckets) : numbuckets(numbuckets) {
  KS_REQUIRE(numbuckets != 0);
  SetDivider();
  buckets = std::make_unique<Bucket[]>(numbuckets);
}

DictionaryBase::HashTable::~HashTable() {
  if (!buckets) return;
  for (DWORD i = 0; i < numbuckets; ++i) {
    const DWORD count = buckets[i].count;
    KS_REQUIRE(count == 0);
  }
}

void DictionaryBase::HashTable::Reset(DWORD numbuckets) {
  KS_REQUIRE(numbuckets > 0);
  for (DWORD i = 0; i < this->numbuckets; ++i) {
    const DWORD count = buckets[i].count;
    KS_REQUIRE(count == 0);
  }
  buckets = std::make_unique<Bucket[]>(numbuckets);
  this->numbuckets = numbuckets;
  SetDivider();
}

DictionaryBase::DictionaryBase(DWORD numbuckets) : table(numbuckets) {}

DictionaryBase::DictionaryBase(const DictionaryBase& other) : iCursorOwner(), table(other.table.NumBuckets()) {}

DictionaryBase::~DictionaryBase() { KS_ASSERT(node_count == 0); }

DictionaryBase::Node* DictionaryBase::_Insert(const void* item, const DWORD& hash) {
  HashTable::Bucket& bucket = table[table.CalcBucket(hash)];
  Node* before = nullptr;
  for (Node* walk = bucket.head; walk != nullptr && walk->hash <= hash; walk = walk->next) {
    // An item equal to a present one must not be inserted twice.
    if (walk->hash == hash && EqualItem(walk, item)) CheckCondition(true, kSourcePath, __LINE__, "false", kAssertion, true);
    before = walk;
  }
  Node* node = CreateItem(item);
  node->hash = hash;
  if (before == nullptr) {
    node->next = bucket.head;
    bucket.head = node;
  } else {
    node->next = before->next;
    before->next = node;
  }
  ++bucket.count;
  ++node_count;
  return node;
}

DictionaryBase::Node* DictionaryBase::_Find(const void* key, const DWORD& hash) const {
  KS_REQUIRE(key != NULL);
  return FindInChain(hash, [this, key](Node* node) { return EqualKey(node, key); });
}

DictionaryBase::Node* DictionaryBase::_FindItem(const void* item, const DWORD& hash) const {
  return FindInChain(hash, [this, item](Node* node) { return EqualItem(node, item); });
}

void DictionaryBase::_Remove(const void* key, const DWORD& hash) {
  Node* node = _Find(key, hash);
  if (node == nullptr) ThrowXmsg("Cannot find item to remove");
  _Remove(node);
}

void DictionaryBase::_Remove(Node* node) {
  if (node == nullptr) ThrowXmsg("Invalid place in remove");
  HashTable::Bucket& bucket = table[table.CalcBucket(node->hash)];
  if (bucket.head == nullptr) ThrowXmsg("Unable to find item to remove");
  Node** link = &bucket.head;
  while (*link != nullptr && *link != node) link = &(*link)->next;
  if (*link == nullptr) ThrowXmsg("Failed to locate Place to remove");
  *link = node->next;
  node->next = nullptr;
  --bucket.count;
  --node_count;
  InvalidateCursors(node);
  DestroyItem(node);
}

void DictionaryBase::InvalidateCursors(const Node* node) {
  ForEachLiveCursor(kSourcePath, true, [node](iCursorLink* link) {
    auto* cursor = static_cast<CursorBase*>(link);
    if (node == nullptr || cursor->current == node) cursor->current = nullptr;
  });
}

void DictionaryBase::Clear() {
  for (DWORD b = 0; b < table.NumBuckets(); ++b) {
    HashTable::Bucket& bucket = table[b];
    for (Node* node = bucket.head; node != nullptr;) {
      Node* following = node->next;
      DestroyItem(node);
      node = following;
    }
    bucket.head = nullptr;
    bucket.count = 0;
  }
  node_count = 0;
  InvalidateCursors(nullptr);
}

DictionaryBase::Node* DictionaryBase::_First() const noexcept {
  for (DWORD b = 0; b < table.NumBuckets(); ++b)
    if (table[b].head != nullptr) return table[b].head;
  return nullptr;
}

DictionaryBase::Node* DictionaryBase::_Next(Node* node) const noexcept {
  if (node == nullptr) return nullptr;
  if (node->next != nullptr) return node->next;
  for (DWORD b = table.CalcBucket(node->hash) + 1; b < table.NumBuckets(); ++b)
    if (table[b].head != nullptr) return table[b].head;
  return nullptr;
}

DictionaryBase::Node* DictionaryBase::_Last() const noexcept {
  for (DWORD b = table.NumBuckets(); b-- > 0;) {
    Node* node = table[b].head;
    if (node == nullptr) continue;
    while (node->next != nullptr) node = node->next;
    return node;
  }
  return nullptr;
}

DictionaryBase::Node* DictionaryBase::_Prev(Node* node) const {
  if (node == nullptr) return nullptr;
  const DWORD bucketIndex = table.CalcBucket(node->hash);
  Node* p = table[bucketIndex].head;
  KS_REQUIRE(p != NULL);
  if (p != node) {
    while (p->next != nullptr && p->next != node) p = p->next;
    return p->next == node ? p : nullptr;
  }
  for (DWORD b = bucketIndex; b-- > 0;) {
    Node* walk = table[b].head;
    if (walk == nullptr) continue;
    while (walk->next != nullptr) walk = walk->next;
    return walk;
  }
  return nullptr;
}

DWORD DictionaryBase::_Index(Node* node) const {
  if (node == nullptr) return kAllBits;
  const DWORD bucketIndex = table.CalcBucket(node->hash);
  DWORD position = 0;
  for (DWORD b = 0; b < bucketIndex; ++b) position += table[b].count;
  for (Node* walk = table[bucketIndex].head; walk != nullptr; walk = walk->next, ++position)
    if (walk == node) return position;
  ThrowXmsg("Could not find index");
}

DictionaryBase::Node* DictionaryBase::_Index(DWORD position) const {
  if (node_count == 0 || position > node_count - 1) return nullptr;
  DWORD skipped = 0;
  for (DWORD b = 0; b < table.NumBuckets(); ++b) {
    const DWORD inBucket = table[b].count;
    if (position < skipped + inBucket) {
      Node* walk = table[b].head;
      for (DWORD i = skipped; i < position && walk != nullptr; ++i) walk = walk->next;
      if (walk == nullptr) ThrowXmsg("Strange error in DictionaryBase::Index");
      return walk;
    }
    skipped += inBucket;
  }
  ThrowXmsg("Not in range ?");
}

// ---- CursorBase ----

DictionaryBase::CursorBase::CursorBase(const DictionaryBase& owner) : iCursorLink(owner), dictionary(&owner) {}

DictionaryBase::CursorBase::CursorBase(const CursorBase& other)
    : iCursorLink(other), current(other.current), dictionary(other.dictionary) {}

DictionaryBase::CursorBase::~CursorBase() {
  if (COwner() == nullptr || OwnerDied()) return;
  // Check the whole chain before leaving it: a broken chain here means memory was overwritten.
  const iCursorOwner* owner = COwner();
  bool found = false;
  for (iCursorLink* cursor = owner->CursorList(); cursor != nullptr; cursor = cursor->CNext()) {
    CheckCondition(cursor->COwner() != owner, kSourcePath, __LINE__, "cursor->COwner() == owner", kAssertion, true);
    CheckCondition(cursor == owner->CursorList() && cursor->CPrev() != nullptr, kSourcePath, __LINE__,
                   "cursor == owner->cursor_list ? cursor->CPrev() == NULL : TRUE", kAssertion, true);
    CheckCondition(cursor->CNext() != nullptr && cursor->CNext()->CPrev() != cursor, kSourcePath, __LINE__,
                   "cursor->CNext() == NULL || cursor->CNext()->CPrev() == cursor", kAssertion, true);
    if (cursor == this) {
      KS_ASSERT(!found);
      found = true;
    }
  }
  KS_ASSERT(found);
}
