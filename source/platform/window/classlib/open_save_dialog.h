// The file open and save dialogs and the message box, built from templates in memory.
//
// `TOpenSaveDialog` shows a folder's files (matching the chosen filter) and sub-folders, the
// file name field and the filter list; OK takes the typed or chosen name, enters a folder
// named so, adds the default extension when saving, asks before replacing a file
// (OFN_OVERWRITEPROMPT) and refuses a missing one (OFN_FILEMUSTEXIST). With OFN_SHOWHELP it has
// a Help button, which the dialog reports to itself as WM_NOTIFY with the code CDN_HELP for
// `DialogFunction`.
#pragma once

#include <string>

#include "platform/window/classlib/dialog_window.h"
#include "platform/window/message_box_dialog.h"

inline constexpr DWORD OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4, OFN_NOCHANGEDIR = 0x8,
                       OFN_SHOWHELP = 0x10, OFN_NOVALIDATE = 0x100, OFN_PATHMUSTEXIST = 0x800,
                       OFN_FILEMUSTEXIST = 0x1000, OFN_CREATEPROMPT = 0x2000, OFN_EXPLORER = 0x80000;
inline constexpr UINT CDN_HELP = static_cast<UINT>(-605);
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
// The dialog's controls.
inline constexpr int kFileNameEditId = 1152, kFileListId = 1120, kFolderListId = 1121, kFolderTextId = 1088,
                     kFilterComboId = 1136, kFileHelpButtonId = 1038;

class TOpenSaveDialog : public TDialog {
 public:
  class TData {
   public:
    // `filter` pairs a description with patterns, each part ended by '|':
    // "Text files (*.txt)|*.txt|All files|*.*|". `filterIndex` counts from 1 (0: the first).
    TData(DWORD flags = 0, const char* filter = nullptr, char* customFilter = nullptr, const char* initialDir = nullptr,
          const char* defExt = nullptr, int maxPath = 0, int filterIndex = 0);
    TData(const TData& other);
    TData& operator=(const TData& other);
    ~TData();
    void SetFilter(const char* filter);

    DWORD Flags;
    DWORD Error = 0;
    // The chosen path (in: the initial name), at most MaxPath - 1 characters.
    char* FileName;
    std::string Filter;
    int FilterIndex;
    std::string InitialDir;
    std::string DefExt;
    int MaxPath;
  };

  // With a template name, the dialog resource of that name (type 5, from `module` on) in place
  // of the built-in face: it keeps the controls it wants by their ids (1088 the folder text,
  // 1121 the folder list, ...). Throws Xmsg when the resource is missing or malformed.
  TOpenSaveDialog(TWindow* parent, TData& data, const char* title, bool save, const ResId& templateId = ResId(),
                  HINSTANCE module = nullptr);
  TData& Data;

  // Sees every message before the dialog's own handling; true when it took the message.
  virtual bool DialogFunction(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  DECLARE_RESPONSE_TABLE(TOpenSaveDialog);
  // OK: takes the name (derived tables may answer IDOK first).
  void CmOk();
  void CmHelpButton();
  void FileListNotice(WORD code);
  void FolderListNotice(WORD code);
  void FilterNotice(WORD code);

  // The folder shown.
  const std::string& GetFolder() const { return folder_; }

 protected:
  void SetupWindow() override;

 private:
  void Fill();
  void Accept();
  bool save_;
  std::string folder_;
};

class TFileOpenDialog : public TOpenSaveDialog {
 public:
  // A null template name gives the built-in face.
  TFileOpenDialog(TWindow* parent, TData& data, const ResId& templateId = ResId(), const char* title = nullptr,
                  HINSTANCE module = nullptr);
};

class TFileSaveDialog : public TOpenSaveDialog {
 public:
  TFileSaveDialog(TWindow* parent, TData& data, const ResId& templateId = ResId(), const char* title = nullptr,
                  HINSTANCE module = nullptr);
};
