#include "collect/dbbase/cache_items.h"

#include "collect/array.h"
#include "collect/list.h"
#include "standard/check.h"

#define kSourcePath "source\\collect\\cachedata"

class CacheList::Items : public DynamicValueArray<CacheData> {};
class OIdArray::Items : public List<OId> {};

// ---------------------------------------------------------------------------------------------
// CacheData

CacheData::CacheData(const LString& cacheType, const LString& cacheName) : name(cacheName), type(cacheType) {}

CacheData::CacheData(const CacheData& other)
    : TwoTupleList(other), MemBuffer(), name(other.name), type(other.type) {
  Store(other);
}

CacheData& CacheData::operator=(const CacheData& other) {
  if (this == &other) return *this;
  TwoTupleList::operator=(other);
  Store(other);
  name = other.name;
  type = other.type;
  return *this;
}

CacheData::~CacheData() = default;

// ---------------------------------------------------------------------------------------------
// CacheList

CacheList::CacheList() = default;

CacheList::CacheList(const CacheList& other) { *this = other; }

CacheList& CacheList::operator=(const CacheList& other) {
  if (this == &other) return *this;
  data.reset();
  if (other.data != nullptr) {
    data = std::make_unique<Items>();
    for (DWORD i = 0; i < other.data->Count(); ++i) data->Append((*other.data)[i]);
  }
  return *this;
}

CacheList::~CacheList() = default;

DWORD CacheList::Count() const { return data != nullptr ? data->Count() : 0; }

const CacheData& CacheList::operator[](const unsigned int& i) const {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(i < data->Count());
  return (*data)[i];
}

void CacheList::Append(const CacheData& item) {
  if (data == nullptr) data = std::make_unique<Items>();
  data->Append(item);
}

void CacheList::Clear() { data.reset(); }

// ---------------------------------------------------------------------------------------------
// OIdArray

OIdArray::OIdArray() = default;

OIdArray::OIdArray(const OIdArray& other) { *this = other; }

OIdArray& OIdArray::operator=(const OIdArray& other) {
  if (this == &other) return *this;
  data.reset();
  if (other.data != nullptr) {
    data = std::make_unique<Items>();
    data->Copy(*other.data);
  }
  return *this;
}

OIdArray::~OIdArray() = default;

DWORD OIdArray::Count() const { return data != nullptr ? data->Count() : 0; }

const OId& OIdArray::operator[](unsigned int i) const {
  CheckCondition(!(data != nullptr && i < data->Count()), kSourcePath, __LINE__,
                 "data != NULL && i < size_t(((List<OId>*)data)->Count())", kPreCondition, true);
  return *data->At(data->Index(i));
}

void OIdArray::Append(const OId& id) {
  if (data == nullptr) data = std::make_unique<Items>();
  data->Append(id);
}
