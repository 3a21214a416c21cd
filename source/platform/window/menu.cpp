#include "platform/window/menu.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/window/window_system.h"
#include "standard/exceptions.h"
#include "standard/resources.h"

namespace {

struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  HMENU popup = nullptr;
  std::string text;
};

struct MenuObject {
  std::vector<MenuItem> items;
};

struct AccelObject {
  std::vector<ACCEL> entries;
};

// Every menu and table the layer made; handles are the objects' addresses and are checked
// against these sets before use, so a stale or foreign handle is refused.
struct MenuStore {
  std::recursive_mutex lock;
  std::set<MenuObject*> menus;
  std::set<AccelObject*> tables;
  std::map<HWND, HMENU> bars;
  std::map<HWND, HMENU> systemMenus;
  std::map<HWND, HACCEL> windowTables;
};

MenuStore& Store() {
  static MenuStore store;
  return store;
}

MenuObject* MenuOf(HMENU menu) {
  auto* object = reinterpret_cast<MenuObject*>(menu);
  return Store().menus.count(object) ? object : nullptr;
}

HMENU NewMenu() {
  auto* object = new MenuObject;
  Store().menus.insert(object);
  return reinterpret_cast<HMENU>(object);
}

void FreeMenu(MenuObject* object) {
  Store().menus.erase(object);
  for (const MenuItem& item : object->items)
    if (MenuObject* sub = MenuOf(item.popup)) FreeMenu(sub);
  delete object;
}

// Finds the item named by position or, at any depth, by command id.
MenuObject* Locate(MenuObject* menu, UINT item, UINT flags, std::size_t& at) {
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return nullptr;
    at = item;
    return menu;
  }
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    const MenuItem& candidate = menu->items[i];
    if (!(candidate.flags & MF_POPUP) && !(candidate.flags & MF_SEPARATOR) && candidate.id == item) {
      at = i;
      return menu;
    }
  }
  for (const MenuItem& candidate : menu->items)
    if (MenuObject* sub = MenuOf(candidate.popup))
      if (MenuObject* found = Locate(sub, item, flags, at)) return found;
  return nullptr;
}

bool MakeItem(UINT flags, std::uintptr_t item, const char* text, MenuItem& made) {
  made.flags = flags & ~(MF_BYPOSITION | MF_HILITE);
  if (flags & MF_POPUP) {
    made.popup = reinterpret_cast<HMENU>(item);
    if (!MenuOf(made.popup)) return false;
  } else {
    made.id = (flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(item);
  }
  if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) made.text = text;
  return true;
}

// Whether `inner` is `outer` or one of its pop-ups at any depth (a menu must never hold itself).
bool Holds(HMENU outer, HMENU inner) {
  if (outer == inner) return true;
  MenuObject* menu = MenuOf(outer);
  if (!menu) return false;
  for (const MenuItem& item : menu->items)
    if (item.popup && Holds(item.popup, inner)) return true;
  return false;
}

}  // namespace

HMENU CreateMenu() {
  std::lock_guard guard(Store().lock);
  return NewMenu();
}

HMENU CreatePopupMenu() { return CreateMenu(); }

bool DestroyMenu(HMENU menu) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  if (!object) return false;
  for (auto* bars : {&Store().bars, &Store().systemMenus})
    for (auto it = bars->begin(); it != bars->end();) it = it->second == menu ? bars->erase(it) : std::next(it);
  FreeMenu(object);
  return true;
}

bool IsMenu(HMENU menu) {
  std::lock_guard guard(Store().lock);
  return MenuOf(menu) != nullptr;
}

bool AppendMenu(HMENU menu, UINT flags, std::uintptr_t item, const char* text) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  const int count = object ? static_cast<int>(object->items.size()) : 0;
  return object && InsertMenu(menu, static_cast<UINT>(count), flags | MF_BYPOSITION, item, text);
}

bool InsertMenu(HMENU menu, UINT position, UINT flags, std::uintptr_t item, const char* text) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  MenuItem made;
  if (!object || !MakeItem(flags, item, text, made)) return false;
  if (made.popup && Holds(made.popup, menu)) return false;
  std::size_t at = object->items.size();
  MenuObject* target = object;
  if (flags & MF_BYPOSITION) {
    at = std::min<std::size_t>(position, object->items.size());
  } else if (MenuObject* found = Locate(object, position, flags, at)) {
    target = found;
  }
  target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(made));
  return true;
}

