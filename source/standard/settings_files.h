// The file access of the settings store and the field libraries: whole settings texts read and
// written as text files (a line feed is stored as CR LF).
//
// Reading throws `Xmsg` path + " does not exist" for a missing file and path + " would not
// open" (with " - could not get exclusively ?" after it when exclusive reading was asked) when
// the file cannot be opened. Writing creates the file or cuts it to length 0 and throws path +
// " would not open" when it cannot.
#pragma once

#include "standard/lstring.h"

LString ReadSettingsFile(const LString& path, bool exclusive);
void WriteSettingsFile(const LString& path, const LString& text);
bool SettingsFileExists(const LString& path);
