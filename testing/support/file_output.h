// Test helper: an open file in a fresh folder, and what has been written into it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "standard/file_base.h"
#include "support/scratch_folder.h"

namespace testing_support {

class FileOutput {
 public:
  FileOutput() {
    EXPECT_TRUE(file_.OpenReadWrite(dir_ / "output", fm_Binary, false, fc_CreateOrTruncate, __FILE__, __LINE__));
  }
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;

  FileBase& File() { return file_; }
  // Everything written since the last call.
  std::string Take() {
    file_.Flush();
    const std::string all = dir_.Get("output");
    const std::string fresh = all.substr(taken_);
    taken_ = all.size();
    return fresh;
  }

 private:
  ScratchFolder dir_;
  PhysicalFile file_;
  std::size_t taken_ = 0;
};

}  // namespace testing_support
