#include "standard/app_kinds.h"

#include <iterator>
#include <vector>

#include "standard/check.h"
#include "standard/string_tools.h"

#define kSourcePath "source\\standard\\prodtype"

namespace {

// One kind. Every text is constant; the rows never change.
struct PTData {
  LONG productType;
  WORD subType;
  const char* primaryDisplayName;
  const char* kindWord;  // put after the primary display name by DisplayName
  const char* logicalName;
  DWORD playerType;
  WORD clientSubType;
  WORD soloSubType;
  WORD offlineSubType;
  DWORD serverParent;
  const char* updateName;  // the program name that version records of older releases carry
  bool retired;

  DWORD ProdType() const { return (static_cast<DWORD>(productType) & 0xFFFFu) << 16 | subType; }
  DWORD Sibling(WORD sub) const { return sub == 0 ? 0 : (static_cast<DWORD>(productType) << 16) + sub; }
};

constexpr DWORD S = playerServer, M = playerMultiPlayer, P = playerSolo, O = playerOffline;
constexpr DWORD kWorld = kWorldServerProdType, kWeb = kWebsiteServerProdType;

// The rows in the order they are built; queries walk them from the last to the first.
constexpr PTData kRows[] = {
    {0x0FFF, 0x0001, "World", "Server", "GamesS", S, 0, 0, 0, 0, "GamesS", false},
    {0x0FFF, 0x0002, "Website", "Server", "WebS", S, 0, 0, 0, 0, "WebS", false},
    {0x0001, 0x0001, "Manager", "Server", "SvrMgrS", S, 0, 0, 0, 0, "SvrMgrS", false},
    {0x0001, 0x0002, "Admin", "Server", "AdmS", S, 0, 0, 0, 0, "AdmS", false},
    {0x0001, 0x0003, "Login", "Server", "LoginS", S, 0, 0, 0, 0, "LoginS", false},
    {0x0001, 0x0004, "Chat", "Server", "ChatS", S, 0, 0, 0, 0, "ChatS", false},
    {0x0001, 0x0005, "Router", "Server", "RouterS", S, 0, 0, 0, 0, "RouterS", false},
    {0x0001, 0x0006, "SMTP", "Server", "SmtpS", S, 0, 0, 0, 0, "SmtpS", false},
    {0x0001, 0x0007, "Boot Command", "Server", "BootSC", S, 0, 0, 0, 0, "BootSC", false},
    {0x0001, 0x0008, "Boot Service", "Server", "BootSS", S, 0, 0, 0, 0, "BootSS", false},
    {0x0001, 0x0010, "KSKillSrv - die die die", "Server", "KSKillServer", S, 0, 0, 0, 0, "KSKillServer", false},
    {0x0001, 0x0012, "BASP pages", "Server", "ksBASP", S, 0, 0, 0, 0, "ksBASP", false},
    {0x0002, 0x0001, "Administrator", "Client", "AdmCI", M, 1, 0, 0, 0, "ClientAdmin", false},
    {0x0002, 0x0002, "BenchUpdater", "Service", "BenchUS", 0, 0, 0, 0, 0, "benchupdaters", true},
    {0x0002, 0x0003, "BenchUpdater", "Command", "BenchU", 0, 0, 0, 0, 0, "benchupdater", true},
    {0x0002, 0x0004, "BenchUpdater", "Client", "BenchUC", 0, 0, 0, 0, 0, "benchupdaterclient", true},
    {0x1005, 0x0001, "Gearloft Accounting", "Single-Player", "AccSI", P, 2, 1, 3, kWorld, "SoloAcct", true},
    {0x1005, 0x0002, "Gearloft Accounting", "Multi-Player", "AccCI", M, 2, 1, 3, kWorld, "NetAcct", true},
    {0x1005, 0x0003, "Gearloft Accounting", "Offline", "AccOI", O, 2, 1, 3, kWorld, "OfflineAcct", true},
    {0x1000, 0x0001, "Gearloft Advanced", "Single-Player", "AdvSI", P, 2, 1, 3, kWorld, "SoloKelk", false},
    {0x1000, 0x0002, "Gearloft Advanced", "Multi-Player", "AdvCI", M, 2, 1, 3, kWorld, "ClientKelk", false},
    {0x1000, 0x0003, "Gearloft Advanced", "Offline", "AdvOI", O, 2, 1, 3, kWorld, "OfflineKelk", true},
    {0x1001, 0x0001, "Gearloft Intro", "Single-Player", "DiveVO", P, 2, 1, 3, kWorld, "SoloLiteKelk", false},
    {0x1001, 0x0002, "Gearloft Intro", "Multi-Player", "RiraDI", M, 2, 1, 3, kWorld, "NetLiteKelk", false},
    {0x1001, 0x0003, "Gearloft Intro", "Offline", "ZuzuRU", O, 2, 1, 3, kWorld, "OfflineLiteKelk", true},
    {0x1002, 0x0001, "Tunecart", "Single-Player", "tcxSI", P, 2, 1, 7, kWorld, "SoloHarmelI", false},
    {0x1002, 0x0002, "Tunecart", "Multi-Player", "tcxCI", M, 2, 1, 7, kWorld, "NetHarmelI", false},
    {0x1002, 0x0007, "Tunecart", "Offline", "tcxOI", O, 2, 1, 7, kWorld, "OfflineHarmelI", false},
    {0x1002, 0x0003, "Tunecart (Edition X)", "Single-Player", "tcxSX", P, 4, 3, 8, kWorld, "SoloHarmel", true},
    {0x1002, 0x0004, "Tunecart (Edition X)", "Multi-Player", "tcxCX", M, 4, 3, 8, kWorld, "NetHarmel", true},
    {0x1002, 0x0008, "Tunecart (Edition X)", "Offline", "tcxOX", O, 4, 3, 8, kWorld, "NetHarmel", true},
    {0x1002, 0x0005, "Tunecart Intro", "Single-Player", "tcxDiveVO", P, 6, 5, 9, kWorld, "SoloHarmelLite", false},
    {0x1002, 0x0006, "Tunecart Intro", "Multi-Player", "tcxRiraDI", M, 6, 5, 9, kWorld, "NetHarmelLite", false},
    {0x1002, 0x0009, "Tunecart Intro", "Offline", "tcxZuzuRU", O, 6, 5, 9, kWorld, "OfflineHarmelLite", true},
    {0x1003, 0x0001, "Signwick (Int)", "Single-Player", "SwckSI", P, 2, 1, 19, 0, "SoloSwck", true},
    {0x1003, 0x0002, "Signwick (Int)", "Multi-Player", "SwckCI", M, 2, 1, 19, kWorld, "NetSwck", true},
    {0x1003, 0x0013, "Signwick (Int)", "Offline", "SwckOI", O, 2, 1, 19, kWorld, "OfflineSwck", true},
    {0x1003, 0x0003, "Signwick (Edition Y)", "Single-Player", "SwckSY", P, 4, 3, 16, 0, "SoloSwckY", true},
    {0x1003, 0x0004, "Signwick (Edition Y)", "Multi-Player", "SwckCY", M, 4, 3, 16, kWorld, "NetSwckY", true},
    {0x1003, 0x0010, "Signwick (Edition Y)", "Offline", "SwckOY", O, 4, 3, 16, kWorld, "OfflineSwckY", true},
    {0x1003, 0x0005, "Signwick", "Single-Player", "SwckSW", P, 6, 5, 17, kWorld, "SoloSwckW", false},
    {0x1003, 0x0006, "Signwick", "Multi-Player", "SwckCW", M, 6, 5, 17, kWorld, "NetSwckW", false},
    {0x1003, 0x0011, "Signwick", "Offline", "SwckOW", O, 6, 5, 17, kWorld, "OfflineSwckW", false},
    {0x1003, 0x0007, "Signwick (Edition Z)", "Single-Player", "SwckSZ", P, 8, 7, 18, 0, "SoloSwckZ", true},
    {0x1003, 0x0008, "Signwick (Edition Z)", "Multi-Player", "SwckCZ", M, 8, 7, 18, kWorld, "NetSwckZ", true},
    {0x1003, 0x0012, "Signwick (Edition Z)", "Offline", "SwckOZ", O, 8, 7, 18, kWorld, "OfflineSwckZ", true},
    {0x2000, 0x0001, "Website", "General", "WebGen", M, 1, 0, 0, kWeb, "WebGen", true},
};

// Calls `visit` for each row from the last built to the first until it answers true; the
// row that answered, or null.
template <class Visit>
const PTData* Walk(Visit visit) {
  for (auto row = std::rbegin(kRows); row != std::rend(kRows); ++row)
    if (visit(*row)) return &*row;
  return nullptr;
}

const PTData* Find(DWORD prodType) {
  return Walk([prodType](const PTData& row) { return row.ProdType() == prodType; });
}

DWORD FindByName(const LString& name, bool logicalToo) {
  const LString wanted = Locase(name);
  const PTData* row = Walk([&](const PTData& r) {
    return Locase(r.updateName) == wanted || (logicalToo && Locase(r.logicalName) == wanted);
  });
  return row ? row->ProdType() : 0;
}

template <class T>
T Field(DWORD prodType, T PTData::*member, T fallback) {
  const PTData* row = Find(prodType);
  return row ? row->*member : fallback;
}

bool IsWorldServer(DWORD prodType) {
  const PTData* row = Find(prodType);
  const DWORD server = row && row->serverParent != 0 ? row->serverParent : prodType;
  return server == kWorldServerProdType;
}

}  // namespace

