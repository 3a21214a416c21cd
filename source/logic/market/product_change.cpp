#include "logic/market/product_change.h"

#include <string>
#include <utility>

#include "logic/logicdoc.h"
#include "model/product.h"
#include "model/project.h"
#include "model/row_values.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\logic\\newprodc"

namespace {

template <class C>
ComponentBase* CreateProductStateCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(params.Count() == 1);
  return new C(doc, paramTypes, params);
}

RegisterLogic g_newProdCalcsGL("NewProdCalcsGL", "OID_Product", &CreateProductStateCalcs<NewProdCalcsGL>);
RegisterLogic g_changeProdCalcsGL("ChangeProdCalcsGL", "OID_Product", &CreateProductStateCalcs<ChangeProdCalcsGL>);
RegisterLogic g_delProdCalcsGL("DelProdCalcsGL", "OID_Product", &CreateProductStateCalcs<DelProdCalcsGL>);

// The project's achieved attribute values into the product's attribute records, in attribute
// order; the counts must agree, which is checked before anything is written.
void TakeProjectAttributes(const ProductPeriod& product, const FloatList& values, const char* component) {
  DWORD rows = 0;
  for (auto cursor = product.ProductAttributes(); cursor.Valid(); cursor++) ++rows;
  if (rows != values.Count())
    ThrowXmsg(LString(component) + ": the product " + OID2Str(product.Product_OID()) + " has " +
              LString(std::to_string(rows).c_str()) + " attribute values, its project " +
              LString(std::to_string(values.Count()).c_str()) + " (oldAttribs.Count() == newAttribs.Count())");
  auto cursor = product.ProductAttributes();
  WriteRowValues(cursor, values, [](ProductAttribute& row, double value) { row.AttribValue(value); });
}

}  // namespace

ProductStateCalcs::ProductStateCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes,
                                     const OIDList& oids)
    : ComponentBase(doc, className, paramTypes, oids) {
  KS_REQUIRE(oids.Count() == NumParams());
  product = OID_Product(static_cast<LONG>(oids._At(0).Number()));
}

double ProductStateCalcs::PreviousStockValue() {
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  auto previous = previousDoc.ProductPeriodCursor(product);
  previous.ToFirst();
  return std::as_const(previous)->RawMtrlsInvDollars() + std::as_const(previous)->FinGoodsInvDollars();
}

NewProdCalcsGL::NewProdCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ProductStateCalcs(doc, "NewProdCalcsGL", paramTypes, oids) {}

bool NewProdCalcsGL::Recalc() {
  auto prodPeriod = doc->ProductPeriodCursor(product);
  prodPeriod.ToFirst();
  if (!std::as_const(prodPeriod)->IsNew())
    ThrowXmsg("NewProdCalcsGL: product " + OID2Str(product) + " is not new in the period (prodPeriod->IsNew())");
  const ProjectObjectCursor newProject{ProjectObjectKey(std::as_const(prodPeriod)->CurrentProject_OID())};
  if (!newProject.Valid())
    ThrowXmsg("NewProdCalcsGL: the project of product " + OID2Str(product) + " does not exist (newProject.Valid())");
  TakeProjectAttributes(*std::as_const(prodPeriod), newProject->AttributeValues(), "NewProdCalcsGL");
  prodPeriod().ProdCost(newProject->AchievedPrimeCost());
  prodPeriod.Update();
  return true;
}

ChangeProdCalcsGL::ChangeProdCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ProductStateCalcs(doc, "ChangeProdCalcsGL", paramTypes, oids) {}

bool ChangeProdCalcsGL::Recalc() {
  auto prodPeriod = doc->ProductPeriodCursor(product);
  prodPeriod.ToFirst();
  auto rd = doc->ProjectCursor(std::as_const(prodPeriod)->CurrentProject_OID());
  rd.ToFirst();
  // A new product takes its project through the new-product component.
  if (std::as_const(prodPeriod)->IsNew()) {
    DebugString("ChangeProdCalcsGL::Recalc Error prodPeriod->IsNew() - productOID=" +
                    DWord2Str(static_cast<DWORD>(product.Number())),
                kSourcePath, __LINE__);
    return true;
  }
  if (!std::as_const(prodPeriod)->IsChangedProject())
    ThrowXmsg("ChangeProdCalcsGL: product " + OID2Str(product) +
              " has not changed its project in the period (prodPeriod->IsChangedProject())");
  const double stock = PreviousStockValue();
  TakeProjectAttributes(*std::as_const(prodPeriod), std::as_const(rd)->AttributeValues(), "ChangeProdCalcsGL");
  prodPeriod().ProdCost(std::as_const(rd)->AchievedPrimeCost());
  prodPeriod().CurrentProject_OID(std::as_const(rd)->ObjectId());
  prodPeriod.Update();
  dumpedStock = stock;
  return true;
}

DelProdCalcsGL::DelProdCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : ProductStateCalcs(doc, "DelProdCalcsGL", paramTypes, oids) {}

bool DelProdCalcsGL::Recalc() {
  auto prodPeriod = doc->ProductPeriodCursor(product);
  prodPeriod.ToFirst();
  if (!std::as_const(prodPeriod)->IsDeleted())
    ThrowXmsg("DelProdCalcsGL: product " + OID2Str(product) + " is not deleted in the period (prodPeriod->IsDeleted())");
  dumpedStock = PreviousStockValue();
  return true;
}
