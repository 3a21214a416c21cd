// The login data store over a directory of 100,000 users, 5,000 courses and 20,000 worlds:
// login checks per second (ordinary password and a wrong one) and the world list of a user.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "network/client_context.h"
#include "server/lds/client_lds.h"

namespace {

constexpr DWORD kUsers = 100000;
constexpr DWORD kCourses = 5000;
constexpr DWORD kWorlds = 20000;
constexpr DWORD kInstitutions = 100;
constexpr DWORD kSoloProgram = 0x10000001;

LString Text(const char* prefix, DWORD n) { return LString(prefix) + LString(std::to_string(n).c_str()); }

// Each user belongs to one course and to one firm of one of that course's four worlds.
ClientLDS2& Directory() {
  static std::unique_ptr<ClientLDS2> store = [] {
    SetSystemClientIdStart(1);
    auto lds = std::make_unique<ClientLDS2>();
    for (DWORD i = 1; i <= kInstitutions; ++i) {
      LoginServerData::Institution institution;
      institution.ObjectId(OID_Institution(i));
      institution.InstitutionName(Text("Institution ", i));
      lds->Add(institution);
    }
    for (DWORD c = 1; c <= kCourses; ++c) {
      LoginServerData::Course course;
      course.ObjectId(OID_Course(c));
      course.InstitutionOID(OID_Institution(1 + c % kInstitutions));
      course.CourseName(Text("Course ", c));
      course.Status(2);
      course.AllowedClientTypes(3);
      course.CurrProductType(kSoloProgram);
      lds->Add(course);
    }
    for (DWORD w = 1; w <= kWorlds; ++w) {
      ServerInfo world;
      world.OID(OId(w));
      world.Course_OID(OID_Course(1 + (w - 1) / (kWorlds / kCourses)));
      world.Name(Text("World ", w));
      world.ProductType(kSoloProgram);
      lds->Add(world);
      Firm_Data firm;
      firm.GameFirmOID(OID_GameFirm(w));
      firm.GameOID(OID_Game(w));
      firm.Name(Text("Firm ", w));
      lds->Add(firm);
    }
    for (DWORD u = 1; u <= kUsers; ++u) {
      const DWORD course = 1 + u % kCourses;
      LoginServerData::User user;
      user.ObjectId(OID_User(u));
      user.InstitutionOID(OID_Institution(1 + course % kInstitutions));
      user.Login(Text("user", u));
      user.Name(Text("User ", u));
      user.PrivilegeLevel(1);
      user.Password(MD5Hash(Text("pw", u)));
      lds->Add(user);
      lds->Add(OID_User(u), OID_Course(course), 8u);
      const DWORD world = (course - 1) * (kWorlds / kCourses) + 1 + u % (kWorlds / kCourses);
      lds->Add(OID_User(u), OID_Game(world), OID_GameFirm(world), true);
    }
    lds->ThisIsASoloApp();
    return lds;
  }();
  return *store;
}

void BM_LoginCheck(benchmark::State& state) {
  ClientLDS2& store = Directory();
  const bool right = state.range(0) != 0;
  DWORD u = 1;
  for (auto _ : state) {
    TwoTupleList result;
    store.IsPasswordCorrect5(result, Text("user", u), MD5Hash(Text(right ? "pw" : "bad", u)), 0xFFFF);
    benchmark::DoNotOptimize(result);
    u = u % kUsers + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoginCheck)->Arg(1)->Arg(0);

void BM_AppListForUser(benchmark::State& state) {
  ClientLDS2& store = Directory();
  DWORD u = 1;
  for (auto _ : state) {
    ServerInfoList worlds;
    store.GetAppListForUser2(worlds, OID_User(u), OID_Course(1 + u % kCourses));
    benchmark::DoNotOptimize(worlds);
    u = u % kUsers + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppListForUser);

void BM_AppAndAttachToListForUser(benchmark::State& state) {
  ClientLDS2& store = Directory();
  DWORD u = 1;
  for (auto _ : state) {
    TwoTupleList contexts;
    store.GetAppAndAttachToListForUser2(contexts, OID_User(u), OID_Course(1 + u % kCourses), 0xFFFF, true, true);
    benchmark::DoNotOptimize(contexts);
    u = u % kUsers + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AppAndAttachToListForUser);

}  // namespace
