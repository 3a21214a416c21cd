#include "platform/window/html_help.h"

#include <string>

#include "platform/window/html_view.h"
#include "platform/window/window_system.h"
#include "standard/chm_file.h"

namespace {

HWND& Viewer() {
  static HWND viewer = nullptr;
  return viewer;
}

bool IsPageName(const LString& name) {
  std::string lower(name.c_str());
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.size() > 4 && (lower.ends_with(".htm") || lower.ends_with(".html"));
}

// The page the command asks for; empty when there is none.
std::string PageOf(ChmFile& help, UINT command, std::uintptr_t data) {
  MemoryBuffer page;
  if (command == HH_HELP_CONTEXT) {
    page = help.GetItem(static_cast<unsigned int>(data));
  } else if (command == HH_DISPLAY_TOPIC) {
    if (data != 0) page = help.GetItem(LString(reinterpret_cast<const char*>(data)));
  } else if (command == HH_DISPLAY_TOC || command == HH_DISPLAY_INDEX) {
    const StringList names = help.GetStreamNames();
    for (DWORD i = 0; i < names.Count(); ++i)
      if (IsPageName(names[i])) {
        page = help.GetItem(names[i]);
        break;
      }
  }
  return std::string(page.DataPtr() ? page.DataPtr() : "", page.Len());
}

}  // namespace

HWND HtmlHelp(HWND owner, const char* file, UINT command, std::uintptr_t data) {
  HWND& viewer = Viewer();
  if (viewer && !IsWindow(viewer)) viewer = nullptr;
  if (command == HH_CLOSE_ALL) {
    if (viewer) DestroyWindow(viewer);
    viewer = nullptr;
    return nullptr;
  }
  if (file == nullptr || *file == '\0') return nullptr;
  ChmFile help;
  if (!help.Open(LString(file))) return nullptr;
  const std::string page = PageOf(help, command, data);
  if (page.empty()) return nullptr;
  if (viewer == nullptr) {
    QHTM_Initialize(nullptr);
    viewer = CreateWindowEx(0, QHTM_CLASSNAME, "Help", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE,
                            60, 40, 560, 440, owner, nullptr, nullptr, nullptr);
    if (viewer == nullptr) return nullptr;
    const RECT margins{10, 8, 10, 8};
    SendMessage(viewer, QHTM_SET_OPTION, QHTM_OPT_MARGINS, reinterpret_cast<LPARAM>(&margins));
  }
  SetWindowText(viewer, page.c_str());
  return viewer;
}
