#include "collect/containers/two_tuple.h"

#include <atomic>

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

// Copy-on-write: the storage's count of sharing lists changes atomically. A list whose count
// reads 1 is the only one that refers to its storage, and only a list that refers to a storage
// can copy it, so that answer stays true until this list shares it again.
TwoTupleList::TwoTupleList(const TwoTupleList& other) : BaseExample(), VersionedObject(), ttVersion(other.ttVersion) {
  data = other.data;
  data->refs.fetch_add(1, std::memory_order_relaxed);
}

TwoTupleList& TwoTupleList::operator=(const TwoTupleList& other) {
  CopyTwoTupleList(other, *this);
  return *this;
}

TwoTupleList::~TwoTupleList() { Release(); }

namespace {

// Drops one list's reference; the last one destroys the storage and its pairs.
void DropStorage(TwoTupleList::Data* storage) noexcept {
  const DWORD before = storage->refs.fetch_sub(1, std::memory_order_acq_rel);
  KS_CHECK_AT(kSourcePath, before != 0, kPreCondition);
  if (before == 1) delete storage;
}

}  // namespace

void TwoTupleList::Release() noexcept {
  if (data == nullptr) return;
  Data* dropped = data;
  data = nullptr;
  DropStorage(dropped);
}

void TwoTupleList::CopyTwoTupleList(const TwoTupleList& source, TwoTupleList& target) {
  if (source.data == target.data) return;
  KS_REQUIRE(source.data != NULL);
  KS_REQUIRE(target.data->refs.load(std::memory_order_relaxed) != 0);
  source.data->refs.fetch_add(1, std::memory_order_relaxed);
  Data* dropped = target.data;
  target.data = source.data;
  DropStorage(dropped);
  target.StorageReplaced(false);
}

void TwoTupleList::WriteOp() {
  KS_REQUIRE(data != NULL);
  if (data->refs.load(std::memory_order_acquire) <= 1) return;
  Data* shared = data;
  // The deep copy: the shared storage stays alive while this list refers to it. The names
  // get characters of their own: the shared pairs' names are then only read, so lists copied
  // and changed on several threads do not pass the shared names' counts between them.
  auto fresh = std::make_unique<Data>();
  try {
    for (ListBase::Node* node = shared->pairs.First(); node != nullptr; node = ListBase::Next(node)) {
      const TwoTuple& pair = *shared->pairs.At(node);
      auto own = std::make_unique<TwoTuple>();
      own->Record()->name = LString(pair.Name().c_str(), 0, pair.Name().length());
      static_cast<Variable&>(*own->Record()) = static_cast<const Variable&>(pair);
      if (fresh->pairs._Data_Append(own.get()) != nullptr) own.release();
    }
  } catch (...) {
    DebugString("TwoTupleList::WriteOp: Unknown Error", kSourcePath, __LINE__);
    throw;
  }
  data = fresh.release();
  DropStorage(shared);  // the others may have let go meanwhile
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

DWORD TwoTupleList::SharedCount() const { return data->refs.load(std::memory_order_acquire); }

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
