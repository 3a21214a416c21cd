// TableInstance: a store of records in one paged file (the byte layer of the table-file engine).
//
// The file starts with a 34-byte header, the owner's header block (`SetHeader`/`GetHeader`)
// and zero padding up to the data offset; then come 512-byte pages. A record of up to 224 bytes
// lives in a slot of a segmented page, a longer one in a chain of spanned pages; every stored
// piece carries a checksum that reading verifies. A record is addressed by its place (the file
// offset of its data) and is never rewritten in place: `Put` writes a new copy, then frees the
// old one.
//
// Crash safety. Every change is ordered so that a writer stopped after any write, or in the
// middle of one, leaves a file that opens with every record whose call returned, with its last
// contents, and with no record that no call completed. A short record becomes visible with the
// last write of its slot's used flag. Changes of more than one place (a rewrite, a long record
// written or removed) first note the places in the header's control data {moving, old place,
// new place} and clear it when done. When the directory is rebuilt (`LoadScan` or the stream
// form), a change cut short is repaired from the control data: a rewrite whose old copy is
// still whole loses its new copy, otherwise the rest of the old copy is freed; a long record
// not wholly written is freed; a removal that began is finished. Pages that hold nothing or
// belong to the cut-short change are freed, so no page leaks; a page that belongs to no record
// for any other reason is damage and is reported (see `Pages::CheckChains`). `Flush` commits
// what was written to the disk.
//
// The instance owns its file, its page directory and its header. Only the directory stays in
// memory; every change reaches the file at once. A write that fails leaves the file as a
// crash there would, and the instance refuses further changes until the directory is rebuilt
// (`LoadScan`, or opening the file again). One thread at a time; nothing locks.
//
// Keeping frees until the commit (the table-file engine turns it on, `KeepFreesUntilCommit`).
// Only `Flush` makes writes durable; a power loss may drop any write after it. So that no
// committed record loses its only durable copy, a rewrite then leaves its old copy, and a
// removal its record, in place (and not given out again) until the next `Flush` (brought
// forward once some thousands of frees wait), which first commits what was written, then frees
// them and commits again. Each such free is noted at once
// in a journal file beside the table (12 bytes each, little-endian: place, witness, condition),
// so that after a kill, or a power loss that kept part of the journal, the owner finds the
// frees that were due (`StoredFrees`) and applies each whose condition holds: always, once the
// record at the witness place reads back whole (a rewrite), or once no record starts at the
// witness place any more (a blob of a record removed or rewritten).
//
// Failures of the file and malformed file bytes (also a header whose offsets do not fit the file) raise `Xmsg`
// (the texts are the system's own where it has one); fatal checks guard the caller's contract.
#pragma once

#include <memory>
#include <vector>

#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

class FileBase;
class MD5Hash;
class Pages;
class PhysicalFile;

class TableInstance {
 public:
  enum State : DWORD { normal = 0, creating = 1, startup = 2 };

  // The file header in memory: the 34 stored bytes (see table_instance.cpp for the layout) and
  // the owner's block.
  struct _HeaderData {
    char sig[8];
    WORD model;
    DWORD offset;          // file offset of page 0
    DWORD control_offset;  // file offset of the control data
    DWORD external_offset; // file offset of the owner's block
    WORD external_length;
    BYTE reserved;
    BYTE moving;           // control data: a record move is under way
    DWORD oldplace;        //   the place being freed
    DWORD newplace;        //   the place just written
    std::unique_ptr<BYTE[]> buffer;  // the owner's block, or null
    DWORD capacity;                  // of buffer
  };

  using LoadScanCallback = void (*)(void* context, DWORD place);

  TableInstance();
  // The same over a file object of the caller's (not yet open), through which every read and
  // write goes; tests give one that fails on purpose.
  explicit TableInstance(std::unique_ptr<PhysicalFile> fileObject);
  // The same with the file object of the journal of frees.
  TableInstance(std::unique_ptr<PhysicalFile> fileObject, std::unique_ptr<PhysicalFile> journalObject);
  ~TableInstance();
  TableInstance(const TableInstance&) = delete;
  TableInstance& operator=(const TableInstance&) = delete;

  // Opens an existing file (false) or prepares a new one (true; created by `SetHeader`).
  bool Init(const LString& name, bool recreate, bool mustExist, bool mustNotExist);
  // Stores the owner's block and writes the whole header area.
  void SetHeader(const void* block, WORD length);
  void GetHeader(void* destination, WORD length) const;
  WORD HeaderLength() const;

  // Writes a record (old place 0: a new one) and returns its new place.
  DWORD Put(DWORD oldplace, const void* record, DWORD length);
  // The record at a place (the caller owns it), or null when the place lies on a free page. A
  // slot gives its whole slot size; a chain the sum of its pieces.
  std::unique_ptr<char[]> Get(DWORD place, DWORD& length);
  void Remove(DWORD place);
  bool Valid(DWORD place) const;

