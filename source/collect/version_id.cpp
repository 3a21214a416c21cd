#include "collect/version_id.h"

#include "standard/check.h"
#include "standard/string_stream.h"

static const char kSourcePath[] = "source\\collect\\version";

void VersionId::_Streamer(InStream* inStream, OutStream* outStream, VersionId& version) {
  KS_CHECK_STREAMS(inStream, outStream);
  if (inStream) {
    if (version.number_ == 0) return;
    if (auto* text = dynamic_cast<StringInStream*>(inStream)) {
      *text << version;
      return;
    }
    const unsigned int marker = kMarker;
    *inStream << marker << version.number_;
    return;
  }
  if (auto* text = dynamic_cast<const StringOutStream*>(outStream)) {
    if (*text >> version) return;
  }
  version.number_ = 0;
  if (!outStream->TestDWord(kMarker)) return;
  unsigned int marker = 0;
  *outStream >> marker >> version.number_;
}

int Compare(const VersionId& a, const VersionId& b) {
  const DWORD x = a, y = b;
  return x > y ? 1 : (x < y ? -1 : 0);
}
