// Chart palettes: the four process-wide lists the charts colour, fill and mark their series
// from, by series index modulo the list's length.
//
//   list    getter        resource (type 1014)                    entry
//   colour  ColorList()   the user's "ColorPalette" setting, else  three little-endian 16-bit
//                         "COLOR_PALETTE"                          words: red, green, blue
//   grey    GrayList()    20                                       one word: the grey level
//   hatch   HatchList()   30                                       one word: a hatch style
//   shape   ShapeList()   40                                       one word: a chart shape code
//
// Only the low byte of a colour word counts; a colour is red + green * 256 + blue * 65536.
// The lists are loaded once when the library starts (after its other initialisers) from the
// first module that has each resource, and destroyed when it stops; a missing resource leaves
// its list empty. A palette whose length is not a whole number of colours fails the fatal check
// "res.Current() != NULL" while loading.
//
// The lists are read-only after loading and may be read from any thread; loading and unloading
// run while no chart reads them. A getter outside the library's lifetime fails its fatal check
// ("colorList != NULL", "grayList != NULL", "hatchList != NULL", "shapeList != NULL").
#pragma once

#include <vector>

#include "standard/widths.h"

using TColor = DWORD;

// An owned array of colours.
class ColorArray {
 public:
  DWORD Count() const { return static_cast<DWORD>(data.size()); }
  // Fatal pre-condition "data": the index lies within the array.
  const TColor& operator[](const unsigned int& index) const;
  void Append(TColor color) { data.push_back(color); }

 private:
  std::vector<TColor> data;
};

// An owned array of unsigned 16-bit values.
class WordArray {
 public:
  DWORD Count() const { return static_cast<DWORD>(data.size()); }
  const WORD& operator[](const unsigned int& index) const;
  void Append(WORD value) { data.push_back(value); }

 private:
  std::vector<WORD> data;
};

const ColorArray& ColorList();
const ColorArray& GrayList();
const WordArray& HatchList();
const WordArray& ShapeList();

// The library's start-up and exit steps: each list is made only when it does not exist yet,
// and unloading destroys all four (a new load then reads the setting again).
void LoadChartLists();
void UnloadChartLists();
