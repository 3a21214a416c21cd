// The snapshot texts of the model schema, one per stored schema version at which the tables
// changed, oldest first. The build writes them from the model's schema definition
// (tools/snapshotgen); each text is the Base64 form of one "ZL" block holding the XDR stream
// form of that version's table list. Constant data, safe to read from any thread.
#pragma once

struct ModelSnapshotText {
  const char* name;
  const char* text;  // ends with a zero byte
  unsigned int length;
};

extern const ModelSnapshotText kModelSnapshotTexts[];
extern const unsigned int kModelSnapshotCount;
