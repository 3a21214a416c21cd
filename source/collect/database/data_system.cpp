// The data system and the plain C functions over its database.
#include "collect/database/data_system.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "collect/database/base_db.h"
#include "collect/dbbase/field.h"
#include "collect/dbbase/keys.h"
#include "collect/dbbase/kscursor.h"
#include "collect/dbbase/oid.h"
#include "collect/dbbase/record_model.h"
#include "report/report_cursor.h"
#include "report/server_image_cache.h"
#include "report/server_report_cache.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "system/yield.h"

#define kSourcePath "source\\collect\\database\\datasystem"

// ---------------------------------------------------------------------------------------------
// DataSystem

DataSystem::DataSystem(GeneratorFunction generatorFunction)
    : names(std::make_unique<NamedCursorAccess>()), generator(generatorFunction) {}

DataSystem::~DataSystem() {
  reportCache.reset();
  imageCache.reset();
}

bool DataSystem::Sleep() {
  StopYield noYield;
  if (HasParams() && Params().GetDBSettings().KillDataSystemCachesOnSleep()) {
    DebugString("DataSystem::Sleep: killing caches: " + Params().AsString(), kSourcePath, __LINE__);
    if (reportCache) reportCache->Flush();
    if (imageCache) imageCache->Flush();
  }
  return Database::Sleep();
}

void DataSystem::StampAccess() {
  if (IsOpen() && !IsSleeping()) Accessed();
}

namespace {

// The plain generator of a request: the database's class cursors and stored scripts, and the
// data system's report cache for includes.
class DataSystemGenerator : public internalReportCursorGenerator {
 public:
  DataSystemGenerator(const Context& request, DataSystem& owner)
      : internalReportCursorGenerator(request, &owner), owner_(owner) {}
  ReportCacheAccess* GetReportCache() const override { return &owner_.ReportCache(); }

 private:
  DataSystem& owner_;
};

}  // namespace

std::unique_ptr<internalReportCursorGenerator> DataSystem::MakeGenerator(const Context& request) {
  if (generator != nullptr) return generator(*this, request);
  return std::make_unique<DataSystemGenerator>(request, *this);
}

DataSystem::operator ServerReportCache&() {
  if (!reportCache) {
    DWORD timeOut = 0;
    DWORD threshold = 0;
    if (HasParams()) {
      timeOut = Params().GetDBSettings().SrvReportCacheTimeOutSecs();
      threshold = Params().GetDBSettings().SrvReportCacheThresholdSecs();
    }
    reportCache = std::make_unique<ServerReportCache>(
        [this](const Context& request) { return MakeGenerator(request); }, timeOut, threshold);
  }
  StampAccess();
  return *reportCache;
}

DataSystem::operator ServerImageCache&() {
  if (!imageCache) imageCache = std::make_unique<ServerImageCache>(this);
  StampAccess();
  return *imageCache;
}

DataSystemCursor::~DataSystemCursor() = default;

