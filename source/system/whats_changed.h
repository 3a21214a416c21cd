// WhatsChanged: the announcement of a change to stored data.
//
// A state word (the bits below, ORed where several apply) and a list of entries, each a
// what-code (the kind of object, 0 meaning none), an object identifier and a text; entry 0 is
// the target. Plain value: copy freely; announcements go to receivers through NotifyChange
// (notify_change.h).
//
// Stream form (XDR: unsigned 32-bit words; in named mode each item under its name, the entries
// inside one group per entry):
//   "state"   unsigned int    the state word
//   "count"   unsigned int    the number of entries n
//   n times:  "what" unsigned int, "oid" unsigned int (the identifier's number), "text" LString
// Reading a count larger than the entries the source can hold raises `Xmsg` (never a huge
// allocation).
#pragma once

#include <vector>

#include "collect/dbbase/oid.h"
#include "standard/lstring.h"
#include "standard/stream.h"

// One entry: what-code, identifier, text.
struct WhatTuple {
  WhatTuple() = default;
  WhatTuple(const unsigned int& what, const OId& id, const LString& text = LString())
      : what(what), id(id), text(text) {}
  unsigned int what = 0;
  OId id;
  LString text;
};

class WhatsChanged {
 public:
  enum StateBits : unsigned int {
    inserted = 0x0001,
    deleted = 0x0004,
    modified = 0x0008,
    linked = 0x0010,
    unlinked = 0x0020,
    started = 0x0040,
    stopped = 0x0080,
    processing = 0x0100,
    list_updated = 0x0200,
    deleting = 0x0400,
    moving = 0x0800,
  };

  // No entries, state 0 (to be read from a stream).
  WhatsChanged() = default;
  // The target entry (with an empty text) and the state.
  WhatsChanged(const unsigned int& what, const OId& id, const unsigned int& state);
  WhatsChanged(const WhatTuple& target, const unsigned int& state);

  // Appends an entry with an empty text; a what-code 0 is not added.
  void Add(const unsigned int& what, const OId& id);

  unsigned int TargetWhat() const { return WhatIsIt(0); }
  OId TargetOID() const { return OID(0); }
  LString TargetText() const { return Text(0); }
  unsigned int State() const { return state_; }
  // The names of the set bits in bit order, each followed by one blank ("inserted linked ").
  LString StateText() const;

  unsigned int Count() const { return static_cast<unsigned int>(entries_.size()); }
  // The what-code, identifier and text of entry i; 0, the null identifier and "" beyond the end.
  unsigned int WhatIsIt(const unsigned int& i) const;
  OId OID(const unsigned int& i) const;
  LString Text(const unsigned int& i) const;
  // The index of the first entry with that what-code; -1 when none.
  int What(const unsigned int& what) const;
  int HasWhat(const unsigned int& what) const { return What(what); }

  static void _Streamer(InStream* inStream, OutStream* outStream, WhatsChanged& value);
  KS_STREAM_MEMBERS(WhatsChanged)

 private:
  unsigned int state_ = 0;
  std::vector<WhatTuple> entries_;
};
