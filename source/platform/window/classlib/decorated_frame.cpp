#include "platform/window/classlib/decorated_frame.h"

#include <algorithm>

#include "platform/window/gdi.h"

namespace {

constexpr int kGadgetPad = 4;

HFONT GadgetFontOf(const TGadgetWindow* window) {
  HFONT font = window ? window->GetFont() : nullptr;
  return font ? font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int AverageCharWidth(HDC dc) {
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  return std::max<int>(metrics.tmAveCharWidth, 1);
}

}  // namespace

// ---- Gadgets ----

TGadget::TGadget(int id, TBorderStyle borderStyle) : Id(id), BorderStyle(borderStyle) {}

TGadget::~TGadget() = default;

int TGadget::GetDesiredWidth(HDC) const { return 2 * kGadgetPad; }

void TGadget::Paint(HDC dc) {
  RECT box = Bounds;
  switch (BorderStyle) {
    case Raised: DrawEdge(dc, &box, BDR_RAISEDINNER, BF_RECT); break;
    case Recessed: DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT); break;
    case Embossed: DrawEdge(dc, &box, EDGE_ETCHED, BF_RECT); break;
    case Plain: FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case None: break;
  }
}

void TGadget::Invalidate() {
  if (Window && Window->GetHandle()) Window->InvalidateRect(Bounds, true);
}

TTextGadget::TTextGadget(int id, TBorderStyle borderStyle, TAlign align, unsigned numChars, const char* text)
    : TGadget(id, borderStyle), align_(align), numChars_(numChars), text_(text ? text : "") {}

void TTextGadget::SetText(const char* text) {
  const std::string now = text ? text : "";
  if (now == text_) return;
  text_ = now;
  Invalidate();
}

int TTextGadget::GetDesiredWidth(HDC dc) const {
  return static_cast<int>(numChars_) * AverageCharWidth(dc) + 2 * kGadgetPad;
}

void TTextGadget::Paint(HDC dc) {
  TGadget::Paint(dc);
  RECT inside{Bounds.left + kGadgetPad, Bounds.top + 1, Bounds.right - kGadgetPad, Bounds.bottom - 1};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS |
                      (align_ == Center ? DT_CENTER : align_ == Right ? DT_RIGHT : DT_LEFT);
  DrawText(dc, text_.c_str(), static_cast<int>(text_.size()), &inside, format);
}

TButtonGadget::TButtonGadget(int id, const char* text) : TGadget(id, Raised), text_(text ? text : "") {}

void TButtonGadget::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Invalidate();
}

int TButtonGadget::GetDesiredWidth(HDC dc) const {
  SIZE size{};
  GetTextExtentPoint32(dc, text_.c_str(), static_cast<int>(text_.size()), &size);
  return size.cx + 4 * kGadgetPad;
}

void TButtonGadget::Paint(HDC dc) {
  RECT face = Bounds;
  FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &face, EDGE_RAISED, BF_RECT);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(enabled_ ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  DrawText(dc, text_.c_str(), static_cast<int>(text_.size()), &face, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void TButtonGadget::Clicked() {
  if (!enabled_ || !Window) return;
  TWindow* target = Window->GetParentO();
  HWND to = target ? target->GetHandle() : nullptr;
  if (to) ::PostMessage(to, WM_COMMAND, static_cast<WPARAM>(Id), 0);
}

// ---- TGadgetWindow ----

TGadgetWindow::TGadgetWindow(TWindow* parent, TTileDirection direction) : TWindow(parent), direction_(direction) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
}

TGadgetWindow::~TGadgetWindow() {
  for (TGadget* gadget : gadgets_) delete gadget;
}

void TGadgetWindow::Insert(TGadget& gadget) {
  gadget.Window = this;
  gadgets_.push_back(&gadget);
  LayoutSession();
}

TGadget* TGadgetWindow::Remove(TGadget& gadget) {
  auto it = std::find(gadgets_.begin(), gadgets_.end(), &gadget);
  if (it == gadgets_.end()) return nullptr;
  gadgets_.erase(it);
  gadget.Window = nullptr;
  if (pressed_ == &gadget) pressed_ = nullptr;
  LayoutSession();
  return &gadget;
}

TGadget* TGadgetWindow::GadgetWithId(int id) const {
  for (TGadget* gadget : gadgets_)
    if (gadget->Id == id) return gadget;
  return nullptr;
}

int TGadgetWindow::GetDesiredHeight() const {
  HDC dc = GetDC(nullptr);
  SelectObject(dc, GadgetFontOf(this));
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  ReleaseDC(nullptr, dc);
  return metrics.tmHeight + 10;
}

void TGadgetWindow::LayoutSession() {
  if (!GetHandle()) return;
  const TRect area = GetClientRect();
  HDC dc = GetDC(GetHandle());
  SelectObject(dc, GadgetFontOf(this));
  std::vector<int> widths;
  int fixed = 0, stretchy = 0;
  for (TGadget* gadget : gadgets_) {
    widths.push_back(direction_ == Horizontal ? gadget->GetDesiredWidth(dc) : GetDesiredHeight());
    fixed += widths.back();
    if (gadget->WideAsPossible) ++stretchy;
  }
  ReleaseDC(GetHandle(), dc);
  const int length = direction_ == Horizontal ? area.Width() - 4 : area.Height() - 4;
  const int spare = std::max(0, length - fixed);
  int at = 2;
  for (std::size_t i = 0; i < gadgets_.size(); ++i) {
    int size = widths[i];
    if (gadgets_[i]->WideAsPossible) size += spare / std::max(stretchy, 1);
    gadgets_[i]->Bounds = direction_ == Horizontal ? TRect(at, 2, at + size, area.Height() - 2)
                                                   : TRect(2, at, area.Width() - 2, at + size);
    at += size;
  }
  Invalidate();
}

void TGadgetWindow::SetupWindow() {
  TWindow::SetupWindow();
  LayoutSession();
}

void TGadgetWindow::Paint(TDC& dc, bool, TRect&) {
  RECT all = GetClientRect();
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  SelectObject(dc, GadgetFontOf(this));
  for (TGadget* gadget : gadgets_) gadget->Paint(dc);
}

LRESULT TGadgetWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SIZE: {
      const LRESULT result = TWindow::WindowProc(msg, wParam, lParam);
      LayoutSession();
      return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      const TPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      TGadget* hit = nullptr;
      for (TGadget* gadget : gadgets_)
        if (gadget->Bounds.Contains(at)) hit = gadget;
      if (msg == WM_LBUTTONDOWN) {
        pressed_ = hit;
      } else {
        if (hit && hit == pressed_) hit->Clicked();
        pressed_ = nullptr;
      }
      return 0;
    }
    default: return TWindow::WindowProc(msg, wParam, lParam);
  }
}

