#include "model/service.h"

#include <utility>

#include "collect/database/table_creator.h"
#include "model/capacity.h"
#include "model/entity_methods.h"
#include "model/world.h"
#include "modproc/model_functions.h"
#include "standard/check.h"

#define kSourcePath "source\\model\\service"

ServiceTypeCursor ServiceType::Services() const {
  ServiceTypeCursor cursor;
  cursor.Restrict(ServiceTypeKey(ObjectId()));
  return cursor;
}

ServiceAttribServiceCursor Service::ServiceAttribs() const {
  ServiceAttribServiceCursor cursor;
  cursor.Restrict(ServiceAttribServiceKey(ObjectId()));
  return cursor;
}

ServiceTypeObjectCursor Service::ServiceTypeLink() const {
  ServiceTypeObjectCursor cursor;
  cursor.Restrict(ServiceTypeObjectKey(ServiceType_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

OID_Icon Service::GetIconOID() const {
  const ServiceTypeObjectCursor cursor(ServiceTypeLink());
  KS_REQUIRE(cursor.Valid());
  return cursor->Icon_OID();
}

#undef kSourcePath
#define kSourcePath "source\\model\\servattr"

ServiceObjectCursor ServiceAttrib::ServiceLink() const {
  ServiceObjectCursor cursor;
  cursor.Restrict(ServiceObjectKey(Service_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

CapacityObjectCursor ServiceAttrib::CapacityLink() const {
  CapacityObjectCursor capacity;
  capacity.SetTo(Capacity_OID());
  KS_REQUIRE(capacity.Valid());
  return capacity;
}

const LString ServiceAttrib::CapacityName() const {
  const CapacityObjectCursor capacity(CapacityLink());
  KS_REQUIRE(capacity.Valid());
  return capacity->Name();
}

#undef kSourcePath
#define kSourcePath "source\\model\\segservice"

SegmentPeriodObjectCursor SegmentService::SegmentPeriodLink() const {
  SegmentPeriodObjectCursor cursor;
  cursor.Restrict(SegmentPeriodObjectKey(SegmentPeriod_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

ServiceTypeObjectCursor SegmentService::ServiceTypeLink() const {
  ServiceTypeObjectCursor cursor;
  cursor.Restrict(ServiceTypeObjectKey(ServiceType_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

const LString SegmentService::ServiceName() const { return ServiceTypeLink()->Name(); }

#undef kSourcePath
#define kSourcePath "source\\model\\firmservice"

FirmObjectCursor FirmService::FirmLink() const {
  FirmObjectCursor cursor;
  cursor.Restrict(FirmObjectKey(Firm_OID()));
  KS_REQUIRE(cursor.Items() == 1);
  return cursor;
}

ServiceObjectCursor FirmService::ServiceLink() const {
  ServiceObjectCursor service;
  service.SetTo(Service_OID());
  KS_REQUIRE(service.Valid());
  return service;
}

namespace {

// The firm service's service, checked again before a value is read.
Service RunService(const FirmService& firmService) {
  const ServiceObjectCursor service(firmService.ServiceLink());
  KS_REQUIRE(service.Valid());
  return *service;
}

}  // namespace

double FirmService::SetupCost() const { return RunService(*this).SetupCost(); }
const LString FirmService::Name() const { return RunService(*this).Name(); }
double FirmService::Utility() const { return RunService(*this).Utility(); }

const LString FirmService::ImplementationPeriod() const {
  FirmServiceFirmServiceCursor cursor;
  cursor.Restrict(FirmServiceFirmServiceKey(Firm_OID(), Service_OID()));
  KS_REQUIRE(cursor.Valid());
  cursor.ToFirst();
  return Period2String(std::as_const(cursor)->Period());
}

const LString FirmService::PeriodString() const { return Period2String(Period()); }
const LString FirmService::Period2String(const short& period) const {
  return World::PeriodText(static_cast<WORD>(period));
}
short FirmService::String2Period(const LString& text) const {
  return static_cast<short>(World::PeriodNumber(text));
}

#undef kSourcePath
#define kSourcePath "source\\model\\package"

// A signed 32-bit sum that wraps as the stored words do.
LONG Package::CapacityRequirement(const OID_Capacity& capacity) const {
  DWORD sum = 0;
  for (const OID_Service& service : StringToServiceOIDList(ServiceOIDs())) {
    ServiceAttribServiceCursor attrib;
    attrib.Restrict(ServiceAttribServiceKey(service, capacity));
    KS_REQUIRE(attrib.Items() == 1);
    sum += static_cast<DWORD>(attrib->EstCapacityReqPerUser());
  }
  return static_cast<LONG>(sum);
}

unsigned short Package::RouterCapacity() const {
  return static_cast<unsigned short>(CapacityRequirement(GetCapacityOID("Routers")));
}
unsigned short Package::ServerCapacity() const {
  return static_cast<unsigned short>(CapacityRequirement(GetCapacityOID("Servers")));
}
unsigned short Package::BackboneCapacity() const {
  return static_cast<unsigned short>(CapacityRequirement(GetCapacityOID("BackBone")));
}

// ServiceObjectFilteredCursor

ServiceObjectFilteredCursor::~ServiceObjectFilteredCursor() = default;

std::unique_ptr<baseCursor> ServiceObjectFilteredCursor::Clone() const {
  auto copy = std::make_unique<ServiceObjectFilteredCursor>(static_cast<const ServiceObjectCursor&>(*this));
  copy->filter = filter;
  copy->Filtered(true);
  return copy;
}

void ServiceObjectFilteredCursor::AddFilter(const baseFilter& given) {
  filter = dynamic_cast<const OIDFilter&>(given);
  if (filter.Count() > 0) Filtered(true);
}

bool ServiceObjectFilteredCursor::FilterValid() const {
  if (!Valid()) return false;
  if (filter.Count() == 0) return true;
  return filter.Contains(static_cast<OId>(*this));
}

namespace {

void RegisterServiceMethods(Database& db) {
  cursorDefiner(db, "Service", &BindServiceTable)
      .Add("ObjectFilteredCursor", &ServiceObjectFilteredCursor::Create, &ServiceObjectCursor::CreateKey);
  EntityMethods<SegmentService>(db).Add("ServiceName", &SegmentService::ServiceName);
  EntityMethods<FirmService>(db)
      .Add("SetupCost", &FirmService::SetupCost)
      .Add("Name", &FirmService::Name)
      .Add("Utility", &FirmService::Utility)
      .Add("ImplementationPeriod", &FirmService::ImplementationPeriod);
  EntityMethods<Package>(db)
      .Add("RouterCapacity", &Package::RouterCapacity)
      .Add("ServerCapacity", &Package::ServerCapacity)
      .Add("BackboneCapacity", &Package::BackboneCapacity);
}

}  // namespace

KS_MODEL_ENTITY_METHODS(RegisterServiceMethods)
