// The one-line text form of a Context, as the parser reads it and as the remote procedure
// "ParseContextString" receives it from a client.
#include <cstddef>
#include <cstdint>
#include <string>

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect/dbbase/context.h"
#include "exercise.h"
#include "fuzz_support.h"
#include "network/rpc_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  const LString text = fuzz::Text(std::string(reinterpret_cast<const char*>(data), size));
  fuzz::Read([&] {
    const Context context{text};
    fuzz::Exercise(context);
  });

  const RPCTableEntry* entry = LocateRPC("ParseContextString");
  if (entry == nullptr) fuzz::Finding("the remote procedure ParseContextString is not registered");
  VarArray params;
  params.Append(Variable(text));
  Variable result;
  LString error;
  if (entry->Call(result, params, error)) {
    fuzz::Read([&] {
      Context parsed;
      parsed << result;
      fuzz::Exercise(parsed);
    });
  }
  return 0;
}
