#include "logic/market/option_index.h"

#include "document/decisions/option_lists.h"
#include "document/values/tagged_value_list.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

double ChosenOptionsIndex(const StringList& chosen, const AdvertMessageList& offered, const char* component,
                          const char* valueCheck, const char* capCheck, double floor) {
  double index = 0.0;
  for (DWORD i = 0; i < chosen.Count(); ++i) {
    if (!offered.ExistsItem(chosen[i])) continue;
    const AdvertMessageItem option = offered.GetItem(chosen[i]);
    const TaggedValueList& values = option.Values();
    if (!values.ExistsItem("Value"))
      ThrowXmsg(LString(component) + ": the segment's option " + chosen[i] + " has no \"Value\" (" + valueCheck + ")");
    index += values.GetItem("Value").Value();
  }
  if (!(index >= floor)) index = floor;
  if (!(index <= 1.0))
    ThrowXmsg(LString(component) + ": the chosen options are worth " + MathReal2Str(index) +
              " in a segment, more than 1 (" + capCheck + ")");
  return index;
}
