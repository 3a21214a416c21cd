#include "platform/window/classlib/open_save_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/window/controls.h"
#include "standard/exceptions.h"
#include "standard/resources.h"

namespace {

constexpr WORD kButtonClass = 0x80, kEditClass = 0x81, kStaticClass = 0x82, kListClass = 0x83, kComboClass = 0x85;

DialogTemplate FileDialogTemplate(const char* caption, bool help) {
  DialogTemplate dialog;
  dialog.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  dialog.cx = 280;
  dialog.cy = 172;
  dialog.caption = caption;
  dialog.pointSize = 8;
  dialog.typeface = "MS Sans Serif";
  auto& items = dialog.items;
  items.push_back(MakeDialogItem(kStaticClass, static_cast<DWORD>(-1), "File &name:", SS_LEFT, 6, 6, 130, 9));
  items.push_back(MakeDialogItem(kEditClass, kFileNameEditId, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP, 6, 16,
                             130, 12));
  items.push_back(MakeDialogItem(kListClass, kFileListId, "", LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6,
                             32, 130, 92));
  items.push_back(MakeDialogItem(kStaticClass, static_cast<DWORD>(-1), "&Folders:", SS_LEFT, 144, 6, 130, 9));
  items.push_back(MakeDialogItem(kStaticClass, kFolderTextId, "", SS_LEFT | SS_NOPREFIX, 144, 17, 130, 9));
  items.push_back(MakeDialogItem(kListClass, kFolderListId, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 144, 32,
                             130, 92));
  items.push_back(MakeDialogItem(kStaticClass, static_cast<DWORD>(-1), "Files of &type:", SS_LEFT, 6, 128, 130, 9));
  items.push_back(MakeDialogItem(kComboClass, kFilterComboId, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 138, 130, 60));
  items.push_back(MakeDialogItem(kButtonClass, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 144, 152, 40, 14));
  items.push_back(MakeDialogItem(kButtonClass, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 188, 152, 40, 14));
  if (help) items.push_back(MakeDialogItem(kButtonClass, kFileHelpButtonId, "&Help", BS_PUSHBUTTON | WS_TABSTOP, 232, 152, 40, 14));
  return dialog;
}

// Whether the name matches one of the ';'-separated patterns (* and ?, case ignored).
bool MatchesPattern(const std::string& name, const std::string& pattern) {
  std::size_t n = 0, p = 0, star = std::string::npos, resume = 0;
  auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++n, ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // "*.*" matches names without a dot too, as it always has.
  return p == pattern.size() || pattern.substr(p) == ".*";
}

bool MatchesAny(const std::string& name, const std::string& patterns) {
  std::size_t start = 0;
  while (start <= patterns.size()) {
    const std::size_t end = std::min(patterns.find(';', start), patterns.size());
    std::string one = patterns.substr(start, end - start);
    one.erase(0, one.find_first_not_of(' '));
    if (!one.empty() && MatchesPattern(name, one)) return true;
    start = end + 1;
  }
  return false;
}

// The filter's (description, patterns) pairs.
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < filter.size()) {
    const std::size_t end = std::min(filter.find('|', start), filter.size());
    parts.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
  if (pairs.empty()) pairs.emplace_back("All files (*.*)", "*.*");
  return pairs;
}

std::string ItemText(HWND control, UINT getLength, UINT getText, WPARAM index) {
  const LRESULT length = SendMessage(control, getLength, index, 0);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessage(control, getText, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::strlen(text.c_str()));
  return text;
}

DialogTemplate ResourceTemplate(const ResId& name, HINSTANCE module) {
  const ResHandle found = Resources::Instance().Handle(name, ResId(5), module);
  if (!found.Ok()) throw Xmsg(LString("Unable to find the dialog template ") + name.Readable());
  return ReadDialogTemplate(found.Handle(), found.Size());
}

}  // namespace

// ---- TData ----

TOpenSaveDialog::TData::TData(DWORD flags, const char* filter, char*, const char* initialDir, const char* defExt,
                              int maxPath, int filterIndex)
    : Flags(flags),
      FilterIndex(filterIndex),
      InitialDir(initialDir ? initialDir : ""),
      DefExt(defExt ? defExt : ""),
      MaxPath(maxPath > 0 ? maxPath : 260) {
  FileName = new char[static_cast<std::size_t>(MaxPath)]();
  SetFilter(filter);
}

