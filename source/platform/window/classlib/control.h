// The class library's controls: `TControl` over the standard control classes, made by the
// object (position and size in Attr) or taken over from a dialog's template by id; each keeps
// the window's own processing as its default.
#pragma once

#include <string>
#include <vector>

#include "platform/window/classlib/window.h"
#include "platform/window/controls.h"

class TControl : public TWindow {
 public:
  // A control the object makes: a visible child tab stop at the position given.
  TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h);
  // A control of the parent dialog's template, taken over by id when the dialog is set up.
  TControl(TWindow* parent, int resourceId);

  int GetId() const { return Attr.Id; }
};

class TButton : public TControl {
 public:
  TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault = false);
  TButton(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}
  const char* GetClassName() override { return "button"; }
  void Click() { SendMessage(BM_CLICK); }
};

class TCheckBox : public TButton {
 public:
  TCheckBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
  TCheckBox(TWindow* parent, int resourceId) : TButton(parent, resourceId) {}
  // BF_UNCHECKED, BF_CHECKED or BF_GRAYED; kept while the control has no window.
  UINT GetCheck() const;
  void SetCheck(UINT check);
  void Check() { SetCheck(BF_CHECKED); }
  void Uncheck() { SetCheck(BF_UNCHECKED); }
  void Toggle() { SetCheck(GetCheck() == BF_CHECKED ? BF_UNCHECKED : BF_CHECKED); }

  static constexpr UINT BF_UNCHECKED = 0, BF_CHECKED = 1, BF_GRAYED = 2;

 protected:
  void SetupWindow() override;

 private:
  UINT check_ = BF_UNCHECKED;
};

class TRadioButton : public TCheckBox {
 public:
  TRadioButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
  TRadioButton(TWindow* parent, int resourceId) : TCheckBox(parent, resourceId) {}
};

class TGroupBox : public TControl {
 public:
  TGroupBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
  TGroupBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}
  const char* GetClassName() override { return "button"; }
};

class TStatic : public TControl {
 public:
  TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
  TStatic(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}
  const char* GetClassName() override { return "static"; }
  std::string GetText() const { return GetWindowText(); }
  void SetText(const char* text) { SetCaption(text); }
};

class TEdit : public TStatic {
 public:
  // `textLimit` counts the terminating 0 as the display code's callers do (0: no limit).
  TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, UINT textLimit = 0);
  TEdit(TWindow* parent, int resourceId, UINT textLimit = 0);
  const char* GetClassName() override { return "edit"; }
  void GetSelection(UINT& start, UINT& end) const;
  void SetSelection(UINT start, UINT end) { SendMessage(EM_SETSEL, start, static_cast<LPARAM>(end)); }
  void LimitText(UINT length);
  void SetReadOnly(bool readOnly) { SendMessage(EM_SETREADONLY, readOnly ? 1 : 0); }
  bool IsModified() const { return GetHandle() && ::SendMessage(GetHandle(), EM_GETMODIFY, 0, 0) != 0; }
  void ClearModify() { SendMessage(EM_SETMODIFY, 0); }

 protected:
  void SetupWindow() override;

 private:
  UINT textLimit_ = 0;
};

