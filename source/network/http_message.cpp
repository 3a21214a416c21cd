#include "network/http_message.h"

#include "collect/containers/string_list.h"
#include "collect/containers/two_tuple.h"
#include "collect/containers/variable.h"
#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "platform/os.h"
#include "standard/check.h"
#include "standard/debug_log.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/number_tools.h"
#include "standard/string_tools.h"
#include "system/class_init.h"

#define kSourcePath "source\\network\\httpmsg"

namespace {

void RegisterHttpMessageClasses() { DataClass<HTTPMessage>::Register("HTTPMessage"); }
void UnregisterHttpMessageClasses() { DataClass<HTTPMessage>::Unregister(); }
baseClassInit g_httpMessageClasses(&RegisterHttpMessageClasses, &UnregisterHttpMessageClasses, 9050, kSourcePath, __LINE__);

bool MultiValued(const LString& name) { return name == "Cookie" || name == "Set-Cookie" || name == "Link"; }

bool HoldsLineBreak(const LString& text) { return text.find_first_of("\r\n") != LString::npos; }

LString CgiNameOfHeader(const LString& name) { return to_upper("HTTP_" + ReplaceCharacter(name, '-', '_')); }

void AppendLine(MemoryBuffer& out, const LString& name, const LString& value) {
  const LString line = name + ": " + value + "\r\n";
  out.Store(line.c_str(), line.length());
}

}  // namespace

HTTPMessage::HTTPMessage() { CommonInit(); }

HTTPMessage::HTTPMessage(const HTTPMessage& other) : NamedDefinition(), VersionedObject() { *this = other; }

HTTPMessage& HTTPMessage::operator=(const HTTPMessage& other) {
  if (this == &other) return *this;
  CopyHeader(other);
  loadVersion = other.loadVersion;
  body = other.body;
  return *this;
}

HTTPMessage::~HTTPMessage() = default;

void HTTPMessage::CommonInit() {
  dict.Insert("SERVER_SOFTWARE", "Quillfern Web Server/1.0");
  dict.Insert("SERVER_NAME", "??");
  dict.Insert("GATEWAY_INTERFACE", "CGI/1.1");
}

void HTTPMessage::Reset() {
  dict.Clear();
  headerFields.Clear();
  startLine = LString();
  body.Reset();
  CommonInit();
}

void HTTPMessage::CopyHeader(const HTTPMessage& other) {
  Reset();
  startLine = other.startLine;
  headerFields = other.headerFields;
  for (TaggedStringDict::Cursor c(other.dict); c.Valid(); c++) dict.Insert(c.Tag(), c.Value());
  voidConstruct = other.voidConstruct;
}

// Header fields.

void HTTPMessage::AddHeaderField(const LString& name, const LString& value) {
  // Names and values reach the wire form as they are: a line break would start a line of its
  // own there.
  if (name.length() == 0) ThrowXmsg("HTTPMessage::AddHeaderField: Error: empty header name");
  if (HoldsLineBreak(name) || HoldsLineBreak(value))
    ThrowXmsg("HTTPMessage::AddHeaderField: Error: line break in header field " + name);

  const TwoTuple* existing = headerFields.Find(name);
  if (MultiValued(name)) {
    StringList values;
    if (existing != nullptr) {
      // The list's names are unique ignoring case: a single-valued field written in another
      // case becomes the first value of the list.
      const Variable& held = existing->Value();
      if (held.Type() == variable_type::kStringList)
        values = static_cast<StringList>(held);
      else
        values.Append(static_cast<LString>(held));
    }
    values.Append(value);
    headerFields.Append(Variable(name), Variable(values));
  } else {
    headerFields.Append(Variable(name), Variable(value));
  }
  EvalHeader(TwoTuple(name, value));
}

Variable HTTPMessage::HeaderField(const LString& name) const { return headerFields[Variable(name)]; }

bool HTTPMessage::HasHeaderField(const LString& name) const { return headerFields.Exists(Variable(name)); }

void HTTPMessage::EvalHeader(const TwoTuple& field) {
  const LString& name = field.Name();
  if (MultiValued(name)) return;
  KS_REQUIRE(name.length() > 0);
  const LString value = static_cast<LString>(field);
  dict.Insert(CgiNameOfHeader(name), value);
  if (name.icompare("Content-Length") == 0)
    dict.Insert("CONTENT_LENGTH", value);
  else if (name.icompare("Content-Type") == 0)
    dict.Insert("CONTENT_TYPE", value);
}

// CGI fields.

void HTTPMessage::AddCGIField(const LString& name, const LString& value) { dict.Insert(name, value); }

Variable HTTPMessage::CGIField(const LString& name) const { return Variable(dict[name]); }

bool HTTPMessage::HasCGIField(const LString& name) const { return dict.Exists(name); }

LString HTTPMessage::FieldText(const LString& name) const { return dict.Exists(name) ? dict[name] : LString(); }

VarArray HTTPMessage::CGIFields() const {
  VarArray fields;
  for (TaggedStringDict::Cursor c(dict); c.Valid(); c++) fields.Append(Variable(c.Tag()), Variable(c.Value()));
  return fields;
}

