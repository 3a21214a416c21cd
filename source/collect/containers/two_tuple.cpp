#include "collect/containers/two_tuple.h"

#include <mutex>

#include "collect/containers/string_list.h"
#include "collect/containers/string_list_tools.h"
#include "collect/containers/two_tuple_storage.h"
#include "standard/check.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/ini_resource.h"
#include "standard/time_of_day.h"

#define kSourcePath "source\\collect\\twotuple"

namespace {

// The one process-wide lock of the copy-on-write scheme: every change of a reference count and
// every exchange of storage pointers happens under it. Storage is destroyed outside it.
std::mutex& CopyOnWriteLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

// ---- TwoTuple::Data ----

void TwoTuple::Data::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  if (TwoTupleList* list = ListValue()) list->ForceLoadVersion(version);
  // Below the current list form a settings text takes the version that older readers expect.
  if (IniResource* resource = IniResourceValue(); resource != nullptr && DWORD(version) < 11)
    resource->ForceLoadVersion(VersionId(DWORD(version) > 1 ? 2 : 1));
}

// ---- TwoTuple ----

TwoTuple::TwoTuple() : data(std::make_unique<Data>()) {}

TwoTuple::TwoTuple(const TwoTuple& other) : VersionedObject(), data(std::make_unique<Data>()) {
  KS_REQUIRE(other.data != NULL);
  data->name = other.data->name;
  static_cast<Variable&>(*data) = static_cast<const Variable&>(*other.data);
}

TwoTuple& TwoTuple::operator=(const TwoTuple& other) {
  if (this == &other) return *this;
  if (other.data == nullptr) {
    data = std::make_unique<Data>();
    return *this;
  }
  data->name = other.data->name;
  static_cast<Variable&>(*data) = static_cast<const Variable&>(*other.data);
  return *this;
}

TwoTuple::~TwoTuple() = default;

const LString& TwoTuple::Name() const {
  KS_REQUIRE(data != NULL);
  return data->name;
}

LString TwoTuple::TypeName() const {
  KS_REQUIRE(data != NULL);
  return Variable::TypeName(data->Type());
}

DWORD TwoTuple::StoredType() const {
  if (data == nullptr) return 0;
  switch (data->Type()) {
    case 1: return 3;
    case 2: return 5;
    case 3: case 4: case 13: return 10;
    case 5: return 1;
    case 6: return 7;
    case 7: return 8;
    case 8: return 6;
    case 9: return 9;
    default: return 0;
  }
}

int TwoTuple::Compare(const TwoTuple& i) const {
  KS_REQUIRE(i.data != NULL);
  KS_REQUIRE(data != NULL);
  return data->name.icompare(i.data->name);
}

bool TwoTuple::operator==(const TwoTuple& other) const {
  return Compare(other) == 0 && static_cast<const Variable&>(*data) == static_cast<const Variable&>(*other.data);
}

TwoTuple::operator const Variable&() const {
  const Variable* x = data.get();
  KS_REQUIRE(x != NULL);
  return *x;
}

Variable& TwoTuple::Value() {
  KS_REQUIRE(data != NULL);
  return *data;
}

TwoTuple::operator LString() const {
  KS_REQUIRE(data != NULL);
  const TwoTupleList* list = data->ListValue();
  if (list == nullptr) return static_cast<LString>(static_cast<const Variable&>(*data));
  LString text;
  for (DWORD i = 0; i < list->Count(); ++i) {
    const TwoTuple& element = (*list)[i];
    text += element.Name() + "=" + static_cast<LString>(element) + ";";
  }
  return text;
}

void TwoTuple::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  KS_REQUIRE(data != NULL);
  data->ForceLoadVersion(version);
}

// ---- TwoTupleList ----

TwoTupleList::TwoTupleList() : data(new Data) {}

TwoTupleList::TwoTupleList(const TwoTupleList& other) : BaseExample(), VersionedObject(), ttVersion(other.ttVersion) {
  std::lock_guard<std::mutex> hold(CopyOnWriteLock());
  data = other.data;
  ++data->refs;
}

TwoTupleList& TwoTupleList::operator=(const TwoTupleList& other) {
  CopyTwoTupleList(other, *this);
  return *this;
}

TwoTupleList::~TwoTupleList() { Release(); }

// Drops this list's reference; the last list destroys the storage (outside the lock, since
// destroying pairs may release nested lists).
void TwoTupleList::Release() noexcept {
  Data* dying = nullptr;
  {
    std::lock_guard<std::mutex> hold(CopyOnWriteLock());
    if (data == nullptr) return;
    KS_CHECK_AT(kSourcePath, data->refs != 0, kPreCondition);
    if (--data->refs == 0) dying = data;
    data = nullptr;
  }
  delete dying;
}

void TwoTupleList::CopyTwoTupleList(const TwoTupleList& source, TwoTupleList& target) {
  Data* dying = nullptr;
  {
    std::lock_guard<std::mutex> hold(CopyOnWriteLock());
    if (source.data == target.data) return;
    KS_REQUIRE(source.data != NULL);
    KS_REQUIRE(target.data->refs != 0);
    if (--target.data->refs == 0) dying = target.data;
    target.data = source.data;
    ++target.data->refs;
  }
  delete dying;
  target.StorageReplaced(false);
}

