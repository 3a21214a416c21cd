#include "platform/window/classlib/dialog_window.h"

DEFINE_RESPONSE_TABLE1(TDialog, TWindow)
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(IDCANCEL, CmCancel),
END_RESPONSE_TABLE;

TDialog::TDialog(TWindow* parent, const DialogTemplate& dialogTemplate) : TWindow(parent), template_(dialogTemplate) {
  Title = template_.caption;
}

bool TDialog::Create() {
  if (GetHandle()) return true;
  TWindow* parent = GetParentO();
  HWND handle = CreateDialogFromTemplate(nullptr, template_, parent ? parent->GetHandle() : nullptr, SetupProcedure,
                                         reinterpret_cast<LPARAM>(this));
  return handle && GetHandle() == handle;
}

// Takes the dialog over at WM_INITDIALOG, so that SetupWindow fills the controls before the
// dialog manager gives the first one the focus (and selects its text).
LONG_PTR TDialog::SetupProcedure(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG && lParam) reinterpret_cast<TDialog*>(lParam)->Attach(dialog);
  return message == WM_INITDIALOG ? 1 : 0;
}

int TDialog::Execute() {
  modal_ = true;
  if (!Create()) {
    modal_ = false;
    return -1;
  }
  HWND dialog = GetHandle();
  TWindow* parent = GetParentO();
  HWND owner = parent && parent->GetHandle() ? GetTopLevel(parent->GetHandle()) : nullptr;
  const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) ::EnableWindow(owner, false);
  ShowWindow(dialog, SW_SHOW);
  LONG_PTR result = IDCANCEL;
  MSG message;
  while (!DialogEnded(dialog, &result)) {
    if (!GetMessage(message, nullptr, 0, 0)) {
      // The quit request belongs to the loop around this one.
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (!IsDialogMessage(dialog, message)) {
      TranslateMessage(message);
      DispatchMessage(message);
    }
  }
  if (ownerWasEnabled) ::EnableWindow(owner, true);
  modal_ = false;
  Destroy();
  return static_cast<int>(result);
}

void TDialog::CloseWindow(int result) {
  if (!CanClose()) return;
  if (modal_)
    EndDialog(GetHandle(), result);
  else
    Destroy(result);
}

void TDialog::CmOk() { CloseWindow(IDOK); }

void TDialog::CmCancel() {
  // Cancel closes without asking the children.
  if (modal_)
    EndDialog(GetHandle(), IDCANCEL);
  else
    Destroy(IDCANCEL);
}
