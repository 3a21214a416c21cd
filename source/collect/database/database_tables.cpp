// Database: the declared tables, their slots, named cursors and computed-field readers.
#include <atomic>

#include "collect/database/base_db.h"
#include "collect/database/database.h"
#include "collect/database/database_cursor.h"
#include "collect/dbbase/field.h"
#include "collect/dbbase/kscursor.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/oid.h"
#include "collect/dbbase/record_model.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"

#define kSourcePath "source\\collect\\database\\dbtables"

namespace {

std::atomic<unsigned> tableIndexCounter{0};
std::atomic<unsigned> cursorIndexCounter{0};

unsigned short& SlotAt(std::unique_ptr<std::deque<unsigned short>>& slots, unsigned int index, unsigned short fill) {
  if (!slots) slots = std::make_unique<std::deque<unsigned short>>();
  while (slots->size() <= index) slots->push_back(fill);
  return (*slots)[index];
}

// The arguments a method with arguments receives: one per registered default, the given one
// where there is one.
VariantList ArgumentsFor(const virtualData& method, const VariantList* given) {
  if (given == nullptr || given->Count() == 0) return method.defaults;
  VariantList arguments;
  for (DWORD i = 0; i < method.defaults.Count(); ++i)
    arguments.Append(i < given->Count() ? (*given)[i] : method.defaults[i]);
  return arguments;
}

template <class R>
R Call(const virtualData& method, const baseModel& record, const VariantList* given) {
  if (method.hasArguments) {
    const VariantList arguments = ArgumentsFor(method, given);
    return (record.*method.Method<R (baseModel::*)(const VariantList&) const>())(arguments);
  }
  return (record.*method.Method<R (baseModel::*)() const>())();
}

}  // namespace

unsigned Database::NewTableIndex() { return ++tableIndexCounter; }
unsigned Database::NewCursorIndex() { return ++cursorIndexCounter; }

unsigned short& Database::GetTableIndex(unsigned int index) const { return SlotAt(tableIndexes, index, 0); }

unsigned short& Database::GetCursorIndex(unsigned int index) const {
  return SlotAt(cursorIndexes, index, kNoCursorNumber);
}

baseDB* Database::CreateTable(unsigned short& tableNumber, const LString& tableName, const LString& className) {
  auto table = std::make_unique<baseDB>(*this, tableName, className);
  baseDB* created = table.get();
  AddDB(table.release());
  tableNumber = created->TableNumber();
  return created;
}

baseDB* Database::CreateTable(unsigned short& tableNumber, const unsigned short& otherTable,
                              const LString& className) {
  auto table = std::make_unique<baseDB>(*this, otherTable, className);
  baseDB* created = table.get();
  AddDB(table.release());
  tableNumber = created->TableNumber();
  return created;
}

void Database::AddDB(baseDB* db) {
  std::unique_ptr<baseDB> owned(db);
  KS_REQUIRE(db->TableNumber() != 0);
  if (!tables) tables = std::make_unique<std::map<unsigned short, std::unique_ptr<baseDB>>>();
  (*tables)[db->TableNumber()] = std::move(owned);
}

void Database::RemoveDB(unsigned short tableNumber) {
  if (tableNumber == 0) {
    DebugString("Database::RemoveDB: Warning - table Number is 0", kSourcePath, __LINE__);
    return;
  }
  if (!tables) {
    DebugString("Database::RemoveDB: list is NULL", kSourcePath, __LINE__);
    return;
  }
  const auto p = tables->find(tableNumber);
  KS_REQUIRE(p != tables->end());
  tables->erase(p);
  if (tables->empty()) {
    KillAllDB();
    return;
  }
  if (tableIndexes) {
    for (unsigned short& slot : *tableIndexes) {
      if (slot == tableNumber) {
        slot = 0;
        break;
      }
    }
  }
}

void Database::KillAllDB() {
  // The tables first: they give their cursor slots back.
  tables.reset();
  tableIndexes.reset();
  cursorIndexes.reset();
}

baseDB* Database::FindDB_FromTableNum(unsigned short tableNum) const {
  KS_REQUIRE(tableNum != 0);
  if (!tables) return nullptr;
  const auto found = tables->find(tableNum);
  return found == tables->end() ? nullptr : found->second.get();
}

