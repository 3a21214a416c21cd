#include "document/scenario/scenario_info.h"

#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"
#include "support/xmsg_text.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;
using testing_support::Str;
using testing_support::XmsgText;

// Periods 4, 5, 1; offline 6, revert off; selectors 900 ... 908 (demand first); product 4097;
// the two industry parameters 0.5 and 2. The product kind is a Gearloft Intro one (industry 2).
ScenarioInfo FilledInfo() {
  ScenarioInfo info;
  info.GamePeriod(4);
  info.DecisionPeriod(5);
  info.StartPeriod(1);
  info.OfflineDecisionPeriod(6);
  info.DisableRevert(true);
  info.DemandType(900);
  info.MarketingType(901);
  info.OperationsType(902);
  info.FinanceType(903);
  info.ProdDevType(904);
  info.TakeoversType(905);
  info.StrategyType(906);
  info.PersonnelType(907);
  info.ProductsType(908);
  info.ScenarioProdType(0x10010002);
  info.DumpedInventoryValuePC(0.5);
  info.UnitFinGoodsHoldingCost(2);
  return info;
}

const std::string kInfoPeriods = "00 00 00 04 00 00 00 05 00 00 00 01 ";
const std::string kInfoSelectors =
    "00 00 03 84 00 00 03 85 00 00 03 86 00 00 03 87 00 00 03 88 00 00 03 89 00 00 03 8A 00 00 03 8B 00 00 03 8C";
const std::string kInfoTail = " 10 01 00 02 3F E0 00 00 00 00 00 00 40 00 00 00 00 00 00 00";

TEST(ScenarioInfo, DefaultsAndTheIndustryTypeOfAProduct) {
  ScenarioInfo info;
  EXPECT_EQ(info.GamePeriod(), -1);
  EXPECT_EQ(info.DecisionPeriod(), -1);
  EXPECT_EQ(info.StartPeriod(), -1);
  EXPECT_EQ(info.ScenarioProdType(), 0u);
  EXPECT_EQ(info.DumpedInventoryValuePC(), 0.0);
  EXPECT_EQ(info.UnitFinGoodsHoldingCost(), 0.0);
  struct IndustryCase {
    DWORD product;
    LONG industry;
  } cases[] = {{0x10000002, 0}, {0x10050002, 0}, {0x10010002, 2}, {0x10020002, 3}, {0x10030002, 4}};  // by product
  for (const IndustryCase& c : cases) {
    info.ScenarioProdType(c.product);
    EXPECT_EQ(info.IndustryTypeCode(), c.industry) << c.product;
  }
}

TEST(ScenarioInfo, GoldenBytesPerVersion) {
  struct InfoForm {
    DWORD version;
    std::string bytes;
  } forms[] = {
      {4, "00 00 FF 00 00 00 00 04 " + kInfoPeriods + "00 00 00 06 00 00 00 01 " + kInfoSelectors + kInfoTail},
      {3, "00 00 FF 00 00 00 00 03 " + kInfoPeriods + kInfoSelectors + kInfoTail},
      {2, "00 00 FF 00 00 00 00 02 " + kInfoPeriods + kInfoSelectors + " 10 01 00 02"},
      {1, "00 00 00 01 " + kInfoPeriods + "00 00 00 02 " + kInfoSelectors},
      {0, "00 00 00 00 " + kInfoPeriods + kInfoSelectors},
  };
  for (const InfoForm& form : forms) {
    SCOPED_TRACE(form.version);
    ScenarioInfo info = FilledInfo();
    info.ForceLoadVersion(form.version);
    EXPECT_EQ(XdrHexOf(info), form.bytes);
    EXPECT_EQ(info.GetLoadVersion().Number(), form.version);
    ScenarioInfo read;
    ReadXdrHex(form.bytes, read);
    EXPECT_EQ(read.GetLoadVersion().Number(), form.version);
    EXPECT_EQ(read.ProductsType(), 908);
    EXPECT_EQ(XdrHexOf(read), form.bytes);
  }
  // A stream of version 0 read into a new record keeps what it lacks.
  ScenarioInfo old;
  ReadXdrHex("00 00 00 00 " + kInfoPeriods + kInfoSelectors, old);
  EXPECT_EQ(old.ScenarioProdType(), 0u);
  EXPECT_EQ(old.DecisionPeriod(), 5);
}

TEST(ScenarioInfo, OldFormWordMustMatchAForcedRecordAndVersionsOnlyUpToFour) {
  ScenarioInfo info;
  info.ForceLoadVersion(1);
  XDRInOutStream stream;
  const std::string bytes = testing_bytes::Bytes("00 00 00 00 " + kInfoPeriods + kInfoSelectors);
  stream.Put(bytes.data(), static_cast<unsigned int>(bytes.size()));
  EXPECT_NE(XmsgText([&] { stream >> info; }).find("version == saveVer"), std::string::npos);
  EXPECT_FATAL(info.ForceLoadVersion(5), "::Compare(x, versionServerInfoData) <= 0");
  ScenarioInfo copy(FilledInfo());
  EXPECT_EQ(copy.GetLoadVersion().Number(), 4u);
  EXPECT_EQ(copy.IndustryTypeCode(), 2);
}

TEST(RobotMenu, OldFormsAndTheirWords) {
  RobotMenuData entry;
  EXPECT_EQ(entry.MenuItem(), -1);
  entry.MenuName("M");
  entry.ForceLoadVersion(1);
  const std::string fields = "00 00 00 01 4D 00 00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00 00 00 00";
  EXPECT_EQ(XdrHexOf(entry), "00 00 00 02 " + fields);
  EXPECT_EQ(entry.GetLoadVersion().Number(), 2u);
  entry.ForceLoadVersion(3);
  EXPECT_EQ(XdrHexOf(entry), "00 00 FF 00 00 00 00 03 " + fields);

  RobotMenuList list;
  EXPECT_EQ(list.Current(), 0xFFFFFFFFu);
  EXPECT_EQ(XdrHexOf(list), "00 00 FF 00 00 00 00 03 FF FF FF FF 00 00 00 00");
  XDRInOutStream stream;
  const std::string wrong = testing_bytes::Bytes("00 00 00 02 FF FF FF FF 00 00 00 00");
  stream.Put(wrong.data(), static_cast<unsigned int>(wrong.size()));
  EXPECT_NE(XmsgText([&] { stream >> list; }).find("version <= 1"), std::string::npos);
}

TEST(RobotMenu, ListForcesItsEntriesAndClearKeepsCurrent) {
  RobotMenuList list;
  RobotMenuData entry;
  entry.RobotType("FixBot");
  list.Append(entry);
  list.Append(entry);
  list.Current(1);
  list.ForceLoadVersion(2);
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 2u);
  EXPECT_EQ(list[1].GetLoadVersion().Number(), 2u);
  list.ForceLoadVersion(3);
  EXPECT_EQ(list[1].GetLoadVersion().Number(), 3u);
  RobotMenuList copy(list);
  EXPECT_EQ(copy.Current(), 1u);
  EXPECT_EQ(copy.Count(), 2u);
  list.Clear();
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(list.Current(), 1u);
}

}  // namespace
