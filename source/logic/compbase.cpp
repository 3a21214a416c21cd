#include "logic/compbase.h"

#include <atomic>

#include "logic/logicdoc.h"
#include "platform/os.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "system/class_init.h"
#include "system/critical_section.h"
#include "system/module_owned.h"
#include "system/thread_resource.h"
#include "system/yield.h"

#define kSourcePath "source\\logic\\compbase"

namespace {

// Sizes of the tables: the thread's instance table and each component's two dependency sets.
constexpr DWORD kInstanceBuckets = 10000;
constexpr DWORD kDependencyBuckets = 100;

// The process-wide class table and the holders of the two per-thread tables; all released by
// the library's exits.
constinit ModuleOwned<CreationTable> creationTable;
constinit ModuleOwned<ThreadResource> instancesResource;
constinit ModuleOwned<ThreadResource> slotTableResource;
constinit std::atomic<ThreadResource*> instancesResourceSeen{nullptr};
constinit std::atomic<ThreadResource*> slotTableResourceSeen{nullptr};

// The thread resource held by `holder`, made once under the thread-resource lock.
ThreadResource& LogicResource(ModuleOwned<ThreadResource>& holder, std::atomic<ThreadResource*>& seen,
                              const char* className, const char* instanceName) {
  if (ThreadResource* known = seen.load(std::memory_order_acquire)) return *known;
  _BeginCriticalSection guard(ThreadResource::GetCriticalSection(), nullptr, kSourcePath, __LINE__);
  if (!holder) holder.Reset(std::make_unique<ThreadResource>(className, instanceName));
  seen.store(holder.get(), std::memory_order_release);
  return *holder;
}

class InstanceTableMaker : public GetThreadResourceItem {
 public:
  void* Create() const override { return new CBInstances(kInstanceBuckets, true); }
  static void Destroy(void* item) { delete static_cast<CBInstances*>(item); }
};

class SlotTableMaker : public GetThreadResourceItem {
 public:
  void* Create() const override { return new CreationTable(); }
  static void Destroy(void* item) { delete static_cast<CreationTable*>(item); }
};

void CreateClassTableAtStart() { CreateClassTable(); }

void ReleaseLogicTables() {
  instancesResourceSeen.store(nullptr, std::memory_order_release);
  slotTableResourceSeen.store(nullptr, std::memory_order_release);
  // Components first: their threads' tables go with the resource.
  instancesResource.Reset();
  slotTableResource.Reset();
  creationTable.Reset();
}

baseClassInit g_logicTablesInit(&CreateClassTableAtStart, &ReleaseLogicTables, static_cast<unsigned int>(-1),
                                kSourcePath, __LINE__);

// The slot's entry; `Xfatal` when the thread has no such slot.
const CreationEntry& SlotEntry(const LString& slot) {
  const CreationEntry* entry = SlotTable().Find(slot);
  if (entry == nullptr) ICritical::Fatal("Logic slot " + slot + " does not exist");
  return *entry;
}

// Calls `visit` for each component of the set in iteration order while it answers true.
template <class Visit>
void WalkComponents(const CBInstances& set, Visit visit) {
  DictionaryRefCursor<ComponentBase, LString> c(set);
  for (c.ToFirst(); c.Valid(); c.Next())
    if (!visit(c())) return;
}

// The first `count` of the three identifiers.
OIDList FirstIdentifiers(DWORD count, const OId& p1, const OId& p2, const OId& p3) {
  OIDList ids;
  const OId* all[] = {&p1, &p2, &p3};
  for (DWORD i = 0; i < count && i < 3; ++i) ids.Append(*all[i]);
  return ids;
}

}  // namespace

const LString& ComponentKeyOf(const ComponentBase& component) { return component.Key(); }
const LString& CreationEntryNameOf(const CreationEntry& entry) { return entry.name; }

// ---------------------------------------------------------------------------------------------
// Components

ComponentBase::ComponentBase(LogicDoc* document, const LString& className, const StringList& paramTypes,
                             const OIDList& params)
    : doc(document),
      dependOnThis(std::make_unique<CBInstances>(kDependencyBuckets, false)),
      dependencies(std::make_unique<CBInstances>(kDependencyBuckets, false)),
      key(MakeKey(className, paramTypes, params)) {
  Instances().Insert(this);
}

