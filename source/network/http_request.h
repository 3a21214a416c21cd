// HTTPRequest and HTTPResponse: the two kinds of HTTPMessage (see http_message.h).
//
// Each builds its start line from typed values (a request line "METHOD URI HTTP/x.y", a status
// line "HTTP/x.y CODE Reason"), tests start lines that come from the wire (`TestStartLine`),
// fills the CGI fields that describe it, and turns a message parsed from the wire into a typed
// one (`Copy`). A start line is taken apart at single blanks: first field, second field, rest.
//
// Request CGI fields: "REQUEST_METHOD", "SERVER_PROTOCOL", "QUERY_STRING" (the raw URI after its
// first "?", only when it has one), "PATH_INFO" and "PATH_TRANSLATED" (the URL-decoded URI cut
// before its first "?"), "REQUEST_URI"; "QFInternal_ClientId" and "QFInternal_TransactionId"
// for requests dispatched inside the system. Response CGI fields: "SERVER_PROTOCOL",
// "QF_STATUSCODE", "QF_STATUSREASON".
//
// `Copy` throws `Xmsg` for a start line that is still wrong; the constructors, `SetPostBody`,
// `Location`, `SetBodyString` and `Copy` ("req.voidConstruct") check their pre-conditions
// fatally. Values, used by one thread at a time.
#pragma once

#include "network/http_message.h"

class HTTPRequest : public HTTPMessage {
 public:
  enum Method : int {
    rmUNKNOWN = 0,
    rmOPTIONS = 1,
    rmGET = 2,
    rmHEAD = 3,
    rmPOST = 4,
    rmPUT = 5,
    rmDELETE = 6,
    rmTRACE = 7,
    rmCONNECT = 8,
  };

  HTTPRequest() = default;
  // Version 1.0 or 1.1 only; sets "CONTENT_TYPE" text/html and "CONTENT_LENGTH" 0 (CGI fields
  // only, no header fields).
  HTTPRequest(const DWORD& HTTPMajorVer, const DWORD& HTTPMinorVer, const HTTPRequest::Method& method,
              const LString& requestURI);

  // The method of a text (blanks around it stripped, case ignored); rmUNKNOWN for others.
  static Method RequestMethod(const LString& text);
  static LString RequestMethodStr(const HTTPRequest::Method& method);
  Method RequestMethod() const;
  LString RequestMethodStr() const;
  LString RequestURI() const;

  // A known method, a non-empty URI and a version; the version text goes to `version`.
  static bool TestStartLine(const LString& line, LString* version);
  // Fills a default-constructed request from a parsed message.
  static void Copy(HTTPRequest& req, const HTTPMessage& message);

  // A POST request's body becomes the URL-encoded parameters.
  void SetPostBody(const VarArray& parameters);

  DWORD ClientId() const;
  void ClientId(const DWORD& id);
  DWORD TransactionId() const;
  void TransactionId(const DWORD& id);

  void EvalHeader(const TwoTuple& field) override;

 private:
  void SetRequestLineFields(const LString& method, const LString& requestURI, const LString& version);
  DWORD NumberField(const char* name, const char* missingLine, int line) const;
};

class HTTPResponse : public HTTPMessage {
 public:
  HTTPResponse() = default;
  // Version 1.0 or 1.1, a status code with its own reason phrase; an empty phrase takes the
  // table's. Adds the header fields Content-Type text/html and Content-Length 0.
  HTTPResponse(const DWORD& HTTPMajorVer, const DWORD& HTTPMinorVer, const DWORD& statusCode,
               const LString& reasonPhrase);

  // The status code of a status line (0 when it is not one), with its version text and reason
  // (a reason "X" becomes the table's phrase).
  static DWORD TestStartLine(const LString& line, LString& version, LString& reason);
  static void Copy(HTTPResponse& resp, const HTTPMessage& message);

  DWORD StatusCode() const;
  LString ReasonPhrase() const;
  // A redirection's target; fatal check for status codes outside 300..399.
  void Location(const LString& url);
  void ForceConnectionClose();
  void SetBodyString(const LString& text, const LString& contentType);

  void EvalHeader(const TwoTuple& field) override;
};
