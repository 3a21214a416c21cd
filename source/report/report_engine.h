// ReportEngine3: loads report definitions into report data and writes reports as CSV.
//
// `LoadReport` reads a definition (a report resource of a module, or a file), runs its body over
// the engine's cursor generator and leaves the result in the given report data; `LoadReportHeader`
// reads only the header (no cursor is ever asked for). Neither throws: every failure, a missing
// file or a definition that is not a trigger report included, ends up as the report's error
// message. `ExportCSVStr` writes a report's lines as comma-separated text (RFC 4180 quoting).
// The engine holds its generator by reference (not owned). One thread.
#pragma once

#include <iosfwd>

#include "standard/lstring.h"
#include "standard/widths.h"

class internalReportCursorGenerator;
class ReportData;
class TriggerBlockList;
class VersionInfo;

class ReportEngine3 {
 public:
  explicit ReportEngine3(internalReportCursorGenerator& generator) : generator_(generator) {}
  virtual ~ReportEngine3();

  void LoadReport(ReportData& data, const VersionInfo& clientVersion, const LString& location, const bool& isResource,
                  HINSTANCE module);
  void LoadReportHeader(ReportData& data, const LString& location, const bool& isResource, HINSTANCE module);

  // The report's lines as CSV: display marks removed, one record per line, the cells (separated
  // by the two characters backslash and t) as fields. A field holding a comma, a double quote or
  // a line break is quoted with its quotes doubled; a quoted field holding a comma loses its
  // leading blanks. Each record ends with a line feed; no lines give an empty text.
  static void ExportCSVStr(LString& csv, const ReportData& data);

  // Runs a trigger script with its trace written to the stream.
  static void DebugParseTriggers(std::ostream& trace, const internalReportCursorGenerator& generator,
                                 const LString& location, TriggerBlockList& blocks, bool isResource);

 private:
  internalReportCursorGenerator& generator_;
};
