#include "exdata/triggers/triggers.h"

#include <cstdlib>
#include <ostream>

#include "exdata/triggers/trigger_text.h"
#include "pubdata/reports/trigger_blocks.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\exdata\\triggers\\triggers"

namespace {

const BaseTriggers::Statement kTriggersStatements[] = {
    {"AbleToCache", 0, 0, static_cast<BaseTriggers::Handler>(&Triggers::_AbleToCache)},
    {"Resources", 0, 0, static_cast<BaseTriggers::Handler>(&Triggers::Resource)},
    {"Play", 0, 0, static_cast<BaseTriggers::Handler>(&Triggers::Play)},
    {"AddContext", 0, 0, static_cast<BaseTriggers::Handler>(&Triggers::AddContext)},
    {"CloseContext", 0, 0, static_cast<BaseTriggers::Handler>(&Triggers::CloseContext)},
};

LONG ParamIndexOf(const StringList& params, const LString& name) {
  for (unsigned int i = 0; i < params.Count(); ++i)
    if (params[i].icompare(name) == 0) return static_cast<LONG>(i);
  return -1;
}

bool IsQuotedLiteral(const LString& text) {
  return text.length() > 1 && text[0] == '"' && text[text.length() - 1] == '"';
}

}  // namespace

Triggers::Triggers() = default;

Triggers::~Triggers() = default;

const BaseTriggers::Statements& Triggers::GetStatements() const {
  static const Statements table(kTriggersStatements, std::size(kTriggersStatements), &BaseTriggers::GetStatements());
  return table;
}

void Triggers::PreLoad() {
  BaseTriggers::PreLoad();
  resources = std::make_unique<std::map<LString, std::unique_ptr<TrigResList>, NameLess>>();
}

void Triggers::PostLoad() {
  resources.reset();
  BaseTriggers::PostLoad();
}

void Triggers::Load(const LString& name, internalReportCursorGenerator* gen, TriggerBlockList& blocks, bool fromResource,
                    bool fromDatabase, const void* module, WORD language) {
  blocks = TriggerBlockList();
  output = std::make_unique<TriggerBlockList>();
  try {
    BaseTriggers::Load(name, gen, fromResource, fromDatabase, module, language);
  } catch (...) {
    output.reset();
    throw;
  }
  blocks = *output;
  output.reset();
}

void Triggers::Load(std::ostream& debug, const LString& name, internalReportCursorGenerator* gen, TriggerBlockList& blocks,
                    bool fromResource, bool fromDatabase, const void* module, WORD language) {
  std::ostream* saved = DebugOut();
  DebugOut(&debug);
  try {
    Load(name, gen, blocks, fromResource, fromDatabase, module, language);
  } catch (...) {
    DebugOut(saved);
    throw;
  }
  DebugOut(saved);
}

void Triggers::GetData(LString& logicalName, bool& ableToCache, const LString& name, bool fromResource, const void* module,
                       WORD language) {
  logicalName = LString();
  ableToCache = false;
  Get(name, fromResource, module, language);
  try {
    while (true) {
      const LString word = Stream().ReadWord();
      if (word.length() == 0 || Stream().Eof()) break;
      if (word.icompare("logicalname") == 0)
        logicalName = Stream().ReadWord();
      else if (word.icompare("abletocache") == 0)
        ableToCache = AbleToCache();
      else
        break;
    }
  } catch (...) {
    Drop();
    throw;
  }
  Drop();
}

bool Triggers::AbleToCache() {
  const LString word = Locase(Stream().ReadWord());
  return word == "yes" || word == "y" || word == "true" || word == "t";
}

void Triggers::_AbleToCache() { AbleToCache(); }

Context& Triggers::OutputContext() {
  if (!output) output = std::make_unique<TriggerBlockList>();
  return output->EditContext();
}

// ---- RESOURCES and PLAY -------------------------------------------------------------------

