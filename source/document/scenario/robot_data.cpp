#include "document/scenario/robot_data.h"

#include "document/dataclass/record_lists_impl.h"
#include "document/scenario/owned_records_impl.h"

#define kSourcePath "source\\robot\\robotdata"

// The arrays of the lists: a stored copy keeps the version of the record it copies (a plain
// copy starts at version 0, and would be written in the old form without the later flags).
template <class Item>
class VersionKeepingArray : public StreamableArray<Item> {
 protected:
  void* CreateItem(void* source) const override {
    if (source == nullptr) return this->NewItem();
    const Item& original = *static_cast<const Item*>(source);
    auto* copy = new Item(original);
    RecordAccess::Version(*copy) = original.GetLoadVersion();
    return copy;
  }
};

class FirmRobotArray : public VersionKeepingArray<FirmRobotData> {};
class RobotDescriptionArray : public VersionKeepingArray<RobotDescription> {};

template class OwnedRecords<FirmRobotArray>;

// Sample values for the code that handles every registered class alike: two assignments.
void FillSampleValue(OwnedRecords<FirmRobotArray>& value, int seed, int depth) {
  for (int i = 0; i < 2; ++i) {
    FirmRobotData item;
    FillRecordSample(item, depth + 1);
    item.Level(seed * 10 + i);
    value->Append(item);
  }
}

KS_DEFINE_TYPED_ITEM(RobotDescription)
KS_DEFINE_DATA_LIST(RobotDescriptionList)
KS_DEFINE_TYPED_ITEM(FirmRobotData)
KS_DEFINE_TYPED_ITEM(FirmRobotList)

void RobotDescription::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  data.ForceLoadVersion(version.Number() == 1 ? 1 : 2);
}

RobotDescription RobotDescriptionList::GetRobotDescription(const OID_Robot& robot) const {
  for (DWORD i = 0; i < Count(); ++i)
    if (Compare((*this)[i].Robot_OID(), robot) == 0) return (*this)[i];
  KS_ENSURE(false);
  return RobotDescription();
}

void FirmRobotList::Append(const FirmRobotData& item) { data->Append(item); }

const FirmRobotData& FirmRobotList::operator[](const unsigned int& index) const {
  return const_cast<FirmRobotList&>(*this)[index];
}

FirmRobotData& FirmRobotList::operator[](const unsigned int& index) {
  RequireRecordCondition(index < data->Count(), "index < data->Count()");
  return (*data)[index];
}

DWORD FirmRobotList::Count() const { return data->Count(); }

void FirmRobotList::Remove(const unsigned int& index) {
  RequireRecordCondition(index < data->Count(), "index < data->Count()");
  data->Remove(index);
}

void FirmRobotList::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  for (DWORD i = 0; i < Count(); ++i) (*data)[i].ForceLoadVersion(version);
}

void FirmRobotList::DescribeTail(RecordTable<FirmRobotList>& table) {
  table.Collection<&FirmRobotList::data>("data");
}
