// The record, key and cursor templates under the generated tables.
//
// `ModelRecord<Fields, Blobs>` is a record buffer: `baseModel` (the object's own bookkeeping
// and the identifier `objID`), the table's fields as the plain struct `Fields` (its members are
// the fields' data members, named as the generated code names them), then one `BlobData` per
// blob field. Clearing and copying touch the field block, the identifier and the blob slots
// only, never the object's bookkeeping. A copy holds its own copy of every loaded blob, marked
// changed, and is bound to the source's stored blobs otherwise.
//
// `LayoutModelKey` lays a generated key out over its members from the index description;
// `ModelCursor` is every member of a generated cursor class.
//
// Records, keys and cursors belong to one thread. Typed access on a cursor on no record is the
// base cursor's fatal check "Valid()".
#pragma once

#include <array>
#include <cstring>
#include <memory>

#include "collect/gentables/generated_table.h"

template <class Fields, size_t BlobCount>
class ModelRecord : public baseModel, public Fields {
 public:
  static ModelRecordParts PartsOf(baseModel& record) { return static_cast<ModelRecord&>(record).Parts(); }

 protected:
  // A cleared record with the table's defaults and its blobs bound to their fields.
  explicit ModelRecord(const ModelTableSpec& tableSpec) : baseModel(), Fields() { ClearModelRecord(tableSpec, Parts()); }
  // Only the bases and empty blobs: the derived copy constructor assigns.
  ModelRecord(const ModelRecord&) : baseModel(), Fields() {}
  ~ModelRecord() override = default;

  void AssignRecord(const ModelRecord& other) {
    if (this != &other) AssignModelRecord(Parts(), const_cast<ModelRecord&>(other).Parts());
  }
  ModelRecordParts Parts() {
    return {&objID, reinterpret_cast<unsigned char*>(static_cast<Fields*>(this)), sizeof(Fields), blobSlots.data(),
            BlobCount};
  }

  mutable std::array<BlobData, BlobCount> blobSlots;
};

// Blob accessors: `Has`, and reading (from the stored blob through the table's object cursor
// when not loaded) and writing in the field's content form.
bool HasModelBlob(const BlobData& blob);
// Loads the stored blob when the record is stored and the blob is not loaded yet.
void LoadModelBlob(const ModelTableSpec& tableSpec, const baseModel& record, BlobData& blob);
// The bytes of a field that names no content class: an empty `Blob` when nothing is stored or
// the record has no identifier, the record left as it was (nothing loaded, nothing changed).
const Blob& ModelBlobBytes(const ModelTableSpec& tableSpec, const baseModel& record, BlobData& blob);
void SetModelBlobBytes(BlobData& blob, const Blob& bytes);
// A text blob: the text up to its zero byte, read within the stored size.
LString ModelBlobText(const ModelTableSpec& tableSpec, const baseModel& record, BlobData& blob, const char* member);
void SetModelBlobText(BlobData& blob, const LString& text);

// Fills a generated key's layout: field numbers, types and sizes from the table's index
// `index`, the value addresses given in key order. The key uses no field yet.
void LayoutModelKey(baseKey& key, const ModelTableSpec& tableSpec, unsigned index, void* const* values);

// What every cursor class does, out of line: the cursor walks index `index` of the table.
class ModelCursorBase : public baseCursor {
 protected:
  // Every record of the table in index order.
  ModelCursorBase(const ModelTableSpec& table, unsigned index);
  ModelCursorBase(const ModelTableSpec& table, const VirtualCursor& c);
  // The same index, restriction and position as `c`.
  ModelCursorBase(const ModelTableSpec& table, const ModelCursorBase& c);
  // Of the table, over no index yet: the caller assigns a virtual cursor.
  ModelCursorBase(const ModelTableSpec& table, const baseCursor& c, bool);
  ~ModelCursorBase() override;

  void AssignFrom(const ModelCursorBase& c);
  // Positions on the first record that matches the key's used fields; invalid when none does.
  void FindOrInvalidate(const baseKey& key);
};

// `Table` is the table's description, `Index` the position of the cursor's index in it, `Id`
// the table's identifier class. The entity class needs to be complete only where the members
// are used.
template <class Entity, class Id, class Key, class Self, const ModelTableSpec& Table, unsigned Index>
class ModelCursor : public ModelCursorBase {
 public:
  using EntityType = Entity;
  using KeyType = Key;