TOpenSaveDialog::TData::TData(const TData& other)
    : Flags(other.Flags),
      Error(other.Error),
      Filter(other.Filter),
      FilterIndex(other.FilterIndex),
      InitialDir(other.InitialDir),
      DefExt(other.DefExt),
      MaxPath(other.MaxPath) {
  FileName = new char[static_cast<std::size_t>(MaxPath)];
  std::memcpy(FileName, other.FileName, static_cast<std::size_t>(MaxPath));
}

TOpenSaveDialog::TData& TOpenSaveDialog::TData::operator=(const TData& other) {
  if (this == &other) return *this;
  TData copy(other);
  std::swap(FileName, copy.FileName);
  std::swap(MaxPath, copy.MaxPath);
  Flags = other.Flags, Error = other.Error, Filter = other.Filter, FilterIndex = other.FilterIndex;
  InitialDir = other.InitialDir, DefExt = other.DefExt;
  return *this;
}

TOpenSaveDialog::TData::~TData() { delete[] FileName; }

void TOpenSaveDialog::TData::SetFilter(const char* filter) { Filter = filter ? filter : ""; }

// ---- TOpenSaveDialog ----

TOpenSaveDialog::TOpenSaveDialog(TWindow* parent, TData& data, const char* title, bool save, const ResId& templateId,
                                 HINSTANCE module)
    : TDialog(parent, templateId.IsNULL() ? FileDialogTemplate(title ? title : (save ? "Save As" : "Open"),
                                                                (data.Flags & OFN_SHOWHELP) != 0)
                                          : ResourceTemplate(templateId, module)),
      Data(data),
      save_(save) {
  if (title) Title = title;
}

bool TOpenSaveDialog::DialogFunction(UINT, WPARAM, LPARAM) { return false; }

void TOpenSaveDialog::SetupWindow() {
  TDialog::SetupWindow();
  std::error_code error;
  std::filesystem::path start = Data.InitialDir.empty() ? std::filesystem::current_path(error) : std::filesystem::path(Data.InitialDir);
  std::filesystem::path given(Data.FileName);
  if (given.has_parent_path() && std::filesystem::is_directory(given.parent_path(), error)) {
    start = given.parent_path();
    given = given.filename();
  }
  folder_ = std::filesystem::absolute(start, error).lexically_normal().string();
  SetDlgItemText(GetHandle(), kFileNameEditId, given.string().c_str());
  HWND combo = GetDlgItem(GetHandle(), kFilterComboId);
  for (const auto& [description, patterns] : FilterPairs(Data.Filter))
    ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.c_str()));
  ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(std::max(Data.FilterIndex, 1) - 1), 0);
  Fill();
}

