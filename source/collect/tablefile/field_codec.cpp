#include "collect/tablefile/field_codec.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "collect/dbbase/field.h"
#include "collect/dbbase/record_model.h"
#include "collect/tablefile/stored_record.h"
#include "collect/tablefile/table_header.h"
#include "collect/tablefile/table_out_stream.h"
#include "standard/check.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/scrambler.h"
#include "standard/time_of_day.h"

#define kSourcePath "source\\collect\\tablefile\\field_codec"

namespace {

// The empty values, one per class form; fields point their null values here.
const char kEmptyText[1] = {0};
const WORD kEmptyWord = 0;
const DWORD kEmptyDWord = 0;
const double kEmptyDouble = 0.0;
const char kEmptyBool = 0;
const OId kEmptyOId;
const DateTime kEmptyTimestamp;  // day 0, seconds 0xFFFFFFFF
const Time kEmptyTime;           // 0xFFFFFFFF
const Date kEmptyDate;           // day 0
const BlobData kEmptyBlob;       // address 0

// A field that carries only its logical type (no filter, no length).
Field TypeOnlyField(dbFieldType type) {
  Field field;
  field.LogicalType(type);
  return field;
}

template <class T>
const T& ValueAt(const void* value) {
  return *static_cast<const T*>(value);
}

template <class T>
T& ValueAt(void* value) {
  return *static_cast<T*>(value);
}

bool FalseByte(char byte) { return byte == 0 || byte == 'F' || byte == 'f'; }

// The characters of a class-form string: up to the terminating zero, at most the declared length.
LString ClassText(const void* value, LONG declaredLength) {
  const char* text = static_cast<const char*>(value);
  const size_t length = declaredLength >= 0 ? strnlen(text, static_cast<size_t>(declaredLength) + 1) : std::strlen(text);
  return LString(text, 0, static_cast<DWORD>(length));
}

// The text of a double that reads back as the same double: the system's number text when it
// does, else the shortest exact one.
LString ExactRealText(double value) {
  LString text = MathReal2Str(value);
  double back = 0;
  if (Str2Real(text, back) && std::memcmp(&back, &value, sizeof value) == 0) return text;
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return LString(buffer, 0, static_cast<DWORD>(result.ptr - buffer));
}

}  // namespace

bool IsBlobType(dbFieldType type) {
  return type == dbBLOB || type == dbTEXTBLOB || type == dbRTFBLOB || type == dbBITMAPBLOB;
}

bool FieldFilterSeed(const Field& field, const char* context, DWORD& seed) {
  seed = 0;
  if (field.Filter().length() == 0) return false;
  LString message;
  if (field.Filter().icompare("simple") != 0)
    message = LString(context) + ": Error: Unknown filter=" + field.Filter() + "for fieldName=" + field.Name();
  else if (field.LogicalType() != dbSTRING)
    message = LString(context) + ": Error: filter=" + field.Filter() + "only works on dbSTRING fields, fieldName=" +
              field.Name();
  if (message.length() != 0) {
    DebugString(message, kSourcePath, __LINE__);
    ThrowXmsg(message);
  }
  std::uint32_t number = 0;
  Str2Word(field.FilterParam(), number);
  seed = number;
  return true;
}

