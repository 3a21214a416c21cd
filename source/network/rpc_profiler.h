// The remote-call profiler: per call name and kind, the statistics of the elapsed time and of
// two 32-bit values the caller supplies at start and end, while an administrator has switched
// profiling on in the machine's settings ("RPC_Profile" in the company section of the
// local-machine registry; "RPC_Log" adds one debug-log line per ended call with its parameter
// texts). The switches are read at most once every 300 seconds. Switching profiling off (or
// unloading the library) writes the statistics to the program's path with the extension
// "rpcprof".
//
// A start function returns the call's handle (0 while profiling is off); the matching end
// function takes it. A call never ended is dropped 60 seconds after its start. The profiler
// never throws into the remote-call layers; all functions may be called from any thread.
//
// Parameter texts of calls that carry credentials (names with "password", "login", "key",
// "digest", "auth", "secret", "token" or "credential") and texts that look like digests are
// logged as "[redacted]".
#pragma once

#include <typeinfo>

#include "collect/containers/string_list.h"
#include "standard/date_time.h"
#include "standard/lstring.h"
#include "standard/widths.h"

DWORD StartServerRPCCall(const LString& name, const unsigned int& startValue, const unsigned int& unused,
                         const StringList& params);
void EndServerRPCCall(const unsigned int& handle, const LString& unused, const unsigned int& endValue);
DWORD StartClientRPCCall(const LString& name, const unsigned int& startValue, const unsigned int& unused,
                         const StringList& params);
void EndClientRPCCall(const unsigned int& handle, const LString& unused, const unsigned int& endValue);
DWORD StartLocalRPCCall(const LString& name, const unsigned int& unused, const StringList& params);
void EndLocalRPCCall(const unsigned int& handle, const LString& unused);

// Appends the text of one parameter (its run-time type and address) while call logging is on.
void TranslateRPCParam(StringList& params, const std::type_info& type, const void* value);

// Whether profiling is on (reads the switches when their check is due).
bool IsRPCProfiling();
// Writes the statistics and drops the manager with its calls in progress.
void ShutdownRPCProfiler();

// Test seam: the clock behind the 300-second settings check and the 60-second expiry (null
// restores the machine's clock).
using RPCProfilerClock = DateTime (*)();
void SetRPCProfilerClock(RPCProfilerClock clock);
// The statistics file of the running program.
LString RPCProfilerStatsFile();