class ProdTypes::Data : public std::vector<DWORD> {};

ProductType GetProductType(const DWORD& prodType) {
  const PTData* row = Find(prodType);
  return row ? static_cast<ProductType>(row->productType) : productNone;
}

WORD SubType(const DWORD& prodType) { return Field(prodType, &PTData::subType, WORD{0}); }

PlayerType GetPlayerType(const DWORD& prodType) {
  return static_cast<PlayerType>(Field(prodType, &PTData::playerType, DWORD{playerNone}));
}

bool IsClient(const DWORD& prodType) {
  const DWORD player = GetPlayerType(prodType);
  return player == playerMultiPlayer || player == playerServer;
}

bool IsSolo(const DWORD& prodType) { return GetPlayerType(prodType) == playerSolo; }
bool IsOffline(const DWORD& prodType) { return GetPlayerType(prodType) == playerOffline; }
bool IsRetired(const DWORD& prodType) { return Field(prodType, &PTData::retired, false); }
bool Exists(const DWORD& prodType) { return Find(prodType) != nullptr; }

DWORD ClientProduct(const DWORD& prodType) {
  const PTData* row = Find(prodType);
  if (!row) return 0;
  if (row->playerType == playerMultiPlayer || row->playerType == playerServer) return prodType;
  return row->Sibling(row->clientSubType);
}

