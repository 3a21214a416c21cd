// The page directory of a paged table file.
//
// `Pages` keeps one `PageInfo` per page of its `TableInstance`'s file, in page order: the page
// header and, for a segmented page, a bitmap of its free slots. Segmented pages with a free slot
// stand on one of 32 size-class lists, free pages on the free list; allocation takes the head of
// a list. The directory reads and writes record pieces in the pages, allocates and frees slots
// and spanned chains, and writes every page or record change to the file at once; it never
// caches record bytes. It is rebuilt from the file by `Load` or from its stream form by `Read`.
//
// Places are absolute file offsets of record data; a page address is 512 x page index, relative
// to the table's data offset. The directory belongs to its table and is used by one thread at a
// time. Bytes from the file or a stream that do not describe a sound directory raise `Xmsg`;
// fatal checks guard the directory's own invariants.
#pragma once

#include <memory>
#include <vector>

#include "collect/dbbase/table_layout.h"

class InStream;
class OutStream;
class TableInstance;

// One page: its header, its list links and, when segmented, the free-slot bitmap (bit set =
// slot free; slot k is bit k % 8 of byte k / 8).
class PageInfo : public PageData {
 public:
  static constexpr int kOnNoList = -1;
  static constexpr int kOnFreeList = static_cast<int>(table_layout::NUMSEGMENTS);

  PageInfo() = default;
  PageInfo(const PageInfo&) = delete;
  PageInfo& operator=(const PageInfo&) = delete;

  DWORD Address() const { return address; }
  void Address(DWORD newAddress) { address = newAddress; }

  // Slots of a segmented page: 488 / (slot size + 6).
  DWORD RecordCount() const;
  // The place of slot `rec`, relative to the table's data offset.
  DWORD SlotPlace(DWORD rec) const;
  // The slot whose data starts at the relative place.
  DWORD SlotOf(DWORD place) const;
  bool IsRecordUsed(DWORD place) const;
  // The relative place of a free slot, or 0 when the page is full.
  DWORD FirstFreeSlot() const;
  // Marks the slot used; true when no slot is free any more.
  bool MarkUsed(DWORD place);
  // Marks the slot free; true when every slot is free.
  bool MarkFree(DWORD place);
  bool AllSlotsFree() const;
  void MakeSegmented(DWORD size);
  void MakeFree();

  // The stream form's view of the bitmap.
  DWORD FlagBytes() const { return freeSegFlagsSize; }
  BYTE LastByteMask() const { return lastByteMask; }
  const BYTE* Flags() const { return freeBlockFlags; }
  // Takes a bitmap read from a stream; false when it does not fit this segmented page.
  bool SetFlags(const BYTE* flags, DWORD size, BYTE mask);

 private:
  friend class Pages;

  DWORD Slot(DWORD place, BYTE& bitMask, DWORD& byteIndex) const;

  PageInfo* link = nullptr;      // next page on the page's list
  PageInfo* previous = nullptr;  // previous page on that list (so leaving it is one step)
  int list = kOnNoList;          // which list: a size class, the free list or none
  DWORD address = table_layout::NULLADDRESS;
  BYTE* freeBlockFlags = nullptr;  // flagStorage while segmented
  DWORD freeSegFlagsSize = 0;
  BYTE lastByteMask = 0xFF;
  BYTE flagStorage[4] = {};  // at most 22 slots; the length is kept even
  bool headerPending = false;  // a new segmented page whose header goes out with its first slot
};

// A walk over the used records of a directory, in page order: every used slot, and the first
// page of every spanned chain.
class PagesCursor {
 public:
  explicit PagesCursor(const class Pages& pages);
  bool Valid() const;
  // The current record's place (absolute).
  DWORD Place() const;
  void Next();

 private:
  void Settle();

  const Pages& pages;
  DWORD pageIndex = 0;
  DWORD slotIndex = 0;
};

class Pages {
 public:
  using LoadScanCallback = void (*)(void* context, DWORD place);

  explicit Pages(TableInstance& table);
  ~Pages();
  Pages(const Pages&) = delete;
  Pages& operator=(const Pages&) = delete;

