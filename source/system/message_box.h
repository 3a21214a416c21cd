// MsgBox: the process-wide message box, and Beep.
//
// `MsgBox` shows a box through the calling thread's message loop (its implementation draws it:
// the application's, or the headless one, which logs) and answers the button pressed (1 OK,
// 2 Cancel, 6 Yes, 7 No; style bits as the platform's: 0x30 exclamation, 0x2010 error icon,
// task-modal). While message boxes are diverted, the default until a display turns them on
// with `SetMessageBoxesDiverted(false)`, it logs the caption, ": " and the text instead and
// answers Cancel. Fatal reports go the same way (the reporter of the check service).
// `Beep` sounds nothing here (the arguments are unused, as they always were).
#pragma once

#include "standard/lstring.h"

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

int MsgBox(unsigned int owner, const LString& text, const LString& caption, unsigned int style);

void SetMessageBoxesDiverted(bool diverted);
bool MessageBoxesDiverted();

void Beep(unsigned int frequency, unsigned int duration);
