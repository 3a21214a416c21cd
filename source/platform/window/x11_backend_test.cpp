#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/child_process.h"
#include "platform/window/backend.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/surface.h"
#include "platform/window/window_driver.h"
#include "platform/window/window_system.h"
#include "window_test_support.h"

// These run under CI's own X server (see .ci/run); where no X display can be reached they are
// skipped.

namespace {

class X11 : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = std::getenv("DISPLAY");
    if (!display_ || !*display_) GTEST_SKIP() << "no X display";
    x11_ = MakeX11Backend(display_);
    if (!x11_) GTEST_SKIP() << "the X display " << display_ << " cannot be reached";
  }
  void TearDown() override { window_test::UseHeadless(); }
  const char* display_ = nullptr;
  std::unique_ptr<DisplayBackend> x11_;
};

TEST_F(X11, WindowShownUnderXHasTheHeadlessPixels) {
  const RECT rect{40, 40, 240, 170};
  Surface headless;
  {
    window_test::UseHeadless();
    WindowDriver driver;
    HWND window = window_test::MakeDemoWindow(rect);
    driver.RunUntilIdle();
    headless = driver.Capture(window);
    DestroyWindow(window);
  }
  UseBackend(std::move(x11_));
  WindowDriver driver;
  HWND window = window_test::MakeDemoWindow(rect);
  Surface shown;
  // The X server shows the window once it is mapped and exposed.
  for (int attempt = 0; attempt < 200; ++attempt) {
    driver.RunUntilIdle();
    if (Backend().ReadBack(window, shown) && shown.pixels == headless.pixels) break;
    usleep(10000);
  }
  ASSERT_EQ(shown.width, headless.width);
  ASSERT_EQ(shown.height, headless.height);
  long differing = 0;
  for (std::size_t i = 0; i < shown.pixels.size(); ++i) differing += shown.pixels[i] != headless.pixels[i];
  EXPECT_EQ(differing, 0);
  DestroyWindow(window);
}

TEST_F(X11, RegisteredNumbersAreSharedAndBroadcastsReachAnotherProgram) {
  UseBackend(std::move(x11_));
  const char* name = "WMU_WindowLayerBroadcastTest";
  const std::string display = display_;
  platform::ChildProcess child([&](platform::ParentChannel& parent) {
    // The child's own connection: the parent's one is not to be touched.
    AbandonBackend();
    UseBackend(MakeX11Backend(display.c_str()));
    const unsigned int number = RegisterWindowMessage(name);
    parent.Send(static_cast<char>(number & 0xFF));
    parent.Send(static_cast<char>((number >> 8) & 0xFF));
    HWND window = window_test::MakeDemoWindow(RECT{300, 40, 340, 80});
    WindowDriver driver;
    driver.RunUntilIdle();
    parent.Send('r');
    for (int attempt = 0; attempt < 500; ++attempt) {
      MSG message;
      while (PeekMessage(message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == number && message.wParam == 1234 && message.lParam == -5) {
          parent.Send('y');
          DestroyWindow(window);
          return 0;
        }
        DispatchMessage(message);
      }
      usleep(10000);
    }
    parent.Send('n');
    return 1;
  });
  ASSERT_TRUE(child.Started());
  char low = 0, high = 0, ready = 0, received = 0;
  ASSERT_TRUE(child.Receive(low));
  ASSERT_TRUE(child.Receive(high));
  const unsigned int childNumber = static_cast<unsigned char>(low) | (static_cast<unsigned char>(high) << 8);
  EXPECT_EQ(RegisterWindowMessage(name), childNumber);
  EXPECT_GE(childNumber, 0xC000u);
  ASSERT_TRUE(child.Receive(ready));
  BroadcastSystemMessage(BSF_POSTMESSAGE, nullptr, childNumber, 1234, -5);
  ASSERT_TRUE(child.Receive(received));
  EXPECT_EQ(received, 'y');
}

}  // namespace

namespace {

std::vector<std::pair<int, int>>& X11DialogCommands() {
  static std::vector<std::pair<int, int>> commands;
  return commands;
}

LONG_PTR X11DialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND) {
    X11DialogCommands().emplace_back(LOWORD(wParam), HIWORD(wParam));
    return 1;
  }
  return 0;
}

// Runs xdotool with the arguments (numbers and plain words this test writes itself).
bool XdoTool(const std::string& arguments) {
  return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Pumps the window layer until `done` holds (at most about two seconds).
template <typename Done>
bool PumpUntil(WindowDriver& driver, Done done) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    driver.RunUntilIdle();
    if (done()) return true;
    usleep(10000);
  }
  return false;
}

POINT CentreOf(HWND window) {
  RECT rect;
  GetWindowRect(window, rect);
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace

// The login dialog shown in a real X window takes a real click and typed text (through the X
// test extension), and its picture is kept as a test artefact (KS_TEST_ARTEFACTS, else the
// working folder).
TEST_F(X11, LoginDialogTakesRealClicksAndTyping) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
  UseBackend(std::move(x11_));
  WindowDriver driver;
  X11DialogCommands().clear();
  const std::vector<std::uint8_t> bytes = WriteDialogTemplate(window_test::LoginDialogTemplate());
  HWND dialog = CreateDialogIndirectParam(nullptr, bytes.data(), nullptr, X11DialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  // Away from the windows of the other X tests, which may run at the same time.
  SetWindowPos(dialog, nullptr, 560, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Surface shown;
  ASSERT_TRUE(PumpUntil(driver, [&] { return Backend().ReadBack(dialog, shown); }));

  HWND login = GetDlgItem(dialog, 102), password = GetDlgItem(dialog, 103);
  SetDialogFocus(dialog, password);
  const POINT field = CentreOf(login);
  ASSERT_TRUE(XdoTool("mousemove --sync " + std::to_string(field.x) + " " + std::to_string(field.y) + " click 1"));
  EXPECT_TRUE(PumpUntil(driver, [&] { return GetFocus() == login; }));
  ASSERT_TRUE(XdoTool("type --delay 30 dave"));
  EXPECT_TRUE(PumpUntil(driver, [&] { return GetWindowTextString(login) == "dave"; })) << GetWindowTextString(login);
  ASSERT_TRUE(XdoTool("key Tab"));
  EXPECT_TRUE(PumpUntil(driver, [&] { return GetFocus() == password; }));
  ASSERT_TRUE(XdoTool("type --delay 30 pw"));
  EXPECT_TRUE(PumpUntil(driver, [&] { return GetWindowTextString(password) == "pw"; }));

  const char* folder = std::getenv("KS_TEST_ARTEFACTS");
  const std::string path = std::string(folder && *folder ? folder : ".") + "/login_dialog.png";
  driver.Screenshot(dialog, path);

  const POINT ok = CentreOf(GetDlgItem(dialog, IDOK));
  ASSERT_TRUE(XdoTool("mousemove --sync " + std::to_string(ok.x) + " " + std::to_string(ok.y) + " click 1"));
  EXPECT_TRUE(PumpUntil(driver, [&] {
    for (const auto& command : X11DialogCommands())
      if (command == std::pair<int, int>{IDOK, BN_CLICKED}) return true;
    return false;
  }));
  DestroyWindow(dialog);
  driver.RunUntilIdle();
}
