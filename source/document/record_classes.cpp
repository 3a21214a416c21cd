// The data classes of this library, registered in their order: one class-init entry per class
// at priority 15050 (their field tables are built when the library starts its class
// registrations), and the example lists also by name for `BaseExample::CreateInstance`, each
// between its item class and itself, taking effect at once. The exits run in reverse order.
#include "document/admin/chat_groups.h"
#include "document/admin/course_item.h"
#include "document/admin/course_list.h"
#include "document/admin/download_versions.h"
#include "document/admin/external_tool_group.h"
#include "document/admin/game_list.h"
#include "document/admin/import_users.h"
#include "document/admin/institution_item.h"
#include "document/admin/scenario_list.h"
#include "document/admin/schedules.h"
#include "document/admin/search_user_info.h"
#include "document/admin/user_item.h"
#include "document/admin/version_records.h"
#include "document/dataclass/record_classes.h"
#include "document/decisions/agency.h"
#include "document/decisions/bond_decision.h"
#include "document/decisions/decision_item.h"
#include "document/decisions/decision_template.h"
#include "document/decisions/distribution_decision.h"
#include "document/decisions/investment_decision.h"
#include "document/decisions/market_research.h"
#include "document/decisions/option_lists.h"
#include "document/decisions/media_decision.h"
#include "document/decisions/music_channel_decisions.h"
#include "document/decisions/music_product_decision.h"
#include "document/decisions/product_decision.h"
#include "document/decisions/project_decision.h"
#include "document/firm/branding_strategy.h"
#include "document/firm/decisions_data.h"
#include "document/firm/firm_data.h"
#include "document/firm/firm_names.h"
#include "document/firm/invest_data.h"
#include "document/firm/manufacturing_data.h"
#include "document/firm/ownership.h"
#include "document/firm/project_data.h"
#include "document/scenario/logic_types.h"
#include "document/scenario/robot_data.h"
#include "document/scenario/scenario_info.h"
#include "document/scenario/scenario_tweaks.h"
#include "document/scenario/shocks_effects.h"
#include "document/scenario/world_lookup.h"
#include "document/values/aged_value_list.h"
#include "document/server/app_create.h"
#include "document/server/known_servers.h"
#include "document/server/game_login.h"
#include "document/server/process_request.h"
#include "document/server/server_info.h"
#include "document/server/server_manager_info.h"
#include "document/server/server_registration.h"
#include "document/values/tagged_value_list.h"
#include "standard/example_registry.h"
#include "system/class_init.h"

#define kSourcePath "source\\document\\decndata"

