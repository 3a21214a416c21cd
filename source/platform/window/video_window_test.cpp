#include "platform/window/video_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/gdi.h"
#include "platform/window/surface.h"
#include "platform/window/window_driver.h"
#include "platform/window/window_system.h"
#include "window_test_support.h"

TEST(VideoWindow, AnswersAsAWindowWithoutAPlayableDevice) {
  window_test::UseHeadless();
  WindowDriver driver;
  HWND owner = window_test::MakeRecorder(nullptr, 0, RECT{0, 0, 400, 300});
  window_test::Journal::Get().Take();
  HWND video = MCIWndCreate(owner, nullptr, 0x9F88, "tutorial.avi");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(GetClassName(video), std::string(MCIWND_WINDOW_CLASS));
  // The open at creation failed and the owner heard of it.
  bool errorSeen = false;
  for (const auto& seen : window_test::Journal::Get().Take())
    errorSeen |= seen.window == owner && seen.message == MCIWNDM_NOTIFYERROR;
  EXPECT_TRUE(errorSeen);
  EXPECT_EQ(SendMessage(video, MCIWNDM_GETERROR, 0, 0), MCIERR_DEVICE_NOT_INSTALLED);
  EXPECT_EQ(SendMessage(video, MCIWNDM_GETMODE, 0, 0), MCI_MODE_NOT_READY);
  EXPECT_EQ(SendMessage(video, MCIWNDM_GETLENGTH, 0, 0), 0);
  EXPECT_EQ(SendMessage(video, MCIWNDM_GETSTYLES, 0, 0), 0x9F88);
  SendMessage(video, MCIWNDM_CHANGESTYLES, MCIWNDF_NOMENU, 0);
  EXPECT_EQ(SendMessage(video, MCIWNDM_GETSTYLES, 0, 0) & MCIWNDF_NOMENU, 0);
  SendMessage(video, MCIWNDM_SETVOLUME, 0, 500);
  EXPECT_EQ(SendMessage(video, MCIWNDM_GETVOLUME, 0, 0), 500);
  char name[8];
  SendMessage(video, MCIWNDM_GETFILENAME, sizeof name, reinterpret_cast<LPARAM>(name));
  EXPECT_STREQ(name, "tutoria");
  EXPECT_EQ(SendMessage(video, MCI_CLOSE, 0, 0), 0);
  EXPECT_EQ(SendMessage(video, MCI_STOP, 0, 0), 0);

  // It says what it is instead of showing a picture: some grey text on the face colour.
  MoveWindow(video, 0, 0, 300, 100, true);
  driver.RunUntilIdle();
  const Surface picture = driver.Capture(video);
  int text = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) text += picture.At(x, y) != picture.At(0, 0);
  EXPECT_GT(text, 50);
  DestroyWindow(owner);
  driver.RunUntilIdle();
}
