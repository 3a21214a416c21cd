#include "collect/dbbase/context.h"
#include "collect/dbbase/context_tree.h"

#include "collect/avltree.h"
#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"
#include "system/class_init.h"

#define kSourcePath "source\\collect\\context"

namespace {

constexpr LONG SMALLINT_MIN = -32768;
constexpr LONG SMALLINT_MAX = 32767;

struct TypeText {
  const char* name;
  const char* label;
};
constexpr TypeText kTypes[10] = {{"unknown", "rc_unknown:"},   {"boolean", "rc_boolean:"}, {"smallint", "rc_smallint:"},
                                 {"oid", "rc_oid:"},           {"largeint", "rc_largeint:"}, {"word", "rc_word:"},
                                 {"dword", "rc_dword:"},       {"float", "rc_float:"},     {"string", "rc_string:"},
                                 {"datetime", "rc_datetime:"}};


constexpr char kRCElementName[] = "RCElement";
constexpr char kContextName[] = "Context";
void RegisterContextClasses() {
  DataClass<RCElement>::Register(kRCElementName);
  DataClass<Context>::Register(kContextName);
}
void UnregisterContextClasses() {
  DataClass<Context>::Unregister();
  DataClass<RCElement>::Unregister();
}
baseClassInit g_contextClasses(RegisterContextClasses, UnregisterContextClasses, 1050, kSourcePath, __LINE__);

}  // namespace

const char* RCElementTypeName(LONG type) { return type >= 0 && type <= rc_datetime ? kTypes[type].name : ""; }
const char* RCElementDebugLabel(LONG type) { return type >= 0 && type <= rc_datetime ? kTypes[type].label : ""; }

class Context::Iterator::Data : public _Context::Cursor {
 public:
  using _Context::Cursor::Cursor;
};

// ---------------------------------------------------------------------------------------------
// RCElement

RCElement::RCElement(const LString& elementName, RCElementType elementType, const LString& text, bool isKey)
    : key(isKey), type(elementType), name(elementName), value(text) {}

RCElement::RCElement(const RCElement& other)
    : NamedDefinition(), VersionedObject(), key(other.key), type(other.type), name(other.name), value(other.value) {}

RCElement& RCElement::operator=(const RCElement& other) {
  key = other.key;
  type = other.type;
  name = other.name;
  value = other.value;
  return *this;
}

RCElement::~RCElement() = default;

void RCElement::ForceLoadVersion(const VersionId& v) { version = v.Number() < 3 ? VersionId(0) : v; }

int RCElement::Compare(const RCElement& i) const {
  KS_REQUIRE(name.icompare(i.name) == 0);
  switch (type) {
    case rc_boolean: {
      const bool a = static_cast<bool>(Variable(value)), b = static_cast<bool>(Variable(i.value));
      return a == b ? 0 : (a ? 1 : -1);
    }
    case rc_smallint:
    case rc_largeint:
      return ThreeWayOrder(static_cast<LONG>(Variable(value)), static_cast<LONG>(Variable(i.value)));
    case rc_oid:
    case rc_word:
    case rc_dword:
      return ThreeWayOrder(static_cast<DWORD>(Variable(value)), static_cast<DWORD>(Variable(i.value)));
    case rc_float:
      return ThreeWayOrder(static_cast<double>(Variable(value)), static_cast<double>(Variable(i.value)));
    case rc_string:
      return value.compare(i.value);
    case rc_datetime:
      return ThreeWayOrder(DateTime::FromCollapsed(value), DateTime::FromCollapsed(i.value));
    default:
      KS_ASSERT(false);
      return 0;
  }
}

void RCElement::CheckReadable() const {
  if (type <= rc_unknown || type > rc_datetime)
    ThrowXmsg("Context element " + name + " of unknown type " + LargeInt2Str(type));
  bool fits = true;
  switch (type) {
    case rc_smallint: {
      LONG f = 0;
      Str2Int(value, f);
      fits = f >= SMALLINT_MIN && f <= SMALLINT_MAX;
      break;
    }
    case rc_word: {
      DWORD f = 0;
      Str2Word(value, f);
      fits = f <= WORD_MAX;
      break;
    }
    case rc_datetime:
      try {
        DateTime::FromCollapsed(value);
      } catch (const Xmsg&) {
        fits = false;
      }
      break;
    default:
      break;
  }
  if (!fits)
    ThrowXmsg("Context element " + name + ": \"" + value + "\" is not a " + RCElementTypeName(type) + " value");
}

