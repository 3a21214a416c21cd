// Counted start and stop of the foundation library.
//
// Every `StartBase` is matched by one `StopBase`; the last stop closes the debug log (it opens
// again on the next line). On Linux the floating-point exceptions stay masked, so the first
// start has nothing to install. Thread-safe. A stop without a start is a failed fatal check.
#pragma once

void StartBase();
void StopBase();
// How many starts are not yet matched by stops.
unsigned int BaseStartCount();
