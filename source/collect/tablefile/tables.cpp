#include "collect/tablefile/tables.h"

#include "collect/containers/string_hash.h"
#include "collect/containers/string_list.h"
#include "collect/dbbase/table_base.h"
#include "collect/dict.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\tablefile\\tables"

// ---------------------------------------------------------------------------------------------
// _Table2

_Table2::_Table2(TableFile& file, std::unique_ptr<TableHeadRec> headRec) : owner(&file), header(std::move(headRec)) {
  BuildIndexes();
}

_Table2::_Table2(TableFile& file, const LString& tableName, WORD tableNumber, const LString& className,
                 const LString& moduleName, const LString& modelModuleName)
    : owner(&file),
      header(std::make_unique<TableHeadRec>(tableName, tableNumber, className, moduleName, modelModuleName)) {
  BuildIndexes();
}

_Table2::~_Table2() {
  secondaries.reset();
  primary.reset();
  header.reset();
}

TableHeadRec& _Table2::Header() const {
  KS_REQUIRE(header != NULL);
  return *header;
}

void _Table2::BuildIndexes() {
  KS_REQUIRE(header != NULL);
  const TableHeaderIndexList& indexes = header->Indexes();
  KS_REQUIRE(indexes.Count() <= WORD_MAX);
  for (DWORD i = 1; i < indexes.Count(); ++i)
    if (indexes[i].PrimaryIndex()) ThrowXmsg("Primary index was not the first index");
  recordHash = StringHash(to_lower(header->LogicalName()));
  primary = std::make_unique<TablePrimaryIndex>(*this);
  secondaries = std::make_unique<TableSecondaryIndexList>(*primary);
  for (DWORD i = 0; i < indexes.Count(); ++i)
    if (!indexes[i].PrimaryIndex())
      secondaries->Insert(std::make_unique<TableSecondaryIndex>(*this, static_cast<WORD>(i)));
}

bool _Table2::HasOpenCursors() const {
  if (primary->HasCursors()) return true;
  for (DWORD i = 0; i < secondaries->Count(); ++i)
    if ((*secondaries)[i].HasCursors()) return true;
  return false;
}

namespace {

// Whether a kept index's fields have the same types in the new definition as in the header.
bool SameFieldTypes(const _BaseIndex& stored, const TableBase& definition) {
  for (DWORD i = 0; i < stored.Fields().Count(); ++i) {
    const Field* now = definition.Fields().Find(stored.Fields()[i].Name());
    if (now == nullptr || now->LogicalType() != stored.Fields()[i].LogicalType()) return false;
  }
  return true;
}

}  // namespace