bool ModifyMenu(HMENU menu, UINT position, UINT flags, std::uintptr_t item, const char* text) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  std::size_t at = 0;
  MenuObject* target = object ? Locate(object, position, flags, at) : nullptr;
  MenuItem made;
  if (!target || !MakeItem(flags, item, text, made)) return false;
  if (made.popup && made.popup != target->items[at].popup && Holds(made.popup, menu)) return false;
  HMENU former = target->items[at].popup;
  target->items[at] = std::move(made);
  if (former && former != target->items[at].popup)
    if (MenuObject* old = MenuOf(former)) FreeMenu(old);
  return true;
}

bool RemoveMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  std::size_t at = 0;
  MenuObject* target = object ? Locate(object, position, flags, at) : nullptr;
  if (!target) return false;
  target->items.erase(target->items.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool DeleteMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  std::size_t at = 0;
  MenuObject* target = object ? Locate(object, position, flags, at) : nullptr;
  if (!target) return false;
  HMENU popup = target->items[at].popup;
  target->items.erase(target->items.begin() + static_cast<std::ptrdiff_t>(at));
  if (MenuObject* sub = MenuOf(popup)) FreeMenu(sub);
  return true;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  return object ? static_cast<int>(object->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  if (!object || position < 0 || static_cast<std::size_t>(position) >= object->items.size()) return kMenuFailed;
  const MenuItem& item = object->items[static_cast<std::size_t>(position)];
  return (item.flags & MF_POPUP) ? kMenuFailed : item.id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  std::size_t at = 0;
  MenuObject* target = object ? Locate(object, item, flags, at) : nullptr;
  if (!target) return kMenuFailed;
  const MenuItem& found = target->items[at];
  UINT state = found.flags & 0xFF;
  if (found.flags & MF_SEPARATOR) state |= MF_SEPARATOR;
  if (MenuObject* sub = MenuOf(found.popup)) state = (state & 0xFF) | (static_cast<UINT>(sub->items.size()) << 8);
  return state;
}

std::string GetMenuString(HMENU menu, UINT item, UINT flags) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  std::size_t at = 0;
  MenuObject* target = object ? Locate(object, item, flags, at) : nullptr;
  return target ? target->items[at].text : std::string();
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags) {
  const std::string text = GetMenuString(menu, item, flags);
  if (!buffer || size <= 0) return static_cast<int>(text.size());
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(size - 1));
  text.copy(buffer, count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  if (!object || position < 0 || static_cast<std::size_t>(position) >= object->items.size()) return nullptr;
  return object->items[static_cast<std::size_t>(position)].popup;
}

namespace {

UINT ChangeFlags(HMENU menu, UINT item, UINT flags, UINT mask) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  std::size_t at = 0;
  MenuObject* target = object ? Locate(object, item, flags, at) : nullptr;
  if (!target) return kMenuFailed;
  UINT& itemFlags = target->items[at].flags;
  const UINT former = itemFlags & mask;
  itemFlags = (itemFlags & ~mask) | (flags & mask);
  return former;
}

}  // namespace

UINT CheckMenuItem(HMENU menu, UINT item, UINT check) { return ChangeFlags(menu, item, check, MF_CHECKED); }

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  return ChangeFlags(menu, item, enable, MF_GRAYED | MF_DISABLED);
}

HMENU FindMenuItem(HMENU menu, UINT id, int* position) {
  std::lock_guard guard(Store().lock);
  MenuObject* object = MenuOf(menu);
  std::size_t at = 0;
  MenuObject* target = object ? Locate(object, id, MF_BYCOMMAND, at) : nullptr;
  if (!target) return nullptr;
  if (position) *position = static_cast<int>(at);
  return reinterpret_cast<HMENU>(target);
}

HMENU GetMenu(HWND window) {
  std::lock_guard guard(Store().lock);
  auto it = Store().bars.find(window);
  return it != Store().bars.end() && IsWindow(window) ? it->second : nullptr;
}

bool SetMenu(HWND window, HMENU menu) {
  if (!IsWindow(window) || (menu && !IsMenu(menu))) return false;
  {
    std::lock_guard guard(Store().lock);
    if (menu)
      Store().bars[window] = menu;
    else
      Store().bars.erase(window);
  }
  DrawMenuBar(window);
  return true;
}

void DestroyMenuBarOf(HWND window) {
  HMENU bar = nullptr, system = nullptr;
  {
    std::lock_guard guard(Store().lock);
    if (auto it = Store().bars.find(window); it != Store().bars.end()) bar = it->second;
    if (auto it = Store().systemMenus.find(window); it != Store().systemMenus.end()) system = it->second;
    Store().bars.erase(window);
    Store().systemMenus.erase(window);
    Store().windowTables.erase(window);
  }
  DestroyMenu(bar);
  DestroyMenu(system);
}

