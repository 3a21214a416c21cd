#include "collect/dbbase/table_instance.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "collect/dbbase/table_pages.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/folders.h"
#include "standard/formatters.h"
#include "standard/md5.h"

#define kSourcePath "source\\collect\\table_instance"

using namespace table_layout;

// The file header, 34 bytes, little-endian, at the start of the file:
//
//   offset width field
//   0      8     sig: 0x1A "ALOSEG" 0x00
//   8      2     model: 2 (1 is the retired format)
//   10     4     offset: file offset of page 0 (154 by default)
//   14     4     control_offset: file offset of the control data (25)
//   18     4     external_offset: file offset of the owner's block (34)
//   22     2     external_length: bytes of the owner's block
//   24     1     reserved, 0
//   25     1     control data: moving flag, 1 while a record move is under way
//   26     4     control data: oldplace, the place being freed
//   30     4     control data: newplace, the place just written
//
// The owner's block follows at external_offset, then zeros up to `offset`. The default offset
// leaves 120 bytes for the block; a new file with a longer block moves page 0 behind it.
namespace {

constexpr DWORD kTableHeaderBytes = 34;
constexpr DWORD kControlBytes = 9;
constexpr DWORD kDefaultOffset = 154;
constexpr DWORD kDefaultControlOffset = 25;
constexpr DWORD kDefaultExternalOffset = 34;
constexpr DWORD kDefaultExternalRoom = kDefaultOffset - kDefaultExternalOffset;  // 120
constexpr char kTableSignature[8] = {0x1A, 'A', 'L', 'O', 'S', 'E', 'G', 0x00};
constexpr WORD kModel = 2;
constexpr WORD kRetiredModel = 1;

void EncodeControl(const TableInstance::_HeaderData& header, BYTE* bytes) {
  bytes[0] = header.moving;
  PutDWordLE(bytes + 1, header.oldplace);
  PutDWordLE(bytes + 5, header.newplace);
}

void EncodeHeader(const TableInstance::_HeaderData& header, BYTE (&bytes)[kTableHeaderBytes]) {
  std::memcpy(bytes, header.sig, 8);
  PutWordLE(bytes + 8, header.model);
  PutDWordLE(bytes + 10, header.offset);
  PutDWordLE(bytes + 14, header.control_offset);
  PutDWordLE(bytes + 18, header.external_offset);
  PutWordLE(bytes + 22, header.external_length);
  bytes[24] = header.reserved;
  EncodeControl(header, bytes + 25);
}

void DecodeHeader(const BYTE (&bytes)[kTableHeaderBytes], TableInstance::_HeaderData& header) {
  std::memcpy(header.sig, bytes, 8);
  header.model = GetWordLE(bytes + 8);
  header.offset = GetDWordLE(bytes + 10);
  header.control_offset = GetDWordLE(bytes + 14);
  header.external_offset = GetDWordLE(bytes + 18);
  header.external_length = GetWordLE(bytes + 22);
  header.reserved = bytes[24];
  header.moving = bytes[25];
  header.oldplace = GetDWordLE(bytes + 26);
  header.newplace = GetDWordLE(bytes + 30);
}

std::unique_ptr<TableInstance::_HeaderData> DefaultHeader() {
  auto header = std::make_unique<TableInstance::_HeaderData>();
  std::memcpy(header->sig, kTableSignature, sizeof kTableSignature);
  header->model = kModel;
  header->offset = kDefaultOffset;
  header->control_offset = kDefaultControlOffset;
  header->external_offset = kDefaultExternalOffset;
  header->external_length = 0;
  header->reserved = 0;
  header->moving = 0;
  header->oldplace = 0;
  header->newplace = 0;
  header->capacity = 0;
  return header;
}

}  // namespace

TableInstance::TableInstance() : TableInstance(std::make_unique<PhysicalFile>()) {}

