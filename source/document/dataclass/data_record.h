// The data-class pattern: the record classes that the libraries keep in blobs, stream in both
// modes, pass as remote-call values and convert to and from named values.
//
// A data class derives from one shape (this header and record_lists.h), names its fields once
// (record_fields.h) and states its options; the shape gives it everything the pattern shares:
//
//   TypedItem<D, OID_Kind>  one record identified by a typed identifier ("version",
//                           "objectId", fields); converts to `const OID_Kind&` through `OID()`
//   ModelItem<D>            one record numbered by its list ("baseModel", "version", fields);
//                           `Clone`
//   DerivedItem<D, Base>    a record built on another data class, whose part it streams at the
//                           place its BASE entry gives ("version", fields)
//   DataList<D, Item, Id>   a list of items ("version", "data") - record_lists.h
//   ExampleList<D, Item>    a list numbering its items, creatable by name for examples
//                           ("version", "nextId" in old forms, "data") - record_lists.h
//
// Every shape supplies: the default constructor (fields at their defaults, load version the
// current version), the copy constructor (load version the current version, or 0 where the
// class says so), assignment (every field but the load version), the static `_Streamer` and
// the five stream operators, `MyDataDefinition` (the field table, built once on first use
// under `DataDefinition::Critical()`), `Creator`, the conversions to and from named values
// (`operator>>(Variable&) const`, `operator<<(const Variable&)`), `GetLoadVersion` and
// `ForceLoadVersion`.
//
// Options, declared in the class where they differ from these defaults:
//   static constexpr char kClassName[] = "...";     (required) registered and group name
//   static constexpr DWORD kCurrentVersion = 15;
//   static constexpr const char* kVersionName = "version";   ("loadVersion" in some classes)
//   static constexpr bool kCopiesStartAtZero = false;        copies get load version 0
//   static constexpr bool kVersionInFields = false;          the field list places VERSION()
//   static constexpr bool kStreamsVersion = true;            false: a record that never changes
//                                                            form (no version in stream or table)
//   using LegacyHeader = NoLegacyHeader;                     or LegacyVersionWord<1>, ...: runs
//                                                            around the version (old forms, and
//                                                            checks of the version read)
//   static constexpr const char* kItemsName = "data";        lists: the items' stream name
//   static constexpr const char* kTableOrder[] = {...};      field-table order by table names
//                                                            (default: version, base part,
//                                                            fields in stream order, list tail)
// Behaviour of its own (checks of the version read, `ForceLoadVersion` rules, resets, extra
// operations) a class writes itself; `ForceLoadVersion` is virtual and may be overridden.
//
// Streaming: in named mode a record is a group named "<field> (<class>)" and every value
// stands under its stream name; in binary mode the values follow one another alone. Reading is
// reading outside input: records nested deeper than `kMaxRecordNesting` and malformed version
// headers raise `Xmsg`; list counts are checked against the data left (record_lists.h). Failed
// checks of the program's own use (both streams given, an unregistered class) are fatal
// (`Xfatal`). The record's load version decides the form written; reading sets it first.
//
// Data-class objects carry no lock: one thread at a time.
//
// DECLARING A DATA CLASS - three places: the header, the .cpp, the library's registration file.
//
//   decision_item.h:
//     #include "document/dataclass/record_lists.h"     (data_record.h for an item alone)
//     #include "gen/model/modeloid.h"                   (the OID_<Kind> classes)
//
//     // The fields in stream order, one entry a line, each line ending in a backslash
//     // (entries and specs: record_fields.h); a typed item's list begins with "objectId".
//     #define KS_DECISION_ITEM_FIELDS(X)
//       X(FIELD, OID_Decision, objectId, OID, "objectId", Always)
//       X(FIELD, short, period, Period, "period", Always)
//       X(FIELD, FixedText<50>, name, Name, "Name", TableName("name"))
//       X(FIELD, double, margin, Margin, "margin", Since(7))
//
//     class DecisionItem : public TypedItem<DecisionItem, OID_Decision> {
//      public:
//       static constexpr char kClassName[] = "DecisionItem";     + the options that differ
//       KS_RECORD_FIELDS(DecisionItem, KS_DECISION_ITEM_FIELDS)
//       bool operator==(const DecisionItem& other) const;         only if the class has one
//       ...operations of its own...
//     };
//     class DecisionList : public DataList<DecisionList, DecisionItem, OID_Decision> {
//      public:
//       static constexpr char kClassName[] = "DecisionList";
//     };
//     KS_DECLARE_TYPED_ITEM(DecisionItem)      after the classes: users compile declarations
//     KS_DECLARE_DATA_LIST(DecisionList)       only, never the templates
//
//   decision_item.cpp:
//     #include "decision_item.h"
//     #include "document/dataclass/record_lists_impl.h"   (data_record_impl.h for items alone)
//     KS_DEFINE_TYPED_ITEM(DecisionItem)        the one instantiation of each shape
//     KS_DEFINE_DATA_LIST(DecisionList)
//     ...the operations of its own...
//
//   the library's registration file (record_classes.h; source/document/record_classes.cpp):
//     KS_RECORD_CLASS_INIT(DecisionItem);      in the order the classes register
//     KS_RECORD_CLASS_INIT(DecisionList);
//
// The other shapes alike: a model item `class TabItem : public ModelItem<TabItem>` with
// KS_DECLARE/DEFINE_MODEL_ITEM; a class built on another data class `class AdvertMessageItem :
// public DerivedItem<AdvertMessageItem, TabItem>`, whose field list places the base part with
// `X(BASE, TabItem, "TabItem", Always)`, with KS_DECLARE/DEFINE_DERIVED_ITEM; an example list
// `class TabList : public ExampleList<TabList, TabItem>` overriding `LoadExample()`, with
// KS_DECLARE/DEFINE_EXAMPLE_LIST and, in the registration file, KS_RECORD_EXAMPLE(TabList)
// between its item's and its own KS_RECORD_CLASS_INIT. A nested data class or list is a FIELD
// of its class type (`ByTypeName` where it registers after the class holding it); an optional
// part is a list FIELD with `OptionalPart("bool name")`. Registered classes are in the
// registry of record_classes.h, and a library's tests check them all with
// testing/support/record_class_checks.h; add golden bytes for each version gate of a class.
#pragma once

