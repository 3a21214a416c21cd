#include "platform/window/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/window/controls.h"
#include "platform/window/window_driver.h"
#include "standard/exceptions.h"
#include "window_test_support.h"

namespace {

// What the dialog procedure of these tests was told: each WM_COMMAND as (id, code).
std::vector<std::pair<int, int>>& Commands() {
  static std::vector<std::pair<int, int>> commands;
  return commands;
}

LONG_PTR RecordingDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) {
    Commands().emplace_back(LOWORD(wParam), HIWORD(wParam));
    return 1;
  }
  return 0;
}

std::vector<std::pair<int, int>> Clicks() {
  std::vector<std::pair<int, int>> clicks;
  for (const auto& command : Commands())
    if (command.second == BN_CLICKED) clicks.push_back(command);
  return clicks;
}

std::string ItemText(HWND dialog, int id) {
  char buffer[256];
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  return buffer;
}

bool IsDefaultButton(HWND dialog, int id) {
  return (GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

class DialogManager : public ::testing::Test {
 protected:
  void SetUp() override {
    window_test::UseHeadless();
    Commands().clear();
  }
  void TearDown() override {
    if (dialog_) DestroyWindow(dialog_);
    driver_.RunUntilIdle();
  }
  HWND MakeLogin() {
    const std::vector<std::uint8_t> bytes = WriteDialogTemplate(window_test::LoginDialogTemplate());
    dialog_ = CreateDialogIndirectParam(nullptr, bytes.data(), nullptr, RecordingDialogProc, 0);
    driver_.RunUntilIdle();
    return dialog_;
  }
  HWND dialog_ = nullptr;
  WindowDriver driver_;
};

TEST_F(DialogManager, LoginDialogFromAnInMemoryTemplateIsNavigatedAndReadBack) {
  HWND dialog = MakeLogin();
  ASSERT_NE(dialog, nullptr);
  // Placed in dialog units of the template's font.
  RECT rect{88, 12, 88 + 80, 12 + 12};
  ASSERT_TRUE(MapDialogRect(dialog, rect));
  RECT placed;
  GetWindowRect(GetDlgItem(dialog, 102), placed);
  POINT origin{0, 0};
  ClientToScreen(dialog, origin);
  EXPECT_EQ(placed.left - origin.x, rect.left);
  EXPECT_EQ(placed.bottom - placed.top, rect.bottom - rect.top);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, 104)));

  // The focus starts on the first tab stop; text typed goes there.
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
  EXPECT_TRUE(IsDefaultButton(dialog, 1));
  driver_.Type("alice");
  driver_.Key(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 103));
  driver_.Type("s3cret");
  EXPECT_EQ(ItemText(dialog, 102), "alice");
  EXPECT_EQ(ItemText(dialog, 103), "s3cret");

  // Tab order over the tab stops, round the dialog, and back with Shift.
  const int order[] = {106, 1, 2, 9, 102, 103};
  for (int id : order) {
    driver_.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, id)) << id;
  }
  driver_.Key(VK_TAB, VK_SHIFT);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
  driver_.Key(VK_TAB, VK_SHIFT);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 9));
  // The focused push button is the default one; back in an edit, OK is again.
  EXPECT_TRUE(IsDefaultButton(dialog, 9));
  EXPECT_FALSE(IsDefaultButton(dialog, 1));
  EXPECT_TRUE(Clicks().empty());

  // Enter on a focused push button clicks it; mnemonics of labels move to the next field, and
  // the field's text is selected so that typing replaces it.
  driver_.Key(VK_RETURN);
  driver_.Type("l");
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
  EXPECT_TRUE(IsDefaultButton(dialog, 1));
  EXPECT_FALSE(IsDefaultButton(dialog, 9));
  driver_.Type("bob");
  EXPECT_EQ(ItemText(dialog, 102), "bob");
  // Enter in a field is the default button; Esc is Cancel.
  driver_.Key(VK_RETURN);
  driver_.Key(VK_ESCAPE);
  EXPECT_EQ(Clicks(), (std::vector<std::pair<int, int>>{{9, BN_CLICKED}, {1, BN_CLICKED}, {2, BN_CLICKED}}));
}

