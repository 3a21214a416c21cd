#include "document/decisions/music_channel_decisions.h"

#include "document/dataclass/record_lists_impl.h"

#define kSourcePath "source\\document\\decisions\\musicchannel"

KS_DEFINE_TYPED_ITEM(HarmelAdvertisingDecisionItem)
KS_DEFINE_DATA_LIST(HarmelAdvertisingDecisionList)
KS_DEFINE_TYPED_ITEM(HarmelProdChannelDecisionItem)
KS_DEFINE_DATA_LIST(HarmelProdChannelDecisionList)

bool HarmelAdvertisingDecisionItem::operator==(const HarmelAdvertisingDecisionItem& other) const {
  return ::Compare(objectId, other.objectId) == 0 && ::Compare(productDecisionOID, other.productDecisionOID) == 0 &&
         period == other.period && ::Compare(firmOID, other.firmOID) == 0 && ::Compare(mediaOID, other.mediaOID) == 0 &&
         name.compare(other.name) == 0 && expenditure == other.expenditure && advertisingPc == other.advertisingPc &&
         revenuePc == other.revenuePc && robotPos == other.robotPos && advtgSubCat == other.advtgSubCat &&
         expenditureMin == other.expenditureMin && expenditureMax == other.expenditureMax;
}

void HarmelAdvertisingDecisionItem::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  advtgSubCat.ForceLoadVersion(version);
}