#include <memory>
#include <type_traits>

#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/oid.h"
#include "collect/dbbase/record_model.h"
#include "document/dataclass/record_fields.h"
#include "standard/example_registry.h"
#include "standard/stream.h"
#include "standard/widths.h"

class Variable;
template <class D>
class RecordTable;

// The class-init functions of a data class (record_classes.h).
template <class C>
void RegisterRecordClass();
template <class C>
void UnregisterRecordClass();

// How deep records may nest while one thread reads them.
inline constexpr DWORD kMaxRecordNesting = 64;

// The base of the example lists: creatable by name, with a load version.
class Example : public BaseExample, public VersionedObject {};

// The class bases of the shapes.
class NamedVersioned : public NamedDefinition, public VersionedObject {};
class ModelVersioned : public baseModel, public VersionedObject {};
class NamedExample : public NamedDefinition, public Example {};

// One streaming pass: exactly one of the sink and the source (a fatal check otherwise), and
// whether the stream is in named mode (only then are field names pushed).
class RecordIo {
 public:
  RecordIo(InStream* inStream, OutStream* outStream);
  RecordIo(const RecordIo&) = delete;
  RecordIo& operator=(const RecordIo&) = delete;

  bool Reading() const { return out != nullptr; }
  const StreamIndents& Stream() const { return StreamOf(in, out); }
  // Writes or reads one value, under its name in named mode. Outside named mode an
  // identifier goes as its number alone, which is all its own streaming routine writes there.
  template <class T>
  void Member(const char* name, T& value) {
    if (named) {
      StreamMember(in, out, name, value);
    } else if constexpr (std::is_base_of_v<OId, T>) {
      Plain(value.Number());
    } else {
      Plain(value);
    }
  }

