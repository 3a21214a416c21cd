#include "collect/dbbase/table_pages.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "collect/dbbase/table_instance.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/formatters.h"
#include "standard/random.h"
#include "standard/stream.h"

#define kSourcePath "source\\collect\\table_instance"

using namespace table_layout;

namespace {

const char kCorruption[] = "There is corruption in the data system";
const WORD kStreamMarker = 1235;
const WORD MAXWORD = 0xFFFF;
// Slot sizes this format makes: 16 to 240 in steps of 16 (size classes 0 to 14).
const DWORD kLargestSlot = 240;
// Pages read at once by the load scan.
const DWORD kScanChunkPages = 128;

[[noreturn]] void ThrowCorruption() { ThrowXmsg(kCorruption); }

bool IsSlotSize(DWORD size) { return size >= ALIGNMENT && size <= kLargestSlot && size % ALIGNMENT == 0; }

// A stream form that does not describe this program's directory.
void RequireStream(bool holds, const char* condition) {
  if (!holds) ThrowXmsg(LString("The page directory stream is not valid (") + condition + ")");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// PageInfo

DWORD PageInfo::RecordCount() const {
  KS_REQUIRE(type == pageSegmented);
  KS_REQUIRE(address != NULLADDRESS);
  return (PAGESIZE - PAGEOVERHEAD) / (data.seg.size + RECORDOVERHEAD);
}

DWORD PageInfo::SlotPlace(DWORD rec) const {
  KS_REQUIRE(type == pageSegmented);
  KS_REQUIRE(address != NULLADDRESS);
  KS_REQUIRE(rec < (PAGESIZE - PAGEOVERHEAD) / (data.seg.size+RECORDOVERHEAD));
  return address + PAGEOVERHEAD + (data.seg.size + RECORDOVERHEAD) * rec;
}

DWORD PageInfo::SlotOf(DWORD place) const {
  KS_REQUIRE(type == pageSegmented);
  KS_REQUIRE(address != NULLADDRESS);
  KS_REQUIRE(place != NULLADDRESS);
  KS_REQUIRE(place >= address + PAGEOVERHEAD && place < address + PAGESIZE);
  const DWORD p = place - address - PAGEOVERHEAD;
  KS_REQUIRE((p % (data.seg.size+RECORDOVERHEAD)) == 0);
  return p / (data.seg.size + RECORDOVERHEAD);
}

DWORD PageInfo::Slot(DWORD place, BYTE& bitMask, DWORD& byteIndex) const {
  const DWORD rec = SlotOf(place);
  KS_REQUIRE(rec < RecordCount());
  byteIndex = rec / 8;
  bitMask = static_cast<BYTE>(1u << (rec % 8));
  return rec;
}

bool PageInfo::IsRecordUsed(DWORD place) const {
  KS_REQUIRE(place != NULLADDRESS);
  KS_REQUIRE(freeBlockFlags != NULL);
  KS_REQUIRE(freeSegFlagsSize != 0);
  BYTE bitMask;
  DWORD byteIndex;
  Slot(place, bitMask, byteIndex);
  return (freeBlockFlags[byteIndex] & bitMask) == 0;
}

// The first non-zero flag byte (the last one under its mask) names the slot: its lowest set
// bit when one of bits 0 to 2 is set, else its highest set bit.
DWORD PageInfo::FirstFreeSlot() const {
  KS_REQUIRE(type == pageSegmented);
  KS_REQUIRE(address != NULLADDRESS);
  for (DWORD i = 0; i < freeSegFlagsSize; ++i) {
    BYTE b = freeBlockFlags[i];
    if (i + 1 == freeSegFlagsSize) b &= lastByteMask;
    if (b == 0) continue;
    const int bit = (b & 0x07) != 0 ? std::countr_zero(b) : std::bit_width(b) - 1;
    return SlotPlace(i * 8 + static_cast<DWORD>(bit));
  }
  return 0;
}

bool PageInfo::MarkUsed(DWORD place) {
  BYTE bitMask;
  DWORD byteIndex;
  Slot(place, bitMask, byteIndex);
  const BYTE b = freeBlockFlags[byteIndex];
  KS_REQUIRE((b & bitMask) != 0);
  freeBlockFlags[byteIndex] = static_cast<BYTE>(b & ~bitMask);
  return FirstFreeSlot() == 0;
}

bool PageInfo::MarkFree(DWORD place) {
  BYTE bitMask;
  DWORD byteIndex;
  Slot(place, bitMask, byteIndex);
  const BYTE b = freeBlockFlags[byteIndex];
  KS_REQUIRE((b & bitMask) == 0);
  freeBlockFlags[byteIndex] = static_cast<BYTE>(b | bitMask);
  return AllSlotsFree();
}

bool PageInfo::AllSlotsFree() const {
  KS_REQUIRE(type == pageSegmented);
  for (DWORD i = 0; i + 1 < freeSegFlagsSize; ++i)
    if (freeBlockFlags[i] != 0xFF) return false;
  return (freeBlockFlags[freeSegFlagsSize - 1] & lastByteMask) == lastByteMask;
}

void PageInfo::MakeSegmented(DWORD size) {
  KS_REQUIRE(size % ALIGNMENT == 0);
  KS_REQUIRE(size <= PAGESIZE - PAGEOVERHEAD - RECORDOVERHEAD);
  KS_REQUIRE(type == pageFree || type == pageSegmented);
  KS_REQUIRE(freeBlockFlags == NULL);
  const DWORD numSegs = (PAGESIZE - PAGEOVERHEAD) / (size + RECORDOVERHEAD);
  KS_REQUIRE(numSegs != 0);
  KS_ASSERT(numSegs <= 8 * sizeof(flagStorage));
  type = pageSegmented;
  data.seg.size = static_cast<WORD>(size);
  freeSegFlagsSize = (numSegs + 7) / 8;
  lastByteMask = numSegs % 8 != 0 ? static_cast<BYTE>((1u << (numSegs % 8)) - 1) : BYTE{0xFF};
  std::memset(flagStorage, 0xFF, sizeof flagStorage);
  freeBlockFlags = flagStorage;
}

void PageInfo::MakeFree() {
  type = pageFree;
  data.span = {0, 0, 0, 0};
  freeBlockFlags = nullptr;
  freeSegFlagsSize = 0;
  lastByteMask = 0xFF;
  headerPending = false;
}

bool PageInfo::SetFlags(const BYTE* flags, DWORD size, BYTE mask) {
  if (type != pageSegmented || size != freeSegFlagsSize || mask != lastByteMask) return false;
  std::memcpy(flagStorage, flags, size);
  return true;
}

// ---------------------------------------------------------------------------------------------
// PagesCursor

PagesCursor::PagesCursor(const Pages& owner) : pages(owner) { Settle(); }

bool PagesCursor::Valid() const { return pageIndex < pages.PageCount(); }

void PagesCursor::Settle() {
  for (; pageIndex < pages.PageCount(); ++pageIndex, slotIndex = 0) {
    const PageInfo& page = pages.Page(pageIndex);
    if (page.type == pageSegmented) {
      for (; slotIndex < page.RecordCount(); ++slotIndex)
        if (page.IsRecordUsed(page.SlotPlace(slotIndex))) return;
    } else if (page.type == pageSpanned && slotIndex == 0) {
      if (page.data.span.firstpage == pages.DataPlace(page)) return;
    }
  }
}

DWORD PagesCursor::Place() const {
  KS_REQUIRE(Valid());
  const PageInfo& page = pages.Page(pageIndex);
  return page.type == pageSegmented ? pages.instTable.Offset() + page.SlotPlace(slotIndex) : pages.DataPlace(page);
}

void PagesCursor::Next() {
  KS_REQUIRE(Valid());
  ++slotIndex;
  Settle();
}

// ---------------------------------------------------------------------------------------------
// Pages: lists, lookup and page headers

Pages::Pages(TableInstance& table) : instTable(table) {}

Pages::~Pages() = default;

PageInfo* Pages::AddressToPage(DWORD place) const {
  const DWORD index = (place - instTable.Offset()) / PAGESIZE;
  if (place < instTable.Offset() || index >= pageLookup.size())
    ThrowXmsg("Pages::AddressToPage: Error - place does not translate to a page");
  return pageLookup[index].get();
}

bool Pages::IsPageFree(DWORD place) const {
  KS_REQUIRE(place >= instTable.Offset());
  const PageInfo* page = AddressToPage(place);
  KS_REQUIRE(page != NULL);
  return page->type == pageFree;
}

void Pages::Reset() {
  pageLookup.clear();
  std::fill(std::begin(segLists), std::end(segLists), nullptr);
  freeList = nullptr;
}

void Pages::PushFront(PageInfo& page, int list) {
  PageInfo*& head = list == PageInfo::kOnFreeList ? freeList : segLists[list];
  page.link = head;
  page.previous = nullptr;
  if (head != nullptr) head->previous = &page;
  head = &page;
  page.list = list;
}

void Pages::Unlink(PageInfo& page) {
  if (page.list == PageInfo::kOnNoList) return;
  PageInfo*& head = page.list == PageInfo::kOnFreeList ? freeList : segLists[page.list];
  if (page.previous != nullptr)
    page.previous->link = page.link;
  else
    head = page.link;
  if (page.link != nullptr) page.link->previous = page.previous;
  page.link = page.previous = nullptr;
  page.list = PageInfo::kOnNoList;
}

void Pages::Register(std::unique_ptr<PageInfo> page) {
  switch (page->type) {
    case pageFree:
      PushFront(*page, PageInfo::kOnFreeList);
      break;
    case pageSegmented:
      if (page->FirstFreeSlot() != 0) PushFront(*page, static_cast<int>(page->data.seg.size / ALIGNMENT - 1));
      break;
    case pageSpanned:
      break;
    default:
      ThrowXmsg("Unknown page type");
  }
  pageLookup.push_back(std::move(page));
}

// A page for a new use: the head of the free list, else a new page at the end of the file.
PageInfo& Pages::NewPage() {
  if (freeList != nullptr) {
    PageInfo& page = *freeList;
    Unlink(page);
    return page;
  }
  // Places are 32-bit and the file object handles less than 2 GiB: the file never grows past
  // that, whatever the header's page offset says.
  if (QWord{instTable.Offset()} + (QWord{PageCount()} + 1) * PAGESIZE > kLargestFile)
    ThrowXmsg(instTable.FileName() + " is full: a table file holds less than 2 GiB");
  auto page = std::make_unique<PageInfo>();
  page->Address(PageCount() * PAGESIZE);
  PageInfo& result = *page;
  pageLookup.push_back(std::move(page));
  return result;
}

// The page's bytes into a zeroed page buffer: its header, then `length` data bytes.
void Pages::EncodePage(const PageInfo& page, const void* data, DWORD length, BYTE* bytes) {
  KS_REQUIRE(page.Address() != NULLADDRESS);
  KS_REQUIRE(length <= kPageDataBytes);
  BYTE header[PageData::kBytes];
  page.Encode(header);
  std::memcpy(bytes, header, sizeof header);
  if (length != 0) std::memcpy(bytes + PAGEOVERHEAD, data, length);
}

// The whole page in one write: its header, the data, zeros to the end of the page.
void Pages::WritePage(const PageInfo& page, const void* data, DWORD length) {
  BYTE bytes[PAGESIZE] = {};
  EncodePage(page, data, length, bytes);
  WriteAt(instTable.Offset() + page.Address(), bytes, PAGESIZE);
}

// The page header over a zeroed page: a new or reused page starts empty, slot headers included.
void Pages::WritePageHeader(const PageInfo& page) { WritePage(page, nullptr, 0); }

DWORD Pages::DataPlace(const PageInfo& page) const { return instTable.Offset() + page.Address() + PAGEOVERHEAD; }

void Pages::WriteAt(DWORD position, const void* bytes, DWORD length) {
  // Pages lie between the header area and the largest file: a write anywhere else would
  // overwrite the header or wrap around the 32-bit places.
  if (position < instTable.Offset() || QWord{position} + length > kLargestFile)
    ThrowXmsg(instTable.FileName() + " refused a write at " + DWord2Str(position) + ": it lies outside the pages");
  instTable.File().WriteAt(position, bytes, length);
}

void Pages::ReadAt(DWORD position, void* bytes, DWORD length) const {
  if (instTable.File().ReadAt(position, bytes, length) != length) ThrowCorruption();
}

// ---------------------------------------------------------------------------------------------
// Pages: allocation

DWORD Pages::AllocateSlot(DWORD requestedSize) {
  const DWORD offset = requestedSize / ALIGNMENT;
  KS_REQUIRE(offset < (PAGESIZE - PAGEOVERHEAD) / (ALIGNMENT + RECORDOVERHEAD));
  PageInfo* page = segLists[offset];
  if (page == nullptr) {
    page = &NewPage();
    page->MakeSegmented((offset + 1) * ALIGNMENT);
    PushFront(*page, static_cast<int>(offset));
    // Written with the first slot (`WriteSegmented`), in one write.
    page->headerPending = true;
  }
  KS_REQUIRE(size_t(page->data.seg.size) >= requestedSize);
  const DWORD place = page->FirstFreeSlot();
  KS_ASSERT(place != 0);
  if (page->MarkUsed(place)) Unlink(*page);
  return instTable.Offset() + place;
}

PageInfo& Pages::NewSpannedPage(DWORD firstPlace) {
  PageInfo& page = NewPage();
  page.type = pageSpanned;
  page.data.span = {0, firstPlace != 0 ? firstPlace : DataPlace(page), 0, 0};
  return page;
}

// The page is written with the record (`WriteSpanned`): an allocated first page never reaches
// the file empty, where it would read as a record of no bytes.
DWORD Pages::AllocateSpanned(DWORD firstPlace) { return DataPlace(NewSpannedPage(firstPlace)); }

// ---------------------------------------------------------------------------------------------
// Pages: record pieces

// Record header of a slot, 6 bytes in front of its data:
//   offset width
//   0      2      bit 0: used; bits 1 to 15: the record's stored length (at most 32767)
//   2      4      checksum of all the slot's bytes (the record, then zeros)
void Pages::WriteSegmented(DWORD place, const void* buffer, DWORD bufflen) {
  KS_REQUIRE(place != 0);
  KS_REQUIRE(buffer != NULL);
  PageInfo* page = AddressToPage(place);
  KS_REQUIRE(page != NULL);
  KS_REQUIRE(page->type == pageSegmented);
  const DWORD reclen = page->data.seg.size;
  KS_REQUIRE(reclen >= bufflen);
  KS_REQUIRE(bufflen <= MAXWORD);
  const DWORD size = bufflen;
  KS_REQUIRE(size <= 0x7FFF);

  // The checksum and the slot (the record, then zeros) go out first, the used flag last: until
  // its two bytes are written the slot stays free, and once the first of them is written the
  // record is whole.
  BYTE bytes[RECORDOVERHEAD + kLargestSlot] = {};
  BYTE* slot = bytes + RECORDOVERHEAD;
  std::memcpy(slot, buffer, bufflen);
  PutWordLE(bytes, static_cast<WORD>(size << 1 | 1));
  PutDWordLE(bytes + 2, RecordChecksum(slot, reclen));
  if (page->headerPending) {
    // A new page: its header, its free slots and this slot's checksum and record in one write
    // (the slot's used flag still zero), as the page header and the slot would go one by one.
    BYTE whole[PAGESIZE] = {};
    EncodePage(*page, nullptr, 0, whole);
    const DWORD pageStart = instTable.Offset() + page->Address();
    std::memcpy(whole + (place - RECORDOVERHEAD + 2 - pageStart), bytes + 2, RECORDOVERHEAD - 2 + reclen);
    WriteAt(pageStart, whole, PAGESIZE);
    page->headerPending = false;
  } else {
    WriteAt(place - RECORDOVERHEAD + 2, bytes + 2, RECORDOVERHEAD - 2 + reclen);
  }
  WriteAt(place - RECORDOVERHEAD, bytes, 2);
}

std::unique_ptr<char[]> Pages::ReadSegmented(DWORD place, DWORD& length) const {
  KS_REQUIRE(place != 0);
  const PageInfo* page = AddressToPage(place);
  KS_REQUIRE(page != NULL);
  KS_REQUIRE(page->type == pageSegmented);
  KS_REQUIRE(page->IsRecordUsed(place - instTable.Offset()));
  const DWORD size = page->data.seg.size;

  // The record header and the slot in one read.
  BYTE bytes[RECORDOVERHEAD + kLargestSlot];
  ReadAt(place - RECORDOVERHEAD, bytes, RECORDOVERHEAD + size);
  if (RecordChecksum(bytes + RECORDOVERHEAD, size) != GetDWordLE(bytes + 2)) ThrowCorruption();

  auto buffer = std::make_unique<char[]>(size);
  std::memcpy(buffer.get(), bytes + RECORDOVERHEAD, size);
  length = size;
  return buffer;
}

// The page of a chain at `place`; the place must start a spanned page's data and the page must
// belong to the chain of `firstPlace`. Places after the first come from the file.
PageInfo* Pages::SpannedPage(DWORD place, DWORD firstPlace) const {
  PageInfo* page = AddressToPage(place);
  if (page->type != pageSpanned || place != DataPlace(*page) ||
      page->data.span.firstpage != firstPlace || page->data.span.stored > kPageDataBytes)
    ThrowCorruption();
  return page;
}

// The chain's further pages are taken first. They are written whole (header, piece, zeros) in
// chain order, runs of neighbouring pages in one write. The first page goes last, in two
// writes: whole but marked free, then its type byte. The record so appears with one byte
// written, never with a header whose data is not there yet (a cut-short header over zeros
// would otherwise pass its checksum, which is 0 for zeros). Until then no record starts there
// and the further pages belong to no record (a load repairs that; see `CheckChains`).
void Pages::WriteSpanned(DWORD place, const void* buffer, DWORD length) {
  KS_REQUIRE(length != 0);
  const BYTE* bytes = static_cast<const BYTE*>(buffer);
  std::vector<PageInfo*> chain;
  DWORD currplace = place;
  for (DWORD done = 0;;) {
    PageInfo* page = AddressToPage(currplace);
    KS_REQUIRE(page != NULL);
    KS_REQUIRE(page->type == pageSpanned);
    KS_REQUIRE(page->data.span.stored == 0);
    const DWORD storage = std::min(kPageDataBytes, length - done);
    KS_REQUIRE(storage <= WORD_MAX);
    page->data.span.stored = static_cast<WORD>(storage);
    page->data.span.checksum = RecordChecksum(bytes + done, storage);
    done += storage;
    chain.push_back(page);
    if (done == length) break;
    currplace = DataPlace(NewSpannedPage(place));
    page->data.span.next = currplace;
  }
  std::vector<BYTE> run;
  for (std::size_t k = 1; k < chain.size();) {
    std::size_t end = k + 1;
    while (end < chain.size() && chain[end]->Address() == chain[end - 1]->Address() + PAGESIZE) ++end;
    run.assign(PAGESIZE * (end - k), 0);
    for (std::size_t j = k; j < end; ++j)
      EncodePage(*chain[j], bytes + j * kPageDataBytes, chain[j]->data.span.stored, run.data() + PAGESIZE * (j - k));
    WriteAt(instTable.Offset() + chain[k]->Address(), run.data(), static_cast<DWORD>(run.size()));
    k = end;
  }
  BYTE first[PAGESIZE] = {};
  EncodePage(*chain[0], bytes, chain[0]->data.span.stored, first);
  first[0] = pageFree;
  const DWORD at = instTable.Offset() + chain[0]->Address();
  WriteAt(at, first, PAGESIZE);
  const BYTE type = pageSpanned;
  WriteAt(at, &type, 1);
}

std::unique_ptr<char[]> Pages::ReadSpanned(DWORD place, DWORD& length) const {
  KS_REQUIRE(place != 0);
  std::unique_ptr<char[]> buffer;
  try {
    // The chain's length first; a chain longer than the file has pages is a loop. `between`
    // counts the bytes that lie between the pieces of neighbouring pages (the next page's
    // header and what the first leaves unused): a run of neighbouring pages is read straight
    // into the buffer, so the buffer has room for them too.
    DWORD total = 0;
    DWORD between = 0;
    DWORD pagesSeen = 0;
    for (DWORD at = place; at != 0;) {
      if (++pagesSeen > PageCount()) ThrowCorruption();
      const PageInfo* page = SpannedPage(at, place);
      total += page->data.span.stored;
      const DWORD next = page->data.span.next;
      if (next != 0 && next == at + PAGESIZE) between += PAGESIZE - page->data.span.stored;
      at = next;
    }
    length = total;
    if (total == 0) return nullptr;

    // Each run of pages that follow each other in the file is one read into the buffer behind
    // what is filled; its pieces are then checked and moved down onto each other.
    buffer = std::make_unique<char[]>(std::size_t{total} + between);
    char* const bytes = buffer.get();
    DWORD filled = 0;
    for (DWORD at = place; at != 0;) {
      DWORD pieces = 1;
      const PageInfo* last = SpannedPage(at, place);
      for (DWORD next = last->data.span.next; next != 0 && next == at + PAGESIZE * pieces; next = last->data.span.next) {
        last = SpannedPage(next, place);
        ++pieces;
      }
      const DWORD runLength = PAGESIZE * (pieces - 1) + last->data.span.stored;
      if (std::size_t{filled} + runLength > std::size_t{total} + between) ThrowCorruption();
      const DWORD runStart = filled;
      ReadAt(at, bytes + runStart, runLength);
      for (DWORD k = 0; k < pieces; ++k) {
        const PageInfo* page = SpannedPage(at + PAGESIZE * k, place);
        const DWORD stored = page->data.span.stored;
        const char* piece = bytes + runStart + PAGESIZE * k;
        if (filled + stored > total || RecordChecksum(piece, stored) != page->data.span.checksum) ThrowCorruption();
        if (bytes + filled != piece) std::memmove(bytes + filled, piece, stored);
        filled += stored;
      }
      at = last->data.span.next;
    }
    return buffer;
  } catch (...) {
    length = 0;
    throw;
  }
}

// ---------------------------------------------------------------------------------------------
// Pages: freeing

// The page leaves its list, becomes free, heads the free list and is written empty.
void Pages::ReleasePage(PageInfo& page) {
  Unlink(page);
  PushFront(page, PageInfo::kOnFreeList);
  page.MakeFree();
  WritePageHeader(page);
}

void Pages::FreeSegmented(DWORD place) {
  KS_REQUIRE(place >= instTable.Offset());
  PageInfo* page = AddressToPage(place);
  KS_REQUIRE(page != NULL);
  KS_REQUIRE(page->type == pageSegmented);
  if (!page->MarkFree(place - instTable.Offset())) {
    // A page that left its list because it was full stays off it until the directory is
    // rebuilt.
    KS_REQUIRE(place != 0);
    const BYTE zeros[RECORDOVERHEAD] = {};
    WriteAt(place - RECORDOVERHEAD, zeros, RECORDOVERHEAD);
    return;
  }
  const DWORD offset = page->data.seg.size / ALIGNMENT - 1;
  KS_REQUIRE(offset < (PAGESIZE - PAGEOVERHEAD) / (ALIGNMENT + RECORDOVERHEAD));
  ReleasePage(*page);
}

void Pages::FreeSpanned(DWORD place) {
  KS_REQUIRE(place >= instTable.Offset());
  KS_REQUIRE(AddressToPage(place) != NULL);
  DWORD pagesSeen = 0;
  for (DWORD at = place; at != 0;) {
    if (++pagesSeen > PageCount()) ThrowCorruption();
    PageInfo* page = SpannedPage(at, place);
    at = page->data.span.next;
    ReleasePage(*page);
  }
}

void Pages::FreeChainPages(DWORD firstPlace) {
  for (auto& page : pageLookup) {
    if (page->type == pageSpanned && page->data.span.firstpage == firstPlace) ReleasePage(*page);
  }
}

// ---------------------------------------------------------------------------------------------
// Pages: load scan

// Pages that hold nothing are taken as free and written so (a free page holds zeros after its
// type byte, which the repair of a cut-short chain relies on): a page with nothing but its
// type byte (a gap left when the file grew, or a page whose first write was cut short), a free
// page with bytes left from a write that was cut short, a segmented page with no used slot, and
// the first page of a chain that stores no byte (no record is ever stored as an empty chain).
DWORD Pages::Load(bool salvage) {
  Reset();
  const DWORD offset = instTable.Offset();
  const DWORD fileLength = instTable.File().Length();
  const DWORD count = fileLength > offset ? (fileLength - offset) / PAGESIZE : 0;
  pageLookup.reserve(count);

  std::vector<DWORD> reclaimed;
  std::vector<BYTE> chunk;
  for (DWORD first = 0; first < count; first += kScanChunkPages) {
    const DWORD inChunk = std::min(kScanChunkPages, count - first);
    chunk.resize(inChunk * PAGESIZE);
    ReadAt(offset + first * PAGESIZE, chunk.data(), inChunk * PAGESIZE);
    for (DWORD k = 0; k < inChunk; ++k) {
      const BYTE* bytes = chunk.data() + k * PAGESIZE;
      auto page = std::make_unique<PageInfo>();
      page->Decode(bytes);
      page->Address((first + k) * PAGESIZE);
      const bool zeros = std::all_of(bytes + 1, bytes + PAGESIZE, [](BYTE b) { return b == 0; });
      bool empty = false;
      if (page->type == pageFree || zeros) {
        empty = page->type != pageFree || !zeros;
      } else if (page->type == pageSegmented && !IsSlotSize(page->data.seg.size)) {
        if (!salvage) ThrowCorruption();
        DebugString(instTable.FileName() + ": salvage: freed page " + DWord2Str(first + k) +
                        ", whose header names no slot size",
                    kSourcePath, __LINE__);
        empty = true;
      } else if (page->type == pageSegmented) {
        const DWORD size = page->data.seg.size;
        page->MakeSegmented(size);
        for (DWORD rec = 0; rec < page->RecordCount(); ++rec) {
          const DWORD header = PAGEOVERHEAD - RECORDOVERHEAD + (size + RECORDOVERHEAD) * rec;
          if (bytes[header] & 1) page->MarkUsed(page->SlotPlace(rec));
        }
        empty = page->AllSlotsFree();
      } else if (page->type == pageSpanned) {
        empty = page->data.span.stored == 0 && page->data.span.firstpage == DataPlace(*page);
      } else if (page->type != pageFree) {
        if (!salvage) ThrowXmsg("unhandled page type");
        DebugString(instTable.FileName() + ": salvage: freed page " + DWord2Str(first + k) + " of an unknown type",
                    kSourcePath, __LINE__);
        empty = true;
      }
      if (empty) {
        page->MakeFree();
        reclaimed.push_back(first + k);
      }
      Register(std::move(page));
    }
  }
  for (DWORD index : reclaimed) WritePageHeader(*pageLookup[index]);
  return static_cast<DWORD>(reclaimed.size());
}

// Each chain is walked from its first page; a spanned page that no walk reaches belongs to no
// record. That is what a write cut short leaves (the further pages of a chain whose first page
// was never written, or a page whose header was cut short over a free page, so that its
// first-page field holds the low bytes of the chain's place and zeros); such pages are freed
// when they claim the record being written. Any other such page is damage: a record is out of
// reach, and the load says so rather than losing it.
DWORD Pages::CheckChains(DWORD inFlight, bool salvage) {
  const DWORD count = PageCount();
  std::vector<bool> owned(count, false);
  for (DWORD i = 0; i < count; ++i) {
    const PageInfo& first = *pageLookup[i];
    if (first.type != pageSpanned || first.data.span.firstpage != DataPlace(first)) continue;
    const DWORD start = DataPlace(first);
    for (DWORD at = start; at != 0;) {
      if (at < instTable.Offset() + PAGEOVERHEAD) break;
      const DWORD index = (at - instTable.Offset()) / PAGESIZE;
      if (index >= count || owned[index]) break;
      const PageInfo& page = *pageLookup[index];
      if (page.type != pageSpanned || DataPlace(page) != at || page.data.span.firstpage != start ||
          page.data.span.stored > kPageDataBytes)
        break;
      owned[index] = true;
      at = page.data.span.next;
    }
  }
  auto claimsInFlight = [inFlight](DWORD claim) {
    if (inFlight == 0) return false;
    for (int bytes = 0; bytes <= 4; ++bytes)
      if (claim == (bytes == 4 ? inFlight : inFlight & ((DWORD{1} << (8 * bytes)) - 1))) return true;
    return false;
  };
  std::vector<PageInfo*> debris;
  for (DWORD i = 0; i < count; ++i) {
    PageInfo& page = *pageLookup[i];
    if (page.type != pageSpanned || owned[i]) continue;
    if (!claimsInFlight(page.data.span.firstpage)) {
      if (!salvage) ThrowXmsg(instTable.FileName() + " is damaged: page " + DWord2Str(i) + " belongs to no record");
      DebugString(instTable.FileName() + ": salvage: freed page " + DWord2Str(i) + ", which belongs to no record",
                  kSourcePath, __LINE__);
    }
    debris.push_back(&page);
  }
  for (PageInfo* page : debris) ReleasePage(*page);
  return static_cast<DWORD>(debris.size());
}

void Pages::ShuffledWalk(void* context, LoadScanCallback callback) const {
  struct PageHolder {
    DWORD place;
    DWORD key;
  };
  std::vector<PageHolder> shuffle;
  for (PagesCursor cursor(*this); cursor.Valid(); cursor.Next())
    shuffle.push_back({cursor.Place(), static_cast<DWORD>(Random(0x7FFFFFFD))});
  std::stable_sort(shuffle.begin(), shuffle.end(),
                   [](const PageHolder& a, const PageHolder& b) { return a.key < b.key; });
  for (const PageHolder& holder : shuffle)
    if (holder.place != 0) callback(context, holder.place);
}

// ---------------------------------------------------------------------------------------------
// Pages: stream form
//
//   unsigned short   1235
//   string           the signature without its terminating zero (0x1A "ALOSEG")
//   unsigned short   model
//   unsigned int     16, 512, 24, 64, 32, 6 (alignment, page size, page overhead, page rounder,
//                    size-class lists, record overhead), then the page count
//   per page:        unsigned int address; unsigned int flag byte count; unsigned short
//                    last-byte mask; the flag bytes as unsigned shorts, two bytes each (the
//                    first in the low half, the count rounded up to even); unsigned int type
//                    code 67, 68 or 69; for 68 the unsigned short slot size; for 69 the unsigned
//                    short stored count and unsigned int first place, next place and checksum
//   unsigned short   1235

void Pages::Write(InStream& sink) const {
  const TableInstance::_HeaderData& header = instTable.Header();
  sink << kStreamMarker;
  sink << LString(header.sig);
  sink << header.model;
  for (DWORD constant : {ALIGNMENT, PAGESIZE, PAGEOVERHEAD, PageRounder, NUMSEGMENTS, RECORDOVERHEAD})
    sink << constant;
  sink << PageCount();
  for (const auto& page : pageLookup) {
    sink << page->Address();
    sink << page->freeSegFlagsSize;
    sink << WORD{page->lastByteMask};
    for (DWORD i = 0; i < page->freeSegFlagsSize; i += 2)
      sink << static_cast<WORD>(page->flagStorage[i] | page->flagStorage[i + 1] << 8);
    sink << DWORD{page->type};
    if (page->type == pageSegmented) {
      sink << page->data.seg.size;
    } else if (page->type == pageSpanned) {
      sink << page->data.span.stored;
      sink << page->data.span.firstpage;
      sink << page->data.span.next;
      sink << page->data.span.checksum;
    } else if (page->type != pageFree) {
      ThrowXmsg("Unknown page type");
    }
  }
  sink << kStreamMarker;
}

void Pages::Read(const OutStream& source) {
  const TableInstance::_HeaderData& header = instTable.Header();
  WORD testw = 0;
  source >> testw;
  RequireStream(testw == 1235, "testw == 1235");
  LString str;
  source >> str;
  RequireStream(str.length() < sizeof(header.sig), "str.length() <= sizeof(test.sig)");
  WORD model = 0;
  source >> model;
  RequireStream(str == header.sig && model == header.model,
                "::strcmp(test.sig, doubletest.sig) == 0 && test.model == doubletest.model");
  DWORD alignment, pagesize, pageoverhead, pagerounder, numsegments, recordoverhead;
  source >> alignment >> pagesize >> pageoverhead >> pagerounder >> numsegments >> recordoverhead;
  RequireStream(alignment == size_t(ALIGNMENT), "alignment == size_t(ALIGNMENT)");
  RequireStream(pagesize == size_t(PAGESIZE), "pagesize == size_t(PAGESIZE)");
  RequireStream(pageoverhead == size_t(PAGEOVERHEAD), "pageoverhead == size_t(PAGEOVERHEAD)");
  RequireStream(pagerounder == size_t(PageRounder), "pagerounder == size_t(PageRounder)");
  RequireStream(numsegments == size_t(NUMSEGMENTS), "numsegments == size_t(NUMSEGMENTS)");
  RequireStream(recordoverhead == size_t(RECORDOVERHEAD), "recordoverhead == size_t(RECORDOVERHEAD)");
  DWORD count = 0;
  source >> count;

  Reset();
  for (DWORD i = 0; i < count; ++i) {
    auto page = std::make_unique<PageInfo>();
    DWORD address = 0, flagBytes = 0;
    WORD mask = 0;
    source >> address >> flagBytes >> mask;
    RequireStream(address == i * PAGESIZE, "address == index * PAGESIZE");
    BYTE flags[4] = {};
    RequireStream(flagBytes <= sizeof flags, "freeSegFlagsSize <= 4");
    for (DWORD k = 0; k < flagBytes; k += 2) {
      WORD word = 0;
      source >> word;
      flags[k] = static_cast<BYTE>(word);
      flags[k + 1] = static_cast<BYTE>(word >> 8);
    }
    DWORD type = 0;
    source >> type;
    page->Address(address);
    if (type == pageSegmented) {
      WORD size = 0;
      source >> size;
      if (!IsSlotSize(size)) ThrowCorruption();
      page->MakeSegmented(size);
      RequireStream(page->SetFlags(flags, flagBytes, static_cast<BYTE>(mask)), "flags fit the slots");
    } else if (type == pageSpanned) {
      page->type = pageSpanned;
      source >> page->data.span.stored >> page->data.span.firstpage >> page->data.span.next >>
          page->data.span.checksum;
      RequireStream(flagBytes == 0, "freeSegFlagsSize == 0");
    } else if (type == pageFree) {
      RequireStream(flagBytes == 0, "freeSegFlagsSize == 0");
    } else {
      ThrowXmsg("unknown type");
    }
    Register(std::move(page));
  }
  source >> testw;
  RequireStream(testw == 1235, "testw == 1235");
}
