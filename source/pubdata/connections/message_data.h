// Messages and conversations: chat lines, board posts and notices, and the conversations they
// belong to, as the client and the server exchange them.
//
// `MessageBody` is a message's content (none, or a text); `MessageDat` one message (its data in
// `MessageDat::Data`: identifiers, addressee, time stamp, read flag, priority, body and named
// attributes such as "From" and "Subject"); `MessageDataList` an ordered list of messages;
// `ConversationDat` one conversation (`ConversationDat::Data`: identifier, name, unread count,
// attributes; then its kind); `Conversations` an ordered list of conversations. The lists own
// copies of what is added and neither sorts nor removes duplicates.
//
// All seven are registered data classes (under their names, "MessageDat::Data" and
// "ConversationDat::Data" for the inner records) with save version 11: every constructor, the
// copy constructor included, sets version 11 and assignment never copies it. Stream form, each
// record in a named-mode group "<field> (<registered name>)", fields in this order:
//
//   MessageBody            "version" VersionId, "type" unsigned 32-bit (0 none, 1 text), then
//                          above version 10 "stringData" LString; at 10 and below "stringTest"
//                          bool (true for a text) and "stringData" only when it is true
//   MessageDat::Data       "version", "messageOID", "converseOID", "targetOID" OId,
//                          "targetWhat" unsigned, "timeStamp" DateTime, "isRead" bool,
//                          "priorityLevel" unsigned, "body" MessageBody, "attributes" TwoTupleList
//   MessageDat             "version", "data"
//   MessageDataList        "version", "data": the count, then every message
//   ConversationDat::Data  "version", "oid" OId, "name" LString, "unread" unsigned,
//                          "attributes" TwoTupleList
//   ConversationDat        "version", "data", "type" unsigned 32-bit
//   Conversations          "version", "data": the count, then every conversation
//
// Forcing a version passes it down so that a record can be written for an older peer: a message
// forces its data, a list its records; a message's data gives its body and attributes version 0
// below 10 and its own version from 10; a conversation's data gives its attributes version 0
// below 10 and version 10 from 10.
//
// Values: one object is used by one thread at a time. Broken preconditions (a stream pair, a
// text read from a body without one, an invalid identifier to find, an unread count that would
// overflow, an index to remove past the end) throw `Xfatal`; outside bytes that do not read
// throw `Xmsg` from the streams.
#pragma once

#include <memory>

#include "collect/dbbase/data_definition.h"
#include "collect/dbbase/oid.h"
#include "collect/containers/two_tuple.h"
#include "standard/date_time.h"
#include "standard/lstring.h"
#include "standard/stream.h"
#include "standard/widths.h"

template <class T>
class StreamableArray;
class Variable;

inline constexpr DWORD kMessageSaveVersion = 11;

// The operations every data class of this file has: its version, its field table, its
// instances made by name and its named values.
#define KS_MESSAGE_RECORD(Class)                                           \
  VersionId GetLoadVersion() const override { return version; }           \
  static void _Streamer(InStream* inStream, OutStream* outStream, Class& a); \
  KS_STREAM_MEMBERS(Class)                                                 \
  const Class& operator>>(Variable& value) const;                          \
  Class& operator<<(const Variable& value);                                \
  static std::unique_ptr<NamedDefinition> Creator();                       \
  static const DataDefinition& MyDataDefinition();                         \
  static void Describe(DataDefinition& definition);

class MessageBody : public NamedDefinition, public VersionedObject {
 public:
  enum Type : DWORD { noBody = 0, bodyString = 1 };

  MessageBody() = default;
  explicit MessageBody(const LString& text);
  // The kind is copied; the text only when the source holds one.
  MessageBody(const MessageBody& other);
  MessageBody& operator=(const MessageBody& other);
  ~MessageBody() override;

  bool Valid() const { return type != noBody; }
  Type TypeOf() const { return static_cast<Type>(type); }
  // The text; precondition "type == bodyString".
  operator const LString&() const;

  void ForceLoadVersion(const VersionId& v) override { version = v; }
  KS_MESSAGE_RECORD(MessageBody)

 private:
  VersionId version{kMessageSaveVersion};
  DWORD type = noBody;
  LString stringData;
};

class MessageDat : public NamedDefinition, public VersionedObject {
 public:
  class Data : public NamedDefinition, public VersionedObject {
   public:
    Data() = default;
    Data(const Data& other);
    Data& operator=(const Data& other);
    ~Data() override;

    void ForceLoadVersion(const VersionId& v) override;
    KS_MESSAGE_RECORD(Data)

    VersionId version{kMessageSaveVersion};
    OId messageOID;
    OId converseOID;
    OId targetOID;
    DWORD targetWhat = 0;
    DateTime timeStamp;
    bool isRead = false;
    DWORD priorityLevel = 0;
    MessageBody body;
    TwoTupleList attributes;
  };

  MessageDat() = default;
  MessageDat(const OId& conversation, const OId& message);
  MessageDat(const MessageDat& other);
  MessageDat& operator=(const MessageDat& other);
  ~MessageDat() override;

  // The body becomes a text body / the given body.
  MessageDat& operator=(const LString& text);
  MessageDat& operator=(const MessageBody& body);
  operator const MessageBody&() const { return data.body; }
  // The attributes, replaced or read as a whole; `+=` adds one through the list's add.
  MessageDat& operator=(const TwoTupleList& attributes);
  operator const TwoTupleList&() const { return data.attributes; }
  MessageDat& operator+=(const TwoTuple& attribute);

