// Blocks, blobs, the relations block and cloning of a table file.
//
// Every record of the paged file but the header data starts with its kind word (an XDR 16-bit
// value). Blob block (kinds 3 and 6):
//
//   offset  size  field
//   0       4     kind: 3 the bytes as given, 6 their compressed form ("ZL" block, zlib level 2)
//   4       4     table number (16-bit)
//   8       4     field number (16-bit)
//   12      4     identifier of the owning record
//   16      4     time stamp: day number
//   20      4     time stamp: seconds since midnight
//   24      4     n: length of the data
//   28      n     data, then zero bytes up to a multiple of 4
//
// Blobs of at most 256 bytes are stored plain. Table, field and identifier are the blob's
// signature: a blob is read only with the signature its owner expects.
#include "collect/tablefile/table_file.h"

#include <cstring>
#include <vector>

#include "collect/dbbase/record_model.h"
#include "collect/dbbase/relationship.h"
#include "collect/dbbase/table_instance.h"
#include "collect/dbbase/table_layout.h"
#include "collect/dbbase/table_pages.h"
#include "collect/tablefile/db_header.h"
#include "collect/tablefile/table_out_stream.h"
#include "standard/check.h"
#include "standard/compressor.h"
#include "standard/date_time.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_stream.h"
#include "standard/formatters.h"
#include "standard/memory_stream.h"

#define kSourcePath "source\\collect\\tablefile\\table_file_blocks"

// Addresses read from the file (index entries, blob fields, header links) may point anywhere;
// the paged file takes only places where a record starts, so the place is checked first.
std::unique_ptr<char[]> TableFile::GetBlockBytes(DWORD address, DWORD& length) const {
  using namespace table_layout;
  KS_REQUIRE(file != NULL);
  const LString noBlock = "No block at address " + DWord2Str(address) + " of " + fileName;
  if (address < file->Offset()) ThrowXmsg(noBlock);
  const PageInfo* page = nullptr;
  try {
    page = file->PageDirectory().AddressToPage(address);
  } catch (const Xfatal&) {
    throw;
  } catch (const Xmsg&) {
    ThrowXmsg(noBlock);  // past the last page
  }
  if (page == nullptr) ThrowXmsg(noBlock);
  if (page->type == pageSegmented) {
    const DWORD place = address - file->Offset();
    const DWORD start = page->Address();
    const DWORD stride = DWORD{page->data.seg.size} + RECORDOVERHEAD;
    if (start == NULLADDRESS || place < start + PAGEOVERHEAD || place >= start + PAGESIZE ||
        (place - start - PAGEOVERHEAD) % stride != 0 || (place - start - PAGEOVERHEAD) / stride >= page->RecordCount() ||
        page->Flags() == nullptr || page->FlagBytes() == 0 || !page->IsRecordUsed(place))
      ThrowXmsg(noBlock);
  }
  std::unique_ptr<char[]> bytes = file->Get(address, length);
  if (!bytes) ThrowXmsg(noBlock);
  return bytes;
}

std::unique_ptr<TableOutStream> TableFile::ReadBlock(DWORD address, WORD kind) const {
  DWORD length = 0;
  std::unique_ptr<char[]> bytes = GetBlockBytes(address, length);
  if (!bytes) ThrowXmsg("No block at address " + DWord2Str(address) + " of " + fileName);
  // The stream keeps the whole record and starts reading behind the kind word.
  auto stream = std::make_unique<TableOutStream>(std::move(bytes), length);
  unsigned short stored = 0;
  *stream >> stored;
  if (stored != kind) ThrowXmsg("Invalid block type read on " + fileName + " address " + DWord2Str(address));
  return stream;
}

DWORD TableFile::WriteBlock(DWORD address, WORD kind, const XDRInOutStream& content) {
  const DWORD length = content.Len();
  std::vector<char> bytes(4 + length);
  PutBigEndianWord(bytes.data(), kind);
  if (length != 0) std::memcpy(bytes.data() + 4, content.DataPtr(), length);
  return Paged().Put(address, bytes.data(), static_cast<DWORD>(bytes.size()));
}