// In named mode a group "RCElement": "version"; "key"; "type" (signed 32-bit); the name
// ("name", or lower-cased as "v" when an element below version 3 is written); the value: from
// version 3 the text ("value"), below it stored by type ("v"; a string as "value").
void RCElement::_Streamer(InStream* inStream, OutStream* outStream, RCElement& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "RCElement");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "key", a.key);
  LONG type = a.type;
  StreamMember(inStream, outStream, "type", type);
  if (outStream != nullptr) {
    if (type <= rc_unknown || type > rc_datetime) ThrowXmsg("Context element of unknown type " + LargeInt2Str(type));
    a.type = static_cast<RCElementType>(type);
  }
  const bool textForm = ::Compare(a.version, VersionId(3)) >= 0;
  if (inStream != nullptr && !textForm) {
    LString lower = to_lower(a.name);
    StreamMember(inStream, outStream, "v", lower);
  } else {
    StreamMember(inStream, outStream, "name", a.name);
  }
  if (textForm) {
    KS_REQUIRE(::Compare(a.version, 3) >= 0);
    StreamMember(inStream, outStream, "value", a.value);
    if (outStream != nullptr) a.CheckReadable();
    group.End();
    return;
  }
  switch (a.type) {
    case rc_boolean: {
      bool v = false;
      if (inStream) Str2Bool(a.value, v);
      StreamMember(inStream, outStream, "v", v);
      if (outStream) a.value = v ? "true" : "false";
      break;
    }
    case rc_smallint:
    case rc_largeint: {
      LONG v = 0;
      if (inStream) Str2Int(a.value, v);
      StreamMember(inStream, outStream, "v", v);
      if (outStream) a.value = LargeInt2Str(v);
      break;
    }
    case rc_oid:
    case rc_word:
    case rc_dword: {
      DWORD v = 0;
      if (inStream) Str2Word(a.value, v);
      StreamMember(inStream, outStream, "v", v);
      if (outStream) a.value = DWord2Str(v);
      break;
    }
    case rc_float: {
      double v = 0;
      if (inStream) Str2Real(a.value, v);
      StreamMember(inStream, outStream, "v", v);
      if (outStream) a.value = MathReal2Str(v);
      break;
    }
    case rc_string:
      StreamMember(inStream, outStream, "value", a.value);
      break;
    case rc_datetime: {
      DateTime v;
      if (inStream) v = DateTime::FromCollapsed(a.value);
      StreamMember(inStream, outStream, "v", v);
      if (outStream) {
        if (!v.HasCompactForm())
          ThrowXmsg("Context element " + a.name + ": day " + DWord2Str(v.Julian()) + ", second " +
                    DWord2Str(v.Seconds()) + " is not a datetime value");
        a.value = v.CollapsedString();
      }
      break;
    }
    default:
      if (outStream) a.value = LString();
      break;
  }
  if (outStream) a.CheckReadable();
  group.End();
}

RCElement& RCElement::operator<<(const Variable& v) {
  ND_Poke(MyDataDefinition(), *this, v);
  return *this;
}

const RCElement& RCElement::operator>>(Variable& v) const {
  ND_Peek(MyDataDefinition(), *this, v);
  return *this;
}

const DataDefinition& RCElement::MyDataDefinition() { return DataClass<RCElement>::Definition(); }

void RCElement::Describe(DataDefinition& definition) {
  MemberTable<RCElement>(definition)
      .Member<&RCElement::version>("version")
      .Member<&RCElement::key>("key")
      .Member<&RCElement::name>("name")
      .Member<&RCElement::type>("type")
      .Member<&RCElement::value>("value");
}

// ---------------------------------------------------------------------------------------------
// Context: construction, copies, merging

const BaseExample::Registration Context::registor(kContextName, &Context::CreateAnInstance);

Context::Context() : data(std::make_unique<_Context>()) {}

Context::Context(const Context& other)
    : NamedDefinition(), BaseExample(), VersionedObject(), data(std::make_unique<_Context>()), noCache(other.noCache),
      version(0) {
  CopyElements(other, "Context::Context(copy): Warning - failed on ");
}

Context& Context::operator=(const Context& other) {
  if (this == &other) return *this;
  if (other.data != nullptr) {
    data = std::make_unique<_Context>();
    CopyElements(other, "Context::operator=: Warning - failed on ");
  }
  noCache = other.noCache;
  return *this;
}

Context& Context::operator+=(const Context& other) {
  KS_REQUIRE(data != NULL);
  if (other.data == nullptr || this == &other) return *this;
  for (Iterator it(other); it.Valid(); it++) {
    const RCElement& element = it();
    Iterator held = Locate(element.name);
    if (held.Valid()) held.Remove();
    if (!Insert(element))
      DebugString("Context::operator+=: Warning - failed on " + element.name, kSourcePath, __LINE__);
  }
  return *this;
}

Context::~Context() = default;

void Context::CopyElements(const Context& other, const char* warning) {
  if (other.data == nullptr) return;
  for (Iterator it(other); it.Valid(); it++)
    if (!Insert(it())) DebugString(warning + it().name, kSourcePath, __LINE__);
}

