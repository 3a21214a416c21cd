// The member templates of the data-class shapes (data_record.h): the streaming routine, the
// field table, the named-value conversions and the class registration.
//
// Include only in the .cpp of a data class, which instantiates its shape there with
// `KS_DEFINE_TYPED_ITEM(Class)`, `KS_DEFINE_MODEL_ITEM(Class)` and the like: the templates are
// heavy, and every other user of the class needs only its declarations.
#pragma once

#include <cstring>
#include <iterator>
#include <type_traits>
#include <vector>

#include "collect/containers/variable.h"
#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "document/dataclass/data_record.h"
#include "document/dataclass/record_classes.h"

// The load version of any record, for the layer's own helpers.
struct RecordAccess {
  template <class D>
  static VersionId& Version(D& record) {
    return static_cast<DataRecord<D, typename D::RecordBases>&>(record).loadVersion;
  }
};

// Counts the records being read on this thread for the life of the object; one too many
// raises `Xmsg` "Records nested too deep". Writing counts nothing.
class RecordReadNesting {
 public:
  explicit RecordReadNesting(const RecordIo& io);
  ~RecordReadNesting();
  RecordReadNesting(const RecordReadNesting&) = delete;
  RecordReadNesting& operator=(const RecordReadNesting&) = delete;

 private:
  bool counted_ = false;
};

// ---------------------------------------------------------------------------------------------
// Streaming

// One value under its stream name; a fixed character field goes as an `LString` and is set
// through the setter's rule (cut to its width).
template <class T>
void StreamRecordValue(RecordIo& io, const char* name, T& value) {
  io.Member(name, value);
}
template <std::size_t N>
void StreamRecordValue(RecordIo& io, const char* name, char (&value)[N]) {
  LString text;
  if (!io.Reading()) text = ReadFixedText(value, N);
  io.Member(name, text);
  if (io.Reading()) WriteFixedText(value, N, text);
}

// An optional part (a list): whether it holds anything, and how it is emptied before a read.
template <class T>
concept RecordPart = requires(T& part) { part.Count(); } &&
                     (requires(T& part) { part.Clear(); } || requires(T& part) { part.Empty(); });
template <RecordPart T>
bool RecordPartPresent(const T& part) {
  return part.Count() != 0;
}
template <RecordPart T>
void ResetRecordPart(T& part) {
  if constexpr (requires { part.Clear(); })
    part.Clear();
  else
    part.Empty();
}

// The load version and the old-form header that follows it.
template <class D>
void StreamRecordVersion(RecordIo& io, D& record) {
  VersionId& version = RecordAccess::Version(record);
  D::LegacyHeader::Before(version);
  io.Member(D::kVersionName, version);
  D::LegacyHeader::After(io, version, D::kClassName);
}

template <class D>
class RecordStreamVisitor {
 public:
  RecordStreamVisitor(RecordIo& io, D& object) : io_(io), object_(object) {}

  template <auto Member>
  void Field(const char* name, const FieldSpec& rule) {
    if (!rule.Streamed(LoadVersion())) return;
    auto& value = object_.*Member;
    if (rule.presence == nullptr) {
      StreamRecordValue(io_, name, value);
      return;
    }
    if constexpr (RecordPart<std::remove_reference_t<decltype(value)>>) {
      bool present = io_.Reading() ? false : RecordPartPresent(value);
      io_.Member(rule.presence, present);
      if (io_.Reading()) ResetRecordPart(value);
      if (present) StreamRecordValue(io_, name, value);
    } else {
      RequireRecordCondition(false, "an optional part is a list");
    }
  }

  template <class T>
  void Slot(const char* name, const FieldSpec& rule) {
    if (!rule.Streamed(LoadVersion())) return;
    T placeholder{};
    StreamRecordValue(io_, name, placeholder);
  }

  template <class Base>
  void Part(const char* name, const FieldSpec& rule) {
    if (!rule.Streamed(LoadVersion())) return;
    StreamRecordValue(io_, name, static_cast<Base&>(object_));
  }

  void Version() { StreamRecordVersion(io_, object_); }

 private:
  // The version that decides the gates: just read, or the object's own when writing.
  DWORD LoadVersion() const { return RecordAccess::Version(object_).Number(); }

  RecordIo& io_;
  D& object_;
};

