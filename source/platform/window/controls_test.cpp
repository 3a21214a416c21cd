#include "platform/window/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/window/dialog.h"
#include "platform/window/gdi.h"
#include "platform/window/surface.h"
#include "platform/window/window_driver.h"
#include "standard/exceptions.h"
#include "window_test_support.h"

namespace {

// Every WM_COMMAND the parent dialog was sent, as (id, notification code).
std::vector<std::pair<int, int>>& ControlCommands() {
  static std::vector<std::pair<int, int>> commands;
  return commands;
}

LONG_PTR ControlDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) {
    ControlCommands().emplace_back(LOWORD(wParam), HIWORD(wParam));
    return 1;
  }
  return 0;
}

class StandardControls : public ::testing::Test {
 protected:
  void SetUp() override { window_test::UseHeadless(); }
  void TearDown() override {
    if (dialog_) DestroyWindow(dialog_);
    driver_.RunUntilIdle();
  }
  // A dialog holding the controls, with an edit 99 first so that the focus starts elsewhere.
  HWND Make(std::vector<DialogItemTemplate> items) {
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
    dialog.cx = 200;
    dialog.cy = 120;
    dialog.pointSize = 8;
    dialog.typeface = "MS Sans Serif";
    items.insert(items.begin(),
                 window_test::TemplateItem(0x81, 99, "", WS_TABSTOP | WS_VISIBLE | WS_BORDER, 100, 100, 60, 12));
    dialog.items = std::move(items);
    dialog_ = CreateDialogFromTemplate(nullptr, dialog, nullptr, ControlDialogProc, 0);
    driver_.RunUntilIdle();
    ControlCommands().clear();
    return dialog_;
  }
  HWND dialog_ = nullptr;
  WindowDriver driver_;
};

TEST_F(StandardControls, ButtonFamilyChecksAndNotifiesInOrder) {
  enum Action { kClick, kSpace, kBmClick, kClickTwice };
  struct Case {
    const char* what;
    DWORD style;
    Action action;
    WPARAM check;  // BM_GETCHECK afterwards
    std::vector<std::pair<int, int>> commands;
  };
  const std::vector<Case> cases = {
      {"push", BS_PUSHBUTTON, kClick, BST_UNCHECKED, {{10, BN_CLICKED}}},
      {"push by space", BS_PUSHBUTTON, kSpace, BST_UNCHECKED, {{10, BN_CLICKED}}},
      {"default push", BS_DEFPUSHBUTTON, kBmClick, BST_UNCHECKED, {{10, BN_CLICKED}}},
      {"manual check box keeps its check", BS_CHECKBOX, kClick, BST_UNCHECKED, {{10, BN_CLICKED}}},
      {"automatic check box", BS_AUTOCHECKBOX, kClick, BST_CHECKED, {{10, BN_CLICKED}}},
      {"automatic check box twice", BS_AUTOCHECKBOX, kClickTwice, BST_UNCHECKED, {{10, BN_CLICKED}, {10, BN_CLICKED}}},
      {"three states", BS_AUTO3STATE, kClickTwice, BST_INDETERMINATE, {{10, BN_CLICKED}, {10, BN_CLICKED}}},
      {"automatic radio", BS_AUTORADIOBUTTON, kSpace, BST_CHECKED, {{10, BN_CLICKED}}},
      {"group box does nothing", BS_GROUPBOX, kClick, BST_UNCHECKED, {}},
      {"notifying push sees its focus", BS_PUSHBUTTON | BS_NOTIFY, kClick, BST_UNCHECKED,
       {{10, BN_SETFOCUS}, {10, BN_CLICKED}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND dialog = Make({window_test::TemplateItem(0x80, 10, "&Button", c.style | WS_TABSTOP | WS_VISIBLE, 4, 4, 60, 14)});
    HWND button = GetDlgItem(dialog, 10);
    auto act = [&] {
      switch (c.action) {
        case kClick:
        case kClickTwice: driver_.Click(button); break;
        case kSpace:
          SetDialogFocus(dialog, button);
          ControlCommands().clear();
          driver_.Key(VK_SPACE);
          break;
        case kBmClick: SendMessage(button, BM_CLICK, 0, 0); break;
      }
    };
    act();
    if (c.action == kClickTwice) act();
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), static_cast<LRESULT>(c.check));
    std::vector<std::pair<int, int>> seen;
    for (const auto& command : ControlCommands())
      if (command.first == 10) seen.push_back(command);
    EXPECT_EQ(seen, c.commands);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    DestroyWindow(dialog_);
    dialog_ = nullptr;
  }
}

