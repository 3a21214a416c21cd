// The interpreters whose run writes text: the base language plus WRITE and WRITELN.
//
// "WRITE expression" writes the evaluated text, "WRITELN expression" the text and a line feed,
// a lone "WRITELN" (or one with only blanks after it) a line feed. A result longer than one
// character enclosed in double quotes loses them, and every backslash directly before a double
// quote goes. Where the text goes is the derived class's `AddOutput`. A WRITE without an
// argument fails the run with "WRITE needs an expression", also in a part not taken.
#pragma once

#include "exdata/triggers/base_triggers.h"

class WriteTrigger : public BaseTriggers {
 public:
  WriteTrigger();
  ~WriteTrigger() override;

  const Statements& GetStatements() const override;
  // Appends text to the run's output.
  virtual void AddOutput(const LString& text) = 0;

  void Write();
  void WriteLn();

 protected:
  void _Write(bool newline, char stoppedParseAt);
  // The text a WRITE writes for its expression: the expression evaluated.
  virtual LString WrittenText(const LString& expression);
};
