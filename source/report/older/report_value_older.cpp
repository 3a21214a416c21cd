#include "report/older/report_value_older.h"

#include <vector>

#include "collect/containers/variant.h"
#include "collect/dbbase/context.h"
#include "collect/dbbase/kscursor.h"
#include "report/report_number_format.h"
#include "report/older/report_totals.h"
#include "report/report_cursor.h"
#include "report/tig_functions.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/nesting_guard.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\report\\older\\report_value_older"

namespace {

constexpr int kMaxEvaluationDepth = 64;

}  // namespace

// ---- the object, totals and cursors -------------------------------------------------------

ReportValue::ReportValue(internalReportCursorGenerator* runGenerator)
    : tigFunctions(std::make_unique<TigFunctions>(this)),
      list(std::make_unique<ReportCursorList>(runGenerator)),
      totals(std::make_unique<ReportTotals>(this)),
      generator(runGenerator) {}

ReportValue::~ReportValue() {
  tigFunctions.reset();
  totals.reset();
  list.reset();
}

bool ReportValue::Attach() {
  if (generator != nullptr) generator->ReportValueAttach(*this);
  return true;
}

void ReportValue::Detach() {
  if (generator != nullptr) generator->ReportValueDetach(*this);
}

ReportValue* CreateReportValue(internalReportCursorGenerator* generator) {
  auto value = std::make_unique<ReportValue>(generator);
  if (!value->Attach()) return nullptr;
  return value.release();
}

void DestroyReportValue(ReportValue* value) {
  if (value == nullptr) return;
  value->Detach();
  delete value;
}

void ReportValue::SetSoftFunctionParser(SoftFunctionParser* parser) {
  KS_REQUIRE(tigFunctions != NULL);
  tigFunctions->SetSoftFunctionParser(parser);
}

bool ReportValue::ContextHas(const LString& name) const {
  return generator != nullptr && generator->Exists(name) != rc_unknown;
}

Total* ReportValue::FindTotal(const LString& name) const { return totals->Find(name); }

Total* ReportValue::GetTotal(const LString& name) {
  if (Total* total = totals->Find(name)) return total;
  auto made = std::make_unique<Total>(name);
  Total* total = made.get();
  if (!totals->Insert(std::move(made))) throw Xmsg("Failed to insert a new total\n");
  return total;
}

void ReportValue::AddValue(const LString& name, double number) {
  KS_REQUIRE(totals != NULL);
  GetTotal(name)->Set(number);
}

void ReportValue::AddValue(const LString& name, const LString& text) {
  KS_REQUIRE(totals != NULL);
  GetTotal(name)->Set(text);
}

bool ReportValue::Remove(const LString& name) {
  KS_REQUIRE(totals != NULL);
  totals->Remove(name);
  return true;
}

void ReportValue::BeginTable() {
  KS_REQUIRE(!table);
  table = true;
}

void ReportValue::EndTable() {
  KS_REQUIRE(table);
  table = false;
}

void ReportValue::DropTableTotals() {
  KS_REQUIRE(table);
  KS_REQUIRE(totals != NULL);
  totals->DropTableTotals();
}

internalReportCursor* ReportValue::FindCursor(const LString& name, bool existingOnly) {
  KS_REQUIRE(list != NULL);
  return list->Find(name, existingOnly);
}

internalReportCursor* ReportValue::AddCursor(std::unique_ptr<internalReportCursor> cursor) {
  KS_REQUIRE(list != NULL);
  return list->Add(std::move(cursor));
}

internalReportCursor* ReportValue::AddCursor(const LString& name, const internalReportCursor& parent) {
  KS_REQUIRE(list != NULL);
  return list->Add(std::make_unique<internalReportCursor>(parent, name));
}

bool ReportValue::AddCursor(const LString& name, const LString& memberText) {
  KS_REQUIRE(list != NULL);
  std::unique_ptr<baseCursor> sub = ParseCursor(memberText);
  if (!sub) return false;
  try {
    list->Add(std::make_unique<internalReportCursor>(std::move(sub), name, 0, false));
    return true;
  } catch (const Xmsg&) {
    return false;
  }
}

void ReportValue::RemoveCursor(internalReportCursor*& cursor) {
  KS_REQUIRE(list != NULL);
  list->Remove(cursor);
}

// ---- expressions --------------------------------------------------------------------------

namespace {

bool OlderStartsNumber(const LString& text) {
  return text.length() > 0 && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-');
}

// Input can break these conditions: each ends the evaluation with an error the caller catches.
void OlderExpect(bool condition, const char* what, const LString& text) {
  if (!condition) throw Xmsg(LString("Malformed report expression (") + what + "): " + text);
}

// The part before the first "$" or "%" and the format suffix from there on.
void OlderSplitFormat(const LString& text, LString& head, LString& suffix) {
  const unsigned int at = text.find_first_of("$%");
  head = LString(text, 0, at);
  suffix = at == LString::npos ? LString() : LString(text, at, LString::npos);
}

}  // namespace

