// ParseReportData: reads one report definition into the report record and runs its body.
//
// A definition is a header of bracketed tags ("[REPORT]" or "[CHART type]", "[NAME x]",
// "[TITLE ...]", data layout, ordering, labels, limits, "[ABLETOCACHE no]", background,
// "[TRIGGER]" ...; comment lines "//" anywhere in it), ended by the first line that is neither a
// comment nor made of header tags only (in practice an empty line), then a report body: a
// trigger script run by `TriggerReport` over the request's generator. The output stage turns
// the text the body writes into report lines: display tokens ("[B]", "[FONT 1.5]",
// "[COLOR Red]", "[TAB RESET]", "[H 2]", "[SETFONT ...]", "[IMG ...]" ...) become the control
// marks the renderers read, and a chart's data lines (cells joined by the two characters
// backslash and t) fill its chart lines, node labels and perceptual-map segments.
//
// Calling order: construct, `LoadSource` (reads the header, once per object), then, for a full
// load of a definition marked "[TRIGGER]", `ParseTrigger`. Errors are `Xmsg` with the texts of
// the report engine (a malformed definition or body output is never a fatal check); lines stored
// before an error stay. One object, one load, one thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pubdata/reports/report_data.h"
#include "standard/lstring.h"
#include "standard/version_info.h"
#include "standard/widths.h"

class internalReportCursorGenerator;

class ParseReportData : public ReportData {
 public:
  // A record for a client of unknown version (the forms for older clients are written).
  ParseReportData();
  explicit ParseReportData(const VersionInfo& clientVersion);
  ~ParseReportData() override;

  // Loads the definition from the named report resource of the module (isResource) or from the
  // file of that path, and reads its header.
  void LoadSource(const LString& name, bool isResource, HINSTANCE module);
  // Sets the definition text directly (its first line an origin comment) and reads its header.
  void SetSource(const LString& text);
  // Evaluates the title and runs the body over the generator, storing its output.
  void ParseTrigger(internalReportCursorGenerator& generator);

  // The output stage: cuts the text into lines and stores each.
  void ParseOutput(const LString& text);
  // Replaces the display tokens of the line in place; true when any was replaced.
  bool ParseDisplayTokens(LString& line);
  // Stores one converted output line (and a chart's data).
  void ParseLine(const LString& line);
  // The line without its display marks (paired marks with their argument).
  static LString StripMarks(const LString& line);

  // The run-time limit in milliseconds of the title and the body (as for any script run).
  void MaxRunTime(DWORD ms) { maxRunTicks = ms; }

  // Offset of the body in `Source()`; all bits set before the header was read.
  DWORD StartOfBody() const { return startOfBodyPos; }
  bool InSegments() const { return inSegments; }
  const LString& FontPrefix() const { return fontPrefix; }

 private:
  void ReadHeader();
  bool ApplyHeaderTags(LString& line);
  // The tag of the keyword at `index` of the header keywords; false when it is not applied.
  bool ApplyHeaderTag(int index, const LString& keyword, std::string_view argument);
  bool ApplyChartTag(std::string_view argument);
  LString Replacement(unsigned int token, const LString& argument);
  LString FontReplacement(const LString& argument);
  bool ClientAtLeast(unsigned int major, unsigned int minor) const;
  void DataLine(const LString& line);
  void SegmentLine(const LString& line);
  void EvaluateTitle(internalReportCursorGenerator& generator);

  DWORD startOfBodyPos = 0xFFFFFFFFu;
  bool inSegments = false;
  VersionInfo clientVersion;
  LString fontPrefix;
  DWORD maxRunTicks = 900000;
};
