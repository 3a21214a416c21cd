// Web script runs.
#include "php/script_web.h"

#include <cstring>

#include "collect/containers/string_list.h"
#include "collect/containers/variable.h"
#include "network/http_tools.h"
#include "php/script_sources.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/string_tools.h"
#include "standard/support_contact.h"

#define kSourcePath "source\\php\\qf_php_embed"

namespace {

void LogWeb(const LString& text) { DebugString(text, kSourcePath, __LINE__); }

LString TextOf(const char* text, std::uint32_t len) {
  return len == 0 ? LString(text) : LString(std::string(text, len).c_str());
}

bool StartsLonger(const LString& line, const char* prefix) {
  const unsigned n = static_cast<unsigned>(std::strlen(prefix));
  return line.length() > n && std::strncmp(line.c_str(), prefix, n) == 0;
}

LString ErrorPage(unsigned n) {
  const LString number = DWord2Str(n);
  return LString("<html>\n<body>\n<p><b>Script Error # ") + number + "</b></p>\n" +
         "<p>Errors like this sometimes disappear if you try again in a minute or so.</p>" +
         "<p>But if you can reproduce this error consistently then please contact " + GetHelpSupportEmail() +
         " and tell us:</p>" + "<li>This Error Number: <b>" + number + "</b></li>\n" +
         "<li>Your Institution or University Name</li>\n" + "<li>Your Course Name and Instructor Name</li>\n" +
         "<li>What exactly did you do just before the Error message appeared?</li>\n" +
         "<p>Please give lots of detail.  It is much easier to fix bugs that we can reproduce easily.</p>\n" +
         "<p>Regards, Quillfern Helpdesk</p>\n" + "\n</body>\n</html>";
}

template <class R, class F>
R GuardWeb(const char* prefix, R failed, F&& action) {
  try {
    return action();
  } catch (const Xmsg& x) {
    LogWeb(LString(prefix) + x.why());
  } catch (...) {
    LogWeb(LString(prefix) + "unknown");
  }
  return failed;
}

}  // namespace

PHP_Web::PHP_Web(const HTTPRequest& request) : request(request) {
  wrapper.kind = kWebRun;
  wrapper.host = this;
  wrapper.write = &PHP_Web::Write;
  wrapper.log = &PHP_Web::Log;
  wrapper.varCount = &PHP_Web::VarCount;
  wrapper.var = &PHP_Web::Var;
  wrapper.env = &PHP_Web::Env;
  wrapper.cache = &PHP_Base_Cache;
  wrapper.receiveHeader = &PHP_Web::ReceiveHeader;
  wrapper.body = &PHP_Web::Body;
  wrapper.clientId = request.ClientId();
  wrapper.transactionId = request.TransactionId();
  LString source = GetWebSourceDirectory(WebSourceTag());
  if (source.length() == 0 || (source[source.length() - 1] != '\\' && source[source.length() - 1] != '/'))
    source += "\\";
  source += "webapp/";
  this->request.AddCGIField("WEB_SOURCE", ReplaceCharacter(source, '\\', '/'));
}

PHP_Web::~PHP_Web() = default;

LString PHP_Web::WebSourceTag() const {
  if (!request.HasCGIField("QF_phpOverrideDirTag")) return LString();
  return static_cast<LString>(request.CGIField("QF_phpOverrideDirTag"));
}