DWORD SoloProduct(const DWORD& prodType) {
  const PTData* row = Find(prodType);
  if (!row) return 0;
  return row->playerType == playerSolo ? prodType : row->Sibling(row->soloSubType);
}

DWORD OfflineProduct(const DWORD& prodType) {
  const PTData* row = Find(prodType);
  if (!row) return 0;
  return row->playerType == playerOffline ? prodType : row->Sibling(row->offlineSubType);
}

DWORD ServerParent(const DWORD& prodType) { return Field(prodType, &PTData::serverParent, DWORD{0}); }

LString PrimaryDisplayName(const DWORD& prodType) {
  return Field(prodType, &PTData::primaryDisplayName, static_cast<const char*>(""));
}

LString DisplayName(const DWORD& prodType) {
  const PTData* row = Find(prodType);
  if (!row) return LString();
  LString name = LString(row->primaryDisplayName) + " " + row->kindWord;
  if (row->retired) name += " (Retired)";
  return name;
}

LString LogicalName(const DWORD& prodType) {
  return Field(prodType, &PTData::logicalName, static_cast<const char*>(""));
}

DWORD ProdTypeFromLogicalName(const LString& name) { return FindByName(name, true); }
DWORD TranslateOldUpdateName(const LString& name) { return FindByName(name, false); }

