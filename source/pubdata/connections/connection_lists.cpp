#include "pubdata/connections/connection_lists.h"

#include "collect/streamable.h"
#include "standard/check.h"
#include "standard/formatters.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\pubdata\\connect"

namespace {

const ConnectionRecordList<RouterItem>::Names kRouterNames{"RouterList", "routerArray", "routerArray != NULL",
                                                           "a.routerArray != NULL"};
const ConnectionRecordList<ConnectionItem>::Names kConnectionNames{"ConnectionList", "connectArray",
                                                                   "connectArray != NULL", "a.connectArray != NULL"};
const ConnectionRecordList<CourseSettingItem>::Names kCourseNames{"CourseSettingList", "courseArray",
                                                                  "courseArray != NULL", "a.courseArray != NULL"};

}  // namespace

template <class Item>
ConnectionRecordList<Item>::ConnectionRecordList(const Names& names)
    : names(&names), array(std::make_unique<StreamableArray<Item>>()) {}

template <class Item>
ConnectionRecordList<Item>::ConnectionRecordList(const ConnectionRecordList& other)
    : VersionedObject(), names(other.names), array(std::make_unique<StreamableArray<Item>>()) {
  *this = other;
}

template <class Item>
ConnectionRecordList<Item>& ConnectionRecordList<Item>::operator=(const ConnectionRecordList& other) {
  StreamableArray<Item>& own = Array(__LINE__);
  CheckCondition(other.array == nullptr, kSourcePath, __LINE__, names->otherCheck, kPreCondition, true);
  if (this != &other) own = *other.array;
  return *this;
}

template <class Item>
ConnectionRecordList<Item>::~ConnectionRecordList() = default;

template <class Item>
StreamableArray<Item>& ConnectionRecordList<Item>::Array(int line) const {
  CheckCondition(array == nullptr, kSourcePath, line, names->arrayCheck, kPreCondition, true);
  return *array;
}

template <class Item>
Item& ConnectionRecordList<Item>::operator[](const unsigned int& index) {
  StreamableArray<Item>& items = Array(__LINE__);
  KS_REQUIRE(index < Count());
  return items[index];
}

template <class Item>
const Item& ConnectionRecordList<Item>::operator[](const unsigned int& index) const {
  const StreamableArray<Item>& items = Array(__LINE__);
  KS_REQUIRE(index < Count());
  return items[index];
}

template <class Item>
DWORD ConnectionRecordList<Item>::Count() const {
  return Array(__LINE__).Count();
}

template <class Item>
void ConnectionRecordList<Item>::Remove(const unsigned int& index) {
  StreamableArray<Item>& items = Array(__LINE__);
  KS_REQUIRE(index < Count());
  items.Remove(index);
}

template <class Item>
void ConnectionRecordList<Item>::Empty() {
  Array(__LINE__).Empty();
}

template <class Item>
void ConnectionRecordList<Item>::ForceLoadVersion(const VersionId& version) {
  StreamableArray<Item>& items = Array(__LINE__);
  loadVersion = version;
  for (DWORD i = 0; i < items.Count(); ++i) items[i].ForceLoadVersion(version);
}

template <class Item>
void ConnectionRecordList<Item>::AppendCopy(const Item& item) {
  Array(__LINE__).Append(item);
}

template <class Item>
void ConnectionRecordList<Item>::Stream(InStream* inStream, OutStream* outStream, ConnectionRecordList& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, a.names->className);
  StreamMember(inStream, outStream, "version", a.loadVersion);
  CheckCondition(a.array == nullptr, kSourcePath, __LINE__, a.names->otherCheck, kPreCondition, true);
  {
    StreamFieldName field(stream, a.names->arrayTag);
    if (inStream)
      *inStream << static_cast<const ArrayStream&>(*a.array);
    else
      *outStream >> static_cast<ArrayStream&>(*a.array);
  }
  group.End();
}

template <class Item>
int NamedRecordList<Item>::FindByName(const LString& name) const {
  const LString wanted = Locase(name);
  for (DWORD i = 0; i < this->Count(); ++i)
    if (Locase((*this)[i].Name()) == wanted) return static_cast<int>(i);
  return -1;
}

template <class Item>
void NamedRecordList<Item>::Append(const Item& item) {
  Item copy(item);
  if (Exist(copy.Name())) {
    LString candidate;
    for (DWORD number = 2;; ++number) {
      candidate = copy.Name() + " (" + DWord2Str(number) + ")";
      if (!Exist(candidate)) break;
    }
    copy.Name(candidate);
  }
  this->AppendCopy(copy);
}

template class ConnectionRecordList<RouterItem>;
template class ConnectionRecordList<ConnectionItem>;
template class ConnectionRecordList<CourseSettingItem>;
template class NamedRecordList<RouterItem>;
template class NamedRecordList<ConnectionItem>;

RouterList::RouterList() : NamedRecordList(kRouterNames) {}
RouterList::RouterList(const RouterList& other) = default;
RouterList& RouterList::operator=(const RouterList& other) = default;
RouterList::~RouterList() = default;

ConnectionList::ConnectionList() : NamedRecordList(kConnectionNames) {}
ConnectionList::ConnectionList(const ConnectionList& other) = default;
ConnectionList& ConnectionList::operator=(const ConnectionList& other) = default;
ConnectionList::~ConnectionList() = default;

CourseSettingList::CourseSettingList() : ConnectionRecordList(kCourseNames) {}
CourseSettingList::CourseSettingList(const CourseSettingList& other) = default;
CourseSettingList& CourseSettingList::operator=(const CourseSettingList& other) = default;
CourseSettingList::~CourseSettingList() = default;