void PHP_Web::RunBuffered(HTTPResponse& response) {
  const LString doc = request.HasCGIField("QF_default_doc") ? static_cast<LString>(request.CGIField("QF_default_doc"))
                                                            : LString();
  if (doc.length() == 0 || UnsafeScriptName(doc)) throw Xmsg("PHP_Web::RunBuffered: Error - no QF_default_doc");
  const LString script = "require_once('res://" + PhpQuoted(doc) + "');";
  body.Reset();
  statusCode = 0;
  reason = LString();
  logs = LString();
  cookies.clear();
  links.clear();
  headers.Clear();
  bodyRead = 0;

  DWORD major = 0, minor = 0;
  if (!::HTTPVer(request.HTTPVer(), major, minor)) {
    response = HTTPResponse(1, 1, 500, "Error: unknown http version");
    return;
  }
  if (wrapper.host == nullptr) {
    response = HTTPResponse(1, 1, 500, "Error: PHP_Web::RunBuffered wrapper unavailable");
    return;
  }
  const bool run_ret = wrapper.Run(script.c_str(), 0, nullptr);
  const LString trimmedLogs = Trim(logs);
  if (run_ret && statusCode != 0 && major != 0 && reason.length() > 0 && trimmedLogs.length() == 0) {
    const bool supported = major == 1 && minor <= 1;
    HTTPResponse good(supported ? major : 1, supported ? minor : 1, statusCode, reason);
    for (DWORD i = 0; i < headers.Count(); ++i) {
      const TwoTuple field = headers[i];
      good.AddHeaderField(field.Name(), static_cast<LString>(field.Value()));
    }
    for (const LString& cookie : cookies) good.AddHeaderField("Set-Cookie", cookie);
    for (const LString& link : links) good.AddHeaderField("Link", link);
    LString type = headers.Exists("Content-type") ? headers["Content-type"] : LString();
    good.SetBody(body, type.length() > 0 ? type : LString("text/plain"));
    response = good;
    return;
  }
  const unsigned n = NextScriptErrorNumber();
  LString summary;
  if (!run_ret) summary += " !run_ret";
  if (statusCode == 0) summary += " statusCode==0";
  if (major == 0) summary += " majorVer==0";
  if (reason.length() == 0) summary += " reason.length() == 0";
  if (trimmedLogs.length() > 0) summary += " reason.length() == 0 " + trimmedLogs;
  LogWeb("PHP_Web::RunBuffered Warning - has a failed result: scriptErrNum=" + DWord2Str(n) + " : " + summary);
  if (logs.length() > 0) LogWeb("PHP_Web::RunBuffered Warning - has logs " + logs);
  HTTPResponse failed(1, 1, 500, "Failed");
  const LString page = ErrorPage(n);
  failed.SetBody(MemoryBuffer(page.c_str(), page.length()), "text/html");
  response = failed;
}

std::uint32_t PHP_Web::Write(void* h, const void* data, std::uint32_t len) {
  return GuardWeb<std::uint32_t>("PHP_Web::Write - Error ", 0, [&]() -> std::uint32_t {
    KS_REQUIRE(h != NULL);
    KS_REQUIRE(data != NULL);
    KS_REQUIRE(len != 0);
    static_cast<PHP_Web*>(h)->body.Store(data, len);
    return len;
  });
}

std::uint32_t PHP_Web::Log(void* h, const char* text, std::uint32_t len) {
  return GuardWeb<std::uint32_t>("PHP_Web::Log - Error ", 0, [&]() -> std::uint32_t {
    KS_REQUIRE(h != NULL);
    if (text != nullptr && len > 0) static_cast<PHP_Web*>(h)->logs += TextOf(text, len) + "\r\n";
    return len;
  });
}

std::int32_t PHP_Web::ReceiveHeader(void* h, const char* header, std::uint32_t len) {
  return GuardWeb<std::int32_t>("PHP_Web::ReceiveHeader - Error ", 0, [&]() -> std::int32_t {
    KS_REQUIRE(h != NULL);
    KS_REQUIRE(header != NULL);
    PHP_Web* web = static_cast<PHP_Web*>(h);
    const LString line = TextOf(header, len);
    if (line.length() == 0) return 0;
    if (StartsLonger(line, "HTTP/")) {
      LString version, reason;
      const DWORD status = HTTPResponse::TestStartLine(line, version, reason);
      DWORD major, minor;
      if (status != 0 && ::HTTPVer(version, major, minor)) {
        web->statusCode = status;
        web->reason = reason;
        return 1;
      }
      LogWeb("PHP_Web::ReceiveHeader: Warning invalid status " + line);
      return 0;
    }
    if (StartsLonger(line, "Set-Cookie: ")) {
      web->cookies.push_back(line.substr(12));
      return 1;
    }
    if (StartsLonger(line, "Link: ")) {
      web->links.push_back(line.substr(6));
      return 1;
    }
    const unsigned colon = line.find(": ");
    if (colon == LString::npos) {
      LogWeb("PHP_Web::ReceiveHeader: Warning invalid header " + line);
      return 0;
    }
    web->headers.Insert(line.substr(0, colon), line.substr(colon + 2));
    return 1;
  });
}

