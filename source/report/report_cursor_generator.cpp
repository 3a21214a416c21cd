#include "report/report_cursor_generator.h"

#include "collect/database/data_system.h"
#include "collect/dbbase/kscursor.h"
#include "report/server_report_cache.h"
#include "system/start_base.h"

#define kSourcePath "source\\report\\report_cursor_generator"

ReportCursor::ReportCursor(const LString& name, std::unique_ptr<baseCursor> cursor, unsigned int level, bool named)
    : cursor_(std::make_unique<internalReportCursor>(std::move(cursor), name, level, named)) {}

ReportCursor::~ReportCursor() = default;

RepGen::RepGen(const Context& request, Database* database, ReportCursorGenerator* outer)
    : internalReportCursorGenerator(request, database), outer_(outer) {}

RepGen::~RepGen() { delete outer_; }

std::unique_ptr<internalReportCursor> RepGen::GetCursor(const LString& name) const {
  std::unique_ptr<ReportCursor> answer = outer_->MakeCursor(name);
  if (!answer) return nullptr;
  return answer->Take();
}

ReportCacheAccess* RepGen::GetReportCache() const {
  auto* dataSystem = dynamic_cast<DataSystem*>(GetDatabase());
  return dataSystem != nullptr ? &dataSystem->ReportCache() : nullptr;
}

ReportCursorGenerator::ReportCursorGenerator(Database* database, const Context& request)
    : gen_(new RepGen(request, database, this)) {}

ReportCursorGenerator::~ReportCursorGenerator() = default;

void StartCore() { StartBase(); }

void StopCore() { StopBase(); }
