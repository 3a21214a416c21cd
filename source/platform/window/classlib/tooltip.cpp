#include "platform/window/classlib/tooltip.h"

TToolInfo::TToolInfo(HWND owner, HWND tool, const char* text) : text_(text ? text : "") {
  uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  hwnd = owner;
  uId = reinterpret_cast<std::uintptr_t>(tool);
  lpszText = text_.data();
}

TToolInfo::TToolInfo(HWND owner, const RECT& area, UINT id, const char* text) : text_(text ? text : "") {
  uFlags = TTF_SUBCLASS;
  hwnd = owner;
  uId = id;
  rect = area;
  lpszText = text_.data();
}

TToolInfo::TToolInfo(const TToolInfo& other) : TOOLINFO(other), text_(other.text_) { lpszText = text_.data(); }

TToolInfo& TToolInfo::operator=(const TToolInfo& other) {
  static_cast<TOOLINFO&>(*this) = other;
  text_ = other.text_;
  lpszText = text_.data();
  return *this;
}

TTooltip::TTooltip(TWindow* parent, bool alwaysTip) : TControl(parent, 0, nullptr, 0, 0, 0, 0) {
  InitCommonControls();
  Attr.Style = WS_POPUP | TTS_NOPREFIX | (alwaysTip ? TTS_ALWAYSTIP : 0);
}

bool TTooltip::AddTool(const TToolInfo& info) {
  return GetHandle() && ::SendMessage(GetHandle(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(static_cast<const TOOLINFO*>(&info))) != 0;
}

void TTooltip::DeleteTool(const TToolInfo& info) {
  if (GetHandle()) ::SendMessage(GetHandle(), TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(static_cast<const TOOLINFO*>(&info)));
}

void TTooltip::UpdateTipText(const TToolInfo& info) {
  if (GetHandle())
    ::SendMessage(GetHandle(), TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(static_cast<const TOOLINFO*>(&info)));
}

int TTooltip::GetToolCount() const {
  return GetHandle() ? static_cast<int>(::SendMessage(GetHandle(), TTM_GETTOOLCOUNT, 0, 0)) : 0;
}

void TTooltip::Activate(bool activate) {
  if (GetHandle()) ::SendMessage(GetHandle(), TTM_ACTIVATE, activate ? 1 : 0, 0);
}

void TTooltip::RelayEvent(const MSG& message) {
  if (GetHandle()) ::SendMessage(GetHandle(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}

void TTooltip::SetDelayTime(WPARAM which, int milliseconds) {
  if (GetHandle()) ::SendMessage(GetHandle(), TTM_SETDELAYTIME, which, MAKELPARAM(milliseconds, 0));
}