std::uint32_t PHP_Web::VarCount(void* h) {
  return GuardWeb<std::uint32_t>("PHP_Web::VarCount - Error ", 0, [&]() -> std::uint32_t {
    KS_REQUIRE(h != NULL);
    return static_cast<PHP_Web*>(h)->request.CGIFields().Count();
  });
}

const char* const* PHP_Web::Var(void* h, std::uint32_t n) {
  return GuardWeb<const char* const*>("PHP_Web::Var - Error ", nullptr, [&]() -> const char* const* {
    KS_REQUIRE(h != NULL);
    PHP_Web* web = static_cast<PHP_Web*>(h);
    const VarArray fields = web->request.CGIFields();
    KS_REQUIRE(n < fields.Count());
    const TwoTuple& field = fields[n];
    if (field.Name().length() == 0) {
      LogWeb("PHP_Web::Var - Error " + DWord2Str(n) + " not found");
      return nullptr;
    }
    web->varName = field.Name();
    web->varValue = static_cast<LString>(field.Value());
    web->varRecord[0] = web->varName.c_str();
    web->varRecord[1] = nullptr;
    web->varRecord[2] = web->varValue.c_str();
    return web->varRecord;
  });
}

const char* PHP_Web::Env(void* h, const char* name, std::uint32_t len) {
  return GuardWeb<const char*>("PHP_Web::Env - Error ", nullptr, [&]() -> const char* {
    KS_REQUIRE(h != NULL);
    if (name == nullptr) return nullptr;
    PHP_Web* web = static_cast<PHP_Web*>(h);
    const LString key = TextOf(name, len);
    if (key == "QF_COOKIES") {
      if (!web->cookieBlockBuilt) {
        const Variable field = web->request.HasHeaderField("Cookie") ? web->request.HeaderField("Cookie") : Variable();
        std::vector<LString> entries;
        if (field.Type() == variable_type::kNull) {
        } else if (field.Type() == variable_type::kStringList) {
          const StringList list = static_cast<StringList>(field);
          for (DWORD i = 0; i < list.Count(); ++i) entries.push_back(list[i]);
        } else if (static_cast<LString>(field).length() > 0) {
          entries.push_back(static_cast<LString>(field));
        }
        for (const LString& entry : entries) {
          web->cookieBlock.Store(entry.c_str(), entry.length());
          web->cookieBlock.Store(";", 2);  // the ";" and its NUL
        }
        web->cookieBlock.Store("", 1);
        web->cookieBlockBuilt = true;
      }
      return web->cookieBlock.DataPtr();
    }
    if (!web->request.HasCGIField(key)) return nullptr;
    web->envValue = static_cast<LString>(web->request.CGIField(key)).c_str();
    return web->envValue.c_str();
  });
}

std::uint32_t PHP_Web::Body(void* h, void* buffer, std::uint32_t size) {
  if (size == 0) return 0;
  return GuardWeb<std::uint32_t>("PHP_Web::Body - Error ", 0, [&]() -> std::uint32_t {
    KS_REQUIRE(h != NULL);
    KS_REQUIRE(buffer != NULL);
    PHP_Web* web = static_cast<PHP_Web*>(h);
    const MemoryBuffer& source = web->request.GetBody();
    const unsigned left = source.Len() > web->bodyRead ? source.Len() - web->bodyRead : 0;
    const unsigned n = std::min<unsigned>(size, left);
    if (n > 0) {
      const char* bytes = source.DataPtr();
      if (bytes == nullptr) throw Xmsg("Failed to read " + DWord2Str(n) + " bytes");
      std::memcpy(buffer, bytes + web->bodyRead, n);
      web->bodyRead += n;
    }
    return n;
  });
}

void GetPhpHTTPResponse(HTTPResponse& response, const HTTPRequest& request) {
  try {
    PHP_Web web(request);
    web.RunBuffered(response);
  } catch (const Xmsg& x) {
    LogWeb("GetPhpHTTPResponse: Error - " + x.why());
  } catch (...) {
    LogWeb("GetPhpHTTPResponse: Error - unknown");
  }
}
