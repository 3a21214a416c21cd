#include "model/segment.h"

#include <algorithm>
#include <utility>

#include "model/entity_methods.h"
#include "model/row_values.h"
#include "standard/check.h"
#include "standard/random.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\model\\segment"

namespace {

// The rows of a segment period's per-row list, in the order of their index.
template <class Cursor, class Key>
Cursor SegmentPeriodRows(const OID_SegmentPeriod& segmentPeriod) {
  Cursor cursor;
  cursor.Restrict(Key(segmentPeriod));
  return cursor;
}

template <class Cursor, class Key, class Field>
FloatList ReadSegmentPeriodList(const SegmentPeriod& row, Field field) {
  KS_REQUIRE(::Valid(row.ObjectId()));
  FloatList values;
  for (Cursor cursor = SegmentPeriodRows<Cursor, Key>(row.ObjectId()); cursor.Valid(); cursor++)
    values.Add(field(*std::as_const(cursor)));
  return values;
}

template <class Cursor, class Key, class Setter>
void WriteSegmentPeriodList(const SegmentPeriod& row, const FloatList& a, Setter setter) {
  KS_REQUIRE(::Valid(row.ObjectId()));
  Cursor cursor = SegmentPeriodRows<Cursor, Key>(row.ObjectId());
  const DWORD j = WriteRowValues(cursor, a, setter);
  KS_ENSURE(!cursor.Valid() && a.Count() == j);
}

}  // namespace

// Segment

IndustryObjectCursor Segment::Industry() const {
  IndustryObjectCursor cursor;
  cursor.Restrict(IndustryObjectKey(Industry_OID()));
  return cursor;
}

void Segment::GetAvailability(bool& available, bool& isNew, const OID_Segment& segmentId, const short& period) {
  SegmentObjectCursor found;
  found.SetTo(segmentId);
  const SegmentObjectCursor& segment = found;
  KS_REQUIRE(segment.Valid());
  const short start = segment->StartPeriod();
  const short end = segment->EndPeriod();
  KS_REQUIRE(segment->StartPeriod() <= segment->EndPeriod() || segment->EndPeriod() == 0);
  WorldObjectCursor world;
  KS_REQUIRE(world.Items() == 1);
  world.ToFirst();
  const short offline = std::as_const(world)->OfflineDecisionPeriod();
  available = (start == 0 || period >= start) && (end == 0 || period <= end);
  if (offline > 0 && offline < period) {
    bool availableOffline = false;
    bool newOffline = false;
    GetAvailability(availableOffline, newOffline, segmentId, offline);
    available = available && availableOffline;
  }
  isNew = available && start > 0 && start == period;
}

bool Segment::IsAvailable(const OID_Segment& segment, const short& period) {
  bool available = false;
  bool isNew = false;
  GetAvailability(available, isNew, segment, period);
  return available;
}

bool Segment::IsNew(const OID_Segment& segment, const short& period) {
  bool available = false;
  bool isNew = false;
  GetAvailability(available, isNew, segment, period);
  return isNew;
}

// SegmentPeriod