int MatchBracket(const LString& text, char closing, bool countOpenings, unsigned int from) {
  if (from + 1 >= text.length()) return -1;
  const char opening = text[from];
  int depth = 1;
  for (unsigned int i = from + 1; i < text.length(); ++i) {
    if (countOpenings && text[i] == opening)
      ++depth;
    else if (text[i] == closing && --depth == 0)
      return static_cast<int>(i);
  }
  return -1;
}

LString ReportValue::Parse(const LString& text) {
  LString result;
  unsigned int i = 0;
  while (i < text.length()) {
    const char c = text[i];
    if (c == '{') {
      const LString rest(text, i, LString::npos);
      const int close = MatchBracket(rest, '}', true);
      if (close < 0) throw Xmsg("Failed to find matching brace");
      result += Evaluate(LString(rest, 1, static_cast<unsigned int>(close) - 1));
      i += static_cast<unsigned int>(close) + 1;
      continue;
    }
    if (c == '\t') {
      if (i != 0 && text[i - 1] != ' ') result += " ";
    } else {
      result += LString(c);
    }
    ++i;
  }
  return result;
}

LString ReportValue::ParseWithTotal(const LString& text) {
  const LString expanded = Parse(text);
  if (expanded.icompare(text) != 0) return expanded;
  try {
    return TokenValue(expanded);
  } catch (...) {
    DebugString("ReportValue::ParseWithTotal - Unknown exception trying to parse " + text + ".  Ask Ostrel to fix it.",
                kSourcePath, __LINE__);
  }
  return expanded;
}

LString ReportValue::Evaluate(const LString& s) {
  OlderExpect(s.length() > 0, "s.length() > 0", s);
  // Each assignment, condition part and function result evaluates the rest of the text again.
  const NestingGuard guard(evaluationDepth, kMaxEvaluationDepth, "Expression nested too deeply");
  unsigned int op = s.find_first_of("-+=<>!?:.");
  const unsigned int br = s.find("(");
  if (br < op) {
    const LString rest(s, br, LString::npos);
    const int close = MatchBracket(rest, ')', true);
    if (close < 0) throw Xmsg("No terminating bracket on function \n" + s);
    const LString name(s, 0, br);
    const LString parameters(rest, 1, static_cast<unsigned int>(close) - 1);
    const LString after(rest, static_cast<unsigned int>(close) + 1, LString::npos);
    const LString result = EvaluateFunction(name, parameters);
    return after.length() > 0 ? Evaluate(result + after) : result;
  }
  if (op != LString::npos && s[op] == '.') op = s.find_first_of("-+=<>!?:");
  if (op == LString::npos) return TokenValue(s);
  const char c = s[op];
  const bool assigns = op + 1 < s.length() && s[op + 1] == '=';
  switch (c) {
    case '-':
    case '+': {
      if (assigns) {
        Total* total = GetTotal(LString(s, 0, op));
        const LString value = Evaluate(LString(s, op + 2, LString::npos));
        if (c == '-')
          total->Subtract(static_cast<double>(AtoF(value)));
        else
          total->Add(static_cast<double>(AtoF(value)));
        return value;
      }
      if (c == '+') throw Xmsg("Unacceptable '+' sign");
      if (op != 0) throw Xmsg("- in incorrect place");
      if (s.length() > 1 && s[1] >= '0' && s[1] <= '9') return NumberValue(s);
      // A "-" before any other operand negates that operand's value.
      const LString value = OperandValue(LString(s, 1, LString::npos));
      const double number = static_cast<double>(AtoF(value));
      if (number == 0) return value;
      return FtoA(-number);
    }
    case '?':
    case ':': throw Xmsg(LString(c) + " in incorrect place - not a conditional");
    case '=':
      if (op + 1 < s.length() && s[op + 1] != '=') {
        Total* total = GetTotal(LString(s, 0, op));
        const LString value = Evaluate(LString(s, op + 1, LString::npos));
        total->Set(static_cast<double>(AtoF(value)));
        return value;
      }
      [[fallthrough]];
    default: {
      const unsigned int question = s.find("?");
      if (question == LString::npos) throw Xmsg(LString(c) + " in incorrect place - not in a ternary");
      const bool condition = EvaluateCondition(LString(s, 0, question));
      return EvaluateChoice(LString(s, question + 1, LString::npos), condition);
    }
  }
}

bool ReportValue::EvaluateCondition(const LString& s) {
  OlderExpect(s.length() > 0, "s.length() > 0", s);
  const unsigned int pos = s.find_first_of("=<>!");
  OlderExpect(pos != LString::npos, "pos != NOPOS", s);
  OlderExpect(pos < s.length() - 1, "pos < s.length()-1", s);
  LString op;
  if (s[pos + 1] == '=')
    op = LString(s, pos, 2);
  else if (s[pos] == '<' || s[pos] == '>')
    op = LString(s[pos]);
  else
    throw Xmsg("Conditional Error ");
  const double a = static_cast<double>(AtoF(OperandValue(LString(s, 0, pos))));
  const double b = static_cast<double>(AtoF(OperandValue(LString(s, pos + op.length(), LString::npos))));
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<=") return a <= b;
  if (op == ">=") return a >= b;
  if (op == "<") return a < b;
  if (op == ">") return a > b;
  throw Xmsg("Conditional Error ");
}

