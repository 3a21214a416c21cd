#include "standard/exceptions.h"

Xmsg::Xmsg(const char* text) : text_(text) {}
Xmsg::Xmsg(const LString& text) : text_(text) {}
Xmsg::~Xmsg() = default;

void ThrowXmsg(const LString& text) { throw Xmsg(text); }
void ThrowXfatal(const LString& text) { throw Xfatal(text); }
