// The colour names that report text may use in its colour tokens.
//
// 143 names with their values 0xRRGGBB: the colour keywords of CSS Color Module Level 3 without
// DarkGrey, DarkSlateGrey, DimGrey, Grey, LightGray, LightSlateGrey and SlateGrey, with three
// additions (Feldspar D19275, LightSlateBlue 8470FF, VioletRed D02090) and two values of their
// own (MediumPurple 9370D8, PaleVioletRed D87093). Names that share a value (Aqua and Cyan,
// Fuchsia and Magenta) are the same colour. A constant table: callable from any thread.
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"

// The value of the name (compared ignoring case), or -1 when the table has no such name.
LONG HtmlColorValue(const LString& name);
