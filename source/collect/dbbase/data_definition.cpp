#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/data_members.h"


#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "collect/containers/array_base.h"
#include "collect/containers/avl_tree_base.h"
#include "collect/dict.h"
#include "collect/containers/dictionary_base.h"
#include "collect/containers/list_base.h"
#include "collect/dbbase/oid.h"
#include "collect/containers/string_hash.h"
#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "standard/check.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/formatters.h"
#include "standard/ini_resource.h"
#include "standard/md5.h"
#include "standard/mem_buffer.h"
#include "standard/type_name.h"
#include "system/class_init.h"
#include "system/critical_section.h"
#include "system/module_owned.h"

#define kSourcePath "source\\collect\\datadef"

namespace {

// The lock of all definitions: made at priority 1005, before any definition registers (1050).
constinit ModuleOwned<_SysCriticalSection> _datadef_critical;

void CreateLock() { _datadef_critical.Reset(std::make_unique<_SysCriticalSection>(__FILE__, __LINE__)); }
void DestroyLock() { _datadef_critical.Reset(); }
baseClassInit g_datadefLock(CreateLock, DestroyLock, 1005, kSourcePath, __LINE__);

// The registry: oldest and newest definition.
DataDefinition* _first = nullptr;
DataDefinition* _last = nullptr;

}  // namespace

// Outside the anonymous namespace: the element index of `DataDefinition` derives from it.
namespace data_definition_detail {

const char* NameOf(const DataDefinition& definition) { return definition.Name(); }
const char* NameOf(const DataDefinition::Element& element) { return element.name; }

// A name index of definitions or elements (not owning them): 100 buckets, names compared
// exactly.
template <class T>
class NameIndex : public DictionaryRef<T, LString> {
 public:
  NameIndex() : DictionaryRef<T, LString>(100) {}
  DWORD ItemHash(const T& item) const override { return StringHash(NameOf(item), static_cast<DWORD>(std::strlen(NameOf(item)))); }
  DWORD KeyHash(const LString& key) const override { return StringHash(key); }
  bool ItemEquals(const T& a, const T& b) const override { return std::strcmp(NameOf(a), NameOf(b)) == 0; }
  bool KeyEquals(const T& item, const LString& key) const override { return key == NameOf(item); }
};

}  // namespace data_definition_detail

