// Plant and worker capacity of a firm (slot "slotCapacity"): the workforce split into
// administrative, marketing, production-administration and factory staff by the work the
// period's plans create, and the firm's theoretical production capacity in SCU.
//
// Each staff group needs one person more than its work load, divided by the staff's
// effectiveness; administration is served first, then marketing, then production
// administration, and the factory takes the rest. The batch size and the industry's staffing
// ratios divide the work load: a value that is not above 0 is an `Xmsg` naming it.
#pragma once

#include <cstdint>

#include "logic/firm_calcs.h"

class Industry;

// The work that sets the staff needs.
struct StaffWorkload {
  double products = 0;  // live products
  double plannedSCU = 0;
  double stores = 0;
  double orders = 0;
};

struct StaffSplit {
  std::int32_t admin = 0;
  std::int32_t marketing = 0;
  std::int32_t productionAdmin = 0;
  std::int32_t factory = 0;
};

// The split of `workforce` for a batch count and staff effectiveness (the needs are 0 for a
// workforce below 1, whatever the effectiveness).
StaffSplit SplitWorkforce(std::int32_t workforce, double batches, double effectiveness, const StaffWorkload& work,
                          const Industry& industry, const char* component);

class CapacityCalcs : public FirmCalcs {
 public:
  using FirmCalcs::FirmCalcs;
  void Init() override {}

 protected:
  // The live products' count and planned SCU, and the channels' stores and orders.
  StaffWorkload Workload();
  // Stores the four staff numbers in the firm's record of the period.
  void StoreStaff(const StaffSplit& split);
};

// The bicycle product: capacity is the geometric mean of worker capacity and last period's plant.
class CapacityCalcsGL : public CapacityCalcs {
 public:
  CapacityCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override;
  bool Recalc() override;
};

// The lite product: staff effectiveness is the efficiency index, and capacity is the plant after
// the period's purchase and sale, which this component stores as the new plant.
class CapacityCalcsLiteKelk : public CapacityCalcs {
 public:
  CapacityCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  void Init() override;
  bool Recalc() override;
};
