#include "collect/dbbase/keys.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "collect/containers/string_list.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/type_name.h"

#define kSourcePath "source\\collect\\keys"

namespace {


// The double bounds of a key range: -9e307 and 9e307 exactly, not the largest finite doubles.
const double kDoubleMin = std::bit_cast<double>(0xFFE005419221015DULL);
const double kDoubleMax = std::bit_cast<double>(0x7FE005419221015DULL);

template <class T>
const T& KeyAs(const void* p) {
  return *static_cast<const T*>(p);
}
template <class T>
T& KeyAs(void* p) {
  return *static_cast<T*>(p);
}


}  // namespace

// ---------------------------------------------------------------------------------------------
// baseKey: layout

baseKey::baseKey() : num(0), used(0), fields{}, types{}, sizes{}, ptrs{} {}

baseKey::baseKey(WORD n, WORD field0, void* ptr0, keyFieldType type0, DWORD size0, WORD field1, void* ptr1,
                 keyFieldType type1, DWORD size1, WORD field2, void* ptr2, keyFieldType type2, DWORD size2,
                 WORD field3, void* ptr3, keyFieldType type3, DWORD size3)
    : baseKey() {
  KS_REQUIRE(n <= MAXKEYFIELDS);
  const WORD givenFields[] = {field0, field1, field2, field3};
  void* const givenPtrs[] = {ptr0, ptr1, ptr2, ptr3};
  const keyFieldType givenTypes[] = {type0, type1, type2, type3};
  const DWORD givenSizes[] = {size0, size1, size2, size3};
  num = n;
  for (WORD i = 0; i < n; ++i) {
    fields[i] = givenFields[i];
    ptrs[i] = givenPtrs[i];
    types[i] = givenTypes[i];
    sizes[i] = givenSizes[i];
  }
}

baseKey::~baseKey() = default;

WORD baseKey::NumFields() const { return num; }

WORD baseKey::FieldNum(size_t pos) const {
  KS_REQUIRE(pos < size_t(num));
  return fields[pos];
}

baseKey& baseKey::operator=(const baseKey& k) {
  if (this == &k) return *this;
  KS_REQUIRE(num == k.num);
  for (size_t i = 0; i < num; ++i) {
    KS_REQUIRE(fields[i] == k.fields[i] && types[i] == k.types[i] && sizes[i] == k.sizes[i]);
    KS_REQUIRE(k.ptrs[i] != NULL);
  }
  for (size_t i = 0; i < num; ++i) Value(i, k.ptrs[i]);
  used = k.used;
  return *this;
}

const void* baseKey::Value(size_t pos) const {
  KS_REQUIRE(ptrs[pos] != NULL);
  return ptrs[pos];
}

void baseKey::Value(size_t pos, const void* source) {
  KS_REQUIRE(pos < size_t(num));
  KS_REQUIRE(ptrs[pos] != NULL);
  switch (types[pos]) {
    case kfString:
      KeyAs<LString>(ptrs[pos]) = KeyAs<LString>(source);
      break;
    case kfOId:
      KeyAs<OId>(ptrs[pos]) = KeyAs<OId>(source);
      break;
    case kfDateTime:
      KeyAs<DateTime>(ptrs[pos]) = KeyAs<DateTime>(source);
      break;
    case kfTime:
      KeyAs<Time>(ptrs[pos]) = KeyAs<Time>(source);
      break;
    case kfDate:
      KeyAs<Date>(ptrs[pos]) = KeyAs<Date>(source);
      break;
    case kfDouble:
      // An unordered value would break the order of every index it entered.
      if (std::isnan(KeyAs<double>(source)))
        ThrowXmsg("Key field " + DWord2Str(static_cast<DWORD>(pos)) + " cannot hold a value that is not a number");
      std::memmove(ptrs[pos], source, sizes[pos]);
      break;
    default:
      std::memmove(ptrs[pos], source, sizes[pos]);
      break;
  }
}

baseKey::keyFieldType baseKey::FieldType(size_t pos) const {
  KS_REQUIRE(pos < size_t(num));
  return types[pos];
}

void baseKey::FieldType(size_t pos, keyFieldType type) {
  KS_REQUIRE(pos < size_t(num));
  types[pos] = type;
}

void baseKey::FieldNum(size_t pos, WORD number) {
  KS_REQUIRE(pos < size_t(num));
  fields[pos] = number;
}

