#include "platform/window/backend.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/window/surface.h"
#include "standard/exceptions.h"

DisplayBackend::~DisplayBackend() = default;

namespace {

class HeadlessBackend : public DisplayBackend {
 public:
  explicit HeadlessBackend(SIZE screen) : screen_(screen) {}
  const char* Name() const override { return "headless"; }
  SIZE ScreenSize() const override { return screen_; }

 private:
  SIZE screen_;
};

struct BackendSlot {
  std::mutex lock;
  std::unique_ptr<DisplayBackend> backend;
};

BackendSlot& Slot() {
  static BackendSlot* slot = new BackendSlot;
  return *slot;
}

// KS_SCREEN=WxH, at least 800 x 600.
SIZE HeadlessScreen() {
  SIZE size{1024, 768};
  if (const char* text = std::getenv("KS_SCREEN")) {
    int w = 0, h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) == 2) size = SIZE{std::max(800, w), std::max(600, h)};
  }
  return size;
}

std::unique_ptr<DisplayBackend> ChooseBackend() {
  const char* chosen = std::getenv("KS_DISPLAY");
  const char* display = std::getenv("DISPLAY");
  std::string name = chosen && *chosen ? chosen : (display && *display ? "x11" : "headless");
  if (name == "headless") return MakeHeadlessBackend(HeadlessScreen());
  if (name == "x11") {
    auto backend = MakeX11Backend(display);
    if (!backend) throw Xmsg(std::string("The X display " + std::string(display ? display : "") + " could not be opened").c_str());
    return backend;
  }
  throw Xmsg(std::string("KS_DISPLAY names an unknown display back-end: " + name).c_str());
}

}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessBackend(SIZE screen) {
  return std::make_unique<HeadlessBackend>(SIZE{std::max<LONG>(800, screen.cx), std::max<LONG>(600, screen.cy)});
}

DisplayBackend& Backend() {
  BackendSlot& slot = Slot();
  std::lock_guard<std::mutex> guard(slot.lock);
  if (!slot.backend) slot.backend = ChooseBackend();
  return *slot.backend;
}

void UseBackend(std::unique_ptr<DisplayBackend> backend) {
  BackendSlot& slot = Slot();
  std::lock_guard<std::mutex> guard(slot.lock);
  slot.backend = std::move(backend);
}

void AbandonBackend() {
  BackendSlot& slot = Slot();
  std::lock_guard<std::mutex> guard(slot.lock);
  (void)slot.backend.release();
}
