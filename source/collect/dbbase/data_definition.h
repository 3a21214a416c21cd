// Data definitions: the run-time description of the system's data classes.
//
// Every data class derives from `NamedDefinition` and registers one `DataDefinition` under its
// class name: a factory of empty instances and the ordered list of its members (`Element`),
// each with its name, how it is reached, its simple type code (the `Variable` type word) or the
// name of the definition that describes it. The registry creates objects by class name and lets
// `ND_Peek`/`ND_Poke` (named_values.h) turn any registered object into named values and back.
//
// Members are reached through accessor functions that the member-definition templates
// (data_members.h) generate per class and member, never through raw byte offsets: the element
// keeps the member's offset and size for information, but reads and writes go through the
// accessor, which returns the member as the C++ type its code stands for (an OId part, a
// TwoTupleList or a VarArray, told apart by `kind`, not by size).
//
// One process-wide re-entrant lock (`Critical`, created at class-initialisation priority 1005)
// guards the registry, both name indexes and every element list; definitions of this library
// register at 1050. Registration never throws on bad input: duplicates and unresolved members
// are logged and left out. Fatal checks guard the build protocol.
#pragma once

#include <memory>
#include <typeinfo>

#include "standard/lstring.h"
#include "standard/widths.h"

class _SysCriticalSection;
class iCursorOwner;
class BaseArray;
class ListBase;
class iAVLTreeBase;
class DictionaryBase;

// The base of every registered data class; its address is the object start of the elements.
class NamedDefinition {
 public:
  virtual ~NamedDefinition();
};

class DataDefinition {
 public:
  enum AccessType : LONG { direct = 0, parent = 1, arrayptr = 2, listptr = 3, treeptr = 4, dictptr = 5 };

  // The C++ representation of a simple member, where one code covers several.
  enum class MemberKind : BYTE {
    plain,         // the type the code names
    twoTupleList,  // code 10 as a TwoTupleList
    varArray,      // code 10 as a VarArray
    md5Hash,       // code 1 as an MD5Hash (read and written as its hexadecimal text)
  };

  using Creator = std::unique_ptr<NamedDefinition> (*)();
  using Definer = const DataDefinition& (*)();

  // How the walks reach the items of a collection member (generated per member).
  struct CollectionAccess {
    // The collection the member points to (null when the pointer is null).
    iCursorOwner* (*collection)(NamedDefinition& object);
    // An item's registered-class part (null for items of a simple type).
    NamedDefinition* (*named)(void* item);
    // The item pointer the collection stores for an object made by `CreateInstance`.
    void* (*fromNamed)(NamedDefinition* object);
    // An item as the value its code names (its OId part, for instance).
    void* (*value)(void* item);
    // A new heap copy of a value of the item type, for collections that keep the pointer.
    void* (*duplicate)(const void* value);
    // The size of a simple item.
    DWORD itemSize;
  };

  // One member. The registering class keeps one static element per member; the definition
  // only links them.
  class Element {
   public:
    Element();
    ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const char* name = nullptr;
    LONG accessType = direct;
    LONG simpleType = 0;
    const char* namedType = nullptr;
    bool flag = false;
    LONG start = 0;
    DWORD size = 0;
    Element* previous = nullptr;
    Element* next = nullptr;

    // Reaching the member: a direct simple member as the value its code names; a direct nested
    // member as its registered-class part; collections through their access table.
    void* (*member)(NamedDefinition& object) = nullptr;
    NamedDefinition* (*nested)(NamedDefinition& object) = nullptr;
    const CollectionAccess* collection = nullptr;
    MemberKind kind = MemberKind::plain;
  };

  // The four views of a collection member; a collection sets exactly one.
  struct DynamicPointers {
    DynamicPointers(iCursorOwner* collection, const std::type_info& memberType, const std::type_info& itemType);
    BaseArray* array = nullptr;
    ListBase* list = nullptr;
    iAVLTreeBase* tree = nullptr;
    DictionaryBase* dict = nullptr;
    const std::type_info* item;
  };

  DataDefinition();
  ~DataDefinition();
  DataDefinition(const DataDefinition&) = delete;
  DataDefinition& operator=(const DataDefinition&) = delete;

  // Registers this definition under `name` and builds its elements with the definer. A name
  // registered already is logged and this definition stays out of the registry.
  void Init(const char* name, Creator creator, Definer definer);
  static DataDefinition* FindDefinition(const LString& name);
  static std::unique_ptr<NamedDefinition> CreateInstance(const LString& name);
  const Element* FindElement(const char* name) const;
  // The lock of all definitions (fatal check "_datadef_critical != NULL").
  static _SysCriticalSection& Critical();

  bool Inited() const { return inited; }
  void SetInited() { inited = true; }
  const char* Name() const { return name; }
  const Element* FirstElement() const { return first; }

  // Building (the definer, under the lock, in member order).
  void SetElement(Element& element);
  static void EvalType(DataDefinition& definition, Element& element, const std::type_info& type, const char* name,
                       LONG start, DWORD size, bool byName);
  static void EvalParent(DataDefinition& definition, Element& element, const std::type_info& type, bool flag);
  static void EvalCollection(DataDefinition& definition, Element& element, const char* name, LONG start, bool flag,
                             const DynamicPointers& pointers);

  // The simple type code of a member type of a given size (0: unresolved).
  static DWORD Classify(const std::type_info& type, DWORD size);
  // The registered name of a type's definition, or null.
  static const char* RegisteredName(const std::type_info& type);

 private:
  class ElementLookup;

  DataDefinition* previous = nullptr;
  DataDefinition* next = nullptr;
  bool inited = false;
  const char* name = nullptr;
  Creator creator = nullptr;
  Element* first = nullptr;
  Element* last = nullptr;
  mutable std::unique_ptr<ElementLookup> lookup;
};

