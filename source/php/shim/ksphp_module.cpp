// The script interpreter module "ksphp": runs scripts in Debian's embedded PHP interpreter for
// the script host of ksbase.
//
// One request per PHP_RunScript call, through a server API of our own whose output, log,
// header, variable, environment, cookie and body slots call the run record's callbacks. A "res"
// stream wrapper (not a URL wrapper, so includes need no allow_url_include) serves every
// "res://name" through the Cache callback; the function qf_call_rpc(name, array, flag, text)
// calls the host's remote function of that name.
//
// The interpreter is built without thread safety: the engine starts once per process, runs of
// all threads are served one after the other under one lock, and a run started from inside a
// run on the same thread (a script calling a host function that runs a script) is refused with
// a logged error instead of deadlocking or corrupting the running request.
#include <cstring>
#include <mutex>
#include <string>

extern "C" {
#include <main/SAPI.h>
#include <main/php.h>
#include <main/php_main.h>
#include <main/php_streams.h>
#include <main/php_variables.h>
#include <Zend/zend_exceptions.h>
}

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "php/run_script_args.h"
#include "php/script_module.h"

namespace {

std::mutex g_runLock;              // one run at a time in the process
thread_local int t_runDepth = 0;   // runs of this thread in progress
const RunScriptArgs* g_run = nullptr;  // the run in progress (under g_runLock)
std::string g_cookies;             // the run's cookie header text
// The host's exception limit, kept as set: a PHP run already stops at its first uncaught
// exception or fatal error, so there is no further count for it to bound.
unsigned long g_maxExceptions = 0;
bool g_started = false;

constexpr std::uint32_t kMaxSource = 64u * 1024u * 1024u;

const char kIniEntries[] =
    "html_errors=0\n"
    "display_errors=0\n"
    "log_errors=1\n"
    "error_log=\n"
    "output_buffering=0\n"
    "implicit_flush=1\n"
    "max_execution_time=0\n"
    "register_argc_argv=1\n"
    "allow_url_include=0\n"
    "allow_url_fopen=0\n";

void RunLog(const char* text, std::size_t length) {
  if (g_run != nullptr && g_run->log != nullptr && length > 0)
    g_run->log(g_run->host, text, static_cast<std::uint32_t>(length));
}

// Server API slots.

size_t KsUbWrite(const char* str, size_t length) {
  if (g_run == nullptr || g_run->write == nullptr || length == 0) return length;
  std::size_t done = 0;
  while (done < length) {
    const std::uint32_t part = static_cast<std::uint32_t>(std::min<std::size_t>(length - done, 1u << 30));
    if (g_run->write(g_run->host, str + done, part) == 0) {
      php_handle_aborted_connection();
      return done;
    }
    done += part;
  }
  return length;
}

void KsFlush(void*) {}

void KsLogMessage(const char* message, int) {
  if (message != nullptr) RunLog(message, std::strlen(message));
}

char* KsGetenv(const char* name, size_t length) {
  if (g_run == nullptr || g_run->env == nullptr || name == nullptr) return nullptr;
  std::string key(name, length);
  return const_cast<char*>(g_run->env(g_run->host, key.c_str(), 0));
}

int KsHeaderHandler(sapi_header_struct*, sapi_header_op_enum, sapi_headers_struct*) { return SAPI_HEADER_ADD; }

const char* ReasonOf(int code) {
  switch (code) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

void SendOneHeader(void* data) {
  const sapi_header_struct* header = static_cast<const sapi_header_struct*>(data);
  if (g_run != nullptr && g_run->receiveHeader != nullptr && header->header != nullptr && header->header_len > 0)
    g_run->receiveHeader(g_run->host, header->header, static_cast<std::uint32_t>(header->header_len));
}

int KsSendHeaders(sapi_headers_struct* headers) {
  if (g_run == nullptr || g_run->receiveHeader == nullptr) return SAPI_HEADER_SENT_SUCCESSFULLY;
  std::string status;
  if (headers->http_status_line != nullptr) {
    status = headers->http_status_line;
  } else {
    const int code = headers->http_response_code != 0 ? headers->http_response_code : 200;
    status = "HTTP/1.1 " + std::to_string(code) + " " + ReasonOf(code);
  }
  g_run->receiveHeader(g_run->host, status.c_str(), static_cast<std::uint32_t>(status.size()));
  zend_llist_apply(&headers->headers, SendOneHeader);
  return SAPI_HEADER_SENT_SUCCESSFULLY;
}

size_t KsReadPost(char* buffer, size_t count) {
  if (g_run == nullptr || g_run->body == nullptr || count == 0) return 0;
  return g_run->body(g_run->host, buffer, static_cast<std::uint32_t>(std::min<std::size_t>(count, 1u << 30)));
}

char* KsReadCookies() { return g_cookies.empty() ? nullptr : const_cast<char*>(g_cookies.c_str()); }

void KsRegisterVariables(zval* track) {
  php_import_environment_variables(track);
  if (g_run == nullptr || g_run->varCount == nullptr || g_run->var == nullptr) return;
  const std::uint32_t count = g_run->varCount(g_run->host);
  for (std::uint32_t i = 0; i < count; ++i) {
    const char* const* record = g_run->var(g_run->host, i);
    if (record == nullptr || record[0] == nullptr || record[2] == nullptr) continue;
    php_register_variable_safe(record[0], record[2], std::strlen(record[2]), track);
  }
}

// The "res" stream wrapper.

php_stream* ResOpen(php_stream_wrapper*, const char* filename, const char* mode, int options, zend_string**,
                    php_stream_context* STREAMS_DC) {
  if (g_run == nullptr || g_run->cache == nullptr) return nullptr;
  if (std::strchr(mode, 'w') != nullptr || std::strchr(mode, 'a') != nullptr || std::strchr(mode, '+') != nullptr) {
    if (options & REPORT_ERRORS) php_error_docref(nullptr, E_WARNING, "res:// sources are read-only");
    return nullptr;
  }
  const char* name = filename;
  if (std::strncmp(name, "res://", 6) == 0) name += 6;
  std::uint32_t length = 0;
  const void* bytes = g_run->cache(g_run->host, name, &length, kMaxSource);
  if (bytes == nullptr) {
    if (options & REPORT_ERRORS) php_error_docref(nullptr, E_WARNING, "res://%s: source not found", name);
    return nullptr;
  }
  php_stream* stream = php_stream_memory_create(TEMP_STREAM_DEFAULT);
  if (stream == nullptr) return nullptr;
  if (length > 0) php_stream_write(stream, static_cast<const char*>(bytes), length);
  php_stream_seek(stream, 0, SEEK_SET);
  return stream;
}

int ResUrlStat(php_stream_wrapper*, const char*, int, php_stream_statbuf* ssb, php_stream_context*) {
  std::memset(ssb, 0, sizeof *ssb);
  ssb->sb.st_mode = S_IFREG | 0444;
  return 0;
}

const php_stream_wrapper_ops kResOps = {
    ResOpen, nullptr, nullptr, ResUrlStat, nullptr, "res", nullptr, nullptr, nullptr, nullptr, nullptr};
php_stream_wrapper g_resWrapper = {&kResOps, nullptr, 0};

// Conversions between PHP values and the host's values.

Variable FromZval(zval* value);

VarArray ArrayFromZval(zval* value) {
  VarArray list;
  zend_string* key;
  zend_ulong index;
  zval* item;
  ZEND_HASH_FOREACH_KEY_VAL(Z_ARRVAL_P(value), index, key, item) {
    (void)index;
    if (key != nullptr)
      list.Append(Variable(LString(std::string(ZSTR_VAL(key), ZSTR_LEN(key)).c_str())), FromZval(item));
    else
      list.Append(FromZval(item));
  }
  ZEND_HASH_FOREACH_END();
  return list;
}

Variable FromZval(zval* value) {
  ZVAL_DEREF(value);
  switch (Z_TYPE_P(value)) {
    case IS_TRUE: return Variable(true);
    case IS_FALSE: return Variable(false);
    case IS_LONG: {
      const zend_long n = Z_LVAL_P(value);
      if (n >= INT32_MIN && n <= INT32_MAX) return Variable(static_cast<LONG>(n));
      if (n >= 0 && n <= static_cast<zend_long>(UINT32_MAX)) return Variable(static_cast<DWORD>(n));
      return Variable(static_cast<double>(n));
    }
    case IS_DOUBLE: return Variable(Z_DVAL_P(value));
    case IS_STRING: return Variable(LString(std::string(Z_STRVAL_P(value), Z_STRLEN_P(value)).c_str()));
    case IS_ARRAY: return Variable(static_cast<const TwoTupleList&>(ArrayFromZval(value)));
    default: return Variable();
  }
}

void ToZval(const Variable& value, zval* out) {
  switch (value.Type()) {
    case variable_type::kNull: ZVAL_NULL(out); return;
    case variable_type::kBoolean: ZVAL_BOOL(out, static_cast<bool>(value)); return;
    case variable_type::kDWord: ZVAL_LONG(out, static_cast<zend_long>(static_cast<DWORD>(value))); return;
    case variable_type::kLargeInt: ZVAL_LONG(out, static_cast<zend_long>(static_cast<LONG>(value))); return;
    case variable_type::kFloat: ZVAL_DOUBLE(out, static_cast<double>(value)); return;
    case variable_type::kTwoTupleList: {
      const TwoTupleList list = static_cast<TwoTupleList>(value);
      array_init(out);
      for (DWORD i = 0; i < list.Count(); ++i) {
        zval item;
        ToZval(list[i].Value(), &item);
        const LString& name = list[i].Name();
        if (name.length() > 0)
          add_assoc_zval_ex(out, name.c_str(), name.length(), &item);
        else
          add_next_index_zval(out, &item);
      }
      return;
    }
    default: {
      const LString text = static_cast<LString>(value);
      ZVAL_STRINGL(out, text.c_str(), text.length());
    }
  }
}

// qf_call_rpc(string name, array params [, bool flag [, string text]]): the host's remote function.
ZEND_BEGIN_ARG_INFO_EX(arginfo_qf_call_rpc, 0, 0, 2)
ZEND_ARG_INFO(0, name)
ZEND_ARG_INFO(0, params)
ZEND_ARG_INFO(0, flag)
ZEND_ARG_INFO(0, text)
ZEND_END_ARG_INFO()

PHP_FUNCTION(qf_call_rpc) {
  zend_string* name;
  zval* params;
  bool flag = true;
  zend_string* text = nullptr;
  ZEND_PARSE_PARAMETERS_START(2, 4)
  Z_PARAM_STR(name)
  Z_PARAM_ARRAY(params)
  Z_PARAM_OPTIONAL
  Z_PARAM_BOOL(flag)
  Z_PARAM_STR(text)
  ZEND_PARSE_PARAMETERS_END();
  (void)flag;
  (void)text;
  Variable result;
  LString error;
  bool called = false;
  try {
    called = CallScriptRPC(LString(std::string(ZSTR_VAL(name), ZSTR_LEN(name)).c_str()), ArrayFromZval(params), result,
                           error);
  } catch (...) {
    error = "unknown exception";
  }
  if (!called) {
    php_error_docref(nullptr, E_WARNING, "%s: %s", ZSTR_VAL(name), error.c_str());
    RETURN_FALSE;
  }
  ToZval(result, return_value);
}

const zend_function_entry kQfFunctions[] = {
    ZEND_FE(qf_call_rpc, arginfo_qf_call_rpc) ZEND_FE_END};

PHP_MINIT_FUNCTION(ksphp) {
  (void)type;
  (void)module_number;
  return php_register_url_stream_wrapper("res", &g_resWrapper);
}

zend_module_entry g_ksphpModule = {STANDARD_MODULE_HEADER, "ksphp", kQfFunctions, PHP_MINIT(ksphp), nullptr,
                                   nullptr, nullptr, nullptr, "1.0", STANDARD_MODULE_PROPERTIES};

int KsStartup(sapi_module_struct* module) { return php_module_startup(module, &g_ksphpModule); }

sapi_module_struct g_sapi;

bool StartEngine() {
  if (g_started) return true;
  std::memset(&g_sapi, 0, sizeof g_sapi);
  g_sapi.name = const_cast<char*>("ksphp");
  g_sapi.pretty_name = const_cast<char*>("Script host");
  g_sapi.startup = KsStartup;
  g_sapi.ub_write = KsUbWrite;
  g_sapi.flush = KsFlush;
  g_sapi.getenv = KsGetenv;
  g_sapi.sapi_error = php_error;
  g_sapi.header_handler = KsHeaderHandler;
  g_sapi.send_headers = KsSendHeaders;
  g_sapi.read_post = KsReadPost;
  g_sapi.read_cookies = KsReadCookies;
  g_sapi.register_server_variables = KsRegisterVariables;
  g_sapi.log_message = KsLogMessage;
  g_sapi.php_ini_ignore = 1;
  g_sapi.php_ini_ignore_cwd = 1;
  g_sapi.phpinfo_as_text = 1;
#ifdef ZEND_SIGNALS
  zend_signal_startup();
#endif
  sapi_startup(&g_sapi);
  g_sapi.ini_entries = static_cast<char*>(malloc(sizeof kIniEntries));
  std::memcpy(g_sapi.ini_entries, kIniEntries, sizeof kIniEntries);
  if (g_sapi.startup(&g_sapi) == FAILURE) return false;
  g_started = true;
  return true;
}

// The cookie header text of a web run: the host's block "a=1;\0b=2;\0\0" as "a=1; b=2".
std::string CookieText(const RunScriptArgs* args) {
  if (args->env == nullptr) return std::string();
  const char* block = args->env(args->host, "QF_COOKIES", 0);
  std::string text;
  for (const char* p = block; p != nullptr && *p != 0; p += std::strlen(p) + 1) {
    std::string entry = p;
    if (!entry.empty() && entry.back() == ';') entry.pop_back();
    if (!text.empty()) text += "; ";
    text += entry;
  }
  return text;
}

std::string EnvText(const RunScriptArgs* args, const char* name) {
  if (args->env == nullptr) return std::string();
  const char* value = args->env(args->host, name, 0);
  return value != nullptr ? value : "";
}

bool RunRequest(const RunScriptArgs* args, const char* script) {
  const bool web = args->kind == kWebRun;
  const std::string method = web ? EnvText(args, "REQUEST_METHOD") : std::string();
  const std::string query = web ? EnvText(args, "QUERY_STRING") : std::string();
  const std::string uri = web ? EnvText(args, "REQUEST_URI") : std::string();
  const std::string contentType = web ? EnvText(args, "CONTENT_TYPE") : std::string();
  const std::string length = web ? EnvText(args, "CONTENT_LENGTH") : std::string();
  g_cookies = web ? CookieText(args) : std::string();

  SG(server_context) = const_cast<RunScriptArgs*>(args);
  SG(request_info).no_headers = web ? 0 : 1;
  SG(request_info).request_method = method.empty() ? nullptr : method.c_str();
  SG(request_info).query_string = query.empty() ? nullptr : const_cast<char*>(query.c_str());
  SG(request_info).request_uri = uri.empty() ? nullptr : const_cast<char*>(uri.c_str());
  SG(request_info).content_type = contentType.empty() ? nullptr : contentType.c_str();
  SG(request_info).content_length = length.empty() ? 0 : std::atol(length.c_str());
  SG(request_info).argc = static_cast<int>(args->argc);
  SG(request_info).argv = args->argv;
  SG(request_info).path_translated = nullptr;
  SG(headers_sent) = 0;
  SG(options) |= SAPI_OPTION_NO_CHDIR;

  if (php_request_startup() == FAILURE) {
    const char text[] = "PHP_RunScript: Error - request start-up failed";
    RunLog(text, sizeof text - 1);
    SG(server_context) = nullptr;
    return false;
  }
  bool ok = false;
  zend_try {
    ok = zend_eval_stringl(script, std::strlen(script), nullptr, "script host run") == SUCCESS;
    if (EG(exception) != nullptr) {
      zend_exception_error(EG(exception), E_ERROR);
      ok = false;
    }
  }
  zend_catch { ok = false; }
  zend_end_try();
  php_request_shutdown(nullptr);
  SG(server_context) = nullptr;
  SG(request_info).argc = 0;
  SG(request_info).argv = nullptr;
  return ok;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t PHP_RunScript(const RunScriptArgs* args,
                                                                               const char* script) {
  if (args == nullptr || script == nullptr) return 0;
  if (t_runDepth > 0) {
    const char text[] = "PHP_RunScript: Error - a script run is already in progress on this thread; nested runs are refused";
    if (args->log != nullptr) args->log(args->host, text, sizeof text - 1);
    return 0;
  }
  std::lock_guard<std::mutex> guard(g_runLock);
  if (!StartEngine()) {
    const char text[] = "PHP_RunScript: Error - the PHP engine did not start";
    if (args->log != nullptr) args->log(args->host, text, sizeof text - 1);
    return 0;
  }
  ++t_runDepth;
  const RunScriptArgs* previous = g_run;
  g_run = args;
  const bool ok = RunRequest(args, script);
  g_run = previous;
  --t_runDepth;
  return ok ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) void SetPHP_RunScriptMaxExceptions(unsigned long max) {
  std::lock_guard<std::mutex> guard(g_runLock);
  g_maxExceptions = max;
}
