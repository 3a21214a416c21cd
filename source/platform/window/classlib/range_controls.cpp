#include "platform/window/classlib/range_controls.h"

#include <algorithm>

// ---- sliders

TSlider::TSlider(TWindow* parent, int id, int x, int y, int w, int h, DWORD orientation)
    : TControl(parent, id, nullptr, x, y, w, h) {
  InitCommonControls();
  Attr.Style |= orientation | TBS_AUTOTICKS;
}

TSlider::TSlider(TWindow* parent, int resourceId) : TControl(parent, resourceId) { InitCommonControls(); }

void TSlider::SetupWindow() {
  TControl::SetupWindow();
  Ask(TBM_SETRANGEMIN, 0, Min);
  Ask(TBM_SETRANGEMAX, 0, Max);
  Ask(TBM_SETPOS, 1, Pos);
  SetRuler(TicGap, Snap);
  if (!Tics.empty()) SetTics(Tics);
}

void TSlider::SetRange(int minValue, int maxValue, bool redraw) {
  Min = minValue;
  Max = maxValue;
  Range = Max > Min ? Max - Min : 1;
  Pos = std::clamp(Pos, Min, std::max(Min, Max));
  Ask(TBM_SETRANGEMIN, 0, Min);
  Ask(TBM_SETRANGEMAX, redraw ? 1 : 0, Max);
}

void TSlider::GetRange(int& minValue, int& maxValue) const {
  minValue = GetHandle() ? static_cast<int>(Ask(TBM_GETRANGEMIN)) : Min;
  maxValue = GetHandle() ? static_cast<int>(Ask(TBM_GETRANGEMAX)) : Max;
}

void TSlider::SetPosition(int position, bool redraw) {
  Pos = std::clamp(position, Min, std::max(Min, Max));
  Ask(TBM_SETPOS, redraw ? 1 : 0, Pos);
}

int TSlider::GetPosition() const { return GetHandle() ? static_cast<int>(Ask(TBM_GETPOS)) : Pos; }

void TSlider::SetRuler(int ticGap, bool snap) {
  TicGap = std::max(0, ticGap);
  Snap = snap;
  Tics.clear();
  Ask(TBM_CLEARTICS, 1);
  Ask(TBM_SETTICFREQ, static_cast<WPARAM>(TicGap));
}

void TSlider::SetTics(const std::vector<int>& tics) {
  Tics = tics;
  Ask(TBM_CLEARTICS, 0);
  for (int tic : Tics) Ask(TBM_SETTIC, 0, tic);
  if (GetHandle()) ::InvalidateRect(GetHandle(), nullptr, true);
}

// ---- up-down

TUpDown::TUpDown(TWindow* parent, int id, int x, int y, int w, int h, TWindow* buddy)
    : TControl(parent, id, nullptr, x, y, w, h), buddy_(buddy) {
  InitCommonControls();
  Attr.Style = WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
}

TUpDown::TUpDown(TWindow* parent, int resourceId, TWindow* buddy) : TControl(parent, resourceId), buddy_(buddy) {
  InitCommonControls();
}

void TUpDown::SetupWindow() {
  TControl::SetupWindow();
  if (buddy_ && buddy_->GetHandle()) ::SendMessage(GetHandle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy_->GetHandle()), 0);
  ::SendMessage(GetHandle(), UDM_SETRANGE, 0, MAKELPARAM(upper_, lower_));
  ::SendMessage(GetHandle(), UDM_SETPOS, 0, MAKELPARAM(position_, 0));
}

void TUpDown::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  if (GetHandle()) ::SendMessage(GetHandle(), UDM_SETRANGE, 0, MAKELPARAM(upper, lower));
}

void TUpDown::GetRange(int& lower, int& upper) const {
  if (!GetHandle()) {
    lower = lower_;
    upper = upper_;
    return;
  }
  const auto range = static_cast<std::uintptr_t>(::SendMessage(GetHandle(), UDM_GETRANGE, 0, 0));
  lower = static_cast<std::int16_t>(HIWORD(range));
  upper = static_cast<std::int16_t>(LOWORD(range));
}

void TUpDown::SetPos(int position) {
  position_ = position;
  if (GetHandle()) ::SendMessage(GetHandle(), UDM_SETPOS, 0, MAKELPARAM(position, 0));
}

int TUpDown::GetPos() const {
  if (!GetHandle()) return position_;
  return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(::SendMessage(GetHandle(), UDM_GETPOS, 0, 0))));
}

void TUpDown::SetBuddy(HWND buddy) {
  if (GetHandle()) ::SendMessage(GetHandle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
}

HWND TUpDown::GetBuddy() const {
  return GetHandle() ? reinterpret_cast<HWND>(::SendMessage(GetHandle(), UDM_GETBUDDY, 0, 0)) : nullptr;
}

// ---- gauge

TGauge::TGauge(TWindow* parent, const char* title, int id, int x, int y, int w, int h, bool isHorizontal, int)
    : TControl(parent, id, title, x, y, w, h) {
  InitCommonControls();
  Attr.Style = WS_CHILD | WS_VISIBLE | (isHorizontal ? 0 : PBS_VERTICAL);
}

TGauge::TGauge(TWindow* parent, int resourceId) : TControl(parent, resourceId) { InitCommonControls(); }

void TGauge::SetupWindow() {
  TControl::SetupWindow();
  ::SendMessage(GetHandle(), PBM_SETRANGE32, static_cast<WPARAM>(min_), max_);
  ::SendMessage(GetHandle(), PBM_SETSTEP, static_cast<WPARAM>(step_), 0);
  ::SendMessage(GetHandle(), PBM_SETPOS, static_cast<WPARAM>(value_), 0);
  if (color_ != 0xFFFFFFFF) ::SendMessage(GetHandle(), PBM_SETBARCOLOR, 0, static_cast<LPARAM>(color_));
}

void TGauge::SetRange(int minValue, int maxValue) {
  min_ = minValue;
  max_ = maxValue;
  value_ = std::clamp(value_, min_, std::max(min_, max_));
  if (GetHandle()) ::SendMessage(GetHandle(), PBM_SETRANGE32, static_cast<WPARAM>(minValue), maxValue);
}

void TGauge::GetRange(int& minValue, int& maxValue) const {
  minValue = min_;
  maxValue = max_;
}

void TGauge::SetValue(int value) {
  value_ = std::clamp(value, min_, std::max(min_, max_));
  if (GetHandle()) ::SendMessage(GetHandle(), PBM_SETPOS, static_cast<WPARAM>(value_), 0);
}

int TGauge::GetValue() const {
  return GetHandle() ? static_cast<int>(::SendMessage(GetHandle(), PBM_GETPOS, 0, 0)) : value_;
}

void TGauge::SetStep(int step) {
  step_ = step;
  if (GetHandle()) ::SendMessage(GetHandle(), PBM_SETSTEP, static_cast<WPARAM>(step), 0);
}

void TGauge::StepIt() {
  if (GetHandle()) {
    ::SendMessage(GetHandle(), PBM_STEPIT, 0, 0);
    value_ = GetValue();
  } else {
    SetValue(value_ + step_);
  }
}

void TGauge::SetColor(COLORREF color) {
  color_ = color;
  if (GetHandle()) ::SendMessage(GetHandle(), PBM_SETBARCOLOR, 0, static_cast<LPARAM>(color));
}
