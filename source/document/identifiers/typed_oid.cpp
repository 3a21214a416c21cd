#include "document/identifiers/typed_oid.h"

#include "collect/dbbase/oid.h"
#include "standard/stream.h"

void StreamTypedOId(InStream* inStream, OutStream* outStream, OId& id, const char* className) {
  StreamGroup group(StreamOf(inStream, outStream), className);
  StreamMember(inStream, outStream, "OId", id);
  group.End();
}
