// The class library's range controls: the sliders over the trackbar (`TSlider`, `THSlider`,
// `TVSlider`), the up-down arrows (`TUpDown`) and the progress gauge (`TGauge`). Each keeps its
// values while it has no window and hands them to the control when the window is set up.
#pragma once

#include <vector>

#include "platform/window/classlib/control.h"
#include "platform/window/common_controls.h"

class TSlider : public TControl {
 public:
  const char* GetClassName() override { return TRACKBAR_CLASS; }

  // The integer range; a range of one value counts as 1 wide.
  virtual void SetRange(int minValue, int maxValue, bool redraw = true);
  void GetRange(int& minValue, int& maxValue) const;
  // Clamped into the range.
  void SetPosition(int position, bool redraw = true);
  int GetPosition() const;
  // A tick every `ticGap` values (0: none); `snap` moves the thumb to the nearest tick when the
  // user lets it go. Drops the ticks set one by one.
  void SetRuler(int ticGap, bool snap = false);
  // The ticks set one by one.
  void SetTics(const std::vector<int>& tics);

 protected:
  TSlider(TWindow* parent, int id, int x, int y, int w, int h, DWORD orientation);
  TSlider(TWindow* parent, int resourceId);
  void SetupWindow() override;

  int Min = 0;
  int Max = 100;
  int Range = 100;
  int Pos = 0;
  int TicGap = 10;
  bool Snap = false;
  std::vector<int> Tics;

 private:
  LRESULT Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return GetHandle() ? ::SendMessage(GetHandle(), message, wParam, lParam) : 0;
  }
};

class THSlider : public TSlider {
 public:
  THSlider(TWindow* parent, int id, int x, int y, int w, int h) : TSlider(parent, id, x, y, w, h, TBS_HORZ) {}
  THSlider(TWindow* parent, int resourceId) : TSlider(parent, resourceId) {}
};

class TVSlider : public TSlider {
 public:
  TVSlider(TWindow* parent, int id, int x, int y, int w, int h) : TSlider(parent, id, x, y, w, h, TBS_VERT) {}
  TVSlider(TWindow* parent, int resourceId) : TSlider(parent, resourceId) {}
};

class TUpDown : public TControl {
 public:
  // Arrows beside `buddy` (which shows the position) or alone.
  TUpDown(TWindow* parent, int id, int x, int y, int w, int h, TWindow* buddy = nullptr);
  TUpDown(TWindow* parent, int resourceId, TWindow* buddy = nullptr);
  const char* GetClassName() override { return UPDOWN_CLASS; }

  // Bounds of 16 bits, the upper one in the low word of the control's range as the control has it.
  void SetRange(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  void SetPos(int position);
  int GetPos() const;
  void SetBuddy(HWND buddy);
  HWND GetBuddy() const;

 protected:
  void SetupWindow() override;

 private:
  TWindow* buddy_;
  int lower_ = 100;
  int upper_ = 0;
  int position_ = 0;
};

class TGauge : public TControl {
 public:
  TGauge(TWindow* parent, const char* title, int id, int x, int y, int w, int h, bool isHorizontal = true,
         int margin = 1);
  TGauge(TWindow* parent, int resourceId);
  const char* GetClassName() override { return PROGRESS_CLASS; }

  void SetRange(int minValue, int maxValue);
  void GetRange(int& minValue, int& maxValue) const;
  void SetValue(int value);
  int GetValue() const;
  void DeltaValue(int delta) { SetValue(GetValue() + delta); }
  void SetStep(int step);
  void StepIt();
  void SetColor(COLORREF color);

 protected:
  void SetupWindow() override;

 private:
  int min_ = 0;
  int max_ = 100;
  int value_ = 0;
  int step_ = 10;
  COLORREF color_ = 0xFFFFFFFF;
};
