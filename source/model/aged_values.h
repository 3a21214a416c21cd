// The lists by buyer age that model rows keep in blob fields (`AgedValueList`): the lowest and
// the highest age they hold, and the mix stored for one age. The media habits' advertising
// sub-categories and the segment periods' sales-promotion sub-categories are read this way.
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"

class AgedValueList;
class TaggedValueList;

// The lowest (highest) Age among the items; 0 when there are none.
DWORD LowestAge(const AgedValueList& ages);
DWORD HighestAge(const AgedValueList& ages);

// `Xmsg` "<method>: Error - <age> is out of range" when the list is empty or the age lies below
// its lowest or above its highest age.
void CheckAgeInRange(const AgedValueList& ages, DWORD age, const char* method);

// The mix of the first item of that age; `Xmsg` "<loader>: Error - unable to get list for age
// <age>" when no item has it.
TaggedValueList ValuesOfAge(const AgedValueList& ages, DWORD age, const char* loader);
