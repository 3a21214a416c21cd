#include "standard/serial_number.h"

#include "standard/md5.h"

LString GenerateSerialNoFromText(const LString& text) {
  if (text.empty()) return LString();
  return MD5Hash(text).Readable();
}
