#include "pubdata/connections/message_data.h"

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/containers/var_array.h"
#include "collect/streamable.h"
#include "pubdata/connections/record_classes.h"
#include "standard/check.h"

#define kSourcePath "source\\pubdata\\messagedata"

namespace {

constexpr DWORD DWORD_MAX = 0xFFFFFFFFu;
// Below this version the inner lists of a record stream in their old form.
constexpr DWORD kFirstListVersion = 10;

const char kUnknown[] = "(Unknown)";

// The inner records first: a definition names the classes of its members when it is built.
void RegisterMessageDataClasses() {
  DataClass<MessageBody>::Register("MessageBody");
  DataClass<MessageDat::Data>::Register("MessageDat::Data");
  DataClass<MessageDat>::Register("MessageDat");
  DataClass<MessageDataList>::Register("MessageDataList");
  DataClass<ConversationDat::Data>::Register("ConversationDat::Data");
  DataClass<ConversationDat>::Register("ConversationDat");
  DataClass<Conversations>::Register("Conversations");
}
void UnregisterMessageDataClasses() {
  DataClass<Conversations>::Unregister();
  DataClass<ConversationDat>::Unregister();
  DataClass<ConversationDat::Data>::Unregister();
  DataClass<MessageDataList>::Unregister();
  DataClass<MessageDat>::Unregister();
  DataClass<MessageDat::Data>::Unregister();
  DataClass<MessageBody>::Unregister();
}
baseClassInit g_messageDataClasses(&RegisterMessageDataClasses, &UnregisterMessageDataClasses, kRecordClassPriority, kSourcePath, __LINE__);

// The array stream of a list's "data".
template <class Array>
void StreamItems(InStream* inStream, OutStream* outStream, Array& items) {
  StreamFieldName field(StreamOf(inStream, outStream), "data");
  if (inStream)
    *inStream << static_cast<const ArrayStream&>(items);
  else
    *outStream >> static_cast<ArrayStream&>(items);
}

}  // namespace

// The named values and the registry hooks of a data class.
#define KS_DATA_CLASS_BODY(Class)                                                          \
  const Class& Class::operator>>(Variable& value) const {                                        \
    ND_Peek(MyDataDefinition(), *this, value);                                                   \
    return *this;                                                                                \
  }                                                                                              \
  Class& Class::operator<<(const Variable& value) {                                              \
    ND_Poke(MyDataDefinition(), *this, value);                                                   \
    return *this;                                                                                \
  }                                                                                              \
  std::unique_ptr<NamedDefinition> Class::Creator() { return std::make_unique<Class>(); }        \
  const DataDefinition& Class::MyDataDefinition() { return DataClass<Class>::Definition(); }

KS_DATA_CLASS_BODY(MessageBody)
KS_DATA_CLASS_BODY(MessageDat::Data)
KS_DATA_CLASS_BODY(MessageDat)
KS_DATA_CLASS_BODY(MessageDataList)
KS_DATA_CLASS_BODY(ConversationDat::Data)
KS_DATA_CLASS_BODY(ConversationDat)
KS_DATA_CLASS_BODY(Conversations)

#undef KS_DATA_CLASS_BODY

// ---------------------------------------------------------------------------------------------
// MessageBody

MessageBody::MessageBody(const LString& text) : type(bodyString), stringData(text) {}

MessageBody::MessageBody(const MessageBody& other) : NamedDefinition(), VersionedObject() { *this = other; }

MessageBody& MessageBody::operator=(const MessageBody& other) {
  type = other.type;
  if (other.type == bodyString) stringData = other.stringData;
  return *this;
}

MessageBody::~MessageBody() = default;

MessageBody::operator const LString&() const {
  KS_REQUIRE(type == bodyString);
  return stringData;
}

void MessageBody::_Streamer(InStream* inStream, OutStream* outStream, MessageBody& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "MessageBody");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "type", a.type);
  if (a.version > kFirstListVersion) {
    StreamMember(inStream, outStream, "stringData", a.stringData);
  } else {
    bool stringTest = a.type == bodyString;
    StreamMember(inStream, outStream, "stringTest", stringTest);
    if (stringTest) StreamMember(inStream, outStream, "stringData", a.stringData);
  }
  group.End();
}

