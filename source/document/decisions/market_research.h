// Market research offers: a report a firm can buy for a period, or has bought (its name, the
// report's logical name, provider, description, cost, the subject it is about by identifier and
// kind name, the report's parameters as a `Context`, the period and an icon). An offer is
// marked deleted through the entry "ReportDeleted" of its context. `MarketResearchList` holds
// offers and finds them by identifier or by signature.
//
// Both are data classes (data_record.h), current version 15. Offer stream and field table:
// "version", then the entries of KS_MARKET_RESEARCH_DATA_FIELDS in order; "subjectType",
// "period" and "icon" from version 4. List stream and field table: "version", "data".
#pragma once

#include "collect/dbbase/context.h"
#include "document/dataclass/record_lists.h"
#include "gen/model/modeloid.h"

#define KS_MARKET_RESEARCH_DATA_FIELDS(X)                                           \
  X(FIELD, OID_MarketResearchDecision, objectId, OID, "objectId", Always)          \
  X(FIELD, LString, name, Name, "name", Always)                                    \
  X(FIELD, LString, logicalName, LogicalName, "logicalName", Always)               \
  X(FIELD, LString, provider, Provider, "provider", Always)                        \
  X(FIELD, LString, description, Description, "description", Always)              \
  X(FIELD, double, cost, Cost, "cost", Always)                                     \
  X(FIELD, OId, subjectOID, Subject_OID, "subjectOID", Always)                     \
  X(FIELD, Context, context, ReportContext, "context", Always)                     \
  X(FIELD, LString, subjectType, SubjectType, "subjectType", Since(4))             \
  X(FIELD, DWORD, period, Period, "period", Since(4))                              \
  X(FIELD, LString, icon, Icon, "icon", Since(4))

class MarketResearchData : public TypedItem<MarketResearchData, OID_MarketResearchDecision> {
 public:
  static constexpr char kClassName[] = "MarketResearchData";
  KS_RECORD_FIELDS(MarketResearchData, KS_MARKET_RESEARCH_DATA_FIELDS)

  // The context; replacing it replaces the deleted mark too and nothing else.
  operator const Context&() const { return context; }
  MarketResearchData& operator=(const Context& newContext) {
    context = newContext;
    return *this;
  }

  // Whether the context holds "ReportDeleted" set; setting adds or replaces that entry.
  bool Deleted() const;
  void Deleted(const bool& deleted);
  // "<logical name>:<subject type>:<subject number>" lower-cased, then ":<period>".
  LString _Signature() const;
};

class MarketResearchList : public DataList<MarketResearchList, MarketResearchData, OID_MarketResearchDecision> {
 public:
  static constexpr char kClassName[] = "MarketResearchList";
  // The index of the first offer with that identifier, or -1.
  int FindIndex(const OID_MarketResearchDecision& id) const { return GetIndexOfItem(id); }
  // The index of the first offer whose signature equals the text exactly, or -1.
  int FindSignature(const LString& signature) const;
};

KS_DECLARE_TYPED_ITEM(MarketResearchData)
KS_DECLARE_DATA_LIST(MarketResearchList)
