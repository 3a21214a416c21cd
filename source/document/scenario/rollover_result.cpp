#include "document/scenario/rollover_result.h"

#include "standard/check.h"

#define kSourcePath "source\\logic\\calclogc"

void RolloverResult::_Streamer(InStream* inStream, OutStream* outStream, RolloverResult& a) {
  KS_REQUIRE((inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL));
  StreamGroup group(StreamOf(inStream, outStream), "RolloverResult");
  DWORD status = a.status_;
  StreamMember(inStream, outStream, "status", status);
  a.status_ = static_cast<RolloverStatus>(status);
  StreamMember(inStream, outStream, "error", a.error_);
  group.End();
}
