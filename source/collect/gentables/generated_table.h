// The table layer of the generated schemas (the model's, the administration's): what every
// generated table shares.
//
// A generated table is described by one constant `ModelTableSpec` (its stored and class names,
// its fields with their kinds, stored widths, places in the record object and declared
// defaults, its indexes with their key fields and cursor classes) that the table generator
// writes from the schema definition. Everything a table does (declaring itself in the calling
// thread's database, registering its named cursors, answering fields by name, making type
// buffers and records) is done here from that description; the generated code adds only
// names and types.
//
// The stored layout (widths, record size) comes from the definition; the record object's own
// layout is the compiler's and reaches the database core only through member addresses.
//
// Every function works on the calling thread's database of the table's schema, which the
// table's description names (`ModelTableSpec::database`). The one-time
// process-wide table and cursor indexes are taken atomically; everything else belongs to one
// thread. Declaration failures are the database core's `Xmsg`s; broken invariants are fatal
// checks.
#pragma once

#include <atomic>
#include <memory>

#include "collect/dbbase/kscursor.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class Database;
class VariantList;
class baseDB;

// The stored kinds of the model's fields, as the record object holds them.
enum class ModelFieldKind : BYTE {
  Text,        // char[width]: at most width - 1 characters and a zero byte
  Identifier,  // LONG object number (AutoInc and OId fields)
  LargeInt,    // LONG
  DWord,       // DWORD
  SmallInt,    // short
  Word,        // WORD
  Float,       // double (Float and Money)
  Boolean,     // bool
  TimeStamp,   // QWord, a DateTime's stored form
  Time,        // DWORD seconds
  Date,        // DWORD day number
  Blob,        // BlobData
};

// What a blob field's content is read and written as.
enum class ModelBlobContent : BYTE { Bytes, Text, Object };

struct ModelFieldSpec {
  const char* name;
  ModelFieldKind kind;
  WORD width;  // bytes in the stored record (a text its length + 1)
  // Where the record object keeps the field: the offset in its field block, or a blob's slot.
  // Unused for field 0, the object identifier.
  WORD place;
  bool hasDefault;
  double defaultNumber;     // numbers and truth values
  const char* defaultText;  // texts
  ModelBlobContent content;
};

// One secondary or primary index: its named cursor and the cursor and key classes over it.
struct ModelIndexSpec {
  const char* cursorName;
  WORD keyCount;
  WORD keyFields[MAXKEYFIELDS];  // field numbers, in key order
  baseCursor* (*createCursor)();
  baseKey* (*createKey)();
  WORD& (*cursorNumber)();  // the cursor class's number in the calling thread's database
};

// Where a record object keeps its fields.
struct ModelRecordParts {
  LONG* objectId;
  unsigned char* block;  // every field but the identifier and the blobs, cleared and copied whole
  size_t blockSize;
  BlobData* blobs;
  size_t blobCount;
};

struct ModelTableSpec {
  const char* storedName;  // the table's name in the database's files
  const char* className;   // the record class's name, under which the table is declared
  const char* sourcePath;  // the path that checks of this table's code report
  WORD storedRecordSize;   // 8 + the stored widths
  WORD fieldCount;
  const ModelFieldSpec* fields;
  WORD indexCount;
  const ModelIndexSpec* indexes;  // the primary index first
  const WORD* blobFields;         // the field numbers of the blob slots, in slot order
  std::atomic<int>* tableIndex;   // process-wide, -1 until first use
  void (*declare)();
  void (*defineCursors)();
  baseModel* (*newRecord)();                      // a default record of the record class
  baseModel* (*newEntity)(const unsigned int&);   // a default record of the entity class
  std::unique_ptr<baseTypeBuffer> (*newTypeAccess)();
  ModelRecordParts (*parts)(baseModel& record);
  unsigned int objectSize;  // the entity object's size, the record buffers' size
  Database& (*database)();  // the calling thread's database of the table's schema
};

// Takes a process-wide index once: `slot` becomes `next()` if it is still -1; threads that race
// here all see the same index.
int TakeModelIndex(std::atomic<int>& slot, unsigned (*next)());

// The number slot, in the calling thread's database of the table, of the cursor class whose
// process-wide index is `cursorIndex` (taken on first use).
WORD& ModelCursorNumber(const ModelTableSpec& tableSpec, std::atomic<int>& cursorIndex);

// The per-table functions, from the description.
void DeclareModelTable(const ModelTableSpec& tableSpec);
void DefineModelCursors(const ModelTableSpec& tableSpec);
baseDB* ModelTableDB(const ModelTableSpec& tableSpec);
LString ModelFieldString(const ModelTableSpec& tableSpec, baseModel& record, const LString& name,
                         const VariantList* arguments);
baseCursor* ModelVirtualBaseCursor(const ModelTableSpec& tableSpec, baseModel& record, const LString& name);
// A cursor over the primary index positioned on the record with that number (invalid when none).
std::unique_ptr<baseCursor> ModelObjectCursor(const ModelTableSpec& tableSpec, const OId& id);

// The record members: clearing with defaults and bound blobs, and copying.
void ClearModelRecord(const ModelTableSpec& tableSpec, const ModelRecordParts& record);
void AssignModelRecord(const ModelRecordParts& target, const ModelRecordParts& source);
// Text fields: the characters up to the zero byte (never past the width); the setter keeps at
// most width - 1 characters and clears the bytes after them.
LString ModelRecordText(const char* field, size_t width);
void SetModelRecordText(char* field, size_t width, const LString& text);

// The type buffer of one table, from its description.
class ModelTypeBuffer : public baseTypeBuffer {
 public:
  explicit ModelTypeBuffer(const ModelTableSpec& tableSpec) : tableSpec(tableSpec) {}
  ~ModelTypeBuffer() override;
  std::unique_ptr<baseTypeBuffer> Clone() const override;
  std::unique_ptr<baseModel> NewBuffer() const override;
  LString GetStringFromFieldName(const baseModel& record, const LString& name,
                                 const VariantList& variants) const override;
  LString GetStringFromFieldName(const baseModel& record, const LString& name) const override;
  std::unique_ptr<baseCursor> GetCursorFromFieldName(const baseModel& record, const LString& name) const override;
  void Assign(baseModel& record, const baseModel& source) const override;
  OId GetOId(const baseModel& record) const override;
  iCursorOwner* GetTable() const override;
  DeclareFunctionType DeclareFunction() const override { return tableSpec.declare; }
  std::unique_ptr<VirtualCursor> CreateVirtualCursor(const baseKey& key, WORD cursorNumber) const override;

  const ModelTableSpec& Spec() const { return tableSpec; }

 private:
  const ModelTableSpec& tableSpec;
};

// A new virtual cursor of the table over the index that `key` describes, the index's number
// kept in `slot` of the calling thread's database.
std::unique_ptr<VirtualCursor> CreateModelVirtualCursor(const ModelTableSpec& tableSpec, const baseKey& key, WORD& slot);

// Registers the type-access factories of a generated file's tables under their class names,
// in order, and removes them in reverse order.
void RegisterModelTables(const ModelTableSpec* const* tables, size_t count);
void UnregisterModelTables(const ModelTableSpec* const* tables, size_t count);
