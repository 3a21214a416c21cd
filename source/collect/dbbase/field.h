// Field descriptions: one column of a stored table, and ordered lists of them.
//
// A `Field` holds the column's name, logical type, declared length and decimals, optional
// limits and default (as text), the class of a blob or identifier column, a value filter, and
// the positions that the database layer and the storage engine fill in when they bind it. It
// travels as the tagged stream form (every version from 1 to 2002 is read, and a field is
// written back in the version it was read with) and as the field line of a table definition
// profile (`Fld2Str`, `Str2Fld`).
//
// A `FieldList` is an ordered list of field pointers; an owning list destroys its fields, a
// non-owning one (indexes, relationships) only refers to fields that live in their table.
// Neither locks. Bad field lines and stored bytes raise `Xmsg`; positions out of range and
// broken list invariants are fatal checks.
#pragma once

#include <memory>

#include "collect/dbbase/oid.h"
#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

class IndexList;

enum dbFieldType : LONG {
  dbUndefined = 0,
  dbSTRING = 1,
  dbUINT16 = 2,
  dbINT16 = 3,
  dbUINT32 = 4,
  dbINT32 = 5,
  dbAUTOINC = 6,  // the table's own identifier (its first field)
  dbOID = 7,      // the identifier of a record of another table
  dbFLOAT = 8,
  dbMONEY = 9,
  dbBOOL = 10,
  dbBLOB = 11,  // a streamed object of the class `className`
  dbTEXTBLOB = 12,
  dbRTFBLOB = 13,
  dbBITMAPBLOB = 14,
  dbTIMESTAMP = 15,
  dbTIME = 16,
  dbDATE = 17,
};

// The type names, by value.
extern const char* const TypeNames[18];

class Field : public VersionedObject {
 public:
  Field();
  // Copies every member but the load version, which becomes 2002.
  Field(const Field& other);
  Field& operator=(const Field&) = delete;
  ~Field() override;

  VersionId GetLoadVersion() const override { return loadVersion; }
  // Sets the version the field is written in; at 1001 or below the contents version goes.
  void ForceLoadVersion(const VersionId& version) override;
  // Fatal check "logicalType != dbUndefined".
  virtual dbFieldType LogicalType() const;
  virtual void LogicalType(dbFieldType type) { logicalType = type; }
  // A new plain Field copied from this one.
  virtual std::unique_ptr<Field> Clone() const;
  // Reads the description from a source / writes it to a sink.
  virtual const OutStream& operator<<(const OutStream& source);
  virtual InStream& operator>>(InStream& sink) const;

  LString LogicalTypeName() const;
  // The type of a type name (compared upper-cased); `Xmsg` "Unknown field type <text>".
  static dbFieldType LogicalType(const LString& text);

  LString& Name() { return name; }
  const LString& Name() const { return name; }
  VersionId ContentsVersion() const { return VersionId(contentsVersion); }
  void ContentsVersion(const VersionId& version) { contentsVersion = version.Number(); }
  void* NullValue() const { return nullValue; }
  void SetNullValue(void* value) { nullValue = value; }

