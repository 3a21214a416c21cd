#include "platform/window/classlib/dialog_window.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/window/classlib/control.h"
#include "platform/window/window_driver.h"
#include "platform/window/window_internal.h"
#include "window_test_support.h"

namespace {

// The login dialog as the application's class builds it: the child objects take over the
// template's controls by id, and OK copies the fields out before the windows go.
class TLoginDialog : public TDialog {
 public:
  TLoginDialog(const std::string& defaultLogin, std::string keys)
      : TDialog(nullptr, window_test::LoginDialogTemplate()),
        login_(new TEdit(this, 102, 32)),
        password_(new TEdit(this, 103, 32)),
        keys_(std::move(keys)),
        LoginName(defaultLogin) {
    new TButton(this, 106);
    new TGroupBox(this, 111);
  }
  DECLARE_RESPONSE_TABLE(TLoginDialog);

  void SetupWindow() override {
    TDialog::SetupWindow();
    login_->SetText(LoginName.c_str());
    SetTimer(1, 1);
  }
  // Plays the keys as the user's input, one a tick so that each goes to the focus of its
  // time: '\t' Tab, '\r' Enter, '\x1b' Esc, others typed.
  void EvTimer(UINT) {
    if (next_ >= keys_.size()) {
      KillTimer(1);
      return;
    }
    const char c = keys_[next_++];
    const UINT key = c == '\t' ? VK_TAB : c == '\r' ? VK_RETURN : c == '\x1b' ? VK_ESCAPE : 0;
    if (key) window_internal::InjectKey(WM_KEYDOWN, key, 1);
    window_internal::InjectKey(WM_CHAR, static_cast<unsigned char>(c), 1);
    if (key) window_internal::InjectKey(WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  }
  void CmOk() {
    LoginName = login_->GetText();
    Password = password_->GetText();
    TDialog::CmOk();
  }

  TEdit* login_;
  TEdit* password_;
  std::string keys_;
  std::size_t next_ = 0;
  std::string LoginName;
  std::string Password;
};

DEFINE_RESPONSE_TABLE1(TLoginDialog, TDialog)
  EV_COMMAND(IDOK, CmOk),
  EV_WM_TIMER,
END_RESPONSE_TABLE;

TEST(ClassLibraryDialog, LoginDialogRunsModallyAndGivesItsValues) {
  window_test::UseHeadless();
  struct Case {
    const char* keys;
    int result;
    const char* login;
    const char* password;
  };
  const Case cases[] = {
      // The login field starts with the default name selected: typing replaces it.
      {"erin\tpw1\r", IDOK, "erin", "pw1"},
      {"\tpw2\r", IDOK, "guest", "pw2"},
      {"erin\tpw3\x1b", IDCANCEL, "guest", ""},
      // Enter on the focused Register button clicks it, not OK; then Esc.
      {"\t\t\r\x1b", IDCANCEL, "guest", ""},
  };
  for (const Case& c : cases) {
    TLoginDialog dialog("guest", c.keys);
    EXPECT_EQ(dialog.Execute(), c.result) << c.keys;
    EXPECT_EQ(dialog.LoginName, c.login) << c.keys;
    EXPECT_EQ(dialog.Password, c.password) << c.keys;
    EXPECT_EQ(dialog.GetHandle(), nullptr);
  }
}

TEST(ClassLibraryDialog, ControlsMadeByObjectsKeepTheirValuesUntilTheyHaveWindows) {
  window_test::UseHeadless();
  DialogTemplate empty;
  empty.style = WS_POPUP | DS_SETFONT;
  empty.cx = 100;
  empty.cy = 60;
  empty.pointSize = 8;
  empty.typeface = "MS Sans Serif";
  TDialog dialog(nullptr, empty);
  auto* box = new TCheckBox(&dialog, 10, "&Box", 4, 4, 80, 16);
  auto* edit = new TEdit(&dialog, 11, "abc", 4, 24, 80, 16, 5);
  box->Check();
  EXPECT_EQ(box->GetCheck(), TCheckBox::BF_CHECKED);
  ASSERT_TRUE(dialog.Create());
  EXPECT_EQ(SendDlgItemMessage(dialog.GetHandle(), 10, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(edit->GetText(), "abc");
  EXPECT_EQ(SendDlgItemMessage(dialog.GetHandle(), 11, EM_GETLIMITTEXT, 0, 0), 4);
  // A list box made by its object, with its style switched to multiple selection after
  // creation as callers do.
  auto* list = new TListBox(&dialog, 12, 4, 44, 80, 40);
  ASSERT_TRUE(list->Create());
  for (const char* text : {"one", "two", "three"}) list->AddString(text);
  EXPECT_EQ(list->GetString(1), "two");
  EXPECT_EQ(list->GetString(9), "");
  EXPECT_EQ(list->SetSelIndex(2), 2);
  EXPECT_EQ(list->GetSelIndex(), 2);
  list->ModifyStyle(0, LBS_MULTIPLESEL);
  list->SetSel(0, true);
  list->SetSel(2, true);
  EXPECT_EQ(list->GetSelIndexes(), (std::vector<int>{0, 2}));
  auto* combo = new TComboBox(&dialog, 13, 4, 90, 80, 14);
  ASSERT_TRUE(combo->Create());
  combo->AddString("first");
  combo->SetItemData(combo->AddString("second"), 77);
  EXPECT_EQ(combo->SetSelString("sec"), 1);
  EXPECT_EQ(combo->GetSelIndex(), 1);
  EXPECT_EQ(combo->GetString(1), "second");
  EXPECT_EQ(combo->GetItemData(1), 77);
  EXPECT_EQ(combo->GetWindowText(), "second");
  box->Toggle();
  EXPECT_EQ(box->GetCheck(), TCheckBox::BF_UNCHECKED);
  dialog.Destroy();
  EXPECT_EQ(box->GetHandle(), nullptr);
}

}  // namespace
