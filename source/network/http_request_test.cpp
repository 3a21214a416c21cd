#include "network/http_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect/containers/string_list.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "network/http_tools.h"
#include "support/debug_log_capture.h"
#include "support/peer_process.h"
#include "support/http_message_text.h"

namespace {

using testing_support::Cgi;
using testing_support::Wire;

// What the network core does with bytes from the wire: the start line, one field per header
// line, the body; then `Copy` makes the typed message.
HTTPMessage Parse(const std::string& bytes) {
  HTTPMessage message;
  const std::size_t headEnd = bytes.find("\r\n\r\n");
  const std::string head = bytes.substr(0, headEnd);
  std::size_t at = head.find("\r\n");
  message.InsertCheckedStartLine(head.substr(0, at).c_str());
  while (at != std::string::npos && at < head.size()) {
    const std::size_t next = head.find("\r\n", at + 2);
    const std::string line = head.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
    const std::size_t colon = line.find(':');
    const std::size_t value = line.find_first_not_of(' ', colon + 1);
    message.AddHeaderField(line.substr(0, colon).c_str(), value == std::string::npos ? "" : line.substr(value).c_str());
    at = next;
  }
  std::string body = bytes.substr(headEnd + 4);
  if (!body.empty()) message.AppendBody(body.data(), static_cast<unsigned int>(body.size()));
  return message;
}

TEST(HTTPRequest, BuiltRequestLineAndItsFields) {
  HTTPRequest request(1, 1, HTTPRequest::rmGET, "/a%20b?x=1");
  EXPECT_EQ(request.StartLine(), "GET /a%20b?x=1 HTTP/1.1");
  EXPECT_EQ(Cgi(request, "REQUEST_METHOD"), "GET");
  EXPECT_EQ(Cgi(request, "SERVER_PROTOCOL"), "HTTP/1.1");
  EXPECT_EQ(Cgi(request, "QUERY_STRING"), "x=1");
  EXPECT_EQ(Cgi(request, "PATH_INFO"), "/a b");
  EXPECT_EQ(Cgi(request, "PATH_TRANSLATED"), "/a b");
  EXPECT_EQ(Cgi(request, "REQUEST_URI"), "/a%20b?x=1");
  EXPECT_EQ(Cgi(request, "CONTENT_TYPE"), "text/html");
  EXPECT_EQ(Cgi(request, "CONTENT_LENGTH"), "0");
  EXPECT_EQ(request.HeaderFields().Count(), 0u);
  EXPECT_EQ(request.RequestMethod(), HTTPRequest::rmGET);
  EXPECT_EQ(request.RequestURI(), "/a%20b?x=1");

  HTTPRequest encodedMark(1, 0, HTTPRequest::rmHEAD, "/q%3Fnot=query");
  EXPECT_EQ(Cgi(encodedMark, "PATH_INFO"), "/q");
  EXPECT_EQ(Cgi(encodedMark, "QUERY_STRING"), "<none>");

  EXPECT_FATAL(HTTPRequest(2, 0, HTTPRequest::rmGET, "/"), "HTTPMajorVer == 1 && (HTTPMinorVer == 0 || HTTPMinorVer == 1)");
}

TEST(HTTPRequest, MethodsByText) {
  struct Case {
    const char* text;
    HTTPRequest::Method method;
  };
  for (const Case& c : {Case{"GET", HTTPRequest::rmGET}, Case{" post ", HTTPRequest::rmPOST},
                        Case{"Options", HTTPRequest::rmOPTIONS}, Case{"CONNECT", HTTPRequest::rmCONNECT},
                        Case{"PATCH", HTTPRequest::rmUNKNOWN}, Case{"", HTTPRequest::rmUNKNOWN}})
    EXPECT_EQ(HTTPRequest::RequestMethod(c.text), c.method) << c.text;
  EXPECT_EQ(HTTPRequest::RequestMethodStr(HTTPRequest::rmDELETE), "DELETE");
  EXPECT_EQ(HTTPRequest::RequestMethodStr(static_cast<HTTPRequest::Method>(42)), "UNKNOWN");
}

TEST(HTTPTools, VersionTexts) {
  struct Case {
    const char* text;
    bool ok;
    DWORD major, minor;
  };
  for (const Case& c : {Case{"HTTP/1.1", true, 1, 1}, Case{"http/2.0", true, 2, 0}, Case{"HTTP/11", false, 0, 0},
                        Case{"HTTP/1.", false, 0, 0}, Case{"HTTP/10.", false, 0, 0}, Case{"HTTP/.10", false, 0, 0},
                        Case{"HTTP/100", false, 0, 0}, Case{"HTTP/1.x", false, 1, 0}, Case{"HTTPS/1.1", false, 0, 0},
                        Case{"HTTP/10.25", true, 10, 25}}) {
    DWORD major = 99, minor = 99;
    EXPECT_EQ(HTTPVer(c.text, major, minor), c.ok) << c.text;
    EXPECT_EQ(major, c.major) << c.text;
    EXPECT_EQ(minor, c.minor) << c.text;
  }
  EXPECT_EQ(HTTPVer(1, 0), "HTTP/1.0");
  EXPECT_EQ(ReasonPhrase(306), "(Unused)");
  EXPECT_EQ(ReasonPhrase(418), "Unknown");
  EXPECT_EQ(ReasonPhrase(505), "HTTP Version Not Supported");
}

TEST(HTTPRequest, StartLinesFromTheWire) {
  struct Case {
    const char* line;
    bool ok;
    const char* version;
  };
  for (const Case& c : {Case{"GET / HTTP/1.1", true, "HTTP/1.1"}, Case{"get /x http/1.0", true, "http/1.0"},
                        Case{"PATCH / HTTP/1.1", false, ""}, Case{"GET  HTTP/1.1", false, ""},
                        Case{"GET /", false, ""}, Case{"GET / HTTP/1.1 extra", false, ""}}) {
    LString version;
    EXPECT_EQ(HTTPRequest::TestStartLine(c.line, &version), c.ok) << c.line;
    EXPECT_EQ(version, c.version) << c.line;
  }
  EXPECT_TRUE(HTTPRequest::TestStartLine("PUT /u HTTP/1.0", nullptr));
}

TEST(HTTPResponse, StatusLinesFromTheWire) {
  struct Case {
    const char* line;
    DWORD code;
    const char* reason;
  };
  for (const Case& c : {Case{"HTTP/1.1 200 X", 200, "OK"}, Case{"HTTP/1.1 200 x", 200, "OK"},
                        Case{"HTTP/1.1 404 Gone Fishing", 404, "Gone Fishing"}, Case{"HTTP/1.1 299 Fine", 0, ""},
                        Case{"HTTP/1.1 200", 0, ""}, Case{"HTTP/1.1 200 ", 0, ""}, Case{"HTP/1.1 200 OK", 0, ""},
                        Case{"HTTP/1.0 302abc Found", 302, "Found"}}) {
    LString version, reason;
    EXPECT_EQ(HTTPResponse::TestStartLine(c.line, version, reason), c.code) << c.line;
    EXPECT_EQ(reason, c.reason) << c.line;
  }
}

TEST(HTTPResponse, BuiltStatusLineAndHeaders) {
  HTTPResponse response(1, 1, 404, "");
  EXPECT_EQ(Wire(response), "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 0\r\n\r\n");
  EXPECT_EQ(response.StatusCode(), 404u);
  EXPECT_EQ(response.ReasonPhrase(), "Not Found");
  EXPECT_EQ(Cgi(response, "HTTP_CONTENT_TYPE"), "text/html");
  EXPECT_FATAL(response.Location("/elsewhere"), "statusCode >= 300 && statusCode < 400");
  EXPECT_FATAL(HTTPResponse(1, 1, 418, ""), "Unknown");

  HTTPResponse moved(1, 0, 302, "Moved");
  moved.Location("/new?a=1");
  moved.ForceConnectionClose();
  moved.SetBodyString("<a>", "text/html");
  EXPECT_EQ(Wire(moved),
            "HTTP/1.0 302 Moved\r\nContent-Type: text/html\r\nContent-Length: 3\r\nLocation: /new?a=1\r\n"
            "Connection: close\r\n\r\n<a>");
  EXPECT_FATAL(moved.SetBodyString("x", ""), "contentType.length() > 0");
}

TEST(HTTPTools, UrlParameters) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::string>> pairs;
  };
  const std::vector<Case> cases = {
      {"page?A=1&b=%41+c", {{"a", "1"}, {"b", "A c"}}},
      {"x&y=2", {{"x&y", "2"}}},
      {"/path?", {}},
      {"", {}},
      {"a=1&", {{"a", "1"}}},
      {"?q=%3D%26&Name=", {{"q", "=&"}, {"name", ""}}},
      {"a?b?c=1", {{"b?c", "1"}}},
  };
  for (const Case& c : cases) {
    VarArray out;
    out.Append(Variable("stale"), Variable("x"));
    ParseURLString(out, c.text);
    ASSERT_EQ(out.Count(), c.pairs.size()) << c.text;
    for (DWORD i = 0; i < out.Count(); ++i) {
      EXPECT_EQ(out[i].Name().c_str(), c.pairs[i].first) << c.text;
      EXPECT_EQ(static_cast<LString>(out[i]).c_str(), c.pairs[i].second) << c.text;
    }
  }
  VarArray parameters;
  parameters.Append(Variable("a"), Variable("1"));
  parameters.Append(Variable("B"), Variable("2"));
  EXPECT_EQ(URLString(parameters), "a=1&B=2");
  parameters.Append(Variable("two words"), Variable("x&y=z"));
  EXPECT_EQ(URLString(parameters), "a=1&B=2&two%20words=x%26y%3Dz");
  EXPECT_EQ(URLString(VarArray()), "");
}

