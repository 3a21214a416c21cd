// Services over StringList: sorting, shuffling, splitting, joining, wrapping, and reading and
// writing a list as the lines of a text file.
//
// File errors throw `Xmsg` ("File not found", "Failed to open the file"); a delimited text with
// the wrong number of items throws `Xmsg` when a count is expected. Lines are written with
// CR LF ends (text mode); reading accepts LF or CR LF.
#pragma once

#include "collect/containers/string_list.h"
#include "standard/lstring.h"

// Sorts ignoring case (lower-cased copies compared); equal strings are all kept, in their order.
void SortStringList(StringList& list, const bool& ascending);
// Puts a list of two or more strings into a random order, each string once.
void ShuffleStringList(StringList& list);

// The items between delimiters, in order ("" gives one empty item). With `expected` other than
// all bits set, a different number of items throws `Xmsg`.
StringList ParseDelimitedString(const LString& text, const LString& delimiter, unsigned int expected = 0xFFFFFFFFu);
// The strings joined by the delimiter, nothing before the first or after the last.
LString MakeDelimitedString(const StringList& list, const LString& delimiter);
// The same for a null-terminated array of texts.
LString MakeDelimitedString(const char* const* texts, const LString& delimiter);

// The pieces between separators; an empty piece between two separators counts, a separator at
// the very end adds no empty last piece.
StringList GetFields(const LString& text, char separator);
// The pieces of the text cut at each separator, and at blanks where a piece is longer than
// `width`, each without blanks and tabs at both ends; empty pieces are kept.
StringList WrapTextToList(const LString& text, unsigned int width, char separator);

StringList GetStringListFromFile(const LString& fileName);
void PutStringListToFile(const LString& fileName, const StringList& list);