class TListBox : public TControl {
 public:
  TListBox(TWindow* parent, int id, int x, int y, int w, int h);
  TListBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}
  const char* GetClassName() override { return "listbox"; }
  // Index of the added string (its sorted place with LBS_SORT); negative on failure.
  int AddString(const char* text) { return Ask(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
  int InsertString(const char* text, int index) {
    return Ask(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  }
  int DeleteString(int index) { return Ask(LB_DELETESTRING, static_cast<WPARAM>(index)); }
  void ClearList() { Ask(LB_RESETCONTENT); }
  int GetCount() const { return Ask(LB_GETCOUNT); }
  std::string GetString(int index) const;
  int GetSelIndex() const { return Ask(LB_GETCURSEL); }
  int SetSelIndex(int index) { return Ask(LB_SETCURSEL, static_cast<WPARAM>(index)); }
  int SetSelString(const char* prefix, int searchIndex = -1) {
    return Ask(LB_SELECTSTRING, static_cast<WPARAM>(searchIndex), reinterpret_cast<LPARAM>(prefix));
  }
  int FindString(const char* prefix, int searchIndex = -1) const {
    return Ask(LB_FINDSTRING, static_cast<WPARAM>(searchIndex), reinterpret_cast<LPARAM>(prefix));
  }
  int GetSelCount() const { return Ask(LB_GETSELCOUNT); }
  std::vector<int> GetSelIndexes() const;
  int SetSel(int index, bool select) { return Ask(LB_SETSEL, select ? 1 : 0, index); }
  LPARAM GetItemData(int index) const {
    return GetHandle() ? ::SendMessage(GetHandle(), LB_GETITEMDATA, static_cast<WPARAM>(index), 0) : LB_ERR;
  }
  int SetItemData(int index, LPARAM data) { return Ask(LB_SETITEMDATA, static_cast<WPARAM>(index), data); }

 private:
  int Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return GetHandle() ? static_cast<int>(::SendMessage(GetHandle(), message, wParam, lParam)) : static_cast<int>(LB_ERR);
  }
};

class TComboBox : public TControl {
 public:
  // A drop-down list unless `style` says otherwise (CBS_DROPDOWN, CBS_SIMPLE).
  TComboBox(TWindow* parent, int id, int x, int y, int w, int h, DWORD style = CBS_DROPDOWNLIST);
  TComboBox(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}
  const char* GetClassName() override { return "combobox"; }
  int AddString(const char* text) { return Ask(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
  int DeleteString(int index) { return Ask(CB_DELETESTRING, static_cast<WPARAM>(index)); }
  void ClearList() { Ask(CB_RESETCONTENT); }
  int GetCount() const { return Ask(CB_GETCOUNT); }
  std::string GetString(int index) const;
  int GetSelIndex() const { return Ask(CB_GETCURSEL); }
  int SetSelIndex(int index) { return Ask(CB_SETCURSEL, static_cast<WPARAM>(index)); }
  int SetSelString(const char* prefix, int searchIndex = -1) {
    return Ask(CB_SELECTSTRING, static_cast<WPARAM>(searchIndex), reinterpret_cast<LPARAM>(prefix));
  }
  int FindString(const char* prefix, int searchIndex = -1) const {
    return Ask(CB_FINDSTRING, static_cast<WPARAM>(searchIndex), reinterpret_cast<LPARAM>(prefix));
  }
  LPARAM GetItemData(int index) const {
    return GetHandle() ? ::SendMessage(GetHandle(), CB_GETITEMDATA, static_cast<WPARAM>(index), 0) : CB_ERR;
  }
  int SetItemData(int index, LPARAM data) { return Ask(CB_SETITEMDATA, static_cast<WPARAM>(index), data); }

 private:
  int Ask(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return GetHandle() ? static_cast<int>(::SendMessage(GetHandle(), message, wParam, lParam)) : static_cast<int>(CB_ERR);
  }
};

// A scroll bar that moves its own thumb: the parent hands it its scroll requests (a window
// passes scroll messages from a child scroll bar on to the bar's object when its own table has
// no entry for them), and the bar moves by a line, a page, to an end or to the thumb.
class TScrollBar : public TControl {
 public:
  TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHScrollBar);
  TScrollBar(TWindow* parent, int resourceId) : TControl(parent, resourceId) {}
  const char* GetClassName() override { return "scrollbar"; }

  void SetRange(int minValue, int maxValue);
  void GetRange(int& minValue, int& maxValue) const;
  int GetPosition() const;
  void SetPosition(int position);
  // Moves by `delta` within the range; answers the distance moved.
  int DeltaPos(int delta);
  // Handles one scroll request (an SB_ code, with the thumb position for the thumb codes).
  void HandleScroll(WORD code, int thumbPosition);

  int LineMagnitude = 1;
  int PageMagnitude = 10;

  DECLARE_RESPONSE_TABLE(TScrollBar);
  LRESULT EvScroll(WPARAM wParam, LPARAM lParam);

 protected:
  void SetupWindow() override;

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};
