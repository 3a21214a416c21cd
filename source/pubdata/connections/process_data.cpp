#include "pubdata/connections/process_data.h"

#define kSourcePath "source\\pubdata\\procdata"

ProcessData::~ProcessData() = default;

void ProcessData::_Streamer(InStream* inStream, OutStream* outStream, ProcessData& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "ProcessData");
  StreamMember(inStream, outStream, "name", a.name);
  StreamMember(inStream, outStream, "process", a.process);
  StreamMember(inStream, outStream, "doing", a.doing);
  StreamMember(inStream, outStream, "currentOperation", a.currentOperation);
  StreamMember(inStream, outStream, "totalOperations", a.totalOperations);
  group.End();
}
