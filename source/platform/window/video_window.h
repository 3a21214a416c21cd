// The video window ("MCIWndClass") as a stand-in: no video or sound is played on this system.
// The window answers the published video-window messages as a window without a playable device
// does: it remembers the owner, the styles, the volume and the clip name, reports an open as
// failed (MCIERR_DEVICE_NOT_INSTALLED, with the error notification to the owner when the styles
// ask for it), has no length and is never playing. It shows "Video is not available".
#pragma once

#include "platform/window/win_types.h"

// Creation styles.
inline constexpr DWORD MCIWNDF_NOAUTOSIZEWINDOW = 0x0001, MCIWNDF_NOPLAYBAR = 0x0002, MCIWNDF_NOMENU = 0x0008,
                       MCIWNDF_NOTIFYANSI = 0x0080, MCIWNDF_NOTIFYMODE = 0x0100, MCIWNDF_NOTIFYPOS = 0x0200,
                       MCIWNDF_NOTIFYSIZE = 0x0400, MCIWNDF_NOTIFYMEDIA = 0x0880, MCIWNDF_NOTIFYERROR = 0x1000,
                       MCIWNDF_NOERRORDLG = 0x4000, MCIWNDF_NOOPEN = 0x8000;

// Messages (WM_USER based) and the device commands the window takes as messages.
inline constexpr UINT MCIWNDM_GETPOSITION = 0x0400 + 102, MCIWNDM_GETSTART = 0x0400 + 103,
                      MCIWNDM_GETLENGTH = 0x0400 + 104, MCIWNDM_GETEND = 0x0400 + 105,
                      MCIWNDM_GETMODE = 0x0400 + 106, MCIWNDM_SETVOLUME = 0x0400 + 110,
                      MCIWNDM_GETVOLUME = 0x0400 + 111, MCIWNDM_GETFILENAME = 0x0400 + 124,
                      MCIWNDM_GETERROR = 0x0400 + 128, MCIWNDM_CHANGESTYLES = 0x0400 + 135,
                      MCIWNDM_GETSTYLES = 0x0400 + 136, MCIWNDM_SETOWNER = 0x0400 + 152,
                      MCIWNDM_OPEN = 0x0400 + 153, MCIWNDM_NOTIFYMODE = 0x0400 + 200,
                      MCIWNDM_NOTIFYPOS = 0x0400 + 201, MCIWNDM_NOTIFYSIZE = 0x0400 + 202,
                      MCIWNDM_NOTIFYMEDIA = 0x0400 + 203, MCIWNDM_NOTIFYERROR = 0x0400 + 205;
inline constexpr UINT MCI_OPEN = 0x0803, MCI_CLOSE = 0x0804, MCI_PLAY = 0x0806, MCI_SEEK = 0x0807,
                      MCI_STOP = 0x0808;
inline constexpr LRESULT MCIERR_DEVICE_NOT_INSTALLED = 256 + 50;
inline constexpr LRESULT MCI_MODE_NOT_READY = 512 + 12;

inline constexpr const char* MCIWND_WINDOW_CLASS = "MCIWndClass";

// Registers the video window class (once); true when it is registered.
bool MCIWndRegisterClass();
// Creates a video window (a child when `parent` is given, else a pop-up) with the styles; a
// non-empty `file` is opened at once (which fails, see above).
HWND MCIWndCreate(HWND parent, HINSTANCE instance, DWORD style, const char* file);
