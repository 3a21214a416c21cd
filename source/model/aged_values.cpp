#include "model/aged_values.h"

#include "document/values/aged_value_list.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

DWORD LowestAge(const AgedValueList& ages) {
  if (ages.Count() == 0) return 0;
  DWORD low = ages[0].Age();
  for (DWORD i = 1; i < ages.Count(); ++i)
    if (ages[i].Age() < low) low = ages[i].Age();
  return low;
}

DWORD HighestAge(const AgedValueList& ages) {
  DWORD high = 0;
  for (DWORD i = 0; i < ages.Count(); ++i)
    if (ages[i].Age() > high) high = ages[i].Age();
  return high;
}

void CheckAgeInRange(const AgedValueList& ages, DWORD age, const char* method) {
  if (ages.Count() == 0 || age < LowestAge(ages) || age > HighestAge(ages))
    ThrowXmsg(LString(method) + ": Error - " + DWord2Str(age) + " is out of range");
}

TaggedValueList ValuesOfAge(const AgedValueList& ages, DWORD age, const char* loader) {
  for (DWORD i = 0; i < ages.Count(); ++i)
    if (ages[i].Age() == age) return ages[i].TaggedValues();
  ThrowXmsg(LString(loader) + ": Error - unable to get list for age " + DWord2Str(age));
}