void Triggers::Resource() {
  TriggerParseStream& reader = Stream();
  while (reader.PeekWord().icompare("end") != 0) {
    char ended = 0;
    const LString typeName = StripString(reader.ReadToken(":(", false, &ended));
    StringList params;
    if (ended == '(') {
      char paramEnd = 0;
      do {
        const LString param = StripString(reader.ReadToken(",)", false, &paramEnd));
        if (param.length() == 0) throw Xmsg("Invalid parameters in RESOURCE statement");
        params.Append(param);
      } while (paramEnd != ')');
      const LString rest = reader.ReadToken(":", false);
      if (rest.length() > 0) throw Xmsg(rest + " follows parameters in resource statement !");
    }
    auto found = resources->find(typeName);
    if (found == resources->end())
      found = resources->emplace(typeName, std::make_unique<TrigResList>(typeName, params)).first;
    TrigResList& list = *found->second;
    while (reader.PeekWord().icompare("end") != 0) {
      char keyEnd = 0;
      const LString key = StripString(reader.ReadToken("=:", false, &keyEnd));
      if (keyEnd == '=') {
        ReadEntry(list, key, 0);
      } else if (keyEnd == ':') {
        DWORD order = 0;
        while (reader.PeekWord().icompare("end") != 0) {
          if (reader.Eof()) throw Xmsg("Missing END of the resource block " + key);
          ReadEntry(list, key, order++);
        }
        reader.ReadWord();
      } else {
        throw Xmsg("Unexpected statement");
      }
    }
    reader.ReadWord();
    if (tout != nullptr) *tout << list.Name().c_str();
  }
  reader.ReadWord();
}

void Triggers::ReadEntry(TrigResList& list, const LString& key, DWORD order) {
  TriggerParseStream& reader = Stream();
  char ended = 0;
  const LString value = reader.ReadToken("(", true, &ended);
  if (value.length() == 0 && reader.Eof()) throw Xmsg("Unexpected end");
  LONG valueIndex = -1;
  if (value.length() > 2 && value[0] == '(' && value[value.length() - 1] == ')') {
    const LString inner(value, 1, value.length() - 2);
    valueIndex = ParamIndexOf(list.Params(), inner);
    if (valueIndex < 0) throw Xmsg("Unknown value substitution " + inner);
  }
  TrigRes line(list.Name(), key, value, order, valueIndex);
  if (ended == '(') {
    char argEnd = 0;
    do {
      const LString arg = StripString(reader.ReadToken(",)", false, &argEnd));
      if (arg.length() == 0) continue;
      if (IsQuotedLiteral(arg)) {
        line.AddParam(TrigRes::kLiteral, arg);
      } else {
        const LONG index = ParamIndexOf(list.Params(), arg);
        if (index < 0) throw Xmsg("Unknown parameter " + arg);
        line.AddParam(static_cast<DWORD>(index), list.Params()[static_cast<unsigned int>(index)]);
      }
    } while (argEnd != ')');
  }
  list.Lines().push_back(line);
}

void Triggers::Play() {
  TriggerParseStream& reader = Stream();
  char ended = 0;
  const LString name = reader.ReadToken("(", true, &ended);
  if (name.length() == 0) throw Xmsg("Empty play statements are not allowed");
  if (name[0] == '<') throw Xmsg("Play statements loaded from file are not allowed");
  if (name[0] == '{') throw Xmsg("Play statements loaded from data are not allowed");
  auto found = resources->find(name);
  if (found == resources->end()) throw Xmsg(name + " resource is not in the script");
  TrigResList& list = *found->second;
  StringList arguments;
  if (ended == '(') {
    const StringList texts = reader.ReadParams();
    for (unsigned int i = 0; i < texts.Count(); ++i) arguments.Append(Executing() ? Eval(texts[i]) : texts[i]);
  }
  StringList withNames;
  if (reader.PeekWord().icompare("with") == 0) {
    reader.ReadWord();
    char nameEnd = 0;
    do {
      const LString contextName = Locase(reader.ReadToken(",", true, &nameEnd));
      if (contextName.length() == 0) break;
      withNames.Append(contextName);
    } while (nameEnd == ',');
  }
  if (!Executing()) return;
  TriggerResourceList block(list.Name());
  for (unsigned int i = 0; i < withNames.Count(); ++i) {
    ContextStackItem* context = FindContext(withNames[i]);
    if (context == nullptr) throw Xmsg("Failed to locate context " + withNames[i]);
    block.EditContext() += *context;
  }
  if (arguments.Count() != list.ParamCount())
    throw Xmsg("Resource " + list.Name() + " requires " + LString(std::to_string(list.ParamCount()).c_str()) +
               " parameters");
  for (TrigRes& line : list.Lines()) {
    line.Bind(arguments);
    block.Add(line.ToTriggerResource());
  }
  if (!output) output = std::make_unique<TriggerBlockList>();
  output->Add(block);
}

// ---- Contexts -----------------------------------------------------------------------------

ContextStackItem* Triggers::FindContext(const LString& name) {
  auto found = contextStack.find(name);
  return found == contextStack.end() ? nullptr : found->second.get();
}

