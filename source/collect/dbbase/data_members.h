// Describing a data class's members to its data definition.
//
// A class's definer builds its element list with a `MemberTable` over one sample instance:
//
//     MemberTable<Context>(definition)
//         .Member<&Context::version>("version")
//         .Collection<&Context::data>("data")
//         .Member<&Context::noCache>("noCache");
//
// Each call keeps one static element per member (as the registry expects) and generates the
// accessors through which the walks reach the member: as the C++ type its simple code stands
// for, as the registered class part of a nested member, or through the items of a collection.
// The member's offset is measured on the sample for information only. `DataClass<C>` holds a
// class's definition: the library's initialiser creates and registers it, the exit deletes it,
// and `Definition()` is the definer (fatal "cls has not been initialised" before registration).
//
// Include only where a class is described: the templates are heavy.
#pragma once

#include <memory>
#include <type_traits>
#include <typeinfo>

#include "collect/avltree.h"
#include "collect/array.h"
#include "collect/dbbase/data_definition.h"
#include "collect/dict.h"
#include "collect/list.h"
#include "collect/dbbase/oid.h"
#include "collect/containers/two_tuple.h"
#include "system/module_owned.h"
#include "collect/containers/var_array.h"
#include "standard/exceptions.h"
#include "standard/md5.h"
#include "system/critical_section.h"
#include "system/module_owned.h"

namespace data_members_detail {

template <class P>
struct MemberPointer;
template <class C, class M>
struct MemberPointer<M C::*> {
  using Class = C;
  using Type = M;
};

// The type a simple member is read and written as, and how its kind is told.
template <class M>
struct View {
  using Type = M;
  static constexpr DataDefinition::MemberKind kind = DataDefinition::MemberKind::plain;
  static const std::type_info& Info() { return typeid(M); }
};
template <class M>
  requires(std::is_base_of_v<OId, M>)
struct View<M> {
  using Type = OId;
  static constexpr DataDefinition::MemberKind kind = DataDefinition::MemberKind::plain;
  static const std::type_info& Info() { return typeid(M); }
};
template <>
struct View<VarArray> {
  using Type = VarArray;
  static constexpr DataDefinition::MemberKind kind = DataDefinition::MemberKind::varArray;
  static const std::type_info& Info() { return typeid(VarArray); }
};
template <>
struct View<TwoTupleList> {
  using Type = TwoTupleList;
  static constexpr DataDefinition::MemberKind kind = DataDefinition::MemberKind::twoTupleList;
  static const std::type_info& Info() { return typeid(TwoTupleList); }
};
template <>
struct View<MD5Hash> {
  using Type = MD5Hash;
  static constexpr DataDefinition::MemberKind kind = DataDefinition::MemberKind::md5Hash;
  static const std::type_info& Info() { return typeid(MD5Hash); }
};
// A fixed char array holds terminated text (code 14); it is reached through its first char.
template <std::size_t N>
struct View<char[N]> {
  using Type = char;
  static constexpr DataDefinition::MemberKind kind = DataDefinition::MemberKind::plain;
  static const std::type_info& Info() { return typeid(char*); }
};

template <class M>
void* ValueOf(M& member) {
  if constexpr (std::is_array_v<M>)
    return &member[0];
  else
    return static_cast<typename View<M>::Type*>(&member);
}

template <auto Member>
void* MemberAddress(NamedDefinition& object) {
  using C = typename MemberPointer<decltype(Member)>::Class;
  return ValueOf(static_cast<C&>(object).*Member);
}

template <auto Member>
NamedDefinition* NestedPart(NamedDefinition& object) {
  using C = typename MemberPointer<decltype(Member)>::Class;
  return &(static_cast<C&>(object).*Member);
}

// The item type of the collection templates.
template <class T>
T ItemOf(const PrimitiveArray<T>*);
template <class T>
T ItemOf(const collect_detail::TypedList<T>*);
template <class T, bool kValue>
T ItemOf(const collect_detail::TypedAVLTree<T, kValue>*);
template <class T, class K>
T ItemOf(const DictionaryRef<T, K>*);

// The container a collection member points to: a plain pointer or a std::unique_ptr.
template <class P>
struct Pointee {
  using Type = std::remove_pointer_t<P>;
  static Type* Get(P pointer) { return pointer; }
};
template <class T>
struct Pointee<std::unique_ptr<T>> {
  using Type = T;
  static T* Get(const std::unique_ptr<T>& pointer) { return pointer.get(); }
};

template <auto Member>
iCursorOwner* CollectionOf(NamedDefinition& object) {
  using C = typename MemberPointer<decltype(Member)>::Class;
  using P = typename MemberPointer<decltype(Member)>::Type;
  return Pointee<P>::Get(static_cast<C&>(object).*Member);
}

template <class Item>
NamedDefinition* NamedOfItem(void* item) {
  if constexpr (std::is_base_of_v<NamedDefinition, Item>)
    return static_cast<Item*>(item);
  else
    return nullptr;
}

template <class Item>
void* ItemFromNamed(NamedDefinition* object) {
  if constexpr (std::is_base_of_v<NamedDefinition, Item>) {
    Item* item = dynamic_cast<Item*>(object);
    if (item == nullptr) ThrowXmsg("A made object is not of the collection's item class");
    return item;
  } else {
    return nullptr;
  }
}

template <class Item>
void* ValueOfItem(void* item) {
  if constexpr (std::is_base_of_v<NamedDefinition, Item>)
    return item;
  else
    return ValueOf(*static_cast<Item*>(item));
}

template <class Item>
void* DuplicateItem(const void* value) {
  using ViewType = typename View<Item>::Type;
  if constexpr (std::is_constructible_v<Item, const ViewType&> && !std::is_abstract_v<Item>)
    return std::make_unique<Item>(*static_cast<const ViewType*>(value)).release();
  else
    return nullptr;
}

template <class C>
LONG OffsetIn(const C& sample, const void* member) {
  return static_cast<LONG>(static_cast<const char*>(member) -
                           reinterpret_cast<const char*>(static_cast<const NamedDefinition*>(&sample)));
}

}  // namespace data_members_detail

