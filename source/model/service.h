// The service entities of the service variant: service types (`ServiceType`), services
// (`Service`), a service's capacity needs per user (`ServiceAttrib`), the utility segments
// expect of a service type (`SegmentService`), the services a firm runs (`FirmService`) and
// firms' packages of services (`Package`); and `ServiceObjectFilteredCursor`, the services
// cursor that reports open as "Service::ObjectFilteredCursor" and restrict to a set of
// services.
//
// Lookups that must find one record stop with a fatal pre-condition (`Xfatal`). Records and
// cursors belong to the thread whose model database they read.
#pragma once

#include "gen/model/fwdmodel_1.h"
#include "gen/model/fwdmodel_2.h"
#include "report/oid_filter.h"

class ServiceType : public ServiceTypeData {
 public:
  ServiceTypeCursor Services() const;
};

class Service : public ServiceData {
 public:
  ServiceAttribServiceCursor ServiceAttribs() const;
  ServiceTypeObjectCursor ServiceTypeLink() const;  // fatal "cursor.Items() == 1"
  // The icon of the service's type.
  OID_Icon GetIconOID() const;
};

class ServiceAttrib : public ServiceAttribData {
 public:
  ServiceObjectCursor ServiceLink() const;    // fatal "cursor.Items() == 1"
  CapacityObjectCursor CapacityLink() const;  // fatal "capacity.Valid()"
  const LString CapacityName() const;
  double CapacityRequirement() const { return EstCapacityReqPerUser(); }
};

class SegmentService : public SegmentServiceData {
 public:
  SegmentPeriodObjectCursor SegmentPeriodLink() const;  // fatal "cursor.Items() == 1"
  ServiceTypeObjectCursor ServiceTypeLink() const;      // fatal "cursor.Items() == 1"
  const LString ServiceName() const;
};

class FirmService : public FirmServiceData {
 public:
  FirmObjectCursor FirmLink() const;        // fatal "cursor.Items() == 1"
  ServiceObjectCursor ServiceLink() const;  // fatal "service.Valid()"
  double SetupCost() const;
  const LString Name() const;
  double Utility() const;
  // The text of the first period in which the firm ran the service (fatal "cursor.Valid()").
  const LString ImplementationPeriod() const;
  // Periods as the world's text and back (fatal "world.Valid()").
  const LString PeriodString() const;
  const LString Period2String(const short& period) const;
  short String2Period(const LString& text) const;
};

class Package : public PackageData {
 public:
  // Units of `capacity` one user of the package needs: the sum over its services (each must
  // have exactly one need of that capacity, "attrib.Items() == 1").
  LONG CapacityRequirement(const OID_Capacity& capacity) const;
  // The need of the "Routers", "Servers" and "BackBone" capacities, in the low 16 bits.
  unsigned short RouterCapacity() const;
  unsigned short ServerCapacity() const;
  unsigned short BackboneCapacity() const;
};

class ServiceObjectFilteredCursor : public ServiceObjectCursor {
 public:
  // Every service, no filter.
  ServiceObjectFilteredCursor() = default;
  // The given cursor's position and restriction, no filter.
  explicit ServiceObjectFilteredCursor(const ServiceObjectCursor& c) : ServiceObjectCursor(c) {}
  ~ServiceObjectFilteredCursor() override;
  // A copy with this cursor's filter, switched to filtered.
  std::unique_ptr<baseCursor> Clone() const override;
  // Takes an `OIDFilter` (std::bad_cast for another filter); a non-empty one switches filtering on.
  void AddFilter(const baseFilter& filter) override;
  // Every service while the filter is empty, else the services in it.
  bool FilterValid() const override;

  static baseCursor* Create() { return new ServiceObjectFilteredCursor(); }

 private:
  OIDFilter filter;
};
