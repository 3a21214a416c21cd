// Declaring tables: creating the table, binding fields and building its field list.
#include "collect/database/table_creator.h"

#include <vector>

#include "collect/database/base_db.h"
#include "collect/dbbase/db_functions.h"
#include "collect/dbbase/record_model.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\database\\tablecreator"

namespace {

struct BindingRule {
  const std::type_info* type;
  const char* typeName;
  unsigned short size;  // 0: not checked
  const char* sizeName;
};

// The member type and size each field kind takes.
bool RuleFor(LONG kind, BindingRule& rule) {
  switch (kind) {
    case dbSTRING: rule = {&typeid(char*), "String", 0, ""}; return true;
    case dbUINT16: rule = {&typeid(WORD), "Word", 2, "uint16"}; return true;
    case dbINT16: rule = {&typeid(short), "SmallInt", 2, "int16"}; return true;
    case dbUINT32: rule = {&typeid(DWORD), "DWord", 4, "uint32"}; return true;
    case dbINT32: rule = {&typeid(LONG), "LargeInt", 4, "int32"}; return true;
    case dbAUTOINC:
    case dbOID: rule = {&typeid(LONG), "AutoInc", 4, "AutoInc"}; return true;
    case dbFLOAT:
    case dbMONEY: rule = {&typeid(double), "Float", 8, "double"}; return true;
    case dbBOOL: rule = {&typeid(bool), "Boolean", 1, "boolean"}; return true;
    case dbBLOB:
    case dbTEXTBLOB:
    case dbRTFBLOB:
    case dbBITMAPBLOB: rule = {&typeid(BlobData), "BlobData", 0, ""}; return true;
    case dbTIMESTAMP: rule = {&typeid(QWord), "TimeStamp", 8, "timestamp"}; return true;
    case dbTIME: rule = {&typeid(DWORD), "Time", 4, "time"}; return true;
    case dbDATE: rule = {&typeid(DWORD), "Date", 4, "date"}; return true;
    default: return false;
  }
}

[[noreturn]] void FieldError(const LString& tableName, const LString& fieldName, const char* what) {
  ThrowXmsg((tableName.length() > 0 ? tableName + "::" : LString()) + fieldName + " is not a " + what);
}

}  // namespace

ClassField::~ClassField() = default;

std::unique_ptr<Field> ClassField::Clone() const { return std::make_unique<ClassField>(*this); }

TableCreator::TableCreator(Database& db, const LString& className, unsigned int recordSize, baseModel* buffer,
                           unsigned short& tableNumber)
    : database(&db), buffer(buffer), noDataSource(true) {
  KS_REQUIRE(tableNumber == DB_INIT_MAGIC_NUM);
  this->db = db.CreateTable(tableNumber, LString(), className);
  try {
    Created(tableNumber, recordSize);
    data = std::make_unique<FieldList>(true);
  } catch (...) {
    Failed(tableNumber);
    throw;
  }
}

TableCreator::TableCreator(Database& db, const LString& tableName, const LString& className,
                           unsigned int recordSize, baseModel* buffer, unsigned short& tableNumber)
    : database(&db), buffer(buffer) {
  KS_REQUIRE(tableNumber == DB_INIT_MAGIC_NUM);
  this->db = db.CreateTable(tableNumber, tableName, className);
  try {
    Created(tableNumber, recordSize);
    if (!db.Open(false)) ThrowXmsg("TableCreator::TableCreator - Database failed to open");
    unsigned short bufferSize = 0;
    data = db.Functions(true).GetTableFields(tableName, bufferSize);
    // Binding numbers are given here; stored descriptions may carry positions of their own.
    for (DWORD i = 0; i < data->Count(); ++i) (*data)[i].OurFld(0xFFFF);
    this->db->BufferSize(bufferSize);
  } catch (...) {
    Failed(tableNumber);
    throw;
  }
}

