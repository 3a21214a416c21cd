#include "platform/window/message_box_dialog.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/controls.h"

namespace {

constexpr WORD kBoxButtonClass = 0x80, kBoxStaticClass = 0x82;

}  // namespace

// ---- The message box ----

DialogTemplate MessageBoxTemplate(const char* text, const char* caption, UINT style) {
  DialogTemplate dialog;
  dialog.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  dialog.caption = caption ? caption : "Error";
  dialog.pointSize = 8;
  dialog.typeface = "MS Sans Serif";
  const std::string body = text ? text : "";
  int lines = 1, longest = 0, run = 0;
  for (char c : body) {
    if (c == '\n') {
      ++lines;
      run = 0;
    } else {
      longest = std::max(longest, ++run);
    }
  }
  std::vector<std::pair<int, const char*>> buttons;
  switch (style & 0xF) {
    case MB_OKCANCEL: buttons = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}; break;
    case MB_ABORTRETRYIGNORE: buttons = {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}; break;
    case MB_YESNOCANCEL: buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}; break;
    case MB_YESNO: buttons = {{IDYES, "&Yes"}, {IDNO, "&No"}}; break;
    case MB_RETRYCANCEL: buttons = {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}; break;
    default: buttons = {{IDOK, "OK"}}; break;
  }
  const int buttonRow = static_cast<int>(buttons.size()) * 54;
  const int width = std::clamp(longest * 4 + 20, buttonRow + 12, 320);
  const int textHeight = std::min(lines, 20) * 9;
  dialog.cx = static_cast<std::int16_t>(width);
  dialog.cy = static_cast<std::int16_t>(textHeight + 40);
  dialog.items.push_back(MakeDialogItem(kBoxStaticClass, static_cast<DWORD>(-1), body.c_str(), SS_LEFT | SS_NOPREFIX, 10, 10,
                                    width - 20, textHeight));
  const std::size_t defaultIndex = std::min<std::size_t>((style >> 8) & 0xF, buttons.size() - 1);
  int x = (width - buttonRow) / 2 + 2;
  for (std::size_t i = 0; i < buttons.size(); ++i, x += 54) {
    const DWORD kind = (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP | (i == 0 ? WS_GROUP : 0);
    dialog.items.push_back(MakeDialogItem(kBoxButtonClass, static_cast<DWORD>(buttons[i].first), buttons[i].second, kind, x,
                                      textHeight + 20, 50, 14));
  }
  return dialog;
}

LONG_PTR MessageBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // The default button takes the focus.
    const LRESULT answer = SendMessage(dialog, DM_GETDEFID, 0, 0);
    const int id = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
    if (HWND button = GetDlgItem(dialog, id)) SetDialogFocus(dialog, button);
    return 0;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == 0) {
    int id = LOWORD(wParam);
    if (id == IDCANCEL && !GetDlgItem(dialog, IDCANCEL)) {
      // Esc without a Cancel button: No when there is one, else the only button (OK).
      if (GetDlgItem(dialog, IDNO))
        id = IDNO;
      else if (!GetDlgItem(dialog, IDOK))
        return 1;
      else
        id = IDOK;
    }
    if (GetDlgItem(dialog, id)) EndDialog(dialog, id);
    return 1;
  }
  return 0;
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  const std::vector<std::uint8_t> bytes = WriteDialogTemplate(MessageBoxTemplate(text, caption, style));
  return static_cast<int>(DialogBoxIndirectParam(nullptr, bytes.data(), owner, MessageBoxProcedure, 0));
}
