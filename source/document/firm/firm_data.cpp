#include "document/firm/firm_data.h"

#include "document/firm/record_array.h"
#include "document/scenario/logic_types.h"
#include "document/scenario/owned_records_impl.h"

#define kSourcePath "source\\document\\firmdata"

class FirmDataArray : public RecordArray<Firm_Data> {};

template class OwnedRecords<FirmDataArray>;

// Sample values for the code that handles every registered class alike: two firms.
void FillSampleValue(OwnedRecords<FirmDataArray>& value, int seed, int depth) {
  for (int i = 0; i < 2; ++i) {
    Firm_Data item;
    FillRecordSample(item, depth + 1);
    item.NoOfUsers(static_cast<DWORD>(seed * 10 + i));
    value->Append(item);
  }
}

KS_DEFINE_TYPED_ITEM(Firm_Data)
KS_DEFINE_TYPED_ITEM(FirmDataBlock)

const bool& Firm_Data::Preference(const bool& flag) const {
  KS_REQUIRE(hasPrefs);
  return flag;
}

const bool& Firm_Data::Cheat() const { return Preference(cheat); }
void Firm_Data::Cheat(const bool& value) { const_cast<bool&>(Preference(cheat)) = value; }
const bool& Firm_Data::Tutorial() const { return Preference(tutorial); }
void Firm_Data::Tutorial(const bool& value) { const_cast<bool&>(Preference(tutorial)) = value; }
const bool& Firm_Data::Advisor() const { return Preference(advisor); }
void Firm_Data::Advisor(const bool& value) { const_cast<bool&>(Preference(advisor)) = value; }
const bool& Firm_Data::Tooltips() const { return Preference(tooltips); }
void Firm_Data::Tooltips(const bool& value) { const_cast<bool&>(Preference(tooltips)) = value; }

void Firm_Data::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}

const Firm_Data& FirmDataBlock::operator[](const unsigned int& index) const {
  return const_cast<FirmDataBlock&>(*this)[index];
}

Firm_Data& FirmDataBlock::operator[](const unsigned int& index) {
  RequireRecordCondition(index < data->Count(), "index < data->Count()");
  return (*data)[index];
}

DWORD FirmDataBlock::Count() const { return data->Count(); }

void FirmDataBlock::Append(const Firm_Data& firm) { data->Append(firm); }

void FirmDataBlock::Clear() { data->Empty(); }

void FirmDataBlock::Remove(const unsigned int& index) {
  RequireRecordCondition(index < data->Count(), "index < data->Count()");
  data->BaseArray::Remove(index);
}

int FirmDataBlock::Find(const OID_GameFirm& oid) const {
  KS_REQUIRE(::Valid(oid));
  for (DWORD i = 0; i < Count(); ++i)
    if ((*data)[i].GameFirmOID().Number() == oid.Number()) return static_cast<int>(i);
  return -1;
}

int FirmDataBlock::Find(const LString& name) const {
  const LString wanted = to_lower(name);
  for (DWORD i = 0; i < Count(); ++i)
    if (to_lower((*data)[i].Name()) == wanted) return static_cast<int>(i);
  return -1;
}

int FirmDataBlock::Find(const LString& gameName, const LString& name) const {
  const LString wantedGame = to_lower(gameName), wantedName = to_lower(name);
  for (DWORD i = 0; i < Count(); ++i) {
    const Firm_Data& firm = (*data)[i];
    if (to_lower(firm.GameName()) == wantedGame && to_lower(firm.Name()) == wantedName) return static_cast<int>(i);
  }
  return -1;
}

void FirmDataBlock::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
  for (DWORD i = 0; i < Count(); ++i) (*data)[i].ForceLoadVersion(version);
}

void FirmDataBlock::DescribeTail(RecordTable<FirmDataBlock>& table) {
  table.Collection<&FirmDataBlock::data>("data");
}
