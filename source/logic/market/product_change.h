// A product's change of state in the period: a product launched in the period takes the attribute
// values and prime cost its research project achieved (`NewProdCalcsGL`); a product moved to
// another project does the same and records the value of the stock the change throws away
// (`ChangeProdCalcsGL`); a deleted product records the value of the stock it leaves
// (`DelProdCalcsGL`). Costing reads the dumped stock through `DumpedStock`.
#pragma once

#include "gen/model/modeloid.h"
#include "logic/compbase.h"
#include "logic/dumped_stock.h"

// A component of one product.
class ProductStateCalcs : public ComponentBase {
 public:
  // Pre-condition "oids.Count() == NumParams()".
  ProductStateCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids);
  static constexpr DWORD NumParams() { return 1; }
  void Init() override {}

 protected:
  // Last period's raw-material and finished-goods stock values of the product.
  double PreviousStockValue();
  OID_Product product;
};

class NewProdCalcsGL : public ProductStateCalcs {
 public:
  NewProdCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
};

class ChangeProdCalcsGL : public ProductStateCalcs, public DumpedStockComponent {
 public:
  ChangeProdCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
  double DumpedStock() const override { return dumpedStock; }

 private:
  double dumpedStock = 0;
};

class DelProdCalcsGL : public ProductStateCalcs, public DumpedStockComponent {
 public:
  DelProdCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids);
  bool Recalc() override;
  double DumpedStock() const override { return dumpedStock; }

 private:
  double dumpedStock = 0;
};
