// Blob fields that hold a content object (a value list, a string list, a context, a settings
// text, one text): the content is stored as the object's XDR form and read back through an XDR memory
// stream. Included by the generated table sources only.
#pragma once

#include "collect/gentables/generated_record.h"
#include "standard/memory_stream.h"

// Puts the loaded bytes of the blob into the stream; false when there are none to read (never
// set, or a stored blob that holds no bytes).
bool PutModelBlobBytes(const BlobData& blob, XDRInOutStream& stream);

// Reads a content from the stream: objects read themselves; a text is one XDR string.
template <class Content>
void ReadModelBlobContent(Content& content, XDRInOutStream& stream) {
  content << static_cast<const OutStream&>(stream);
}
inline void ReadModelBlobContent(LString& content, XDRInOutStream& stream) {
  LString::_Streamer(nullptr, static_cast<OutStream*>(&stream), content);
}

// The content of the blob field: an empty object when the field was never stored or set.
// A content that does not decode is the reader's `Xmsg`.
template <class Content>
Content ReadModelBlob(const ModelTableSpec& tableSpec, const baseModel& record, BlobData& blob) {
  Content content;
  LoadModelBlob(tableSpec, record, blob);
  XDRInOutStream stream;
  if (PutModelBlobBytes(blob, stream)) ReadModelBlobContent(content, stream);
  return content;
}

// Replaces the blob's content by the object's XDR form, marked changed.
template <class Content>
void WriteModelBlob(BlobData& blob, const Content& content) {
  XDRInOutStream stream;
  content >> static_cast<InStream&>(stream);
  Blob bytes;
  bytes.Set(static_cast<const MemBuffer&>(stream));
  blob.Replace(bytes);
}
