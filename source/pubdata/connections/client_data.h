// Client records of the network layer: `ClientData` is one client connection (its number, the
// name of its connection, whether it is connected, and a table of identities filed under
// unsigned positions); `ClientDataList` a list of them.
//
// `ClientData::Id` is an identity (object identifier and name); `IdWrapper` an identity with
// its position; `ClientDataIdList` the table, ordered by ascending position, one entry per
// position. Stream forms (no version; in named mode a group "<field> (<class>)"):
//
//   ClientData::Id   "oid" OId, "name" LString
//   IdWrapper        "pos" unsigned 32-bit, "id" ClientData::Id
//   ClientData       "connectionName" LString, "connected" bool, "id" unsigned 32-bit (the
//                    client's number), "list": the entry count (signed 32-bit), then the
//                    entries level by level from the root of the table's tree
//   ClientDataList   "list": the count, then every record in order
//
// Records own their table or array and copy them deeply. Values: one object is used by one
// thread at a time. Asking for a position without an entry raises `Xmsg` "ClientData[] does
// not have an element at <position>"; adding under a taken position raises `Xmsg`; outside
// bytes that would file two entries under one position raise `Xmsg`. Broken invariants (a
// missing table, a stream pair, a list index past the end to remove) throw `Xfatal`.
#pragma once

#include <memory>

#include "collect/dbbase/oid.h"
#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

class ClientDataIdList;
template <class T>
class StreamableDynamicValueArray;

class ClientData {
 public:
  class Id {
   public:
    Id() = default;
    Id(OId number, const LString& name) : number(number), name(name) {}
    Id(const Id&) = default;
    Id& operator=(const Id&) = default;
    virtual ~Id();

    Id& operator=(const OId& value);
    Id& operator=(const LString& value);
    const OId& Number() const { return number; }
    const LString& Name() const { return name; }

    static void _Streamer(InStream* inStream, OutStream* outStream, Id& a);
    KS_STREAM_MEMBERS(Id)

   private:
    OId number;
    LString name;
  };

  ClientData();
  ClientData(const ClientData& other);
  ClientData& operator=(const ClientData& d);
  virtual ~ClientData();

  unsigned int Client() const { return client; }
  void Client(const unsigned int& value) { client = value; }
  const LString& Name() const { return name; }
  void Name(const LString& value) { name = value; }
  bool Connected() const { return connected; }
  void Connected(bool value) { connected = value; }

  // Files a copy of the identity under a new position.
  void Add(unsigned int position, const Id& id);
  void Add(unsigned int position, OId number, const LString& name);
  // The identity under the position takes the given number and name; `Add` when there is none.
  void Replace(unsigned int position, const Id& id);
  void Replace(unsigned int position, OId number, const LString& name);
  bool Exists(unsigned int position) const;
  Id& operator[](unsigned int position);
  const Id& operator[](unsigned int position) const;
  // The positions in ascending order.
  DWORD Count() const;
  unsigned int PositionAt(unsigned int index) const;

  static void _Streamer(InStream* inStream, OutStream* outStream, ClientData& a);
  KS_STREAM_MEMBERS(ClientData)

 private:
  Id* Entry(unsigned int position) const;

  DWORD client = 0;
  LString name;
  bool connected = false;
  std::unique_ptr<ClientDataIdList> list;
};

class IdWrapper {
 public:
  IdWrapper() = default;
  IdWrapper(unsigned int position, const ClientData::Id& id) : pos(position), id(id) {}
  IdWrapper(const IdWrapper&) = default;
  IdWrapper& operator=(const IdWrapper&) = default;
  virtual ~IdWrapper();

  static void _Streamer(InStream* inStream, OutStream* outStream, IdWrapper& a);

  DWORD pos = 0;
  ClientData::Id id;
};

class ClientDataList {
 public:
  ClientDataList();
  ClientDataList(const ClientDataList& i);
  ClientDataList& operator=(const ClientDataList& i);
  virtual ~ClientDataList();

  void Append(const ClientData& record);
  DWORD Count() const;
  // At or past the end the list grows by default records.
  ClientData& operator[](unsigned int index);
  const ClientData& operator[](unsigned int index) const;
  // Fatal check "index < list->Count()".
  void Remove(unsigned int index);

  static void _Streamer(InStream* inStream, OutStream* outStream, ClientDataList& a);
  KS_STREAM_MEMBERS(ClientDataList)

 private:
  std::unique_ptr<StreamableDynamicValueArray<ClientData>> list;
};
