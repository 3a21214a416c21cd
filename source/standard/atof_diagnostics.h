// The user's switch "AtoFDiag": when it is not 0, every `AtoF` conversion is written to the debug
// log. It is read from the current user's registry (the company section first, then the
// application section) at the first conversion and kept for the life of the process, because
// `AtoF` is called far too often to read the registry each time. Thread-safe.
#pragma once

// Whether conversions are logged (reads the setting when it has not been read yet).
bool AtoFDiagnostics();
// Reads the setting again at the next conversion, for a change made while the program runs.
void RereadAtoFDiagnostics();
