#include "collect/dbbase/record_model.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/containers/variable.h"
#include "standard/check.h"
#include "standard/mem_buffer.h"
#include "system/class_init.h"

#define kSourcePath "source\\collect\\basemodel"

namespace {

constexpr char kBaseModelName[] = "baseModel";
void RegisterBaseModel() { DataClass<baseModel>::Register(kBaseModelName); }
baseClassInit g_baseModel(RegisterBaseModel, DataClass<baseModel>::Unregister, 1050, kSourcePath, __LINE__);

}  // namespace

// ---------------------------------------------------------------------------------------------
// baseModel

baseModel::~baseModel() = default;

void baseModel::Clone(const Cloner& other) { objID = dynamic_cast<const baseModel&>(other).objID; }

// The number alone, as one signed 32-bit item ("objID" in named mode); no version, no group: a
// record class streams its own fields around it.
void baseModel::_Streamer(InStream* inStream, OutStream* outStream, baseModel& model) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamMember(inStream, outStream, "objID", model.objID);
}

baseModel& baseModel::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

const baseModel& baseModel::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

const DataDefinition& baseModel::MyDataDefinition() { return DataClass<baseModel>::Definition(); }

std::unique_ptr<NamedDefinition> baseModel::Creator() { return DataClass<baseModel>::Creator(); }

void baseModel::Describe(DataDefinition& definition) { MemberTable<baseModel>(definition).Member<&baseModel::objID>("objID"); }

// ---------------------------------------------------------------------------------------------
// Blob

Blob::Blob(const Blob* other) {
  if (other != nullptr && other->size != 0) Set(other->data.get(), other->size);
}

Blob::~Blob() = default;

void Blob::Set(const char* bytes, DWORD length) { Set(reinterpret_cast<const unsigned char*>(bytes), length); }

void Blob::Set(const unsigned char* bytes, DWORD length) {
  Alloc(*this, length);
  if (length != 0) std::memcpy(data.get(), bytes, length);
}

void Blob::Set(const MemBuffer& buffer) {
  const DWORD length = buffer.Len();
  Alloc(*this, length);
  if (length != 0) buffer.Peek(data.get(), length);
}

void Blob::Alloc(Blob& blob, DWORD length) {
  blob.data.reset();
  blob.size = 0;
  if (length == 0) return;
  blob.data = std::make_unique<unsigned char[]>(length);
  blob.size = length;
}

void Blob::Resize(Blob& blob, DWORD length) {
  if (length == 0) {
    Alloc(blob, 0);
    return;
  }
  auto bytes = std::make_unique<unsigned char[]>(length);
  if (blob.size != 0) std::memcpy(bytes.get(), blob.data.get(), std::min(blob.size, length));
  blob.data = std::move(bytes);
  blob.size = length;
}

void Blob::Replace(Blob& target, const Blob& source) {
  if (&target == &source) return;
  Resize(target, source.size);
  if (source.size != 0) std::memcpy(target.data.get(), source.data.get(), source.size);
}

// ---------------------------------------------------------------------------------------------
// BlobData

BlobData::BlobData(const BlobData& other) { *this = other; }

BlobData& BlobData::operator=(const BlobData& other) {
  if (this == &other) return *this;
  NullOut();
  Init(other.fieldNumber, other.address);
  if (other.Loaded()) Replace(*other.blob);
  return *this;
}

BlobData::~BlobData() = default;

const Blob& BlobData::BlobPointer() const {
  KS_REQUIRE(Loaded());
  return *blob;
}

Blob& BlobData::BlobPointer() {
  KS_REQUIRE(Loaded());
  return *blob;
}

void BlobData::Init(WORD field, DWORD storedAddress) {
  fieldNumber = field;
  address = storedAddress;
  blob.reset();
  changed = false;
}

void BlobData::NullOut() { Init(0, 0); }

void BlobData::Replace(const Blob& bytes) {
  blob = std::make_unique<Blob>(&bytes);
  changed = true;
}

void BlobData::Empty() {
  blob = std::make_unique<Blob>();
  changed = address != 0;
}

void BlobData::Empty() const {
  CheckCondition(Address() != 0, kSourcePath, __LINE__, "Address() == NULL", kPreCondition, true);
  blob = std::make_unique<Blob>();
  changed = false;
}
