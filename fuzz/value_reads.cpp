#include "value_reads.h"

#include "collect/dbbase/oid.h"
#include "standard/date_time.h"
#include "standard/mem_buffer.h"
#include "standard/stream.h"

namespace fuzz {

void ReadValues(const OutStream& source, Input& steps, bool raw) {
  unsigned int count = steps.Byte() % 64;
  std::string chosen = steps.Bytes(count);
  for (unsigned char step : chosen) {
    const bool read = Read([&] {
      switch (step % 20) {
        case 0: { int v; source >> v; break; }
        case 1: { unsigned int v; source >> v; break; }
        case 2: { short v; source >> v; break; }
        case 3: { unsigned short v; source >> v; break; }
        case 4: { bool v; source >> v; break; }
        case 5: { double v; source >> v; break; }
        case 6: { float v; source >> v; break; }
        case 7: { long double v; source >> v; break; }
        case 8: { LString v; source >> v; break; }
        case 9: {
          void* block = nullptr;
          unsigned int length = 0;
          source.GetData(block, length);
          delete[] static_cast<char*>(block);
          break;
        }
        case 10: {
          char buffer[16];
          void* into = buffer;
          unsigned int length = sizeof buffer;
          source.GetData(into, length);
          break;
        }
        case 11: { (void)ReadBlock(source); break; }
        case 12: { MemoryBuffer buffer; source.GetBuffer(buffer); break; }
        case 13: { (void)source.TestDWord(0xFF00); break; }
        case 14: {
          if (raw) {
            char bytes[4];
            source.Get(bytes, sizeof bytes);
          }
          break;
        }
        case 15: { VersionId v; source >> v; break; }
        case 16: { DateTime v; source >> v; break; }
        case 17: { OId v; source >> v; break; }
        case 18: { (void)source.Available(); break; }
        default: { MemoryBuffer buffer; source >> buffer; break; }
      }
    });
    if (!read) return;
  }
}

}  // namespace fuzz
