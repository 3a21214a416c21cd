// Menus and accelerator tables: menus kept by the layer as lists of items (commands, pop-ups,
// separators) addressed by command id or by position, menu bars attached to top-level windows,
// the window's system menu, menus and accelerator tables read from their resource layouts, and
// TranslateAccelerator, which turns a key matching a table entry into WM_COMMAND.
//
// Menus may be used from any thread; a menu is destroyed with DestroyMenu (a pop-up inserted in
// another menu goes with it).
#pragma once

#include <cstddef>
#include <string>

#include "platform/window/win_types.h"
#include "standard/res_id.h"

struct HDC__;
using HDC = HDC__*;
struct HACCEL__;
using HACCEL = HACCEL__*;

// Item flags. MF_BYCOMMAND (0) and MF_BYPOSITION choose how an item is named.
inline constexpr UINT MF_STRING = 0x0000, MF_ENABLED = 0x0000, MF_UNCHECKED = 0x0000, MF_BYCOMMAND = 0x0000,
                      MF_GRAYED = 0x0001, MF_DISABLED = 0x0002, MF_BITMAP = 0x0004, MF_CHECKED = 0x0008,
                      MF_POPUP = 0x0010, MF_MENUBARBREAK = 0x0020, MF_MENUBREAK = 0x0040,
                      MF_HILITE = 0x0080, MF_OWNERDRAW = 0x0100, MF_BYPOSITION = 0x0400,
                      MF_SEPARATOR = 0x0800, MF_DEFAULT = 0x1000, MF_RIGHTJUSTIFY = 0x4000;
// The last item of a level in a menu resource.
inline constexpr UINT MF_END = 0x0080;
inline constexpr UINT kMenuFailed = 0xFFFFFFFFu;

// System menu commands.
inline constexpr UINT SC_SIZE = 0xF000, SC_MOVE = 0xF010, SC_MINIMIZE = 0xF020, SC_MAXIMIZE = 0xF030,
                      SC_NEXTWINDOW = 0xF040, SC_CLOSE = 0xF060, SC_KEYMENU = 0xF100, SC_RESTORE = 0xF120;
inline constexpr UINT WM_SYSCOMMAND = 0x0112, WM_INITMENU = 0x0116, WM_INITMENUPOPUP = 0x0117,
                      WM_MENUSELECT = 0x011F, WM_ENTERMENULOOP = 0x0211, WM_EXITMENULOOP = 0x0212;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and its pop-ups; false for a handle that is no menu.
bool DestroyMenu(HMENU menu);
bool IsMenu(HMENU menu);

// `item` is a command id (for MF_POPUP, the pop-up's handle as a number); the pop-up becomes
// part of the menu. Text is 8-bit (Windows-1252), as menu resources give it.
bool AppendMenu(HMENU menu, UINT flags, std::uintptr_t item, const char* text);
bool InsertMenu(HMENU menu, UINT position, UINT flags, std::uintptr_t item, const char* text);
bool ModifyMenu(HMENU menu, UINT position, UINT flags, std::uintptr_t item, const char* text);
// Takes the item out; a pop-up is kept (the caller owns it again).
bool RemoveMenu(HMENU menu, UINT position, UINT flags);
// Takes the item out and destroys its pop-up.
bool DeleteMenu(HMENU menu, UINT position, UINT flags);

