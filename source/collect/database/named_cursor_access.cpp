// The registry of named cursors and computed fields.
#include "collect/database/named_cursor_access.h"

#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\database\\namedcursor"

namespace {

std::string KeyOf(const LString& name) { return std::string(to_lower(name).c_str()); }

}  // namespace

NamedCursorAccess::NamedCursorAccess() = default;
NamedCursorAccess::~NamedCursorAccess() = default;

NamedCursorAccess::ClassDefinition& NamedCursorAccess::ClassFor(const LString& className, InitFunction init) {
  auto& slot = classes[KeyOf(className)];
  if (!slot) {
    slot = std::make_unique<ClassDefinition>();
    slot->className = className;
    slot->init = init;
  }
  return *slot;
}

const NamedCursorAccess::ClassDefinition* NamedCursorAccess::FindClass(const LString& className) const {
  const auto found = classes.find(KeyOf(className));
  return found == classes.end() ? nullptr : found->second.get();
}

void NamedCursorAccess::Add(const LString& className, InitFunction init, const LString& cursorName,
                            CursorFactory makeCursor, KeyFactory makeKey) {
  ClassDefinition& definition = ClassFor(className, init);
  definition.cursors.emplace(KeyOf(cursorName), CursorDefinition{cursorName, makeCursor, makeKey});
}

void NamedCursorAccess::Add(const LString& className, InitFunction init, const LString& methodName,
                            const VirtualFieldTypes& kind, const VirtualFieldActions& action, const bool& hasArguments,
                            const void* method, unsigned int methodSize, const VariantList* defaults) {
  KS_REQUIRE(methodSize <= kMaxMethodSize);
  ClassDefinition& definition = ClassFor(className, init);
  auto& slot = definition.methods[KeyOf(methodName)];
  if (slot) return;
  slot = std::make_unique<virtualData>();
  slot->methodName = methodName;
  slot->kind = kind;
  slot->action = action;
  slot->hasArguments = hasArguments;
  std::memcpy(slot->method, method, methodSize);
  slot->methodSize = methodSize;
  if (defaults != nullptr) slot->defaults = *defaults;
}

const virtualData* NamedCursorAccess::FindMethod(const LString& className, const LString& methodName) const {
  const ClassDefinition* definition = FindClass(className);
  if (definition == nullptr) return nullptr;
  const auto found = definition->methods.find(KeyOf(methodName));
  return found == definition->methods.end() ? nullptr : found->second.get();
}

baseCursor* NamedCursorAccess::CreateNamedCursor(const LString& className, const LString& cursorName) const {
  const ClassDefinition* definition = FindClass(className);
  if (definition == nullptr) ThrowXmsg("NamedCursorAccess::CreateNamedCursor " + className + " does not exist");
  if (definition->init != nullptr) definition->init();
  const auto found = definition->cursors.find(KeyOf(cursorName));
  if (found == definition->cursors.end()) ThrowXmsg(className + "::" + cursorName + " does not exist");
  return found->second.makeCursor();
}

baseKey* NamedCursorAccess::CreateNamedCursorKey(const LString& className, const LString& cursorName) const {
  const ClassDefinition* definition = FindClass(className);
  if (definition == nullptr) ThrowXmsg("NamedCursorAccess::CreateNamedCursorKey " + className + " does not exist");
  if (definition->init != nullptr) definition->init();
  const auto found = definition->cursors.find(KeyOf(cursorName));
  if (found == definition->cursors.end()) ThrowXmsg(className + "::" + cursorName + " does not exist");
  return found->second.makeKey();
}
