// The member templates of the list shapes (record_lists.h). Include only in the .cpp of a
// list class, which instantiates its shape with `KS_DEFINE_DATA_LIST(Class)` or
// `KS_DEFINE_EXAMPLE_LIST(Class)`.
#pragma once

#include "collect/containers/container_stream.h"
#include "collect/streamable.h"
#include "document/dataclass/data_record_impl.h"
#include "document/dataclass/record_lists.h"

// Reads the count of a list's items under "<field>.count" and checks it against the bytes left
// in the source (every item takes at least one): a larger count raises `Xmsg`.
DWORD ReadRecordCount(const OutStream& source, const char* className);

// ---------------------------------------------------------------------------------------------
// ListRecord

template <class D, class Item, class Array, class Bases, class Id>
ListRecord<D, Item, Array, Bases, Id>::ListRecord() : data(new Array()) {}

template <class D, class Item, class Array, class Bases, class Id>
ListRecord<D, Item, Array, Bases, Id>::ListRecord(const ListRecord& other)
    : DataRecord<D, Bases>(other), data(new Array()) {}

template <class D, class Item, class Array, class Bases, class Id>
ListRecord<D, Item, Array, Bases, Id>::~ListRecord() {
  delete data;
}

template <class D, class Item, class Array, class Bases, class Id>
Item& ListRecord<D, Item, Array, Bases, Id>::At(DWORD index) const {
  RequireRecordCondition(data != nullptr, "data != NULL");
  RequireRecordCondition(index < data->Count(), "index < data->Count()");
  return (*data)[index];
}

template <class D, class Item, class Array, class Bases, class Id>
DWORD ListRecord<D, Item, Array, Bases, Id>::Count() const {
  return data != nullptr ? data->Count() : 0;
}

template <class D, class Item, class Array, class Bases, class Id>
const Item& ListRecord<D, Item, Array, Bases, Id>::operator[](const unsigned int& index) const {
  return At(index);
}

template <class D, class Item, class Array, class Bases, class Id>
void ListRecord<D, Item, Array, Bases, Id>::Empty() {
  RequireRecordCondition(data != nullptr, "data != NULL");
  data->Empty();
}

template <class D, class Item, class Array, class Bases, class Id>
OId ListRecord<D, Item, Array, Bases, Id>::IdOf(const Item& item) {
  if constexpr (std::is_base_of_v<baseModel, Item>)
    return OId(item.objID);
  else
    return item.OID();
}

template <class D, class Item, class Array, class Bases, class Id>
int ListRecord<D, Item, Array, Bases, Id>::IndexOf(const OId& id) const {
  const DWORD count = Count();
  for (DWORD i = 0; i < count; ++i)
    if (Compare(IdOf((*data)[i]), id) == 0) return static_cast<int>(i);
  return -1;
}

template <class D, class Item, class Array, class Bases, class Id>
int ListRecord<D, Item, Array, Bases, Id>::GetIndexOfItem(const Id& id) const {
  return IndexOf(id);
}

template <class D, class Item, class Array, class Bases, class Id>
bool ListRecord<D, Item, Array, Bases, Id>::HasItem(const Id& id) const {
  return GetIndexOfItem(id) >= 0;
}

template <class D, class Item, class Array, class Bases, class Id>
const Item& ListRecord<D, Item, Array, Bases, Id>::GetItem(const Id& id) const {
  const int index = GetIndexOfItem(id);
  RequireRecordCondition(index >= 0, "i < data->Count()");
  return (*data)[static_cast<DWORD>(index)];
}

template <class D, class Item, class Array, class Bases, class Id>
void ListRecord<D, Item, Array, Bases, Id>::RemoveByOID(const Id& id) {
  RequireRecordCondition(data != nullptr, "data != NULL");
  const int index = GetIndexOfItem(id);
  if (index >= 0) data->Remove(static_cast<DWORD>(index));
}

template <class D, class Item, class Array, class Bases, class Id>
void ListRecord<D, Item, Array, Bases, Id>::RemoveByIndex(const unsigned int& index) {
  RequireRecordCondition(data != nullptr, "data != NULL");
  if (index < data->Count()) data->Remove(index);
}

template <class D, class Item, class Array, class Bases, class Id>
bool ListRecord<D, Item, Array, Bases, Id>::Modify(const Item& item) {
  RequireRecordCondition(data != nullptr, "data != NULL");
  const int index = IndexOf(IdOf(item));
  if (index < 0) return false;
  (*data)[static_cast<DWORD>(index)] = item;
  return true;
}

template <class D, class Item, class Array, class Bases, class Id>
void ListRecord<D, Item, Array, Bases, Id>::ForceLoadVersion(const VersionId& version) {
  this->loadVersion = version;
  for (DWORD i = 0; i < Count(); ++i) (*data)[i].ForceLoadVersion(version);
}

