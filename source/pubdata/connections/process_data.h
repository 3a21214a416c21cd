// ProcessData: the progress report of a long operation on the other side of a connection (which
// process, what it is doing, how far it has got).
//
// Stream form (in named mode a group "<field> (ProcessData)"): "name", "process", "doing"
// LString, "currentOperation", "totalOperations" unsigned 32-bit. No version. A value: copy
// freely; one object is used by one thread at a time.
#pragma once

#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

class ProcessData {
 public:
  ProcessData() = default;
  ProcessData(const ProcessData&) = default;
  ProcessData& operator=(const ProcessData&) = default;
  virtual ~ProcessData();

  const LString& Name() const { return name; }
  void Name(const LString& value) { name = value; }
  const LString& Process() const { return process; }
  void Process(const LString& value) { process = value; }
  const LString& Doing() const { return doing; }
  void Doing(const LString& value) { doing = value; }
  DWORD CurrentOperation() const { return currentOperation; }
  void CurrentOperation(const DWORD& value) { currentOperation = value; }
  DWORD TotalOperations() const { return totalOperations; }
  void TotalOperations(const DWORD& value) { totalOperations = value; }

  static void _Streamer(InStream* inStream, OutStream* outStream, ProcessData& a);
  KS_STREAM_MEMBERS(ProcessData)

 private:
  LString name;
  LString process;
  LString doing;
  DWORD currentOperation = 0;
  DWORD totalOperations = 0;
};
