// The message box of the window layer, a dialog from a template built in memory.
#pragma once

#include "platform/window/dialog.h"

// The message box: text, an icon-less face and the buttons the style asks for (MB_OK,
// MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO, MB_RETRYCANCEL; MB_DEFBUTTON2/3);
// answers the id of the button pressed (Esc: Cancel, or No when there is no Cancel).
inline constexpr UINT MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
                      MB_RETRYCANCEL = 0x5, MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30,
                      MB_ICONINFORMATION = 0x40, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200;
DialogTemplate MessageBoxTemplate(const char* text, const char* caption, UINT style);
LONG_PTR MessageBoxProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int MessageBox(HWND owner, const char* text, const char* caption, UINT style);