template <class D, class Item, class Array, class Bases, class Id>
void ListRecord<D, Item, Array, Bases, Id>::StreamTail(RecordIo& io, D& a) {
  RequireRecordCondition(a.data != nullptr, "a.data != NULL");
  Array& array = *a.data;
  StreamFieldName field(io.Stream(), D::kItemsName);
  if (!io.Reading()) {
    *io.in << static_cast<const ArrayStream&>(array);
    return;
  }
  // Each item is read in place, into a new element at the end: it keeps the numbers the stream
  // holds and the version it was read at, so that it is written back in the form it was read
  // in (a copy would start at the current version). An item whose reading fails goes again.
  array.Empty();
  const OutStream& source = *io.out;
  const LString last = source.LastField();
  const DWORD count = ReadRecordCount(source, D::kClassName);
  for (DWORD index = 0; index < count; ++index) {
    container_stream::ElementField element(source, last, index);
    Item& item = array[array.Count()];
    try {
      source >> item;
    } catch (...) {
      array.Remove(array.Count() - 1);
      throw;
    }
  }
}

template <class D, class Item, class Array, class Bases, class Id>
void ListRecord<D, Item, Array, Bases, Id>::DescribeTail(RecordTable<D>& table) {
  table.template Collection<&ListRecord::data>(D::kItemsName);
}

// ---------------------------------------------------------------------------------------------
// DataList

template <class D, class Item, class Id, class Array>
DataList<D, Item, Id, Array>::DataList(const DataList& other) : List(other) {
  for (DWORD i = 0; i < other.Count(); ++i) this->data->Append(other[i]);
}

template <class D, class Item, class Id, class Array>
DataList<D, Item, Id, Array>& DataList<D, Item, Id, Array>::operator=(const DataList& other) {
  if (this == &other) return *this;
  RequireRecordCondition(other.data != nullptr && this->data != nullptr, "list.data != NULL && data != NULL");
  this->data->Empty();
  for (DWORD i = 0; i < other.Count(); ++i) this->data->Append(other[i]);
  return *this;
}

template <class D, class Item, class Id, class Array>
Item& DataList<D, Item, Id, Array>::operator[](const unsigned int& index) {
  return this->At(index);
}

template <class D, class Item, class Id, class Array>
void DataList<D, Item, Id, Array>::Append(const Item& item) {
  RequireRecordCondition(this->data != nullptr, "data != NULL");
  this->data->Append(item);
}

// ---------------------------------------------------------------------------------------------
// ExampleList

template <class D, class Item, class Array>
void ExampleList<D, Item, Array>::AppendNumbered(Array& array, DWORD& next, const Item& item) {
  Item copy(item);
  const DWORD number = static_cast<DWORD>(copy.objID);
  if (number == 0)
    copy.objID = static_cast<LONG>(next++);
  else if (number >= next)
    next = number + 1;
  array.Append(copy);
}

template <class D, class Item, class Array>
ExampleList<D, Item, Array>::ExampleList(const ExampleList& other) : List(other), nextId(other.nextId) {
  for (DWORD i = 0; i < other.Count(); ++i) AppendNumbered(*this->data, nextId, other[i]);
}

template <class D, class Item, class Array>
ExampleList<D, Item, Array>& ExampleList<D, Item, Array>::operator=(const ExampleList& other) {
  if (this == &other) return *this;
  RequireRecordCondition(other.data != nullptr && this->data != nullptr, "list.data != NULL && data != NULL");
  this->data->Empty();
  nextId = other.nextId;
  for (DWORD i = 0; i < other.Count(); ++i) AppendNumbered(*this->data, nextId, other[i]);
  return *this;
}

template <class D, class Item, class Array>
void ExampleList<D, Item, Array>::Append(const Item& item) {
  RequireRecordCondition(this->data != nullptr, "data != NULL");
  AppendNumbered(*this->data, nextId, item);
}

template <class D, class Item, class Array>
void ExampleList<D, Item, Array>::StreamExample(InStream* inStream, OutStream* outStream) {
  D::_Streamer(inStream, outStream, static_cast<D&>(*this));
}

template <class D, class Item, class Array>
std::unique_ptr<BaseExample> ExampleList<D, Item, Array>::CreateAnInstance() {
  return std::make_unique<D>();
}

template <class D, class Item, class Array>
void ExampleList<D, Item, Array>::StreamBeforeFields(RecordIo& io, D& a) {
  if (RecordAccess::Version(a).Number() < D::kNextIdStreamedBelow) io.Member("nextId", a.nextId);
}

template <class D, class Item, class Array>
void ExampleList<D, Item, Array>::DescribeTail(RecordTable<D>& table) {
  table.template Plain<&ExampleList::nextId>("nextId");
  List::DescribeTail(table);
}
