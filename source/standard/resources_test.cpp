#include "standard/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "collect/containers/string_list.h"
#include "standard/debug_log.h"
#include "system/module_list.h"
#include "system/module_loader.h"

// The test program's resources are in testing/resources/ksbase_tests/resources.list; its
// module list names ksrestest (testing/modules/ksrestest), which the registry loads. The tests
// load ksreslate (testing/modules/ksreslate) themselves.

namespace {

std::string Text(const ResHandle& h) {
  return h.Ok() ? std::string(static_cast<const char*>(h.Handle()), h.Size()) : std::string("<none>");
}

HINSTANCE Program() { return ModuleList::Instance().Program(); }
HINSTANCE Ksbase() { return ModuleList::Instance().Find("ksbase"); }
// The module the program's module list names; the registry loads it on the first search.
HINSTANCE Listed() {
  Resources::Instance().Modules();
  return ModuleList::Instance().Find("ksrestest");
}

ResHandle Find(const ResId& name, const ResId& type, HINSTANCE start = nullptr, unsigned short language = 0) {
  return Resources::Instance().Handle(name, type, start, language);
}

}  // namespace

TEST(Resources, FindsByNumberAndByNameInAnyCase) {
  ResHandle byName = Find("sOlOkElK", 1050);
  ASSERT_TRUE(byName.Ok());
  EXPECT_EQ(byName.Module(), Program());
  EXPECT_EQ(byName.Name().Readable(), "SOLOKELK");
  EXPECT_EQ(byName.Type(), ResId(1050));
  EXPECT_EQ(Text(byName), std::string("ksdecn\0SoloKelkEntry\0SoloKelk\0", 30));

  EXPECT_EQ(Text(Find(7, 1040)), "x");
  EXPECT_EQ(Text(Find("logo", "bmp")), "BM-not-really-a-bitmap");  // a named type
  EXPECT_EQ(Find("LOGO", 2).Ok(), false);                             // not the same as bitmap type 2
  EXPECT_EQ(Find(LString("12"), 1055).Name(), ResId(LString("12")));  // the name "12"
  EXPECT_EQ(Find(12, 1055).Name(), ResId(12));                        // the number 12
}

TEST(Resources, MissingResourcesGiveAnEmptyHandle) {
  const ResHandle missing[] = {Find("nothing", 1040), Find(8, 1040), Find("words", 1041), Find(ResId(), 1040),
                               Find("words", ResId())};
  for (const ResHandle& h : missing) {
    EXPECT_FALSE(h.Ok());
    EXPECT_EQ(h.Handle(), nullptr);
    EXPECT_EQ(h.Size(), 0u);
    EXPECT_EQ(h.Module(), nullptr);
  }
}

TEST(Resources, LanguageFallsBackToNeutral) {
  EXPECT_EQ(Text(Find("greeting", 1061, nullptr, 0)), "neutral greeting");
  EXPECT_EQ(Text(Find("greeting", 1061, nullptr, 1031)), "deutscher Gruss");
  EXPECT_EQ(Text(Find("greeting", 1061, nullptr, 1036)), "neutral greeting");
  EXPECT_EQ(Text(Find("gruss", 1061, nullptr, 0)), "deutscher Gruss");  // neutral asks take any
  EXPECT_FALSE(Find("gruss", 1061, nullptr, 1036).Ok());
  EXPECT_EQ(Find("greeting", 1061, nullptr, 1031).Language(), 1031);
}

TEST(Resources, DialogsAreLookedForAsNewDialogsFirst) {
  ResHandle h = Find("MainDialog", kResTypeDialog);
  EXPECT_EQ(Text(h), "new dialog");
  EXPECT_EQ(h.Type(), ResId(kResTypeNewDialog));
}

TEST(Resources, HandleCopiesShareWhatWasFound) {
  ResHandle a = Find("words", 1040);
  ResHandle b = a;
  a = ResHandle();
  EXPECT_FALSE(a.Ok());
  ASSERT_TRUE(b.Ok());
  EXPECT_EQ(b.AquireHandle(), b.Handle());
  EXPECT_EQ(b.Size(), 5u);
}

