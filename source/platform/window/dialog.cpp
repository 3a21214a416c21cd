#include "platform/window/dialog.h"

#include <cctype>
#include <map>
#include <mutex>
#include <string>

#include "platform/window/controls.h"
#include "platform/window/gdi.h"
#include "standard/exceptions.h"

namespace {

struct DialogRecord {
  DLGPROC proc = nullptr;
  HFONT font = nullptr;
  bool ownFont = false;
  LONG baseX = 1, baseY = 1;
  int defaultId = IDOK;
  HWND lastFocus = nullptr;
  bool ended = false;
  LONG_PTR result = 0;
};

std::mutex& DialogLock() {
  static std::mutex lock;
  return lock;
}
std::map<HWND, DialogRecord>& Dialogs() {
  static std::map<HWND, DialogRecord> dialogs;
  return dialogs;
}

bool FindDialog(HWND dialog, DialogRecord& out) {
  std::lock_guard<std::mutex> guard(DialogLock());
  auto found = Dialogs().find(dialog);
  if (found == Dialogs().end()) return false;
  out = found->second;
  return true;
}

template <typename Change>
void ChangeDialog(HWND dialog, Change change) {
  std::lock_guard<std::mutex> guard(DialogLock());
  auto found = Dialogs().find(dialog);
  if (found != Dialogs().end()) change(found->second);
}

LRESULT DialogCode(HWND control, MSG* message = nullptr) {
  return SendMessage(control, WM_GETDLGCODE, message ? message->wParam : 0, reinterpret_cast<LPARAM>(message));
}

bool Usable(HWND control) {
  return IsWindowVisible(control) && IsWindowEnabled(control);
}

LRESULT DialogWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogRecord record;
  if (FindDialog(window, record) && record.proc) {
    const LONG_PTR answer = record.proc(window, message, wParam, lParam);
    // Colour messages answer the brush; the others say only whether the procedure handled them.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
      if (answer) return answer;
    } else if (answer) {
      return message == WM_INITDIALOG ? answer : (message == DM_GETDEFID ? answer : 0);
    }
  }
  return DefDlgProc(window, message, wParam, lParam);
}

void RegisterDialogClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = DialogWindowProcedure;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kDialogClassName;
    windowClass.style = CS_GLOBALCLASS;
    RegisterClass(windowClass);
  });
}

// The first character after a single '&' of a control's text, lower-cased; 0 when none.
char MnemonicOf(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

// The control whose mnemonic is `key`, searched from the one after `from` round the dialog.
HWND ControlWithMnemonic(HWND dialog, HWND from, char key) {
  HWND first = GetWindow(dialog, GW_CHILD);
  if (!first) return nullptr;
  HWND start = (from && GetParent(from) == dialog) ? GetWindow(from, GW_HWNDNEXT) : first;
  if (!start) start = first;
  HWND control = start;
  do {
    const bool noPrefix = (DialogCode(control) & DLGC_STATIC) && (GetWindowLong(control, GWL_STYLE) & SS_NOPREFIX);
    if (Usable(control) && !noPrefix && MnemonicOf(GetWindowTextString(control)) == key)
      return control;
    control = GetWindow(control, GW_HWNDNEXT);
    if (!control) control = first;
  } while (control != start);
  return nullptr;
}

void ClickButton(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (control && !IsWindowEnabled(control)) return;
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>((id & 0xFFFF) | (BN_CLICKED << 16)),
              reinterpret_cast<LPARAM>(control));
}

int DefaultIdOf(HWND dialog) {
  const LRESULT answer = SendMessage(dialog, DM_GETDEFID, 0, 0);
  return HIWORD(static_cast<std::uintptr_t>(answer)) == DC_HASDEFID ? LOWORD(static_cast<std::uintptr_t>(answer)) : IDOK;
}

// The outermost dialog that holds `window` (a dialog inside a dialog with DS_CONTROL belongs to
// the one around it).
HWND DialogHolding(HWND window) {
  HWND found = nullptr;
  DialogRecord record;
  for (HWND at = window; at; at = GetParent(at)) {
    if (FindDialog(at, record)) {
      found = at;
      if (!(GetWindowLong(at, GWL_STYLE) & DS_CONTROL)) break;
    }
  }
  return found;
}

}  // namespace

