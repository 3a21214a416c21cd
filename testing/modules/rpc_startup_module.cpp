// A module whose start-up registers remote functions, two of which are refused: a duplicate
// name and a registration without a procedure. Loading it must log both and go on.
#include "network/rpc_table.h"

namespace {

int g_calls = 0;

void Count() { ++g_calls; }
void CountTwice() { g_calls += 2; }

_CreateRPC g_first("StartupModuleFunction", &Count, __stdPackage());
_CreateRPC g_duplicate("StartupModuleFunction", &CountTwice, __stdPackage());
_CreateRPC g_noProcedure("StartupModuleBroken", static_cast<RPCTableEntry::VoidProc>(nullptr), __stdPackage());

}  // namespace

extern "C" int StartupModuleCalls() { return g_calls; }