TEST_F(StandardControls, ReleasingTheMouseOffTheButtonIsNoClick) {
  HWND dialog = Make({window_test::TemplateItem(0x80, 10, "OK", BS_PUSHBUTTON | WS_VISIBLE, 4, 4, 60, 14)});
  HWND button = GetDlgItem(dialog, 10);
  SendMessage(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_NE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  SendMessage(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-20, 5));
  SendMessage(button, WM_LBUTTONUP, 0, MAKELPARAM(-20, 5));
  for (const auto& command : ControlCommands()) EXPECT_NE(command.first, 10);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(StandardControls, EditChangesNotifyUpdateThenChange) {
  struct Case {
    const char* what;
    DWORD style;
    int limit;  // 0: none set
    const char* typed;
    const char* text;
    std::vector<int> codes;  // the notifications of edit 10 while typing
  };
  const int U = EN_UPDATE, C = EN_CHANGE;
  const std::vector<Case> cases = {
      {"plain", 0, 0, "ab", "ab", {U, C, U, C}},
      {"limited", 0, 2, "abc", "ab", {U, C, U, C, EN_MAXTEXT}},
      {"read-only", ES_READONLY, 0, "ab", "", {}},
      {"numbers only", ES_NUMBER, 0, "a1", "1", {U, C}},
      {"upper case", ES_UPPERCASE, 0, "aB", "AB", {U, C, U, C}},
      {"backspace", 0, 0, "ab\b", "a", {U, C, U, C, U, C}},
      {"backspace at the start does nothing", 0, 0, "\b", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND dialog = Make({window_test::TemplateItem(0x81, 10, "", c.style | WS_TABSTOP | WS_VISIBLE, 4, 4, 60, 12)});
    HWND edit = GetDlgItem(dialog, 10);
    if (c.limit) SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
    SetDialogFocus(dialog, edit);
    ControlCommands().clear();
    driver_.Type(c.typed);
    EXPECT_EQ(GetWindowTextString(edit), c.text);
    std::vector<int> codes;
    for (const auto& command : ControlCommands())
      if (command.first == 10) codes.push_back(command.second);
    EXPECT_EQ(codes, c.codes);
    DestroyWindow(dialog_);
    dialog_ = nullptr;
  }
}

TEST_F(StandardControls, EditSelectionFocusAndSetText) {
  HWND dialog = Make({window_test::TemplateItem(0x81, 10, "", WS_TABSTOP | WS_VISIBLE, 4, 4, 60, 12)});
  HWND edit = GetDlgItem(dialog, 10);
  SetWindowText(edit, "hello");
  SetDialogFocus(dialog, edit);  // selects everything
  DWORD start = 9, end = 9;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u);
  driver_.Key(VK_END);
  driver_.Key(VK_LEFT);
  driver_.Key(VK_DELETE);
  EXPECT_EQ(GetWindowTextString(edit), "hell");
  SendMessage(edit, EM_SETSEL, 1, 3);
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("EE"));
  EXPECT_EQ(GetWindowTextString(edit), "hEEl");
  // Focus moves and WM_SETTEXT are reported too, and the modified flag follows the user.
  EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 1);
  ControlCommands().clear();
  SetWindowText(edit, "x");
  EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 0);
  driver_.Key(VK_TAB);
  EXPECT_EQ(ControlCommands(),
            (std::vector<std::pair<int, int>>{{10, EN_UPDATE}, {10, EN_CHANGE}, {10, EN_KILLFOCUS}, {99, EN_SETFOCUS}}));
  // The password style shows only its character but keeps the text.
  SendMessage(edit, EM_SETPASSWORDCHAR, '#', 0);
  EXPECT_EQ(SendMessage(edit, EM_GETPASSWORDCHAR, 0, 0), '#');
  EXPECT_EQ(GetWindowTextString(edit), "x");
}