TEST(HTTPRequest, CopyFromTheWire) {
  const HTTPMessage parsed = Parse(
      "POST /form?step=2 HTTP/1.1\r\nHost: example\r\nCookie: a=1\r\nCookie: b=2\r\n"
      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n\r\nk=v");
  HTTPRequest request;
  HTTPRequest::Copy(request, parsed);
  EXPECT_EQ(request.RequestMethod(), HTTPRequest::rmPOST);
  EXPECT_EQ(Cgi(request, "QUERY_STRING"), "step=2");
  EXPECT_EQ(Cgi(request, "PATH_INFO"), "/form");
  EXPECT_EQ(Cgi(request, "HTTP_HOST"), "example");
  EXPECT_EQ(request.ContentType(), "application/x-www-form-urlencoded");
  EXPECT_EQ(request.ContentLength(), 3u);
  EXPECT_EQ(request.GetBodyString(), "k=v");
  EXPECT_EQ(static_cast<StringList>(request.HeaderField("Cookie")).Count(), 2u);

  struct Case {
    const char* startLine;
    const char* error;
  };
  for (const Case& c : {Case{"BREW /pot HTTP/1.1", "HTTPRequest::Copy: invalid request method BREW"},
                        Case{"GET", "HTTPRequest::Copy: requestURI is short"},
                        Case{"GET  HTTP/1.1", "HTTPRequest::Copy: requestURI is short"},
                        Case{"GET / HTTP/x", "HTTPRequest::Copy: invalid version HTTP/x"}}) {
    HTTPMessage message;
    message.InsertCheckedStartLine(c.startLine);
    HTTPRequest target;
    EXPECT_XMSG(HTTPRequest::Copy(target, message), c.error);
  }
  HTTPRequest built(1, 1, HTTPRequest::rmGET, "/");
  EXPECT_FATAL(HTTPRequest::Copy(built, parsed), "req.voidConstruct");
}

TEST(HTTPResponse, CopyFromTheWire) {
  struct Case {
    const char* startLine;
    const char* error;
  };
  for (const Case& c : {Case{"HTTP/x 200 OK", "HTTPResponse::Copy: invalid version HTTP/x"},
                        Case{"HTTP/1.1 299 Odd", "HTTPResponse::Copy: status code 299 is unknown"},
                        Case{"HTTP/1.1 200", "HTTPResponse::Copy: reason phrase is too short"}}) {
    HTTPMessage message;
    message.InsertCheckedStartLine(c.startLine);
    HTTPResponse target;
    EXPECT_XMSG(HTTPResponse::Copy(target, message), c.error);
  }
}

TEST(HTTPRequest, PostBodyAndInternalIds) {
  HTTPRequest post(1, 1, HTTPRequest::rmPOST, "/submit");
  VarArray parameters;
  parameters.Append(Variable("user"), Variable("ann b"));
  post.SetPostBody(parameters);
  EXPECT_EQ(post.GetBodyString(), "user=ann%20b");
  EXPECT_EQ(static_cast<LString>(post.HeaderField("Content-Type")), "application/x-www-form-urlencoded");
  EXPECT_EQ(static_cast<LString>(post.HeaderField("Content-Length")), "12");
  EXPECT_FATAL(post.SetPostBody(parameters), "body.Len() == 0");
  HTTPRequest get(1, 1, HTTPRequest::rmGET, "/");
  EXPECT_FATAL(get.SetPostBody(parameters), "RequestMethod() == HTTPRequest::rmPOST");

  DebugLogCapture log;
  EXPECT_EQ(get.ClientId(), 0u);
  EXPECT_EQ(get.TransactionId(), 0u);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"HTTPRequest::Client: Warning - client id missing",
                                                   "HTTPRequest::Client: Warning - transaction id missing"}));
  get.ClientId(4000000000u);
  get.TransactionId(17);
  EXPECT_EQ(get.ClientId(), 4000000000u);
  EXPECT_EQ(get.TransactionId(), 17u);
}

