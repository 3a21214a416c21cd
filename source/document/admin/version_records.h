// The version records of the administration: the product kinds a known version serves or an
// upgrade applies to (`ProductVersionItem`/`ProductVersionList` and their upgrade twins
// `UpgradeProductVersionItem`/`UpgradeProductVersionList`), the status of a known version,
// and the known versions (`KnownVersionItem`, `KnownVersionList`).
//
// Data classes (dataclass/data_record.h) of one version, `versionUpgradeData` 1: copies start
// at 1, assignment copies every field but the load version, and only 0 or 1 can be forced
// (fatal "::Compare(x, VersionId(versionUpgradeData)) <= 0"); no field depends on it.
//   ProductVersionItem   "loadVersion", "prodType" (u32); equal by product type
//   ProductVersionList   "loadVersion", "data"; no product type twice (fatal
//                        "!HasItem(item.GetProdType())" on `Append`)
//   KnownVersionItem     "loadVersion", "objectId", "version", "status" (u32), "notes",
//                        "whenMade", "productVersions"
//   KnownVersionList     "loadVersion", "data"; searches act on the first match
//   UpgradeItem, UpgradeList  the upgrade steps (below)
// The twins differ from the product-version pair only in their names.
#pragma once

#include "document/dataclass/record_lists.h"
#include "gen/model/gameoid.h"
#include "standard/app_kinds.h"
#include "standard/date_time.h"
#include "standard/md5.h"
#include "standard/version_info.h"

inline constexpr DWORD versionUpgradeData = 1;

enum ENUM_VersionStatus : DWORD { vsNull = 0, vsDisabled = 1, vsCanLogin = 2, vsSelectable = 4 };
// "Null", "Disabled", "CanLogin", "Selectable"; another value fails the assertion "false".
LString VersionStatusString(const ENUM_VersionStatus& status);

// Fatal "::Compare(x, VersionId(versionUpgradeData)) <= 0" for a version above 1.
void RequireUpgradeDataVersion(const VersionId& x);

#define KS_PRODUCT_VERSION_ITEM_FIELDS(X) X(MEMBER, DWORD, prodType, "prodType", Always)

// One product kind; `Tag` tells the twins apart.
template <class D>
class ProductVersionRecord : public DataRecord<D, NamedVersioned> {
 public:
  static constexpr DWORD kCurrentVersion = versionUpgradeData;
  static constexpr const char* kVersionName = "loadVersion";

  DWORD GetProdType() const { return static_cast<const D&>(*this).prodType; }
  void SetProdType(const DWORD& type) { static_cast<D&>(*this).prodType = type; }
  LString ProductDisplayName() const { return DisplayName(GetProdType()); }
  // The list's searches go by product type.
  OId OID() const { return OId(GetProdType()); }
  bool operator==(const D& other) const { return GetProdType() == other.GetProdType(); }
  bool operator!=(const D& other) const { return !(*this == other); }
  void ForceLoadVersion(const VersionId& x) override {
    RequireUpgradeDataVersion(x);
    this->loadVersion = x;
  }
};

// The list of product kinds of either twin.
template <class D, class Item>
class ProductVersionRecords : public DataList<D, Item, OId> {
 public:
  static constexpr DWORD kCurrentVersion = versionUpgradeData;
  static constexpr const char* kVersionName = "loadVersion";
  using List = DataList<D, Item, OId>;

  ProductVersionRecords() = default;
  ProductVersionRecords(const ProductVersionRecords& other) : List(other) {}
  ProductVersionRecords& operator=(const ProductVersionRecords& other);

  bool HasItem(const DWORD& prodType) const { return this->GetIndexOfItem(OId(prodType)) >= 0; }
  bool HasAll(const ProdTypes& prodTypes) const;
  // Fatal "!HasItem(item.GetProdType())" when the product kind is held.
  void Append(const Item& item);
  void RemoveByProdType(const DWORD& prodType) { this->RemoveByOID(OId(prodType)); }
  // The logical names of the items' kinds, joined by ", ".
  LString ProdTypesStr() const;
  ProdTypes GetProdTypes() const;
  // Replaces the items by five example kinds.
  void LoadExample();
  void ForceLoadVersion(const VersionId& x) override;
};

class ProductVersionItem : public ProductVersionRecord<ProductVersionItem> {
 public:
  static constexpr char kClassName[] = "ProductVersionItem";
  KS_RECORD_FIELDS(ProductVersionItem, KS_PRODUCT_VERSION_ITEM_FIELDS)
  friend class ProductVersionRecord<ProductVersionItem>;
};
class ProductVersionList : public ProductVersionRecords<ProductVersionList, ProductVersionItem> {
 public:
  static constexpr char kClassName[] = "ProductVersionList";
};
class UpgradeProductVersionItem : public ProductVersionRecord<UpgradeProductVersionItem> {
 public:
  static constexpr char kClassName[] = "UpgradeProductVersionItem";
  KS_RECORD_FIELDS(UpgradeProductVersionItem, KS_PRODUCT_VERSION_ITEM_FIELDS)
  friend class ProductVersionRecord<UpgradeProductVersionItem>;
};
class UpgradeProductVersionList : public ProductVersionRecords<UpgradeProductVersionList, UpgradeProductVersionItem> {
 public:
  static constexpr char kClassName[] = "UpgradeProductVersionList";
};

