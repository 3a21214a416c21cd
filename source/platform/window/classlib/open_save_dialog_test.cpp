#include "platform/window/classlib/open_save_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/window/controls.h"
#include "platform/window/window_driver.h"
#include "standard/exceptions.h"
#include "support/scratch_folder.h"
#include "window_test_support.h"

namespace {

std::vector<std::string> ListTexts(HWND list) {
  std::vector<std::string> texts;
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char text[256] = {0};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    texts.emplace_back(text);
  }
  return texts;
}

// A save dialog that counts the help notifications it is given.
class HelpCountingDialog : public TFileSaveDialog {
 public:
  HelpCountingDialog(TData& data) : TFileSaveDialog(nullptr, data) {}
  int helps = 0;
  bool DialogFunction(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == CDN_HELP) {
      ++helps;
      return true;
    }
    return TFileSaveDialog::DialogFunction(msg, wParam, lParam);
  }
};

class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    window_test::UseHeadless();
    root_ = std::string(folder_.Path().c_str());
    std::filesystem::create_directory(root_ + "sub");
    for (const char* name : {"a.txt", "b.csv", "sub/c.txt"}) std::ofstream(root_ + name) << "x";
  }
  HWND Item(TDialog& dialog, int id) { return GetDlgItem(dialog.GetHandle(), id); }
  testing_support::ScratchFolder folder_;
  std::string root_;
  WindowDriver driver_;
};

TEST_F(FileDialogs, FoldersFiltersAndTheChosenName) {
  TOpenSaveDialog::TData data(OFN_FILEMUSTEXIST, "Text files|*.txt|All files|*.*|", nullptr, root_.c_str());
  TFileOpenDialog dialog(nullptr, data);
  ASSERT_TRUE(dialog.Create());
  driver_.RunUntilIdle();
  EXPECT_EQ(ListTexts(Item(dialog, kFileListId)), (std::vector<std::string>{"a.txt"}));
  EXPECT_EQ(ListTexts(Item(dialog, kFolderListId)), (std::vector<std::string>{"..", "sub"}));
  driver_.Select(dialog.GetHandle(), kFilterComboId, 1);
  EXPECT_EQ(ListTexts(Item(dialog, kFileListId)), (std::vector<std::string>{"a.txt", "b.csv"}));

  // A folder's name enters it; a missing file is refused and the dialog stays.
  SetDlgItemText(dialog.GetHandle(), kFileNameEditId, "sub");
  dialog.SendMessage(WM_COMMAND, IDOK);
  EXPECT_EQ(ListTexts(Item(dialog, kFileListId)), (std::vector<std::string>{"c.txt"}));
  SetMessageBoxesDiverted(true);
  SetDlgItemText(dialog.GetHandle(), kFileNameEditId, "missing.txt");
  driver_.Select(dialog.GetHandle(), kFileListId, "c.txt");
  char typed[64] = {0};
  GetDlgItemText(dialog.GetHandle(), kFileNameEditId, typed, sizeof typed);
  EXPECT_STREQ(typed, "c.txt");  // a pick from the list fills the name
  dialog.SendMessage(WM_COMMAND, IDOK);
  EXPECT_EQ(std::string(data.FileName), root_ + "sub/c.txt");
  EXPECT_EQ(data.FilterIndex, 2);
  EXPECT_FALSE(dialog.GetHandle());
}

