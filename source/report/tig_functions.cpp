#include "report/tig_functions.h"

#include "collect/containers/string_list.h"
#include "report/older/report_value_older.h"
#include "report/report_cursor.h"
#include "report/report_value.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/string_tools.h"
#include "system/class_init.h"
#include "system/module_owned.h"

#define kSourcePath "source\\report\\tig_functions"

SoftFunctionParser::~SoftFunctionParser() = default;

// ---- the dictionaries ---------------------------------------------------------------------

HardFunction::HardFunction(const LString& functionName, TigFunctionPtr handler, std::int32_t count)
    : name(functionName), funcPtr(handler), paramCount(count) {}

HardFunction::~HardFunction() = default;

SoftFunction::SoftFunction(const LString& functionName, bool procedure, const LString& text, std::vector<Param> list)
    : name(functionName), body(text), params(std::move(list)), isProcedure(procedure) {}

SoftFunction::~SoftFunction() = default;

namespace {

// Written only while the library starts (and deleted at its exit), read afterwards.
constinit ModuleOwned<HardFunctions> g_hardFunctions;

}  // namespace

HardFunctions& HardFunctions::Instance() {
  if (!g_hardFunctions) g_hardFunctions.Reset(std::make_unique<HardFunctions>());
  return *g_hardFunctions;
}

void HardFunctions::DeleteInstance() { g_hardFunctions.Reset(); }

// The families register at the last priority, after every class of the library; the dictionary
// goes at the library's exit.
baseClassInit g_hardFunctionsExit(nullptr, &HardFunctions::DeleteInstance, 0xFFFFFFFEu, kSourcePath, __LINE__);

void AddHardTigFunc(const LString& name, TigFunctionPtr handler, std::int32_t paramCount) {
  HardFunctions& functions = HardFunctions::Instance();
  if (functions.Find(name) != nullptr) {
    const LString message = "AddHardTigFunc: Error: tigFuncName=" + name + " has already been used";
    DebugString(message, kSourcePath, __LINE__);
    throw Xmsg(message);
  }
  functions.Insert(new HardFunction(name, handler, paramCount));
}

void AddHardTigFuncs(const TigFunctionEntry* entries, size_t count) {
  for (size_t i = 0; i < count; ++i) AddHardTigFunc(entries[i].name, entries[i].handler, entries[i].paramCount);
}

// ---- TigFunctions -------------------------------------------------------------------------

ReportValueFriend::~ReportValueFriend() = default;

TigFunctions::TigFunctions(ReportValue* owner) : softFunctions(std::make_unique<SoftFunctions>()) { parent = owner; }

TigFunctions::TigFunctions(ReportValue3* owner) : softFunctions(std::make_unique<SoftFunctions>()) { parent3 = owner; }

TigFunctions::~TigFunctions() {
  softFunctions.reset();
  parent = nullptr;
  parent3 = nullptr;
}

void TigFunctions::SetSoftFunctionParser(SoftFunctionParser* parser) {
  KS_REQUIRE(parser != NULL);
  softFunctionParser = parser;
}

void TigFunctions::AddSoftFunction(const LString& name, bool isProcedure, const LString& body, const StringList& texts) {
  std::vector<SoftFunction::Param> params;
  for (DWORD i = 0; i < texts.Count(); ++i) {
    const LString& text = texts[i];
    // Only the first five characters are looked at: "byrefTotal" is the by-reference Total.
    if (text.length() >= 5 && LString(text, 0, 5).icompare("byref") == 0)
      params.push_back({StripString(LString(text, 5, LString::npos)), true});
    else
      params.push_back({text, false});
  }
  KS_REQUIRE(softFunctionParser != NULL);
  if (HardFunctions::Instance().Find(name) != nullptr) {
    const LString message = "TigFunctions::AddSoftFunction: Error: funcName=" + name + " is already used by a HARD function";
    DebugString(message, kSourcePath, __LINE__);
    throw Xmsg(message);
  }
  KS_REQUIRE(softFunctions != NULL);
  const SoftFunction* existing = softFunctions->Find(name);
  if (existing == nullptr) {
    softFunctions->Insert(new SoftFunction(name, isProcedure, body, std::move(params)));
    return;
  }
  bool same = existing->body.icompare(body) == 0 && existing->params.size() == params.size() &&
              existing->isProcedure == isProcedure;
  for (size_t i = 0; same && i < params.size(); ++i)
    same = existing->params[i].name.icompare(params[i].name) == 0 && existing->params[i].byref == params[i].byref;
  if (same) {
    DebugString("TigFunctions::AddSoftFunction: Warning: funcName=" + name + " is already used by a SOFT function, " +
                    "but redeclaration is the same so ok.  Will NOT add the new one - using existing definition.",
                kSourcePath, __LINE__);
    return;
  }
  const LString message = "TigFunctions::AddSoftFunction: Error: funcName=" + name + " is already used by a SOFT function, " +
                          "but redeclaration doesn't match";
  DebugString(message, kSourcePath, __LINE__);
  throw Xmsg(message);
}

