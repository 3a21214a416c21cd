// The dialog manager: dialogs made from templates (the controls placed in dialog units of the
// template's font), the dialog class's default processing, and keyboard navigation between a
// dialog's controls (IsDialogMessage): Tab and Shift+Tab over WS_TABSTOP controls, arrows within
// a WS_GROUP group, mnemonics, Enter as the default push button (IDOK unless set) and Esc as
// IDCANCEL. Each control tells what keys it keeps by its WM_GETDLGCODE answer.
#pragma once

#include <cstddef>

#include "platform/window/dialog_template.h"
#include "platform/window/window_system.h"
#include "system/message_box.h"

using DLGPROC = LONG_PTR (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr UINT WM_NEXTDLGCTL = 0x0028, WM_SYSCHAR = 0x0106, WM_INITDIALOG = 0x0110,
                      WM_CTLCOLORMSGBOX = 0x0132, WM_CTLCOLOREDIT = 0x0133, WM_CTLCOLORLISTBOX = 0x0134,
                      WM_CTLCOLORBTN = 0x0135, WM_CTLCOLORDLG = 0x0136, WM_CTLCOLORSCROLLBAR = 0x0137,
                      WM_CTLCOLORSTATIC = 0x0138, DM_GETDEFID = 0x0400, DM_SETDEFID = 0x0401;
inline constexpr LRESULT DC_HASDEFID = 0x534B;
// IDOK, IDCANCEL, IDYES and IDNO come with the message box.
inline constexpr int IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDHELP = 9;
// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001, DLGC_WANTTAB = 0x0002, DLGC_WANTALLKEYS = 0x0004,
                         DLGC_HASSETSEL = 0x0008, DLGC_DEFPUSHBUTTON = 0x0010, DLGC_UNDEFPUSHBUTTON = 0x0020,
                         DLGC_RADIOBUTTON = 0x0040, DLGC_WANTCHARS = 0x0080, DLGC_STATIC = 0x0100,
                         DLGC_BUTTON = 0x2000;
// The class of dialogs made from templates without a class of their own.
inline constexpr const char* kDialogClassName = "#32770";

// A modeless dialog from a template in memory that the program built itself (its counts are
// trusted). Null when the dialog or one of its controls could not be made.
HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc, LPARAM param);
// The same from a template read from outside: throws Xmsg when it is malformed.
HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, std::size_t size, HWND parent,
                               DLGPROC proc, LPARAM param);
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialog, HWND parent, DLGPROC proc,
                              LPARAM param);
// A modal dialog: the owner is disabled and the dialog runs its own loop until EndDialog;
// answers EndDialog's result (-1 when the dialog could not be made).
LONG_PTR DialogBoxIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc, LPARAM param);
bool EndDialog(HWND dialog, LONG_PTR result);
// Whether EndDialog was called for the dialog, and with what.
bool DialogEnded(HWND dialog, LONG_PTR* result = nullptr);

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Handles the message when it is keyboard navigation of the dialog (or input to one of its
// controls, passed on); false when the message is not the dialog's.
bool IsDialogMessage(HWND dialog, MSG& message);
// IsDialogMessage for the dialog that holds the message's window, if any; the loops of the
// window layer call it before dispatching input.
bool TranslateDialogMessage(MSG& message);

HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous);
// Moves the focus to a control as the dialog manager does: the default push button follows the
// focus, and an edit's whole text is selected.
void SetDialogFocus(HWND dialog, HWND control);
// Dialog units to pixels by the dialog's font: x * base x / 4, y * base y / 8.
bool MapDialogRect(HWND dialog, RECT& rect);

int GetDlgCtrlID(HWND control);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
bool SetDlgItemText(HWND dialog, int id, const char* text);
int GetDlgItemText(HWND dialog, int id, char* buffer, int size);
