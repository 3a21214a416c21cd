// The change-code name table.
#include "system/change_codes.h"

#include "collect/containers/var_array.h"
#include "collect/containers/variable.h"
#include "standard/formatters.h"
#include "standard/stream.h"
#include "system/whats_changed.h"

namespace {

struct WhatName {
  std::uint32_t code;
  const char* name;
};

const WhatName kWhatNames[] = {
    {50u, "whMultiple"},
    {1000u, "whBoss"},
    {102u, "whApp"},
    {1001u, "whRouter"},
    {1002u, "whLoginServer"},
    {1003u, "whChatServer"},
    {1005u, "whServerManager"},
    {1006u, "whAppServerTask"},
    {9000u, "whCachedReport"},
    {9001u, "whCachedTrigger"},
    {10000u, "whGame"},
    {10001u, "whUser"},
    {10002u, "whGameFirm"},
    {10003u, "whGameFirmReadOnly"},
    {10004u, "whUserFirm"},
    {10005u, "whConversation"},
    {10006u, "whConversationGroup"},
    {10007u, "whConversationUser"},
    {10008u, "whMessage"},
    {10009u, "whPriorityMessage"},
    {10010u, "whCourse"},
    {10011u, "whCourseUser"},
    {10012u, "whInstitution"},
    {10013u, "whUserAssServer"},
    {10014u, "whGamePeriod"},
    {10015u, "whGameFirmPeriod"},
    {10017u, "whOffLine"},
    {10018u, "whAdminControl"},
    {10019u, "whWebSite"},
    {10020u, "whUpgrade"},
    {10021u, "whKnownVersion"},
    {10022u, "whProgram"},
    {10023u, "whProgramUpgrade"},
    {10024u, "whFtpLocation"},
    {10025u, "whFtpUpgradeLocation"},
    {10026u, "whAutoUpdate"},
    {10033u, "whHTMLTemplate"},
    {11001u, "whAdminEmail"},
    {11002u, "whModelType"},
    {11003u, "whSchedule"},
    {11004u, "whUserEvent"},
    {11005u, "whUpdateKnownAppAddress"},
    {11006u, "whScenarioTweaks"},
    {11007u, "whAppAccessed"},
    {11500u, "whProcessRequestEntry"},
    {14000u, "whDecision"},
    {14001u, "whDistributionDecision"},
    {14002u, "whInvestmentDecision"},
    {14003u, "whDecisionModifiers"},
    {14004u, "whOwnershipDecision"},
    {14005u, "whProductDecision"},
    {14006u, "whProjectDecision"},
    {14007u, "whMediaDecision"},
    {14008u, "whIndustryDecision"},
    {14009u, "whSegmentDecision"},
    {14010u, "whChannelDecision"},
    {14011u, "whBondDecision"},
    {14100u, "whCapacityDecision"},
    {14101u, "whServiceDecision"},
    {14102u, "whPackageDecision"},
    {14103u, "whStaffDecision"},
    {15000u, "whAttribute"},
    {15001u, "whAttributePeriod"},
    {15002u, "whChannel"},
    {15003u, "whChannelPeriod"},
    {15004u, "whFirm"},
    {15005u, "whFirmChannel"},
    {15006u, "whFirmPeriod"},
    {15007u, "whFirmOwnershipPeriod"},
    {15008u, "whFirmSegmentChannel"},
    {15009u, "whIndustryPeriod"},
    {15010u, "whIndustry"},
    {15011u, "whInterestPeriod"},
    {15012u, "whMedia"},
    {15013u, "whMediaHabit"},
    {15014u, "whProductAttribute"},
    {15015u, "whProductPeriod"},
    {15016u, "whProductSegment"},
    {15017u, "whProduct"},
    {15018u, "whProjectAttribute"},
    {15019u, "whProject"},
    {15020u, "whSCurve"},
    {15021u, "whSegmentDistribution"},
    {15022u, "whSegment"},
    {15023u, "whSegmentPeriod"},
    {15024u, "whSegmentPoint"},
    {15025u, "whShopping"},
    {15026u, "whWorld"},
    {15027u, "whWorldPeriod"},
    {15028u, "whBond"},
    {15029u, "whBondPeriod"},
    {16000u, "whCapacityType"},
    {16001u, "whCapacity"},
    {16002u, "whCapacityPeriod"},
    {16003u, "whFirmCapacity"},
    {16004u, "whFirmService"},
    {16005u, "whFirmStaff"},
    {16006u, "whPackage"},
    {16007u, "whProdSegmentCapacity"},
    {16008u, "whServiceType"},
    {16009u, "whService"},
    {16010u, "whServiceAttrib"},
    {16011u, "whStaffType"},
    {16012u, "whStaff"},
    {16013u, "whStaffPeriod"},
    {16014u, "whSegmentService"},
    {160000u, "whRobot"},
    {160001u, "whRobotPeriod"},
    {160002u, "whRobotControl"},
    {170000u, "whStrategy"},
    {170001u, "whStrategyPeriod"},
    {230000u, "whDocumentUser"},
    {230001u, "whDocumentUserProject"},
    {230002u, "whDocumentProject"},
    {230003u, "whDocumentProjectVariables"},
    {230004u, "whDocumentNode"},
    {230005u, "whDocumentResource"},
    {230006u, "whDocumentNodeResource"},
    {210000u, "whTessival"},
    {210001u, "whModel"},
    {210002u, "whClass"},
    {210003u, "whClassProperty"},
    {210004u, "whAssociation"},
    {210005u, "whAssociationProperty"},
    {210006u, "whAssociationRole"},
    {210007u, "whEquation"},
    {210008u, "whInstance"},
    {210009u, "whScreen"},
    {210010u, "whCollection"},
    {210012u, "whGraphicControl"},
    {210013u, "whGraphic"},
    {210014u, "whGraphicDepth"},
    {210015u, "whGraphicType"},
    {210016u, "whGraphicElement"},
    {210017u, "whGraphicItem"},
    {210018u, "whForm"},
    {210019u, "whFormControl"},
    {210020u, "whControlItem"},
    {14200u, "whHarmelProductDecision"},
    {14201u, "whHarmelAdvertisingDecision"},
    {14202u, "whHarmelSalesPromotionDecision"},
    {14203u, "whHarmelProdChannelDecision"},
    {14204u, "whHarmelMarketResearchDecision"},
    {500000u, "whSignificantStateChange"}
};

}  // namespace

