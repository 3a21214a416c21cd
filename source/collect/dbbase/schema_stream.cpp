#include "collect/dbbase/schema_stream.h"

#include "standard/exceptions.h"
#include "standard/stream.h"

void WriteTaggedHeader(InStream& sink, WORD tag, const VersionId& version) {
  sink << tag;
  if (version.Number() < 2000)
    sink << static_cast<WORD>(version.Number());
  else
    sink << version;
}

VersionId ReadTaggedHeader(const OutStream& source, WORD tag, const char* tagCheck) {
  WORD word = 0;
  source >> word;
  RequireSchema(word == tag, tagCheck);
  VersionId version;
  source >> version;
  if (version.Number() == 0) {
    WORD old = 0;
    source >> old;
    version = VersionId(old);
  }
  RequireSchema(::Compare(version, VersionId(versionDBSupp)) <= 0, "::Compare(version, versionDBSupp) <= 0");
  return version;
}

void RequireSchema(bool holds, const char* condition) {
  if (!holds) ThrowXmsg(LString("The schema description is not valid (") + condition + ")");
}