VariantList TigFunctions::MakeParams(std::int32_t count, const LString& arguments,
                                     const std::vector<SoftFunction::Param>* softParams) {
  VariantList params;
  if (count == -1) {
    KS_REQUIRE(softParams == NULL);
    Variant whole;
    whole = StripString(arguments);
    params.Append(whole);
    return params;
  }
  LString rest = arguments;
  for (std::int32_t i = 0; i < count; ++i) {
    const bool isLast = i == count - 1;
    const bool raw = softParams != nullptr && (*softParams)[static_cast<size_t>(i)].byref;
    Variant param;
    param = StripString(raw ? NextParamRaw(rest, isLast, false) : NextParam(rest, isLast, false));
    params.Append(param);
  }
  return params;
}

LString TigFunctions::CallFunction(const LString& rawName, const LString& rawArguments) {
  const LString name = StripString(rawName);
  const LString arguments = StripString(rawArguments);
  const HardFunction* hard = HardFunctions::Instance().Find(name);
  const SoftFunction* soft = softFunctions ? softFunctions->Find(name) : nullptr;
  if (hard == nullptr && soft == nullptr) throw Xmsg("could not find function " + name);

  if (hard != nullptr) {
    const VariantList params = MakeParams(hard->paramCount, arguments, nullptr);
    KS_REQUIRE(hard->funcPtr != NULL);
    try {
      return hard->funcPtr(*this, params);
    } catch (const Xmsg& error) {
      const LString message = name + " : Error : " + error.why() + "\n";
      DebugString(message, kSourcePath, __LINE__);
      throw Xmsg(message);
    } catch (...) {
      DebugString(hard->name + " : Unknown Error\n", kSourcePath, __LINE__);
      throw;
    }
  }

  // Copies: the body may declare functions, and nothing of the running definition may move.
  const std::vector<SoftFunction::Param> softParams = soft->params;
  const LString body = soft->body;
  const bool isProcedure = soft->isProcedure;
  // Cut in the caller's scope, so the arguments see the caller's variables.
  const VariantList params = MakeParams(static_cast<std::int32_t>(softParams.size()), arguments, &softParams);
  PushVariables();
  try {
    for (size_t i = 0; i < softParams.size(); ++i) {
      const LString argument = static_cast<LString>(params[static_cast<unsigned int>(i)]);
      if (softParams[i].byref)
        AddRef(softParams[i].name, argument, true);
      else
        AddValue(softParams[i].name, argument);
    }
    KS_REQUIRE(softFunctionParser != NULL);
    LString result = softFunctionParser->ParseSoftFunction(body, isProcedure);
    PopVariables();
    return result;
  } catch (...) {
    PopVariables();
    throw;
  }
}

// ---- services of the owning evaluator -----------------------------------------------------

// Variables and scopes exist only in the script evaluator. A script can name such a function
// whatever evaluator runs it, so the older evaluator answers with an error, not a failed check.
ReportValue3& TigFunctions::Owner3() const {
  RequireOwner();
  if (parent3 == nullptr) throw Xmsg("This function needs report variables, which only a script evaluator has (parent3 != NULL)");
  return *parent3;
}

void TigFunctions::RequireOwner() const { KS_REQUIRE(parent != NULL || parent3 != NULL); }

internalReportCursor* TigFunctions::GetCursor(const LString& name, bool quiet) {
  RequireOwner();
  return parent3 != nullptr ? parent3->GetCursor(name, quiet) : parent->FindCursor(name, quiet);
}

void TigFunctions::FieldParts(const LString& text, internalReportCursor*& cursor, LString& field) {
  RequireOwner();
  if (parent3 != nullptr)
    cursor = parent3->FieldParts(text, field);
  else
    parent->FieldParts(text, cursor, field);
}

bool TigFunctions::ContextHas(const LString& name) {
  RequireOwner();
  return parent3 != nullptr ? parent3->ContextHas(name) : parent->ContextHas(name);
}

void TigFunctions::DumpContextToDebug(const LString& title) {
  const internalReportCursorGenerator* context = Owner3().Generator();
  if (context != nullptr)
    context->DumpToDebug(title);
  else
    Context().DumpToDebug(title);
}

LString TigFunctions::NextParam(LString& params, bool isLast, bool quiet) {
  RequireOwner();
  return parent3 != nullptr ? parent3->NextParam(params, isLast, quiet) : parent->NextParameter(params, isLast, quiet);
}

LString TigFunctions::NextParamRaw(LString& params, bool isLast, bool quiet) {
  RequireOwner();
  return parent3 != nullptr ? parent3->NextParamRaw(params, isLast, quiet) : parent->NextRawParameter(params, isLast, quiet);
}

void TigFunctions::PushVariables() { Owner3().PushVariables(); }

void TigFunctions::PopVariables() { Owner3().PopVariables(); }

long double TigFunctions::GetValue(const LString& name) { return Owner3().GetValue(name); }

void TigFunctions::AddValue(const LString& name, double value) { Owner3().AddValue(name, value); }

void TigFunctions::AddValue(const LString& name, const LString& value) { Owner3().AddValue(name, value); }

void TigFunctions::AddRef(const LString& name, const LString& referenced, bool callerScope) {
  Owner3().AddRef(name, referenced, callerScope);
}
