#include "logic/service_capacity.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "logic/logicdoc.h"
#include "model/capacity.h"
#include "model/firm.h"
#include "model/industry.h"
#include "model/product.h"
#include "model/product_segment.h"
#include "model/segment.h"
#include "model/service.h"
#include "modproc/model_functions.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\logic\\capacity"

namespace {

RegisterLogic g_capacityCalcsQRP("CapacityCalcsQRP", "OID_Firm", &CreateFirmCalcs<CapacityCalcsQRP>);
RegisterLogic g_newCapacityCalcsQRP("NewCapacityCalcsQRP", "OID_Firm", &CreateFirmCalcs<NewCapacityCalcsQRP>);

constexpr const char* kServiceCapacityName = "CapacityCalcsQRP";
// The hours of thirteen weeks.
constexpr double kHoursPerQuarter = 2184;
// Stored profile and exceedence texts keep at most this many characters.
constexpr unsigned int kProfileTextLength = 2000;

LString CutProfileText(const LString& text) {
  return text.length() > kProfileTextLength ? text.substr(0, kProfileTextLength) : text;
}

LString DayProfileText(const std::vector<double>& values) {
  LString text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i != 0) text += ",";
    text += Real2Str(values[i]);
  }
  return text;
}

// The averages of a usage profile, one per day period of the industry.
std::vector<double> UsageAverages(LogicDoc* doc, OID_UsageProfile profile, std::int32_t dayPeriods,
                                  const char* check) {
  auto cursor = doc->UsageProfileCursor(profile);
  cursor.ToFirst();
  if (cursor->NumberOfDayPeriods() != dayPeriods)
    ThrowXmsg(LString(kServiceCapacityName) + ": a usage profile's day periods differ from the industry's (" + check +
              ")");
  std::vector<double> averages = StringToFloatList(cursor->DayPeriodAverages());
  if (averages.size() < static_cast<size_t>(dayPeriods))
    ThrowXmsg(LString(kServiceCapacityName) + ": a usage profile holds fewer averages than the industry's day periods");
  return averages;
}

struct SegmentProfiles {
  OID_Segment segment;
  std::vector<double> weekday;
  std::vector<double> weekend;
};

}  // namespace

LString PairListText(const std::vector<double>& first, const std::vector<double>& second) {
  if (first.size() != second.size())
    ThrowXmsg("PairListText: the two lists differ in length (flist1.Count() == flist2.Count())");
  LString text;
  for (size_t i = 0; i < first.size(); ++i) {
    if (i != 0) text += ",";
    text += Real2Str(first[i]) + "," + Real2Str(second[i]);
  }
  return text;
}

double LeasedChunks(double shortfall, double chunkSize) {
  if (!(shortfall > 0)) return 0;
  if (!(chunkSize > 0)) ThrowXmsg(LString(kServiceCapacityName) + ": a capacity's SCU chunk size must be above 0");
  const double chunks = (shortfall - std::fmod(shortfall, chunkSize)) / chunkSize + 1;
  return chunkSize * Trunc32Field(chunks, kServiceCapacityName, "the SCU to lease");
}

NewCapacityCalcsQRP::NewCapacityCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : NewCapacityCalcs(doc, "NewCapacityCalcsQRP", paramTypes, oids) {}

bool NewCapacityCalcsQRP::Recalc() {
  std::vector<std::pair<OID_Capacity, std::int64_t>> totals;
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  for (auto cursor = doc->FirmCapacitiesCursor(firm); cursor.Valid(); cursor++) {
    const FirmCapacity& capacity = *std::as_const(cursor);
    const OID_Capacity capacityId(capacity.Capacity_OID());
    auto previous = previousDoc.FirmCapacityCursor(firm, capacityId);
    previous.ToFirst();
    const std::int64_t total =
        std::int64_t{previous->TotalSCU()} + capacity.SCUToAdd() - std::int64_t{capacity.SCUToSubtract()};
    // A removal beyond what the firm holds would wrap round in the unsigned total.
    if (total < 0 || total > 0x7FFFFFFF)
      ThrowXmsg("NewCapacityCalcsQRP: more capacity is removed than the firm holds");
    totals.emplace_back(capacityId, total);
  }
  for (const auto& [capacityId, total] : totals) {
    auto cursor = doc->FirmCapacityCursor(firm, capacityId);
    cursor.ToFirst();
    cursor().TotalSCU(static_cast<DWORD>(total));
    cursor.Update();
  }
  return true;
}

CapacityCalcsQRP::CapacityCalcsQRP(LogicDoc* doc, const StringList& paramTypes, const OIDList& oids)
    : CapacityCalcs(doc, "CapacityCalcsQRP", paramTypes, oids) {}

