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

signed char DBFunctionsData::Compare(const ModelRecordCache& a, const ModelRecordCache& b) const {
  const int names = a.TableName().icompare(b.TableName());
  if (names != 0) return names < 0 ? -1 : 1;
  const DWORD x = a.OID().Number();
  const DWORD y = b.OID().Number();
  return x < y ? -1 : x > y ? 1 : 0;
}

iAVLTreeBase::Node* DBFunctionsData::Find(const LString& tableName, const OId& oid) const {
  const ModelRecordCache key(tableName, oid);
  return iAVLTreeRefUniq<ModelRecordCache>::Find(key);
}

iAVLTreeBase::Node* DBFunctionsData::Insert(std::unique_ptr<ModelRecordCache> entry) {
  Node* node = iAVLTreeRefUniq<ModelRecordCache>::Insert(entry.get());
  entry.release();
  return node;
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
