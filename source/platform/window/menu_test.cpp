#include "platform/window/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/window_driver.h"
#include "platform/window/window_system.h"
#include "standard/exceptions.h"
#include "window_test_support.h"

using window_test::Journal;

namespace {

// Little-endian words of a resource, texts as UTF-16 units ending in 0.
struct ResourceWords {
  std::vector<std::uint8_t> bytes;
  ResourceWords& W(WORD value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    return *this;
  }
  ResourceWords& T(const char* text) {
    for (const char* c = text; *c; ++c) W(static_cast<unsigned char>(*c));
    return W(0);
  }
};

// File (Open Ctrl+O 101, a separator, Exit 102) and Help (About 201), as the resource compiler
// writes them.
std::vector<std::uint8_t> SampleMenuResource() {
  ResourceWords r;
  r.W(0).W(0);
  r.W(MF_POPUP).T("&File");
  r.W(0).W(101).T("&Open\tCtrl+O");
  r.W(0).W(0).T("");
  r.W(MF_END).W(102).T("E&xit");
  r.W(MF_POPUP | MF_END).T("&Help");
  r.W(MF_END).W(201).T("&About");
  return r.bytes;
}

std::vector<std::string> Texts(HMENU menu) {
  std::vector<std::string> texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) texts.push_back(GetMenuString(menu, static_cast<UINT>(i), MF_BYPOSITION));
  return texts;
}

TEST(Menus, ItemsAreFoundByPositionAndByCommandAtAnyDepth) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(file, MF_STRING, 101, "&Open"));
  ASSERT_TRUE(AppendMenu(file, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenu(file, MF_STRING | MF_GRAYED, 102, "E&xit"));
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(file), "&File"));
  ASSERT_TRUE(InsertMenu(bar, 0, MF_BYPOSITION, 300, "&Run"));
  // A menu cannot hold itself.
  EXPECT_FALSE(AppendMenu(file, MF_POPUP, reinterpret_cast<std::uintptr_t>(bar), "loop"));

  EXPECT_EQ(Texts(bar), (std::vector<std::string>{"&Run", "&File"}));
  EXPECT_EQ(GetMenuItemID(bar, 0), 300u);
  EXPECT_EQ(GetMenuItemID(bar, 1), kMenuFailed);  // a pop-up has no id
  EXPECT_EQ(GetSubMenu(bar, 1), file);
  // A pop-up's state carries its item count in the high byte.
  EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION), MF_POPUP | (3u << 8));
  EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), kMenuFailed);

  EXPECT_EQ(CheckMenuItem(bar, 101, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(bar, 101, MF_CHECKED), MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(bar, 102, MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), 0u);

  char small[4];
  EXPECT_EQ(GetMenuString(bar, 101, small, sizeof small, MF_BYCOMMAND), 3);
  EXPECT_STREQ(small, "&Op");

  EXPECT_TRUE(ModifyMenu(bar, 101, MF_BYCOMMAND | MF_STRING, 103, "&Save"));
  EXPECT_EQ(GetMenuString(file, 0, MF_BYPOSITION), "&Save");
  EXPECT_TRUE(RemoveMenu(bar, 1, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(file));  // removed, not destroyed
  EXPECT_TRUE(InsertMenu(bar, 1, MF_BYPOSITION | MF_POPUP, reinterpret_cast<std::uintptr_t>(file), "&File"));
  EXPECT_TRUE(DeleteMenu(bar, 1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(file));  // deleted with its item
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(DestroyMenu(bar));
  EXPECT_EQ(GetMenuItemCount(bar), -1);
}

TEST(Menus, ResourcesAreReadAndBadBytesRefused) {
  const std::vector<std::uint8_t> bytes = SampleMenuResource();
  HMENU menu = LoadMenuIndirect(bytes.data(), bytes.size());
  ASSERT_TRUE(IsMenu(menu));
  EXPECT_EQ(Texts(menu), (std::vector<std::string>{"&File", "&Help"}));
  HMENU file = GetSubMenu(menu, 0);
  EXPECT_EQ(Texts(file), (std::vector<std::string>{"&Open\tCtrl+O", "", "E&xit"}));
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 1), 0), 201u);
  DestroyMenu(menu);

  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, bytes.size() / 2, bytes.size() - 2})
    EXPECT_THROW(LoadMenuIndirect(bytes.data(), cut), Xmsg) << cut;
  // Pop-ups nested without end are refused instead of followed down the stack.
  ResourceWords deep;
  deep.W(0).W(0);
  for (int i = 0; i < 5000; ++i) deep.W(MF_POPUP).T("x");
  EXPECT_THROW(LoadMenuIndirect(deep.bytes.data(), deep.bytes.size()), Xmsg);

  ResourceWords table;
  table.W(FVIRTKEY | FCONTROL).W('O').W(101).W(0).W(0x80 | FVIRTKEY).W(VK_F1).W(201).W(0);
  HACCEL accel = LoadAcceleratorsIndirect(table.bytes.data(), table.bytes.size());
  ACCEL entries[2];
  ASSERT_EQ(CopyAcceleratorTable(accel, entries, 2), 2);
  EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(entries[1].cmd, 201);
  EXPECT_TRUE(DestroyAcceleratorTable(accel));
  EXPECT_THROW(LoadAcceleratorsIndirect(table.bytes.data(), 12), Xmsg);
}

class MenuWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    window_test::UseHeadless();
    Journal::Get().Take();
    top_ = window_test::MakeRecorder(nullptr, WS_POPUP | WS_VISIBLE, RECT{50, 50, 450, 350});
    const std::vector<std::uint8_t> bytes = SampleMenuResource();
    menu_ = LoadMenuIndirect(bytes.data(), bytes.size());
    SetActiveWindow(top_);
    SetFocus(top_);
    driver_.RunUntilIdle();
  }
  void TearDown() override {
    Journal::Get().react = nullptr;
    EndMenu();
    SetWindowAccelerators(top_, nullptr);
    DestroyWindow(top_);
    DestroyMenu(menu_);
  }
  // The commands the window was told of, in order: (message, wParam).
  std::vector<std::pair<UINT, WPARAM>> Commands() {
    std::vector<std::pair<UINT, WPARAM>> out;
    for (const auto& s : Journal::Get().Take())
      if (s.window == top_ && (s.message == WM_COMMAND || s.message == WM_SYSCOMMAND || s.message == WM_INITMENUPOPUP))
        out.emplace_back(s.message, s.message == WM_INITMENUPOPUP ? 0 : s.wParam);
    return out;
  }
  WindowDriver driver_;
  HWND top_ = nullptr;
  HMENU menu_ = nullptr;
};

TEST_F(MenuWindows, AcceleratorsInvokeCommandsUnlessTheItemIsGreyed) {
  ResourceWords words;
  words.W(FVIRTKEY | FCONTROL).W('O').W(101).W(0).W(FVIRTKEY).W(VK_F1).W(201).W(0);
  words.W(0x80 | FVIRTKEY | FALT).W(0x73).W(SC_CLOSE).W(0);  // Alt+F4
  HACCEL table = LoadAcceleratorsIndirect(words.bytes.data(), words.bytes.size());
  SetMenu(top_, menu_);
  SetWindowAccelerators(top_, table);
  Journal::Get().Take();
  driver_.Key('O', VK_CONTROL);
  driver_.Key('O');  // without Ctrl: no command
  driver_.Key(VK_F1);
  driver_.Key(0x73, VK_MENU);
  EnableMenuItem(menu_, 101, MF_GRAYED);
  driver_.Key('O', VK_CONTROL);
  driver_.RunUntilIdle();
  EXPECT_EQ(Commands(), (std::vector<std::pair<UINT, WPARAM>>{
                            {WM_COMMAND, 101 | (1u << 16)}, {WM_COMMAND, 201 | (1u << 16)}, {WM_SYSCOMMAND, SC_CLOSE}}));
  SetMenu(top_, nullptr);
  DestroyAcceleratorTable(table);
}

