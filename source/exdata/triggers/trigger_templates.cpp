#include "exdata/triggers/trigger_templates.h"

#include "pubdata/reports/trigger_blocks.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\exdata\\triggers\\trigger_templates"

TrigRes::TrigRes(const LString& section, const LString& type, const LString& value, DWORD order, LONG valueParamIndex)
    : section(section), type(type), value(value), order(order), valueParamIndex(valueParamIndex) {}

void TrigRes::AddParam(DWORD index, const LString& text) {
  argParamIndexes.push_back(index);
  paramTypes.Append(text);
}

void TrigRes::Bind(const StringList& arguments) {
  params.Clear();
  if (valueParamIndex >= 0 && static_cast<DWORD>(valueParamIndex) < arguments.Count()) value = arguments[valueParamIndex];
  for (size_t i = 0; i < argParamIndexes.size(); ++i) {
    const DWORD index = argParamIndexes[i];
    if (index == kLiteral) {
      const LString& literal = paramTypes[static_cast<unsigned int>(i)];
      if (literal.length() <= 1) throw Xmsg("Literal parameter too short (param_types[i].length() > 1)");
      params.Append(LString(literal, 1, literal.length() - 2));
    } else {
      params.Append(index < arguments.Count() ? arguments[index] : LString());
    }
  }
}

TriggerResource TrigRes::ToTriggerResource() const {
  StringList types;
  for (size_t i = 0; i < argParamIndexes.size(); ++i)
    types.Append(argParamIndexes[i] == kLiteral ? LString("string") : paramTypes[static_cast<unsigned int>(i)]);
  StringList emitted = params;
  // A template that was never bound (no PLAY yet) has no parameter values.
  while (emitted.Count() < types.Count()) emitted.Append(LString());
  return TriggerResource(section, type, value, emitted, types, order);
}
