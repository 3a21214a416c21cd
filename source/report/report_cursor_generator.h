// The exported form of report cursors and generators, through which a data-system library (the
// model, the administration, the server manager) supplies the named cursors of its requests.
//
// A library derives from `ReportCursorGenerator` and answers `MakeCursor` with a new
// `ReportCursor` for each cursor name it knows (or null). The outer generator is owned by its
// inner one (`RepGen`): a factory creates the outer object with `new` and hands out only
// `Generator()`; whoever receives that pointer deletes it, and with it the outer object.
// `RepGen::GetCursor` takes the wrapped cursor out of the library's answer. Over a data system,
// the inner generator also gives the data system's report cache to the scripts it runs.
//
// `StartCore` and `StopCore` start and stop the foundation library (nested starts counted);
// callers pair them. One request, one thread.
#pragma once

#include <memory>

#include "report/report_cursor.h"
#include "standard/lstring.h"

class baseCursor;
class ReportCursorGenerator;

class ReportCursor {
 public:
  // Takes the cursor over; the name is kept in upper case.
  ReportCursor(const LString& name, std::unique_ptr<baseCursor> cursor, unsigned int level, bool named);
  virtual ~ReportCursor();
  ReportCursor(const ReportCursor&) = delete;
  ReportCursor& operator=(const ReportCursor&) = delete;

  // The wrapped cursor, taken out (null afterwards).
  std::unique_ptr<internalReportCursor> Take() { return std::move(cursor_); }

 private:
  std::unique_ptr<internalReportCursor> cursor_;
};

// The inner generator: the request context, asking the outer generator for cursors.
class RepGen : public internalReportCursorGenerator {
 public:
  RepGen(const Context& request, Database* database, ReportCursorGenerator* outer);
  // Deletes the outer generator.
  ~RepGen() override;

  std::unique_ptr<internalReportCursor> GetCursor(const LString& name) const override;
  ReportCacheAccess* GetReportCache() const override;

 private:
  ReportCursorGenerator* outer_;
};

class ReportCursorGenerator {
 public:
  ReportCursorGenerator(Database* database, const Context& request);
  // Leaves the inner generator alone (it owns this object).
  virtual ~ReportCursorGenerator();
  ReportCursorGenerator(const ReportCursorGenerator&) = delete;
  ReportCursorGenerator& operator=(const ReportCursorGenerator&) = delete;

  // The inner generator; the receiver deletes it (and so this object).
  internalReportCursorGenerator* Generator() const { return gen_; }
  operator const Context&() const { return *gen_; }
  Database* GetDatabase() const { return gen_->GetDatabase(); }

  // A new cursor for each name the library knows, or null.
  virtual std::unique_ptr<ReportCursor> MakeCursor(const LString& name) = 0;

 private:
  RepGen* gen_;
};

void StartCore();
void StopCore();
