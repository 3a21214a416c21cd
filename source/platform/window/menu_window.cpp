// Pop-up menus and the menu bar drawn by the layer: the pop-up window class, its keyboard and
// mouse handling, and the layout shared by pop-ups and the bar.
#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

#include "platform/window/gdi.h"
#include "platform/window/menu.h"
#include "platform/window/window_system.h"

namespace {

constexpr const char* kPopupClass = "#32768";
constexpr int kPopupMarginX = 20, kPopupGap = 24, kSeparatorHeight = 8, kBarPadX = 7;

HFONT MenuFont() { return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

int LineHeight(HDC dc) {
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  return metrics.tmHeight + 6;
}

// Widths of the label (before a tab) and of the shortcut (after it), without the ampersands.
SIZE TextSize(HDC dc, const std::string& text) {
  RECT box{0, 0, 0, 0};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_SINGLELINE | DT_CALCRECT);
  return SIZE{box.right - box.left, box.bottom - box.top};
}

std::pair<std::string, std::string> SplitAtTab(const std::string& text) {
  const std::size_t tab = text.find('\t');
  if (tab == std::string::npos) return {text, std::string()};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

struct ItemInfo {
  UINT state = 0;
  UINT id = 0;
  HMENU popup = nullptr;
  std::string text;
  bool Separator() const { return (state & MF_SEPARATOR) != 0; }
  bool Unavailable() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
};

std::vector<ItemInfo> ItemsOf(HMENU menu) {
  std::vector<ItemInfo> items;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    ItemInfo item;
    const UINT position = static_cast<UINT>(i);
    item.state = GetMenuState(menu, position, MF_BYPOSITION);
    item.popup = GetSubMenu(menu, i);
    item.id = item.popup ? 0 : GetMenuItemID(menu, i);
    item.text = GetMenuString(menu, position, MF_BYPOSITION);
    items.push_back(std::move(item));
  }
  return items;
}

// Item rectangles of a pop-up in its client coordinates, and the pop-up's whole size.
std::vector<RECT> LayoutPopup(HDC dc, const std::vector<ItemInfo>& items, SIZE& total) {
  const int line = LineHeight(dc);
  int labels = 0, shortcuts = 0;
  for (const ItemInfo& item : items) {
    if (item.Separator()) continue;
    const auto [label, shortcut] = SplitAtTab(item.text);
    labels = std::max<int>(labels, TextSize(dc, label).cx);
    if (!shortcut.empty()) shortcuts = std::max<int>(shortcuts, TextSize(dc, shortcut).cx);
  }
  const int width = kPopupMarginX + labels + (shortcuts ? kPopupGap + shortcuts : 0) + kPopupMarginX + 6;
  std::vector<RECT> rects;
  int y = 3;
  for (const ItemInfo& item : items) {
    const int height = item.Separator() ? kSeparatorHeight : line;
    rects.push_back(RECT{3, y, width - 3, y + height});
    y += height;
  }
  total = SIZE{std::max(width, 60), y + 3};
  return rects;
}

void PaintItemText(HDC dc, const ItemInfo& item, RECT box, bool selected, bool bar) {
  const auto [label, shortcut] = SplitAtTab(item.text);
  SetBkMode(dc, TRANSPARENT);
  auto draw = [&](COLORREF colour, int shift) {
    SetTextColor(dc, colour);
    RECT at{box.left + shift, box.top + shift, box.right + shift, box.bottom + shift};
    RECT labelBox = at;
    if (!bar) labelBox.left += kPopupMarginX;
    DrawText(dc, label.c_str(), static_cast<int>(label.size()), &labelBox,
             DT_SINGLELINE | DT_VCENTER | (bar ? DT_CENTER : DT_LEFT));
    if (!shortcut.empty()) {
      RECT shortcutBox = at;
      shortcutBox.right -= kPopupMarginX;
      DrawText(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &shortcutBox,
               DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
  };
  if (item.Unavailable()) {
    if (!selected) draw(GetSysColor(COLOR_BTNHIGHLIGHT), 1);
    draw(GetSysColor(COLOR_GRAYTEXT), 0);
  } else {
    draw(GetSysColor(selected && !bar ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT), 0);
  }
}

void PaintPopup(HDC dc, const std::vector<ItemInfo>& items, const std::vector<RECT>& rects, SIZE total, int selected) {
  RECT whole{0, 0, total.cx, total.cy};
  FillRect(dc, &whole, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &whole, EDGE_RAISED, BF_RECT);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemInfo& item = items[i];
    RECT box = rects[i];
    if (item.Separator()) {
      RECT line{box.left + 1, box.top + kSeparatorHeight / 2 - 1, box.right - 1, box.top + kSeparatorHeight / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    const bool isSelected = static_cast<int>(i) == selected;
    if (isSelected) FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
    PaintItemText(dc, item, box, isSelected, false);
    const COLORREF mark = GetSysColor(isSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    const int middle = (box.top + box.bottom) / 2;
    if (item.state & MF_CHECKED) {
      // A tick in the left margin.
      for (int d = 0; d < 3; ++d) {
        for (int k = 0; k < 3; ++k) SetPixel(dc, box.left + 5 + k, middle - 1 + k + d, mark);
        for (int k = 0; k < 5; ++k) SetPixel(dc, box.left + 8 + k, middle + 1 - k + d, mark);
      }
    }
    if (item.popup) {
      // A small arrow pointing right.
      for (int k = 0; k < 4; ++k)
        for (int y = middle - 3 + k; y <= middle + 3 - k; ++y) SetPixel(dc, box.right - 10 + k, y, mark);
    }
  }
}

struct PopupState {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  UINT flags = 0;
  bool system = false;
  HWND parent = nullptr;  // the pop-up this one opened from
  HWND child = nullptr;   // the pop-up opened from this one
  int selected = -1;
  std::vector<ItemInfo> items;
  std::vector<RECT> rects;
  SIZE total;
};

// The open chain, outermost first, and the command picked by the last one to close.
struct MenuSession {
  std::mutex lock;
  std::vector<HWND> chain;
  HWND focusBefore = nullptr;
  UINT picked = 0;
  bool closed = true;
};

MenuSession& Session() {
  static MenuSession session;
  return session;
}

PopupState* StateOfPopup(HWND window) { return reinterpret_cast<PopupState*>(GetWindowLongPtr(window, 0)); }

void CloseAll(UINT picked, HWND pickedFrom) {
  std::vector<HWND> chain;
  HWND focusBefore = nullptr;
  {
    std::lock_guard guard(Session().lock);
    chain.swap(Session().chain);
    focusBefore = Session().focusBefore;
    Session().picked = picked;
    Session().closed = true;
  }
  PopupState* from = pickedFrom ? StateOfPopup(pickedFrom) : nullptr;
  const HWND owner = from ? from->owner : nullptr;
  const bool system = from && from->system;
  const bool post = from && !(from->flags & TPM_RETURNCMD);
  if (GetCapture() && std::find(chain.begin(), chain.end(), GetCapture()) != chain.end()) ReleaseCapture();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) DestroyWindow(*it);
  if (focusBefore && IsWindow(focusBefore)) SetFocus(focusBefore);
  if (picked && post && owner) PostMessage(owner, system ? WM_SYSCOMMAND : WM_COMMAND, picked, 0);
}

void CloseChild(PopupState& state) {
  if (!state.child) return;
  HWND child = state.child;
  state.child = nullptr;
  if (PopupState* inner = StateOfPopup(child)) CloseChild(*inner);
  {
    std::lock_guard guard(Session().lock);
    auto& chain = Session().chain;
    chain.erase(std::remove(chain.begin(), chain.end(), child), chain.end());
  }
  DestroyWindow(child);
}


HWND OpenLevel(HMENU menu, UINT flags, int x, int y, HWND owner, bool system, HWND parent, int positionInParent);

void Select(HWND window, PopupState& state, int index) {
  if (index == state.selected) return;
  state.selected = index;
  InvalidateRect(window, nullptr, true);
}

void OpenChildOf(HWND window, PopupState& state, bool selectFirst) {
  if (state.selected < 0) return;
  const ItemInfo& item = state.items[static_cast<std::size_t>(state.selected)];
  if (!item.popup || item.Unavailable()) return;
  if (state.child) {
    if (StateOfPopup(state.child) && StateOfPopup(state.child)->menu == item.popup) return;
    CloseChild(state);
  }
  POINT corner{state.rects[static_cast<std::size_t>(state.selected)].right, state.rects[static_cast<std::size_t>(state.selected)].top - 3};
  ClientToScreen(window, corner);
  state.child = OpenLevel(item.popup, state.flags, corner.x, corner.y, state.owner, state.system, window, state.selected);
  if (selectFirst && state.child)
    if (PopupState* inner = StateOfPopup(state.child)) {
      for (std::size_t i = 0; i < inner->items.size(); ++i)
        if (!inner->items[i].Separator()) {
          Select(state.child, *inner, static_cast<int>(i));
          break;
        }
    }
}

void Pick(HWND window, PopupState& state, int index) {
  if (index < 0) return;
  const ItemInfo& item = state.items[static_cast<std::size_t>(index)];
  if (item.Separator() || item.Unavailable()) return;
  if (item.popup) {
    Select(window, state, index);
    OpenChildOf(window, state, true);
    return;
  }
  CloseAll(item.id, window);
}

int ItemAt(const PopupState& state, POINT client) {
  for (std::size_t i = 0; i < state.rects.size(); ++i) {
    const RECT& r = state.rects[i];
    if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

void MoveSelection(HWND window, PopupState& state, int step) {
  const int count = static_cast<int>(state.items.size());
  if (count == 0) return;
  int index = state.selected;
  for (int tries = 0; tries < count; ++tries) {
    index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
    if (!state.items[static_cast<std::size_t>(index)].Separator()) break;
  }
  Select(window, state, index);
}

// Mouse input reaches the innermost pop-up (it holds the capture); it goes on to the level of
// the chain under the point, and a press outside every level closes the menu.
HWND LevelAt(POINT screen) {
  std::vector<HWND> chain;
  {
    std::lock_guard guard(Session().lock);
    chain = Session().chain;
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    RECT r;
    GetWindowRect(*it, r);
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) return *it;
  }
  return nullptr;
}

LRESULT CALLBACK_PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PopupState* state = StateOfPopup(window);
  switch (message) {
    case WM_NCDESTROY:
      delete state;
      SetWindowLongPtr(window, 0, 0);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (state) {
        SelectObject(dc, MenuFont());
        PaintPopup(dc, state->items, state->rects, state->total, state->selected);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_GETDLGCODE: return 0x0004;  // every key
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
      if (!state) return 0;
      POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(window, screen);
      HWND level = LevelAt(screen);
      if (!level) {
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) CloseAll(0, nullptr);
        return 0;
      }
      PopupState* target = StateOfPopup(level);
      POINT client = screen;
      ScreenToClient(level, client);
      const int index = ItemAt(*target, client);
      if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        if (index >= 0 && !target->items[static_cast<std::size_t>(index)].Separator()) {
          Select(level, *target, index);
          if (target->items[static_cast<std::size_t>(index)].popup)
            OpenChildOf(level, *target, false);
          else
            CloseChild(*target);
        }
      } else if (message == WM_LBUTTONUP || (target->flags & TPM_RIGHTBUTTON)) {
        Pick(level, *target, index);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      if (!state) return 0;
      switch (wParam) {
        case VK_UP: MoveSelection(window, *state, -1); break;
        case VK_DOWN: MoveSelection(window, *state, 1); break;
        case VK_RIGHT: OpenChildOf(window, *state, true); break;
        case VK_LEFT:
        case VK_ESCAPE:
          if (state->parent) {
            HWND parent = state->parent;
            if (PopupState* outer = StateOfPopup(parent)) CloseChild(*outer);
            SetFocus(parent);
          } else if (wParam == VK_ESCAPE) {
            CloseAll(0, nullptr);
          }
          break;
        case VK_RETURN: Pick(window, *state, state->selected); break;
        default: break;
      }
      return 0;
    }
    case WM_CHAR: {
      if (!state || wParam < 0x20 || wParam > 0xFF) return 0;
      const int index = MenuMnemonicItem(state->menu, static_cast<char>(wParam));
      if (index >= 0) {
        Select(window, *state, index);
        Pick(window, *state, index);
      }
      return 0;
    }
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

void RegisterPopupClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS windowClass;
    windowClass.style = CS_GLOBALCLASS | CS_SAVEBITS;
    windowClass.lpfnWndProc = CALLBACK_PopupProc;
    windowClass.cbWndExtra = static_cast<int>(sizeof(void*));
    windowClass.lpszClassName = kPopupClass;
    RegisterClass(windowClass);
  });
}

HWND OpenLevel(HMENU menu, UINT flags, int x, int y, HWND owner, bool system, HWND parent, int positionInParent) {
  if (!IsMenu(menu)) return nullptr;
  RegisterPopupClass();
  if (owner && !(flags & TPM_NONOTIFY))
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                MAKELPARAM(positionInParent < 0 ? 0 : positionInParent, system ? 1 : 0));
  auto* state = new PopupState;
  state->menu = menu;
  state->owner = owner;
  state->flags = flags;
  state->system = system;
  state->parent = parent;
  state->items = ItemsOf(menu);
  HDC dc = GetDC(nullptr);
  SelectObject(dc, MenuFont());
  state->rects = LayoutPopup(dc, state->items, state->total);
  ReleaseDC(nullptr, dc);
  // Kept on the screen: a pop-up that would run off the right or bottom edge opens leftward or
  // upward.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (x + state->total.cx > screenWidth) x = std::max(0, screenWidth - state->total.cx);
  if (y + state->total.cy > screenHeight) y = std::max(0, screenHeight - state->total.cy);
  HWND window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, x, y, state->total.cx,
                               state->total.cy, nullptr, nullptr, nullptr, nullptr);
  if (!window) {
    delete state;
    return nullptr;
  }
  SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(state));
  {
    std::lock_guard guard(Session().lock);
    Session().chain.push_back(window);
  }
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetFocus(window);
  SetCapture(window);
  return window;
}

}  // namespace

