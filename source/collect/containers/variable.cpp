#include "collect/containers/variable.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "collect/dbbase/oid.h"
#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "standard/date.h"
#include "standard/date_time.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/ini_resource.h"
#include "standard/mem_buffer.h"
#include "standard/number_tools.h"
#include "standard/time_of_day.h"

namespace vt = variable_type;

namespace {

// The character sets a text must lie within before it is read as a number.
const LString kSetA("0123456789.,Ee-+x");
const LString kSetB("0123456789.,Ee-+");
const LString kSetC("0123456789ABCDEFx");
const LString kSetD("-0123456789ABCDEFx");

bool Within(const LString& text, const LString& set) { return text.find_first_not_of(set) == LString::npos; }

// A double truncated toward zero to a 64-bit integer (saturating where it does not fit).
std::int64_t Truncate(long double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9.2233720368547758e18L) return INT64_MAX;
  if (value <= -9.2233720368547758e18L) return INT64_MIN;
  return static_cast<std::int64_t>(value);
}

template <class T>
T* As(void* object) { return static_cast<T*>(object); }

// The owned object of an object type: copied and released here only.
void* CloneObject(DWORD type, const void* object) {
  switch (type) {
    case vt::kString: return new LString(*static_cast<const LString*>(object));
    case vt::kDate: return new Date(*static_cast<const Date*>(object));
    case vt::kTime: return new Time(*static_cast<const Time*>(object));
    case vt::kDateTime: return new DateTime(*static_cast<const DateTime*>(object));
    case vt::kOId: return new OId(*static_cast<const OId*>(object));
    case vt::kTwoTupleList: return new TwoTupleList(*static_cast<const TwoTupleList*>(object));
    case vt::kIniResource: return new IniResource(*static_cast<const IniResource*>(object));
    case vt::kStringList: return new StringList(*static_cast<const StringList*>(object));
    case vt::kVersionId: return new VersionId(*static_cast<const VersionId*>(object));
    case vt::kMemBuffer: return new MemoryBuffer(*static_cast<const MemoryBuffer*>(object));
    default: return nullptr;
  }
}

void DestroyObject(DWORD type, void* object) noexcept {
  switch (type) {
    case vt::kString: delete As<LString>(object); break;
    case vt::kDate: delete As<Date>(object); break;
    case vt::kTime: delete As<Time>(object); break;
    case vt::kDateTime: delete As<DateTime>(object); break;
    case vt::kOId: delete As<OId>(object); break;
    case vt::kTwoTupleList: delete As<TwoTupleList>(object); break;
    case vt::kIniResource: delete As<IniResource>(object); break;
    case vt::kStringList: delete As<StringList>(object); break;
    case vt::kVersionId: delete As<VersionId>(object); break;
    case vt::kMemBuffer: delete As<MemoryBuffer>(object); break;
    default: break;
  }
}

// Equal lengths and equal bytes (either pointer may be null when its length is 0).
bool SameBytes(const char* a, std::size_t aLength, const char* b, std::size_t bLength) {
  return aLength == bLength && (aLength == 0 || std::memcmp(a, b, aLength) == 0);
}

bool IsObjectType(DWORD type) {
  switch (type) {
    case vt::kString: case vt::kDate: case vt::kTime: case vt::kDateTime: case vt::kOId:
    case vt::kTwoTupleList: case vt::kIniResource: case vt::kStringList: case vt::kVersionId: case vt::kMemBuffer:
      return true;
    default: return false;
  }
}

}  // namespace

// ---- construction ----

Variable::Variable(const Variable& other) { CopyFrom(other); }

Variable::Variable(Variable&& other) noexcept : type(other.type), value(other.value) {
  other.type = 0;
  other.value.raw = 0;
}

#define KS_OBJECT_CONSTRUCTOR(Type, code)                       \
  Variable::Variable(const Type& v) {                           \
    value.object = new Type(v);                                 \
    type = code;                                                \
  }
