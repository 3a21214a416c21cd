#include "platform/window/clipboard.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/os.h"
#include "platform/window/backend.h"
#include "platform/window/gdi.h"
#include "platform/window/gdi_objects.h"
#include "platform/window/surface.h"
#include "platform/window/window_internal.h"
#include "system/message_queue.h"

struct HGLOBAL__ {
  std::vector<std::uint8_t> bytes;
  int locks = 0;
};

namespace {

constexpr std::size_t kLargestBlock = std::size_t{1} << 30;

struct ClipboardState {
  std::mutex lock;
  DWORD openThread = 0;
  HWND owner = nullptr;
  std::map<UINT, std::unique_ptr<HGLOBAL__>> formats;
  HENHMETAFILE recording = nullptr;
};

void DropRecording(ClipboardState& state) {
  if (state.recording) DeleteEnhMetaFile(state.recording);
  state.recording = nullptr;
}

UINT HtmlFormat() {
  static const UINT format = RegisterClipboardFormat("HTML Format");
  return format;
}

std::string BytesToZero(const HGLOBAL__& block) {
  const auto& bytes = block.bytes;
  return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), std::uint8_t{0}));
}

HGLOBAL__* BlockOf(const std::string& bytes, bool terminate) {
  auto* block = new HGLOBAL__;
  block->bytes.assign(bytes.begin(), bytes.end());
  if (terminate) block->bytes.push_back(0);
  return block;
}

// The pixels of a packed device-independent bitmap (header, colour table, rows); false when
// the block is too short for what its header describes or the format is one drawing lacks.
bool SurfaceOfDib(const HGLOBAL__& block, Surface& out) {
  if (block.bytes.size() < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER header;
  std::memcpy(&header, block.bytes.data(), sizeof header);
  if (header.biSize != sizeof header || header.biWidth <= 0 || header.biHeight == 0 ||
      header.biHeight == INT32_MIN || header.biWidth > 65535 || std::abs(header.biHeight) > 65535)
    return false;
  std::uint64_t table = header.biClrUsed;
  if (header.biCompression == BI_BITFIELDS) table = 3;
  else if (header.biBitCount <= 8 && table == 0) table = std::uint64_t{1} << header.biBitCount;
  const std::uint64_t stride = (static_cast<std::uint64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
  const std::uint64_t bitsAt = sizeof header + table * 4;
  if (block.bytes.size() < bitsAt + stride * static_cast<std::uint64_t>(std::abs(header.biHeight))) return false;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(block.bytes.data());
  HBITMAP bitmap = CreateDIBitmap(nullptr, &header, CBM_INIT, block.bytes.data() + bitsAt, info, DIB_RGB_COLORS);
  if (!bitmap) return false;
  out = bitmap->pixels;
  DeleteObject(bitmap);
  return true;
}

// A 32-bit bottom-up packed bitmap of the surface.
std::string DibOfSurface(const Surface& surface) {
  BITMAPINFOHEADER header;
  header.biWidth = surface.width;
  header.biHeight = surface.height;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(surface.pixels.size() * 4);
  std::string bytes(sizeof header + surface.pixels.size() * 4, '\0');
  std::memcpy(bytes.data(), &header, sizeof header);
  std::size_t at = sizeof header;
  for (LONG y = surface.height - 1; y >= 0; --y)
    for (LONG x = 0; x < surface.width; ++x, at += 4) {
      const std::uint32_t p = surface.At(x, y);
      bytes[at] = static_cast<char>(p & 0xFF);
      bytes[at + 1] = static_cast<char>((p >> 8) & 0xFF);
      bytes[at + 2] = static_cast<char>((p >> 16) & 0xFF);
    }
  return bytes;
}

// What the desktop's other programs are offered for the clipboard's formats.
std::map<std::string, std::string> DesktopContents(const ClipboardState& state) {
  std::map<std::string, std::string> contents;
  for (const auto& [format, block] : state.formats) {
    if (format == CF_TEXT) {
      contents["UTF8_STRING"] = window_internal::Utf8FromAnsi(BytesToZero(*block));
    } else if (format == HtmlFormat()) {
      contents["text/html"] = HtmlOfClipboardBlock(BytesToZero(*block));
    } else if (format == CF_DIB) {
      Surface picture;
      if (SurfaceOfDib(*block, picture)) contents["image/png"] = EncodeSurfacePng(picture);
    }
  }
  return contents;
}

// The desktop target that holds a format, and the block made of the target's bytes.
const char* TargetOf(UINT format) {
  if (format == CF_TEXT) return "UTF8_STRING";
  if (format == CF_DIB) return "image/png";
  if (format == HtmlFormat()) return "text/html";
  return nullptr;
}

HGLOBAL__* BlockOfTarget(UINT format, const std::string& bytes) {
  if (format == CF_TEXT) return BlockOf(window_internal::AnsiFromUtf8(bytes), true);
  if (format == CF_DIB) {
    try {
      return BlockOf(DibOfSurface(DecodeSurfacePng(bytes)), false);
    } catch (const Xmsg&) {
      return nullptr;  // another program's picture that is no PNG is not on the clipboard
    }
  }
  return BlockOf(MakeClipboardHtml(bytes), true);
}

ClipboardState& Clipboard() {
  static ClipboardState* state = new ClipboardState;
  return *state;
}

bool OpenHere(const ClipboardState& state) { return state.openThread == platform::CurrentThreadId(); }

}  // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t size) {
  if (size > kLargestBlock) return nullptr;
  auto* block = new HGLOBAL__;
  block->bytes.assign(size, 0);
  return block;
}

