#include "document/scenario/logic_types.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "document/scenario/scenario_tweaks.h"
#include "document/scenario/web_site_item.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::ReadXdrHex;
using testing_bytes::XdrHexOf;

LogicTypeData LogicTypesOf(std::initializer_list<DWORD> selectors) {
  LogicTypeData data;
  DWORD i = 0;
  for (DWORD value : selectors) data.Selector(i++) = value;
  return data;
}

std::vector<DWORD> SelectorsOf(const LogicTypeData& data) {
  std::vector<DWORD> values;
  for (DWORD i = 0; i < LogicTypeData::kSelectorCount; ++i) values.push_back(data.Selector(i));
  return values;
}

TEST(LogicTypeData, DefaultsResetAndAccessorsInFieldOrder) {
  LogicTypeData data;
  EXPECT_EQ(SelectorsOf(data), std::vector<DWORD>(9, 0));
  EXPECT_EQ(data.GetLoadVersion().Number(), 1u);
  data.ResetToDefault();
  EXPECT_EQ(SelectorsOf(data), (std::vector<DWORD>{900, 900, 900, 900, 0, 0, 0, 0, 0}));
  data.TakeoversType(901);
  data.ProductsType(7);
  EXPECT_EQ(data.Selector(4), 901u);
  EXPECT_EQ(data.Selector(8), 7u);
}

TEST(LogicTypeData, GoldenBytesOfTheCurrentAndTheUnmarkedForm) {
  LogicTypeData data = LogicTypesOf({900, 1, 2, 3, 902, 5, 6, 7, 8});
  const std::string selectors =
      "00 00 03 84 00 00 00 01 00 00 00 02 00 00 00 03 00 00 03 86 00 00 00 05 00 00 00 06 00 00 00 07 00 00 00 08";
  EXPECT_EQ(XdrHexOf(data), "00 00 FF 00 00 00 00 01 " + selectors);

  // Version 0 has no marker and the same nine selectors; it is written back in that form.
  LogicTypeData old;
  ReadXdrHex(selectors, old);
  EXPECT_EQ(old.GetLoadVersion().Number(), 0u);
  EXPECT_TRUE(old.IsEqualTo(data));
  EXPECT_EQ(XdrHexOf(old), selectors);

  // A later version reads the same fields.
  LogicTypeData later;
  ReadXdrHex("00 00 FF 00 00 00 00 05 " + selectors, later);
  EXPECT_EQ(later.GetLoadVersion().Number(), 5u);
  EXPECT_TRUE(later.IsEqualTo(data));
}

TEST(LogicTypeData, CopiesStartAtVersionOneAndAssignmentKeepsTheVersion) {
  LogicTypeData old;
  ReadXdrHex("00 00 00 09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", old);
  EXPECT_EQ(old.MarketingType(), 9u);
  LogicTypeData copy(old);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(copy.MarketingType(), 9u);
  LogicTypeData target = LogicTypesOf({1});
  target.ForceLoadVersion(0);
  target = copy;
  EXPECT_EQ(target.GetLoadVersion().Number(), 0u);
  EXPECT_EQ(target.MarketingType(), 9u);
  // The version may only be lowered.
  EXPECT_FATAL(target.ForceLoadVersion(1), "::Compare(x, loadVersion) <= 0");
}

TEST(LogicTypeData, AccumulatesAndAveragesSeveralWorlds) {
  struct AccumulateCase {
    const char* what;
    std::vector<std::vector<DWORD>> worlds;
    std::vector<DWORD> sum;
    unsigned int flags;
    std::vector<DWORD> average;
  } cases[] = {
      {"marketing differs",
       {{900, 900, 900, 900}, {900, 900, 900, 900}, {0, 900, 900, 900}},
       {1800, 2700, 2700, 2700, 0, 0, 0, 0, 0},
       MARKETING_TYPE,
       {600, 900, 900, 900, 0, 0, 0, 0, 0}},
      {"all agree", {{900, 0, 500}, {900, 0, 500}}, {1800, 0, 1000, 0, 0, 0, 0, 0, 0}, 0, {900, 0, 500, 0, 0, 0, 0, 0, 0}},
      {"one world", {{1, 2, 3, 4, 5, 6, 7, 8, 9}}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"products and takeovers differ",
       {{0, 0, 0, 0, 900, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 100}},
       {0, 0, 0, 0, 900, 0, 0, 0, 100},
       TAKEOVERS_TYPE | PRODUCTS_TYPE,
       {0, 0, 0, 0, 450, 0, 0, 0, 50}},
  };
  for (const AccumulateCase& c : cases) {
    SCOPED_TRACE(c.what);
    LogicTypeData sum;
    unsigned int flags = 0xffff;  // cleared by the first world
    unsigned int count = 0;
    for (const std::vector<DWORD>& world : c.worlds) {
      LogicTypeData item;
      for (DWORD i = 0; i < world.size(); ++i) item.Selector(i) = world[i];
      Acculmulate(sum, flags, count, item);
      ++count;
    }
    EXPECT_EQ(SelectorsOf(sum), c.sum);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(SelectorsOf(AverageCulmulative(sum, count)), c.average);
  }
}

