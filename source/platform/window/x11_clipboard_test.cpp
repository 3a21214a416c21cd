#include "platform/window/x11_clipboard.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

// Round trips of the CLIPBOARD selection against xclip, another X client, under CI's own X
// server; skipped where no X display can be reached.

namespace {

// Runs xclip with the arguments (an argument vector, no shell), writes `input` to its standard
// input and answers its standard output; `wait` false leaves it running (it owns the
// selection until another client takes it) and answers its process id in `pid`.
std::string RunXclip(std::vector<std::string> args, const std::string& input, bool wait = true, pid_t* pid = nullptr) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // -quiet chatters on standard error.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 2);
    close(in[1]);
    close(out[0]);
    std::vector<char*> argv{const_cast<char*>("xclip")};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp("xclip", argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  (void)!write(in[1], input.data(), input.size());
  close(in[1]);
  std::string output;
  if (wait) {
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    waitpid(child, &status, 0);
  }
  close(out[0]);
  if (pid) *pid = child;
  return output;
}

class XClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display";
    clipboard_ = X11Clipboard::Open(display);
    if (!clipboard_) GTEST_SKIP() << "the X display " << display << " cannot be reached";
  }
  std::unique_ptr<X11Clipboard> clipboard_;
};

// Bytes that are no text: a PNG signature followed by every byte value.
std::string PngLikeBytes() {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes;
}

TEST_F(XClipboard, WhatThisProgramOffersIsWhatXclipReads) {
  const std::string text = "Umsatz 1.250,00 \xE2\x82\xAC", html = "<b>Gewinn</b>", png = PngLikeBytes();
  ASSERT_TRUE(clipboard_->Offer({{"UTF8_STRING", text}, {"text/html", html}, {"image/png", png}}));
  EXPECT_TRUE(clipboard_->Owned());
  EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o", "-t", "UTF8_STRING"}, ""), text);
  EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o", "-t", "text/html"}, ""), html);
  EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o", "-t", "image/png"}, ""), png);
  const std::string targets = RunXclip({"-selection", "clipboard", "-o", "-t", "TARGETS"}, "");
  for (const char* name : {"TARGETS", "UTF8_STRING", "text/html", "image/png"})
    EXPECT_NE(targets.find(name), std::string::npos) << targets;
}

TEST_F(XClipboard, WhatXclipOffersIsFetchedAndEndsThisProgramsOwnership) {
  struct Case {
    const char* target;
    std::string bytes;
  };
  for (const Case& c : {Case{"UTF8_STRING", "Absatz \xC3\xBC"}, Case{"text/html", "<i>x</i>"}, Case{"image/png", PngLikeBytes()}}) {
    ASSERT_TRUE(clipboard_->Offer({{"UTF8_STRING", "mine"}}));
    pid_t owner = 0;
    RunXclip({"-selection", "clipboard", "-i", "-quiet", "-t", c.target}, c.bytes, false, &owner);
    std::optional<std::string> fetched;
    for (int tries = 0; tries < 200 && !(fetched && *fetched == c.bytes); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!clipboard_->Owned()) fetched = clipboard_->Fetch(c.target);
    }
    EXPECT_EQ(fetched, c.bytes) << c.target;
    EXPECT_FALSE(clipboard_->Owned());
    // Taking the selection back ends xclip.
    ASSERT_TRUE(clipboard_->Offer({{"UTF8_STRING", "back"}}));
    int status = 0;
    waitpid(owner, &status, 0);
  }
}

}  // namespace