HWND OpenPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner, bool system) {
  if (!IsMenu(menu)) return nullptr;
  EndMenu();
  {
    std::lock_guard guard(Session().lock);
    Session().focusBefore = GetFocus();
    Session().picked = 0;
    Session().closed = false;
  }
  HWND window = OpenLevel(menu, flags, x, y, owner, system, nullptr, -1);
  if (!window) {
    std::lock_guard guard(Session().lock);
    Session().closed = true;
  }
  return window;
}

int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!OpenPopupMenu(menu, flags, x, y, owner)) return 0;
  MSG message;
  while (IsMenuOpen()) {
    if (!GetMessage(message, nullptr, 0, 0)) {
      // The quit request belongs to the loop around this one.
      PostQuitMessage(static_cast<int>(message.wParam));
      EndMenu();
      break;
    }
    TranslateMessage(message);
    DispatchMessage(message);
  }
  std::lock_guard guard(Session().lock);
  return (flags & TPM_RETURNCMD) ? static_cast<int>(Session().picked) : Session().picked != 0;
}

bool IsMenuOpen() {
  std::lock_guard guard(Session().lock);
  return !Session().closed;
}

void EndMenu() {
  if (IsMenuOpen()) CloseAll(0, nullptr);
}



// ---- The menu bar ----

