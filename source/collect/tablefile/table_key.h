// Table keys: the key of one index of a stored table, at most four fields.
//
// `Table_Template_Key` is a key that owns the storage of its values (the slots of
// `RestrictionKey`): each index definition of a table header holds one as its key template,
// and a record's key, a search key and a cursor's restriction are copies of a template with
// values filled in. Copies are deep. A key field is made from a field description: its
// logical type gives the key field kind, its field number the key field's number.
//
//   kind          value  logical types              kind          value  logical types
//   kfDouble      1      dbFLOAT, dbMONEY           kfBool        6      dbBOOL
//   kfShort       2      dbINT16                    kfString      7      dbSTRING
//   kfUShort      3      dbUINT16                   kfOId         8      dbAUTOINC, dbOID
//   kfLong        4      dbINT32                    kfDateTime    9      dbTIMESTAMP
//   kfULong       5      dbUINT32                   kfTime / kfDate 10 / 11  dbTIME / dbDATE
//
// `_TableRestrictionKey` is a copy whose used-field count says how many leading fields
// restrict a cursor. A fifth field and a used count beyond the field count are fatal checks;
// a blob type (no kind) raises `Xmsg` "Unhandled type in Table_Template_Key". One thread at a
// time.
#pragma once

#include <memory>

#include "collect/dbbase/field.h"
#include "collect/dbbase/keys.h"

class Table_Template_Key : public RestrictionKey {
 public:
  Table_Template_Key() = default;
  // A deep copy of another key's fields and values; every field of the copy is used.
  Table_Template_Key(const Table_Template_Key& other);
  explicit Table_Template_Key(const baseKey& other);
  Table_Template_Key& operator=(const Table_Template_Key&) = delete;
  ~Table_Template_Key() override;

  std::unique_ptr<baseKey> Clone() const override;

  using RestrictionKey::AddField;
  void AddField(dbFieldType type, WORD fieldNumber);
  void AddField(const Field& field);

  // The key field kind of a logical type; `Xmsg` "Unhandled type in Table_Template_Key".
  static keyFieldType KindOf(dbFieldType type);
};

class _TableRestrictionKey : public Table_Template_Key {
 public:
  _TableRestrictionKey() = default;
  // A copy of a template, all fields used.
  explicit _TableRestrictionKey(const Table_Template_Key& other) : Table_Template_Key(other) {}
  // A copy that keeps the other's used-field count.
  _TableRestrictionKey(const _TableRestrictionKey& other);
  ~_TableRestrictionKey() override;

  std::unique_ptr<baseKey> Clone() const override;
  // Fatal "num <= NumFields()".
  void FieldsUsed(WORD num);
  using Table_Template_Key::FieldsUsed;
};

// -1, 0 or 1: two keys field by field; a field beyond a key's field count or used count
// counts as unused, and an unused field orders before every value.
int CompareTableKeys(const baseKey& a, const baseKey& b);