TEST_F(StandardControls, ControlsAnswerTheDialogCodesTheDialogManagerUses) {
  struct Case {
    WORD classOrdinal;
    DWORD style;
    LRESULT code;
  };
  const Case cases[] = {
      {0x80, BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
      {0x80, BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
      {0x80, BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
      {0x80, BS_AUTOCHECKBOX, DLGC_BUTTON},
      {0x80, BS_GROUPBOX, DLGC_STATIC},
      {0x82, SS_LEFT, DLGC_STATIC},
      {0x81, 0, DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
  };
  for (const Case& c : cases) {
    HWND dialog = Make({window_test::TemplateItem(c.classOrdinal, 10, "x", c.style | WS_VISIBLE, 4, 4, 60, 12)});
    EXPECT_EQ(SendDlgItemMessage(dialog, 10, WM_GETDLGCODE, 0, 0), c.code) << c.classOrdinal << " " << c.style;
    DestroyWindow(dialog_);
    dialog_ = nullptr;
  }
}

}  // namespace

namespace {

TEST_F(StandardControls, ListBoxSelectsByMouseAndKeysAndNotifiesOnlyUserChanges) {
  enum Step { kClickRow, kKey, kSetCurSel };
  struct Action {
    Step step;
    int value;  // the row clicked, the key, or the index set
  };
  struct Case {
    const char* what;
    DWORD style;
    std::vector<Action> actions;
    std::vector<int> selected;  // LB_GETSEL of each of the four items afterwards
    std::vector<int> codes;
  };
  const std::vector<Case> cases = {
      {"click", LBS_NOTIFY, {{kClickRow, 2}}, {0, 0, 1, 0}, {LBN_SETFOCUS, LBN_SELCHANGE}},
      {"same row twice", LBS_NOTIFY, {{kClickRow, 2}, {kClickRow, 2}}, {0, 0, 1, 0}, {LBN_SETFOCUS, LBN_SELCHANGE}},
      {"keys", LBS_NOTIFY, {{kSetCurSel, 0}, {kKey, VK_DOWN}, {kKey, VK_END}, {kKey, VK_END}}, {0, 0, 0, 1},
       {LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE}},
      {"set by message is not notified", LBS_NOTIFY, {{kSetCurSel, 1}}, {0, 1, 0, 0}, {}},
      {"without LBS_NOTIFY", 0, {{kClickRow, 1}}, {0, 1, 0, 0}, {}},
      {"multiple toggles", LBS_NOTIFY | LBS_MULTIPLESEL, {{kClickRow, 0}, {kClickRow, 3}, {kClickRow, 0}},
       {0, 0, 0, 1}, {LBN_SETFOCUS, LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND dialog = Make({window_test::TemplateItem(0x83, 10, "", c.style | WS_TABSTOP | WS_VISIBLE, 4, 4, 80, 60)});
    HWND list = GetDlgItem(dialog, 10);
    for (const char* text : {"alpha", "beta", "gamma", "delta"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    const int height = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    for (const Action& action : c.actions) {
      switch (action.step) {
        case kClickRow: driver_.Click(list, POINT{5, action.value * height + 1}); break;
        case kKey:
          if (GetFocus() != list) SetFocus(list);
          driver_.Key(static_cast<UINT>(action.value));
          break;
        case kSetCurSel: SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(action.value), 0); break;
      }
    }
    std::vector<int> selected;
    for (WPARAM i = 0; i < 4; ++i) selected.push_back(static_cast<int>(SendMessage(list, LB_GETSEL, i, 0)));
    EXPECT_EQ(selected, c.selected);
    std::vector<int> codes;
    for (const auto& command : ControlCommands())
      if (command.first == 10) codes.push_back(command.second);
    EXPECT_EQ(codes, c.codes);
    DestroyWindow(dialog_);
    dialog_ = nullptr;
  }
}

TEST_F(StandardControls, DriverSelectsListAndComboItemsByTextOrIndex) {
  HWND dialog = Make({window_test::TemplateItem(0x83, 10, "", LBS_NOTIFY | WS_TABSTOP | WS_VISIBLE, 4, 4, 80, 40),
                      window_test::TemplateItem(0x85, 11, "", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE, 4, 50, 80, 60)});
  HWND list = GetDlgItem(dialog, 10);
  HWND combo = GetDlgItem(dialog, 11);
  for (const char* text : {"alpha", "beta", "gamma"}) {
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  ControlCommands().clear();
  struct Case {
    int id;
    const char* text;  // null: by index
    int index;
    LRESULT selected;
    int code;
  };
  const Case cases[] = {
      {10, "gamma", 0, 2, LBN_SELCHANGE},
      {10, nullptr, 1, 1, LBN_SELCHANGE},
      {11, "alpha", 0, 0, CBN_SELCHANGE},
      {11, nullptr, 2, 2, CBN_SELCHANGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : std::to_string(c.index));
    if (c.text)
      driver_.Select(dialog, c.id, c.text);
    else
      driver_.Select(dialog, c.id, c.index);
    HWND control = GetDlgItem(dialog, c.id);
    EXPECT_EQ(SendMessage(control, c.id == 10 ? LB_GETCURSEL : CB_GETCURSEL, 0, 0), c.selected);
    EXPECT_EQ(GetFocus(), control);
    std::vector<int> codes;
    for (const auto& command : ControlCommands())
      if (command.first == c.id && (command.second == LBN_SELCHANGE || command.second == CBN_SELCHANGE))
        codes.push_back(command.second);
    EXPECT_EQ(codes, std::vector<int>{c.code});
    ControlCommands().clear();
  }
  EXPECT_EQ(GetWindowTextString(combo), "gamma");
  // Unknown items and controls are refused and leave the selection as it was.
  EXPECT_THROW(driver_.Select(dialog, 10, "omega"), Xmsg);
  EXPECT_THROW(driver_.Select(dialog, 11, 3), Xmsg);
  EXPECT_THROW(driver_.Select(dialog, 99, 0), Xmsg);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(StandardControls, ListBoxKeepsItemsSortedWithTheirDataAndFindsThem) {
  HWND dialog = Make({window_test::TemplateItem(0x83, 10, "", LBS_SORT | WS_VISIBLE, 4, 4, 80, 60)});
  HWND list = GetDlgItem(dialog, 10);
  for (const char* text : {"pear", "Apple", "fig"}) {
    const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(text[0]));
  }
  char text[32];
  std::vector<std::string> order;
  for (WPARAM i = 0; i < 3; ++i) {
    SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    order.emplace_back(text);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Apple", "fig", "pear"}));
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), 'p');
  EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FI")), 1);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("fi")), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("p")), 2);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 7, reinterpret_cast<LPARAM>(text)), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
}

}  // namespace

namespace {

LONG_PTR BrushReplacingProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  static HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  if (message == WM_CTLCOLORSTATIC) {
    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
    return reinterpret_cast<LONG_PTR>(red);
  }
  return 0;
}

TEST(ControlColours, TheParentsBrushReplacesAStaticsBackground) {
  window_test::UseHeadless();
  WindowDriver driver;
  DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
  dialog.cx = 100;
  dialog.cy = 40;
  dialog.pointSize = 8;
  dialog.typeface = "MS Sans Serif";
  dialog.items = {window_test::TemplateItem(0x82, 10, "", SS_LEFT | WS_VISIBLE, 4, 4, 40, 10),
                  window_test::TemplateItem(0x81, 11, "", WS_VISIBLE, 50, 4, 40, 10)};
  HWND made = CreateDialogFromTemplate(nullptr, dialog, nullptr, BrushReplacingProc, 0);
  ASSERT_NE(made, nullptr);
  driver.RunUntilIdle();
  const Surface picture = driver.Capture(made);
  RECT label, edit;
  GetWindowRect(GetDlgItem(made, 10), label);
  GetWindowRect(GetDlgItem(made, 11), edit);
  POINT origin{0, 0};
  ClientToScreen(made, origin);
  EXPECT_EQ(ColorFromPixel(picture.At(label.left - origin.x + 2, label.top - origin.y + 2)), RGB(255, 0, 0));
  // The edit asks by its own message, which the dialog left to the default: the window colour.
  EXPECT_EQ(ColorFromPixel(picture.At(edit.left - origin.x + 2, edit.top - origin.y + 2)), GetSysColor(COLOR_WINDOW));
  DestroyWindow(made);
  driver.RunUntilIdle();
}

}  // namespace

namespace {

TEST_F(StandardControls, ComboBoxSelectsByKeysAndMessagesAndNotifiesUserChanges) {
  HWND dialog = Make({window_test::TemplateItem(0x85, 10, "", CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP | WS_VISIBLE, 4, 4, 80, 14),
                      window_test::TemplateItem(0x85, 11, "", CBS_DROPDOWN | WS_TABSTOP | WS_VISIBLE, 4, 24, 80, 14)});
  HWND combo = GetDlgItem(dialog, 10);
  for (const char* text : {"red", "blue", "green"}) {
    const LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(text[0]));
  }
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  // Set by message: shown, not notified.
  EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("GR")), 1);
  EXPECT_EQ(GetWindowTextString(combo), "green");
  EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 1, 0), 'g');
  SetDialogFocus(dialog, combo);
  ControlCommands().clear();
  // By the user: the arrows move the selection until an end.
  driver_.Key(VK_DOWN);
  driver_.Key(VK_DOWN);
  driver_.Key(VK_UP);
  driver_.Key(VK_HOME);
  driver_.Key(VK_HOME);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(GetWindowTextString(combo), "blue");
  char text[16];
  EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_STREQ(text, "red");
  EXPECT_EQ(ControlCommands(), (std::vector<std::pair<int, int>>{
                                   {10, CBN_SELCHANGE}, {10, CBN_SELCHANGE}, {10, CBN_SELCHANGE}}));
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(GetWindowTextString(combo), "");
  // A drop-down field takes typing.
  driver_.Key(VK_TAB);
  ControlCommands().clear();
  driver_.Type("ab\b");
  EXPECT_EQ(GetWindowTextString(GetDlgItem(dialog, 11)), "a");
  const std::pair<int, int> update{11, CBN_EDITUPDATE}, change{11, CBN_EDITCHANGE};
  EXPECT_EQ(ControlCommands(), (std::vector<std::pair<int, int>>{update, change, update, change, update, change}));
}

}  // namespace
