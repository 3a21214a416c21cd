// Frame windows: `TFrameWindow` around a client window, with a menu bar drawn at its top (built
// from a `TMenuDescr`), an accelerator table, and command routing: a command from a menu or an
// accelerator goes to the focus window and its parents up to the frame, then to the client
// window, then to the frame itself. Before a pop-up opens, each of its commands is offered to
// the same chain as a `TCommandEnabler` (EV_COMMAND_ENABLE); a command that no window handles
// is greyed.
#pragma once

#include <memory>

#include "platform/window/classlib/menu.h"
#include "platform/window/classlib/window.h"

class TCommandEnabler {
 public:
  enum { Unchecked, Checked, Indeterminate };
  TCommandEnabler(UINT id, HWND receiver = nullptr) : Id(id), Receiver(receiver) {}
  virtual ~TCommandEnabler() = default;
  virtual void Enable(bool enable = true) { handled_ = true, enabled_ = enable; }
  virtual void SetCheck(int state) { handled_ = true, check_ = state; }
  virtual void SetText(const char*) { handled_ = true; }
  UINT GetId() const { return Id; }
  bool GetHandled() const { return handled_; }
  bool IsEnabled() const { return enabled_; }
  int GetCheck() const { return check_; }

  const UINT Id;
  HWND Receiver;

 protected:
  bool handled_ = false;
  bool enabled_ = true;
  int check_ = Unchecked;
};

// The enabler of one command item of a pop-up: what it is told goes to the item.
class TMenuItemEnabler : public TCommandEnabler {
 public:
  TMenuItemEnabler(HMENU menu, UINT id, HWND receiver, int position)
      : TCommandEnabler(id, receiver), menu_(menu), position_(position) {}
  void Enable(bool enable = true) override;
  void SetCheck(int state) override;
  void SetText(const char* text) override;

 private:
  HMENU menu_;
  int position_;
};

#define EV_COMMAND_ENABLE(id, method) \
  KS_EV_ENTRY(kCommandEnable, id, self.method(*reinterpret_cast<TCommandEnabler*>(lParam)); return 0)

class TFrameWindow : virtual public TWindow {
 public:
  // A top-level frame when `parent` is null. The client window (owned by the caller) becomes a
  // child of the frame, filling the area below the menu bar; with `shrinkToClient` the frame
  // takes the client's size when it is made.
  TFrameWindow(TWindow* parent, const char* title = nullptr, TWindow* clientWnd = nullptr, bool shrinkToClient = false);
  ~TFrameWindow() override;

  TWindow* GetClientWindow() const { return client_; }
  // Answers the former client window.
  virtual TWindow* SetClientWindow(TWindow* clientWnd);

  // The menu the frame shows: a copy of the description, made the window's menu bar.
  void SetMenuDescr(const TMenuDescr& menuDescr);
  const TMenuDescr* GetMenuDescr() const { return menuDescr_.get(); }
  // Shows the description merged with `childMenuDescr` (an MDI child's), or the frame's own.
  bool MergeMenu(const TMenuDescr& childMenuDescr);
  bool RestoreMenu();
  // The menu resource as the menu bar (no groups); false when it does not load.
  bool AssignMenu(const ResId& menuResId);
  HMENU GetMenu() const { return handleMenu_; }
  // The accelerator resource the frame translates keys by (empty: none).
  void SetAcceleratorTable(const ResId& name);
  const ResId& GetAcceleratorTable() const { return accelName_; }

  // The part of the window below the menu bar, in client coordinates (derived frames take
  // their caption or decorations off it).
  virtual TRect GetClientArea() const;
  int GetMenuBarHeight() const;
  // Lays out the client window (and, in derived frames, the decorations) in the client area.
  virtual void Layout();

  virtual LRESULT EvCommand(UINT id, HWND control, UINT notifyCode);
  virtual void EvCommandEnable(TCommandEnabler& enabler);
  // Offers every command of the pop-up to EvCommandEnable.
  void EvInitMenuPopup(HMENU popup, UINT index, bool isSysMenu);
  // Opens the bar's pop-up at `position` below its item (the first when -1).
  void OpenMenuBarItem(int position);

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;

 protected:
  // For derived classes sharing the frame as a virtual base: they name what the frame holds
  // through InitFrame (with TWindow::Init for parent and title).
  TFrameWindow();
  void InitFrame(TWindow* clientWnd, bool shrinkToClient);
  void SetupWindow() override;
  void CleanupWindow() override;
  // Whether a window object on the command chain has a handler for the command.
  static bool HasCommand(TWindow* window, UINT id);

 private:
  void ShowMenu(const TMenuDescr* shown);
  TWindow* client_ = nullptr;
  bool shrinkToClient_ = false;
  std::unique_ptr<TMenuDescr> menuDescr_;
  HMENU handleMenu_ = nullptr;  // the bar shown, owned
  ResId accelName_;
  HACCEL accel_ = nullptr;
  int hot_ = -1;
};
