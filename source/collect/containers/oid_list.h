// BaseOIDList, ListOID<T> and OIDList: ordered lists of object identifiers.
//
// Identifiers are held by value in insertion order; duplicates and 0 are allowed. `Find` gives
// the first index of an equal, valid identifier (0 is never found), or all bits set. Stream
// form: the group "BaseOIDList" holding "data": the count, then each identifier; reading
// replaces the contents; no version. Not synchronised. Failed checks throw `Xfatal`.
//
// `BaseOIDList` and `OIDList` are registered data classes: "BaseOIDList" has one element
// "data", the identifiers (named "0", "1", ... in the named-value form); "OIDList" has its base
// "BaseOIDList". Both convert to and from the named-value form of a `Variable`; poking replaces
// the identifiers. Asking for either definition outside the library's lifetime is a fatal
// check "cls has not been initialised"; values that do not convert raise `Xmsg`.
#pragma once

#include <memory>

#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/oid.h"
#include "standard/stream.h"
#include "standard/widths.h"

class _OIDList;
class Variable;

class BaseOIDList : public NamedDefinition {
 public:
  BaseOIDList();
  BaseOIDList(const BaseOIDList& a);
  BaseOIDList& operator=(const BaseOIDList& a);
  ~BaseOIDList() override;

  void _Append(const OId& id);
  DWORD Count() const;
  const OId& _At(const unsigned int& index) const;
  OId& _At(const unsigned int& index);
  void Remove(const unsigned int& index);
  void Clear();
  DWORD Find(const OId& key) const;

  static void _Streamer(InStream* inStream, OutStream* outStream, BaseOIDList& a);
  KS_STREAM_MEMBERS(BaseOIDList)
  // The named-value form by the definition "BaseOIDList".
  const BaseOIDList& operator>>(Variable& value) const;
  BaseOIDList& operator<<(const Variable& value);

  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

 private:
  std::unique_ptr<_OIDList> data;
};

// Typed access for one kind of identifier (OId or a class derived from it).
template <class T>
class ListOID : public BaseOIDList {
 public:
  ListOID() = default;
  ListOID(const ListOID& other) : BaseOIDList() { BaseOIDList::operator=(other); }
  ListOID& operator=(const ListOID& other) {
    BaseOIDList::operator=(other);
    return *this;
  }
  void Append(const T& id) { _Append(OId(id.Number())); }
  T At(const unsigned int& index) const { return T(_At(index).Number()); }
};

class OIDList : public ListOID<OId> {
 public:
  // The named-value form by the definition "OIDList" (the base's entries under "BaseOIDList").
  const OIDList& operator>>(Variable& value) const;
  OIDList& operator<<(const Variable& value);

  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);
};
