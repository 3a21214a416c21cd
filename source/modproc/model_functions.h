// The model's helper functions that the model library's parts share, over the calling thread's
// model database.
//
// `GetCapacityOID` and `GetStaffOID` find the one Capacity (Staff) record of the capacity
// (staff) type of that name. Exactly one type of the name and exactly one record of the type
// are invariants of a model database: anything else is a fatal check ("capType.Items() == 1",
// "capacity.Items() == 1"; "staffType.Items() == 1", "staff.Items() == 1").
//
// The list readers read the comma-separated texts that records hold: each splits off one field
// after the other until the text is used up (an empty field reads as 0; a trailing comma adds
// nothing). Numbers read as C's decimal readers do: leading digits, anything after them
// ignored, a 32-bit integer clamped to its range.
#pragma once

#include <vector>

#include "collect/containers/number_lists.h"
#include "gen/model/modeloid.h"

class LString;
class SegmentPeriodData;

OID_Capacity GetCapacityOID(const LString& capacityTypeName);
OID_Staff GetStaffOID(const LString& staffTypeName);

// Whether a design point (one value per attribute of the segment period's period, in the order
// of the period's attribute rows) lies within the segment's circle around its current ideal
// point: the distance to it is at most the segment's InfluenceRadius. A list longer or shorter
// than the period's attributes is an `Xmsg`; a missing segment or ideal-point row is a fatal
// check ("segment.Valid()", "cursor.Valid()").
bool PointInSegment(const SegmentPeriodData& segmentPeriod, const FloatList& values);

// The numbers of a number list, in order.
std::vector<double> StringToFloatList(const LString& text);
// The services of an identifier list; each must be a valid identifier ("::Valid(currentOID)").
std::vector<OID_Service> StringToServiceOIDList(const LString& text);

// The details of a segment-service event: a segment, a service type and three numbers (the
// first is the desired utility). Fatal "::Valid(segOID)", "::Valid(typeOID)" when the first two
// fields name no record.
struct SegmentServiceDetails {
  OID_Segment segment;
  OID_ServiceType serviceType;
  double values[3];
};
SegmentServiceDetails ParseSegmentServiceDetails(const LString& text);