  // The sender and the subject: the attribute "From" / "Subject", changed in place or added at
  // the end; "(Unknown)" when the message has none.
  void From(const LString& sender);
  void Subject(const LString& subject);
  LString From() const;
  LString Subject() const;

  const OId& MessageOID() const { return data.messageOID; }
  void MessageOID(const OId& id) { data.messageOID = id; }
  const OId& OID() const { return data.messageOID; }
  const OId& ConversationOID() const { return data.converseOID; }
  void ConversationOID(const OId& id) { data.converseOID = id; }
  const OId& TargetOID() const { return data.targetOID; }
  void TargetOID(const OId& id) { data.targetOID = id; }
  unsigned int TargetWhat() const { return data.targetWhat; }
  void TargetWhat(const unsigned int& kind) { data.targetWhat = kind; }
  const DateTime& TimeStamp() const { return data.timeStamp; }
  void TimeStamp(const DateTime& when) { data.timeStamp = when; }
  bool IsRead() const { return data.isRead; }
  void IsRead(bool read) { data.isRead = read; }
  unsigned int PriorityLevel() const { return data.priorityLevel; }
  void PriorityLevel(unsigned int level) { data.priorityLevel = level; }
  // The time stamp as short date and time without seconds; "(Unknown)" when that is empty.
  LString TimeStampString() const;

  void ForceLoadVersion(const VersionId& v) override;
  KS_MESSAGE_RECORD(MessageDat)

 private:
  void SetAttribute(const char* name, const LString& value);
  LString Attribute(const char* name) const;

  VersionId version{kMessageSaveVersion};
  Data data;
};

class MessageDataList : public NamedDefinition, public VersionedObject {
 public:
  // What `Find` answers when no message matches.
  static constexpr DWORD kNotFound = 0xFFFFFFFFu;

  MessageDataList();
  MessageDataList(const MessageDataList& other);
  MessageDataList& operator=(const MessageDataList& other);
  ~MessageDataList() override;

  DWORD Count() const;
  // At or past the end the list grows by default messages.
  const MessageDat& operator[](const unsigned int& index) const;
  void Clear();
  void Append(const MessageDat& message);
  MessageDataList& operator+=(const MessageDat& message);
  MessageDataList& operator+=(const MessageDataList& other);
  // Precondition "index < data->Count()".
  void Remove(const unsigned int& index);
  // The index of the first message with this identifier (precondition "::Valid(a)"); messages
  // without an identifier never match; kNotFound when none does.
  DWORD Find(const OId& a) const;
  // The message with the same identifier takes every field of `message`; nothing when none.
  void Modify(const MessageDat& message);

  void ForceLoadVersion(const VersionId& v) override;
  KS_MESSAGE_RECORD(MessageDataList)

 private:
  VersionId version{kMessageSaveVersion};
  std::unique_ptr<StreamableArray<MessageDat>> data;
};

class ConversationDat : public NamedDefinition, public VersionedObject {
 public:
  // Kinds that users agree on; any other number is carried unchanged.
  enum Type : DWORD { plain = 0, bbsRoom = 2 };

  class Data : public NamedDefinition, public VersionedObject {
   public:
    Data() = default;
    Data(const Data& other);
    Data& operator=(const Data& other);
    ~Data() override;

    void ForceLoadVersion(const VersionId& v) override;
    KS_MESSAGE_RECORD(Data)

    VersionId version{kMessageSaveVersion};
    OId oid;
    LString name;
    DWORD unread = 0;
    TwoTupleList attributes;
  };

  ConversationDat() = default;
  ConversationDat(const OId& id, const LString& name);
  explicit ConversationDat(const LString& name);
  ConversationDat(const ConversationDat& other);
  ConversationDat& operator=(const ConversationDat& other);
  ~ConversationDat() override;

  const OId& OID() const { return data.oid; }
  const LString& Name() const { return data.name; }
  DWORD Unread() const { return data.unread; }
  Type TypeOf() const { return static_cast<Type>(type); }
  void TypeOf(const Type& kind) { type = kind; }

  operator const TwoTupleList&() const { return data.attributes; }
  ConversationDat& operator+=(const TwoTuple& attribute);
  ConversationDat& operator-=(const LString& name);

  // The unread count: ++ has the precondition "data.unread < DWORD_MAX", += that the sum stays
  // within 32 bits; -- and -= stop at 0.
  void operator++(int);
  void operator--(int);
  ConversationDat& operator+=(const DWORD& amount);
  ConversationDat& operator-=(const DWORD& amount);

  void ForceLoadVersion(const VersionId& v) override;
  KS_MESSAGE_RECORD(ConversationDat)

 private:
  VersionId version{kMessageSaveVersion};
  Data data;
  DWORD type = plain;
};

class Conversations : public NamedDefinition, public VersionedObject {
 public:
  Conversations();
  Conversations(const Conversations& other);
  Conversations& operator=(const Conversations& other);
  ~Conversations() override;

  DWORD Count() const;
  // At or past the end the list grows by default conversations.
  const ConversationDat& operator[](const unsigned int& index) const;
  void Clear();
  Conversations& operator+=(const ConversationDat& conversation);

  void ForceLoadVersion(const VersionId& v) override;
  KS_MESSAGE_RECORD(Conversations)

 private:
  VersionId version{kMessageSaveVersion};
  std::unique_ptr<StreamableArray<ConversationDat>> data;
};

#undef KS_MESSAGE_RECORD
