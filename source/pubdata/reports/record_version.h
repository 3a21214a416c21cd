// The stored version of a shared record. Every record made, copies included, has the version
// this build writes (`Current`); reading a stream or `ForceLoadVersion` sets another. Assignment
// copies a record's content, never its version. Because the base carries that rule, a record
// deriving from it lets its own members copy by default.
//
// `Bases` are further bases of the record (`NamedDefinition` for a registered data class, whose
// field table then names the member `version` of this base).
#pragma once

#include "collect/dbbase/oid.h"
#include "standard/widths.h"

template <DWORD Current, class... Bases>
class VersionedRecord : public Bases..., public VersionedObject {
 public:
  VersionedRecord() = default;
  VersionedRecord(const VersionedRecord& other) : Bases(other)..., VersionedObject() {}
  VersionedRecord& operator=(const VersionedRecord& other) {
    (static_cast<void>(Bases::operator=(other)), ...);
    return *this;
  }
  ~VersionedRecord() override = default;

  VersionId GetLoadVersion() const override { return version; }
  void ForceLoadVersion(const VersionId& v) override { version = v; }

 protected:
  VersionId version{Current};
};
