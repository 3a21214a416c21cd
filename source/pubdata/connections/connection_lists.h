// The lists of connection settings records: `RouterList`, `ConnectionList`, `CourseSettingList`.
//
// Each list owns one array of copies of its items, made with the list and destroyed with it,
// and remembers the version it was loaded with (4 for a new list). The stream form is
// "version" (VersionId), then the array under "routerArray", "connectArray" or "courseArray":
// the count as an unsigned 32-bit word ("<tag>.count" in named mode), then every item in its
// own form; reading empties the array first. In named mode the list is a group
// "<field> (<class>)". Assignment replaces the items by copies of the other list's.
//
// The router and connection lists keep names unique, compared without regard to case: `Append`
// renames a clashing copy to "<name> (2)", "<name> (3)", ... (the first free number).
//
// Values: one list is used by one thread at a time. Every operation checks that the array
// exists, and indexes are checked: failures throw `Xfatal`.
#pragma once

#include <memory>

#include "pubdata/connections/connection_items.h"

template <class T>
class StreamableArray;

template <class Item>
class ConnectionRecordList : public VersionedObject {
 public:
  ~ConnectionRecordList() override;

  // Fatal check "index < Count()".
  Item& operator[](const unsigned int& index);
  const Item& operator[](const unsigned int& index) const;
  DWORD Count() const;
  // Fatal check "index < Count()".
  void Remove(const unsigned int& index);
  void Empty();

  VersionId GetLoadVersion() const override { return loadVersion; }
  // Sets the list's version and forces it on every item.
  void ForceLoadVersion(const VersionId& version) override;

  // The texts that name one kind of list in its stream and its checks.
  struct Names {
    const char* className;   // the named-mode group
    const char* arrayTag;    // the array's field
    const char* arrayCheck;  // "routerArray != NULL"
    const char* otherCheck;  // "a.routerArray != NULL"
  };

 protected:
  explicit ConnectionRecordList(const Names& names);
  ConnectionRecordList(const ConnectionRecordList& other);
  ConnectionRecordList& operator=(const ConnectionRecordList& other);

  void AppendCopy(const Item& item);
  static void Stream(InStream* inStream, OutStream* outStream, ConnectionRecordList& a);

 private:
  StreamableArray<Item>& Array(int line) const;

  const Names* names;
  VersionId loadVersion{kConnectionSaveVersion};
  std::unique_ptr<StreamableArray<Item>> array;
};

// A list whose item names are unique, compared without regard to case.
template <class Item>
class NamedRecordList : public ConnectionRecordList<Item> {
 public:
  // Appends a copy, renamed "<name> (n)" first when the name is taken.
  void Append(const Item& item);
  bool Exist(const LString& name) const { return FindByName(name) >= 0; }
  // The index of the first item with the name, or -1.
  int FindByName(const LString& name) const;

 protected:
  using ConnectionRecordList<Item>::ConnectionRecordList;
};

class RouterList : public NamedRecordList<RouterItem> {
 public:
  RouterList();
  RouterList(const RouterList& other);
  RouterList& operator=(const RouterList& other);
  ~RouterList() override;

  static void _Streamer(InStream* inStream, OutStream* outStream, RouterList& a) { Stream(inStream, outStream, a); }
  KS_STREAM_MEMBERS(RouterList)
};

class ConnectionList : public NamedRecordList<ConnectionItem> {
 public:
  ConnectionList();
  ConnectionList(const ConnectionList& other);
  ConnectionList& operator=(const ConnectionList& other);
  ~ConnectionList() override;

  static void _Streamer(InStream* inStream, OutStream* outStream, ConnectionList& a) { Stream(inStream, outStream, a); }
  KS_STREAM_MEMBERS(ConnectionList)
};

class CourseSettingList : public ConnectionRecordList<CourseSettingItem> {
 public:
  CourseSettingList();
  CourseSettingList(const CourseSettingList& other);
  CourseSettingList& operator=(const CourseSettingList& other);
  ~CourseSettingList() override;

  // Appends a copy unchanged.
  void Append(const CourseSettingItem& item) { AppendCopy(item); }

  static void _Streamer(InStream* inStream, OutStream* outStream, CourseSettingList& a) {
    Stream(inStream, outStream, a);
  }
  KS_STREAM_MEMBERS(CourseSettingList)
};

extern template class ConnectionRecordList<RouterItem>;
extern template class ConnectionRecordList<ConnectionItem>;
extern template class ConnectionRecordList<CourseSettingItem>;
extern template class NamedRecordList<RouterItem>;
extern template class NamedRecordList<ConnectionItem>;