  // The page that holds a place; Xmsg "Pages::AddressToPage: Error - place does not translate
  // to a page" beyond the last page.
  PageInfo* AddressToPage(DWORD place) const;
  bool IsPageFree(DWORD place) const;
  DWORD PageCount() const { return static_cast<DWORD>(pageLookup.size()); }
  const PageInfo& Page(DWORD index) const { return *pageLookup[index]; }

  // Drops every page: an empty directory.
  void Reset();
  // Appends a page and puts it on its list.
  void Register(std::unique_ptr<PageInfo> page);

  // A used slot for a record of `length` bytes (at most 224); its place.
  DWORD AllocateSlot(DWORD length);
  // A new spanned page of the chain whose first place is `firstPlace` (0: a new chain), in
  // the directory only: `WriteSpanned` writes it.
  DWORD AllocateSpanned(DWORD firstPlace);
  // Both write so that a write cut short at any byte leaves either no record or the whole one
  // (see the .cpp); a short record needs no more than that, a chain also the control data.
  void WriteSegmented(DWORD place, const void* buffer, DWORD length);
  void WriteSpanned(DWORD place, const void* buffer, DWORD length);
  // The slot's bytes (the slot size of them); Xmsg on a checksum mismatch.
  std::unique_ptr<char[]> ReadSegmented(DWORD place, DWORD& length) const;
  // The chain's bytes, null for an empty chain; Xmsg on a checksum mismatch.
  std::unique_ptr<char[]> ReadSpanned(DWORD place, DWORD& length) const;
  void FreeSegmented(DWORD place);
  void FreeSpanned(DWORD place);

  // Rebuilds the directory from the pages of the file. Pages that hold nothing (see the .cpp)
  // are freed and written as free pages; their count. With `salvage`, a page whose header
  // describes no page (a torn write) is logged and freed with them instead of failing the load.
  DWORD Load(bool salvage = false);
  // Checks that every spanned page belongs to a chain that starts at a record. Pages that
  // belong to none but claim `inFlight`, the place of a record whose writing may have been cut
  // short (0: none), are freed; their count. Any other such page is damage: Xmsg
  // "<file> is damaged: page <n> belongs to no record", or with `salvage` it is logged and freed
  // too (the record it belonged to cannot be read whole any more).
  DWORD CheckChains(DWORD inFlight, bool salvage = false);
  // Calls back with every stored record once, in a shuffled order.
  void ShuffledWalk(void* context, LoadScanCallback callback) const;
  // Frees every spanned page that claims the chain of `firstPlace`, linked or not.
  void FreeChainPages(DWORD firstPlace);

  // The stream form (without record data).
  void Write(InStream& sink) const;
  void Read(const OutStream& source);

 private:
  friend class PagesCursor;

  PageInfo& NewPage();
  // A spanned page of the chain, in the directory only.
  PageInfo& NewSpannedPage(DWORD firstPlace);
  void PushFront(PageInfo& page, int list);
  void Unlink(PageInfo& page);
  // The whole page: header, `length` data bytes (at most 488), zeros; into a zeroed buffer, or
  // written.
  static void EncodePage(const PageInfo& page, const void* data, DWORD length, BYTE* bytes);
  void WritePage(const PageInfo& page, const void* data, DWORD length);
  void WritePageHeader(const PageInfo& page);
  // Takes a page out of use: onto the free list, written as an empty free page.
  void ReleasePage(PageInfo& page);
  // The absolute place of the page's first data byte.
  DWORD DataPlace(const PageInfo& page) const;
  void WriteAt(DWORD position, const void* bytes, DWORD length);
  void ReadAt(DWORD position, void* bytes, DWORD length) const;
  PageInfo* SpannedPage(DWORD place, DWORD firstPlace) const;

  TableInstance& instTable;
  PageInfo* segLists[table_layout::NUMSEGMENTS] = {};
  PageInfo* freeList = nullptr;
  std::vector<std::unique_ptr<PageInfo>> pageLookup;
};
