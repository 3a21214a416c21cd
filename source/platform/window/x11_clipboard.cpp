#include "platform/window/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How long a fetch waits for the selection's owner to answer.
constexpr long kFetchWaitMs = 2000;

class XSelectionClipboard : public X11Clipboard {
 public:
  explicit XSelectionClipboard(Display* display) : display_(display) {
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
    targets_ = XInternAtom(display_, "TARGETS", False);
    transfer_ = XInternAtom(display_, "KELK_CLIPBOARD", False);
    incr_ = XInternAtom(display_, "INCR", False);
    XFlush(display_);
    if (pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
    server_ = std::thread([this] { Serve(); });
  }
  ~XSelectionClipboard() override {
    stop_ = true;
    if (wake_[1] >= 0) (void)!write(wake_[1], "x", 1);
    server_.join();
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
    for (int fd : wake_)
      if (fd >= 0) close(fd);
  }

  bool Offer(std::map<std::string, std::string> contents) override {
    std::lock_guard<std::mutex> guard(lock_);
    contents_.clear();
    for (auto& [name, bytes] : contents) contents_[XInternAtom(display_, name.c_str(), False)] = std::move(bytes);
    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
    const bool owned = XGetSelectionOwner(display_, clipboard_) == window_;
    XFlush(display_);
    owned_ = owned;
    return owned;
  }

  bool Owned() override { return owned_; }

  std::optional<std::string> Fetch(const std::string& target) override {
    std::unique_lock<std::mutex> guard(lock_);
    const Atom wanted = XInternAtom(display_, target.c_str(), False);
    if (owned_) {
      auto found = contents_.find(wanted);
      if (found == contents_.end()) return std::nullopt;
      return found->second;
    }
    if (XGetSelectionOwner(display_, clipboard_) == None) return std::nullopt;
    reply_.reset();
    replied_ = false;
    XDeleteProperty(display_, window_, transfer_);
    XConvertSelection(display_, clipboard_, wanted, transfer_, window_, CurrentTime);
    XFlush(display_);
    // The serving thread reads the answer; wait for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFetchWaitMs);
    while (!replied_) {
      guard.unlock();
      if (wake_[1] >= 0) (void)!write(wake_[1], "x", 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      guard.lock();
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    }
    return reply_;
  }

 private:
  void Serve() {
    pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
    while (!stop_) {
      {
        std::lock_guard<std::mutex> guard(lock_);
        while (XPending(display_)) {
          XEvent event;
          XNextEvent(display_, &event);
          Handle(event);
        }
      }
      poll(fds, wake_[0] >= 0 ? 2 : 1, 200);
      if (fds[1].revents & POLLIN) {
        char drain[16];
        (void)!read(wake_[0], drain, sizeof drain);
      }
    }
  }

  // Runs under the lock.
  void Handle(const XEvent& event) {
    if (event.type == SelectionClear) {
      owned_ = false;
      contents_.clear();
    } else if (event.type == SelectionRequest) {
      Answer(event.xselectionrequest);
    } else if (event.type == SelectionNotify && event.xselection.requestor == window_) {
      if (event.xselection.property != None) reply_ = ReadTransfer();
      replied_ = true;
    }
  }

  void Answer(const XSelectionRequestEvent& request) {
    XSelectionEvent answer{};
    answer.type = SelectionNotify;
    answer.display = request.display;
    answer.requestor = request.requestor;
    answer.selection = request.selection;
    answer.target = request.target;
    answer.time = request.time;
    // Old clients name no property; the target then serves as one.
    const Atom property = request.property == None ? request.target : request.property;
    answer.property = None;
    if (owned_ && request.selection == clipboard_) {
      if (request.target == targets_) {
        std::vector<Atom> names{targets_};
        for (const auto& entry : contents_) names.push_back(entry.first);
        XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(names.data()), static_cast<int>(names.size()));
        answer.property = property;
      } else if (auto found = contents_.find(request.target);
                 found != contents_.end() &&
                 found->second.size() < static_cast<std::size_t>(XExtendedMaxRequestSize(display_) > 0
                                                                    ? XExtendedMaxRequestSize(display_) * 4 - 1024
                                                                    : XMaxRequestSize(display_) * 4 - 1024)) {
        // Contents go in one property; what the server cannot take in one request is refused
        // rather than sent incrementally.
        XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(found->second.data()),
                        static_cast<int>(found->second.size()));
        answer.property = property;
      }
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
    XFlush(display_);
  }

  // The answer's bytes, read from the transfer property in pieces; nothing for an incremental
  // transfer, which is not taken.
  std::optional<std::string> ReadTransfer() {
    std::string bytes;
    long offset = 0;
    for (;;) {
      Atom type = None;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, window_, transfer_, offset, 1 << 20, False, AnyPropertyType, &type, &format,
                             &count, &after, &data) != Success)
        return std::nullopt;
      if (type == incr_) {
        if (data) XFree(data);
        XDeleteProperty(display_, window_, transfer_);
        return std::nullopt;
      }
      const std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
      if (data) {
        bytes.append(reinterpret_cast<const char*>(data), count * unit);
        XFree(data);
      }
      if (after == 0) break;
      offset += static_cast<long>(count * unit / 4);
    }
    XDeleteProperty(display_, window_, transfer_);
    return bytes;
  }

  Display* display_;
  Window window_;
  Atom clipboard_, targets_, transfer_, incr_;
  std::mutex lock_;
  std::map<Atom, std::string> contents_;
  std::atomic<bool> owned_{false}, stop_{false};
  std::optional<std::string> reply_;
  bool replied_ = false;
  int wake_[2] = {-1, -1};
  std::thread server_;
};

}  // namespace

std::unique_ptr<X11Clipboard> X11Clipboard::Open(const char* displayName) {
  // The connection is used under the clipboard's lock only, so Xlib needs no locking of its own.
  Display* display = XOpenDisplay(displayName);
  if (!display) return nullptr;
  return std::make_unique<XSelectionClipboard>(display);
}
