#include "network/postman.h"

#include <memory>

#include "collect/containers/account_names.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/folders.h"
#include "standard/path_tools.h"
#include "standard/string_tools.h"
#include "system/class_init.h"
#include "system/module_owned.h"

#define kSourcePath "source\\collect\\simpleml"

namespace {

constinit ModuleOwned<BasePostman> g_installedPostman;

void DestroyPostman() { g_installedPostman.Reset(); }

baseClassInit g_postmanExit(nullptr, &DestroyPostman, 1000, kSourcePath, __LINE__);

}  // namespace

FilePostman::FilePostman(const LString& path) : mailPath(path) {
  if (!CreatePath(AddBackSlash(path))) {
    LString text = "FilePostman: Error: unable to create mail path " + path;
    DebugString(text, kSourcePath, __LINE__);
    ThrowXmsg(text);
  }
}

bool FilePostman::DoDeliver(const SimpleMailMessage& message) const {
  KS_REQUIRE(::isDir(mailPath));
  PhysicalFile file;
  if (!file.CreateTempFile(fm_Binary, "ml", mailPath, kSourcePath, __LINE__)) return false;
  LString name = file.FileName();
  bool written = false;
  try {
    SimpleMailMessage copy(message);  // writing assigns the boundaries
    copy.WriteMessageToFile(file);
    if (file.IsOpen()) file.Close();
    written = true;
  } catch (const Xmsg& x) {
    DebugString("FilePostman::DoDeliver: Exception: " + x.why(), kSourcePath, __LINE__);
  } catch (...) {
    DebugString("FilePostman::DoDeliver: Unknown Exception", kSourcePath, __LINE__);
  }
  if (!written) {
    // No partial message is left for the spooler; failures of the clean-up are ignored.
    try {
      if (file.IsOpen()) file.Close();
      if (Exists(name)) FileDelete(name);
    } catch (...) {
    }
  }
  return written;
}

void SetPostman(BasePostman* postman) {
  std::unique_ptr<BasePostman> owned(postman);
  KS_REQUIRE(!g_installedPostman);
  g_installedPostman.Reset(std::move(owned));
}

BasePostman& GetPostman() {
  BasePostman* postman = g_installedPostman.get();
  KS_REQUIRE(postman != NULL);
  return *postman;
}

bool PostmanInstalled() { return static_cast<bool>(g_installedPostman); }

StringList SplitEmailAddresses(const LString& text) {
  StringList addresses;
  LString rest = StripString(text);
  while (!rest.empty()) {
    addresses.Append(GetField(rest, ','));
    rest = StripString(rest);
  }
  return addresses;
}

bool ValidEmailAddress(const LString& text) {
  LString address = StripString(text);
  if (address.empty()) return false;
  unsigned int at = address.find("@");
  if (at == LString::npos) return false;
  if (address.find(".", at + 1) == LString::npos) return false;
  LString allowed = ValidEmailChars();
  for (unsigned int i = 0; i < address.length(); ++i)
    if (allowed.find(LString(address[i])) == LString::npos) return false;
  return true;
}