TableInstance::TableInstance(std::unique_ptr<PhysicalFile> fileObject)
    : TableInstance(std::move(fileObject), std::make_unique<PhysicalFile>()) {}

TableInstance::TableInstance(std::unique_ptr<PhysicalFile> fileObject, std::unique_ptr<PhysicalFile> journalObject)
    : pages(std::make_unique<Pages>(*this)),
      file(std::move(fileObject)),
      header(DefaultHeader()),
      journal(std::move(journalObject)) {
  KS_REQUIRE(file != NULL);
  KS_REQUIRE(journal != NULL);
}

TableInstance::~TableInstance() = default;

// ---------------------------------------------------------------------------------------------
// Opening and the header

void TableInstance::OpenFile(const char* failureText) {
  if (!file->OpenReadWrite(filename, fm_Binary, false, state == creating ? fc_CreateOrTruncate : fc_Create,
                           __FILE__, __LINE__))
    ThrowXmsg(filename + failureText);
}

bool TableInstance::Init(const LString& name, bool recreate, bool mustExist, bool mustNotExist) {
  KS_REQUIRE(state == startup);
  KS_REQUIRE(file != NULL);
  filename = name;

  if (recreate || !Exists(name)) {
    if (recreate || !mustExist) {
      state = creating;
      return true;
    }
    ThrowXmsg(name + " does not exist as expected");
  }
  if (mustNotExist) ThrowXmsg(name + " does exist - but should NOT be present");

  OpenFile(" failed to open during init");
  try {
    if (file->Length() < 10) ThrowXmsg(name + " is too short to be any kind of database file");
    file->Position(0);
    BYTE version[10];
    if (file->Read(version, sizeof version) != sizeof version) ThrowXmsg(name + " failed to read version info");
    if (std::memcmp(version, kTableSignature, sizeof kTableSignature) != 0) ThrowXmsg(name + " had a bad signature");
    const WORD model = GetWordLE(version + 8);
    if (model == kRetiredModel) ThrowXmsg("Old format - no supported upgrade");
    if (model != kModel) ThrowXmsg(name + " is of a model that the program cannot handle");

    KS_REQUIRE(header != NULL);
    KS_REQUIRE(header->buffer == NULL);
    if (file->Position(0) != 0) ThrowXmsg(name + " failed to reset to start");
    BYTE bytes[kTableHeaderBytes];
    if (file->Read(bytes, sizeof bytes) != sizeof bytes) ThrowXmsg(name + " failed to read header info");
    DecodeHeader(bytes, *header);

    if (header->external_offset == 0) {
      DebugString("TableInstance::Init - 5.4x bug encountered.  Reseting header->external_offset to " +
                      DWord2Str(kDefaultExternalOffset),
                  kSourcePath, __LINE__);
      header->external_offset = kDefaultExternalOffset;
    }
    CheckHeader();

    if (header->external_offset != 0 && header->external_length != 0) {
      header->buffer = std::make_unique<BYTE[]>(header->external_length);
      header->capacity = header->external_length;
      if (file->Position(header->external_offset) != header->external_offset)
        ThrowXmsg(name + " failed to reset for external pickup");
      if (file->Read(header->buffer.get(), header->external_length) != header->external_length)
        ThrowXmsg(name + " failed to read for external data");
    }
    state = normal;
    return false;
  } catch (const Xmsg& failure) {
    DebugString("TableInstance::Init Exception : " + failure.why(), kSourcePath, __LINE__);
    header = DefaultHeader();
    if (file->IsOpen()) file->Close();
    throw;
  } catch (...) {
    DebugString("TableInstance::Init Unknown Exception", kSourcePath, __LINE__);
    header = DefaultHeader();
    if (file->IsOpen()) file->Close();
    throw;
  }
}

