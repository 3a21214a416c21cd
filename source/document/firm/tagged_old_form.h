// The old stored form of the firm documents that were first written without a version marker:
// in its place a header of two unsigned words, "tag" (the class's tag number) and "version"
// (the old version, 1).
//
// A `Form` names the numbers: `kTag`, `kWord` (the old version), `kCurrent` (the class's
// current version) and `kVersionCheck` (the text of the check below). Writing or reading with a
// load version below `kCurrent` requires exactly the old version (a fatal pre-condition with
// the form's text: only a record forced below it has another); such a record is written
// without the marker and with the header, and has the old version again afterwards. A stream
// without the marker must hold the header: its tag is not tested, a version word other than 1
// raises `Xmsg` (outside input), and the record reads as the old version. A marker holding the
// old version reads as that version with no header.
#pragma once

#include "document/dataclass/data_record.h"

// The fatal check of a record's own load version before it streams.
void RequireOldFormVersion(const VersionId& version, DWORD word, const char* checkText);

template <class Form>
struct TaggedOldForm {
  static void Before(VersionId& version) {
    if (version.Number() >= Form::kCurrent) return;
    RequireOldFormVersion(version, Form::kWord, Form::kVersionCheck);
    version = VersionId(0);
  }
  static void After(RecordIo& io, VersionId& version, const char* className) {
    if (version.Number() == 0) StreamLegacyTagAndWord(io, version, Form::kTag, Form::kWord, className);
  }
};
