#include "system/whats_changed.h"

#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\system\\whatchg"

namespace {

constexpr const char* kStateNames[] = {"inserted", nullptr,      "deleted",  "modified", "linked",   "unlinked",
                                       "started",  "stopped",    "processing", "list_updated", "deleting", "moving"};

// The least bytes one entry takes in any stream: the what-code and the identifier.
constexpr QWord kLeastEntryBytes = 8;

}  // namespace

WhatsChanged::WhatsChanged(const unsigned int& what, const OId& id, const unsigned int& state)
    : state_(state), entries_{WhatTuple(what, id)} {}

WhatsChanged::WhatsChanged(const WhatTuple& target, const unsigned int& state) : state_(state), entries_{target} {}

void WhatsChanged::Add(const unsigned int& what, const OId& id) {
  if (what != 0) entries_.emplace_back(what, id);
}

LString WhatsChanged::StateText() const {
  LString text;
  for (unsigned int bit = 0; bit < sizeof kStateNames / sizeof kStateNames[0]; ++bit)
    if ((state_ & (1u << bit)) && kStateNames[bit]) text += LString(kStateNames[bit]) + " ";
  return text;
}

unsigned int WhatsChanged::WhatIsIt(const unsigned int& i) const { return i < entries_.size() ? entries_[i].what : 0; }

OId WhatsChanged::OID(const unsigned int& i) const { return i < entries_.size() ? entries_[i].id : OId(); }

LString WhatsChanged::Text(const unsigned int& i) const {
  return i < entries_.size() ? entries_[i].text : LString();
}

int WhatsChanged::What(const unsigned int& what) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].what == what) return static_cast<int>(i);
  return -1;
}

void WhatsChanged::_Streamer(InStream* inStream, OutStream* outStream, WhatsChanged& value) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, "WhatsChanged");
  StreamMember(inStream, outStream, "state", value.state_);
  unsigned int count = static_cast<unsigned int>(value.entries_.size());
  StreamMember(inStream, outStream, "count", count);
  if (outStream) {
    const QWord available = outStream->Available();
    if (available != OutStream::kUnknownAvailable && count > available / kLeastEntryBytes)
      ThrowXmsg("WhatsChanged: entry count " + DWord2Str(count) + " is more than the data holds");
    value.entries_.clear();
  }
  for (unsigned int i = 0; i < count; ++i) {
    WhatTuple entry = inStream ? value.entries_[i] : WhatTuple();
    StreamGroup entryGroup(stream, "WhatTuple");
    StreamMember(inStream, outStream, "what", entry.what);
    StreamMember(inStream, outStream, "oid", entry.id.Number());
    StreamMember(inStream, outStream, "text", entry.text);
    entryGroup.End();
    if (outStream) value.entries_.push_back(entry);
  }
  group.End();
}
