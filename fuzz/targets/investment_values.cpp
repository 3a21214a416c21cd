// The remote function "CalcInvestmentDecisionValues" as a remote caller reaches it: a parameter
// list read from the call's bytes (XDR), handed to the function through the table of remote
// functions. An answer or an error is fine; a fatal check, a crash or a conversion of a value
// without a count is a finding.
//
// Input: the parameter list's XDR bytes.
#include <cstddef>
#include <cstdint>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "document/decisions/investment_decision.h"
#include "fuzz_support.h"
#include "network/rpc_table.h"
#include "standard/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  // The record's class is registered by the library that registers the function.
  (void)InvestmentDecisionItem::MyDataDefinition();
  VarArray params;
  XDROutStream source;
  source.Store(data, static_cast<unsigned int>(size));
  if (!fuzz::Read([&] { source >> params; })) return 0;

  const RPCTableEntry* entry = LocateRPC("CalcInvestmentDecisionValues");
  if (entry == nullptr) fuzz::Finding("CalcInvestmentDecisionValues is not registered");
  Variable result;
  LString error;
  if (!entry->Call(result, params, error)) {
    if (error == "Unknown Exception") fuzz::Finding("the remote function threw something other than Xmsg");
    fuzz::Refused(error);
  }
  return 0;
}
