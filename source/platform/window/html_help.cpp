#include "platform/window/html_help.h"

#include <string>
#include <utility>

#include "platform/window/gdi.h"
#include "platform/window/html_view.h"
#include "platform/window/surface.h"
#include "platform/window/window_system.h"
#include "standard/chm_file.h"
#include "standard/exceptions.h"

namespace {

// A PNG picture of the help file, drawn as a top-down 32-bit DIB.
class HelpPicture final : public CQHTMImageABC {
 public:
  explicit HelpPicture(Surface picture) : picture_(std::move(picture)) {}
  void Draw(HDC dc, int x, int y) override { StretchDraw(dc, x, y, x + picture_.width, y + picture_.height); }
  void StretchDraw(HDC dc, int left, int top, int right, int bottom) override {
    BITMAPINFO info;
    info.bmiHeader.biWidth = picture_.width;
    info.bmiHeader.biHeight = -picture_.height;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, left, top, right - left, bottom - top, 0, 0, picture_.width, picture_.height,
                  picture_.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  }
  int IsOpaque() override { return 1; }
  SIZE GetSize() override { return SIZE{picture_.width, picture_.height}; }
  int GetFrameCount() override { return 0; }
  void Destroy() override { delete this; }

 private:
  Surface picture_;
};

// Pictures of the page being shown come from the open help file (`value`); PNG only.
CQHTMImageABC* HelpPictures(const char* name, LPARAM value) {
  auto* help = reinterpret_cast<ChmFile*>(value);
  if (help == nullptr || name == nullptr) return nullptr;
  std::string stream = name;
  if (stream.rfind("./", 0) == 0) stream.erase(0, 2);
  const MemoryBuffer bytes = help->GetItem(LString(stream.c_str()));
  if (bytes.Len() == 0) return nullptr;
  try {
    return new HelpPicture(DecodeSurfacePng(std::string(bytes.DataPtr(), bytes.Len())));
  } catch (const Xmsg&) {
    return nullptr;
  }
}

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
    SendMessage(viewer, QHTM_SET_OPTION, QHTM_OPT_IMAGE_CALLBACK, reinterpret_cast<LPARAM>(HelpPictures));
  }
  // The pictures are fetched while the page is laid out, from the file open here only.
  SendMessage(viewer, QHTM_SET_IMAGE_CALLBACK_LPARAM, 0, reinterpret_cast<LPARAM>(&help));
  SetWindowText(viewer, page.c_str());
  SendMessage(viewer, QHTM_SET_IMAGE_CALLBACK_LPARAM, 0, 0);
  return viewer;
}
