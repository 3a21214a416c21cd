// The value records of the robot's product and project heuristics (methods of `RobotDoc`): a
// point's attribute value, a target position for a new project, a project free for a product,
// a medium's weight for a segment and a candidate action on a product. Plain values.
#pragma once

#include <vector>

#include "gen/model/modeloid.h"
#include "standard/lstring.h"

class AttribValue {
 public:
  AttribValue() = default;
  AttribValue(const OID_Attribute& attribute, const double& value) : value(value), attribute(attribute) {}
  virtual ~AttribValue() = default;

  double Value() const { return value; }
  OID_Attribute Attribute_OID() const { return attribute; }

 private:
  double value = 0;
  OID_Attribute attribute;
};

class PositionValues {
 public:
  PositionValues() = default;
  explicit PositionValues(const AttribValue& attributeValue) : attributeValue(attributeValue) {}
  virtual ~PositionValues() = default;

  double TargetCost() const { return targetCost; }
  void TargetCost(const double& v) { targetCost = v; }
  double EstimatedRetailPrice() const { return estimatedRetailPrice; }
  void EstimatedRetailPrice(const double& v) { estimatedRetailPrice = v; }
  double ImplementationCost() const { return implementationCost; }
  void ImplementationCost(const double& v) { implementationCost = v; }
  double EstimatedUnitSales() const { return estimatedUnitSales; }
  void EstimatedUnitSales(const double& v) { estimatedUnitSales = v; }
  // The point, one entry per attribute in ascending attribute order.
  const std::vector<AttribValue>& Values() const { return values; }
  std::vector<AttribValue>& Values() { return values; }
  OID_Segment Segment() const { return segment; }
  void Segment(const OID_Segment& v) { segment = v; }
  double GetStyle() const { return values.at(0).Value(); }
  double GetTech() const { return values.at(1).Value(); }

 private:
  AttribValue attributeValue;
  double targetCost = 0;
  double estimatedRetailPrice = 0;
  double implementationCost = 0;
  double estimatedUnitSales = 0;
  std::vector<AttribValue> values;
  OID_Segment segment;
};

class AvailableProjectValues {
 public:
  virtual ~AvailableProjectValues() = default;

  OID_Segment Segment() const { return segment; }
  void Segment(const OID_Segment& v) { segment = v; }
  OID_Project Project() const { return project; }
  void Project(const OID_Project& v) { project = v; }
  double EstimatedRetailPrice() const { return estimatedRetailPrice; }
  void EstimatedRetailPrice(const double& v) { estimatedRetailPrice = v; }
  double EstimatedUnitSales() const { return estimatedUnitSales; }
  void EstimatedUnitSales(const double& v) { estimatedUnitSales = v; }

 private:
  OID_Segment segment;
  OID_Project project;
  double estimatedRetailPrice = 0;
  double estimatedUnitSales = 0;
};

class MediaProportionValues {
 public:
  virtual ~MediaProportionValues() = default;

  const LString& MediaName() const { return mediaName; }
  void MediaName(const LString& v) { mediaName = v; }
  double Proportion() const { return proportion; }
  void Proportion(const double& v) { proportion = v; }
  double PRProportion() const { return prProportion; }
  void PRProportion(const double& v) { prProportion = v; }

 private:
  LString mediaName;
  double proportion = 0;
  double prProportion = 0;
};

class BenefitCostValues {
 public:
  virtual ~BenefitCostValues() = default;

  OID_Product ProductOID() const { return product; }
  void ProductOID(const OID_Product& v) { product = v; }
  OID_Project ProjectOID() const { return project; }
  void ProjectOID(const OID_Project& v) { project = v; }
  const LString& ProductName() const { return productName; }
  void ProductName(const LString& v) { productName = v; }
  double Benefit() const { return benefit; }
  void Benefit(const double& v) { benefit = v; }
  double Cost() const { return cost; }
  void Cost(const double& v) { cost = v; }
  bool IsLaunchProduct() const { return launch; }
  void IsLaunchProduct(const bool& v) { launch = v; }

 private:
  OID_Product product;
  OID_Project project;
  LString productName;
  double benefit = 0;
  double cost = 0;
  bool launch = false;
};

using PositionValuesList = std::vector<PositionValues>;
using AvailableProjectList = std::vector<AvailableProjectValues>;
using MediaProportionList = std::vector<MediaProportionValues>;
using BenefitCostList = std::vector<BenefitCostValues>;
