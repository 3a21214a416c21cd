#include "document/admin/scenario_list.h"

#include "document/dataclass/record_lists_impl.h"

#define kSourcePath "source\\document\\listgame"

KS_DEFINE_TYPED_ITEM(ScenarioItem)
KS_DEFINE_DATA_LIST(ScenarioList)

namespace {

// Version 11 streams only the buffers whose flags are set; 12 all three; 13 adds "deleted".
constexpr DWORD kAllBuffersVersion = 12;
constexpr DWORD kDeletedVersion = 13;

// A buffer read replaces what the record held (the buffer's own reader appends).
void StreamScenarioBuffer(RecordIo& io, const char* name, MemoryBuffer& buffer) {
  if (io.Reading()) buffer = MemoryBuffer();
  io.Member(name, buffer);
}

}  // namespace

void ScenarioItem::ScenarioFile(const MemoryBuffer& buffer) {
  scenario = buffer;
  hasScenario = scenario.Len() != 0;
}

void ScenarioItem::Bitmap(const MemoryBuffer& buffer) {
  bitmap = buffer;
  hasBitmap = bitmap.Len() != 0;
}

void ScenarioItem::BitmapMask(const MemoryBuffer& buffer) {
  mask = buffer;
  hasMask = mask.Len() != 0;
}

void ScenarioItem::StreamTail(RecordIo& io, ScenarioItem& a) {
  const bool all = a.loadVersion.Number() >= kAllBuffersVersion;
  if (all || a.hasScenario) StreamScenarioBuffer(io, "scenario", a.scenario);
  if (all || a.hasBitmap) StreamScenarioBuffer(io, "bitmap", a.bitmap);
  if (all || a.hasMask) StreamScenarioBuffer(io, "mask", a.mask);
  if (a.loadVersion.Number() >= kDeletedVersion) io.Member("deleted", a.deleted);
}
