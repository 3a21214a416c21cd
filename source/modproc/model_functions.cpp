#include "modproc/model_functions.h"

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\modproc\\model_functions"

OID_Capacity GetCapacityOID(const LString& capacityTypeName) {
  CapacityTypeNameCursor capType;
  capType.Restrict(CapacityTypeNameKey(capacityTypeName));
  KS_REQUIRE(capType.Items() == 1);
  CapacityCapacityTypeCursor capacity;
  capacity.Restrict(CapacityCapacityTypeKey(capType->ObjectId()));
  KS_REQUIRE(capacity.Items() == 1);
  return capacity->ObjectId();
}

OID_Staff GetStaffOID(const LString& staffTypeName) {
  StaffTypeNameCursor staffType;
  staffType.Restrict(StaffTypeNameKey(staffTypeName));
  KS_REQUIRE(staffType.Items() == 1);
  StaffStaffTypeCursor staff;
  staff.Restrict(StaffStaffTypeKey(staffType->ObjectId()));
  KS_REQUIRE(staff.Items() == 1);
  return staff->ObjectId();
}

bool PointInSegment(const SegmentPeriodData& segmentPeriod, const FloatList& values) {
  const SegmentObjectCursor segment{SegmentObjectKey(segmentPeriod.Segment_OID())};
  AttributePeriodPeriodCursor attributes;
  attributes.Restrict(AttributePeriodPeriodKey(segmentPeriod.Period()));
  DWORD i = 0;
  double sum = 0;
  for (; attributes.Valid(); attributes++, ++i) {
    if (i >= values.Count()) ThrowXmsg("Too many attributes in list for PointInSegment");
    KS_REQUIRE(segment.Valid());
    const SegmentPointSegmentAttributeCursor cursor{
        SegmentPointSegmentAttributeKey(segmentPeriod.ObjectId(), std::as_const(attributes)->Attrib_OID())};
    KS_REQUIRE(cursor.Valid());
    const double offset = cursor->CurrentPointAttrValue() - values[i];
    sum += offset * offset;
  }
  if (i < values.Count()) ThrowXmsg("Too few attributes in list for PointInSegment");
  KS_REQUIRE(segment.Valid());
  const double distance = sum > 0 ? std::sqrt(sum) : 0.0;
  return segment->InfluenceRadius() >= distance;
}

namespace {

// The comma-separated fields of a text, in order.
std::vector<std::string> CommaFields(const LString& text) {
  std::vector<std::string> fields;
  std::string rest(text.c_str());
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    fields.push_back(rest.substr(0, comma));
    rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
  }
  return fields;
}

// A decimal integer as a 32-bit long reads it: clamped to the 32-bit range.
LONG FieldInteger(const std::string& field) {
  const long value = std::strtol(field.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<LONG>(value);
}

}  // namespace

std::vector<double> StringToFloatList(const LString& text) {
  std::vector<double> numbers;
  for (const std::string& field : CommaFields(text)) numbers.push_back(std::atof(field.c_str()));
  return numbers;
}

std::vector<OID_Service> StringToServiceOIDList(const LString& text) {
  std::vector<OID_Service> services;
  for (const std::string& field : CommaFields(text)) {
    const OID_Service currentOID(FieldInteger(field));
    KS_REQUIRE(::Valid(currentOID));
    services.push_back(currentOID);
  }
  return services;
}

SegmentServiceDetails ParseSegmentServiceDetails(const LString& text) {
  std::vector<std::string> fields = CommaFields(text);
  fields.resize(5);
  SegmentServiceDetails details;
  const OID_Segment segOID(FieldInteger(fields[0]));
  KS_REQUIRE(::Valid(segOID));
  const OID_ServiceType typeOID(FieldInteger(fields[1]));
  KS_REQUIRE(::Valid(typeOID));
  details.segment = segOID;
  details.serviceType = typeOID;
  for (int i = 0; i < 3; ++i) details.values[i] = FieldInteger(fields[2 + i]);
  return details;
}
