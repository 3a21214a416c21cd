// The zero test of the model's entity classes: every derived value compares doubles with zero
// within 1.0842021724855041e-19, three representable steps below 2^-63 (a NaN counts as zero).
// The one-argument form keeps the entity checks readable ("!IsFloatZero(ProdSCU())").
#pragma once

#include "standard/number_tools.h"

inline constexpr double kModelZeroTolerance = 1.0842021724855041e-19;

inline bool IsFloatZero(const double& x) { return IsFloatZero(x, kModelZeroTolerance); }
