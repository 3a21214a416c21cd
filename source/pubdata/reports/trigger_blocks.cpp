#include "pubdata/reports/trigger_blocks.h"

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/streamable.h"
#include "standard/check.h"
#include "system/class_init.h"

#define kSourcePath "source\\pubdata\\triggerblocks"

class TriggerDataList : public StreamableList<TriggerResource> {};
class TriggerBlockDataList : public StreamableList<TriggerResourceList> {};

class TriggerDataListCursor : public ListCursor<TriggerResource> {
 public:
  using ListCursor::ListCursor;
};
class TriggerBlockDataListCursor : public ListCursor<TriggerResourceList> {
 public:
  using ListCursor::ListCursor;
};

namespace {

void RegisterTriggerBlockClasses() {
  DataClass<TriggerResource>::Register("TriggerResource");
  DataClass<TriggerResourceList>::Register("TriggerResourceList");
  DataClass<TriggerBlockList>::Register("TriggerBlockList");
}
void UnregisterTriggerBlockClasses() {
  DataClass<TriggerBlockList>::Unregister();
  DataClass<TriggerResourceList>::Unregister();
  DataClass<TriggerResource>::Unregister();
}
baseClassInit g_triggerBlockClasses(&RegisterTriggerBlockClasses, &UnregisterTriggerBlockClasses, 9050, kSourcePath, __LINE__);

// The context version that goes with a record version: 2 below version 2, else 3.
VersionId ContextVersion(const VersionId& v) { return Compare(v, VersionId(2)) < 0 ? VersionId(2) : VersionId(3); }

// Replaces `target`'s elements by copies of `source`'s, in order.
template <class List>
void CopyElements(List& target, const List& source) {
  target.Clear();
  for (ListBase::Node* node = source.First(); node != nullptr; node = ListBase::Next(node))
    target.Append(*source.At(node));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// One resource

TriggerResource::TriggerResource(const LString& sectionName, const LString& typeWord, const LString& valueText,
                                 unsigned int ordinal)
    : section(sectionName), type(typeWord), value(valueText), order(ordinal) {}

TriggerResource::TriggerResource(const LString& sectionName, const LString& typeWord, const LString& valueText,
                                 const StringList& parameters, const StringList& parameterTypes, unsigned int ordinal)
    : section(sectionName),
      type(typeWord),
      value(valueText),
      order(ordinal),
      params(parameters),
      param_types(parameterTypes) {}

DWORD TriggerResource::Count() const {
  KS_REQUIRE(params.Count() == param_types.Count());
  return params.Count();
}

const LString& TriggerResource::Param(unsigned int i) const {
  KS_REQUIRE(i < Count());
  return params[i];
}

const LString& TriggerResource::ParamType(unsigned int i) const {
  KS_REQUIRE(i < Count());
  return param_types[i];
}

LString TriggerResource::operator[](unsigned int i) const { return ParamType(i) + "=" + Param(i); }

KS_RECORD_CLASS_DEFINITIONS(TriggerResource)

void TriggerResource::Describe(DataDefinition& definition) {
  MemberTable<TriggerResource>(definition)
      .Member<&TriggerResource::version>("version")
      .Member<&TriggerResource::section>("section")
      .Member<&TriggerResource::type>("type")
      .Member<&TriggerResource::value>("value")
      .Member<&TriggerResource::order>("order")
      .Member<&TriggerResource::params>("params")
      .Member<&TriggerResource::param_types>("param_types");
}

void TriggerResource::_Streamer(InStream* inStream, OutStream* outStream, TriggerResource& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "TriggerResource");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "section", a.section);
  StreamMember(inStream, outStream, "type", a.type);
  StreamMember(inStream, outStream, "value", a.value);
  StreamMember(inStream, outStream, "order", a.order);
  StreamMember(inStream, outStream, "params", a.params);
  StreamMember(inStream, outStream, "param_types", a.param_types);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// One block

TriggerResourceList::TriggerResourceList() : data(std::make_unique<TriggerDataList>()) {}

TriggerResourceList::TriggerResourceList(const LString& blockName)
    : name(blockName), data(std::make_unique<TriggerDataList>()) {}

TriggerResourceList::TriggerResourceList(const TriggerResourceList& i)
    : VersionedRecord(i), iCursorOwner(), data(std::make_unique<TriggerDataList>()) {
  *this = i;
}

TriggerResourceList& TriggerResourceList::operator=(const TriggerResourceList& i) {
  KS_REQUIRE(i.data != NULL);
  if (this == &i) return *this;
  name = i.name;
  auto copy = std::make_unique<TriggerDataList>();
  CopyElements(*copy, *i.data);
  data = std::move(copy);
  context = i.context;
  KS_ENSURE(data != NULL);
  return *this;
}

TriggerResourceList::~TriggerResourceList() = default;

const TriggerResource& TriggerResourceList::Add(const TriggerResource& resource) {
  KS_REQUIRE(data != NULL);
  ListBase::Node* p = data->Append(resource);
  KS_ASSERT(p != NULL);
  return *data->At(p);
}

void TriggerResourceList::ForceLoadVersion(const VersionId& v) {
  version = v;
  for (ListBase::Node* node = data->First(); node != nullptr; node = ListBase::Next(node))
    data->At(node)->ForceLoadVersion(v);
  context.ForceLoadVersion(ContextVersion(v));
}

KS_RECORD_CLASS_DEFINITIONS(TriggerResourceList)

void TriggerResourceList::Describe(DataDefinition& definition) {
  MemberTable<TriggerResourceList>(definition)
      .Member<&TriggerResourceList::version>("version")
      .Member<&TriggerResourceList::name>("name")
      .Collection<&TriggerResourceList::data>("data")
      .Member<&TriggerResourceList::context>("context");
}

void TriggerResourceList::_Streamer(InStream* inStream, OutStream* outStream, TriggerResourceList& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "TriggerResourceList");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "name", a.name);
  KS_REQUIRE(a.data != NULL);
  StreamListField(inStream, outStream, "data", *a.data);
  StreamMember(inStream, outStream, "context", a.context);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// The result of a run

