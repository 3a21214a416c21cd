// Shocks, effects and injections: the interventions with which an administrator steers a
// running world.
//
// `ShockData` changes one market condition of a period (an industry shock, "Quality" or
// "Stock", or a segment's size) by a factor in percent (100: no change); `EffectData` scales
// one decision modifier of a firm. Both are data classes (data_record.h) without a load
// version: stream and field table "name", "effectFactor" and, for a shock, "shockType" and
// "oid". The averaged mark (`IsAverage`) is neither streamed nor in the table.
// `ShockDataList` and `EffectDataList` hold them in order (stream and table: one array,
// "shockArray" or "effectArray", its count then each entry).
//
// `Acculmulate` adds one world's list to a running sum, marking the entries on which the worlds
// differ; `AverageCulmulative` divides every factor by the number of worlds. A given entry
// without a match in the sum raises `Xmsg` ("Mismatch on elements in ShockDataList
// Acculmulate"); averaging a non-empty sum over 0 worlds raises `Xmsg` instead of dividing by
// zero (an empty sum gives an empty list whatever the count).
//
// `InjectData` is a firm's capital position in a period with the equity injection, withdrawal
// and miscellaneous amounts decided for it: registered as "InjectData", current version 1,
// "loadVersion" then the fields; the miscellaneous income and expense only from version 1.
// `ActionParamData` is a plain parameter record (not streamed).
//
// Records are values owned by one thread at a time. Program errors (an index past the count,
// asking a shock for the identifier of the other kind, raising a load version) are fatal checks.
#pragma once

#include "document/dataclass/record_lists.h"
#include "gen/model/gameoid.h"
#include "gen/model/modeloid.h"

#define KS_SHOCK_DATA_FIELDS(X)                                                 \
  X(FIELD, LString, name, ShockName, "name", Always)                           \
  X(FIELD, DWORD, effectFactor, EffectFactor, "effectFactor", Always)          \
  X(FIELD, DWORD, shockType, ShockTypeCode, "shockType", Always)               \
  X(FIELD, OId, oid, TargetOID, "oid", Always)

class ShockData : public DataRecord<ShockData, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "ShockData";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(ShockData, KS_SHOCK_DATA_FIELDS)

  // What the shock targets; `ShockTypeCode` is the same value as streamed.
  enum ShockDataType : DWORD { NONE = 0, INDUSTRY = 1, SEGMENT = 2 };

  ShockData();

  ShockDataType ShockType() const { return static_cast<ShockDataType>(shockType); }
  bool IsAverage() const { return isAverage; }
  // The target and its kind at once.
  void SegmentDecisionOID(const OID_SegmentDecision& id);
  void IndustryDecisionOID(const OID_IndustryDecision& id);
  // The target of a shock of that kind (fatal "shockType == SEGMENT" / "== INDUSTRY").
  OID_SegmentDecision SegmentDecisionOID() const;
  OID_IndustryDecision IndustryDecisionOID() const;

  // Name, factor, kind and averaged mark equal.
  bool IsEqualTo(const ShockData& other) const;
  bool operator==(const ShockData& other) const { return IsEqualTo(other); }

  // For the accumulation of several worlds.
  void MarkAverage() { isAverage = true; }

 private:
  template <class, class, class, class, class>
  friend class ListRecord;
  const OId& OID() const { return oid; }

  bool isAverage = false;
};

#define KS_EFFECT_DATA_FIELDS(X)                                                \
  X(FIELD, LString, name, EffectName, "name", Always)                          \
  X(FIELD, LONG, effectFactor, EffectFactor, "effectFactor", Always)

class EffectData : public DataRecord<EffectData, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "EffectData";
  static constexpr bool kStreamsVersion = false;
  KS_RECORD_FIELDS(EffectData, KS_EFFECT_DATA_FIELDS)

  EffectData();

  bool IsAverage() const { return isAverage; }
  // Name, factor and averaged mark equal.
  bool IsEqualTo(const EffectData& other) const;
  bool operator==(const EffectData& other) const { return IsEqualTo(other); }

  void MarkAverage() { isAverage = true; }

 private:
  template <class, class, class, class, class>
  friend class ListRecord;
  // Effects carry no identifier: the list finds none by one.
  OId OID() const { return OId(); }

  bool isAverage = false;
};

