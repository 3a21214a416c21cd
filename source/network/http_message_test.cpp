#include "network/http_message.h"

#include <gtest/gtest.h>

#include <string>

#include "collect/containers/string_list.h"
#include "collect/containers/variable.h"
#include "collect_testing/expect_fatal.h"
#include "standard/memory_stream.h"
#include "standard/string_tools.h"
#include "support/debug_log_capture.h"
#include "support/http_message_text.h"

namespace {

using testing_support::Cgi;
using testing_support::Wire;

TEST(HTTPMessage, StartsWithTheServerFields) {
  HTTPMessage message;
  EXPECT_EQ(Cgi(message, "SERVER_SOFTWARE"), "Quillfern Web Server/1.0");
  EXPECT_EQ(Cgi(message, "SERVER_NAME"), "??");
  EXPECT_EQ(Cgi(message, "GATEWAY_INTERFACE"), "CGI/1.1");
  EXPECT_EQ(message.CGIFields().Count(), 3u);
  EXPECT_EQ(message.GetLoadVersion(), 2u);

  message.InsertCheckedStartLine("GET / HTTP/1.1");
  message.AddHeaderField("Host", "x");
  message.AddCGIField("EXTRA", "1");
  const char body[] = "abc";
  message.AppendBody(const_cast<char*>(body), 3);
  message.Reset();
  EXPECT_EQ(message.CGIFields().Count(), 3u);
  EXPECT_EQ(message.HeaderFields().Count(), 0u);
  EXPECT_EQ(message.StartLine(), "");
  EXPECT_EQ(message.GetBody().Len(), 0u);
}

TEST(HTTPMessage, HeaderFieldsAndTheirCgiMirror) {
  HTTPMessage message;
  message.InsertCheckedStartLine("HTTP/1.1 200 OK");
  message.AddHeaderField("Set-Cookie", "a=1");
  message.AddHeaderField("X-Forwarded-For", "10.0.0.1");
  message.AddHeaderField("Set-Cookie", "b=2");
  message.AddHeaderField("X-Forwarded-For", "10.0.0.2");
  message.AddHeaderField("content-length", "12");

  EXPECT_EQ(message.HeaderFields().Count(), 3u);
  const StringList cookies = static_cast<StringList>(message.HeaderField("Set-Cookie"));
  ASSERT_EQ(cookies.Count(), 2u);
  EXPECT_EQ(cookies[0], "a=1");
  EXPECT_EQ(cookies[1], "b=2");
  EXPECT_EQ(Cgi(message, "HTTP_SET_COOKIE"), "<none>");
  EXPECT_EQ(static_cast<LString>(message.HeaderField("x-forwarded-for")), "10.0.0.2");
  EXPECT_EQ(Cgi(message, "HTTP_X_FORWARDED_FOR"), "10.0.0.2");
  EXPECT_EQ(Cgi(message, "HTTP_CONTENT_LENGTH"), "12");
  EXPECT_EQ(Cgi(message, "CONTENT_LENGTH"), "12");
  EXPECT_EQ(message.ContentLength(), 12u);
  EXPECT_TRUE(message.HeaderField("Missing").Type() == variable_type::kNull);

  EXPECT_EQ(Wire(message),
            "HTTP/1.1 200 OK\r\n"
            "Set-Cookie: a=1\r\n"
            "Set-Cookie: b=2\r\n"
            "X-Forwarded-For: 10.0.0.2\r\n"
            "content-length: 12\r\n"
            "\r\n");
  message.AddCGIField("CONTENT_LENGTH", "abc");
  EXPECT_EQ(message.ContentLength(), 0u);
}

TEST(HTTPMessage, MultiValuedHeaderAfterTheSameNameInAnotherCase) {
  HTTPMessage message;
  message.AddHeaderField("set-cookie", "a=1");  // single-valued: the exact name differs
  message.AddHeaderField("Set-Cookie", "b=2");
  const StringList cookies = static_cast<StringList>(message.HeaderField("Set-Cookie"));
  ASSERT_EQ(cookies.Count(), 2u);
  EXPECT_EQ(cookies[0], "a=1");
  EXPECT_EQ(cookies[1], "b=2");
}

TEST(HTTPMessage, HeaderFieldsCannotAddLines) {
  HTTPMessage message;
  EXPECT_XMSG(message.AddHeaderField("Location", "/a\r\nSet-Cookie: x=1"),
              "HTTPMessage::AddHeaderField: Error: line break in header field Location");
  EXPECT_XMSG(message.AddHeaderField("X\nY", "1"), "HTTPMessage::AddHeaderField: Error: line break in header field X\nY");
  EXPECT_XMSG(message.AddHeaderField("", "1"), "HTTPMessage::AddHeaderField: Error: empty header name");
  EXPECT_EQ(message.HeaderFields().Count(), 0u);
}

TEST(HTTPMessage, BodyAndItsLength) {
  HTTPMessage message;
  char bytes[10] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  message.AppendBody(bytes, 10);
  message.AppendBody(bytes, 5);
  EXPECT_EQ(static_cast<LString>(message.HeaderField("Content-Length")), "15");
  message.SetBody(MemoryBuffer("<p>", 3), "text/html");
  EXPECT_EQ(message.ContentType(), "text/html");
  EXPECT_EQ(message.ContentLength(), 3u);
  DebugLogCapture log;
  EXPECT_EQ(message.GetBodyString(), "<p>");
  EXPECT_TRUE(log.Lines().empty());
  message.SetBody(MemoryBuffer("{}", 2), "application/json");
  EXPECT_EQ(message.GetBodyString(), "{}");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"HTTPMessage::GetBodyString: Warning: ContentType=application/json"}));
}

