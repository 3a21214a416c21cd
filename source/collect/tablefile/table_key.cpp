#include "collect/tablefile/table_key.h"

#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\tablefile\\table_key"

Table_Template_Key::Table_Template_Key(const Table_Template_Key& other) : Table_Template_Key(static_cast<const baseKey&>(other)) {}

Table_Template_Key::Table_Template_Key(const baseKey& other) {
  for (WORD i = 0; i < other.NumFields(); ++i) {
    AddField(other.FieldType(i), other.FieldNum(i));
    baseKey::Value(i, other.Value(i));
  }
}

Table_Template_Key::~Table_Template_Key() = default;

std::unique_ptr<baseKey> Table_Template_Key::Clone() const { return std::make_unique<Table_Template_Key>(*this); }

baseKey::keyFieldType Table_Template_Key::KindOf(dbFieldType type) {
  switch (type) {
    case dbFLOAT:
    case dbMONEY: return kfDouble;
    case dbINT16: return kfShort;
    case dbUINT16: return kfUShort;
    case dbINT32: return kfLong;
    case dbUINT32: return kfULong;
    case dbBOOL: return kfBool;
    case dbSTRING: return kfString;
    case dbAUTOINC:
    case dbOID: return kfOId;
    case dbTIMESTAMP: return kfDateTime;
    case dbTIME: return kfTime;
    case dbDATE: return kfDate;
    default: ThrowXmsg("Unhandled type in Table_Template_Key");
  }
}

void Table_Template_Key::AddField(dbFieldType type, WORD fieldNumber) { AddField(KindOf(type), fieldNumber); }

void Table_Template_Key::AddField(const Field& field) { AddField(field.LogicalType(), field.Number()); }

_TableRestrictionKey::_TableRestrictionKey(const _TableRestrictionKey& other) : Table_Template_Key(other) {
  RestrictFields(other.FieldsUsed());
}

_TableRestrictionKey::~_TableRestrictionKey() = default;

std::unique_ptr<baseKey> _TableRestrictionKey::Clone() const { return std::make_unique<_TableRestrictionKey>(*this); }

void _TableRestrictionKey::FieldsUsed(WORD num) {
  KS_REQUIRE(num <= NumFields());
  RestrictFields(num);
}

int CompareTableKeys(const baseKey& a, const baseKey& b) {
  const WORD count = a.NumFields() > b.NumFields() ? a.NumFields() : b.NumFields();
  for (WORD i = 0; i < count; ++i) {
    const bool aUnused = i >= a.NumFields() || a.FieldNotUsed(i);
    const bool bUnused = i >= b.NumFields() || b.FieldNotUsed(i);
    if (aUnused || bUnused) {
      if (aUnused && bUnused) continue;
      return aUnused ? -1 : 1;
    }
    if (const int c = a.FieldCompare(i, b); c != 0) return c;
  }
  return 0;
}
