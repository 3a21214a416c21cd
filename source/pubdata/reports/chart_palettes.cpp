#include "pubdata/reports/chart_palettes.h"

#include <memory>

#include "standard/base_resource.h"
#include "standard/check.h"
#include "standard/profile.h"
#include "system/class_init.h"
#include "system/module_owned.h"

#define kSourcePath "source\\pubdata\\chartpalettes"

namespace {

constexpr int kResTypePalette = 1014;
constexpr char kDefaultPalette[] = "COLOR_PALETTE";
constexpr int kGrayResource = 20;
constexpr int kHatchResource = 30;
constexpr int kShapeResource = 40;

constinit ModuleOwned<ColorArray> colorList;
constinit ModuleOwned<ColorArray> grayList;
constinit ModuleOwned<WordArray> hatchList;
constinit ModuleOwned<WordArray> shapeList;

using Words = Resource<unsigned short>;

// The next word of a palette; every read needs one.
BYTE NextByte(Words& res) {
  KS_REQUIRE(res.Current() != NULL);
  const BYTE value = static_cast<BYTE>(*res.Current() & 0xFF);
  res.Next();
  return value;
}

// The palette the user chose, when a module has it; else the default one.
LString PaletteName() {
  Profile user(Profile::currentUser, Profile::registry);
  const LString chosen = user.GetString(Profile::ApplicationSection(), "ColorPalette", LString());
  if (!chosen.empty() && baseResource::Exists(ResId(kResTypePalette), ResId(chosen))) return chosen;
  return kDefaultPalette;
}

std::unique_ptr<ColorArray> LoadColors() {
  auto colors = std::make_unique<ColorArray>();
  Words res{ResId(kResTypePalette), ResId(PaletteName())};
  while (res.Current() != nullptr) {
    const TColor red = NextByte(res);
    const TColor green = NextByte(res);
    const TColor blue = NextByte(res);
    colors->Append(red + green * 256 + blue * 65536);
  }
  return colors;
}

std::unique_ptr<ColorArray> LoadGrays() {
  auto grays = std::make_unique<ColorArray>();
  for (Words res{ResId(kResTypePalette), ResId(kGrayResource)}; res.Current() != nullptr; res.Next()) {
    const TColor level = *res.Current() & 0xFF;
    grays->Append(level + level * 256 + level * 65536);
  }
  return grays;
}

std::unique_ptr<WordArray> LoadWords(int resource) {
  auto words = std::make_unique<WordArray>();
  for (Words res{ResId(kResTypePalette), ResId(resource)}; res.Current() != nullptr; res.Next())
    words->Append(*res.Current());
  return words;
}

// Registered with the highest priority number: runs after the library's other initialisers.
baseClassInit g_lists(&LoadChartLists, &UnloadChartLists, 0xFFFFFFFFu, kSourcePath, __LINE__);

}  // namespace

const TColor& ColorArray::operator[](const unsigned int& index) const {
  CheckCondition(index >= data.size(), kSourcePath, __LINE__, "data", kPreCondition, true);
  return data[index];
}

const WORD& WordArray::operator[](const unsigned int& index) const {
  CheckCondition(index >= data.size(), kSourcePath, __LINE__, "data", kPreCondition, true);
  return data[index];
}

const ColorArray& ColorList() {
  CheckCondition(!colorList, kSourcePath, __LINE__, "colorList != NULL", kPreCondition, true);
  return *colorList;
}

const ColorArray& GrayList() {
  CheckCondition(!grayList, kSourcePath, __LINE__, "grayList != NULL", kPreCondition, true);
  return *grayList;
}

const WordArray& HatchList() {
  CheckCondition(!hatchList, kSourcePath, __LINE__, "hatchList != NULL", kPreCondition, true);
  return *hatchList;
}

const WordArray& ShapeList() {
  CheckCondition(!shapeList, kSourcePath, __LINE__, "shapeList != NULL", kPreCondition, true);
  return *shapeList;
}

void LoadChartLists() {
  if (!colorList) colorList.Reset(LoadColors());
  if (!grayList) grayList.Reset(LoadGrays());
  if (!hatchList) hatchList.Reset(LoadWords(kHatchResource));
  if (!shapeList) shapeList.Reset(LoadWords(kShapeResource));
}

void UnloadChartLists() {
  shapeList.Reset();
  hatchList.Reset();
  grayList.Reset();
  colorList.Reset();
}