// The header comes from outside: every later read and write relies on what is checked here.
void TableInstance::CheckHeader() const {
  const _HeaderData& h = *header;
  // The control data and the owner's block lie inside the header area, in front of page 0.
  if (h.offset < kTableHeaderBytes || h.control_offset < 24 || h.control_offset + kControlBytes > kTableHeaderBytes ||
      h.external_offset < kTableHeaderBytes || QWord{h.external_offset} + h.external_length > h.offset ||
      h.moving > 1)
    ThrowXmsg(filename + " has a header that does not describe its layout");
  // The header area was written whole when the file was made, so page 0 starts inside the file.
  const DWORD length = file->Length();
  if (h.offset > length || h.offset > kLargestFile)
    ThrowXmsg(filename + " has a header whose page offset lies beyond the end of the file");
  // A change cut short names places on the pages; the new place may lie on the page that was
  // being added at the end of the file when the writer stopped.
  const QWord newPlaceLimit = QWord{length} + PAGESIZE;
  // A new place beyond the end: the pages added for it were lost with the power, so nothing of
  // the new record is there to repair.
  if (h.moving == 1 && h.newplace != 0 && h.newplace >= newPlaceLimit) {
    DebugString(filename + ": the control data names the new place " + DWord2Str(h.newplace) +
                    " beyond the end of the file; nothing of it was written",
                kSourcePath, __LINE__);
    header->newplace = 0;
    if (h.oldplace == 0) header->moving = 0;
  }
  for (DWORD place : {h.oldplace, h.newplace})
    if (h.moving == 1 && place != 0 &&
        (place < h.offset + PAGEOVERHEAD || place >= (place == h.newplace ? newPlaceLimit : QWord{length})))
      ThrowXmsg(filename + " has control data that names a place outside its pages");
}

void TableInstance::SetHeader(const void* block, WORD length) {
  KS_REQUIRE(state != startup);
  KS_REQUIRE(filename.length() > 0);
  if (state == normal) RequireWritable();
  if (state == creating && length > kDefaultExternalRoom) header->offset = header->external_offset + length;
  KS_REQUIRE(header != NULL);
  KS_REQUIRE(header->external_offset + length <= header->offset);
  KS_REQUIRE(file != NULL);

  if (header->buffer != nullptr && header->capacity < length) {
    header->buffer = std::make_unique<BYTE[]>(length);
    header->capacity = length;
  } else if (header->buffer != nullptr) {
    std::memset(header->buffer.get(), 0, header->capacity);
  } else if (length != 0) {
    header->buffer = std::make_unique<BYTE[]>(length);
    header->capacity = length;
  }
  header->external_length = length;
  if (length != 0) std::memcpy(header->buffer.get(), block, length);

  std::vector<BYTE> area(header->offset);
  BYTE bytes[kTableHeaderBytes];
  EncodeHeader(*header, bytes);
  std::memcpy(area.data(), bytes, sizeof bytes);
  if (length != 0) std::memcpy(area.data() + header->external_offset, header->buffer.get(), length);

  if (!file->IsOpen()) {
    CreatePath(filename);
    OpenFile(" failed open during TableInstance::SetHeader");
  }
  try {
    if (file->Position(0) != 0) ThrowXmsg(filename + " failed to move to header position");
    if (file->Write(area.data(), header->offset) != header->offset) ThrowXmsg(filename + " failed to write header");
  } catch (...) {
    writeFailed = true;
    throw;
  }
  state = normal;
}

void TableInstance::GetHeader(void* destination, WORD length) const {
  KS_REQUIRE(state != startup);
  KS_REQUIRE(header != NULL);
  const WORD count = std::min(header->external_length, length);
  if (count != 0) std::memcpy(destination, header->buffer.get(), count);
}

WORD TableInstance::HeaderLength() const {
  KS_REQUIRE(state != startup);
  KS_REQUIRE(header != NULL);
  return header->external_length;
}

void TableInstance::RequireWritable() const {
  if (writeFailed) ThrowXmsg(filename + " cannot be changed until a load scan succeeds: a write or the last load failed");
}

