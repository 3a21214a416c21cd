// The data classes of this library, registered in their order: one class-init entry per class
// at priority 15050 (their field tables are built when the library starts its class
// registrations), and the example lists also by name for `BaseExample::CreateInstance`, each
// between its item class and itself, taking effect at once. The exits run in reverse order.
#include "document/dataclass/record_classes.h"
#include "document/scenario/logic_types.h"
#include "document/scenario/robot_data.h"
#include "document/scenario/scenario_info.h"
#include "document/scenario/scenario_tweaks.h"
#include "document/scenario/shocks_effects.h"
#include "document/scenario/world_lookup.h"
#include "document/values/aged_value_list.h"
#include "document/values/tagged_value_list.h"
#include "standard/example_registry.h"
#include "system/class_init.h"

#define kSourcePath "source\\document\\decndata"

namespace {

KS_RECORD_CLASS_INIT(TaggedValueItem);
KS_RECORD_EXAMPLE(TaggedValueList);
KS_RECORD_CLASS_INIT(TaggedValueList);
KS_RECORD_CLASS_INIT(AgedValueItem);
KS_RECORD_EXAMPLE(AgedValueList);
KS_RECORD_CLASS_INIT(AgedValueList);

// Scenario, world, robot and report documents.
KS_RECORD_CLASS_INIT(LogicTypeData);
KS_RECORD_CLASS_INIT(ScenarioTweaks);
KS_RECORD_CLASS_INIT(ShockData);
KS_RECORD_CLASS_INIT(ShockDataList);
KS_RECORD_CLASS_INIT(EffectData);
KS_RECORD_CLASS_INIT(EffectDataList);
KS_RECORD_CLASS_INIT(InjectData);
KS_RECORD_CLASS_INIT(WorldLookupFirmPeriod);
KS_RECORD_CLASS_INIT(WorldLookupFirm);
KS_RECORD_CLASS_INIT(WorldLookupPeriod);
KS_RECORD_CLASS_INIT(WorldLookupData);
KS_RECORD_CLASS_INIT(WorldLookupDataList);
KS_RECORD_CLASS_INIT(FirmRobotData);
KS_RECORD_CLASS_INIT(FirmRobotList);
KS_RECORD_CLASS_INIT(RobotDescription);
KS_RECORD_CLASS_INIT(RobotDescriptionList);
KS_RECORD_CLASS_INIT(ScenarioInfo);
KS_RECORD_CLASS_INIT(RobotMenuData);
KS_RECORD_CLASS_INIT(RobotMenuList);

}  // namespace