LString ModelWhatChangedText(const ModelWhatChanged& code) {
  for (const WhatName& entry : kWhatNames)
    if (entry.code == code) return entry.name;
  return "Unknown";
}

std::uint32_t ModelWhatsChangedValue(const LString& name) {
  for (const WhatName& entry : kWhatNames)
    if (name == entry.name) return entry.code;
  return 0;
}

VarArray GetWhatNotList() {
  VarArray list;
  for (const WhatName& entry : kWhatNames) {
    list.Append(Variable(static_cast<DWORD>(entry.code)), Variable(entry.name));
  }
  return list;
}

LString DebugWhatNot(const WhatsChanged& change) {
  LString text = ModelWhatChangedText(static_cast<ModelWhatChanged>(change.TargetWhat())) + " " +
                 DWord2Str(change.TargetOID().Number()) + " " + change.StateText() + " " + change.TargetText();
  for (unsigned i = 1; i < change.Count(); ++i)
    text += " {" + ModelWhatChangedText(static_cast<ModelWhatChanged>(change.WhatIsIt(i))) + " " +
            DWord2Str(change.OID(i).Number()) + "}";
  return text;
}

InStream& operator<<(InStream& out, const ModelWhatChanged& code) {
  const unsigned int value = code;
  return out << value;
}

const OutStream& operator>>(const OutStream& in, ModelWhatChanged& code) {
  unsigned int value = 0;
  in >> value;
  code = static_cast<ModelWhatChanged>(value);
  return in;
}
