// The administration database's names: the bare named report cursors "GAMES" and
// "CURRENTCOURSE" of `AdminCursorGenerator`, and the "Table::Cursor" names and computed report
// fields that `RegisterAdminSchemaNames` registers in the calling thread's database.
//
// "GAMES" walks the active worlds of the context's course ("DefinedCourseOID"; 0: of every
// course) in name order; "CURRENTCOURSE" the context's course, which must exist exactly once
// (fatal checks "::Valid(courseOID)" and "_cursor.Items() == 1"). Names compare exactly (case
// counts); any other name yields null. A failure while a cursor is made reaches the report
// engine as an `Xmsg` "Named Admin Cursor <name> had an error\n<text>" (or "... had an unknown
// error" for anything that is no `Xmsg`).
//
// Everything works on the calling thread's administration database; one request, one thread.
#pragma once

#include <memory>

#include "report/report_cursor_generator.h"

class Context;
class DataSystem;

// A new report cursor for "GAMES" or "CURRENTCOURSE", or null.
std::unique_ptr<ReportCursor> CreateAdminCursor(const LString& name, const Context& request);

class AdminCursorGenerator : public ReportCursorGenerator {
 public:
  AdminCursorGenerator(DataSystem& database, const Context& request);
  ~AdminCursorGenerator() override;

  std::unique_ptr<ReportCursor> MakeCursor(const LString& name) override;
};

// The request's generator: a new `AdminCursorGenerator`'s inner generator, which owns it.
std::unique_ptr<internalReportCursorGenerator> MakeAdminCursorGenerator(DataSystem& owner, const Context& request);

// Binds the named cursors of the administration tables and the report fields of the record
// classes in the calling thread's administration database. `admin::TheDatabase` runs it once
// per thread, when it makes the thread's database.
void RegisterAdminSchemaNames();