TEST_F(MenuWindows, PopupsAreDrivenByKeysAndByTheMouse) {
  // The owner greys Exit when the pop-up opens.
  Journal::Get().react = [&](HWND window, UINT message, WPARAM wParam, LPARAM, bool&) -> LRESULT {
    if (window == top_ && message == WM_INITMENUPOPUP) EnableMenuItem(reinterpret_cast<HMENU>(wParam), 102, MF_GRAYED);
    return 0;
  };
  struct Case {
    const char* name;
    std::vector<UINT> keys;  // keys; a value above 0xFF is typed as the character (value - 0x100)
    std::vector<std::pair<UINT, WPARAM>> told;
  };
  const std::vector<Case> cases = {
      {"down and Enter", {VK_DOWN, VK_RETURN}, {{WM_INITMENUPOPUP, 0}, {WM_COMMAND, 101}}},
      {"the greyed item is not picked", {VK_UP, VK_UP, VK_RETURN, VK_ESCAPE}, {{WM_INITMENUPOPUP, 0}}},
      {"right opens the sub-menu", {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN},
       {{WM_INITMENUPOPUP, 0}, {WM_INITMENUPOPUP, 0}, {WM_COMMAND, 201}}},
      {"a mnemonic picks", {0x100 + 'o'}, {{WM_INITMENUPOPUP, 0}, {WM_COMMAND, 101}}},
      {"Esc closes without a command", {VK_DOWN, VK_ESCAPE}, {{WM_INITMENUPOPUP, 0}}},
  };
  // A pop-up holding File's items and Help as a sub-menu.
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 101, "&Open");
  AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenu(popup, MF_STRING, 102, "E&xit");
  HMENU help = CreatePopupMenu();
  AppendMenu(help, MF_STRING, 201, "&About");
  AppendMenu(popup, MF_POPUP, reinterpret_cast<std::uintptr_t>(help), "&Help");
  for (const Case& c : cases) {
    EnableMenuItem(popup, 102, MF_ENABLED);
    Journal::Get().Take();
    ASSERT_NE(OpenPopupMenu(popup, 0, 100, 100, top_), nullptr) << c.name;
    for (UINT key : c.keys) {
      if (key > 0xFF)
        driver_.Type(std::string(1, static_cast<char>(key - 0x100)));
      else
        driver_.Key(key);
    }
    driver_.RunUntilIdle();
    EXPECT_FALSE(IsMenuOpen()) << c.name;
    EXPECT_EQ(Commands(), c.told) << c.name;
    EXPECT_EQ(GetFocus(), top_) << c.name;
  }

  // The mouse: a click on the first item picks it; a click outside closes the menu.
  HWND shown = OpenPopupMenu(popup, 0, 100, 100, top_);
  RECT r;
  GetWindowRect(shown, r);
  driver_.Click(shown, POINT{20, 10});
  driver_.RunUntilIdle();
  EXPECT_EQ(Commands(), (std::vector<std::pair<UINT, WPARAM>>{{WM_INITMENUPOPUP, 0}, {WM_COMMAND, 101}}));
  shown = OpenPopupMenu(popup, 0, 100, 100, top_);
  driver_.Click(shown, POINT{r.right - r.left + 30, 5});
  driver_.RunUntilIdle();
  EXPECT_FALSE(IsMenuOpen());
  EXPECT_EQ(Commands(), (std::vector<std::pair<UINT, WPARAM>>{{WM_INITMENUPOPUP, 0}}));
  DestroyMenu(popup);
}

TEST_F(MenuWindows, TheSystemMenuIsMadeOnceAndReverted) {
  HMENU system = GetSystemMenu(top_, false);
  ASSERT_TRUE(IsMenu(system));
  EXPECT_EQ(GetSystemMenu(top_, false), system);
  EXPECT_EQ(GetMenuItemID(system, GetMenuItemCount(system) - 1), SC_CLOSE);
  InsertMenu(system, SC_CLOSE, MF_BYCOMMAND, 900, "Extra");
  EXPECT_EQ(GetMenuItemID(system, GetMenuItemCount(system) - 2), 900u);
  EXPECT_EQ(GetSystemMenu(top_, true), nullptr);
  EXPECT_FALSE(IsMenu(system));
  EXPECT_NE(GetMenuItemID(GetSystemMenu(top_, false), 5), 900u);
}

}  // namespace
