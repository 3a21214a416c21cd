#include "logic/scu_conversion.h"

#include <utility>

#include "logic/firm_calcs.h"
#include "logic/logicdoc.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/project.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\logic\\scuconv"

namespace {

template <class C>
ComponentBase* CreateSCUConvCalcs(LogicDoc* doc, const StringList& paramTypes, const OIDList& params) {
  KS_ASSERT(params.Count() == 1);
  return new C(doc, paramTypes, params);
}

RegisterLogic g_scuConvCalcsGL("SCUConvCalcsGL", "OID_Product", &CreateSCUConvCalcs<SCUConvCalcsGL>);
RegisterLogic g_scuConvCalcsLiteKelk("SCUConvCalcsLiteKelk", "OID_Product", &CreateSCUConvCalcs<SCUConvCalcsLiteKelk>);

constexpr const char* kSCUConvName = "SCUConvCalcs";

}  // namespace

SCUConvCalcs::SCUConvCalcs(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& oids)
    : ComponentBase(doc, className, paramTypes, oids) {
  KS_ASSERT(oids.Count() == NumParams());
  product = OID_Product(static_cast<LONG>(oids._At(0).Number()));
}

void SCUConvCalcs::Init() {
  auto p = doc->ProductPeriodCursor(product);
  p.ToFirst();
  if (std::as_const(p)->IsNew()) Depend("slotNewProd", product);
  if (std::as_const(p)->IsChangedProject()) Depend("slotChangeProd", product);
}

void SCUConvCalcs::StoreStandardCapacity(double standardCapacity) {
  FiniteField(standardCapacity, kSCUConvName, "StandardCapacity");
  auto p = doc->ProductPeriodCursor(product);
  p.ToFirst();
  p().StandardCapacity(standardCapacity);
  p.Update();
}

SCUConvCalcsGL::SCUConvCalcsGL(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : SCUConvCalcs(doc, "SCUConvCalcsGL", paramTypes, oids) {}

bool SCUConvCalcsGL::Recalc() {
  double standardCapacity = 0;
  {
    auto industry = doc->IndustryCursor();
    industry.ToFirst();
    auto p = doc->ProductPeriodCursor(product);
    p.ToFirst();
    standardCapacity = std::as_const(p)->ProdCost() * std::as_const(industry)->RanddCostSCUConv();
  }
  StoreStandardCapacity(standardCapacity);
  return true;
}

SCUConvCalcsLiteKelk::SCUConvCalcsLiteKelk(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : SCUConvCalcs(doc, "SCUConvCalcsLiteKelk", paramTypes, oids) {}

bool SCUConvCalcsLiteKelk::Recalc() {
  double standardCapacity = 0;
  {
    auto p = doc->ProductPeriodCursor(product);
    p.ToFirst();
    const ProjectObjectCursor project{ProjectObjectKey(std::as_const(p)->CurrentProject_OID())};
    if (!project.Valid())
      ThrowXmsg("SCUConvCalcsLiteKelk: the product has no current project (project.Valid())");
    standardCapacity = project->StandardCapacity();
  }
  StoreStandardCapacity(standardCapacity);
  return true;
}