class ShockDataList : public DataList<ShockDataList, ShockData, OId> {
 public:
  static constexpr char kClassName[] = "ShockDataList";
  static constexpr bool kStreamsVersion = false;
  static constexpr const char* kItemsName = "shockArray";
  // Every factor back to 100.
  void Reset();
  bool IsEqualTo(const ShockDataList& other) const { return *this == other; }
};

class EffectDataList : public DataList<EffectDataList, EffectData, OId> {
 public:
  static constexpr char kClassName[] = "EffectDataList";
  static constexpr bool kStreamsVersion = false;
  static constexpr const char* kItemsName = "effectArray";
  void Reset();
  bool IsEqualTo(const EffectDataList& other) const { return *this == other; }
};

KS_DECLARE_TYPED_ITEM(ShockData)
KS_DECLARE_TYPED_ITEM(EffectData)
KS_DECLARE_DATA_LIST(ShockDataList)
KS_DECLARE_DATA_LIST(EffectDataList)

// Adds one world's list to the sum; `count` lists were added before (0: the sum becomes a copy).
void Acculmulate(ShockDataList& sum, const unsigned int& count, const ShockDataList& item);
void Acculmulate(EffectDataList& sum, const unsigned int& count, const EffectDataList& item);
// A copy of the sum with every factor divided by count (remainder dropped), marks kept.
ShockDataList AverageCulmulative(const ShockDataList& sum, const unsigned int& count);
EffectDataList AverageCulmulative(const EffectDataList& sum, const unsigned int& count);

#define KS_INJECT_DATA_FIELDS(X)                                                        \
  X(FIELD, LString, gameName, GameName, "gameName", Always)                            \
  X(FIELD, LString, firmName, FirmName, "firmName", Always)                            \
  X(FIELD, double, capital, IssuedCapital, "capital", Always)                          \
  X(FIELD, double, earnings, RetainedEarnings, "earnings", Always)                     \
  X(FIELD, double, recomInject, RecommendedInjection, "recomInject", Always)           \
  X(FIELD, double, recomWithdraw, RecommendedWithdrawal, "recomWithdraw", Always)      \
  X(FIELD, double, injectValue, EquityInjection, "injectValue", Always)                \
  X(FIELD, double, withdrawValue, EquityWithdrawal, "withdrawValue", Always)           \
  X(FIELD, double, maxInject, MaxInjection, "maxInject", Always)                       \
  X(FIELD, double, miscIncome, MiscIncome, "miscIncome", Since(1))                     \
  X(FIELD, double, miscExpense, MiscExpense, "miscExpense", Since(1))

class InjectData : public DataRecord<InjectData, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "InjectData";
  static constexpr DWORD kCurrentVersion = 1;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(InjectData, KS_INJECT_DATA_FIELDS)

  void ForceLoadVersion(const VersionId& version) override;
};

KS_DECLARE_TYPED_ITEM(InjectData)

// The parameters of an administrator's action: a level and where it applies.
class ActionParamData {
 public:
  // What the action addresses.
  enum _Level : DWORD { institutionLevel = 0, courseLevel = 1, worldLevel = 2, worldFirmLevel = 3 };

  explicit ActionParamData(_Level level) : level_(level) {}
  virtual ~ActionParamData() = default;

  const OID_Institution& InstitutionOID() const { return institution_; }
  void InstitutionOID(const OID_Institution& id) { institution_ = id; }
  const OID_Course& CourseOID() const { return course_; }
  void CourseOID(const OID_Course& id) { course_ = id; }
  const OID_Game& WorldOID() const { return world_; }
  void WorldOID(const OID_Game& id) { world_ = id; }
  const OID_GameFirm& WorldFirmOID() const { return worldFirm_; }
  void WorldFirmOID(const OID_GameFirm& id) { worldFirm_ = id; }
  const DWORD& Period() const { return period_; }
  void Period(const DWORD& period) { period_ = period; }

 private:
  _Level level_;
  OID_Institution institution_;
  OID_Course course_;
  OID_Game world_;
  OID_GameFirm worldFirm_;
  DWORD period_ = 0;
};
