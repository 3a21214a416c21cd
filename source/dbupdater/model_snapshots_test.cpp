#include "dbupdater/model_snapshots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "collect/database/database_definition.h"
#include "collect/database/schema_versions.h"
#include "collect/dbbase/schema.h"
#include "collect/dbbase/schema_stream.h"
#include "collect_testing/expect_fatal.h"
#include "db_testing/model_schema.h"
#include "dbupdater/model_snapshot_texts.h"
#include "dbupdater/model_version_manager.h"
#include "network/base64.h"
#include "standard/memory_stream.h"
#include "support/lstring_text.h"

namespace {

using testing_support::Str;

struct SnapshotFigures {
  unsigned int tables = 0, fields = 0, secondaryIndexes = 0;
  unsigned int relationships = 0;  // the same in every version
};

SnapshotFigures FiguresOf(const ListOfTableBase& tables) {
  SnapshotFigures figures;
  for (ListOfTableBase::Cursor table(tables); table.Valid(); table++) {
    ++figures.tables;
    figures.fields += table->Fields().Count();
    figures.secondaryIndexes += table->SecondaryIndexes().Count();
  }
  figures.relationships = tables.Relationships().Count();
  return figures;
}

TEST(ModelSnapshots, TheCurrentSnapshotIsTheModelSchemaDefinition) {
  ASSERT_NE(GetDBVersionManager(), nullptr);
  DatabaseDefinition definition;
  ASSERT_TRUE(definition.Read(LString(db_testing::ModelSchemaPath().c_str())));
  EXPECT_EQ(Str(GetDBVersionManager()->FindB64TableStream("dd_mproc_6_84")),
            Str(MakeB64TableStream(definition.Tables())));
}

TEST(ModelSnapshots, EverySnapshotHoldsTheTablesOfItsVersion) {
  struct SnapshotCase {
    const char* name;
    DWORD streamVersion;
    SnapshotFigures figures;
  } cases[] = {
      {"dd_mproc_6_02", 1001, {72, 1084, 214}}, {"dd_mproc_6_40", 2000, {72, 1129, 211}},
      {"dd_mproc_6_42", 2000, {72, 1130, 211}}, {"dd_mproc_6_61", 2001, {71, 1118, 209}},
      {"dd_mproc_6_62", 2001, {71, 1153, 209}}, {"dd_mproc_6_63", 2002, {71, 1155, 209}},
      {"dd_mproc_6_74", 2002, {71, 1157, 209}}, {"dd_mproc_6_76", 2002, {71, 1158, 209}},
      {"dd_mproc_6_79", 2002, {71, 1160, 209}}, {"dd_mproc_6_80", 2002, {71, 1169, 209}},
      {"dd_mproc_6_81", 2002, {71, 1171, 209}}, {"dd_mproc_6_84", 2002, {71, 1179, 209}},
  };
  ASSERT_EQ(kModelSnapshotCount, std::size(cases));
  DatabaseDefinition definition;
  ASSERT_TRUE(definition.Read(LString(db_testing::ModelSchemaPath().c_str())));
  const DWORD relationships = definition.Tables().Relationships().Count();
  for (unsigned int i = 0; i < kModelSnapshotCount; ++i) {
    const SnapshotCase& c = cases[i];
    EXPECT_STREQ(kModelSnapshotTexts[i].name, c.name);
    ListOfTableBase tables;
    db_testing::ReadSnapshot(*GetDBVersionManager(), c.name, tables);
    EXPECT_EQ(tables.GetLoadVersion().Number(), c.streamVersion) << c.name;
    const SnapshotFigures figures = FiguresOf(tables);
    EXPECT_EQ(figures.tables, c.figures.tables) << c.name;
    EXPECT_EQ(figures.fields, c.figures.fields) << c.name;
    EXPECT_EQ(figures.secondaryIndexes, c.figures.secondaryIndexes) << c.name;
    EXPECT_EQ(figures.relationships, relationships) << c.name;
    unsigned short number = 0;
    for (ListOfTableBase::Cursor table(tables); table.Valid(); table++)
      EXPECT_EQ(table->Id(), ++number) << c.name << " " << Str(table->TableName());
  }
}

TEST(ModelSnapshots, TablesAndFieldsWhereTheVersionsDiffer) {
  ListOfTableBase current;
  db_testing::ReadSnapshot(*GetDBVersionManager(), "dd_mproc_6_84", current);
  const TableBase* world = current.Find("WORLD");
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(world->Id(), 70);
  const FieldList& worldFields = world->Fields();
  ASSERT_EQ(worldFields.Count(), 53u);
  EXPECT_EQ(Str(worldFields[51].Name()), "WhenLastAccessed");
  EXPECT_EQ(worldFields[51].LogicalType(), dbTIMESTAMP);
  EXPECT_EQ(Str(worldFields[52].Name()), "EventNonce");
  EXPECT_EQ(worldFields[52].LogicalType(), dbSTRING);
  EXPECT_EQ(worldFields[52].Length(), 15);
  EXPECT_EQ(Str(world->ClassName()), "World");

  ListOfTableBase withScripts;
  db_testing::ReadSnapshot(*GetDBVersionManager(), "DD_MPROC_6_42", withScripts);
  ASSERT_NE(withScripts.Find("SCRIPT"), nullptr);
  EXPECT_EQ(withScripts.Find("SCRIPT")->Id(), 54);
  EXPECT_EQ(withScripts.Find("SCRIPT")->Fields().Count(), 11u);
  EXPECT_EQ(withScripts.Find("WORLD")->Id(), 71);
  EXPECT_NE(withScripts.Find("WORLD")->Fields().Find("ScriptSetName"), nullptr);
  EXPECT_NE(withScripts.Find("WORLD")->Fields().Find("ScenarioProdType"), nullptr);

  ListOfTableBase oldest;
  db_testing::ReadSnapshot(*GetDBVersionManager(), "dd_mproc_6_02", oldest);
  const TableBase* research = oldest.Find("DECNMKTRESEARCH");
  ASSERT_NE(research, nullptr);
  EXPECT_EQ(Str(research->ClassName()), "");
  EXPECT_EQ(Str(research->ModuleName()), "");
  EXPECT_EQ(research->SecondaryIndexes().Count(), 5u);
  EXPECT_EQ(research->Fields().Find("AvailablePeriod"), nullptr);
  ASSERT_NE(research->Fields().Find("ProviderName"), nullptr);
  EXPECT_EQ(research->Fields().Find("ProviderName")->Length(), 254);
  EXPECT_EQ(oldest.Find("WORLD")->Fields().Find("ScenarioProdType"), nullptr);
  for (ListOfTableBase::Cursor table(oldest); table.Valid(); table++)
    for (DWORD i = 0; i < table->Fields().Count(); ++i)
      EXPECT_EQ(table->Fields()[i].ContentsVersion().Number(), 0u) << Str(table->TableName());
}

TEST(ModelSnapshots, RegistrationRefusesTakenNamesAndDamagedTexts) {
  DBVersionManager manager;
  RegisterModelSnapshots(manager);
  EXPECT_XMSG(RegisterModelSnapshots(manager),
              "B64TableStreamManager::AddB64TableStream: Error : Name already exists.  Name=dd_mproc_6_02");

  // The current text with its Base64 damaged, and a block under another compression tag.
  std::string damaged = Str(manager.FindB64TableStream("dd_mproc_6_84"));
  damaged[10] = '*';
  unsigned int length = 0;
  bool failed = false;
  const std::unique_ptr<BYTE[]> block = Base64String(LString(damaged.c_str())).Decode(length, failed);
  const std::unique_ptr<BYTE[]> good =
      Base64String(manager.FindB64TableStream("dd_mproc_6_84")).Decode(length, failed);
  ASSERT_FALSE(failed);
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(good.get()), 2), "ZL");
  good[0] = 'Z';
  good[1] = 'X';
  XDRInOutStream otherBlock;
  otherBlock.Store(good.get(), length);
  Base64String otherTag;
  otherTag.Encode(otherBlock);
  const std::string otherTagText = Str(otherTag.Base64Str());
  for (const std::string& text : {damaged, otherTagText}) {
    B64TableStream* snapshot = new B64TableStream("broken", text.c_str(), static_cast<unsigned int>(text.size()));
    EXPECT_XMSG(manager.AddB64TableStream(snapshot),
                "B64TableStreamManager::AddB64TableStream: Error : B64TableStream not valid - dbsupp streaming "
                "definitions must have changed.  Name=broken");
    delete snapshot;
  }
}

}  // namespace