TableCreator::TableCreator(Database& db, const unsigned short& oTable, const LString& className,
                           unsigned int recordSize, baseModel* buffer, unsigned short& tableNumber)
    : otherTable(oTable), database(&db), buffer(buffer) {
  KS_REQUIRE(tableNumber == DB_INIT_MAGIC_NUM);
  KS_REQUIRE(oTable != 0 && oTable != DB_INIT_MAGIC_NUM);
  baseDB* otherDB = db.FindDB_FromTableNum(oTable);
  KS_REQUIRE(otherDB != NULL);
  this->db = db.CreateTable(tableNumber, otherTable, className);
  try {
    Created(tableNumber, recordSize);
  } catch (...) {
    Failed(tableNumber);
    throw;
  }
}

void TableCreator::Created(unsigned short&, unsigned int recordSize) {
  KS_REQUIRE(db != NULL);
  db->RecordSize(static_cast<unsigned short>(recordSize));
}

void TableCreator::Failed(unsigned short& tableNumber) {
  if (tableNumber != 0) {
    try {
      database->RemoveDB(tableNumber);
    } catch (...) {
    }
  }
  db = nullptr;
  tableNumber = 0;
}

TableCreator::~TableCreator() {
  if (db != nullptr) {
    try {
      ProcessFields();
      db->Open(true);
    } catch (...) {
      // A destructor cannot pass the failure on; the table stays unopened.
    }
  }
}

void TableCreator::CheckBinding(const LString& tableName, const Field& field, const std::type_info& type,
                                const unsigned short& size) {
  BindingRule rule;
  if (!RuleFor(field.LogicalType(), rule)) FieldError(tableName, field.Name(), "known type");
  if (type != *rule.type) FieldError(tableName, field.Name(), rule.typeName);
  if (rule.size != 0) {
    KS_REQUIRE(otherTable == 0);
    if (size != rule.size) FieldError(tableName, field.Name(), rule.sizeName);
  }
}

void TableCreator::Bind(Field& field, void* member) {
  field.OurFld(ourfld++);
  field.ClassOffset(static_cast<WORD>(static_cast<char*>(member) - reinterpret_cast<char*>(buffer)));
}

void TableCreator::BindField(const LString& name, const std::type_info& type, const unsigned short& size,
                             void* member) {
  KS_REQUIRE(otherTable == 0);
  KS_REQUIRE(db != NULL);
  KS_REQUIRE(!noDataSource);
  Field* field = data->Find(name);
  try {
    if (field == nullptr) ThrowXmsg(name + " is not a field of " + db->TableName());
    CheckBinding(db->TableName(), *field, type, size);
  } catch (...) {
    db = nullptr;
    throw;
  }
  Bind(*field, member);
}

void TableCreator::BindField(const LString& name, const std::type_info& type, const unsigned short& size,
                             const dbFieldType& fieldType, void* member) {
  KS_REQUIRE(otherTable == 0);
  KS_REQUIRE(db != NULL);
  KS_REQUIRE(noDataSource);
  auto field = std::make_unique<ClassField>();
  try {
    if (data->Find(name) != nullptr) ThrowXmsg(name + " is duplicated in bindings");
    field->Name() = name;
    field->LogicalType(fieldType);
    field->Length(size);
    CheckBinding(LString(), *field, type, size);
    if (fieldType == dbSTRING) field->Length(size - 1);
  } catch (...) {
    db = nullptr;
    throw;
  }
  Bind(*field, member);
  data->Append(field.release());
}

void TableCreator::ProcessFields() {
  if (otherTable != 0) return;
  KS_REQUIRE(db != NULL);
  db->SetNumFields(ourfld);
  std::vector<size_t> ordering(ourfld, size_t(-1));
  if (!data) return;
  for (DWORD i = 0; i < data->Count(); ++i) {
    if ((*data)[i].OurFld() == 0xFFFF) continue;
    KS_REQUIRE((*data)[i].OurFld() < ourfld);
    ordering[(*data)[i].OurFld()] = i;
  }
  FieldList& fields = db->Fields();
  fields.Clear();
  for (size_t i = 0; i < ordering.size(); ++i) {
    KS_REQUIRE(ordering[i] != size_t(-1));
    fields.Append((*data)[static_cast<unsigned int>(ordering[i])].Clone().release());
  }
}