bool Context::Insert(const RCElement& element) {
  if (data->FindItem(&element) != nullptr) return false;
  return data->Insert(element) != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Context: elements

DWORD Context::Count() const { return data != nullptr ? data->Count() : 0; }

Context::Iterator Context::Locate(const LString& name) const {
  KS_REQUIRE(data != NULL);
  Iterator it(*this);
  while (it.Valid() && it.Name().icompare(name) != 0) it++;
  return it;
}

RCElementType Context::Exists(const LString& name) const {
  Iterator it = Locate(name);
  return it.Valid() ? it.Type() : rc_unknown;
}

void Context::AddElement(const LString& name, RCElementType type, const LString& value, bool key) {
  Iterator held = Locate(name);
  if (held.Valid()) held.Remove();
  if (!Insert(RCElement(name, type, value, key)))
    DebugString("Context::Add: Warning - failed on " + name, kSourcePath, __LINE__);
}

void Context::Add(const LString& name, const bool& value, bool key) {
  AddElement(name, rc_boolean, value ? "true" : "false", key);
}
void Context::Add(const LString& name, const short& value, bool key) {
  AddElement(name, rc_smallint, LargeInt2Str(value), key);
}
void Context::Add(const LString& name, const LONG& value, bool key) { AddElement(name, rc_largeint, LargeInt2Str(value), key); }
void Context::Add(const LString& name, const WORD& value, bool key) { AddElement(name, rc_word, DWord2Str(value), key); }
void Context::Add(const LString& name, const DWORD& value, bool key) { AddElement(name, rc_dword, DWord2Str(value), key); }
void Context::Add(const LString& name, const double& value, bool key) { AddElement(name, rc_float, MathReal2Str(value), key); }
void Context::Add(const LString& name, const LString& value, bool key) { AddElement(name, rc_string, value, key); }
void Context::Add(const LString& name, const OId& value, bool key) { AddElement(name, rc_oid, DWord2Str(value.Number()), key); }
void Context::Add(const LString& name, const DateTime& value, bool key) {
  AddElement(name, rc_datetime, value.CollapsedString(), key);
}

const RCElement& Context::Element(const LString& name) const {
  Iterator it = Locate(name);
  if (!it.Valid()) ThrowXmsg("Unable to locate " + name + " in Context");
  return it();
}

bool Context::GetBoolean(const LString& name) const {
  bool f = false;
  Str2Bool(Element(name).value, f);
  return f;
}

short Context::GetSmallInt(const LString& name) const {
  LONG f = 0;
  Str2Int(Element(name).value, f);
  KS_REQUIRE(f >= SMALLINT_MIN && f <= SMALLINT_MAX);
  return static_cast<short>(f);
}

WORD Context::GetWord(const LString& name) const {
  DWORD f = 0;
  Str2Word(Element(name).value, f);
  CheckCondition(!(f <= WORD_MAX), kSourcePath, __LINE__, "f >= 0 && f <= WORD_MAX", kPreCondition, true);
  return static_cast<WORD>(f);
}

LONG Context::GetLargeInt(const LString& name) const {
  LONG f = 0;
  Str2Int(Element(name).value, f);
  return f;
}

DWORD Context::GetDWord(const LString& name) const {
  DWORD f = 0;
  Str2Word(Element(name).value, f);
  return f;
}

double Context::GetFloat(const LString& name) const {
  double f = 0;
  Str2Real(Element(name).value, f);
  return f;
}

OId Context::GetOId(const LString& name) const {
  DWORD f = 0;
  Str2Word(Element(name).value, f);
  return OId(f);
}

LString Context::GetString(const LString& name) const { return Element(name).value; }

DateTime Context::GetDateTime(const LString& name) const {
  const RCElement& element = Element(name);
  const RCElementType type = element.type;
  KS_REQUIRE(type == rc_datetime);
  DateTime f;
  f.CollapsedString(element.value);
  return f;
}

// ---------------------------------------------------------------------------------------------
// Context: equality and order over the key elements

bool Context::operator==(const Context& other) const {
  if (data == nullptr || other.data == nullptr) return false;
  Iterator a(*this), b(other);
  for (; a.Valid() && b.Valid() && a().key && b().key; a++, b++)
    if (a.Name().icompare(b.Name()) != 0 || a().Compare(b()) != 0) return false;
  if (a.Valid() != b.Valid()) return false;
  if ((a.Valid() && a().key) || (b.Valid() && b().key)) return false;
  return true;
}

bool Context::operator>(const Context& other) const {
  if (data == nullptr) return false;
  if (other.data == nullptr) return true;
  Iterator a(*this), b(other);
  for (; a.Valid() && b.Valid() && a().key && b().key; a++, b++) {
    if (const int byName = a.Name().icompare(b.Name()); byName != 0) return byName > 0;
    if (const int byValue = a().Compare(b()); byValue != 0) return byValue > 0;
  }
  return a.Valid() && a().key;
}

// ---------------------------------------------------------------------------------------------
// Context: streams, values, versions, examples

// In named mode a group "Context": "version"; "data", the element tree (count, then the elements
// level by level); "noCache".
void Context::_Streamer(InStream* inStream, OutStream* outStream, Context& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, "Context");
  StreamMember(inStream, outStream, "version", a.version);
  KS_REQUIRE(a.data != NULL);
  {
    StreamFieldName field(stream, "data");
    if (inStream != nullptr)
      *inStream << static_cast<const __AVLStream&>(*a.data);
    else
      *outStream >> static_cast<__AVLStream&>(*a.data);  // empties the tree first
  }
  StreamMember(inStream, outStream, "noCache", a.noCache);
  group.End();
}

