// The window system: window classes, the window tree, per-thread message queues, timers,
// focus, capture and activation.
//
// Windows belong to the thread that made them. Each thread that makes windows has a queue
// whose messages come out in this order: messages sent from other threads (served inside every
// GetMessage/PeekMessage and while the thread itself waits in SendMessage), posted messages
// (the kernel's thread queue, so kernel and window messages share one first-in-first-out
// order), input, the quit request, paint for windows with an invalid region, due timers. The
// thread's one descriptor that the kernel's wait manager polls is the kernel queue's handle.
//
// A window procedure never runs under the layer's lock; every function may be called from
// any thread unless it says otherwise (focus, capture and the active window are per thread,
// as the queue is). Destroyed windows' handles stop being valid at once (IsWindow).
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/window/win_types.h"

// ---- Classes ----
// Registers a class by name (case-insensitive); 0 when the name is taken or empty.
WORD RegisterClass(const WNDCLASS& windowClass);
bool UnregisterClass(const char* className, HINSTANCE instance);
bool GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS& windowClass);
int GetClassName(HWND window, char* buffer, int size);
std::string GetClassName(HWND window);
LONG_PTR GetClassLongPtr(HWND window, int index);
LONG_PTR SetClassLongPtr(HWND window, int index, LONG_PTR value);

// ---- Windows ----
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param);
inline HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menuOrId, instance, param);
}
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);
bool IsChild(HWND parent, HWND window);
HWND GetParent(HWND window);
HWND SetParent(HWND window, HWND parent);
HWND GetWindow(HWND window, UINT relation);
HWND GetDlgItem(HWND parent, int id);
HWND GetDesktopWindow();
HWND GetTopLevel(HWND window);
DWORD GetWindowThreadProcessId(HWND window, DWORD* process);
// Every child of `parent` (null: the top-level windows) in z-order, topmost first.
void EnumChildren(HWND parent, const std::function<bool(HWND)>& each);

LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);

bool SetWindowText(HWND window, const char* text);
int GetWindowText(HWND window, char* buffer, int size);
int GetWindowTextLength(HWND window);

bool ShowWindow(HWND window, int command);
bool IsWindowVisible(HWND window);
bool EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// The window's rectangle in screen coordinates, its client area (from 0, 0; the layer draws no
// frames of its own: a window's client area is the whole window).
bool GetWindowRect(HWND window, RECT& rect);
bool GetClientRect(HWND window, RECT& rect);
bool ClientToScreen(HWND window, POINT& point);
bool ScreenToClient(HWND window, POINT& point);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The deepest visible window at a screen point (null: none).
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

// The placement saved and restored between sessions: the show state and the normal rectangle
// (screen coordinates for top-level windows, the parent's client coordinates for children).
struct tagWINDOWPLACEMENT {
  UINT length = sizeof(tagWINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition, ptMaxPosition;
  RECT rcNormalPosition;
};
using WINDOWPLACEMENT = tagWINDOWPLACEMENT;
bool GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
// Moves the window to the normal rectangle and shows it by the show command.
bool SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);

// ---- Messages ----
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
bool GetMessage(MSG& message, HWND window, UINT first, UINT last);
bool PeekMessage(MSG& message, HWND window, UINT first, UINT last, UINT remove);
bool WaitMessage();
LRESULT DispatchMessage(const MSG& message);
bool TranslateMessage(const MSG& message);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// To every top-level window of the desktop (this program's and, through the back-end, other
// programs'): posted, never waited for. Answers 1.
long BroadcastSystemMessage(DWORD flags, DWORD* recipients, UINT message, WPARAM wParam, LPARAM lParam);
// Whether the calling thread has anything to take (sent, posted, input, quit, paint, due timer).
bool HasQueuedWork();
// Puts an input message in the queue of the window's thread (back-ends and the test driver).
void QueueInput(const MSG& message);

// ---- Painting ----
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
bool ValidateRect(HWND window, const RECT* rect);
bool UpdateWindow(HWND window);
bool GetUpdateRect(HWND window, RECT* rect, bool erase);
bool RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);

// ---- Timers ----
std::uintptr_t SetTimer(HWND window, std::uintptr_t id, UINT elapseMs, TIMERPROC proc);
bool KillTimer(HWND window, std::uintptr_t id);
// Milliseconds on the layer's clock (the real one, or the test driver's virtual one).
DWORD GetTickCountOfWindows();
// Replaces the clock (null: the real one); the test driver runs timers on virtual time.
void SetWindowClock(std::function<std::uint64_t()> clock);

// ---- Focus, activation, capture ----
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
bool SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
HWND SetCapture(HWND window);
bool ReleaseCapture();
HWND GetCapture();
bool LockWindowUpdate(HWND window);
bool GetCursorPos(POINT& point);
// The high bit is set while the key is down (by the input given to the layer so far).
short GetKeyState(int virtualKey);

// System metrics: the screen of the back-end and the classic sizes of frames, scroll bars and
// icons (the layer draws no frames of its own, so window sizes include none of them).
inline constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
                     SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CXICON = 11,
                     SM_CYICON = 12, SM_CXCURSOR = 13, SM_CYCURSOR = 14, SM_CYMENU = 15, SM_CXFRAME = 32,
                     SM_CYFRAME = 33, SM_CXDOUBLECLK = 36, SM_CYDOUBLECLK = 37, SM_CXEDGE = 45, SM_CYEDGE = 46,
                     SM_CXSMICON = 49, SM_CYSMICON = 50;
int GetSystemMetrics(int index);
HCURSOR SetCursor(HCURSOR cursor);
