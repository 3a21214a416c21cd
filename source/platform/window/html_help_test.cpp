#include "platform/window/html_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/window/html_view.h"
#include "platform/window/surface.h"
#include "platform/window/window_driver.h"
#include "platform/window/window_system.h"
#include "support/chm_fixture.h"
#include "support/scratch_folder.h"
#include "window_test_support.h"

TEST(HtmlHelp, PagesAreShownByContextIdFromACompiledHelpFile) {
  window_test::UseHeadless();
  WindowDriver driver;
  testing_support::ScratchFolder folder;
  using testing_support::HelpFile;
  folder.Put("game.chm", HelpFile({{"/#IVB", testing_support::Ivb({{1012, 1}, {2000, 11}})},
                                   {"/#STRINGS", std::string("\0intro.htm\0sales.htm\0", 21)},
                                   {"/intro.htm", "<html><body><h1>Welcome</h1><p>Start here</p></body></html>"},
                                   {"/sales.htm", "<html><body><p>Sales <b>decisions</b></p><img src=\"red.png\"></body></html>"},
                                   {"/red.png", EncodeSurfacePng(Surface(12, 8, 0xFF0000))}}));
  const std::string file = std::string((folder / "game.chm").c_str());

  HWND viewer = HtmlHelp(nullptr, file.c_str(), HH_HELP_CONTEXT, 2000);
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(QHTM_GetLayout(viewer), nullptr);
  EXPECT_EQ(QHTM_GetLayout(viewer)->Text(), "Sales decisions\n");
  // The page's picture comes out of the help file.
  driver.RunUntilIdle();
  const Surface shown = driver.Capture(viewer);
  EXPECT_EQ(std::count(shown.pixels.begin(), shown.pixels.end(), 0xFF0000u), 12 * 8);
  // The same viewer shows the next page; an id the map lacks leaves it as it was.
  EXPECT_EQ(HtmlHelp(nullptr, file.c_str(), HH_HELP_CONTEXT, 1012), viewer);
  EXPECT_EQ(QHTM_GetLayout(viewer)->Text(), "Welcome\nStart here\n");
  EXPECT_EQ(HtmlHelp(nullptr, file.c_str(), HH_HELP_CONTEXT, 4242), nullptr);
  EXPECT_EQ(QHTM_GetLayout(viewer)->Text(), "Welcome\nStart here\n");
  EXPECT_EQ(HtmlHelp(nullptr, file.c_str(), HH_DISPLAY_TOC, 0), viewer);
  EXPECT_EQ(HtmlHelp(nullptr, (file + ".missing").c_str(), HH_HELP_CONTEXT, 2000), nullptr);
  driver.RunUntilIdle();
  EXPECT_EQ(HtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0), nullptr);
  EXPECT_FALSE(IsWindow(viewer));
  driver.RunUntilIdle();
}
