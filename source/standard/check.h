// Condition checks and the fatal-error path.
//
// Every pre-condition, post-condition and assertion is a call of `CheckCondition` with the
// condition's text, the source path (without extension, with backslashes, as the system names
// its sources in reports), the line, the kind and whether it is fatal. A failed check is logged;
// a fatal one goes on to `ICritical::Fatal`, which reports "Program Exception" and throws
// `Xfatal`, so the code after a failed fatal check never runs.
//
// Fatal checks guard invariants inside the program; malformed outside bytes raise `Xmsg`.
//
// Each source file that checks names its report path once, after its includes:
//     #define kSourcePath "source\\collect\\keys"
// and writes KS_REQUIRE(cond), KS_ENSURE(cond) or KS_ASSERT(cond). The name is a macro so that
// the sources a unity build compiles together each keep their own: the build undefines it after
// every source.
#pragma once

#include "standard/lstring.h"

enum ConditionKind : int { kPreCondition = 0, kPostCondition = 1, kAssertion = 2 };

// The report of a failed check (called only when the check failed). Kinds above 2 count as 0.
void __Condition(const char* sourcePath, int line, const char* conditionText, int kind, bool fatal);

inline void CheckCondition(bool failed, const char* sourcePath, int line, const char* conditionText,
                           int kind, bool fatal) {
  if (failed) __Condition(sourcePath, line, conditionText, kind, fatal);
}

// The text a failed check is reported with: kind, path, line and condition.
LString ConditionText(const char* sourcePath, int line, const char* conditionText, int kind);

// The fatal-error path: logs the text, shows the report (through the installed reporter; by
// default the report goes to the log only) and throws `Xfatal` carrying the same text.
class ICritical {
 public:
  using Reporter = void (*)(const LString& title, const LString& text);

  [[noreturn]] static void Fatal(const LString& text, const LString& title = "Program Exception");

  // Replaces the reporter that shows fatal reports (the display installs a message box);
  // null restores the default. Returns the previous one.
  static Reporter SetReporter(Reporter reporter);
};

#define KS_CHECK_AT(path, cond, kind) ::CheckCondition(!(cond), path, __LINE__, #cond, kind, true)
// Each stringizes its own argument, so that a condition text keeps its words as written
// ("p != NULL", not the expansion of NULL).
#define KS_REQUIRE(cond) ::CheckCondition(!(cond), kSourcePath, __LINE__, #cond, ::kPreCondition, true)
#define KS_ENSURE(cond) ::CheckCondition(!(cond), kSourcePath, __LINE__, #cond, ::kPostCondition, true)
#define KS_ASSERT(cond) ::CheckCondition(!(cond), kSourcePath, __LINE__, #cond, ::kAssertion, true)
