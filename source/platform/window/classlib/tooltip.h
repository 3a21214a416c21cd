// The class library's tooltip over the tooltip control ("tooltips_class32"): a pop-up owned by
// its parent window, with tools described by `TToolInfo`.
#pragma once

#include <string>

#include "platform/window/classlib/control.h"
#include "platform/window/common_controls.h"

class TToolInfo : public TOOLINFO {
 public:
  // A tool that is a window (a control of the owner).
  TToolInfo(HWND owner, HWND tool, const char* text);
  // A tool that is an area of the owner, named by an id.
  TToolInfo(HWND owner, const RECT& area, UINT id, const char* text);
  TToolInfo(const TToolInfo& other);
  TToolInfo& operator=(const TToolInfo& other);

 private:
  std::string text_;
};

class TTooltip : public TControl {
 public:
  explicit TTooltip(TWindow* parent, bool alwaysTip = true);
  const char* GetClassName() override { return TOOLTIPS_CLASS; }

  bool AddTool(const TToolInfo& info);
  void DeleteTool(const TToolInfo& info);
  void UpdateTipText(const TToolInfo& info);
  int GetToolCount() const;
  void Activate(bool activate = true);
  // Hands the tooltip a mouse message of a tool.
  void RelayEvent(const MSG& message);
  void SetDelayTime(WPARAM which, int milliseconds);
};
