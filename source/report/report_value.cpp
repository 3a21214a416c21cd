#include "report/report_value.h"

#include "collect/dbbase/kscursor.h"
#include "collect/dbbase/oid.h"
#include "standard/date_time.h"
#include "report/report_cursor.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/evaluation.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\report\\report_value"

SoftFunctionParser::~SoftFunctionParser() = default;

// ---- Rep_Variable -------------------------------------------------------------------------

Rep_Variable::Rep_Variable(const LString& name, const LString& text) : kind_(kText), name_(name), text_(text) {}

Rep_Variable::Rep_Variable(const LString& name, double number) : kind_(kNumber), name_(name), text_(Real2Str(number)) {}

Rep_Variable::Rep_Variable(const LString& name, Rep_Variable* target) : kind_(kReference), name_(name), target_(target) {}

Rep_Variable::Rep_Variable(const LString& name, std::unique_ptr<internalReportCursor> cursor)
    : kind_(kCursor), name_(name), cursor_(std::move(cursor)) {}

Rep_Variable::~Rep_Variable() = default;

Rep_Variable& Rep_Variable::Resolved() {
  Rep_Variable* v = this;
  // References never form a cycle (a variable is never made a reference to itself and targets
  // are resolved first), but a bound keeps a broken chain from looping.
  for (int hops = 0; v->kind_ == kReference && v->target_ != nullptr && hops < 1024; ++hops) v = v->target_;
  return *v;
}

void Rep_Variable::Set(const LString& text, bool number) {
  Rep_Variable& target = Resolved();
  KS_REQUIRE(target.IsSimpleType());
  target.kind_ = number ? kNumber : kText;
  target.text_ = number ? Real2Str(static_cast<double>(AtoF(text))) : text;
}

void Rep_Variable::MakeReference(Rep_Variable* target) {
  kind_ = kReference;
  text_ = LString();
  cursor_.reset();
  target_ = target;
}

// ---- VariableLookup -----------------------------------------------------------------------

VariableLookup::VariableLookup() { scopes_.push_back(std::make_unique<Scope>()); }

VariableLookup::~VariableLookup() {
  // Innermost first: references of inner scopes point at outer variables.
  while (!scopes_.empty()) scopes_.pop_back();
}

Rep_Variable* VariableLookup::Find(const LString& name) const {
  auto found = scopes_.back()->find(name);
  if (found != scopes_.back()->end()) return found->second.get();
  if (scopes_.size() > 1) {
    found = scopes_.front()->find(name);
    if (found != scopes_.front()->end()) return found->second.get();
  }
  return nullptr;
}

Rep_Variable* VariableLookup::FindInCaller(const LString& name) const {
  if (scopes_.size() > 2) {
    const Scope& caller = *scopes_[scopes_.size() - 2];
    auto found = caller.find(name);
    if (found != caller.end()) return found->second.get();
  }
  auto found = scopes_.front()->find(name);
  return found != scopes_.front()->end() ? found->second.get() : nullptr;
}

bool VariableLookup::Insert(std::unique_ptr<Rep_Variable> variable) {
  KS_REQUIRE(variable != NULL);
  const LString name = variable->Name();
  return scopes_.back()->emplace(name, std::move(variable)).second;
}

bool VariableLookup::Remove(const LString& name) {
  auto found = scopes_.back()->find(name);
  if (found != scopes_.back()->end()) {
    scopes_.back()->erase(found);
    return true;
  }
  if (Find(name) != nullptr) {
    DebugString("VariableLookup::Remove: Error - Attempted removal of global " + name, kSourcePath, __LINE__);
    return false;
  }
  DebugString("VariableLookup::Remove: no such " + name, kSourcePath, __LINE__);
  return true;
}

void VariableLookup::Push() { scopes_.push_back(std::make_unique<Scope>()); }

void VariableLookup::Pop() {
  KS_REQUIRE(scopes_.size() > 1);
  scopes_.pop_back();
}

