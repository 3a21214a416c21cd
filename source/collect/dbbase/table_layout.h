// The byte layout of the paged table file: its constants, the page header and the record
// checksum. `TableInstance` (table_instance.h) lays out the file header; `Pages`
// (table_pages.h) keeps the pages.
//
// All integers in the file are little-endian; the page header is encoded and decoded field by
// field here, never copied as a memory image. Plain values: no locking, nothing thrown.
#pragma once

#include "standard/widths.h"

namespace table_layout {

inline constexpr DWORD PAGESIZE = 512;        // bytes of a page
inline constexpr DWORD PAGEOVERHEAD = 24;     // the page header; first data byte of a page
inline constexpr DWORD RECORDOVERHEAD = 6;    // the record header in front of a slot
inline constexpr DWORD ALIGNMENT = 16;        // slot sizes are multiples of this
inline constexpr DWORD NUMSEGMENTS = 32;      // size-class lists of the directory
inline constexpr DWORD PageRounder = 64;      // growth step of the directory's page table
inline constexpr DWORD NULLADDRESS = 0xFFFFFFFF;
inline constexpr DWORD kPageDataBytes = PAGESIZE - PAGEOVERHEAD;  // 488
// No write reaches past this: places are 32-bit and a file object handles less than 2 GiB.
inline constexpr DWORD kLargestFile = 0x7FFFFFFF;

}  // namespace table_layout

// The page types, stored in the first byte of every page.
enum PageType : BYTE {
  pageFree = 'C',       // 0x43
  pageSegmented = 'D',  // 0x44: slots of one size
  pageSpanned = 'E',    // 0x45: one piece of a chained record
};

// The page header, the first 24 bytes of every page:
//
//   offset width  free ('C')  segmented ('D')         spanned ('E')
//   0      1      type        type                    type
//   1      2      0           data.seg.size           data.span.stored (at most 488)
//   3      4      0           0                       data.span.firstpage: the chain's place
//   7      4      0           0                       data.span.next: next page's place or 0
//   11     4      0           0                       data.span.checksum of this page's data
//   15     9      0           0                       0
//
// In memory `data` is a union: `seg.size` and `span.stored` share their first two bytes. Only
// the members of the page's own type are encoded; every other byte is written as zero.
struct PageData {
  static constexpr DWORD kBytes = 24;

  BYTE type = pageFree;
  union {
    struct {
      WORD size;
    } seg;
    struct {
      WORD stored;
      DWORD firstpage;
      DWORD next;
      DWORD checksum;
    } span;
  } data{.span = {0, 0, 0, 0}};

  void Encode(BYTE (&bytes)[kBytes]) const;
  // Takes the type and the members of that type; the caller checks the type.
  void Decode(const BYTE* bytes);
};

// The checksum of a stored record piece (the system's string hash of the bytes).
DWORD RecordChecksum(const void* bytes, DWORD length);

// Little-endian words in byte buffers.
inline void PutWordLE(BYTE* at, WORD value) {
  at[0] = static_cast<BYTE>(value);
  at[1] = static_cast<BYTE>(value >> 8);
}
inline void PutDWordLE(BYTE* at, DWORD value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}
inline WORD GetWordLE(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }
inline DWORD GetDWordLE(const BYTE* at) {
  return DWORD(at[0]) | DWORD(at[1]) << 8 | DWORD(at[2]) << 16 | DWORD(at[3]) << 24;
}