  // When a free that is kept until the commit may be applied after a kill (see the class note).
  enum class FreeWhen : DWORD { always = 0, witnessWhole = 1, witnessGone = 2 };
  struct PendingFree {
    DWORD place = 0;
    DWORD witness = 0;
    FreeWhen when = FreeWhen::always;
  };
  // Opens (creating) the journal at the path and keeps every later free until the next
  // `Flush`. The frees the journal already holds are read (`StoredFrees`) and kept in it until
  // `ForgetStoredFrees`.
  void KeepFreesUntilCommit(const LString& journalPath);
  // Removes the record at the commit, and after a kill only once no record starts at the
  // witness place (a blob of the record that was there).
  void RemoveOnceGone(DWORD place, DWORD witness);
  const std::vector<PendingFree>& StoredFrees() const { return storedFrees; }
  // Frees the record at once, outside the journal (applying a stored free after a load).
  void FreeAtOnce(DWORD place);
  // Commits the file and empties the journal (after the stored frees were applied).
  void ForgetStoredFrees();
  // Whether a record starts at the place, and whether it also reads back whole.
  bool HoldsRecord(DWORD place) const;
  bool HoldsWholeRecord(DWORD place) const;
  // Told of every place whose record a change or removal frees, before the place can be given
  // out again (null: nobody).
  using PlaceFreed = void (*)(void* context, DWORD place);
  void OnPlaceFreed(PlaceFreed callback, void* context) {
    placeFreed = callback;
    placeFreedContext = context;
  }

  DWORD Offset() const;
  PhysicalFile& File();
  const PhysicalFile& File() const;
  const LString& FileName() const { return filename; }
  State CurrentState() const { return state; }
  // Whether a write failed (or a load did) since the directory was last rebuilt: the file may
  // then hold less than the directory says, and the instance refuses changes.
  bool WriteFailed() const { return writeFailed; }
  // The header as read or last written, and the page directory (tests and diagnostics).
  const _HeaderData& Header() const { return *header; }
  const Pages& PageDirectory() const { return *pages; }

  // Told at the start of every commit, so that what the owner keeps beside the file is
  // committed with it (null: nobody).
  using BeforeCommit = void (*)(void* context);
  void OnCommit(BeforeCommit callback, void* context) {
    beforeCommit = callback;
    beforeCommitContext = context;
  }

  // Commits every write so far to the disk (the data, not the file's times); the table-file
  // engine calls it where its changes must hold. Frees kept until the commit are applied and
  // committed, and the journal emptied. Xmsg "<file> failed to commit its writes to disk" when
  // the system refuses.
  void Flush();

  void CloneFile(FileBase& clone);
  void GetFileHash(MD5Hash& result);

  // Rebuilds the page directory from the file and calls back once with every stored record,
  // in an order that differs from scan to scan. With `salvage`, damaged pages (a torn header, a
  // page of a chain that no record reaches) are logged and freed instead of failing the load.
  void LoadScan(void* context, LoadScanCallback callback, bool salvage = false);

  // The stream form of the page directory: `table >> sink` writes it, `table << source`
  // rebuilds the directory from it.
  static void _Streamer(InStream* inStream, OutStream* outStream, TableInstance& table);
  KS_STREAM_MEMBERS(TableInstance)

 private:
  void OpenFile(const char* failureText);
  void CheckHeader() const;
  // Notes a change of more than one place in the control data, and clears it.
  void BeginChange(DWORD oldPlace, DWORD newPlace);
  void EndChange();
  void RequireWritable() const;
  void RemoveRecord(DWORD place);
  // Repairs a change cut short and checks the chains; after a load or a stream read.
  void Recover(bool salvage = false);
  void RepairInterruptedMove();
  bool RecordStartsAt(DWORD place) const;
  bool RecordIsWhole(DWORD place) const;
  void DropRecord(DWORD place);
  // Frees now: a slot in one write, a chain under the control data.
  void FreeNow(DWORD place);
  void KeepFree(const PendingFree& free);
  void Sync();
  void EmptyJournal();

  LString filename;
  std::unique_ptr<Pages> pages;
  std::unique_ptr<PhysicalFile> file;
  State state = startup;
  std::unique_ptr<_HeaderData> header;
  bool writeFailed = false;  // a write failed: the directory may not match the file
  std::unique_ptr<PhysicalFile> journal;
  LString journalName;
  bool keepFrees = false;
  DWORD journalLength = 0;
  std::vector<DWORD> pendingFrees;        // kept until the next commit, in order
  std::vector<PendingFree> storedFrees;   // found in the journal when it was opened
  BeforeCommit beforeCommit = nullptr;
  void* beforeCommitContext = nullptr;
  PlaceFreed placeFreed = nullptr;
  void* placeFreedContext = nullptr;
};
