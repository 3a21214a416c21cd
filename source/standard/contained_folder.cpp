#include "standard/contained_folder.h"

#include <string>

#include "platform/file_system.h"
#include "platform/os.h"
#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/folders.h"
#include "standard/native_path.h"
#include "standard/path_tools.h"

#define kSourcePath "source\\standard\\contained_folder"

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LString::LowerChar(static_cast<unsigned char>(a[i])) != LString::LowerChar(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The name in the folder that equals `name` ignoring case; `name` itself when none does.
std::string NameInFolder(int folder, const std::string& name) {
  std::vector<std::string> names;
  if (!platform::ListFolderAt(folder, names)) return name;
  for (const std::string& candidate : names)
    if (SameIgnoringCase(candidate, name)) return candidate;
  return name;
}

LString Reason(int error) {
  if (error == platform::LinkError()) return ": a symbolic link is in the way";
  return LString(": ") + platform::ErrorText(error).c_str();
}

// Holds a descriptor while a walk goes down.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(-1); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  void Reset(int fd) {
    int error = 0;
    if (fd_ >= 0) platform::CloseFile(fd_, error);
    fd_ = fd;
  }

 private:
  int fd_;
};

void RequireComponent(const LString& name, const LString& shown) {
  const std::string text(name.c_str(), name.length());
  if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos ||
      text.find('\0') != std::string::npos)
    ThrowXmsg("Failed to create path to " + shown + ": the name " + name + " cannot stand in a folder");
}

}  // namespace

ContainedFile::~ContainedFile() {
  int error = 0;
  if (descriptor_ >= 0) platform::CloseFile(descriptor_, error);
}

ContainedFolder::ContainedFolder(const LString& folder) {
  if (!CreatePath(AddBackSlash(folder))) ThrowXmsg("Failed to create path to " + folder);
  int error = 0;
  descriptor_ = platform::OpenFolder(NativePath(folder), error);
  if (descriptor_ < 0) ThrowXmsg("Failed to create path to " + folder + Reason(error));
}

ContainedFolder::~ContainedFolder() {
  int error = 0;
  if (descriptor_ >= 0) platform::CloseFile(descriptor_, error);
}

ContainedFile ContainedFolder::CreateFile(const std::vector<LString>& components, const LString& shown) const {
  KS_REQUIRE(!components.empty());
  for (const LString& name : components) RequireComponent(name, shown);

  Descriptor current;
  int folder = descriptor_;
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    const std::string written(components[i].c_str(), components[i].length());
    int error = 0;
    int next = platform::OpenFolderAt(folder, written, error);
    if (next < 0 && error == platform::NotFoundError()) {
      const std::string name = NameInFolder(folder, written);
      if (name == written) {
        const int made = platform::MakeFolderAt(folder, name);
        if (made != 0 && made != platform::ExistsError())
          ThrowXmsg("Failed to create path to " + shown + Reason(made));
      }
      next = platform::OpenFolderAt(folder, name, error);
    }
    if (next < 0) ThrowXmsg("Failed to create path to " + shown + Reason(error));
    current.Reset(next);
    folder = next;
  }

  // An existing file is opened as it is (of whatever letter case); a missing one is created.
  const std::string written(components.back().c_str(), components.back().length());
  platform::OpenRequest request;
  request.read = false;
  request.write = true;
  request.truncate = true;
  request.denyRead = true;
  request.denyWrite = true;
  int error = 0;
  int fd = platform::OpenFileAt(folder, written, request, error);
  if (fd < 0 && error == platform::NotFoundError()) {
    request.create = true;
    fd = platform::OpenFileAt(folder, NameInFolder(folder, written), request, error);
  }
  if (fd < 0) ThrowXmsg("Unable to open " + shown + " for write" + Reason(error));
  return ContainedFile(fd);
}
