// `TDialog`: a dialog made from a template (built in memory, or read from a module's
// resources), its controls taken over by the child objects made with their ids, OK and Cancel
// closing it, and modeless (Create) or modal (Execute) runs.
#pragma once

#include "platform/window/classlib/window.h"
#include "platform/window/dialog.h"

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, const DialogTemplate& dialogTemplate);

  // Makes the dialog and takes over the controls of the child objects; false when the dialog
  // could not be made.
  bool Create() override;
  // Runs the dialog modally; answers the result it was closed with (IDOK, IDCANCEL...), or -1
  // when it could not be made.
  virtual int Execute();
  // Ends a modal run with `result`, or destroys a modeless dialog.
  void CloseWindow(int result = IDCANCEL) override;

  DECLARE_RESPONSE_TABLE(TDialog);
  void CmOk();
  void CmCancel();

  const DialogTemplate& Template() const { return template_; }

 private:
  static LONG_PTR SetupProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  DialogTemplate template_;
  bool modal_ = false;
};