KS_OBJECT_CONSTRUCTOR(LString, vt::kString)
KS_OBJECT_CONSTRUCTOR(Date, vt::kDate)
KS_OBJECT_CONSTRUCTOR(Time, vt::kTime)
KS_OBJECT_CONSTRUCTOR(DateTime, vt::kDateTime)
KS_OBJECT_CONSTRUCTOR(OId, vt::kOId)
KS_OBJECT_CONSTRUCTOR(TwoTupleList, vt::kTwoTupleList)
KS_OBJECT_CONSTRUCTOR(IniResource, vt::kIniResource)
KS_OBJECT_CONSTRUCTOR(StringList, vt::kStringList)
KS_OBJECT_CONSTRUCTOR(VersionId, vt::kVersionId)
KS_OBJECT_CONSTRUCTOR(MemoryBuffer, vt::kMemBuffer)
#undef KS_OBJECT_CONSTRUCTOR

Variable::Variable(const char* v) : Variable(LString(v)) {}
Variable::Variable(const bool& v) : type(vt::kBoolean) { value.boolean = v; }
Variable::Variable(const DWORD& v) : type(vt::kDWord) { value.dword = v; }
Variable::Variable(const WORD& v) : type(vt::kDWord) { value.dword = v; }
Variable::Variable(const BYTE& v) : type(vt::kDWord) { value.dword = v; }
Variable::Variable(const LONG& v) : type(vt::kLargeInt) { value.largeint = v; }
Variable::Variable(const short& v) : type(vt::kLargeInt) { value.largeint = v; }
Variable::Variable(const char& v) : type(vt::kLargeInt) { value.largeint = static_cast<signed char>(v); }
Variable::Variable(const double& v) : type(vt::kFloat) { value.real = v; }

Variable::~Variable() { KillExisting(); }

void Variable::CopyFrom(const Variable& other) {
  if (IsObjectType(other.type)) {
    value.object = CloneObject(other.type, other.value.object);
  } else {
    value.raw = other.value.raw;  // scalars and type 14 are copied as their raw bytes
  }
  type = other.type;
}

Variable& Variable::operator=(const Variable& other) {
  if (this == &other) return *this;  // the value stays as it is
  Variable copy(other);               // copy first: `other` may live inside this value
  return *this = std::move(copy);
}

Variable& Variable::operator=(Variable&& other) noexcept {
  if (this == &other) return *this;
  KillExisting();
  type = other.type;
  value = other.value;
  other.type = 0;
  other.value.raw = 0;
  return *this;
}

void Variable::KillExisting() noexcept {
  if (IsObjectType(type)) DestroyObject(type, value.object);
  value.raw = 0;
  type = 0;
}

void Variable::MakeDefault(DWORD newType) {
  Variable fresh;
  switch (newType) {
    case vt::kNull: break;
    case vt::kString: fresh = LString(); break;
    case vt::kBoolean: fresh = false; break;
    case vt::kDWord: fresh = DWORD(0); break;
    case vt::kLargeInt: fresh = LONG(0); break;
    case vt::kFloat: fresh = 0.0; break;
    case vt::kDate: fresh = Date(); break;
    case vt::kTime: fresh = Time(); break;
    case vt::kDateTime: fresh = DateTime(); break;
    case vt::kOId: fresh = OId(); break;
    case vt::kTwoTupleList: fresh = TwoTupleList(); break;
    case vt::kIniResource: fresh = IniResource(); break;
    case vt::kStringList: fresh = StringList(); break;
    case vt::kVersionId: fresh = VersionId(); break;
    case vt::kCharPointer: fresh.type = vt::kCharPointer; break;
    case vt::kMemBuffer: fresh = MemoryBuffer(); break;
    default: ThrowXmsg("Variable: unsupported value type " + DWord2Str(newType));
  }
  *this = std::move(fresh);
}

LString Variable::TypeName(const DWORD& type) {
  static const char* const kNames[] = {"",         "String",       "Boolean",     "DWord",      "LargeInt",
                                       "Float",    "Date",         "Time",        "DateTime",   "OId",
                                       "TwoTupleList", "IniResource", "StringList", "VersionId", "String(char*)",
                                       "MemBuffer"};
  return type < sizeof kNames / sizeof kNames[0] ? LString(kNames[type]) : LString();
}