InStream& FieldToBuffer(InStream& sink, const void* value, const Field& field) {
  DWORD seed = 0;
  const bool scrambled = FieldFilterSeed(field, "FieldToBuffer", seed);
  switch (field.LogicalType()) {
    case dbSTRING: {
      LString text = ClassText(value, field.Length());
      if (scrambled) {
        DWORD n = text.length();
        if (field.Length() >= 0 && static_cast<DWORD>(field.Length()) < n) n = static_cast<DWORD>(field.Length());
        std::string bytes(text.c_str(), text.length());
        SimpleEncrypt(bytes.data(), n, seed);
        text = LString(bytes.data(), 0, static_cast<DWORD>(bytes.size()));
      }
      sink << text;
      break;
    }
    case dbUINT16: sink << ValueAt<unsigned short>(value); break;
    case dbINT16: sink << ValueAt<short>(value); break;
    case dbUINT32:
    case dbAUTOINC: sink << ValueAt<unsigned int>(value); break;
    case dbINT32: sink << ValueAt<int>(value); break;
    case dbOID: sink << ValueAt<OId>(value).Number(); break;
    case dbTIME: sink << ValueAt<Time>(value).Sec(); break;
    case dbDATE: sink << ValueAt<Date>(value).Julian(); break;
    case dbFLOAT:
    case dbMONEY: sink << ValueAt<double>(value); break;
    case dbBOOL: sink << !FalseByte(ValueAt<char>(value)); break;
    case dbBLOB:
    case dbTEXTBLOB:
    case dbRTFBLOB:
    case dbBITMAPBLOB: sink << ValueAt<BlobData>(value).Address(); break;
    case dbTIMESTAMP: {
      const DateTime& stamp = ValueAt<DateTime>(value);
      WriteWordPair(sink, stamp.Julian(), stamp.Seconds());
      break;
    }
    default: ThrowXmsg("Unsupported field type");
  }
  return sink;
}

const OutStream& FieldFromBuffer(const OutStream& source, void* destination, const Field& field) {
  DWORD seed = 0;
  const bool scrambled = FieldFilterSeed(field, "FieldFromBuffer", seed);
  switch (field.LogicalType()) {
    case dbSTRING: {
      KS_REQUIRE(field.Length() >= 0);
      LString text;
      source >> text;
      char* out = static_cast<char*>(destination);
      const DWORD declared = static_cast<DWORD>(field.Length());
      std::memset(out, 0, declared + 1);
      const DWORD n = text.length() < declared ? text.length() : declared;
      if (n != 0) std::memcpy(out, text.c_str(), n);
      if (scrambled) SimpleDecrypt(out, n, seed);
      break;
    }
    case dbUINT16: source >> ValueAt<unsigned short>(destination); break;
    case dbINT16: source >> ValueAt<short>(destination); break;
    case dbUINT32:
    case dbAUTOINC: source >> ValueAt<unsigned int>(destination); break;
    case dbINT32: source >> ValueAt<int>(destination); break;
    case dbOID: source >> ValueAt<OId>(destination).Number(); break;
    case dbTIME: {
      DWORD seconds = 0;
      source >> seconds;
      ValueAt<Time>(destination) = Time(seconds);
      break;
    }
    case dbDATE: {
      DWORD day = 0;
      source >> day;
      ValueAt<Date>(destination) = Date(day);
      break;
    }
    case dbFLOAT:
    case dbMONEY: source >> ValueAt<double>(destination); break;
    case dbBOOL: {
      bool flag = false;
      source >> flag;
      ValueAt<char>(destination) = flag ? 1 : 0;
      break;
    }
    case dbBLOB:
    case dbTEXTBLOB:
    case dbRTFBLOB:
    case dbBITMAPBLOB: source >> ValueAt<BlobData>(destination).Address(); break;
    case dbTIMESTAMP: {
      DWORD day = 0;
      DWORD seconds = 0;
      ReadWordPair(source, day, seconds);
      ValueAt<DateTime>(destination) = DateTime(Date(day), Time(seconds));
      break;
    }
    default: ThrowXmsg("Unsupported field type");
  }
  return source;
}

// A record object holds an identifier of another record as its 32-bit number (a 4-byte slot),
// not as an `OId` object: such fields go through the slot directly.
InStream& ClassToBuffer(InStream& sink, const void* object, const FieldList& classFields) {
  for (DWORD i = 0; i < classFields.Count(); ++i) {
    KS_REQUIRE(classFields[i].Fldlen() > 0);
    const char* slot = static_cast<const char*>(object) + classFields[i].ClassOffset();
    if (classFields[i].LogicalType() == dbOID) {
      std::uint32_t number = 0;
      std::memcpy(&number, slot, sizeof number);
      sink << number;
    } else {
      FieldToBuffer(sink, slot, classFields[i]);
    }
  }
  return sink;
}

