// The one-line text form of a Context, and its parser.
//
//   version 0      "T;" or "F;" (the cache token: F when noCache), then the elements in the
//                  older form
//   version 1      "Context;1;", the cache token, the elements in the older form
//   version >= 2   "Context;<version>;", the cache token, the elements in the string-stream form
//
// Older form of an element: name "=" type name "," value "," then "T;" (key) or "F;". The
// string-stream form: the name (string), the type (unsigned int), the key flag (bool) and the
// value (string), each written by a flat string sink. Text reaches the parser from remote calls
// (the remote procedure "ParseContextString", registered here), so a malformed text raises `Xmsg`
// naming the failed condition and the stage it was found in.
#include "collect/dbbase/context.h"
#include "collect/dbbase/context_tree.h"

#include "collect/avltree.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "network/rpc_table.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/string_stream.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\collect\\context"

namespace {

const unsigned int NOPOS = LString::npos;

void RequireText(bool holds, const char* condition) {
  if (!holds) ThrowXmsg(LString("The context text is not valid (") + condition + ")");
}

// The text before the next separator, which is removed with it.
LString TakeUntil(LString& rest, const char* separator) {
  const unsigned int pos = rest.find(separator, 0);
  RequireText(pos != NOPOS, "pos != NOPOS");
  const LString part = rest.substr(0, pos);
  rest.remove(0, pos + 1);
  return part;
}

// The remote procedure "ParseContextString": one parameter, a context's text form; the result
// is the parsed context's named values (version 3). The parameters come from a client, so a
// wrong count is refused with Xmsg like a malformed text.
void ParseContextStringRPC(Variable& result, const VarArray& params) {
  RequireText(params.Count() == 1, "params.Count() == 1");
  const Context parsed{static_cast<LString>(params[0].Value())};
  Context context;
  context = parsed;
  context >> result;
}

_CreateRPC g_parseContextString("ParseContextString", &ParseContextStringRPC, &typeid(Context),
                                RPCParamTypes<LString>::list, __stdPackage());

}  // namespace

LString Context::AsString() const {
  LString text;
  if (version.Number() != 0) text += "Context;" + DWord2Str(version.Number()) + ";";
  text += noCache ? "F;" : "T;";
  if (data == nullptr) return text;
  if (version.Number() > 1) {
    StringInStream sink;
    for (Iterator it(*this); it.Valid(); it++)
      sink << it().name << static_cast<DWORD>(it().type) << it().key << it().value;
    text += sink.Text();
  } else {
    for (Iterator it(*this); it.Valid(); it++) {
      const RCElementType type = it().type;
      KS_REQUIRE(type > rc_unknown && type <= rc_datetime);
      text += it().name + "=" + RCElementTypeName(type) + "," + it().value + "," + (it().key ? "T;" : "F;");
    }
  }
  return text;
}

Context::Context(const LString& s) : data(std::make_unique<_Context>()), noCache(false), version(3) {
  LString stage = "start";
  auto insert = [this](const LString& name, LONG type, const LString& value, bool key) {
    bool inserted = false;
    try {
      const RCElement element(name, static_cast<RCElementType>(type), value, key);
      element.CheckReadable();
      inserted = Insert(element);
    } catch (const Xmsg&) {
      inserted = false;
    }
    if (!inserted) DebugString("Context::Context: Warning - failed on " + name, kSourcePath, __LINE__);
  };
  try {
    if (s.length() == 0) {
      DebugString("Context::Context(const String& s) - empty string", kSourcePath, __LINE__);
      return;
    }
    stage = ";";
    if (s.find(";", 0) == NOPOS) {
      DebugString("Context::Context(const String& s) - bad format (" + s + ")", kSourcePath, __LINE__);
      return;
    }
    stage = "head";
    LString rest = s;
    const LString head = TakeUntil(rest, ";");
    LString token;
    if (head.icompare("context") != 0) {
      version = VersionId(0);
      token = head;
    } else {
      stage = "head,context";
      const LString versionText = TakeUntil(rest, ";");
      stage = "head,context,atof";
      const double number = AtoF(versionText);
      version = VersionId(number > 0 && number < 4294967296.0 ? static_cast<DWORD>(number) : 0);
      stage = "head,context 2";
      RequireText(::Compare(version, VersionId(0)) != 0, "Compare(version, 0) != 0");
      token = TakeUntil(rest, ";");
    }
    stage = "head,TF";
    RequireText(token.icompare("T") == 0 || token.icompare("F") == 0,
                "token.icompare(\"T\") == 0 || token.icompare(\"F\") == 0");
    noCache = token.icompare("F") == 0;

    if (version.Number() > 1) {
      stage = "later than 2";
      StringOutStream source;
      source = rest;
      while (!source.Eof()) {
        LString name, value;
        DWORD type = 0;
        bool key = false;
        source >> name >> type >> key >> value;
        insert(name, static_cast<LONG>(type), value, key);
      }
    } else {
      stage = "prior to 2";
      while (rest.length() > 0) {
        const LString name = TakeUntil(rest, "=");
        const LString typeName = TakeUntil(rest, ",");
        const LString value = TakeUntil(rest, ",");
        const LString keyText = TakeUntil(rest, ";");
        LONG _type = rc_unknown;
        for (LONG t = rc_boolean; t <= rc_datetime; ++t)
          if (typeName == RCElementTypeName(t)) _type = t;
        RequireText(_type >= rc_boolean && _type <= rc_datetime, "_type >= rc_boolean && _type <= rc_datetime");
        insert(name, _type, value, keyText.length() > 0 && (keyText[0] == 't' || keyText[0] == 'T'));
      }
    }
  } catch (const Xmsg& failure) {
    DebugString("Context::Context(string): Error - (" + stage + ") " + failure.why(), kSourcePath, __LINE__);
    throw;
  } catch (...) {
    DebugString("Context::Context(string): Error - (" + stage + ") unknown", kSourcePath, __LINE__);
    throw;
  }
}
