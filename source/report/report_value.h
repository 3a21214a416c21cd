// The value object of a trigger run: report variables, named cursors and function calls.
//
// `ReportValue3` resolves every operand of a script expression that is not a quoted constant:
// numbers ("0123456789.-" only) stay as written, "true"/"false" give "1"/"0", "name(args)" calls
// a function, "cursor.member" reads the current record of a named cursor (made through the
// request's generator on first use), any other name is a report variable. Variables (numbers,
// texts, references, database cursors) live in a global scope and a stack of function scopes;
// inside a function the caller's locals are hidden, globals are visible. Names ignore case.
//
// Every function call goes to the value object's own `TigFunctions` (report/tig_functions.h).
//
// Errors are `Xmsg` (texts below); misuse of the order of calls is a fatal check. One run, one
// thread.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "collect/containers/string_list.h"
#include "report/base_report_value.h"
#include "report/tig_functions.h"
#include "standard/lstring.h"

class Context;
class internalReportCursor;
class internalReportCursorGenerator;
class Evaluation;
class ReportValue3;

class Rep_Variable {
 public:
  enum Kind : unsigned int { kNumber = 2, kText = 4, kCursor = 0x400, kReference = 0x8000 };

  Rep_Variable(const LString& name, const LString& text);
  Rep_Variable(const LString& name, double number);
  Rep_Variable(const LString& name, Rep_Variable* target);
  Rep_Variable(const LString& name, std::unique_ptr<internalReportCursor> cursor);
  virtual ~Rep_Variable();

  const LString& Name() const { return name_; }
  // The variable a reference finally stands for (itself otherwise).
  Rep_Variable& Resolved();
  bool IsSimpleType() { return (Resolved().kind_ & (kNumber | kText)) != 0; }
  bool IsDBCursor() { return Resolved().kind_ == kCursor; }
  const LString& Text() { return Resolved().text_; }
  internalReportCursor* Cursor() { return Resolved().cursor_.get(); }
  void Set(const LString& text, bool number);
  void MakeReference(Rep_Variable* target);

 private:
  unsigned int kind_;
  LString name_;
  LString text_;
  Rep_Variable* target_ = nullptr;
  std::unique_ptr<internalReportCursor> cursor_;
};

class VariableLookup {
 public:
  VariableLookup();
  ~VariableLookup();
  // The visible variable of that name: the innermost scope's, else the global one's.
  Rep_Variable* Find(const LString& name) const;
  // In the caller's scope (the one below the innermost, when that is not the global scope),
  // else in the global scope.
  Rep_Variable* FindInCaller(const LString& name) const;
  // Into the innermost scope; false (the variable destroyed) when that scope has the name.
  bool Insert(std::unique_ptr<Rep_Variable> variable);
  bool Remove(const LString& name);
  void Push();
  void Pop();
  size_t Depth() const { return scopes_.size(); }

 private:
  struct NameLess {
    bool operator()(const LString& a, const LString& b) const { return a.icompare(b) < 0; }
  };
  using Scope = std::map<LString, std::unique_ptr<Rep_Variable>, NameLess>;
  std::vector<std::unique_ptr<Scope>> scopes_;  // [0] is the global scope
};

class ReportValue3 : public BaseReportValue {
 public:
  // owner evaluates parameter expressions and runs soft-function bodies; the generator's
  // context values become global variables.
  ReportValue3(Evaluation& evaluator, SoftFunctionParser& parser, internalReportCursorGenerator* generator);
  ~ReportValue3() override;
  ReportValue3(const ReportValue3&) = delete;
  ReportValue3& operator=(const ReportValue3&) = delete;

  LString Value(const LString& operand);
  bool HasVariable(const LString& name) const { return variables_.Find(name) != nullptr; }

  void AddValue(const LString& name, double number) override;
  void AddValue(const LString& name, const LString& text) override;
  bool Remove(const LString& name) override;
  virtual void AddRef(const LString& name, const LString& referenced, bool callerScope);
  long double GetValue(const LString& name);
  void PushVariables() { variables_.Push(); }
  void PopVariables() { variables_.Pop(); }
  size_t ScopeDepth() const { return variables_.Depth(); }

  internalReportCursor* GetCursor(const LString& name, bool quiet = false);
  bool AddCursor(const LString& name, std::unique_ptr<internalReportCursor> cursor);
  bool AddCursorFrom(const LString& name, const LString& member);

  // Cuts the next parameter off `params`, evaluated / raw.
  LString NextParam(LString& params, bool isLast, bool quiet);
  LString NextParamRaw(LString& params, bool isLast, bool quiet);

  // The request's context holds a value of that name.
  bool ContextHas(const LString& name) const;
  void AddSoftFunction(const LString& name, bool isProcedure, const LString& body, const StringList& params);
  internalReportCursorGenerator* Generator() const { return generator_; }
  // Splits "cursor.field" at its first "." and finds the cursor.
  internalReportCursor* FieldParts(const LString& text, LString& member);

 private:
  LString GetParam(LString& params, bool isLast, bool quiet, bool evaluate);
  LString FieldValue(const LString& operand);
  void SetValue(const LString& name, const LString& text, bool number);

  Evaluation& evaluator_;
  internalReportCursorGenerator* generator_;
  VariableLookup variables_;
  std::unique_ptr<TigFunctions> tigFunctions_;
};
