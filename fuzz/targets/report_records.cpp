// The shared report, document and chart records as peers send them (their stream forms). An
// accepted report is rendered as its receivers do (plain text and both HTML forms, which parse
// every body line); every accepted record is written back in every encoding and read again,
// and turned into named values.
//
// Input: one byte choosing the record (its low four bits % 14, see kReaders) and the encoding
// (the byte / 16: XDR, flat text, structured text), then the stream bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "exercise.h"
#include "fuzz_support.h"
#include "pubdata/reports/chart_lines.h"
#include "pubdata/reports/image_data.h"
#include "pubdata/reports/oid_name_list.h"
#include "pubdata/reports/report_data.h"
#include "pubdata/reports/report_render.h"
#include "pubdata/reports/sale_grid.h"
#include "pubdata/reports/trigger_blocks.h"

namespace {

void RenderReport(fuzz::Encoding encoding, const std::string& bytes) {
  fuzz::ReadRecord<ReportData>(encoding, bytes, [](const ReportData& report) {
    // The tabular renderings take a report or a chart (a fatal pre-condition that their
    // callers, the report caches, keep); the display-control form takes any record.
    if (report.Type() == ReportData::report || report.Type() == ReportData::graph) {
      fuzz::Read([&] { (void)GenerateText(report); });
      fuzz::Read([&] {
        LString qhtm, html2;
        GenerateHTML2(qhtm, html2, report);
      });
    }
    fuzz::Read([&] { (void)GenerateQHTM_HTML(report); });
    fuzz::NamedValuesOf(report);
  });
}

using RecordReader = void (*)(fuzz::Encoding, const std::string&);

constexpr RecordReader kReaders[] = {
    &RenderReport,
    &fuzz::ReadAnyRecord<XY>,
    &fuzz::ReadAnyRecord<Line>,
    &fuzz::ReadAnyRecord<LineArray>,
    &fuzz::ReadAnyRecord<OIDName>,
    &fuzz::ReadAnyRecord<OIDNameList>,
    &fuzz::ReadAnyRecord<TriggerResource>,
    &fuzz::ReadAnyRecord<TriggerResourceList>,
    &fuzz::ReadAnyRecord<TriggerBlockList>,
    &fuzz::ReadAnyRecord<SG_Product>,
    &fuzz::ReadAnyRecord<SaleGrid_Data>,
    &fuzz::ReadAnyRecord<List_SaleGrid_Data>,
    &fuzz::ReadAnyRecord<ImageData>,
    &fuzz::ReadAnyRecord<SG_Segment>,
};
constexpr unsigned int kRecords = sizeof kReaders / sizeof kReaders[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const std::uint8_t choice = input.Byte();
  const fuzz::Encoding encoding = fuzz::EncodingOf(choice >> 4);
  kReaders[(choice & 0x0F) % kRecords](encoding, input.Rest());
  return 0;
}
