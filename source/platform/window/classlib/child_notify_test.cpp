#include <gtest/gtest.h>

#include <cstdio>

#include "platform/window/classlib/control.h"
#include "platform/window/classlib/list_window.h"
#include "platform/window/window_driver.h"
#include "window_test_support.h"

namespace {

class TCountingEdit : public TEdit {
 public:
  TCountingEdit(TWindow* parent, int id) : TEdit(parent, id, "", 4, 4, 80, 16) {}
  void EnChange() { ++changes; }
  int changes = 0;
  DECLARE_RESPONSE_TABLE(TCountingEdit);
};
DEFINE_RESPONSE_TABLE1(TCountingEdit, TEdit)
EV_NOTIFY_AT_CHILD(EN_CHANGE, EnChange),
END_RESPONSE_TABLE;

class TTextList : public TListWindow {
 public:
  TTextList(TWindow* parent, int id) : TListWindow(parent, id, 4, 30, 200, 100) {}
  LRESULT DispInfo(NMHDR& header) {
    auto& info = reinterpret_cast<NMLVDISPINFO&>(header);
    std::snprintf(info.item.pszText, static_cast<std::size_t>(info.item.cchTextMax), "row %d", info.item.iItem);
    return 0;
  }
  // The parent decides: its default answer comes back.
  LRESULT Changing(NMHDR&) { return DefaultProcessing(); }
  DECLARE_RESPONSE_TABLE(TTextList);
};
DEFINE_RESPONSE_TABLE1(TTextList, TListWindow)
EV_CHILD_NOTIFY(LVN_GETDISPINFOA, DispInfo),
EV_CHILD_NOTIFY(LVN_ITEMCHANGING, Changing),
END_RESPONSE_TABLE;

class TNotifiedFrame : public TWindow {
 public:
  TNotifiedFrame() : TWindow(nullptr, "frame") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.W = 300;
    Attr.H = 200;
  }
  void CmEdit() { ++commands; }
  LRESULT EvNotify(WPARAM, LPARAM lParam) {
    ++notifies;
    return reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ITEMCHANGING ? refuseChanges : 0;
  }
  int commands = 0;
  int notifies = 0;
  LRESULT refuseChanges = 1;
  DECLARE_RESPONSE_TABLE(TNotifiedFrame);
};
DEFINE_RESPONSE_TABLE1(TNotifiedFrame, TWindow)
EV_COMMAND(21, CmEdit),
EV_MESSAGE(WM_NOTIFY, EvNotify),
END_RESPONSE_TABLE;

TEST(ChildNotifications, TheControlTakesItsOwnNotificationsFirst) {
  window_test::UseHeadless();
  WindowDriver driver;
  TNotifiedFrame frame;
  auto* edit = new TCountingEdit(&frame, 21);
  auto* list = new TTextList(&frame, 22);
  ASSERT_TRUE(frame.Create());
  driver.RunUntilIdle();

  // EN_UPDATE reaches the frame's command entry; EN_CHANGE is taken by the edit.
  frame.commands = 0;
  edit->SetText("abc");
  EXPECT_EQ(edit->changes, 1);
  EXPECT_EQ(frame.commands, 1);

  list->InsertColumn(0, TListWindColumn("Name", 100));
  TListWindItem item(LPSTR_TEXTCALLBACK);
  list->InsertItem(item, 0);
  EXPECT_EQ(list->GetItemText(0, 0), "row 0");

  // The list's handler passes the change on to the frame, whose answer refuses it.
  list->SetSel(0, true);
  EXPECT_EQ(list->GetSelCount(), 0);
  frame.refuseChanges = 0;
  list->SetSel(0, true);
  EXPECT_EQ(list->GetSelCount(), 1);
  EXPECT_GT(frame.notifies, 0);  // the notices the list does not take (LVN_ITEMCHANGED, ...)
  frame.Destroy();
  driver.RunUntilIdle();
}

}  // namespace