TStatusBar::TStatusBar(TWindow* parent) : TGadgetWindow(parent, Horizontal), message_(new TTextGadget(0, TGadget::Recessed)) {
  message_->WideAsPossible = true;
  Insert(*message_);
}

void TStatusBar::SetText(const char* text) { message_->SetText(text); }

std::string TStatusBar::GetText() const { return message_->GetText(); }

// ---- TDecoratedFrame ----

TDecoratedFrame::TDecoratedFrame(TWindow* parent, const char* title, TWindow* clientWnd, bool) {
  Init(parent, title);
  InitFrame(clientWnd, false);
}

void TDecoratedFrame::Insert(TWindow& decoration, TLocation location) {
  decoration.Init(this, nullptr);
  decorations_.push_back(Decoration{&decoration, location});
  if (GetHandle()) {
    if (!decoration.GetHandle()) decoration.Create();
    Layout();
  }
}

void TDecoratedFrame::RemoveDecoration(TWindow& decoration) {
  std::erase_if(decorations_, [&](const Decoration& d) { return d.window == &decoration; });
  if (GetHandle()) Layout();
}

int TDecoratedFrame::Thickness(const Decoration& decoration, bool vertical) {
  if (auto* gadgets = dynamic_cast<TGadgetWindow*>(decoration.window)) return gadgets->GetDesiredHeight();
  const TWindowAttr& attr = decoration.window->Attr;
  return vertical ? attr.W : attr.H;
}

TRect TDecoratedFrame::GetClientArea() const {
  TRect area = TFrameWindow::GetClientArea();
  for (const Decoration& d : decorations_) {
    if (!d.window->GetHandle() || !d.window->IsWindowVisible()) continue;
    const int size = Thickness(d, d.location == Left || d.location == Right);
    switch (d.location) {
      case Top: area.top = std::min(area.bottom, area.top + size); break;
      case Bottom: area.bottom = std::max(area.top, area.bottom - size); break;
      case Left: area.left = std::min(area.right, area.left + size); break;
      case Right: area.right = std::max(area.left, area.right - size); break;
    }
  }
  return area;
}

void TDecoratedFrame::Layout() {
  if (!GetHandle()) return;
  // Decorations in insertion order, each taking its strip off the edge of what is left.
  TRect area = TFrameWindow::GetClientArea();
  for (const Decoration& d : decorations_) {
    if (!d.window->GetHandle() || !d.window->IsWindowVisible()) continue;
    const int size = Thickness(d, d.location == Left || d.location == Right);
    TRect strip = area;
    switch (d.location) {
      case Top:
        strip.bottom = std::min(area.bottom, area.top + size);
        area.top = strip.bottom;
        break;
      case Bottom:
        strip.top = std::max(area.top, area.bottom - size);
        area.bottom = strip.top;
        break;
      case Left:
        strip.right = std::min(area.right, area.left + size);
        area.left = strip.right;
        break;
      case Right:
        strip.left = std::max(area.left, area.right - size);
        area.right = strip.left;
        break;
    }
    d.window->MoveWindow(strip, true);
  }
  if (TWindow* client = GetClientWindow(); client && client->GetHandle()) client->MoveWindow(area, true);
}

void TDecoratedFrame::SetupWindow() {
  TFrameWindow::SetupWindow();
  for (const Decoration& d : decorations_)
    if (!d.window->GetHandle()) d.window->Create();
  Layout();
}