TEST_F(FileDialogs, SavingAddsTheExtensionReportsAShortBufferAndTellsOfHelp) {
  TOpenSaveDialog::TData data(OFN_SHOWHELP, "CSV|*.csv|", nullptr, root_.c_str(), "csv");
  HelpCountingDialog dialog(data);
  ASSERT_TRUE(dialog.Create());
  dialog.Show(SW_SHOW);
  driver_.RunUntilIdle();
  ASSERT_NE(Item(dialog, kFileHelpButtonId), nullptr);
  driver_.ClickControl(dialog.GetHandle(), kFileHelpButtonId);
  EXPECT_EQ(dialog.helps, 1);
  SetDlgItemText(dialog.GetHandle(), kFileNameEditId, "report");
  dialog.SendMessage(WM_COMMAND, IDOK);
  EXPECT_EQ(std::string(data.FileName), root_ + "report.csv");

  // A buffer too short for the name is reported, never overrun or cut.
  TOpenSaveDialog::TData small(0, nullptr, nullptr, root_.c_str(), nullptr, 8);
  TFileSaveDialog tight(nullptr, small);
  ASSERT_TRUE(tight.Create());
  SetDlgItemText(tight.GetHandle(), kFileNameEditId, "long-name.txt");
  tight.SendMessage(WM_COMMAND, IDOK);
  EXPECT_EQ(small.Error, FNERR_BUFFERTOOSMALL);
  EXPECT_STREQ(small.FileName, "");
}

// A dialog of its own answering OK before the file dialog does, as a folder chooser would.
class FolderChooser : public TFileOpenDialog {
 public:
  explicit FolderChooser(TData& data) : TFileOpenDialog(nullptr, data) {}
  std::string chosen;
  void CmOk() {
    char text[260] = {0};
    GetDlgItemText(GetHandle(), kFolderTextId, text, sizeof text);
    chosen = text;
    CloseWindow(IDOK);
  }
  DECLARE_RESPONSE_TABLE(FolderChooser);
};

DEFINE_RESPONSE_TABLE1(FolderChooser, TFileOpenDialog)
  EV_COMMAND(IDOK, CmOk),
END_RESPONSE_TABLE;

TEST_F(FileDialogs, DerivedDialogsAnswerFirstAndMissingTemplatesAreRefused) {
  TOpenSaveDialog::TData data(0, nullptr, nullptr, root_.c_str());
  FolderChooser chooser(data);
  ASSERT_TRUE(chooser.Create());
  driver_.Select(chooser.GetHandle(), kFolderListId, "sub");
  chooser.SendMessage(WM_COMMAND, kFolderListId | (LBN_DBLCLK << 16), reinterpret_cast<LPARAM>(Item(chooser, kFolderListId)));
  chooser.SendMessage(WM_COMMAND, IDOK);
  EXPECT_EQ(chooser.chosen, root_ + "sub");
  EXPECT_STREQ(data.FileName, "");  // the file dialog's own OK never ran
  EXPECT_THROW(TFileOpenDialog(nullptr, data, ResId("NoSuchDialog")), Xmsg);
}

TEST(MessageBoxes, ButtonsEnterAndEscapeAnswerAsTheStyleSays) {
  window_test::UseHeadless();
  WindowDriver driver;
  struct Case {
    UINT style;
    UINT key;
    LONG_PTR answer;
  };
  const std::vector<Case> cases = {
      {MB_OK, VK_RETURN, IDOK},           {MB_OK, VK_ESCAPE, IDOK},
      {MB_YESNO, VK_RETURN, IDYES},       {MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
      {MB_YESNO, VK_ESCAPE, IDNO},        {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
      {MB_RETRYCANCEL, VK_RETURN, IDRETRY},
  };
  for (const Case& c : cases) {
    HWND box = CreateDialogFromTemplate(nullptr, MessageBoxTemplate("Line one\nLine two", "Caption", c.style), nullptr,
                                        MessageBoxProcedure, 0);
    ASSERT_NE(box, nullptr);
    ShowWindow(box, SW_SHOW);
    SetActiveWindow(box);
    driver.RunUntilIdle();
    driver.Key(c.key);
    LONG_PTR answer = 0;
    EXPECT_TRUE(DialogEnded(box, &answer)) << c.style;
    EXPECT_EQ(answer, c.answer) << c.style << " " << c.key;
    DestroyWindow(box);
  }
}

}  // namespace
