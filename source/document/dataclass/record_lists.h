// The list shapes of the data-class pattern (see data_record.h).
//
// A list owns an array of item values (by default a `StreamableArray<Item>`), made by its
// constructor and destroyed with it; appending stores a copy made by the item's copy
// constructor, so appended items have the current version. Items returned by `operator[]` and
// the finders are references into the array, valid until the list changes. Searches are
// linear from the front and act on the first match; identifiers compare as unsigned numbers.
//
//   DataList<D, Item, Id>   stream "version", "data"; field table "version", "data". Both
//                           `operator[]`, `Append`, `Empty`, `HasItem`, `GetItem` (fatal
//                           "i < data->Count()" when absent), `GetIndexOfItem` (-1 when
//                           absent), `RemoveByOID`, `RemoveByIndex` (nothing at or past the
//                           count), `Modify` (false when absent; the stored item keeps its load
//                           version), `operator==`.
//   ExampleList<D, Item>    items are model items numbered by the list: `Append` gives an item
//                           of number 0 the number `nextId` (then one more), and an item of a
//                           number at or above `nextId` moves `nextId` past it. Stream
//                           "version", "nextId" while the load version is below
//                           `kNextIdStreamedBelow` (0: never), "data"; field table "version",
//                           "nextId", "data". Registered for examples by its class name; the
//                           class supplies `LoadExample`.
//
// "data" is the item count, then each item through its own streaming routine; in named mode
// the count stands under "data.count" and item i under "data[i]". Reading empties the array
// and reads each item into a new element at its end (not through `Append`: the items keep
// their numbers, and each the version it was read at, so it is written back in that form).
// A count larger than the bytes left in the source raises `Xmsg` before anything is read.
// Assignment between lists empties the target and appends copies of the source's items;
// `ForceLoadVersion` sets the list's load version and every item's.
#pragma once

#include <type_traits>

#include "document/dataclass/data_record.h"

template <class T>
class StreamableArray;

template <class D, class Item, class Array, class Bases, class Id>
class ListRecord : public DataRecord<D, Bases> {
 public:
  using ItemType = Item;
  using IdType = Id;
  using ArrayType = Array;
  static constexpr const char* kItemsName = "data";

  ListRecord();
  ~ListRecord() override;

  DWORD Count() const;
  const Item& operator[](const unsigned int& index) const;
  void Empty();
  bool HasItem(const Id& id) const;
  const Item& GetItem(const Id& id) const;
  int GetIndexOfItem(const Id& id) const;
  void RemoveByOID(const Id& id);
  void RemoveByIndex(const unsigned int& index);
  bool Modify(const Item& item);
  // Equal when both hold the same number of items, equal pair by pair in order; two lists
  // without storage are equal, one without is unequal to one with. Only for lists of items with
  // an equality of their own (a template, so that the constraint is checked where it is used).
  template <class L>
    requires std::is_same_v<L, D> && requires { &L::ItemType::operator==; }
  bool operator==(const L& other) const {
    if (data == nullptr || other.data == nullptr) return data == nullptr && other.data == nullptr;
    if (Count() != other.Count()) return false;
    for (DWORD i = 0; i < Count(); ++i)
      if (!(At(i) == other.At(i))) return false;
    return true;
  }
  template <class L>
    requires std::is_same_v<L, D> && requires { &L::ItemType::operator==; }
  bool operator!=(const L& other) const {
    return !(*this == other);
  }

  void ForceLoadVersion(const VersionId& version) override;

 protected:
  friend class DataRecord<D, Bases>;
  // The copy constructor of a shape makes its own empty array; the shape then copies the items.
  ListRecord(const ListRecord& other);
  ListRecord& operator=(const ListRecord&) = delete;

  // The item's identifier as an OId.
  static OId IdOf(const Item& item);
  int IndexOf(const OId& id) const;
  Item& At(DWORD index) const;

  static void StreamTail(RecordIo& io, D& a);
  static void DescribeTail(RecordTable<D>& table);

  Array* data;
};

template <class D, class Item, class Id, class Array = StreamableArray<Item>>
class DataList : public ListRecord<D, Item, Array, NamedVersioned, Id> {
 public:
  using Shape = DataList;
  using List = ListRecord<D, Item, Array, NamedVersioned, Id>;

  DataList() = default;
  DataList(const DataList& other);
  DataList& operator=(const DataList& other);

  using List::operator[];
  Item& operator[](const unsigned int& index);
  void Append(const Item& item);
};

template <class D, class Item, class Array = StreamableArray<Item>>
class ExampleList : public ListRecord<D, Item, Array, NamedExample, OId> {
 public:
  using Shape = ExampleList;
  using List = ListRecord<D, Item, Array, NamedExample, OId>;

  static constexpr DWORD kNextIdStreamedBelow = 0;

  ExampleList() = default;
  ExampleList(const ExampleList& other);
  ExampleList& operator=(const ExampleList& other);

  void Append(const Item& item);
  DWORD NextId() const { return nextId; }

  // The example registry's view: stream this list, or make a new one.
  void StreamExample(InStream* inStream, OutStream* outStream) override;
  static std::unique_ptr<BaseExample> CreateAnInstance();

 protected:
  friend class DataRecord<D, NamedExample>;
  // Appends a copy of the item to the array, numbering it from `next` (see above).
  static void AppendNumbered(Array& array, DWORD& next, const Item& item);

  static void StreamBeforeFields(RecordIo& io, D& a);
  static void DescribeTail(RecordTable<D>& table);

  DWORD nextId = 1;
};

// The declaration (in the header, after the class) and the instantiation (in its .cpp) of a
// list class's shape; see data_record.h.
#define KS_LIST_RECORD_(prefix, Class) \
  KS_RECORD_BASE_(prefix, Class)       \
  prefix template class ListRecord<Class, Class::ItemType, Class::ArrayType, Class::RecordBases, Class::IdType>;
#define KS_DATA_LIST_(prefix, Class) \
  KS_LIST_RECORD_(prefix, Class) prefix template class DataList<Class, Class::ItemType, Class::IdType, Class::ArrayType>;
#define KS_EXAMPLE_LIST_(prefix, Class) \
  KS_LIST_RECORD_(prefix, Class) prefix template class ExampleList<Class, Class::ItemType, Class::ArrayType>;
#define KS_DECLARE_DATA_LIST(Class) KS_DATA_LIST_(extern, Class)
#define KS_DEFINE_DATA_LIST(Class) KS_DATA_LIST_(, Class)
#define KS_DECLARE_EXAMPLE_LIST(Class) KS_EXAMPLE_LIST_(extern, Class)
#define KS_DEFINE_EXAMPLE_LIST(Class) KS_EXAMPLE_LIST_(, Class)
