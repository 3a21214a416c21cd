// The stream forms of Variable values, pair records, pairs and named-value lists.
//
// A list of load version 10 or more (plain mode, XDR items of 4 bytes each):
//   FF00 11        the list's version (marker, number)
//   n              the count
//   n pairs, each:  FF00 11 (pair version)  FF00 11 (record version)  name  type  value
// A version word is written only when the version is 10 or more; reading takes one only when
// the next item is the marker. Below version 10 the old form is written: the count and pairs
// of a copy that starts with the pair "__TTVersion" = ttVersion (unless 0) and leaves out the
// values that old readers cannot take (lists unless ttVersion is set, settings texts below
// ttVersion 3, string lists always), every version inside forced to 0.
//
// Value by type word: 0 and 14 nothing; 1 the string; 2 Boolean ("value._boolean"); 3 unsigned
// ("value._dword"); 4 signed ("value._largeint"); 5 double ("value._float"); 6 the day number
// ("Julnum"); 7 the seconds ("sec"); 8 the date-time form; 9 and 13 the identifier and version
// forms; 10 the list form; 11 the settings-text form; 12 the string-list form; 15 one counted
// block of the buffer. A date, time or date-time read must have its compact text (a year up to
// 9999, fewer than 100 hours).
#include <memory>

#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/two_tuple_storage.h"
#include "collect/containers/variable.h"
#include "standard/check.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/ini_resource.h"
#include "standard/mem_buffer.h"
#include "standard/time_of_day.h"

#define kSourcePath "source\\collect\\twotuple"

namespace vt = variable_type;

namespace {

template <class T>
T* ObjectAs(void* object) { return static_cast<T*>(object); }

// Writes or reads the value object, without a field name of its own.
template <class T>
void StreamObject(InStream* in, OutStream* out, void* object) {
  T& value = *ObjectAs<T>(object);
  if (in)
    *in << static_cast<const T&>(value);
  else
    *out >> value;
}

// How deep list readings are nested on this thread (outside input may nest without end).
thread_local DWORD g_readDepth = 0;

class ReadDepth {
 public:
  ReadDepth() {
    if (++g_readDepth > TwoTupleList::kMaxNesting) {
      --g_readDepth;
      ThrowXmsg("TwoTupleList: lists nested too deep");
    }
  }
  ~ReadDepth() { --g_readDepth; }
  ReadDepth(const ReadDepth&) = delete;
  ReadDepth& operator=(const ReadDepth&) = delete;
};

// A value read has the compact text that every Variable of its type converts to (a year up to
// 9999, fewer than 100 hours); anything else in the stream is malformed.
void RequireCompactForm(const Date& date) {
  if (!date.HasCompactForm())
    ThrowXmsg("Variable: the day number " + DWord2Str(date.Julian()) + " is not a Date value");
}
void RequireCompactForm(const Time& time) {
  if (!time.HasCompactForm())
    ThrowXmsg("Variable: the second count " + DWord2Str(time.Sec()) + " is not a Time value");
}
void RequireCompactForm(const DateTime& value) {
  if (!value.HasCompactForm())
    ThrowXmsg("Variable: day " + DWord2Str(value.Julian()) + ", second " + DWord2Str(value.Seconds()) +
              " is not a DateTime value");
}

}  // namespace

void Variable::_Streamer(InStream* in, OutStream* out, Variable& v) {
  KS_CHECK_STREAMS(in, out);
  DWORD type = v.type;
  StreamMember(in, out, "type", type);
  if (out != nullptr) v.MakeDefault(type);  // Xmsg for a type word outside the table
  switch (type) {
    case vt::kNull: case vt::kCharPointer: break;
    case vt::kString: StreamObject<LString>(in, out, v.value.object); break;
    case vt::kBoolean: StreamMember(in, out, "value._boolean", v.value.boolean); break;
    case vt::kDWord: StreamMember(in, out, "value._dword", v.value.dword); break;
    case vt::kLargeInt: StreamMember(in, out, "value._largeint", v.value.largeint); break;
    case vt::kFloat: StreamMember(in, out, "value._float", v.value.real); break;
    case vt::kDate: {
      Date& date = *ObjectAs<Date>(v.value.object);
      DWORD julian = date.Julian();
      StreamMember(in, out, "Julnum", julian);
      if (out) RequireCompactForm(Date(julian));
      date = Date(julian);
      break;
    }
    case vt::kTime: {
      Time& time = *ObjectAs<Time>(v.value.object);
      DWORD seconds = time.Sec();
      StreamMember(in, out, "sec", seconds);
      if (out) RequireCompactForm(Time(seconds));
      time = Time(seconds);
      break;
    }
    case vt::kDateTime: {
      StreamObject<DateTime>(in, out, v.value.object);
      if (out) RequireCompactForm(*ObjectAs<DateTime>(v.value.object));
      break;
    }
    case vt::kOId: StreamObject<OId>(in, out, v.value.object); break;
    case vt::kVersionId: StreamObject<VersionId>(in, out, v.value.object); break;
    case vt::kTwoTupleList: StreamObject<TwoTupleList>(in, out, v.value.object); break;
    case vt::kIniResource: StreamObject<IniResource>(in, out, v.value.object); break;
    case vt::kStringList: StreamObject<StringList>(in, out, v.value.object); break;
    case vt::kMemBuffer:
      if (in) in->PutBuffer(*ObjectAs<MemoryBuffer>(v.value.object)); else out->GetBuffer(*ObjectAs<MemoryBuffer>(v.value.object));
      break;
    default: ThrowXmsg("Variable: unsupported value type " + LString(std::to_string(type).c_str()));
  }
}

