#include "collect/tablefile/table_out_stream.h"

#include <cstring>

#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\tablefile\\table_out_stream"

TableOutStream::TableOutStream(const char* bytes, DWORD length, bool owns)
    : buffer(bytes), curr(bytes), size(length), owner(owns) {
  KS_REQUIRE(buffer != NULL);
}

TableOutStream::TableOutStream(std::unique_ptr<char[]> bytes, DWORD length)
    : TableOutStream(bytes.get(), length, true) {
  bytes.release();
}

TableOutStream::~TableOutStream() {
  if (owner && buffer != nullptr) delete[] buffer;
  buffer = nullptr;
}

void TableOutStream::Get(void* data, const unsigned int& length) const {
  if (length > Remaining())
    throw XDRStreamError(1, "Stored bytes end inside a value (curr + bytes <= buffer + size)");
  if (length != 0) std::memcpy(data, curr, length);
  curr += length;
}

bool TableOutStream::TestDWord(const unsigned int& value) const {
  if (Remaining() < 4) return false;
  return BigEndianWord(curr) == value;
}

void WriteWordPair(InStream& sink, DWORD first, DWORD second) { sink << first << second; }

void ReadWordPair(const OutStream& source, DWORD& first, DWORD& second) { source >> first >> second; }

void WriteTreeNodeHeader(InStream& sink, const iAVLTreeBase::Node& node) {
  sink << static_cast<short>(node.balance) << static_cast<DWORD>(node.keyInst);
}

void ReadTreeNodeHeader(const OutStream& source, iAVLTreeBase::Node& node) {
  short balance = 0;
  DWORD keyInst = 0;
  source >> balance >> keyInst;
  if (balance < -128 || balance > 127)
    ThrowXmsg("Stored index node out of range (balance >= TINYINT_MIN && balance <= TINYINT_MAX)");
  node.balance = static_cast<std::int8_t>(balance);
  node.keyInst = keyInst;
}
