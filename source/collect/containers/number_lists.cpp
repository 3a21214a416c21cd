#include "collect/containers/number_lists.h"

#include "collect/streamable.h"
#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\fltlist"

namespace collect_detail {

template <class T, class Name>
NumberList<T, Name>::NumberList() : data(std::make_unique<StreamableArray<T>>()) {
  KS_ENSURE(data != NULL);
}

template <class T, class Name>
NumberList<T, Name>::NumberList(const NumberList& other) {
  *this = other;
}

template <class T, class Name>
NumberList<T, Name>& NumberList<T, Name>::operator=(const NumberList& other) {
  if (this == &other) return *this;
  auto fresh = std::make_unique<StreamableArray<T>>();
  for (DWORD i = 0; i < other.Count(); ++i) fresh->Append(other[i]);
  data = std::move(fresh);
  return *this;
}

template <class T, class Name>
NumberList<T, Name>::~NumberList() = default;

template <class T, class Name>
T& NumberList<T, Name>::operator[](const unsigned int& index) {
  KS_REQUIRE(data != NULL);
  return (*data)[index];
}

template <class T, class Name>
const T& NumberList<T, Name>::operator[](const unsigned int& index) const {
  KS_REQUIRE(data != NULL);
  return (*data)[index];
}

template <class T, class Name>
T& NumberList<T, Name>::Add(const T& value) {
  KS_REQUIRE(data != NULL);
  data->Append(value);
  if (data->Count() == 0) ThrowXmsg(Name::kNothingAdded);
  return (*data)[data->Count() - 1];
}

template <class T, class Name>
DWORD NumberList<T, Name>::Count() const {
  KS_REQUIRE(data != NULL);
  return data->Count();
}

template <class T, class Name>
void NumberList<T, Name>::Clear() {
  KS_REQUIRE(data != NULL);
  data->Empty();
}

template <class T, class Name>
void NumberList<T, Name>::_Streamer(InStream* inStream, OutStream* outStream, NumberList& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  KS_REQUIRE(a.data != NULL);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, Name::kClass);
  {
    StreamFieldName field(stream, "data");
    if (inStream) *inStream << static_cast<const ArrayStream&>(*a.data);
    else *outStream >> static_cast<ArrayStream&>(*a.data);
  }
  group.End();
}

template class NumberList<double, FloatListName>;
template class NumberList<DWORD, DWordListName>;

}  // namespace collect_detail
