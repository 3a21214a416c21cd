#include "platform/window/classlib/mdi.h"

#include <algorithm>
#include <cmath>

#include "platform/window/gdi.h"

namespace {

constexpr int kMDIBorder = 2;
constexpr int kMostListedChildren = 9;

}  // namespace

// ---- TMDIClient ----

DEFINE_RESPONSE_TABLE1(TMDIClient, TWindow)
  EV_COMMAND(CM_CASCADECHILDREN, CmCascadeChildren),
  EV_COMMAND(CM_TILECHILDREN, CmTileChildren),
  EV_COMMAND(CM_TILECHILDRENHORIZ, CmTileChildrenHoriz),
  EV_COMMAND(CM_ARRANGEICONS, CmArrangeIcons),
  EV_COMMAND(CM_CLOSECHILDREN, CmCloseChildren),
  EV_COMMAND_ENABLE(CM_CASCADECHILDREN, CmChildActionEnable),
  EV_COMMAND_ENABLE(CM_TILECHILDREN, CmChildActionEnable),
  EV_COMMAND_ENABLE(CM_TILECHILDRENHORIZ, CmChildActionEnable),
  EV_COMMAND_ENABLE(CM_ARRANGEICONS, CmChildActionEnable),
  EV_COMMAND_ENABLE(CM_CLOSECHILDREN, CmChildActionEnable),
END_RESPONSE_TABLE;

TMDIClient::TMDIClient() : TWindow(nullptr) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  Attr.W = Attr.H = 0;
}

TMDIClient::~TMDIClient() {
  for (TMDIChild* child : children_) child->mdiClient_ = nullptr;
}

TFrameWindow* TMDIClient::Frame() const { return dynamic_cast<TFrameWindow*>(GetParentO()); }

void TMDIClient::Added(TMDIChild& child) {
  const TRect area = GetClientRect();
  const TRect now = child.GetWindowRect();
  if (now.Width() <= 0 || now.Height() <= 0) {
    // A child without a size of its own takes the next cascade place.
    const int step = TMDIChild::CaptionHeight() + kMDIBorder;
    const int offset = (nextCascade_++ % 8) * step;
    child.MoveWindow(TRect(offset, offset, offset + area.Width() * 2 / 3, offset + area.Height() * 2 / 3), true);
  }
  ActivateChild(child);
}

void TMDIClient::Gone(TMDIChild& child) {
  const bool wasActive = GetActiveMDIChild() == &child;
  std::erase(children_, &child);
  child.mdiClient_ = nullptr;
  if (!wasActive) {
    UpdateWindowMenu();
    return;
  }
  if (TMDIChild* next = GetActiveMDIChild(); next && next->GetHandle()) {
    // The most recently active of the others takes the place (maximised when the gone one was).
    ::SendMessage(next->GetHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child.GetHandle()),
                  reinterpret_cast<LPARAM>(next->GetHandle()));
    if (child.maximized_) MaximizeChild(*next);
    ActivateChild(*next);
  } else {
    maximized_ = false;
    if (TFrameWindow* frame = Frame()) frame->RestoreMenu();
    UpdateWindowMenu();
  }
}

