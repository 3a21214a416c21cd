#include "platform/window/classlib/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The top-level texts of a menu.
std::vector<std::string> TopTexts(const TMenu& menu) {
  std::vector<std::string> texts;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) texts.push_back(menu.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION));
  return texts;
}

// A pop-up holding one command.
HMENU PopupWith(UINT id, const char* text) {
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, id, text);
  return popup;
}

void AddPopup(TMenu& bar, const char* text, UINT id, const char* command) {
  bar.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(PopupWith(id, command)), text);
}

TEST(MenuClasses, CopiesAreDeepAndIndependent) {
  TMenu original;
  AddPopup(original, "&File", 101, "&Open");
  original.AppendMenu(MF_SEPARATOR);
  original.AppendMenu(MF_STRING | MF_CHECKED, 300, "&Run");
  TMenu copy(original);
  ASSERT_EQ(TopTexts(copy), TopTexts(original));
  EXPECT_NE(copy.GetSubMenu(0), original.GetSubMenu(0));
  EXPECT_EQ(GetMenuItemID(copy.GetSubMenu(0), 0), 101u);
  EXPECT_EQ(copy.GetMenuState(2, MF_BYPOSITION), MF_CHECKED);
  EXPECT_EQ(copy.GetMenuState(1, MF_BYPOSITION), MF_SEPARATOR);
  DeleteMenu(original.GetSubMenu(0), 0, MF_BYPOSITION);
  EXPECT_EQ(GetMenuItemCount(copy.GetSubMenu(0)), 1);

  HMENU borrowed = CreateMenu();
  { TMenu view(borrowed); }
  EXPECT_TRUE(IsMenu(borrowed));  // not owned: left alive
  { TMenu owner(borrowed, AutoDelete); }
  EXPECT_FALSE(IsMenu(borrowed));
}

TEST(MenuClasses, DescriptionsMergeGroupByGroup) {
  // Core: File (group 0), Window (group 4), Help (group 5).
  TMenu core;
  AddPopup(core, "&File", 101, "&Open");
  AddPopup(core, "&Window", 401, "&Tile");
  AddPopup(core, "&Help", 501, "&About");
  TMenuDescr base(core.GetHandle(), 1, 0, 0, 0, 1, 1);
  // A part that brings Edit (group 1) and its own Help (group 5).
  TMenu part;
  AddPopup(part, "&Edit", 201, "&Copy");
  AddPopup(part, "&Help", 502, "&Part help");
  const TMenuDescr extra(part.GetHandle(), 0, 1, 0, 0, 0, 1);

  TMenu into;
  ASSERT_TRUE(base.Merge(extra, into));
  EXPECT_EQ(TopTexts(into), (std::vector<std::string>{"&File", "&Edit", "&Window", "&Help"}));
  EXPECT_EQ(GetMenuItemID(into.GetSubMenu(3), 0), 502u);
  EXPECT_EQ(TopTexts(base).size(), 3u);  // unchanged

  ASSERT_TRUE(base.Merge(extra));
  EXPECT_EQ(TopTexts(base), (std::vector<std::string>{"&File", "&Edit", "&Window", "&Help"}));
  EXPECT_EQ(base.GetGroupCount(TMenuDescr::EditGroup), 1);
  EXPECT_EQ(base.GetGroupCount(TMenuDescr::HelpGroup), 1);
  // Merging again changes nothing.
  ASSERT_TRUE(base.Merge(extra));
  EXPECT_EQ(TopTexts(base), (std::vector<std::string>{"&File", "&Edit", "&Window", "&Help"}));

  // Without groups, items are added at the end and same-named ones replaced in place.
  TMenu loose;
  AddPopup(loose, "file", 102, "&Save");
  AddPopup(loose, "&Reports", 700, "&List");
  const TMenuDescr ungrouped(loose.GetHandle(), 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(base.Merge(ungrouped));
  EXPECT_EQ(TopTexts(base), (std::vector<std::string>{"file", "&Edit", "&Window", "&Help", "&Reports"}));
  EXPECT_EQ(GetMenuItemID(base.GetSubMenu(0), 0), 102u);

  // A description that did not load merges nothing.
  const TMenuDescr missing(ResId("NoSuchMenu"));
  EXPECT_FALSE(missing.IsOK());
  EXPECT_FALSE(base.Merge(missing));
}

}  // namespace
