#include "document/scenario/scenario_info.h"

#include "document/dataclass/record_lists_impl.h"
#include "standard/app_kinds.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"

#define kSourcePath "source\\document\\scenariodata"

template <DWORD Word>
void RobotMenuVersionWord<Word>::After(RecordIo& io, VersionId& version, const char* className) {
  if (version.Number() != 0) return;
  DWORD word = Word;
  io.Member("version", word);
  if (io.Reading() && word > Word)
    ThrowXmsg(LString(className) + ": malformed record: the old-form version word is " + DWord2Str(word) +
              " (version <= " + DWord2Str(Word) + ")");
  version = VersionId(word);
}

template struct RobotMenuVersionWord<1>;
template struct RobotMenuVersionWord<2>;

KS_DEFINE_TYPED_ITEM(ScenarioInfo)
KS_DEFINE_TYPED_ITEM(RobotMenuData)
KS_DEFINE_DATA_LIST(RobotMenuList)

// ---------------------------------------------------------------------------------------------
// ScenarioInfo

ScenarioInfo::ScenarioInfo() { InvalidatePeriods(); }

void ScenarioInfo::InvalidatePeriods() {
  gamePeriod = -1;
  decisionPeriod = -1;
  startPeriod = -1;
}

void ScenarioInfo::ScenarioProdType(const DWORD& prodType) {
  scenarioProdType = prodType;
  scenarioType = static_cast<LONG>(ProdTypeToIndustryType(prodType));
}

void ScenarioInfo::ForceLoadVersion(const VersionId& version) {
  RequireRecordCondition(Compare(version, VersionId(versionServerInfoData)) <= 0,
                         "::Compare(x, versionServerInfoData) <= 0");
  loadVersion = version;
}

void ScenarioInfo::_Streamer(InStream* inStream, OutStream* outStream, ScenarioInfo& a) {
  RecordIo io(inStream, outStream);
  RecordReadNesting nesting(io);
  StreamGroup group(io.Stream(), kClassName);
  // Versions 0 and 1 go as a plain word; a record of such a version reading a stream must
  // find that version there.
  const bool saved = a.loadVersion.Number() <= 1;
  const DWORD savedVersion = a.loadVersion.Number();
  if (saved) a.loadVersion = VersionId(0);
  io.Member(kVersionName, a.loadVersion);
  if (a.loadVersion.Number() == 0) {
    DWORD word = savedVersion;
    io.Member("version", word);
    if (io.Reading() && saved && word != savedVersion)
      ThrowXmsg(LString(kClassName) + ": malformed record: the old-form version word is " + DWord2Str(word) +
                ", not " + DWord2Str(savedVersion) + " (version == saveVer)");
    a.loadVersion = VersionId(word);
  }
  RecordStreamVisitor<ScenarioInfo> visitor(io, a);
  ForEachField(visitor);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// RobotMenuList

void RobotMenuList::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  const VersionId itemVersion = version.Number() < 3 ? VersionId(2) : version;
  for (DWORD i = 0; i < Count(); ++i) (*data)[i].ForceLoadVersion(itemVersion);
}