// Python's http modules as the peer: they parse what the system writes, and the system parses
// what they write.
const char kPythonParseRequest[] = R"(
import io, sys
from http.server import BaseHTTPRequestHandler
class Handler(BaseHTTPRequestHandler):
    def __init__(self, data):
        self.rfile = io.BytesIO(data)
        self.wfile = io.BytesIO()
        self.raw_requestline = self.rfile.readline()
        self.parse_request()
h = Handler(sys.stdin.buffer.read())
print("command=" + h.command)
print("path=" + h.path)
print("version=" + h.request_version)
for name, value in h.headers.items():
    print("header=" + name + ": " + value)
print("body=" + h.rfile.read(int(h.headers.get("Content-Length", 0))).decode("latin-1"))
)";

const char kPythonParseResponse[] = R"(
import io, sys, http.client
class Wire:
    def __init__(self, data): self.data = io.BytesIO(data)
    def makefile(self, mode): return self.data
r = http.client.HTTPResponse(Wire(sys.stdin.buffer.read()))
r.begin()
print("status=%d %s" % (r.status, r.reason))
print("cookies=" + ",".join(r.headers.get_all("Set-Cookie")))
print("body=" + r.read().decode("latin-1"))
)";

const char kPythonMakeResponse[] = R"(
import io, sys
from http.server import BaseHTTPRequestHandler
class Handler(BaseHTTPRequestHandler):
    def __init__(self):
        self.wfile = io.BytesIO()
        self.request_version = "HTTP/1.1"
        self.requestline = "GET / HTTP/1.1"
        self.command = "GET"
    def log_message(self, *args): pass
