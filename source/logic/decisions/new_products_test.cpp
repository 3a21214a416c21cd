// Launches of new products and research projects, bond issues, and the undo of a launch that
// fails midway.
#include <gtest/gtest.h>

#include <string>

#include "collect_testing/expect_fatal.h"
#include "logic/decisions/decisions_fixture.h"

namespace {

using decisions_testing::DecisionsTest;
using decisions_testing::kPeriod;

class NewProductsTest : public DecisionsTest {
 protected:
  void SetUp() override {
    DecisionsTest::SetUp();
    AddSegments(3);
    AddCapacities(2);
    firm = AddPlayingFirm("A");
    project = AddProject(firm, 42, 3.5, 6.5);
  }
  OID_ProductDecision AddLaunch(const char* name) {
    return AddProductDecision(firm, [&](ProductDecision& d) {
      d.ProductName(name);
      d.State(ProductDecision::kNew);
      d.Project_OID(project);
    });
  }

  OID_Firm firm;
  OID_Project project;
  GLProcessDecisions processing{kPeriod};
};

TEST_F(NewProductsTest, LaunchMakesEveryRowOfTheProduct) {
  const OID_ProductDecision decision = AddLaunch("Roadster");
  AddMediaDecision(decision, 7, 0.5);
  AddFirmChannel(firm, 1);
  AddFirmChannel(firm, 2);
  processing.ProcessProductDecisions(firm);

  const ProductDecision linked = Row<ProductDecisionObjectCursor>(decision);
  ASSERT_TRUE(::Valid(linked.Product_OID()));
  const Product product = Row<ProductObjectCursor>(linked.Product_OID());
  EXPECT_EQ(std::string(product.ProdName().c_str()), "Roadster");
  EXPECT_EQ(product.PeriodCreated(), kPeriod);
  EXPECT_EQ(product.BasedOnProject_OID(), project);

  ProductPeriodProductCursor periodRows;
  periodRows.Restrict(ProductPeriodProductKey(linked.Product_OID(), kPeriod));
  ASSERT_EQ(periodRows.Items(), 1u);
  const ProductPeriod first = static_cast<const ProductPeriodProductCursor&>(periodRows)();
  EXPECT_EQ(first.CurrentProject_OID(), project);
  EXPECT_EQ(first.ProdCost(), 42);

  // Three segments and two capacities: three product segments, six capacity needs; the
  // decision had no channel decisions, so it gets one per firm channel.
  EXPECT_EQ(Rows<ProductAttributeObjectCursor>(), 2u);
  EXPECT_EQ(Rows<ProductMediaObjectCursor>(), 1u);
  EXPECT_EQ(Rows<ProdChannelDecisionObjectCursor>(), 2u);
  EXPECT_EQ(Rows<ProductChannelObjectCursor>(), 2u);
  EXPECT_EQ(Rows<ProductSegmentObjectCursor>(), 3u);
  EXPECT_EQ(Rows<ProdSegmentCapacityObjectCursor>(), 6u);
  ProductAttributeProductAttributeCursor values;
  values.Restrict(ProductAttributeProductAttributeKey(first.ObjectId(), styleAttribute));
  ASSERT_TRUE(values.Valid());
  EXPECT_EQ(static_cast<const ProductAttributeProductAttributeCursor&>(values)->AttribValue(), 3.5);
}

TEST_F(NewProductsTest, LaunchKeepsExistingChannelDecisions) {
  const OID_ProductDecision decision = AddLaunch("Roadster");
  AddMediaDecision(decision, 7, 1);
  AddFirmChannel(firm, 1);
  AddFirmChannel(firm, 2);
  Add<ProdChannelDecisionObjectCursor>([&](ProdChannelDecision& c) {
    c.ProductDecision_OID(decision);
    c.Channel_OID(OID_Channel(2));
  });
  processing.ProcessProductDecisions(firm);
  EXPECT_EQ(Rows<ProdChannelDecisionObjectCursor>(), 1u);
  ASSERT_EQ(Rows<ProductChannelObjectCursor>(), 1u);
  EXPECT_EQ(Row<ProductChannelObjectCursor>(model_rows::AllRowIds<ProductChannelObjectCursor>()[0]).Channel_OID(),
            OID_Channel(2));
}

TEST_F(NewProductsTest, FailedLaunchRemovesWhatItMade) {
  // No media decision: the launch fails after the product and its first period row exist.
  const OID_ProductDecision decision = AddLaunch("Roadster");
  EXPECT_FATAL(processing.ProcessProductDecisions(firm), "medDecn.Valid()");
  EXPECT_FALSE(::Valid(Row<ProductDecisionObjectCursor>(decision).Product_OID()));
  EXPECT_EQ(Rows<ProductObjectCursor>(), 0u);
  EXPECT_EQ(Rows<ProductPeriodObjectCursor>(), 0u);
  EXPECT_EQ(Rows<ProductAttributeObjectCursor>(), 0u);
}

TEST_F(NewProductsTest, LaunchFailingAmongTheSegmentsRemovesTheirCapacityRows) {
  const OID_ProductDecision decision = AddLaunch("Roadster");
  AddMediaDecision(decision, 7, 1);
  AddFirmChannel(firm, 1);
  // The last segment period names a segment that does not exist.
  Add<SegmentPeriodObjectCursor>([](SegmentPeriod& p) {
    p.Segment_OID(OID_Segment(9999));
    p.Period(kPeriod);
  });
  EXPECT_THROW(processing.ProcessProductDecisions(firm), Xfatal);
  EXPECT_FALSE(::Valid(Row<ProductDecisionObjectCursor>(decision).Product_OID()));
  for (size_t rows : {Rows<ProductObjectCursor>(), Rows<ProductPeriodObjectCursor>(), Rows<ProductSegmentObjectCursor>(),
                      Rows<ProdSegmentCapacityObjectCursor>(), Rows<ProductChannelObjectCursor>(),
                      Rows<ProductMediaObjectCursor>()})
    EXPECT_EQ(rows, 0u);
}

TEST_F(NewProductsTest, FailedProjectCreationRemovesTheProjectItMade) {
  // A third attribute: the decision's two values do not fit.
  Add<AttributeObjectCursor>([](Attribute& a) { a.Name("Third"); });
  const OID_ProjectDecision decided = Add<ProjectDecisionObjectCursor>([&](ProjectDecision& p) {
    p.Firm_OID(firm);
    p.Period(kPeriod);
    p.Decision_OID(decisions[0]);
  });
  EXPECT_FATAL(processing.CreateProjects(firm), "attrib.Items() == target.Count()");
  EXPECT_FALSE(::Valid(Row<ProjectDecisionObjectCursor>(decided).Project_OID()));
  EXPECT_EQ(Rows<ProjectObjectCursor>(), 1u);  // the firm's existing project only
  EXPECT_EQ(Rows<ProjectAttributeObjectCursor>(), 2u);
}

TEST_F(NewProductsTest, RepeatedRunMakesNoSecondProduct) {
  const OID_ProductDecision decision = AddLaunch("Roadster");
  AddMediaDecision(decision, 7, 1);
  AddFirmChannel(firm, 1);
  processing.ProcessProductDecisions(firm);
  processing.ProcessProductDecisions(firm);
  EXPECT_EQ(Rows<ProductObjectCursor>(), 1u);
  EXPECT_EQ(Rows<ProductPeriodObjectCursor>(), 1u);
  EXPECT_EQ(Rows<ProductSegmentObjectCursor>(), 3u);
}

TEST_F(NewProductsTest, DeletedAndNewDecisionIsRefused) {
  AddProductDecision(firm, [&](ProductDecision& d) { d.State(ProductDecision::kNew | ProductDecision::kDeleted); });
  EXPECT_FATAL(processing.ProcessProductDecisions(firm), "!cursor->IsNew()");
}

TEST_F(NewProductsTest, ProjectDecisionBecomesProjectWithStyleThenTechnicalValue) {
  const OID_ProjectDecision decided = Add<ProjectDecisionObjectCursor>([&](ProjectDecision& p) {
    p.Firm_OID(firm);
    p.Period(kPeriod);
    p.Decision_OID(decisions[0]);
    p.ProjectName("Lightweight");
    p.TargetCost(30);
    p.TargetSCU(2);
    p.ProjectExpenditure(500);
    p.AttrStyle(1.25);
    p.AttrTechnical(8.5);
  });
  // Under the bicycle product a project decision becomes a project even when no product
  // decision refers to it; a second run makes no second one.
  processing.CreateProjects(firm);
  processing.CreateProjects(firm);
  const OID_Project made = Row<ProjectDecisionObjectCursor>(decided).Project_OID();
  ASSERT_TRUE(::Valid(made));
  EXPECT_EQ(Rows<ProjectObjectCursor>(), 2u);
  const Project project = Row<ProjectObjectCursor>(made);
  EXPECT_EQ(project.AchievedPrimeCost(), 30);
  EXPECT_EQ(project.DesiredPrimeCost(), 30);
  EXPECT_EQ(project.StandardCapacity(), 2);
  EXPECT_EQ(project.ProjectBudget(), 500);
  EXPECT_EQ(project.Period(), kPeriod);
  for (const auto& [attribute, value] : {std::pair{styleAttribute, 1.25}, std::pair{techAttribute, 8.5}}) {
    ProjectAttributeProjectAttributeCursor row;
    row.Restrict(ProjectAttributeProjectAttributeKey(made, attribute));
    ASSERT_EQ(row.Items(), 1u);
    const ProjectAttributeProjectAttributeCursor& reader = row;
    EXPECT_EQ(reader->DesiredAttrValue(), value);
    EXPECT_EQ(reader->AchievedAttributeValue(), value);
  }
  // The base rule goes by product decision: a project decision no product decision names is
  // left alone, and one named by a decision that neither launches nor redevelops is refused.
  LiteKelkProcessDecisions lite(kPeriod);
  const OID_ProjectDecision unreferenced = Add<ProjectDecisionObjectCursor>([&](ProjectDecision& p) {
    p.Firm_OID(firm);
    p.Period(kPeriod);
    p.Decision_OID(decisions[0]);
  });
  lite.CreateProjects(firm);
  EXPECT_FALSE(::Valid(Row<ProjectDecisionObjectCursor>(unreferenced).Project_OID()));
  AddProductDecision(firm, [&](ProductDecision& d) { d.ProjectDecision_OID(unreferenced); });
  EXPECT_FATAL(lite.CreateProjects(firm), "prodDecn->IsNew() || prodDecn->IsChangedProject()");
}

TEST_F(NewProductsTest, BondIssueMakesBondAndItsFirstPeriodOnce) {
  const auto addBondDecision = [&](double face) {
    return Add<BondDecisionObjectCursor>([&](BondDecision& b) {
      b.Firm_OID(firm);
      b.Period(kPeriod);
      b.Decision_OID(decisions[0]);
      b.Name("Jan 9");
      b.FaceValueOfIssue(face);
      b.ActualValueOfIssue(face * 0.98);
      b.CouponRate(7);
      b.MaturityPeriod(kPeriod + 8);
    });
  };
  const OID_BondDecision issuing = addBondDecision(300);
  addBondDecision(0);  // neither issues nor calls: nothing happens
  processing.ProcessBondDecisions(firm);
  processing.ProcessBondDecisions(firm);
  ASSERT_EQ(Rows<BondObjectCursor>(), 1u);
  const Bond bond = Row<BondObjectCursor>(Row<BondDecisionObjectCursor>(issuing).Bond_OID());
  EXPECT_EQ(bond.FaceValueOfIssue(), 300);
  EXPECT_EQ(bond.ActualValueOfIssue(), 294);
  EXPECT_EQ(bond.Period(), kPeriod);
  EXPECT_EQ(bond.MaturityPeriod(), kPeriod + 8);
  BondPeriodBondPeriodCursor first;
  first.Restrict(BondPeriodBondPeriodKey(bond.ObjectId(), kPeriod));
  ASSERT_EQ(first.Items(), 1u);
  EXPECT_EQ(static_cast<const BondPeriodBondPeriodCursor&>(first)->FaceValueOutstanding(), 0);
}

}  // namespace