void TwoTuple::Data::_Streamer(InStream* in, OutStream* out, Data& a) {
  KS_CHECK_STREAMS(in, out);
  StreamGroup group(StreamOf(in, out), "TwoTuple::Data");
  if (out != nullptr || a.loadVersion >= 10) StreamMember(in, out, "version", a.loadVersion);
  StreamMember(in, out, "name", a.name);
  Variable::_Streamer(in, out, a);
  group.End();
}

void TwoTuple::_Streamer(InStream* in, OutStream* out, TwoTuple& a) {
  KS_CHECK_STREAMS(in, out);
  StreamGroup group(StreamOf(in, out), "TwoTuple");
  if (out != nullptr || a.loadVersion >= 10) StreamMember(in, out, "version", a.loadVersion);
  KS_REQUIRE(a.data != NULL);
  StreamMember(in, out, "data", *a.data);
  group.End();
}

void TwoTupleList::_Streamer(InStream* in, OutStream* out, TwoTupleList& a) {
  KS_CHECK_STREAMS(in, out);
  std::unique_ptr<ReadDepth> depth;
  if (out != nullptr) depth = std::make_unique<ReadDepth>();
  StreamGroup group(StreamOf(in, out), "TwoTupleList");
  if (out != nullptr) a.Clear();
  if (out != nullptr || a.loadVersion >= 10) StreamMember(in, out, "version", a.loadVersion);
  if (a.loadVersion >= 10) {
    KS_REQUIRE(a.data != NULL);
    StreamFieldName field(StreamOf(in, out), "data");
    if (in) *in << static_cast<const ListStream&>(a.data->pairs);
    else *out >> static_cast<ListStream&>(a.data->pairs);
  } else {
    a.OldStreamer(in, out, a);
  }
  group.End();
}

void TwoTupleList::OldStreamer(InStream* in, OutStream* out, TwoTupleList& a) {
  if (out != nullptr) {
    a.Clear();
    *out >> static_cast<ListStream&>(a.data->pairs);
    const TwoTuple* marker = a.Find("__TTVersion");
    if (marker == nullptr) {
      a.ttVersion = 0;
    } else {
      a.ttVersion = static_cast<DWORD>(static_cast<const Variable&>(*marker));
      a.data->pairs.RemoveKey("__TTVersion");
    }
    return;
  }
  // Writing works on a copy: the list, its pairs and its nested lists stay as they are.
  auto copy = std::make_unique<Data>();
  if (a.ttVersion != 0) copy->pairs.Append(TwoTuple("__TTVersion", DWORD(a.ttVersion)));
  for (ListBase::Node* node = a.data->pairs.First(); node != nullptr; node = ListBase::Next(node)) {
    const TwoTuple& pair = *a.data->pairs.At(node);
    const DWORD type = pair.Value().Type();
    bool keep = type <= 9 || type == vt::kVersionId || type == vt::kMemBuffer;
    if (type == vt::kTwoTupleList) keep = a.ttVersion != 0;
    if (type == vt::kIniResource) keep = a.ttVersion >= 3;
    if (keep) copy->pairs.Append(pair);
  }
  for (ListBase::Node* node = copy->pairs.First(); node != nullptr; node = ListBase::Next(node))
    copy->pairs.At(node)->ForceLoadVersion(VersionId(0));
  ForceOldVersion(*copy, a.ttVersion);
  *in << static_cast<const ListStream&>(copy->pairs);
}

void TwoTupleList::ForceOldVersion(Data& storage, const unsigned int& version) {
  for (ListBase::Node* node = storage.pairs.First(); node != nullptr; node = ListBase::Next(node)) {
    TwoTupleList* nested = storage.pairs.At(node)->Value().ListValue();
    if (nested == nullptr) continue;
    nested->ttVersion = version;
    nested->WriteOp();  // never change storage that another list still sees
    ForceOldVersion(*nested->data, version);
  }
}