const OutStream& ClassFromBuffer(const OutStream& source, void* object, const FieldList& classFields) {
  for (DWORD i = 0; i < classFields.Count(); ++i) {
    KS_REQUIRE(classFields[i].Fldlen() > 0);
    char* slot = static_cast<char*>(object) + classFields[i].ClassOffset();
    if (classFields[i].LogicalType() == dbOID) {
      std::uint32_t number = 0;
      source >> number;
      std::memcpy(slot, &number, sizeof number);
    } else {
      FieldFromBuffer(source, slot, classFields[i]);
    }
  }
  return source;
}

void NullToBuffer(InStream& sink, dbFieldType type) {
  if (type < dbSTRING || type > dbDATE) ThrowXmsg("Unsupported type");
  FieldToBuffer(sink, FieldNullValue(type), TypeOnlyField(type));
}

void StringToBuffer(InStream& sink, const Field& field, const LString& text) {
  switch (field.LogicalType()) {
    case dbSTRING: {
      if (field.Length() >= 0 && text.length() > static_cast<DWORD>(field.Length()))
        ThrowXmsg(" String Field " + field.Name() + " value is too long to store.  MaxLen is " +
                  LargeInt2Str(field.Length()) + " Field length is " + DWord2Str(text.length()) +
                  " Field Value is : " + text);
      FieldToBuffer(sink, text.c_str(), field);
      break;
    }
    case dbUINT16: {
      std::uint32_t v = 0;
      Str2Word(text, v);
      if (v > WORD_MAX) ThrowXmsg("Value " + text + " of field " + field.Name() + " is out of range (_v <= WORD_MAX)");
      const unsigned short word = static_cast<unsigned short>(v);
      FieldToBuffer(sink, &word, field);
      break;
    }
    case dbINT16: {
      std::int32_t v = 0;
      Str2Int(text, v);
      if (v < -32768 || v > 32767)
        ThrowXmsg("Value " + text + " of field " + field.Name() +
                  " is out of range (_v >= SMALLINT_MIN && _v <= SMALLINT_MAX)");
      const short word = static_cast<short>(v);
      FieldToBuffer(sink, &word, field);
      break;
    }
    case dbUINT32:
    case dbAUTOINC: {
      std::uint32_t v = 0;
      Str2Word(text, v);
      FieldToBuffer(sink, &v, field);
      break;
    }
    case dbOID: {
      std::uint32_t v = 0;
      Str2Word(text, v);
      const OId id(DWORD{v});
      FieldToBuffer(sink, &id, field);
      break;
    }
    case dbINT32: {
      std::int32_t v = 0;
      Str2Int(text, v);
      FieldToBuffer(sink, &v, field);
      break;
    }
    case dbFLOAT:
    case dbMONEY: {
      double v = 0;
      Str2Real(text, v);
      FieldToBuffer(sink, &v, field);
      break;
    }
    case dbBOOL: {
      const LString upper = to_upper(text);
      const char first = upper.length() == 0 ? 'T' : upper[0];
      const char flag = first == 'T' || first == 'Y' ? 1 : 0;
      FieldToBuffer(sink, &flag, field);
      break;
    }
    case dbBLOB:
    case dbTEXTBLOB:
    case dbRTFBLOB:
    case dbBITMAPBLOB: {
      const unsigned int address = static_cast<unsigned int>(std::strtoll(text.c_str(), nullptr, 10));
      FieldToBuffer(sink, &address, TypeOnlyField(dbUINT32));
      break;
    }
    case dbTIMESTAMP: {
      const DateTime stamp = DateTime::FromCollapsed(text);
      WriteWordPair(sink, stamp.Julian(), stamp.Seconds());
      break;
    }
    case dbTIME: sink << Time::FromCollapsed(text).Sec(); break;
    case dbDATE: sink << Date::FromCollapsed(text).Julian(); break;
    default: ThrowXmsg("Unhandled type");
  }
}

