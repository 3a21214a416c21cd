#include "platform/window/classlib/control.h"

#include <algorithm>

TControl::TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h) : TWindow(parent, title) {
  RegisterStandardControls();
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
  Attr.Id = id;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
}

TControl::TControl(TWindow* parent, int resourceId) : TWindow(parent) {
  RegisterStandardControls();
  Attr.Id = resourceId;
  SetFlag(wfFromResource);
  ClearFlag(wfAutoCreate);
}

TButton::TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault)
    : TControl(parent, id, text, x, y, w, h) {
  Attr.Style |= isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

TCheckBox::TCheckBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TButton(parent, id, text, x, y, w, h) {
  Attr.Style |= BS_AUTOCHECKBOX;
}

UINT TCheckBox::GetCheck() const {
  return GetHandle() ? static_cast<UINT>(::SendMessage(GetHandle(), BM_GETCHECK, 0, 0)) : check_;
}

void TCheckBox::SetCheck(UINT check) {
  check_ = check;
  if (GetHandle()) SendMessage(BM_SETCHECK, check);
}

void TCheckBox::SetupWindow() {
  TButton::SetupWindow();
  // A check set before the window existed; a control from a template keeps the template's.
  if (!IsFlagSet(wfFromResource)) SendMessage(BM_SETCHECK, check_);
}

TRadioButton::TRadioButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TCheckBox(parent, id, text, x, y, w, h) {
  Attr.Style = (Attr.Style & ~BS_TYPEMASK) | BS_AUTORADIOBUTTON;
}

TGroupBox::TGroupBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {
  Attr.Style = (Attr.Style & ~WS_TABSTOP) | BS_GROUPBOX;
}

TStatic::TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h)
    : TControl(parent, id, text, x, y, w, h) {
  Attr.Style &= ~WS_TABSTOP;
}

TEdit::TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, UINT textLimit)
    : TStatic(parent, id, text, x, y, w, h), textLimit_(textLimit) {
  Attr.Style |= WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
}

TEdit::TEdit(TWindow* parent, int resourceId, UINT textLimit) : TStatic(parent, resourceId), textLimit_(textLimit) {}

void TEdit::SetupWindow() {
  TStatic::SetupWindow();
  if (textLimit_) SendMessage(EM_LIMITTEXT, textLimit_ - 1);
}

void TEdit::GetSelection(UINT& start, UINT& end) const {
  DWORD from = 0, to = 0;
  if (GetHandle())
    ::SendMessage(GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  start = from;
  end = to;
}

void TEdit::LimitText(UINT length) {
  textLimit_ = length + 1;
  if (GetHandle()) SendMessage(EM_LIMITTEXT, length);
}

TListBox::TListBox(TWindow* parent, int id, int x, int y, int w, int h) : TControl(parent, id, nullptr, x, y, w, h) {
  Attr.Style |= LBS_NOTIFY | WS_VSCROLL | WS_BORDER;
}

std::string TListBox::GetString(int index) const {
  const int length = Ask(LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (length < 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  Ask(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::vector<int> TListBox::GetSelIndexes() const {
  const int count = GetSelCount();
  if (count <= 0) return {};
  std::vector<int> indexes(static_cast<std::size_t>(count));
  const int written = Ask(LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(indexes.data()));
  indexes.resize(static_cast<std::size_t>(std::max(0, written)));
  return indexes;
}

TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int h, DWORD style)
    : TControl(parent, id, nullptr, x, y, w, h) {
  Attr.Style |= style;
}

std::string TComboBox::GetString(int index) const {
  const int length = Ask(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (length < 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  Ask(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// ---- scroll bar

TScrollBar::TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHScrollBar)
    : TControl(parent, id, nullptr, x, y, w, h) {
  Attr.Style = (Attr.Style & ~WS_TABSTOP) | (isHScrollBar ? SBS_HORZ : SBS_VERT);
}

DEFINE_RESPONSE_TABLE1(TScrollBar, TControl)
EV_MESSAGE(WM_HSCROLL, EvScroll),
EV_MESSAGE(WM_VSCROLL, EvScroll),
END_RESPONSE_TABLE;

void TScrollBar::SetupWindow() {
  TControl::SetupWindow();
  ::SendMessage(GetHandle(), SBM_SETRANGE, static_cast<WPARAM>(min_), max_);
  ::SendMessage(GetHandle(), SBM_SETPOS, static_cast<WPARAM>(position_), 1);
}

void TScrollBar::SetRange(int minValue, int maxValue) {
  min_ = minValue;
  max_ = std::max(minValue, maxValue);
  position_ = std::clamp(position_, min_, max_);
  if (GetHandle()) ::SendMessage(GetHandle(), SBM_SETRANGEREDRAW, static_cast<WPARAM>(min_), max_);
}

void TScrollBar::GetRange(int& minValue, int& maxValue) const {
  minValue = min_;
  maxValue = max_;
}

int TScrollBar::GetPosition() const {
  return GetHandle() ? static_cast<int>(::SendMessage(GetHandle(), SBM_GETPOS, 0, 0)) : position_;
}

void TScrollBar::SetPosition(int position) {
  position_ = std::clamp(position, min_, max_);
  if (GetHandle()) ::SendMessage(GetHandle(), SBM_SETPOS, static_cast<WPARAM>(position_), 1);
  position_ = GetPosition();
}

int TScrollBar::DeltaPos(int delta) {
  const int before = GetPosition();
  SetPosition(before + delta);
  return GetPosition() - before;
}

void TScrollBar::HandleScroll(WORD code, int thumbPosition) {
  switch (code) {
    case SB_LINEUP: DeltaPos(-LineMagnitude); break;
    case SB_LINEDOWN: DeltaPos(LineMagnitude); break;
    case SB_PAGEUP: DeltaPos(-PageMagnitude); break;
    case SB_PAGEDOWN: DeltaPos(PageMagnitude); break;
    case SB_TOP: SetPosition(min_); break;
    case SB_BOTTOM: SetPosition(max_); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetPosition(thumbPosition); break;
    default: break;
  }
}

LRESULT TScrollBar::EvScroll(WPARAM wParam, LPARAM) {
  HandleScroll(LOWORD(wParam), static_cast<std::int16_t>(HIWORD(wParam)));
  return 0;
}
