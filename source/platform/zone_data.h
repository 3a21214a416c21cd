// The system's time-zone database (the files under /usr/share/zoneinfo, or $TZDIR).
//
// A zone is named by its database id ("America/Denver"). Its current rule is the text that
// ends the zone's file (version 2 and later), in the POSIX TZ form: "MST7MDT,M3.2.0,M11.1.0".
// Thread-safe; nothing throws.
#pragma once

#include <string>

namespace platform {

// The rule of a zone; empty when the id is not a plain zone id, the zone is unknown or its file
// holds no rule.
std::string ZoneRule(const std::string& zoneId);
// The id of the machine's zone: from $TZ (":Area/City" or "Area/City"), else the link
// /etc/localtime; empty when neither names a zone of the database.
std::string LocalZoneId();

}  // namespace platform