std::string GetWindowTextString(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc, LPARAM param) {
  // A template built by the program itself: read as far as its own counts go.
  return CreateDialogIndirectParam(instance, dialogTemplate, static_cast<std::size_t>(-1) / 2, parent, proc, param);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const void* dialogTemplate, std::size_t size, HWND parent,
                               DLGPROC proc, LPARAM param) {
  return CreateDialogFromTemplate(instance, ReadDialogTemplate(dialogTemplate, size), parent, proc, param);
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate& dialog, HWND parent, DLGPROC proc,
                              LPARAM param) {
  RegisterDialogClass();
  RegisterStandardControls();
  HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  bool ownFont = false;
  if (dialog.style & DS_SETFONT) {
    // Points at 96 pixels an inch, as negative heights (the character height without leading).
    font = CreateFont(-((dialog.pointSize * 96 + 36) / 72), 0, 0, 0, dialog.weight ? dialog.weight : FW_NORMAL,
                      dialog.italic, 0, 0, dialog.charset, 0, 0, 0, 0, dialog.typeface.c_str());
    ownFont = font != nullptr;
    if (!font) font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  const long units = GetFontDialogBaseUnits(font);
  DialogRecord record;
  record.proc = proc;
  record.font = font;
  record.ownFont = ownFont;
  record.baseX = std::max<LONG>(1, static_cast<LONG>(units & 0xFFFF));
  record.baseY = std::max<LONG>(1, static_cast<LONG>((units >> 16) & 0xFFFF));
  auto toX = [&](int value) { return value * record.baseX / 4; };
  auto toY = [&](int value) { return value * record.baseY / 8; };

  DWORD style = dialog.style & ~WS_VISIBLE;
  int x = toX(dialog.x), y = toY(dialog.y);
  const int width = toX(dialog.cx), height = toY(dialog.cy);
  if (!(style & WS_CHILD) && parent) {
    POINT origin{0, 0};
    ClientToScreen(parent, origin);
    x += origin.x;
    y += origin.y;
  }
  if (dialog.style & DS_CENTER) {
    x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }
  const std::string className = dialog.windowClass.isOrdinal || dialog.windowClass.text.empty()
                                    ? std::string(kDialogClassName)
                                    : dialog.windowClass.text;
  // The record exists before the window so that the procedure sees WM_CREATE's successors.
  HWND window = CreateWindowEx(dialog.exStyle, className.c_str(), dialog.caption.c_str(), style, x, y, width, height,
                               parent, nullptr, instance, nullptr);
  if (!window) {
    if (ownFont) DeleteObject(font);
    return nullptr;
  }
  {
    std::lock_guard<std::mutex> guard(DialogLock());
    Dialogs()[window] = record;
  }
  SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  for (const DialogItemTemplate& item : dialog.items) {
    std::string itemClass = item.windowClass.isOrdinal ? PredefinedClassName(item.windowClass.ordinal) : item.windowClass.text;
    const std::string text = item.text.isOrdinal ? std::string() : item.text.text;
    HWND control = CreateWindowEx(item.exStyle, itemClass.c_str(), text.c_str(), item.style | WS_CHILD, toX(item.x),
                                  toY(item.y), toX(item.cx), toY(item.cy), window,
                                  reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(item.id & 0xFFFF)), instance,
                                  item.extra.empty() ? nullptr : const_cast<std::uint8_t*>(item.extra.data()));
    if (!control) {
      DestroyWindow(window);
      return nullptr;
    }
    SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    if ((SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
      ChangeDialog(window, [&](DialogRecord& r) { r.defaultId = static_cast<int>(item.id & 0xFFFF); });
  }
  HWND first = GetNextDlgTabItem(window, nullptr, false);
  if (SendMessage(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(window) && first)
    SetDialogFocus(window, first);
  if (IsWindow(window) && (dialog.style & WS_VISIBLE)) ShowWindow(window, SW_SHOW);
  return IsWindow(window) ? window : nullptr;
}

LONG_PTR DialogBoxIndirectParam(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM param) {
  HWND dialog = CreateDialogIndirectParam(instance, dialogTemplate, parent, proc, param);
  if (!dialog) return -1;
  HWND owner = parent ? GetTopLevel(parent) : nullptr;
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, false);
  LONG_PTR result = 0;
  if (!DialogEnded(dialog)) ShowWindow(dialog, SW_SHOW);
  MSG message;
  while (!DialogEnded(dialog, &result)) {
    if (!GetMessage(message, nullptr, 0, 0)) {
      // The quit request belongs to the loop around this one.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (!IsDialogMessage(dialog, message)) {
      TranslateMessage(message);
      DispatchMessage(message);
    }
  }
  DialogEnded(dialog, &result);
  if (ownerWasEnabled) EnableWindow(owner, true);
  DestroyWindow(dialog);
  return result;
}

bool EndDialog(HWND dialog, LONG_PTR result) {
  bool found = false;
  ChangeDialog(dialog, [&](DialogRecord& record) {
    record.ended = true;
    record.result = result;
    found = true;
  });
  if (found) ShowWindow(dialog, SW_HIDE);
  return found;
}

bool DialogEnded(HWND dialog, LONG_PTR* result) {
  DialogRecord record;
  if (!FindDialog(dialog, record)) return true;
  if (result && record.ended) *result = record.result;
  return record.ended;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return 1;
    case WM_CLOSE: ClickButton(dialog, IDCANCEL); return 0;
    case WM_GETFONT: {
      DialogRecord record;
      return FindDialog(dialog, record) ? reinterpret_cast<LRESULT>(record.font) : 0;
    }
    case WM_SETFONT: return 0;
    case DM_GETDEFID: {
      DialogRecord record;
      if (!FindDialog(dialog, record)) return 0;
      return static_cast<LRESULT>((record.defaultId & 0xFFFF) | (DC_HASDEFID << 16));
    }
    case DM_SETDEFID: {
      const int old = DefaultIdOf(dialog);
      ChangeDialog(dialog, [&](DialogRecord& record) { record.defaultId = static_cast<int>(wParam); });
      HWND before = GetDlgItem(dialog, old);
      if (before && (DialogCode(before) & DLGC_DEFPUSHBUTTON)) SendMessage(before, BM_SETSTYLE, BS_PUSHBUTTON, 1);
      HWND after = GetDlgItem(dialog, static_cast<int>(wParam));
      if (after && (DialogCode(after) & DLGC_UNDEFPUSHBUTTON)) SendMessage(after, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
      return 1;
    }
    case WM_NEXTDLGCTL: {
      HWND target = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
      if (target) SetDialogFocus(dialog, target);
      return 0;
    }
    case WM_SETFOCUS: {
      DialogRecord record;
      HWND target = FindDialog(dialog, record) ? record.lastFocus : nullptr;
      if (!target || !IsWindow(target) || !IsChild(dialog, target)) target = GetNextDlgTabItem(dialog, nullptr, false);
      if (target) SetDialogFocus(dialog, target);
      return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNTEXT));
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_NCDESTROY: {
      HFONT font = nullptr;
      {
        std::lock_guard<std::mutex> guard(DialogLock());
        auto found = Dialogs().find(dialog);
        if (found != Dialogs().end()) {
          if (found->second.ownFont) font = found->second.font;
          Dialogs().erase(found);
        }
      }
      if (font) DeleteObject(font);
      break;
    }
    default: break;
  }
  return DefWindowProc(dialog, message, wParam, lParam);
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous) {
  HWND first = GetWindow(dialog, GW_CHILD);
  if (!first) return nullptr;
  auto step = [&](HWND at) {
    HWND next = GetWindow(at, previous ? GW_HWNDPREV : GW_HWNDNEXT);
    return next ? next : GetWindow(first, previous ? GW_HWNDLAST : GW_HWNDFIRST);
  };
  HWND start = (control && GetParent(control) == dialog) ? control : nullptr;
  HWND at = start ? step(start) : (previous ? GetWindow(first, GW_HWNDLAST) : first);
  HWND stop = at;
  do {
    if ((GetWindowLong(at, GWL_STYLE) & WS_TABSTOP) && Usable(at)) return at;
    if (at == start) break;
    at = step(at);
  } while (at != stop);
  return start;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous) {
  if (!control || GetParent(control) != dialog) return GetNextDlgTabItem(dialog, nullptr, false);
  // The group: from the nearest control at or before `control` with WS_GROUP (or the first
  // child) up to the control before the next one with WS_GROUP.
  HWND groupStart = control;
  while (!(GetWindowLong(groupStart, GWL_STYLE) & WS_GROUP)) {
    HWND before = GetWindow(groupStart, GW_HWNDPREV);
    if (!before) break;
    groupStart = before;
  }
  auto inGroupAfter = [&](HWND at) -> HWND {
    HWND next = GetWindow(at, GW_HWNDNEXT);
    if (!next || (GetWindowLong(next, GWL_STYLE) & WS_GROUP)) return groupStart;
    return next;
  };
  auto inGroupBefore = [&](HWND at) -> HWND {
    if (at == groupStart) {
      HWND last = groupStart;
      for (HWND next = inGroupAfter(last); next != groupStart; next = inGroupAfter(last)) last = next;
      return last;
    }
    return GetWindow(at, GW_HWNDPREV);
  };
  HWND at = control;
  do {
    at = previous ? inGroupBefore(at) : inGroupAfter(at);
    if (Usable(at)) return at;
  } while (at != control);
  return control;
}

void SetDialogFocus(HWND dialog, HWND control) {
  const LRESULT code = DialogCode(control);
  if (code & DLGC_UNDEFPUSHBUTTON) {
    // The focused push button is the default one while it has the focus.
    EnumChildren(dialog, [&](HWND child) {
      if (child != control && (DialogCode(child) & DLGC_DEFPUSHBUTTON)) SendMessage(child, BM_SETSTYLE, BS_PUSHBUTTON, 1);
      return true;
    });
    SendMessage(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
  } else if (!(code & DLGC_DEFPUSHBUTTON)) {
    // Elsewhere the dialog's default button is.
    const int defaultId = DefaultIdOf(dialog);
    EnumChildren(dialog, [&](HWND child) {
      const LRESULT childCode = DialogCode(child);
      if (GetDlgCtrlID(child) == defaultId) {
        if (childCode & DLGC_UNDEFPUSHBUTTON) SendMessage(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
      } else if (childCode & DLGC_DEFPUSHBUTTON) {
        SendMessage(child, BM_SETSTYLE, BS_PUSHBUTTON, 1);
      }
      return true;
    });
  }
  ChangeDialog(dialog, [&](DialogRecord& record) { record.lastFocus = control; });
  SetFocus(control);
  if (code & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
}

bool IsDialogMessage(HWND dialog, MSG& message) {
  if (!dialog || !message.hwnd || (message.hwnd != dialog && !IsChild(dialog, message.hwnd))) return false;
  const bool key = message.message == WM_KEYDOWN || message.message == WM_CHAR || message.message == WM_SYSCHAR;
  if (key) {
    HWND focus = GetFocus();
    if (!focus || (focus != dialog && !IsChild(dialog, focus))) focus = message.hwnd;
    const LRESULT code = DialogCode(message.hwnd, &message);
    // The control under the dialog whose navigation applies (the child of the dialog that holds
    // the focus window).
    HWND control = focus;
    while (control && GetParent(control) != dialog && GetParent(control)) control = GetParent(control);
    if (message.message == WM_KEYDOWN && !(code & DLGC_WANTALLKEYS)) {
      switch (message.wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          if (HWND next = GetNextDlgTabItem(dialog, control, (GetKeyState(VK_SHIFT) & 0x8000) != 0)) SetDialogFocus(dialog, next);
          return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (code & DLGC_WANTARROWS) break;
          if (HWND next = GetNextDlgGroupItem(dialog, control, message.wParam == VK_LEFT || message.wParam == VK_UP)) {
            SetDialogFocus(dialog, next);
            if (DialogCode(next) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
          }
          return true;
        case VK_RETURN: {
          HWND button = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) ? control : nullptr;
          ClickButton(dialog, button ? GetDlgCtrlID(button) : DefaultIdOf(dialog));
          return true;
        }
        case VK_ESCAPE: ClickButton(dialog, IDCANCEL); return true;
        default: break;
      }
    }
    if (message.message == WM_CHAR && !(code & DLGC_WANTALLKEYS)) {
      // The characters of the navigation keys were used by their key-down.
      if (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) return true;
      if (message.wParam == VK_TAB && !(code & DLGC_WANTTAB)) return true;
    }
    const bool mnemonic = message.message == WM_SYSCHAR ||
                          (message.message == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) &&
                           message.wParam > ' ' && message.wParam < 0x100);
    if (mnemonic) {
      const char wanted = static_cast<char>(std::tolower(static_cast<int>(message.wParam & 0xFF)));
      if (HWND target = ControlWithMnemonic(dialog, control, wanted)) {
        const LRESULT targetCode = DialogCode(target);
        if (targetCode & DLGC_STATIC) {
          // A label's mnemonic moves to the next control that takes the focus.
          for (HWND next = GetWindow(target, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
            if (Usable(next) && !(DialogCode(next) & DLGC_STATIC)) {
              SetDialogFocus(dialog, next);
              break;
            }
          }
        } else if (targetCode & DLGC_BUTTON) {
          SetDialogFocus(dialog, target);
          SendMessage(target, BM_CLICK, 0, 0);
        } else {
          SetDialogFocus(dialog, target);
        }
      }
      return true;
    }
  }
  TranslateMessage(message);
  DispatchMessage(message);
  return true;
}

bool TranslateDialogMessage(MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || !message.hwnd) return false;
  HWND dialog = DialogHolding(message.hwnd);
  return dialog && IsDialogMessage(dialog, message);
}

bool MapDialogRect(HWND dialog, RECT& rect) {
  DialogRecord record;
  if (!FindDialog(dialog, record)) return false;
  rect.left = rect.left * record.baseX / 4;
  rect.right = rect.right * record.baseX / 4;
  rect.top = rect.top * record.baseY / 8;
  rect.bottom = rect.bottom * record.baseY / 8;
  return true;
}

int GetDlgCtrlID(HWND control) { return static_cast<int>(GetWindowLong(control, GWL_ID)); }

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessage(control, message, wParam, lParam) : 0;
}

bool SetDlgItemText(HWND dialog, int id, const char* text) {
  HWND control = GetDlgItem(dialog, id);
  return control && SetWindowText(control, text);
}

int GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(control, buffer, size);
}