void MessageBody::Describe(DataDefinition& definition) {
  MemberTable<MessageBody>(definition)
      .Member<&MessageBody::version>("version")
      .Member<&MessageBody::type>("type")
      .Member<&MessageBody::stringData>("stringData");
}

// ---------------------------------------------------------------------------------------------
// MessageDat::Data

MessageDat::Data::Data(const Data& other) : NamedDefinition(), VersionedObject() { *this = other; }

MessageDat::Data& MessageDat::Data::operator=(const Data& other) {
  messageOID = other.messageOID;
  converseOID = other.converseOID;
  targetOID = other.targetOID;
  targetWhat = other.targetWhat;
  timeStamp = other.timeStamp;
  isRead = other.isRead;
  priorityLevel = other.priorityLevel;
  body = other.body;
  attributes = other.attributes;
  return *this;
}

MessageDat::Data::~Data() = default;

void MessageDat::Data::ForceLoadVersion(const VersionId& v) {
  version = v;
  const VersionId inner = v < kFirstListVersion ? VersionId(0) : v;
  body.ForceLoadVersion(inner);
  attributes.ForceLoadVersion(inner);
}

void MessageDat::Data::_Streamer(InStream* inStream, OutStream* outStream, Data& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "MessageDat::Data");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "messageOID", a.messageOID);
  StreamMember(inStream, outStream, "converseOID", a.converseOID);
  StreamMember(inStream, outStream, "targetOID", a.targetOID);
  StreamMember(inStream, outStream, "targetWhat", a.targetWhat);
  StreamMember(inStream, outStream, "timeStamp", a.timeStamp);
  StreamMember(inStream, outStream, "isRead", a.isRead);
  StreamMember(inStream, outStream, "priorityLevel", a.priorityLevel);
  StreamMember(inStream, outStream, "body", a.body);
  StreamMember(inStream, outStream, "attributes", a.attributes);
  group.End();
}

void MessageDat::Data::Describe(DataDefinition& definition) {
  MemberTable<Data>(definition)
      .Member<&Data::version>("version")
      .Member<&Data::messageOID>("messageOID")
      .Member<&Data::converseOID>("converseOID")
      .Member<&Data::targetOID>("targetOID")
      .Member<&Data::targetWhat>("targetWhat")
      .Member<&Data::timeStamp>("timeStamp")
      .Member<&Data::isRead>("isRead")
      .Member<&Data::priorityLevel>("priorityLevel")
      .Member<&Data::body>("body")
      .Member<&Data::attributes>("attributes");
}

// ---------------------------------------------------------------------------------------------
// MessageDat

MessageDat::MessageDat(const OId& conversation, const OId& message) {
  data.converseOID = conversation;
  data.messageOID = message;
}

MessageDat::MessageDat(const MessageDat& other) : NamedDefinition(), VersionedObject(), data(other.data) {}

MessageDat& MessageDat::operator=(const MessageDat& other) {
  data = other.data;
  return *this;
}

MessageDat::~MessageDat() = default;

MessageDat& MessageDat::operator=(const LString& text) {
  data.body = MessageBody(text);
  return *this;
}

MessageDat& MessageDat::operator=(const MessageBody& body) {
  data.body = body;
  return *this;
}

MessageDat& MessageDat::operator=(const TwoTupleList& attributes) {
  data.attributes = attributes;
  return *this;
}

MessageDat& MessageDat::operator+=(const TwoTuple& attribute) {
  data.attributes += attribute;
  return *this;
}

void MessageDat::SetAttribute(const char* name, const LString& value) {
  // The named-value array assigns a present name in its place and appends a new one.
  VarArray edited(data.attributes);
  edited.Append(Variable(name), Variable(value));
  data.attributes = edited;
}

LString MessageDat::Attribute(const char* name) const {
  const TwoTuple* pair = data.attributes.Find(name);
  return pair != nullptr ? static_cast<LString>(*pair) : LString(kUnknown);
}

void MessageDat::From(const LString& sender) { SetAttribute("From", sender); }
void MessageDat::Subject(const LString& subject) { SetAttribute("Subject", subject); }
LString MessageDat::From() const { return Attribute("From"); }
LString MessageDat::Subject() const { return Attribute("Subject"); }

