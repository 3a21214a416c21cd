#include "pubdata/reports/sale_grid.h"

#include "collect/dbbase/data_members.h"
#include "collect/dbbase/named_values.h"
#include "collect/streamable.h"
#include "standard/check.h"
#include "system/class_init.h"

#define kSourcePath "source\\pubdata\\salegrid"

class SG_ProductArray : public StreamableArray<SG_Product> {};
class SG_DesignArray : public StreamableArray<SG_Design> {};
class SG_SegmentArray : public StreamableArray<SG_Segment> {};
class Internal_List_SaleGrid_Data : public StreamableArray<SaleGrid_Data> {};

namespace {

void RegisterSaleGridClasses() {
  DataClass<SG_Product>::Register("SG_Product");
  DataClass<SG_Design>::Register("SG_Design");
  DataClass<SG_Segment>::Register("SG_Segment");
  DataClass<_SaleGrid_Data>::Register("_SaleGrid_Data");
  DataClass<SaleGrid_Data>::Register("SaleGrid_Data");
  DataClass<List_SaleGrid_Data>::Register("List_SaleGrid_Data");
}
void UnregisterSaleGridClasses() {
  DataClass<List_SaleGrid_Data>::Unregister();
  DataClass<SaleGrid_Data>::Unregister();
  DataClass<_SaleGrid_Data>::Unregister();
  DataClass<SG_Segment>::Unregister();
  DataClass<SG_Design>::Unregister();
  DataClass<SG_Product>::Unregister();
}
baseClassInit g_saleGridClasses(&RegisterSaleGridClasses, &UnregisterSaleGridClasses, 15050, kSourcePath, __LINE__);

template <class Array>
void ForceEach(Array& array, const VersionId& v) {
  for (DWORD i = 0; i < array.Count(); ++i) array[i].ForceLoadVersion(v);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Elements

SG_Product::SG_Product(const LString& name, const OId& product, const OId& project, const double& designValue,
                       const double& techValue)
    : productName(name), productOID(product), projectOID(project), design(designValue), tech(techValue) {}

KS_RECORD_CLASS_DEFINITIONS(SG_Product)

void SG_Product::Describe(DataDefinition& definition) {
  MemberTable<SG_Product>(definition)
      .Member<&SG_Product::version>("version")
      .Member<&SG_Product::productName>("productName")
      .Member<&SG_Product::productOID>("productOID")
      .Member<&SG_Product::projectOID>("projectOID")
      .Member<&SG_Product::design>("design")
      .Member<&SG_Product::tech>("tech");
}

void SG_Product::_Streamer(InStream* inStream, OutStream* outStream, SG_Product& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "SG_Product");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "productName", a.productName);
  StreamMember(inStream, outStream, "productOID", a.productOID);
  StreamMember(inStream, outStream, "projectOID", a.projectOID);
  StreamMember(inStream, outStream, "design", a.design);
  StreamMember(inStream, outStream, "tech", a.tech);
  group.End();
}

SG_Design::SG_Design(const LString& name, const OId& project, const double& designValue, const double& techValue)
    : projectName(name), projectOID(project), design(designValue), tech(techValue) {}

KS_RECORD_CLASS_DEFINITIONS(SG_Design)

void SG_Design::Describe(DataDefinition& definition) {
  MemberTable<SG_Design>(definition)
      .Member<&SG_Design::version>("version")
      .Member<&SG_Design::projectName>("projectName")
      .Member<&SG_Design::projectOID>("projectOID")
      .Member<&SG_Design::design>("design")
      .Member<&SG_Design::tech>("tech");
}

void SG_Design::_Streamer(InStream* inStream, OutStream* outStream, SG_Design& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "SG_Design");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "projectName", a.projectName);
  StreamMember(inStream, outStream, "projectOID", a.projectOID);
  StreamMember(inStream, outStream, "design", a.design);
  StreamMember(inStream, outStream, "tech", a.tech);
  group.End();
}

SG_Segment::SG_Segment(const LString& name, const OId& segment, const double& radius, const double& designValue,
                       const double& techValue)
    : oid(segment), segmentName(name), influenceRadius(radius), design(designValue), tech(techValue) {}

KS_RECORD_CLASS_DEFINITIONS(SG_Segment)

void SG_Segment::Describe(DataDefinition& definition) {
  MemberTable<SG_Segment>(definition)
      .Member<&SG_Segment::version>("version")
      .Member<&SG_Segment::segmentName>("segmentName")
      .Member<&SG_Segment::influenceRadius>("influenceRadius")
      .Member<&SG_Segment::design>("design")
      .Member<&SG_Segment::tech>("tech")
      .Member<&SG_Segment::oid>("oid");
}

