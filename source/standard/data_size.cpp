#include "standard/data_size.h"

#include "standard/formatters.h"

LString DisplayDataSize(const unsigned int& bytes) {
  if (bytes < 1000000u) return Real2Str(bytes / 1000.0, 1) + " KB";
  return Real2Str(bytes / 1000000.0, 2) + " MB";
}
