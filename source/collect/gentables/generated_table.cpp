#include "collect/gentables/generated_table.h"

#include <cstring>
#include <string>
#include <typeinfo>

#include "collect/database/base_db.h"
#include "collect/database/database.h"
#include "collect/database/table_creator.h"
#include "collect/gentables/generated_blob_content.h"
#include "collect/gentables/generated_record.h"
#include "standard/check.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\gentables\\generated_table"

namespace {

// The member type the database core expects of a field of that kind.
const std::type_info& MemberTypeOf(ModelFieldKind kind) {
  switch (kind) {
    case ModelFieldKind::Text: return typeid(char*);
    case ModelFieldKind::Identifier:
    case ModelFieldKind::LargeInt: return typeid(LONG);
    case ModelFieldKind::DWord:
    case ModelFieldKind::Time:
    case ModelFieldKind::Date: return typeid(DWORD);
    case ModelFieldKind::SmallInt: return typeid(short);
    case ModelFieldKind::Word: return typeid(WORD);
    case ModelFieldKind::Float: return typeid(double);
    case ModelFieldKind::Boolean: return typeid(bool);
    case ModelFieldKind::TimeStamp: return typeid(QWord);
    case ModelFieldKind::Blob: return typeid(BlobData);
  }
  return typeid(void);
}

void* MemberOf(const ModelFieldSpec& field, WORD number, const ModelRecordParts& record) {
  if (number == 0) return record.objectId;
  if (field.kind == ModelFieldKind::Blob) return &record.blobs[field.place];
  return record.block + field.place;
}

template <class T>
void StoreDefault(unsigned char* place, T value) {
  std::memcpy(place, &value, sizeof value);
}

void ApplyDefault(const ModelFieldSpec& field, unsigned char* place) {
  const double number = field.defaultNumber;
  switch (field.kind) {
    case ModelFieldKind::Text: SetModelRecordText(reinterpret_cast<char*>(place), field.width, field.defaultText); break;
    case ModelFieldKind::Identifier:
    case ModelFieldKind::LargeInt: StoreDefault(place, static_cast<LONG>(number)); break;
    case ModelFieldKind::DWord:
    case ModelFieldKind::Time:
    case ModelFieldKind::Date: StoreDefault(place, static_cast<DWORD>(number)); break;
    case ModelFieldKind::SmallInt: StoreDefault(place, static_cast<short>(number)); break;
    case ModelFieldKind::Word: StoreDefault(place, static_cast<WORD>(number)); break;
    case ModelFieldKind::Float: StoreDefault(place, number); break;
    case ModelFieldKind::Boolean: StoreDefault(place, number != 0); break;
    case ModelFieldKind::TimeStamp: StoreDefault(place, static_cast<QWord>(number)); break;
    case ModelFieldKind::Blob: break;
  }
}

baseKey::keyFieldType KeyTypeOf(ModelFieldKind kind) {
  switch (kind) {
    case ModelFieldKind::Text: return baseKey::kfString;
    case ModelFieldKind::Identifier: return baseKey::kfOId;
    case ModelFieldKind::LargeInt: return baseKey::kfLong;
    case ModelFieldKind::DWord: return baseKey::kfULong;
    case ModelFieldKind::SmallInt: return baseKey::kfShort;
    case ModelFieldKind::Word: return baseKey::kfUShort;
    case ModelFieldKind::Float: return baseKey::kfDouble;
    case ModelFieldKind::Boolean: return baseKey::kfBool;
    case ModelFieldKind::TimeStamp: return baseKey::kfDateTime;
    case ModelFieldKind::Time: return baseKey::kfTime;
    case ModelFieldKind::Date: return baseKey::kfDate;
    case ModelFieldKind::Blob: break;
  }
  return baseKey::kfUnspecified;
}

DWORD KeyValueSize(baseKey::keyFieldType type) {
  switch (type) {
    case baseKey::kfDouble: return 8;
    case baseKey::kfShort:
    case baseKey::kfUShort: return 2;
    case baseKey::kfLong:
    case baseKey::kfULong: return 4;
    case baseKey::kfBool: return 1;
    default: return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The process-wide indexes

int TakeModelIndex(std::atomic<int>& slot, unsigned (*next)()) {
  int index = slot.load(std::memory_order_acquire);
  if (index != -1) return index;
  const int fresh = static_cast<int>(next());
  // The first store wins; a thread that lost keeps the winner's index (its own stays unused).
  if (slot.compare_exchange_strong(index, fresh, std::memory_order_acq_rel)) return fresh;
  return index;
}

WORD& ModelCursorNumber(const ModelTableSpec& tableSpec, std::atomic<int>& cursorIndex) {
  return tableSpec.database().GetCursorIndex(static_cast<unsigned>(TakeModelIndex(cursorIndex, &Database::NewCursorIndex)));
}

// ---------------------------------------------------------------------------------------------
// The per-table functions

void DeclareModelTable(const ModelTableSpec& tableSpec) {
  Database& db = tableSpec.database();
  unsigned short& slot =
      db.GetTableIndex(static_cast<unsigned>(TakeModelIndex(*tableSpec.tableIndex, &Database::NewTableIndex)));
  if (slot != 0) return;
  const std::unique_ptr<baseModel> prototype(tableSpec.newRecord());
  unsigned short number = DB_INIT_MAGIC_NUM;
  {
    TableCreator creator(db, tableSpec.storedName, tableSpec.className, tableSpec.objectSize, prototype.get(), number);
    const ModelRecordParts parts = tableSpec.parts(*prototype);
    for (WORD i = 0; i < tableSpec.fieldCount; ++i) {
      const ModelFieldSpec& field = tableSpec.fields[i];
      creator.BindField(field.name, MemberTypeOf(field.kind), field.width, MemberOf(field, i, parts));
    }
  }
  tableSpec.defineCursors();
  slot = number;
}

void DefineModelCursors(const ModelTableSpec& tableSpec) {
  cursorDefiner cursors(tableSpec.database(), tableSpec.className, tableSpec.declare);
  for (WORD i = 0; i < tableSpec.indexCount; ++i)
    cursors.Add(tableSpec.indexes[i].cursorName, tableSpec.indexes[i].createCursor, tableSpec.indexes[i].createKey);
}

baseDB* ModelTableDB(const ModelTableSpec& tableSpec) {
  tableSpec.declare();
  Database& db = tableSpec.database();
  const unsigned short tdata = db.GetTableIndex(static_cast<unsigned>(tableSpec.tableIndex->load()));
  CheckCondition(tdata == 0, tableSpec.sourcePath, __LINE__, "tdata != 0", kPreCondition, true);
  baseDB* table = db.FindDB_FromTableNum(tdata);
  CheckCondition(table == nullptr, tableSpec.sourcePath, __LINE__, "db != NULL", kPreCondition, true);
  return table;
}

LString ModelFieldString(const ModelTableSpec& tableSpec, baseModel& record, const LString& name,
                         const VariantList* arguments) {
  baseDB* table = ModelTableDB(tableSpec);
  LString text;
  if (table->GetFieldString(name, &record, text)) return text;
  return table->GetVirtualFieldString(name, arguments, record);
}

baseCursor* ModelVirtualBaseCursor(const ModelTableSpec& tableSpec, baseModel& record, const LString& name) {
  return ModelTableDB(tableSpec)->GetVirtualBaseCursor(name, record);
}

std::unique_ptr<baseCursor> ModelObjectCursor(const ModelTableSpec& tableSpec, const OId& id) {
  std::unique_ptr<baseCursor> cursor(tableSpec.indexes[0].createCursor());
  static_cast<const baseCursor&>(*cursor).SetTo(id);
  return cursor;
}

std::unique_ptr<VirtualCursor> CreateModelVirtualCursor(const ModelTableSpec& tableSpec, const baseKey& key, WORD& slot) {
  return ModelTableDB(tableSpec)->CreateCursor(tableSpec.declare, tableSpec.newEntity, slot, key);
}

// ---------------------------------------------------------------------------------------------
// Records

void ClearModelRecord(const ModelTableSpec& tableSpec, const ModelRecordParts& record) {
  std::memset(record.block, 0, record.blockSize);
  *record.objectId = 0;
  for (WORD i = 1; i < tableSpec.fieldCount; ++i) {
    const ModelFieldSpec& field = tableSpec.fields[i];
    if (field.hasDefault && field.kind != ModelFieldKind::Blob) ApplyDefault(field, record.block + field.place);
  }
  for (size_t i = 0; i < record.blobCount; ++i) record.blobs[i].Init(tableSpec.blobFields[i], 0);
}

void AssignModelRecord(const ModelRecordParts& target, const ModelRecordParts& source) {
  for (size_t i = 0; i < target.blobCount; ++i) target.blobs[i].NullOut();
  std::memcpy(target.block, source.block, target.blockSize);
  *target.objectId = *source.objectId;
  // Each blob is bound to the source's stored blob, with a private copy of loaded content.
  for (size_t i = 0; i < target.blobCount; ++i) target.blobs[i] = source.blobs[i];
}

LString ModelRecordText(const char* field, size_t width) {
  return LString(field, 0, static_cast<unsigned int>(strnlen(field, width)));
}

void SetModelRecordText(char* field, size_t width, const LString& text) {
  CopyString(field, text.c_str(), static_cast<unsigned int>(width));
  // The bytes after the text are cleared too, so that a record holds nothing of an older text.
  const size_t used = strnlen(field, width);
  if (used + 1 < width) std::memset(field + used + 1, 0, width - used - 1);
}

// ---------------------------------------------------------------------------------------------
// Blobs

bool HasModelBlob(const BlobData& blob) { return blob.Loaded() || blob.Address() != 0; }

void LoadModelBlob(const ModelTableSpec& tableSpec, const baseModel& record, BlobData& blob) {
  if (blob.Loaded() || blob.Address() == 0 || record.objID == 0) return;
  const std::unique_ptr<baseCursor> cursor = ModelObjectCursor(tableSpec, OId(record.objID));
  CheckCondition(!cursor->Valid(), tableSpec.sourcePath, __LINE__, "cursor.Valid()", kPreCondition, true);
  cursor->GetBlob(blob);
}

bool PutModelBlobBytes(const BlobData& blob, XDRInOutStream& stream) {
  if (!blob.Loaded()) return false;
  const Blob& bytes = blob.BlobPointer();
  // A stored blob without bytes (a damaged file) decodes as an empty content, not a failure.
  if (bytes.Data() == nullptr || bytes.Size() == 0) return false;
  stream.Put(bytes.Data(), bytes.Size());
  return true;
}

const Blob& ModelBlobBytes(const ModelTableSpec& tableSpec, const baseModel& record, BlobData& blob) {
  LoadModelBlob(tableSpec, record, blob);
  if (blob.Loaded()) return blob.BlobPointer();
  // Nothing to read: an empty blob installed here would count as loaded content, and on a
  // record still bound to a stored blob as a change that the next write stores over it.
  static const Blob nothingStored;
  return nothingStored;
}

void SetModelBlobBytes(BlobData& blob, const Blob& bytes) { blob.Replace(bytes); }

LString ModelBlobText(const ModelTableSpec& tableSpec, const baseModel& record, BlobData& blob, const char* member) {
  if (!blob.Loaded()) {
    CheckCondition(record.objID == 0, tableSpec.sourcePath, __LINE__, "::Valid(ObjectId())", kAssertion, true);
    const std::string addressCheck = std::string(member) + ".Address() != NULL";
    CheckCondition(blob.Address() == 0, tableSpec.sourcePath, __LINE__, addressCheck.c_str(), kAssertion, true);
    LoadModelBlob(tableSpec, record, blob);
    if (!blob.Loaded()) blob.Empty();
  }
  const Blob& bytes = blob.BlobPointer();
  if (bytes.Size() == 0) return LString();
  // Read within the stored size: a blob from a damaged or foreign file may lack its zero byte.
  const char* text = reinterpret_cast<const char*>(bytes.Data());
  return LString(text, 0, static_cast<unsigned int>(strnlen(text, bytes.Size())));
}

void SetModelBlobText(BlobData& blob, const LString& text) {
  Blob bytes;
  bytes.Set(text.c_str(), static_cast<DWORD>(text.length() + 1));
  blob.Replace(bytes);
}

// ---------------------------------------------------------------------------------------------
// Keys

void LayoutModelKey(baseKey& key, const ModelTableSpec& tableSpec, unsigned index, void* const* values) {
  const ModelIndexSpec& layout = tableSpec.indexes[index];
  key.NumFields(layout.keyCount);
  for (WORD i = 0; i < layout.keyCount; ++i) {
    const WORD number = layout.keyFields[i];
    const baseKey::keyFieldType type = KeyTypeOf(tableSpec.fields[number].kind);
    key.FieldNum(i, number);
    key.FieldPtr(i, values[i]);
    key.FieldType(i, type);
    key.FieldSize(i, type >= baseKey::kfString ? TemplateField::Size(type) : KeyValueSize(type));
  }
}

// ---------------------------------------------------------------------------------------------
// Cursors

ModelCursorBase::ModelCursorBase(const ModelTableSpec& table, unsigned index) : baseCursor(table.newTypeAccess()) {
  const std::unique_ptr<baseKey> key(table.indexes[index].createKey());
  AssignCursor(CreateModelVirtualCursor(table, *key, table.indexes[index].cursorNumber()));
  StdSetup();
}

ModelCursorBase::ModelCursorBase(const ModelTableSpec& table, const VirtualCursor& c)
    : baseCursor(table.newTypeAccess(), c) {
  StdSetup();
}

ModelCursorBase::ModelCursorBase(const ModelTableSpec& table, const ModelCursorBase& c)
    : baseCursor(table.newTypeAccess()) {
  AssignFrom(c);
}

ModelCursorBase::ModelCursorBase(const ModelTableSpec& table, const baseCursor& c, bool) : baseCursor(c) {
  acc = table.newTypeAccess();
  StdSetup();
}

ModelCursorBase::~ModelCursorBase() = default;

void ModelCursorBase::AssignFrom(const ModelCursorBase& c) {
  if (c.vcursor != nullptr) AssignCursor(*c.vcursor);
  StdSetup();
  baseCursor::operator=(c);
  MoveSetup(c);
}

void ModelCursorBase::FindOrInvalidate(const baseKey& key) {
  if (!Find(key, EQ)) InValid();
}

// ---------------------------------------------------------------------------------------------
// The type buffer

ModelTypeBuffer::~ModelTypeBuffer() = default;

std::unique_ptr<baseTypeBuffer> ModelTypeBuffer::Clone() const { return tableSpec.newTypeAccess(); }

std::unique_ptr<baseModel> ModelTypeBuffer::NewBuffer() const {
  return std::unique_ptr<baseModel>(tableSpec.newEntity(tableSpec.objectSize));
}

LString ModelTypeBuffer::GetStringFromFieldName(const baseModel& record, const LString& name,
                                                const VariantList& variants) const {
  return ModelFieldString(tableSpec, const_cast<baseModel&>(record), name, &variants);
}

LString ModelTypeBuffer::GetStringFromFieldName(const baseModel& record, const LString& name) const {
  return ModelFieldString(tableSpec, const_cast<baseModel&>(record), name, nullptr);
}

std::unique_ptr<baseCursor> ModelTypeBuffer::GetCursorFromFieldName(const baseModel& record,
                                                                    const LString& name) const {
  return std::unique_ptr<baseCursor>(ModelVirtualBaseCursor(tableSpec, const_cast<baseModel&>(record), name));
}

void ModelTypeBuffer::Assign(baseModel& record, const baseModel& source) const { record.Clone(source); }

OId ModelTypeBuffer::GetOId(const baseModel& record) const { return OId(record.objID); }

iCursorOwner* ModelTypeBuffer::GetTable() const { return ModelTableDB(tableSpec); }

std::unique_ptr<VirtualCursor> ModelTypeBuffer::CreateVirtualCursor(const baseKey& key, WORD cursorNumber) const {
  // The cursor class of the index the key describes keeps the number; a key of no generated
  // index uses the number given.
  for (WORD i = 0; i < tableSpec.indexCount; ++i) {
    const ModelIndexSpec& index = tableSpec.indexes[i];
    bool same = key.NumFields() == index.keyCount;
    for (WORD f = 0; same && f < index.keyCount; ++f) same = key.FieldNum(f) == index.keyFields[f];
    if (same) return CreateModelVirtualCursor(tableSpec, key, index.cursorNumber());
  }
  return CreateModelVirtualCursor(tableSpec, key, cursorNumber);
}

// ---------------------------------------------------------------------------------------------
// Registration

void RegisterModelTables(const ModelTableSpec* const* tables, size_t count) {
  for (size_t i = 0; i < count; ++i) baseTypeBuffer::Add(tables[i]->className, tables[i]->newTypeAccess);
}

void UnregisterModelTables(const ModelTableSpec* const* tables, size_t count) {
  for (size_t i = count; i-- > 0;) baseTypeBuffer::Remove(tables[i]->className);
}
