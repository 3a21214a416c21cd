// The members of `OwnedRecords` (owned_records.h), the field-table access to the collection it
// holds, and sample records for it. Include only in the .cpp that instantiates it for its
// container (`template class OwnedRecords<Container>;`).
#pragma once

#include <type_traits>

#include "collect/streamable.h"
#include "collect/dbbase/data_members.h"
#include "document/dataclass/data_record_impl.h"
#include "document/scenario/owned_records.h"
#include "standard/check.h"

template <class Container>
OwnedRecords<Container>::OwnedRecords() : container_(std::make_unique<Container>()) {}

template <class Container>
OwnedRecords<Container>::OwnedRecords(const OwnedRecords& other) : OwnedRecords() {
  *this = other;
}

template <class Container>
OwnedRecords<Container>& OwnedRecords<Container>::operator=(const OwnedRecords& other) {
  if (this == &other) return *this;
  if constexpr (std::is_base_of_v<iAVLTreeBase, Container>)
    container_->Copy(*other.container_);
  else
    *container_ = *other.container_;
  return *this;
}

template <class Container>
OwnedRecords<Container>::~OwnedRecords() = default;

template <class Container>
void OwnedRecords<Container>::_Streamer(InStream* inStream, OutStream* outStream, OwnedRecords& a) {
  KS_CHECK_AT("source\\document\\ownedrecords",
              (inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL), kPreCondition);
  using Stream = std::conditional_t<std::is_base_of_v<iAVLTreeBase, Container>, __AVLStream, ArrayStream>;
  if (inStream != nullptr)
    *inStream << static_cast<const Stream&>(*a.container_);
  else
    *outStream >> static_cast<Stream&>(*a.container_);
}

// The field tables reach the collection through its holder.
namespace data_members_detail {
template <class Container>
struct Pointee<OwnedRecords<Container>> {
  using Type = Container;
  static Container* Get(const OwnedRecords<Container>& holder) { return holder.get(); }
};
}  // namespace data_members_detail