// ---- TigFunctions -------------------------------------------------------------------------

namespace {

bool TigIsNumericText(const LString& text) {
  for (unsigned int i = 0; i < text.length(); ++i)
    if (std::strchr("0123456789.-", text[i]) == nullptr) return false;
  return true;
}

LString TigValid(TigFunctions& library, const std::vector<LString>& params) {
  internalReportCursor* cursor = library.Parent().GetCursor(params.at(0), false);
  if (cursor == nullptr) throw Xmsg("Cursor " + params.at(0) + " is unknown");
  return cursor->Cursor().Valid() ? "1" : "0";
}

struct TigHardEntry {
  const char* name;
  int paramCount;  // -1: the whole argument text, unevaluated
  bool raw;        // parameters cut without evaluation
  TigFunctions::HardFunction function;
};

const TigHardEntry kTigHardFunctions[] = {
    {"Valid", 1, true, &TigValid},
};

const TigHardEntry* FindTigHard(const LString& name) {
  for (const TigHardEntry& entry : kTigHardFunctions)
    if (name.icompare(entry.name) == 0) return &entry;
  return nullptr;
}

}  // namespace

TigFunctions::TigFunctions(ReportValue3* parent) : parent_(parent) {}

TigFunctions::~TigFunctions() = default;

void TigFunctions::SetSoftFunctionParser(SoftFunctionParser* parser) {
  KS_REQUIRE(parser != NULL);
  softFunctionParser_ = parser;
}

void TigFunctions::AddSoftFunction(const LString& name, bool isProcedure, const LString& body, const StringList& params) {
  SoftFunction function{name, body, {}, isProcedure};
  for (unsigned int i = 0; i < params.Count(); ++i) {
    const LString& text = params[i];
    if (text.length() >= 5 && LString(text, 0, 5).icompare("byref") == 0)
      function.params.push_back({StripString(LString(text, 5, LString::npos)), true});
    else
      function.params.push_back({text, false});
  }
  KS_REQUIRE(softFunctionParser_ != NULL);
  if (FindTigHard(name) != nullptr) {
    const LString message = "TigFunctions::AddSoftFunction: Error: funcName=" + name + " is already used by a HARD function";
    DebugString(message, kSourcePath, __LINE__);
    throw Xmsg(message);
  }
  auto found = softFunctions_.find(name);
  if (found == softFunctions_.end()) {
    softFunctions_.emplace(name, std::move(function));
    return;
  }
  const SoftFunction& old = found->second;
  bool same = old.body.icompare(body) == 0 && old.isProcedure == isProcedure && old.params.size() == function.params.size();
  for (size_t i = 0; same && i < old.params.size(); ++i)
    same = old.params[i].name.icompare(function.params[i].name) == 0 && old.params[i].byref == function.params[i].byref;
  if (same) {
    DebugString("TigFunctions::AddSoftFunction: Warning: funcName=" + name +
                    " is already used by a SOFT function, but redeclaration is the same so ok.  Will NOT add the new "
                    "one - using existing definition.",
                kSourcePath, __LINE__);
    return;
  }
  const LString message = "TigFunctions::AddSoftFunction: Error: funcName=" + name +
                          " is already used by a SOFT function, but redeclaration doesn't match";
  DebugString(message, kSourcePath, __LINE__);
  throw Xmsg(message);
}

