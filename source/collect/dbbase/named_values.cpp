#include "collect/dbbase/named_values.h"

#include <cstring>
#include <memory>
#include <vector>

#include "collect/containers/array_base.h"
#include "collect/containers/avl_tree_base.h"
#include "collect/dbbase/data_definition.h"
#include "collect/containers/dictionary_base.h"
#include "collect/containers/list_base.h"
#include "collect/dbbase/oid.h"
#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/ini_resource.h"
#include "standard/md5.h"
#include "standard/mem_buffer.h"
#include "system/class_init.h"
#include "system/critical_section.h"
#include "system/module_owned.h"

#define kSourcePath "source\\collect\\datadef"

namespace {

namespace vt = variable_type;
using Element = DataDefinition::Element;
using MemberKind = DataDefinition::MemberKind;

[[noreturn]] void Fatal(const char* text, DWORD number) { ThrowXfatal(LString(text) + DWord2Str(number)); }

template <class T>
const T& MemberAt(const void* p) {
  return *static_cast<const T*>(p);
}
template <class T>
T& MemberAt(void* p) {
  return *static_cast<T*>(p);
}

// The scratch values of the pokes: created on first use, destroyed at the library's exit.
struct Scratch {
  LString text;
  bool boolean = false;
  BYTE u8 = 0;
  WORD u16 = 0;
  DWORD u32 = 0;
  signed char s8 = 0;
  short s16 = 0;
  LONG s32 = 0;
  double real = 0;
  Date date;
  Time time;
  DateTime dateTime;
  OId id;
  TwoTupleList list;
  VarArray array;
  IniResource settings;
  StringList strings;
  VersionId version;
  MemoryBuffer buffer;
  std::vector<char> chars;
};
constinit ModuleOwned<Scratch> g_scratch;
void DropScratch() { g_scratch.Reset(); }
baseClassInit g_scratchExit(nullptr, DropScratch, 1000, kSourcePath, __LINE__);

// ---------------------------------------------------------------------------------------------
// Simple values

Variable PeekSimple(DWORD type, DWORD size, MemberKind kind, const void* p) {
  switch (type) {
    case vt::kString:
      return kind == MemberKind::md5Hash ? Variable(MemberAt<MD5Hash>(p).Readable()) : Variable(MemberAt<LString>(p));
    case vt::kBoolean:
      return Variable(MemberAt<bool>(p));
    case vt::kDWord:
      if (size == 1) return Variable(DWORD{MemberAt<BYTE>(p)});
      if (size == 2) return Variable(DWORD{MemberAt<WORD>(p)});
      if (size == 4) return Variable(MemberAt<DWORD>(p));
      Fatal("Unknown unsigned size in PeekSimple ", size);
    case vt::kLargeInt:
      if (size == 1) return Variable(LONG{MemberAt<signed char>(p)});
      if (size == 2) return Variable(LONG{MemberAt<short>(p)});
      if (size == 4) return Variable(MemberAt<LONG>(p));
      Fatal("Unknown signed size in PeekSimple ", size);
    case vt::kFloat:
      return Variable(MemberAt<double>(p));
    case vt::kDate:
      return Variable(MemberAt<Date>(p));
    case vt::kTime:
      return Variable(MemberAt<Time>(p));
    case vt::kDateTime:
      return Variable(MemberAt<DateTime>(p));
    case vt::kOId:
      return Variable(MemberAt<OId>(p));
    case vt::kTwoTupleList:
      if (kind == MemberKind::twoTupleList) return Variable(MemberAt<TwoTupleList>(p));
      if (kind == MemberKind::varArray) return Variable(static_cast<const TwoTupleList&>(MemberAt<VarArray>(p)));
      Fatal("Unknown twoTuple size in PeekSimple ", size);
    case vt::kIniResource:
      return Variable(MemberAt<IniResource>(p));
    case vt::kStringList:
      return Variable(MemberAt<StringList>(p));
    case vt::kVersionId:
      return Variable(MemberAt<VersionId>(p));
    case vt::kCharPointer: {
      const char* text = static_cast<const char*>(p);
      return Variable(LString(text, 0, static_cast<unsigned int>(strnlen(text, size))));
    }
    case vt::kMemBuffer:
      return Variable(MemberAt<MemoryBuffer>(p));
    default:
      Fatal("Unknown type in PeekSimple ", type);
  }
}

void PokeSimple(DWORD type, DWORD size, MemberKind kind, void* p, const Variable& value) {
  switch (type) {
    case vt::kString:
      if (kind == MemberKind::md5Hash) {
        const LString text = static_cast<LString>(value);
        MD5Hash hash;
        if (text.length() != MD5Hash::Count() * 2 || text.find_first_not_of("0123456789abcdefABCDEF", 0) != LString::npos)
          ThrowXmsg("Cannot translate " + text + " to an MD5Hash");
        hash.Readable(text);
        MemberAt<MD5Hash>(p) = hash;
      } else {
        MemberAt<LString>(p) = static_cast<LString>(value);
      }
      return;
    case vt::kBoolean:
      MemberAt<bool>(p) = static_cast<bool>(value);
      return;
    case vt::kDWord: {
      if (size != 1 && size != 2 && size != 4) Fatal("Unknown unsigned size in PokeSimple ", size);
      const DWORD v = static_cast<DWORD>(value);
      if (size == 1) MemberAt<BYTE>(p) = static_cast<BYTE>(v);
      if (size == 2) MemberAt<WORD>(p) = static_cast<WORD>(v);
      if (size == 4) MemberAt<DWORD>(p) = v;
      return;
    }
    case vt::kLargeInt: {
      if (size != 1 && size != 2 && size != 4) Fatal("Unknown signed size in PokeSimple ", size);
      const LONG v = static_cast<LONG>(value);
      if (size == 1) MemberAt<signed char>(p) = static_cast<signed char>(v);
      if (size == 2) MemberAt<short>(p) = static_cast<short>(v);
      if (size == 4) MemberAt<LONG>(p) = v;
      return;
    }
    case vt::kFloat:
      MemberAt<double>(p) = static_cast<double>(value);
      return;
    case vt::kDate:
      MemberAt<Date>(p) = static_cast<Date>(value);
      return;
    case vt::kTime:
      MemberAt<Time>(p) = static_cast<Time>(value);
      return;
    case vt::kDateTime:
      MemberAt<DateTime>(p) = static_cast<DateTime>(value);
      return;
    case vt::kOId:
      MemberAt<OId>(p) = static_cast<OId>(value);
      return;
    case vt::kTwoTupleList:
      if (kind == MemberKind::twoTupleList) {
        MemberAt<TwoTupleList>(p) = static_cast<TwoTupleList>(value);
        return;
      }
      if (kind == MemberKind::varArray) {
        MemberAt<VarArray>(p) = VarArray(static_cast<TwoTupleList>(value));
        return;
      }
      Fatal("Unknown twoTuple size in PokeSimple ", size);
    case vt::kIniResource:
      MemberAt<IniResource>(p) = static_cast<IniResource>(value);
      return;
    case vt::kStringList:
      MemberAt<StringList>(p) = static_cast<StringList>(value);
      return;
    case vt::kVersionId:
      MemberAt<VersionId>(p) = static_cast<VersionId>(value);
      return;
    case vt::kCharPointer: {
      if (size == 0) return;
      const LString text = static_cast<LString>(value);
      char* target = static_cast<char*>(p);
      std::memset(target, 0, size);
      std::memcpy(target, text.c_str(), std::min<DWORD>(text.length(), size - 1));
      return;
    }
    case vt::kMemBuffer:
      MemberAt<MemoryBuffer>(p) = static_cast<MemoryBuffer>(value);
      return;
    default:
      Fatal("Unknown type in PokeSimple ", type);
  }
}

// ---------------------------------------------------------------------------------------------
// Walks

void PeekWith(const DataDefinition& definition, NamedDefinition& object, VarArray& values);

void PeekNamed(const char* name, NamedDefinition& object, VarArray& values) {
  const DataDefinition* definition = DataDefinition::FindDefinition(name);
  if (definition == nullptr) {
    DebugString(LString("PeekNamed: Warning - cannot find ") + name, kSourcePath, __LINE__);
    return;
  }
  PeekWith(*definition, object, values);
}

// An item of a collection: a nested object or a simple value.
void PeekItem(const Element& e, void* item, VarArray& items) {
  if (e.namedType != nullptr) {
    VarArray nested;
    NamedDefinition* named = e.collection->named(item);
    if (named != nullptr) PeekNamed(e.namedType, *named, nested);
    items.Append(nested);
  } else {
    items.Append(PeekSimple(static_cast<DWORD>(e.simpleType), e.collection->itemSize, e.kind, e.collection->value(item)));
  }
}

void PeekCollection(const Element& e, NamedDefinition& object, VarArray& items) {
  iCursorOwner* owner = e.collection->collection(object);
  if (owner == nullptr) return;
  switch (e.accessType) {
    case DataDefinition::arrayptr: {
      auto& array = dynamic_cast<BaseArray&>(*owner);
      for (DWORD i = 0; i < array.Count(); ++i) PeekItem(e, array._GetItem(i), items);
      break;
    }
    case DataDefinition::listptr: {
      auto& list = dynamic_cast<ListBase&>(*owner);
      for (ListBase::BaseCursor cursor(list); cursor.Valid(); cursor++) PeekItem(e, cursor.Current(), items);
      break;
    }
    case DataDefinition::treeptr: {
      auto& tree = dynamic_cast<iAVLTreeBase&>(*owner);
      for (iAVLTreeBase::Node* node = tree.First(); node != nullptr; node = tree.Next(node))
        PeekItem(e, tree.AccessItem(node), items);
      break;
    }
    default: {
      auto& dict = dynamic_cast<DictionaryBase&>(*owner);
      for (DictionaryBase::Node* node = dict._First(); node != nullptr; node = dict._Next(node))
        PeekItem(e, node->item, items);
      break;
    }
  }
}

void PeekWith(const DataDefinition& definition, NamedDefinition& object, VarArray& values) {
  for (const Element* e = definition.FirstElement(); e != nullptr; e = e->next) {
    const Variable name(LString(e->name));
    if (e->accessType == DataDefinition::parent || (e->accessType == DataDefinition::direct && e->namedType != nullptr)) {
      VarArray nested;
      NamedDefinition* target = e->accessType == DataDefinition::parent ? &object : e->nested ? e->nested(object) : nullptr;
      if (target != nullptr) PeekNamed(e->namedType, *target, nested);
      values.Append(name, nested);
    } else if (e->accessType == DataDefinition::direct) {
      values.Append(name, PeekSimple(static_cast<DWORD>(e->simpleType), e->size, e->kind, e->member(object)));
    } else {
      VarArray items;
      PeekCollection(*e, object, items);
      values.Append(name, items);
    }
  }
}

void PokeWith(const DataDefinition& definition, NamedDefinition& object, const VarArray& values);

void PokeNamed(const char* name, NamedDefinition& object, const Variable& value) {
  const VarArray nested{static_cast<TwoTupleList>(value)};
  const DataDefinition* definition = DataDefinition::FindDefinition(name);
  if (definition == nullptr) {
    DebugString(LString("PeekNamed: Warning - cannot find ") + name, kSourcePath, __LINE__);
    return;
  }
  PokeWith(*definition, object, nested);
}

// Adds an item pointer to the collection; true when the collection took the pointer itself
// (lists, and the reference forms of the others), false when it stored a copy.
bool AddItem(const Element& e, iCursorOwner& owner, void* item) {
  switch (e.accessType) {
    case DataDefinition::arrayptr: {
      auto& array = dynamic_cast<BaseArray&>(owner);
      array._Append(item);
      return !array.IsValueArray();
    }
    case DataDefinition::listptr:
      if (dynamic_cast<ListBase&>(owner)._Data_Append(item) == nullptr) ThrowXmsg("The list refused an item");
      return true;
    case DataDefinition::treeptr: {
      auto& tree = dynamic_cast<iAVLTreeBase&>(owner);
      if (tree.Unique() && tree.FindItem(item) != nullptr) ThrowXmsg("Duplicate item for a unique tree");
      if (tree._Insert(item) == nullptr) ThrowXmsg("The tree refused an item");
      return !tree.IsValueCollection();
    }
    default: {
      auto& dict = dynamic_cast<DictionaryBase&>(owner);
      if (dict.FindItem(item) != nullptr) ThrowXmsg("Duplicate item for a dictionary");
      if (dict.Insert(item) == nullptr) ThrowXmsg("The dictionary refused an item");
      return !dict.IsValueCollection();
    }
  }
}

bool StoresCopies(const Element& e, iCursorOwner& owner) {
  switch (e.accessType) {
    case DataDefinition::arrayptr: return dynamic_cast<BaseArray&>(owner).IsValueArray();
    case DataDefinition::listptr: return false;
    case DataDefinition::treeptr: return dynamic_cast<iAVLTreeBase&>(owner).IsValueCollection();
    default: return dynamic_cast<DictionaryBase&>(owner).IsValueCollection();
  }
}

void PokeCollection(const Element& e, NamedDefinition& object, const Variable& value) {
  iCursorOwner* owner = e.collection->collection(object);
  if (owner == nullptr) ThrowXmsg("The collection is missing");
  switch (e.accessType) {
    case DataDefinition::arrayptr: dynamic_cast<BaseArray&>(*owner).Empty(); break;
    case DataDefinition::listptr: dynamic_cast<ListBase&>(*owner).Clear(); break;
    case DataDefinition::treeptr: dynamic_cast<iAVLTreeBase&>(*owner).Clear(); break;
    default: dynamic_cast<DictionaryBase&>(*owner).Clear(); break;
  }
  const TwoTupleList items = static_cast<TwoTupleList>(value);
  SimpleAccess::Access(vt::kString, 0);  // the scratch values exist from here on
  for (DWORD i = 0; i < items.Count(); ++i) {
    const Variable& itemValue = items[i].Value();
    if (e.namedType != nullptr) {
      std::unique_ptr<NamedDefinition> made = DataDefinition::CreateInstance(e.namedType);
      if (made == nullptr) ThrowXmsg(LString("Cannot make an object of ") + e.namedType);
      PokeNamed(e.namedType, *made, itemValue);
      if (AddItem(e, *owner, e.collection->fromNamed(made.get()))) made.release();
    } else {
      const DWORD size = e.collection->itemSize;
      void* scratch = e.kind == MemberKind::varArray ? &g_scratch->array
                                                     : SimpleAccess::Access(static_cast<DWORD>(e.simpleType), size);
      PokeSimple(static_cast<DWORD>(e.simpleType), size, e.kind, scratch, itemValue);
      if (StoresCopies(e, *owner)) {
        AddItem(e, *owner, scratch);
      } else {
        void* copy = e.collection->duplicate(scratch);
        if (copy == nullptr) ThrowXmsg("The collection's items cannot be made from values");
        AddItem(e, *owner, copy);
      }
    }
  }
}

void PokeWith(const DataDefinition& definition, NamedDefinition& object, const VarArray& values) {
  for (const Element* e = definition.FirstElement(); e != nullptr; e = e->next) {
    const TwoTuple* entry = values.Find(e->name);
    if (entry == nullptr) continue;
    try {
      if (e->accessType == DataDefinition::parent || (e->accessType == DataDefinition::direct && e->namedType != nullptr)) {
        NamedDefinition* target = e->accessType == DataDefinition::parent ? &object : e->nested ? e->nested(object) : nullptr;
        if (target != nullptr) PokeNamed(e->namedType, *target, entry->Value());
      } else if (e->accessType == DataDefinition::direct) {
        PokeSimple(static_cast<DWORD>(e->simpleType), e->size, e->kind, e->member(object), entry->Value());
      } else {
        PokeCollection(*e, object, entry->Value());
      }
    } catch (const Xmsg& failure) {
      DebugString(LString("_ND_Poke: Error - failed on ") + e->name + ": " + failure.why(), kSourcePath, __LINE__);
      throw;
    } catch (...) {
      DebugString(LString("_ND_Poke: Error - failed on ") + e->name + ": Unknown", kSourcePath, __LINE__);
      throw;
    }
  }
}

}  // namespace