void* baseKey::FieldPtr(size_t pos) const {
  KS_REQUIRE(pos < size_t(num));
  return ptrs[pos];
}

void baseKey::FieldPtr(size_t pos, void* ptr) {
  KS_REQUIRE(pos < size_t(num));
  ptrs[pos] = ptr;
}

DWORD baseKey::FieldSize(size_t pos) const {
  KS_REQUIRE(pos < size_t(num));
  return sizes[pos];
}

void baseKey::FieldSize(size_t pos, DWORD size) {
  KS_REQUIRE(pos < size_t(num));
  sizes[pos] = size;
}

void baseKey::FieldsUsed(WORD num) {
  KS_REQUIRE(num <= MAXKEYFIELDS);
  used = num;
}

bool baseKey::FieldNotUsed(size_t pos) const {
  KS_REQUIRE(pos < MAXKEYFIELDS);
  return pos >= used;
}

// ---------------------------------------------------------------------------------------------
// baseKey: comparison, bounds, empty values

int baseKey::FieldCompare(size_t i, const baseKey& key) const {
  KS_ASSERT(FieldType(i) == key.FieldType(i));
  KS_ASSERT((FieldType(i) != kfUnspecified) && (key.FieldType(i) != kfUnspecified));
  if (FieldNotUsed(i)) return key.FieldNotUsed(i) ? 0 : -1;
  if (key.FieldNotUsed(i)) return 1;
  KS_REQUIRE(Value(i) != NULL);
  KS_REQUIRE(key.Value(i) != NULL);
  const void* a = Value(i);
  const void* b = key.Value(i);
  switch (types[i]) {
    case kfDouble: {
      // An unordered pair (a NaN) counts as equal.
      const double x = KeyAs<double>(a), y = KeyAs<double>(b);
      return x > y ? 1 : (x < y ? -1 : 0);
    }
    case kfShort:
      return ThreeWayOrder(KeyAs<std::int16_t>(a), KeyAs<std::int16_t>(b));
    case kfUShort:
      return ThreeWayOrder(KeyAs<std::uint16_t>(a), KeyAs<std::uint16_t>(b));
    case kfLong:
      return ThreeWayOrder(KeyAs<std::int32_t>(a), KeyAs<std::int32_t>(b));
    case kfULong:
      return ThreeWayOrder(KeyAs<std::uint32_t>(a), KeyAs<std::uint32_t>(b));
    case kfBool:
      return ThreeWayOrder(KeyAs<signed char>(a), KeyAs<signed char>(b));
    case kfString: {
      const int c = KeyAs<LString>(a).compare(KeyAs<LString>(b));
      return c > 0 ? 1 : (c == 0 ? 0 : -1);
    }
    case kfOId:
      return ThreeWayOrder(KeyAs<OId>(a).Number(), KeyAs<OId>(b).Number());
    case kfDateTime:
      return ThreeWayOrder(KeyAs<DateTime>(a), KeyAs<DateTime>(b));
    case kfTime:
      return ThreeWayOrder(KeyAs<Time>(a), KeyAs<Time>(b));
    case kfDate:
      return ThreeWayOrder(KeyAs<Date>(a), KeyAs<Date>(b));
    default:
      ThrowXmsg("Unhandled type in key field compare");
  }
}

int baseKey::Compare(const baseKey& key) const {
  KS_ASSERT(NumFields() == key.NumFields());
  for (size_t i = 0; i < NumFields(); ++i)
    if (const int c = FieldCompare(i, key); c != 0) return c;
  return 0;
}

void baseKey::FieldToMin(size_t pos) {
  switch (FieldType(pos)) {
    case kfDouble: Value(pos, &kDoubleMin); break;
    case kfShort: { const std::int16_t v = -32768; Value(pos, &v); break; }
    case kfUShort: { const std::uint16_t v = 0; Value(pos, &v); break; }
    case kfLong: { const std::int32_t v = INT32_MIN; Value(pos, &v); break; }
    case kfULong: { const std::uint32_t v = 0; Value(pos, &v); break; }
    case kfBool: { const bool v = false; Value(pos, &v); break; }
    case kfString: { const LString v; Value(pos, &v); break; }
    case kfOId: { const OId v(DWORD{0}); Value(pos, &v); break; }
    case kfDateTime: Value(pos, &DateTime::Min); break;
    case kfTime: Value(pos, &Time::Min); break;
    case kfDate: Value(pos, &Date::Min); break;
    default: ThrowXmsg("Unhandled type in key field min");
  }
}