const MemoryBuffer* Variable::BufferValue() const noexcept {
  return type == vt::kMemBuffer ? static_cast<const MemoryBuffer*>(value.object) : nullptr;
}

const LString* Variable::StringValue() const noexcept {
  return type == vt::kString ? static_cast<const LString*>(value.object) : nullptr;
}
TwoTupleList* Variable::ListValue() noexcept {
  return type == vt::kTwoTupleList ? static_cast<TwoTupleList*>(value.object) : nullptr;
}
const TwoTupleList* Variable::ListValue() const noexcept {
  return type == vt::kTwoTupleList ? static_cast<const TwoTupleList*>(value.object) : nullptr;
}
IniResource* Variable::IniResourceValue() noexcept {
  return type == vt::kIniResource ? static_cast<IniResource*>(value.object) : nullptr;
}
const IniResource* Variable::IniResourceValue() const noexcept {
  return type == vt::kIniResource ? static_cast<const IniResource*>(value.object) : nullptr;
}

// ---- conversions ----

bool Variable::CvtString(LString& out) const {
  switch (type) {
    case vt::kString: out = *As<LString>(value.object); return true;
    case vt::kBoolean: out = value.boolean ? "True" : "False"; return true;
    case vt::kDWord: out = DWord2Str(value.dword); return true;
    case vt::kLargeInt: out = LargeInt2Str(value.largeint); return true;
    case vt::kFloat: out = FtoA(value.real, 0xFFFF, false); return true;
    case vt::kDate: out = As<Date>(value.object)->CollapsedString(); return true;
    case vt::kTime: out = As<Time>(value.object)->CollapsedString(); return true;
    case vt::kDateTime: out = As<DateTime>(value.object)->CollapsedString(); return true;
    case vt::kOId: out = DWord2Str(As<OId>(value.object)->Number()); return true;
    case vt::kVersionId: out = DWord2Str(As<VersionId>(value.object)->Number()); return true;
    case vt::kStringList: {
      const StringList& list = *As<StringList>(value.object);
      LString text;
      for (DWORD i = 0; i < list.Count(); ++i) {
        if (i != 0) text += ",";
        text += "\"" + list[i] + "\"";
      }
      out = text;
      return true;
    }
    default: return false;
  }
}

// The integer of a value that converts to a number: 64 bits whose low 32 give the result.
bool Variable::ToWide(std::int64_t& out, bool isSigned) const {
  switch (type) {
    case vt::kString: {
      const LString& text = *As<LString>(value.object);
      if (Within(text, isSigned ? kSetB : kSetA)) {
        out = Truncate(AtoF(text));
        return true;
      }
      if (isSigned) {
        std::int32_t n = 0;
        if (Within(text, kSetD) && Str2Int(text, n)) {
          out = n;
          return true;
        }
      } else {
        std::uint32_t n = 0;
        if (Within(text, kSetC) && Str2Word(text, n)) {
          out = n;
          return true;
        }
      }
      return false;
    }
    case vt::kBoolean: out = value.boolean ? 1 : 0; return true;
    case vt::kDWord: out = value.dword; return true;
    case vt::kLargeInt: out = value.largeint; return true;
    case vt::kFloat: out = Truncate(value.real); return true;
    case vt::kDate: out = As<Date>(value.object)->Julian(); return true;
    case vt::kTime: out = As<Time>(value.object)->Sec(); return true;
    case vt::kOId: out = As<OId>(value.object)->Number(); return true;
    case vt::kVersionId: out = As<VersionId>(value.object)->Number(); return true;
    default: return false;
  }
}

bool Variable::CvtDWord(DWORD& out) const {
  std::int64_t wide = 0;
  if (!ToWide(wide, false)) return false;
  out = static_cast<DWORD>(static_cast<std::uint64_t>(wide));
  return true;
}

bool Variable::CvtLargeInt(LONG& out) const {
  std::int64_t wide = 0;
  if (!ToWide(wide, true)) return false;
  out = static_cast<LONG>(static_cast<DWORD>(static_cast<std::uint64_t>(wide)));
  return true;
}

