// Small pieces the server and administration records share.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "document/dataclass/data_record.h"

// An optional owned object that copies deeply: a copy holds its own copy of the object (none
// when the source has none).
template <class T>
class OwnedCopy {
 public:
  OwnedCopy() = default;
  OwnedCopy(const OwnedCopy& other) : object_(other.object_ ? std::make_unique<T>(*other.object_) : nullptr) {}
  OwnedCopy& operator=(const OwnedCopy& other) {
    if (this != &other) object_ = other.object_ ? std::make_unique<T>(*other.object_) : nullptr;
    return *this;
  }
  T* get() const { return object_.get(); }
  void reset(std::unique_ptr<T> object) { object_ = std::move(object); }

 private:
  std::unique_ptr<T> object_;
};

// The old-form header of records whose oldest forms are no longer read: a version read at or
// below `Floor` is malformed input and raises `Xmsg` "<class>: unsupported version <n>";
// writing such a version is the fatal check "::Compare(a.loadVersion, <Floor>) > 0".
void CheckVersionAboveFloor(const RecordIo& io, const VersionId& version, DWORD floor, const char* className);
template <DWORD Floor>
struct VersionAboveFloor {
  static void Before(VersionId&) {}
  static void After(RecordIo& io, VersionId& version, const char* className) {
    CheckVersionAboveFloor(io, version, Floor, className);
  }
};

// A data class built on another whose load version it shares: the base part is streamed
// whole, and asking or forcing the version goes to the base.
template <class D, class Base>
class SharedVersionItem : public DerivedItem<D, Base> {
 public:
  using DerivedItem<D, Base>::DerivedItem;
  static constexpr bool kStreamsVersion = false;
  VersionId GetLoadVersion() const override { return Base::GetLoadVersion(); }
  void ForceLoadVersion(const VersionId& version) override { Base::ForceLoadVersion(version); }
};

// Reorders a data list by `less`, keeping the former order of items that compare equal;
// descending is the exact reverse of ascending. The list ends holding fresh copies.
template <class List, class Less>
void SortListStably(List& list, Less less, bool ascending) {
  std::vector<typename List::ItemType> sorted;
  sorted.reserve(list.Count());
  for (DWORD i = 0; i < list.Count(); ++i) sorted.push_back(list[i]);
  std::stable_sort(sorted.begin(), sorted.end(), less);
  if (!ascending) std::reverse(sorted.begin(), sorted.end());
  list.Empty();
  for (const auto& item : sorted) list.Append(item);
}
