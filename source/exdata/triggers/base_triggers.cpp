#include "exdata/triggers/base_triggers.h"

#include <cctype>
#include <cstring>
#include <ostream>

#include "exdata/triggers/trigger_text.h"
#include "report/report_cursor.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/file_base.h"
#include "standard/file_operations.h"
#include "standard/nesting_guard.h"
#include "standard/number_tools.h"
#include "standard/resources.h"
#include "standard/string_tools.h"
#include "system/ticks.h"

#define kSourcePath "source\\exdata\\triggers\\base_triggers"

namespace {

std::string LowerKey(const LString& text) {
  std::string key(text.c_str(), text.length());
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

const BaseTriggers::Statement kBaseStatements[] = {
    {"LogicalName", 0, 0, &BaseTriggers::_LogicalName},
    {"Set", 0, 0, &BaseTriggers::Set},
    {"Assign", 0, 0, &BaseTriggers::Assign},
    {"Switch", 1, 1, &BaseTriggers::Switch},
    {"If", 1, 1, &BaseTriggers::If},
    {"Function", 1, 1, &BaseTriggers::Function},
    {"Procedure", 1, 1, &BaseTriggers::Procedure},
    {"Call", 0, 0, &BaseTriggers::Call},
    {"Return", 0, 0, &BaseTriggers::Return},
    {"For", 1, 1, &BaseTriggers::For},
    {"While", 1, 1, &BaseTriggers::While},
    {"Cursor", 0, 0, &BaseTriggers::Cursor},
    {"CloseCursor", 0, 0, &BaseTriggers::CloseCursor},
    {"Close", 0, 0, &BaseTriggers::CloseCursor},
    {"First", 0, 0, &BaseTriggers::First},
    {"Last", 0, 0, &BaseTriggers::Last},
    {"Find", 0, 0, &BaseTriggers::Find},
    {"Inc", 0, 0, &BaseTriggers::Inc},
    {"Next", 0, 0, &BaseTriggers::Inc},
    {"Dec", 0, 0, &BaseTriggers::Dec},
    {"Prev", 0, 0, &BaseTriggers::Dec},
    {"Previous", 0, 0, &BaseTriggers::Dec},
    {"precond", 0, 0, &BaseTriggers::TigPrecond},
    {"Include", 0, 0, &BaseTriggers::Include},
    {"IncludeAgain", 0, 0, &BaseTriggers::IncludeAgain},
    {"EndOutput", 0, 0, &BaseTriggers::EndOutput},
};

bool IsNumericLooking(const LString& text) {
  if (text.length() == 0) return false;
  for (unsigned int i = 0; i < text.length(); ++i)
    if (std::strchr("0123456789.-+()$", text[i]) == nullptr) return false;
  return true;
}

}  // namespace

// ---- Statement tables ---------------------------------------------------------------------

BaseTriggers::Statements::Statements(const Statement* entries, size_t count, const Statements* child) {
  for (size_t i = 0; i < count; ++i) dict_.emplace(LowerKey(entries[i].keyword), &entries[i]);
  if (child != nullptr) Fill(*child);
}

void BaseTriggers::Statements::Fill(const Statements& table) {
  for (const auto& [key, entry] : table.dict_) dict_.emplace(key, entry);
}

const BaseTriggers::Statement* BaseTriggers::Statements::Find(const LString& keyword) const {
  auto found = dict_.find(LowerKey(keyword));
  return found == dict_.end() ? nullptr : found->second;
}

const BaseTriggers::Statements& BaseTriggers::GetStatements() const {
  static const Statements table(kBaseStatements, std::size(kBaseStatements));
  return table;
}

// ---- Life cycle ---------------------------------------------------------------------------

BaseTriggers::BaseTriggers() = default;

BaseTriggers::~BaseTriggers() = default;

TriggerParseStream& BaseTriggers::Stream() const {
  RequireStream();
  return *stream;
}

void BaseTriggers::RequireStream() const {
  if (!stream) throw Xmsg("Trigger script has no text to read (stream != NULL)");
}

ReportValue3& BaseTriggers::Value() const {
  KS_REQUIRE(value != NULL);
  return *value;
}

internalReportCursorGenerator& BaseTriggers::Generator() const {
  KS_REQUIRE(generator != NULL);
  return *generator;
}

void BaseTriggers::PreLoad(internalReportCursorGenerator* gen) {
  KS_REQUIRE(generator == NULL);
  KS_REQUIRE(gen != NULL);
  generator = gen;
  PreLoad();
  skipping = outputEnded = inProcedure = softFuncHasReturned = false;
  softFuncReturnValue = LString();
}

void BaseTriggers::PreLoad() {
  KS_REQUIRE(values == NULL);
  values = std::make_unique<std::unordered_map<std::string, LString>>();
  KS_REQUIRE(value == NULL);
  value = std::make_unique<ReportValue3>(*this, *this, generator);
  includedNames.Clear();
}

void BaseTriggers::PostLoad() {
  value.reset();
  stream.reset();
  values.reset();
  triggerName = LString();
  includedNames.Clear();
}

void BaseTriggers::Load(const LString& name, internalReportCursorGenerator* gen, bool fromResource, bool fromDatabase,
                        const void*, WORD) {
  PreLoad(gen);
  try {
    triggerName = name;
    const LString text = fromDatabase ? LoadBufferFromDB(name, *gen) : LoadBuffer(name, fromResource);
    if (text.length() > 0) Process(std::make_unique<TriggerParseStream>(text, tout));
    PostLoad();
  } catch (...) {
    PostLoad();
    throw;
  }
}

void BaseTriggers::Get(const LString& name, bool fromResource, const void*, WORD) {
  KS_REQUIRE(stream == NULL);
  stream = std::make_unique<TriggerParseStream>(LoadBuffer(name, fromResource), tout);
}

void BaseTriggers::Drop() { stream.reset(); }

LString BaseTriggers::LogicalName() { return Stream().ReadWord(); }

void BaseTriggers::_LogicalName() { Stream().ReadWord(); }

void BaseTriggers::Process(std::unique_ptr<TriggerParseStream> reader) {
  KS_REQUIRE(stream == NULL);
  KS_REQUIRE(reader != NULL);
  stream = std::move(reader);
  while (!stream->Eof()) MainStatement();
}

// ---- The statement loop -------------------------------------------------------------------

void BaseTriggers::CheckRunTime() const {
  const DWORD now = SystemMillisecs();
  if (startTicks == 0xFFFFFFFF) startTicks = now;
  if (TimeDiff(startTicks, now) > maxRunTicks) {
    const LString message = "BaseTriggers::CheckRunTime: Error: Max Run Time has been exceeded: MaxTicks=" +
                            LString(std::to_string(maxRunTicks).c_str());
    DebugString(message, kSourcePath, __LINE__);
    throw Xmsg(message);
  }
}

void BaseTriggers::MainStatement() {
  CheckRunTime();
  RequireStream();
  NestingGuard guard(statementDepth, kMaxStatementDepth,
                          "Statements nested too deeply: more than 128 levels of blocks, includes and calls");
  TriggerParseStream* reader = stream.get();
  // The statement starts at its first word, so that an error names the statement's own line.
  while (!reader->Eof() && TriggerParseStream::IsBlank(reader->PeekChar())) reader->GetChar();
  const unsigned int start = reader->Tell();
  try {
    const LString word = reader->ReadWord();
    if (word.length() == 0 && reader->Eof()) return;
    if (!ParseMainStatement(word)) {
      reader->Seek(start);
      if (!AssignOrCall()) throw Xmsg("Unexpected token " + word);
    }
  } catch (const Xmsg& error) {
    LString line;
    try {
      reader->Seek(start);
      line = reader->ReadLine();
    } catch (...) {
    }
    throw Xmsg(error.why() + "\nin " + line + "\nin " + triggerName);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    LString line;
    try {
      reader->Seek(start);
      line = reader->ReadLine();
    } catch (...) {
    }
    throw Xmsg("Unknown error \nin " + line + "\nin " + triggerName);
  }
}

bool BaseTriggers::ParseMainStatement(const LString& word) {
  const Statement* entry = GetStatements().Find(word);
  if (entry == nullptr) return false;
  (this->*(entry->handler))();
  return true;
}

LString BaseTriggers::ExtractStatements(bool execute, const char* const* terminators) {
  KS_REQUIRE(terminators != NULL);
  const bool noted = skipping;
  while (true) {
    const LString word = Stream().PeekWord();
    for (const char* const* t = terminators; *t != nullptr; ++t) {
      if (word.icompare(*t) == 0) {
        Stream().ReadWord();
        return word;
      }
    }
    bool atEnd = Stream().Eof();
    if (!atEnd && word.length() == 0) {
      // An empty peek: only blanks are left, or the next word does not read (then the
      // statement below reports why).
      const unsigned int here = Stream().Tell();
      atEnd = Stream().SkipBlanks() == 0;
      Stream().Seek(here);
    }
    if (atEnd) {
      LString expected;
      for (const char* const* t = terminators; *t != nullptr; ++t) expected += LString(expected.length() ? " or " : "") + Upcase(*t);
      throw Xmsg("Missing " + expected + ": the script ended inside a block");
    }
    skipping = noted || !execute;
    try {
      MainStatement();
    } catch (...) {
      skipping = noted;
      throw;
    }
    skipping = noted;
  }
}

// ---- Variables and expressions ------------------------------------------------------------

void BaseTriggers::Set() {
  TriggerParseStream& reader = Stream();
  const LString name = StripString(reader.ReadToken("=", false));
  const LString text = StripString(reader.ReadLine());
  if (text.length() == 0) throw Xmsg("SET " + name + " has no text (val.length() > 0)");
  KS_REQUIRE(values != NULL);
  if (!Executing()) return;
  (*values)[LowerKey(name)] = text;
}

void BaseTriggers::Assign() {
  TriggerParseStream& reader = Stream();
  const LString name = StripString(reader.ReadToken("=", false));
  const LString expression = StripString(reader.ReadLine());
  if (!Executing()) return;
  if (expression.length() == 0) {
    Value().Remove(name);
    return;
  }
  const LString result = Eval(expression);
  if (IsNumericLooking(result))
    Value().AddValue(name, static_cast<double>(AtoF(result)));
  else
    Value().AddValue(name, result);
}

bool BaseTriggers::AssignOrCall() {
  char last = 0;
  const LString token = StripString(Stream().PeekToken("=(", false, &last));
  if (token.length() == 0) return false;
  if (last == '=') {
    Assign();
    return true;
  }
  if (last == '(') {
    Call();
    return true;
  }
  return false;
}

void BaseTriggers::Call() {
  const LString expression = Stream().ReadLine();
  if (Executing()) Eval(expression);
}

LString BaseTriggers::Eval(const LString& text) { return EvalExpression(ExpandExpressions(text, true)); }

LString BaseTriggers::ExpandExpressions(const LString& text, bool trace) {
  const LString result = Expand(text, 0);
  if (trace && tout != nullptr && result.icompare(text) != 0)
    *tout << "\n" << text.c_str() << "->" << result.c_str() << "\n";
  return result;
}

LString BaseTriggers::Expand(const LString& text, int depth) {
  if (depth > kMaxSubstitutionDepth)
    throw Xmsg("Text variables nested too deeply (a SET that refers to itself?) in " + text);
  // Blanks outside double quotes go first.
  std::string packed;
  bool quoted = false;
  for (unsigned int i = 0; i < text.length(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')) continue;
    packed += c;
  }
  if (values == nullptr || values->empty()) return LString(packed.data(), 0, static_cast<unsigned int>(packed.size()));
  std::string out;
  quoted = false;
  size_t i = 0;
  const size_t n = packed.size();
  while (i < n) {
    const char c = packed[i];
    if (!quoted && std::isalpha(static_cast<unsigned char>(c))) {
      size_t end = i + 1;
      while (end < n && (std::isalnum(static_cast<unsigned char>(packed[end])) || packed[end] == '.' || packed[end] == '_'))
        ++end;
      const std::string name = packed.substr(i, end - i);
      std::string key = name;
      for (char& k : key) k = static_cast<char>(std::tolower(static_cast<unsigned char>(k)));
      auto found = values->find(key);
      if (found != values->end()) {
        CheckRunTime();
        const LString expanded = Expand(found->second, depth + 1);
        if (out.size() + expanded.length() > kMaxExpandedLength)
          throw Xmsg("Text variables expand to more than " + LString(std::to_string(kMaxExpandedLength).c_str()) +
                     " characters in " + text);
        out.append(expanded.c_str(), expanded.length());
      } else {
        out += name;
      }
      i = end;
      continue;
    }
    if (c == '"' && (i == 0 || packed[i - 1] != '\\')) quoted = !quoted;
    out += c;
    ++i;
  }
  return LString(out.data(), 0, static_cast<unsigned int>(out.size()));
}

LString BaseTriggers::Detirmine(const LString& operand) const {
  if (!Executing()) return operand;
  if (operand.length() == 0) return LString();
  // One statement can evaluate very many operands: the run-time limit holds inside it too.
  CheckRunTime();
  LString result;
  if (operand[0] == '"') {
    if (operand.length() < 2 || operand[operand.length() - 1] != '"') throw Xmsg("Unterminated constant string");
    result = LString(operand, 1, operand.length() - 2);
  } else {
    result = Value().Value(operand);
  }
  if (tout != nullptr) *tout << operand.c_str() << "-->" << result.c_str() << "\n";
  return result;
}

bool BaseTriggers::Truth(const LString& condition) { return AtoF(Eval(condition)) != 0; }

LString BaseTriggers::ReadCondition(const char* missing, const char* unbracketed) {
  const LString word = Stream().ReadWord();
  if (word.length() == 0) throw Xmsg(missing);
  if (word.length() < 2 || word[0] != '(' || word[word.length() - 1] != ')') throw Xmsg(unbracketed);
  return LString(word, 1, word.length() - 2);
}

// ---- Sources and includes -----------------------------------------------------------------

LString BaseTriggers::LoadBuffer(const LString& name, bool fromResource) {
  if (fromResource) {
    ResHandle handle = Resources::Instance().Handle(ResId(name), ResId(1012));
    if (!handle.Ok()) handle = Resources::Instance().Handle(ResId(name), ResId(1025));
    if (!handle.Ok()) throw Xmsg("Could not find trigger resource " + name);
    if (handle.Size() == 0) return LString();
    return PrepareTriggerText(static_cast<const char*>(handle.Handle()), handle.Size());
  }
  if (!Exists(name)) throw Xmsg("Could not find trigger file\n" + name);
  PhysicalFile file;
  if (!file.OpenReadOnly(name, fm_Binary, false, kSourcePath, __LINE__)) throw Xmsg("Could not open trigger file\n" + name);
  const DWORD size = file.Length();
  if (size == 0xFFFFFFFF) throw Xmsg("Failed read on trigger file\n" + name);
  std::string bytes(size, '\0');
  const DWORD got = size == 0 ? 0 : file.Read(bytes.data(), size);
  file.Close();
  if (got != size) throw Xmsg("Failed read on trigger file\n" + name);
  return PrepareTriggerText(bytes.data(), size);
}

LString BaseTriggers::LoadBufferFromDB(const LString& name, const internalReportCursorGenerator& gen) {
  std::vector<LString> items;
  try {
    items = gen.TriggerCacheItems(name);
  } catch (const Xmsg& error) {
    DebugString("BaseTriggers::LoadBufferFromDB: Warning Exception " + error.why(), kSourcePath, __LINE__);
    throw;
  }
  if (items.empty()) return LString();
  if (items.size() > 1)
    DebugString("BaseTriggers::LoadBufferFromDB: Warning - There were " + LString(std::to_string(items.size()).c_str()) +
                    " Trigger for " + name,
                kSourcePath, __LINE__);
  return PrepareTriggerText(items.front().c_str(), items.front().length());
}

void BaseTriggers::Include() { _Include(true); }

void BaseTriggers::IncludeAgain() { _Include(false); }

void BaseTriggers::_Include(bool once) {
  LString name = StripString(Stream().ReadLine());
  if (!Executing()) return;
  if (Value().HasVariable(name)) name = Value().Value(name);
  const LString lower = Locase(name);
  if (once) {
    for (unsigned int i = 0; i < includedNames.Count(); ++i)
      if (includedNames[i] == lower) return;
  }
  includedNames.Append(lower);
  bool isResource = true;
  LString location = name;
  if (ReportCacheAccess* cache = Generator().GetReportCache()) cache->GetTriggerIncludeLocation(isResource, location, name);
  const LString text = LoadBuffer(location, isResource);
  try {
    _ParseBlock(text);
  } catch (const Xmsg& error) {
    throw Xmsg("Error in include : " + name + "\n" + error.why());
  }
}

void BaseTriggers::_ParseBlock(const LString& text) {
  RequireStream();
  std::unique_ptr<TriggerParseStream> outer = std::move(stream);
  try {
    Process(std::make_unique<TriggerParseStream>(text, tout));
  } catch (...) {
    stream = std::move(outer);
    throw;
  }
  stream = std::move(outer);
}

void BaseTriggers::EndOutput() {
  if (Executing()) outputEnded = true;
}