TriggerBlockList::TriggerBlockList() : data(std::make_unique<TriggerBlockDataList>()) {}

TriggerBlockList::TriggerBlockList(const TriggerBlockList& i)
    : VersionedRecord(i), iCursorOwner(), data(std::make_unique<TriggerBlockDataList>()) {
  *this = i;
}

TriggerBlockList& TriggerBlockList::operator=(const TriggerBlockList& i) {
  KS_REQUIRE(i.data != NULL);
  if (this == &i) return *this;
  auto copy = std::make_unique<TriggerBlockDataList>();
  CopyElements(*copy, *i.data);
  data = std::move(copy);
  context = i.context;
  return *this;
}

TriggerBlockList::~TriggerBlockList() = default;

void TriggerBlockList::Add(const TriggerResourceList& block) {
  KS_REQUIRE(data != NULL);
  ListBase::Node* p = data->Append(block);
  KS_ASSERT(p != NULL);
}

void TriggerBlockList::AddContext(const LString& name, const LString& value, const bool& key) {
  context.Add(name, value, key);
}

void TriggerBlockList::ForceLoadVersion(const VersionId& v) {
  version = v;
  for (ListBase::Node* node = data->First(); node != nullptr; node = ListBase::Next(node))
    data->At(node)->ForceLoadVersion(v);
  context.ForceLoadVersion(ContextVersion(v));
}

KS_RECORD_CLASS_DEFINITIONS(TriggerBlockList)

void TriggerBlockList::Describe(DataDefinition& definition) {
  MemberTable<TriggerBlockList>(definition)
      .Member<&TriggerBlockList::version>("version")
      .Collection<&TriggerBlockList::data>("data")
      .Member<&TriggerBlockList::context>("context");
}

