// Index keys: `baseKey`, `TemplateField` and `RestrictionKey`.
//
// A `baseKey` is the search key of one index: up to four key fields, each naming a field of the
// table's record by number, with the value type of that field and a pointer to where the key's
// own copy of the value lives. `baseKey` stores no values: a derived key (one generated class
// per index) holds them as members and lays them out through the layout constructor. Keys
// compare field by field; a field outside the used count sorts before every value, so a partly
// used key is the lower bound of every key that shares its used fields.
//
// `RestrictionKey` copies its layout from another key at run time and keeps its values in
// `TemplateField` slots of its own (owning the string and date objects).
//
// A key never owns what its pointers address; a `RestrictionKey` owns its slots. Keys are used
// by one thread at a time. Broken layouts and positions are fatal checks; a NaN offered as a
// double key value is refused with `Xmsg` (it has no place in an ordered index).
#pragma once

#include <memory>
#include <typeinfo>
#include <type_traits>
#include <variant>

#include "collect/dbbase/oid.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/lstring.h"
#include "standard/time_of_day.h"
#include "standard/widths.h"

class StringList;
enum dbFieldType : LONG;

inline constexpr unsigned int MAXKEYFIELDS = 4;

class baseKey {
 public:
  // The value types of key fields; the codes are fixed (the storage engine reads them).
  enum keyFieldType : LONG {
    kfUnspecified = 0,
    kfDouble = 1,    // 64-bit floating point
    kfShort = 2,     // signed 16-bit
    kfUShort = 3,    // unsigned 16-bit
    kfLong = 4,      // signed 32-bit
    kfULong = 5,     // unsigned 32-bit
    kfBool = 6,      // one byte
    kfString = 7,    // LString
    kfOId = 8,       // OId (or a class derived from it)
    kfDateTime = 9,  // DateTime
    kfTime = 10,     // Time
    kfDate = 11,     // Date
  };

  baseKey();
  // The layout: n fields, then per field its number in the record, the address of the key's
  // value, its type and its size. Fatal check "n <= MAXKEYFIELDS".
  baseKey(WORD n, WORD field0, void* ptr0, keyFieldType type0, DWORD size0, WORD field1 = 0, void* ptr1 = nullptr,
          keyFieldType type1 = kfUnspecified, DWORD size1 = 0, WORD field2 = 0, void* ptr2 = nullptr,
          keyFieldType type2 = kfUnspecified, DWORD size2 = 0, WORD field3 = 0, void* ptr3 = nullptr,
          keyFieldType type3 = kfUnspecified, DWORD size3 = 0);
  virtual ~baseKey();

  // A new key of the same class with the same layout and values.
  virtual std::unique_ptr<baseKey> Clone() const = 0;
  virtual WORD NumFields() const;
  virtual WORD FieldNum(size_t pos) const;

  // Copies the other key's values (and used count) into this key's storage; both keys must
  // have the same layout.
  baseKey& operator=(const baseKey& k);

  const void* Value(size_t pos) const;
  // Copies a value into field `pos`'s storage (objects by assignment, the rest byte by byte).
  void Value(size_t pos, const void* source);

  keyFieldType FieldType(size_t pos) const;
  void FieldType(size_t pos, keyFieldType type);
  void FieldNum(size_t pos, WORD number);
  void* FieldPtr(size_t pos) const;
  void FieldPtr(size_t pos, void* ptr);
  DWORD FieldSize(size_t pos) const;
  void FieldSize(size_t pos, DWORD size);
  // Sets the field count without any check.
  void NumFields(WORD n) { num = n; }

  WORD FieldsUsed() const { return used; }
  void FieldsUsed(WORD num);
  bool FieldNotUsed(size_t pos) const;

  // -1, 0 or 1: field `i` of this key against the other key's.
  int FieldCompare(size_t i, const baseKey& key) const;
  // -1, 0 or 1 over all fields.
  int Compare(const baseKey& key) const;

  void FieldToMin(size_t pos);
  void FieldToMax(size_t pos);
  // Every value to its empty state; the used count stays.
  void Empty();

  // The key field type of a value type; `Xfatal` "Key element type <name> cannot be resolved"
  // for any other type. Classes whose name begins with "OID_" (typed identifiers) count as OId.
  static keyFieldType TypeOf(const std::type_info& type);
  // The same for a static type; every class derived from OId counts as OId.
  template <class T>
  static keyFieldType TypeOf() {
    if constexpr (std::is_base_of_v<OId, T>)
      return kfOId;
    else
      return TypeOf(typeid(T));
  }
  // The size a key records for a member of type T: the value's size, or for the object types
  // the recorded size of `TemplateField::Size`, so that generated keys and restriction keys
  // share one layout.
  template <class T>
  static DWORD SizeOf();

 protected:
  baseKey(const baseKey&) = delete;

  WORD num;
  WORD used;
  WORD fields[MAXKEYFIELDS];
  keyFieldType types[MAXKEYFIELDS];
  DWORD sizes[MAXKEYFIELDS];
  void* ptrs[MAXKEYFIELDS];
};

// Fills the key's leading fields from texts; false when a text does not convert (the fields
// before it keep their new values). More texts than fields is a fatal check.
bool SetKeyValue(baseKey& key, const StringList& values);

// The key field type of a database field type.
baseKey::keyFieldType FieldTypeToKeyType(const dbFieldType& type);

// The value slot of a `RestrictionKey`: a plain value in place, or an owned object.
class TemplateField {
 public:
  TemplateField();
  virtual ~TemplateField();
  TemplateField(const TemplateField&) = delete;
  TemplateField& operator=(const TemplateField&) = delete;

  // Prepares the slot for a type and returns where its value lives. Fatal checks
  // "simple.str == NULL" and "type == baseKey::kfUnspecified" (a slot is selected once);
  // `Xmsg` "Unhandled type in TemplateField::Select" for a type outside 1 to 11.
  void* Select(baseKey::keyFieldType t);
  // The recorded size of a type's values (the original layout's sizes).
  static DWORD Size(baseKey::keyFieldType t);

 private:
  union {
    void* str;  // the owned object of types 7 to 11
    double number;
    BYTE bytes[8];
  } simple;
  baseKey::keyFieldType type;
  std::variant<std::monostate, LString, OId, DateTime, Time, Date> object;
};

class RestrictionKey : public baseKey {
 public:
  RestrictionKey();
  explicit RestrictionKey(const baseKey& k);
  RestrictionKey(const RestrictionKey& k);
  ~RestrictionKey() override;
  RestrictionKey& operator=(const RestrictionKey&) = delete;

  std::unique_ptr<baseKey> Clone() const override;
  // Takes the other key's layout and values; the slots must still be empty.
  void CopyFieldTypes(const baseKey& k);
  // Appends a field of a type and record field number, with its value in the next slot.
  void AddField(keyFieldType type, WORD fieldNumber);
  // Only the first n fields take part in matching.
  void RestrictFields(WORD num);

 private:
  TemplateField slots[MAXKEYFIELDS];
};

template <class T>
DWORD baseKey::SizeOf() {
  const keyFieldType type = TypeOf<T>();
  return type >= kfString ? TemplateField::Size(type) : static_cast<DWORD>(sizeof(T));
}