// The control data, 9 bytes at control_offset: the moving flag, then the old and the new place.
// The places go first and the flag last, so that a write cut short never shows the flag with
// half-written places; clearing writes all nine bytes, the flag first.
void TableInstance::BeginChange(DWORD oldPlace, DWORD newPlace) {
  header->moving = 1;
  header->oldplace = oldPlace;
  header->newplace = newPlace;
  BYTE bytes[kControlBytes];
  EncodeControl(*header, bytes);
  for (DWORD from : {DWORD{1}, DWORD{0}}) {
    const DWORD at = header->control_offset + from;
    const DWORD count = from == 1 ? kControlBytes - 1 : 1;
    if (file->WriteAt(at, bytes + from, count) != count) ThrowXmsg(filename + " failed to write control data");
  }
}

void TableInstance::EndChange() {
  header->moving = 0;
  header->oldplace = 0;
  header->newplace = 0;
  BYTE bytes[kControlBytes];
  EncodeControl(*header, bytes);
  if (file->WriteAt(header->control_offset, bytes, sizeof bytes) != sizeof bytes)
    ThrowXmsg(filename + " failed to write control data");
}

// ---------------------------------------------------------------------------------------------
// Records

// A new short record needs no control data: its slot becomes used with the last write. Every
// other change notes its places first. A failure anywhere leaves the instance refusing changes.
DWORD TableInstance::Put(DWORD oldplace, const void* record, DWORD length) {
  KS_REQUIRE(state == normal);
  KS_REQUIRE(pages != NULL);
  KS_REQUIRE(file != NULL);
  KS_REQUIRE(header != NULL);
  RequireWritable();
  const QWord rounded = (QWord{length} + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
  const bool segmented = 2 * rounded <= 476;

  // The old place is checked before anything is allocated, so a refused call changes nothing.
  if (oldplace != 0) {
    if (segmented)
      KS_REQUIRE(!pages->IsPageFree(oldplace));
    else if (pages->IsPageFree(oldplace))
      ThrowXmsg("TableInstance::Put: Error - page is free");
  }

  try {
    const DWORD newplace = segmented ? pages->AllocateSlot(length) : pages->AllocateSpanned(0);
    // A kept free leaves the old copy whole: only a new chain needs the control data.
    const bool keep = keepFrees && oldplace != 0;
    const bool noted = (oldplace != 0 && !keep) || !segmented;
    if (noted) BeginChange(keep ? 0 : oldplace, newplace);
    if (segmented)
      pages->WriteSegmented(newplace, record, length);
    else
      pages->WriteSpanned(newplace, record, length);
    if (keep)
      KeepFree({oldplace, newplace, FreeWhen::witnessWhole});
    else if (oldplace != 0)
      RemoveRecord(oldplace);
    if (noted) EndChange();
    return newplace;
  } catch (...) {
    writeFailed = true;
    throw;
  }
}

std::unique_ptr<char[]> TableInstance::Get(DWORD place, DWORD& length) {
  KS_REQUIRE(state == normal);
  KS_REQUIRE(pages != NULL);
  KS_REQUIRE(file != NULL);
  KS_REQUIRE(header != NULL);
  const PageInfo* page = pages->AddressToPage(place);
  KS_REQUIRE(page != NULL);
  if (page->type == pageSegmented) return pages->ReadSegmented(place, length);
  if (page->type == pageSpanned) return pages->ReadSpanned(place, length);
  return nullptr;
}

// Freeing a slot is one write; a chain is freed page by page under the control data.
void TableInstance::Remove(DWORD place) {
  KS_REQUIRE(state == normal);
  KS_REQUIRE(pages != NULL);
  RequireWritable();
  const PageInfo* page = pages->AddressToPage(place);
  KS_REQUIRE(page != NULL);
  if (page->type != pageSegmented && page->type != pageSpanned) KS_ASSERT(false);
  try {
    if (keepFrees)
      KeepFree({place, 0, FreeWhen::always});
    else
      FreeNow(place);
  } catch (...) {
    writeFailed = true;
    throw;
  }
}

void TableInstance::RemoveOnceGone(DWORD place, DWORD witness) {
  if (!keepFrees) {
    Remove(place);
    return;
  }
  KS_REQUIRE(state == normal);
  RequireWritable();
  KS_REQUIRE(pages->AddressToPage(place) != NULL);
  try {
    KeepFree({place, witness, FreeWhen::witnessGone});
  } catch (...) {
    writeFailed = true;
    throw;
  }
}

void TableInstance::FreeNow(DWORD place) {
  const bool noted = pages->AddressToPage(place)->type == pageSpanned;
  if (noted) BeginChange(place, 0);
  RemoveRecord(place);
  if (noted) EndChange();
}

// ---------------------------------------------------------------------------------------------
// Frees kept until the commit

namespace {

constexpr DWORD kJournalEntryBytes = 12;
// So that a database kept open for long does not grow without end, this many kept frees
// bring the commit forward.
constexpr size_t kFreesBeforeCommit = 4096;

}  // namespace

void TableInstance::KeepFreesUntilCommit(const LString& journalPath) {
  KS_REQUIRE(state == normal);
  journalName = journalPath;
  if (journal->IsOpen()) journal->Close();
  if (!journal->OpenReadWrite(journalName, fm_Binary, false, fc_Create, __FILE__, __LINE__))
    ThrowXmsg(journalName + " failed to open during init");
  storedFrees.clear();
  pendingFrees.clear();
  const DWORD length = journal->Length();
  if (length >= kJournalEntryBytes) {
    std::vector<BYTE> bytes(length);
    if (journal->ReadAt(0, bytes.data(), length) != length) ThrowXmsg(journalName + " failed to read");
    // A last entry cut short by a kill or a power loss was never due.
    for (DWORD at = 0; at + kJournalEntryBytes <= length; at += kJournalEntryBytes) {
      const DWORD when = GetDWordLE(bytes.data() + at + 8);
      if (when > static_cast<DWORD>(FreeWhen::witnessGone)) {
        DebugString("TableInstance: passed over a free of unknown kind " + DWord2Str(when) + " in " + journalName,
                    kSourcePath, __LINE__);
        continue;
      }
      storedFrees.push_back({GetDWordLE(bytes.data() + at), GetDWordLE(bytes.data() + at + 4), FreeWhen(when)});
    }
  }
  journalLength = length;
  keepFrees = true;
  if (storedFrees.empty() && length != 0) EmptyJournal();
}

void TableInstance::KeepFree(const PendingFree& free) {
  // Frees found in the journal are applied and forgotten before anything changes.
  KS_REQUIRE(storedFrees.empty());
  BYTE bytes[kJournalEntryBytes];
  PutDWordLE(bytes, free.place);
  PutDWordLE(bytes + 4, free.witness);
  PutDWordLE(bytes + 8, static_cast<DWORD>(free.when));
  if (journal->WriteAt(journalLength, bytes, kJournalEntryBytes) != kJournalEntryBytes)
    ThrowXmsg(journalName + " failed to note a free");
  journalLength += kJournalEntryBytes;
  pendingFrees.push_back(free.place);
  if (pendingFrees.size() >= kFreesBeforeCommit) Flush();
}

void TableInstance::FreeAtOnce(DWORD place) {
  KS_REQUIRE(state == normal);
  RequireWritable();
  if (!RecordStartsAt(place)) return;
  try {
    FreeNow(place);
  } catch (...) {
    writeFailed = true;
    throw;
  }
}

void TableInstance::ForgetStoredFrees() {
  KS_REQUIRE(keepFrees);
  Sync();
  EmptyJournal();
  storedFrees.clear();
}

bool TableInstance::HoldsRecord(DWORD place) const {
  KS_REQUIRE(state == normal);
  return RecordStartsAt(place);
}

bool TableInstance::HoldsWholeRecord(DWORD place) const {
  KS_REQUIRE(state == normal);
  return RecordIsWhole(place);
}

void TableInstance::Sync() {
  if (!file->SyncData()) ThrowXmsg(filename + " failed to commit its writes to disk");
}

// The journal is emptied by making it anew, and that is committed before any place it named
// can be given out again.
void TableInstance::EmptyJournal() {
  journal->Close();
  if (!journal->OpenReadWrite(journalName, fm_Binary, false, fc_CreateOrTruncate, __FILE__, __LINE__) ||
      !journal->SyncData())
    ThrowXmsg(journalName + " failed to commit its writes to disk");
  journalLength = 0;
}

void TableInstance::RemoveRecord(DWORD place) {
  const PageInfo* page = pages->AddressToPage(place);
  KS_REQUIRE(page != NULL);
  if (placeFreed != nullptr) placeFreed(placeFreedContext, place);
  if (page->type == pageSegmented)
    pages->FreeSegmented(place);
  else if (page->type == pageSpanned)
    pages->FreeSpanned(place);
  else
    KS_ASSERT(false);
}

bool TableInstance::Valid(DWORD place) const {
  KS_REQUIRE(state == normal);
  KS_REQUIRE(pages != NULL);
  KS_REQUIRE(place >= Offset());
  const PageInfo* page = pages->AddressToPage(place);
  KS_REQUIRE(page != NULL);
  switch (page->type) {
    case pageFree:
      return false;
    case pageSegmented:
      return page->IsRecordUsed(place - Offset());
    case pageSpanned:
      return true;
    default:
      KS_ASSERT(false);
      return false;
  }
}

// ---------------------------------------------------------------------------------------------
// The file

DWORD TableInstance::Offset() const {
  KS_REQUIRE(state == normal);
  KS_REQUIRE(header != NULL);
  return header->offset;
}

PhysicalFile& TableInstance::File() {
  KS_REQUIRE(state == normal);
  KS_REQUIRE(file != NULL);
  return *file;
}

const PhysicalFile& TableInstance::File() const {
  KS_REQUIRE(state == normal);
  KS_REQUIRE(file != NULL);
  return *file;
}

// What was written is committed before the kept frees are written, and they are committed
// before the journal that notes them is emptied. After a failed write the frees stay in the
// journal for the next load.
void TableInstance::Flush() {
  KS_REQUIRE(state == normal);
  if (beforeCommit != nullptr) beforeCommit(beforeCommitContext);
  Sync();
  if (!keepFrees || pendingFrees.empty() || writeFailed) return;
  try {
    for (DWORD place : pendingFrees) FreeNow(place);
  } catch (...) {
    writeFailed = true;
    throw;
  }
  pendingFrees.clear();
  Sync();
  EmptyJournal();
}

void TableInstance::CloneFile(FileBase& clone) {
  KS_REQUIRE(clone.IsOpen());
  KS_REQUIRE(File().IsOpen());
  KS_REQUIRE(state == normal);
  file->CloneFile(clone);
}

void TableInstance::GetFileHash(MD5Hash& result) {
  KS_REQUIRE(file != NULL && file->IsOpen());
  result.Hash(*file);
}

// ---------------------------------------------------------------------------------------------
// The directory and the repair of an interrupted move

void TableInstance::LoadScan(void* context, LoadScanCallback callback, bool salvage) {
  KS_REQUIRE(state == normal);
  writeFailed = true;  // until the directory is whole again
  const DWORD emptied = pages->Load(salvage);
  if (emptied != 0)
    DebugString("TableInstance: freed " + DWord2Str(emptied) + " pages that held nothing in " + filename, kSourcePath,
                __LINE__);
  Recover(salvage);
  pages->ShuffledWalk(context, callback);
}

void TableInstance::_Streamer(InStream* inStream, OutStream* outStream, TableInstance& table) {
  KS_CHECK_STREAMS(inStream, outStream);
  KS_REQUIRE(table.state == normal);
  KS_REQUIRE(table.header != NULL);
  if (inStream != nullptr) {
    table.pages->Write(*inStream);
  } else {
    table.writeFailed = true;
    table.pages->Read(*outStream);
    table.Recover();
  }
}

// The control data is cleared only once the pages are sound, so a load that fails on damage
// repairs the same change again next time (each step finds its work done).
void TableInstance::Recover(bool salvage) {
  const DWORD inFlight = header->moving != 0 ? header->newplace : 0;
  RepairInterruptedMove();
  const DWORD freed = pages->CheckChains(inFlight, salvage);
  if (freed != 0)
    DebugString("TableInstance: freed " + DWord2Str(freed) + " pages of a record cut short in " + filename,
                kSourcePath, __LINE__);
  if (header->moving != 0) EndChange();
  writeFailed = false;
}

// Whether a whole record starts at the place: a used slot, or the first page of a chain (a
// chain is freed from its first page on, so a chain whose first page stands is whole).
bool TableInstance::RecordStartsAt(DWORD place) const {
  if (place < header->offset) return false;
  const DWORD relative = place - header->offset;
  if (relative / PAGESIZE >= pages->PageCount()) return false;
  const PageInfo& page = pages->Page(relative / PAGESIZE);
  if (page.type == pageSpanned)
    return page.data.span.firstpage == place && relative == page.Address() + PAGEOVERHEAD;
  if (page.type != pageSegmented || relative < page.Address() + PAGEOVERHEAD) return false;
  const DWORD inPage = relative - page.Address() - PAGEOVERHEAD;
  const DWORD step = page.data.seg.size + RECORDOVERHEAD;
  return inPage % step == 0 && inPage / step < page.RecordCount() && page.IsRecordUsed(relative);
}

// A record that starts at the place and reads back whole: every piece there, every checksum
// right, and a chain not empty.
bool TableInstance::RecordIsWhole(DWORD place) const {
  if (!RecordStartsAt(place)) return false;
  DWORD length = 0;
  try {
    if (pages->Page((place - header->offset) / PAGESIZE).type == pageSegmented)
      return pages->ReadSegmented(place, length) != nullptr;
    return pages->ReadSpanned(place, length) != nullptr;
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg&) {
    return false;
  }
}

// Frees whatever the file holds of the record at the place: its slot, or every spanned page
// that claims its chain, linked or not.
void TableInstance::DropRecord(DWORD place) {
  if (RecordStartsAt(place) && pages->Page((place - header->offset) / PAGESIZE).type == pageSegmented)
    pages->FreeSegmented(place);
  else
    pages->FreeChainPages(place);
}

// A rewrite writes its new copy whole before it frees the old one, from the old one's first
// page or its slot on. While the old copy is whole the rewrite is rolled back (the new copy may
// be cut short); once the old copy is partly freed, the new one is whole and is kept and the
// rest of the old one is freed. A long record written anew is kept only when it reads back
// whole; a removal whose first page is gone is finished.
void TableInstance::RepairInterruptedMove() {
  if (header->moving == 0) return;
  const DWORD oldPlace = header->oldplace;
  const DWORD newPlace = header->newplace;
  DebugString("TableInstance: repairing an interrupted record move in " + filename + " (old place " +
                  DWord2Str(oldPlace) + ", new place " + DWord2Str(newPlace) + ")",
              kSourcePath, __LINE__);
  if (oldPlace != 0 && newPlace != 0) {
    DropRecord(RecordStartsAt(oldPlace) ? newPlace : oldPlace);
  } else if (newPlace != 0) {
    if (!RecordIsWhole(newPlace)) DropRecord(newPlace);
  } else if (oldPlace != 0) {
    if (!RecordStartsAt(oldPlace)) DropRecord(oldPlace);
  }
}
