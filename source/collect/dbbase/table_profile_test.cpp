#include <gtest/gtest.h>

#include <string>

#include "collect/dbbase/table_base.h"
#include "collect_testing/expect_fatal.h"
#include "standard/memory_stream.h"
#include "standard/profile.h"

namespace {

// A table definition profile in memory.
std::unique_ptr<Profile> ProfileOf(const std::string& text) {
  return std::make_unique<Profile>(text.data(), static_cast<unsigned int>(text.size()));
}

const char kFirm[] =
    "[Firm fields]\r\n"
    "ObjectId=dbAUTOINC(OID_Firm),1,0,FALSE,,,,,\r\n"
    "a=dbINT32,4,0,FALSE,,,,,\r\n"
    "b=dbSTRING,20,0,FALSE,,,\"x\",,\r\n"
    "c=dbINT32,4,0,FALSE,,,,,\r\n"
    "[Firm indexes]\r\n"
    "PrimaryIndex=UNIQUE,CASE,ObjectId\r\n"
    "ByCB=NONUNIQUE,CASE,c,b\r\n";

TEST(TableProfile, ReadsFieldsAndIndexesAndReordersByIndexes) {
  auto profile = ProfileOf(kFirm);
  TableBase table("Firm");
  table.Read(*profile);
  std::string order;
  for (DWORD i = 0; i < table.Fields().Count(); ++i) {
    order += std::string(table.Fields()[i].Name().c_str()) + " ";
    EXPECT_EQ(table.Fields()[i].OurFld(), i + 1);
  }
  EXPECT_EQ(order, "ObjectId c b a ");
  EXPECT_TRUE(table.PrimaryIndex().PrimaryIndex());
  EXPECT_EQ(table.SecondaryIndexes()[0].Name(), LString("ByCB"));
  EXPECT_TRUE(table.Fields().Find("b")->HasDefault());
}

TEST(TableProfile, WritesTheTablesSectionAndLines) {
  auto profile = ProfileOf(kFirm);
  TableBase table("Firm");
  table.Read(*profile);
  table.ClassName("Attribute");
  auto written = ProfileOf("");
  table.Write(*written);
  EXPECT_EQ(written->GetString("tables", "Firm"), LString(".,.,Attribute,"));
  EXPECT_EQ(written->GetString("Firm fields", "c"), LString("dbINT32,4,0,FALSE,,,,,"));
  EXPECT_EQ(written->GetString("Firm indexes", "PrimaryIndex"), LString("UNIQUE,CASE,ObjectId"));
  EXPECT_EQ(written->GetString("Firm indexes", "ByCB"), LString("NONUNIQUE,CASE,c,b"));
  TableBase none("Plain");
  none.Write(*written);
  EXPECT_EQ(written->GetString("tables", "Plain"), LString(".,.,."));
}

TEST(TableProfile, ErrorsNameTheLineAndTheTable) {
  TableBase table("Firm");
  auto empty = ProfileOf("");
  EXPECT_XMSG(table.ReadFields(*empty), "Failed to find field information about Firm");
  auto badField = ProfileOf("[Firm fields]\r\nx=dbNOPE,1,0,FALSE,,,,,\r\n");
  EXPECT_XMSG(table.ReadFields(*badField),
              "Error - Unknown field type dbNOPE\nin line x=dbNOPE,1,0,FALSE,,,,, in table definition for Firm");
  auto badIndex = ProfileOf(std::string(kFirm) + "Broken=UNIQUE,CASE,nothing\r\n");
  EXPECT_XMSG(table.Read(*badIndex),
              "Error Unable to match index field nothing in line 'Broken=UNIQUE,CASE,nothing' in table definition for Firm");
  auto noPrimary = ProfileOf("[Firm fields]\r\nObjectId=dbAUTOINC,1,0,FALSE,,,,,\r\n");
  TableBase without("Firm");
  without.Read(*noPrimary);
  XDRInStream sink;
  EXPECT_FATAL(without >> sink, "primaryIndex != NULL");
}

}  // namespace
