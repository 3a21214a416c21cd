#include "collect/database/database_definition.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "collect/dbbase/record.h"
#include "collect/dbbase/schema.h"
#include "collect_testing/expect_fatal.h"
#include "db_testing/test_databases.h"
#include "support/lstring_text.h"
#include "support/string_list_of.h"

namespace {

using db_testing::ProfileOf;
using testing_support::Str;
using testing_support::StringListOf;

const char kTwoTables[] =
    "[tables]\n"
    "Firm=.\n"
    "Plant=.,ksdata,Plant,\n"
    "[Firm fields]\n"
    "ObjectId=dbAUTOINC(OID_Firm),1,0,FALSE,,,,,\n"
    "Name=dbSTRING,20,0,FALSE,,,,,\n"
    "[Firm indexes]\n"
    "PrimaryIndex=UNIQUE,CASE,ObjectId\n"
    "[Plant fields]\n"
    "ObjectId=dbAUTOINC(OID_Plant),1,0,FALSE,,,,,\n"
    "[Plant indexes]\n"
    "PrimaryIndex=UNIQUE,CASE,ObjectId\n";

std::string NamesOf(const RecordList& records) {
  std::string names;
  for (DWORD i = 0; i < records.Count(); ++i) {
    const RecordField* name = records[i].Find("Name");
    names += name ? std::string(Str(name->Value())) + " " : "- ";
  }
  return names;
}

TEST(DatabaseDefinition, ReadsTablesAndRecordSectionsInTokenOrder) {
  const std::string text = std::string(kTwoTables) +
                           "[Firm record 2]\nName= Second \n"
                           "[Firm record 10]\nName=Tenth\n"
                           "[Firm record ~7]\nName=Tilde\n"
                           "[Firm record 1]\nName=First\n"
                           "[Firm record 3]\n";
  DatabaseDefinition definition;
  ASSERT_TRUE(definition.Read(*ProfileOf(text)));
  ASSERT_EQ(definition.Tables().Count(), 2u);
  const TableBase& firm = *definition.Tables().Find("Firm");
  EXPECT_EQ(Str(firm.ClassName()), "");
  EXPECT_EQ(Str(definition.Tables().Find("Plant")->ModuleName()), "ksdata");
  // Text order of the tokens; a section without items gives no record.
  EXPECT_EQ(NamesOf(definition.Records()), "First Tenth Second Tilde ");
  EXPECT_EQ(definition.Records()[0].Action(), Record::insertion);
  EXPECT_EQ(definition.Records()[0].TableHash(), Record::Hash("firm"));
}

TEST(DatabaseDefinition, TablesWithoutAPrimaryIndexAreRefused) {
  DatabaseDefinition definition;
  EXPECT_XMSG(definition.Read(*ProfileOf("[tables]\nFirm=.\n[Firm fields]\nName=dbSTRING,20,0,FALSE,,,,,\n")),
              "No primary index in table definition for Firm");
}

TEST(DatabaseDefinition, RecordSectionTokensMustBeginWithADigitOrTilde) {
  EXPECT_XMSG(SortSections(StringListOf({"Firm record x1"})),
              "Error : SortSections : section token identifier MUST start with a digit or ~ : section was Firm "
              "record x1");
  EXPECT_XMSG(SortSections(StringListOf({"Firm rec 1"})),
              "Error: SortSections : section MUST have \"record\" : section was Firm rec 1");
  EXPECT_XMSG(SortSections(StringListOf({"Firm record "})), "token.length() > 0 : section was Firm record ");
  EXPECT_XMSG(SortSections(StringListOf({"Firm record 1", "Firm record  1"})),
              "Error : SortSections : two sections with the token 1 : section was Firm record  1");
  // A table whose name holds the word is cut at that first occurrence.
  EXPECT_XMSG(SortSections(StringListOf({"Recorder record 1"})),
              "Error : SortSections : section token identifier MUST start with a digit or ~ : section was Recorder "
              "record 1");
}

TEST(DatabaseDefinition, WritingReproducesTheSectionsAndRecordsOnlyWhenAsked) {
  DatabaseDefinition definition;
  ASSERT_TRUE(definition.Read(*ProfileOf(db_testing::kFirmDefinition)));
  auto plain = ProfileOf("");
  ASSERT_TRUE(definition.Write(*plain));
  EXPECT_EQ(Str(plain->GetString("FIRM relationships", "Periods")), "Master,One2Many,Optional,FIRMPER,1,ObjectId,Firm_OID");
  EXPECT_FALSE(plain->Exists("FIRM record 1"));

  definition.HandleRecords(true);
  auto withRecords = ProfileOf("");
  ASSERT_TRUE(definition.Write(*withRecords));
  EXPECT_EQ(Str(withRecords->GetString("FIRM record 1", "Name")), "Alpha");
  EXPECT_EQ(Str(withRecords->GetString("FIRMPER record 2", "Firm_OID")), "[F2]");

  DatabaseDefinition again;
  ASSERT_TRUE(again.Read(*withRecords));
  EXPECT_EQ(again.Tables().Count(), 2u);
  EXPECT_EQ(again.Records().Count(), 4u);
  EXPECT_EQ(again.Tables().Relationships().Count(), definition.Tables().Relationships().Count());
}

TEST(DatabaseDefinition, TopTablesCountWhatHangsBelowThemAndSurviveCycles) {
  DatabaseDefinition definition;
  ASSERT_TRUE(definition.Read(*ProfileOf(db_testing::kFirmDefinition)));
  std::ostringstream out;
  const StringList top = TopTables(definition, &out);
  ASSERT_EQ(top.Count(), 1u);
  EXPECT_EQ(Str(top[0]), "Firm");
  EXPECT_EQ(out.str(), "Firm: 2\n");
}

TEST(ExportSubstDict, RefusesASecondTokenForOneKey) {
  ExportSubstDict dict;
  dict.InsertToken(" Firm ", 1, 7, "P_FIRM_OBJECTID_7");
  EXPECT_EQ(Str(dict.FindToken("firm", 1, 7)), "P_FIRM_OBJECTID_7");
  EXPECT_EQ(Str(dict.FindToken("firm", 1, 9)), "");
  EXPECT_XMSG(dict.InsertToken("firm", 1, 7, "X"),
              "Error _ExportSubstData::InsertToken - Token already exists.  Table Name = firm, FieldNum = 1, "
              "FieldValue = 7, Token = X");
}

}  // namespace
