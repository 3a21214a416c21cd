// The valid-character sets of edit fields, and the generated initial passwords and login-name
// stems of new user accounts.
//
// The sets are constant texts (letters "A"-"Z", "a"-"z", digits "0"-"9" after the punctuation
// each names). `CreatePassword` draws from the system's cryptographic random source (it makes
// secrets); it raises `Xmsg` when that source fails. All functions are thread-safe.
#pragma once

#include "standard/lstring.h"

const char* ValidNameChars();
const char* ValidDetailChars();
const char* ValidEmailChars();
const char* ValidPasswordChars();
const char* ValidLoginChars();
const char* ValidDateTimeChars();
const char* ValidFileNameCharsForWin();

// Seven characters: letter, letter, digit, letter, letter, letter, digit; letters from
// "abcdefghijkmnpqrstuvwxyz" (no l, no o), digits from "23456789" (no 0, no 1).
LString CreatePassword();
// The lower-case stem (at most five characters, else "user") of a login name for a person's
// name; making it unique is the caller's task.
LString CreateLoginName(const LString& name);
