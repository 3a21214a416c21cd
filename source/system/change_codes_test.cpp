#include "system/change_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ModelWhatChangedText, NamesTheCodesOfTheTableAndNothingElse) {
  struct Case {
    DWORD code;
    const char* name;
  } cases[] = {{50, "whMultiple"},      {102, "whApp"},           {1005, "whServerManager"},
               {10001, "whUser"},       {10010, "whCourse"},      {11500, "whProcessRequestEntry"},
               {170001, "whStrategyPeriod"}, {0, "Unknown"},       {1004, "Unknown"},
               {10016, "Unknown"}};
  for (const Case& c : cases)
    EXPECT_EQ(std::string(ModelWhatChangedText(static_cast<ModelWhatChanged>(c.code)).c_str()), c.name) << c.code;
}

}  // namespace
