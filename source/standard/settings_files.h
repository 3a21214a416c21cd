// The file access of the settings store and the field libraries: whole settings texts read and
// written through the system's file objects in text mode (a line feed is stored as CR LF).
//
// Reading by name throws `Xmsg` path + " does not exist" for a missing file and path + " would
// not open" (with " - could not get exclusively ?" after it when exclusive reading was asked)
// when the file cannot be opened. Writing by name creates the file or cuts it to length 0 and
// throws path + " would not open" when it cannot. Reads and writes throw the file objects'
// `Xmsg` on failure.
#pragma once

#include "standard/lstring.h"

class PhysicalFile;

LString ReadSettingsFile(const LString& path, bool exclusive);
// Reads an open file from its start.
LString ReadSettingsFile(PhysicalFile& file);
void WriteSettingsFile(const LString& path, const LString& text);
// Cuts an open file to length 0 and writes the text into it.
void WriteSettingsFile(PhysicalFile& file, const LString& text);
