// TwoTuple and TwoTupleList: named values.
//
// A `TwoTuple` is a name and a `Variable`, held in a record of its own (never shared). A
// `TwoTupleList` is an ordered list of pairs whose names are unique ignoring letter case, found
// by name in logarithmic time. Copies share their pairs until one of them changes (copy-on-
// write): copying costs one atomic reference-count change, and the first change of a shared
// list (`WriteOp`) makes a private deep copy. Sharing storage between lists on different
// threads is therefore safe; one list object is used by one thread at a time.
//
// Both stream in a versioned form: from version 10 on as version word, count and pairs; below
// 10 in the old form that older peers read (see two_tuple_stream.cpp).
#pragma once

#include <memory>

#include "collect/dbbase/oid.h"
#include "collect/containers/variable.h"
#include "standard/example_registry.h"
#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

class TwoTuple : public VersionedObject {
 public:
  // The pair record: the value, its name and the version it was loaded with.
  class Data : public VersionedObject, public Variable {
   public:
    Data() = default;
    Data(const Data& other) : VersionedObject(), Variable(other), name(other.name) {}
    Data& operator=(const Data& other) = default;
    VersionId GetLoadVersion() const override { return loadVersion; }
    void ForceLoadVersion(const VersionId& version) override;

    static void _Streamer(InStream* inStream, OutStream* outStream, Data& a);
    KS_STREAM_MEMBERS(Data)

    VersionId loadVersion{11};
    LString name;
  };

  TwoTuple();
  TwoTuple(const TwoTuple& other);
  template <class X>
  TwoTuple(const LString& name, const X& value) requires requires { Variable(value); } : TwoTuple() {
    data->name = name;
    static_cast<Variable&>(*data) = Variable(value);
  }
  TwoTuple& operator=(const TwoTuple& other);
  ~TwoTuple() override;

  const LString& Name() const;
  LString TypeName() const;
  // The storage type code of the value (0 when there is no record).
  DWORD StoredType() const;
  // The names compared ignoring case.
  int Compare(const TwoTuple& i) const;
  bool operator==(const TwoTuple& other) const;
  bool operator!=(const TwoTuple& other) const { return !(*this == other); }

  explicit operator const Variable&() const;
  Variable& Value();
  const Variable& Value() const { return static_cast<const Variable&>(*this); }
  // The value's text; a list value gives "name=text;" for each of its pairs.
  operator LString() const;
  template <class X>
  explicit operator X() const requires requires(const Variable& v) { static_cast<X>(v); } {
    return static_cast<X>(static_cast<const Variable&>(*this));
  }

  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& version) override;

  Data* Record() const noexcept { return data.get(); }

  static void _Streamer(InStream* inStream, OutStream* outStream, TwoTuple& a);
  KS_STREAM_MEMBERS(TwoTuple)

 private:
  VersionId loadVersion{11};
  std::unique_ptr<Data> data;
};

class TwoTupleList : public BaseExample, public VersionedObject {
 public:
  struct Data;  // the shared pair storage

  TwoTupleList();
  TwoTupleList(const TwoTupleList& other);
  TwoTupleList& operator=(const TwoTupleList& other);
  ~TwoTupleList() override;

  DWORD Count() const;
  virtual const TwoTuple& operator[](const unsigned int& index) const;
  // The pair named `name` ignoring case, or null.
  const TwoTuple* Find(const LString& name) const;

  // Adds the pair at the end, replacing (and so moving) a pair of the same name.
  TwoTupleList& operator+=(const TwoTuple& pair);
  TwoTupleList& operator+=(const TwoTupleList& other);
  TwoTupleList& operator-=(const LString& name);
  void Clear();
  bool operator==(const TwoTupleList& other) const;
  bool operator!=(const TwoTupleList& other) const { return !(*this == other); }

  // Makes the storage private to this list.
  void WriteOp();
  // Puts the pairs of the list into a random order.
  static void Shuffle(TwoTupleList& ret);
  // Makes `target` share the storage of `source`.
  static void CopyTwoTupleList(const TwoTupleList& source, TwoTupleList& target);

  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& version) override;
  DWORD TTVersion() const noexcept { return ttVersion; }
  void TTVersion(DWORD version) noexcept { ttVersion = version; }

  // The example object of the stream registry.
  void LoadExample() override;
  void StreamExample(InStream* inStream, OutStream* outStream) override { _Streamer(inStream, outStream, *this); }
  static std::unique_ptr<BaseExample> CreateAnInstance();

  // Stream forms: from load version 10 on the version word, the count and the pairs; below 10
  // the old form (see two_tuple_stream.cpp). Reading outside input refuses two names equal
  // ignoring case and lists nested more than `kMaxNesting` deep, with `Xmsg`.
  static void _Streamer(InStream* inStream, OutStream* outStream, TwoTupleList& a);
  void OldStreamer(InStream* inStream, OutStream* outStream, TwoTupleList& a);
  static void ForceOldVersion(Data& data, const unsigned int& version);
  KS_STREAM_MEMBERS(TwoTupleList)
  static constexpr DWORD kMaxNesting = 32;

  // How many lists share this list's storage.
  DWORD SharedCount() const;
  bool SharesStorageWith(const TwoTupleList& other) const noexcept { return data == other.data; }

 protected:
  // The writable pair at a position (after `WriteOp`); for the cursors of VarArray.
  TwoTuple& MutablePair(DWORD index);
  // Adds by add-or-assign: a present name takes the new pair in its place.
  void AddOrAssign(const TwoTuple& pair);
  // Told when this list's storage was replaced; `keptPairs` when the pairs are the same
  // (a private copy was made), false when the list now holds other pairs.
  virtual void StorageReplaced(bool keptPairs) { (void)keptPairs; }
  Data& Storage() const noexcept { return *data; }

 private:
  friend class TwoTupleListAccess;
  void Release() noexcept;

  Data* data;
  VersionId loadVersion{11};
  DWORD ttVersion = 3;
};