void _Table2::RestructureHeader(DWORD& position, bool& changed, StringList& newIndexNames, FieldList& oldFields,
                                const TableBase& definition) {
  KS_REQUIRE(header != NULL);
  const FieldList& fields = definition.Fields();
  const Index& pindex = definition.PrimaryIndex();
  const IndexList& sindexes = definition.SecondaryIndexes();

  changed = false;
  newIndexNames.Clear();
  position = header->Position();

  oldFields.Clear();
  oldFields.Ownership(true);
  for (DWORD i = 0; i < header->Fields().Count(); ++i) oldFields.Append(header->Fields()[i].Clone().release());
  oldFields.ForceLoadVersion(header->Fields().GetLoadVersion());

  if (Compare(fields.GetLoadVersion(), oldFields.GetLoadVersion()) < 0 || fields.Count() != oldFields.Count()) {
    changed = true;
  } else {
    for (DWORD i = 0; i < fields.Count() && !changed; ++i)
      changed = Fld2Str(fields[i]).compare(Fld2Str(oldFields[i])) != 0 || fields[i].Name().icompare(oldFields[i].Name()) != 0;
  }

  if (header->Indexes().Count() > 0 && Index2Str(pindex).compare(Index2Str(header->Indexes()[0])) != 0)
    ThrowXmsg("_Table2::RestructureHeader: Error - the primary index of " + definition.TableName() +
              " cannot change (::Index2Str(pindex) == ::Index2Str(header->Indexes()[0]))");

  if (primary->HasCursors())
    ThrowXmsg("_Table2::RestructureHeader: Error - There active cursors open on " + definition.TableName() +
              " primary index");
  for (DWORD i = 0; i < secondaries->Count(); ++i)
    if ((*secondaries)[i].HasCursors())
      ThrowXmsg("_Table2::RestructureHeader: Error - There active cursors open on " + definition.TableName() + " " +
                (*secondaries)[i].Name() + " index");

  // Which current secondary indexes stay, and at which new number (0: dropped).
  std::vector<WORD> newNumbers(secondaries->Count(), 0);
  for (DWORD s = 0; s < secondaries->Count(); ++s) {
    const TableHeaderIndex& stored = (*secondaries)[s].Definition();
    for (DWORD j = 0; j < sindexes.Count(); ++j) {
      if (sindexes[j].Name().icompare(stored.Name()) == 0 && Index2Str(sindexes[j]).icompare(Index2Str(stored)) == 0 &&
          SameFieldTypes(stored, definition)) {
        newNumbers[s] = static_cast<WORD>(j + 1);
        break;
      }
    }
  }

  auto built = std::make_unique<TableHeadRec>(header->LogicalName(), header->TableNumber(), definition.ClassName(),
                                              definition.ModuleName(), definition.ModelModuleName());
  for (DWORD i = 0; i < fields.Count(); ++i) built->AddField(fields[i]);
  built->AddPrimaryIndex(pindex);
  for (DWORD i = 0; i < sindexes.Count(); ++i) built->AddIndex(sindexes[i]);

  KS_REQUIRE(::Compare(definition.GetLoadVersion(), fields.GetLoadVersion()) == 0);
  KS_REQUIRE(::Compare(definition.GetLoadVersion(), pindex.GetLoadVersion()) == 0);
  KS_REQUIRE(::Compare(definition.GetLoadVersion(), sindexes.GetLoadVersion()) == 0);
  built->ForceLoadVersion(definition.GetLoadVersion());
  built->Fields().ForceLoadVersion(fields.GetLoadVersion());
  built->Indexes().ForceLoadVersion(sindexes.GetLoadVersion());

  // From here nothing throws: drop, renumber, install, add.
  for (DWORD s = secondaries->Count(); s-- > 0;)
    if (newNumbers[s] == 0) secondaries->Remove(s);
  DWORD kept = 0;
  for (DWORD s = 0; s < newNumbers.size(); ++s)
    if (newNumbers[s] != 0) (*secondaries)[kept++].IndexNumber(newNumbers[s]);
  header = std::move(built);
  secondaries->Reorder();

  for (DWORD i = 1; i < header->Indexes().Count(); ++i) {
    const LString& name = header->Indexes()[i].Name();
    bool present = false;
    for (DWORD s = 0; s < secondaries->Count() && !present; ++s) present = (*secondaries)[s].Name().icompare(name) == 0;
    if (present) continue;
    newIndexNames.Append(name);
    secondaries->Insert(std::make_unique<TableSecondaryIndex>(*this, static_cast<WORD>(i)));
  }
}

// ---------------------------------------------------------------------------------------------
// _Tables2

class _Tables2::Names : public DictionaryRef<_Table2, LString> {
 public:
  Names() : DictionaryRef(100) { Owner(true); }
  ~Names() override = default;
  DWORD ItemHash(const _Table2& item) const override { return StringHash(item.TableName()); }
  DWORD KeyHash(const LString& key) const override { return StringHash(to_upper(key)); }
  bool ItemEquals(const _Table2& a, const _Table2& b) const override { return a.TableName().compare(b.TableName()) == 0; }
  bool KeyEquals(const _Table2& item, const LString& key) const override { return item.TableName().icompare(key) == 0; }
};

_Tables2::_Tables2() : names(std::make_unique<Names>()) {}

_Tables2::~_Tables2() { Clear(); }

_Table2& _Tables2::Insert(std::unique_ptr<_Table2> table) {
  _Table2& entry = *table;
  names->Insert(table.release());
  const bool fresh = numbers.emplace(entry.TableNumber(), &entry).second;
  KS_ASSERT(fresh);
  return entry;
}

void _Tables2::Remove(const LString& name) {
  _Table2* table = names->Find(name);
  if (table == nullptr) {
    DebugString("Failed to find table number to remove", kSourcePath, __LINE__);
    return;
  }
  if (numbers.erase(table->TableNumber()) == 0) DebugString("Failed to remove table number", kSourcePath, __LINE__);
  names->Remove(name);
}

_Table2* _Tables2::Find(const LString& name) const { return names->Find(name); }

_Table2* _Tables2::FindByNumber(WORD number) const {
  const auto found = numbers.find(number);
  return found != numbers.end() ? found->second : nullptr;
}

DWORD _Tables2::Count() const { return names->Count(); }

std::vector<_Table2*> _Tables2::All() const {
  std::vector<_Table2*> all;
  all.reserve(names->Count());
  for (DictionaryBase::Node* node = names->_First(); node != nullptr; node = names->_Next(node))
    all.push_back(Names::Item(node));
  return all;
}

void _Tables2::Clear() {
  numbers.clear();
  names->Clear();
}
