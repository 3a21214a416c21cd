// The fixed-robot profile writer: turns the decisions that one firm took in a stored game into a
// fixed-robot profile (a settings text of sections "Properties", "<period>", "Manufacturing
// <period>", "Investment <period>", product, media, channel, project, distribution and bond
// sections), writing plain values only and, after the first period of a product or channel, only
// the values that changed.
//
// Reads the calling thread's model database. Missing records that every game has (the firm, its
// decisions, the world, a period's investment decision) fail fatal checks.
#pragma once

#include "gen/model/modeloid.h"
#include "standard/lstring.h"

class Profile;

// Writes the firm's profile into `profile` (an empty profile with a text store).
void WriteRobotProfile(Profile& profile, const OID_Firm& firm);

// Opens the game database at `address` ("<location>;<parameters>;<name>") as the calling
// thread's model database, which stays on that game, and puts the firm's profile text into
// `profileText`. Xmsg "Failed to SplitAddress " + address, or "Failed to open " + the database's
// description.
void Robot2Ini(LString& address, OID_Firm firm, LString& profileText);
