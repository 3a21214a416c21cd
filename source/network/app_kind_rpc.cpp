// The remote queries of the application-kind table: eleven of its questions callable by name.
//
// Each takes exactly one parameter (the prod type, or the name for "ProdTypeFromLogicalName")
// and answers through the query of the same name. The parameter list comes from a peer, so a
// wrong count is refused with an `Xmsg` rather than a fatal check.
#include <type_traits>
#include <typeinfo>

#include "collect/containers/var_array.h"
#include "network/rpc_table.h"
#include "standard/app_kinds.h"
#include "standard/exceptions.h"

namespace {

Variable OnlyParameter(const VarArray& params) {
  if (params.Count() != 1) ThrowXmsg("params.Count() == 1 does not hold");
  return params[Variable(LONG{0})];
}

template <class Answer, Answer (*Query)(const DWORD&)>
void ByProdType(Variable& result, const VarArray& params) {
  DWORD prodType = 0;
  prodType << OnlyParameter(params);
  const Answer answer = Query(prodType);
  if constexpr (std::is_enum_v<Answer>)
    static_cast<DWORD>(answer) >> result;
  else
    answer >> result;
}

void ProdTypeFromLogicalNameRPC(Variable& result, const VarArray& params) {
  LString name;
  name << OnlyParameter(params);
  ProdTypeFromLogicalName(name) >> result;
}

using Params = RPCParamTypes<DWORD>;
const _PackageRPC* const kPackage = __stdPackage();

_CreateRPC g_playerType("GetPlayerType", &ByProdType<PlayerType, GetPlayerType>, &typeid(DWORD), Params::list,
                        kPackage);
_CreateRPC g_isClient("IsClient", &ByProdType<bool, IsClient>, &typeid(bool), Params::list, kPackage);
_CreateRPC g_isSolo("IsSolo", &ByProdType<bool, IsSolo>, &typeid(bool), Params::list, kPackage);
_CreateRPC g_isOffline("IsOffline", &ByProdType<bool, IsOffline>, &typeid(bool), Params::list, kPackage);
_CreateRPC g_clientProduct("ClientProduct", &ByProdType<DWORD, ClientProduct>, &typeid(DWORD), Params::list,
                           kPackage);
_CreateRPC g_soloProduct("SoloProduct", &ByProdType<DWORD, SoloProduct>, &typeid(DWORD), Params::list, kPackage);
_CreateRPC g_offlineProduct("OfflineProduct", &ByProdType<DWORD, OfflineProduct>, &typeid(DWORD), Params::list,
                            kPackage);
_CreateRPC g_primaryDisplayName("PrimaryDisplayName", &ByProdType<LString, PrimaryDisplayName>, &typeid(LString),
                                Params::list, kPackage);
_CreateRPC g_displayName("DisplayName", &ByProdType<LString, DisplayName>, &typeid(LString), Params::list,
                         kPackage);
_CreateRPC g_logicalName("LogicalName", &ByProdType<LString, LogicalName>, &typeid(LString), Params::list,
                         kPackage);
_CreateRPC g_prodTypeFromLogicalName("ProdTypeFromLogicalName", &ProdTypeFromLogicalNameRPC, &typeid(DWORD),
                                     RPCParamTypes<LString>::list, kPackage);

}  // namespace
