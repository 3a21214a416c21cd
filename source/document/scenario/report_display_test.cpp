#include "document/scenario/report_display.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "document/scenario/rollover_result.h"
#include "hex_bytes.h"
#include "standard/memory_stream.h"
#include "standard/string_stream.h"
#include "support/lstring_text.h"
#include "support/xdr_hex.h"

namespace {

using testing_bytes::XdrHexOf;
using testing_support::Str;

ReportDisplayData ReportMenuEntry(const char* section, const char* menu) {
  return ReportDisplayData("Title", menu, false, false, "file.rpt", "logical", section, 3, 1, false);
}

std::vector<std::string> ReportMenuOrder(const ReportDisplayDataList& list) {
  std::vector<std::string> order;
  for (iAVLTreeBase::Node* place = list.First(); place != nullptr; place = list.Next(place)) {
    const ReportDisplayData& entry = *ReportDisplayDataList::At(place);
    order.push_back(Str(entry.Section()) + "/" + Str(entry.Menu()) + "#" + std::to_string(entry.MenuID()));
  }
  return order;
}

TEST(RolloverResult, StreamsStatusAndErrorInBothModes) {
  RolloverResult result;
  EXPECT_EQ(XdrHexOf(result), "00 00 00 00 00 00 00 00");
  result.Status(static_cast<RolloverStatus>(3));
  result.Error("Bad");
  EXPECT_EQ(XdrHexOf(result), "00 00 00 03 00 00 00 03 42 61 64 00");
  XDRInOutStream stream;
  stream << result;
  RolloverResult read;
  stream >> read;
  EXPECT_EQ(static_cast<DWORD>(read.Status()), 3u);
  EXPECT_EQ(Str(read.Error()), "Bad");

  StructuredStringInStream text;
  text << result;
  const std::string written = text.Text().c_str();
  const std::size_t group = written.find("(RolloverResult)"), status = written.find("status"),
                    error = written.find("error");
  EXPECT_NE(group, std::string::npos) << written;
  EXPECT_LT(group, status);
  EXPECT_LT(status, error);
  StructuredStringOutStream source;
  source = text.Text();
  RolloverResult named;
  source >> named;
  EXPECT_EQ(Str(named.Error()), "Bad");
}

TEST(ReportDisplayData, MarkersAreRemovedFromMenuAndSectionTexts) {
  ReportDisplayData entry = ReportMenuEntry("&&Fi&nance", "&Balance && Sheet");
  EXPECT_EQ(Str(entry.MenuText()), "Balance  Sheet");
  EXPECT_EQ(Str(entry.SectionText()), "Finance");
  EXPECT_EQ(Str(entry.Menu()), "&Balance && Sheet");
  EXPECT_EQ(entry.MenuID(), 0);
  EXPECT_EQ(entry.Period(), 3u);
}

TEST(ReportDisplayDataList, MenuOrderAndIdentifiers) {
  ReportDisplayDataList list(10);
  ReportDisplayData a = ReportMenuEntry("alpha", "Sales"), b = ReportMenuEntry("Zeta", "Profit"), c = ReportMenuEntry("", "Cash");
  EXPECT_TRUE(list.AddItem(a));
  EXPECT_TRUE(list.AddItem(b));
  EXPECT_TRUE(list.AddItem(c));
  EXPECT_EQ(a.MenuID(), 11);
  EXPECT_EQ(c.MenuID(), 13);
  EXPECT_EQ(list.NextID(), 13);
  // Empty section first, capitals before lower case.
  EXPECT_EQ(ReportMenuOrder(list), (std::vector<std::string>{"/Cash#13", "Zeta/Profit#12", "alpha/Sales#11"}));

  // Differing only by markers: the same key, not added, though it took an identifier.
  ReportDisplayData same = ReportMenuEntry("alpha", "&Sales");
  EXPECT_FALSE(list.AddItem(same));
  EXPECT_EQ(same.MenuID(), 14);
  EXPECT_EQ(list.Count(), 3u);
}

TEST(ReportDisplayDataList, StreamsEntriesWithTheirIdentifiers) {
  ReportDisplayDataList list(10);
  ReportDisplayData a = ReportMenuEntry("alpha", "Sales"), b = ReportMenuEntry("Zeta", "Profit");
  list.AddItem(a);
  list.AddItem(b);
  // The count, the entries in menu order, then "nextID".
  const std::string entryB = XdrHexOf(*ReportDisplayDataList::At(list.First()));
  EXPECT_EQ(XdrHexOf(list).substr(0, 12 + entryB.size()), "00 00 00 02 " + entryB);
  EXPECT_EQ(XdrHexOf(list).substr(XdrHexOf(list).size() - 11), "00 00 00 0C");

  XDRInOutStream stream;
  stream << list;
  ReportDisplayDataList read(0);
  stream >> read;
  EXPECT_EQ(stream.Len(), 0u);
  EXPECT_EQ(ReportMenuOrder(read), ReportMenuOrder(list));
  EXPECT_EQ(read.NextID(), 12);
  ReportDisplayDataList copy(read);
  EXPECT_EQ(ReportMenuOrder(copy), ReportMenuOrder(list));

  StructuredStringInStream text;
  text << list;
  StructuredStringOutStream source;
  source = text.Text();
  ReportDisplayDataList named(0);
  source >> named;
  EXPECT_EQ(ReportMenuOrder(named), ReportMenuOrder(list)) << text.Text().c_str();
}

std::map<std::string, bool> ContextKeysOf(const Context& context) {
  std::map<std::string, bool> keys;
  Context::Iterator it(context);
  for (it.ToFirst(); it.Valid(); it++) keys[Str(it.Name())] = it().key;
  return keys;
}

TEST(ReportContext, SettersWriteTheirKeysMarkedAsCompared) {
  ReportContext context(7);
  context.Period(5);
  context.Period(6);
  context.GamePeriod(4);
  context.StartPeriod(1);
  context.RelativePeriod(-1);
  context.InCheat(false);
  context.Game(OId(3));
  context.Firm(OID_Firm(9));
  context.AppName("Kelk");
  context.MarketingType(900);
  context.OperationsType(0);
  context.FinanceType(900);
  context.ProdDevType(900);
  context.TakeoversType(902);
  context.Owned(true);
  context.OwnedFirm(OID_Firm(10));
  context.IsAdmin(false);
  context.LoggedIn(true);
  context.LogicTrigger("Boot");
  context.Colors(ReportContext::colorsTrue);
  context.FirmName("Acme");
  context.ScenarioProdType(0x10010002);
  context.FirstDecisionPeriod(2);
  context.FirstReportPeriod(1);
  context.MaxNumDecisionPeriods(12);
  context.OfflineDecisionPeriod(6);
  EXPECT_EQ(context.GetSmallInt("DecisionPeriod"), 6);  // set twice: one value, the second
  EXPECT_EQ(context.GetWord("AppType"), 7);
  EXPECT_EQ(context.GetOId("OwnedFirmOID").Number(), 10);  // names ignore case
  EXPECT_EQ(context.GetDWord("ScenarioProdType"), 0x10010002u);
  const std::map<std::string, bool> expected = {
      {"DecisionPeriod", true},       {"GamePeriod", true},          {"StartPeriod", false},
      {"RelativePeriod", false},      {"Cheat", true},               {"GameOID", true},
      {"FirmOID", true},              {"AppName", false},            {"AppType", true},
      {"MarketingType", true},        {"OperationsType", true},      {"FinanceType", true},
      {"ProdDevType", true},          {"TakeoversType", true},       {"OwnedFirm", false},
      {"OwnedFirmOid", false},        {"IsAdmin", true},             {"LoggedIn", true},
      {"TriggerName", false},         {"Colors", true},              {"FirmName", true},
      {"ScenarioProdType", true},     {"FirstDecisionPeriod", false}, {"FirstReportPeriod", false},
      {"MaxNumDecisionPeriods", false}, {"OfflineDecisionPeriod", false}};
  EXPECT_EQ(ContextKeysOf(context), expected);
}

}  // namespace