DWORD HTTPMessage::ContentLength() const {
  DWORD length = 0;
  if (!dict.Exists("CONTENT_LENGTH") || !Str2Word(dict["CONTENT_LENGTH"], length)) return 0;
  return length;
}

LString HTTPMessage::ContentType() const { return FieldText("CONTENT_TYPE"); }

LString HTTPMessage::HTTPVer() const { return FieldText("SERVER_PROTOCOL"); }

bool HTTPMessage::ConnectionClose() const {
  if (HTTPVer().icompare("http/1.0") == 0) return true;
  if (!HasHeaderField("Connection")) return false;
  return StripString(static_cast<LString>(HeaderField("Connection"))).icompare("close") == 0;
}

void HTTPMessage::SetTickCount() { dict.Insert("QF_TICK_COUNT", DWord2Str(platform::TickCount())); }

DWORD HTTPMessage::GetTickCount() const {
  if (!dict.Exists("QF_TICK_COUNT")) {
    DebugString("HTTPMessage::GetTickCount: Warning: QF_TICK_COUNT not set", kSourcePath, __LINE__);
    return platform::TickCount();
  }
  // The field may have come from another program with a streamed message.
  DWORD ticks = 0;
  const bool ok = Str2Word(dict["QF_TICK_COUNT"], ticks);
  if (!ok) ThrowXmsg("HTTPMessage::GetTickCount: Error: QF_TICK_COUNT is not a number: " + dict["QF_TICK_COUNT"]);
  return ticks;
}

// Body.

LString HTTPMessage::GetBodyString() const {
  const LString type = ContentType();
  if (type != "text/html" && type != "text/plain")
    DebugString("HTTPMessage::GetBodyString: Warning: ContentType=" + type, kSourcePath, __LINE__);
  return LString(body.DataPtr(), 0, body.Len());
}

void HTTPMessage::SetBody(const MemoryBuffer& newBody, const LString& contentType) {
  body = newBody;
  AddHeaderField("Content-Type", contentType);
  AddHeaderField("Content-Length", DWord2Str(body.Len()));
}

void HTTPMessage::SetBody(const HTTPMessage& other) { SetBody(other.body, other.ContentType()); }

void HTTPMessage::AppendBody(void* bytes, const unsigned int& length) {
  body.Store(bytes, length);
  AddHeaderField("Content-Length", DWord2Str(body.Len()));
}

// Output.

void HTTPMessage::CreateTransportDataBlock(MemoryBuffer& out) const {
  KS_REQUIRE(startLine.length() > 0);
  const LString first = startLine + "\r\n";
  out.Store(first.c_str(), first.length());
  for (VarArray::Cursor c(headerFields); c.Valid(); c++) {
    const Variable& value = c.Value();
    const LString name = static_cast<LString>(c.Name());
    if (value.Type() == variable_type::kString) {
      AppendLine(out, name, static_cast<LString>(value));
    } else if (value.Type() == variable_type::kStringList) {
      const StringList values = static_cast<StringList>(value);
      for (DWORD i = 0; i < values.Count(); ++i) AppendLine(out, name, values[i]);
    }
  }
  out.Store("\r\n", 2);
  out.Store(body);
}

void HTTPMessage::DumpToDebug() const {
  DebugString("HTTPMessage::DumpToDebug", kSourcePath, __LINE__);
  DebugString("startLine: " + startLine, kSourcePath, __LINE__);
  for (VarArray::Cursor c(headerFields); c.Valid(); c++)
    DebugString(static_cast<LString>(c.Name()) + ": " + static_cast<LString>(c.Value()), kSourcePath, __LINE__);
  for (TaggedStringDict::Cursor c(dict); c.Valid(); c++)
    DebugString(c.Tag() + "=" + c.Value(), kSourcePath, __LINE__);
}

// Data class.

void HTTPMessage::ForceLoadVersion(const VersionId& x) {
  KS_REQUIRE(::Compare(x, loadVersion) <= 0);
  loadVersion = x;
}

void HTTPMessage::_Streamer(InStream* inStream, OutStream* outStream, HTTPMessage& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "HTTPMessage");
  StreamMember(inStream, outStream, "loadVersion", a.loadVersion);
  StreamMember(inStream, outStream, "startLine", a.startLine);
  StreamMember(inStream, outStream, "headerFields", a.headerFields);
  if (a.loadVersion >= 2) StreamMember(inStream, outStream, "dict", a.dict);
  // Reading a buffer appends to what it holds.
  if (outStream != nullptr) a.body.Reset();
  StreamMember(inStream, outStream, "body", a.body);
  group.End();
}

const HTTPMessage& HTTPMessage::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

HTTPMessage& HTTPMessage::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> HTTPMessage::Creator() { return std::make_unique<HTTPMessage>(); }

const DataDefinition& HTTPMessage::MyDataDefinition() { return DataClass<HTTPMessage>::Definition(); }

void HTTPMessage::Describe(DataDefinition& definition) {
  MemberTable<HTTPMessage>(definition)
      .Member<&HTTPMessage::loadVersion>("loadVersion")
      .Member<&HTTPMessage::startLine>("startLine")
      .Member<&HTTPMessage::headerFields>("headerFields")
      .Member<&HTTPMessage::dict>("dict")
      .Member<&HTTPMessage::body>("body");
}
