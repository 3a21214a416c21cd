#include "collect/tablefile/model_record_cache.h"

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
  record.reset();
  if (m == nullptr) return;
  const OId own(static_cast<DWORD>(m->objID));
  ::CheckCondition(::Compare(own, oid) != 0, kSourcePath, __LINE__, "::Compare(m->GetOID(), oid) == 0", ::kAssertion, true);
  record.reset(m);
  m = nullptr;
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

iAVLTreeBase::Node* DBFunctionsData::Find(const LString& tableName, const OId& oid) const {
  const auto [from, to] = byIdentifier.equal_range(oid.Number());
  for (auto at = from; at != to; ++at)
    if (At(at->second)->TableName().icompare(tableName) == 0) return at->second;
  return nullptr;
}

iAVLTreeBase::Node* DBFunctionsData::Insert(std::unique_ptr<ModelRecordCache> entry) {
  const DWORD id = entry->OID().Number();
  Node* node = iAVLTreeRefUniq<ModelRecordCache>::Insert(entry.get());
  entry.release();
  byIdentifier.emplace(id, node);
  return node;
}

void DBFunctionsData::DestroyItem(Node* node) {
  if (const ModelRecordCache* entry = At(node)) {
    const auto [from, to] = byIdentifier.equal_range(entry->OID().Number());
    for (auto at = from; at != to; ++at) {
      if (at->second == node) {
        byIdentifier.erase(at);
        break;
      }
    }
  }
  iAVLTreeRefUniq<ModelRecordCache>::DestroyItem(node);
}

void DBFunctionsData::RecordChanged(void* cache, const LString& tableName, const OId& oid, bool zap) {
  auto* _obj = static_cast<DBFunctionsData*>(cache);
  KS_REQUIRE(_obj != NULL);
  DBFunctionsData* obj = _obj;
  Node* p = obj->Find(tableName, oid);
  if (p == nullptr) return;
  KS_REQUIRE(!obj->At(p)->Zapped());
  baseModel* none = nullptr;
  obj->At(p)->SetRecord(none);
  if (zap) obj->At(p)->SetZapped(true);
}
