// baseDB: table numbers, fields by name, computed fields and cursor numbers.
#include "collect/database/base_db.h"

#include <cstring>
#include <mutex>
#include <set>

#include "collect/database/database.h"
#include "collect/database/database_cursor.h"
#include "collect/dbbase/db_functions.h"
#include "collect/dbbase/field.h"
#include "collect/dbbase/kscursor.h"
#include "collect/dbbase/oid.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "system/module_owned.h"

#define kSourcePath "source\\collect\\database\\basedb"

namespace {

// The pool of table numbers: the numbers of live tables; a new table takes the lowest free
// number above the last one handed out, wrapping round, so numbers are not reused soon.
struct TableNumberPool {
  std::mutex lock;
  std::set<unsigned short> used;
  unsigned short last = 0;
};
TableNumberPool& TableNumbers() {
  static ProcessLifetime<TableNumberPool> pool;
  return pool.get();
}

unsigned short DrawTableNumber() {
  TableNumberPool& pool = TableNumbers();
  std::lock_guard<std::mutex> hold(pool.lock);
  const bool currTableNumFree = pool.used.size() < 0xFFFFu;
  KS_REQUIRE(currTableNumFree);
  unsigned short number = pool.last;
  do {
    number = static_cast<unsigned short>(number == 0xFFFFu ? 1 : number + 1);
  } while (pool.used.count(number) != 0);
  pool.used.insert(number);
  pool.last = number;
  return number;
}

void ReturnTableNumber(unsigned short number) {
  TableNumberPool& pool = TableNumbers();
  std::lock_guard<std::mutex> hold(pool.lock);
  pool.used.erase(number);
}

// A value of type T at the field's offset.
template <class T>
T ValueAt(const void* buffer, const Field& field) {
  T value;
  std::memcpy(&value, static_cast<const char*>(buffer) + field.ClassOffset(), sizeof(T));
  return value;
}

}  // namespace

baseDB::baseDB(Database& database, const LString& tableName, const LString& className)
    : fields(std::make_unique<FieldList>(true)),
      tableNumber(DrawTableNumber()),
      tableName(tableName),
      className(className),
      database(database) {}

baseDB::baseDB(Database& database, const unsigned short& tid, const LString& className)
    : fields(std::make_unique<FieldList>(true)), className(className), database(database) {
  KS_REQUIRE(tid != 0);
  otherTable = database.FindDB_FromTableNum(tid);
  tableNumber = DrawTableNumber();
}

baseDB::~baseDB() {
  cursors.clear();
  for (unsigned short* slot : nxcursorList) {
    KS_REQUIRE(slot != NULL);
    *slot = kNoCursorNumber;
  }
  ReturnTableNumber(tableNumber);
}

LString baseDB::TableName() const { return otherTable ? otherTable->TableName() : tableName; }
unsigned short baseDB::BufferSize() const { return otherTable ? otherTable->BufferSize() : bufferSize; }
unsigned short baseDB::NumFields() const { return otherTable ? otherTable->NumFields() : numFields; }
FieldList& baseDB::Fields() const { return otherTable ? otherTable->Fields() : *fields; }

void baseDB::BufferSize(const unsigned short& size) {
  KS_REQUIRE(otherTable == NULL);
  bufferSize = size;
}

void baseDB::NumFields(const unsigned short& count) {
  KS_REQUIRE(otherTable == NULL);
  numFields = count;
}

bool baseDB::Handle() const { return database.Handle(); }

bool baseDB::StartedHandle() const {
  database.Resume();
  KS_REQUIRE(database.IsOpen());
  return Handle();
}

void baseDB::NumSecondaryCursors(const unsigned short& count) {
  if (count > secondaryCursors) secondaryCursors = count;
}

void baseDB::CreateSecondaryCursor(unsigned short& slot, const LString& indexName) {
  const unsigned short i = slot;
  KS_REQUIRE(cursors.size() == i);
  cursors.emplace(i, indexName);
  nxcursorList.push_back(&slot);
}

LString baseDB::GetSecondaryCursor(const unsigned short& number) const {
  const auto found = cursors.find(number);
  const bool place = found != cursors.end();
  KS_REQUIRE(place);
  return found->second;
}

LString baseDB::FindIndex(const baseKey& key) const {
  StartedHandle();
  return database.Functions(true).GetIndexName(TableName(), key, Fields());
}

LONG baseDB::GetFieldOffsetFromName(const LString& name) const {
  if (otherTable) return otherTable->GetFieldOffsetFromName(name);
  return fields->FindName(name);
}