void baseKey::FieldToMax(size_t pos) {
  switch (FieldType(pos)) {
    case kfDouble: Value(pos, &kDoubleMax); break;
    case kfShort: { const std::int16_t v = 32767; Value(pos, &v); break; }
    case kfUShort: { const std::uint16_t v = 65535; Value(pos, &v); break; }
    case kfLong: { const std::int32_t v = INT32_MAX; Value(pos, &v); break; }
    case kfULong: { const std::uint32_t v = 0xFFFFFFFFu; Value(pos, &v); break; }
    case kfBool: { const bool v = true; Value(pos, &v); break; }
    case kfString: { const LString v('\xFF', 255); Value(pos, &v); break; }
    case kfOId: { const OId v(DWORD{0xFFFFFFFFu}); Value(pos, &v); break; }
    case kfDateTime: Value(pos, &DateTime::Max); break;
    case kfTime: Value(pos, &Time::Max); break;
    case kfDate: Value(pos, &Date::Max); break;
    default: ThrowXmsg("Unhandled type in key field compare");
  }
}

void baseKey::Empty() {
  for (size_t i = 0; i < NumFields(); ++i) {
    KS_REQUIRE(ptrs[i] != NULL);
    switch (types[i]) {
      case kfString: KeyAs<LString>(ptrs[i]) = LString(); break;
      case kfOId: KeyAs<OId>(ptrs[i]) = OId(); break;
      case kfDateTime: KeyAs<DateTime>(ptrs[i]) = DateTime(); break;
      case kfTime: KeyAs<Time>(ptrs[i]) = Time(); break;
      case kfDate: KeyAs<Date>(ptrs[i]) = Date(); break;
      default: std::memset(ptrs[i], 0, sizes[i]); break;
    }
  }
}

baseKey::keyFieldType baseKey::TypeOf(const std::type_info& t) {
  if (t == typeid(std::int16_t)) return kfShort;
  if (t == typeid(bool)) return kfBool;
  if (t == typeid(LString)) return kfString;
  if (t == typeid(double)) return kfDouble;
  if (t == typeid(OId)) return kfOId;
  if (t == typeid(DateTime)) return kfDateTime;
  if (t == typeid(Date)) return kfDate;
  if (t == typeid(Time)) return kfTime;
  if (t == typeid(std::int32_t)) return kfLong;
  if (t == typeid(std::uint16_t)) return kfUShort;
  if (t == typeid(std::uint32_t)) return kfULong;
  const LString name = ReadableTypeName(t);
  if (name.substr(0, 4) == "OID_") return kfOId;
  ThrowXfatal("Key element type " + name + " cannot be resolved");
}

// ---------------------------------------------------------------------------------------------
// Text values and database field types

