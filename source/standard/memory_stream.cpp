#include "standard/memory_stream.h"

#include "standard/formatters.h"

void XDROutStream::Get(void* data, const unsigned int& length) const {
  // Reading moves the buffer's read end; the buffer is this stream's medium, not its value.
  auto& buffer = const_cast<XDROutStream&>(*this);
  if (!buffer.MemBuffer::Get(data, length))
    throw XDRStreamError(1, "Unexpected end of the data: " + DWord2Str(length) + " bytes asked, " +
                                DWord2Str(Len()) + " left");
}

bool XDROutStream::TestDWord(const unsigned int& value) const {
  unsigned char word[4];
  if (!Peek(word, 4)) return false;
  return BigEndianWord(word) == value;
}
