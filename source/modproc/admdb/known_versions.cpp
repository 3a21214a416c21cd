#include "modproc/admdb/known_versions.h"

#include <utility>

#include "document/admin/version_records.h"
#include "model/admin/admin_records.h"
#include "standard/check.h"

#define kSourcePath "source\\modproc\\upgradefunc2"

void GetKnownVersionItem(KnownVersionItem& item, const OID_KnownVersion& oid) {
  KS_REQUIRE(::Valid(oid));
  const KnownVersionObjectCursor cursor{KnownVersionObjectKey(oid)};
  KS_REQUIRE(cursor.Valid());
  const KnownVersion& rec = cursor();
  KnownVersionItem read;
  read.OID(rec.ObjectId());
  read.Version(rec.Version());
  read.Status(static_cast<ENUM_VersionStatus>(rec.Status()));
  read.ProductVersions(rec.ProductVersions());
  read.Notes(rec.Notes());
  read.WhenMade(rec.WhenMade());
  item = read;
}

void GetKnownVersionList(KnownVersionList& list, const ModelWhatChanged&, const OId&) {
  KnownVersionList read;
  KnownVersionObjectCursor cursor;
  for (; cursor.Valid(); cursor++) {
    KnownVersionItem item;
    GetKnownVersionItem(item, std::as_const(cursor)->ObjectId());
    read.Append(item);
  }
  list = read;
}

void GetUpgradeItem(UpgradeItem& item, const OID_Upgrade& oid) {
  KS_REQUIRE(::Valid(oid));
  const UpgradeObjectCursor cursor{UpgradeObjectKey(oid)};
  KS_REQUIRE(cursor.Valid());
  const Upgrade& rec = cursor();
  UpgradeItem read;
  read.OID(rec.ObjectId());
  read.FromVersionOID(rec.FromVersion_OID());
  read.ToVersionOID(rec.ToVersion_OID());
  read.FileSize(static_cast<DWORD>(rec.FileSize()));
  read.FileName(rec.FileName());
  MD5Hash hash;
  hash.Readable(rec.FileHash());
  read.FileHash(hash);
  read.Description(rec.Description());
  read.IsClientSide(rec.IsClientSide());
  read.IsPatch(rec.IsPatch());
  read.UpgradeProductVersions(rec.UpgradeProductVersions());
  read.FromVersion(rec.FromVersion());
  read.ToVersion(rec.ToVersion());
  item = read;
}

void GetUpgradeList(UpgradeList& list, const ModelWhatChanged&, const OId&) {
  UpgradeList read;
  UpgradeObjectCursor cursor;
  for (; cursor.Valid(); cursor++) {
    UpgradeItem item;
    GetUpgradeItem(item, std::as_const(cursor)->ObjectId());
    read.Append(item);
  }
  list = read;
}
