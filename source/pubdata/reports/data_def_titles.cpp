#include "pubdata/reports/data_def_titles.h"

#include "collect/streamable.h"
#include "pubdata/reports/record_class.h"
#include "standard/check.h"
#include "standard/find_files.h"
#include "standard/path_tools.h"
#include "standard/profile.h"

#define kSourcePath "source\\pubdata\\datadeftitles"

class DataDefTitles::_List : public StreamableArray<DataDefTitles::Element> {};

namespace {

// Files with the archive or the normal attribute.
constexpr long kFileAttributes = 0x20 | 0x80;

}  // namespace

void DataDefTitles::Element::_Streamer(InStream* inStream, OutStream* outStream, Element& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "DataDefTitles::Element");
  StreamMember(inStream, outStream, "title", a.title);
  StreamMember(inStream, outStream, "path", a.path);
  group.End();
}

DataDefTitles::DataDefTitles() : list(std::make_unique<_List>()) {}

DataDefTitles::DataDefTitles(const DataDefTitles& other) : list(std::make_unique<_List>()) {
  KS_REQUIRE(other.list != NULL);
  *list = *other.list;
}

DataDefTitles& DataDefTitles::operator=(const DataDefTitles& other) {
  KS_REQUIRE(list != NULL);
  KS_REQUIRE(other.list != NULL);
  if (this != &other) *list = *other.list;
  return *this;
}

DataDefTitles::~DataDefTitles() = default;

DWORD DataDefTitles::Count() const {
  KS_REQUIRE(list != NULL);
  return list->Count();
}

const DataDefTitles::Element& DataDefTitles::operator[](const unsigned int& i) const {
  KS_REQUIRE(list != NULL);
  KS_REQUIRE(i < Count());
  return (*list)[i];
}

void DataDefTitles::Append(const Element& element) {
  KS_REQUIRE(list != NULL);
  list->Append(element);
}

DataDefTitles DataDefTitles::Load(const LString& path) {
  DataDefTitles titles;
  LString absolute = FullPathName(path);
  if (!path.empty() && IsPathSeparator(path[path.length() - 1])) absolute = AddBackSlash(absolute);
  LString folder = JustPathName(absolute);
  const LString name = JustFileName(absolute);
  LString search;
  if (isWildCard(name) || !isDir(absolute)) {
    search = name.empty() ? LString() : DefaultExtension(name, "dh");
  } else {
    // A folder named without its trailing separator is searched itself, not its parent.
    folder = AddBackSlash(absolute);
    search = "*.dh";
  }
  if (search.empty()) return titles;  // an empty name matches nothing
  folder = AddBackSlash(folder);

  FFblk block;
  for (int found = FindFirst(folder + search, &block, kFileAttributes); found == 0; found = FindNext(&block)) {
    const LString file = folder + block.ff_filename;
    Profile settings(file, LString(), false);
    if (settings.Exists("Control", "Title")) titles.Append(Element(file, settings.GetString("Control", "Title")));
  }
  return titles;
}

void DataDefTitles::_Streamer(InStream* inStream, OutStream* outStream, DataDefTitles& a) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "DataDefTitles");
  KS_REQUIRE(a.list != NULL);
  StreamArrayField(inStream, outStream, "list", *a.list);
  group.End();
}

DataDefTitles operator+(const DataDefTitles& a, const DataDefTitles& b) {
  DataDefTitles joined(a);
  for (DWORD i = 0; i < b.Count(); ++i) joined.Append(b[i]);
  return joined;
}
