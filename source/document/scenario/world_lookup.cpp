#include "document/scenario/world_lookup.h"

#include <algorithm>

#include "document/scenario/owned_records_impl.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\model\\gamelook"

// ---------------------------------------------------------------------------------------------
// The trees

namespace {

template <class Key>
signed char LookupOrder(const Key& a, const Key& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}
DWORD LookupKey(const OId& id) { return static_cast<DWORD>(id.Number()); }

}  // namespace

class WorldLookupPeriodTree : public StreamableiAVLTreeKeyUniq<WorldLookupPeriod, DWORD> {
 public:
  signed char Compare(const WorldLookupPeriod& a, const WorldLookupPeriod& b) const override {
    return LookupOrder(a.AtPeriod(), b.AtPeriod());
  }
  signed char CompareToKey(const WorldLookupPeriod& a, const DWORD& key) const override {
    return LookupOrder(a.AtPeriod(), key);
  }
};

class WorldLookupFirmPeriodTree : public StreamableiAVLTreeKeyUniq<WorldLookupFirmPeriod, DWORD> {
 public:
  signed char Compare(const WorldLookupFirmPeriod& a, const WorldLookupFirmPeriod& b) const override {
    return LookupOrder(a.AtPeriod(), b.AtPeriod());
  }
  signed char CompareToKey(const WorldLookupFirmPeriod& a, const DWORD& key) const override {
    return LookupOrder(a.AtPeriod(), key);
  }
};

class WorldLookupFirmTree : public StreamableiAVLTreeKeyUniq<WorldLookupFirm, DWORD> {
 public:
  signed char Compare(const WorldLookupFirm& a, const WorldLookupFirm& b) const override {
    return LookupOrder(LookupKey(a.FirmOID()), LookupKey(b.FirmOID()));
  }
  signed char CompareToKey(const WorldLookupFirm& a, const DWORD& key) const override {
    return LookupOrder(LookupKey(a.FirmOID()), key);
  }
};

class WorldLookupDataTree : public StreamableiAVLTreeKeyUniq<WorldLookupData, DWORD> {
 public:
  signed char Compare(const WorldLookupData& a, const WorldLookupData& b) const override {
    return LookupOrder(LookupKey(a.GameOID()), LookupKey(b.GameOID()));
  }
  signed char CompareToKey(const WorldLookupData& a, const DWORD& key) const override {
    return LookupOrder(LookupKey(a.GameOID()), key);
  }
};

template class OwnedRecords<WorldLookupPeriodTree>;
template class OwnedRecords<WorldLookupFirmPeriodTree>;
template class OwnedRecords<WorldLookupFirmTree>;
template class OwnedRecords<WorldLookupDataTree>;

// Sample values for the code that handles every registered class alike: two records of
// distinct keys in each tree.
void SetLookupSampleKey(WorldLookupPeriod& record, DWORD key) { record.AtPeriod(key); }
void SetLookupSampleKey(WorldLookupFirmPeriod& record, DWORD key) { record.AtPeriod(key); }
void SetLookupSampleKey(WorldLookupFirm& record, DWORD key) { record.FirmOID(OId(static_cast<LONG>(key))); }
void SetLookupSampleKey(WorldLookupData& record, DWORD key) { record.GameOID(OId(static_cast<LONG>(key))); }

template <class Tree>
void FillSampleValue(OwnedRecords<Tree>& value, int seed, int depth) {
  if (depth >= 3) return;
  for (DWORD i = 0; i < 2; ++i) {
    typename Tree::Item item;
    FillRecordSample(item, depth + 1);
    SetLookupSampleKey(item, static_cast<DWORD>(seed) * 10 + i + 1);
    value->Insert(item);
  }
}

KS_DEFINE_TYPED_ITEM(WorldLookupFirmPeriod)
KS_DEFINE_TYPED_ITEM(WorldLookupFirm)
KS_DEFINE_TYPED_ITEM(WorldLookupPeriod)
KS_DEFINE_TYPED_ITEM(WorldLookupData)
KS_DEFINE_TYPED_ITEM(WorldLookupDataList)

