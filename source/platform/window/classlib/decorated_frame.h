// Decorated frames and gadget windows: `TDecoratedFrame` places decorations (control bars,
// status bars, any window) on its top, bottom, left or right edge around the client window;
// `TGadgetWindow` lays out gadgets in a row: `TTextGadget` (a text cell), `TButtonGadget`
// (posts its command to the frame when clicked), `TSeparatorGadget`. `TControlBar` and
// `TStatusBar` are the usual gadget windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window/classlib/frame_window.h"

class TGadgetWindow;

class TGadget {
 public:
  enum TBorderStyle { None, Plain, Raised, Recessed, Embossed };
  explicit TGadget(int id = 0, TBorderStyle borderStyle = None);
  virtual ~TGadget();
  TGadget(const TGadget&) = delete;
  TGadget& operator=(const TGadget&) = delete;

  int GetId() const { return Id; }
  TGadgetWindow* GetGadgetWindow() const { return Window; }
  const TRect& GetBounds() const { return Bounds; }
  // The width the gadget asks for in a row of `height` pixels.
  virtual int GetDesiredWidth(HDC dc) const;
  virtual void Paint(HDC dc);
  // A press and release inside the gadget.
  virtual void Clicked() {}
  void Invalidate();

  bool WideAsPossible = false;

 protected:
  friend class TGadgetWindow;
  int Id;
  TBorderStyle BorderStyle;
  TGadgetWindow* Window = nullptr;
  TRect Bounds;
};

class TSeparatorGadget : public TGadget {
 public:
  explicit TSeparatorGadget(int size = 6) : size_(size) {}
  int GetDesiredWidth(HDC) const override { return size_; }
  void Paint(HDC) override {}

 private:
  int size_;
};

class TTextGadget : public TGadget {
 public:
  enum TAlign { Left, Center, Right };
  TTextGadget(int id = 0, TBorderStyle borderStyle = Recessed, TAlign align = Left, unsigned numChars = 10,
              const char* text = nullptr);
  const std::string& GetText() const { return text_; }
  void SetText(const char* text);
  int GetDesiredWidth(HDC dc) const override;
  void Paint(HDC dc) override;

 private:
  TAlign align_;
  unsigned numChars_;
  std::string text_;
};

// A push button with a text face that posts WM_COMMAND with its id to the gadget window's
// parent; disabled buttons post nothing.
class TButtonGadget : public TGadget {
 public:
  TButtonGadget(int id, const char* text);
  void SetEnabled(bool enabled);
  bool GetEnabled() const { return enabled_; }
  int GetDesiredWidth(HDC dc) const override;
  void Paint(HDC dc) override;
  void Clicked() override;

 private:
  std::string text_;
  bool enabled_ = true;
};

class TGadgetWindow : public TWindow {
 public:
  enum TTileDirection { Horizontal, Vertical };
  explicit TGadgetWindow(TWindow* parent = nullptr, TTileDirection direction = Horizontal);
  ~TGadgetWindow() override;

  // The window takes the gadget over (deletes it with itself).
  void Insert(TGadget& gadget);
  TGadget* Remove(TGadget& gadget);
  TGadget* GadgetWithId(int id) const;
  const std::vector<TGadget*>& Gadgets() const { return gadgets_; }
  void SetFont(HFONT font) { font_ = font; }
  HFONT GetFont() const { return font_; }
  // The height (horizontal) the window asks for.
  virtual int GetDesiredHeight() const;
  void LayoutSession();

  void Paint(TDC& dc, bool erase, TRect& rect) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 protected:
  void SetupWindow() override;

 private:
  TTileDirection direction_;
  std::vector<TGadget*> gadgets_;
  HFONT font_ = nullptr;
  TGadget* pressed_ = nullptr;
};

class TControlBar : public TGadgetWindow {
 public:
  explicit TControlBar(TWindow* parent = nullptr) : TGadgetWindow(parent, Horizontal) {}
};

// A status bar: a message text gadget as wide as possible, then the gadgets inserted.
class TStatusBar : public TGadgetWindow {
 public:
  explicit TStatusBar(TWindow* parent = nullptr);
  // The message area's text.
  void SetText(const char* text);
  std::string GetText() const;

 private:
  TTextGadget* message_;
};

class TDecoratedFrame : virtual public TFrameWindow {
 public:
  enum TLocation { Top, Bottom, Left, Right };
  TDecoratedFrame(TWindow* parent, const char* title, TWindow* clientWnd, bool trackMenuSelection = false);

  // Places the decoration (owned by the caller) on that edge, after those already there.
  void Insert(TWindow& decoration, TLocation location = Top);
  void RemoveDecoration(TWindow& decoration);
  TRect GetClientArea() const override;
  void Layout() override;

 protected:
  TDecoratedFrame() = default;
  void SetupWindow() override;

 private:
  struct Decoration {
    TWindow* window;
    TLocation location;
  };
  static int Thickness(const Decoration& decoration, bool vertical);
  std::vector<Decoration> decorations_;
};
