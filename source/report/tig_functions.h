// The function library of report expressions and trigger scripts.
//
// A call such as MONEY(SETTOTAL("total9", firms.GrossMargin), 0) reaches the library as a name
// and the raw text between the parentheses; the library finds the function, cuts the text into
// parameters (evaluated or not, as the function needs), runs it and returns its text result.
// Parameters travel as text-valued `Variant`s; every function returns text ("1"/"0" for truth).
//
// - Built-in ("hard") functions: one process-wide dictionary (`HardFunctions::Instance`), filled
//   by `AddHardTigFunc` while the library starts and only read afterwards. Names ignore case.
// - Script ("soft") functions: the FUNCTION and PROCEDURE blocks of a script, one dictionary per
//   `TigFunctions`, run by handing their body back to the interpreter (`SoftFunctionParser`) with
//   their parameters bound as report variables in a scope of their own.
//
// A `TigFunctions` belongs to one evaluator (`ReportValue3`, or the older `ReportValue`), which owns it and which the
// handlers reach back into through the forwarding services below (cursors, variables, parameter
// cutting, the report context). Errors are `Xmsg` (texts in tig_functions.cpp); misuse of the
// order of calls is a fatal check. No lock: the hard dictionary is written only at start-up, a
// `TigFunctions` is used by its evaluator's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "collect/containers/variant.h"
#include "collect/caseless_dict.h"
#include "standard/lstring.h"

class StringList;
class internalReportCursor;
class ReportValue;
class ReportValue3;
class TigFunctions;

// Runs a script function's body and returns the value its RETURN gave ("" for a procedure).
class SoftFunctionParser {
 public:
  virtual ~SoftFunctionParser();
  virtual LString ParseSoftFunction(const LString& body, bool isProcedure) = 0;
};

// A built-in function's handler: the calling library and the cut parameters, the text result.
using TigFunctionPtr = LString (*)(TigFunctions& functions, const VariantList& params);

class HardFunction {
 public:
  // paramCount -1 hands the function its whole argument text as one unevaluated parameter.
  HardFunction(const LString& name, TigFunctionPtr funcPtr, std::int32_t paramCount);
  virtual ~HardFunction();

  LString name;
  TigFunctionPtr funcPtr;
  std::int32_t paramCount;
};

// Owning dictionaries of 100 buckets keyed by name, hashed and matched ignoring case.
template <class T>
const LString& TigNameOf(const T& item) {
  return item.name;
}

template <class T>
class TigNameDictionary : public CaselessNameDictionary<T, &TigNameOf<T>> {
 public:
  TigNameDictionary() : CaselessNameDictionary<T, &TigNameOf<T>>(100, true) {}
};

class HardFunctions : public TigNameDictionary<HardFunction> {
 public:
  // The process-wide dictionary, made empty on first use.
  static HardFunctions& Instance();
  // Deletes the dictionary (library exit).
  static void DeleteInstance();
};

// Registers a built-in function; `Xmsg` "AddHardTigFunc: Error: tigFuncName=" + name +
// " has already been used" when the name (ignoring case) is taken.
void AddHardTigFunc(const LString& name, TigFunctionPtr handler, std::int32_t paramCount);

// One built-in function of a family's registration table.
struct TigFunctionEntry {
  const char* name;
  TigFunctionPtr handler;
  std::int32_t paramCount;
};
void AddHardTigFuncs(const TigFunctionEntry* entries, size_t count);

class SoftFunction {
 public:
  struct Param {
    LString name;
    bool byref;
  };
  SoftFunction(const LString& name, bool isProcedure, const LString& body, std::vector<Param> params);
  virtual ~SoftFunction();

  LString name;
  LString body;
  std::vector<Param> params;
  bool isProcedure;
};

class SoftFunctions : public TigNameDictionary<SoftFunction> {};

// The owning evaluator of a function library; exactly one pointer is set, neither owned.
class ReportValueFriend {
 public:
  virtual ~ReportValueFriend();

 protected:
  ReportValue* parent = nullptr;
  ReportValue3* parent3 = nullptr;
};

class TigFunctions : public ReportValueFriend {
 public:
  explicit TigFunctions(ReportValue* owner);
  explicit TigFunctions(ReportValue3* owner);
  ~TigFunctions() override;
  TigFunctions(const TigFunctions&) = delete;
  TigFunctions& operator=(const TigFunctions&) = delete;

  void SetSoftFunctionParser(SoftFunctionParser* parser);
  // Registers a script function; a parameter text starting with "byref" (any case) is bound by
  // reference. `Xmsg` when a built-in has the name, or a different script function has it.
  void AddSoftFunction(const LString& name, bool isProcedure, const LString& body, const StringList& params);
  // Runs the function; `Xmsg` "could not find function " + name when there is none, a
  // handler's `Xmsg` as name + " : Error : " + its text + "\n".
  LString CallFunction(const LString& name, const LString& arguments);
  // Cuts (and evaluates) `count` parameters off the text; -1 gives the whole text unevaluated.
  VariantList MakeParams(std::int32_t count, const LString& arguments, const std::vector<SoftFunction::Param>* softParams);

  // Services of the owning evaluator that handlers use. Those of variables, scopes and the
  // context dump exist only for a `ReportValue3` owner (`Xmsg` otherwise).
  internalReportCursor* GetCursor(const LString& name, bool quiet);
  void FieldParts(const LString& text, internalReportCursor*& cursor, LString& field);
  bool ContextHas(const LString& name);
  void DumpContextToDebug(const LString& title);
  LString NextParam(LString& params, bool isLast, bool quiet);
  LString NextParamRaw(LString& params, bool isLast, bool quiet);
  void PushVariables();
  void PopVariables();
  long double GetValue(const LString& name);
  void AddValue(const LString& name, double value);
  void AddValue(const LString& name, const LString& value);
  void AddRef(const LString& name, const LString& referenced, bool callerScope);

 private:
  ReportValue3& Owner3() const;
  void RequireOwner() const;

  SoftFunctionParser* softFunctionParser = nullptr;
  std::unique_ptr<SoftFunctions> softFunctions;
};