ComponentBase::~ComponentBase() = default;

LString ComponentBase::MakeKey(const LString& className, const StringList& paramTypes, const OIDList& params) {
  KS_REQUIRE(paramTypes.Count() == params.Count());
  LString text = className + "(";
  for (DWORD i = 0; i < params.Count(); ++i) {
    if (i > 0) text += ",";
    text += paramTypes[i] + " " + DWord2Str(params._At(i).Number());
  }
  return text + ")";
}

CBInstances& ComponentBase::Instances() {
  ThreadResource& resource = LogicResource(instancesResource, instancesResourceSeen, "CBInstances", "_instances");
  const InstanceTableMaker maker;
  void* p = ThreadResource::AccessResource(platform::CurrentThreadId(), resource, maker,
                                           &GetThreadResourceItem::Create, &InstanceTableMaker::Destroy, 0);
  KS_ASSERT(p != NULL);
  return *static_cast<CBInstances*>(p);
}

ComponentBase* ComponentBase::FindForSlot(const LString& slot, const OId& p1, const OId& p2, const OId& p3,
                                          bool create) const {
  CheckSlotParams(slot, p1, p2, p3);
  const CreationEntry& entry = SlotEntry(slot);
  const OIDList ids = FirstIdentifiers(entry.paramTypes.Count(), p1, p2, p3);
  ComponentBase* item = Instances().Find(MakeKey(entry.slotMember, entry.paramTypes, ids));
  if (item == nullptr && create) {
    const CreationEntry* classEntry = ClassTable().Find(entry.slotMember);
    {
      const CreationEntry* entry = classEntry;
      KS_ASSERT(entry != NULL);
    }
    // The new component's constructor enters it in the instance table.
    item = classEntry->creator(doc, entry.paramTypes, ids);
  }
  KS_ASSERT(item != NULL);
  return item;
}

void ComponentBase::Depend(const LString& slot, const OId& p1, const OId& p2, const OId& p3) {
  ComponentBase* item = FindForSlot(slot, p1, p2, p3, true);
  // A second dependency on the same component fails the dictionary's assertion here.
  dependencies->Insert(item);
  item->AddDependent(this);
}

ComponentBase* ComponentBase::GetDependency(const LString& slot, const OId& p1, const OId& p2,
                                            const OId& p3) const {
  {
    const CreationTable* creationTable = ::creationTable.get();
    KS_ASSERT(creationTable != NULL);
  }
  return FindForSlot(slot, p1, p2, p3, false);
}

void ComponentBase::AddDependent(ComponentBase* component) {
  KS_REQUIRE(dependOnThis != NULL);
  if (component != nullptr) dependOnThis->Insert(component);
}

void ComponentBase::InitAll() {
  Init();
  initialised = true;
  // Init may add dependencies, so the set is walked after it; each new member is initialised
  // once, the ones already initialised (shared with other components) are skipped.
  WalkComponents(*dependencies, [](ComponentBase& c) {
    if (!c.initialised) c.InitAll();
    return true;
  });
}

bool ComponentBase::Calculate() {
  if (!dirty) return true;
  // Reaching a component that is still calculating means a dependency cycle.
  KS_REQUIRE(!calculating);
  calculating = true;
  WalkComponents(*dependencies, [](ComponentBase& c) { return c.Calculate(); });
  do {
    YieldCPU();
    doc->Doing(key);
  } while (!Recalc());
  calculating = false;
  dirty = false;
  YieldCPU();
  doc->Tick();
  return true;
}

void ComponentBase::Invalidate() {
  dirty = true;
  WalkComponents(*dependOnThis, [](ComponentBase& c) {
    c.Invalidate();
    return true;
  });
}

void ComponentBase::ForEachDependent(const std::function<bool(ComponentBase&)>& function) const {
  WalkComponents(*dependOnThis, function);
}

void ComponentBase::ForEachDependency(const std::function<bool(ComponentBase&)>& function) const {
  WalkComponents(*dependencies, function);
}

// ---------------------------------------------------------------------------------------------
// Class table and registration

void CreateClassTable() {
  if (!creationTable) creationTable.Reset(std::make_unique<CreationTable>());
  const CreationTable* creationTable = ::creationTable.get();
  KS_ENSURE(creationTable != NULL);
}

