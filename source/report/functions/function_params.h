// Reading the parameters of built-in report functions and writing their results.
//
// Parameters arrive as text `Variant`s; the conversions are the `Variant` ones, which throw
// `Xmsg` on a text that does not convert (the call reports it under the function's name).
#pragma once

#include <cstdint>

#include "collect/containers/variant.h"
#include "standard/lstring.h"
#include "standard/widths.h"

namespace tig_params {

inline LString Text(const VariantList& params, unsigned int i) { return static_cast<LString>(params[i]); }
inline double Number(const VariantList& params, unsigned int i) { return static_cast<double>(params[i]); }
inline bool Truth(const VariantList& params, unsigned int i) { return static_cast<bool>(params[i]); }
inline DWORD Unsigned(const VariantList& params, unsigned int i) { return static_cast<DWORD>(params[i]); }
inline LONG Signed(const VariantList& params, unsigned int i) { return static_cast<LONG>(params[i]); }
inline WORD Word(const VariantList& params, unsigned int i) { return static_cast<WORD>(params[i]); }

// "1" or "0".
inline LString Flag(bool value) { return value ? "1" : "0"; }

}  // namespace tig_params