h = Handler()
body = b"<p>made by python</p>"
h.send_response(404)
h.send_header("Content-Type", "text/html")
h.send_header("Content-Length", str(len(body)))
h.send_header("Set-Cookie", "a=1")
h.send_header("Set-Cookie", "b=2")
h.end_headers()
h.wfile.write(body)
sys.stdout.buffer.write(h.wfile.getvalue())
)";

TEST(HTTPPeers, PythonReadsTheSystemsRequestAndResponse) {
  HTTPRequest request(1, 1, HTTPRequest::rmPOST, "/submit?x=%41");
  request.AddHeaderField("Host", "example.org");
  request.AddHeaderField("Cookie", "a=1");
  request.AddHeaderField("Cookie", "b=2");
  VarArray parameters;
  parameters.Append(Variable("name"), Variable("Ann B"));
  request.SetPostBody(parameters);
  int code = -1;
  const std::string parsed = testing_support::RunPeer({testing_support::PythonProgram(), "-c", kPythonParseRequest}, Wire(request), &code);
  ASSERT_EQ(code, 0) << parsed;
  EXPECT_EQ(parsed,
            "command=POST\npath=/submit?x=%41\nversion=HTTP/1.1\nheader=Host: example.org\nheader=Cookie: a=1\n"
            "header=Cookie: b=2\nheader=Content-Type: application/x-www-form-urlencoded\nheader=Content-Length: 12\n"
            "body=name=Ann%20B\n");

  HTTPResponse response(1, 1, 200, "");
  response.AddHeaderField("Set-Cookie", "s=1");
  response.AddHeaderField("Set-Cookie", "t=2");
  response.SetBodyString("hello from the system", "text/plain");
  const std::string read = testing_support::RunPeer({testing_support::PythonProgram(), "-c", kPythonParseResponse}, Wire(response), &code);
  ASSERT_EQ(code, 0) << read;
  EXPECT_EQ(read, "status=200 OK\ncookies=s=1,t=2\nbody=hello from the system\n");
}