CreationTable& ClassTable() {
  CreateClassTable();
  return *creationTable;
}

void RegisterLogicClass(const LString& className, const StringList& paramTypes, LogicCreator creator) {
  CreateClassTable();
  auto entry = std::make_unique<CreationEntry>();
  entry->name = className;
  entry->paramTypes = paramTypes;
  entry->creator = creator;
  creationTable->Insert(entry.get());
  entry.release();
}

namespace {
StringList RegisteredTypeNames(std::initializer_list<const LString*> types) {
  StringList list;
  for (const LString* type : types) list.Append(*type);
  return list;
}
}  // namespace

RegisterLogic::RegisterLogic(const LString& className, LogicCreator creator) {
  RegisterLogicClass(className, StringList(), creator);
}

RegisterLogic::RegisterLogic(const LString& className, const LString& type1, LogicCreator creator) {
  RegisterLogicClass(className, RegisteredTypeNames({&type1}), creator);
}

RegisterLogic::RegisterLogic(const LString& className, const LString& type1, const LString& type2,
                             LogicCreator creator) {
  RegisterLogicClass(className, RegisteredTypeNames({&type1, &type2}), creator);
}

RegisterLogic::RegisterLogic(const LString& className, const LString& type1, const LString& type2,
                             const LString& type3, LogicCreator creator) {
  RegisterLogicClass(className, RegisteredTypeNames({&type1, &type2, &type3}), creator);
}

// ---------------------------------------------------------------------------------------------
// Slot table

CreationTable& SlotTable() {
  ThreadResource& resource = LogicResource(slotTableResource, slotTableResourceSeen, "CreationTable", "_slotTable");
  const SlotTableMaker maker;
  void* p = ThreadResource::AccessResource(platform::CurrentThreadId(), resource, maker,
                                           &GetThreadResourceItem::Create, &SlotTableMaker::Destroy, 0);
  KS_ASSERT(p != NULL);
  return *static_cast<CreationTable*>(p);
}

void DeclareLogicSlot(const LString& slot, const StringList& paramTypes) {
  CreationTable& slots = SlotTable();
  if (slots.Find(slot) != nullptr) ICritical::Fatal("Duplicate logic slot " + slot);
  auto entry = std::make_unique<CreationEntry>();
  entry->name = slot;
  entry->paramTypes = paramTypes;
  slots.Insert(entry.get());
  entry.release();
}

void BindLogicSlot(const LString& slot, const LString& className) {
  CreateClassTable();
  CreationEntry* slotEntry = SlotTable().Find(slot);
  if (slotEntry == nullptr) ICritical::Fatal("Failed to find slot " + slot);
  const CreationEntry* classEntry = creationTable->Find(className);
  const LString forWhat = className + " for slot " + slot;
  if (classEntry == nullptr) ICritical::Fatal("Failed to find logic component " + forWhat);
  if (classEntry->paramTypes.Count() != slotEntry->paramTypes.Count())
    ICritical::Fatal("Parameter number mismatch for logic " + forWhat);
  for (DWORD i = 0; i < slotEntry->paramTypes.Count(); ++i)
    if (classEntry->paramTypes[i].compare(slotEntry->paramTypes[i]) != 0)
      ICritical::Fatal("Type mismatch on param " + DWord2Str(i + 1) + " for logic " + forWhat);
  slotEntry->slotMember = classEntry->name;
}

void CheckSlotParams(const LString& slot, const OId& param1, const OId& param2, const OId& param3) {
  const CreationEntry& entry = SlotEntry(slot);
  if (entry.slotMember.empty()) ICritical::Fatal("Logic slot " + slot + " does not have a slot member");
  for (DWORD i = 0; i < entry.paramTypes.Count(); ++i) {
    switch (i) {
      case 0: KS_REQUIRE(::Valid(param1)); break;
      case 1: KS_REQUIRE(::Valid(param2)); break;
      case 2: KS_REQUIRE(::Valid(param3)); break;
      default: ICritical::Fatal("too many parameters");
    }
  }
}

void ResetLogicTables() {
  ComponentBase::Instances().Clear();
  SlotTable().Clear();
  DeclareLogicSlots();
}
