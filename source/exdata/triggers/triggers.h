// The interpreter of configuration, menu, advice and logic scripts: its run yields blocks.
//
// Besides the base language it has RESOURCES (declares resource templates: a type with optional
// parameter names and its key=value lines), PLAY (turns a template into a block of the result,
// with arguments and the contexts named after WITH), ADDCONTEXT / CLOSECONTEXT (named contexts
// and values of the result's context) and ABLETOCACHE. The result is a `TriggerBlockList`.
// Declarations are made, and PLAY checks its type, also in parts not taken.
//
// One object serves one `Load` (its named contexts live as long as the object); one thread.
#pragma once

#include <iosfwd>
#include <map>
#include <memory>

#include "exdata/triggers/base_triggers.h"
#include "exdata/triggers/trigger_templates.h"

class TriggerBlockList;

class Triggers : public BaseTriggers {
 public:
  Triggers();
  ~Triggers() override;

  // Runs the script and leaves its blocks in `blocks` (empty when the run fails; the error
  // passes on).
  void Load(const LString& name, internalReportCursorGenerator* generator, TriggerBlockList& blocks, bool fromResource,
            bool fromDatabase, const void* module = nullptr, WORD language = 0);
  // The same with the script's text and traces echoed to `debug`.
  void Load(std::ostream& debug, const LString& name, internalReportCursorGenerator* generator, TriggerBlockList& blocks,
            bool fromResource, bool fromDatabase, const void* module = nullptr, WORD language = 0);
  // Reads the LOGICALNAME and ABLETOCACHE statements at the very top of a script, without
  // running it.
  void GetData(LString& logicalName, bool& ableToCache, const LString& name, bool fromResource,
               const void* module = nullptr, WORD language = 0);
  // The next word: true for "yes", "y", "true", "t" (any case).
  bool AbleToCache();

  void PreLoad() override;
  void PostLoad() override;
  const Statements& GetStatements() const override;

  void _AbleToCache();
  void Resource();
  void Play();
  void AddContext();
  void CloseContext();

 private:
  struct NameLess {
    bool operator()(const LString& a, const LString& b) const { return a.icompare(b) < 0; }
  };

  void ReadEntry(TrigResList& list, const LString& key, DWORD order);
  ContextStackItem* FindContext(const LString& name);
  void AddTypedValue(Context& context, const LString& key, const LString& value, const LString& type, bool keyFlag);
  Context& OutputContext();

  std::map<LString, std::unique_ptr<ContextStackItem>, NameLess> contextStack;
  std::unique_ptr<std::map<LString, std::unique_ptr<TrigResList>, NameLess>> resources;
  std::unique_ptr<TriggerBlockList> output;
};
