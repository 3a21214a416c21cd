#include "modproc/sale_grid_data.h"

#include <vector>

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_rows.h"
#include "model/product.h"
#include "model/product_decision.h"
#include "model/project.h"
#include "model/segment.h"
#include "pubdata/reports/sale_grid.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\modproc\\sg_proc"

namespace {

// Runs one section of a firm's grid; a failure is logged with the section's prefix and ends
// the section only.
template <class Section>
void GuardedSection(const char* prefix, int line, Section section) {
  try {
    section();
  } catch (const Xmsg& failure) {
    DebugString(LString(prefix) + failure.why(), kSourcePath, line);
  } catch (...) {
    DebugString(LString(prefix) + "Unknown", kSourcePath, line);
  }
}

void AppendSegments(SaleGrid_Data& grid, short shown) {
  for (const OID_SegmentPeriod& id : model_rows::RowIds<SegmentPeriodPeriodCursor>(SegmentPeriodPeriodKey(shown))) {
    // Copies of the rows: a constant cursor's field references last only until its next read.
    const SegmentPeriod segmentPeriod = model_rows::RowOf<SegmentPeriodObjectCursor>(id);
    if (!segmentPeriod.IsAvailable() && !segmentPeriod.IsAvailableNextPeriod()) continue;
    const SegmentObjectCursor segobj{SegmentObjectKey(segmentPeriod.Segment_OID())};
    KS_REQUIRE(segobj.Valid());
    const Segment segment = segobj();
    grid.Append(SG_Segment(segment.SegmentName(), segment.ObjectId(), segment.InfluenceRadius(),
                           segmentPeriod.CurrentStyleDesign(), segmentPeriod.CurrentTechnicalSpec()));
  }
}

void AppendProducts(SaleGrid_Data& grid, const OID_Firm& firm, short shown) {
  for (const OID_ProductDecision& id : model_rows::RowIds<ProductDecisionFirmPeriodCursor>(ProductDecisionFirmPeriodKey(firm, shown))) {
    const ProductDecision decision = model_rows::RowOf<ProductDecisionObjectCursor>(id);
    if (decision.IsDeleted()) continue;
    GuardedSection("_LoadSaleGridData: Current Product Error - ", __LINE__, [&] {
      const ProductPeriodProductCursor found{ProductPeriodProductKey(decision.Product_OID(), shown)};
      if (!found.Valid()) {
        DebugString(LString("_LoadSaleGridData: Current Products Warning - failed to find product ") +
                        LargeInt2Str(decision.Product_OID().Number()) + " " + LargeInt2Str(shown),
                    kSourcePath, __LINE__);
        return;
      }
      const ProductPeriod product = found();
      grid.Append(SG_Product(decision.ProductName(), decision.Product_OID(), product.CurrentProject_OID(),
                             product.CurrentStyleDesign(), product.CurrentTechnicalSpec()));
    });
  }
}

void AppendDesigns(SaleGrid_Data& grid, const OID_Firm& firm) {
  for (const OID_Project& id : model_rows::RowIds<ProjectFirmPeriodCursor>(ProjectFirmPeriodKey(firm))) {
    const Project project = model_rows::RowOf<ProjectObjectCursor>(id);
    grid.Append(SG_Design(project.ProjectName(), project.ObjectId(), project.AchievedDesignAttribute(),
                          project.AchievedDurabilityAttribute()));
  }
}

}  // namespace

void _LoadSaleGridData(SaleGrid_Data& grid, const OID_Firm& firm, const short& period) {
  const short shown = static_cast<short>(period - 1);
  GuardedSection("_LoadSaleGridData: Segments Error - ", __LINE__, [&] { AppendSegments(grid, shown); });
  GuardedSection("_LoadSaleGridData: Current Products Error - ", __LINE__, [&] { AppendProducts(grid, firm, shown); });
  GuardedSection("_LoadSaleGridData: Projects Error - ", __LINE__, [&] { AppendDesigns(grid, firm); });
}

void GetSaleGridData(List_SaleGrid_Data& grids, const short& period) {
  for (const OID_FirmPeriod& id : model_rows::RowIds<FirmPeriodPeriodCursor>(FirmPeriodPeriodKey(period))) {
    const FirmPeriodObjectCursor row{FirmPeriodObjectKey(id)};
    const OID_Firm firm = row->Firm_OID();
    SaleGrid_Data grid;
    _LoadSaleGridData(grid, firm, period);
    const FirmObjectCursor firmRow{FirmObjectKey(firm)};
    grid.Firm(firm, firmRow->FirmName());
    grids.Append(grid);
  }
}
