// The decision records register in their order, each made by name and streamed both ways; the
// example lists among them are also creatable as examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/dataclass/record_classes.h"
#include "standard/example_registry.h"

namespace {

const std::vector<std::string> kDecisionClassOrder = {
    "TaggedValueItem",          "TaggedValueList",          "AgedValueItem",
    "AgedValueList",            "DecisionTemplateItem",     "DecisionTemplateList",
    "AgencyItem",               "AgencyList",               "TabItem",
    "TabList",                  "AdvertMessageItem",        "AdvertMessageList",
    "DecisionItem",             "DecisionList",             "DistributionDecisionItem",
    "DistributionDecisionList", "MediaDecisionItem",        "MediaDecisionList",
    "ProductDecisionItem",      "ProductDecisionList",      "InvestmentDecisionItem",
    "InvestmentDecisionList",   "ProjectDecisionItem",      "ProjectDecisionList",
    "ProjectItem",              "ProjectList",              "BondDecisionItem",
    "BondDecisionList",         "HarmelAdvertisingDecisionItem", "HarmelAdvertisingDecisionList",
    "HarmelProdChannelDecisionItem", "HarmelProdChannelDecisionList", "HarmelProductDecisionItem",
    "HarmelProductDecisionList", "MarketResearchData",      "MarketResearchList"};

TEST(DecisionRegistration, ClassesRegisterInTheirOrder) {
  std::vector<std::string> registered;
  ForEachRecordClass([&](const RecordClassInfo& info) {
    if (std::find(kDecisionClassOrder.begin(), kDecisionClassOrder.end(), info.name) != kDecisionClassOrder.end())
      registered.push_back(info.name);
  });
  EXPECT_EQ(registered, kDecisionClassOrder);
  for (const char* example :
       {"TaggedValueList", "AgedValueList", "DecisionTemplateList", "AgencyList", "TabList", "AdvertMessageList"})
    EXPECT_NE(BaseExample::CreateInstance(example), nullptr) << example;
}

}  // namespace
