// Named running totals and named report cursors of the older report value evaluator.
//
// `Total` holds a number or a text; `ReportTotals` owns the totals of one run, keyed by name
// ignoring case, and marks those made while its evaluator is inside a table so they can be
// dropped together. `ReportCursorList` owns the report cursors that expressions name, keyed by
// their upper-case names, and has the run's generator make those it does not hold yet.
// Adding to or subtracting from a text total throws `Xmsg`. One run, one thread.
#pragma once

#include <map>
#include <memory>

#include "standard/lstring.h"
#include "standard/widths.h"

class internalReportCursor;
class internalReportCursorGenerator;
class ReportValue;

class Total {
 public:
  explicit Total(const LString& name);
  // Copies all but the table mark, which the copy does not have.
  Total(const Total& other);
  Total& operator=(const Total& other) = default;
  virtual ~Total();

  const LString& Name() const { return name; }
  double Value() const { return value; }
  bool IsString() const { return isstring; }
  bool TableTotal() const { return tableTotal; }
  void TableTotal(bool on) { tableTotal = on; }

  void Set(double number);
  void Set(const LString& newText);
  void Add(double number);
  void Subtract(double number);
  // The text, or the number as Real2Str writes it.
  LString Text() const;

 private:
  LString name;
  LString text;
  double value = 0;
  bool tableTotal = false;
  bool isstring = false;
};

class ReportTotals {
 public:
  explicit ReportTotals(ReportValue* parent);
  ~ReportTotals();
  ReportTotals(const ReportTotals&) = delete;
  ReportTotals& operator=(const ReportTotals&) = delete;

  Total* Find(const LString& name) const;
  // Takes the total; false (the total deleted) when the name is taken.
  bool Insert(std::unique_ptr<Total> total);
  void Remove(const LString& name);
  // Removes every total made inside a table.
  void DropTableTotals();
  size_t Count() const { return totals.size(); }

 private:
  struct NoCaseLess {
    bool operator()(const LString& a, const LString& b) const { return a.icompare(b) < 0; }
  };
  ReportValue* parent;
  std::map<LString, std::unique_ptr<Total>, NoCaseLess> totals;
};

class ReportCursorList {
 public:
  explicit ReportCursorList(internalReportCursorGenerator* generator);
  ~ReportCursorList();
  ReportCursorList(const ReportCursorList&) = delete;
  ReportCursorList& operator=(const ReportCursorList&) = delete;

  // The listed cursor of that name (ignoring case). An unlisted "Class::Cursor" name is made as
  // the database's named cursor; any other unlisted name is made by the generator unless
  // `existingOnly`. Null when there is none. The list keeps ownership.
  internalReportCursor* Find(const LString& name, bool existingOnly);
  // Takes the cursor; one of the same name is replaced (deleted).
  internalReportCursor* Add(std::unique_ptr<internalReportCursor> cursor);
  // Removes and deletes that very cursor; a cursor not in the list is a failed check.
  void Remove(internalReportCursor*& cursor);
  // Removes every cursor of at least that level.
  void RemoveFrom(DWORD level);
  bool IsEmpty() const { return list.empty(); }

 private:
  internalReportCursorGenerator* generator;
  std::map<LString, std::unique_ptr<internalReportCursor>> list;  // by upper-case name
};
