#include "platform/window/classlib/frame_window.h"

void TMenuItemEnabler::Enable(bool enable) {
  TCommandEnabler::Enable(enable);
  ::EnableMenuItem(menu_, static_cast<UINT>(position_), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
}

void TMenuItemEnabler::SetCheck(int state) {
  TCommandEnabler::SetCheck(state);
  ::CheckMenuItem(menu_, static_cast<UINT>(position_), MF_BYPOSITION | (state == Checked ? MF_CHECKED : MF_UNCHECKED));
}

void TMenuItemEnabler::SetText(const char* text) {
  TCommandEnabler::SetText(text);
  const UINT state = ::GetMenuState(menu_, static_cast<UINT>(position_), MF_BYPOSITION);
  ::ModifyMenu(menu_, static_cast<UINT>(position_), MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_CHECKED)), Id,
               text);
}

TFrameWindow::TFrameWindow() { Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN; }

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* clientWnd, bool shrinkToClient) : TFrameWindow() {
  Init(parent, title);
  InitFrame(clientWnd, shrinkToClient);
}

void TFrameWindow::InitFrame(TWindow* clientWnd, bool shrinkToClient) {
  shrinkToClient_ = shrinkToClient;
  if (clientWnd) SetClientWindow(clientWnd);
}

TFrameWindow::~TFrameWindow() {
  if (GetHandle()) {
    SetWindowAccelerators(GetHandle(), nullptr);
    ::SetMenu(GetHandle(), nullptr);
  }
  if (handleMenu_) ::DestroyMenu(handleMenu_);
  if (accel_) ::DestroyAcceleratorTable(accel_);
}

TWindow* TFrameWindow::SetClientWindow(TWindow* clientWnd) {
  TWindow* former = client_;
  client_ = clientWnd;
  if (client_) {
    client_->Init(this, nullptr);
    client_->Attr.Style = (client_->Attr.Style & ~WS_POPUP) | WS_CHILD | WS_VISIBLE;
    if (GetHandle() && !client_->GetHandle()) client_->Create();
  }
  if (GetHandle()) Layout();
  return former;
}

void TFrameWindow::ShowMenu(const TMenuDescr* shown) {
  HMENU bar = nullptr;
  if (shown && shown->IsOK()) {
    TMenu copy(*shown, NoAutoDelete);
    bar = copy.GetHandle();
  }
  if (GetHandle()) ::SetMenu(GetHandle(), bar);
  if (handleMenu_) ::DestroyMenu(handleMenu_);
  handleMenu_ = bar;
  hot_ = -1;
  if (GetHandle()) {
    Layout();
    Invalidate();
  }
}

void TFrameWindow::SetMenuDescr(const TMenuDescr& menuDescr) {
  menuDescr_ = std::make_unique<TMenuDescr>(menuDescr);
  ShowMenu(menuDescr_.get());
}

bool TFrameWindow::MergeMenu(const TMenuDescr& childMenuDescr) {
  if (!menuDescr_) return false;
  TMenuDescr merged(*menuDescr_);
  if (!merged.Merge(childMenuDescr)) return false;
  ShowMenu(&merged);
  return true;
}

bool TFrameWindow::RestoreMenu() {
  if (!menuDescr_) return false;
  ShowMenu(menuDescr_.get());
  return true;
}

bool TFrameWindow::AssignMenu(const ResId& menuResId) {
  TMenuDescr loaded(menuResId);
  if (!loaded.IsOK()) return false;
  SetMenuDescr(loaded);
  return true;
}

void TFrameWindow::SetAcceleratorTable(const ResId& name) {
  accelName_ = name;
  if (accel_) ::DestroyAcceleratorTable(accel_);
  accel_ = name.IsNULL() ? nullptr : ::LoadAccelerators(nullptr, name);
  if (GetHandle()) SetWindowAccelerators(GetHandle(), accel_);
}

int TFrameWindow::GetMenuBarHeight() const {
  if (!handleMenu_ || !GetHandle() || (Attr.Style & WS_CHILD)) return 0;
  return MenuBarHeight(handleMenu_, TWindow::GetClientRect().Width());
}

TRect TFrameWindow::GetClientArea() const {
  TRect area = TWindow::GetClientRect();
  area.top = std::min(area.bottom, area.top + GetMenuBarHeight());
  return area;
}

void TFrameWindow::Layout() {
  if (!GetHandle() || !client_ || !client_->GetHandle()) return;
  client_->MoveWindow(GetClientArea(), true);
}

void TFrameWindow::SetupWindow() {
  TWindow::SetupWindow();
  if (client_ && !client_->GetHandle()) client_->Create();
  if (handleMenu_) ::SetMenu(GetHandle(), handleMenu_);
  if (accel_) SetWindowAccelerators(GetHandle(), accel_);
  if (shrinkToClient_ && client_ && client_->GetHandle()) {
    const TRect wanted = client_->GetWindowRect();
    const TRect now = GetWindowRect();
    ::MoveWindow(GetHandle(), now.left, now.top, wanted.Width(), wanted.Height() + GetMenuBarHeight(), true);
  }
  Layout();
}

void TFrameWindow::CleanupWindow() {
  SetWindowAccelerators(GetHandle(), nullptr);
  ::SetMenu(GetHandle(), nullptr);
  ::GetSystemMenu(GetHandle(), true);
  TWindow::CleanupWindow();
}

