#include "collect/dbbase/schema_profile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "collect/dbbase/schema.h"
#include "collect_testing/expect_fatal.h"
#include "standard/profile.h"
#include "support/debug_log_capture.h"
#include "support/lstring_text.h"

namespace {

std::unique_ptr<Profile> SchemaProfileOf(const std::string& text) {
  return std::make_unique<Profile>(text.data(), static_cast<unsigned int>(text.size()));
}

using testing_support::Str;

// A master table World and a dependent table WORLDPER that refers to it.
const char kWorld[] =
    "[tables]\n"
    "WORLDPER=WORLDPER,_WORLDPER,WorldPeriod,\n"
    "WORLD=WORLD,_WORLD,World,\n"
    "[WORLD fields]\n"
    "ObjectId=dbAUTOINC(OID_World),1,0,FALSE,,,,,\n"
    "Name=dbSTRING,100,0,FALSE,,,\"First\",,\n"
    "[WORLD indexes]\n"
    "PrimaryIndex=UNIQUE,CASE,ObjectId\n"
    "[WORLD relationships]\n"
    "WorldPeriod=Master,One2Many,Optional,WORLDPER,1,ObjectId,World_OID\n"
    "[WORLDPER fields]\n"
    "ObjectId=dbAUTOINC(OID_WorldPeriod),1,0,FALSE,,,,,\n"
    "World_OID=dbOID(OID_World),1,0,FALSE,,,,,\n"
    "Period=dbINT16,1,0,FALSE,,,,,\n"
    "[WORLDPER indexes]\n"
    "PrimaryIndex=UNIQUE,CASE,ObjectId\n"
    "World=NONUNIQUE,CASE,World_OID,Period\n"
    "[WORLDPER relationships]\n"
    "World=Dependent,One2One,Required,WORLD,1,World_OID,ObjectId\n";

TEST(SchemaProfile, ReadsTablesNumberedInNameOrderAndMakesTheDependentSide) {
  auto profile = SchemaProfileOf(kWorld);
  ListOfTableBase schema;
  ASSERT_TRUE(ReadSchemaDefinition(*profile, schema));
  ASSERT_EQ(schema.Count(), 2u);
  const TableBase& world = *schema.Find("world");
  EXPECT_EQ(world.Id(), 1u);
  EXPECT_EQ(Str(world.ClassName()), "World");
  EXPECT_EQ(Str(world.ModuleName()), "_WORLD");
  EXPECT_EQ(Str(world.ModelModuleName()), "WORLD");
  EXPECT_EQ(Str(world.Fields()[1].DefaultValue()), "First");
  EXPECT_EQ(schema.Find("WORLDPER")->Id(), 2u);

  // The master as written, and its dependent made from it; the written dependent is skipped.
  ASSERT_EQ(schema.Relationships().Count(), 2u);
  const Relationship& master = schema.Relationships()[0];
  EXPECT_EQ(Str(master.Name()), "WorldPeriod");
  EXPECT_EQ(master.Type(), Relationship::Master);
  EXPECT_EQ(master.RelType(), Relationship::One2Many);
  EXPECT_FALSE(master.Required());
  EXPECT_EQ(Str(master.LocalClass()), "World");
  EXPECT_EQ(Str(master.RemoteClass()), "WorldPeriod");
  EXPECT_EQ(Str(master.RemoteIndex()), "World");
  EXPECT_EQ(Str(master.RemoteFields()[0].Name()), "World_OID");
  const Relationship& dependent = schema.Relationships()[1];
  EXPECT_EQ(Str(dependent.Name()), "World");
  EXPECT_EQ(dependent.Type(), Relationship::Dependent);
  EXPECT_EQ(Str(dependent.LocalTable()), "WORLDPER");
  EXPECT_EQ(Str(dependent.Fields()[0].Name()), "World_OID");
}

TEST(SchemaProfile, TablesValuesGiveTheModuleAndClassNames) {
  struct Case {
    const char* value;
    const char* modelModule;
    const char* module;
    const char* className;
  };
  for (const Case& c : {Case{".", "", "", ""}, Case{"", "", "", ""}, Case{".,.,.", "", "", ""},
                        Case{".,Mod,Cls", "", "Mod", "Cls"}, Case{"A,B,C,", "A", "B", "C"},
                        Case{"A,B,C,D,E", "A", "B", "C"}}) {
    auto profile = SchemaProfileOf(std::string("[tables]\nFirm=") + c.value +
                             "\n[Firm fields]\nName=dbSTRING,20,0,FALSE,,,,,\n"
                             "[Firm indexes]\nPrimaryIndex=UNIQUE,CASE,Name\n");
    ListOfTableBase schema;
    ASSERT_TRUE(ReadSchemaDefinition(*profile, schema)) << c.value;
    const TableBase& firm = *schema.Find("Firm");
    EXPECT_EQ(Str(firm.ModelModuleName()), c.modelModule) << c.value;
    EXPECT_EQ(Str(firm.ModuleName()), c.module) << c.value;
    EXPECT_EQ(Str(firm.ClassName()), c.className) << c.value;
    EXPECT_EQ(firm.Id(), 1u);
  }
}

TEST(SchemaProfile, TableErrorsRaiseAndRelationshipErrorsAnswerFalse) {
  ListOfTableBase schema;
  auto none = SchemaProfileOf("[Control]\nVersion=1\n");
  EXPECT_XMSG(ReadSchemaDefinition(*none, schema), "Failed to find information about tables to load");
  auto noFields = SchemaProfileOf("[tables]\nFirm=.\n");
  EXPECT_XMSG(ReadSchemaDefinition(*noFields, schema), "Failed to find field information about Firm");
  // A table without its primary index could be neither used nor written again.
  auto noPrimary = SchemaProfileOf("[tables]\nFirm=.\n[Firm fields]\nName=dbSTRING,100,0,FALSE,,,,,\n"
                                   "[Firm indexes]\nByName=NONUNIQUE,CASE,Name\n");
  EXPECT_XMSG(ReadSchemaDefinition(*noPrimary, schema), "No primary index in table definition for Firm");

  const std::string base(kWorld, std::string(kWorld).find("[WORLD relationships]"));
  const std::string rest = std::string(kWorld).substr(std::string(kWorld).find("[WORLDPER fields]"));
  struct Case {
    const char* value;
    const char* logged;
  };
  const char kLine[] = " in line WorldPeriod=";
  for (const Case& c : {
           Case{"Master,One2Many,Optional,WORLDPER,2,ObjectId,Name,World_OID", "Too few fields in relationship"},
           Case{"Master,One2Many,Optional,WORLDPER,2,ObjectId,Name,World_OID,Period,Period",
                "Too many fields in relationship"},
           Case{"Master,One2Many,Optional,WORLDPER,1", "Short of relationship parameters"},
           Case{"Master,One2Many,Optional,NOWHERE,1,ObjectId,World_OID", "Unable to locate NOWHERE"},
           Case{"Master,One2Many,Optional,WORLDPER,1,ObjectId,Nothing", "Field Nothing not found"},
           Case{"Owner,One2Many,Optional,WORLDPER,1,ObjectId,World_OID", "Invalid relationship type name Owner"},
           Case{"Master,One2Many,Optional,WORLDPER,1,Name,Period",
                "There is no matching index on the dependent table WORLDPER for master table WORLD for relationship "
                "WorldPeriod"}}) {
    DebugLogCapture log;
    auto profile = SchemaProfileOf(base + "[WORLD relationships]\nWorldPeriod=" + c.value + "\n" + rest);
    EXPECT_FALSE(ReadSchemaDefinition(*profile, schema)) << c.value;
    const std::string expected =
        std::string(c.logged) + kLine + c.value + " in table definition for WORLD";
    EXPECT_TRUE(log.Contains(expected)) << log.Text();
  }
}

TEST(SchemaProfile, WritingAReadDefinitionGivesItsSectionsBack) {
  auto profile = SchemaProfileOf(kWorld);
  ListOfTableBase schema;
  ASSERT_TRUE(ReadSchemaDefinition(*profile, schema));
  auto written = SchemaProfileOf("");
  ASSERT_TRUE(WriteSchemaDefinition(schema, *written));
  EXPECT_EQ(Str(written->GetString("Control", "Version")), "1");
  for (const char* section : {"tables", "WORLD fields", "WORLD indexes", "WORLD relationships", "WORLDPER fields",
                              "WORLDPER indexes"}) {
    const StringList items = profile->GetList(section);
    ASSERT_EQ(written->GetList(section).Count(), items.Count()) << section;
    for (DWORD i = 0; i < items.Count(); ++i)
      EXPECT_EQ(Str(written->GetString(section, items[i])), Str(profile->GetString(section, items[i])))
          << section << " " << items[i].c_str();
  }
  // Only master relationships are written: the dependent side is made again when reading.
  EXPECT_EQ(written->GetList("WORLDPER relationships").Count(), 0u);

  // Reading again replaces what was read, relationships included.
  ASSERT_TRUE(ReadSchemaDefinition(*written, schema));
  EXPECT_EQ(schema.Count(), 2u);
  EXPECT_EQ(schema.Relationships().Count(), 2u);
}

}  // namespace