void ND_Peek(const DataDefinition& definition, const NamedDefinition& object, VarArray& values) {
  _BeginCriticalSection hold(DataDefinition::Critical(), &definition, kSourcePath, __LINE__);
  values = VarArray();
  PeekWith(definition, const_cast<NamedDefinition&>(object), values);
}

void ND_Poke(const DataDefinition& definition, NamedDefinition& object, const VarArray& values) {
  _BeginCriticalSection hold(DataDefinition::Critical(), &definition, kSourcePath, __LINE__);
  PokeWith(definition, object, values);
}

void ND_Peek(const DataDefinition& definition, const NamedDefinition& object, Variable& value) {
  VarArray values;
  ND_Peek(definition, object, values);
  value = static_cast<const TwoTupleList&>(values);
}

void ND_Poke(const DataDefinition& definition, NamedDefinition& object, const Variable& value) {
  ND_Poke(definition, object, VarArray(static_cast<TwoTupleList>(value)));
}

void* SimpleAccess::Access(DWORD type, DWORD size) {
  if (g_scratch == nullptr) g_scratch.Reset(std::make_unique<Scratch>());
  Scratch& s = *g_scratch;
  switch (type) {
    case vt::kString: return &s.text;
    case vt::kBoolean: return &s.boolean;
    case vt::kDWord:
      if (size == 1) return &s.u8;
      if (size == 2) return &s.u16;
      if (size == 4) return &s.u32;
      Fatal("Unknown unsigned size in SimpleAccess::Access ", size);
    case vt::kLargeInt:
      if (size == 1) return &s.s8;
      if (size == 2) return &s.s16;
      if (size == 4) return &s.s32;
      Fatal("Unknown signed size in SimpleAccess::Access ", size);
    case vt::kFloat: return &s.real;
    case vt::kDate: return &s.date;
    case vt::kTime: return &s.time;
    case vt::kDateTime: return &s.dateTime;
    case vt::kOId: return &s.id;
    case vt::kTwoTupleList: return &s.list;
    case vt::kIniResource: return &s.settings;
    case vt::kStringList: return &s.strings;
    case vt::kVersionId: return &s.version;
    case vt::kCharPointer:
      s.chars.assign(size, ' ');
      return s.chars.data();
    case vt::kMemBuffer: return &s.buffer;
    default: Fatal("Unknown type in SimpleAccess::Access ", type);
  }
}
