// The world of a game and its small companions: `World` (the single WORLD row: calendar,
// financial settings, scenario kind and flags, and the period converters), `WorldPeriod` (one
// row per period, with the range cursor of the reports), `SegmentPoint` and `Shopping`.
//
// Period converters: a world names a pair of converters (period to text and back) and the
// module that holds them. Only the model library's own converters are ever used: the module
// must name the model library ("ksmproc", with or without ".dll", no path) and the entries are
// looked up by name in the library's built-in converter table, filled at start-up by
// `PeriodConverterRegistration` objects. Database data never makes the program load a module
// or call an address it names. A world caches the two entries it found; they stay valid for
// the life of the library, so copies of a world may keep them.
//
// Fatal checks report the source "source\model\world"; the world of a thread's model database
// is read on that thread.
#pragma once

#include <utility>

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "model/model_range_cursor.h"

using PeriodToTextConverter = LString (*)(const WORD& period);
using TextToPeriodConverter = WORD (*)(const LString& text);

// Adds one of the model library's period converters to the built-in table under its C entry
// name (a leading underscore is not part of the name). Made as statics of the converters'
// module, before any world asks.
class PeriodConverterRegistration {
 public:
  PeriodConverterRegistration(const char* entryName, PeriodToTextConverter converter);
  PeriodConverterRegistration(const char* entryName, TextToPeriodConverter converter);
};

class World : public WorldData {
 public:
  // NextPeriod - 1.
  WORD GamePeriod() const;
  // HoursPerDay x DaysPerWeek x WeeksPerYear.
  double HoursPerYear() const;
  // The lowest WorldPeriod period (fatal "cursor.Valid()").
  WORD StartPeriod() const;
  // GamePeriod as text through the first World row's converter (fatal "world.Valid()").
  LString GamePeriodString() const;
  double MaxDebtToOwningCoIntPc() const { return 0.05; }
  bool UseNewBetaLeveredAndNewDERatioCalc() const;

  // Scenario flags; the first three only for the lite kinds, TunecartNov2012 only for the
  // music kinds (the kind of the single World row).
  bool GLIntroStoryline_2012() const;
  bool GLIntroTree_2012() const;
  bool GLIntroAutocalcForecastSales() const;
  bool TotalSHVDataCalced() const;
  bool TunecartNov2012() const;
  bool RestrictMarketDemandByNumProducts() const;
  bool GLIntroNewPlantAccumulatedEfficiency() const;
  bool GLIntroNewPlantAccumulatedQualSys() const;
  bool GLATakeoverIncreaseInValueRetainedEarningsFixed() const;
  void TunecartNov2012(bool on);
  void RestrictMarketDemandByNumProducts(bool on);

  // The ScenarioProdType of the single World row, and its product type code (fatal
  // "cursor.Items() == 1 && cursor.Valid()").
  static DWORD ScenarioKind();
  static DWORD ProductType();

  // The world's period converters (see above). A module that is not the model library's is an
  // `Xmsg`; an entry missing from the table fails the fatal check "fcn != NULL".
  LString Period2String(const WORD& period) const;
  WORD String2Period(const LString& text) const;
  // The same through the first World row, for the entities that show periods as text (fatal
  // "world.Valid()" when there is no World row).
  static LString PeriodText(const WORD& period);
  static WORD PeriodNumber(const LString& text);

  WorldPeriodWorldCursor WorldPeriods() const;
  IndustryWorldCursor Industries() const;

 private:
  bool KindFlag(DWORD mask, const char* const* kinds) const;
  void SetFlag(DWORD mask, bool on);

  mutable PeriodToTextConverter period2String = nullptr;
  mutable TextToPeriodConverter string2Period = nullptr;
};

class WorldPeriod : public WorldPeriodData {
 public:
  // The world's periods within a period range (bounds -1: open).
  class WorldPeriodPeriodRangeCursor;

  // The world of this period (fatal "::Valid(World_OID())", "cursor.Items() == 1").
  WorldObjectCursor World() const;
  // Sets World_OID to the cursor's world (fatal "w.Valid()").
  void World(const WorldObjectCursor& w);
};

class WorldPeriod::WorldPeriodPeriodRangeCursor
    : public ModelRangeCursor<WorldPeriodPeriodCursor, WorldPeriod::WorldPeriodPeriodRangeCursor> {
 public:
  using ModelRangeCursor::ModelRangeCursor;
  WorldPeriodPeriodRangeCursor(const WorldPeriodPeriodRangeCursor& c) : ModelRangeCursor(c) {}
  void operator=(const WorldPeriodPeriodRangeCursor& c) const { ModelRangeCursor::operator=(c); }
  // Set one bound and move to the first period that passes; on a constant cursor without a
  // result, on a changeable one with whether such a period exists.
  using ModelRangeCursor::FromPeriod;
  using ModelRangeCursor::ToPeriod;
  bool FromPeriod(short period) {
    std::as_const(*this).FromPeriod(period);
    return Valid();
  }
  bool ToPeriod(short period) {
    std::as_const(*this).ToPeriod(period);
    return Valid();
  }
};

class SegmentPoint : public SegmentPointData {};

class Shopping : public ShoppingData {
 public:
  // The names of the segment period's segment and of the channel period's channel.
  LString SegmentName() const;
  LString ChannelName() const;
};
