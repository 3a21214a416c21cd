// FloatList and DWordList: streamable series of doubles and of unsigned 32-bit numbers.
//
// Value semantics (a copy copies the numbers). Indexing past the end lengthens the list with
// zeros. Stream form: the group "FloatList" / "DWordList" holding "data": the count, then each
// number; reading replaces the contents. `Add` answers the new last number. Not synchronised.
#pragma once

#include <memory>

#include "standard/stream.h"
#include "standard/widths.h"

template <class T>
class StreamableArray;

namespace collect_detail {

// One design for both element types; `Name` gives the class name of the stream group and the
// message of a failed `Add`.
template <class T, class Name>
class NumberList {
 public:
  NumberList();
  NumberList(const NumberList& other);
  NumberList& operator=(const NumberList& other);
  virtual ~NumberList();

  T& operator[](const unsigned int& index);
  const T& operator[](const unsigned int& index) const;
  T& Add(const T& value);
  DWORD Count() const;
  void Clear();

  static void _Streamer(InStream* inStream, OutStream* outStream, NumberList& a);
  KS_STREAM_MEMBERS(NumberList)

 private:
  std::unique_ptr<StreamableArray<T>> data;
};

struct FloatListName {
  static constexpr const char* kClass = "FloatList";
  static constexpr const char* kNothingAdded = "FloatList::Add - nothing added";
};
struct DWordListName {
  static constexpr const char* kClass = "DWordList";
  static constexpr const char* kNothingAdded = "DWordList::Add - nothing added";
};

}  // namespace collect_detail

using FloatList = collect_detail::NumberList<double, collect_detail::FloatListName>;
using DWordList = collect_detail::NumberList<DWORD, collect_detail::DWordListName>;