LString TigFunctions::CallFunction(const LString& rawName, const LString& rawArguments) {
  const LString name = StripString(rawName);
  LString arguments = StripString(rawArguments);
  if (const TigHardEntry* hard = FindTigHard(name)) {
    std::vector<LString> params;
    if (hard->paramCount < 0) {
      params.push_back(arguments);
    } else {
      for (int i = 0; i < hard->paramCount; ++i) {
        const bool isLast = i == hard->paramCount - 1;
        params.push_back(StripString(hard->raw ? parent_->NextParamRaw(arguments, isLast, false)
                                               : parent_->NextParam(arguments, isLast, false)));
      }
    }
    return hard->function(*this, params);
  }
  auto found = softFunctions_.find(name);
  if (found == softFunctions_.end()) throw Xmsg("could not find function " + name);
  const SoftFunction& function = found->second;
  std::vector<LString> args;
  for (size_t i = 0; i < function.params.size(); ++i) {
    const bool isLast = i + 1 == function.params.size();
    args.push_back(StripString(function.params[i].byref ? parent_->NextParamRaw(arguments, isLast, false)
                                                        : parent_->NextParam(arguments, isLast, false)));
  }
  // Copies: a nested declaration may not change the running definition, but keep it simple.
  const LString body = function.body;
  const bool isProcedure = function.isProcedure;
  const std::vector<SoftParam> params = function.params;
  parent_->PushVariables();
  try {
    for (size_t i = 0; i < params.size(); ++i) {
      if (params[i].byref)
        parent_->AddRef(params[i].name, args[i], true);
      else
        parent_->AddValue(params[i].name, args[i]);
    }
    KS_REQUIRE(softFunctionParser_ != NULL);
    LString result = softFunctionParser_->ParseSoftFunction(body, isProcedure);
    parent_->PopVariables();
    return result;
  } catch (...) {
    parent_->PopVariables();
    throw;
  }
}

// ---- ReportValue3 -------------------------------------------------------------------------