// ---------------------------------------------------------------------------------------

ProdTypes::ProdTypes() : data(std::make_unique<Data>()) {}

ProdTypes::ProdTypes(const ProdTypes& other) : data(std::make_unique<Data>()) {
  KS_REQUIRE(other.data != NULL);
  *data = *other.data;
}

ProdTypes& ProdTypes::operator=(const ProdTypes& other) {
  KS_REQUIRE(other.data != NULL);
  if (this != &other) *data = *other.data;
  return *this;
}

ProdTypes::~ProdTypes() = default;

void ProdTypes::Clear() { data->clear(); }
unsigned int ProdTypes::Count() const { return static_cast<unsigned int>(data->size()); }

const DWORD& ProdTypes::operator[](const unsigned int& index) const {
  KS_REQUIRE(data != NULL);
  KS_REQUIRE(index < data->size());
  return (*data)[index];
}

void ProdTypes::Append(const DWORD& prodType) {
  KS_REQUIRE(data != NULL);
  data->push_back(prodType);
}

bool ProdTypes::Has(const DWORD& prodType) const {
  for (DWORD value : *data)
    if (value == prodType) return true;
  return false;
}

ProdTypes GetClientProdTypes() {
  ProdTypes list;
  Walk([&](const PTData& row) {
    if (row.productType > LONG{productApplicationServers} && row.playerType != playerOffline) list.Append(row.ProdType());
    return false;
  });
  return list;
}

ProdTypes GetProdTypes(const ProductType& productType) {
  ProdTypes list;
  Walk([&](const PTData& row) {
    if (static_cast<DWORD>(row.productType) == productType) list.Append(row.ProdType());
    return false;
  });
  return list;
}

DWORD IndustryTypeToProdType(const IndustryType& industry) {
  switch (industry) {
    case industryGearloft: return ProdTypeFromLogicalName("AdvCI");
    case industryGearloftIntro: return ProdTypeFromLogicalName("RiraDI");
    case industryTunecart: return ProdTypeFromLogicalName("tcxCI");
    case industrySignwick: return ProdTypeFromLogicalName("SwckCI");
  }
  KS_ASSERT(false);
  return 0;
}

IndustryType ProdTypeToIndustryType(const DWORD& prodType) {
  switch (GetProductType(prodType)) {
    case productGearloftIntro: return industryGearloftIntro;
    case productTunecart: return industryTunecart;
    case productSignwick: return industrySignwick;
    default: return industryGearloft;
  }
}

LString AppServerModule(const DWORD& prodType) { return IsWorldServer(prodType) ? "ksmproc.dll" : ""; }
DWORD AppServerNotifier(const DWORD& prodType) { return IsWorldServer(prodType) ? 10000u : 0u; }

LString PlayerTypeStr(const DWORD& playerTypes) {
  if (playerTypes == 0) return "Unknown";
  static constexpr struct {
    DWORD bit;
    const char* word;
  } kWords[] = {{playerMultiPlayer, "MP"}, {playerSolo, "SP"}, {playerOffline, "Offline"}, {playerServer, "Server"}};
  LString text;
  for (const auto& [bit, word] : kWords) {
    if (!(playerTypes & bit)) continue;
    if (!text.empty()) text += ", ";
    text += word;
  }
  return text;
}

LString ClientTypeStr(const DWORD& clientTypes) {
  if (clientTypes == 0) return "None";
  LString text;
  if (clientTypes & clientWin32) text += "Win32";
  if (clientTypes & clientWebApp) text += LString(text.empty() ? "" : " + ") + "WebApp";
  return text;
}
