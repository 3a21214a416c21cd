// The class library's rich edit: `TRichEdit` over the "RichEdit20A" control, with its content
// streamed in and out (RTF or plain text), character and paragraph formats of the selection,
// and the edit-file part: the file it shows, read and written as RTF.
#pragma once

#include <string>

#include "platform/window/classlib/control.h"
#include "platform/window/rich_edit.h"

class TCharFormat : public CHARFORMAT {
 public:
  explicit TCharFormat(DWORD mask = 0) { dwMask = mask; }
};

class TParaFormat : public PARAFORMAT {
 public:
  explicit TParaFormat(DWORD mask = 0) { dwMask = mask; }
};

class TRichEdit : public TEdit {
 public:
  // A multi-line rich edit with vertical scrolling that keeps its selection shown and takes
  // Enter; `fileName` names the file it edits (none: a new text).
  TRichEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, const char* fileName = nullptr);
  TRichEdit(TWindow* parent, int resourceId);
  const char* GetClassName() override { return RICHEDIT_CLASS; }

  // Streams the content (SF_RTF or SF_TEXT, with SFF_SELECTION for the selection only); answers
  // the characters moved. Throws Xmsg when the control has no window or reports a failure of the
  // stream or of its text.
  long StreamIn(unsigned format, EDITSTREAM& stream);
  long StreamOut(unsigned format, EDITSTREAM& stream);
  // Empties the control.
  void Clear();

  // The formats of the selection (or of the text typed next); the answers are the mask of what
  // is the same throughout.
  DWORD GetCharFormat(TCharFormat& format, bool selection = true) const;
  bool SetCharFormat(const TCharFormat& format, WPARAM flags = SCF_SELECTION);
  DWORD GetParaFormat(TParaFormat& format) const;
  bool SetParaFormat(const TParaFormat& format);
  // Whether the whole selection has the effect; toggling sets it on all of it unless it has it.
  bool HasCharAttribute(DWORD mask, DWORD effect) const;
  void ToggleCharAttribute(DWORD mask, DWORD effect);
  void GetSelection(CHARRANGE& range) const;
  void SetSelection(const CHARRANGE& range);

  // The file: read and written as RTF. `Read` and `Write` answer false when the file cannot be
  // opened or written, or the text is no RTF; the current file name is used when none is given.
  const std::string& GetFileName() const { return fileName_; }
  void SetFileName(const char* fileName) { fileName_ = fileName ? fileName : ""; }
  virtual bool Read(const char* fileName = nullptr);
  virtual bool Write(const char* fileName = nullptr);
  virtual void Open();
  virtual bool Save();
  bool CanClose() override;
  virtual bool CanClear();
  virtual bool SetDocTitle(const char* title, int index);

 private:
  std::string fileName_;
};