  const LString& ClassName() const { return className; }
  void ClassName(const LString& text) { className = text; }
  const LString& IncludePath() const { return includePath; }
  void IncludePath(const LString& text) { includePath = text; }
  const LString& ModuleName() const { return moduleName; }
  void ModuleName(const LString& text) { moduleName = text; }
  const LString& Filter() const { return filter; }
  void Filter(const LString& text) { filter = text; }
  const LString& FilterParam() const { return filterParam; }
  void FilterParam(const LString& text) { filterParam = text; }
  LONG Length() const { return length; }
  void Length(LONG value) { length = value; }
  LONG Decimals() const { return decimals; }
  void Decimals(LONG value) { decimals = value; }
  const LString& DefaultValue() const { return defaultValue; }
  void DefaultValue(const LString& text) { defaultValue = text; }
  const LString& Remark() const { return remark; }
  void Remark(const LString& text) { remark = text; }
  const LString& MinValue() const { return minValue; }
  void MinValue(const LString& text) { minValue = text; }
  const LString& MaxValue() const { return maxValue; }
  void MaxValue(const LString& text) { maxValue = text; }
  bool Option() const { return option; }
  void Option(bool value) { option = value; }
  bool HasMinValue() const { return hasMinValue; }
  void HasMinValue(bool value) { hasMinValue = value; }
  bool HasMaxValue() const { return hasMaxValue; }
  void HasMaxValue(bool value) { hasMaxValue = value; }
  bool HasDefault() const { return hasDefault; }
  void HasDefault(bool value) { hasDefault = value; }
  WORD Number() const { return number; }
  void Number(WORD value) { number = value; }
  WORD OurFld() const { return ourFld; }
  void OurFld(WORD value) { ourFld = value; }
  WORD StoredOffset() const { return storedOffset; }
  void StoredOffset(WORD value) { storedOffset = value; }
  WORD Fldlen() const { return fldlen; }
  void Fldlen(WORD value) { fldlen = value; }
  WORD ClassOffset() const { return classOffset; }
  void ClassOffset(WORD value) { classOffset = value; }

 private:
  dbFieldType logicalType = dbUndefined;
  VersionId loadVersion{2002};
  LString name;
  LString className;    // identifier class (dbAUTOINC, dbOID) or blob class (dbBLOB)
  LString includePath;  // header path of a blob class
  LString moduleName;   // library that registers a blob class
  LString filter;
  LString filterParam;
  LONG length = -1;
  LONG decimals = -1;
  LString defaultValue;
  LString remark;
  LString minValue;
  LString maxValue;
  bool option = false;
  bool hasMinValue = false;
  bool hasMaxValue = false;
  bool hasDefault = false;
  WORD number = 0;
  WORD ourFld = 0xFFFF;
  WORD storedOffset = 0;
  WORD fldlen = 0;
  WORD classOffset = 0;
  void* nullValue = nullptr;
  DWORD contentsVersion = 0;
};

// The field class the table definition reader creates.
class TableDefinition_Field : public Field {
 public:
  TableDefinition_Field() = default;
  ~TableDefinition_Field() override;
};

class FieldList : public VersionedObject {
 public:
  explicit FieldList(const bool& own);
  FieldList(const FieldList&) = delete;
  FieldList& operator=(const FieldList&) = delete;
  ~FieldList() override;

  bool Ownership() const;
  void Ownership(bool own);

  Field& operator[](unsigned int pos);
  const Field& operator[](unsigned int pos) const;
  void Append(const Field* fld);
  DWORD Count() const;
  // The first field of that name (ignoring case), or null.
  Field* Find(const LString& name) const;
  // The first field of that number, or null.
  Field* Find(const unsigned short& number) const;
  // The position of the field `Find` gives, or -1.
  LONG FindName(const LString& name) const;
  // Removes every field (destroying them when owning).
  void Clear();

  VersionId GetLoadVersion() const override;
  // Sets the version of the list and of every field.
  void ForceLoadVersion(const VersionId& version) override;

  // Reads (only into an owning list) and writes the list; writing numbers fresh fields by
  // their positions.
  virtual const OutStream& operator<<(const OutStream& source);
  virtual InStream& operator>>(InStream& sink) const;

  // Reorders a table's fields after its secondary indexes: the first field stays first, then
  // the fields of each index in order, then the rest; `OurFld` becomes the position plus 1.
  // The list is replaced by a new one (the fields move over); on failure it is unchanged.
  static void ReorderByIndexes(std::unique_ptr<FieldList>& fieldList, const IndexList& indexes);

 private:
  struct FieldListData;
  std::unique_ptr<FieldListData> data;
};

// The field line of a table definition profile: nine columns joined with commas.
LString Fld2Str(const Field& field);
// Fills a field from a field line; `Xmsg` on a bad line (the field keeps what was read).
void Str2Fld(Field& field, const LString& line);