template <class D, class Bases>
void DataRecord<D, Bases>::_Streamer(InStream* inStream, OutStream* outStream, D& a) {
  static_assert(sizeof(D::kClassName) > 1, "a data class names itself with kClassName");
  RecordIo io(inStream, outStream);
  RecordReadNesting nesting(io);
  StreamGroup group(io.Stream(), D::kClassName);
  D::StreamHead(io, a);
  if constexpr (D::kStreamsVersion && !D::kVersionInFields) StreamRecordVersion(io, a);
  D::StreamBeforeFields(io, a);
  RecordStreamVisitor<D> visitor(io, a);
  D::ForEachField(visitor);
  D::StreamTail(io, a);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// Field table

// Gathers the entries of a class's field table in their order, then builds the table.
template <class D>
class RecordTable {
 public:
  using Adder = void (*)(MemberTable<D>& table, const char* name, bool byName);
  struct Entry {
    const char* name;
    Adder add;
    bool byName;
  };

  explicit RecordTable(const Entry& version) : version_(version) {}

  template <auto Member>
  static Entry MemberEntry(const char* name, bool byName = false) {
    return Entry{name, &AddMember<Member>, byName};
  }

  template <auto Member>
  void Field(const char* name, const FieldSpec& rule) {
    if (rule.inTable) entries_.push_back(MemberEntry<Member>(rule.tableName != nullptr ? rule.tableName : name, rule.byTypeName));
  }
  template <class T>
  void Slot(const char*, const FieldSpec&) {}
  template <class Base>
  void Part(const char*, const FieldSpec& rule) {
    if (rule.inTable) Parent<Base>(Base::kClassName);
  }
  void Version() { entries_.push_back(version_); }

  // The class part `Base`, described by its own registered table.
  template <class Base>
  void Parent(const char* className) {
    entries_.push_back(Entry{className, &AddParent<Base>, false});
  }
  // A member pointing to a collection.
  template <auto Member>
  void Collection(const char* name) {
    entries_.push_back(Entry{name, &AddCollection<Member>, false});
  }
  template <auto Pointer>
  void Plain(const char* name) {
    entries_.push_back(MemberEntry<Pointer>(name));
  }

  void Build(DataDefinition& definition) const {
    MemberTable<D> table(definition);
    if (D::kTableOrder[0] != nullptr) {
      RequireRecordCondition(std::size(D::kTableOrder) == entries_.size(), "the table order names every entry");
      for (const char* name : D::kTableOrder) {
        const Entry* found = nullptr;
        for (const Entry& entry : entries_)
          if (std::strcmp(entry.name, name) == 0) found = &entry;
        RequireRecordCondition(found != nullptr, "the table order names every entry");
        found->add(table, found->name, found->byName);
      }
    } else {
      for (const Entry& entry : entries_) entry.add(table, entry.name, entry.byName);
    }
  }

 private:
  template <auto Pointer>
  static void AddMember(MemberTable<D>& table, const char* name, bool byName) {
    table.template Member<Pointer>(name, byName);
  }
  template <class Base>
  static void AddParent(MemberTable<D>& table, const char*, bool) {
    table.template Parent<Base>();
  }
  template <auto Pointer>
  static void AddCollection(MemberTable<D>& table, const char* name, bool) {
    table.template Collection<Pointer>(name);
  }

  Entry version_;
  std::vector<Entry> entries_;
};

template <class D, class Bases>
void DataRecord<D, Bases>::Describe(DataDefinition& definition) {
  RecordTable<D> table(RecordTable<D>::template MemberEntry<&DataRecord::loadVersion>(D::kVersionName));
  if constexpr (D::kStreamsVersion && !D::kVersionInFields) table.Version();
  D::DescribeHead(table);
  D::ForEachField(table);
  D::DescribeTail(table);
  table.Build(definition);
}

template <class D, class Bases>
const DataDefinition& DataRecord<D, Bases>::MyDataDefinition() {
  return DataClass<D>::Definition();
}

template <class D, class Bases>
std::unique_ptr<NamedDefinition> DataRecord<D, Bases>::Creator() {
  return DataClass<D>::Creator();
}

template <class D, class Bases>
const D& DataRecord<D, Bases>::operator>>(Variable& value) const {
  ND_Peek(D::MyDataDefinition(), static_cast<const NamedDefinition&>(Self()), value);
  return Self();
}

template <class D, class Bases>
D& DataRecord<D, Bases>::operator<<(const Variable& value) {
  ND_Poke(D::MyDataDefinition(), static_cast<NamedDefinition&>(Self()), value);
  return Self();
}

// ---------------------------------------------------------------------------------------------
// Model items

template <class D>
void ModelItem<D>::Clone(const Cloner& other) {
  CloneRecord(static_cast<D&>(*this), other);
}

template <class D>
void ModelItem<D>::StreamHead(RecordIo& io, D& a) {
  io.Member("baseModel", static_cast<baseModel&>(a));
}

template <class D>
void ModelItem<D>::DescribeHead(RecordTable<D>& table) {
  table.template Parent<baseModel>("baseModel");
}

// ---------------------------------------------------------------------------------------------
// Sample values (for the code that handles every class alike)

template <class T>
void FillRecordSample(T& record, int depth);

template <class T>
void FillSampleValue(T& value, int seed, int depth) {
  if constexpr (std::is_same_v<T, bool>) {
    value = true;
  } else if constexpr (std::is_same_v<T, double>) {
    value = seed + 0.25;
  } else if constexpr (std::is_arithmetic_v<T>) {
    value = static_cast<T>(seed * 3 + 1);
  } else if constexpr (std::is_array_v<T>) {
    WriteFixedText(value, std::extent_v<T>, "Text" + LString(static_cast<char>('A' + seed % 26)));
  } else if constexpr (std::is_same_v<T, LString>) {
    value = "text " + LString(static_cast<char>('a' + seed % 26));
  } else if constexpr (std::is_base_of_v<OId, T>) {
    value = T(static_cast<LONG>(100 + seed));
  } else if constexpr (std::is_base_of_v<BaseExample, T> || requires { typename T::RecordBases; }) {
    if (depth < 3) FillRecordSample(value, depth + 1);
  }
}

template <class D>
class RecordSampleVisitor {
 public:
  RecordSampleVisitor(D& object, int depth) : object_(object), depth_(depth) {}
  template <auto Member>
  void Field(const char*, const FieldSpec&) {
    FillSampleValue(object_.*Member, ++seed_, depth_);
  }
  template <class T>
  void Slot(const char*, const FieldSpec&) {}
  template <class Base>
  void Part(const char*, const FieldSpec&) {
    FillRecordSample(static_cast<Base&>(object_), depth_);
  }
  void Version() {}

 private:
  D& object_;
  int depth_;
  int seed_ = 0;
};

template <class T>
void FillRecordSample(T& record, int depth) {
  if constexpr (std::is_base_of_v<BaseExample, T>) {
    record.LoadExample();
  } else {
    if constexpr (std::is_base_of_v<baseModel, T>) record.objID = 7 + depth;
    RecordSampleVisitor<T> visitor(record, depth);
    T::ForEachField(visitor);
    if constexpr (requires { typename T::ItemType; }) {
      for (int i = 0; i < 2; ++i) {
        typename T::ItemType item;
        FillRecordSample(item, depth + 1);
        if constexpr (std::is_base_of_v<baseModel, typename T::ItemType>) item.objID = 20 + i;
        record.Append(item);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Registration

template <class D>
struct RecordClassFunctions {
  static void Write(const NamedDefinition& object, InStream& sink) { sink << static_cast<const D&>(object); }
  static void Read(NamedDefinition& object, const OutStream& source) { source >> static_cast<D&>(object); }
  static void ToValue(const NamedDefinition& object, Variable& value) { static_cast<const D&>(object) >> value; }
  static void FromValue(NamedDefinition& object, const Variable& value) { static_cast<D&>(object) << value; }
  static void Fill(NamedDefinition& object) { FillRecordSample(static_cast<D&>(object), 0); }
  static bool Equal(const NamedDefinition& a, const NamedDefinition& b) {
    return static_cast<const D&>(a) == static_cast<const D&>(b);
  }
  // Only the class's own equality counts (a typed item would otherwise compare as its
  // identifier through its conversion).
  static constexpr auto EqualFunction() {
    using Function = bool (*)(const NamedDefinition&, const NamedDefinition&);
    if constexpr (requires { &D::operator==; } || requires(const D& a) { a.template operator==<D>(a); })
      return static_cast<Function>(&Equal);
    else
      return static_cast<Function>(nullptr);
  }
  static constinit inline RecordClassInfo info{D::kClassName, &DataClass<D>::Creator, &Write, &Read, &ToValue,
                                               &FromValue, &Fill,
                                               EqualFunction(), nullptr};
};

template <class C>
void RegisterRecordClass() {
  static_assert(sizeof(C::kClassName) > 1, "a data class names itself with kClassName");
  DataClass<C>::Register(C::kClassName);
  AddRecordClass(RecordClassFunctions<C>::info);
}

template <class C>
void UnregisterRecordClass() {
  RemoveRecordClass(RecordClassFunctions<C>::info);
  DataClass<C>::Unregister();
}
