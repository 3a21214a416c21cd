#include "report/report_value.h"

#include "collect/dbbase/kscursor.h"
#include "report/older/report_value_older.h"
#include "report/report_cursor.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/evaluation.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\report\\report_value"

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

namespace {

bool TigIsNumericText(const LString& text) {
  for (unsigned int i = 0; i < text.length(); ++i)
    if (std::strchr("0123456789.-", text[i]) == nullptr) return false;
  return true;
}

}  // namespace

// ---- ReportValue3 -------------------------------------------------------------------------

ReportValue3::ReportValue3(Evaluation& evaluator, SoftFunctionParser& parser, internalReportCursorGenerator* generator)
    : evaluator_(evaluator), generator_(generator), tigFunctions_(std::make_unique<TigFunctions>(this)) {
  if (generator_ != nullptr) generator_->ReportValueAttach(*this);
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
    const int found = MatchBracket(s, ')', true, p);
    if (found < 0) throw Xmsg("No terminating bracket on function \n" + s);
    const unsigned int close = static_cast<unsigned int>(found);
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
    const int found = MatchBracket(member, ')', true, open);
    if (found < 0) throw Xmsg("No terminating bracket on bound field method \n" + s);
    const unsigned int close = static_cast<unsigned int>(found);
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

bool ReportValue3::ContextHas(const LString& name) const {
  return generator_ != nullptr && generator_->Exists(name) != rc_unknown;
}

void ReportValue3::AddSoftFunction(const LString& name, bool isProcedure, const LString& body, const StringList& params) {
  tigFunctions_->AddSoftFunction(name, isProcedure, body, params);
}