  InStream* const in;
  OutStream* const out;
  const bool named;

 private:
  template <class T>
  void Plain(T& value) {
    if (in != nullptr)
      *in << static_cast<const T&>(value);
    else
      *out >> value;
  }
};

// The old forms of the version, streamed right after the load version.
//
// A policy has `Before(VersionId&)`, run before the load version is streamed, and
// `After(RecordIo&, VersionId&, const char* className)`, run after it in both directions; a
// malformed header raises `Xmsg`. A class with other old forms, or with versions it refuses,
// writes a policy of its own.
struct NoLegacyHeader {
  static void Before(VersionId&) {}
  static void After(RecordIo&, VersionId&, const char*) {}
};

// The first form held no version marker but a plain unsigned word under "version" (the value
// `Word`): an object of load version `Word` or 0 is written so, and has load version `Word`
// afterwards; a stream without the marker must hold that word and reads as version `Word`.
void StreamLegacyVersionWord(RecordIo& io, VersionId& version, DWORD word, const char* className);
template <DWORD Word>
struct LegacyVersionWord {
  static void Before(VersionId& version) {
    if (version.Number() == Word) version = VersionId(0);
  }
  static void After(RecordIo& io, VersionId& version, const char* className) {
    if (version.Number() == 0) StreamLegacyVersionWord(io, version, Word, className);
  }
};

// The same with a leading "tag" word (written as `Tag`, not tested when read) before "version".
void StreamLegacyTagAndWord(RecordIo& io, VersionId& version, DWORD tag, DWORD word, const char* className);
template <DWORD Tag, DWORD Word>
struct LegacyTagAndWord {
  static void Before(VersionId& version) {
    if (version.Number() == Word) version = VersionId(0);
  }
  static void After(RecordIo& io, VersionId& version, const char* className) {
    if (version.Number() == 0) StreamLegacyTagAndWord(io, version, Tag, Word, className);
  }
};

// What every data class shares; `Bases` are its class bases (one of the three above, or
// another data class).
template <class D, class Bases>
class DataRecord : public Bases {
 public:
  using RecordBases = Bases;

  // The options (see above); a class redeclares those that differ. `kClassName` is required:
  // the empty default here stops a derived class from taking its base's name.
  static constexpr char kClassName[] = "";
  static constexpr DWORD kCurrentVersion = 15;
  static constexpr const char* kVersionName = "version";
  static constexpr bool kCopiesStartAtZero = false;
  static constexpr bool kVersionInFields = false;
  static constexpr bool kStreamsVersion = true;
  using LegacyHeader = NoLegacyHeader;
  static constexpr const char* kTableOrder[1] = {nullptr};  // none: the natural order

  DataRecord() : loadVersion(D::kCurrentVersion) {}
  DataRecord(const DataRecord& other) : Bases(other), loadVersion(D::kCopiesStartAtZero ? 0 : D::kCurrentVersion) {}
  // Copies the bases' parts; the load version stays.
  DataRecord& operator=(const DataRecord& other) {
    if (this != &other) Bases::operator=(other);
    return *this;
  }
  ~DataRecord() override = default;

  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& version) override { loadVersion = version; }

  // Writes the object into the sink or reads it from the source; exactly one is given.
  static void _Streamer(InStream* inStream, OutStream* outStream, D& a);
  InStream& operator>>(InStream& sink) const {
    D::_Streamer(&sink, nullptr, Self());
    return sink;
  }
  const OutStream& operator<<(const OutStream& source) {
    D::_Streamer(nullptr, const_cast<OutStream*>(&source), Self());
    return source;
  }

  // The fields of the field table as named values, and back (the class must be registered).
  const D& operator>>(Variable& value) const;
  D& operator<<(const Variable& value);

  static const DataDefinition& MyDataDefinition();
  static std::unique_ptr<NamedDefinition> Creator();
  // Builds the field table (called once, under the data-definition lock).
  static void Describe(DataDefinition& definition);

  // A list without fields of its own; the field list of a class hides it.
  template <class Visitor>
  static void ForEachField(Visitor&) {}

 protected:
  friend struct RecordAccess;

  // The shape's places around the fields: before the version, between the version and the
  // fields, after the fields; and its field-table entries before and after the fields.
  static void StreamHead(RecordIo&, D&) {}
  static void StreamBeforeFields(RecordIo&, D&) {}
  static void StreamTail(RecordIo&, D&) {}
  static void DescribeHead(RecordTable<D>&) {}
  static void DescribeTail(RecordTable<D>&) {}

  D& Self() const { return static_cast<D&>(const_cast<DataRecord&>(*this)); }

  VersionId loadVersion;
};

