// Hints: short texts (a one-line header and a body) from the hint resources (type 1008) of the
// loaded modules, handed out by number or at random.
//
// A `Hint` lists the names of all hint resources when it is made and loads one at a time. It is
// used by one thread at a time; a resource that cannot be read gives empty texts.
#pragma once

#include "collect/containers/string_list.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class Hint {
 public:
  static constexpr int kResourceType = 1008;

  Hint();
  virtual ~Hint();

  // The number of hint resources.
  DWORD GetItems() const;
  // Loads hint n; a number outside 0 .. GetItems() - 1 loads nothing (index -1, empty texts).
  void Load(LONG n);
  // Loads a hint drawn at random (or nothing when there are none).
  void RandomLoad();

  LString Header() const { return header; }
  LString Body() const { return body; }
  LONG Index() const { return index; }

 private:
  LONG index = -1;
  StringList names;
  LString header;
  LString body;
};
