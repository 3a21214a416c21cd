#include "model/world.h"

#include <map>
#include <string>
#include <utility>

#include "model/channels.h"
#include "model/entity_methods.h"
#include "model/segment.h"
#include "standard/app_kinds.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\model\\world"

// The period converters

namespace {

// The built-in converter table: filled by the registrations while the library starts, only
// read afterwards. Never cleared, so no module exit touches it.
struct PeriodConverterTable {
  std::map<std::string, PeriodToTextConverter> toText;
  std::map<std::string, TextToPeriodConverter> toPeriod;
};

PeriodConverterTable& PeriodConverters() {
  static PeriodConverterTable* const table = new PeriodConverterTable;
  return *table;
}

// The entry name as the table holds it: a C name, without the leading underscore that some
// stored names carry.
std::string ConverterEntryName(const LString& name) {
  std::string text = name.c_str();
  if (!text.empty() && text[0] == '_') text.erase(0, 1);
  return text;
}

// Whether a world's ConverterModule names the model library itself: "ksmproc", ignoring case,
// with or without ".dll", and without any path.
void CheckConverterModule(const LString& module) {
  LString name = to_lower(module);
  if (name.length() > 4 && name.substr(name.length() - 4) == ".dll") name = name.substr(0, name.length() - 4);
  if (name == "ksmproc") return;
  ThrowXmsg("World: the period converter module \"" + module + "\" is not the model library");
}

template <class Converter>
Converter FindConverter(const std::map<std::string, Converter>& table, const LString& module, const LString& entry) {
  CheckConverterModule(module);
  const auto found = table.find(ConverterEntryName(entry));
  const Converter fcn = found == table.end() ? nullptr : found->second;
  KS_REQUIRE(fcn != NULL);
  return fcn;
}

// The logical names of the lite kinds and of the music kinds.
const char* const kLiteKinds[] = {"DiveVO", "RiraDI", "ZuzuRU", nullptr};
const char* const kMusicKinds[] = {"tcxSI", "tcxCI", "tcxOI", "tcxDiveVO", "tcxRiraDI", "tcxZuzuRU", nullptr};

constexpr DWORD kStorylineFlag = 0x1;
constexpr DWORD kIntroTreeFlag = 0x2;
constexpr DWORD kAutocalcForecastFlag = 0x4;
constexpr DWORD kTotalSHVFlag = 0x8;
constexpr DWORD kTunecartNov2012Flag = 0x10;
constexpr DWORD kRestrictDemandFlag = 0x20;
constexpr DWORD kAccumulatedEfficiencyFlag = 0x40;
constexpr DWORD kAccumulatedQualSysFlag = 0x80;
constexpr DWORD kTakeoverRetainedEarningsFlag = 0x100;

}  // namespace

PeriodConverterRegistration::PeriodConverterRegistration(const char* entryName, PeriodToTextConverter converter) {
  PeriodConverters().toText[ConverterEntryName(entryName)] = converter;
}

PeriodConverterRegistration::PeriodConverterRegistration(const char* entryName, TextToPeriodConverter converter) {
  PeriodConverters().toPeriod[ConverterEntryName(entryName)] = converter;
}

LString World::Period2String(const WORD& period) const {
  if (period2String == nullptr)
    period2String = FindConverter(PeriodConverters().toText, ConverterModule(), Period2StringConverter());
  return period2String(period);
}

WORD World::String2Period(const LString& text) const {
  if (string2Period == nullptr)
    string2Period = FindConverter(PeriodConverters().toPeriod, ConverterModule(), String2PeriodConverter());
  return string2Period(text);
}

// World: periods and calendar

WORD World::GamePeriod() const { return static_cast<WORD>(NextPeriod() - 1); }

double World::HoursPerYear() const {
  const std::int32_t hours = std::int32_t{HoursPerDay()} * DaysPerWeek() * WeeksPerYear();
  return hours;
}

WORD World::StartPeriod() const {
  WorldPeriodPeriodCursor cursor;
  cursor.ToFirst();
  KS_REQUIRE(cursor.Valid());
  return static_cast<WORD>(std::as_const(cursor)->Period());
}

LString World::PeriodText(const WORD& period) {
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Valid());
  return std::as_const(world)->Period2String(period);
}

WORD World::PeriodNumber(const LString& text) {
  WorldObjectCursor world;
  world.ToFirst();
  KS_REQUIRE(world.Valid());
  return std::as_const(world)->String2Period(text);
}

LString World::GamePeriodString() const { return PeriodText(GamePeriod()); }

bool World::UseNewBetaLeveredAndNewDERatioCalc() const {
  return DebtEquityRiskYIntercept() > 0 && DebtEquityRiskThreshold() > DebtEquityRiskYIntercept();
}

// World: scenario kind and flags

DWORD World::ScenarioKind() {
  WorldObjectCursor cursor;
  cursor.ToFirst();
  KS_REQUIRE(cursor.Items() == 1 && cursor.Valid());
  return std::as_const(cursor)->ScenarioProdType();
}