bool Variable::CvtWord(WORD& out) const {
  DWORD wide = 0;
  if (!CvtDWord(wide)) return false;
  out = static_cast<WORD>(wide);
  return true;
}

bool Variable::CvtByte(BYTE& out) const {
  DWORD wide = 0;
  if (!CvtDWord(wide)) return false;
  out = static_cast<BYTE>(wide);
  return true;
}

bool Variable::CvtSmallInt(short& out) const {
  LONG wide = 0;
  if (!CvtLargeInt(wide)) return false;
  out = static_cast<short>(wide);
  return true;
}

bool Variable::CvtTinyInt(char& out) const {
  LONG wide = 0;
  if (!CvtLargeInt(wide)) return false;
  out = static_cast<char>(wide);
  return true;
}

bool Variable::CvtBoolean(bool& out) const {
  switch (type) {
    case vt::kString: {
      const LString& text = *As<LString>(value.object);
      if (text.icompare("True") == 0) { out = true; return true; }
      if (text.icompare("False") == 0) { out = false; return true; }
      if (Within(text, kSetA)) { out = AtoF(text) != 0; return true; }
      std::int32_t n = 0;
      if (Within(text, kSetD) && Str2Int(text, n)) { out = n != 0; return true; }
      return false;
    }
    case vt::kBoolean: out = value.boolean; return true;
    case vt::kDWord: out = value.dword != 0; return true;
    case vt::kLargeInt: out = value.largeint != 0; return true;
    case vt::kFloat: out = value.real < 0 || value.real > 0; return true;
    case vt::kDate: out = As<Date>(value.object)->IsValid(); return true;
    case vt::kTime: out = As<Time>(value.object)->Valid(); return true;
    case vt::kDateTime: {
      const DateTime& dt = *As<DateTime>(value.object);
      out = Date(dt).IsValid() && Time(dt).Valid();
      return true;
    }
    case vt::kOId: out = As<OId>(value.object)->Number() != 0; return true;
    case vt::kVersionId: out = As<VersionId>(value.object)->Number() != 0; return true;
    default: return false;
  }
}

bool Variable::CvtFloat(double& out) const {
  switch (type) {
    case vt::kString: {
      const LString& text = *As<LString>(value.object);
      if (Within(text, kSetB)) { out = static_cast<double>(AtoF(text)); return true; }
      std::uint32_t u = 0;
      if (Within(text, kSetC) && Str2Word(text, u)) { out = u; return true; }
      std::int32_t s = 0;
      if (Within(text, kSetD) && Str2Int(text, s)) { out = s; return true; }
      return false;
    }
    case vt::kBoolean: out = value.boolean ? 1.0 : 0.0; return true;
    case vt::kDWord: out = value.dword; return true;
    case vt::kLargeInt: out = value.largeint; return true;
    case vt::kFloat: out = value.real; return true;
    case vt::kDate: out = As<Date>(value.object)->Julian(); return true;
    case vt::kTime: out = As<Time>(value.object)->Sec(); return true;
    case vt::kOId: out = As<OId>(value.object)->Number(); return true;
    case vt::kVersionId: out = As<VersionId>(value.object)->Number(); return true;
    default: return false;
  }
}

// A date or a time: read from its compact text (outside text: any failure of the reading is a
// failed conversion), made from a number, copied, or taken from a date-time.
template <class DayPart>
bool Variable::CvtDayPart(DayPart& out, DWORD ownType) const {
  switch (type) {
    case vt::kString:
      try {
        out = DayPart::FromCollapsed(*As<LString>(value.object));
        return true;
      } catch (...) {
        return false;
      }
    case vt::kBoolean: case vt::kDWord: case vt::kLargeInt: case vt::kFloat: case vt::kOId: case vt::kVersionId: {
      std::int64_t wide = 0;
      ToWide(wide, type == vt::kLargeInt);
      out = DayPart(static_cast<DWORD>(static_cast<std::uint64_t>(wide)));
      return true;
    }
    case vt::kDateTime: out = DayPart(*As<DateTime>(value.object)); return true;
    default:
      if (type != ownType) return false;
      out = *As<DayPart>(value.object);
      return true;
  }
}