// -1 for a handle that is no menu.
int GetMenuItemCount(HMENU menu);
// The command id at the position; kMenuFailed for a pop-up, a bad position or a bad menu.
UINT GetMenuItemID(HMENU menu, int position);
// The item's flags; for a pop-up, its item count in the high byte of the low word beside them.
// kMenuFailed when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies at most size - 1 characters of the item's text; answers the count copied (0: none).
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
std::string GetMenuString(HMENU menu, UINT item, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
// Answer the item's former check or enable state, kMenuFailed when there is no such item.
UINT CheckMenuItem(HMENU menu, UINT item, UINT check);
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
// Finds the item by command id at any depth; null when there is none.
HMENU FindMenuItem(HMENU menu, UINT id, int* position);

// The window's menu bar. SetMenu does not destroy the former one; DestroyMenuBarOf does (the
// frame classes call it when their window goes).
HMENU GetMenu(HWND window);
bool SetMenu(HWND window, HMENU menu);
void DestroyMenuBarOf(HWND window);
// Redraws the window's menu bar (the frame classes draw it when told WM_NCPAINT-like by this).
bool DrawMenuBar(HWND window);
// The window's system menu (Restore, Move, Size, Minimize, Maximize, a separator, Close),
// made on first use; `revert` destroys a changed one and answers null, as the platform does.
HMENU GetSystemMenu(HWND window, bool revert);

// A menu from the bytes of a menu resource (a header of two words, then items: flags, the id
// for commands, the zero-ended UTF-16 text; MF_END closes each level). Throws Xmsg when the
// bytes are cut short or nest deeper than the layout allows.
HMENU LoadMenuIndirect(const void* bytes, std::size_t size);
// The menu resource (type 4) of that name; null when there is none.
HMENU LoadMenu(HINSTANCE module, const ResId& name);

// Accelerator tables.
inline constexpr BYTE FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10;
struct tagACCEL {
  BYTE fVirt = 0;
  WORD key = 0;
  WORD cmd = 0;
};
using ACCEL = tagACCEL;
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
bool DestroyAcceleratorTable(HACCEL table);
// Copies at most `count` entries (all when `entries` is null); answers the table's size.
int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count);
// A table from the bytes of an accelerator resource (entries of four words: flags, key,
// command, padding; flag 0x80 ends the table). Throws Xmsg when the bytes are cut short.
HACCEL LoadAcceleratorsIndirect(const void* bytes, std::size_t size);
// The accelerator resource (type 9) of that name; null when there is none.
HACCEL LoadAccelerators(HINSTANCE module, const ResId& name);
// When the message is a key down (or a character, for entries without FVIRTKEY) matching an
// entry with the Shift, Ctrl and Alt state the entry asks for, sends WM_COMMAND with the
// entry's command and 1 in the high word to `window` (WM_SYSCOMMAND for system commands) and
// answers true. A command of a greyed or disabled item of the window's menu is not sent (the
// key is still taken).
bool TranslateAccelerator(HWND window, HACCEL table, const MSG& message);

// ---- Menus on screen ----
// TrackPopupMenu flags.
inline constexpr UINT TPM_LEFTALIGN = 0x0000, TPM_RIGHTBUTTON = 0x0002, TPM_NONOTIFY = 0x0080,
                      TPM_RETURNCMD = 0x0100;
// Shows the pop-up at a screen point and answers its window: the owner hears WM_INITMENUPOPUP
// (the menu, its position in the parent menu and in the high word 1 for the system menu)
// before each level opens. The menu takes the keyboard (arrows, Enter, Esc, mnemonics) and the
// mouse; a pick closes every level and posts WM_COMMAND with the command id (WM_SYSCOMMAND for
// `system`) to the owner; Esc at the first level or a click outside closes without one.
HWND OpenPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner, bool system = false);
// The same, run until the menu closes; with TPM_RETURNCMD answers the command picked (0: none)
// and posts nothing, else answers whether one was picked.
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
// Whether any pop-up menu is open.
bool IsMenuOpen();
// Closes every open pop-up menu without a pick.
void EndMenu();

// The menu bar as a frame draws it in its own window: laid out in rows across `width`, painted
// with item `hot` (-1: none) raised or pressed, hit by a point (the item's position, or -1).
int MenuBarHeight(HMENU bar, int width);
void PaintMenuBar(HDC dc, HMENU bar, const RECT& area, int hot);
int MenuBarItemAt(HMENU bar, const RECT& area, POINT point);
RECT MenuBarItemRect(HMENU bar, const RECT& area, int position);
// The item whose mnemonic is `letter` (case-insensitive), or -1.
int MenuMnemonicItem(HMENU menu, char letter);

// The accelerator table of a top-level window (null: none; the caller keeps the table). The
// program's loop and the test driver offer every key for one of its windows to the table
// before the key is dispatched. Keys no entry takes that open menus go to the top-level window
// as WM_SYSCOMMAND SC_KEYMENU with the key in lParam: Alt with a mnemonic of its menu bar (the
// lower-case letter), Alt+Space (' ', the system menu) and F10 (0, the bar's first item).
void SetWindowAccelerators(HWND topLevel, HACCEL table);
bool TranslateWindowAccelerator(const MSG& message);