namespace {

std::vector<RECT> LayoutBar(HMENU bar, const RECT& area, int& height) {
  std::vector<RECT> rects;
  HDC dc = GetDC(nullptr);
  SelectObject(dc, MenuFont());
  const int line = LineHeight(dc);
  int x = area.left, y = area.top;
  const std::vector<ItemInfo> items = ItemsOf(bar);
  for (const ItemInfo& item : items) {
    const int width = item.Separator() ? 0 : TextSize(dc, SplitAtTab(item.text).first).cx + 2 * kBarPadX;
    const bool breakHere = (item.state & (MF_MENUBREAK | MF_MENUBARBREAK)) || (x > area.left && x + width > area.right);
    if (breakHere) {
      x = area.left;
      y += line;
    }
    rects.push_back(RECT{x, y, x + width, y + line});
    x += width;
  }
  ReleaseDC(nullptr, dc);
  height = (y - area.top) + line;
  return rects;
}

}  // namespace

int MenuBarHeight(HMENU bar, int width) {
  if (!IsMenu(bar)) return 0;
  int height = 0;
  LayoutBar(bar, RECT{0, 0, width, 0}, height);
  return height;
}

void PaintMenuBar(HDC dc, HMENU bar, const RECT& area, int hot) {
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  if (!IsMenu(bar)) return;
  int height = 0;
  const std::vector<RECT> rects = LayoutBar(bar, area, height);
  const std::vector<ItemInfo> items = ItemsOf(bar);
  SelectObject(dc, MenuFont());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].Separator()) continue;
    RECT box = rects[i];
    if (static_cast<int>(i) == hot) {
      RECT edge = box;
      DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    }
    PaintItemText(dc, items[i], box, static_cast<int>(i) == hot, true);
  }
}

