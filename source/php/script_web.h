// Web scripts: one HTTP request answered by running the PHP document it names
// ("QF_default_doc") and sending back what the script wrote, with the status line and headers it
// set. A run that fails answers status 500 and, for script failures, a numbered error page.
#pragma once

#include <string>
#include <vector>

#include "collect/containers/tagged_string.h"
#include "network/http_request.h"
#include "php/script_module.h"
#include "standard/mem_buffer.h"

class PHP_Web : public PHP_Base {
 public:
  explicit PHP_Web(const HTTPRequest& request);
  ~PHP_Web() override;

  // The request's "QF_phpOverrideDirTag" field, or empty.
  LString WebSourceTag() const override;
  void RunBuffered(HTTPResponse& response);

  // The callbacks of the run record (h is the PHP_Web).
  static std::uint32_t Write(void* h, const void* data, std::uint32_t len);
  static std::uint32_t Log(void* h, const char* text, std::uint32_t len);
  static std::int32_t ReceiveHeader(void* h, const char* line, std::uint32_t len);
  static std::uint32_t VarCount(void* h);
  static const char* const* Var(void* h, std::uint32_t n);
  static const char* Env(void* h, const char* name, std::uint32_t len);
  static std::uint32_t Body(void* h, void* buffer, std::uint32_t size);

 private:
  HTTPRequest request;
  LString logs;
  LString reason;
  MemoryBuffer body;
  MemoryBuffer cookieBlock;
  bool cookieBlockBuilt = false;
  DWORD statusCode = 0;
  std::vector<LString> cookies;
  std::vector<LString> links;
  TaggedStringDict headers;
  PHP_Wrapper wrapper;
  const char* varRecord[3] = {nullptr, nullptr, nullptr};
  LString varName, varValue;
  std::string envValue;
  unsigned bodyRead = 0;
};

// Answers one request through a PHP_Web; failures are logged and leave the response as given.
void GetPhpHTTPResponse(HTTPResponse& response, const HTTPRequest& request);
