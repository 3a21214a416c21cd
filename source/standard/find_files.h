// The find block: an attribute-filtered walk over the entries of a folder that match a
// pattern ("*" any run of characters, "?" one character, compared ignoring case; "*.*" matches
// every name), filling a fixed record per entry.
//
// A find block serves one search: `FindFirst` opens it, `FindNext` goes on, the destructor
// closes it. Entries come in the file system's order. A block is used by one thread at a time.
#pragma once

#include <memory>

#include "standard/date_time.h"
#include "standard/lstring.h"
#include "standard/widths.h"

// The record of the entry found.
struct ffblk {
  void* ff_reserved = nullptr;  // the find state, owned by the block
  LONG ff_size = 0;             // the low 32 bits of the size
  DWORD ff_attr = 0;            // read-only 1, hidden 2, system 4, folder 16, archive 32
  WORD ff_time = 0;             // last-write time, local, packed: hours, minutes, seconds / 2
  WORD ff_date = 0;             // last-write date, local, packed: years since 1980, month, day
  char ff_filename[256] = {};   // the entry's name, cut to 255 characters
};

class Win32FindData;

class FFblk : public ffblk {
 public:
  FFblk();
  virtual ~FFblk();
  FFblk(const FFblk&) = delete;
  FFblk& operator=(const FFblk&) = delete;

 private:
  std::unique_ptr<Win32FindData> state_;
};

// The first entry matching the pattern whose attributes share a bit with the mask (folders
// match when the mask has the folder bit; a mask of 0 means 183); 0 when found, else -1.
// Fatal pre-conditions: the block has its state and no search is open in it.
int FindFirst(const LString& pattern, FFblk* block, long mask);
// The next matching entry; 0 when found, -1 at the end.
int FindNext(FFblk* block);

// Packs a time (seconds since 1970 UTC) as local DOS date and time; times before 1980 give
// 1 January 1980, 00:00:00.
void PackDosDateTime(std::int64_t unixSeconds, WORD& date, WORD& time);
// The local date and time of a packed DOS date and time (null when the date names no day).
DateTime DosDateTime(WORD date, WORD time);
// Sets the value to the local date and time of the entry's time stamp.
DateTime& operator<<(DateTime& value, const FFblk& block);