LString MessageDat::TimeStampString() const {
  const LString text = data.timeStamp.AsString(true);
  return text.length() > 0 ? text : LString(kUnknown);
}

void MessageDat::ForceLoadVersion(const VersionId& v) {
  version = v;
  data.ForceLoadVersion(v);
}

void MessageDat::_Streamer(InStream* inStream, OutStream* outStream, MessageDat& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "MessageDat");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "data", a.data);
  group.End();
}

void MessageDat::Describe(DataDefinition& definition) {
  MemberTable<MessageDat>(definition).Member<&MessageDat::version>("version").Member<&MessageDat::data>("data");
}

// ---------------------------------------------------------------------------------------------
// MessageDataList

MessageDataList::MessageDataList() : data(std::make_unique<StreamableArray<MessageDat>>()) {}

MessageDataList::MessageDataList(const MessageDataList& other)
    : NamedDefinition(), VersionedObject(), data(std::make_unique<StreamableArray<MessageDat>>()) {
  *this = other;
}

MessageDataList& MessageDataList::operator=(const MessageDataList& i) {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(i.data != NULL);
  if (this != &i) *data = *i.data;
  return *this;
}

MessageDataList::~MessageDataList() = default;

DWORD MessageDataList::Count() const {
  KS_REQUIRE(data != NULL);
  return data->Count();
}

const MessageDat& MessageDataList::operator[](const unsigned int& index) const {
  KS_REQUIRE(data != NULL);
  return (*data)[index];
}

void MessageDataList::Clear() {
  KS_REQUIRE(data != NULL);
  data->Empty();
}

void MessageDataList::Append(const MessageDat& message) {
  KS_REQUIRE(data != NULL);
  data->Append(message);
}

MessageDataList& MessageDataList::operator+=(const MessageDat& message) {
  Append(message);
  return *this;
}

MessageDataList& MessageDataList::operator+=(const MessageDataList& other) {
  KS_REQUIRE(data != NULL);
  const MessageDataList source(other);  // the other list may be this one
  for (DWORD index = 0; index < source.Count(); ++index) data->Append(source[index]);
  return *this;
}

void MessageDataList::Remove(const unsigned int& index) {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(index < data->Count());
  data->Remove(index);
}

DWORD MessageDataList::Find(const OId& a) const {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(::Valid(a));
  for (DWORD index = 0; index < data->Count(); ++index) {
    const OId& id = (*data)[index].MessageOID();
    if (!::Valid(id)) continue;
    if (id == a) return index;
  }
  return kNotFound;
}

void MessageDataList::Modify(const MessageDat& message) {
  const DWORD index = Find(message.MessageOID());
  if (index < Count()) (*data)[index] = message;
}

void MessageDataList::ForceLoadVersion(const VersionId& v) {
  KS_REQUIRE(data != NULL);
  version = v;
  for (DWORD index = 0; index < data->Count(); ++index) (*data)[index].ForceLoadVersion(v);
}

void MessageDataList::_Streamer(InStream* inStream, OutStream* outStream, MessageDataList& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "MessageDataList");
  StreamMember(inStream, outStream, "version", a.version);
  KS_REQUIRE(a.data != NULL);
  StreamItems(inStream, outStream, *a.data);
  group.End();
}

void MessageDataList::Describe(DataDefinition& definition) {
  MemberTable<MessageDataList>(definition)
      .Member<&MessageDataList::version>("version")
      .Collection<&MessageDataList::data>("data");
}

// ---------------------------------------------------------------------------------------------
// ConversationDat::Data

ConversationDat::Data::Data(const Data& other) : NamedDefinition(), VersionedObject() { *this = other; }

ConversationDat::Data& ConversationDat::Data::operator=(const Data& other) {
  oid = other.oid;
  name = other.name;
  unread = other.unread;
  attributes = other.attributes;
  return *this;
}

ConversationDat::Data::~Data() = default;

void ConversationDat::Data::ForceLoadVersion(const VersionId& v) {
  version = v;
  attributes.ForceLoadVersion(v < kFirstListVersion ? VersionId(0) : VersionId(kFirstListVersion));
}

void ConversationDat::Data::_Streamer(InStream* inStream, OutStream* outStream, Data& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "ConversationDat::Data");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "oid", a.oid);
  StreamMember(inStream, outStream, "name", a.name);
  StreamMember(inStream, outStream, "unread", a.unread);
  StreamMember(inStream, outStream, "attributes", a.attributes);
  group.End();
}