void TriggerBlockList::_Streamer(InStream* inStream, OutStream* outStream, TriggerBlockList& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "TriggerBlockList");
  StreamMember(inStream, outStream, "version", a.version);
  KS_REQUIRE(a.data != NULL);
  StreamListField(inStream, outStream, "data", *a.data);
  StreamMember(inStream, outStream, "context", a.context);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// Cursors over one list. Moving changes only the owned list cursor, so it is const.

TriggerResourceList::Cursor::Cursor(const TriggerResourceList& list)
    : iCursorLink(list), data(std::make_unique<TriggerDataListCursor>(*list.data)) {
  data->ToFirst();
}

TriggerResourceList::Cursor::Cursor(const Cursor& c) : iCursorLink(c) {
  KS_REQUIRE(c.data != NULL);
  data = std::make_unique<TriggerDataListCursor>(*c.data);
}

TriggerResourceList::Cursor& TriggerResourceList::Cursor::operator=(const Cursor& c) {
  KS_REQUIRE(c.data != NULL);
  if (this != &c) data = std::make_unique<TriggerDataListCursor>(*c.data);
  return *this;
}

TriggerResourceList::Cursor::~Cursor() = default;

void TriggerResourceList::Cursor::ToFirst() const {
  KS_REQUIRE(data != NULL);
  data->ToFirst();
}

void TriggerResourceList::Cursor::ToLast() const {
  KS_REQUIRE(data != NULL);
  data->ToLast();
}

bool TriggerResourceList::Cursor::Valid() const {
  KS_REQUIRE(data != NULL);
  return data->Valid();
}

const TriggerResourceList::Cursor& TriggerResourceList::Cursor::operator++() const {
  KS_REQUIRE(data != NULL);
  data->ToNext();
  return *this;
}
const TriggerResourceList::Cursor& TriggerResourceList::Cursor::operator++(int) const { return ++*this; }

const TriggerResourceList::Cursor& TriggerResourceList::Cursor::operator--() const {
  KS_REQUIRE(data != NULL);
  data->ToPrev();
  return *this;
}
const TriggerResourceList::Cursor& TriggerResourceList::Cursor::operator--(int) const { return --*this; }

const TriggerResource& TriggerResourceList::Cursor::operator()() const {
  KS_REQUIRE(data != NULL);
  return *data->Current();
}

TriggerBlockList::Cursor::Cursor(const TriggerBlockList& list)
    : iCursorLink(list), data(std::make_unique<TriggerBlockDataListCursor>(*list.data)) {
  data->ToFirst();
}

TriggerBlockList::Cursor::Cursor(const Cursor& c) : iCursorLink(c) {
  KS_REQUIRE(c.data != NULL);
  data = std::make_unique<TriggerBlockDataListCursor>(*c.data);
}

TriggerBlockList::Cursor& TriggerBlockList::Cursor::operator=(const Cursor& c) {
  KS_REQUIRE(c.data != NULL);
  if (this != &c) data = std::make_unique<TriggerBlockDataListCursor>(*c.data);
  return *this;
}

TriggerBlockList::Cursor::~Cursor() = default;

void TriggerBlockList::Cursor::ToFirst() const {
  KS_REQUIRE(data != NULL);
  data->ToFirst();
}

void TriggerBlockList::Cursor::ToLast() const {
  KS_REQUIRE(data != NULL);
  data->ToLast();
}

bool TriggerBlockList::Cursor::Valid() const {
  KS_REQUIRE(data != NULL);
  return data->Valid();
}

const TriggerBlockList::Cursor& TriggerBlockList::Cursor::operator++() const {
  KS_REQUIRE(data != NULL);
  data->ToNext();
  return *this;
}
const TriggerBlockList::Cursor& TriggerBlockList::Cursor::operator++(int) const { return ++*this; }

const TriggerBlockList::Cursor& TriggerBlockList::Cursor::operator--() const {
  KS_REQUIRE(data != NULL);
  data->ToPrev();
  return *this;
}
const TriggerBlockList::Cursor& TriggerBlockList::Cursor::operator--(int) const { return --*this; }

