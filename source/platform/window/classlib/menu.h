// The class library's menus: `TMenu` over a menu handle (owned or borrowed), `TPopupMenu`,
// `TSystemMenu` over a window's system menu, and `TMenuDescr`, a menu bar whose top-level
// items fall into six groups (File, Edit, Container, Object, Window, Help) so that menus from
// several sources merge group by group.
#pragma once

#include <string>

#include "platform/window/menu.h"

enum TAutoDelete { NoAutoDelete, AutoDelete };

class TMenu {
 public:
  // A new, empty menu bar (owned).
  explicit TMenu(TAutoDelete autoDelete = AutoDelete);
  // Over an existing menu; owned only with AutoDelete.
  explicit TMenu(HMENU handle, TAutoDelete autoDelete = NoAutoDelete);
  // A deep copy of every level of `original` (owned).
  TMenu(const TMenu& original, TAutoDelete autoDelete = AutoDelete);
  // The menu resource of that name (owned); not valid (IsOK false) when it does not load.
  TMenu(HINSTANCE module, const ResId& name);
  virtual ~TMenu();
  TMenu& operator=(const TMenu&) = delete;

  HMENU GetHandle() const { return Handle; }
  operator HMENU() const { return Handle; }
  bool IsOK() const { return ::IsMenu(Handle); }
  // Gives up ownership without destroying the menu.
  HMENU Release();

  int GetMenuItemCount() const { return ::GetMenuItemCount(Handle); }
  UINT GetMenuItemID(int position) const { return ::GetMenuItemID(Handle, position); }
  UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(Handle, item, flags); }
  int GetMenuString(UINT item, char* buffer, int size, UINT flags) const {
    return ::GetMenuString(Handle, item, buffer, size, flags);
  }
  std::string GetMenuString(UINT item, UINT flags) const { return ::GetMenuString(Handle, item, flags); }
  HMENU GetSubMenu(int position) const { return ::GetSubMenu(Handle, position); }

  bool AppendMenu(UINT flags, std::uintptr_t item = 0, const char* text = nullptr) {
    return ::AppendMenu(Handle, flags, item, text);
  }
  bool InsertMenu(UINT position, UINT flags, std::uintptr_t item = 0, const char* text = nullptr) {
    return ::InsertMenu(Handle, position, flags, item, text);
  }
  bool ModifyMenu(UINT position, UINT flags, std::uintptr_t item = 0, const char* text = nullptr) {
    return ::ModifyMenu(Handle, position, flags, item, text);
  }
  bool RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(Handle, position, flags); }
  bool DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(Handle, position, flags); }
  UINT CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(Handle, item, check); }
  UINT EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(Handle, item, enable); }

  // Appends deep copies of `count` top-level items of `source` from `offset` (-1: to the end)
  // to `destination`.
  static void DeepCopy(TMenu& destination, const TMenu& source, int offset = 0, int count = -1);
  // Appends a deep copy of one item of `source` (by position) to `destination`, or inserts it at
  // `at` when that is not -1.
  static void CopyItem(TMenu& destination, const TMenu& source, int position, int at = -1);

 protected:
  HMENU Handle;
  bool ShouldDelete;
};

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TAutoDelete autoDelete = AutoDelete);
  explicit TPopupMenu(HMENU handle, TAutoDelete autoDelete = NoAutoDelete) : TMenu(handle, autoDelete) {}
  int TrackPopupMenu(UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect = nullptr) {
    return ::TrackPopupMenu(Handle, flags, x, y, reserved, owner, rect);
  }
};

// The window's system menu (never destroyed by the object); `revert` restores the standard one.
class TSystemMenu : public TMenu {
 public:
  explicit TSystemMenu(HWND window, bool revert = false);
};

class TMenuDescr : public TMenu {
 public:
  enum TGroup { FileGroup, EditGroup, ContainerGroup, ObjectGroup, WindowGroup, HelpGroup, NumGroups };

  // An empty description: no items, every group empty.
  TMenuDescr();
  // The menu resource with the group counts (-1 counts as 0). Without any count the whole top
  // level is one ungrouped run. Not valid (IsOK false) when the menu does not load.
  TMenuDescr(const ResId& name, int fg, int eg, int cg, int og, int wg, int hg, HINSTANCE module = nullptr);
  explicit TMenuDescr(const ResId& name, HINSTANCE module = nullptr);
  // A copy of the menu (the handle stays the caller's) with the group counts.
  TMenuDescr(HMENU menu, int fg, int eg, int cg, int og, int wg, int hg);
  TMenuDescr(const TMenuDescr& original);
  TMenuDescr& operator=(const TMenuDescr& original);

  int GetGroupCount(int group) const { return group >= 0 && group < NumGroups ? GroupCount[group] : 0; }
  void SetGroupCount(int group, int count);
  bool HasGroups() const;

  // Merges `source` into this description: each group that `source` fills replaces this one's
  // group, the others stay; a source without groups adds its top-level items at the end, an
  // item whose name (without ampersands, ignoring case) is already there replacing it in place.
  bool Merge(const TMenuDescr& source);
  // The same into a new menu `destination` (appended), this description unchanged.
  bool Merge(const TMenuDescr& source, TMenu& destination) const;

 protected:
  int GroupCount[NumGroups];
};
