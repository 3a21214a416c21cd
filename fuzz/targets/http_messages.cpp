// HTTP messages as peers send them: the stream form of a message (a request or a response
// dispatched inside the system), turned into a typed request or response as the dispatcher
// does and written in its wire form; start lines as they arrive on the wire; URL parameter
// texts (query strings and POST bodies) and version texts.
//
// Input: one byte choosing the form (the byte % 4: message stream form, request line, status
// line, URL parameters) and for the stream form the encoding (the byte / 16: XDR, flat text,
// structured text), then the stream bytes or the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "collect/containers/var_array.h"
#include "exercise.h"
#include "fuzz_support.h"
#include "network/http_message.h"
#include "network/http_request.h"
#include "network/http_tools.h"

namespace {

void UseFields(const HTTPMessage& message) {
  (void)message.HeaderFields().Count();
  (void)message.CGIFields();
  (void)message.ContentLength();
  (void)message.ContentType();
  (void)message.HTTPVer();
  (void)message.ConnectionClose();
  (void)message.GetBodyString();
  (void)message.HasHeaderField("Content-Type");
  (void)message.HeaderField("Set-Cookie");
  fuzz::Read([&] { (void)message.GetTickCount(); });
}

void UseMessage(const HTTPMessage& message) {
  UseFields(message);
  // What a dispatcher does with a message: the typed request or response, then the wire form.
  if (HTTPRequest::TestStartLine(message.StartLine(), nullptr)) {
    HTTPRequest request;
    if (fuzz::Read([&] { HTTPRequest::Copy(request, message); })) {
      UseFields(request);
      (void)request.RequestMethod();
      (void)request.RequestURI();
      fuzz::Read([&] { (void)request.ClientId(); });
      fuzz::Read([&] { (void)request.TransactionId(); });
      VarArray parameters;
      ParseURLString(parameters, request.RequestURI());
    }
  }
  LString version, reason;
  if (HTTPResponse::TestStartLine(message.StartLine(), version, reason) != 0) {
    HTTPResponse response;
    if (fuzz::Read([&] { HTTPResponse::Copy(response, message); })) {
      UseFields(response);
      (void)response.StatusCode();
      (void)response.ReasonPhrase();
    }
  }
  if (message.StartLine().length() > 0) {
    MemoryBuffer wire;
    fuzz::Read([&] { message.CreateTransportDataBlock(wire); });
  }
  HTTPMessage copy;
  fuzz::Read([&] {
    copy.CopyHeader(message);
    copy.SetBody(message);  // refuses a content type that would add lines of its own
  });
  fuzz::NamedValuesOf(message);
}

void UseStartLine(const LString& line) {
  (void)StartLineParts(line);
  LString version, reason;
  (void)HTTPRequest::TestStartLine(line, &version);
  (void)HTTPResponse::TestStartLine(line, version, reason);
  DWORD major = 0, minor = 0;
  (void)HTTPVer(StartLineParts(line).rest, major, minor);
  (void)HTTPVer(line, major, minor);
  (void)HTTPRequest::RequestMethod(StartLineParts(line).first);
}

void UseParameters(const LString& text) {
  VarArray parameters;
  ParseURLString(parameters, text);
  // Written again and read back: the same count of parameters.
  VarArray back;
  ParseURLString(back, "?" + URLString(parameters));
  if (back.Count() != parameters.Count()) fuzz::Finding("URL parameters written and read again changed their count");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Initialize();
  fuzz::Input input(data, size);
  const std::uint8_t choice = input.Byte();
  const fuzz::Encoding encoding = fuzz::EncodingOf(choice >> 4);
  const std::string bytes = input.Rest();
  switch ((choice & 0x0F) % 4) {
    case 0:
      fuzz::ReadRecord<HTTPMessage>(encoding, bytes, UseMessage);
      break;
    case 1:
    case 2:
      UseStartLine(fuzz::Text(bytes));
      break;
    default:
      UseParameters(fuzz::Text(bytes));
      break;
  }
  return 0;
}