bool Variable::CvtDate(Date& out) const { return CvtDayPart(out, vt::kDate); }

bool Variable::CvtTime(Time& out) const { return CvtDayPart(out, vt::kTime); }

bool Variable::CvtDateTime(DateTime& out) const {
  switch (type) {
    case vt::kString:
      try {
        out = DateTime::FromCollapsed(*As<LString>(value.object));
        return true;
      } catch (...) {
        return false;
      }
    case vt::kDateTime: out = *As<DateTime>(value.object); return true;
    default: return false;
  }
}

bool Variable::CvtOId(OId& out) const {
  DWORD number = 0;
  if (!CvtDWord(number)) return false;
  out = OId(number);
  return true;
}

bool Variable::CvtVersionId(VersionId& out) const {
  DWORD number = 0;
  if (!CvtDWord(number)) return false;
  out = VersionId(number);
  return true;
}

bool Variable::CvtMemoryBuffer(MemoryBuffer& out) const {
  if (type == vt::kString) {
    const LString& text = *As<LString>(value.object);
    out = MemoryBuffer(text.c_str(), text.length());
    return true;
  }
  if (type != vt::kMemBuffer) return false;
  out = *As<MemoryBuffer>(value.object);
  return true;
}

bool Variable::CvtTwoTupleList(TwoTupleList& out) const {
  if (type != vt::kTwoTupleList) return false;
  out = *As<TwoTupleList>(value.object);
  return true;
}

bool Variable::CvtIniResource(IniResource& out) const {
  if (type != vt::kIniResource) return false;
  out = *As<IniResource>(value.object);
  return true;
}

bool Variable::CvtStringList(StringList& out) const {
  out.Clear();
  if (type == vt::kStringList) {
    out = *As<StringList>(value.object);
    return true;
  }
  if (type != vt::kTwoTupleList) return false;
  try {
    const TwoTupleList& list = *As<TwoTupleList>(value.object);
    for (DWORD i = 0; i < list.Count(); ++i) {
      const TwoTuple& pair = list[i];
      (void)static_cast<DWORD>(Variable(pair.Name()));  // every name must be a number
      out.Append(static_cast<LString>(static_cast<const Variable&>(pair)));
    }
    return true;
  } catch (...) {
    out.Clear();
    return false;
  }
}

namespace {

template <class T, class Convert>
T ConvertOrThrow(const Variable& v, const char* target, Convert convert) {
  T out{};
  if (!convert(out)) throw Xmsg(v.TranslationError(target));
  return out;
}

}  // namespace

Variable::operator bool() const {
  return ConvertOrThrow<bool>(*this, "Boolean", [this](bool& o) { return CvtBoolean(o); });
}
Variable::operator DWORD() const {
  return ConvertOrThrow<DWORD>(*this, "DWord", [this](DWORD& o) { return CvtDWord(o); });
}
Variable::operator LONG() const {
  return ConvertOrThrow<LONG>(*this, "LargeInt", [this](LONG& o) { return CvtLargeInt(o); });
}
Variable::operator WORD() const { return static_cast<WORD>(static_cast<DWORD>(*this)); }
Variable::operator BYTE() const { return static_cast<BYTE>(static_cast<DWORD>(*this)); }
Variable::operator short() const { return static_cast<short>(static_cast<LONG>(*this)); }
Variable::operator char() const { return static_cast<char>(static_cast<LONG>(*this)); }
Variable::operator double() const {
  return ConvertOrThrow<double>(*this, "Float", [this](double& o) { return CvtFloat(o); });
}
Variable::operator Date() const {
  return ConvertOrThrow<Date>(*this, "Date", [this](Date& o) { return CvtDate(o); });
}
Variable::operator Time() const {
  return ConvertOrThrow<Time>(*this, "Time", [this](Time& o) { return CvtTime(o); });
}
Variable::operator DateTime() const {
  return ConvertOrThrow<DateTime>(*this, "DateTime", [this](DateTime& o) { return CvtDateTime(o); });
}
Variable::operator OId() const { return OId(static_cast<DWORD>(*this)); }
Variable::operator VersionId() const { return VersionId(static_cast<DWORD>(*this)); }
Variable::operator TwoTupleList() const {
  return ConvertOrThrow<TwoTupleList>(*this, "TwoTupleList", [this](TwoTupleList& o) { return CvtTwoTupleList(o); });
}
Variable::operator IniResource() const {
  return ConvertOrThrow<IniResource>(*this, "IniResource", [this](IniResource& o) { return CvtIniResource(o); });
}
Variable::operator StringList() const {
  return ConvertOrThrow<StringList>(*this, "StringList", [this](StringList& o) { return CvtStringList(o); });
}