template <class C>
class MemberTable {
 public:
  explicit MemberTable(DataDefinition& definition) : definition_(definition), sample_(std::make_unique<C>()) {}

  // A member of a simple type or of a registered class; `byName` names the member's class
  // without asking the registry (for classes registered later).
  template <auto Pointer>
  MemberTable& Member(const char* name, bool byName = false) {
    using M = typename data_members_detail::MemberPointer<decltype(Pointer)>::Type;
    using View = data_members_detail::View<M>;
    static DataDefinition::Element element;
    element.member = &data_members_detail::MemberAddress<Pointer>;
    if constexpr (std::is_base_of_v<NamedDefinition, M>) element.nested = &data_members_detail::NestedPart<Pointer>;
    element.kind = View::kind;
    const LONG start = data_members_detail::OffsetIn(*sample_, &((*sample_).*Pointer));
    DataDefinition::EvalType(definition_, element, View::Info(), name, start, sizeof(M), byName);
    return *this;
  }

  // A base class described by its own definition.
  template <class Base>
  MemberTable& Parent(bool flag = false) {
    static_assert(std::is_base_of_v<Base, C> && std::is_base_of_v<NamedDefinition, Base>);
    static DataDefinition::Element element;
    DataDefinition::EvalParent(definition_, element, typeid(Base), flag);
    return *this;
  }

  // A member that points to a collection (array, list, tree or dictionary), as a plain pointer
  // or a std::unique_ptr.
  template <auto Pointer>
  MemberTable& Collection(const char* name, bool flag = false) {
    using P = typename data_members_detail::MemberPointer<decltype(Pointer)>::Type;
    using Container = typename data_members_detail::Pointee<P>::Type;
    using Item = decltype(data_members_detail::ItemOf(static_cast<Container*>(nullptr)));
    namespace d = data_members_detail;
    static const DataDefinition::CollectionAccess access{
        &d::CollectionOf<Pointer>, &d::NamedOfItem<Item>, &d::ItemFromNamed<Item>, &d::ValueOfItem<Item>,
        &d::DuplicateItem<Item>, static_cast<DWORD>(sizeof(Item))};
    static DataDefinition::Element element;
    element.collection = &access;
    element.kind = d::View<Item>::kind;
    const LONG start = d::OffsetIn(*sample_, &((*sample_).*Pointer));
    const DataDefinition::DynamicPointers pointers(d::Pointee<P>::Get((*sample_).*Pointer), typeid(P),
                                                   d::View<Item>::Info());
    DataDefinition::EvalCollection(definition_, element, name, start, flag, pointers);
    return *this;
  }

 private:
  DataDefinition& definition_;
  std::unique_ptr<C> sample_;
};

// The definition of one registered class C. C supplies `static void Describe(DataDefinition&)`;
// its library registers it with `DataClass<C>::Registration` objects (see data_class.h).
template <class C>
class DataClass {
 public:
  // The definer: describes the members once, under the lock.
  static const DataDefinition& Definition() {
    if (definition == nullptr) ThrowUninitialised();
    if (definition->Inited()) return *definition;
    _BeginCriticalSection hold(DataDefinition::Critical(), definition.get(), __FILE__, __LINE__);
    if (!definition->Inited()) {
      C::Describe(*definition);
      definition->SetInited();
    }
    return *definition;
  }
  static std::unique_ptr<NamedDefinition> Creator() { return std::make_unique<C>(); }

  static void Register(const char* name) {
    definition.Reset(std::make_unique<DataDefinition>());
    definition->Init(name, &Creator, &Definition);
  }
  static void Unregister() { definition.Reset(); }

 private:
  [[noreturn]] static void ThrowUninitialised();
  static constinit inline ModuleOwned<DataDefinition> definition;
};

// Logs and throws `Xfatal` "cls has not been initialised".
[[noreturn]] void DataClassNotInitialised();

template <class C>
void DataClass<C>::ThrowUninitialised() {
  DataClassNotInitialised();
}