// ---------------------------------------------------------------------------------------------
// Lookups shared by the world's and the firms' trees

namespace {

template <class Tree, class Key>
typename Tree::Item* FindLookupRecord(const Tree& tree, const Key& key) {
  return tree.FindItemByKey(key);
}

[[noreturn]] void ReportLookupMiss(const char* what, DWORD key, int line) {
  const LString text = LString("GameLook: Failed to get ") + what + DWord2Str(key);
  DebugString(text, kSourcePath, line);
  ThrowXmsg(text);
}

template <class Tree, class Item>
void InsertLookupPeriod(Tree& tree, const Item& period) {
  RequireRecordCondition(period.AtPeriod() > 0, "period.AtPeriod() > 0");
  RequireRecordCondition(tree.FindItemByKey(period.AtPeriod()) == nullptr, "p == NULL");
  tree.Insert(period);
}

template <class Tree>
void RemoveLookupRecord(Tree& tree, DWORD key) {
  iAVLTreeBase::Node* place = tree.Find(key);
  RequireRecordCondition(place != nullptr, "p != NULL");
  tree.Remove(place);
}

// Walks from the lowest period upward; a record not needed is removed and the walk starts
// again at the lowest remaining one.
template <class Tree, class Needed>
void PruneLookupPeriods(Tree& tree, Needed needed) {
  iAVLTreeBase::Node* place = tree.First();
  while (place != nullptr) {
    if (needed(Tree::At(place)->AtPeriod())) {
      place = tree.Next(place);
    } else {
      tree.Remove(place);
      place = tree.First();
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// WorldLookupData::Firm

bool WorldLookupFirm::HasPeriod(const unsigned int& period) const { return FindLookupRecord(*periods, period) != nullptr; }

WorldLookupFirm::Period& WorldLookupFirm::GetPeriod(const unsigned int& period) {
  Period* found = FindLookupRecord(*periods, period);
  if (found == nullptr) ReportLookupMiss("firm period ", period, __LINE__);
  return *found;
}

const WorldLookupFirm::Period& WorldLookupFirm::GetPeriod(const unsigned int& period) const {
  return const_cast<WorldLookupFirm&>(*this).GetPeriod(period);
}

void WorldLookupFirm::Insert(const Period& period) { InsertLookupPeriod(*periods, period); }

void WorldLookupFirm::Remove(const unsigned int& period) { RemoveLookupRecord(*periods, period); }

DWORD WorldLookupFirm::PeriodCount() const { return periods->Count(); }

void WorldLookupFirm::NukePeriodsOutsideRange2(const unsigned int& startPeriod, const unsigned int& currentPeriod,
                                               const PlayerType& playerType) {
  PruneLookupPeriods(*periods, [&](DWORD period) {
    return WorldLookupData::NeedsPeriod(period, startPeriod, currentPeriod, playerType);
  });
}

void WorldLookupFirm::DescribeTail(RecordTable<WorldLookupFirm>& table) {
  table.Collection<&WorldLookupFirm::periods>("periods");
}

// ---------------------------------------------------------------------------------------------
// WorldLookupData

void WorldLookupVersions::After(RecordIo& io, VersionId& version, const char* className) {
  const DWORD number = version.Number();
  if (number == 0 || number == versionGameLookupData) return;
  if (io.Reading())
    ThrowXmsg(LString(className) + ": malformed record: version " + DWord2Str(number) +
              " is neither 0 nor 12 (::Compare(a.loadVersion, 0) == 0 || ::Compare(a.loadVersion, "
              "versionGameLookupData) == 0)");
  RequireRecordCondition(false,
                         "::Compare(a.loadVersion, 0) == 0 || ::Compare(a.loadVersion, versionGameLookupData) == 0");
}

bool WorldLookupData::HasPeriod(const unsigned int& period) const { return FindLookupRecord(*periods, period) != nullptr; }

WorldLookupData::Period& WorldLookupData::GetPeriod(const unsigned int& period) {
  Period* found = FindLookupRecord(*periods, period);
  if (found == nullptr) ReportLookupMiss("period ", period, __LINE__);
  return *found;
}

const WorldLookupData::Period& WorldLookupData::GetPeriod(const unsigned int& period) const {
  return const_cast<WorldLookupData&>(*this).GetPeriod(period);
}

void WorldLookupData::Insert(const Period& period) { InsertLookupPeriod(*periods, period); }

void WorldLookupData::Remove(const unsigned int& period) { RemoveLookupRecord(*periods, period); }

DWORD WorldLookupData::PeriodCount() const { return periods->Count(); }

bool WorldLookupData::NeedsPeriod(const unsigned int& period) const {
  return NeedsPeriod(period, startPeriod, currentPeriod, playerNone);
}

bool WorldLookupData::NeedsPeriod(const unsigned int& period, const unsigned int& start, const unsigned int& current,
                                  const PlayerType& playerType) {
  switch (static_cast<DWORD>(playerType)) {
    case playerNone:
    case playerMultiPlayer:
      return start <= period && period <= current;
    case playerSolo:
      return period == current || period == std::min(current, start + 8);
    case playerOffline:
      return period == current;
    default:
      KS_ASSERT(false);
      return false;
  }
}

void WorldLookupData::NukePeriodsOutsideRange2() {
  PruneLookupPeriods(*periods, [this](DWORD period) { return NeedsPeriod(period); });
}

bool WorldLookupData::HasFirm(const OId& firm) const { return FindLookupRecord(*firms, LookupKey(firm)) != nullptr; }

WorldLookupData::Firm& WorldLookupData::GetFirm(const OId& firm) {
  Firm* found = FindLookupRecord(*firms, LookupKey(firm));
  if (found == nullptr) ReportLookupMiss("firm ", LookupKey(firm), __LINE__);
  return *found;
}

const WorldLookupData::Firm& WorldLookupData::GetFirm(const OId& firm) const {
  return const_cast<WorldLookupData&>(*this).GetFirm(firm);
}

void WorldLookupData::Insert(const Firm& firm) {
  RequireRecordCondition(firm.FirmOID().Number() != 0, "::Valid(firm.FirmOID())");
  RequireRecordCondition(FindLookupRecord(*firms, LookupKey(firm.FirmOID())) == nullptr, "p == NULL");
  firms->Insert(firm);
}

void WorldLookupData::Remove(const OId& firm) { RemoveLookupRecord(*firms, LookupKey(firm)); }

DWORD WorldLookupData::FirmCount() const { return firms->Count(); }

const WorldLookupData::Firm* WorldLookupData::NextFirm(const Firm* after) const {
  if (after == nullptr) return FirmList::At(firms->First());
  return FirmList::At(firms->Find(LookupKey(after->FirmOID()), GT));
}

void WorldLookupData::ScenarioProdType(const DWORD& prodType) {
  scenarioProdType = prodType;
  playerType = ::GetPlayerType(prodType);
}

void WorldLookupData::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}

void WorldLookupData::DescribeTail(RecordTable<WorldLookupData>& table) {
  table.Collection<&WorldLookupData::periods>("periods");
  table.Collection<&WorldLookupData::firms>("firms");
}

// ---------------------------------------------------------------------------------------------
// WorldLookupDataList

void WorldLookupDataList::Insert(const WorldLookupData& summary) {
  data->Insert(summary);  // a game already held fails the tree's check
}

const WorldLookupData* WorldLookupDataList::Find(const OId& game) const { return data->FindItemByKey(LookupKey(game)); }

void WorldLookupDataList::Clear() { data->Clear(); }

DWORD WorldLookupDataList::Count() const { return data->Count(); }

void WorldLookupDataList::DescribeTail(RecordTable<WorldLookupDataList>& table) {
  table.Collection<&WorldLookupDataList::data>("data");
}
