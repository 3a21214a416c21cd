// Registration of the common control classes.
#include "platform/window/common_controls.h"

#include <mutex>

#include "platform/window/control_support.h"

LRESULT HeaderProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TrackbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT UpDownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ProgressProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void InitCommonControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    controls::RegisterControlClass(WC_HEADER, HeaderProcedure);
    controls::RegisterControlClass(WC_LISTVIEW, ListViewProcedure);
    controls::RegisterControlClass(WC_TABCONTROL, TabControlProcedure);
    controls::RegisterControlClass(TRACKBAR_CLASS, TrackbarProcedure);
    controls::RegisterControlClass(UPDOWN_CLASS, UpDownProcedure);
    controls::RegisterControlClass(PROGRESS_CLASS, ProgressProcedure);
  });
}
