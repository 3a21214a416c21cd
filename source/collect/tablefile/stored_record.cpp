#include "collect/tablefile/stored_record.h"

#include <cstring>

#include "collect/dbbase/field.h"
#include "collect/dbbase/keys.h"
#include "collect/dbbase/table_instance.h"
#include "collect/tablefile/field_codec.h"
#include "collect/tablefile/table_file.h"
#include "collect/tablefile/table_out_stream.h"
#include "collect/tablefile/check_text.h"
#include "standard/check.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/memory_stream.h"
#include "standard/number_tools.h"
#include "standard/scrambler.h"
#include "standard/time_of_day.h"

#define kSourcePath "source\\collect\\tablefile\\stored_record"

// ---------------------------------------------------------------------------------------------
// TableLowRec

TableLowRec::TableLowRec(WORD tableNumber, const XDRInOutStream& stream) : table(tableNumber) {
  KS_REQUIRE(table != 0);
  size = stream.Len();
  KS_REQUIRE(size != 0);
  buffer = std::make_unique<char[]>(size);
  std::memcpy(buffer.get(), stream.DataPtr(), size);
}

TableLowRec::TableLowRec(DWORD address, std::unique_ptr<TableOutStream>& in) : offset(address) {
  KS_REQUIRE(in != NULL);
  Load(*in);
  in.reset();
}

TableLowRec::~TableLowRec() = default;

void TableLowRec::SetBuffer(const MemBuffer& bytes) {
  buffer.reset();
  size = bytes.Len();
  if (size == 0) return;
  buffer = std::make_unique<char[]>(size);
  std::memcpy(buffer.get(), bytes.DataPtr(), size);
}

void TableLowRec::Write(InStream& sink) const {
  KS_REQUIRE(buffer != NULL);
  KS_REQUIRE(table != 0);
  KS_REQUIRE(size != 0);
  sink << static_cast<unsigned short>(table);
  sink.PutData(buffer.get(), size);
}

void TableLowRec::Load(const OutStream& source) {
  buffer.reset();
  size = 0;
  unsigned short number = 0;
  source >> number;
  table = number;
  StreamBlock block = ReadBlock(source);
  buffer = std::move(block.bytes);
  size = block.length;
}

DWORD TableLowRec::RemoveReference() {
  KS_REQUIRE(references > 0);
  return --references;
}

void TableLowRec::LoadKey(const FieldList& fields, const FieldList& keyFields, bool caseSensitive,
                          baseKey& key) const {
  KS_REQUIRE(buffer != NULL);
  TableOutStream reader(buffer.get(), size, false);
  const DWORD keyCount = keyFields.Count();
  if (keyCount == 0) {
    DebugString("TableLowRec::LoadKey: Error: keyfields.Count() == 0 - shouldn't happen", kSourcePath, __LINE__);
    return;
  }
  DWORD matches = 0;
  for (DWORD i = 0; i < fields.Count() && matches < keyCount; ++i) {
    const Field& field = fields[i];
    LONG position = -1;
    for (DWORD j = 0; j < keyCount && position < 0; ++j)
      if (&keyFields[j] == &field || keyFields[j].Name().icompare(field.Name()) == 0) position = static_cast<LONG>(j);
    const bool keypart = position >= 0;
    if (keypart) ++matches;
    const WORD j = static_cast<WORD>(keypart ? position : 0);
    switch (field.LogicalType()) {
      case dbSTRING: {
        LString text;
        reader >> text;
        if (field.Filter().icompare("simple") == 0 && text.length() != 0) {
          std::uint32_t seed = 0;
          Str2Word(field.FilterParam(), seed);
          std::string bytes(text.c_str(), text.length());
          SimpleDecrypt(bytes.data(), static_cast<unsigned int>(bytes.size()), seed);
          text = LString(bytes.data(), 0, static_cast<DWORD>(bytes.size()));
        }
        if (keypart) {
          if (!caseSensitive) text.to_lower();
          key.Value(j, &text);
        }
        break;
      }
      case dbUINT16: {
        unsigned short v = 0;
        reader >> v;
        if (keypart) key.Value(j, &v);
        break;
      }
      case dbINT16: {
        short v = 0;
        reader >> v;
        if (keypart) key.Value(j, &v);
        break;
      }
      case dbUINT32: {
        unsigned int v = 0;
        reader >> v;
        if (keypart) key.Value(j, &v);
        break;
      }
      case dbINT32: {
        int v = 0;
        reader >> v;
        if (keypart) key.Value(j, &v);
        break;
      }
      case dbAUTOINC:
      case dbOID: {
        OId v;
        reader >> v.Number();
        if (keypart) key.Value(j, &v);
        break;
      }
      case dbFLOAT:
      case dbMONEY: {
        double v = 0;
        reader >> v;
        if (keypart) key.Value(j, &v);
        break;
      }
      case dbBOOL: {
        bool v = false;
        reader >> v;
        if (keypart) key.Value(j, &v);
        break;
      }
      case dbBLOB:
      case dbTEXTBLOB:
      case dbRTFBLOB:
      case dbBITMAPBLOB: {
        unsigned int address = 0;
        reader >> address;
        KS_REQUIRE(!keypart);
        break;
      }
      case dbTIMESTAMP: {
        DWORD day = 0;
        DWORD seconds = 0;
        ReadWordPair(reader, day, seconds);
        if (keypart) {
          const DateTime v{Date(day), Time(seconds)};
          key.Value(j, &v);
        }
        break;
      }
      case dbTIME: {
        DWORD seconds = 0;
        reader >> seconds;
        if (keypart) {
          const Time v(seconds);
          key.Value(j, &v);
        }
        break;
      }
      case dbDATE: {
        DWORD day = 0;
        reader >> day;
        if (keypart) {
          const Date v(day);
          key.Value(j, &v);
        }
        break;
      }
      default: ThrowXmsg("Unhandled type");
    }
  }
}