namespace {

std::uint32_t FloatBits(double value) {
  const float f = static_cast<float>(value);
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

float FloatOf(std::uintptr_t value) {
  const std::uint32_t bits = static_cast<std::uint32_t>(value);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

char* CopyText(const LString& text) {
  char* copy = new char[text.length() + 1];
  std::memcpy(copy, text.c_str(), text.length() + 1);
  return copy;
}

void FreeRecord(DataSystem_Field* field) {
  while (field != nullptr) {
    DataSystem_Field* next = field->next;
    try {
      if (field->owned & 1) delete[] field->name;
      if (field->owned & 2) delete[] reinterpret_cast<char*>(field->value);
      if (field->kind == 1 && field->type == vfCursor && field->value != 0)
        delete reinterpret_cast<DataSystemCursor*>(field->value);
    } catch (const Xmsg& failure) {
      DebugString(LString("DataSystemDestroyRecord: Error ") + (field->name ? field->name : "Unknown Field") +
                      " failed delete - " + failure.why(),
                  kSourcePath, __LINE__);
    } catch (...) {
      DebugString(LString("DataSystemDestroyRecord: Error ") + (field->name ? field->name : "Unknown Field") +
                      " failed detete - unknown",
                  kSourcePath, __LINE__);
    }
    delete field;
    field = next;
  }
}

DataSystem_Field* NewField(DataSystem_Field* tail, const baseCursor& cursor) {
  auto* field = new DataSystem_Field();
  std::memset(field, 0, sizeof(*field));
  field->prev = tail;
  if (tail != nullptr) tail->next = field;
  field->cursor = &cursor;
  return field;
}

baseDB& TableOf(const baseCursor& cursor) {
  baseDB* table = dynamic_cast<baseDB*>(cursor.TypeBuffer().GetTable());
  if (table == nullptr) ThrowXmsg("cursor has no database table");
  return *table;
}

// The value of a stored field of the current record.
void StoredValue(DataSystem_Field& out, const Field& field, const char* buffer) {
  const char* at = buffer + field.ClassOffset();
  DWORD word = 0;
  switch (field.LogicalType()) {
    case dbSTRING: out.value = reinterpret_cast<std::uintptr_t>(at); return;
    case dbUINT16: { WORD v; std::memcpy(&v, at, 2); out.value = v; return; }
    case dbINT16: { short v; std::memcpy(&v, at, 2); out.value = static_cast<std::uint32_t>(static_cast<LONG>(v)); return; }
    case dbUINT32: case dbINT32: case dbAUTOINC: case dbOID: case dbTIME:
      std::memcpy(&word, at, 4);
      out.value = word;
      return;
    case dbFLOAT: case dbMONEY: { double v; std::memcpy(&v, at, 8); out.value = FloatBits(v); return; }
    case dbBOOL: out.value = static_cast<unsigned char>(*at); return;
    case dbTIMESTAMP: {
      DWORD day, seconds;
      std::memcpy(&day, at, 4);
      std::memcpy(&seconds, at + 4, 4);
      out.value = DateTime(Date(day), Time(seconds)).UnixDateTime();
      return;
    }
    case dbDATE: std::memcpy(&word, at, 4); out.value = Date(word).UnixDate(); return;
    case dbUndefined: ThrowXmsg("Append_DSC_Field: undefined field");
    default:
      std::memcpy(&word, at, 4);
      out.reference = 1;
      out.value = word;
      out.value2 = static_cast<std::uint32_t>(field.Length());
      return;
  }
}

// The computed fields of the cursor's class after the tail; the new tail.
DataSystem_Field* AppendComputedFields(DataSystem_Field* tail, const baseCursor& cursor, const NamedCursorAccess& names,
                                       const LString& className);

VariantList ArgumentsOf(const DataSystem_Field* arguments) {
  VariantList list;
  for (const DataSystem_Field* a = arguments; a != nullptr; a = a->next) {
    Variant value;
    switch (a->type) {
      case vfFloat: value = static_cast<double>(FloatOf(a->value)); break;
      case vfString: value = LString(reinterpret_cast<const char*>(a->value)); break;
      case vfDateTime: { DateTime t; t.UnixDateTime(static_cast<DWORD>(a->value)); value = t; break; }
      case vfDate: { Date d; d.UnixDate(static_cast<DWORD>(a->value)); value = d; break; }
      case vfTime: value = Time(static_cast<DWORD>(a->value)); break;
      default: value = static_cast<DWORD>(a->value); break;
    }
    list.Append(value);
  }
  return list;
}

[[noreturn]] void Refused(const DataSystem_Field& argument, baseKey::keyFieldType keyType, size_t i) {
  ThrowXmsg("Invalid field type " + DWord2Str(argument.type) + "/" + DWord2Str(static_cast<DWORD>(keyType)) +
            " in restriction at position " + DWord2Str(static_cast<DWORD>(i + 1)));
}

// Sets key field i from an argument, converted by the key field's type.
bool RestrictField(size_t i, RestrictionKey& key, const DataSystem_Field& argument) {
  try {
    key.RestrictFields(static_cast<WORD>(i + 1));
    const baseKey::keyFieldType keyType = key.FieldType(i);
    const std::uint32_t type = argument.type;
    const bool isFloat = type == vfFloat;
    const bool isNumber = type == vfWord || type == vfDWord;
    const double f = isFloat ? FloatOf(argument.value) : 0;
    const std::uint32_t dw = static_cast<std::uint32_t>(argument.value);
    auto inRange = [&](double low, double high) {
      if (!(f >= low && f <= high)) Refused(argument, keyType, i);
    };
    switch (keyType) {
      case baseKey::kfDouble: {
        if (!isFloat && !isNumber) Refused(argument, keyType, i);
        const double v = isFloat ? f : static_cast<double>(dw);
        key.Value(i, &v);
        return true;
      }
      case baseKey::kfShort: {
        if (isFloat) inRange(-32768, 32767);
        else if (!isNumber || (type == vfDWord && dw > 65535)) Refused(argument, keyType, i);
        const short v = isFloat ? static_cast<short>(f) : static_cast<short>(dw & 0xFFFF);
        key.Value(i, &v);
        return true;
      }
      case baseKey::kfUShort: {
        if (isFloat) inRange(0, 65535);
        else if (!isNumber || (type == vfDWord && dw > 65535)) Refused(argument, keyType, i);
        const WORD v = isFloat ? static_cast<WORD>(f) : static_cast<WORD>(dw & 0xFFFF);
        key.Value(i, &v);
        return true;
      }
      case baseKey::kfLong: {
        if (isFloat) inRange(-2147483648.0, 2147483647.0);
        else if (!isNumber) Refused(argument, keyType, i);
        const LONG v = isFloat ? static_cast<LONG>(f) : static_cast<LONG>(dw);
        key.Value(i, &v);
        return true;
      }
      case baseKey::kfULong:
      case baseKey::kfOId: {
        if (isFloat) inRange(0, static_cast<float>(4294967295.0));
        else if (!isNumber) Refused(argument, keyType, i);
        const DWORD v = isFloat ? static_cast<DWORD>(f) : dw;
        if (keyType == baseKey::kfOId) {
          const OId id(v);
          key.Value(i, &id);
        } else {
          key.Value(i, &v);
        }
        return true;
      }
      case baseKey::kfBool: {
        if (!isFloat && !isNumber && type != vfBoolean) Refused(argument, keyType, i);
        const bool v = isFloat ? f != 0 : dw != 0;
        key.Value(i, &v);
        return true;
      }
      case baseKey::kfString: {
        LString v;
        if (isFloat) v = Real2Str(std::trunc(f));
        else if (isNumber) v = DWord2Str(dw);
        else if (type == vfString) v = reinterpret_cast<const char*>(argument.value);
        else Refused(argument, keyType, i);
        key.Value(i, &v);
        return true;
      }
      case baseKey::kfDateTime:
      case baseKey::kfTime:
      case baseKey::kfDate: {
        if (!isFloat && !isNumber) Refused(argument, keyType, i);
        const DWORD seconds = isFloat ? static_cast<DWORD>(f) : dw;
        if (keyType == baseKey::kfTime) {
          const Time v(seconds);
          key.Value(i, &v);
        } else {
          DateTime v;
          v.UnixDateTime(seconds);
          if (keyType == baseKey::kfDate) {
            const Date d = v;
            key.Value(i, &d);
          } else {
            key.Value(i, &v);
          }
        }
        return true;
      }
      default:
        ThrowXmsg("Unknown or unsupported field type or conversion");
    }
  } catch (const Xmsg& failure) {
    DebugString("RestrictField: Error (exception) - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("RestrictField: Error (exception) - unknown", kSourcePath, __LINE__);
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The C functions

int FillDataSystemAccessTable(DataSystemAccessTable* table, DataSystem* database) {
  if (table == nullptr) return 0;
  table->database = database;
  table->hasDatabase = database != nullptr ? 1 : 0;
  table->zero = 0;
  table->shut = DataSystemShut;
  table->isOpen = DataSystemIsOpen;
  table->openNamed = DataSystemOpenNamed;
  table->close = DataSystemClose;
  table->cursorCreate = DataSystemCursorCreate;
  table->cursorDestroy = DataSystemCursorDestroy;
  table->cursorPosition = DataSystemCursorPosition;
  table->getRecord = DataSystemGetRecord;
  table->destroyRecord = DataSystemDestroyRecord;
  table->readVirtualField = DataSystemReadVirtualField;
  return 1;
}

extern "C" int DataSystemAccessPoint(DataSystemAccessTable* table) { return FillDataSystemAccessTable(table, nullptr); }

extern "C" int DataSystemOpenNamed(DataSystem** place, const char* address) {
  if (place == nullptr) return 0;
  std::unique_ptr<DataSystem> made;
  try {
    if (*place == nullptr) made = std::make_unique<DataSystem>();
    DataSystem& database = made ? *made : **place;
    if (database.IsOpen()) ThrowXmsg("Database is already open");
    database = DatabaseParameters::SplitAddress(address ? address : "");
    if (!database.Open(false)) ThrowXmsg(LString("Failed to open ") + (address ? address : ""));
    if (made) *place = made.release();
    return 1;
  } catch (const Xmsg& failure) {
    DebugString("DataSystemOpenNamed: Error - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("DataSystemOpenNamed: Error - Unknown", kSourcePath, __LINE__);
  }
  return 0;
}

extern "C" int DataSystemShut(DataSystem** place) {
  if (place == nullptr || *place == nullptr) return 0;
  try {
    if ((*place)->IsOpen()) (*place)->Close();
    delete *place;
    *place = nullptr;
    return 1;
  } catch (const Xmsg& failure) {
    DebugString("DataSystemShut: Error - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("DataSystemShut: Error - unknown", kSourcePath, __LINE__);
  }
  return 0;
}

extern "C" int DataSystemClose(DataSystem* database) {
  if (database == nullptr) return 0;
  try {
    return database->IsOpen() ? (database->Close() ? 1 : 0) : 0;
  } catch (const Xmsg& failure) {
    DebugString("DataSystemClose: Error - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("DataSystemClose: Error - unknown", kSourcePath, __LINE__);
  }
  return 0;
}

extern "C" int DataSystemIsOpen(DataSystem* database) {
  if (database == nullptr) return 0;
  try {
    return database->IsOpen() ? 1 : 0;
  } catch (const Xmsg& failure) {
    DebugString("DataSystemIsOpen: Error - " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("DataSystemIsOpen: Error - unknown", kSourcePath, __LINE__);
  }
  return 0;
}

extern "C" DataSystemCursor* DataSystemCursorCreate(DataSystem* database, const char* name,
                                                    const DataSystem_Field* arguments, std::uint32_t) {
  if (database == nullptr) return nullptr;
  try {
    if (name == nullptr) ThrowXmsg("cursor name is NULL");
    const LString whole(name);
    const DWORD colon = whole.find(":", 0);
    if (colon == 0xFFFFFFFFu) ThrowXmsg("Old style cursors not supported");
    const LString className = whole.substr(0, colon);
    const LString cursorName = colon + 2 <= whole.length() ? whole.substr(colon + 2, 0xFFFFFFFFu) : LString();
    if (className.length() == 0 || cursorName.length() == 0) ThrowXmsg("Cursor " + whole + " is unknown");
    std::unique_ptr<baseCursor> cursor(database->CreateNamedCursor(className, cursorName));
    if (!cursor) ThrowXmsg("Cursor " + whole + " is unknown");
    auto handle = std::make_unique<DataSystemCursor>();
    handle->database = database;
    handle->name = whole;
    handle->cursor = std::move(cursor);
    if (arguments != nullptr) {
      std::unique_ptr<baseKey> templateKey(database->CreateNamedCursorKey(className, cursorName));
      if (!templateKey) ThrowXmsg("Cursor " + whole + " is unknown");
      RestrictionKey key(*templateKey);
      key.RestrictFields(0);
      size_t i = 0;
      for (const DataSystem_Field* a = arguments; a != nullptr; a = a->next, ++i) {
        if (i >= templateKey->NumFields()) ThrowXmsg("Too many parameters in restriction");
        if (!RestrictField(i, key, *a)) ThrowXmsg("Failed restrict field");
      }
      handle->cursor->Restrict(key);
    }
    return handle.release();
  } catch (const Xmsg& failure) {
    DebugString("DataSystemCursorCreate - Error - exception " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("DataSystemCursorCreate - Error - exception", kSourcePath, __LINE__);
  }
  return nullptr;
}

extern "C" int DataSystemCursorDestroy(DataSystemCursor* cursor) {
  if (cursor == nullptr) return 0;
  try {
    delete cursor;
    return 1;
  } catch (...) {
    return 0;
  }
}

extern "C" int DataSystemCursorPosition(DataSystemCursor* handle, std::uint32_t code) {
  if (handle == nullptr) return 0;
  try {
    baseCursor& cursor = *handle->cursor;
    switch (code) {
      case 1: cursor.ToFirst(); break;
      case 2: cursor.ToLast(); break;
      case 3: cursor -= 1; break;
      case 4: cursor += 1; break;
      case 5: cursor.InValid(); break;
      case 6: break;
      default:
        DebugString("Unknown " + DWord2Str(code), kSourcePath, __LINE__);
        return 0;
    }
    return cursor.Valid() ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

extern "C" int DataSystemGetRecord(DataSystemCursor* handle, DataSystem_Field** place) {
  if (handle == nullptr) {
    DebugString("DataSystemGetRecord: Error cursor was NULL", kSourcePath, __LINE__);
    return 0;
  }
  DataSystem_Field* fields = place ? *place : nullptr;
  KS_REQUIRE(fields == NULL);
  DataSystem_Field* first = nullptr;
  try {
    const baseCursor& cursor = *handle->cursor;
    if (!cursor.Valid()) {
      DebugString("DataSystemGetRecord: Error cursor was invalid", kSourcePath, __LINE__);
      return 0;
    }
    baseDB& table = TableOf(cursor);
    const char* buffer = reinterpret_cast<const char*>(&cursor.Buffer());
    DataSystem_Field* tail = nullptr;
    const FieldList& list = table.Fields();
    for (DWORD i = 0; i < list.Count(); ++i) {
      tail = NewField(tail, cursor);
      if (first == nullptr) first = tail;
      tail->type = static_cast<std::uint32_t>(list[i].LogicalType());
      tail->name = list[i].Name().c_str();
      StoredValue(*tail, list[i], buffer);
    }
    if (NamedCursorAccess* names = handle->database->GetNamedCursorAccess()) {
      DataSystem_Field* last = AppendComputedFields(tail, cursor, *names, table.ClassName());
      if (first == nullptr) first = last;
    }
    *place = first;
    return 1;
  } catch (const Xmsg& failure) {
    DebugString("DataSystemGetRecord: Error " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("DataSystemGetRecord: Error Unknown", kSourcePath, __LINE__);
  }
  FreeRecord(first);
  return 0;
}

extern "C" int DataSystemDestroyRecord(DataSystem_Field** place) {
  KS_REQUIRE(place != NULL && *place != NULL);
  FreeRecord(*place);
  *place = nullptr;
  return 1;
}

extern "C" int DataSystemReadVirtualField(DataSystemCursor* handle, const char* method,
                                          const DataSystem_Field* arguments, DataSystem_Field** place) {
  if (place != nullptr) *place = nullptr;
  if (handle == nullptr || place == nullptr) {
    DebugString("DataSystemReadVirtualField: Error cursor was NULL", kSourcePath, __LINE__);
    return 0;
  }
  try {
    const baseCursor& cursor = *handle->cursor;
    if (!cursor.Valid()) {
      DebugString("DataSystemReadVirtualField: Error cursor was invalid", kSourcePath, __LINE__);
      return 0;
    }
    DataSystem& database = *handle->database;
    const LString className = TableOf(cursor).ClassName();
    const LString methodName(method ? method : "");
    const VirtualFieldTypes kind = database.GetMethodType(className, methodName);
    const baseModel& record = cursor.Buffer();
    VariantList list = ArgumentsOf(arguments);
    const VariantList* given = list.Count() > 0 ? &list : nullptr;
    DataSystem_Field* field = NewField(nullptr, cursor);
    *place = field;
    field->kind = 1;
    field->type = static_cast<std::uint32_t>(kind);
    field->name = nullptr;
    switch (kind) {
      case vfFloat: field->value = FloatBits(database.GetMethodReadFloat(className, methodName, record, given)); break;
      case vfWord: field->value = database.GetMethodReadWord(className, methodName, record, given); break;
      case vfString:
        field->value = reinterpret_cast<std::uintptr_t>(
            CopyText(database.GetMethodReadString(className, methodName, record, given)));
        field->owned |= 2;
        break;
      case vfCursor: {
        std::unique_ptr<baseCursor> made(database.GetMethodReadCursor(className, methodName, record, given));
        if (made) {
          auto sub = std::make_unique<DataSystemCursor>();
          sub->database = &database;
          sub->name = methodName;
          sub->cursor = std::move(made);
          field->reference = 1;
          field->value = reinterpret_cast<std::uintptr_t>(sub.release());
        }
        break;
      }
      case vfBoolean: field->value = database.GetMethodReadBoolean(className, methodName, record, given) ? 1 : 0; break;
      case vfDateTime:
        field->value = database.GetMethodReadDateTime(className, methodName, record, given).UnixDateTime();
        break;
      case vfDate: field->value = database.GetMethodReadDate(className, methodName, record, given).UnixDate(); break;
      case vfTime: field->value = database.GetMethodReadTime(className, methodName, record, given).Sec(); break;
      case vfOId: field->value = database.GetMethodReadOId(className, methodName, record, given).Number(); break;
      case vfDWord: field->value = database.GetMethodReadDWord(className, methodName, record, given); break;
      default: ThrowXmsg("unknown type");
    }
    return 1;
  } catch (const Xmsg& failure) {
    DebugString("DataSystemReadVirtualField: Error " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("DataSystemReadVirtualField: Error Unknown", kSourcePath, __LINE__);
  }
  FreeRecord(*place);
  *place = nullptr;
  return 0;
}

namespace {

DataSystem_Field* AppendComputedFields(DataSystem_Field* tail, const baseCursor& cursor, const NamedCursorAccess& names,
                                       const LString& className) {
  KS_REQUIRE(cursor.Valid());
  DataSystem_Field* const given = tail;
  try {
    names.ForEachMethod(className, [&](const virtualData& method) {
      tail = NewField(tail, cursor);
      tail->kind = 1;
      tail->type = static_cast<std::uint32_t>(method.kind);
      tail->reference = method.hasArguments ? 1 : 0;
      tail->reserved = method.hasArguments ? 1 : 0;
      tail->name = method.methodName.c_str();
    });
  } catch (...) {
    if (given != nullptr) {
      FreeRecord(given->next);
      given->next = nullptr;
    }
    throw;
  }
  return tail;
}

}  // namespace
