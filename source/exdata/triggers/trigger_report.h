// The interpreter of report bodies: the text after "[TRIGGER]" of a report definition.
//
// Besides WRITE/WRITELN and the base language it has TABLE (one column per record of a cursor,
// one row per line a pass writes; options REVERSE, FIXED n, MAXITERATION n; closed by END),
// SETFONT (writes "[SETFONT " + value + "]"), EMBEDIMAGE and EMBEDCHART (write an "[IMG url, w,
// h, border[, description]]" token; the form depends on the client version of the request).
// Cells are separated by the two characters backslash and t.
//
// Text placed into image and chart addresses is percent-encoded (names, types, report names and
// the menu, parent and mash values); the base address is taken as given.
//
// One object serves one `Parse`; one thread.
#pragma once

#include "exdata/triggers/write_trigger.h"

class TriggerReport : public WriteTrigger {
 public:
  TriggerReport();
  ~TriggerReport() override;

  // Runs a report body over the generator and hands back what it wrote, also when it fails
  // (the error then passes on).
  void Parse(LString& output, internalReportCursorGenerator* generator, const LString& source);

  const Statements& GetStatements() const override;
  void AddOutput(const LString& text) override;

  void Table();
  void SetFont();
  void EmbedImage();
  void EmbedChart();

  LString MakeImageURL(const LString& name, const LString& type, const LString& hash);
  LString MakeChartURL(const LString& report, DWORD x, DWORD y);

 private:
  // The arguments of EMBEDIMAGE/EMBEDCHART, count checked.
  StringList EmbedParams(const char* prefix, unsigned int maxCount);
  LONG EmbedSize(const StringList& params, unsigned int index, const char* prefix);
  LString UrlBase();
  LString ReportVariable(const char* name, bool& present);
  LString FinishToken(LString token);

  LString outputText;
};
