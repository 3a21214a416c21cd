#include "pubdata/reports/record_version.h"

#include <gtest/gtest.h>

#include "pubdata/reports/sale_grid.h"
#include "pubdata/reports/trigger_blocks.h"

namespace {

// A copy starts at the current version and an assignment keeps the target's, while the content
// comes across either way; checked on records that leave their copies to the compiler.
template <class Record>
void CheckCopiesAndAssignments(const Record& sample, DWORD current, bool (*same)(const Record&, const Record&)) {
  Record read = sample;
  read.ForceLoadVersion(1);
  const Record copy(read);
  EXPECT_EQ(copy.GetLoadVersion(), current);
  EXPECT_TRUE(same(copy, sample));
  Record assigned;
  assigned.ForceLoadVersion(3);
  assigned = read;
  EXPECT_EQ(assigned.GetLoadVersion(), 3u);
  EXPECT_TRUE(same(assigned, sample));
}

TEST(VersionedRecord, CopiesStartAtTheCurrentVersion) {
  CheckCopiesAndAssignments<SG_Product>(
      SG_Product("Bike", OId(11), OId(12), 1.5, 2.5), kSaleGridVersion, [](const SG_Product& a, const SG_Product& b) {
        return a.ProductName() == b.ProductName() && a.ProductOID() == b.ProductOID() &&
               a.ProjectOID() == b.ProjectOID() && a.DesignAttribute() == b.DesignAttribute() &&
               a.TechAttribute() == b.TechAttribute();
      });
  CheckCopiesAndAssignments<SG_Segment>(
      SG_Segment("Sport", OId(21), 3.0, 4.0, 5.0), kSaleGridVersion, [](const SG_Segment& a, const SG_Segment& b) {
        return a.SegmentName() == b.SegmentName() && a.OID() == b.OID() && a.InfluenceRadius() == b.InfluenceRadius() &&
               a.DesignAttribute() == b.DesignAttribute() && a.TechAttribute() == b.TechAttribute();
      });
  CheckCopiesAndAssignments<TriggerResource>(
      TriggerResource("Main", "menu", "Open", 7), kTriggerVersion, [](const TriggerResource& a, const TriggerResource& b) {
        return a.Section() == b.Section() && a.Type() == b.Type() && a.Value() == b.Value() && a.Order() == b.Order();
      });
}

}  // namespace