TEST(Resources, SearchOrderIsProgramThenModuleListThenLoadOrder) {
  HINSTANCE listed = Listed();
  ASSERT_NE(listed, nullptr);  // loaded by the registry: after ksbase, but listed before it
  std::vector<HINSTANCE> order = Resources::Instance().Modules();
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order[0], Program());
  EXPECT_EQ(order[1], listed);
  EXPECT_EQ(order[2], Ksbase());

  // The program wins over the module; a start module skips the modules before it.
  EXPECT_EQ(Text(Find("shared", 1060)), "from the program");
  EXPECT_EQ(Text(Find("shared", 1060, listed)), "from the module");
  EXPECT_EQ(Text(Find("onlyhere", 1060)), "only in the module");
  EXPECT_EQ(Find("onlyhere", 1060).Module(), listed);
  EXPECT_FALSE(Find("onlyhere", 1060, Ksbase()).Ok());
  EXPECT_FALSE(Find("words", 1040, listed).Ok());
  EXPECT_FALSE(Find("words", 1040, reinterpret_cast<HINSTANCE>(&order)).Ok());  // not a module
}

TEST(Resources, ModulesLoadedLaterComeLastAndLeaveWhenUnloaded) {
  Listed();
  ModuleWrapper late = AttachToExecutable("ksreslate");
  HINSTANCE handle = late.Instance();
  std::vector<HINSTANCE> order = Resources::Instance().Modules();
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(order[2], Ksbase());
  EXPECT_EQ(order.back(), handle);
  EXPECT_EQ(Text(Find("late", 1060)), "loaded late");
  EXPECT_EQ(Text(Find("shared", 1060, Ksbase())), "from the late module");

  late.Drop();
  EXPECT_FALSE(Find("late", 1060).Ok());
  for (HINSTANCE m : Resources::Instance().Modules()) EXPECT_NE(m, handle);
}

TEST(Resources, EnumerateGivesNamesThenNumbersPerModuleInSearchOrder) {
  Listed();
  std::vector<std::string> seen;
  auto collect = [](HINSTANCE m, const ResId& type, const ResId& name, void* user) {
    auto* out = static_cast<std::vector<std::string>*>(user);
    std::string who = m == ModuleList::Instance().Program() ? "program" : "module";
    out->push_back(who + ":" + name.Readable().c_str() + (name.IsName() ? "" : "#") + ":" +
                   type.Readable().c_str());
    return true;
  };
  Resources::Instance().Enumerate(1055, collect, &seen);
  const std::vector<std::string> expected = {"program:12:1055",        "program:alpha:1055", "program:Beta:1055",
                                             "program:two words:1055", "program:12#:1055",   "module:ALPHA:1055",
                                             "module:gamma:1055"};
  EXPECT_EQ(seen, expected);

  seen.clear();
  auto stopAfterTwo = [](HINSTANCE, const ResId&, const ResId& name, void* user) {
    auto* out = static_cast<std::vector<std::string>*>(user);
    out->push_back(name.Readable().c_str());
    return out->size() < 2;
  };
  Resources::Instance().Enumerate(1055, stopAfterTwo, &seen);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(Resources, NameListIsLowerCasedUniqueAndAscending) {
  auto names = [](const ResId& type, HINSTANCE module = nullptr, unsigned short language = 0) {
    StringList list = GetResourceNames(type, module, language);
    std::vector<std::string> out;
    for (unsigned int i = 0; i < list.Count(); ++i) out.push_back(list[i].c_str());
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(1055), (Names{"12", "alpha", "beta", "gamma", "two words"}));
  EXPECT_EQ(names(reinterpret_cast<const char*>(1055)), names(1055));  // a type number in a pointer
  EXPECT_EQ(names(1055, Listed()), (Names{"alpha", "gamma"}));
  EXPECT_EQ(names(1055, Program()), (Names{"12", "alpha", "beta", "two words"}));
  EXPECT_EQ(names(1061, nullptr, 1036), (Names{"greeting"}));
  EXPECT_EQ(names(1061, nullptr, 1031), (Names{"greeting", "gruss"}));
  EXPECT_TRUE(names(4242).empty());
}

TEST(Resources, EachThreadHasItsRegistryAndLogsMissingListedModules) {
  static std::vector<std::string> lines;
  lines.clear();
  WORD flags = GetDebugOutputFlags();
  DebugLogSender previous = SetDebugLogSender([](const char*, const LString& text) { lines.push_back(text.c_str()); });
  SetDebugOutputFlags(kDebugToQFDebug);
  Resources* mine = &Resources::Instance();
  Resources* other = nullptr;
  std::thread([&] {
    other = &Resources::Instance();
    other->Modules();  // the first search reads the program's module list
  }).join();
  SetDebugOutputFlags(flags);
  SetDebugLogSender(previous);

  EXPECT_NE(mine, other);
  bool warned = false;
  for (const std::string& line : lines)
    if (line.find("Resources::Data::Instances: Warning: ksnosuchmodule failed to load - ignoring") !=
        std::string::npos)
      warned = true;
  EXPECT_TRUE(warned);
  EXPECT_EQ(&Resources::Instance(), mine);
}