void TOpenSaveDialog::Fill() {
  HWND files = GetDlgItem(GetHandle(), kFileListId), folders = GetDlgItem(GetHandle(), kFolderListId);
  ::SendMessage(files, LB_RESETCONTENT, 0, 0);
  ::SendMessage(folders, LB_RESETCONTENT, 0, 0);
  SetDlgItemText(GetHandle(), kFolderTextId, folder_.c_str());
  const auto pairs = FilterPairs(Data.Filter);
  const LRESULT chosen = ::SendMessage(GetDlgItem(GetHandle(), kFilterComboId), CB_GETCURSEL, 0, 0);
  const std::string patterns = pairs[chosen >= 0 && static_cast<std::size_t>(chosen) < pairs.size() ? static_cast<std::size_t>(chosen) : 0].second;
  const std::filesystem::path here(folder_);
  if (here.has_parent_path() && here != here.root_path())
    ::SendMessage(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
  std::vector<std::string> names, subfolders;
  std::error_code error;
  for (std::filesystem::directory_iterator it(here, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code kindError;
    if (it->is_directory(kindError))
      subfolders.push_back(name);
    else if (MatchesAny(name, patterns))
      names.push_back(name);
  }
  std::sort(subfolders.begin(), subfolders.end());
  for (const std::string& name : subfolders) ::SendMessage(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  for (const std::string& name : names) ::SendMessage(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void TOpenSaveDialog::Accept() {
  char typed[1024] = {0};
  GetDlgItemText(GetHandle(), kFileNameEditId, typed, static_cast<int>(sizeof typed));
  std::string name = typed;
  if (name.empty()) return;
  std::error_code error;
  std::filesystem::path path = std::filesystem::path(name).is_absolute() ? std::filesystem::path(name)
                                                                         : std::filesystem::path(folder_) / name;
  path = path.lexically_normal();
  if (std::filesystem::is_directory(path, error)) {
    // A folder's name enters the folder.
    folder_ = path.string();
    if (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    SetDlgItemText(GetHandle(), kFileNameEditId, "");
    Fill();
    return;
  }
  if (save_ && !Data.DefExt.empty() && !path.has_extension()) path += "." + Data.DefExt;
  const bool exists = std::filesystem::exists(path, error);
  if ((Data.Flags & OFN_PATHMUSTEXIST) && !std::filesystem::is_directory(path.parent_path(), error)) {
    MessageBox(GetHandle(), (path.parent_path().string() + "\nPath does not exist.").c_str(), Title.c_str(), MB_OK);
    return;
  }
  if ((Data.Flags & OFN_FILEMUSTEXIST) && !exists) {
    MessageBox(GetHandle(), (path.string() + "\nFile not found.\nPlease verify the correct file name was given.").c_str(),
               Title.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (save_ && exists && (Data.Flags & OFN_OVERWRITEPROMPT) &&
      MessageBox(GetHandle(), (path.string() + " already exists.\nDo you want to replace it?").c_str(), Title.c_str(),
                 MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return;
  const std::string chosen = path.string();
  const LRESULT filter = ::SendMessage(GetDlgItem(GetHandle(), kFilterComboId), CB_GETCURSEL, 0, 0);
  Data.FilterIndex = filter >= 0 ? static_cast<int>(filter) + 1 : Data.FilterIndex;
  if (chosen.size() >= static_cast<std::size_t>(Data.MaxPath)) {
    // The caller's buffer cannot take the name: reported, never cut.
    Data.Error = FNERR_BUFFERTOOSMALL;
    CloseWindow(IDCANCEL);
    return;
  }
  Data.Error = 0;
  std::memcpy(Data.FileName, chosen.c_str(), chosen.size() + 1);
  CloseWindow(IDOK);
}

DEFINE_RESPONSE_TABLE1(TOpenSaveDialog, TDialog)
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(kFileHelpButtonId, CmHelpButton),
  KS_EV_ENTRY(WM_COMMAND, kFileListId, self.FileListNotice(HIWORD(wParam)); return 0),
  KS_EV_ENTRY(WM_COMMAND, kFolderListId, self.FolderListNotice(HIWORD(wParam)); return 0),
  KS_EV_ENTRY(WM_COMMAND, kFilterComboId, self.FilterNotice(HIWORD(wParam)); return 0),
END_RESPONSE_TABLE;

LRESULT TOpenSaveDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (DialogFunction(msg, wParam, lParam)) return 1;
  return TDialog::WindowProc(msg, wParam, lParam);
}

void TOpenSaveDialog::CmOk() { Accept(); }

void TOpenSaveDialog::CmHelpButton() {
  NMHDR header;
  header.hwndFrom = GetHandle();
  header.idFrom = kFileHelpButtonId;
  header.code = CDN_HELP;
  ::SendMessage(GetHandle(), WM_NOTIFY, kFileHelpButtonId, reinterpret_cast<LPARAM>(&header));
}

void TOpenSaveDialog::FileListNotice(WORD code) {
  if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return;
  HWND files = GetDlgItem(GetHandle(), kFileListId);
  const LRESULT at = ::SendMessage(files, LB_GETCURSEL, 0, 0);
  if (at >= 0)
    SetDlgItemText(GetHandle(), kFileNameEditId,
                   ItemText(files, LB_GETTEXTLEN, LB_GETTEXT, static_cast<WPARAM>(at)).c_str());
  if (code == LBN_DBLCLK) Accept();
}

void TOpenSaveDialog::FolderListNotice(WORD code) {
  if (code != LBN_DBLCLK) return;
  HWND folders = GetDlgItem(GetHandle(), kFolderListId);
  const LRESULT at = ::SendMessage(folders, LB_GETCURSEL, 0, 0);
  if (at < 0) return;
  const std::string name = ItemText(folders, LB_GETTEXTLEN, LB_GETTEXT, static_cast<WPARAM>(at));
  folder_ = (std::filesystem::path(folder_) / name).lexically_normal().string();
  if (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  Fill();
}

void TOpenSaveDialog::FilterNotice(WORD code) {
  if (code == CBN_SELCHANGE) Fill();
}

TFileOpenDialog::TFileOpenDialog(TWindow* parent, TData& data, const ResId& templateId, const char* title,
                                 HINSTANCE module)
    : TOpenSaveDialog(parent, data, title, false, templateId, module) {}

TFileSaveDialog::TFileSaveDialog(TWindow* parent, TData& data, const ResId& templateId, const char* title,
                                 HINSTANCE module)
    : TOpenSaveDialog(parent, data, title, true, templateId, module) {}