void* GlobalLock(HGLOBAL block) {
  if (!block) return nullptr;
  ++block->locks;
  return block->bytes.data();
}

bool GlobalUnlock(HGLOBAL block) {
  if (!block || block->locks == 0) return false;
  return --block->locks > 0;
}

std::size_t GlobalSize(HGLOBAL block) { return block ? block->bytes.size() : 0; }

HGLOBAL GlobalFree(HGLOBAL block) {
  delete block;
  return nullptr;
}

bool OpenClipboard(HWND owner) {
  ClipboardState& state = Clipboard();
  std::lock_guard<std::mutex> guard(state.lock);
  if (state.openThread && !OpenHere(state)) return false;
  state.openThread = platform::CurrentThreadId();
  state.owner = owner;
  return true;
}

bool CloseClipboard() {
  ClipboardState& state = Clipboard();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!OpenHere(state)) return false;
  state.openThread = 0;
  return true;
}

bool EmptyClipboard() {
  ClipboardState& state = Clipboard();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!OpenHere(state)) return false;
  state.formats.clear();
  DropRecording(state);
  return true;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL block) {
  std::map<std::string, std::string> contents;
  {
    ClipboardState& state = Clipboard();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!OpenHere(state) || !block) return nullptr;
    state.formats[format].reset(block);
    if (!TargetOf(format)) return block;
    contents = DesktopContents(state);
  }
  Backend().OfferClipboard(contents);
  return block;
}

HENHMETAFILE SetClipboardData(UINT format, HENHMETAFILE recording) {
  ClipboardState& state = Clipboard();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!OpenHere(state) || !recording || format != CF_ENHMETAFILE) return nullptr;
  DropRecording(state);
  state.recording = recording;
  return recording;
}

HENHMETAFILE GetClipboardRecording() {
  ClipboardState& state = Clipboard();
  std::lock_guard<std::mutex> guard(state.lock);
  return OpenHere(state) ? state.recording : nullptr;
}

HGLOBAL GetClipboardData(UINT format) {
  ClipboardState& state = Clipboard();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (!OpenHere(state)) return nullptr;
  }
  // What another program put on the desktop's clipboard replaces this program's contents.
  const bool taken = Backend().ClipboardTakenByOther();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (taken) {
      state.formats.clear();
      DropRecording(state);
    }
    auto found = state.formats.find(format);
    if (found != state.formats.end()) return found->second.get();
  }
  const char* target = TargetOf(format);
  if (!target) return nullptr;
  std::optional<std::string> bytes = Backend().ForeignClipboard(target);
  if (!bytes) return nullptr;
  HGLOBAL__* block = BlockOfTarget(format, *bytes);
  if (!block) return nullptr;
  std::lock_guard<std::mutex> guard(state.lock);
  state.formats[format].reset(block);
  return block;
}

bool IsClipboardFormatAvailable(UINT format) {
  ClipboardState& state = Clipboard();
  {
    std::lock_guard<std::mutex> guard(state.lock);
    if (format == CF_ENHMETAFILE && state.recording) return true;
    if (state.formats.count(format) > 0 && !Backend().ClipboardTakenByOther()) return true;
  }
  const char* target = TargetOf(format);
  return target && Backend().ForeignClipboard(target).has_value();
}

std::string MakeClipboardHtml(const std::string& html) {
  const std::string placeholder = "0000000000";
  std::string block = "Version: 1.0\nStartHTML: " + placeholder + "\nEndHTML: " + placeholder +
                      "\nStartFragment: " + placeholder + "\nEndFragment: " + placeholder + "\n";
  const std::size_t start = block.size();
  block += "<!--StartFragment-->\n" + html + "<!--EndFragment-->\n";
  const std::size_t end = block.size();
  for (std::size_t value : {start, end, start, end}) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010zu", value);
    block.replace(block.find(placeholder), placeholder.size(), digits);
  }
  return block;
}

std::string HtmlOfClipboardBlock(const std::string& block) {
  const auto offset = [&](const char* key) -> std::optional<std::size_t> {
    const std::size_t at = block.find(key);
    if (at == std::string::npos) return std::nullopt;
    std::size_t value = 0, i = at + std::strlen(key);
    while (i < block.size() && block[i] == ' ') ++i;
    bool digits = false;
    for (; i < block.size() && block[i] >= '0' && block[i] <= '9' && value < block.size() + 1; ++i, digits = true)
      value = value * 10 + static_cast<std::size_t>(block[i] - '0');
    if (!digits) return std::nullopt;
    return value;
  };
  const auto start = offset("StartHTML:"), end = offset("EndHTML:");
  if (!start || !end || *start > *end || *end > block.size()) return block;
  return block.substr(*start, *end - *start);
}

UINT RegisterClipboardFormat(const char* name) { return RegisterWindowMessage(name ? name : ""); }
