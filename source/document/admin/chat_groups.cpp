#include "document/admin/chat_groups.h"

#include "document/dataclass/record_lists_impl.h"
#include "document/scenario/logic_types.h"
#include "standard/check.h"

#define kSourcePath "source\\document\\chatgroups"

KS_DEFINE_TYPED_ITEM(ChatGroupItem)
KS_DEFINE_DATA_LIST(ChatGroupList)

void ChatGroupList::Remove(const unsigned int& index) {
  ::CheckCondition(index >= Count(), kSourcePath, __LINE__, "index < data->Count()", kPreCondition, true);
  RemoveByIndex(index);
}

void ChatGroupList::Remove(const ChatGroupItem& item) { RemoveByOID(item.ConversationOID()); }

void ChatGroupList::Modify(const ChatGroupItem& item) {
  const unsigned int pos = Find(item.ConversationOID());
  ::CheckCondition(pos == NPOS, kSourcePath, __LINE__, "pos != NPOS", kPreCondition, true);
  (*this)[pos] = item;
}

unsigned int ChatGroupList::Find(const OID_Conversation& a) const {
  ::CheckCondition(a.Number() == 0, kSourcePath, __LINE__, "::Valid(a)", kPreCondition, true);
  const int index = GetIndexOfItem(a);
  return index < 0 ? NPOS : static_cast<unsigned int>(index);
}

void ChatGroupList::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  Shape::ForceLoadVersion(version);
}