DWORD World::ProductType() { return GetProductType(ScenarioKind()); }

bool World::KindFlag(DWORD mask, const char* const* kinds) const {
  const LString logical = LogicalName(ScenarioKind());
  for (; *kinds != nullptr; ++kinds)
    if (logical.compare(*kinds) == 0) return (static_cast<DWORD>(ScenarioFlags()) & mask) != 0;
  return false;
}

void World::SetFlag(DWORD mask, bool on) {
  const DWORD flags = static_cast<DWORD>(ScenarioFlags());
  ScenarioFlags(static_cast<LONG>(on ? flags | mask : flags & ~mask));
}

bool World::GLIntroStoryline_2012() const { return KindFlag(kStorylineFlag, kLiteKinds); }
bool World::GLIntroTree_2012() const { return KindFlag(kIntroTreeFlag, kLiteKinds); }
bool World::GLIntroAutocalcForecastSales() const { return KindFlag(kAutocalcForecastFlag, kLiteKinds); }
bool World::TunecartNov2012() const { return KindFlag(kTunecartNov2012Flag, kMusicKinds); }
bool World::TotalSHVDataCalced() const { return (ScenarioFlags() & kTotalSHVFlag) != 0; }
bool World::RestrictMarketDemandByNumProducts() const { return (ScenarioFlags() & kRestrictDemandFlag) != 0; }
bool World::GLIntroNewPlantAccumulatedEfficiency() const {
  return (ScenarioFlags() & kAccumulatedEfficiencyFlag) != 0;
}
bool World::GLIntroNewPlantAccumulatedQualSys() const { return (ScenarioFlags() & kAccumulatedQualSysFlag) != 0; }
bool World::GLATakeoverIncreaseInValueRetainedEarningsFixed() const {
  return (ScenarioFlags() & kTakeoverRetainedEarningsFlag) != 0;
}
void World::TunecartNov2012(bool on) { SetFlag(kTunecartNov2012Flag, on); }
void World::RestrictMarketDemandByNumProducts(bool on) { SetFlag(kRestrictDemandFlag, on); }

// World: lookups

WorldPeriodWorldCursor World::WorldPeriods() const {
  WorldPeriodWorldCursor cursor;
  cursor.Restrict(WorldPeriodWorldKey(ObjectId()));
  return cursor;
}

IndustryWorldCursor World::Industries() const {
  IndustryWorldCursor cursor;
  cursor.Restrict(IndustryWorldKey(ObjectId()));
  return cursor;
}

// WorldPeriod

WorldObjectCursor WorldPeriod::World() const {
  KS_REQUIRE(::Valid(World_OID()));
  WorldObjectCursor cursor;
  cursor.Restrict(WorldObjectKey(World_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

void WorldPeriod::World(const WorldObjectCursor& w) {
  KS_REQUIRE(w.Valid());
  World_OID(w->ObjectId());
}

// Shopping

LString Shopping::SegmentName() const {
  return SegmentPeriodObjectCursor(SegmentPeriodObjectKey(SegmentPeriod_OID()))->Name();
}

LString Shopping::ChannelName() const {
  return ChannelPeriodObjectCursor(ChannelPeriodObjectKey(ChannelPeriod_OID()))->Name();
}

namespace {

void RegisterWorldMethods(Database& db) {
  EntityMethods<World>(db)
      .Add("GamePeriod", &World::GamePeriod)
      .Add("HoursPerYear", &World::HoursPerYear)
      .Add("StartPeriod", &World::StartPeriod)
      .Add("GamePeriodString", &World::GamePeriodString)
      .Add("MaxDebtToOwningCoIntPc", &World::MaxDebtToOwningCoIntPc)
      .Add("GLIntroStoryline_2012", &World::GLIntroStoryline_2012)
      .Add("GLIntroTree_2012", &World::GLIntroTree_2012)
      .Add("GLIntroAutocalcForecastSales", &World::GLIntroAutocalcForecastSales)
      .Add("UseNewBetaLeveredAndNewDERatioCalc", &World::UseNewBetaLeveredAndNewDERatioCalc)
      .Add("TotalSHVDataCalced", &World::TotalSHVDataCalced)
      .Add("RestrictMarketDemandByNumProducts",
           static_cast<bool (World::*)() const>(&World::RestrictMarketDemandByNumProducts))
      .Add("GLIntroNewPlantAccumulatedEfficiency", &World::GLIntroNewPlantAccumulatedEfficiency)
      .Add("GLIntroNewPlantAccumulatedQualSys", &World::GLIntroNewPlantAccumulatedQualSys)
      .Add("GLATakeoverIncreaseInValueRetainedEarningsFixed", &World::GLATakeoverIncreaseInValueRetainedEarningsFixed);
  EntityMethods<Shopping>(db).Add("SegmentName", &Shopping::SegmentName).Add("ChannelName", &Shopping::ChannelName);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterWorldMethods)