// Contexts arrive as remote-call values: each element is made and checked on its own before the
// tree takes any of them, so a value that does not fit its type is refused with `Xmsg`.
Context& Context::operator<<(const Variable& v) {
  const VarArray values{static_cast<TwoTupleList>(v)};
  if (const TwoTuple* elements = values.Find("data"); elements != nullptr) {
    const VarArray items{static_cast<TwoTupleList>(elements->Value())};
    for (DWORD i = 0; i < items.Count(); ++i) {
      RCElement element;
      element << items[i].Value();
      element.CheckReadable();
    }
  }
  ND_Poke(MyDataDefinition(), *this, v);
  return *this;
}

const Context& Context::operator>>(Variable& v) const {
  ND_Peek(MyDataDefinition(), *this, v);
  return *this;
}

void Context::ForceLoadVersion(const VersionId& v) {
  version = v;
  KS_REQUIRE(data != NULL);
  for (iAVLTreeBase::Node* node = data->First(); node != nullptr; node = data->Next(node))
    _Context::At(node)->ForceLoadVersion(v);
}

void Context::LoadExample() {
  Add("bool", true, true);
  Add("SmallInt", short{1}, false);
  Add("LargeInt", LONG{2}, true);
  Add("Word", WORD{3}, false);
  Add("DWord", DWORD{4}, true);
  Add("OId", OId(DWORD{5}), false);
  Add("String", LString("6"), true);
  Add("Float", 7.0, false);
  Add("DateTime", DateTime::Now(), true);
}

std::unique_ptr<BaseExample> Context::CreateAnInstance() { return std::make_unique<Context>(); }
std::unique_ptr<NamedDefinition> Context::Creator() { return std::make_unique<Context>(); }
const DataDefinition& Context::MyDataDefinition() { return DataClass<Context>::Definition(); }

void Context::Describe(DataDefinition& definition) {
  MemberTable<Context>(definition)
      .Member<&Context::version>("version")
      .Collection<&Context::data>("data")
      .Member<&Context::noCache>("noCache");
}

void Context::DumpToDebug(const LString& title) const {
  DebugString("==============", kSourcePath, __LINE__);
  DebugString("Context: " + title, kSourcePath, __LINE__);
  if (data != nullptr) {
    for (Iterator it(*this); it.Valid(); it++) {
      const RCElement& element = it();
      LString line = "    " + element.name + "=";
      if (element.type >= rc_unknown && element.type <= rc_datetime)
        line += LString(RCElementDebugLabel(element.type)) + element.value;
      if (element.key) line += "   **key**";
      DebugString(line, kSourcePath, __LINE__);
    }
  }
  DebugString("==============", kSourcePath, __LINE__);
}

// ---------------------------------------------------------------------------------------------
// Context::Iterator

Context::Iterator::Iterator(const Context& i) {
  KS_REQUIRE(i.data != NULL);
  data = std::make_unique<Data>(*i.data);
  data->ToFirst();
}

Context::Iterator::Iterator(const Iterator& i) {
  KS_REQUIRE(i.data != NULL);
  data = std::make_unique<Data>(*i.data);
}

Context::Iterator::~Iterator() = default;

void Context::Iterator::ToFirst() const {
  KS_REQUIRE(data != NULL);
  data->ToFirst();
}

bool Context::Iterator::Valid() const {
  KS_REQUIRE(data != NULL);
  return data->Valid();
}

void Context::Iterator::operator++(int) const {
  KS_REQUIRE(data != NULL);
  data->Next();
}

void Context::Iterator::Remove() {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(Valid());
  auto& tree = const_cast<_Context&>(static_cast<const _Context&>(*data->COwner()));
  tree.Remove(data->Place());
}

RCElementType Context::Iterator::Type() const { return (*this)().type; }

const LString& Context::Iterator::Name() const { return (*this)().name; }

const RCElement& Context::Iterator::operator()() const {
  KS_REQUIRE(Valid());
  return *data->Current();
}