TEST_F(DialogManager, MnemonicOfAButtonClicksItAndDisabledDefaultButtonIsNotClicked) {
  HWND dialog = MakeLogin();
  SetDialogFocus(dialog, GetDlgItem(dialog, 2));
  driver_.Type("r");  // a button has the focus: characters are mnemonics
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 106));
  SetDialogFocus(dialog, GetDlgItem(dialog, 102));
  EnableWindow(GetDlgItem(dialog, 1), false);
  driver_.Key(VK_RETURN);
  EXPECT_EQ(Clicks(), (std::vector<std::pair<int, int>>{{106, BN_CLICKED}}));
  // A click inside the group box reaches the button it frames.
  driver_.ClickControl(dialog, 106);
  EXPECT_EQ(Clicks().back(), (std::pair<int, int>{106, BN_CLICKED}));
  // The default id can be changed.
  SendMessage(dialog, DM_SETDEFID, 9, 0);
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(SendMessage(dialog, DM_GETDEFID, 0, 0))), 9);
  EXPECT_TRUE(IsDefaultButton(dialog, 9));
}

TEST_F(DialogManager, ArrowsMoveWithinAGroupAndCheckAutomaticRadioButtons) {
  constexpr WORD kButton = 0x80;
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  dialog.cx = 200;
  dialog.cy = 100;
  dialog.pointSize = 8;
  dialog.typeface = "MS Sans Serif";
  dialog.items = {
      window_test::TemplateItem(kButton, 10, "&First", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 4, 4, 60, 10),
      window_test::TemplateItem(kButton, 11, "&Second", BS_AUTORADIOBUTTON | WS_VISIBLE, 4, 16, 60, 10),
      window_test::TemplateItem(kButton, 12, "T&hird", BS_AUTORADIOBUTTON | WS_VISIBLE, 4, 28, 60, 10),
      window_test::TemplateItem(kButton, 20, "&Box", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 4, 40, 60, 10),
  };
  dialog_ = CreateDialogFromTemplate(nullptr, dialog, nullptr, RecordingDialogProc, 0);
  ASSERT_NE(dialog_, nullptr);
  driver_.RunUntilIdle();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, 10));
  struct Step {
    UINT key;
    int focus;
    int checked;  // the radio button checked after the key
  };
  const Step steps[] = {{VK_DOWN, 11, 11}, {VK_DOWN, 12, 12}, {VK_DOWN, 10, 10}, {VK_UP, 12, 12}, {VK_RIGHT, 10, 10}};
  for (const Step& step : steps) {
    driver_.Key(step.key);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, step.focus)) << step.focus;
    for (int id : {10, 11, 12})
      EXPECT_EQ(SendDlgItemMessage(dialog_, id, BM_GETCHECK, 0, 0), id == step.checked ? 1 : 0) << id;
  }
  // Tab leaves the group; Space toggles the check box.
  driver_.Key(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, 20));
  driver_.Key(VK_SPACE);
  EXPECT_EQ(SendDlgItemMessage(dialog_, 20, BM_GETCHECK, 0, 0), BST_CHECKED);
  // A disabled radio button is skipped.
  EnableWindow(GetDlgItem(dialog_, 11), false);
  SetDialogFocus(dialog_, GetDlgItem(dialog_, 10));
  driver_.Key(VK_DOWN);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, 12));
}

TEST_F(DialogManager, ModalDialogRunsUntilEndDialog) {
  struct Modal {
    static LONG_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
      if (message == WM_INITDIALOG) {
        SetDlgItemText(dialog, 102, "carol");
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
        return 1;
      }
      if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, 42);
        return 1;
      }
      return 0;
    }
  };
  const std::vector<std::uint8_t> bytes = WriteDialogTemplate(window_test::LoginDialogTemplate());
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, bytes.data(), nullptr, Modal::Proc, 0), 42);
}

TEST_F(DialogManager, MalformedTemplatesAreRefused) {
  std::vector<std::uint8_t> bytes = WriteDialogTemplate(window_test::LoginDialogTemplate());
  bytes.resize(bytes.size() - 7);
  EXPECT_THROW(CreateDialogIndirectParam(nullptr, bytes.data(), bytes.size(), nullptr, RecordingDialogProc, 0), Xmsg);
  // A control of an unknown class fails the dialog, which leaves nothing behind.
  DialogTemplate dialog;
  dialog.style = WS_POPUP;
  dialog.items = {window_test::TemplateItem(0x80, 1, "OK", BS_PUSHBUTTON, 0, 0, 10, 10)};
  dialog.items[0].windowClass = TemplateName{"NoSuchClass", 0, false};
  EXPECT_EQ(CreateDialogFromTemplate(nullptr, dialog, nullptr, RecordingDialogProc, 0), nullptr);
}

}  // namespace
