#include "platform/window/clipboard.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/os.h"
#include "platform/window/backend.h"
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
};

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
  return true;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL block) {
  std::string text;
  {
    ClipboardState& state = Clipboard();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!OpenHere(state) || !block) return nullptr;
    state.formats[format].reset(block);
    if (format != CF_TEXT) return block;
    // Text ends at its first zero byte.
    const auto& bytes = block->bytes;
    text.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), std::uint8_t{0}));
  }
  Backend().SetClipboardText(text);
  return block;
}

HGLOBAL GetClipboardData(UINT format) {
  ClipboardState& state = Clipboard();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!OpenHere(state)) return nullptr;
  auto found = state.formats.find(format);
  return found == state.formats.end() ? nullptr : found->second.get();
}

bool IsClipboardFormatAvailable(UINT format) {
  ClipboardState& state = Clipboard();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.formats.count(format) > 0;
}

UINT RegisterClipboardFormat(const char* name) { return RegisterWindowMessage(name ? name : ""); }
