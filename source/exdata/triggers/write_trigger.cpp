#include "exdata/triggers/write_trigger.h"

#include "exdata/triggers/trigger_text.h"
#include "standard/exceptions.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\exdata\\triggers\\write_trigger"

namespace {

const BaseTriggers::Statement kWriteStatements[] = {
    {"Write", 0, 0, static_cast<BaseTriggers::Handler>(&WriteTrigger::Write)},
    {"WriteLn", 0, 0, static_cast<BaseTriggers::Handler>(&WriteTrigger::WriteLn)},
};

}  // namespace

WriteTrigger::WriteTrigger() = default;

WriteTrigger::~WriteTrigger() = default;

const BaseTriggers::Statements& WriteTrigger::GetStatements() const {
  static const Statements table(kWriteStatements, std::size(kWriteStatements), &BaseTriggers::GetStatements());
  return table;
}

void WriteTrigger::Write() { _Write(false, Stream().lastTerminator == '\n' ? '\n' : ' '); }

void WriteTrigger::WriteLn() { _Write(true, Stream().lastTerminator == '\n' ? '\n' : ' '); }

LString WriteTrigger::WrittenText(const LString& expression) { return Eval(expression); }

void WriteTrigger::_Write(bool newline, char stoppedParseAt) {
  if (stoppedParseAt == '\n') {
    if (!newline) throw Xmsg("WRITE needs an expression");
    if (Executing()) AddOutput("\n");
    return;
  }
  const LString text = StripString(Stream().ReadLine());
  if (text.length() == 0) {
    if (!newline) throw Xmsg("WRITE needs an expression");
    if (Executing()) AddOutput("\n");
    return;
  }
  if (!Executing()) return;
  LString result = WrittenText(text);
  if (result.length() > 1 && result[0] == '"' && result[result.length() - 1] == '"')
    result = LString(result, 1, result.length() - 2);
  for (unsigned int at = result.find("\\\""); at != LString::npos; at = result.find("\\\"")) result.remove(at, 1);
  AddOutput(result);
  if (newline) AddOutput("\n");
}