void SG_Segment::_Streamer(InStream* inStream, OutStream* outStream, SG_Segment& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "SG_Segment");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "segmentName", a.segmentName);
  StreamMember(inStream, outStream, "influenceRadius", a.influenceRadius);
  StreamMember(inStream, outStream, "design", a.design);
  StreamMember(inStream, outStream, "tech", a.tech);
  if (a.version.Number() > 1) StreamMember(inStream, outStream, "oid", a.oid);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// One firm's grid

_SaleGrid_Data::_SaleGrid_Data()
    : products(std::make_unique<SG_ProductArray>()),
      designs(std::make_unique<SG_DesignArray>()),
      segments(std::make_unique<SG_SegmentArray>()) {}

_SaleGrid_Data::_SaleGrid_Data(const _SaleGrid_Data& i) : _SaleGrid_Data() { *this = i; }

_SaleGrid_Data& _SaleGrid_Data::operator=(const _SaleGrid_Data& i) {
  KS_REQUIRE(products);
  KS_REQUIRE(designs);
  KS_REQUIRE(segments);
  KS_REQUIRE(i.products);
  KS_REQUIRE(i.designs);
  KS_REQUIRE(i.segments);
  if (this == &i) return *this;
  *products = *i.products;
  *designs = *i.designs;
  *segments = *i.segments;
  firmOID = i.firmOID;
  firmName = i.firmName;
  return *this;
}

_SaleGrid_Data::~_SaleGrid_Data() = default;

void _SaleGrid_Data::ForceLoadVersion(const VersionId& v) {
  KS_REQUIRE(products != NULL);
  KS_REQUIRE(designs != NULL);
  KS_REQUIRE(segments != NULL);
  version = v;
  ForceEach(*products, v);
  ForceEach(*designs, v);
  // Segments carry their identifier from version 2 on; a grid written for version 1 keeps it.
  ForceEach(*segments, Compare(v, VersionId(1)) == 0 ? VersionId(2) : v);
}

KS_RECORD_CLASS_DEFINITIONS(_SaleGrid_Data)

void _SaleGrid_Data::Describe(DataDefinition& definition) {
  MemberTable<_SaleGrid_Data>(definition)
      .Member<&_SaleGrid_Data::version>("version")
      .Member<&_SaleGrid_Data::firmOID>("firmOID")
      .Member<&_SaleGrid_Data::firmName>("firmName")
      .Collection<&_SaleGrid_Data::products>("products")
      .Collection<&_SaleGrid_Data::designs>("designs")
      .Collection<&_SaleGrid_Data::segments>("segments");
}

void _SaleGrid_Data::_Streamer(InStream* inStream, OutStream* outStream, _SaleGrid_Data& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "_SaleGrid_Data");
  StreamMember(inStream, outStream, "version", a.version);
  StreamMember(inStream, outStream, "firmOID", a.firmOID);
  StreamMember(inStream, outStream, "firmName", a.firmName);
  KS_REQUIRE(a.products != NULL);
  StreamArrayField(inStream, outStream, "products", *a.products);
  KS_REQUIRE(a.designs != NULL);
  StreamArrayField(inStream, outStream, "designs", *a.designs);
  KS_REQUIRE(a.segments != NULL);
  StreamArrayField(inStream, outStream, "segments", *a.segments);
  group.End();
}

// ---------------------------------------------------------------------------------------------
// The public grid record

void SaleGrid_Data::Firm(const OId& firm, const LString& name) {
  data.firmOID = firm;
  data.firmName = name;
}

DWORD SaleGrid_Data::NumProducts() const { return data.products->Count(); }
DWORD SaleGrid_Data::NumDesigns() const { return data.designs->Count(); }
DWORD SaleGrid_Data::NumSegments() const { return data.segments->Count(); }

SG_Product SaleGrid_Data::Product(const unsigned int& i) const {
  KS_REQUIRE(i < NumProducts());
  return (*data.products)[i];
}

SG_Design SaleGrid_Data::Design(const unsigned int& i) const {
  KS_REQUIRE(i < NumDesigns());
  return (*data.designs)[i];
}

SG_Segment SaleGrid_Data::Segment(const unsigned int& i) const {
  KS_REQUIRE(i < NumSegments());
  return (*data.segments)[i];
}

void SaleGrid_Data::Append(const SG_Product& product) {
  KS_REQUIRE(data.products);
  data.products->Append(product);
}