void* baseDB::FieldFromOffset(const int& offset, void* buffer) const { return static_cast<char*>(buffer) + offset; }

void* baseDB::FieldFromField(const Field& field, void* buffer) const {
  return static_cast<char*>(buffer) + field.ClassOffset();
}

baseDB::CreateBufferFunc baseDB::GetCreateTypeBufferFunc() const {
  KS_REQUIRE(createBufferFunc != NULL);
  return createBufferFunc;
}

long double baseDB::GetFieldValueFromName(const LString& name, const void* buffer) const {
  if (otherTable) return otherTable->GetFieldValueFromName(name, buffer);
  const Field* field = fields->Find(name);
  if (field != nullptr) {
    switch (field->LogicalType()) {
      case dbUINT16: return ValueAt<WORD>(buffer, *field);
      case dbINT16: return ValueAt<short>(buffer, *field);
      case dbUINT32: return ValueAt<DWORD>(buffer, *field);
      case dbINT32:
      case dbAUTOINC:
      case dbOID: return ValueAt<LONG>(buffer, *field);
      case dbFLOAT: return ValueAt<double>(buffer, *field);
      case dbBOOL: return ValueAt<unsigned char>(buffer, *field);
      default: break;
    }
  }
  ThrowXmsg(TableName() + "." + name + " cannot be fetched by GetFieldValueFromName");
}

LString baseDB::GetFieldStringFromName(const LString& name, const void* buffer) const {
  if (otherTable) return otherTable->GetFieldStringFromName(name, buffer);
  const Field* field = fields->Find(name);
  if (field != nullptr) {
    switch (field->LogicalType()) {
      case dbSTRING: return LString(static_cast<const char*>(buffer) + field->ClassOffset());
      case dbUINT16: return LargeInt2Str(ValueAt<WORD>(buffer, *field));
      case dbINT16: return LargeInt2Str(ValueAt<short>(buffer, *field));
      case dbUINT32: return DWord2Str(ValueAt<DWORD>(buffer, *field));
      case dbINT32:
      case dbAUTOINC:
      case dbOID: return LargeInt2Str(ValueAt<LONG>(buffer, *field));
      case dbFLOAT: return Real2Str(ValueAt<double>(buffer, *field));
      case dbMONEY: return Real2Str(ValueAt<double>(buffer, *field), 2);
      case dbBOOL: return ValueAt<unsigned char>(buffer, *field) != 0 ? "True" : "False";
      case dbTIMESTAMP: {
        const DWORD day = ValueAt<DWORD>(buffer, *field);
        DWORD seconds;
        std::memcpy(&seconds, static_cast<const char*>(buffer) + field->ClassOffset() + 4, 4);
        return DateTime(Date(day), Time(seconds)).CollapsedString();
      }
      case dbTIME: return Time(ValueAt<DWORD>(buffer, *field)).CollapsedString();
      case dbDATE: return Date(ValueAt<DWORD>(buffer, *field)).CollapsedString();
      default: break;
    }
  }
  ThrowXmsg(TableName() + "." + name + " cannot be fetched by GetFieldStringFromName");
}

bool baseDB::GetFieldString(const LString& name, const void* buffer, LString& text) const {
  if (GetFieldOffsetFromName(name) < 0) return false;
  text = GetFieldStringFromName(name, buffer);
  return true;
}

VirtualFieldTypes baseDB::VirtualMethodExists(const LString& methodName) const {
  const VirtualFieldTypes kind = database.GetMethodType(className, methodName);
  if (kind == vfNone && otherTable) return otherTable->VirtualMethodExists(methodName);
  return kind;
}

const LString& baseDB::MethodClass(const LString& method) const {
  if (otherTable && database.GetMethodType(className, method) == vfNone) return otherTable->ClassName();
  return className;
}