TEST(HTTPPeers, SystemReadsPythonsResponse) {
  int code = -1;
  const std::string bytes = testing_support::RunPeer({testing_support::PythonProgram(), "-c", kPythonMakeResponse}, "", &code);
  ASSERT_EQ(code, 0) << bytes;
  const HTTPMessage parsed = Parse(bytes);
  LString version, reason;
  EXPECT_EQ(HTTPResponse::TestStartLine(parsed.StartLine(), version, reason), 404u);
  HTTPResponse response;
  HTTPResponse::Copy(response, parsed);
  EXPECT_EQ(response.StatusCode(), 404u);
  EXPECT_EQ(response.ReasonPhrase(), "Not Found");
  EXPECT_EQ(response.HTTPVer(), "HTTP/1.0") << "Python answers with its handler's default version";
  EXPECT_EQ(response.GetBodyString(), "<p>made by python</p>");
  EXPECT_TRUE(response.HasHeaderField("Server"));
  EXPECT_TRUE(response.HasCGIField("HTTP_DATE"));
  const StringList cookies = static_cast<StringList>(response.HeaderField("Set-Cookie"));
  ASSERT_EQ(cookies.Count(), 2u);
  EXPECT_EQ(cookies[1], "b=2");
}

// curl as the peer on loopback: the system parses curl's request and curl parses the
// system's response.
TEST(HTTPPeers, CurlTalksToTheSystem) {
  testing_support::LoopbackListener listener;
  testing_support::PeerProcess curl({"curl", "-s", "-i", "--max-time", "10", "-H", "X-Test: yes", "--data", "k=v",
                                     "http://127.0.0.1:" + std::to_string(listener.Port()) + "/app/run?step=1"});
  ASSERT_TRUE(curl.Started());
  testing_support::LoopbackStream stream = listener.Accept(10000);
  ASSERT_TRUE(stream.Valid());
  std::string bytes;
  bool closed = false;
  while (!closed && (bytes.find("\r\n\r\n") == std::string::npos || bytes.substr(bytes.find("\r\n\r\n") + 4).size() < 3))
    bytes += stream.Receive(10000, closed);

  const HTTPMessage parsed = Parse(bytes);
  ASSERT_TRUE(HTTPRequest::TestStartLine(parsed.StartLine(), nullptr)) << bytes;
  HTTPRequest request;
  HTTPRequest::Copy(request, parsed);
  EXPECT_EQ(request.RequestMethod(), HTTPRequest::rmPOST);
  EXPECT_EQ(Cgi(request, "PATH_INFO"), "/app/run");
  EXPECT_EQ(Cgi(request, "QUERY_STRING"), "step=1");
  EXPECT_EQ(Cgi(request, "HTTP_X_TEST"), "yes");
  EXPECT_EQ(request.GetBodyString(), "k=v");

  HTTPResponse response(1, 1, 201, "");
  response.AddHeaderField("Set-Cookie", "id=7");
  response.ForceConnectionClose();
  response.SetBodyString("made", "text/plain");
  ASSERT_TRUE(stream.Send(Wire(response)));
  stream.ShutdownWrite();
  curl.ReadAll(10000);
  EXPECT_EQ(curl.Wait(5000), 0);
  const std::string& shown = curl.Output();
  EXPECT_EQ(shown.substr(0, 22), "HTTP/1.1 201 Created\r\n") << shown;
  EXPECT_NE(shown.find("Set-Cookie: id=7\r\n"), std::string::npos);
  EXPECT_EQ(shown.substr(shown.size() - 8), "\r\n\r\nmade");
}

}  // namespace