LString ReportValue::EvaluateChoice(const LString& s, bool condition) {
  OlderExpect(s.length() > 0, "s.length() > 0", s);
  const unsigned int pos = s.find(":");
  OlderExpect(pos != LString::npos, "pos != NOPOS", s);
  return condition ? Evaluate(LString(s, 0, pos)) : Evaluate(LString(s, pos + 1, LString::npos));
}

LString ReportValue::OperandValue(const LString& s) {
  OlderExpect(s.length() > 0, "s.length() > 0", s);
  if (OlderStartsNumber(s)) return NumberValue(s);
  if (s.find(".") != LString::npos) return FieldValue(s);
  return TokenValue(s);
}

LString ReportValue::TokenValue(const LString& s) {
  if (s.icompare("false") == 0) return "0";
  if (s.icompare("true") == 0) return "1";
  if (OlderStartsNumber(s)) return NumberValue(s);
  if (s.find(".") != LString::npos) return OperandValue(s);
  LString name, suffix;
  OlderSplitFormat(s, name, suffix);
  const Total* total = totals->Find(name);
  if (total == nullptr) return s;
  if (total->IsString() || (suffix.length() > 0 && suffix[0] == '$')) return total->Text();
  return ReportNumberFormat::Read(suffix, 2, false).Apply(total->Value());
}

LString ReportValue::NumberValue(const LString& s) {
  LString head, suffix;
  OlderSplitFormat(s, head, suffix);
  const LString token = StripString(head);
  OlderExpect(token.length() > 0, "token.length() > 0", s);
  OlderExpect(OlderStartsNumber(token), "(s[0] >= '0' && s[0] <= '9') || s[0] == '-'", s);
  const LString tail(token, 1, LString::npos);
  OlderExpect(tail.find_first_not_of("0123456789.") == LString::npos, "digits and '.' only", s);
  const unsigned int point = token.find(".");
  OlderExpect(point == LString::npos || LString(token, point + 1, LString::npos).find(".") == LString::npos,
              "one '.' at most", s);
  return ReportNumberFormat::Read(suffix, 2, false).Apply(static_cast<double>(AtoF(token)));
}

LString ReportValue::FieldValue(const LString& s) {
  internalReportCursor* cursor = nullptr;
  LString member;
  FieldParts(s, cursor, member);
  KS_REQUIRE(cursor != NULL);
  VariantList params;
  const unsigned int open = member.find("(");
  if (open != LString::npos) {
    const LString rest(member, open, LString::npos);
    const int close = MatchBracket(rest, ')', true);
    if (close < 0) throw Xmsg("No terminating bracket on bound field method \n" + s);
    const LString inner = StripString(LString(rest, 1, static_cast<unsigned int>(close) - 1));
    if (inner.length() == 0) throw Xmsg("No parameters passed to bound field method\n" + s);
    ParseParameters(params, inner);
    member = LString(member, 0, open) + LString(rest, static_cast<unsigned int>(close) + 1, LString::npos);
  }
  try {
    LString field, suffix;
    OlderSplitFormat(member, field, suffix);
    const ReportNumberFormat format = ReportNumberFormat::Read(suffix, ReportNumberFormat::kNoDecimals, true);
    std::vector<LString> arguments;
    for (DWORD i = 0; i < params.Count(); ++i) arguments.push_back(static_cast<LString>(params[i]));
    const LString value = cursor->Value(field, arguments);
    if (format.textMode) return format.ApplyText(value);
    return format.Apply(static_cast<double>(AtoF(value)));
  } catch (const Xmsg& error) {
    throw Xmsg("Error getting " + s + " " + error.why());
  } catch (...) {
    throw Xmsg("Error getting " + s);
  }
}

void ReportValue::FieldParts(const LString& s, internalReportCursor*& cursor, LString& member) {
  KS_REQUIRE(cursor == NULL);
  const unsigned int dot = s.find(".");
  if (dot == LString::npos) throw Xmsg("Expected cursor.field\n" + s);
  const LString name(s, 0, dot);
  internalReportCursor* found = FindCursor(name, false);
  if (found == nullptr) {
    DebugString(name + " is not available in report", kSourcePath, __LINE__);
    throw Xmsg(name + " is not available in report");
  }
  cursor = found;
  member = LString(s, dot + 1, LString::npos);
}

std::unique_ptr<baseCursor> ReportValue::ParseCursor(const LString& s) {
  try {
    internalReportCursor* cursor = nullptr;
    LString member;
    FieldParts(s, cursor, member);
    std::unique_ptr<baseCursor> sub = cursor->SubCursor(member);
    if (!sub) throw Xmsg("ReportValue::ParseCursor couldn't locate cursor member " + member);
    return sub;
  } catch (const Xmsg& error) {
    throw Xmsg("Error getting cursor " + s + " " + error.why());
  } catch (...) {
    throw Xmsg("Error getting cursor " + s);
  }
}