namespace {

// Process requests register with the login data store's records, before the documents.
constexpr unsigned int kLoginStoreClassPriority = 9050;
baseClassInit g_initProcessRequest(&RegisterRecordClass<ProcessRequest>, &UnregisterRecordClass<ProcessRequest>,
                                   kLoginStoreClassPriority, kSourcePath, __LINE__);
baseClassInit g_initProcessRequestList(&RegisterRecordClass<ProcessRequestList>,
                                       &UnregisterRecordClass<ProcessRequestList>, kLoginStoreClassPriority,
                                       kSourcePath, __LINE__);

KS_RECORD_CLASS_INIT(TaggedValueItem);
KS_RECORD_EXAMPLE(TaggedValueList);
KS_RECORD_CLASS_INIT(TaggedValueList);
KS_RECORD_CLASS_INIT(AgedValueItem);
KS_RECORD_EXAMPLE(AgedValueList);
KS_RECORD_CLASS_INIT(AgedValueList);
KS_RECORD_CLASS_INIT(DecisionTemplateItem);
KS_RECORD_EXAMPLE(DecisionTemplateList);
KS_RECORD_CLASS_INIT(DecisionTemplateList);
KS_RECORD_CLASS_INIT(AgencyItem);
KS_RECORD_EXAMPLE(AgencyList);
KS_RECORD_CLASS_INIT(AgencyList);
KS_RECORD_CLASS_INIT(TabItem);
KS_RECORD_EXAMPLE(TabList);
KS_RECORD_CLASS_INIT(TabList);
KS_RECORD_CLASS_INIT(AdvertMessageItem);
KS_RECORD_EXAMPLE(AdvertMessageList);
KS_RECORD_CLASS_INIT(AdvertMessageList);
KS_RECORD_CLASS_INIT(DecisionItem);
KS_RECORD_CLASS_INIT(DecisionList);
KS_RECORD_CLASS_INIT(DistributionDecisionItem);
KS_RECORD_CLASS_INIT(DistributionDecisionList);
KS_RECORD_CLASS_INIT(MediaDecisionItem);
KS_RECORD_CLASS_INIT(MediaDecisionList);
KS_RECORD_CLASS_INIT(ProductDecisionItem);
KS_RECORD_CLASS_INIT(ProductDecisionList);
KS_RECORD_CLASS_INIT(InvestmentDecisionItem);
KS_RECORD_CLASS_INIT(InvestmentDecisionList);
KS_RECORD_CLASS_INIT(ProjectDecisionItem);
KS_RECORD_CLASS_INIT(ProjectDecisionList);
KS_RECORD_CLASS_INIT(ProjectItem);
KS_RECORD_CLASS_INIT(ProjectList);
KS_RECORD_CLASS_INIT(BondDecisionItem);
KS_RECORD_CLASS_INIT(BondDecisionList);
KS_RECORD_CLASS_INIT(HarmelAdvertisingDecisionItem);
KS_RECORD_CLASS_INIT(HarmelAdvertisingDecisionList);
KS_RECORD_CLASS_INIT(HarmelProdChannelDecisionItem);
KS_RECORD_CLASS_INIT(HarmelProdChannelDecisionList);
KS_RECORD_CLASS_INIT(HarmelProductDecisionItem);
KS_RECORD_CLASS_INIT(HarmelProductDecisionList);
KS_RECORD_CLASS_INIT(MarketResearchData);
KS_RECORD_CLASS_INIT(MarketResearchList);

// Scenario, world, robot and report documents.
KS_RECORD_CLASS_INIT(LogicTypeData);
KS_RECORD_CLASS_INIT(ScenarioTweaks);
KS_RECORD_CLASS_INIT(ShockData);
KS_RECORD_CLASS_INIT(ShockDataList);
KS_RECORD_CLASS_INIT(EffectData);
KS_RECORD_CLASS_INIT(EffectDataList);
KS_RECORD_CLASS_INIT(InjectData);
KS_RECORD_CLASS_INIT(WorldLookupFirmPeriod);
KS_RECORD_CLASS_INIT(WorldLookupFirm);
KS_RECORD_CLASS_INIT(WorldLookupPeriod);
KS_RECORD_CLASS_INIT(WorldLookupData);
KS_RECORD_CLASS_INIT(WorldLookupDataList);
KS_RECORD_CLASS_INIT(FirmRobotData);
KS_RECORD_CLASS_INIT(FirmRobotList);
KS_RECORD_CLASS_INIT(RobotDescription);
KS_RECORD_CLASS_INIT(RobotDescriptionList);
KS_RECORD_CLASS_INIT(ScenarioInfo);
KS_RECORD_CLASS_INIT(RobotMenuData);
KS_RECORD_CLASS_INIT(RobotMenuList);

// Firm, investment and ownership documents.
KS_RECORD_CLASS_INIT(Decisions_Data);
KS_RECORD_CLASS_INIT(Firm_Data);
KS_RECORD_CLASS_INIT(FirmDataBlock);
KS_RECORD_CLASS_INIT(Invest_Data);
KS_RECORD_CLASS_INIT(BrandingData);
KS_RECORD_CLASS_INIT(StrategyDocData);
KS_RECORD_CLASS_INIT(SECRequirements);
KS_RECORD_CLASS_INIT(OwnerDec_Data);
KS_RECORD_CLASS_INIT(ShareInvest_Data);
KS_RECORD_CLASS_INIT(GLProjectAttributeData);
KS_RECORD_CLASS_INIT(GLProjectData);
KS_RECORD_CLASS_INIT(GLProjectList);
KS_RECORD_CLASS_INIT(GLManufacturingData);

// Firm names exchanged when games are created.
KS_RECORD_CLASS_INIT(FirmNameItem);
KS_RECORD_CLASS_INIT(FirmNameList);
KS_RECORD_CLASS_INIT(UserFirmItem);
KS_RECORD_CLASS_INIT(UserFirmList);
KS_RECORD_CLASS_INIT(AppCreateItem);
KS_RECORD_CLASS_INIT(AppCreateList);

// Server registry and login records.
KS_RECORD_CLASS_INIT(ServerLocation);
KS_RECORD_CLASS_INIT(ServerDbLocation);
KS_RECORD_CLASS_INIT(ServerLocationList);
KS_RECORD_CLASS_INIT(ServerInfo);
KS_RECORD_CLASS_INIT(ServerInfoList);
KS_RECORD_CLASS_INIT(ServerRegistrationData);
KS_RECORD_CLASS_INIT(LDSClientRegistrationData);
KS_RECORD_CLASS_INIT(ServerManagerRegistrationData);
KS_RECORD_CLASS_INIT(KnownServerDelta);
KS_RECORD_CLASS_INIT(KnownServerDeltaTransferList);
KS_RECORD_CLASS_INIT(ServerManagerInfo);
KS_RECORD_CLASS_INIT(ServerManagerInfoList);
KS_RECORD_CLASS_INIT(GamData2);

// Administration documents.
KS_RECORD_CLASS_INIT(UserItem);
KS_RECORD_CLASS_INIT(UserList);
KS_RECORD_CLASS_INIT(SearchUserInfo);
KS_RECORD_CLASS_INIT(ImportUser);
KS_RECORD_CLASS_INIT(ImportUserList);
KS_RECORD_CLASS_INIT(ImportUserConflict);
KS_RECORD_CLASS_INIT(ImportUserConflictList);
KS_RECORD_CLASS_INIT(ImportUserResult);
KS_RECORD_CLASS_INIT(ExternalToolGroupItem);
KS_RECORD_CLASS_INIT(ExternalToolGroupList);
KS_RECORD_CLASS_INIT(InstitutionItem);
KS_RECORD_CLASS_INIT(InstitutionList);
KS_RECORD_CLASS_INIT(AdminControlItem);
KS_RECORD_CLASS_INIT(ProductVersionItem);
KS_RECORD_CLASS_INIT(ProductVersionList);
KS_RECORD_CLASS_INIT(UpgradeProductVersionItem);
KS_RECORD_CLASS_INIT(UpgradeProductVersionList);
KS_RECORD_CLASS_INIT(KnownVersionItem);
KS_RECORD_CLASS_INIT(KnownVersionList);
KS_RECORD_CLASS_INIT(UpgradeItem);
KS_RECORD_CLASS_INIT(UpgradeList);
KS_RECORD_CLASS_INIT(DownloadVersion);
KS_RECORD_CLASS_INIT(DownloadVersionList);
KS_RECORD_CLASS_INIT(ClientUpgradeCheck);
KS_RECORD_CLASS_INIT(CourseItem);
KS_RECORD_CLASS_INIT(CourseList);
KS_RECORD_CLASS_INIT(GameListItem);
KS_RECORD_CLASS_INIT(GameList);
KS_RECORD_CLASS_INIT(ScenarioItem);
KS_RECORD_CLASS_INIT(ScenarioList);
KS_RECORD_CLASS_INIT(ChatGroupItem);
KS_RECORD_CLASS_INIT(ChatGroupList);
KS_RECORD_CLASS_INIT(ScheduleInfo);
KS_RECORD_CLASS_INIT(ScheduleList);

}  // namespace
