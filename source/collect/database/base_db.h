// baseDB: one table of one open database as the model code sees it.
//
// It holds the stored table's name and its record class's name, the bound fields (each with
// its offset in the record buffer), the sizes of the record buffer, a table number unique among
// the live tables of the process, the secondary indexes its cursor classes asked for, and the
// factory of its record buffers. A second record class over another table's storage is built
// from that table's number: it keeps its own class name, number and cursors and takes the
// table name, fields, buffer size and field count from the other table.
//
// Table numbers are 16-bit and handed out under a lock; a number goes back to the pool when
// its table is destroyed, so declaring tables again at every open or wake never runs the pool
// out (at most 65535 live tables). A table belongs to the thread of its database. Field
// conversions that a type does not allow raise `Xmsg`; broken calling order is a fatal check.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "collect/containers/cursor_registry.h"
#include "collect/database/named_cursor_access.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class Database;
class Date;
class DateTime;
class Field;
class FieldList;
class OId;
class Time;
class VariantList;
class VirtualCursor;
class baseCursor;
class baseKey;
class baseModel;

// The value of a cursor-number slot that has no number yet.
inline constexpr unsigned short kNoCursorNumber = 65437;

class baseDB : public iCursorOwner {
 public:
  using CreateBufferFunc = baseModel* (*)(const unsigned int& bufferSize);

  baseDB(Database& database, const LString& tableName, const LString& className);
  baseDB(Database& database, const unsigned short& tid, const LString& className);
  baseDB(const baseDB&) = delete;
  baseDB& operator=(const baseDB&) = delete;
  ~baseDB() override;

  LString TableName() const;
  const LString& ClassName() const { return className; }
  unsigned short BufferSize() const;
  void BufferSize(const unsigned short& size);
  unsigned short NumFields() const;
  void NumFields(const unsigned short& count);
  void SetNumFields(const unsigned short& count) { NumFields(count); }
  virtual FieldList& Fields() const;
  unsigned short RecordSize() const { return recordSize; }
  void RecordSize(const unsigned short& size) { recordSize = size; }
  bool Open() const { return open; }
  void Open(const bool& isOpen) { open = isOpen; }
  unsigned short TableNumber() const { return tableNumber; }
  void TableNumber(const unsigned short& number) { tableNumber = number; }
  virtual Database& GetDatabase() const { return database; }
  baseDB* OtherTable() const { return otherTable; }

  bool Handle() const;
  bool StartedHandle() const;

  void NumSecondaryCursors(const unsigned short& count);
  unsigned short NumSecondaryCursors() const { return secondaryCursors; }
  void CreateSecondaryCursor(unsigned short& slot, const LString& indexName);
  LString GetSecondaryCursor(const unsigned short& number) const;
  LString FindIndex(const baseKey& key) const;

  LONG GetFieldOffsetFromName(const LString& name) const;
  void* FieldFromOffset(const int& offset, void* buffer) const;
  void* FieldFromField(const Field& field, void* buffer) const;
  void BindCreateTypeBufferFunc(CreateBufferFunc func) { createBufferFunc = func; }
  CreateBufferFunc GetCreateTypeBufferFunc() const;

  long double GetFieldValueFromName(const LString& name, const void* buffer) const;
  LString GetFieldStringFromName(const LString& name, const void* buffer) const;
  bool GetFieldString(const LString& name, const void* buffer, LString& text) const;

  VirtualFieldTypes VirtualMethodExists(const LString& methodName) const;
  double GetVirtualFloat(const LString& method, const VariantList* arguments, const baseModel& record) const;
  LString GetVirtualString(const LString& method, const VariantList* arguments, const baseModel& record) const;
  WORD GetVirtualWord(const LString& method, const VariantList* arguments, const baseModel& record) const;
  DWORD GetVirtualDWord(const LString& method, const VariantList* arguments, const baseModel& record) const;
  bool GetVirtualBoolean(const LString& method, const VariantList* arguments, const baseModel& record) const;
  DateTime GetVirtualDateTime(const LString& method, const VariantList* arguments, const baseModel& record) const;
  Date GetVirtualDate(const LString& method, const VariantList* arguments, const baseModel& record) const;
  Time GetVirtualTime(const LString& method, const VariantList* arguments, const baseModel& record) const;
  OId GetVirtualOId(const LString& method, const VariantList* arguments, const baseModel& record) const;
  baseCursor* GetVirtualBaseCursor(const LString& method, const baseModel& record) const;
  LString GetVirtualFieldString(const LString& method, const VariantList* arguments, const baseModel& record) const;

  // The index name of a cursor number: empty for -1 and for the primary index.
  LString GetCursor(const short& number) const;
  void NewCursor(unsigned short& slot, const baseKey& key, VirtualCursor& cursor);
  std::unique_ptr<VirtualCursor> CreateCursor(void (*declare)(), CreateBufferFunc factory, unsigned short& slot,
                                              const baseKey& key);
  std::unique_ptr<VirtualCursor> CreateVirtualCursor(CreateBufferFunc factory, const baseKey& key);

 private:
  // The table that owns the storage: the other table for a second class, else this one.
  const baseDB& Storage() const { return otherTable ? *otherTable : *this; }
  // The class that has the computed field: this one, else the other table's.
  const LString& MethodClass(const LString& method) const;

  baseDB* otherTable = nullptr;
  unsigned short recordSize = 0;
  unsigned short bufferSize = 0;
  unsigned short numFields = 0;
  std::unique_ptr<FieldList> fields;
  bool open = false;
  unsigned short tableNumber = 0;
  unsigned short secondaryCursors = 0;
  std::map<unsigned short, LString> cursors;
  std::vector<unsigned short*> nxcursorList;
  LString tableName;
  LString className;
  CreateBufferFunc createBufferFunc = nullptr;
  Database& database;
};

// The type name of a field kind for messages and the code generator; `Xmsg` text + " is an
// unhandled type" for an unknown kind.
LString FieldTypeName(const LONG& type, const LString& text);
