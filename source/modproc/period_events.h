// The events step of a new period: walks the period's Events rows in order. It changes no row;
// the rollover runs it for the new period after the period's rows exist.
#pragma once

void ProcessEvents(short period);
