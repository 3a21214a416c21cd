// The tagged stream header that every schema class writes in front of its body.
//
//   unsigned short   the class's tag word
//   version          below 2000: one unsigned short holding the number; from 2000 on the
//                    VersionId form (the marker word 0xFF00, then the number)
//
// A class writes itself in the form of its own load version, so old descriptions are written
// back as they were read. Reading accepts both version forms; a wrong tag or a version newer
// than this program's (2002) raises `Xmsg` naming the failed condition, since schemas come from
// files and compiled-in snapshots.
#pragma once

#include "collect/dbbase/oid.h"
#include "standard/widths.h"

class InStream;
class OutStream;

namespace schema_tags {
inline constexpr WORD TagField = 6489;
inline constexpr WORD TagFieldList = 6496;
inline constexpr WORD TagIndex = 6497;
inline constexpr WORD TagIndexList = 6498;
inline constexpr WORD TagRelationship = 6499;
inline constexpr WORD TagRelationshipList = 6500;
inline constexpr WORD TagRecord = 6502;
inline constexpr WORD TagTableBase = 6504;
inline constexpr WORD TagListOfTableBase = 6505;
}  // namespace schema_tags

// The newest schema version this program reads and writes.
inline constexpr DWORD versionDBSupp = 2002;
// The version every schema object has when made in memory.
inline constexpr DWORD kSchemaVersion = 2002;

void WriteTaggedHeader(InStream& sink, WORD tag, const VersionId& version);
// Reads the header of a class whose tag is `tag` (`tagCheck` names the check, such as
// "word == TagField") and returns the version read.
VersionId ReadTaggedHeader(const OutStream& source, WORD tag, const char* tagCheck);

// Refuses stored schema bytes that break a rule: `Xmsg` naming the condition.
void RequireSchema(bool holds, const char* condition);