bool SetKeyValue(baseKey& key, const StringList& values) {
  KS_REQUIRE(values.Count() < WORD_MAX);
  key.FieldsUsed(static_cast<WORD>(values.Count()));
  for (DWORD i = 0; i < values.Count(); ++i) {
    const LString& text = values[i];
    switch (key.FieldType(i)) {
      case baseKey::kfDouble: {
        double v = 0;
        if (!Str2Real(text, v) || std::isnan(v)) return false;
        key.Value(i, &v);
        break;
      }
      case baseKey::kfShort: {
        std::int32_t v = 0;
        if (!Str2Int(text, v)) return false;
        const std::int16_t s = static_cast<std::int16_t>(v);
        key.Value(i, &s);
        break;
      }
      case baseKey::kfLong: {
        std::int32_t v = 0;
        if (!Str2Int(text, v)) return false;
        key.Value(i, &v);
        break;
      }
      case baseKey::kfUShort: {
        std::uint32_t v = 0;
        if (!Str2Word(text, v)) return false;
        const std::uint16_t s = static_cast<std::uint16_t>(v);
        key.Value(i, &s);
        break;
      }
      case baseKey::kfULong: {
        std::uint32_t v = 0;
        if (!Str2Word(text, v)) return false;
        key.Value(i, &v);
        break;
      }
      case baseKey::kfOId: {
        std::uint32_t v = 0;
        if (!Str2Word(text, v)) return false;
        const OId id(v);
        key.Value(i, &id);
        break;
      }
      case baseKey::kfBool: {
        bool v = false;
        if (!Str2Bool(text, v)) return false;
        key.Value(i, &v);
        break;
      }
      case baseKey::kfString:
        key.Value(i, &text);
        break;
      case baseKey::kfDateTime:
      case baseKey::kfDate: {
        bool ok = false;
        const DateTime v = DateTime::Parse(text, ok);
        if (!ok) return false;
        if (key.FieldType(i) == baseKey::kfDateTime) {
          key.Value(i, &v);
        } else {
          const Date d = v;
          key.Value(i, &d);
        }
        break;
      }
      case baseKey::kfTime: {
        bool ok = false;
        const Time v = Time::Parse(text, ok);
        if (!ok) return false;
        key.Value(i, &v);
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

baseKey::keyFieldType FieldTypeToKeyType(const dbFieldType& type) {
  switch (static_cast<LONG>(type)) {
    case 1: return baseKey::kfString;
    case 2: return baseKey::kfUShort;
    case 3: return baseKey::kfShort;
    case 4: return baseKey::kfULong;
    case 5: return baseKey::kfLong;
    case 6:
    case 7: return baseKey::kfOId;
    case 8:
    case 9: return baseKey::kfDouble;
    case 10: return baseKey::kfBool;
    case 15: return baseKey::kfDateTime;
    case 16: return baseKey::kfTime;
    case 17: return baseKey::kfDate;
    default: return baseKey::kfUnspecified;
  }
}

// ---------------------------------------------------------------------------------------------
// TemplateField and RestrictionKey

TemplateField::TemplateField() : simple{.str = nullptr}, type(baseKey::kfUnspecified) {
  std::memset(simple.bytes, 0, sizeof simple.bytes);
}

TemplateField::~TemplateField() = default;

void* TemplateField::Select(baseKey::keyFieldType t) {
  KS_REQUIRE(simple.str == NULL);
  KS_REQUIRE(type == baseKey::kfUnspecified);
  switch (t) {
    case baseKey::kfDouble:
    case baseKey::kfShort:
    case baseKey::kfUShort:
    case baseKey::kfLong:
    case baseKey::kfULong:
    case baseKey::kfBool:
      return simple.bytes;
    case baseKey::kfString: simple.str = &object.emplace<LString>(); break;
    case baseKey::kfOId: simple.str = &object.emplace<OId>(); break;
    case baseKey::kfDateTime: simple.str = &object.emplace<DateTime>(); break;
    case baseKey::kfTime: simple.str = &object.emplace<Time>(); break;
    case baseKey::kfDate: simple.str = &object.emplace<Date>(); break;
    default: ThrowXmsg("Unhandled type in TemplateField::Select");
  }
  type = t;
  return simple.str;
}

DWORD TemplateField::Size(baseKey::keyFieldType t) {
  switch (t) {
    case baseKey::kfDouble: return 8;
    case baseKey::kfShort:
    case baseKey::kfUShort: return 2;
    case baseKey::kfLong:
    case baseKey::kfULong: return 4;
    case baseKey::kfBool: return 1;
    case baseKey::kfString: return 12;
    case baseKey::kfOId: return 8;
    case baseKey::kfDateTime: return 12;
    case baseKey::kfTime: return 8;
    case baseKey::kfDate: return 8;
    default: ThrowXmsg("Unhandled type in TemplateField::Select");
  }
}

RestrictionKey::RestrictionKey() = default;

RestrictionKey::RestrictionKey(const baseKey& k) { CopyFieldTypes(k); }

RestrictionKey::RestrictionKey(const RestrictionKey& k) : baseKey() { CopyFieldTypes(k); }

RestrictionKey::~RestrictionKey() = default;

std::unique_ptr<baseKey> RestrictionKey::Clone() const { return std::make_unique<RestrictionKey>(*this); }

void RestrictionKey::CopyFieldTypes(const baseKey& k) {
  NumFields(0);
  for (size_t i = 0; i < k.NumFields(); ++i) {
    AddField(k.FieldType(i), k.FieldNum(i));
    Value(i, k.Value(i));
  }
  RestrictFields(k.FieldsUsed());
}

void RestrictionKey::AddField(keyFieldType type, WORD fieldNumber) {
  KS_REQUIRE(NumFields() < MAXKEYFIELDS);
  const WORD pos = num++;
  used = num;
  fields[pos] = fieldNumber;
  types[pos] = type;
  ptrs[pos] = slots[pos].Select(type);
  sizes[pos] = TemplateField::Size(type);
}

void RestrictionKey::RestrictFields(WORD num) {
  KS_REQUIRE(num <= NumFields());
  used = num;
}
