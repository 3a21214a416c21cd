// The remote function "GetWorldMASH" as a remote caller reaches it: a parameter list read from
// the call's bytes (XDR), handed to the function through the table of remote functions for a
// caller that plays no firm (so that every view it may ask for is read from the context alone).
// An answer or a refusal is fine; a fatal check, a crash or another exception is a finding.
//
// Input: the parameter list's XDR bytes.
#include <cstddef>
#include <cstdint>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "fuzz_support.h"
#include "network/client_context_stack.h"
#include "network/rpc_table.h"
#include "standard/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  VarArray params;
  XDROutStream source;
  source.Store(data, static_cast<unsigned int>(size));
  if (!fuzz::Read([&] { source >> params; })) return 0;

  const RPCTableEntry* entry = LocateRPC("GetWorldMASH");
  if (entry == nullptr) fuzz::Finding("GetWorldMASH is not registered");
  ClientContext caller;
  caller.UserOID(OId(7));
  caller.InstitutionOID(OId(8));
  caller.CourseOID(OId(9));
  caller.AppOID(OId(10));
  const RPCClientContextScope scope(caller);
  Variable result;
  LString error;
  if (!entry->Call(result, params, error)) {
    if (error == "Unknown Exception") fuzz::Finding("the remote function threw something other than Xmsg");
    fuzz::Refused(error);
  }
  return 0;
}
