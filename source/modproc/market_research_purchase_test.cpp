#include "modproc/market_research_purchase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/decisions/market_research.h"
#include "model/model_rows.h"
#include "support/lstring_text.h"
#include "support/model_entity_fixture.h"
#include "support/xmsg_text.h"
#include "system/change_codes.h"
#include "system/notify_change.h"

namespace {

using testing_support::Str;
using testing_support::XmsgText;

constexpr short kResearchPeriod = 3;

std::vector<std::string> researchAnnouncements;
void RecordResearchAnnouncement(const WhatsChanged& change) {
  researchAnnouncements.push_back(std::to_string(change.TargetWhat()) + ":" +
                                  std::to_string(change.TargetOID().Number()) + ":" + std::to_string(change.State()));
}

class MarketResearchPurchaseTest : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    firm = AddFirm("Ace");
    other = AddFirm("Bolt");
    decision = AddDecision(firm, kResearchPeriod);
    previous = SetNotifyChangeFunc(&RecordResearchAnnouncement);
    researchAnnouncements.clear();
  }
  void TearDown() override { SetNotifyChangeFunc(previous); }

  static MarketResearchData Offer(const char* name, DWORD period, const char* subjectType, const OId& subject) {
    MarketResearchData item;
    item.Name(name);
    item.LogicalName("Logical");
    item.Provider("Provider");
    item.Description("What it shows");
    item.Cost(1500);
    item.Period(period);
    item.SubjectType(subjectType);
    item.Subject_OID(subject);
    return item;
  }
  std::vector<MarketResearchDecision> Purchases() {
    std::vector<MarketResearchDecision> rows;
    for (const auto& id : model_rows::AllRowIds<MarketResearchDecisionObjectCursor>())
      rows.push_back(model_rows::RowOf<MarketResearchDecisionObjectCursor>(id));
    return rows;
  }
  std::string Announced(unsigned int what, const OId& id, unsigned int state) {
    return std::to_string(what) + ":" + std::to_string(id.Number()) + ":" + std::to_string(state);
  }

  OID_Firm firm;
  OID_Firm other;
  OID_Decision decision;
  NotifyChangeFunc previous = nullptr;
};

TEST_F(MarketResearchPurchaseTest, OffersBecomeDecisionsOfThePeriod) {
  MarketResearchList none;
  DoPurchaseMarketResearch639(none, firm, kResearchPeriod);
  EXPECT_TRUE(Purchases().empty());
  EXPECT_EQ(researchAnnouncements, (std::vector<std::string>{Announced(101, firm, 0)}));

  MarketResearchList list;
  list.Append(Offer("Own firm", 0, "", OId()));
  list.Append(Offer("Rival", 7, "whFirm", other));
  DoPurchaseMarketResearch639(list, firm, kResearchPeriod);
  const std::vector<MarketResearchDecision> rows = Purchases();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].AvailablePeriod(), kResearchPeriod);
  EXPECT_EQ(rows[0].Subject_OIDType(), static_cast<DWORD>(whFirm));
  EXPECT_EQ(rows[0].Subject_OID().Number(), firm.Number());
  EXPECT_EQ(rows[0].Decision_OID(), decision);
  EXPECT_EQ(Str(rows[0].Name()), "Own firm");
  EXPECT_EQ(rows[0].Cost(), 1500);
  EXPECT_EQ(rows[1].AvailablePeriod(), 7);
  EXPECT_EQ(rows[1].Subject_OID().Number(), other.Number());

  // Cancelling one and buying another announce in list order.
  researchAnnouncements.clear();
  MarketResearchList change;
  MarketResearchData cancel = Offer("Own firm", 0, "", OId());
  cancel.OID(rows[0].ObjectId());
  cancel.Deleted(true);
  change.Append(cancel);
  change.Append(Offer("Again", 0, "", OId()));
  DoPurchaseMarketResearch639(change, firm, kResearchPeriod);
  const std::vector<MarketResearchDecision> after = Purchases();
  ASSERT_EQ(after.size(), 2u);
  const OId bought = after[1].ObjectId();
  EXPECT_EQ(researchAnnouncements,
            (std::vector<std::string>{Announced(whHarmelMarketResearchDecision, rows[0].ObjectId(), 36),
                                      Announced(whDecision, decision, 32),
                                      Announced(whHarmelMarketResearchDecision, bought, 17),
                                      Announced(whDecision, decision, 16), Announced(101, firm, 0)}));
}

TEST_F(MarketResearchPurchaseTest, BadOffersAreRefused) {
  MarketResearchList cancelMissing;
  MarketResearchData cancel = Offer("Gone", 0, "", OId());
  cancel.OID(OID_MarketResearchDecision(77));
  cancel.Deleted(true);
  cancelMissing.Append(Offer("Kept", 0, "", OId()));
  cancelMissing.Append(cancel);
  EXPECT_EQ(XmsgText([&] { DoPurchaseMarketResearch639(cancelMissing, firm, kResearchPeriod); }),
            "Invalid Research Decision OID");
  EXPECT_EQ(Purchases().size(), 1u);

  MarketResearchList unknownKind;
  unknownKind.Append(Offer("Odd", 0, "whNothing", other));
  EXPECT_NE(XmsgText([&] { DoPurchaseMarketResearch639(unknownKind, firm, kResearchPeriod); })
                .find("mktres.Subject_OIDType() != whInvalid"),
            std::string::npos);
  MarketResearchList list;
  EXPECT_NE(XmsgText([&] { DoPurchaseMarketResearch639(list, other, kResearchPeriod); }).find("decnCursor.Valid()"),
            std::string::npos);
}

}  // namespace