int MenuBarItemAt(HMENU bar, const RECT& area, POINT point) {
  if (!IsMenu(bar)) return -1;
  int height = 0;
  const std::vector<RECT> rects = LayoutBar(bar, area, height);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const RECT& r = rects[i];
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

RECT MenuBarItemRect(HMENU bar, const RECT& area, int position) {
  int height = 0;
  const std::vector<RECT> rects = IsMenu(bar) ? LayoutBar(bar, area, height) : std::vector<RECT>();
  return position >= 0 && static_cast<std::size_t>(position) < rects.size() ? rects[static_cast<std::size_t>(position)]
                                                                          : RECT{};
}

int MenuMnemonicItem(HMENU menu, char letter) {
  const int count = GetMenuItemCount(menu);
  const int wanted = std::tolower(static_cast<unsigned char>(letter));
  for (int i = 0; i < count; ++i) {
    const std::string text = GetMenuString(menu, static_cast<UINT>(i), MF_BYPOSITION);
    for (std::size_t k = 0; k + 1 < text.size(); ++k) {
      if (text[k] != '&') continue;
      if (text[k + 1] == '&') {
        ++k;
        continue;
      }
      if (std::tolower(static_cast<unsigned char>(text[k + 1])) == wanted) return i;
      break;
    }
  }
  return -1;
}