LString FieldStreamString(const OutStream& source, const Field& field) {
  DWORD seed = 0;
  const bool scrambled = FieldFilterSeed(field, "FieldStreamString", seed);
  switch (field.LogicalType()) {
    case dbSTRING: {
      LString text;
      source >> text;
      if (!scrambled || text.length() == 0) return text;
      std::string bytes(text.c_str(), text.length());
      SimpleDecrypt(bytes.data(), static_cast<unsigned int>(bytes.size()), seed);
      return LString(bytes.data(), 0, static_cast<DWORD>(bytes.size()));
    }
    case dbUINT16: {
      unsigned short v = 0;
      source >> v;
      return DWord2Str(v);
    }
    case dbUINT32:
    case dbBLOB:
    case dbTEXTBLOB:
    case dbRTFBLOB:
    case dbBITMAPBLOB: {
      unsigned int v = 0;
      source >> v;
      return DWord2Str(v);
    }
    case dbINT16: {
      short v = 0;
      source >> v;
      return LargeInt2Str(v);
    }
    case dbINT32: {
      int v = 0;
      source >> v;
      return LargeInt2Str(v);
    }
    case dbAUTOINC:
    case dbOID: {
      OId id;
      source >> id.Number();
      return LargeInt2Str(static_cast<std::int32_t>(id.Number()));
    }
    case dbFLOAT:
    case dbMONEY: {
      double v = 0;
      source >> v;
      return ExactRealText(v);
    }
    case dbBOOL: {
      bool v = false;
      source >> v;
      return v ? "T" : "F";
    }
    case dbTIMESTAMP: {
      DWORD day = 0;
      DWORD seconds = 0;
      ReadWordPair(source, day, seconds);
      return DateTime(Date(day), Time(seconds)).CollapsedString();
    }
    case dbTIME: {
      DWORD seconds = 0;
      source >> seconds;
      return Time(seconds).CollapsedString();
    }
    case dbDATE: {
      DWORD day = 0;
      source >> day;
      return Date(day).CollapsedString();
    }
    default: ThrowXmsg("Unhandled type");
  }
}

OId RecordOId(const TableHeadRec& header, const TableLowRecWrap& record) {
  const TableHeaderIndex* primary = header.PrimaryIndexDefinition();
  if (primary == nullptr) ThrowXmsg("Table " + header.LogicalName() + " does not have a primary index");
  if (primary->Fields().Count() != 1 || primary->Fields()[0].LogicalType() != dbAUTOINC)
    ThrowXmsg("Table " + header.LogicalName() + " primary index is not an AUTOINC oid");
  KS_REQUIRE(record.BufferSize() != 0);
  TableOutStream reader(record.Buffer(), record.BufferSize(), false);
  OId id;
  reader >> id.Number();
  return id;
}

WORD FieldClassLength(dbFieldType type, LONG declaredLength) {
  switch (type) {
    case dbSTRING: return static_cast<WORD>((declaredLength > 0 ? declaredLength : 0) + 1);
    case dbUINT16:
    case dbINT16: return 2;
    case dbUINT32:
    case dbINT32:
    case dbAUTOINC:
    case dbOID:
    case dbTIME:
    case dbDATE: return 4;
    case dbFLOAT:
    case dbMONEY:
    case dbTIMESTAMP: return 8;
    case dbBOOL: return 1;
    case dbBLOB:
    case dbTEXTBLOB:
    case dbRTFBLOB:
    case dbBITMAPBLOB: return 11;
    default: ThrowXmsg("Unsupported field type");
  }
}

void* FieldNullValue(dbFieldType type) {
  const void* value = nullptr;
  switch (type) {
    case dbSTRING: value = kEmptyText; break;
    case dbUINT16:
    case dbINT16: value = &kEmptyWord; break;
    case dbUINT32:
    case dbINT32:
    case dbAUTOINC: value = &kEmptyDWord; break;
    case dbOID: value = &kEmptyOId; break;
    case dbFLOAT:
    case dbMONEY: value = &kEmptyDouble; break;
    case dbBOOL: value = &kEmptyBool; break;
    case dbBLOB:
    case dbTEXTBLOB:
    case dbRTFBLOB:
    case dbBITMAPBLOB: value = &kEmptyBlob; break;
    case dbTIMESTAMP: value = &kEmptyTimestamp; break;
    case dbTIME: value = &kEmptyTime; break;
    case dbDATE: value = &kEmptyDate; break;
    default: ThrowXmsg("Unsupported type");
  }
  return const_cast<void*>(value);
}
