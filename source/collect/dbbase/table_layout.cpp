#include "collect/dbbase/table_layout.h"

#include <cstring>

#include "collect/containers/string_hash.h"

void PageData::Encode(BYTE (&bytes)[kBytes]) const {
  std::memset(bytes, 0, kBytes);
  bytes[0] = type;
  if (type == pageSegmented) {
    PutWordLE(bytes + 1, data.seg.size);
  } else if (type == pageSpanned) {
    PutWordLE(bytes + 1, data.span.stored);
    PutDWordLE(bytes + 3, data.span.firstpage);
    PutDWordLE(bytes + 7, data.span.next);
    PutDWordLE(bytes + 11, data.span.checksum);
  }
}

void PageData::Decode(const BYTE* bytes) {
  type = bytes[0];
  data.span = {0, 0, 0, 0};
  if (type == pageSegmented) {
    data.seg.size = GetWordLE(bytes + 1);
  } else if (type == pageSpanned) {
    data.span.stored = GetWordLE(bytes + 1);
    data.span.firstpage = GetDWordLE(bytes + 3);
    data.span.next = GetDWordLE(bytes + 7);
    data.span.checksum = GetDWordLE(bytes + 11);
  }
}

DWORD RecordChecksum(const void* bytes, DWORD length) { return StringHash(bytes, length); }
