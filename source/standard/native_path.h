// The bridge from the system's paths to the file system's.
//
// `NativePath` turns a path as the system holds it (either separator, possibly written in
// another letter case than the file on disk) into the path the file system knows: "\" becomes
// "/", and when the path as written does not exist, each component that is missing is looked
// up ignoring case (the single-byte case folding of `LString`) in its folder. Components that
// exist in no case are kept as written, so a path to a file about to be created keeps its
// new name under the folders found. A path holding a zero byte names nothing (empty result). Every file and folder function passes its paths through
// here before it asks the file system.
#pragma once

#include <string>

#include "standard/lstring.h"

std::string NativePath(const LString& path);