void TMDIClient::ActivateChild(TMDIChild& child) {
  if (!child.GetHandle()) return;
  TMDIChild* previous = GetActiveMDIChild();
  const bool changed = previous != &child;
  std::erase(children_, &child);
  children_.insert(children_.begin(), &child);
  SetWindowPos(child.GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (changed && previous && previous->GetHandle() && previous->maximized_) {
    // A maximised child hands the maximised state on to the one activated.
    previous->maximized_ = false;
    previous->MoveWindow(previous->normal_, true);
    MaximizeChild(child);
  }
  if (changed) {
    const WPARAM lost = reinterpret_cast<WPARAM>(previous ? previous->GetHandle() : nullptr);
    const LPARAM gained = reinterpret_cast<LPARAM>(child.GetHandle());
    if (previous && previous->GetHandle()) ::SendMessage(previous->GetHandle(), WM_MDIACTIVATE, lost, gained);
    ::SendMessage(child.GetHandle(), WM_MDIACTIVATE, lost, gained);
  }
  HWND focus = ::GetFocus();
  if (!focus || (focus != child.GetHandle() && !::IsChild(child.GetHandle(), focus))) {
    TWindow* inner = child.GetClientWindow();
    ::SetFocus(inner && inner->GetHandle() ? inner->GetHandle() : child.GetHandle());
  }
  UpdateWindowMenu();
}

void TMDIClient::MaximizeChild(TMDIChild& child) {
  if (!child.GetHandle()) return;
  if (!child.maximized_) {
    RECT normal = child.GetWindowRect();
    ::MapWindowPoints(nullptr, GetHandle(), reinterpret_cast<POINT*>(&normal), 2);
    child.normal_ = normal;
  }
  child.maximized_ = true;
  maximized_ = true;
  child.MoveWindow(GetClientRect(), true);
  if (GetActiveMDIChild() != &child) ActivateChild(child);
}

void TMDIClient::RestoreChild(TMDIChild& child) {
  if (!child.maximized_) return;
  child.maximized_ = false;
  maximized_ = false;
  child.MoveWindow(child.normal_, true);
}

void TMDIClient::CascadeChildren() {
  if (TMDIChild* active = GetActiveMDIChild()) RestoreChild(*active);
  const TRect area = GetClientRect();
  const int count = static_cast<int>(children_.size());
  const int step = TMDIChild::CaptionHeight() + kMDIBorder;
  const int width = std::max(area.Width() - step * (count - 1), area.Width() / 2);
  const int height = std::max(area.Height() - step * (count - 1), area.Height() / 2);
  // The least recently active at the back; the active one last, on top.
  int place = 0;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it, ++place) {
    const int offset = place * step;
    (*it)->MoveWindow(TRect(offset, offset, offset + width, offset + height), true);
    SetWindowPos((*it)->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void TMDIClient::TileChildren(int tile) {
  if (TMDIChild* active = GetActiveMDIChild()) RestoreChild(*active);
  const int count = static_cast<int>(children_.size());
  if (count == 0) return;
  const TRect area = GetClientRect();
  // Vertical tiling puts the children side by side in columns, horizontal one above another in
  // rows; with more children than fit in a line, lines of equal share (the last ones longer).
  const int lines = std::max(1, static_cast<int>(std::floor(std::sqrt(static_cast<double>(count)))));
  const int across = tile == MDITILE_HORIZONTAL ? lines : (count < 4 ? count : lines);
  const int lineCount = tile == MDITILE_HORIZONTAL ? (count < 4 ? count : lines) : across;
  int index = 0;
  for (int line = 0; line < lineCount; ++line) {
    const int inLine = count / lineCount + (line >= lineCount - count % lineCount ? 1 : 0);
    for (int k = 0; k < inLine && index < count; ++k, ++index) {
      TRect cell;
      if (tile == MDITILE_HORIZONTAL) {
        // Lines are rows; each row split into columns.
        const int top = area.Height() * line / lineCount, bottom = area.Height() * (line + 1) / lineCount;
        cell = TRect(area.Width() * k / inLine, top, area.Width() * (k + 1) / inLine, bottom);
      } else {
        const int left = area.Width() * line / lineCount, right = area.Width() * (line + 1) / lineCount;
        cell = TRect(left, area.Height() * k / inLine, right, area.Height() * (k + 1) / inLine);
      }
      children_[static_cast<std::size_t>(index)]->MoveWindow(cell, true);
    }
  }
}

bool TMDIClient::CloseChildren() {
  for (TMDIChild* child : children_)
    if (!child->CanClose()) return false;
  for (TMDIChild* child : std::vector<TMDIChild*>(children_)) child->Destroy();
  return true;
}

void TMDIClient::UpdateWindowMenu() {
  TFrameWindow* frame = Frame();
  HMENU bar = frame ? frame->GetMenu() : nullptr;
  if (!bar) return;
  HMENU windowMenu = nullptr;
  for (int i = 0; i < ::GetMenuItemCount(bar) && !windowMenu; ++i) {
    HMENU popup = ::GetSubMenu(bar, i);
    if (!popup) continue;
    for (UINT command : {CM_CASCADECHILDREN, CM_TILECHILDREN, CM_TILECHILDRENHORIZ})
      for (int k = 0; k < ::GetMenuItemCount(popup); ++k)
        if (::GetMenuItemID(popup, k) == command) windowMenu = popup;
  }
  if (!windowMenu) return;
  // Takes out the former list and the separator before it.
  int first = -1;
  for (int k = ::GetMenuItemCount(windowMenu) - 1; k >= 0; --k) {
    const UINT id = ::GetMenuItemID(windowMenu, k);
    if (id >= kFirstMDIChildId && id < kFirstMDIChildId + kMostListedChildren) {
      ::DeleteMenu(windowMenu, static_cast<UINT>(k), MF_BYPOSITION);
      first = k;
    }
  }
  if (first > 0 && (::GetMenuState(windowMenu, static_cast<UINT>(first - 1), MF_BYPOSITION) & MF_SEPARATOR))
    ::DeleteMenu(windowMenu, static_cast<UINT>(first - 1), MF_BYPOSITION);
  if (children_.empty()) return;
  ::AppendMenu(windowMenu, MF_SEPARATOR, 0, nullptr);
  // Listed in the order they were made (window order among the client's children).
  std::vector<TMDIChild*> listed;
  for (TWindow* window : Children())
    if (auto* child = dynamic_cast<TMDIChild*>(window); child && child->GetHandle() && child->mdiClient_ == this)
      listed.push_back(child);
  for (std::size_t i = 0; i < listed.size() && i < static_cast<std::size_t>(kMostListedChildren); ++i) {
    const std::string text = "&" + std::to_string(i + 1) + " " + listed[i]->GetWindowText();
    const UINT flags = MF_STRING | (listed[i] == GetActiveMDIChild() ? MF_CHECKED : 0);
    ::AppendMenu(windowMenu, flags, kFirstMDIChildId + i, text.c_str());
  }
}

bool TMDIClient::HandleWindowMenuCommand(UINT id) {
  if (id < kFirstMDIChildId || id >= kFirstMDIChildId + kMostListedChildren) return false;
  std::size_t wanted = id - kFirstMDIChildId, seen = 0;
  for (TWindow* window : Children())
    if (auto* child = dynamic_cast<TMDIChild*>(window); child && child->GetHandle() && child->mdiClient_ == this) {
      if (seen++ == wanted) {
        ActivateChild(*child);
        return true;
      }
    }
  return false;
}

LRESULT TMDIClient::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  auto childOf = [&](WPARAM handle) -> TMDIChild* {
    auto* child = dynamic_cast<TMDIChild*>(TWindow::FromHandle(reinterpret_cast<HWND>(handle)));
    return child && child->mdiClient_ == this ? child : nullptr;
  };
  switch (msg) {
    case WM_MDIACTIVATE:
      if (TMDIChild* child = childOf(wParam)) ActivateChild(*child);
      return 0;
    case WM_MDIGETACTIVE: {
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = maximized_;
      TMDIChild* active = GetActiveMDIChild();
      return reinterpret_cast<LRESULT>(active ? active->GetHandle() : nullptr);
    }
    case WM_MDIMAXIMIZE:
      if (TMDIChild* child = childOf(wParam)) MaximizeChild(*child);
      return 0;
    case WM_MDIRESTORE:
      if (TMDIChild* child = childOf(wParam)) RestoreChild(*child);
      return 0;
    case WM_MDINEXT:
      if (children_.size() > 1) ActivateChild(lParam ? *children_.front() : *children_.back());
      if (!lParam && children_.size() > 1) {
        // Next: the former active child goes to the back of the order.
        TMDIChild* former = children_[1];
        std::erase(children_, former);
        children_.push_back(former);
      }
      return 0;
    case WM_MDITILE: TileChildren(static_cast<int>(wParam)); return 1;
    case WM_MDICASCADE: CascadeChildren(); return 1;
    case WM_MDIICONARRANGE: ArrangeIcons(); return 0;
    case WM_MDIDESTROY:
      if (TMDIChild* child = childOf(wParam)) child->Destroy();
      return 0;
    case WM_SIZE: {
      const LRESULT result = TWindow::WindowProc(msg, wParam, lParam);
      if (TMDIChild* active = GetActiveMDIChild(); active && active->maximized_) active->MoveWindow(GetClientRect(), true);
      return result;
    }
    case WM_ERASEBKGND: {
      RECT all = GetClientRect();
      FillRect(reinterpret_cast<HDC>(wParam), &all, GetSysColorBrush(COLOR_BTNSHADOW));
      return 1;
    }
    default: return TWindow::WindowProc(msg, wParam, lParam);
  }
}

// ---- TMDIChild ----

TMDIChild::TMDIChild(TMDIClient& parent, const char* title, TWindow* clientWnd, bool shrinkToClient) {
  Init(&parent, title);
  InitFrame(clientWnd, shrinkToClient);
  InitChild(parent);
}

void TMDIChild::InitChild(TMDIClient& parent) {
  mdiClient_ = &parent;
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  Attr.ExStyle |= WS_EX_MDICHILD;
}

TMDIChild::~TMDIChild() {
  if (mdiClient_) mdiClient_->Gone(*this);
}

int TMDIChild::CaptionHeight() { return GetSystemMetrics(SM_CYCAPTION); }

void TMDIChild::SetChildMenuDescr(const TMenuDescr& menuDescr) {
  childMenu_ = std::make_unique<TMenuDescr>(menuDescr);
  if (IsActive())
    if (auto* frame = dynamic_cast<TFrameWindow*>(mdiClient_->GetParentO())) frame->MergeMenu(*childMenu_);
}

TRect TMDIChild::GetClientArea() const {
  TRect area = TWindow::GetClientRect();
  area.Inflate(-kMDIBorder, -kMDIBorder);
  area.top = std::min(area.bottom, area.top + CaptionHeight());
  return area;
}

TRect TMDIChild::CloseBox() const {
  const TRect area = TWindow::GetClientRect();
  const int size = CaptionHeight() - 4;
  return TRect(area.right - kMDIBorder - size - 2, kMDIBorder + 2, area.right - kMDIBorder - 2, kMDIBorder + 2 + size);
}

void TMDIChild::SetupWindow() {
  TFrameWindow::SetupWindow();
  if (mdiClient_) mdiClient_->Added(*this);
}

void TMDIChild::CleanupWindow() {
  if (mdiClient_) mdiClient_->Gone(*this);
  TFrameWindow::CleanupWindow();
}

void TMDIChild::EvMDIActivate(HWND activated, HWND) {
  InvalidateRect(TRect(0, 0, TWindow::GetClientRect().Width(), CaptionHeight() + kMDIBorder), true);
  if (activated != GetHandle() || !mdiClient_) return;
  auto* frame = dynamic_cast<TFrameWindow*>(mdiClient_->GetParentO());
  if (!frame) return;
  if (childMenu_)
    frame->MergeMenu(*childMenu_);
  else
    frame->RestoreMenu();
}

LRESULT TMDIChild::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MDIACTIVATE:
      EvMDIActivate(reinterpret_cast<HWND>(lParam), reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_LBUTTONDOWN: {
      if (mdiClient_ && !IsActive()) mdiClient_->ActivateChild(*this);
      const TPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (CloseBox().Contains(at)) {
        PostMessage(WM_CLOSE);
        return 0;
      }
      break;
    }
    case WM_LBUTTONDBLCLK: {
      const TPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      if (mdiClient_ && at.y < kMDIBorder + CaptionHeight()) {
        if (maximized_)
          mdiClient_->RestoreChild(*this);
        else
          mdiClient_->MaximizeChild(*this);
        return 0;
      }
      break;
    }
    case WM_SYSCOMMAND:
      if (mdiClient_ && (wParam & 0xFFF0) == SC_MAXIMIZE) {
        mdiClient_->MaximizeChild(*this);
        return 0;
      }
      if (mdiClient_ && (wParam & 0xFFF0) == SC_RESTORE) {
        mdiClient_->RestoreChild(*this);
        return 0;
      }
      break;
    default: break;
  }
  return TFrameWindow::WindowProc(msg, wParam, lParam);
}

void TMDIChild::Paint(TDC& dc, bool, TRect&) {
  TRect whole = TWindow::GetClientRect();
  RECT frame = whole;
  DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
  RECT caption{kMDIBorder, kMDIBorder, whole.right - kMDIBorder, kMDIBorder + CaptionHeight()};
  const bool active = IsActive();
  FillRect(dc, &caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_BTNSHADOW));
  SelectObject(dc, reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_BTNFACE));
  RECT title{caption.left + 4, caption.top, caption.right - CaptionHeight(), caption.bottom};
  const std::string text = GetWindowText();
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &title, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  RECT box = CloseBox();
  FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &box, EDGE_RAISED, BF_RECT);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  HPEN old = SelectObject(dc, pen);
  MoveToEx(dc, box.left + 4, box.top + 3, nullptr);
  LineTo(dc, box.right - 4, box.bottom - 3);
  MoveToEx(dc, box.right - 5, box.top + 3, nullptr);
  LineTo(dc, box.left + 3, box.bottom - 3);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// ---- TDecoratedMDIFrame ----

TDecoratedMDIFrame::TDecoratedMDIFrame(const char* title, const ResId& menuResId, TMDIClient& clientWnd, bool) {
  Init(nullptr, title);
  InitFrame(&clientWnd, false);
  if (!menuResId.IsNULL()) AssignMenu(menuResId);
}

LRESULT TDecoratedMDIFrame::EvCommand(UINT id, HWND control, UINT notifyCode) {
  if (TMDIClient* client = GetClientWindow(); client && client->HandleWindowMenuCommand(id)) return 0;
  return TDecoratedFrame::EvCommand(id, control, notifyCode);
}