void CapacityCalcsQRP::Init() {
  CapacityCalcs::Init();
  Depend("slotProductionVolume", firm);
  Depend("slotMaintenance", firm);
  Depend("slotNewCapacity", firm);
  Depend("slotQuality", firm);
}

bool CapacityCalcsQRP::Recalc() {
  auto industryCursor = doc->IndustryCursor();
  industryCursor.ToFirst();
  const std::int32_t dayPeriods = industryCursor->NumberOfDayPeriods();
  if (dayPeriods < 0) ThrowXmsg("CapacityCalcsQRP: the industry's number of day periods is negative");
  {
    auto world = doc->WorldCursor();
    world.ToFirst();
  }
  std::vector<SegmentProfiles> segments;
  for (auto cursor = doc->SegmentPeriodsCursor(); cursor.Valid(); cursor++) {
    const SegmentPeriod& segment = *std::as_const(cursor);
    segments.push_back({OID_Segment(segment.Segment_OID()),
                        UsageAverages(doc, OID_UsageProfile(segment.WeekdayProfile_OID()), dayPeriods,
                                      "weekdayUsageProfile->NumberOfDayPeriods() == indInfo->NumberOfDayPeriods()"),
                        UsageAverages(doc, OID_UsageProfile(segment.WeekendProfile_OID()), dayPeriods,
                                      "weekendUsageProfile->NumberOfDayPeriods() == indInfo->NumberOfDayPeriods()")});
  }
  std::vector<ProductPeriod> products;
  std::vector<OID_Product> allProducts;
  for (auto cursor = doc->FirmProductsCursor(firm); cursor.Valid(); cursor++) {
    allProducts.push_back(OID_Product(std::as_const(cursor)->Product_OID()));
    if (!std::as_const(cursor)->IsDeleted()) products.push_back(*std::as_const(cursor));
  }
  const OID_Capacity routers = GetCapacityOID("Routers");
  const OID_Capacity backbone = GetCapacityOID("BackBone");
  const OID_Capacity servers = GetCapacityOID("Servers");

  double availability = 1;
  std::vector<OID_Capacity> capacities;
  for (auto cursor = doc->CapacityPeriodsCursor(); cursor.Valid(); cursor++)
    capacities.push_back(OID_Capacity(std::as_const(cursor)->Capacity_OID()));
  LogicDoc previousDoc = doc->PreviousPeriodDoc();
  for (const OID_Capacity& c : capacities) {
    auto firmCapacity = doc->FirmCapacityCursor(firm, c);
    firmCapacity.ToFirst();
    {
      auto previous = previousDoc.FirmCapacityCursor(firm, c);
      previous.ToFirst();
    }
    auto capacityCursor = doc->CapacityCursor(c);
    capacityCursor.ToFirst();
    const double chunkSize = capacityCursor->SCUChunkSize();

    const double totalSCU = std::as_const(firmCapacity)->TotalSCU();
    const double unusableValue = (1 - std::as_const(firmCapacity)->MaintenanceIndex()) * totalSCU;
    if (!(unusableValue >= 0 && unusableValue <= totalSCU))
      ThrowXmsg("CapacityCalcsQRP: a capacity's maintenance index must lie between 0 and 1");
    const DWORD unusable = static_cast<DWORD>(unusableValue);
    firmCapacity().UnusableSCU(unusable);
    firmCapacity.Update();
    const double usable = totalSCU - unusable;

    // The day profiles are rebuilt from nothing, one number per day period of the industry.
    const std::vector<double> storedWeekday = StringToFloatList(std::as_const(firmCapacity)->WeekdayDayPeriodProfile());
    const std::vector<double> storedWeekend = StringToFloatList(std::as_const(firmCapacity)->WeekendDayPeriodProfile());
    if (storedWeekday.size() != storedWeekend.size())
      ThrowXmsg("CapacityCalcsQRP: the weekday and weekend profiles differ in length "
                "(weekdayList.Count() == weekendList.Count())");
    std::vector<double> weekday(dayPeriods, 0.0), weekend(dayPeriods, 0.0);
    double total = 0;
    for (const SegmentProfiles& segment : segments) {
      for (const ProductPeriod& product : products) {
        auto package = doc->PackageCursor(OID_Package(product.Package_OID()));
        package.ToFirst();
        auto productSegment = doc->ProductSegmentCursor(OID_Product(product.Product_OID()), segment.segment);
        productSegment.ToFirst();
        auto need = doc->ProdSegmentCapacityCursor(static_cast<OID_ProductSegment>(productSegment), c);
        need.ToFirst();
        const double requirement =
            static_cast<double>(std::as_const(package)->CapacityRequirement(c)) * productSegment->UnitSales();
        need().CapacityRequirement(FiniteField(requirement, kServiceCapacityName, "CapacityRequirement"));
        need.Update();
        total += requirement;
        for (std::int32_t i = 0; i < dayPeriods; ++i) {
          weekday[i] += segment.weekday[i] * requirement;
          weekend[i] += segment.weekend[i] * requirement;
        }
      }
    }

    std::vector<double> weekdayIndices, weekdayExcess, weekendIndices, weekendExcess;
    double peak = -usable;
    double leased = 0;
    if (c == routers) {
      double hours = 0;
      for (std::int32_t i = 0; i < dayPeriods; ++i) {
        if (weekday[i] - usable > peak) peak = weekday[i] - usable;
        if (weekend[i] - usable > peak) peak = weekend[i] - usable;
        double excess = 0;
        if (!(usable >= weekday[i])) {
          excess = weekday[i] - usable;
          hours += excess * 24 / dayPeriods * 5;
        }
        weekdayIndices.push_back(i);
        weekdayExcess.push_back(excess);
        excess = 0;
        if (!(usable >= weekend[i])) {
          excess = weekend[i] - usable;
          hours += excess * 24 / dayPeriods * 2;
        }
        weekendIndices.push_back(i);
        weekendExcess.push_back(excess);
      }
      if (usable > 0) {
        availability = 1 - hours / (usable * 7 * 24 / dayPeriods);
        if (!(availability > 0)) availability = 0;
      } else {
        availability = 0;
      }
    } else if (c == backbone) {
      leased = usable >= total ? 0.0 : LeasedChunks(total - usable, chunkSize);
      peak = total - usable;
    } else if (c == servers) {
      for (std::int32_t i = 0; i < dayPeriods; ++i) {
        if (weekday[i] - usable > peak) peak = weekday[i] - usable;
        if (weekend[i] - usable > peak) peak = weekend[i] - usable;
      }
      leased = LeasedChunks(peak, chunkSize);
    }

    FirmCapacity& out = firmCapacity();
    out.WeekdayDayPeriodProfile(CutProfileText(DayProfileText(weekday)));
    out.WeekendDayPeriodProfile(CutProfileText(DayProfileText(weekend)));
    out.AverageCapacityUsage(FiniteField(total / kHoursPerQuarter, kServiceCapacityName, "AverageCapacityUsage"));
    out.PeakCapacityUsage(FiniteField(usable + peak, kServiceCapacityName, "PeakCapacityUsage"));
    out.WeekdayExceedences(CutProfileText(PairListText(weekdayIndices, weekdayExcess)));
    out.WeekendExceedences(CutProfileText(PairListText(weekendIndices, weekendExcess)));
    out.LeasedSCU(FiniteField(leased, kServiceCapacityName, "LeasedSCU"));
    firmCapacity.Update();
  }
  FiniteField(availability, kServiceCapacityName, "DeliveryIndex");

  double leaseCost = 0;
  for (auto cursor = doc->FirmCapacitiesCursor(firm); cursor.Valid(); cursor++) {
    auto capacityCursor = doc->CapacityCursor(OID_Capacity(std::as_const(cursor)->Capacity_OID()));
    capacityCursor.ToFirst();
    leaseCost += std::as_const(cursor)->LeasedSCU() * capacityCursor->LeaseCostPerSCU();
  }
  double externalDefectRate = 0;
  {
    auto cur = CurrentFirmPeriod();
    cur().CapacityLeaseCost(FiniteField(leaseCost, kServiceCapacityName, "CapacityLeaseCost"));
    cur.Update();
    externalDefectRate = cur->ExternalDefectRate();
  }
  for (const OID_Product& product : allProducts) {
    auto write = doc->ProductPeriodCursor(product);
    write.ToFirst();
    write().DeliveryIndex(availability);
    write.Update();
  }
  for (const OID_Product& product : allProducts) {
    std::vector<OID_Segment> productSegments;
    for (auto cursor = doc->ProductSegmentsCursor(product); cursor.Valid(); cursor++)
      productSegments.push_back(OID_Segment(std::as_const(cursor)->Segment_OID()));
    for (const OID_Segment& segment : productSegments) {
      double rate = 0;
      {
        auto segmentPeriod = doc->SegmentPeriodCursor(segment);
        segmentPeriod.ToFirst();
        rate = segmentPeriod->BaseComplaintRate();
      }
      auto write = doc->ProductSegmentCursor(product, segment);
      write.ToFirst();
      const double sales = std::as_const(write)->UnitSales();
      const double overload = rate * (sales * (1 - availability));
      const double downtime = rate * (sales * externalDefectRate);
      write().OverloadComplaints(Trunc32Field(overload, kServiceCapacityName, "OverloadComplaints"));
      write().DowntimeComplaints(Trunc32Field(downtime, kServiceCapacityName, "DowntimeComplaints"));
      write.Update();
    }
  }
  return true;
}
