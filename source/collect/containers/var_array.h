// VarArray: a named-value list built and read through Variables.
//
// The parameter sets of remote calls, script calls and merged settings: a `TwoTupleList` whose
// names are given as Variables (their text), with appending by tag or by position number
// (add-or-assign: a present name, ignoring case, takes the new name and value in its place),
// a recursive merge, and registered cursors that walk the pairs in list order. A cursor stands
// on a pair position; when the array makes its shared storage private, the cursor goes on
// reading and writing the array's own copy of the same pair; when the array is cleared or
// assigned, its cursors become invalid.
//
// Storage sharing is thread-safe as for TwoTupleList; one array and its cursors belong to one
// thread at a time. Conversion failures in `Merge` throw `Xmsg`.
#pragma once

#include "collect/containers/cursor_registry.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/variable.h"

class VarArray : public iCursorOwner, public TwoTupleList {
 public:
  class Cursor;

  VarArray() = default;
  VarArray(const TwoTupleList& list);
  VarArray(const VarArray& other);
  VarArray& operator=(const TwoTupleList& list);
  VarArray& operator=(const VarArray& other);
  ~VarArray() override;

  bool Exists(const Variable& tag) const;
  // A copy of the value named by the tag's text; the null value when there is none.
  Variable operator[](const Variable& tag) const;
  using TwoTupleList::operator[];

  void Append(const Variable& tag, const Variable& value);
  void Append(const Variable& tag, const VarArray& value);
  // Named by the decimal text of `Count()` before the call.
  void Append(const Variable& value);
  void Append(const VarArray& value);
  VarArray& Merge(const VarArray& other);

  // Stream form: in named mode the group "VarArray" holding the list form under
  // "TwoTupleList"; in plain mode exactly the TwoTupleList form.
  static void _Streamer(InStream* inStream, OutStream* outStream, VarArray& a);
  KS_STREAM_MEMBERS(VarArray)

 protected:
  void StorageReplaced(bool keptPairs) override;
};

// Timing of every `Append` into the profile manager "TwoTuple Profiling" (dump file
// "twotuple.txt" beside the program). Process-wide and unlocked: start and stop while no
// appends run. Preconditions "!doProfile" (start) and "doProfile" (stop).
void StartTwoTupleProfiling();
void StopTwoTupleProfiling();

class VarArray::Cursor : public iCursorLink {
 public:
  explicit Cursor(const VarArray& array);
  Cursor(const Cursor& i);
  ~Cursor() override = default;

  bool Valid() const;
  void ToFirst();
  void ToLast();
  void operator++(int);
  void operator--(int);
  // Moves to the pair named by the tag's text (ignoring case); invalid when there is none.
  bool Find(const Variable& tag);
  Variable Name() const;
  const Variable& Value() const;
  const TwoTuple& Tuple() const;
  // Writable access: the array's storage is made private first.
  Variable& Value();
  TwoTuple& Tuple();
  // A handle of the current pair (0 when invalid), and back.
  DWORD Current() const;
  void Current(const DWORD& handle);

 private:
  friend class VarArray;
  VarArray& Array() const { return const_cast<VarArray&>(*array); }

  const VarArray* array;
  DWORD position = 0;
  bool valid = false;
};
