#include "standard/atof_diagnostics.h"

#include <gtest/gtest.h>

#include "standard/number_tools.h"
#include "standard/profile.h"
#include "support/debug_log_capture.h"
#include "support/registry_folder.h"

TEST(AtoFDiagnostics, TheUsersSwitchLogsEveryConversionCompanySectionFirst) {
  TestRegistryFolder registry;
  Profile user(Profile::currentUser, Profile::registry);
  struct Step {
    const char* what;
    const char* section;  // where the switch is written; null writes nothing
    DWORD value;
    bool logged;
  };
  const Step steps[] = {
      {"no switch", nullptr, 0, false},
      {"on in the application section", "application", 1, true},
      {"off in the company section, which is asked first", "company", 0, false},
      {"on in the company section", "company", 1, true},
  };
  for (const Step& step : steps) {
    if (step.section != nullptr) {
      const LString section =
          LString(step.section) == "company" ? Profile::CompanySection() : Profile::ApplicationSection();
      user.Change(section, "AtoFDiag", step.value);
    }
    RereadAtoFDiagnostics();
    DebugLogCapture log;
    EXPECT_EQ(AtoF(" $12.5 "), 12.5L) << step.what;
    EXPECT_EQ(log.Contains("AtoF: ' $12.5 ' = 12.5"), step.logged) << step.what;
    EXPECT_EQ(AtoFDiagnostics(), step.logged) << step.what;
  }
  // Leave the switch read as off for the tests that follow.
  user.Change(Profile::CompanySection(), "AtoFDiag", DWORD{0});
  RereadAtoFDiagnostics();
  EXPECT_FALSE(AtoFDiagnostics());
}
