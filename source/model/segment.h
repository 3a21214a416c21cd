// The market segments: `Segment` (one SEGMENT row: the segment's window of periods, its ideal
// point's radius and its demand settings) and `SegmentPeriod` (one SEGPER row per segment and
// period: its ideal point and weights, its shopping split, and the demand estimates).
//
// Availability follows the segment's StartPeriod and EndPeriod (0: open) and the world's
// offline decision period. Fatal checks report the source "source\model\segment". Rows and
// cursors belong to the thread whose model database they read.
#pragma once

#include <memory>

#include "collect/containers/number_lists.h"
#include "collect/containers/string_list.h"
#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"

class VariantList;
class TaggedValueList;
class TaggedValue;
class DecisionTemplate;
class Agency;
template <class Record>
class BlobObjectCursor;
using TaggedValueObjectCursor = BlobObjectCursor<TaggedValue>;
using DecisionTemplateObjectCursor = BlobObjectCursor<DecisionTemplate>;
using AgencyObjectCursor = BlobObjectCursor<Agency>;

class Segment : public SegmentData {
 public:
  IndustryObjectCursor Industry() const;

  // Whether the segment is available in the period, and new in it (its first period).
  static void GetAvailability(bool& available, bool& isNew, const OID_Segment& segment, const short& period);
  static bool IsAvailable(const OID_Segment& segment, const short& period);
  static bool IsNew(const OID_Segment& segment, const short& period);
};

class SegmentPeriod : public SegmentPeriodData {
 public:
  // The caches of the option lists decoded from this object's blob fields, made on the first
  // request. Assigning another record to the object (a cursor moving on) or destroying it drops
  // them; a copy starts without. A cursor already handed out keeps its list.
  struct CacheData;

  SegmentPeriod();
  SegmentPeriod(const SegmentPeriod& other);
  SegmentPeriod& operator=(const SegmentPeriod& other);
  ~SegmentPeriod() override;
  void Clone(const ::Cloner& i) override;

  // The segment (fatal "::Valid(Segment_OID())", "cursor.Items() == 1") and its name.
  SegmentObjectCursor Segment() const;
  LString Name() const;

  bool IsAvailable() const;
  bool IsAvailableNextPeriod() const;
  bool IsNew() const;
  bool IsNewNextPeriod() const;

  // One value per SEGPOINT row (attribute order) or SHOPPING row (channel order); a setter
  // needs exactly as many values as there are rows (fatal "!cursor.Valid() && a.Count() == j").
  FloatList CurrentPointAttrValues() const;
  FloatList FuturePointAttrValues() const;
  FloatList Importances() const;
  FloatList ShoppingPercentages() const;
  void SetCurrentPointAttrValues(const FloatList& a);
  void SetFuturePointAttrValues(const FloatList& a);
  void SetImportances(const FloatList& a);
  void SetShoppingPercentages(const FloatList& a);

  // The ideal point: the first two attributes.
  double CurrentStyleDesign() const { return CurrentPointAttrValues()[0]; }
  double CurrentTechnicalSpec() const { return CurrentPointAttrValues()[1]; }

  double UnitSales() const;
  double NumProductsSelling() const;
  double EstNewProductUnitSales() const;
  double EstimatedPotentialDemandUnits() const;

  // The part of the segment the firm period's distribution reaches (0 without a row; fatal
  // "cursor.Items() <= 1").
  double PcfSegFirmDistReached(const OID_FirmPeriod& firmPeriod) const;
  SegmentProjectSegPeriodCursor SegmentProjects() const;

  // The option lists, each decoded once per object and cached under its name: the agencies a
  // product decision can name, the advertising and sales-promotion decision templates.
  AgencyObjectCursor AgencyValues() const;
  DecisionTemplateObjectCursor MediaAdvtgDecnTemplatesValues() const;
  DecisionTemplateObjectCursor SalesPromotionDecnTemplValues() const;
  // The sales-promotion sub-categories for the buyer age in params[0] (0 when there is none):
  // `Xmsg` "MediaHabit::SalesPromotionSubCatsValues: Error - <age> is out of range" outside
  // LowSalesPromotionSubCats..HighSalesPromotionSubCats, and the loader's error for an age
  // in between without a list of its own.
  TaggedValueObjectCursor SalesPromotionSubCatsValues(const VariantList& params) const;
  DWORD LowSalesPromotionSubCats() const;
  DWORD HighSalesPromotionSubCats() const;
  // The stored list for an age (`Xmsg` "GetSalesPromotionSubCats: Error - unable to get list
  // for age <age>").
  static TaggedValueList GetSalesPromotionSubCats(const SegmentPeriod& segmentPeriod, DWORD age);

 private:
  CacheData& Caches() const;
  mutable std::unique_ptr<CacheData> cacheData;
};

// The share of a segment that a firm's distribution reaches in a period (one SEGDISTR row).
class SegmentDistribution : public SegmentDistributionData {};

// What developing a project for a segment costs in a period (one SEGPROJ row), with the name
// stubs of the projects the period calculation creates for it.
class SegmentProject : public SegmentProjectData {
 public:
  SegmentPeriodObjectCursor SegmentPeriod() const;  // fatal "cursor.Items() == 1"
  // The comma-separated fields of ProjectNameStubs, blanks kept.
  StringList ProjectNameStubList() const;
  // One of them at random (fatal "index >= 0 && size_t(index) < stubs.Count()" without any).
  LString RandomProjectNameStub() const;
};
