// The index a product earns in a segment from the options it chose among those the segment
// offers (sales-promotion, customer-service options and advertising messages): the sum of the
// "Value" of every chosen option the segment offers, raised to a floor (0.001 for options) and
// at most 1.
#pragma once

#include "collect/containers/string_list.h"

class AdvertMessageList;

inline constexpr double kMinOptionIndex = 0.001;

// Names the segment does not offer add nothing; an option offered without a "Value" and a sum
// above 1 are `Xmsg` errors naming `component` and the failed condition (`valueCheck`,
// `capCheck`).
double ChosenOptionsIndex(const StringList& chosen, const AdvertMessageList& offered, const char* component,
                          const char* valueCheck, const char* capCheck, double floor = kMinOptionIndex);
