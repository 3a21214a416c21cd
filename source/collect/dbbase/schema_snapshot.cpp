// Reading a schema snapshot: the Base64 text of one compressed block whose contents are the
// XDR stream form of a schema.
#include "collect/dbbase/schema.h"

#include <memory>

#include "network/base64.h"
#include "standard/check.h"
#include "standard/compressor.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/memory_stream.h"

#define kSourcePath "source\\collect\\listoftablebase"

void GetListOfTableBase(ListOfTableBase& schema, const LString& b64TableStreamString) {
  KS_REQUIRE(b64TableStreamString.length() > 0);
  unsigned int length = 0;
  bool failed = false;
  const std::unique_ptr<BYTE[]> decoded = Base64String(b64TableStreamString).Decode(length, failed);
  if (failed) ThrowXmsg("Error - GetListOfTableBase.  Base64 Decoding encountered an error.");
  try {
    XDRInOutStream compressed;
    compressed.Store(decoded.get(), length);
    XDRInOutStream stream;
    Compressor::Decompress(compressed, stream);
    schema << stream;
  } catch (...) {
    DebugString("GetListOfTableBase: Unknown Error during Stream", kSourcePath, __LINE__);
    throw;
  }
}
