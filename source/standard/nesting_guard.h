// Counts one level of nesting for the life of a scope and refuses a level beyond the limit with
// `Xmsg`, so that recursive interpreters and evaluators end with an error, not with the stack.
#pragma once

#include "standard/exceptions.h"

class NestingGuard {
 public:
  // Throws `Xmsg` with the message when the counter already stands at the limit.
  NestingGuard(int& counter, int limit, const char* message) : counter_(counter) {
    if (counter_ >= limit) throw Xmsg(message);
    ++counter_;
  }
  ~NestingGuard() { --counter_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  int& counter_;
};
