#include "collect/containers/var_array.h"

#include <memory>

#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"
#include "standard/path_tools.h"
#include "system/class_init.h"
#include "system/profiler.h"
#include "system/module_owned.h"

#define kSourcePath "source\\collect\\twotuple"

// ---- profiling ----

namespace {

bool doProfile = false;
constinit ModuleOwned<ProfileManager> ttManager;

ProfileManager* Manager() {
  if (!doProfile) return nullptr;
  if (ttManager == nullptr) {
    ttManager.Reset(std::make_unique<ProfileManager>("TwoTuple Profiling", GetExecutablePath() + "twotuple.txt"));
    KS_ENSURE(ttManager != NULL);
  }
  return ttManager.get();
}

void DumpAtExit() {
  if (ttManager == nullptr) return;
  ttManager->DumpStats();
  ttManager.Reset();
}

const baseClassInit profilingExit(nullptr, &DumpAtExit, 100020, kSourcePath, __LINE__);

}  // namespace

void StartTwoTupleProfiling() {
  KS_REQUIRE(!doProfile);
  DebugString("StartTwoTupleProfiling", kSourcePath, __LINE__);
  doProfile = true;
  Manager();
}

void StopTwoTupleProfiling() {
  DebugString("StopTwoTupleProfiling", kSourcePath, __LINE__);
  if (ttManager != nullptr) {
    ttManager->DumpStats();
    ttManager->Reset();
  }
  KS_REQUIRE(doProfile);
  doProfile = false;
}

VarArray::VarArray(const TwoTupleList& list) : iCursorOwner(), TwoTupleList(list) {
  TTVersion(3);
}

VarArray::VarArray(const VarArray& other) : iCursorOwner(), TwoTupleList(other) { TTVersion(3); }

VarArray& VarArray::operator=(const TwoTupleList& list) {
  TwoTupleList::operator=(list);
  return *this;
}

VarArray& VarArray::operator=(const VarArray& other) {
  TwoTupleList::operator=(other);
  return *this;
}

VarArray::~VarArray() = default;

bool VarArray::Exists(const Variable& tag) const { return Find(static_cast<LString>(tag)) != nullptr; }

Variable VarArray::operator[](const Variable& tag) const {
  const TwoTuple* pair = Find(static_cast<LString>(tag));
  return pair != nullptr ? static_cast<const Variable&>(*pair) : Variable();
}

void VarArray::Append(const Variable& tag, const Variable& value) {
  ManagedProfiler profile("(const Variable& tag, const Variable& val)", "VarArray::Append", Manager());
  TwoTuple pair;
  pair.Record()->name = static_cast<LString>(tag);
  pair.Value() = value;
  AddOrAssign(pair);
}

void VarArray::Append(const Variable& tag, const VarArray& value) {
  ManagedProfiler profile("(const Variable& tag, const VarArray& val)", "VarArray::Append", Manager());
  Append(tag, Variable(static_cast<const TwoTupleList&>(value)));
}

void VarArray::Append(const Variable& value) {
  ManagedProfiler profile("(const Variable& val)", "VarArray::Append", Manager());
  Append(Variable(DWord2Str(Count())), value);
}

void VarArray::Append(const VarArray& value) {
  ManagedProfiler profile("(const VarArray& val)", "VarArray::Append", Manager());
  Append(Variable(DWord2Str(Count())), value);
}

void VarArray::_Streamer(InStream* inStream, OutStream* outStream, VarArray& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  if (!stream.DoStreamIndents()) {
    TwoTupleList::_Streamer(inStream, outStream, a);
    return;
  }
  StreamGroup group(stream, "VarArray");
  {
    StreamFieldName field(stream, "TwoTupleList");
    TwoTupleList::_Streamer(inStream, outStream, a);
  }
  group.End();
}

VarArray& VarArray::Merge(const VarArray& other) {
  VarArray source(other);  // keeps the other's pairs even when it is this array
  for (DWORD i = 0; i < source.Count(); ++i) {
    const TwoTuple& pair = source[i];
    const Variable& value = static_cast<const Variable&>(pair);
    const TwoTuple* mine = Find(pair.Name());
    if (mine == nullptr || value.Type() != twoTuple) {
      Append(Variable(pair.Name()), value);
      continue;
    }
    VarArray merged(static_cast<TwoTupleList>(static_cast<const Variable&>(*mine)));
    merged.Merge(VarArray(*value.ListValue()));
    Append(Variable(pair.Name()), merged);
  }
  return *this;
}

void VarArray::StorageReplaced(bool keptPairs) {
  if (keptPairs) return;  // cursors stand on positions: the private copy has the same pairs there
  ForEachLiveCursor(kSourcePath, true, [](iCursorLink* link) { static_cast<Cursor*>(link)->valid = false; });
}

// ---- Cursor ----

VarArray::Cursor::Cursor(const VarArray& owner) : iCursorLink(owner), array(&owner) { ToFirst(); }

VarArray::Cursor::Cursor(const Cursor& i) : iCursorLink(i), array(i.array), position(i.position), valid(i.valid) {}

bool VarArray::Cursor::Valid() const { return !OwnerDied() && valid && position < array->Count(); }

void VarArray::Cursor::ToFirst() {
  position = 0;
  valid = array->Count() != 0;
}

void VarArray::Cursor::ToLast() {
  valid = array->Count() != 0;
  position = valid ? array->Count() - 1 : 0;
}

void VarArray::Cursor::operator++(int) {
  if (!Valid()) return;
  ++position;
  valid = position < array->Count();
}

void VarArray::Cursor::operator--(int) {
  if (!Valid()) return;
  valid = position > 0;
  if (valid) --position;
}

bool VarArray::Cursor::Find(const Variable& tag) {
  const LString name = static_cast<LString>(tag);
  valid = false;
  for (DWORD i = 0; i < array->Count(); ++i) {
    if ((*array)[i].Name().icompare(name) == 0) {
      position = i;
      valid = true;
      break;
    }
  }
  return Valid();
}

Variable VarArray::Cursor::Name() const {
  KS_REQUIRE(Valid());
  return Variable((*array)[position].Name());
}

const Variable& VarArray::Cursor::Value() const {
  KS_REQUIRE(Valid());
  return static_cast<const Variable&>((*array)[position]);
}

const TwoTuple& VarArray::Cursor::Tuple() const {
  KS_REQUIRE(Valid());
  return (*array)[position];
}

Variable& VarArray::Cursor::Value() {
  KS_REQUIRE(Valid());
  return Array().MutablePair(position).Value();
}

TwoTuple& VarArray::Cursor::Tuple() {
  KS_REQUIRE(Valid());
  return Array().MutablePair(position);
}

DWORD VarArray::Cursor::Current() const { return Valid() ? position + 1 : 0; }

void VarArray::Cursor::Current(const DWORD& handle) {
  valid = handle != 0 && handle - 1 < array->Count();
  position = valid ? handle - 1 : 0;
}
