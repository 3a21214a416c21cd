// Delivery rating of a firm's product for the period (slot "slotDelivery"): how long customers
// wait for the product, rated between 0.1 and 1 (1 for instant delivery) into the product's
// delivery index, which demand reads in the next period. The scripts without a manufacturing
// model bind the dummy, which rates every product 1.
#pragma once

#include <cstdint>

#include "gen/model/modeloid.h"
#include "logic/compbase.h"

// The days a delivery takes in a period whose stock ran out: deliveries from the opening stock
// (in capacity units) take a day, the rest the lead time plus the wait for production. A product
// without capacity units per unit has nothing to rate and gets 0 days.
double StockOutDeliveryDays(double openingSCU, double production, double standardCapacity, double demand,
                            double weeksLeadTime, std::int16_t daysPerWeek, std::int32_t daysPerYear);
// 1 - 0.97 X^2 / (20^2 + X^2) for a delivery time of X days, held at 0.1 from below.
double DeliveryIndexOfDays(double days);

class DeliveryCalcs : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  DeliveryCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 2; }
  // Production volume of the firm comes first.
  void Init() override;

 protected:
  OID_Firm firm;
  OID_Product product;
};

class DeliveryCalcsGL : public DeliveryCalcs {
 public:
  DeliveryCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  // Also the product's capacity-unit conversion and the firm's lead time.
  void Init() override;
  bool Recalc() override;
};

class DeliveryCalcsDummy : public DeliveryCalcs {
 public:
  DeliveryCalcsDummy(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};
