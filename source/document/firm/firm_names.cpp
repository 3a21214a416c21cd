#include "document/firm/firm_names.h"

#include "collect/containers/two_tuple.h"
#include "collect/containers/variable.h"
#include "document/dataclass/record_lists_impl.h"

#define kSourcePath "source\\document\\firmnames"

KS_DEFINE_TYPED_ITEM(FirmNameItem)
KS_DEFINE_DATA_LIST(FirmNameList)

FirmNameItem::FirmNameItem(const OId& firm, const LString& firmName) : oid(firm), name(firmName) {}

bool FirmNameItem::operator==(const FirmNameItem& other) const {
  return Compare(oid, other.oid) == 0 && name == other.name;
}

FirmNameList& FirmNameList::operator=(const FirmNameList& other) {
  if (this == &other) return *this;
  Clear();
  Shape::operator=(other);
  offlineFirmOID = other.offlineFirmOID;
  eventNonce = other.eventNonce;
  return *this;
}

FirmNameList& FirmNameList::operator=(const TwoTupleList& pairs) {
  Clear();
  for (DWORD i = 0; i < pairs.Count(); ++i) {
    const TwoTuple& pair = pairs[i];
    Append(FirmNameItem(static_cast<OId>(Variable(pair.Name())), static_cast<LString>(pair)));
  }
  return *this;
}

FirmNameList::operator TwoTupleList() const {
  TwoTupleList pairs;
  for (DWORD i = 0; i < Count(); ++i) pairs += TwoTuple(OID2Str((*this)[i].OID()), (*this)[i].Name());
  return pairs;
}

bool FirmNameList::operator==(const FirmNameList& other) const {
  return Shape::operator==(other) && Compare(offlineFirmOID, other.offlineFirmOID) == 0 &&
         eventNonce == other.eventNonce;
}

void FirmNameList::Clear() {
  Empty();
  eventNonce = "";
}
