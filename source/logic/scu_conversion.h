// Standard capacity unit conversion of a product (slot "slotSCUConv"): how many SCU one unit of
// the product takes in the period, set before any component counts the product in SCU.
#pragma once

#include "gen/model/modeloid.h"
#include "logic/compbase.h"

class SCUConvCalcs : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  SCUConvCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 1; }
  // A new product's cost and a changed product's project are settled first.
  void Init() override;

 protected:
  // Stores `standardCapacity` in the product's record of the period, the only field changed.
  void StoreStandardCapacity(double standardCapacity);

  OID_Product product;
};

// The product's unit cost times the industry's conversion factor.
class SCUConvCalcsGL : public SCUConvCalcs {
 public:
  SCUConvCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

// The standard capacity of the product's current project.
class SCUConvCalcsLiteKelk : public SCUConvCalcs {
 public:
  SCUConvCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};
