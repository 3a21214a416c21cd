// The change codes (what-codes): the kinds of object a change announcement names, and the
// names by which logs and stored keys show them.
//
// One list gives the enumeration and the name table. A code without an entry has no name:
// `ModelWhatChangedText` answers "Unknown" for it.
#pragma once

#include "standard/lstring.h"
#include "standard/widths.h"

#define KS_MODEL_WHAT_CHANGED_CODES(X) \
  X(whMultiple, 50) \
  X(whBoss, 1000) \
  X(whApp, 102) \
  X(whRouter, 1001) \
  X(whLoginServer, 1002) \
  X(whChatServer, 1003) \
  X(whServerManager, 1005) \
  X(whAppServerTask, 1006) \
  X(whCachedReport, 9000) \
  X(whCachedTrigger, 9001) \
  X(whGame, 10000) \
  X(whUser, 10001) \
  X(whGameFirm, 10002) \
  X(whGameFirmReadOnly, 10003) \
  X(whUserFirm, 10004) \
  X(whConversation, 10005) \
  X(whConversationGroup, 10006) \
  X(whConversationUser, 10007) \
  X(whMessage, 10008) \
  X(whPriorityMessage, 10009) \
  X(whCourse, 10010) \
  X(whCourseUser, 10011) \
  X(whInstitution, 10012) \
  X(whUserAssServer, 10013) \
  X(whGamePeriod, 10014) \
  X(whGameFirmPeriod, 10015) \
  X(whOffLine, 10017) \
  X(whAdminControl, 10018) \
  X(whWebSite, 10019) \
  X(whUpgrade, 10020) \
  X(whKnownVersion, 10021) \
  X(whProgram, 10022) \
  X(whProgramUpgrade, 10023) \
  X(whFtpLocation, 10024) \
  X(whFtpUpgradeLocation, 10025) \
  X(whAutoUpdate, 10026) \
  X(whHTMLTemplate, 10033) \
  X(whAdminEmail, 11001) \
  X(whModelType, 11002) \
  X(whSchedule, 11003) \
  X(whUserEvent, 11004) \
  X(whUpdateKnownAppAddress, 11005) \
  X(whScenarioTweaks, 11006) \
  X(whAppAccessed, 11007) \
  X(whProcessRequestEntry, 11500) \
  X(whDecision, 14000) \
  X(whDistributionDecision, 14001) \
  X(whInvestmentDecision, 14002) \
  X(whDecisionModifiers, 14003) \
  X(whOwnershipDecision, 14004) \
  X(whProductDecision, 14005) \
  X(whProjectDecision, 14006) \
  X(whMediaDecision, 14007) \
  X(whIndustryDecision, 14008) \
  X(whSegmentDecision, 14009) \
  X(whChannelDecision, 14010) \
  X(whBondDecision, 14011) \
  X(whCapacityDecision, 14100) \
  X(whServiceDecision, 14101) \
  X(whPackageDecision, 14102) \
  X(whStaffDecision, 14103) \
  X(whAttribute, 15000) \
  X(whAttributePeriod, 15001) \
  X(whChannel, 15002) \
  X(whChannelPeriod, 15003) \
  X(whFirm, 15004) \
  X(whFirmChannel, 15005) \
  X(whFirmPeriod, 15006) \
  X(whFirmOwnershipPeriod, 15007) \
  X(whFirmSegmentChannel, 15008) \
  X(whIndustryPeriod, 15009) \
  X(whIndustry, 15010) \
  X(whInterestPeriod, 15011) \
  X(whMedia, 15012) \
  X(whMediaHabit, 15013) \
  X(whProductAttribute, 15014) \
  X(whProductPeriod, 15015) \
  X(whProductSegment, 15016) \
  X(whProduct, 15017) \
  X(whProjectAttribute, 15018) \
  X(whProject, 15019) \
  X(whSCurve, 15020) \
  X(whSegmentDistribution, 15021) \
  X(whSegment, 15022) \
  X(whSegmentPeriod, 15023) \
  X(whSegmentPoint, 15024) \
  X(whShopping, 15025) \
  X(whWorld, 15026) \
  X(whWorldPeriod, 15027) \
  X(whBond, 15028) \
  X(whBondPeriod, 15029) \
  X(whCapacityType, 16000) \
  X(whCapacity, 16001) \
  X(whCapacityPeriod, 16002) \
  X(whFirmCapacity, 16003) \
  X(whFirmService, 16004) \
  X(whFirmStaff, 16005) \
  X(whPackage, 16006) \
  X(whProdSegmentCapacity, 16007) \
  X(whServiceType, 16008) \
  X(whService, 16009) \
  X(whServiceAttrib, 16010) \
  X(whStaffType, 16011) \
  X(whStaff, 16012) \
  X(whStaffPeriod, 16013) \
  X(whSegmentService, 16014) \
  X(whRobot, 160000) \
  X(whRobotPeriod, 160001) \
  X(whRobotControl, 160002) \
  X(whStrategy, 170000) \
  X(whStrategyPeriod, 170001) \
  X(whDocumentUser, 230000) \
  X(whDocumentUserProject, 230001) \
  X(whDocumentProject, 230002) \
  X(whDocumentProjectVariables, 230003) \
  X(whDocumentNode, 230004) \
  X(whDocumentResource, 230005) \
  X(whDocumentNodeResource, 230006) \
  X(whTessival, 210000) \
  X(whModel, 210001) \
  X(whClass, 210002) \
  X(whClassProperty, 210003) \
  X(whAssociation, 210004) \
  X(whAssociationProperty, 210005) \
  X(whAssociationRole, 210006) \
  X(whEquation, 210007) \
  X(whInstance, 210008) \
  X(whScreen, 210009) \
  X(whCollection, 210010) \
  X(whGraphicControl, 210012) \
  X(whGraphic, 210013) \
  X(whGraphicDepth, 210014) \
  X(whGraphicType, 210015) \
  X(whGraphicElement, 210016) \
  X(whGraphicItem, 210017) \
  X(whForm, 210018) \
  X(whFormControl, 210019) \
  X(whControlItem, 210020)

enum ModelWhatChanged : DWORD {
#define KS_WHAT_CHANGED_ENUMERATOR_(name, code) name = code,
  KS_MODEL_WHAT_CHANGED_CODES(KS_WHAT_CHANGED_ENUMERATOR_)
#undef KS_WHAT_CHANGED_ENUMERATOR_
};

// The code's name ("whServerManager" for 1005), or "Unknown" when the table lacks the code.
LString ModelWhatChangedText(const ModelWhatChanged& code);
