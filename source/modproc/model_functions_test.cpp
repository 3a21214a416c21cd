#include "modproc/model_functions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/model_table_database.h"
#include "support/xmsg_text.h"

using testing_support::ModelTableDatabase;
using testing_support::XmsgText;

namespace {

using testing_support::InsertModelRecord;

OID_CapacityType AddHelperCapacityType(const char* name) {
  return InsertModelRecord<CapacityTypeObjectCursor>([&](CapacityType& type) { type.Name(name); });
}

OID_Capacity AddHelperCapacity(const OID_CapacityType& type) {
  return InsertModelRecord<CapacityObjectCursor>([&](Capacity& capacity) { capacity.CapacityType_OID(type); });
}

OID_Staff AddHelperStaff(const char* typeName) {
  const LONG type = InsertModelRecord<StaffTypeObjectCursor>([&](StaffType& staffType) { staffType.Name(typeName); });
  return InsertModelRecord<StaffObjectCursor>([&](Staff& staff) { staff.StaffType_OID(type); });
}

bool HelperFailsCheck(const std::function<void()>& action, const char* condition) {
  return XmsgText(action).find(condition) != std::string::npos;
}

}  // namespace

TEST(ModelFunctions, CapacityAndStaffAreFoundByTheirTypesName) {
  ModelTableDatabase model("ksfaketable");
  ASSERT_TRUE(model.Created());
  const OID_Capacity routers = AddHelperCapacity(AddHelperCapacityType("Routers"));
  const OID_Capacity servers = AddHelperCapacity(AddHelperCapacityType("Servers"));
  const OID_Staff helpDesk = AddHelperStaff("Help Desk");
  EXPECT_EQ(GetCapacityOID("Routers"), routers);
  EXPECT_EQ(GetCapacityOID("Servers"), servers);
  EXPECT_EQ(GetStaffOID("Help Desk"), helpDesk);

  // Exactly one type of the name (names compare with case) and exactly one record of the type.
  EXPECT_TRUE(HelperFailsCheck([] { GetCapacityOID("routers"); }, "capType.Items() == 1"));
  EXPECT_TRUE(HelperFailsCheck([] { GetStaffOID("Network"); }, "staffType.Items() == 1"));
  const OID_CapacityType backBone = AddHelperCapacityType("BackBone");
  EXPECT_TRUE(HelperFailsCheck([] { GetCapacityOID("BackBone"); }, "capacity.Items() == 1"));
  AddHelperCapacity(backBone);
  AddHelperCapacity(backBone);
  EXPECT_TRUE(HelperFailsCheck([] { GetCapacityOID("BackBone"); }, "capacity.Items() == 1"));
  StaffType network;
  network.Name("Network");
  StaffTypeObjectCursor staffTypes;
  ASSERT_TRUE(staffTypes.Insert(network));
  EXPECT_TRUE(HelperFailsCheck([] { GetStaffOID("Network"); }, "staff.Items() == 1"));
  AddHelperStaff("Help Desk");
  EXPECT_TRUE(HelperFailsCheck([] { GetStaffOID("Help Desk"); }, "staffType.Items() == 1"));
}

TEST(ModelFunctions, ListReadersSplitCommaSeparatedFields) {
  struct Case {
    const char* text;
    std::vector<double> numbers;
  };
  const std::vector<Case> cases = {
      {"", {}}, {"2,4.5,,7", {2, 4.5, 0, 7}}, {"1,", {1}}, {",3", {0, 3}}, {"x,1e2", {0, 100}},
  };
  for (const Case& c : cases) EXPECT_EQ(StringToFloatList(c.text), c.numbers) << c.text;

  const std::vector<OID_Service> services = StringToServiceOIDList("11,12");
  ASSERT_EQ(services.size(), 2u);
  EXPECT_EQ(services[1].Number(), 12u);
  EXPECT_NE(XmsgText([] { StringToServiceOIDList("11,,12"); }).find("::Valid(currentOID)"), std::string::npos);

  const SegmentServiceDetails details = ParseSegmentServiceDetails("12,7,80,2,40");
  EXPECT_EQ(details.segment.Number(), 12u);
  EXPECT_EQ(details.serviceType.Number(), 7u);
  EXPECT_EQ(details.values[0], 80);
  EXPECT_EQ(details.values[2], 40);
  EXPECT_NE(XmsgText([] { ParseSegmentServiceDetails("12"); }).find("::Valid(typeOID)"), std::string::npos);
}

TEST(ModelFunctions, PointInSegmentMeasuresTheDistanceToTheIdealPoint) {
  ModelTableDatabase model("ksfaketable");
  ASSERT_TRUE(model.Created());
  // A segment of radius 5 around (0, 0) in period 4, over the period's two attributes.
  const OID_Segment segment = InsertModelRecord<SegmentObjectCursor>([](Segment& s) { s.InfluenceRadius(5); });
  const OID_SegmentPeriod segPer = InsertModelRecord<SegmentPeriodObjectCursor>([&](SegmentPeriod& p) {
    p.Segment_OID(segment);
    p.Period(4);
  });
  for (int a = 0; a < 2; ++a) {
    const OID_Attribute attribute = InsertModelRecord<AttributeObjectCursor>([](Attribute&) {});
    InsertModelRecord<AttributePeriodObjectCursor>([&](AttributePeriod& row) {
      row.Attrib_OID(attribute);
      row.Period(4);
    });
    InsertModelRecord<SegmentPointObjectCursor>([&](SegmentPoint& point) {
      point.SegmentPeriod_OID(segPer);
      point.Attribute_OID(attribute);
    });
  }
  const SegmentPeriod period = *SegmentPeriodObjectCursor(SegmentPeriodObjectKey(segPer));
  auto values = [](std::vector<double> numbers) {
    FloatList list;
    for (double n : numbers) list.Add(n);
    return list;
  };
  struct Case {
    std::vector<double> point;
    bool inside;
  };
  for (const Case& c : {Case{{3, 4}, true}, Case{{0, 0}, true}, Case{{-3, -4.001}, false}, Case{{5.01, 0}, false}})
    EXPECT_EQ(PointInSegment(period, values(c.point)), c.inside) << c.point[0] << "," << c.point[1];

  EXPECT_EQ(XmsgText([&] { PointInSegment(period, values({1})); }), "Too many attributes in list for PointInSegment");
  EXPECT_EQ(XmsgText([&] { PointInSegment(period, values({1, 2, 3})); }),
            "Too few attributes in list for PointInSegment");
  SegmentPeriod otherPeriod = period;
  otherPeriod.ObjectId(OID_SegmentPeriod(999));
  EXPECT_TRUE(HelperFailsCheck([&] { PointInSegment(otherPeriod, values({3, 4})); }, "cursor.Valid()"));
  otherPeriod = period;
  otherPeriod.Segment_OID(OID_Segment(999));
  EXPECT_TRUE(HelperFailsCheck([&] { PointInSegment(otherPeriod, values({3, 4})); }, "segment.Valid()"));
}
