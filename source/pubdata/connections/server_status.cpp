#include "pubdata/connections/server_status.h"

#include <algorithm>

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "pubdata/connections/record_classes.h"

#define kSourcePath "source\\pubdata\\srvstat"

namespace {

void RegisterServerStatusClasses() { DataClass<ServerStatusInfo>::Register("ServerStatusInfo"); }
void UnregisterServerStatusClasses() { DataClass<ServerStatusInfo>::Unregister(); }
baseClassInit g_serverStatusClasses(&RegisterServerStatusClasses, &UnregisterServerStatusClasses, kRecordClassPriority, kSourcePath, __LINE__);

}  // namespace

ServerStatusInfo::~ServerStatusInfo() = default;

void ServerStatusInfo::_Streamer(InStream* inStream, OutStream* outStream, ServerStatusInfo& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "ServerStatusInfo");
  StreamMember(inStream, outStream, "percentCPU", a.percentCPU);
  StreamMember(inStream, outStream, "percentRPC", a.percentRPC);
  StreamMember(inStream, outStream, "numRPC", a.numRPC);
  group.End();
}

const ServerStatusInfo& ServerStatusInfo::operator>>(Variable& value) const {
  ND_Peek(MyDataDefinition(), *this, value);
  return *this;
}

ServerStatusInfo& ServerStatusInfo::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, value);
  return *this;
}

std::unique_ptr<NamedDefinition> ServerStatusInfo::Creator() { return std::make_unique<ServerStatusInfo>(); }
const DataDefinition& ServerStatusInfo::MyDataDefinition() { return DataClass<ServerStatusInfo>::Definition(); }

void ServerStatusInfo::Describe(DataDefinition& definition) {
  MemberTable<ServerStatusInfo>(definition)
      .Member<&ServerStatusInfo::percentCPU>("percentCPU")
      .Member<&ServerStatusInfo::percentRPC>("percentRPC")
      .Member<&ServerStatusInfo::numRPC>("numRPC");
}

OnlineStatus::~OnlineStatus() = default;

void OnlineStatus::NetSpeed(int value) { netSpeed = std::clamp(value, 0, 100); }
void OnlineStatus::ServerUsage(int value) { serverUsage = std::clamp(value, 0, 100); }

CountdownData::~CountdownData() = default;

void CountdownData::SetText(const LString& value) {
  text = value;
  payload |= textPresent;
}

void CountdownData::SetTime(const Time& value) {
  time = value;
  payload |= timePresent;
}

void CountdownData::SetUrgency(Urgency value) {
  urgency = value;
  payload |= urgencyPresent;
}

LString CountdownData::GetText() const { return QueryPayload(textPresent) ? text : LString(); }
Time CountdownData::GetTime() const { return QueryPayload(timePresent) ? time : Time(); }
CountdownData::Urgency CountdownData::GetUrgency() const {
  return QueryPayload(urgencyPresent) ? static_cast<Urgency>(urgency) : none;
}

void CountdownData::_Streamer(InStream* inStream, OutStream* outStream, CountdownData& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  const StreamIndents& stream = StreamOf(inStream, outStream);
  StreamGroup group(stream, "CountdownData");
  StreamMember(inStream, outStream, "payload", a.payload);
  StreamMember(inStream, outStream, "text", a.text);
  {
    StreamFieldName field(stream, "time");
    if (inStream)
      *inStream << a.time;
    else
      *outStream >> a.time;
  }
  StreamMember(inStream, outStream, "urgent", a.urgency);
  group.End();
}