TEST(LogicTypeData, AveragingOverNoWorldsGivesZerosAndFlagsTestWholeMasks) {
  LogicTypeData sum = LogicTypesOf({1800, 900});
  const LogicTypeData average = AverageCulmulative(sum, 0);
  EXPECT_EQ(SelectorsOf(average), std::vector<DWORD>(9, 0));
  EXPECT_EQ(average.GetLoadVersion().Number(), 1u);

  EXPECT_TRUE(IsLogicTypeDataFlag(MARKETING_TYPE, MARKETING_TYPE));
  EXPECT_TRUE(IsLogicTypeDataFlag(MARKETING_TYPE | FINANCE_TYPE, MARKETING_TYPE));
  EXPECT_FALSE(IsLogicTypeDataFlag(OPERATIONS_TYPE, MARKETING_TYPE));
  EXPECT_FALSE(IsLogicTypeDataFlag(MARKETING_TYPE, static_cast<LogicTypeDataFields>(MARKETING_TYPE | FINANCE_TYPE)));
}

TEST(ScenarioTweaks, EmptyRecordGivesDefaultsAndSettersReplace) {
  ScenarioTweaks tweaks;
  EXPECT_EQ(tweaks.ScenarioTweaksType(), ScenarioTweaks::ns_Standard);
  EXPECT_EQ(tweaks.MaxNumDecisionPeriods(), 0.0);
  EXPECT_EQ(tweaks.DivMaxPcRetainedEarnings(), 0.0);
  EXPECT_FALSE(tweaks.HasMinNumberShares());
  EXPECT_FALSE(tweaks.HasAntiTrustSalesLimit());

  tweaks.MinNumberShares(5);
  tweaks.MinNumberShares(7);
  EXPECT_TRUE(tweaks.HasMinNumberShares());
  EXPECT_EQ(tweaks.MinNumberShares(), 7.0);
  EXPECT_EQ(tweaks.Data().Count(), 1u);
  tweaks.ScenarioTweaksType(static_cast<ScenarioTweaks::ENUM_ScenarioTweaksType>(3));
  EXPECT_EQ(static_cast<DWORD>(tweaks.ScenarioTweaksType()), 3u);
  EXPECT_EQ(tweaks.Data().Count(), 2u);
}

TEST(ScenarioTweaks, StreamsTheValuesAndCopiesStartAtVersionOne) {
  ScenarioTweaks tweaks;
  tweaks.AntiTrustSalesLimit(0.5);
  tweaks.MaxNumProducts(6);
  XDRInOutStream stream;
  stream << tweaks;
  const std::string bytes = testing_bytes::Hex(stream);
  EXPECT_EQ(bytes.substr(0, 23), "00 00 FF 00 00 00 00 01");
  ScenarioTweaks read;
  read.ForceLoadVersion(0);
  stream >> read;
  EXPECT_EQ(stream.Len(), 0u);
  EXPECT_EQ(read.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(read.AntiTrustSalesLimit(), 0.5);
  EXPECT_EQ(read.MaxNumProducts(), 6.0);
  ScenarioTweaks copy(read);
  EXPECT_EQ(copy.MaxNumProducts(), 6.0);
  EXPECT_EQ(copy.GetLoadVersion().Number(), 1u);
}

TEST(WebSiteItem, LogicalNameAndStreamForm) {
  WebSiteItem site;
  EXPECT_EQ(testing_support::Str(site.LogicalName()), "");
  site.LogicalName("Shop");
  site.Append(Variable("Url"), Variable("https://example.org"));
  EXPECT_EQ(testing_support::Str(site.LogicalName()), "Shop");

  // Binary: exactly the named values' bytes.
  XDRInOutStream binary;
  binary << site;
  XDRInOutStream plain;
  plain << static_cast<const VarArray&>(site);
  EXPECT_EQ(testing_bytes::Hex(binary), testing_bytes::Hex(plain));
  WebSiteItem read;
  binary >> read;
  EXPECT_EQ(testing_support::Str(read.LogicalName()), "Shop");
  EXPECT_EQ(read.Count(), 2u);

  // Named: one group of the class holding "VarArray".
  StructuredStringInStream text;
  text << site;
  const std::string written = text.Text().c_str();
  EXPECT_NE(written.find("(WebSiteItem)"), std::string::npos) << written;
  EXPECT_NE(written.find("VarArray"), std::string::npos) << written;
  StructuredStringOutStream source;
  source = text.Text();
  WebSiteItem named;
  source >> named;
  EXPECT_EQ(testing_support::Str(named.LogicalName()), "Shop");
}

}  // namespace