#define KS_KNOWN_VERSION_ITEM_FIELDS(X)                                                   \
  X(FIELD, OID_KnownVersion, objectId, OID, "objectId", Always)                           \
  X(FIELD, VersionInfo, version, Version, "version", Always)                              \
  X(MEMBER, DWORD, status, "status", Always)                                              \
  X(FIELD, LString, notes, Notes, "notes", Always)                                        \
  X(FIELD, DateTime, whenMade, WhenMade, "whenMade", Always)                              \
  X(FIELD, ProductVersionList, productVersions, ProductVersions, "productVersions", Always)

class KnownVersionItem : public TypedItem<KnownVersionItem, OID_KnownVersion> {
 public:
  static constexpr char kClassName[] = "KnownVersionItem";
  static constexpr DWORD kCurrentVersion = versionUpgradeData;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(KnownVersionItem, KS_KNOWN_VERSION_ITEM_FIELDS)

  ENUM_VersionStatus Status() const { return static_cast<ENUM_VersionStatus>(status); }
  void Status(const ENUM_VersionStatus& value) { status = value; }
  void ForceLoadVersion(const VersionId& x) override;
};

class KnownVersionList : public DataList<KnownVersionList, KnownVersionItem, OID_KnownVersion> {
 public:
  static constexpr char kClassName[] = "KnownVersionList";
  static constexpr DWORD kCurrentVersion = versionUpgradeData;
  static constexpr const char* kVersionName = "loadVersion";

  // By version number, equal versions in their former order; descending is the exact reverse.
  void SortByVersionNum(const bool& ascending);
  void ForceLoadVersion(const VersionId& x) override;
};

#define KS_UPGRADE_ITEM_FIELDS(X)                                                                        \
  X(FIELD, OID_Upgrade, objectId, OID, "objectId", Always)                                               \
  X(FIELD, OID_KnownVersion, fromVersionOID, FromVersionOID, "fromVersionOID", Always)                   \
  X(FIELD, OID_KnownVersion, toVersionOID, ToVersionOID, "toVersionOID", Always)                         \
  X(FIELD, DWORD, fileSize, FileSize, "fileSize", Always)                                                \
  X(FIELD, LString, fileName, FileName, "fileName", Always)                                              \
  X(FIELD, MD5Hash, fileHash, FileHash, "fileHash", Always)                                              \
  X(FIELD, bool, isClientSide, IsClientSide, "isClientSide", Always)                                     \
  X(FIELD, bool, isPatch, IsPatch, "isPatch", Always)                                                    \
  X(FIELD, LString, description, Description, "description", Always)                                    \
  X(FIELD, UpgradeProductVersionList, upgradeProductVersions, UpgradeProductVersions, "upgradeProductVersions", Always) \
  X(FIELD, VersionInfo, fromVersion, FromVersion, "fromVersion", Always)                                 \
  X(FIELD, VersionInfo, toVersion, ToVersion, "toVersion", Always)                                       \
  X(FIELD, LString, localFileName, LocalFileName, "localFileName", Always)

// One upgrade step between two known versions, with its file and the product kinds it applies
// to: "loadVersion" and the fields above in their order.
class UpgradeItem : public TypedItem<UpgradeItem, OID_Upgrade> {
 public:
  static constexpr char kClassName[] = "UpgradeItem";
  static constexpr DWORD kCurrentVersion = versionUpgradeData;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(UpgradeItem, KS_UPGRADE_ITEM_FIELDS)

  // Client side and a patch, no file.
  UpgradeItem();
  void ForceLoadVersion(const VersionId& x) override;
};

// "loadVersion", "data" (the upgrades); searches act on the first match.
class UpgradeList : public DataList<UpgradeList, UpgradeItem, OID_Upgrade> {
 public:
  static constexpr char kClassName[] = "UpgradeList";
  static constexpr DWORD kCurrentVersion = versionUpgradeData;
  static constexpr const char* kVersionName = "loadVersion";

  // By to-version, then from-version (none first); equal ones keep their order ascending.
  void SortByVersionNum(const bool& ascending);
  void ForceLoadVersion(const VersionId& x) override;
};

KS_DECLARE_TYPED_ITEM(ProductVersionItem)
KS_DECLARE_DATA_LIST(ProductVersionList)
KS_DECLARE_TYPED_ITEM(UpgradeProductVersionItem)
KS_DECLARE_DATA_LIST(UpgradeProductVersionList)
KS_DECLARE_TYPED_ITEM(KnownVersionItem)
KS_DECLARE_DATA_LIST(KnownVersionList)
KS_DECLARE_TYPED_ITEM(UpgradeItem)
KS_DECLARE_DATA_LIST(UpgradeList)
extern template class ProductVersionRecords<ProductVersionList, ProductVersionItem>;
extern template class ProductVersionRecords<UpgradeProductVersionList, UpgradeProductVersionItem>;