Variable::operator MemoryBuffer() const {
  return ConvertOrThrow<MemoryBuffer>(*this, "MemoryBuffer", [this](MemoryBuffer& o) { return CvtMemoryBuffer(o); });
}

Variable::operator LString() const {
  LString text;
  if (CvtString(text)) return text;
  switch (type) {
    case vt::kNull: return "<null>";
    case vt::kTwoTupleList: return "<twotuplelist>";
    case vt::kIniResource: return "<iniresource>";
    case vt::kCharPointer: return "<charPointer?" "?>";
    case vt::kMemBuffer: return "<membuffer>";
    default: return "<?" "?>";
  }
}

LString Variable::TranslationError(const LString& target) const {
  return "Cannot translate " + TypeName(type) + " " + static_cast<LString>(*this) + " to a " + target;
}

bool Variable::operator==(const Variable& other) const {
  switch (type) {
    case vt::kNull: return other.type == vt::kNull;
    case vt::kString: {
      LString text;
      return other.CvtString(text) && As<LString>(value.object)->compare(text) == 0;
    }
    case vt::kBoolean: {
      bool b = false;
      return other.CvtBoolean(b) && b == value.boolean;
    }
    case vt::kDWord: {
      DWORD n = 0;
      return other.CvtDWord(n) && n == value.dword;
    }
    case vt::kLargeInt: {
      LONG n = 0;
      return other.CvtLargeInt(n) && n == value.largeint;
    }
    case vt::kFloat: {
      double d = 0;
      return other.CvtFloat(d) && !(d < value.real) && !(d > value.real);
    }
    case vt::kDate: {
      Date d;
      return other.CvtDate(d) && d == *As<Date>(value.object);
    }
    case vt::kTime: {
      Time t;
      return other.CvtTime(t) && t == *As<Time>(value.object);
    }
    case vt::kDateTime: {
      DateTime dt;
      return other.CvtDateTime(dt) && dt == *As<DateTime>(value.object);
    }
    case vt::kOId: {
      OId id;
      return other.CvtOId(id) && id == *As<OId>(value.object);
    }
    case vt::kVersionId: {
      VersionId v;
      return other.CvtVersionId(v) && v.Number() == As<VersionId>(value.object)->Number();
    }
    case vt::kTwoTupleList: {
      TwoTupleList list;
      return other.CvtTwoTupleList(list) && list == *As<TwoTupleList>(value.object);
    }
    case vt::kStringList: {
      StringList list;
      return other.CvtStringList(list) && list == *As<StringList>(value.object);
    }
    case vt::kIniResource: {
      IniResource theirs;
      if (!other.CvtIniResource(theirs)) return false;
      unsigned int mineLength = 0, theirLength = 0;
      const char* mine = As<IniResource>(value.object)->Buffer(mineLength);
      const char* their = theirs.Buffer(theirLength);
      return SameBytes(mine, mineLength, their, theirLength);
    }
    case vt::kMemBuffer: {
      MemoryBuffer buffer;
      if (!other.CvtMemoryBuffer(buffer)) return false;
      const MemoryBuffer& mine = *As<MemoryBuffer>(value.object);
      return SameBytes(mine.DataPtr(), mine.Len(), buffer.DataPtr(), buffer.Len());
    }
    default: return false;  // type 14 equals nothing
  }
}