namespace {

// Declares a class by its registered record type; whether a declaration function was called.
bool TryOutNamedCreate(const LString& className) {
  const baseTypeBuffer::Factory make = baseTypeBuffer::Get(className);
  if (make == nullptr) {
    DebugString("TryOutNamedCreate no bfunc", kSourcePath, __LINE__);
    return false;
  }
  try {
    const std::unique_ptr<baseTypeBuffer> buffer = make();
    if (!buffer) {
      DebugString("TryOutNamedCreate no ptr", kSourcePath, __LINE__);
      return false;
    }
    const baseTypeBuffer::DeclareFunctionType declare = buffer->DeclareFunction();
    if (declare == nullptr) {
      DebugString("TryOutNamedCreate no func", kSourcePath, __LINE__);
      return false;
    }
    declare();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

baseDB* Database::FindDB_FromClassName(const LString& className) {
  try {
    if (!tables || tables->empty()) TryOutNamedCreate(className);
    if (!tables) return nullptr;
    for (const auto& [number, table] : *tables)
      if (table->ClassName().icompare(className) == 0) return table.get();
    if (!TryOutNamedCreate(className) || !tables) return nullptr;
    for (const auto& [number, table] : *tables)
      if (table->ClassName().icompare(className) == 0) return table.get();
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg& failure) {
    DebugString("Database::FindDB_FromClassName: Error - exception " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("Database::FindDB_FromClassName: Error - exception", kSourcePath, __LINE__);
  }
  return nullptr;
}

baseDB* Database::FindDB_FromTableName(const LString& tableName) const {
  if (!tables) return nullptr;
  for (const auto& [number, table] : *tables)
    if (table->TableName().icompare(tableName) == 0) return table.get();
  return nullptr;
}

baseDB* Database::GetFirstDB() const {
  if (!tables || tables->empty()) return nullptr;
  return tables->begin()->second.get();
}

baseDB* Database::GetNextDB(const baseDB* table) const {
  if (!tables || table == nullptr) return nullptr;
  auto at = tables->find(table->TableNumber());
  if (at == tables->end() || at->second.get() != table) return nullptr;
  ++at;
  return at == tables->end() ? nullptr : at->second.get();
}

void Database::DefineCursorName(const char* className, void (*declare)(), const char* cursorName,
                                baseCursor* (*makeCursor)(), baseKey* (*makeKey)()) {
  _BeginCriticalSection hold(critical);
  NamedCursorAccess* namedCursor = GetNamedCursorAccess();
  KS_REQUIRE(namedCursor != NULL);
  namedCursor->Add(to_lower(className), declare, to_lower(cursorName), makeCursor, makeKey);
}

void Database::DefineMethodName(const char* className, void (*declare)(), const char* methodName,
                                const VirtualFieldTypes& kind, const VirtualFieldActions& action,
                                const bool& hasArguments, const void* method, unsigned int methodSize,
                                const VariantList* defaults) {
  _BeginCriticalSection hold(critical);
  NamedCursorAccess* namedCursor = GetNamedCursorAccess();
  KS_REQUIRE(namedCursor != NULL);
  namedCursor->Add(to_lower(className), declare, to_lower(methodName), kind, action, hasArguments, method, methodSize,
                   defaults);
}

// ---------------------------------------------------------------------------------------------
// Cursors and names

DatabaseCursor* Database::CreateCursor(baseDB& table, const baseKey& key) {
  KS_REQUIRE(this == &table.GetDatabase());
  return new DatabaseCursor(table, key);
}

namespace {

baseDB& DatabaseTableOf(const baseCursor& cursor) {
  baseDB* dbcursor = dynamic_cast<baseDB*>(cursor.TypeBuffer().GetTable());
  KS_REQUIRE(dbcursor != NULL);
  return *dbcursor;
}

}  // namespace

bool Database::GetRecord(const baseCursor& cursor, Record& record) {
  baseDB& table = DatabaseTableOf(cursor);
  if (!cursor.Valid()) return false;
  record.Clear();
  const FieldList& fields = table.Fields();
  for (DWORD i = 0; i < fields.Count(); ++i) {
    LString value = cursor.GetStringFromFieldName(fields[i].Name());
    if (fields[i].LogicalType() == dbFLOAT || fields[i].LogicalType() == dbMONEY) {
      double number = 0;
      Str2Real(value, number);
      value = MathReal2Str(number);
    }
    record.Append(RecordField(fields[i].Name(), value));
  }
  return true;
}

LString Database::GetTableName(const baseCursor& cursor) { return DatabaseTableOf(cursor).TableName(); }
LString Database::GetClassNameA(const baseCursor& cursor) { return DatabaseTableOf(cursor).ClassName(); }

baseCursor* Database::CreateNamedCursor(const LString& className, const LString& cursorName) {
  if (FindDB_FromClassName(className) == nullptr) {
    DebugString("Database::CreateNamedCursor: Error - " + className + " does not exist", kSourcePath, __LINE__);
    return nullptr;
  }
  _BeginCriticalSection hold(critical);
  NamedCursorAccess* namedCursor = GetNamedCursorAccess();
  KS_REQUIRE(namedCursor != NULL);
  return namedCursor->CreateNamedCursor(className, cursorName);
}

baseKey* Database::CreateNamedCursorKey(const LString& className, const LString& cursorName) {
  if (FindDB_FromClassName(className) == nullptr) {
    DebugString("Database::CreateNamedCursorKey: Error - " + className + " does not exist", kSourcePath, __LINE__);
    return nullptr;
  }
  _BeginCriticalSection hold(critical);
  NamedCursorAccess* namedCursor = GetNamedCursorAccess();
  KS_REQUIRE(namedCursor != NULL);
  return namedCursor->CreateNamedCursorKey(className, cursorName);
}

const virtualData* Database::ReadableMethod(const LString& className, const LString& methodName,
                                            VirtualFieldTypes kind, const char* word, const char* reader,
                                            virtualData& copy) {
  if (FindDB_FromClassName(className) == nullptr) {
    DebugString(LString(reader) + className + " does not exist", kSourcePath, __LINE__);
    return nullptr;
  }
  _BeginCriticalSection hold(critical);
  NamedCursorAccess* namedCursor = GetNamedCursorAccess();
  KS_REQUIRE(namedCursor != NULL);
  const virtualData* found = namedCursor->FindMethod(className, methodName);
  if (found == nullptr || found->kind != kind || found->action != vfaRead)
    ThrowXmsg(LString("Could not find Read ") + word + " method " + className + "::" + methodName);
  copy = *found;
  return &copy;
}

baseCursor* Database::GetMethodReadCursor(const LString& className, const LString& methodName,
                                          const baseModel& record, const VariantList* arguments) {
  virtualData method;
  if (!ReadableMethod(className, methodName, vfCursor, "Cursor", "Database::GetMethodReadCursor: Error - ", method))
    return nullptr;
  const CursorMethod stored = method.Method<CursorMethod>();
  KS_REQUIRE(stored.invoke != nullptr);
  if (!method.hasArguments) return stored.invoke(stored, record, nullptr);
  const VariantList given = ArgumentsFor(method, arguments);
  return stored.invoke(stored, record, &given);
}

double Database::GetMethodReadFloat(const LString& className, const LString& methodName, const baseModel& record,
                                    const VariantList* arguments) {
  virtualData method;
  if (!ReadableMethod(className, methodName, vfFloat, "Float", "", method)) return 0;
  return Call<double>(method, record, arguments);
}

LString Database::GetMethodReadString(const LString& className, const LString& methodName, const baseModel& record,
                                      const VariantList* arguments) {
  virtualData method;
  if (!ReadableMethod(className, methodName, vfString, "String", "", method)) return LString();
  return Call<const LString>(method, record, arguments);
}

WORD Database::GetMethodReadWord(const LString& className, const LString& methodName, const baseModel& record,
                                 const VariantList* arguments) {
  virtualData method;
  if (!ReadableMethod(className, methodName, vfWord, "Word", "", method)) return 0;
  return Call<unsigned short>(method, record, arguments);
}

DWORD Database::GetMethodReadDWord(const LString& className, const LString& methodName, const baseModel& record,
                                   const VariantList* arguments) {
  virtualData method;
  if (!ReadableMethod(className, methodName, vfDWord, "DWord", "", method)) return 0;
  return Call<DWORD>(method, record, arguments);
}

bool Database::GetMethodReadBoolean(const LString& className, const LString& methodName, const baseModel& record,
                                    const VariantList* arguments) {
  virtualData method;
  if (!ReadableMethod(className, methodName, vfBoolean, "Boolean", "", method)) return false;
  return Call<bool>(method, record, arguments);
}

DateTime Database::GetMethodReadDateTime(const LString& className, const LString& methodName,
                                         const baseModel& record, const VariantList* arguments) {
  virtualData method;
  if (!ReadableMethod(className, methodName, vfDateTime, "DateTime", "", method)) return DateTime(Date(0), Time(0));
  return Call<DateTime>(method, record, arguments);
}

Date Database::GetMethodReadDate(const LString& className, const LString& methodName, const baseModel& record,
                                 const VariantList* arguments) {
  virtualData method;
  if (!ReadableMethod(className, methodName, vfDate, "Date", "", method)) return Date(0);
  return Call<Date>(method, record, arguments);
}

Time Database::GetMethodReadTime(const LString& className, const LString& methodName, const baseModel& record,
                                 const VariantList* arguments) {
  virtualData method;
  if (!ReadableMethod(className, methodName, vfTime, "Time", "", method)) return Time(0);
  return Call<Time>(method, record, arguments);
}

OId Database::GetMethodReadOId(const LString& className, const LString& methodName, const baseModel& record,
                               const VariantList* arguments) {
  virtualData method;
  if (!ReadableMethod(className, methodName, vfOId, "OId", "", method)) return OId(DWORD{0});
  return Call<OId>(method, record, arguments);
}

VirtualFieldTypes Database::GetMethodType(const LString& className, const LString& methodName) {
  if (FindDB_FromClassName(className) == nullptr) {
    DebugString(className + " does not exist", kSourcePath, __LINE__);
    return vfNone;
  }
  _BeginCriticalSection hold(critical);
  NamedCursorAccess* namedCursor = GetNamedCursorAccess();
  KS_REQUIRE(namedCursor != NULL);
  const virtualData* found = namedCursor->FindMethod(className, methodName);
  return found ? found->kind : vfNone;
}

VirtualFieldActions Database::GetMethodAction(const LString& className, const LString& methodName) {
  if (FindDB_FromClassName(className) == nullptr) {
    DebugString(className + " does not exist", kSourcePath, __LINE__);
    return vfaNone;
  }
  _BeginCriticalSection hold(critical);
  NamedCursorAccess* namedCursor = GetNamedCursorAccess();
  KS_REQUIRE(namedCursor != NULL);
  const virtualData* found = namedCursor->FindMethod(className, methodName);
  return found ? found->action : vfaNone;
}
