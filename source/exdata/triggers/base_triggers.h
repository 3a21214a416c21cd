// The trigger script interpreter: the base language every script kind shares.
//
// `BaseTriggers` runs a script statement by statement over its prepared text (no compilation):
// it owns the run's reader, value object (report variables, cursors, script functions) and text
// variables (SET), looks each statement's first word up in its keyword table (a derived
// interpreter's own keywords first, then the base ones), reads untaken blocks in skip mode
// (parsed, not run) and wraps every error with the statement's line and the script's name:
// message + "\nin " + line + "\nin " + trigger name, once per statement level.
//
// Base statements: LOGICALNAME SET ASSIGN SWITCH IF FUNCTION PROCEDURE CALL RETURN FOR WHILE
// CURSOR CLOSECURSOR CLOSE FIRST LAST FIND INC NEXT DEC PREV PREVIOUS PRECOND INCLUDE
// INCLUDEAGAIN ENDOUTPUT, plus "name = expression" (assignment) and "name(args)" (call).
//
// Limits that keep a faulty script from hanging or exhausting the stack (each an `Xmsg` that ends
// the run): a run stops at the first statement, operand or text-variable substitution after
// `MaxRunTime` ms (900000 by default), so one long statement is stopped inside it too; a block
// whose terminator is missing fails at the end of its text; blocks, includes and calls nest at
// most 128 statement levels, script functions 64 calls; text variables substitute at most 32
// levels deep (a SET that refers to itself fails there) and into at most 1048576 characters of
// expanded text (SETs that each name the next several times grow exponentially).
//
// An interpreter object serves one run (the run binds its generator for good); one thread.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "collect/containers/string_list.h"
#include "report/report_value.h"
#include "standard/evaluation.h"
#include "standard/lstring.h"
#include "standard/widths.h"

class TriggerParseStream;
class internalReportCursor;
class internalReportCursorGenerator;
class RestrictionKey;

class BaseTriggers : public Evaluation, public SoftFunctionParser {
 public:
  using Handler = void (BaseTriggers::*)();

  // One keyword of a statement table; the two block flags mark block statements.
  struct Statement {
    const char* keyword;
    BYTE blockFlag;
    DWORD blockFlag32;
    Handler handler;
  };

  // A keyword table: its own entries, then its children's (a keyword found first hides later
  // ones). Keywords ignore case.
  class Statements {
   public:
    Statements(const Statement* entries, size_t count, const Statements* child = nullptr);
    const Statement* Find(const LString& keyword) const;

   private:
    void Fill(const Statements& table);
    std::unordered_map<std::string, const Statement*> dict_;
  };

  static constexpr DWORD kMaxRunTicks = 900000;
  static constexpr int kMaxStatementDepth = 128;
  static constexpr int kMaxCallDepth = 64;
  static constexpr int kMaxSubstitutionDepth = 32;
  static constexpr size_t kMaxExpandedLength = 1048576;

  BaseTriggers();
  ~BaseTriggers() override;
  BaseTriggers(const BaseTriggers&) = delete;
  BaseTriggers& operator=(const BaseTriggers&) = delete;

  // Runs the script `name` from the resources (type 1012, then 1025), the file `name` or, with
  // fromDatabase, the database's stored script. module and language are not used.
  void Load(const LString& name, internalReportCursorGenerator* generator, bool fromResource, bool fromDatabase,
            const void* module = nullptr, WORD language = 0);
  // Opens a script for reading without running it; `Drop` closes it.
  void Get(const LString& name, bool fromResource, const void* module = nullptr, WORD language = 0);
  void Drop();
  // The next word of the reader.
  LString LogicalName();

  // Binds the generator for good, makes the run's objects and clears the flags.
  void PreLoad(internalReportCursorGenerator* generator);
  virtual void PreLoad();
  virtual void PostLoad();
  // Runs every statement of the reader (taken over).
  void Process(std::unique_ptr<TriggerParseStream> reader);

  virtual const Statements& GetStatements() const;
  LString ParseSoftFunction(const LString& body, bool isProcedure) override;

  // The value of an expression: text variables substituted, then evaluated.
  LString Eval(const LString& text);
  LString ExpandExpressions(const LString& text, bool trace);
  LString Detirmine(const LString& operand) const override;

  void DebugOut(std::ostream* stream) { tout = stream; }
  std::ostream* DebugOut() const { return tout; }
  TriggerParseStream& Stream() const;
  ReportValue3& Value() const;
  internalReportCursorGenerator& Generator() const;
  // The run-time limit in milliseconds.
  void MaxRunTime(DWORD ms) { maxRunTicks = ms; }

  // The prepared text of a script from the resources or a file; empty when a resource is empty.
  static LString LoadBuffer(const LString& name, bool fromResource);
  // The prepared text of the database's stored script of that name; empty when there is none.
  static LString LoadBufferFromDB(const LString& name, const internalReportCursorGenerator& generator);

  // Base statements.
  void _LogicalName();
  void Set();
  void Assign();
  bool AssignOrCall();
  void Call();
  void If();
  void Switch();
  void While();
  void For();
  void TigPrecond();
  void Function();
  void Procedure();
  void _Func(bool isProcedure);
  void Return();
  void Cursor();
  void CloseCursor();
  void First();
  void Last();
  void Find();
  void Inc();
  void Dec();
  void Include();
  void IncludeAgain();
  void _Include(bool once);
  void EndOutput();


 protected:
  // The skip test: statements take effect only while it holds.
  bool Executing() const { return !skipping && !outputEnded && !softFuncHasReturned; }
  void MainStatement();
  bool ParseMainStatement(const LString& word);
  // Runs (execute) or reads the statements up to one of `terminators` (ended by null) and
  // returns the terminator word met.
  LString ExtractStatements(bool execute, const char* const* terminators);
  void CheckRunTime() const;
  void _ParseBlock(const LString& text);
  // Reads a "(condition)" word; `Xmsg` with the statement's texts when missing or unbracketed.
  LString ReadCondition(const char* missing, const char* unbracketed);
  bool Truth(const LString& condition);
  void ParseRestrictionKey(RestrictionKey& key);
  void ParseRestriction(internalReportCursor& cursor, const class baseKey& templateKey);
  void RequireStream() const;

  mutable DWORD startTicks = 0xFFFFFFFF;
  DWORD maxRunTicks = kMaxRunTicks;
  bool skipping = false;
  bool outputEnded = false;
  bool inProcedure = false;
  bool softFuncHasReturned = false;
  LString softFuncReturnValue;
  std::ostream* tout = nullptr;
  LString triggerName;
  std::unique_ptr<TriggerParseStream> stream;
  std::unique_ptr<ReportValue3> value;
  internalReportCursorGenerator* generator = nullptr;
  StringList includedNames;
  std::unique_ptr<std::unordered_map<std::string, LString>> values;  // text variables by lower-case name
  int statementDepth = 0;
  int callDepth = 0;

 private:
  LString Expand(const LString& text, int depth);
  LString MoveCursor(const char* statement);
};