bool TFrameWindow::HasCommand(TWindow* window, UINT id) {
  TEventInfo info(WM_COMMAND, id);
  return window && window->Find(info);
}

LRESULT TFrameWindow::EvCommand(UINT id, HWND, UINT) {
  // The focus window and its parents up to the frame, then the client, then the frame.
  for (HWND at = ::GetFocus(); at && at != GetHandle() && ::IsChild(GetHandle(), at); at = ::GetParent(at)) {
    TWindow* window = TWindow::FromHandle(at);
    TEventInfo info(WM_COMMAND, id);
    if (window && window->Find(info)) return window->Dispatch(info, id, 0);
  }
  if (client_) {
    TEventInfo info(WM_COMMAND, id);
    if (client_->Find(info)) return client_->Dispatch(info, id, 0);
  }
  return TWindow::WindowProc(WM_COMMAND, id, 0);
}

void TFrameWindow::EvCommandEnable(TCommandEnabler& enabler) {
  bool handlerSeen = false;
  auto offer = [&](TWindow* window) {
    if (!window || enabler.GetHandled()) return;
    TEventInfo info(kCommandEnable, enabler.Id);
    if (window->Find(info)) window->Dispatch(info, 0, reinterpret_cast<LPARAM>(&enabler));
    handlerSeen = handlerSeen || HasCommand(window, enabler.Id);
  };
  for (HWND at = ::GetFocus(); at && at != GetHandle() && ::IsChild(GetHandle(), at); at = ::GetParent(at))
    offer(TWindow::FromHandle(at));
  offer(client_);
  offer(this);
  // A command nobody enabled is available exactly when some window handles it.
  if (!enabler.GetHandled()) enabler.Enable(handlerSeen);
}

void TFrameWindow::EvInitMenuPopup(HMENU popup, UINT, bool isSysMenu) {
  if (isSysMenu) return;
  const int count = ::GetMenuItemCount(popup);
  for (int i = 0; i < count; ++i) {
    const UINT id = ::GetMenuItemID(popup, i);
    if (id == kMenuFailed || id == 0) continue;  // pop-ups and separators
    TMenuItemEnabler enabler(popup, id, GetHandle(), i);
    EvCommandEnable(enabler);
  }
}

void TFrameWindow::OpenMenuBarItem(int position) {
  if (!handleMenu_ || !GetHandle()) return;
  if (position < 0) position = 0;
  const TRect area(0, 0, TWindow::GetClientRect().Width(), GetMenuBarHeight());
  const RECT item = MenuBarItemRect(handleMenu_, area, position);
  HMENU popup = ::GetSubMenu(handleMenu_, position);
  if (!popup) {
    const UINT id = ::GetMenuItemID(handleMenu_, position);
    const UINT state = ::GetMenuState(handleMenu_, static_cast<UINT>(position), MF_BYPOSITION);
    if (id != kMenuFailed && !(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))) PostMessage(WM_COMMAND, id, 0);
    return;
  }
  POINT below{item.left, item.bottom};
  ::ClientToScreen(GetHandle(), below);
  hot_ = position;
  Invalidate();
  OpenPopupMenu(popup, 0, below.x, below.y, GetHandle());
}

LRESULT TFrameWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // Commands of menus and accelerators (no control) go along the command chain.
      if (lParam == 0) return EvCommand(LOWORD(wParam), nullptr, HIWORD(wParam));
      break;
    case WM_INITMENUPOPUP:
      EvInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam) != 0);
      return 0;
    case WM_SIZE: {
      const LRESULT result = TWindow::WindowProc(msg, wParam, lParam);
      Layout();
      return result;
    }
    case WM_LBUTTONDOWN: {
      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (handleMenu_ && at.y < GetMenuBarHeight()) {
        const TRect area(0, 0, TWindow::GetClientRect().Width(), GetMenuBarHeight());
        const int item = MenuBarItemAt(handleMenu_, area, at);
        if (item >= 0) OpenMenuBarItem(item);
        return 0;
      }
      break;
    }
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU) {
        if (lParam == ' ') {
          const TRect window = GetWindowRect();
          OpenPopupMenu(::GetSystemMenu(GetHandle(), false), 0, window.left, window.top, GetHandle(), true);
        } else if (handleMenu_) {
          OpenMenuBarItem(lParam ? MenuMnemonicItem(handleMenu_, static_cast<char>(lParam)) : 0);
        }
        return 0;
      }
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        PostMessage(WM_CLOSE);
        return 0;
      }
      break;
    default: break;
  }
  if (msg == WM_COMMAND || msg == WM_SYSCOMMAND) {
    // A pick leaves the bar.
    if (hot_ >= 0) {
      hot_ = -1;
      Invalidate();
    }
  }
  return TWindow::WindowProc(msg, wParam, lParam);
}

void TFrameWindow::Paint(TDC& dc, bool, TRect&) {
  if (hot_ >= 0 && !IsMenuOpen()) hot_ = -1;
  const int height = GetMenuBarHeight();
  if (height > 0) PaintMenuBar(dc, handleMenu_, RECT{0, 0, TWindow::GetClientRect().Width(), height}, hot_);
}