void ConversationDat::Data::Describe(DataDefinition& definition) {
  MemberTable<Data>(definition)
      .Member<&Data::version>("version")
      .Member<&Data::oid>("oid")
      .Member<&Data::name>("name")
      .Member<&Data::unread>("unread")
      .Member<&Data::attributes>("attributes");
}

// ---------------------------------------------------------------------------------------------
// ConversationDat

ConversationDat::ConversationDat(const OId& id, const LString& name) {
  data.oid = id;
  data.name = name;
}

ConversationDat::ConversationDat(const LString& name) { data.name = name; }

ConversationDat::ConversationDat(const ConversationDat& other)
    : NamedDefinition(), VersionedObject(), data(other.data), type(other.type) {}

ConversationDat& ConversationDat::operator=(const ConversationDat& other) {
  data = other.data;
  type = other.type;
  return *this;
}

ConversationDat::~ConversationDat() = default;

ConversationDat& ConversationDat::operator+=(const TwoTuple& attribute) {
  data.attributes += attribute;
  return *this;
}

ConversationDat& ConversationDat::operator-=(const LString& name) {
  data.attributes -= name;
  return *this;
}

void ConversationDat::operator++(int) {
  KS_REQUIRE(data.unread < DWORD_MAX);
  ++data.unread;
}

void ConversationDat::operator--(int) {
  if (data.unread > 0) --data.unread;
}

ConversationDat& ConversationDat::operator+=(const DWORD& i) {
  KS_REQUIRE(data.unread <= DWORD_MAX - i);
  data.unread += i;
  return *this;
}

ConversationDat& ConversationDat::operator-=(const DWORD& i) {
  data.unread = i <= data.unread ? data.unread - i : 0;
  return *this;
}

void ConversationDat::ForceLoadVersion(const VersionId& v) {
  version = v;
  data.ForceLoadVersion(v);
}

void ConversationDat::_Streamer(InStream* inStream, OutStream* outStream, ConversationDat& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "ConversationDat");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "data", a.data);
  StreamMember(inStream, outStream, "type", a.type);
  group.End();
}

void ConversationDat::Describe(DataDefinition& definition) {
  MemberTable<ConversationDat>(definition)
      .Member<&ConversationDat::version>("version")
      .Member<&ConversationDat::data>("data")
      .Member<&ConversationDat::type>("type");
}

// ---------------------------------------------------------------------------------------------
// Conversations

Conversations::Conversations() : data(std::make_unique<StreamableArray<ConversationDat>>()) {}

Conversations::Conversations(const Conversations& other)
    : NamedDefinition(), VersionedObject(), data(std::make_unique<StreamableArray<ConversationDat>>()) {
  *this = other;
}

Conversations& Conversations::operator=(const Conversations& i) {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(i.data != NULL);
  if (this != &i) *data = *i.data;
  return *this;
}

Conversations::~Conversations() = default;

DWORD Conversations::Count() const {
  KS_REQUIRE(data != NULL);
  return data->Count();
}

const ConversationDat& Conversations::operator[](const unsigned int& index) const {
  KS_REQUIRE(data != NULL);
  return (*data)[index];
}

void Conversations::Clear() {
  KS_REQUIRE(data != NULL);
  data->Empty();
}

Conversations& Conversations::operator+=(const ConversationDat& conversation) {
  KS_REQUIRE(data != NULL);
  data->Append(conversation);
  return *this;
}

void Conversations::ForceLoadVersion(const VersionId& v) {
  KS_REQUIRE(data != NULL);
  version = v;
  for (DWORD index = 0; index < data->Count(); ++index) (*data)[index].ForceLoadVersion(v);
}

void Conversations::_Streamer(InStream* inStream, OutStream* outStream, Conversations& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "Conversations");
  StreamMember(inStream, outStream, "version", a.version);
  KS_REQUIRE(a.data != NULL);
  StreamItems(inStream, outStream, *a.data);
  group.End();
}

void Conversations::Describe(DataDefinition& definition) {
  MemberTable<Conversations>(definition)
      .Member<&Conversations::version>("version")
      .Collection<&Conversations::data>("data");
}
