#include "report/report_cursor_generator.h"

#include <gtest/gtest.h>

#include "support/lstring_text.h"
#include "support/trigger_fixture.h"

namespace {

using testing_support::Str;

// A library's generator over the firm fixture: knows ALLFIRMS only; notes its own deletion.
class FirmLibraryGenerator : public ReportCursorGenerator {
 public:
  FirmLibraryGenerator(const Context& request, const testing_support::FirmRows& firmRows, bool& deletedFlag)
      : ReportCursorGenerator(nullptr, request), rows(firmRows), deleted(deletedFlag) {}
  ~FirmLibraryGenerator() override { deleted = true; }
  std::unique_ptr<ReportCursor> MakeCursor(const LString& name) override {
    ++asked;
    if (name != "ALLFIRMS") return nullptr;
    auto cursor = std::make_unique<baseCursor>(std::make_unique<testing_support::FirmTypeBuffer>(rows),
                                               testing_support::FirmVirtualCursor(rows));
    return std::make_unique<ReportCursor>(name, std::move(cursor), 2, false);
  }
  const testing_support::FirmRows& rows;
  bool& deleted;
  int asked = 0;
};

TEST(ReportCursorGenerator, InnerGeneratorOwnsTheLibrarysGenerator) {
  const testing_support::FirmRows rows = testing_support::SampleFirms();
  Context request;
  request.Add("Period", LONG{4}, true);
  bool deleted = false;
  auto* outer = new FirmLibraryGenerator(request, rows, deleted);
  std::unique_ptr<internalReportCursorGenerator> inner(outer->Generator());
  EXPECT_EQ(inner->GetLargeInt("Period"), 4);
  EXPECT_EQ(static_cast<const Context&>(*outer).GetLargeInt("Period"), 4);

  std::unique_ptr<internalReportCursor> cursor = inner->GetCursor("ALLFIRMS");
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(Str(cursor->Name()), "ALLFIRMS");
  EXPECT_EQ(cursor->Level(), 2u);
  EXPECT_EQ(inner->GetCursor("OTHER"), nullptr);
  EXPECT_EQ(outer->asked, 2);
  EXPECT_FALSE(deleted);
  inner.reset();
  EXPECT_TRUE(deleted);
}

}  // namespace
