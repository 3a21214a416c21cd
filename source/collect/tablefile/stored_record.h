// Stored records: one record of one table exactly as the database file holds it.
//
// A `TableLowRec` holds the table's number, the record buffer (the stored forms of the table's
// fields in header order, field_codec.h) and the address of the record's block (0 while it has
// none). Everybody holds it through `TableLowRecWrap` handles, whose copies share one record by
// reference counting; the record goes with its last handle, and a change of its address or
// buffer through one handle is seen through all.
//
// Stored form (the content of a record block after its kind word): the table number as an XDR
// 16-bit value, then the buffer as one counted block.
//
// `LoadKey` decodes the key of one index from the buffer: it reads the fields in order up to
// the last key field, unscrambles strings of the "simple" filter and lowers key strings of an
// index that ignores case. Broken handles and counts are fatal checks; stored bytes that end
// early raise `Xmsg`. One thread at a time.
#pragma once

#include <memory>
#include <vector>

#include "standard/widths.h"

class baseKey;
class FieldList;
class InStream;
class MemBuffer;
class OutStream;
class TableFile;
class TableInstance;
class TableOutStream;
class XDRInOutStream;

class TableLowRec {
 public:
  // From the encoded fields in a memory stream (copied, not consumed). Fatal "table != 0",
  // "size != 0".
  TableLowRec(WORD table, const XDRInOutStream& stream);
  // Read in stored form from the source, which is taken over and destroyed. Fatal "in != NULL".
  TableLowRec(DWORD address, std::unique_ptr<TableOutStream>& in);
  TableLowRec(const TableLowRec&) = delete;
  TableLowRec& operator=(const TableLowRec&) = delete;
  virtual ~TableLowRec();

  // Takes the unread bytes of the buffer (none: no buffer).
  void SetBuffer(const MemBuffer& bytes);
  // Fatal "buffer != NULL", "table != 0", "size != 0".
  void Write(InStream& sink) const;
  void Load(const OutStream& source);

  DWORD AddReference() { return ++references; }
  // Fatal "references > 0".
  DWORD RemoveReference();
  DWORD References() const { return references; }

  // Fills `key` from the buffer (see above). `fields`: the table's fields in header order;
  // `keyFields`: the index's fields.
  void LoadKey(const FieldList& fields, const FieldList& keyFields, bool caseSensitive, baseKey& key) const;

 private:
  friend class TableLowRecWrap;

  DWORD references = 0;
  DWORD offset = 0;
  WORD table = 0;
  DWORD size = 0;
  std::unique_ptr<char[]> buffer;
};

class TableLowRecWrap {
 public:
  TableLowRecWrap(WORD table, const XDRInOutStream& stream);
  // The record block at the address (kind 1), read through the table file.
  TableLowRecWrap(TableFile& file, DWORD address);
  TableLowRecWrap(DWORD address, std::unique_ptr<TableOutStream>& in);
  TableLowRecWrap(const TableLowRecWrap& other);
  TableLowRecWrap& operator=(const TableLowRecWrap&) = delete;
  virtual ~TableLowRecWrap();

  WORD& Table() const;
  DWORD BufferSize() const;
  DWORD Offset() const;
  // Fatal "i != NULL".
  void SetOffset(DWORD i);
  // Fatal "rec->buffer != NULL".
  const char* Buffer() const;
  TableLowRec& Rec() const;
  DWORD References() const { return rec != nullptr ? rec->References() : 0; }
  void SetBuffer(const MemBuffer& bytes);

  void Write(InStream& sink) const;
  void Load(const OutStream& source);

  // +1, 0 or -1 by the records' table numbers.
  int CompareTable(const TableLowRecWrap& other) const;
  int CompareTable(WORD tableNumber) const;

 private:
  void Take(TableLowRec* record);

  TableLowRec* rec = nullptr;
};

// The records a disk scan holds back; its presence marks a scan in progress (the scan of this
// engine holds none back).
class TableAbeyance {
 public:
  DWORD Count() const { return static_cast<DWORD>(records.size()); }

 private:
  std::vector<TableLowRecWrap> records;
};

// Removes the blocks at the given addresses (0 stands for none) from the paged file, going on
// past a removal that fails; answers whether every removal succeeded.
bool RemoveBlocks(TableInstance& paged, const std::vector<DWORD>& addresses);
