// The logic component framework: components, their per-thread instance table, the process-wide
// class table of registered component classes and the per-thread table of logic slots.
//
// A component (`ComponentBase`) computes one piece of a period's results for its identifiers.
// It names what it needs by logic slot and identifiers (`Depend` in its `Init`); the slot is
// bound by the logic script to a registered class, and the framework finds the component of
// that class for those identifiers in the thread's instance table, or has the class's creator
// make it. `InitAll` initialises the graph from the root downwards, `Calculate` computes it
// from the leaves upwards (each component once, `Recalc` called until it returns true) and
// fails the pre-condition "!calculating" on a dependency cycle.
//
// Instance keys ("CostingCalcsGL(OID_Firm 12)") and slot and class names compare without
// regard to case. The instance table owns its components; a component is deleted only by it
// (`ResetLogicTables`, or when the thread ends).
//
// Threads: the instance table, the slot table and every component belong to the thread that
// made them; the class table is filled while the library starts and only read afterwards.
// Every failure is fatal: a failed check or `Xfatal` with the texts given below.
#pragma once

#include <functional>
#include <memory>

#include "collect/containers/oid_list.h"
#include "collect/containers/string_list.h"
#include "collect/dbbase/oid.h"
#include "collect/caseless_dict.h"
#include "standard/lstring.h"

class ComponentBase;
class LogicDoc;

const LString& ComponentKeyOf(const ComponentBase& component);

// Components by key; owning (the instance table) or only referring (dependency sets).
class CBInstances : public CaselessNameDictionary<ComponentBase, &ComponentKeyOf> {
 public:
  CBInstances(DWORD buckets, bool owner) : CaselessNameDictionary(buckets, owner) {}
};

class ComponentBase {
 public:
  // Builds the key and enters the component in the thread's instance table. `className` must
  // be the name the class is registered under.
  ComponentBase(LogicDoc* doc, const LString& className, const StringList& paramTypes, const OIDList& params);
  virtual ~ComponentBase();
  ComponentBase(const ComponentBase&) = delete;
  ComponentBase& operator=(const ComponentBase&) = delete;

  // Declares the component's dependencies and prepares it.
  virtual void Init() = 0;
  // Computes the component; false asks to be called again.
  virtual bool Recalc() = 0;

  // This component depends on the component that fills `slot` for the first n identifiers
  // (n: the slot's parameter count; the others are ignored).
  void Depend(const LString& slot, const OId& p1 = OId(), const OId& p2 = OId(), const OId& p3 = OId());
  // The component that an earlier `Depend` with the same arguments linked ("item != NULL").
  ComponentBase* GetDependency(const LString& slot, const OId& p1 = OId(), const OId& p2 = OId(),
                               const OId& p3 = OId()) const;
  void AddDependent(ComponentBase* component);

  // Init of this component, then of every dependency not yet initialised.
  void InitAll();
  // Dependencies first, then `Recalc` until true; at once when not dirty. Always true.
  bool Calculate();
  // Marks this component and everything that depends on it dirty.
  void Invalidate();

  // Calls `function` for each member, in iteration order, while it returns true.
  void ForEachDependent(const std::function<bool(ComponentBase&)>& function) const;
  void ForEachDependency(const std::function<bool(ComponentBase&)>& function) const;

  const LString& Key() const { return key; }
  LogicDoc* Doc() const { return doc; }
  bool Dirty() const { return dirty; }
  bool Initialised() const { return initialised; }

  // "Class(Type1 id1,Type2 id2)"; pre-condition "paramTypes.Count() == params.Count()".
  static LString MakeKey(const LString& className, const StringList& paramTypes, const OIDList& params);
  // The calling thread's instance table, made on first use.
  static CBInstances& Instances();

 protected:
  LogicDoc* doc;

 private:
  ComponentBase* FindForSlot(const LString& slot, const OId& p1, const OId& p2, const OId& p3, bool create) const;

  std::unique_ptr<CBInstances> dependOnThis;
  std::unique_ptr<CBInstances> dependencies;
  bool dirty = true;
  bool calculating = false;
  bool initialised = false;
  LString key;
};

// Makes a component of a registered class for a document, the slot's type names and the
// identifiers.
using LogicCreator = ComponentBase* (*)(LogicDoc* doc, const StringList& paramTypes, const OIDList& params);

// One entry of the class table (a registered class) or of the slot table (a slot, with the
// name of its bound class in `slotMember` once the logic script has bound it).
struct CreationEntry {
  LString name;
  StringList paramTypes;
  LogicCreator creator = nullptr;
  LString slotMember;
};

const LString& CreationEntryNameOf(const CreationEntry& entry);

class CreationTable : public CaselessNameDictionary<CreationEntry, &CreationEntryNameOf> {
 public:
  CreationTable() : CaselessNameDictionary(100, true) {}
};

// Registers a component class while the library starts; one static object per class.
class RegisterLogic {
 public:
  RegisterLogic(const LString& className, LogicCreator creator);
  RegisterLogic(const LString& className, const LString& type1, LogicCreator creator);
  RegisterLogic(const LString& className, const LString& type1, const LString& type2, LogicCreator creator);
  RegisterLogic(const LString& className, const LString& type1, const LString& type2, const LString& type3,
                LogicCreator creator);
};

// The class table: made on first use (post-condition "creationTable != NULL").
void CreateClassTable();
CreationTable& ClassTable();
// Adds a class; a name already registered (in any case) fails the dictionary's assertion.
void RegisterLogicClass(const LString& className, const StringList& paramTypes, LogicCreator creator);

// The calling thread's slot table, made on first use.
CreationTable& SlotTable();
// Adds an unbound slot; `Xfatal` "Duplicate logic slot <name>" when present.
void DeclareLogicSlot(const LString& slot, const StringList& paramTypes);
// The 49 logic slots, in their order.
void DeclareLogicSlots();
// Binds a slot to a registered class after checking the parameter types; `Xfatal` with the
// reason when the slot or class is unknown or the types differ.
void BindLogicSlot(const LString& slot, const LString& className);
// Checks a slot before a component is looked up for it: it exists, is bound, and each of its
// identifiers is valid.
void CheckSlotParams(const LString& slot, const OId& param1, const OId& param2, const OId& param3);

// Deletes every component of the thread, empties its slot table and declares the slots again.
void ResetLogicTables();