TEST(HTTPMessage, ConnectionClose) {
  struct Case {
    const char* protocol;
    const char* connection;
    bool close;
  };
  for (const Case& c : {Case{"HTTP/1.0", nullptr, true}, Case{"http/1.0", "keep-alive", true},
                        Case{"HTTP/1.1", nullptr, false}, Case{"HTTP/1.1", "  Close ", true},
                        Case{"HTTP/1.1", "keep-alive", false}}) {
    HTTPMessage message;
    message.AddCGIField("SERVER_PROTOCOL", c.protocol);
    if (c.connection) message.AddHeaderField("Connection", c.connection);
    EXPECT_EQ(message.ConnectionClose(), c.close) << c.protocol << " " << (c.connection ? c.connection : "-");
  }
}

TEST(HTTPMessage, CgiFieldsAndTicks) {
  HTTPMessage message;
  EXPECT_EQ(static_cast<LString>(message.CGIField("NOT_THERE")), "");
  EXPECT_TRUE(message.HasCGIField("NOT_THERE")) << "the lookup leaves the name behind";
  DebugLogCapture log;
  message.GetTickCount();
  EXPECT_TRUE(log.Contains("HTTPMessage::GetTickCount: Warning: QF_TICK_COUNT not set"));
  message.SetTickCount();
  EXPECT_TRUE(IsNumeric(static_cast<LString>(message.CGIField("QF_TICK_COUNT"))));
  message.AddCGIField("QF_TICK_COUNT", "soon");
  EXPECT_XMSG(message.GetTickCount(), "HTTPMessage::GetTickCount: Error: QF_TICK_COUNT is not a number: soon");
}

TEST(HTTPMessage, EmptyStartLineHasNoWireForm) {
  HTTPMessage message;
  EXPECT_FATAL(Wire(message), "startLine.length() > 0");
}

HTTPMessage SampleMessage() {
  HTTPMessage message;
  message.InsertCheckedStartLine("POST /x HTTP/1.1");
  message.AddHeaderField("Cookie", "c=1");
  message.AddHeaderField("Cookie", "d=2");
  message.SetBody(MemoryBuffer("a\0b", 3), "application/octet-stream");
  message.AddCGIField("QFInternal_ClientId", "7");
  return message;
}

TEST(HTTPMessage, StreamsAllItsPartsAndCopies) {
  const HTTPMessage message = SampleMessage();
  XDRInOutStream stream;
  stream << message;
  HTTPMessage back;
  stream >> back;
  EXPECT_EQ(stream.Len(), 0u);
  EXPECT_EQ(Wire(back), Wire(message));
  EXPECT_TRUE(back.CGIFields() == message.CGIFields());

  HTTPMessage copy(message);
  EXPECT_EQ(Wire(copy), Wire(message));
  EXPECT_EQ(Cgi(copy, "QFInternal_ClientId"), "7");

  // The named-value form holds the five fields.
  Variable value;
  message >> value;
  HTTPMessage poked;
  poked << value;
  EXPECT_EQ(Wire(poked), Wire(message));
  EXPECT_EQ(Cgi(poked, "QFInternal_ClientId"), "7");
}

TEST(HTTPMessage, VersionOneCarriesNoCgiFields) {
  HTTPMessage old = SampleMessage();
  old.ForceLoadVersion(1);
  XDRInOutStream stream;
  stream << old;
  HTTPMessage back;
  back.AddCGIField("KEPT", "yes");
  stream >> back;
  EXPECT_EQ(stream.Len(), 0u);
  EXPECT_EQ(back.GetLoadVersion(), 1u);
  EXPECT_EQ(Wire(back), Wire(old));
  EXPECT_EQ(Cgi(back, "KEPT"), "yes");
  EXPECT_EQ(Cgi(back, "QFInternal_ClientId"), "<none>");
  EXPECT_FATAL(back.ForceLoadVersion(2), "::Compare(x, loadVersion) <= 0");
}

TEST(HTTPMessage, DumpToDebug) {
  HTTPMessage message;
  message.InsertCheckedStartLine("GET / HTTP/1.1");
  message.AddHeaderField("Host", "h");
  DebugLogCapture log;
  message.DumpToDebug();
  const auto lines = log.Lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "HTTPMessage::DumpToDebug");
  EXPECT_EQ(lines[1], "startLine: GET / HTTP/1.1");
  EXPECT_EQ(lines[2], "Host: h");
  EXPECT_EQ(lines.size(), 3u + message.CGIFields().Count());
}

}  // namespace
