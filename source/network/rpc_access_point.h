// The plain access point of the library: code built without the system's classes can load and
// release modules by name and call any registered remote function (rpc_table.h) by its name
// with typed values.
//
// `RPCSystemAccessPoint` fills a table of four C functions. Values cross the interface as
// chains of `VarData` records: plain structures of pointers and 32-bit words (pointer-sized
// here, as the pointers are). The library converts a parameter chain to the `VarArray` that the
// function takes, checked against the function's declared parameter types; it returns results
// as a tree of records that it owns until the caller hands the root to `KillVarArray`. An
// unnamed parameter record becomes an entry named by its position in its list.
//
// What a record's `value` points to, by `type` (the Variable type code):
//   code   in results (built here)                    in parameters (read here)
//   0      null                                       ignored
//   1      terminated text                            ignored
//   2      one byte, 0 or 1                           one byte, read as bool
//   3      unsigned 32-bit                            ignored
//   4      signed 32-bit                              signed 32-bit (a Unix date, a time in
//                                                     seconds or a Unix date-time when the
//                                                     declared type is 6, 7 or 8)
//   5      8-byte double                              8-byte double
//   6, 8   unsigned 32-bit seconds since 1970         ignored
//   7      unsigned 32-bit seconds of the day         ignored
//   9, 13  unsigned 32-bit number                     ignored
//   10     first record of a chain of named values    first record of a chain of named values
//   11     its bytes (settings text), `length` count  its bytes, with `length`
//   12     first record of unnamed code-1 records     ignored
//   14     never produced                             terminated text
//   15     its bytes, `length` holds the count        its bytes, with `length`
//
// The entries never let an exception out: failures are logged and reported through a null
// result, the success flag and the error buffer. Parameter chains are outside input: a
// malformed chain (a root that is not a lone list, a record without the value its code needs,
// nesting deeper than 64 lists, a record met twice) fails the call with an `Xmsg` text. The
// access point adds no caller identity to the call: a function that asks for its caller's
// client context finds none. All entries may be called from any thread.
#pragma once

#include <typeinfo>

#include "standard/widths.h"

extern "C" {

struct VarData {
  const char* name;  // terminated text; null for an unnamed value
  DWORD type;        // the Variable type code
  const void* value;
  DWORD length;      // byte count for codes 11 and 15; 0 otherwise
  VarData* next;     // the next record of the same chain; null at the end
};

using CallLoadLibraryFn = void* (*)(const char* moduleName);
using CallDropLibraryFn = void (*)(void* handle);
using KillVarArrayFn = void (*)(VarData* result);
using CallVarRPCFn = VarData* (*)(const char* name, const char* target, const VarData* params, DWORD* success,
                                  char* errorBuffer, DWORD errorBufferSize);

// The table that `RPCSystemAccessPoint` fills, in this order.
struct RPCSystemAccessTable {
  CallLoadLibraryFn CallLoadLibrary;
  CallDropLibraryFn CallDropLibrary;
  KillVarArrayFn KillVarArray;
  CallVarRPCFn CallVarRPC;
};

// 0 when `table` is null; otherwise fills it and returns 1.
__attribute__((visibility("default"))) int RPCSystemAccessPoint(RPCSystemAccessTable* table);

}  // extern "C"

// The four services (also reachable through the table).
//
// `CallLoadLibrary`: an opaque handle to the loaded module, or null (logged). `CallDropLibrary`:
// releases it (null: nothing). `KillVarArray`: frees a result tree (null: nothing).
// `CallVarRPC`: calls the function; `target` null or empty calls a local function. The result
// (for functions with one) belongs to the caller; null on failure, with the flag (when given)
// at 0 and the message in the buffer, which is zero-filled and always terminated.
void* CallLoadLibrary(const char* moduleName);
void CallDropLibrary(void* handle);
void KillVarArray(VarData* result);
VarData* CallVarRPC(const char* name, const char* target, const VarData* params, DWORD* success, char* errorBuffer,
                    DWORD errorBufferSize);

class VarArray;
class Variable;
class DataDefinition;
// The parameter conversion on its own: the root (a lone code-10 record) into `out`, checked
// against the declared types. Throws `Xmsg` for too many or too few parameters and for a
// malformed chain.
void VarDataToVarArray(const VarData* root, VarArray& out, const std::type_info* const* paramTypes,
                       DWORD numParams);
