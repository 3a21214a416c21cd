// The per-thread stack of client contexts, and the server's client-context logs.
//
// Before the network core runs a remote function for a caller it pushes the caller's context on
// the running thread's stack and pops it when the function has returned or failed; code inside
// the call asks the tip who called. Calls may nest on one thread; the innermost context is the
// tip. Each thread has its own stack (no lock); what is still on it when the thread ends goes
// with it. An empty stack is logged and answered with a neutral value.
//
// The update log and the login log are CSV files opened and closed by the server program that
// wants them (it gives the full paths). A new file starts with its header line; each line is one
// context, written with one write call (so lines of different threads never mix). Writing to a
// log that is not open does nothing. Opening, closing and writing are serialised per log.
//
// The remote function "LogLogin" writes a login line for a context given by an authenticated
// caller; the line carries the caller (from the tip of the stack) after its last column, so a
// line written this way can always be told from the server's own lines and traced to its writer.
#pragma once

#include "network/client_context.h"
#include "standard/lstring.h"

void PushRPCClientContext(const ClientContext& context);
void PopRPCClientContext();
// A copy of the tip; an empty context when the stack is empty.
void GetTipRPCClientContext(ClientContext& context);
bool TipRPCClientContextHas(const LString& name);
// The tip's value of that name as text; empty when absent.
LString TipRPCClientContextField(const LString& name);

// Holds a context on the calling thread's stack for its lifetime.
class RPCClientContextScope {
 public:
  explicit RPCClientContextScope(const ClientContext& context) { PushRPCClientContext(context); }
  ~RPCClientContextScope() { PopRPCClientContext(); }
  RPCClientContextScope(const RPCClientContextScope&) = delete;
  RPCClientContextScope& operator=(const RPCClientContextScope&) = delete;
};

// Open a log (opening one that is open is a broken invariant); false, logged, when it will not
// open.
bool OpenClientContextUpdateLog(const LString& path);
bool OpenLoginLog(const LString& path);
void CloseClientContextUpdateLog();
void CloseLoginLog();
void LogClientContextUpdate(const ClientContext& context);
void LogLogin(const ClientContext& context);
// The tail of the login log, at most `limit` characters; the login log must be open. A log that
// cannot be read throws Xmsg "GetLoginLogStr: Error: Could not open file " + name.
void GetLoginLogStr(LString& result, const unsigned int& limit);
