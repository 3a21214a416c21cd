#include "logic/logic.h"

#include <cstdlib>

#include "logic/logicdoc.h"
#include "modproc/model_data_system.h"
#include "pubdata/reports/trigger_blocks.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\logic\\logic"

namespace {

// The script a world names when neither its period nor the world itself names one.
const char* const kStandardLogicScript = "LogicStandard";

}  // namespace

LogicTop::LogicTop(LogicDoc* document) : ComponentBase(document, "LogicTop", StringList(), OIDList()) {}

Logic::Logic(LogicDoc* d) : doc(d) { KS_REQUIRE(d != NULL); }

Logic::~Logic() {
  if (top != nullptr) ResetLogicTables();
}

void Logic::Run() {
  KS_REQUIRE(doc != NULL);
  try {
    {
      auto worldPeriod = WorldPeriodPeriodCursor();
      worldPeriod.Restrict(WorldPeriodPeriodKey(doc->Period()));
      KS_REQUIRE(worldPeriod.Items() == 1);
    }
    doc->Process("Creating Logic Slots");
    CreateSlots();
    doc->Tick();
    doc->Process("Initialising Calculations");
    InitAll();
    doc->Tick();
    top->Invalidate();
    doc->Tick();
    doc->Process("Calculating");
    top->Calculate();
    doc->Process("Calculation finished");
  } catch (const Xmsg& failure) {
    throw Xmsg("Logic: " + failure.why());
  } catch (...) {
    throw Xmsg("Logic: unknown");
  }
}

void Logic::CreateSlots() {
  KS_REQUIRE(doc != NULL);
  ResetLogicTables();
  // The new root enters the thread's instance table, which owns it from here on.
  top = new LogicTop(doc);

  Context context(doc->GetContext());
  context.Add("DecisionPeriod", doc->Period(), true);

  auto worldPer = WorldPeriodPeriodCursor();
  worldPer.Restrict(WorldPeriodPeriodKey(doc->Period()));
  KS_REQUIRE(worldPer.Items() == 1);
  worldPer.ToFirst();
  LString scriptName = worldPer->LogicTIG();
  if (scriptName.empty()) {
    auto world = WorldObjectCursor();
    world.Restrict(WorldObjectKey(worldPer->World_OID()));
    KS_REQUIRE(world.Valid());
    world.ToFirst();
    scriptName = world->LogicTIG();
  }
  if (scriptName.empty()) scriptName = kStandardLogicScript;

  TriggerBlockList blocks;
  ModelDoTrigger(context, scriptName, blocks);

  // Every binding first, whatever the order of the played blocks: a later binding of a slot
  // replaces an earlier one.
  for (TriggerBlockList::ResourceCursor entry(blocks); entry.Valid(); entry++) {
    const TriggerResource& resource = *entry;
    if (resource.Type().icompare("logicslot") != 0) continue;
    if (resource.Count() == 0) {
      BindLogicSlot(resource.Value(), LString());
    } else if (resource.Count() > 1) {
      throw Xmsg("too many parameters");
    } else {
      KS_REQUIRE(resource.ParamType(0) == "string");
      BindLogicSlot(resource.Value(), resource.Param(0));
    }
  }
  // Then the roots.
  for (TriggerBlockList::ResourceCursor entry(blocks); entry.Valid(); entry++) {
    const TriggerResource& resource = *entry;
    if (resource.Type().icompare("logic") != 0) continue;
    if (resource.Count() > 3) ICritical::Fatal("too many parameters in logic TIG definition");
    OId ids[3];
    for (DWORD i = 0; i < resource.Count(); ++i)
      ids[i] = OId(static_cast<LONG>(std::atol(resource.Param(i).c_str())));
    top->Depend(resource.Value(), ids[0], ids[1], ids[2]);
  }
}

void Logic::InitAll() { top->InitAll(); }