double baseDB::GetVirtualFloat(const LString& method, const VariantList* arguments, const baseModel& record) const {
  return database.GetMethodReadFloat(MethodClass(method), method, record, arguments);
}
LString baseDB::GetVirtualString(const LString& method, const VariantList* arguments, const baseModel& record) const {
  return database.GetMethodReadString(MethodClass(method), method, record, arguments);
}
WORD baseDB::GetVirtualWord(const LString& method, const VariantList* arguments, const baseModel& record) const {
  return database.GetMethodReadWord(MethodClass(method), method, record, arguments);
}
DWORD baseDB::GetVirtualDWord(const LString& method, const VariantList* arguments, const baseModel& record) const {
  return database.GetMethodReadDWord(MethodClass(method), method, record, arguments);
}
bool baseDB::GetVirtualBoolean(const LString& method, const VariantList* arguments, const baseModel& record) const {
  return database.GetMethodReadBoolean(MethodClass(method), method, record, arguments);
}
DateTime baseDB::GetVirtualDateTime(const LString& method, const VariantList* arguments,
                                    const baseModel& record) const {
  return database.GetMethodReadDateTime(MethodClass(method), method, record, arguments);
}
Date baseDB::GetVirtualDate(const LString& method, const VariantList* arguments, const baseModel& record) const {
  return database.GetMethodReadDate(MethodClass(method), method, record, arguments);
}
Time baseDB::GetVirtualTime(const LString& method, const VariantList* arguments, const baseModel& record) const {
  return database.GetMethodReadTime(MethodClass(method), method, record, arguments);
}
OId baseDB::GetVirtualOId(const LString& method, const VariantList* arguments, const baseModel& record) const {
  return database.GetMethodReadOId(MethodClass(method), method, record, arguments);
}
baseCursor* baseDB::GetVirtualBaseCursor(const LString& method, const baseModel& record) const {
  return database.GetMethodReadCursor(MethodClass(method), method, record, nullptr);
}

LString baseDB::GetVirtualFieldString(const LString& method, const VariantList* arguments,
                                      const baseModel& record) const {
  switch (VirtualMethodExists(method)) {
    case vfFloat: return Real2Str(GetVirtualFloat(method, arguments, record));
    case vfWord: return DWord2Str(GetVirtualWord(method, arguments, record));
    case vfString: return GetVirtualString(method, arguments, record);
    case vfBoolean: return DWord2Str(GetVirtualBoolean(method, arguments, record) ? 1 : 0);
    case vfDateTime: return GetVirtualDateTime(method, arguments, record).CollapsedString();
    case vfDate: return GetVirtualDate(method, arguments, record).CollapsedString();
    case vfTime: return GetVirtualTime(method, arguments, record).CollapsedString();
    case vfOId: return DWord2Str(GetVirtualOId(method, arguments, record).Number());
    case vfDWord: return DWord2Str(GetVirtualDWord(method, arguments, record));
    default: break;
  }
  ThrowXmsg("Failed virtual field find on " + className + "::" + method);
}

LString baseDB::GetCursor(const short& number) const {
  if (number == -1) return LString();
  const LString name = GetSecondaryCursor(static_cast<unsigned short>(number));
  return name == "Primary" ? LString() : name;
}

void baseDB::NewCursor(unsigned short& slot, const baseKey& key, VirtualCursor& cursor) {
  if (slot == kNoCursorNumber) {
    slot = secondaryCursors++;
    CreateSecondaryCursor(slot, FindIndex(key));
  }
  cursor.Open(GetCursor(static_cast<short>(slot)));
}

std::unique_ptr<VirtualCursor> baseDB::CreateCursor(void (*declare)(), CreateBufferFunc factory,
                                                    unsigned short& slot, const baseKey& key) {
  if (declare != nullptr) declare();
  std::unique_ptr<VirtualCursor> c = CreateVirtualCursor(factory, key);
  KS_REQUIRE(c != NULL);
  NewCursor(slot, key, *c);
  return c;
}

std::unique_ptr<VirtualCursor> baseDB::CreateVirtualCursor(CreateBufferFunc factory, const baseKey& key) {
  BindCreateTypeBufferFunc(factory);
  return std::unique_ptr<VirtualCursor>(database.CreateCursor(*this, key));
}

LString FieldTypeName(const LONG& type, const LString& text) {
  switch (type) {
    case dbSTRING: return "String";
    case dbUINT16: return "Word";
    case dbINT16: return "SmallInt";
    case dbUINT32: return "DWord";
    case dbINT32: return "LargeInt";
    case dbAUTOINC:
    case dbOID: return "OId";
    case dbFLOAT:
    case dbMONEY: return "Float";
    case dbBOOL: return "Boolean";
    case dbBLOB:
    case dbTEXTBLOB:
    case dbRTFBLOB:
    case dbBITMAPBLOB: return "BlobData";
    case dbTIMESTAMP: return "DateTime";
    case dbTIME: return "Time";
    case dbDATE: return "Date";
    default: break;
  }
  ThrowXmsg(text + " is an unhandled type");
}
