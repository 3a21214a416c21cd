// Writing files inside a folder so that nothing outside it is reached, whatever the names and
// whatever the folder already holds.
//
// `ContainedFolder` opens the folder once (following links there: the caller chose it). Below
// it every folder is opened relative to its parent's descriptor and never through a symbolic
// link, so a link planted in the folder cannot lead a name outside; a link, or anything that is
// neither a folder nor a regular file, where a name must go is refused with `Xmsg`. A name
// missing as written is looked up ignoring case in its folder (as files are found everywhere
// in the system), else created. Each component is looked up once, so the work grows with the
// length of the name, not with its square.
//
// The object owns its descriptor; one thread at a time.
#pragma once

#include <vector>

#include "standard/lstring.h"

// A file opened for writing by `ContainedFolder::CreateFile`; closed with the object.
class ContainedFile {
 public:
  explicit ContainedFile(int descriptor) : descriptor_(descriptor) {}
  ~ContainedFile();
  ContainedFile(const ContainedFile&) = delete;
  ContainedFile& operator=(const ContainedFile&) = delete;
  int Descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

class ContainedFolder {
 public:
  // Opens the folder, creating it (and its parents) when missing; Xmsg "Failed to create path
  // to <folder>" when it cannot be had.
  explicit ContainedFolder(const LString& folder);
  ~ContainedFolder();
  ContainedFolder(const ContainedFolder&) = delete;
  ContainedFolder& operator=(const ContainedFolder&) = delete;

  // Creates or truncates the file whose path below the folder is `components` (each one name:
  // not empty, no separator, not "." or ".."; the last names the file), creating the folders
  // on the way, and opens it for writing, denying reading and writing to other opens. `shown`
  // names the target in messages: "Failed to create path to <shown>" (a folder on the way
  // cannot be had) or "Unable to open <shown> for write" (the file), each followed by the reason
  // when a link or another kind of file is in the way.
  ContainedFile CreateFile(const std::vector<LString>& components, const LString& shown) const;

 private:
  int descriptor_ = -1;
};
