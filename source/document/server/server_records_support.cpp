#include "document/server/server_records_support.h"

#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\document\\srvsupport"

void CheckVersionAboveFloor(const RecordIo& io, const VersionId& version, DWORD floor, const char* className) {
  if (version.Number() > floor) return;
  if (io.Reading()) ThrowXmsg(LString(className) + ": unsupported version " + DWord2Str(version.Number()));
  ::CheckCondition(true, kSourcePath, __LINE__, ("::Compare(a.loadVersion, " + DWord2Str(floor) + ") > 0").c_str(),
                   kPreCondition, true);
}