DWORD TableFile::WriteBlob(WORD table, WORD field, const OId& oid, const void* data, DWORD size,
                           const DateTime& stamp) {
  XDRInOutStream sink;
  const bool plain = size <= kPlainBlobLimit;
  sink << static_cast<unsigned short>(plain ? kBlobBlock : kCompressedBlobBlock) << static_cast<unsigned short>(table)
       << static_cast<unsigned short>(field) << oid.Number() << stamp.Julian() << stamp.Seconds();
  if (plain) {
    sink.PutData(data, size);
  } else {
    XDRInOutStream bytes;
    bytes.Store(data, size);
    XDRInOutStream packed;
    Compressor::Compress(bytes, packed, "ZL", Compressor::Level2);
    sink.PutData(packed.DataPtr(), packed.Len());
  }
  return Paged().Put(0, sink.DataPtr(), sink.Len());
}

void TableFile::ReadBlob(Blob& blob, DWORD address, WORD table, WORD field, const OId& oid, DateTime& stamp) const {
  DWORD length = 0;
  std::unique_ptr<char[]> bytes = GetBlockBytes(address, length);
  TableOutStream source(std::move(bytes), length);
  unsigned short kind = 0;
  source >> kind;
  if (kind != kBlobBlock && kind != kCompressedBlobBlock)
    ThrowXmsg("Invalid blob type read on " + fileName + " address " + DWord2Str(address));
  unsigned short storedTable = 0;
  unsigned short storedField = 0;
  DWORD storedOid = 0;
  DWORD day = 0;
  DWORD seconds = 0;
  source >> storedTable >> storedField >> storedOid >> day >> seconds;
  stamp = DateTime(Date(day), Time(seconds));
  if (storedTable != table || storedField != field || storedOid != oid.Number())
    ThrowXmsg("Invalid blob record signature read on " + fileName + " address " + DWord2Str(address));
  StreamBlock data = ::ReadBlock(source);
  if (data.length == 0) {
    blob.Clear();
  } else if (kind == kCompressedBlobBlock) {
    XDRInOutStream packed;
    packed.Store(data.bytes.get(), data.length);
    XDRInOutStream unpacked;
    Compressor::Decompress(packed, unpacked);
    blob.Set(unpacked);
  } else {
    blob.Set(data.bytes.get(), data.length);
  }
}

void TableFile::WriteRelations(const RelationshipList& relations) {
  XDRInOutStream sink;
  relations >> sink;
  relationsAddress = WriteBlock(relationsAddress, kRelationsBlock, sink);
}

void TableFile::ReadRelations(RelationshipList& relations) const {
  relations.Clear();
  if (relationsAddress == 0) return;
  std::unique_ptr<TableOutStream> source = ReadBlock(relationsAddress, kRelationsBlock);
  relations << *source;
}

void TableFile::RemoveRelations() {
  if (relationsAddress == 0) return;
  Paged().Remove(relationsAddress);
  relationsAddress = 0;
}

// A clone that gets its index file is a cleanly closed database: its header says so, which is
// what lets the index be used when the clone is opened.
void TableFile::Clone(FileBase& dbClone, FileInStream* dbIndexClone) {
  KS_REQUIRE(file != NULL);
  KS_REQUIRE(dbClone.IsOpen());
  KS_REQUIRE(IsOpen());
  // The frees kept until the commit are applied first: the copy holds no old copies.
  file->Flush();
  file->CloneFile(dbClone);
  // The copy never hands out an identifier this database handed out.
  StoreCounter(CounterPath(dbClone.FileName()), nextAuto > reservedAuto ? nextAuto : reservedAuto, true);
  if (dbIndexClone == nullptr) return;
  KS_REQUIRE(dbIndexClone->Valid());
  const LString keep = fileName;
  try {
    fileName = dbClone.FileName();
    WriteIndex(*dbIndexClone);
  } catch (...) {
    fileName = keep;
    throw;
  }
  fileName = keep;
  DBHeader header;
  GetDBHeader(header);
  header.working = false;
  XDRInOutStream image;
  image << header;
  const DWORD at = file->Header().external_offset;
  if (dbClone.Position(at) != at || dbClone.Write(image.DataPtr(), image.Len()) != image.Len())
    ThrowXmsg("Clone: failed to write the header of " + dbClone.FileName());
}
