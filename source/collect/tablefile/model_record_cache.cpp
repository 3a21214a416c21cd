#include "collect/tablefile/model_record_cache.h"

#include <utility>

#include "collect/dbbase/record_model.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\collect\\tablefile\\model_record_cache"

ModelRecordCache::ModelRecordCache(const LString& name, const OId& id) : tableName(name), oid(id) {}

ModelRecordCache::~ModelRecordCache() {
  if (lockedBy != nullptr)
    DebugString("~ModelRecordCache: Warning - Cached record " + tableName + "/" + OID2Str(oid) + " locked", kSourcePath,
                __LINE__);
  if (refCount != 0)
    DebugString("~ModelRecordCache: Warning - Cached record " + tableName + "/" + OID2Str(oid) + " refed " +
                    DWord2Str(refCount),
                kSourcePath, __LINE__);
  lockedBy = nullptr;
  record.reset();
}

DWORD ModelRecordCache::operator++() {
  if (refCount == 0xFFFFFFFFu) ThrowXmsg("ModelRecordCache::operator++: Error - runaway referencing");
  return ++refCount;
}

DWORD ModelRecordCache::operator--() {
  if (refCount == 0) {
    DebugString("ModelRecordCache::operator--: Error - underflow referencing", kSourcePath, __LINE__);
    return 0;
  }
  return --refCount;
}

void ModelRecordCache::Lock(const DBFunctionCursor* cursor) {
  if (cursor != nullptr && lockedBy != nullptr && lockedBy != cursor)
    ThrowXfatal("ModelRecordCache::Lock: Error - already locked");
  lockedBy = cursor;
}

void ModelRecordCache::SetRecord(baseModel*& m) {
  if (m == nullptr) {
    record.reset();
    outOfDate = false;
    return;
  }
  const OId own(static_cast<DWORD>(m->objID));
  ::CheckCondition(::Compare(own, oid) != 0, kSourcePath, __LINE__, "::Compare(m->GetOID(), oid) == 0", ::kAssertion, true);
  std::unique_ptr<baseModel> taken(m);
  m = nullptr;
  if (outOfDate && record != nullptr) {
    // Refreshed where the cursors on the entry may still be reading it.
    record->Clone(*taken);
    outOfDate = false;
    return;
  }
  record = std::move(taken);
  outOfDate = false;
}

void ModelRecordCache::DropRecord() {
  if (record == nullptr) return;
  if (refCount == 0) {
    record.reset();
    outOfDate = false;
  } else {
    outOfDate = true;
  }
}

void ModelRecordCache::SetRecord(std::unique_ptr<baseModel> m) {
  baseModel* raw = m.release();
  SetRecord(raw);
}

DBFunctionsData::DBFunctionsData() { DeleteOnRemove(true); }

DBFunctionsData::~DBFunctionsData() { Clear(); }

namespace {

// Identifiers first: names are compared (without case) only between entries of one identifier.
int CompareModelCacheKeys(DWORD idA, const LString& nameA, DWORD idB, const LString& nameB) {
  if (idA != idB) return idA < idB ? -1 : 1;
  const int names = nameA.icompare(nameB);
  return names < 0 ? -1 : names > 0 ? 1 : 0;
}

}  // namespace

signed char DBFunctionsData::Compare(const ModelRecordCache& a, const ModelRecordCache& b) const {
  return static_cast<signed char>(
      CompareModelCacheKeys(a.OID().Number(), a.TableName(), b.OID().Number(), b.TableName()));
}

DWORD DBFunctionsData::Salt(const LString& tableName) {
  DWORD hash = 2166136261u;
  const char* text = tableName.c_str();
  for (unsigned int i = 0, n = tableName.length(); i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    hash = (hash ^ (c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c)) * 16777619u;
  }
  return hash * 0x9E3779B1u;
}

iAVLTreeBase::Node* DBFunctionsData::Find(const LString& tableName, const OId& oid) const {
  if (used == 0) return nullptr;
  const DWORD id = oid.Number();
  const DWORD salt = Salt(tableName);
  const size_t mask = slots.size() - 1;
  // A slot nearer its own home than the search is to its home ends the search.
  for (size_t at = Home(id, salt), distance = 0;; at = (at + 1) & mask, ++distance) {
    const IdentifierSlot& slot = slots[at];
    if (slot.node == nullptr || Distance(at) < distance) return nullptr;
    if (slot.oid == id && slot.salt == salt) {
      __builtin_prefetch(slot.node);  // the caller reads the node next
      if (slot.entry->TableName().icompare(tableName) == 0) return slot.node;
    }
  }
}

void DBFunctionsData::Place(const IdentifierSlot& slot) {
  if (2 * (used + 1) > slots.size()) {
    std::vector<IdentifierSlot> former(slots.empty() ? 64 : 2 * slots.size());
    former.swap(slots);
    used = 0;
    for (const IdentifierSlot& held : former)
      if (held.node != nullptr) Place(held);
  }
  const size_t mask = slots.size() - 1;
  IdentifierSlot placing = slot;
  // The slot goes where the first slot nearer its home stands; that one moves on in its place.
  for (size_t at = Home(slot.oid, slot.salt), distance = 0;; at = (at + 1) & mask, ++distance) {
    if (slots[at].node == nullptr) {
      slots[at] = placing;
      break;
    }
    const size_t theirs = Distance(at);
    if (theirs < distance) {
      std::swap(slots[at], placing);
      distance = theirs;
    }
  }
  ++used;
}

void DBFunctionsData::Unplace(const Node* node, DWORD oid, DWORD salt) {
  if (used == 0) return;
  const size_t mask = slots.size() - 1;
  size_t gap = Home(oid, salt);
  for (size_t distance = 0; slots[gap].node != node; gap = (gap + 1) & mask, ++distance)
    if (slots[gap].node == nullptr || Distance(gap) < distance) return;
  // The slots after it that are not at home move one back.
  for (size_t next = (gap + 1) & mask; slots[next].node != nullptr && Distance(next) > 0; next = (next + 1) & mask) {
    slots[gap] = slots[next];
    gap = next;
  }
  slots[gap] = IdentifierSlot{};
  --used;
}

iAVLTreeBase::Node* DBFunctionsData::Insert(std::unique_ptr<ModelRecordCache> entry) {
  const IdentifierSlot slot{entry->OID().Number(), Salt(entry->TableName()), nullptr, entry.get()};
  Node* node = iAVLTreeRefUniq<ModelRecordCache>::Insert(entry.get());
  entry.release();
  Place(IdentifierSlot{slot.oid, slot.salt, node, slot.entry});
  return node;
}

void DBFunctionsData::DestroyItem(Node* node) {
  if (const ModelRecordCache* entry = At(node)) Unplace(node, entry->OID().Number(), Salt(entry->TableName()));
  iAVLTreeRefUniq<ModelRecordCache>::DestroyItem(node);
}

void DBFunctionsData::RecordChanged(void* cache, const LString& tableName, const OId& oid, bool zap) {
  auto* _obj = static_cast<DBFunctionsData*>(cache);
  KS_REQUIRE(_obj != NULL);
  DBFunctionsData* obj = _obj;
  Node* p = obj->Find(tableName, oid);
  if (p == nullptr) return;
  KS_REQUIRE(!obj->At(p)->Zapped());
  obj->At(p)->DropRecord();
  if (zap) obj->At(p)->SetZapped(true);
}
