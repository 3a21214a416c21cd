// The bicycle product's research projects between the model, the screens and the robots.
//
//   GLProjectAttributeData   one design attribute of a project: name, lowest, highest and
//                            aimed value
//   GLProjectData            one project: its attributes ("array", first), name, the product
//                            using it, spending and target cost decisions with their limits,
//                            cost of capital, identifiers and four flags of its use
//   GLProjectList            projects in the order appended ("loadVersion", "array")
//
// Data classes (data_record.h) registered under their names, current version 2, version name
// "loadVersion". The attribute and the project have an old form, version 1: no marker but the
// header "tag" (105 and 106) and "version" 1 (tagged_old_form.h); a project of version 1 lacks
// "expenditureMax", "targetCostMin" and "targetCostMax". A record of load version 0 cannot
// stream (fatal "::BaseType(a.loadVersion) == GL_PROJECT_ATTRIBUTE_VERSION" or "..._DATA_...").
// A list without the marker is version 0 and holds the same fields. Records in arrays keep the
// version they were read at; copies (of items too) start at version 2; assignment keeps the
// target's load version. `ForceLoadVersion` may only lower the version (fatal
// "::Compare(x, loadVersion) <= 0"); a project forces its attributes, a list its projects (to 1
// where the list goes to 0, so that it is written in the old forms throughout).
// `MinDandDSpend` and `ExpenditureMin` are one field, "minDandD". Values owned by one thread at
// a time; a position at or past the count is a fatal check.
#pragma once

#include "document/firm/tagged_old_form.h"
#include "document/scenario/owned_records.h"
#include "gen/model/modeloid.h"

#define KS_GL_PROJECT_ATTRIBUTE_FIELDS(X)                                  \
  X(FIELD, LString, name, Name, "name", Always)                           \
  X(FIELD, LONG, minValue, MinValue, "minValue", Always)                  \
  X(FIELD, LONG, maxValue, MaxValue, "maxValue", Always)                  \
  X(FIELD, LONG, desiredValue, DesiredValue, "desiredValue", Always)

struct GLProjectAttributeOldForm {
  static constexpr DWORD kTag = 105;
  static constexpr DWORD kWord = 1;
  static constexpr DWORD kCurrent = 2;
  static constexpr const char* kVersionCheck = "::BaseType(a.loadVersion) == GL_PROJECT_ATTRIBUTE_VERSION";
};

class GLProjectAttributeData : public DataRecord<GLProjectAttributeData, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "GLProjectAttributeData";
  static constexpr DWORD kCurrentVersion = 2;
  static constexpr const char* kVersionName = "loadVersion";
  using LegacyHeader = TaggedOldForm<GLProjectAttributeOldForm>;
  KS_RECORD_FIELDS(GLProjectAttributeData, KS_GL_PROJECT_ATTRIBUTE_FIELDS)

  void ForceLoadVersion(const VersionId& version) override;
};

class GLProjectAttributeArray;
extern template class OwnedRecords<GLProjectAttributeArray>;  // in project_data.cpp

#define KS_GL_PROJECT_DATA_FIELDS(X)                                                               \
  X(MEMBER, OwnedRecords<GLProjectAttributeArray>, array, "array", StreamOnly)                     \
  X(FIELD, LString, name, Name, "name", Always)                                                    \
  X(FIELD, LString, productUsedBy, ProductUsedBy, "productUsedBy", Always)                         \
  X(FIELD, double, nextPeriodExpenditure, NextPeriodExpenditure, "nextPeriodExpenditure", Always)  \
  X(FIELD, double, targetCost, TargetCost, "targetCost", Always)                                   \
  X(FIELD, OID_ProjectDecision, decnOID, OID, "decnOID", Always)                                   \
  X(FIELD, OID_Project, projOID, ProjectOID, "projOID", Always)                                    \
  X(FIELD, double, wacc, WACC, "wacc", Always)                                                     \
  X(FIELD, double, minDandD, MinDandDSpend, "minDandD", Always)                                    \
  X(FIELD, bool, beingUsed, BeingUsed, "beingUsed", Always)                                        \
  X(FIELD, bool, isNew, IsNew, "isNew", Always)                                                    \
  X(FIELD, bool, isUsedByThisProduct, IsUsedByThisProduct, "isUsedByThisProduct", Always)          \
  X(FIELD, bool, isInSegment, IsInSegment, "isInSegment", Always)                                  \
  X(FIELD, double, expenditureMax, ExpenditureMax, "expenditureMax", Since(2))                     \
  X(FIELD, double, targetCostMin, TargetCostMin, "targetCostMin", Since(2))                        \
  X(FIELD, double, targetCostMax, TargetCostMax, "targetCostMax", Since(2))

struct GLProjectDataOldForm {
  static constexpr DWORD kTag = 106;
  static constexpr DWORD kWord = 1;
  static constexpr DWORD kCurrent = 2;
  static constexpr const char* kVersionCheck = "::BaseType(a.loadVersion) == GL_PROJECT_DATA_VERSION";
};

class GLProjectData : public DataRecord<GLProjectData, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "GLProjectData";
  static constexpr DWORD kCurrentVersion = 2;
  static constexpr const char* kVersionName = "loadVersion";
  using LegacyHeader = TaggedOldForm<GLProjectDataOldForm>;
  KS_RECORD_FIELDS(GLProjectData, KS_GL_PROJECT_DATA_FIELDS)
  static constexpr const char* kTableOrder[] = {
      "loadVersion", "array",     "name",  "productUsedBy", "nextPeriodExpenditure", "targetCost",
      "decnOID",     "projOID",   "wacc",  "minDandD",      "beingUsed",             "isNew",
      "isUsedByThisProduct",      "isInSegment", "expenditureMax", "targetCostMin", "targetCostMax"};

  // The same field as `MinDandDSpend`.
  const double& ExpenditureMin() const { return minDandD; }
  void ExpenditureMin(const double& value) { minDandD = value; }

  DWORD Count() const;
  const GLProjectAttributeData& operator[](const unsigned int& index) const;
  void Append(const GLProjectAttributeData& attribute);
  void Empty();

  void ForceLoadVersion(const VersionId& version) override;

 protected:
  friend class DataRecord<GLProjectData, NamedVersioned>;
  static void DescribeTail(RecordTable<GLProjectData>& table);
};

class GLProjectArray;
extern template class OwnedRecords<GLProjectArray>;  // in project_data.cpp

#define KS_GL_PROJECT_LIST_FIELDS(X) X(MEMBER, OwnedRecords<GLProjectArray>, array, "array", StreamOnly)

class GLProjectList : public DataRecord<GLProjectList, NamedVersioned> {
 public:
  static constexpr char kClassName[] = "GLProjectList";
  static constexpr DWORD kCurrentVersion = 2;
  static constexpr const char* kVersionName = "loadVersion";
  KS_RECORD_FIELDS(GLProjectList, KS_GL_PROJECT_LIST_FIELDS)

  DWORD Count() const;
  const GLProjectData& operator[](const unsigned int& index) const;
  void Append(const GLProjectData& project);
  // Deletes the project at an index below `Count()`; later ones move down by one.
  void Remove(const unsigned int& index);
  void Empty();

  void ForceLoadVersion(const VersionId& version) override;

 protected:
  friend class DataRecord<GLProjectList, NamedVersioned>;
  static void DescribeTail(RecordTable<GLProjectList>& table);
};

KS_DECLARE_TYPED_ITEM(GLProjectAttributeData)
KS_DECLARE_TYPED_ITEM(GLProjectData)
KS_DECLARE_TYPED_ITEM(GLProjectList)