bool DrawMenuBar(HWND window) {
  if (!IsWindow(window)) return false;
  // The bar is drawn by the frame as part of its window; a full redraw repaints it.
  return InvalidateRect(window, nullptr, true);
}

HMENU GetSystemMenu(HWND window, bool revert) {
  if (!IsWindow(window)) return nullptr;
  std::lock_guard guard(Store().lock);
  auto it = Store().systemMenus.find(window);
  if (revert) {
    if (it != Store().systemMenus.end()) {
      HMENU old = it->second;
      Store().systemMenus.erase(it);
      DestroyMenu(old);
    }
    return nullptr;
  }
  if (it != Store().systemMenus.end()) return it->second;
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  Store().systemMenus[window] = menu;
  return menu;
}

// ---- Resources ----

namespace {

class ResourceBytes {
 public:
  ResourceBytes(const void* bytes, std::size_t size, const char* what)
      : bytes_(static_cast<const std::uint8_t*>(bytes)), size_(bytes ? size : 0), what_(what) {}
  WORD Next() {
    if (size_ - at_ < 2) throw Xmsg(LString((std::string("The ") + what_ + " resource is cut short").c_str()));
    const WORD value = static_cast<WORD>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return value;
  }
  std::string Text() {
    std::string text;
    for (WORD unit = Next(); unit != 0; unit = Next()) text.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
    return text;
  }
  void Skip(std::size_t count) {
    if (size_ - at_ < count) throw Xmsg(LString((std::string("The ") + what_ + " resource is cut short").c_str()));
    at_ += count;
  }
  const char* What() const { return what_; }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
  const char* what_;
};

// The resource compiler nests pop-ups only a few levels; deeper input is refused rather than
// followed down the stack.
constexpr int kMenuDepthLimit = 32;

void ReadMenuLevel(ResourceBytes& in, HMENU into, int depth) {
  if (depth > kMenuDepthLimit) throw Xmsg("The menu resource nests too deep");
  for (;;) {
    const WORD flags = in.Next();
    const bool last = flags & MF_END;
    const UINT itemFlags = flags & ~MF_END;
    if (itemFlags & MF_POPUP) {
      const std::string text = in.Text();
      HMENU popup = CreatePopupMenu();
      AppendMenu(into, itemFlags, reinterpret_cast<std::uintptr_t>(popup), text.c_str());
      ReadMenuLevel(in, popup, depth + 1);
    } else {
      const WORD id = in.Next();
      const std::string text = in.Text();
      // The resource compiler writes a separator as an item with no id and no text.
      const UINT kind = (id == 0 && text.empty()) ? itemFlags | MF_SEPARATOR : itemFlags;
      AppendMenu(into, kind, id, text.c_str());
    }
    if (last) return;
  }
}

}  // namespace

HMENU LoadMenuIndirect(const void* bytes, std::size_t size) {
  ResourceBytes in(bytes, size, "menu");
  const WORD version = in.Next();
  const WORD offset = in.Next();
  if (version != 0) throw Xmsg("The menu resource has an unknown layout");
  in.Skip(offset);
  HMENU menu = CreateMenu();
  try {
    ReadMenuLevel(in, menu, 0);
  } catch (...) {
    DestroyMenu(menu);
    throw;
  }
  return menu;
}

HMENU LoadMenu(HINSTANCE module, const ResId& name) {
  const ResHandle found = Resources::Instance().Handle(name, ResId(4), module);
  if (!found.Ok()) return nullptr;
  return LoadMenuIndirect(found.Handle(), found.Size());
}

namespace {

AccelObject* TableOf(HACCEL table) {
  auto* object = reinterpret_cast<AccelObject*>(table);
  return Store().tables.count(object) ? object : nullptr;
}

}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  if (!entries || count <= 0) return nullptr;
  std::lock_guard guard(Store().lock);
  auto* object = new AccelObject;
  object->entries.assign(entries, entries + count);
  Store().tables.insert(object);
  return reinterpret_cast<HACCEL>(object);
}

