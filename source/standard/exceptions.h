// The exception classes of the system.
//
// `Xmsg` carries a text and is thrown by value for ordinary failures (bad input, failed
// operations). `Xfatal` is thrown by failed fatal checks and fatal errors; it derives from
// `Xmsg` so that every `catch (Xmsg&)` also sees it. Classes derive from `Xmsg` to add fields.
#pragma once

#include "standard/lstring.h"

class Xmsg {
 public:
  Xmsg(const char* text);
  Xmsg(const LString& text);
  Xmsg(const Xmsg&) = default;
  Xmsg& operator=(const Xmsg&) = default;
  virtual ~Xmsg();

  // The text; empty when none was given.
  LString why() const { return text_; }

 private:
  LString text_;
};

class Xfatal : public Xmsg {
 public:
  explicit Xfatal(const LString& text) : Xmsg(text) {}
};

// A position outside a string.
class LString::outofrange : public Xmsg {
 public:
  outofrange() : Xmsg("LString: position out of range") {}
};

[[noreturn]] void ThrowXmsg(const LString& text);
[[noreturn]] void ThrowXfatal(const LString& text);
