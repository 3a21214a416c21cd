// HTTPMessage: one HTTP message of the system, the common base of requests and responses.
//
// It holds the start line (without its line end), the header fields in order of first
// insertion, the same information as CGI-style fields (name to text, names compared with
// case) and the body bytes. Every header change updates its CGI mirror at once: a header X-Y
// sets "HTTP_X_Y", and Content-Length / Content-Type (any case) also set "CONTENT_LENGTH" /
// "CONTENT_TYPE"; "Cookie", "Set-Cookie" and "Link" (exact case) are multi-valued, held as a
// list of texts and never mirrored. Header names are found ignoring case, as HTTP compares
// them; a later value of a single-valued header replaces the earlier one in place. CGI fields
// set directly do not change the header fields.
//
// `CreateTransportDataBlock` writes the wire form: start line, one line per header value, an
// empty line, the body. Header names and values holding CR or LF, and empty header names,
// are refused with `Xmsg`, so no value can add lines of its own to the wire form.
//
// A data class registered as "HTTPMessage" (stream form: "loadVersion", "startLine",
// "headerFields", "dict" from version 2 on, "body"; current version 2). A plain value object,
// used by one thread at a time. Fatal checks: "startLine.length() > 0" (writing),
// "::Compare(x, loadVersion) <= 0" (versions are only lowered).
#pragma once

#include <memory>

#include "collect/containers/tagged_string.h"
#include "collect/containers/var_array.h"
#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/oid.h"
#include "standard/lstring.h"
#include "standard/mem_buffer.h"
#include "standard/stream.h"
#include "standard/widths.h"

class TwoTuple;
class Variable;

class HTTPMessage : public NamedDefinition, public VersionedObject {
 public:
  static constexpr DWORD kCurrentVersion = 2;

  HTTPMessage();
  HTTPMessage(const HTTPMessage& other);
  HTTPMessage& operator=(const HTTPMessage& other);
  ~HTTPMessage() override;

  // Sets "SERVER_SOFTWARE", "SERVER_NAME" and "GATEWAY_INTERFACE".
  void CommonInit();
  // Empties fields, start line and body, then CommonInit; keeps voidConstruct and the version.
  void Reset();
  // Reset, then the other's start line, header fields, CGI fields and voidConstruct (no body).
  void CopyHeader(const HTTPMessage& other);

  const LString& StartLine() const { return startLine; }
  // Sets the start line; callers test it first (TestStartLine of request or response).
  void InsertCheckedStartLine(const LString& line) { startLine = line; }

  void AddHeaderField(const LString& name, const LString& value);
  const VarArray& HeaderFields() const { return headerFields; }
  // A text, or a StringList for a multi-valued header; empty when there is no such field.
  Variable HeaderField(const LString& name) const;
  bool HasHeaderField(const LString& name) const;
  // The CGI mirror of one header field (name, value).
  virtual void EvalHeader(const TwoTuple& field);

  void AddCGIField(const LString& name, const LString& value);
  // The text of the field; a missing name gives an empty text and is left in the fields with
  // an empty value.
  Variable CGIField(const LString& name) const;
  bool HasCGIField(const LString& name) const;
  VarArray CGIFields() const;
  // "CONTENT_LENGTH" as a number; 0 when missing or not a number.
  DWORD ContentLength() const;
  LString ContentType() const;
  LString HTTPVer() const;
  // HTTP/1.0, or a "Connection: close" header.
  bool ConnectionClose() const;
  // "QF_TICK_COUNT": the machine's millisecond tick count.
  void SetTickCount();
  // That field (a missing one is logged and gives the current count; one that is not a number
  // raises `Xmsg`).
  DWORD GetTickCount() const;

  const MemoryBuffer& GetBody() const { return body; }
  LString GetBodyString() const;
  // Replaces the body and sets "Content-Type" and "Content-Length".
  void SetBody(const MemoryBuffer& newBody, const LString& contentType);
  void SetBody(const HTTPMessage& other);
  // Appends and sets "Content-Length" to the new total.
  void AppendBody(void* bytes, const unsigned int& length);

  // Appends the wire form to `out`.
  void CreateTransportDataBlock(MemoryBuffer& out) const;
  void DumpToDebug() const;

  VersionId GetLoadVersion() const override { return loadVersion; }
  void ForceLoadVersion(const VersionId& x) override;

  static void _Streamer(InStream* inStream, OutStream* outStream, HTTPMessage& a);
  KS_STREAM_MEMBERS(HTTPMessage)
  const HTTPMessage& operator>>(Variable& value) const;
  HTTPMessage& operator<<(const Variable& value);
  static std::unique_ptr<NamedDefinition> Creator();
  static const DataDefinition& MyDataDefinition();
  static void Describe(DataDefinition& definition);

 protected:
  // The CGI field's text when present, else empty (without adding it).
  LString FieldText(const LString& name) const;

  VersionId loadVersion{kCurrentVersion};
  LString startLine;
  VarArray headerFields;
  TaggedStringDict dict;
  MemoryBuffer body;
  // True after the default constructor, false after the value constructors of the request and
  // the response; not streamed.
  bool voidConstruct = true;
};
