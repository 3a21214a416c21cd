// The older report value evaluator: cell texts with expressions in braces, named totals and
// named cursors, and its own built-in functions.
//
// `ReportValue` serves one report run over the run's generator: `Parse` expands every "{...}"
// of a text (assignments to totals "x=5", "x+=2", "x-=1"; conditions "x>5?a:b"; function calls
// "add(x,{y})"; operands: number literals, totals, "cursor.field" with format suffixes such as
// "%$,2" or "%P1"). There is no infix arithmetic. Totals ignore case; the run's context values
// are published as totals while the evaluator is attached. The built-in functions are the 46
// of report_value_functions.cpp; the function library (`TigFunctions`) owned here reaches back
// through `NextParameter`, `NextRawParameter`, `FindCursor`, `FieldParts` and `ContextHas`.
//
// Assignments, conditions and function calls nest at most 64 deep ("Expression nested too
// deeply"). Errors in the text (unbalanced braces, bad formats, unknown functions, wrong parameter
// counts) throw `Xmsg`; misuse by the caller (a table begun twice) is a fatal check. One run,
// one thread.
#pragma once

#include <memory>

#include "report/base_report_value.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class internalReportCursor;
class internalReportCursorGenerator;
class ReportCursorList;
class ReportTotals;
class SoftFunctionParser;
class TigFunctions;
class Total;
class VariantList;

class ReportValue : public BaseReportValue {
 public:
  explicit ReportValue(internalReportCursorGenerator* generator);
  ~ReportValue() override;
  ReportValue(const ReportValue&) = delete;
  ReportValue& operator=(const ReportValue&) = delete;

  // Publishes the run's context values as totals (numbers as numbers, the rest as text).
  virtual bool Attach();
  // Removes the totals of the context's names.
  virtual void Detach();

  void SetSoftFunctionParser(SoftFunctionParser* parser);
  // false (the default): commas inside "{ }" do not split parameters; true: commas inside "( )".
  void SetParenthesisMode(bool on) { parenthesisMode = on; }
  bool ContextHas(const LString& name) const;

  // Totals.
  void AddValue(const LString& name, double number) override;
  void AddValue(const LString& name, const LString& text) override;
  bool Remove(const LString& name) override;
  // The total, made (numeric, 0) when missing.
  Total* GetTotal(const LString& name);
  Total* FindTotal(const LString& name) const;
  void BeginTable();
  void EndTable();
  bool InTable() const { return table; }
  // Removes the totals made inside the table; before `EndTable`.
  void DropTableTotals();

  // Cursors.
  internalReportCursor* FindCursor(const LString& name, bool existingOnly);
  internalReportCursor* AddCursor(std::unique_ptr<internalReportCursor> cursor);
  // A cursor named `name` over the parent cursor's records.
  internalReportCursor* AddCursor(const LString& name, const internalReportCursor& parent);
  // A cursor named `name` over the cursor member "cursor.member"; false when there is none.
  bool AddCursor(const LString& name, const LString& memberText);
  void RemoveCursor(internalReportCursor*& cursor);
  ReportCursorList& Cursors() const { return *list; }

  // Expressions.
  virtual LString Parse(const LString& text);
  // `Parse`; a text without expressions is then read as one token (a total's name gives its
  // value), keeping the text when that fails.
  virtual LString ParseWithTotal(const LString& text);
  LString Evaluate(const LString& expression);
  bool EvaluateCondition(const LString& text);
  LString EvaluateChoice(const LString& text, bool condition);
  LString OperandValue(const LString& operand);
  LString TokenValue(const LString& token);
  LString NumberValue(const LString& literal);
  LString FieldValue(const LString& reference);
  // Splits "cursor.member" and finds (or has made) the cursor; `cursor` must come in null.
  void FieldParts(const LString& text, internalReportCursor*& cursor, LString& member);
  // The cursor of a cursor member "cursor.member".
  std::unique_ptr<class baseCursor> ParseCursor(const LString& text);

  // Built-in functions and parameter lists.
  LString EvaluateFunction(const LString& name, const LString& parameters);
  LString TakeParameter(LString& parameters, bool raw, bool last, bool optional);
  LString NextParameter(LString& parameters, bool last, bool optional) {
    return TakeParameter(parameters, false, last, optional);
  }
  LString NextRawParameter(LString& parameters, bool last, bool optional) {
    return TakeParameter(parameters, true, last, optional);
  }
  bool HasParameterEnd(const LString& parameters) const { return ParameterEnd(parameters) >= 0; }
  // The position of the first comma that ends a parameter, or -1.
  int ParameterEnd(const LString& parameters) const;
  void ParseParameters(VariantList& list, LString parameters);

  TigFunctions& Functions() const { return *tigFunctions; }
  internalReportCursorGenerator* Generator() const { return generator; }

 private:
  bool parenthesisMode = false;
  std::unique_ptr<TigFunctions> tigFunctions;
  std::unique_ptr<ReportCursorList> list;
  std::unique_ptr<ReportTotals> totals;
  bool table = false;
  int evaluationDepth = 0;  // `Evaluate` calls running, nested
  internalReportCursorGenerator* generator;
};

// A new attached evaluator for the run, or null when attaching fails.
ReportValue* CreateReportValue(internalReportCursorGenerator* generator);
// Detaches and deletes; null is ignored.
void DestroyReportValue(ReportValue* value);

// The position of the character that closes the bracket at position `from` (`closing`; with
// `countOpenings`, repeats of the opening character nest), or -1. Quotes are not considered.
// Both evaluators find the ends of their function calls and bound methods with it.
int MatchBracket(const LString& text, char closing, bool countOpenings, unsigned int from = 0);

// Brace groups of a parameter text: the first balanced "{...}" group; `Xmsg` "Error -
// Expression { } do not match.  ExpressionNesting == " + depth when the braces do not balance.
bool BraceGroup(const LString& text, unsigned int& start, unsigned int& end);
