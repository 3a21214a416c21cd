#include "network/client_context_data.h"

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/containers/var_array.h"
#include "system/class_init.h"

#define kSourcePath "source\\collect\\clientcontext"

namespace {

void RegisterClientContextClasses() { DataClass<GetClientContextForRPC>::Register("GetClientContextForRPC"); }
void UnregisterClientContextClasses() { DataClass<GetClientContextForRPC>::Unregister(); }

baseClassInit g_clientContextClasses(&RegisterClientContextClasses, &UnregisterClientContextClasses, 1050, kSourcePath, __LINE__);

}  // namespace

void GetClientContextForRPC::_Streamer(InStream* inStream, OutStream* outStream, GetClientContextForRPC& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "GetClientContextForRPC");
  StreamMember(inStream, outStream, "version", a.version);
  group.End();
}

const GetClientContextForRPC& GetClientContextForRPC::operator>>(Variable& value) const {
  VarArray values;
  ND_Peek(MyDataDefinition(), *this, values);
  value = static_cast<const TwoTupleList&>(values);
  return *this;
}

GetClientContextForRPC& GetClientContextForRPC::operator<<(const Variable& value) {
  ND_Poke(MyDataDefinition(), *this, VarArray(static_cast<TwoTupleList>(value)));
  return *this;
}

std::unique_ptr<NamedDefinition> GetClientContextForRPC::Creator() {
  return std::make_unique<GetClientContextForRPC>();
}

const DataDefinition& GetClientContextForRPC::MyDataDefinition() {
  return DataClass<GetClientContextForRPC>::Definition();
}

void GetClientContextForRPC::Describe(DataDefinition& definition) {
  MemberTable<GetClientContextForRPC>(definition).Member<&GetClientContextForRPC::version>("version");
}
