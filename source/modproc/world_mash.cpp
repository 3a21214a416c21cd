#include "modproc/world_mash.h"

#include <typeinfo>
#include <utility>

#include "collect/containers/string_hash.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect/dbbase/context.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_rows.h"
#include "network/client_context_stack.h"
#include "network/rpc_table.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/random.h"

#define kSourcePath "source\\modproc\\worldmash"

namespace {

LString FirmNameOrEmpty(const OID_Firm& firm) {
  const FirmObjectCursor cursor{FirmObjectKey(firm)};
  return cursor.Valid() ? cursor->FirmName() : LString();
}

LString WorldMASHText(const Context& context) {
  LString text = "CPT" + context.GetString("CourseProdType") + "_";
  text += "UO" + context.GetString("useroid") + "_";
  text += "IO" + context.GetString("institutionoid") + "_";
  text += "CO" + context.GetString("courseoid") + "_";
  text += "WO" + context.GetString("appoid") + "_";
  text += "FO" + context.GetString("appattachtooid") + "_";
  text += "P" + context.GetString("decisionPeriod") + "_";
  const OID_Firm firm(context.GetOId("appattachtooid").Number());
  if (!::Valid(firm)) return text;
  const short period = context.GetSmallInt("decisionPeriod");
  text += "FN" + FirmNameOrEmpty(firm) + "_";
  DecisionDecisionCursor decision;
  decision.Restrict(DecisionDecisionKey(firm, period));
  if (decision.Items() != 1)
    ThrowXmsg("Could not find period=" + LargeInt2Str(period) + " for firmOID=" + LargeInt2Str(firm.Number()));
  const OID_Decision decisionId = std::as_const(decision)->ObjectId();
  for (const OID_ProductDecision& id :
       model_rows::RowIds<ProductDecisionDecisionCursor>(ProductDecisionDecisionKey(decisionId))) {
    const ProductDecisionObjectCursor product{ProductDecisionObjectKey(id)};
    text += "PDO" + LargeInt2Str(id.Number()) + "_" + LargeInt2Str(product->State()) + "_" +
            LargeInt2Str(product->Icon_OID().Number()) + "_";
  }
  for (const OID_MarketResearchDecision& id :
       model_rows::RowIds<MarketResearchDecisionDecisionCursor>(MarketResearchDecisionDecisionKey(decisionId)))
    text += "MRO" + LargeInt2Str(id.Number()) + "_";
  return text;
}

// An identifier of the context, or none when it is absent or no identifier.
OId ViewIdentifier(const Context& context, const char* name) {
  try {
    return context.GetOId(name);
  } catch (const Xmsg&) {
    return OId();
  }
}

// A remote caller asks for its own view only, unless it may see every firm of the world.
void RequireOwnView(const Context& context) {
  if (!HasRPCClientContext()) return;  // the process's own call
  ClientContext caller;
  GetTipRPCClientContext(caller);
  if (IsServerContext(caller) || caller.IsSuperUser() || caller.IsInternalUser()) return;
  const bool sameWorld = ViewIdentifier(context, "appoid") == caller.AppOID() &&
                         ViewIdentifier(context, "courseoid") == caller.CourseOID() &&
                         ViewIdentifier(context, "institutionoid") == caller.InstitutionOID();
  if (sameWorld && caller.IsCourseAdmin()) return;
  if (sameWorld && ViewIdentifier(context, "useroid") == caller.UserOID() &&
      ViewIdentifier(context, "appattachtooid") == caller.AppAttachToOID())
    return;
  ThrowXmsg("GetWorldMASH: the caller may only ask for its own firm's view of its own world");
}

void GetWorldMASH(Variable& result, const VarArray& params) {
  if (params.Count() != 1) ThrowXmsg("GetWorldMASH: params.Count() == 1 does not hold");
  Context context;
  context << params[Variable(LONG{0})];
  RequireOwnView(context);
  ComputeWorldMASH(context) >> result;
}

_CreateRPC g_getWorldMASH("GetWorldMASH", &GetWorldMASH, &typeid(DWORD), RPCParamTypes<Context>::list,
                          __stdPackage());

}  // namespace

DWORD ComputeWorldMASH(const Context& context) {
  LString text;
  try {
    text = WorldMASHText(context);
  } catch (const Xmsg& failure) {
    text = RandomAlphaNumeric(30);
    DebugString("GetWorldMASH: Warning: setting random MASH " + text + " : " + failure.why(), kSourcePath, __LINE__);
  } catch (...) {
    text = RandomAlphaNumeric(30);
    DebugString("GetWorldMASH: Unknown Warning: setting random MASH " + text, kSourcePath, __LINE__);
  }
  return StringHash(text);
}