// ---------------------------------------------------------------------------------------------
// TableLowRecWrap

void TableLowRecWrap::Take(TableLowRec* record) {
  rec = record;
  KS_ENSURE(rec != NULL);
  rec->AddReference();
}

TableLowRecWrap::TableLowRecWrap(WORD table, const XDRInOutStream& stream) { Take(new TableLowRec(table, stream)); }

TableLowRecWrap::TableLowRecWrap(TableFile& file, DWORD address) {
  std::unique_ptr<TableOutStream> stream = file.ReadBlock(address, TableFile::kRecordBlock);
  KS_REQUIRE(stream != NULL);
  Take(new TableLowRec(address, stream));
}

TableLowRecWrap::TableLowRecWrap(DWORD address, std::unique_ptr<TableOutStream>& in) {
  Take(new TableLowRec(address, in));
}

TableLowRecWrap::TableLowRecWrap(const TableLowRecWrap& other) {
  KS_REQUIRE(other.rec != NULL);
  Take(other.rec);
}

TableLowRecWrap::~TableLowRecWrap() {
  if (rec != nullptr && rec->RemoveReference() == 0) delete rec;
  rec = nullptr;
}

WORD& TableLowRecWrap::Table() const {
  KS_REQUIRE(rec != NULL);
  return rec->table;
}

DWORD TableLowRecWrap::BufferSize() const {
  KS_REQUIRE(rec != NULL);
  return rec->size;
}

DWORD TableLowRecWrap::Offset() const {
  KS_REQUIRE(rec != NULL);
  return rec->offset;
}

void TableLowRecWrap::SetOffset(DWORD i) {
  KS_REQUIRE(rec != NULL);
  KS_REQUIRE_AS(i != 0, "i != NULL");
  rec->offset = i;
}

const char* TableLowRecWrap::Buffer() const {
  KS_REQUIRE(rec != NULL);
  KS_REQUIRE(rec->buffer != NULL);
  return rec->buffer.get();
}

TableLowRec& TableLowRecWrap::Rec() const {
  KS_REQUIRE(rec != NULL);
  return *rec;
}

void TableLowRecWrap::SetBuffer(const MemBuffer& bytes) {
  KS_REQUIRE(rec != NULL);
  rec->SetBuffer(bytes);
}

void TableLowRecWrap::Write(InStream& sink) const {
  KS_REQUIRE(rec != NULL);
  rec->Write(sink);
}

void TableLowRecWrap::Load(const OutStream& source) {
  KS_REQUIRE(rec != NULL);
  rec->Load(source);
}

int TableLowRecWrap::CompareTable(WORD tableNumber) const {
  const WORD mine = Table();
  return mine > tableNumber ? 1 : mine < tableNumber ? -1 : 0;
}

int TableLowRecWrap::CompareTable(const TableLowRecWrap& other) const { return CompareTable(other.Table()); }

bool RemoveBlocks(TableInstance& paged, const std::vector<DWORD>& addresses) {
  bool allRemoved = true;
  for (DWORD address : addresses) {
    if (address == 0) continue;
    try {
      paged.Remove(address);
    } catch (...) {
      allRemoved = false;
    }
  }
  return allRemoved;
}