void SaleGrid_Data::Append(const SG_Design& design) {
  KS_REQUIRE(data.designs);
  data.designs->Append(design);
}

void SaleGrid_Data::Append(const SG_Segment& segment) {
  KS_REQUIRE(data.segments);
  data.segments->Append(segment);
}

void SaleGrid_Data::ClearProducts() {
  KS_REQUIRE(data.products);
  data.products->Empty();
}

void SaleGrid_Data::ClearDesigns() {
  KS_REQUIRE(data.designs);
  data.designs->Empty();
}

void SaleGrid_Data::ClearSegments() {
  KS_REQUIRE(data.segments);
  data.segments->Empty();
}

void SaleGrid_Data::ForceLoadVersion(const VersionId& v) {
  version = v;
  data.ForceLoadVersion(v);
}

KS_RECORD_CLASS_DEFINITIONS(SaleGrid_Data)

void SaleGrid_Data::Describe(DataDefinition& definition) {
  MemberTable<SaleGrid_Data>(definition)
      .Member<&SaleGrid_Data::version>("version")
      .Member<&SaleGrid_Data::data>("data");
}

void SaleGrid_Data::_Streamer(InStream* inStream, OutStream* outStream, SaleGrid_Data& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "SaleGrid_Data");
  StreamMember(inStream, outStream, "version", a.version);
  if (a.version.Number() < 4) {
    // Older peers mark whether a grid follows; a writer always sends one.
    bool test = true;
    StreamMember(inStream, outStream, "test", test);
    if (test) StreamMember(inStream, outStream, "data", a.data);
  } else {
    StreamMember(inStream, outStream, "data", a.data);
  }
  group.End();
}

// ---------------------------------------------------------------------------------------------
// The grids of all firms

List_SaleGrid_Data::List_SaleGrid_Data() : data(std::make_unique<Internal_List_SaleGrid_Data>()) {}

List_SaleGrid_Data::List_SaleGrid_Data(const List_SaleGrid_Data& other) : VersionedRecord(other) { *this = other; }

List_SaleGrid_Data& List_SaleGrid_Data::operator=(const List_SaleGrid_Data& a) {
  KS_REQUIRE(created);
  KS_REQUIRE(a.created);
  if (this == &a) return *this;
  data.reset();
  if (a.data != nullptr) data = std::make_unique<Internal_List_SaleGrid_Data>(*a.data);
  return *this;
}

List_SaleGrid_Data::~List_SaleGrid_Data() {
  CheckCreated();
  created = false;
  data.reset();
}

void List_SaleGrid_Data::CheckCreated() const { KS_REQUIRE(created); }

DWORD List_SaleGrid_Data::Count() const {
  CheckCreated();
  return data != nullptr ? data->Count() : 0;
}

const SaleGrid_Data& List_SaleGrid_Data::operator[](const unsigned int& i) const {
  CheckCreated();
  KS_REQUIRE(data != NULL);
  CheckCondition(i >= data->Count(), kSourcePath, __LINE__, "cursor.Valid()", kPostCondition, true);
  return (*data)[i];
}

void List_SaleGrid_Data::Append(const SaleGrid_Data& grid) {
  CheckCreated();
  if (data == nullptr) data = std::make_unique<Internal_List_SaleGrid_Data>();
  data->Append(grid);
}

VersionId List_SaleGrid_Data::GetLoadVersion() const {
  CheckCreated();
  return version;
}

void List_SaleGrid_Data::ForceLoadVersion(const VersionId& v) {
  CheckCreated();
  version = v;
  if (data != nullptr) ForceEach(*data, v);
}

KS_RECORD_CLASS_DEFINITIONS(List_SaleGrid_Data)

void List_SaleGrid_Data::Describe(DataDefinition& definition) {
  MemberTable<List_SaleGrid_Data>(definition)
      .Member<&List_SaleGrid_Data::version>("version")
      .Collection<&List_SaleGrid_Data::data>("data");
}

void List_SaleGrid_Data::_Streamer(InStream* inStream, OutStream* outStream, List_SaleGrid_Data& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  a.CheckCreated();
  StreamGroup group(StreamOf(inStream, outStream), "List_SaleGrid_Data");
  StreamMember(inStream, outStream, "version", a.version);
  bool present = a.data != nullptr;
  if (outStream != nullptr) a.data.reset();
  StreamMember(inStream, outStream, "data", present);
  if (present) {
    if (outStream != nullptr) a.data = std::make_unique<Internal_List_SaleGrid_Data>();
    StreamArrayField(inStream, outStream, "data", *a.data);
  }
  group.End();
}