const TriggerResourceList& TriggerBlockList::Cursor::operator()() const {
  KS_REQUIRE(data != NULL);
  return *data->Current();
}

// ---------------------------------------------------------------------------------------------
// The walk over all resources of all blocks

TriggerBlockList::ResourceCursor::ResourceCursor(const TriggerBlockList& blocks) : iCursorLink(blocks), list(&blocks) {
  ToFirst();
}

TriggerBlockList::ResourceCursor::ResourceCursor(const ResourceCursor& c) : iCursorLink(c), list(c.list) { *this = c; }

TriggerBlockList::ResourceCursor& TriggerBlockList::ResourceCursor::operator=(const ResourceCursor& c) {
  if (this == &c) return *this;
  bottom.reset();
  block.reset();
  if (c.block != nullptr) block = std::make_unique<TriggerBlockList::Cursor>(*c.block);
  if (c.bottom != nullptr) bottom = std::make_unique<TriggerResourceList::Cursor>(*c.bottom);
  return *this;
}

TriggerBlockList::ResourceCursor::~ResourceCursor() = default;

void TriggerBlockList::ResourceCursor::ToFirst() const {
  bottom.reset();
  block = std::make_unique<TriggerBlockList::Cursor>(*list);
  block->ToFirst();
  if (!block->Valid()) return;
  bottom = std::make_unique<TriggerResourceList::Cursor>((*block)());
  bottom->ToFirst();
}

void TriggerBlockList::ResourceCursor::ToLast() const {
  bottom.reset();
  block = std::make_unique<TriggerBlockList::Cursor>(*list);
  block->ToLast();
  if (!block->Valid()) return;
  bottom = std::make_unique<TriggerResourceList::Cursor>((*block)());
  bottom->ToLast();
}

bool TriggerBlockList::ResourceCursor::Valid() const {
  return block != nullptr && block->Valid() && bottom != nullptr && bottom->Valid();
}

// Empty blocks are stepped over; a cursor off the walk starts again from the first resource.
void TriggerBlockList::ResourceCursor::Forward() const {
  if (block == nullptr || !block->Valid() || bottom == nullptr) ToFirst();
  if (bottom == nullptr) return;  // no blocks at all
  if (bottom->Valid()) {
    ++*bottom;
    if (bottom->Valid()) return;
  }
  bottom.reset();
  for (++*block; block->Valid(); ++*block) {
    bottom = std::make_unique<TriggerResourceList::Cursor>((*block)());
    bottom->ToFirst();
    if (bottom->Valid()) return;
    bottom.reset();
  }
}

void TriggerBlockList::ResourceCursor::Backward() const {
  if (block == nullptr || !block->Valid() || bottom == nullptr) ToLast();
  if (bottom == nullptr) return;
  if (bottom->Valid()) {
    --*bottom;
    if (bottom->Valid()) return;
  }
  bottom.reset();
  for (--*block; block->Valid(); --*block) {
    bottom = std::make_unique<TriggerResourceList::Cursor>((*block)());
    bottom->ToLast();
    if (bottom->Valid()) return;
    bottom.reset();
  }
}

const TriggerBlockList::ResourceCursor& TriggerBlockList::ResourceCursor::operator++() const {
  Forward();
  return *this;
}
const TriggerBlockList::ResourceCursor& TriggerBlockList::ResourceCursor::operator++(int) const {
  Forward();
  return *this;
}
const TriggerBlockList::ResourceCursor& TriggerBlockList::ResourceCursor::operator--() const {
  Backward();
  return *this;
}
const TriggerBlockList::ResourceCursor& TriggerBlockList::ResourceCursor::operator--(int) const {
  Backward();
  return *this;
}

const TriggerResource& TriggerBlockList::ResourceCursor::operator()() const {
  KS_REQUIRE(bottom != NULL);
  return (*bottom)();
}
