// The sales grid of a period: which firms, segments, products and projects it shows, and how a
// failing section is contained.
#include <gtest/gtest.h>

#include <string>

#include "model/product_decision.h"
#include "model/project.h"
#include "model/segment.h"
#include "modproc/sale_grid_data.h"
#include "pubdata/reports/sale_grid.h"
#include "support/debug_log_capture.h"
#include "support/model_entity_fixture.h"

namespace {

// Points are shown from period 4 when period 5 is requested.
constexpr short kRequested = 5;
constexpr short kShown = 4;

class SaleGridTest : public testing_support::ModelEntityTest {
 protected:
  void SetUp() override {
    ModelEntityTest::SetUp();
    Add<WorldObjectCursor>([](World&) {});
    style = Add<AttributeObjectCursor>([](Attribute& a) { a.Name("Design/Style"); });
    tech = Add<AttributeObjectCursor>([](Attribute& a) { a.Name("Technical Specifications"); });
  }
  // A segment available from `start` with its ideal point in the shown period.
  void AddSegment(const char* name, short start, double x, double y) {
    const OID_Segment segment = Add<SegmentObjectCursor>([&](Segment& s) {
      s.SegmentName(name);
      s.StartPeriod(start);
      s.InfluenceRadius(2.5);
    });
    const OID_SegmentPeriod period = Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
      p.Segment_OID(segment);
      p.Period(kShown);
    });
    for (const auto& [attribute, value] : {std::pair{style, x}, std::pair{tech, y}})
      Add<SegmentPointObjectCursor>([&](SegmentPoint& p) {
        p.SegmentPeriod_OID(period);
        p.Attribute_OID(attribute);
        p.CurrentPointAttrValue(value);
      });
  }
  OID_Product AddProduct(const OID_Firm& firm, const char* name, LONG state, bool withPeriodRow) {
    const OID_Product product = Add<ProductObjectCursor>([&](Product& p) { p.Firm_OID(firm); });
    Add<ProductDecisionObjectCursor>([&](ProductDecision& d) {
      d.Firm_OID(firm);
      d.Period(kShown);
      d.ProductName(name);
      d.Product_OID(product);
      d.State(state);
    });
    if (withPeriodRow) {
      const OID_ProductPeriod row = Add<ProductPeriodObjectCursor>([&](ProductPeriod& p) {
        p.Product_OID(product);
        p.Period(kShown);
        p.CurrentProject_OID(OID_Project(77));
      });
      for (const auto& [attribute, value] : {std::pair{style, 1.5}, std::pair{tech, 2.5}})
        Add<ProductAttributeObjectCursor>([&](ProductAttribute& a) {
          a.ProductPeriod_OID(row);
          a.Attribute_OID(attribute);
          a.AttribValue(value);
        });
    }
    return product;
  }

  OID_Attribute style;
  OID_Attribute tech;
};

TEST_F(SaleGridTest, ShowsFirmsOfThePeriodWithPointsOfThePeriodBefore) {
  const OID_Firm playing = AddFirm("Alpha");
  AddFirmPeriod(playing, kShown);
  AddFirmPeriod(playing, kRequested);
  const OID_Firm gone = AddFirm("Beta");
  AddFirmPeriod(gone, kShown);  // no row in the requested period: not listed

  AddSegment("Urban", 1, 3, 4);
  AddSegment("Racing", kRequested, 6, 7);       // available from the next period: shown
  AddSegment("Future", kRequested + 1, 8, 9);  // neither: left out
  const OID_Product live = AddProduct(playing, "Roadster", 0, true);
  AddProduct(playing, "Dropped", ProductDecision::kDeleted, true);
  AddProduct(playing, "Orphan", 0, false);
  for (short period : {short(1), kShown, kRequested})
    Add<ProjectObjectCursor>([&](Project& p) {
      p.Firm_OID(playing);
      p.Period(period);
      p.ProjectName(("P" + std::to_string(period)).c_str());
    });

  List_SaleGrid_Data grids;
  SaleGrid_Data earlier;
  earlier.Firm(OId(99), "Kept");
  grids.Append(earlier);
  DebugLogCapture log;
  GetSaleGridData(grids, kRequested);

  ASSERT_EQ(grids.Count(), 2u);
  EXPECT_EQ(std::string(grids[0].Name().c_str()), "Kept");
  const SaleGrid_Data& grid = grids[1];
  EXPECT_EQ(grid.Firm(), playing);
  EXPECT_EQ(std::string(grid.Name().c_str()), "Alpha");
  ASSERT_EQ(grid.NumSegments(), 2u);
  EXPECT_EQ(std::string(grid.Segment(0).SegmentName().c_str()), "Urban");
  EXPECT_EQ(grid.Segment(0).DesignAttribute(), 3);
  EXPECT_EQ(grid.Segment(0).TechAttribute(), 4);
  EXPECT_EQ(grid.Segment(0).InfluenceRadius(), 2.5);
  EXPECT_EQ(std::string(grid.Segment(1).SegmentName().c_str()), "Racing");
  ASSERT_EQ(grid.NumProducts(), 1u);
  EXPECT_EQ(grid.Product(0).ProductOID(), live);
  EXPECT_EQ(grid.Product(0).ProjectOID(), OId(77));
  EXPECT_EQ(grid.Product(0).DesignAttribute(), 1.5);
  EXPECT_EQ(grid.Product(0).TechAttribute(), 2.5);
  EXPECT_EQ(grid.NumDesigns(), 3u);  // projects of every period
  EXPECT_NE(log.Text().find("_LoadSaleGridData: Current Products Warning - failed to find product "), std::string::npos);
}

TEST_F(SaleGridTest, FailingSectionIsLoggedAndTheOthersStillRun) {
  const OID_Firm firm = AddFirm("Alpha");
  AddFirmPeriod(firm, kRequested);
  // A segment period whose segment is missing fails the segments section.
  Add<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
    p.Segment_OID(OID_Segment(4242));
    p.Period(kShown);
  });
  Add<ProjectObjectCursor>([&](Project& p) { p.Firm_OID(firm); });
  DebugLogCapture log;
  List_SaleGrid_Data grids;
  GetSaleGridData(grids, kRequested);
  ASSERT_EQ(grids.Count(), 1u);
  EXPECT_EQ(grids[0].NumSegments(), 0u);
  EXPECT_EQ(grids[0].NumDesigns(), 1u);
  EXPECT_NE(log.Text().find("_LoadSaleGridData: Segments Error - "), std::string::npos);
}

}  // namespace
