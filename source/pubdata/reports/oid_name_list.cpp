#include "pubdata/reports/oid_name_list.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "collect/containers/var_array.h"
#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/streamable.h"
#include "standard/check.h"
#include "standard/formatters.h"
#include "system/class_init.h"

#define kSourcePath "source\\pubdata\\oidnamelist"

// The index by identifier: unique, unsigned order. Refers to the entries of `Data`.
class OIDNameList::OIDs : public iAVLTreeRefKeyUniq<OIDName, OId> {
 public:
  signed char Compare(const OIDName& a, const OIDName& b) const override { return CompareToKey(a, b.Oid()); }
  signed char CompareToKey(const OIDName& item, const OId& key) const override {
    return static_cast<signed char>(::Compare(item.Oid(), key));
  }
};

// The index by name, ignoring case; equal names stay in insertion order.
class OIDNameList::Names : public iAVLTreeRefKey<OIDName, LString> {
 public:
  signed char Compare(const OIDName& a, const OIDName& b) const override { return CompareToKey(a, b.Name()); }
  signed char CompareToKey(const OIDName& item, const LString& key) const override {
    const int order = item.Name().icompare(key);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
  }
};

// The entries in insertion order, owned.
class OIDNameList::Data : public StreamableArray<OIDName> {};

namespace {

void RegisterOIDNameListClasses() {
  DataClass<OIDName>::Register("OIDName");
  DataClass<OIDNameList>::Register("OIDNameList");
}
void UnregisterOIDNameListClasses() {
  DataClass<OIDNameList>::Unregister();
  DataClass<OIDName>::Unregister();
}
baseClassInit g_oIDNameListClasses(&RegisterOIDNameListClasses, &UnregisterOIDNameListClasses, 9050, kSourcePath, __LINE__);

[[noreturn]] void ThrowRepeatedIdentifier(const OId& oid) {
  ThrowXmsg("OIDNameList: the identifier " + OID2Str(oid) + " is already in the list");
}

using EntryKey = std::pair<DWORD, std::string>;

EntryKey KeyOf(const OIDName& entry) {
  return {entry.Oid().Number(), std::string(entry.Name().c_str(), entry.Name().length())};
}

// Writes an index in the collection library's tree form.
template <class Tree>
void WriteIndex(InStream& sink, const char* name, const Tree& tree) {
  StreamFieldName field(sink, name);
  sink << static_cast<const __AVLStream&>(_AVLStream<Tree>(const_cast<Tree*>(&tree)));
}

// Reads an index section (count, then the entries) for comparison with the data section.
std::vector<EntryKey> ReadIndex(const OutStream& source, const char* name) {
  StreamFieldName field(source, name);
  int count = 0;
  source >> count;
  std::vector<EntryKey> entries;
  for (int i = 0; i < count; ++i) {
    OIDName entry;
    source >> entry;
    entries.push_back(KeyOf(entry));
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// One entry

KS_RECORD_CLASS_DEFINITIONS(OIDName)

void OIDName::Describe(DataDefinition& definition) {
  MemberTable<OIDName>(definition).Member<&OIDName::oid>("oid").Member<&OIDName::name>("name");
}

void OIDName::_Streamer(InStream* inStream, OutStream* outStream, OIDName& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "OIDName");
  StreamMember(inStream, outStream, "oid", a.oid);
  StreamMember(inStream, outStream, "name", a.name);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// The list

OIDNameList::OIDNameList()
    : oids(std::make_unique<OIDs>()), names(std::make_unique<Names>()), data(std::make_unique<Data>()) {}

OIDNameList::OIDNameList(const OIDNameList& other) : OIDNameList() { *this = other; }

OIDNameList& OIDNameList::operator=(const OIDNameList& i) {
  KS_REQUIRE(i.data != NULL);
  if (this == &i) return *this;
  Clear();
  for (DWORD k = 0; k < i.data->Count(); ++k) _Insert((*i.data)[k]);
  return *this;
}

OIDNameList::~OIDNameList() {
  // The indexes refer to the entries: they go first.
  names.reset();
  oids.reset();
}

DWORD OIDNameList::Count() const { return data->Count(); }

OIDName* OIDNameList::EntryAt(unsigned int i) const {
  KS_REQUIRE(i < Count());
  const iAVLTreeBase* tree = oidOrder ? static_cast<const iAVLTreeBase*>(oids.get()) : names.get();
  KS_REQUIRE(tree != NULL);
  iAVLTreeBase::Node* p = tree->Index(static_cast<long>(i));
  KS_REQUIRE(p != NULL);
  return static_cast<OIDName*>(p->item);
}

const OIDName& OIDNameList::At(const unsigned int& i) const { return *EntryAt(i); }
OIDName& OIDNameList::At(const unsigned int& i) { return *EntryAt(i); }

void OIDNameList::Clear() {
  names->Clear();
  oids->Clear();
  data->Empty();
}

OIDName& OIDNameList::_Insert(const OIDName& entry) {
  if (oids->FindItemByKey(entry.Oid()) != nullptr) ThrowRepeatedIdentifier(entry.Oid());
  data->Append(entry);
  OIDName* stored = &(*data)[data->Count() - 1];
  oids->Insert(stored);
  names->Insert(stored);
  return *stored;
}

void OIDNameList::_Remove(const OId& oid) {
  iAVLTreeBase::Node* p = oids->Find(oid);
  KS_REQUIRE(p != NULL);
  OIDName* entry = static_cast<OIDName*>(p->item);
  iAVLTreeBase::Node* np = names->_FindInstance(entry);
  KS_REQUIRE(np != NULL);
  const DWORD j = data->_GetPos(entry);
  KS_REQUIRE(j < data->Count());
  oids->Remove(p);
  names->Remove(np);
  data->Remove(j);
}

void OIDNameList::_RemoveIndex(const unsigned int& i) { _Remove(EntryAt(i)->Oid()); }

const OIDName* OIDNameList::_Find(const OId& oid) const { return oids->FindItemByKey(oid); }

void OIDNameList::RebuildIndexes() {
  names->Clear();
  oids->Clear();
  for (DWORD k = 0; k < data->Count(); ++k) {
    OIDName* entry = &(*data)[k];
    if (oids->FindItemByKey(entry->Oid()) != nullptr) {
      const OId repeated = entry->Oid();
      Clear();
      ThrowRepeatedIdentifier(repeated);
    }
    oids->Insert(entry);
    names->Insert(entry);
  }
}

std::unique_ptr<NamedDefinition> OIDNameList::Creator() { return DataClass<OIDNameList>::Creator(); }
const DataDefinition& OIDNameList::MyDataDefinition() { return DataClass<OIDNameList>::Definition(); }

const OIDNameList& OIDNameList::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

// The indexes are rebuilt over the entries set, never taken from the values.
OIDNameList& OIDNameList::operator<<(const Variable& value) {
  const VarArray all(static_cast<TwoTupleList>(value));
  VarArray kept;
  for (DWORD k = 0; k < all.Count(); ++k) {
    const LString& name = all[k].Name();
    if (name.icompare("oids") != 0 && name.icompare("names") != 0) kept.Append(Variable(name), all[k].Value());
  }
  names->Clear();
  oids->Clear();
  try {
    ND_Poke(MyDataDefinition(), *this, kept);
  } catch (...) {
    Clear();
    throw;
  }
  RebuildIndexes();
  return *this;
}

void OIDNameList::Describe(DataDefinition& definition) {
  MemberTable<OIDNameList>(definition)
      .Member<&OIDNameList::oidOrder>("oidOrder")
      .Collection<&OIDNameList::oids>("oids")
      .Collection<&OIDNameList::names>("names")
      .Collection<&OIDNameList::data>("data");
}

void OIDNameList::_Streamer(InStream* inStream, OutStream* outStream, OIDNameList& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "OIDNameList");
  KS_REQUIRE(a.oids != NULL);
  KS_REQUIRE(a.names != NULL);
  KS_REQUIRE(a.data != NULL);
  StreamMember(inStream, outStream, "oidOrder", a.oidOrder);
  if (inStream != nullptr) {
    WriteIndex(*inStream, "oids", *a.oids);
    WriteIndex(*inStream, "names", *a.names);
    StreamArrayField(inStream, outStream, "data", *a.data);
  } else {
    a.Clear();
    const std::vector<EntryKey> byOid = ReadIndex(*outStream, "oids");
    const std::vector<EntryKey> byName = ReadIndex(*outStream, "names");
    StreamArrayField(inStream, outStream, "data", *a.data);
    std::vector<EntryKey> entries;
    for (DWORD k = 0; k < a.data->Count(); ++k) entries.push_back(KeyOf((*a.data)[k]));
    std::sort(entries.begin(), entries.end());
    if (byOid != entries || byName != entries) {
      a.Clear();
      ThrowXmsg("OIDNameList: the index sections do not hold the entries of the list");
    }
    a.RebuildIndexes();
  }
  group.End();
}