namespace {

using data_definition_detail::NameIndex;

// The index of all definitions, built on first use and dropped whenever the registry changes.
constinit ModuleOwned<NameIndex<DataDefinition>> _lookup;

// Type names given to elements live as long as the process.
const char* InternName(const LString& text) {
  static std::set<std::string> names;
  return names.insert(std::string(text.c_str(), text.length())).first->c_str();
}

// The name a type is registered under: its class name without namespaces.
LString UnqualifiedName(const std::type_info& type) {
  LString name = ReadableTypeName(type);
  int depth = 0;
  unsigned int start = 0;
  for (unsigned int i = 0; i + 1 < name.length(); ++i) {
    const char c = name[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && c == ':' && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start, name.length() - start);
}

}  // namespace

NamedDefinition::~NamedDefinition() = default;

void DataClassNotInitialised() {
  DebugString("cls has not been initialised", kSourcePath, __LINE__);
  ThrowXfatal("cls has not been initialised");
}

// ---------------------------------------------------------------------------------------------
// Element and DynamicPointers

DataDefinition::Element::Element() = default;

DataDefinition::Element::~Element() {
  previous = nullptr;
  next = nullptr;
}

DataDefinition::DynamicPointers::DynamicPointers(iCursorOwner* collection, const std::type_info& memberType,
                                                 const std::type_info& itemType)
    : item(&itemType) {
  if (collection != nullptr) {
    array = dynamic_cast<BaseArray*>(collection);
    list = dynamic_cast<ListBase*>(collection);
    tree = dynamic_cast<iAVLTreeBase*>(collection);
    dict = dynamic_cast<DictionaryBase*>(collection);
  }
  if (array == nullptr && list == nullptr && tree == nullptr && dict == nullptr)
    DebugString("DataDefinition::DynamicPointers: Error - " + ReadableTypeName(memberType) + " did not eval to a collection",
                kSourcePath, __LINE__);
}

// ---------------------------------------------------------------------------------------------
// The element name index

class DataDefinition::ElementLookup : public NameIndex<Element> {};

// ---------------------------------------------------------------------------------------------
// Registry

DataDefinition::DataDefinition() = default;

DataDefinition::~DataDefinition() {
  if (_datadef_critical == nullptr) return;  // the library is past its exit steps
  _BeginCriticalSection hold(Critical(), this, kSourcePath, __LINE__);
  _lookup.Reset();
  const bool registered = previous != nullptr || next != nullptr || _first == this;
  if (!registered) return;
  (previous != nullptr ? previous->next : _first) = next;
  (next != nullptr ? next->previous : _last) = previous;
  previous = next = nullptr;
}

_SysCriticalSection& DataDefinition::Critical() {
  KS_REQUIRE(_datadef_critical != NULL);
  return *_datadef_critical;
}

void DataDefinition::Init(const char* className, Creator factory, Definer definer) {
  _BeginCriticalSection hold(Critical(), this, kSourcePath, __LINE__);
  KS_REQUIRE(inited == false);
  creator = factory;
  if (FindDefinition(className) != nullptr) {
    DebugString(LString("DataDefinition::DataDefinition Error - Duplicate definition for ") + className, kSourcePath,
                __LINE__);
    return;
  }
  name = className;
  previous = _last;
  (_last != nullptr ? _last->next : _first) = this;
  _last = this;
  definer();
  KS_ENSURE(inited);
  _lookup.Reset();
}

DataDefinition* DataDefinition::FindDefinition(const LString& className) {
  _BeginCriticalSection hold(Critical(), nullptr, kSourcePath, __LINE__);
  if (_lookup == nullptr) {
    _lookup.Reset(std::make_unique<NameIndex<DataDefinition>>());
    for (DataDefinition* d = _first; d != nullptr; d = d->next) _lookup->Insert(d);
  }
  return _lookup->Find(className);
}

std::unique_ptr<NamedDefinition> DataDefinition::CreateInstance(const LString& className) {
  _BeginCriticalSection hold(Critical(), nullptr, kSourcePath, __LINE__);
  DataDefinition* definition = FindDefinition(className);
  return definition != nullptr && definition->creator != nullptr ? definition->creator() : nullptr;
}

const DataDefinition::Element* DataDefinition::FindElement(const char* elementName) const {
  _BeginCriticalSection hold(Critical(), this, kSourcePath, __LINE__);
  KS_REQUIRE(inited);
  if (lookup == nullptr) {
    lookup = std::make_unique<ElementLookup>();
    for (Element* e = first; e != nullptr; e = e->next) lookup->Insert(e);
  }
  return lookup->Find(elementName);
}

// The unqualified name first; then, for a class nested in another and registered under its
// qualified name ("Outer::Inner"), the name with one enclosing scope more at a time.
const char* DataDefinition::RegisteredName(const std::type_info& type) {
  const LString name = ReadableTypeName(type);
  std::vector<unsigned int> starts{0};
  int depth = 0;
  for (unsigned int i = 0; i + 1 < name.length(); ++i) {
    const char c = name[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && c == ':' && name[i + 1] == ':') starts.push_back(i + 2);
  }
  for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
    if (const DataDefinition* definition = FindDefinition(name.substr(*start))) return definition->name;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building

void DataDefinition::SetElement(Element& element) {
  KS_REQUIRE(!inited);
  element.previous = last;
  element.next = nullptr;
  (last != nullptr ? last->next : first) = &element;
  last = &element;
}

DWORD DataDefinition::Classify(const std::type_info& type, DWORD size) {
  namespace vt = variable_type;
  if (type == typeid(MD5Hash)) return vt::kString;
  if (type == typeid(StringList)) return vt::kStringList;
  if (type == typeid(IniResource)) return vt::kIniResource;
  if (type == typeid(VarArray)) return vt::kTwoTupleList;
  if (type == typeid(MemoryBuffer)) return vt::kMemBuffer;
  if (type == typeid(TwoTupleList)) return vt::kTwoTupleList;
  if (type == typeid(VersionId)) return vt::kVersionId;
  if (type == typeid(bool)) return vt::kBoolean;
  if (type == typeid(LString)) return vt::kString;
  if (type == typeid(double)) return vt::kFloat;
  if (type == typeid(OId)) return vt::kOId;
  if (type == typeid(DateTime)) return vt::kDateTime;
  if (type == typeid(Date)) return vt::kDate;
  if (type == typeid(Time)) return vt::kTime;
  if (type == typeid(char) || type == typeid(signed char) || type == typeid(short) || type == typeid(long) ||
      type == typeid(int))
    return vt::kLargeInt;
  if (type == typeid(unsigned char) || type == typeid(unsigned short) || type == typeid(unsigned long) ||
      type == typeid(unsigned int))
    return vt::kDWord;
  if (type == typeid(char*)) return vt::kCharPointer;
  if (UnqualifiedName(type).substr(0, 4) == "OID_") return vt::kOId;
  if (size == 1 || size == 2 || size == 4) return vt::kDWord;
  return vt::kNull;
}

void DataDefinition::EvalType(DataDefinition& definition, Element& element, const std::type_info& type,
                              const char* memberName, LONG start, DWORD size, bool byName) {
  _BeginCriticalSection hold(Critical(), &definition, kSourcePath, __LINE__);
  element.name = memberName;
  element.start = start;
  element.size = size;
  element.flag = false;
  element.accessType = direct;
  if (byName)
    element.namedType = InternName(UnqualifiedName(type));
  else if ((element.namedType = RegisteredName(type)) == nullptr)
    element.simpleType = static_cast<LONG>(Classify(type, size));
  if (element.simpleType != 0 || element.namedType != nullptr) {
    definition.SetElement(element);
    return;
  }
  DebugString("DataDefinition::EvalType Error type " + ReadableTypeName(type) + ": " + LString(definition.name) + "." +
                  memberName + " size=" + DWord2Str(size) + " cannot be resolved",
              kSourcePath, __LINE__);
}

void DataDefinition::EvalParent(DataDefinition& definition, Element& element, const std::type_info& type, bool flag) {
  _BeginCriticalSection hold(Critical(), &definition, kSourcePath, __LINE__);
  element.name = InternName(UnqualifiedName(type));
  element.start = 0;
  element.size = 0;
  element.flag = flag;
  element.accessType = parent;
  element.namedType = RegisteredName(type);
  if (element.namedType == nullptr && element.simpleType == 0) {
    DebugString("DataDefinition::EvalParent Error type " + ReadableTypeName(type) + ": " + LString(definition.name) +
                    "." + element.name + " cannot be resolved",
                kSourcePath, __LINE__);
    return;
  }
  definition.SetElement(element);
}

void DataDefinition::EvalCollection(DataDefinition& definition, Element& element, const char* memberName, LONG start,
                                    bool flag, const DynamicPointers& pointers) {
  _BeginCriticalSection hold(Critical(), &definition, kSourcePath, __LINE__);
  element.name = memberName;
  element.start = start;
  element.size = 0;
  element.accessType = direct;
  element.simpleType = 0;
  element.namedType = nullptr;
  element.flag = flag;
  if (pointers.array == nullptr && pointers.list == nullptr && pointers.tree == nullptr && pointers.dict == nullptr) {
    DebugString("DataDefinition::EvalCollect Error - ptrs no set", kSourcePath, __LINE__);
    return;
  }
  element.accessType = pointers.array != nullptr  ? arrayptr
                       : pointers.list != nullptr ? listptr
                       : pointers.tree != nullptr ? treeptr
                                                  : dictptr;
  // Items are classified by their type alone: the size rule does not apply to them.
  if ((element.namedType = RegisteredName(*pointers.item)) == nullptr)
    element.simpleType = static_cast<LONG>(Classify(*pointers.item, 0));
  if (element.simpleType != 0 || element.namedType != nullptr) {
    definition.SetElement(element);
    return;
  }
  DebugString("DataDefinition::EvalCollect Error type " + LString(definition.name) + "." + memberName +
                  " cannot be resolved. Element=" + ReadableTypeName(*pointers.item),
              kSourcePath, __LINE__);
}
