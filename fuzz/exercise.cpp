#include "exercise.h"

#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "collect/dbbase/context.h"
#include "collect/dbbase/oid.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/ini_resource.h"
#include "standard/mem_buffer.h"
#include "standard/time_of_day.h"

namespace fuzz {

namespace {

// Values nest (lists in lists); the readers bound the depth, this walk follows them.
void ExerciseValue(const Variable& value, unsigned int depth);

void ExerciseList(const TwoTupleList& list, unsigned int depth) {
  for (DWORD i = 0; i < list.Count(); ++i) {
    const TwoTuple& pair = list[i];
    list.Find(pair.Name());
    ExerciseValue(pair.Value(), depth + 1);
  }
  const bool same = list == list;
  (void)same;
}

void ExerciseValue(const Variable& value, unsigned int depth) {
  const LString text = value;  // never throws
  (void)text;
  LString s;
  bool b = false;
  DWORD d = 0;
  LONG l = 0;
  WORD w = 0;
  short sh = 0;
  BYTE by = 0;
  char c = 0;
  double f = 0;
  Date date;
  Time time;
  DateTime dateTime;
  OId id;
  TwoTupleList list;
  IniResource resource;
  StringList strings;
  VersionId version;
  MemoryBuffer buffer;
  value.CvtString(s);
  value.CvtBoolean(b);
  value.CvtDWord(d);
  value.CvtLargeInt(l);
  value.CvtWord(w);
  value.CvtSmallInt(sh);
  value.CvtByte(by);
  value.CvtTinyInt(c);
  value.CvtFloat(f);
  value.CvtDate(date);
  value.CvtTime(time);
  value.CvtDateTime(dateTime);
  value.CvtOId(id);
  value.CvtTwoTupleList(list);
  value.CvtIniResource(resource);
  value.CvtStringList(strings);
  value.CvtVersionId(version);
  value.CvtMemoryBuffer(buffer);
  Read([&] { (void)value.TranslationError("LargeInt"); });
  const bool same = value == value;
  (void)same;
  if (const TwoTupleList* nested = value.ListValue(); nested != nullptr && depth < 64) ExerciseList(*nested, depth);
}

}  // namespace

Encoding EncodingOf(unsigned int choice) { return static_cast<Encoding>(choice % 3); }

void Exercise(const Variable& value) {
  ExerciseValue(value, 0);
  RoundTrip(value);
}

void Exercise(const TwoTupleList& list) {
  ExerciseList(list, 0);
  const VarArray array(list);
  for (VarArray::Cursor cursor(array); cursor.Valid(); cursor++) (void)cursor.Name();
  RoundTrip(list);
  RoundTrip(array);
}

void Exercise(const StringList& list) {
  for (DWORD i = 0; i < list.Count(); ++i) (void)list[i].length();
  RoundTrip(list);
}

void Exercise(const IniResource& resource) {
  Read([&] {
    unsigned int length = 0;
    (void)resource.Buffer(length);
  });
  RoundTrip(resource);
}

void Exercise(const Context& context) {
  for (Context::Iterator it(context); it.Valid(); it++) {
    const LString name = it.Name();
    // The getters that check read the first element of the name: call the one of its type.
    const Context::Iterator found = context.Locate(name);
    switch (found.Type()) {
      case rc_smallint: (void)context.GetSmallInt(name); break;
      case rc_word: (void)context.GetWord(name); break;
      case rc_datetime: (void)context.GetDateTime(name); break;
      default: break;
    }
    (void)context.GetBoolean(name);
    (void)context.GetLargeInt(name);
    (void)context.GetDWord(name);
    (void)context.GetFloat(name);
    (void)context.GetOId(name);
    (void)context.GetString(name);
    (void)context.Exists(name);
  }
  context.DumpToDebug("fuzz");
  {
    const LString text = context.AsString();
    Read([&] { (void)(Context{text} == context); });
  }
  // Copies insert each element anew: values compare as their type's numbers, which a text need
  // not be, so a copy, a comparison or a merge may answer Xmsg.
  Read([&] {
    const Context copy(context);  // version 0: the older text form
    const LString text = copy.AsString();
    Read([&] { (void)(Context{text} == copy); });
    Read([&] { (void)(copy == context); });
    Read([&] { (void)(copy > context); });
    Read([&] { (void)(context > copy); });
    Read([&] {
      Context merged;
      merged += context;
      merged += copy;
    });
  });
  Read([&] {
    Variable value;
    context >> value;
    Context back;
    back << value;
  });
  RoundTrip(context, true);
  Read([&] {
    Context old(context);
    old.ForceLoadVersion(VersionId(0));  // the typed element form without a version word
    RoundTrip(old, true);
  });
}

}  // namespace fuzz
