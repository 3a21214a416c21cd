#include "standard/check.h"

#include <atomic>
#include <string>

#include "standard/debug_log.h"
#include "standard/exceptions.h"

namespace {

const char* KindText(int kind) {
  switch (kind) {
    case kPostCondition: return "Post-condition failure";
    case kAssertion: return "Assertion failure";
    default: return "Pre-condition failure";
  }
}

void LogOnlyReporter(const LString& title, const LString& text) {
  DebugString(title + ": " + text, "source\\standard\\check", __LINE__);
}

std::atomic<ICritical::Reporter> g_reporter{nullptr};

}  // namespace

LString ConditionText(const char* sourcePath, int line, const char* conditionText, int kind) {
  return LString(KindText(kind)) + " in " + (sourcePath ? sourcePath : "") + " at line " +
         LString(std::to_string(line).c_str()) + ": " + (conditionText ? conditionText : "");
}

void __Condition(const char* sourcePath, int line, const char* conditionText, int kind, bool fatal) {
  LString text = ConditionText(sourcePath, line, conditionText, kind);
  {
    DebugLogLock hold;
    __DebugString(text.c_str(), sourcePath, line, KindText(kind));
  }
  if (fatal) ICritical::Fatal(text);
}

void ICritical::Fatal(const LString& text, const LString& title) {
  Reporter reporter = g_reporter.load();
  try {
    (reporter ? reporter : LogOnlyReporter)(title, text);
  } catch (...) {
    // The report must never stop the fatal exception from leaving.
  }
  throw Xfatal(text);
}

ICritical::Reporter ICritical::SetReporter(Reporter reporter) { return g_reporter.exchange(reporter); }