SegmentObjectCursor SegmentPeriod::Segment() const {
  KS_REQUIRE(::Valid(Segment_OID()));
  SegmentObjectCursor cursor;
  cursor.Restrict(SegmentObjectKey(Segment_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

LString SegmentPeriod::Name() const { return Segment()->SegmentName(); }

bool SegmentPeriod::IsAvailable() const { return ::Segment::IsAvailable(Segment_OID(), Period()); }
bool SegmentPeriod::IsAvailableNextPeriod() const {
  return ::Segment::IsAvailable(Segment_OID(), static_cast<short>(Period() + 1));
}
bool SegmentPeriod::IsNew() const { return ::Segment::IsNew(Segment_OID(), Period()); }
bool SegmentPeriod::IsNewNextPeriod() const { return ::Segment::IsNew(Segment_OID(), static_cast<short>(Period() + 1)); }

FloatList SegmentPeriod::CurrentPointAttrValues() const {
  return ReadSegmentPeriodList<SegmentPointSegmentAttributeCursor, SegmentPointSegmentAttributeKey>(
      *this, [](const SegmentPoint& row) { return row.CurrentPointAttrValue(); });
}
FloatList SegmentPeriod::FuturePointAttrValues() const {
  return ReadSegmentPeriodList<SegmentPointSegmentAttributeCursor, SegmentPointSegmentAttributeKey>(
      *this, [](const SegmentPoint& row) { return row.FuturePointAttrValue(); });
}
FloatList SegmentPeriod::Importances() const {
  return ReadSegmentPeriodList<SegmentPointSegmentAttributeCursor, SegmentPointSegmentAttributeKey>(
      *this, [](const SegmentPoint& row) { return row.Importance(); });
}
FloatList SegmentPeriod::ShoppingPercentages() const {
  return ReadSegmentPeriodList<ShoppingSegmentChannelCursor, ShoppingSegmentChannelKey>(
      *this, [](const Shopping& row) { return row.PcfSegmentChannelShopping(); });
}

void SegmentPeriod::SetCurrentPointAttrValues(const FloatList& a) {
  WriteSegmentPeriodList<SegmentPointSegmentAttributeCursor, SegmentPointSegmentAttributeKey>(
      *this, a, [](SegmentPoint& row, double value) { row.CurrentPointAttrValue(value); });
}
void SegmentPeriod::SetFuturePointAttrValues(const FloatList& a) {
  WriteSegmentPeriodList<SegmentPointSegmentAttributeCursor, SegmentPointSegmentAttributeKey>(
      *this, a, [](SegmentPoint& row, double value) { row.FuturePointAttrValue(value); });
}
void SegmentPeriod::SetImportances(const FloatList& a) {
  WriteSegmentPeriodList<SegmentPointSegmentAttributeCursor, SegmentPointSegmentAttributeKey>(
      *this, a, [](SegmentPoint& row, double value) { row.Importance(value); });
}
void SegmentPeriod::SetShoppingPercentages(const FloatList& a) {
  WriteSegmentPeriodList<ShoppingSegmentChannelCursor, ShoppingSegmentChannelKey>(
      *this, a, [](Shopping& row, double value) { row.PcfSegmentChannelShopping(value); });
}

double SegmentPeriod::UnitSales() const {
  ProductSegmentSegmentCursor cursor;
  cursor.Restrict(ProductSegmentSegmentKey(Segment_OID(), Period()));
  double sum = 0;
  for (; cursor.Valid(); cursor++) sum += std::as_const(cursor)->UnitSales();
  return sum;
}

double SegmentPeriod::NumProductsSelling() const {
  ProductSegmentSegmentCursor cursor;
  cursor.Restrict(ProductSegmentSegmentKey(Segment_OID(), Period()));
  double count = 0;
  for (; cursor.Valid(); cursor++)
    if (std::as_const(cursor)->UnitSales() > 0) ++count;
  return count;
}

double SegmentPeriod::EstNewProductUnitSales() const {
  const double selling = NumProductsSelling();
  if (selling > 0) return UnitSales() * 0.5 / selling;
  const SegmentObjectCursor segment{SegmentObjectKey(Segment_OID())};
  if (segment->EstAvgProductUnitSales() > 0) return segment->EstAvgProductUnitSales() * 0.5;
  if (segment->PotentialDemand() > 0) return segment->PotentialDemand() * 0.1;
  return 0;
}

double SegmentPeriod::EstimatedPotentialDemandUnits() const {
  const ::Segment seg = *Segment();
  const double base = SizeFactor() * seg.PotentialDemand();
  double result = Demand() * (SegmentGrowthRate() + 1.0 + 0.05);
  if (NumProductsSelling() == 0) result = base;
  if (seg.MaxDemand() > 0) result = std::min(result, seg.MaxDemand());
  return result;
}

double SegmentPeriod::PcfSegFirmDistReached(const OID_FirmPeriod& firmPeriod) const {
  KS_REQUIRE(::Valid(ObjectId()));
  SegmentDistributionFirmSegmentCursor cursor;
  cursor.Restrict(SegmentDistributionFirmSegmentKey(firmPeriod, ObjectId()));
  KS_REQUIRE(cursor.Items() <= 1);
  return cursor.Items() == 1 ? std::as_const(cursor)->PcfSegFirmDistReached() : 0;
}

SegmentProjectSegPeriodCursor SegmentPeriod::SegmentProjects() const {
  SegmentProjectSegPeriodCursor cursor;
  cursor.Restrict(SegmentProjectSegPeriodKey(ObjectId()));
  return cursor;
}

// SegmentProject

SegmentPeriodObjectCursor SegmentProject::SegmentPeriod() const {
  SegmentPeriodObjectCursor cursor;
  cursor.Restrict(SegmentPeriodObjectKey(SegmentPeriod_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

StringList SegmentProject::ProjectNameStubList() const {
  StringList stubs;
  LString rest = ProjectNameStubs();
  while (rest.length() > 0) stubs.Append(GetField(rest, ','));
  return stubs;
}

LString SegmentProject::RandomProjectNameStub() const {
  const StringList stubs = ProjectNameStubList();
  const long index = Random(static_cast<long>(stubs.Count()));
  KS_REQUIRE(index >= 0 && size_t(index) < stubs.Count());
  return stubs[static_cast<unsigned int>(index)];
}

namespace {

void RegisterSegmentMethods(Database& db) {
  EntityMethods<SegmentPeriod>(db)
      .Add("Name", &SegmentPeriod::Name)
      .Add("IsAvailable", &SegmentPeriod::IsAvailable)
      .Add("IsAvailableNextPeriod", &SegmentPeriod::IsAvailableNextPeriod)
      .Add("IsNew", &SegmentPeriod::IsNew)
      .Add("IsNewNextPeriod", &SegmentPeriod::IsNewNextPeriod)
      .Add("CurrentStyleDesign", &SegmentPeriod::CurrentStyleDesign)
      .Add("CurrentTechnicalSpec", &SegmentPeriod::CurrentTechnicalSpec)
      .Add("UnitSales", &SegmentPeriod::UnitSales)
      .Add("EstimatedPotentialDemandUnits", &SegmentPeriod::EstimatedPotentialDemandUnits);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterSegmentMethods)
