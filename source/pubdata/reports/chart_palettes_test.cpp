#include "pubdata/reports/chart_palettes.h"

#include <gtest/gtest.h>

#include <vector>

#include "collect_testing/expect_fatal.h"
#include "standard/profile.h"
#include "support/registry_folder.h"

namespace {

TColor Rgb(unsigned red, unsigned green, unsigned blue) { return red + green * 256 + blue * 65536; }

std::vector<DWORD> Words(const WordArray& words) {
  std::vector<DWORD> values;
  for (DWORD i = 0; i < words.Count(); ++i) values.push_back(words[i]);
  return values;
}

// Loads the lists again under a user setting "ColorPalette" (none for null), then restores the
// lists of the library's start.
class PaletteSetting {
 public:
  explicit PaletteSetting(const char* palette) {
    Profile user(Profile::currentUser, Profile::registry);
    if (palette != nullptr) user.Change(Profile::ApplicationSection(), "ColorPalette", palette);
    UnloadChartLists();
  }
  ~PaletteSetting() {
    UnloadChartLists();
    {
      Profile user(Profile::currentUser, Profile::registry);
      user.Remove(Profile::ApplicationSection(), "ColorPalette");
    }
    LoadChartLists();
  }

 private:
  TestRegistryFolder registry;
};

TEST(ChartPalettes, TheLibraryLoadsTheDeliveredLists) {
  const ColorArray& colors = ColorList();
  ASSERT_EQ(colors.Count(), 40u);
  EXPECT_EQ(colors[0], Rgb(255, 0, 0));
  EXPECT_EQ(colors[1], Rgb(51, 153, 255));
  EXPECT_EQ(colors[39], Rgb(255, 204, 255));
  const ColorArray& grays = GrayList();
  ASSERT_EQ(grays.Count(), 4u);
  EXPECT_EQ(grays[0], 0x000000u);
  EXPECT_EQ(grays[1], 0xA0A0A0u);
  EXPECT_EQ(grays[2], 0xF0F0F0u);
  EXPECT_EQ(grays[3], 0xFFFFFFu);
  EXPECT_EQ(Words(HatchList()), (std::vector<DWORD>{3, 2, 5, 0, 1, 4}));
  EXPECT_EQ(Words(ShapeList()), (std::vector<DWORD>{1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_FATAL(colors[40], "data");
  EXPECT_EQ(ColorArray().Count(), 0u);
}

TEST(ChartPalettes, TheUsersSettingChoosesAPaletteThatAModuleHas) {
  {
    PaletteSetting setting("SAFE_PALETTE");
    LoadChartLists();
    ASSERT_EQ(ColorList().Count(), 21u);
    EXPECT_EQ(ColorList()[0], Rgb(255, 0, 0));
    EXPECT_EQ(ColorList()[20], Rgb(153, 204, 102));
  }
  {
    PaletteSetting setting("NO_SUCH_PALETTE");
    LoadChartLists();
    EXPECT_EQ(ColorList().Count(), 40u);
  }
  EXPECT_EQ(ColorList().Count(), 40u);
}

TEST(ChartPalettes, ListsExistOnlyWhileLoaded) {
  PaletteSetting setting(nullptr);
  EXPECT_FATAL(ColorList(), "colorList != NULL");
  EXPECT_FATAL(GrayList(), "grayList != NULL");
  EXPECT_FATAL(HatchList(), "hatchList != NULL");
  EXPECT_FATAL(ShapeList(), "shapeList != NULL");
}

TEST(ChartPalettes, APaletteOfPartColoursFailsItsCheck) {
  PaletteSetting setting("ODD_PALETTE");
  EXPECT_FATAL(LoadChartLists(), "res.Current() != NULL");
}

}  // namespace