// One record identified by a typed identifier; its field list begins with that identifier
// (stream name "objectId", accessor `OID`).
template <class D, class Id>
class TypedItem : public DataRecord<D, NamedVersioned> {
 public:
  using IdType = Id;
  using Shape = TypedItem;
  operator const Id&() const { return static_cast<const D&>(*this).OID(); }
};

// One record numbered by its list: the object number of `baseModel` ("objID"), streamed
// first under "baseModel" and entered in the field table as the parent part after "version".
template <class D>
class ModelItem : public DataRecord<D, ModelVersioned> {
 public:
  using Shape = ModelItem;
  using baseModel::Clone;
  // Assigns another object of this class (fatal "data != NULL" for another class).
  void Clone(const Cloner& other) override;

 protected:
  friend class DataRecord<D, ModelVersioned>;
  static void StreamHead(RecordIo& io, D& a);
  static void DescribeHead(RecordTable<D>& table);
};

// A record built on another data class `Base`; the BASE entry of its field list places the
// base part in the stream, and the field table holds it as the parent part. Built on a model
// item, its `Clone` takes an object of its own class.
template <class D, class Base>
class DerivedItem : public DataRecord<D, Base> {
 public:
  using Shape = DerivedItem;
};
// Failed checks of the shapes (fatal pre-conditions with these texts).
void RequireRecordCondition(bool holds, const char* conditionText);

// Assigns `other`, which must be a D (fatal "data != NULL" for another class).
template <class D>
void CloneRecord(D& target, const Cloner& other) {
  const D* data = dynamic_cast<const D*>(&other);
  RequireRecordCondition(data != nullptr, "data != NULL");
  target = *data;
}

template <class D, class Base>
  requires std::is_base_of_v<Cloner, Base>
class DerivedItem<D, Base> : public DataRecord<D, Base> {
 public:
  using Shape = DerivedItem;
  using Cloner::Clone;
  void Clone(const Cloner& other) override { CloneRecord(static_cast<D&>(*this), other); }
};

// Each data class's header declares its shape as instantiated elsewhere (after the class), so
// that no user instantiates it again; its .cpp instantiates it (after including
// data_record_impl.h or record_lists_impl.h). One pair per shape.
#define KS_RECORD_BASE_(prefix, Class)                      \
  prefix template class DataRecord<Class, Class::RecordBases>; \
  prefix template void RegisterRecordClass<Class>();           \
  prefix template void UnregisterRecordClass<Class>();
#define KS_DECLARE_TYPED_ITEM(Class) KS_RECORD_BASE_(extern, Class)
#define KS_DEFINE_TYPED_ITEM(Class) KS_RECORD_BASE_(, Class)
#define KS_DECLARE_MODEL_ITEM(Class) KS_RECORD_BASE_(extern, Class) extern template class ModelItem<Class>;
#define KS_DEFINE_MODEL_ITEM(Class) KS_RECORD_BASE_(, Class) template class ModelItem<Class>;
#define KS_DECLARE_DERIVED_ITEM(Class) \
  KS_RECORD_BASE_(extern, Class) extern template class DerivedItem<Class, Class::RecordBases>;
#define KS_DEFINE_DERIVED_ITEM(Class) KS_RECORD_BASE_(, Class) template class DerivedItem<Class, Class::RecordBases>;
