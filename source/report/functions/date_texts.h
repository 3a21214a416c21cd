// The text forms in which report expressions pass date-times and time zones, shared by the
// function library and the older evaluator's functions.
#pragma once

#include "standard/lstring.h"

class DateTime;
class DateTimeLocale;

// The compact text "YYYYMMDDhhmmss"; `Xmsg` "The date-time is beyond the year 9999" when it has
// none.
LString CompactDateTime(const DateTime& value);
// The zone that `text` (as a `DateTimeLocale` writes itself into a `StringStream`) names;
// the stream's `Xmsg` when it names none.
DateTimeLocale ReadZoneText(const LString& text);
