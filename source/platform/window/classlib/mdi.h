// Multiple-document frames: `TMDIClient` holds `TMDIChild` frames (each with a caption bar
// drawn by itself), activates one at a time (WM_MDIACTIVATE to the child losing and the child
// gaining activation), maximises, restores, tiles and cascades them, and keeps the list of
// children at the end of the frame's window menu (the pop-up holding the cascade or tile
// command). `TDecoratedMDIFrame` is the decorated frame around such a client.
#pragma once

#include <vector>

#include "platform/window/classlib/decorated_frame.h"

inline constexpr UINT WM_MDICREATE = 0x0220, WM_MDIDESTROY = 0x0221, WM_MDIACTIVATE = 0x0222,
                      WM_MDIRESTORE = 0x0223, WM_MDINEXT = 0x0224, WM_MDIMAXIMIZE = 0x0225, WM_MDITILE = 0x0226,
                      WM_MDICASCADE = 0x0227, WM_MDIICONARRANGE = 0x0228, WM_MDIGETACTIVE = 0x0229;
inline constexpr WPARAM MDITILE_VERTICAL = 0x0000, MDITILE_HORIZONTAL = 0x0001;
inline constexpr DWORD WS_EX_MDICHILD = 0x00000040;
// The window menu's commands, and the ids of the children listed in it.
inline constexpr UINT CM_CASCADECHILDREN = 24361, CM_TILECHILDREN = 24362, CM_TILECHILDRENHORIZ = 24363,
                      CM_ARRANGEICONS = 24364, CM_CLOSECHILDREN = 24365, kFirstMDIChildId = 32000;

class TMDIChild;

class TMDIClient : virtual public TWindow {
 public:
  TMDIClient();
  ~TMDIClient() override;

  // The children in activation order, the active one first.
  const std::vector<TMDIChild*>& GetChildren() const { return children_; }
  TMDIChild* GetActiveMDIChild() const { return children_.empty() ? nullptr : children_.front(); }
  // Whether the active child is maximised (the others follow it when activated).
  bool IsMaximized() const { return maximized_; }

  void ActivateChild(TMDIChild& child);
  void MaximizeChild(TMDIChild& child);
  void RestoreChild(TMDIChild& child);
  void CascadeChildren();
  void TileChildren(int tile = MDITILE_VERTICAL);
  void ArrangeIcons() {}
  // Closes every child whose CanClose agrees when all agree; true when they did.
  virtual bool CloseChildren();
  // A pick from the window menu's list of children; false for other ids.
  bool HandleWindowMenuCommand(UINT id);
  // Refreshes the list of children in the frame's window menu.
  void UpdateWindowMenu();

  void CmCascadeChildren() { CascadeChildren(); }
  void CmTileChildren() { TileChildren(MDITILE_VERTICAL); }
  void CmTileChildrenHoriz() { TileChildren(MDITILE_HORIZONTAL); }
  void CmArrangeIcons() { ArrangeIcons(); }
  void CmCloseChildren() { CloseChildren(); }
  void CmChildActionEnable(TCommandEnabler& enabler) { enabler.Enable(!children_.empty()); }

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  DECLARE_RESPONSE_TABLE(TMDIClient);

 private:
  friend class TMDIChild;
  void Added(TMDIChild& child);
  void Gone(TMDIChild& child);
  TFrameWindow* Frame() const;
  std::vector<TMDIChild*> children_;
  bool maximized_ = false;
  int nextCascade_ = 0;
};

class TMDIChild : virtual public TFrameWindow {
 public:
  TMDIChild(TMDIClient& parent, const char* title = nullptr, TWindow* clientWnd = nullptr, bool shrinkToClient = false);
  ~TMDIChild() override;

  TMDIClient* GetMDIClient() const { return mdiClient_; }
  bool IsActive() const { return mdiClient_ && mdiClient_->GetActiveMDIChild() == this; }
  bool IsMaximized() const { return maximized_; }
  // The menu the frame shows while this child is active (merged into the frame's).
  void SetChildMenuDescr(const TMenuDescr& menuDescr);

  // Told by the client: `activated` gains activation, `deactivated` loses it.
  virtual void EvMDIActivate(HWND activated, HWND deactivated);
  TRect GetClientArea() const override;
  static int CaptionHeight();

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;

 protected:
  TMDIChild() = default;
  void InitChild(TMDIClient& parent);
  void SetupWindow() override;
  void CleanupWindow() override;

 private:
  friend class TMDIClient;
  TRect CloseBox() const;
  TMDIClient* mdiClient_ = nullptr;
  std::unique_ptr<TMenuDescr> childMenu_;
  bool maximized_ = false;
  TRect normal_;
};

class TDecoratedMDIFrame : public TDecoratedFrame {
 public:
  TDecoratedMDIFrame(const char* title, const ResId& menuResId, TMDIClient& clientWnd, bool trackMenuSelection = false);
  TMDIClient* GetClientWindow() const { return dynamic_cast<TMDIClient*>(TFrameWindow::GetClientWindow()); }
  LRESULT EvCommand(UINT id, HWND control, UINT notifyCode) override;
};