  ModelCursor() : ModelCursorBase(Table, Index) {}
  // Standing on `c`'s record.
  explicit ModelCursor(const baseCursor& c) : ModelCursorBase(Table, Index) { SetTo(c); }
  explicit ModelCursor(const VirtualCursor& c) : ModelCursorBase(Table, c) {}
  ModelCursor(const ModelCursor& c) : ModelCursorBase(Table, c) {}
  explicit ModelCursor(const Key& k) : ModelCursorBase(Table, Index) { FindOrInvalidate(k); }
  ~ModelCursor() override = default;

  void operator=(const ModelCursor& c) const {
    b_record = nullptr;
    const_cast<ModelCursor&>(*this).AssignFrom(c);
  }
  // The identifier of the current record.
  operator const Id() const { return Id(Keep(static_cast<const Entity&>(Buffer())).objID); }
  Entity& operator()() {
    Get();
    return Keep(static_cast<Entity&>(Buffer()));
  }
  const Entity& operator()() const {
    Get();
    return Keep(static_cast<const Entity&>(Buffer()));
  }
  Entity& operator*() { return operator()(); }
  const Entity& operator*() const { return operator()(); }
  Entity* operator->() { return &operator()(); }
  const Entity* operator->() const { return &operator()(); }
  bool Insert(const Entity& item) { return InsertBaseModel(item); }

  static WORD& GetNx() { return ModelCursorNumber(Table, cursorIndex); }
  static baseCursor* Create() { return new Self(); }
  static baseKey* CreateKey() { return new Key(); }
  // A plain new into the base's pointer: std::make_unique<Self> would instantiate a
  // std::unique_ptr of every cursor class, which over the hundreds of generated cursors cost
  // more compile time than all the rest of the generated tables (so do the generated keys).
  std::unique_ptr<baseCursor> Clone() const override {
    return std::unique_ptr<baseCursor>(new Self(static_cast<const Self&>(*this)));
  }

 protected:
  ModelCursor(const baseCursor& c, bool) : ModelCursorBase(Table, c, true) {}

 private:
  template <class R>
  R& Keep(R& record) const {
    b_record = const_cast<Entity*>(&record);
    return record;
  }

  static inline std::atomic<int> cursorIndex{-1};
  mutable Entity* b_record = nullptr;  // the record last handed out
};

// The class-init priority at which the generated files register their tables' type access.
inline constexpr unsigned int kModelTablesPriority = 19000;

// The per-table functions under their other spellings: `DeclareTable<T>` and its kin, and
// `Bind<T>Table`, `Find<T>Table` and their kin, all forwarding to the record class's statics.
#define KS_MODEL_TABLE_FUNCTIONS(T)                                                                      \
  inline std::unique_ptr<::baseTypeBuffer> CreateTypeAccess##T() { return T##Data::CreateTypeAccess(); } \
  inline ::baseModel* CreateTypeBuffer##T(unsigned int& size) { return T##Data::CreateTypeBuffer(size); } \
  inline void DeclareTable##T() { T##Data::DeclareTable(); }                                             \
  inline void DefineCursors##T() { T##Data::DeclareCursors(); }                                          \
  inline ::baseDB* GetTable##T() { return T##Data::TableDB(); }                                          \
  inline ::LString GetFieldString##T(::baseModel& record, const ::LString& name, const ::VariantList& args) { \
    return T##Data::FieldString(record, name, args);                                                     \
  }                                                                                                      \
  inline ::LString GetFieldString##T(::baseModel& record, const ::LString& name) {                       \
    return T##Data::FieldString(record, name);                                                           \
  }                                                                                                      \
  inline ::baseCursor* GetVirtualBaseCursor##T(::baseModel& record, const ::LString& name) {             \
    return T##Data::VirtualBaseCursor(record, name);                                                     \
  }                                                                                                      \
  inline void Bind##T##Table() { T##Data::DeclareTable(); }                                              \
  inline void Bind##T##Cursors() { T##Data::DeclareCursors(); }                                          \
  inline ::baseDB* Find##T##Table() { return T##Data::TableDB(); }                                       \
  inline ::baseDB* T##TableDB() { return T##Data::TableDB(); }                                           \
  inline ::LString T##FieldString(::baseModel& record, const ::LString& name, const ::VariantList& args) { \
    return T##Data::FieldString(record, name, args);                                                     \
  }                                                                                                      \
  inline ::LString T##FieldString(::baseModel& record, const ::LString& name) {                          \
    return T##Data::FieldString(record, name);                                                           \
  }                                                                                                      \
  inline ::baseCursor* T##VirtualBaseCursor(::baseModel& record, const ::LString& name) {                \
    return T##Data::VirtualBaseCursor(record, name);                                                     \
  }