bool DestroyAcceleratorTable(HACCEL table) {
  std::lock_guard guard(Store().lock);
  AccelObject* object = TableOf(table);
  if (!object) return false;
  Store().tables.erase(object);
  delete object;
  return true;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count) {
  std::lock_guard guard(Store().lock);
  AccelObject* object = TableOf(table);
  if (!object) return 0;
  const int size = static_cast<int>(object->entries.size());
  if (!entries) return size;
  const int copied = std::min(size, std::max(count, 0));
  std::copy_n(object->entries.begin(), copied, entries);
  return copied;
}

HACCEL LoadAcceleratorsIndirect(const void* bytes, std::size_t size) {
  ResourceBytes in(bytes, size, "accelerator");
  std::vector<ACCEL> entries;
  for (;;) {
    const WORD flags = in.Next();
    ACCEL entry;
    entry.fVirt = static_cast<BYTE>(flags & 0x7F);
    entry.key = in.Next();
    entry.cmd = in.Next();
    in.Next();  // padding
    entries.push_back(entry);
    if (flags & 0x80) break;
  }
  return CreateAcceleratorTable(entries.data(), static_cast<int>(entries.size()));
}

HACCEL LoadAccelerators(HINSTANCE module, const ResId& name) {
  const ResHandle found = Resources::Instance().Handle(name, ResId(9), module);
  if (!found.Ok()) return nullptr;
  return LoadAcceleratorsIndirect(found.Handle(), found.Size());
}

bool TranslateAccelerator(HWND window, HACCEL table, const MSG& message) {
  const bool keyDown = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  const bool character = message.message == WM_CHAR || message.message == 0x0106;
  if (!window || (!keyDown && !character)) return false;
  std::vector<ACCEL> entries;
  {
    std::lock_guard guard(Store().lock);
    AccelObject* object = TableOf(table);
    if (!object) return false;
    entries = object->entries;
  }
  const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0,
             alt = GetKeyState(VK_MENU) < 0 || message.message == WM_SYSKEYDOWN;
  for (const ACCEL& entry : entries) {
    bool matches = false;
    if (entry.fVirt & FVIRTKEY) {
      matches = keyDown && entry.key == (message.wParam & 0xFFFF) && shift == bool(entry.fVirt & FSHIFT) &&
                control == bool(entry.fVirt & FCONTROL) && alt == bool(entry.fVirt & FALT);
    } else {
      matches = character && entry.key == (message.wParam & 0xFFFF) && alt == bool(entry.fVirt & FALT);
    }
    if (!matches) continue;
    const bool system = entry.cmd >= SC_SIZE;
    HMENU menu = system ? GetSystemMenu(window, false) : GetMenu(window);
    const UINT state = menu ? GetMenuState(menu, entry.cmd, MF_BYCOMMAND) : kMenuFailed;
    if (state != kMenuFailed && (state & (MF_GRAYED | MF_DISABLED))) return true;
    if (system)
      SendMessage(window, WM_SYSCOMMAND, entry.cmd, 0);
    else
      SendMessage(window, WM_COMMAND, static_cast<WPARAM>(entry.cmd) | (WPARAM{1} << 16), 0);
    return true;
  }
  return false;
}

void SetWindowAccelerators(HWND topLevel, HACCEL table) {
  std::lock_guard guard(Store().lock);
  if (table)
    Store().windowTables[topLevel] = table;
  else
    Store().windowTables.erase(topLevel);
}

bool TranslateWindowAccelerator(const MSG& message) {
  if (!message.hwnd || message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  HWND top = GetTopLevel(message.hwnd);
  if (!IsWindow(top) || !IsWindowEnabled(top)) return false;
  HACCEL table = nullptr;
  {
    std::lock_guard guard(Store().lock);
    auto it = Store().windowTables.find(top);
    if (it != Store().windowTables.end()) table = it->second;
  }
  if (table && TranslateAccelerator(top, table, message)) return true;
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  const UINT key = static_cast<UINT>(message.wParam & 0xFFFF);
  const bool alt = GetKeyState(VK_MENU) < 0 || message.message == WM_SYSKEYDOWN;
  if (GetKeyState(VK_CONTROL) < 0) return false;
  HMENU bar = GetMenu(top);
  LPARAM which = -1;
  if (key == 0x79 && !alt && bar) {  // F10
    which = 0;
  } else if (alt && key == VK_SPACE && (GetWindowLong(top, GWL_STYLE) & WS_SYSMENU)) {
    which = ' ';
  } else if (alt && bar && std::isalnum(static_cast<int>(key)) &&
             MenuMnemonicItem(bar, static_cast<char>(key)) >= 0) {
    which = std::tolower(static_cast<int>(key));
  }
  if (which < 0) return false;
  SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, which);
  return true;
}
