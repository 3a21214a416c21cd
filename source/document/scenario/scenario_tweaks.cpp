#include "document/scenario/scenario_tweaks.h"

#include "document/dataclass/data_record_impl.h"
#include "document/scenario/logic_types.h"

#define kSourcePath "source\\document\\scentweaks"

KS_DEFINE_TYPED_ITEM(ScenarioTweaks)

double ScenarioTweaks::Number(const char* key) const {
  const TwoTuple* pair = data.Find(key);
  return pair != nullptr ? static_cast<double>(static_cast<const Variable&>(*pair)) : 0.0;
}

void ScenarioTweaks::SetNumber(const char* key, const double& value) { data += TwoTuple(key, value); }

bool ScenarioTweaks::Has(const char* key) const { return data.Find(key) != nullptr; }

ScenarioTweaks::ENUM_ScenarioTweaksType ScenarioTweaks::ScenarioTweaksType() const {
  const TwoTuple* pair = data.Find("ScenarioTweaksType");
  if (pair == nullptr) return ns_Standard;
  return static_cast<ENUM_ScenarioTweaksType>(static_cast<DWORD>(static_cast<const Variable&>(*pair)));
}

void ScenarioTweaks::ScenarioTweaksType(const ENUM_ScenarioTweaksType& type) {
  data += TwoTuple("ScenarioTweaksType", static_cast<DWORD>(type));
}

#define KS_SCENARIO_TWEAK_DEFINE_(Key)                                               \
  double ScenarioTweaks::Key() const { return Number(#Key); }                        \
  void ScenarioTweaks::Key(const double& value) { SetNumber(#Key, value); }          \
  bool ScenarioTweaks::Has##Key() const { return Has(#Key); }
KS_SCENARIO_TWEAK_KEYS(KS_SCENARIO_TWEAK_DEFINE_)
#undef KS_SCENARIO_TWEAK_DEFINE_

void ScenarioTweaks::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}
