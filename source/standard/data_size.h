// DisplayDataSize: a byte count as a short text for progress displays.
//
// Below one million bytes the count in thousands with one decimal and " KB" ("12.3 KB",
// "0.5 KB"); from one million on in millions with two decimals and " MB" ("4.56 MB").
// Thread-safe.
#pragma once

#include "standard/lstring.h"

LString DisplayDataSize(const unsigned int& bytes);