void TwoTupleList::WriteOp() {
  KS_REQUIRE(data != NULL);
  Data* shared = nullptr;
  {
    std::lock_guard<std::mutex> hold(CopyOnWriteLock());
    if (data->refs <= 1) return;
    shared = data;
  }
  // Deep copy outside the lock: the shared storage stays alive while this list refers to it.
  auto fresh = std::make_unique<Data>();
  try {
    for (ListBase::Node* node = shared->pairs.First(); node != nullptr; node = ListBase::Next(node))
      fresh->pairs.Append(*shared->pairs.At(node));
  } catch (...) {
    DebugString("TwoTupleList::WriteOp: Unknown Error", kSourcePath, __LINE__);
    throw;
  }
  Data* dying = nullptr;
  {
    std::lock_guard<std::mutex> hold(CopyOnWriteLock());
    if (--shared->refs == 0) dying = shared;  // the others let go meanwhile
    data = fresh.release();
  }
  delete dying;
  StorageReplaced(true);
}

void TwoTupleList::Clear() {
  Release();
  data = new Data;
  StorageReplaced(false);
}

DWORD TwoTupleList::Count() const { return data->pairs.Count(); }

const TwoTuple& TwoTupleList::operator[](const unsigned int& index) const {
  return *data->pairs.At(data->pairs.Index(DWORD(index)));
}

TwoTuple& TwoTupleList::MutablePair(DWORD index) {
  WriteOp();
  return *data->pairs.At(data->pairs.Index(index));
}

const TwoTuple* TwoTupleList::Find(const LString& name) const {
  ListBase::Node* node = data->pairs.Find(name);
  return node != nullptr ? data->pairs.At(node) : nullptr;
}

TwoTupleList& TwoTupleList::operator+=(const TwoTuple& pair) {
  TwoTuple copy(pair);  // the pair may belong to this list's storage
  WriteOp();
  data->pairs.RemoveKey(copy.Name());
  data->pairs.Append(copy);
  return *this;
}

TwoTupleList& TwoTupleList::operator+=(const TwoTupleList& other) {
  TwoTupleList source(other);  // holds the other's pairs even when it is this list
  for (DWORD i = 0; i < source.Count(); ++i) *this += source[i];
  return *this;
}

TwoTupleList& TwoTupleList::operator-=(const LString& name) {
  WriteOp();
  data->pairs.RemoveKey(name);
  return *this;
}

void TwoTupleList::AddOrAssign(const TwoTuple& pair) {
  TwoTuple copy(pair);
  WriteOp();
  data->pairs.AddOrAssign(copy);
}

bool TwoTupleList::operator==(const TwoTupleList& other) const {
  if (Count() != other.Count()) return false;
  ListBase::Node* mine = data->pairs.First();
  ListBase::Node* theirs = other.data->pairs.First();
  for (; mine != nullptr; mine = ListBase::Next(mine), theirs = ListBase::Next(theirs))
    if (*data->pairs.At(mine) != *other.data->pairs.At(theirs)) return false;
  return true;
}

DWORD TwoTupleList::SharedCount() const {
  std::lock_guard<std::mutex> hold(CopyOnWriteLock());
  return data->refs;
}

void TwoTupleList::Shuffle(TwoTupleList& ret) {
  if (ret.Count() < 2) return;
  StringList shuffledKeys;
  for (DWORD i = 0; i < ret.Count(); ++i) shuffledKeys.Append(ret[i].Name());
  ShuffleStringList(shuffledKeys);
  KS_ASSERT(shuffledKeys.Count() == ret.Count());
  TwoTupleList shuffled;
  for (DWORD i = 0; i < shuffledKeys.Count(); ++i) {
    const TwoTuple* tuple = ret.Find(shuffledKeys[i]);
    KS_ASSERT(tuple != NULL);
    shuffled += *tuple;
  }
  ret = shuffled;
}

void TwoTupleList::ForceLoadVersion(const VersionId& version) {
  WriteOp();
  loadVersion = version;
  for (ListBase::Node* node = data->pairs.First(); node != nullptr; node = ListBase::Next(node))
    data->pairs.At(node)->ForceLoadVersion(version);
}

void TwoTupleList::LoadExample() {
  WriteOp();
  *this += TwoTuple("String", LString("StringValue"));
  *this += TwoTuple("Boolean", true);
  *this += TwoTuple("DWord", DWORD(100));
  *this += TwoTuple("LargeInt", LONG(100));
  *this += TwoTuple("Float", 100.0);
  *this += TwoTuple("Date", Date::Now());
  *this += TwoTuple("Time", Time::Now());
  *this += TwoTuple("DateTime", DateTime::Now());
  *this += TwoTuple("OId", OId(DWORD(100)));
  *this += TwoTuple("IniResource", TwoTupleList(*this));
  char bytes[25];
  for (int i = 0; i < 25; ++i) bytes[i] = static_cast<char>(i * 14 % 256);
  *this += TwoTuple("IniResource", IniResource(bytes, sizeof bytes));
  StringList strings;
  for (char digit = '0'; digit <= '4'; ++digit) strings.Append(LString("String") + digit);
  *this += TwoTuple("StringList", strings);
}

std::unique_ptr<BaseExample> TwoTupleList::CreateAnInstance() { return std::make_unique<TwoTupleList>(); }

namespace {
const BaseExample::Registration twoTupleListExample("TwoTupleList", &TwoTupleList::CreateAnInstance);
}  // namespace
