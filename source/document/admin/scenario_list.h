// The scenarios the administration library offers: `ScenarioItem` names a scenario, carries
// its version and product type and can carry the scenario file with a picture and its mask;
// `ScenarioList` holds the items.
//
// Data classes (dataclass/data_record.h), current version 13, copies at 13.
//   ScenarioItem  "loadVersion", "oid", "displayName", "resourceName", "version",
//                 "hasScenario", "hasBitmap", "hasMask", "prodType"; then the buffers
//                 "scenario", "bitmap", "mask" (version 11: each only when its flag is set;
//                 from 12: all three always); "deleted" from 13. Versions 10 and below are not
//                 read (`Xmsg`) nor written (fatal "::Compare(a.loadVersion, 10) > 0").
//   ScenarioList  "loadVersion", "data" (the items)
// `ForceLoadVersion` of both takes any version without a check.
#pragma once

#include "document/dataclass/record_lists.h"
#include "document/server/server_records_support.h"
#include "gen/model/gameoid.h"
#include "standard/mem_buffer.h"
#include "standard/version_info.h"

#define KS_SCENARIO_ITEM_FIELDS(X)                                              \
  X(FIELD, OID_Scenario, oid, OID, "oid", Always)                               \
  X(FIELD, LString, displayName, DisplayName, "displayName", Always)            \
  X(FIELD, LString, resourceName, ResourceName, "resourceName", Always)         \
  X(FIELD, VersionInfo, version, Version, "version", Always)                    \
  X(MEMBER, bool, hasScenario, "hasScenario", Always)                           \
  X(MEMBER, bool, hasBitmap, "hasBitmap", Always)                               \
  X(MEMBER, bool, hasMask, "hasMask", Always)                                   \
  X(MEMBER, DWORD, prodType, "prodType", Always)                                \
  X(MEMBER, MemoryBuffer, scenario, "scenario", TableOnly)                      \
  X(MEMBER, MemoryBuffer, bitmap, "bitmap", TableOnly)                          \
  X(MEMBER, MemoryBuffer, mask, "mask", TableOnly)                              \
  X(FIELD, bool, deleted, Deleted, "deleted", TableOnly)

class ScenarioItem : public DataRecord<ScenarioItem, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ScenarioItem";
  static constexpr DWORD kCurrentVersion = 13;
  static constexpr const char* kVersionName = "loadVersion";
  using LegacyHeader = VersionAboveFloor<10>;
  KS_RECORD_FIELDS(ScenarioItem, KS_SCENARIO_ITEM_FIELDS)

  const MemoryBuffer& ScenarioFile() const { return scenario; }
  // Stores the buffer; the flag says whether it holds any byte.
  void ScenarioFile(const MemoryBuffer& buffer);
  const MemoryBuffer& Bitmap() const { return bitmap; }
  void Bitmap(const MemoryBuffer& buffer);
  const MemoryBuffer& BitmapMask() const { return mask; }
  void BitmapMask(const MemoryBuffer& buffer);
  bool HasScenario() const { return hasScenario; }
  bool HasBitmap() const { return hasBitmap; }
  bool HasBitmapMask() const { return hasMask; }
  DWORD GetProdType() const { return prodType; }
  void SetProdType(const DWORD& type) { prodType = type; }

 protected:
  friend class DataRecord<ScenarioItem, NamedVersioned>;
  // The buffers and the deleted flag, by version.
  static void StreamTail(RecordIo& io, ScenarioItem& a);
};

class ScenarioList : public DataList<ScenarioList, ScenarioItem, OId> {
 public:
  static constexpr char kClassName[] = "ScenarioList";
  static constexpr DWORD kCurrentVersion = 13;
  static constexpr const char* kVersionName = "loadVersion";
  void Clear() { Empty(); }
};

KS_DECLARE_TYPED_ITEM(ScenarioItem)
KS_DECLARE_DATA_LIST(ScenarioList)
