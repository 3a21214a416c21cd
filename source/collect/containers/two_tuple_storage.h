// The shared pair storage of TwoTupleList (for the named-value sources only).
#pragma once

#include <atomic>

#include "collect/lookup_list.h"
#include "collect/streamable.h"
#include "collect/containers/two_tuple.h"

class TwoTuplePairs : public LookupList<TwoTuple, LString>, public ListStreamable<TwoTuple> {
 public:
  TwoTuplePairs() : ListStreamable<TwoTuple>(this) {}
  const LString& KeyOf(const TwoTuple& item) const override { return item.Name(); }
  int CompareItemKey(const TwoTuple& item, const LString& key) const override { return item.Name().icompare(key); }
  int CompareItems(const TwoTuple& a, const TwoTuple& b) const override { return a.Compare(b); }
};

struct TwoTupleList::Data {
  TwoTuplePairs pairs;
  std::atomic<DWORD> refs{1};  // lists sharing this storage (see TwoTupleList::WriteOp)
};