unsigned int MatchReportBracket(const LString& text, unsigned int open) {
  int depth = 1;
  for (unsigned int i = open + 1; i < text.length(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
  }
  return LString::npos;
}

void AttachContextValues(const Context& context, ReportValue3& values) {
  for (Context::Iterator it(context); it.Valid(); it++) {
    const LString& name = it.Name();
    switch (it.Type()) {
      case rc_boolean:
        values.AddValue(name, context.GetBoolean(name) ? 1.0 : 0.0);
        break;
      case rc_smallint:
        values.AddValue(name, static_cast<double>(context.GetSmallInt(name)));
        break;
      case rc_oid:
        values.AddValue(name, static_cast<double>(context.GetOId(name).Number()));
        break;
      case rc_largeint:
        values.AddValue(name, static_cast<double>(context.GetLargeInt(name)));
        break;
      case rc_word:
        values.AddValue(name, static_cast<double>(context.GetWord(name)));
        break;
      case rc_dword:
        values.AddValue(name, static_cast<double>(context.GetDWord(name)));
        break;
      case rc_float:
        values.AddValue(name, context.GetFloat(name));
        break;
      case rc_string:
        values.AddValue(name, context.GetString(name));
        break;
      case rc_datetime:
        values.AddValue(name, context.GetDateTime(name).CollapsedString());
        break;
      default:
        throw Xmsg("Unknown type in ReportAttachValue");
    }
  }
}

ReportValue3::ReportValue3(Evaluation& evaluator, SoftFunctionParser& parser, internalReportCursorGenerator* generator)
    : evaluator_(evaluator), generator_(generator), tigFunctions_(std::make_unique<TigFunctions>(this)) {
  if (generator_ != nullptr) AttachContextValues(*generator_, *this);
  tigFunctions_->SetSoftFunctionParser(&parser);
}

ReportValue3::~ReportValue3() = default;

LString ReportValue3::Value(const LString& operand) {
  const LString s = StripString(operand);
  if (TigIsNumericText(s)) return s;
  if (s.icompare("false") == 0) return "0";
  if (s.icompare("true") == 0) return "1";
  const unsigned int d = s.find(".");
  const unsigned int p = s.find("(");
  if (p != LString::npos && (d == LString::npos || p < d)) {
    const unsigned int close = MatchReportBracket(s, p);
    if (close == LString::npos) throw Xmsg("No terminating bracket on function \n" + s);
    if (close + 1 < s.length())
      throw Xmsg("there is data remaining after the function call\n" + s + "\nThe remainder is : " +
                 LString(s, close + 1, LString::npos));
    const LString name = StripString(LString(s, 0, p));
    if (name.length() == 0) throw Xmsg("Missing function name in " + s);
    return tigFunctions_->CallFunction(name, LString(s, p + 1, close - p - 1));
  }
  if (d != LString::npos) return FieldValue(s);
  Rep_Variable* variable = variables_.Find(s);
  if (variable == nullptr)
    throw Xmsg("Could not evaluate string as a function, a bound cursor method, or a total.\n" + s);
  if (!variable->IsSimpleType()) throw Xmsg(s + " is a cursor, not a value");
  return variable->Text();
}

void ReportValue3::SetValue(const LString& name, const LString& text, bool number) {
  if (Rep_Variable* variable = variables_.Find(name)) {
    if (!variable->IsSimpleType()) throw Xmsg("ReportValue3::AddValue: Error " + name + " is a cursor");
    variable->Set(text, number);
    return;
  }
  std::unique_ptr<Rep_Variable> created =
      number ? std::make_unique<Rep_Variable>(name, static_cast<double>(AtoF(text))) : std::make_unique<Rep_Variable>(name, text);
  if (!variables_.Insert(std::move(created))) throw Xmsg("ReportValue3::AddValue: Error Failed to insert " + name);
}

void ReportValue3::AddValue(const LString& name, double number) { SetValue(name, Real2Str(number), true); }

void ReportValue3::AddValue(const LString& name, const LString& text) { SetValue(name, text, false); }

bool ReportValue3::Remove(const LString& name) { return variables_.Remove(name); }

void ReportValue3::AddRef(const LString& name, const LString& referenced, bool callerScope) {
  Rep_Variable* target = callerScope ? variables_.FindInCaller(referenced) : variables_.Find(referenced);
  if (target == nullptr) throw Xmsg("ReportValue3::AddRef: Error Failed to find reference " + referenced);
  target = &target->Resolved();
  if (variables_.Insert(std::make_unique<Rep_Variable>(name, target))) return;
  // The innermost scope already has the name: that variable becomes the reference.
  Rep_Variable* existing = variables_.Find(name);
  if (existing == nullptr) throw Xmsg("ReportValue3::AddRef: Error Failed to insert " + name);
  if (existing == target) return;
  existing->MakeReference(target);
}

long double ReportValue3::GetValue(const LString& name) {
  if (Rep_Variable* variable = variables_.Find(name)) return AtoF(variable->Text());
  if (!variables_.Insert(std::make_unique<Rep_Variable>(name, 0.0)))
    throw Xmsg("ReportValue3::GetValue: Error Failed to insert " + name);
  return 0;
}

internalReportCursor* ReportValue3::GetCursor(const LString& name, bool quiet) {
  if (Rep_Variable* variable = variables_.Find(name)) {
    if (variable->IsDBCursor()) return variable->Cursor();
    DebugString(name + " is not a database cursor", kSourcePath, __LINE__);
    return nullptr;
  }
  if (quiet || generator_ == nullptr) return nullptr;
  std::unique_ptr<internalReportCursor> cursor = generator_->GetCursor(Upcase(name));
  if (!cursor) return nullptr;
  internalReportCursor* raw = cursor.get();
  if (!AddCursor(name, std::move(cursor))) return nullptr;
  return raw;
}

bool ReportValue3::AddCursor(const LString& name, std::unique_ptr<internalReportCursor> cursor) {
  if (variables_.Find(name) != nullptr) throw Xmsg("Variable " + name + " already exists and is not a cursor");
  return variables_.Insert(std::make_unique<Rep_Variable>(name, std::move(cursor)));
}

internalReportCursor* ReportValue3::FieldParts(const LString& text, LString& member) {
  const unsigned int dot = text.find(".");
  if (dot == LString::npos) throw Xmsg("Expected cursor.field\n" + text);
  const LString cursorName(text, 0, dot);
  member = LString(text, dot + 1, LString::npos);
  internalReportCursor* cursor = GetCursor(cursorName, false);
  if (cursor == nullptr) throw Xmsg(cursorName + " is not an available cursor");
  return cursor;
}

bool ReportValue3::AddCursorFrom(const LString& name, const LString& memberText) {
  if (variables_.Find(name) != nullptr) throw Xmsg("Variable " + name + " already exists");
  std::unique_ptr<baseCursor> sub;
  try {
    LString member;
    internalReportCursor* cursor = FieldParts(memberText, member);
    sub = cursor->SubCursor(member);
    if (!sub) throw Xmsg("ReportValue3::ParseCursor couldn't locate cursor member " + member);
  } catch (const Xmsg& error) {
    throw Xmsg("Error getting cursor " + memberText + " " + error.why());
  }
  try {
    return AddCursor(name, std::make_unique<internalReportCursor>(std::move(sub), name, 0, false));
  } catch (const Xmsg&) {
    return false;
  }
}

LString ReportValue3::FieldValue(const LString& s) {
  LString member;
  internalReportCursor* cursor = FieldParts(s, member);
  std::vector<LString> params;
  const unsigned int open = member.find("(");
  if (open != LString::npos) {
    const unsigned int close = MatchReportBracket(member, open);
    if (close == LString::npos) throw Xmsg("No terminating bracket on bound field method \n" + s);
    LString inner = StripString(LString(member, open + 1, close - open - 1));
    if (inner.length() == 0) throw Xmsg("No parameters passed to bound field method\n" + s);
    while (inner.length() > 0) params.push_back(NextParam(inner, false, true));
    member = LString(member, 0, open) + LString(member, close + 1, LString::npos);
  }
  LString value;
  try {
    value = cursor->Value(member, params);
  } catch (const Xmsg& error) {
    throw Xmsg("Error getting " + s + " " + error.why());
  }
  if (value.icompare("true") == 0) return "1";
  if (value.icompare("false") == 0) return "0";
  return value;
}

LString ReportValue3::GetParam(LString& params, bool isLast, bool quiet, bool evaluate) {
  bool inQuotes = false;
  int depth = 0;
  unsigned int end = LString::npos;
  for (unsigned int i = 0; i < params.length(); ++i) {
    const char c = params[i];
    if (c == '"' && (i == 0 || params[i - 1] != '\\')) inQuotes = !inQuotes;
    if (c == '(') ++depth;
    if (c == ')') {
      if (depth == 0) throw Xmsg("Unbalanced ) in parameter list : " + params);
      --depth;
    }
    if (c == ',' && depth == 0 && !inQuotes) {
      end = i;
      break;
    }
  }
  if (inQuotes) throw Xmsg("Unmatched quote in parameter list : " + params);
  if (!quiet) {
    if (isLast && end != LString::npos) throw Xmsg("Too many parameters - params=" + params);
    if (!isLast && end == LString::npos) throw Xmsg("Too few parameters - params=" + params);
  }
  LString param;
  if (end != LString::npos) {
    param = LString(params, 0, end);
    params = StripString(LString(params, end + 1, LString::npos));
  } else {
    param = params;
    params = LString();
  }
  if (evaluate) param = evaluator_.EvalExpression(param);
  param = StripString(param);
  if (param.length() > 1 && param[0] == '"' && param[param.length() - 1] == '"')
    param = LString(param, 1, param.length() - 2);
  return param;
}

LString ReportValue3::NextParam(LString& params, bool isLast, bool quiet) { return GetParam(params, isLast, quiet, true); }

LString ReportValue3::NextParamRaw(LString& params, bool isLast, bool quiet) {
  return GetParam(params, isLast, quiet, false);
}

void ReportValue3::AddSoftFunction(const LString& name, bool isProcedure, const LString& body, const StringList& params) {
  tigFunctions_->AddSoftFunction(name, isProcedure, body, params);
}
