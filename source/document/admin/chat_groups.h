// The conversation-group tree that the chat windows show, as a flat list: each
// `ChatGroupItem` is one node (a world, a firm, a course or an institution) with its
// conversation, message counts and the conversation identifiers of its child nodes;
// `ChatGroupList` holds the nodes, found by conversation identifier.
//
// Data classes (dataclass/data_record.h), current version 2, copies at version 2.
//   ChatGroupItem  "loadVersion", "conversationOID", "what" (u32 change code), "whatOID",
//                  "whatName", "name", "whenMade", "unreadImportantMessageCount" (u32),
//                  "messageCount" and "unreadMessageCount" (u32, from 2), "subNodes"
//   ChatGroupList  "loadVersion", "data" (the nodes)
// An item's version can be forced to any value; a list's only lowered (fatal
// "::Compare(x, loadVersion) <= 0").
#pragma once

#include "collect/containers/oid_list.h"
#include "document/dataclass/record_lists.h"
#include "gen/model/converseoid.h"
#include "standard/date_time.h"
#include "system/change_codes.h"

#define KS_CHAT_GROUP_ITEM_FIELDS(X)                                                                          \
  X(FIELD, OID_Conversation, conversationOID, ConversationOID, "conversationOID", Always)                   \
  X(MEMBER, DWORD, what, "what", Always)                                                                     \
  X(FIELD, OId, whatOID, WhatOID, "whatOID", Always)                                                         \
  X(FIELD, LString, whatName, WhatName, "whatName", Always)                                                  \
  X(FIELD, LString, name, Name, "name", Always)                                                              \
  X(FIELD, DateTime, whenMade, WhenMade, "whenMade", Always)                                                 \
  X(FIELD, DWORD, unreadImportantMessageCount, UnreadImportantMessageCount, "unreadImportantMessageCount", Always) \
  X(FIELD, DWORD, messageCount, MessageCount, "messageCount", Since(2))                                      \
  X(FIELD, DWORD, unreadMessageCount, UnreadMessageCount, "unreadMessageCount", Since(2))                    \
  X(FIELD, OIDList, subNodes, SubNodes, "subNodes", Always)

class ChatGroupItem : public DataRecord<ChatGroupItem, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ChatGroupItem";
  static constexpr DWORD kCurrentVersion = 2;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(ChatGroupItem, KS_CHAT_GROUP_ITEM_FIELDS)

  ModelWhatChanged What() const { return static_cast<ModelWhatChanged>(what); }
  void What(const ModelWhatChanged& code) { what = code; }
  // The node's key in the list.
  const OId& OID() const { return conversationOID; }
};

class ChatGroupList : public DataList<ChatGroupList, ChatGroupItem, OID_Conversation> {
 public:
  static constexpr char kClassName[] = "ChatGroupList";
  static constexpr DWORD kCurrentVersion = 2;
  static constexpr const char* kVersionName = "loadVersion";
  static constexpr unsigned int NPOS = 0xFFFFFFFF;

  // Fatal "index < data->Count()" past the end.
  void Remove(const unsigned int& index);
  // The first node of the same conversation identifier (a node without one matches another
  // without one).
  void Remove(const ChatGroupItem& item);
  // Assigns the node to the first of its conversation (fatal "pos != NPOS" without one).
  void Modify(const ChatGroupItem& item);
  // The first node of that conversation, or NPOS (fatal "::Valid(a)" for 0).
  unsigned int Find(const OID_Conversation& a) const;
  void Clear() { Empty(); }
  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(ChatGroupItem)
KS_DECLARE_DATA_LIST(ChatGroupList)
