// External tool groups: the links of courses to an outside learning platform.
// `ExternalToolGroupItem` is one group, `ExternalToolGroupList` a list of them.
//
// Data classes (dataclass/data_record.h).
//   ExternalToolGroupItem  current version 1; copies start at version 0 (and so stream
//                          without a version marker); the version may only be lowered.
//                          Stream and field table: "loadVersion", "objectId", "name",
//                          "description", "externalToolType" (u32, default 1), "prodType"
//                          (u32), "externalId", "whenMade" (the UTC time of making),
//                          "retired", "whenRetired".
//   ExternalToolGroupList  "data" only; its load version is 0 and is neither streamed nor
//                          in the field table, so only 0 can be forced on it.
#pragma once

#include "document/dataclass/record_lists.h"
#include "gen/model/gameoid.h"
#include "standard/date_time.h"

#define KS_EXTERNAL_TOOL_GROUP_FIELDS(X)                                                   \
  X(FIELD, OID_ExternalToolGroup, objectId, OID, "objectId", Always)                       \
  X(FIELD, LString, name, Name, "name", Always)                                            \
  X(FIELD, LString, description, Description, "description", Always)                      \
  X(MEMBER, DWORD, externalToolType, "externalToolType", Always)                           \
  X(MEMBER, DWORD, prodType, "prodType", Always)                                           \
  X(FIELD, LString, externalId, ExternalId, "externalId", Always)                          \
  X(FIELD, DateTime, whenMade, WhenMade, "whenMade", Always)                               \
  X(FIELD, bool, retired, Retired, "retired", Always)                                      \
  X(FIELD, DateTime, whenRetired, WhenRetired, "whenRetired", Always)

class ExternalToolGroupItem : public TypedItem<ExternalToolGroupItem, OID_ExternalToolGroup> {
 public:
  static constexpr char kClassName[] = "ExternalToolGroupItem";
  static constexpr DWORD kCurrentVersion = 1;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr bool kCopiesStartAtZero = true;
  KS_RECORD_FIELDS(ExternalToolGroupItem, KS_EXTERNAL_TOOL_GROUP_FIELDS)

  // The kind of outside tool; the platforms give the values beyond the default.
  enum ENUM_ExternalToolType : DWORD { ettDefault = 1 };

  ExternalToolGroupItem();

  ENUM_ExternalToolType ExternalToolType() const { return static_cast<ENUM_ExternalToolType>(externalToolType); }
  void ExternalToolType(const ENUM_ExternalToolType& type) { externalToolType = type; }
  DWORD GetProdType() const { return prodType; }
  void SetProdType(const DWORD& type) { prodType = type; }

  void ForceLoadVersion(const VersionId& version) override;
};

class ExternalToolGroupList
    : public DataList<ExternalToolGroupList, ExternalToolGroupItem, OID_ExternalToolGroup> {
 public:
  static constexpr char kClassName[] = "ExternalToolGroupList";
  static constexpr DWORD kCurrentVersion = 0;
  static constexpr bool kStreamsVersion = false;

  void Clear() { Empty(); }
  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(ExternalToolGroupItem)
KS_DECLARE_DATA_LIST(ExternalToolGroupList)
