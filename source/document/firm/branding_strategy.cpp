#include "document/firm/branding_strategy.h"

#include "document/dataclass/data_record_impl.h"

#define kSourcePath "source\\document\\brandingdata"

// Sample bytes for the code that handles every registered class alike.
void FillSampleValue(MemoryBuffer& value, int seed, int) {
  const char bytes[] = {'{', '\\', 'r', 't', 'f', static_cast<char>(seed), '\0', '}'};
  value = MemoryBuffer(bytes, sizeof bytes);
}

KS_DEFINE_TYPED_ITEM(BrandingData)
KS_DEFINE_TYPED_ITEM(StrategyDocData)

void BrandingData::StreamTail(RecordIo& io, BrandingData& a) {
  if (a.loadVersion.Number() < 1) return;
  StreamRecordVersion(io, a);
  io.Member("brandingMin", a.brandingMin);
  io.Member("brandingMax", a.brandingMax);
}

void BrandingData::DescribeTail(RecordTable<BrandingData>& table) { table.Version(); }

void StrategyDocData::StreamHead(RecordIo& io, StrategyDocData& a) {
  if (io.Reading()) a.buff = MemoryBuffer();
}
