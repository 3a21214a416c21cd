#include "collect/dbbase/oid.h"

#include "standard/check.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/string_stream.h"

#define kSourcePath "source\\collect\\oid"

void OId::_Streamer(InStream* inStream, OutStream* outStream, OId& id) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamMember(inStream, outStream, "oid", id.number_);
}

void VersionId::_Streamer(InStream* inStream, OutStream* outStream, VersionId& version) {
  KS_CHECK_STREAMS(inStream, outStream);
  if (inStream != nullptr) {
    if (version.number_ == 0) return;
    // The comma-separated text streams have a form of their own: "<n>,".
    if (auto* text = dynamic_cast<StringInStream*>(inStream)) {
      *text << version;
      return;
    }
    *inStream << static_cast<unsigned int>(kMarker) << static_cast<unsigned int>(version.number_);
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

bool Valid(const OId& id) noexcept { return id.Number() != 0; }

int Compare(const OId& a, const OId& b) noexcept {
  return a.Number() > b.Number() ? 1 : (a.Number() < b.Number() ? -1 : 0);
}

int Compare(const VersionId& a, const VersionId& b) noexcept {
  return a.Number() > b.Number() ? 1 : (a.Number() < b.Number() ? -1 : 0);
}

LString OID2Str(const OId& id) { return DWord2Str(id.Number()); }

bool Str2OID(const LString& text, OId& id) {
  std::uint32_t number = 0;
  if (!Str2Word(text, number)) {
    id.Number() = 0;
    return false;
  }
  id.Number() = number;
  return true;
}
