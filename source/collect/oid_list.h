// BaseOIDList, ListOID<T> and OIDList: ordered lists of object identifiers.
//
// Identifiers are held by value in insertion order; duplicates and 0 are allowed. `Find` gives
// the first index of an equal, valid identifier (0 is never found), or all bits set. Stream
// form: the group "BaseOIDList" holding "data": the count, then each identifier; reading
// replaces the contents; no version. Not synchronised. Failed checks throw `Xfatal`.
#pragma once

#include <memory>

#include "collect/oid.h"
#include "standard/stream.h"
#include "standard/widths.h"

class _OIDList;

class BaseOIDList {
 public:
  BaseOIDList();
  BaseOIDList(const BaseOIDList& a);
  BaseOIDList& operator=(const BaseOIDList& a);
  virtual ~BaseOIDList();

  void _Append(const OId& id);
  DWORD Count() const;
  const OId& _At(const unsigned int& index) const;
  OId& _At(const unsigned int& index);
  void Remove(const unsigned int& index);
  void Clear();
  DWORD Find(const OId& key) const;

  static void _Streamer(InStream* inStream, OutStream* outStream, BaseOIDList& a);
  KS_STREAM_MEMBERS(BaseOIDList)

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

class OIDList : public ListOID<OId> {};