void Triggers::AddTypedValue(Context& context, const LString& key, const LString& text, const LString& type, bool keyFlag) {
  if (type.length() == 0 || type == "string") {
    context.Add(key, text, keyFlag);
  } else if (type == "bool") {
    bool v = false;
    if (Str2Bool(text, v)) context.Add(key, v, keyFlag);
  } else if (type == "largeint") {
    std::int32_t v = 0;
    if (Str2Int(text, v)) context.Add(key, static_cast<LONG>(v), keyFlag);
  } else if (type == "smallint") {
    std::int32_t v = 0;
    if (Str2Int(text, v)) context.Add(key, static_cast<short>(v), keyFlag);
  } else if (type == "dword") {
    std::uint32_t v = 0;
    if (Str2Word(text, v)) context.Add(key, static_cast<DWORD>(v), keyFlag);
  } else if (type == "float") {
    context.Add(key, static_cast<double>(AtoF(text)), keyFlag);
  } else if (type == "oid") {
    context.Add(key, OId(static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10))), keyFlag);
  } else if (type == "datetime" || type == "word") {
    DebugString("Unhandled type in AddContext - " + type + " in " + key, kSourcePath, __LINE__);
  } else {
    throw Xmsg("Bad type in AddContext - " + type + " in " + key);
  }
}

void Triggers::AddContext() {
  TriggerParseStream& reader = Stream();
  ContextStackItem* named = nullptr;
  char ended = 0;
  LString first = reader.PeekToken("=", true, &ended);
  bool fromForm = false;
  if (ended != '=') {
    if (TriggerParseStream::IsBlank(ended) && first.icompare("from") == 0) {
      fromForm = true;
    } else {
      const LString name = reader.ReadToken("=", true, &ended);
      if (name.length() == 0) throw Xmsg("Bad name in AddContext - zero length");
      named = FindContext(name);
      if (named == nullptr) named = contextStack.emplace(name, std::make_unique<ContextStackItem>(name)).first->second.get();
      if (ended == '\n' || ended == 0) return;
      const LString next = reader.PeekToken("=", true, &ended);
      if (ended != '=') {
        if (next.icompare("from") != 0) throw Xmsg("Bad syntax in ADDCONTEXT at " + next + " - was expecting FROM");
        fromForm = true;
      }
    }
  }
  if (fromForm) {
    reader.ReadWord();
    const LString source = reader.ReadWord();
    if (!Executing()) return;
    Context merged;
    if (ContextStackItem* stacked = FindContext(source)) {
      if (stacked == named) throw Xmsg("ADDCONTEXT: the context " + source + " cannot be merged into itself");
      merged = *stacked;
    } else {
      try {
        merged = Context(Eval(source));
      } catch (const Xmsg& error) {
        if (error.why().length() > 0) throw Xmsg("Error reading context from " + source + ": " + error.why());
        throw Xmsg("Error reading context from " + source);
      }
    }
    if (named != nullptr)
      *named += merged;
    else
      OutputContext() += merged;
    return;
  }
  char last = 0;
  do {
    const LString key = StripString(reader.ReadToken("=", false));
    if (key.length() == 0) throw Xmsg("Bad name in AddContext - zero length");
    char valueEnd = 0;
    const LString text = reader.ReadToken(":,", true, &valueEnd);
    last = valueEnd;
    LString type;
    LString keyFlag;
    if (valueEnd == ':') {
      char typeEnd = 0;
      type = reader.ReadToken(":,", true, &typeEnd);
      last = typeEnd;
      if (typeEnd == ':') {
        keyFlag = reader.ReadToken(",", true, &last);
      }
    }
    if (type == "true" || type == "false") {
      keyFlag = type;
      type = LString();
    }
    type = Locase(type);
    keyFlag = Locase(keyFlag);
    if (keyFlag.length() > 0 && keyFlag != "true" && keyFlag != "false")
      throw Xmsg("Bad key in AddContext - key must be true or false " + keyFlag + " in " + key);
    if (Executing()) {
      const LString valueText = text.icompare("true") == 0 ? LString("true") : Eval(text);
      if (named == nullptr) {
        if (!output) output = std::make_unique<TriggerBlockList>();
        output->AddContext(key, valueText, keyFlag == "true");
      } else {
        AddTypedValue(*named, key, valueText, type, keyFlag == "true");
      }
    }
  } while (last == ' ' || last == '\t' || last == ',');
}

void Triggers::CloseContext() {
  const LString name = Stream().ReadWord();
  if (!Executing()) return;
  auto found = contextStack.find(name);
  if (found == contextStack.end()) throw Xmsg("CLOSECONTEXT: Failed to locate " + name);
  contextStack.erase(found);
}
