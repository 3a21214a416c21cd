// The snapshot text of the administration schema's current stored version ("dd_gproc_6_84"),
// for the administration schema updater. The build writes it from gen/admin/admin.schema
// (tools/snapshotgen); the text is the Base64 form of one "ZL" block holding the XDR stream form
// of the table list. Constant data, safe to read from any thread.
#pragma once

struct AdminSnapshotText {
  const char* name;
  const char* text;  // ends with a zero byte
  unsigned int length;
};

extern const AdminSnapshotText kAdminSnapshotTexts[];
extern const unsigned int kAdminSnapshotCount;
