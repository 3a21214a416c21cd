// Decision templates and agencies: old forms, version cascades, finders by tag and logical name,
// equality.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect_testing/expect_fatal.h"
#include "document/decisions/agency.h"
#include "document/decisions/decision_template.h"
#include "document/decisions/decision_test_bytes.h"
#include "support/debug_log_capture.h"

namespace {

using testing_decisions::DoubleHex;
using testing_decisions::ReadRecordHex;
using testing_decisions::RecordHex;

DecisionTemplateItem TaggedTemplate(const char* tag, double value = 0) {
  DecisionTemplateItem item;
  item.Tag(tag);
  item.Value(value);
  return item;
}

TEST(DecisionTemplateItem, OldFormVariablesFromVersion6AndTheVersionCascade) {
  DecisionTemplateItem item = TaggedTemplate("T", 0.5);
  item.objID = 2;
  item.ForceLoadVersion(1);
  // The number, the old-form word 1, the tag, the value, the tagged values in their old form.
  const std::string v1 = "00 00 00 02 00 00 00 01 00 00 00 01 54 00 00 00 " + DoubleHex(0.5) +
                         " 00 00 00 01 00 00 00 01 00 00 00 00";
  EXPECT_EQ(RecordHex(item), v1);
  DecisionTemplateItem read;
  ReadRecordHex(v1, read);
  EXPECT_EQ(read.GetLoadVersion().Number(), 1u);
  EXPECT_EQ(RecordHex(read), v1);

  XDRInOutStream variables5, variables6;
  item.ForceLoadVersion(5);
  EXPECT_EQ(item.TaggedValues().GetLoadVersion().Number(), 5u);
  EXPECT_EQ(item.Variables().GetLoadVersion().Number(), 0u);
  const std::string v5 = RecordHex(item);
  item.ForceLoadVersion(6);
  EXPECT_EQ(item.Variables().GetLoadVersion().Number(), 2u);
  variables6 << item.Variables();
  const std::string v6 = RecordHex(item);
  EXPECT_EQ(v6.substr(0, 12), "00 00 00 02 ");
  EXPECT_EQ(v6.size(), v5.size() + 1 + testing_bytes::Hex(variables6).size());
  item.ForceLoadVersion(15);
  EXPECT_EQ(item.TaggedValues().GetLoadVersion().Number(), 15u);
  EXPECT_EQ(item.Variables().GetLoadVersion().Number(), 2u);

  // Tags are cut to 50 characters everywhere.
  const std::string sixty(60, 'x');
  DecisionTemplateItem longTag = TaggedTemplate(sixty.c_str());
  EXPECT_EQ(std::string(longTag.Tag().c_str()), sixty.substr(0, 50));
  EXPECT_TRUE(longTag == TaggedTemplate(sixty.substr(0, 50).c_str()));
  EXPECT_FALSE(TaggedTemplate("Decision2") == TaggedTemplate("decision2"));
}

TEST(DecisionTemplateList, GetItemIgnoresCaseAndLogsAMissingTag) {
  DecisionTemplateList list;
  list.LoadExample();
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list[2].objID, 3);
  EXPECT_EQ(std::string(list.GetItem("decision2").Tag().c_str()), "Decision2");
  DebugLogCapture log;
  EXPECT_FATAL(list.GetItem("Decision4"), "i < data->Count()");
  EXPECT_EQ(log.Lines("DecisionTemplateList::GetItem"),
            (std::vector<std::string>{"DecisionTemplateList::GetItem: Error - failed to locate Decision4"}));
}

TEST(DecisionTemplateList, NextIdBelowVersion3AndEqualityOfDifferentLengths) {
  DecisionTemplateList list;
  list.Append(TaggedTemplate("A"));
  list.Append(TaggedTemplate("B"));
  DecisionTemplateList longer = list;
  longer.Append(TaggedTemplate("C"));
  EXPECT_FALSE(list == longer);
  EXPECT_FALSE(longer == list);

  list.ForceLoadVersion(2);
  const std::string v2 = RecordHex(list);
  EXPECT_EQ(v2.substr(0, 36), "00 00 FF 00 00 00 00 02 00 00 00 03 ");  // nextId 3 after two items
  list.ForceLoadVersion(3);
  const std::string v3 = RecordHex(list);
  EXPECT_EQ(v3.substr(0, 36), "00 00 FF 00 00 00 00 03 00 00 00 02 ");  // the count
  DecisionTemplateList read;
  read.Append(TaggedTemplate("x"));
  read.Empty();
  ReadRecordHex(v3, read);
  EXPECT_EQ(read.NextId(), 2u);  // not in the stream: as it was
}

AgencyItem NamedAgency(const char* logical, const char* description = "") {
  AgencyItem agency;
  agency.Logical(logical);
  agency.Description(description);
  return agency;
}

TEST(AgencyList, FindsByLogicalNameIgnoringCaseCutToTen) {
  AgencyList list;
  list.LoadExample();
  EXPECT_EQ(list[2].Cost(), 200000.0);
  EXPECT_EQ(std::string(list.GetItem("LOG2").Name().c_str()), "Name2");
  EXPECT_FATAL(list.GetItem("Log4"), "i < data->Count()");

  list.Append(NamedAgency("abcdefghijkl"));
  EXPECT_EQ(std::string(list[3].Logical().c_str()), "abcdefghij");
  EXPECT_EQ(list.GetItem("ABCDEFGHIJ").objID, 4);
  EXPECT_FATAL(list.GetItem("abcdefghijkl"), "i < data->Count()");
}

TEST(AgencyList, EqualityIgnoresDescriptionsAndVersionsStayWithThePlans) {
  EXPECT_TRUE(NamedAgency("a", "one") == NamedAgency("a", "two"));
  EXPECT_FALSE(NamedAgency("a") == NamedAgency("A"));

  AgencyList list;
  list.LoadExample();
  AgencyList longer = list;
  longer.Append(NamedAgency("z"));
  EXPECT_FALSE(list == longer);
  EXPECT_FALSE(longer == list);

  list.ForceLoadVersion(2);
  EXPECT_EQ(list[0].GetLoadVersion().Number(), 2u);
  EXPECT_EQ(list[0].AdvertisingTemplate().GetLoadVersion().Number(), 15u);
  EXPECT_EQ(RecordHex(list).substr(0, 36), "00 00 FF 00 00 00 00 02 00 00 00 04 ");
  list.ForceLoadVersion(3);
  EXPECT_EQ(RecordHex(list).substr(0, 36), "00 00 FF 00 00 00 00 03 00 00 00 03 ");

  // The field table puts the cost before the icon.
  std::vector<std::string> names;
  for (const DataDefinition::Element* e = AgencyItem::MyDataDefinition().FirstElement(); e != nullptr; e = e->next)
    names.push_back(e->name);
  EXPECT_EQ(names, (std::vector<std::string>{"version", "baseModel", "logical", "name", "cost", "icon", "desc",
                                             "advertising"}));
}

}  // namespace
