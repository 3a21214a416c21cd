#include "document/firm/project_data.h"

#include "document/firm/record_array.h"
#include "document/scenario/logic_types.h"
#include "document/scenario/owned_records_impl.h"

#define kSourcePath "source\\document\\glprojectdata"

class GLProjectAttributeArray : public RecordArray<GLProjectAttributeData> {};
class GLProjectArray : public RecordArray<GLProjectData> {};

template class OwnedRecords<GLProjectAttributeArray>;
template class OwnedRecords<GLProjectArray>;

// Sample values for the code that handles every registered class alike: two items each.
void FillSampleValue(OwnedRecords<GLProjectAttributeArray>& value, int seed, int depth) {
  for (int i = 0; i < 2; ++i) {
    GLProjectAttributeData item;
    FillRecordSample(item, depth + 1);
    item.DesiredValue(seed * 10 + i);
    value->Append(item);
  }
}

void FillSampleValue(OwnedRecords<GLProjectArray>& value, int seed, int depth) {
  for (int i = 0; i < 2; ++i) {
    GLProjectData item;
    FillRecordSample(item, depth + 1);
    item.WACC(seed * 10 + i);
    value->Append(item);
  }
}

KS_DEFINE_TYPED_ITEM(GLProjectAttributeData)
KS_DEFINE_TYPED_ITEM(GLProjectData)
KS_DEFINE_TYPED_ITEM(GLProjectList)

void GLProjectAttributeData::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
}

DWORD GLProjectData::Count() const { return array->Count(); }

const GLProjectAttributeData& GLProjectData::operator[](const unsigned int& index) const {
  RequireRecordCondition(index < array->Count(), "index < array->Count()");
  return (*array)[index];
}

void GLProjectData::Append(const GLProjectAttributeData& attribute) { array->Append(attribute); }

void GLProjectData::Empty() { array->Empty(); }

void GLProjectData::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
  for (DWORD i = 0; i < Count(); ++i) (*array)[i].ForceLoadVersion(version);
}

void GLProjectData::DescribeTail(RecordTable<GLProjectData>& table) {
  table.Collection<&GLProjectData::array>("array");
}

DWORD GLProjectList::Count() const { return array->Count(); }

const GLProjectData& GLProjectList::operator[](const unsigned int& index) const {
  RequireRecordCondition(index < array->Count(), "index < array->Count()");
  return (*array)[index];
}

void GLProjectList::Append(const GLProjectData& project) { array->Append(project); }

void GLProjectList::Remove(const unsigned int& index) {
  RequireRecordCondition(index < array->Count(), "index < array->Count()");
  array->BaseArray::Remove(index);
}

void GLProjectList::Empty() { array->Empty(); }

void GLProjectList::ForceLoadVersion(const VersionId& version) {
  RequireLowerLoadVersion(version, loadVersion);
  loadVersion = version;
  const VersionId itemVersion = version.Number() == 0 ? VersionId(1) : version;
  for (DWORD i = 0; i < Count(); ++i) (*array)[i].ForceLoadVersion(itemVersion);
}

void GLProjectList::DescribeTail(RecordTable<GLProjectList>& table) {
  table.Collection<&GLProjectList::array>("array");
}
