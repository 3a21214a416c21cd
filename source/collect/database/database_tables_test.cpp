// Declared tables, named cursors and computed fields, with a hand-written table class that
// follows the protocol generated table classes follow.
#include <gtest/gtest.h>

#include <cstring>

#include "collect/database/base_db.h"
#include "collect/database/data_system.h"
#include "collect/database/database_cursor.h"
#include "collect/database/table_creator.h"
#include "collect/dbbase/kscursor.h"
#include "collect/dbbase/record.h"
#include "collect/dbbase/record_model.h"
#include "standard/formatters.h"
#include "collect/dbbase/schema.h"
#include "collect_testing/expect_fatal.h"
#include "db_testing/test_databases.h"
#include "support/debug_log_capture.h"
#include "support/lstring_text.h"

namespace {

using db_testing::ParametersIn;
using db_testing::ProfileOf;
using testing_support::ScratchFolder;
using testing_support::Str;

// The database of the calling thread, as a data-system library keeps it.
class FirmDataSystem : public DataSystem {
 public:
  using DataSystem::operator=;
};
FirmDataSystem* threadDatabase = nullptr;

struct FirmRecord : baseModel {
  char Name[41] = {};
  double Cash = 0;

  void Clone(const Cloner& other) override { *this = dynamic_cast<const FirmRecord&>(other); }
  double Wealth() const { return Cash * 2; }
  double Scaled(const VariantList& arguments) const {
    return Cash * static_cast<double>(static_cast<DWORD>(arguments[0])) + static_cast<DWORD>(arguments[1]);
  }
  const LString Label() const { return LString("firm ") + Name; }
};

struct FirmKey : baseKey {
  explicit FirmKey(WORD idField) : baseKey(1, idField, &id, kfOId, SizeOf<OId>()) {}
  FirmKey(const FirmKey& other) : FirmKey(other.FieldNum(0)) { *this = other; }
  FirmKey& operator=(const FirmKey& other) {
    baseKey::operator=(other);
    return *this;
  }
  std::unique_ptr<baseKey> Clone() const override { return std::make_unique<FirmKey>(*this); }
  OId id;
};

unsigned firmTableIndex = 0;
unsigned firmCursorIndex = 0;
int declarations = 0;

baseDB& FirmTable();
std::unique_ptr<baseCursor> FirmCursor();

void DeclareFirm() {
  if (firmTableIndex == 0) firmTableIndex = Database::NewTableIndex();
  Database& db = *threadDatabase;
  unsigned short& slot = db.GetTableIndex(firmTableIndex);
  if (slot != 0) return;
  ++declarations;
  unsigned short number = 0;
  FirmRecord prototype;
  {
    TableCreator creator(db, "FIRM", "Firm", sizeof(FirmRecord), &prototype, number);
    creator.BindField("ObjectId", typeid(LONG), 4, &prototype.objID);
    creator.BindField("Name", typeid(char*), sizeof(prototype.Name), prototype.Name);
    creator.BindField("Cash", typeid(double), 8, &prototype.Cash);
  }
  cursorDefiner cursors(db, "Firm", DeclareFirm);
  cursors.Add(
      "ObjectCursor", []() -> baseCursor* { return FirmCursor().release(); },
      []() -> baseKey* { return new FirmKey(FirmTable().Fields()[0].Number()); });
  methodDefiner(db, "Firm", "Wealth", DeclareFirm, &FirmRecord::Wealth);
  methodDefiner(db, "Firm", "Label", DeclareFirm, &FirmRecord::Label);
  VariantList defaults;
  Variant two, three;
  two = DWORD{2};
  three = DWORD{3};
  defaults.Append(two);
  defaults.Append(three);
  methodDefiner(db, "Firm", "Scaled", DeclareFirm, &FirmRecord::Scaled, defaults);
  slot = number;
}

baseDB& FirmTable() {
  DeclareFirm();
  return *threadDatabase->FindDB_FromTableNum(threadDatabase->GetTableIndex(firmTableIndex));
}

baseModel* NewFirmRecord(const unsigned int&) { return new FirmRecord(); }

// The firm's type buffer: what the cursors need of the record class.
class FirmTypeBuffer : public baseTypeBuffer {
 public:
  std::unique_ptr<baseTypeBuffer> Clone() const override { return std::make_unique<FirmTypeBuffer>(); }
  std::unique_ptr<baseModel> NewBuffer() const override { return std::make_unique<FirmRecord>(); }
  LString GetStringFromFieldName(const baseModel& record, const LString& name, const VariantList&) const override {
    return GetStringFromFieldName(record, name);
  }
  LString GetStringFromFieldName(const baseModel& record, const LString& name) const override {
    return FirmTable().GetFieldStringFromName(name, &record);
  }
  std::unique_ptr<baseCursor> GetCursorFromFieldName(const baseModel&, const LString&) const override {
    return nullptr;
  }
  void Assign(baseModel& record, const baseModel& source) const override { record.Clone(source); }
  OId GetOId(const baseModel& record) const override { return OId(record.objID); }
  iCursorOwner* GetTable() const override { return &FirmTable(); }
  DeclareFunctionType DeclareFunction() const override { return DeclareFirm; }
  std::unique_ptr<VirtualCursor> CreateVirtualCursor(const baseKey& key, WORD) const override {
    if (firmCursorIndex == 0) firmCursorIndex = Database::NewCursorIndex();
    return FirmTable().CreateCursor(DeclareFirm, NewFirmRecord, threadDatabase->GetCursorIndex(firmCursorIndex), key);
  }
};

std::unique_ptr<baseCursor> FirmCursor() {
  auto cursor = std::make_unique<baseCursor>(std::make_unique<FirmTypeBuffer>());
  cursor->CreateCursorSetup(FirmKey(FirmTable().Fields()[0].Number()), 0);
  return cursor;
}

class DeclaredTables : public ::testing::Test {
 protected:
  void SetUp() override {
    db_testing::ProgramVersionScope::Set(5, 63);
    baseTypeBuffer::Add("Firm", [] { return std::unique_ptr<baseTypeBuffer>(std::make_unique<FirmTypeBuffer>()); });
    database = ParametersIn(folder, "game");
    DatabaseDefinition definition;
    ASSERT_TRUE(definition.Read(*ProfileOf(db_testing::kFirmDefinition)));
    ASSERT_TRUE(database.Params().Definition(definition));
    ASSERT_TRUE(database.CreateNew(VersionInfo()));
    ASSERT_TRUE(database.MergeRecords(definition));
    threadDatabase = &database;
  }
  void TearDown() override {
    database.Close();
    threadDatabase = nullptr;
    baseTypeBuffer::Remove("Firm");
  }
  ScratchFolder folder;
  FirmDataSystem database;
};

TEST_F(DeclaredTables, TablesAreDeclaredOnFirstUseWithTheirBoundFieldsOnly) {
  EXPECT_EQ(database.GetTableIndex(1000), 0);
  baseDB* firm = database.FindDB_FromClassName("FIRM");
  ASSERT_NE(firm, nullptr);
  EXPECT_EQ(Str(firm->TableName()), "FIRM");
  EXPECT_EQ(Str(firm->ClassName()), "Firm");
  EXPECT_EQ(firm, database.FindDB_FromTableName("firm"));
  ASSERT_EQ(firm->Fields().Count(), 3u);
  EXPECT_EQ(Str(firm->Fields()[1].Name()), "Name");
  const FirmRecord prototype;
  EXPECT_EQ(firm->Fields()[2].ClassOffset(),
            reinterpret_cast<const char*>(&prototype.Cash) - reinterpret_cast<const char*>(&prototype));
  EXPECT_TRUE(firm->Open());

  // Every close drops the declarations; the next use declares again.
  const int before = declarations;
  database.Close();
  ASSERT_TRUE(database.Open(false));
  EXPECT_EQ(database.GetTableIndex(firmTableIndex), 0);
  EXPECT_NE(database.FindDB_FromClassName("firm"), nullptr);
  EXPECT_EQ(declarations, before + 1);
}

TEST_F(DeclaredTables, BindingsAreCheckedAgainstTheStoredFields) {
  struct BindingCase {
    const char* field;
    const std::type_info* type;
    unsigned short size;
    const char* error;
  } cases[] = {
      {"Cash", &typeid(WORD), 2, "FIRM::Cash is not a Float"},
      {"Cash", &typeid(double), 4, "FIRM::Cash is not a double"},
      {"ObjectId", &typeid(DWORD), 4, "FIRM::ObjectId is not a AutoInc"},
      {"Bogus", &typeid(LONG), 4, "Bogus is not a field of FIRM"},
  };
  for (const BindingCase& c : cases) {
    unsigned short number = 0;
    FirmRecord prototype;
    {
      TableCreator creator(database, "FIRM", "Firm", sizeof(FirmRecord), &prototype, number);
      EXPECT_XMSG(creator.BindField(c.field, *c.type, c.size, &prototype.Cash), c.error);
    }
    // The half-declared table stays unopened.
    EXPECT_FALSE(database.FindDB_FromTableNum(number)->Open());
  }
  unsigned short number = 0;
  FirmRecord prototype;
  TableCreator memoryOnly(database, "Note", sizeof(FirmRecord), &prototype, number);
  memoryOnly.BindField("Name", typeid(char*), 51, dbSTRING, prototype.Name);
  EXPECT_XMSG(memoryOnly.BindField("name", typeid(char*), 51, dbSTRING, prototype.Name),
              "name is duplicated in bindings");
  unsigned short used = 7;
  EXPECT_FATAL(TableCreator(database, "Note", 8, &prototype, used), "tableNumber == DB_INIT_MAGIC_NUM");
}

TEST_F(DeclaredTables, NamedCursorsWalkReadAndWriteTheTable) {
  std::unique_ptr<baseCursor> cursor = FirmCursor();
  ASSERT_TRUE(cursor->Valid());
  EXPECT_EQ(cursor->Items(), 2u);
  const FirmRecord& first = static_cast<const FirmRecord&>(cursor->Buffer());
  EXPECT_STREQ(first.Name, "Alpha");
  EXPECT_EQ(first.Cash, 10.5);
  EXPECT_EQ(Str(cursor->GetStringFromFieldName("Cash")), Str(Real2Str(10.5)));
  Record asText;
  ASSERT_TRUE(Database::GetRecord(*cursor, asText));
  EXPECT_EQ(asText.Count(), 3u);
  EXPECT_EQ(Str(asText.Find("Name")->Value()), "Alpha");
  EXPECT_EQ(Str(asText.Find("Cash")->Value()), Str(MathReal2Str(10.5)));
  EXPECT_EQ(Str(Database::GetTableName(*cursor)), "FIRM");
  EXPECT_EQ(Str(Database::GetClassNameA(*cursor)), "Firm");
  (*cursor)++;
  EXPECT_STREQ(static_cast<const FirmRecord&>(cursor->Buffer()).Name, "Beta");
  (*cursor)++;
  EXPECT_FALSE(cursor->Valid());

  // Positioning on an identifier, a change written back, and the computed fields.
  cursor->SetTo(OId(DWORD{1}));
  ASSERT_TRUE(cursor->Valid());
  static_cast<FirmRecord&>(cursor->Buffer()).Cash = 20;
  cursor->Update();
  std::unique_ptr<baseCursor> again = FirmCursor();
  const FirmRecord& changed = static_cast<const FirmRecord&>(again->Buffer());
  EXPECT_EQ(changed.Cash, 20);
  EXPECT_EQ(database.GetMethodReadFloat("Firm", "Wealth", changed), 40);
  EXPECT_EQ(Str(database.GetMethodReadString("FIRM", "LABEL", changed)), "firm Alpha");
  EXPECT_EQ(Str(FirmTable().GetVirtualFieldString("Label", nullptr, changed)), "firm Alpha");
  EXPECT_EQ(database.GetMethodType("Firm", "Wealth"), vfFloat);
  EXPECT_EQ(database.GetMethodType("Firm", "Nothing"), vfNone);
  EXPECT_XMSG(database.GetMethodReadWord("Firm", "Wealth", changed), "Could not find Read Word method Firm::Wealth");

  // Arguments: the given ones in front, the registered defaults after them.
  Variant ten;
  ten = DWORD{10};
  VariantList one;
  one.Append(ten);
  EXPECT_EQ(database.GetMethodReadFloat("Firm", "Scaled", changed), 20 * 2 + 3);
  EXPECT_EQ(database.GetMethodReadFloat("Firm", "Scaled", changed, &one), 20 * 10 + 3);

  // Closing and reopening keeps the change.
  cursor.reset();
  again.reset();
  database.Close();
  ASSERT_TRUE(database.Open(false));
  EXPECT_EQ(static_cast<const FirmRecord&>(FirmCursor()->Buffer()).Cash, 20);
}

TEST_F(DeclaredTables, CursorsCompareByRecordAndRefuseUnlikeCursors) {
  baseDB& firm = FirmTable();
  FirmKey key(firm.Fields()[0].Number());
  std::unique_ptr<DatabaseCursor> a(database.CreateCursor(firm, key));
  EXPECT_FATAL(a->ToFirst(), "cursor != NULL");
  a->Open("");
  EXPECT_FATAL(a->Open(""), "cursor == NULL");
  std::unique_ptr<VirtualCursor> b = a->Clone();
  EXPECT_TRUE(*a == *b);
  *b += 1;
  EXPECT_FALSE(*a == *b);
  EXPECT_TRUE(static_cast<DatabaseCursor&>(*b) > *a);
  *a += 5;
  *b += 5;
  EXPECT_TRUE(*a == *b);  // both past the end
  a->SetTo(OId(DWORD{99}));
  EXPECT_FALSE(a->Valid());

  // A cursor that outlives its table (gone with the close) can only be destroyed.
  database.Close();
  EXPECT_FATAL(a->ToFirst(), "!OwnerDied()");
  a.reset();
  b.reset();
}

std::string TextOf(const DataSystem_Field* field) { return reinterpret_cast<const char*>(field->value); }
float FloatOfField(const DataSystem_Field* field) {
  const std::uint32_t bits = static_cast<std::uint32_t>(field->value);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

TEST_F(DeclaredTables, AccessFunctionsWalkAndReadTheRecordsOfANamedCursor) {
  DataSystemAccessTable table{};
  table.callerWord = 77;
  ASSERT_EQ(DataSystemAccessPoint(&table), 1);
  EXPECT_EQ(table.callerWord, 77u);
  EXPECT_EQ(table.database, nullptr);
  EXPECT_EQ(table.hasDatabase, 0u);
  EXPECT_EQ(table.getRecord, &DataSystemGetRecord);
  EXPECT_EQ(DataSystemAccessPoint(nullptr), 0);
  EXPECT_EQ(DataSystemIsOpen(&database), 1);

  DebugLogCapture log;
  EXPECT_EQ(DataSystemCursorCreate(&database, "FirmObjectCursor", nullptr, 0), nullptr);
  EXPECT_TRUE(log.Contains("DataSystemCursorCreate - Error - exception Old style cursors not supported"));
  EXPECT_EQ(DataSystemCursorCreate(&database, "Firm::", nullptr, 0), nullptr);

  // Restricted to the firm with identifier 2 (a number argument for an OId key field).
  DataSystem_Field second{};
  second.type = vfDWord;
  second.value = 2;
  DataSystemCursor* cursor = DataSystemCursorCreate(&database, "Firm::ObjectCursor", &second, 0);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(DataSystemCursorPosition(cursor, 1), 1);
  EXPECT_EQ(cursor->cursor->Items(), 1u);
  DataSystem_Field* record = nullptr;
  ASSERT_EQ(DataSystemGetRecord(cursor, &record), 1);
  ASSERT_NE(record, nullptr);
  EXPECT_STREQ(record->name, "ObjectId");
  EXPECT_EQ(record->value, 2u);
  EXPECT_EQ(TextOf(record->next), "Beta");
  EXPECT_EQ(record->next->type, static_cast<std::uint32_t>(dbSTRING));
  EXPECT_EQ(FloatOfField(record->next->next), 0.0f);
  int computed = 0;
  for (const DataSystem_Field* f = record; f != nullptr; f = f->next) computed += f->kind == 1 ? 1 : 0;
  EXPECT_EQ(computed, 3);
  EXPECT_EQ(DataSystemDestroyRecord(&record), 1);
  EXPECT_EQ(record, nullptr);

  DataSystem_Field* value = nullptr;
  ASSERT_EQ(DataSystemReadVirtualField(cursor, "Label", nullptr, &value), 1);
  EXPECT_EQ(TextOf(value), "firm Beta");
  DataSystemDestroyRecord(&value);
  EXPECT_EQ(DataSystemReadVirtualField(cursor, "Nothing", nullptr, &value), 0);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(DataSystemCursorPosition(cursor, 7), 0);
  EXPECT_TRUE(log.Contains("Unknown 7"));
  EXPECT_EQ(DataSystemCursorPosition(cursor, 4), 0);
  EXPECT_EQ(DataSystemCursorDestroy(cursor), 1);

  // More arguments than the key has fields; a float out of range for the key field.
  DataSystem_Field third{};
  third.type = vfDWord;
  third.value = 3;
  second.next = &third;
  EXPECT_EQ(DataSystemCursorCreate(&database, "Firm::ObjectCursor", &second, 0), nullptr);
  EXPECT_TRUE(log.Contains("Too many parameters in restriction"));
  DataSystem_Field negative{};
  negative.type = vfFloat;
  const float minusOne = -1;
  std::uint32_t bits;
  std::memcpy(&bits, &minusOne, 4);
  negative.value = bits;
  EXPECT_EQ(DataSystemCursorCreate(&database, "Firm::ObjectCursor", &negative, 0), nullptr);
  EXPECT_TRUE(log.Contains("Failed restrict field"));
}

TEST_F(DeclaredTables, OpeningByAddressKeepsThePlaceOnFailure) {
  DebugLogCapture log;
  DataSystem* place = nullptr;
  EXPECT_EQ(DataSystemOpenNamed(&place, ";x;game"), 0);
  EXPECT_EQ(place, nullptr);
  EXPECT_TRUE(log.Contains("DataSystemOpenNamed: Error - ;x;game is invalid"));
  DataSystem* open = &database;
  EXPECT_EQ(DataSystemOpenNamed(&open, "tabledb:/x;;game"), 0);
  EXPECT_EQ(open, &database);
  EXPECT_TRUE(log.Contains("DataSystemOpenNamed: Error - Database is already open"));
  EXPECT_EQ(DataSystemShut(&place), 0);
}

TEST(TableNumbers, DeclaringAgainAndAgainDoesNotRunOut) {
  db_testing::ProgramVersionScope::Set(5, 63);
  FirmDataSystem database;
  // More declarations than 16-bit numbers: numbers of removed tables come back.
  unsigned short last = 0;
  for (int i = 0; i < 70000; ++i) {
    unsigned short number = 0;
    database.CreateTable(number, "T", "T");
    ASSERT_NE(number, 0);
    database.RemoveDB(number);
    last = number;
  }
  EXPECT_NE(last, 0);
  unsigned short first = 0, second = 0;
  database.CreateTable(first, "A", "A");
  database.CreateTable(second, "B", "B");
  EXPECT_NE(first, second);
  EXPECT_EQ(database.GetFirstDB()->TableNumber(), std::min(first, second));
}

TEST(NamedCursorAccess, FirstRegistrationWinsAndNamesIgnoreCase) {
  NamedCursorAccess names;
  names.Add("firm", nullptr, "objectcursor", [] { return static_cast<baseCursor*>(nullptr); },
            [] { return static_cast<baseKey*>(new KeyOid(OId(DWORD{1}))); });
  names.Add("firm", nullptr, "objectcursor", [] { return static_cast<baseCursor*>(nullptr); },
            [] { return static_cast<baseKey*>(new KeyOid(OId(DWORD{2}))); });
  std::unique_ptr<baseKey> key(names.CreateNamedCursorKey("FIRM", "ObjectCursor"));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(static_cast<const OId*>(key->Value(0))->Number(), 1u);
  EXPECT_XMSG(names.CreateNamedCursor("Firm", "Other"), "Firm::Other does not exist");
  EXPECT_XMSG(names.CreateNamedCursor("Plant", "Other"), "NamedCursorAccess::CreateNamedCursor Plant does not exist");
  EXPECT_EQ(names.FindMethod("firm", "wealth"), nullptr);
}

}  // namespace
