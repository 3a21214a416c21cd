// The records a trigger run keeps for RESOURCES, PLAY and ADDCONTEXT.
//
// `TrigRes` is one line of a resource template: section, type, value and order as declared, and
// per parameter either the index of the template parameter that supplies it or 0xFFFFFFFF for
// a literal (whose text, quotes included, is its parameter type); `valueParamIndex` names the
// template parameter that replaces the value, or -1. `TrigResList` is a declared template: its
// name and parameter names as written and its lines in order. `ContextStackItem` is a named
// context of ADDCONTEXT. Plain values; one thread.
#pragma once

#include <vector>

#include "collect/containers/string_list.h"
#include "collect/dbbase/context.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class TriggerResource;

class TrigRes {
 public:
  static constexpr DWORD kLiteral = 0xFFFFFFFF;

  TrigRes(const LString& section, const LString& type, const LString& value, DWORD order, LONG valueParamIndex);

  void AddParam(DWORD index, const LString& text);
  // Fills value and parameters from a PLAY's arguments (one per template parameter).
  void Bind(const StringList& arguments);
  // The emitted copy: parameter type "string" for every literal.
  TriggerResource ToTriggerResource() const;

  const LString& Value() const { return value; }
  const StringList& Params() const { return params; }
  const StringList& ParamTypes() const { return paramTypes; }
  LONG ValueParamIndex() const { return valueParamIndex; }

 private:
  LString section;
  LString type;
  LString value;
  DWORD order;
  LONG valueParamIndex;
  std::vector<DWORD> argParamIndexes;
  StringList params;
  StringList paramTypes;
};

class TrigResList {
 public:
  TrigResList(const LString& name, const StringList& params) : name(name), params(params) {}

  const LString& Name() const { return name; }
  const StringList& Params() const { return params; }
  DWORD ParamCount() const { return params.Count(); }
  std::vector<TrigRes>& Lines() { return lines; }

 private:
  LString name;
  StringList params;
  std::vector<TrigRes> lines;
};

class ContextStackItem : public Context {
 public:
  explicit ContextStackItem(const LString& name) : name(name) {}
  const LString& Name() const { return name; }

 private:
  LString name;
};
