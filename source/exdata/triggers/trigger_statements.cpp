// The block, function and cursor statements of `BaseTriggers` (declared in base_triggers.h).
#include <cmath>
#include <cstring>
#include <ostream>

#include "collect/dbbase/keys.h"
#include "collect/dbbase/kscursor.h"
#include "collect/dbbase/oid.h"
#include "exdata/triggers/base_triggers.h"
#include "exdata/triggers/trigger_text.h"
#include "report/report_cursor.h"
#include "standard/date_time.h"
#include "standard/exceptions.h"
#include "standard/nesting_guard.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\exdata\\triggers\\trigger_statements"

namespace {

const char* const kIfTerminators[] = {"end", "elseif", "elsif", "elif", "else", nullptr};
const char* const kEndTerminator[] = {"end", nullptr};
const char* const kCaseTerminators[] = {"case", "end", nullptr};

bool IsSwitchNumeric(const LString& text) {
  for (unsigned int i = 0; i < text.length(); ++i)
    if (std::strchr("0123456789.-+()$", text[i]) == nullptr) return false;
  return true;
}

bool IsElseIfWord(const LString& word) {
  return word.icompare("elseif") == 0 || word.icompare("elsif") == 0 || word.icompare("elif") == 0;
}

bool IsScriptName(const LString& name) {
  if (name.length() == 0 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  for (unsigned int i = 0; i < name.length(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

struct TriggerFindWord {
  const char* word;
  FindRelationship relation;
};

const TriggerFindWord kFindWords[] = {{"EQ", EQ}, {"FIRST_EQ", FIRST_EQ}, {"LAST_EQ", LAST_EQ}, {"LT", LT},
                                      {"GT", GT}, {"LE", LE},             {"GE", GE}};

}  // namespace

// ---- Conditions and loops -----------------------------------------------------------------

void BaseTriggers::If() {
  RequireStream();
  LString condition = ReadCondition("Missing condition in if", "Missing bracket(s) on condition in if");
  bool run = Executing() && Truth(condition);
  bool taken = run;
  LString word;
  while (true) {
    word = ExtractStatements(run, kIfTerminators);
    if (!IsElseIfWord(word)) break;
    const LString next = Stream().ReadWord();
    if (next.length() == 0) throw Xmsg("Missing condition in elseif");
    if (next.length() < 2 || next[0] != '(' || next[next.length() - 1] != ')')
      throw Xmsg("Missing bracket(s) on condition " + next + " in elseif");
    condition = LString(next, 1, next.length() - 2);
    if (Executing() && !taken) run = Truth(condition);
    if (taken || !run)
      run = false;
    else
      taken = true;
  }
  if (word.icompare("else") == 0) ExtractStatements(!taken, kEndTerminator);
}

void BaseTriggers::Switch() {
  RequireStream();
  const LString switchValue = Eval(Stream().ReadWord());
  const bool numeric = IsSwitchNumeric(switchValue);
  const long double number = numeric ? AtoF(switchValue) : 0;
  LString text = switchValue;
  if (!numeric && text.length() > 1 && text[0] == '"' && text[text.length() - 1] == '"')
    text = LString(text, 1, text.length() - 2);
  LString word = Stream().ReadWord();
  bool matched = false;
  while (word.icompare("end") != 0) {
    if (word.icompare("case") != 0) throw Xmsg("Missing expected CASE");
    if (tout != nullptr) *tout << "[ begin CASE ]\n";
    const LString caseValue = Stream().ReadToken(":", false);
    if (tout != nullptr) *tout << "< " << caseValue.c_str() << " >\n";
    bool thisCase = false;
    if (!matched) {
      if (StripString(caseValue).icompare("default") == 0) {
        thisCase = true;
      } else {
        const LString evaluated = Eval(caseValue);
        thisCase = numeric ? AtoF(evaluated) == number : evaluated.icompare(text) == 0;
      }
      matched = thisCase;
    }
    word = ExtractStatements(thisCase, kCaseTerminators);
  }
}

void BaseTriggers::While() {
  RequireStream();
  const LString condition = ReadCondition("Missing condition in while", "Missing bracket(s) on condition in while");
  const unsigned int bodyStart = Stream().Tell();
  bool run = Executing() && Truth(condition);
  do {
    ExtractStatements(run, kEndTerminator);
    if (run) {
      // A RETURN or ENDOUTPUT in the body ends the loop: its condition would only be read
      // unresolved from here on.
      if (!Executing()) break;
      // Each pass counts against the run-time limit, also one whose body is empty.
      CheckRunTime();
      run = Truth(condition);
      if (run) Stream().Seek(bodyStart);
    }
  } while (run);
}

void BaseTriggers::For() { throw Xmsg("FOR statements not supported"); }

void BaseTriggers::TigPrecond() {
  RequireStream();
  const LString condition = ReadCondition("Missing condition in PreCond", "Missing bracket(s) on condition in PreCond");
  if (Executing() && !Truth(condition)) throw Xmsg(condition);
}

// ---- Script functions and procedures ------------------------------------------------------

void BaseTriggers::Function() { _Func(false); }

void BaseTriggers::Procedure() { _Func(true); }

void BaseTriggers::_Func(bool isProcedure) {
  const char* kind = isProcedure ? "Procedure " : "Function ";
  const LString name = StripString(Stream().ReadToken("(", false));
  if (!IsScriptName(name)) throw Xmsg(LString("Bad ") + kind + " name " + name);
  StringList params;
  LString body;
  try {
    params = Stream().ReadParams();
    body = Stream().ReadToMarker(isProcedure ? "end procedure" : "end function");
  } catch (const Xmsg& error) {
    throw Xmsg(kind + name + " : " + error.why());
  }
  Value().AddSoftFunction(name, isProcedure, body, params);
}

void BaseTriggers::Return() {
  LString expression;
  if (!inProcedure) expression = StripString(Stream().ReadLine());
  if (!Executing()) return;
  LString result;
  if (!inProcedure) {
    if (expression.length() == 0) throw Xmsg("You MUST return a result with the RETURN statement");
    result = Eval(expression);
  }
  softFuncHasReturned = true;
  softFuncReturnValue = result;
}

LString BaseTriggers::ParseSoftFunction(const LString& body, bool isProcedure) {
  NestingGuard guard(callDepth, kMaxCallDepth,
                     "Script functions nested too deeply: more than 64 calls (a function that calls itself without end?)");
  if (body.length() == 0) throw Xmsg("The script function has an empty body (script.length() > 0)");
  const bool noted = inProcedure;
  inProcedure = isProcedure;
  softFuncHasReturned = false;
  softFuncReturnValue = LString();
  try {
    _ParseBlock(body);
  } catch (...) {
    inProcedure = noted;
    softFuncHasReturned = false;
    softFuncReturnValue = LString();
    throw;
  }
  const bool returned = softFuncHasReturned;
  const LString result = isProcedure ? LString() : softFuncReturnValue;
  softFuncHasReturned = false;
  softFuncReturnValue = LString();
  inProcedure = noted;
  if (!isProcedure && !returned)
    throw Xmsg("The script function ended without running RETURN (softFuncHasReturned)");
  return result;
}

// ---- Cursors ------------------------------------------------------------------------------

void BaseTriggers::Cursor() {
  RequireStream();
  TriggerParseStream& reader = Stream();
  char last = 0;
  const LString newName = StripString(reader.ReadToken("=", false, &last));
  if (last != '=') throw Xmsg("Cursor syntax error -> CURSOR newname=oldname[(keyparams)]");
  if (!Executing()) {
    reader.ReadLine();
    return;
  }
  if (Value().GetCursor(newName, true) != nullptr) throw Xmsg("Cursor " + newName + " already exists");
  char ended = 0;
  reader.PeekToken("(.:", true, &ended);
  if (ended == '(') throw Xmsg("Restrictions are only allowed on modelclass::cursorname cursors");
  if (ended == '.') {
    char memberEnd = 0;
    const LString member = reader.ReadToken("(", true, &memberEnd);
    if (memberEnd == '(') throw Xmsg("Restrictions are not allowed on cursor.cursormethod cursors");
    if (!Value().AddCursorFrom(newName, member)) throw Xmsg("Virtual cursor field " + member + " is unknown");
    if (Value().GetCursor(newName, true) == nullptr) throw Xmsg("Cursor " + newName + " was not created from " + member);
    return;
  }
  if (ended == ':') {
    char specEnd = 0;
    const LString cursorSpec = reader.ReadToken("(", true, &specEnd);
    reader.Unget();
    const unsigned int colon = cursorSpec.find(":");
    const LString className(cursorSpec, 0, colon);
    const LString cursorName = colon + 2 <= cursorSpec.length() ? LString(cursorSpec, colon + 2, LString::npos) : LString();
    if (className.length() == 0 || cursorName.length() == 0)
      throw Xmsg("Cursor syntax error -> CURSOR newname=modelclass::cursorname[(keyparams)]");
    std::unique_ptr<internalReportCursor> temporary = Generator().CreateNamedCursor(className, cursorName);
    if (!temporary) throw Xmsg("Cursor " + className + " is unknown");
    if (specEnd == '(') {
      if (temporary->TemplateKey() == nullptr) throw Xmsg("Cursor " + cursorSpec + " has no key to restrict");
      ParseRestriction(*temporary, *temporary->TemplateKey());
    }
    Value().AddCursor(newName, std::make_unique<internalReportCursor>(*temporary, newName));
    return;
  }
  const LString old = reader.ReadWord();
  internalReportCursor* existing = Value().GetCursor(old, false);
  if (existing == nullptr) throw Xmsg("Cursor " + old + " is unknown");
  if (old.icompare(newName) == 0)
    throw Xmsg("New cursor name can NOT be the same as existing cursor name. CURSOR " + old + "=" + existing->Name());
  Value().AddCursor(newName, std::make_unique<internalReportCursor>(*existing, newName));
}

void BaseTriggers::CloseCursor() {
  const LString name = Stream().ReadWord();
  if (Executing()) Value().Remove(name);
}

LString BaseTriggers::MoveCursor(const char* statement) {
  const LString name = Stream().ReadWord();
  if (name.length() == 0) throw Xmsg(LString("Missing cursor in ") + statement);
  return name;
}

namespace {

baseCursor& TriggerCursorNamed(ReportValue3& value, const LString& name) {
  internalReportCursor* cursor = value.GetCursor(name, false);
  if (cursor == nullptr) throw Xmsg("Cursor " + name + " is unknown");
  return cursor->Cursor();
}

}  // namespace

void BaseTriggers::First() {
  const LString name = MoveCursor("FIRST");
  if (Executing()) TriggerCursorNamed(Value(), name).ToFirst();
}

void BaseTriggers::Last() {
  const LString name = MoveCursor("LAST");
  if (Executing()) TriggerCursorNamed(Value(), name).ToLast();
}

void BaseTriggers::Inc() {
  const LString name = MoveCursor("INC");
  if (Executing()) TriggerCursorNamed(Value(), name) += 1;
}

void BaseTriggers::Dec() {
  const LString name = MoveCursor("DEC");
  if (Executing()) TriggerCursorNamed(Value(), name) -= 1;
}

void BaseTriggers::Find() {
  TriggerParseStream& reader = Stream();
  const LString name = MoveCursor("FIND");
  if (!Executing()) {
    reader.ReadLine();
    return;
  }
  internalReportCursor* cursor = Value().GetCursor(name, false);
  if (cursor == nullptr) throw Xmsg("Cursor " + name + " is unknown");
  char ended = 0;
  const LString word = reader.ReadToken("(", true, &ended);
  if (ended != '(' || word.icompare("key") != 0) throw Xmsg("expected to find KEY(params)");
  reader.Unget();
  if (cursor->TemplateKey() == nullptr) throw Xmsg("Cursor " + name + " has no key to find by");
  RestrictionKey key(*cursor->TemplateKey());
  ParseRestrictionKey(key);
  const LString relationWord = Upcase(StripString(reader.ReadLine()));
  for (const TriggerFindWord& entry : kFindWords) {
    if (relationWord == entry.word) {
      cursor->Cursor().Find(key, entry.relation);
      return;
    }
  }
  throw Xmsg("FIND Error - findType \"" + relationWord + "\" is unknown");
}

void BaseTriggers::ParseRestriction(internalReportCursor& cursor, const baseKey& templateKey) {
  RestrictionKey key(templateKey);
  ParseRestrictionKey(key);
  cursor.Restrict(key);
}

void BaseTriggers::ParseRestrictionKey(RestrictionKey& key) {
  TriggerParseStream& reader = Stream();
  char c = 0;
  do {
    c = reader.GetChar();
  } while (c != 0 && c != '(');
  if (c == 0) throw Xmsg("Expected to find parameter block... ([[byref] param[,...]])");
  key.RestrictFields(0);
  const StringList params = reader.ReadParams();
  for (unsigned int i = 0; i < params.Count(); ++i) {
    if (i >= key.NumFields()) throw Xmsg("Too many parameters in restrict");
    if (params[i].length() == 0) continue;
    const LString text = Eval(params[i]);
    const long double number = AtoF(text);
    const long double whole = std::trunc(number);
    auto range = [&](long double low, long double high, const char* message) {
      if (!(whole >= low && whole <= high)) throw Xmsg("Error: " + params[i] + message);
    };
    key.RestrictFields(static_cast<WORD>(i + 1));
    switch (key.FieldType(i)) {
      case baseKey::kfDouble: {
        const double v = static_cast<double>(number);
        key.Value(i, &v);
        break;
      }
      case baseKey::kfShort: {
        range(-32768.0L, 32767.0L, " outside bounds for SmallInt");
        const short v = static_cast<short>(whole);
        key.Value(i, &v);
        break;
      }
      case baseKey::kfUShort: {
        range(0.0L, 65535.0L, " outside bounds for Word");
        const WORD v = static_cast<WORD>(whole);
        key.Value(i, &v);
        break;
      }
      case baseKey::kfLong: {
        range(-2147483648.0L, 2147483647.0L, " outside bounds for LargeInt");
        const LONG v = static_cast<LONG>(whole);
        key.Value(i, &v);
        break;
      }
      case baseKey::kfULong: {
        range(0.0L, 4294967295.0L, " outside bounds for DWord");
        const DWORD v = static_cast<DWORD>(whole);
        key.Value(i, &v);
        break;
      }
      case baseKey::kfBool: {
        const bool v = number != 0;
        key.Value(i, &v);
        break;
      }
      case baseKey::kfOId: {
        range(0.0L, 4294967295.0L, " outside bounds for OId");
        const OId v(static_cast<DWORD>(whole));
        key.Value(i, &v);
        break;
      }
      case baseKey::kfDateTime: {
        const DateTime v = DateTime::FromCollapsed(text);
        key.Value(i, &v);
        break;
      }
      default:
        throw Xmsg("Unknown or unsupported field type - possibly a string or datetime");
    }
  }
}
