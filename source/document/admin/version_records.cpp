#include "document/admin/version_records.h"

#include "document/dataclass/record_lists_impl.h"
#include "document/server/server_records_support.h"
#include "standard/check.h"

#define kSourcePath "source\\document\\upgradedata"

// The sample content of the product-kind lists, which refuse a kind twice: their examples.
template <>
void FillRecordSample<ProductVersionList>(ProductVersionList& record, int) {
  record.LoadExample();
}
template <>
void FillRecordSample<UpgradeProductVersionList>(UpgradeProductVersionList& record, int) {
  record.LoadExample();
}

KS_DEFINE_TYPED_ITEM(ProductVersionItem)
KS_DEFINE_DATA_LIST(ProductVersionList)
KS_DEFINE_TYPED_ITEM(UpgradeProductVersionItem)
KS_DEFINE_DATA_LIST(UpgradeProductVersionList)
KS_DEFINE_TYPED_ITEM(KnownVersionItem)
KS_DEFINE_DATA_LIST(KnownVersionList)
KS_DEFINE_TYPED_ITEM(UpgradeItem)
KS_DEFINE_DATA_LIST(UpgradeList)

namespace {

// The example kinds: Gearloft Advanced and Intro in two forms each, and the administrator.
constexpr DWORD kExampleProdTypes[] = {0x10000001, 0x10000002, 0x10010001, 0x10010002, 0x00020001};

}  // namespace

LString VersionStatusString(const ENUM_VersionStatus& status) {
  switch (status) {
    case vsNull: return "Null";
    case vsDisabled: return "Disabled";
    case vsCanLogin: return "CanLogin";
    case vsSelectable: return "Selectable";
  }
  KS_ASSERT(false);
  return LString();
}

void RequireUpgradeDataVersion(const VersionId& x) {
  ::CheckCondition(x.Number() > versionUpgradeData, kSourcePath, __LINE__,
                   "::Compare(x, VersionId(versionUpgradeData)) <= 0", kPreCondition, true);
}

template <class D, class Item>
ProductVersionRecords<D, Item>& ProductVersionRecords<D, Item>::operator=(const ProductVersionRecords& other) {
  if (this == &other) return *this;
  this->Empty();
  for (DWORD i = 0; i < other.Count(); ++i) Append(other[i]);
  return *this;
}

template <class D, class Item>
bool ProductVersionRecords<D, Item>::HasAll(const ProdTypes& prodTypes) const {
  for (unsigned int i = 0; i < prodTypes.Count(); ++i)
    if (!HasItem(prodTypes[i])) return false;
  return true;
}

template <class D, class Item>
void ProductVersionRecords<D, Item>::Append(const Item& item) {
  KS_REQUIRE(!HasItem(item.GetProdType()));
  List::Append(item);
}

template <class D, class Item>
LString ProductVersionRecords<D, Item>::ProdTypesStr() const {
  LString text;
  for (DWORD i = 0; i < this->Count(); ++i) {
    if (text.length() != 0) text += ", ";
    text += LogicalName((*this)[i].GetProdType());
  }
  return text;
}

template <class D, class Item>
ProdTypes ProductVersionRecords<D, Item>::GetProdTypes() const {
  ProdTypes prodTypes;
  for (DWORD i = 0; i < this->Count(); ++i) prodTypes.Append((*this)[i].GetProdType());
  return prodTypes;
}

template <class D, class Item>
void ProductVersionRecords<D, Item>::LoadExample() {
  this->Empty();
  for (DWORD prodType : kExampleProdTypes) {
    Item item;
    item.SetProdType(prodType);
    Append(item);
  }
}

template <class D, class Item>
void ProductVersionRecords<D, Item>::ForceLoadVersion(const VersionId& x) {
  RequireUpgradeDataVersion(x);
  List::ForceLoadVersion(x);
}

template class ProductVersionRecords<ProductVersionList, ProductVersionItem>;
template class ProductVersionRecords<UpgradeProductVersionList, UpgradeProductVersionItem>;

void KnownVersionItem::ForceLoadVersion(const VersionId& x) {
  RequireUpgradeDataVersion(x);
  loadVersion = x;
  productVersions.ForceLoadVersion(x);
}

void KnownVersionList::SortByVersionNum(const bool& ascending) {
  SortListStably(
      *this,
      [](const KnownVersionItem& a, const KnownVersionItem& b) { return a.Version().Compare(b.Version()) < 0; },
      ascending);
}

void KnownVersionList::ForceLoadVersion(const VersionId& x) {
  RequireUpgradeDataVersion(x);
  Shape::ForceLoadVersion(x);
}

UpgradeItem::UpgradeItem() : isClientSide(true), isPatch(true) {}

void UpgradeItem::ForceLoadVersion(const VersionId& x) {
  RequireUpgradeDataVersion(x);
  loadVersion = x;
  upgradeProductVersions.ForceLoadVersion(x);
}

void UpgradeList::SortByVersionNum(const bool& ascending) {
  // By to-version, then from-version; an upgrade without a from-version (0.0.0.0, the least
  // version) comes first among those to the same version.
  SortListStably(
      *this,
      [](const UpgradeItem& a, const UpgradeItem& b) {
        const int byTarget = a.ToVersion().Compare(b.ToVersion());
        return byTarget != 0 ? byTarget < 0 : a.FromVersion().Compare(b.FromVersion()) < 0;
      },
      ascending);
}

void UpgradeList::ForceLoadVersion(const VersionId& x) {
  RequireUpgradeDataVersion(x);
  Shape::ForceLoadVersion(x);
}
