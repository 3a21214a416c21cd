// The application-kind table: every program, server, tool and product edition of the system
// and the questions other libraries ask about it.
//
// A prod type is an unsigned 32-bit kind number: the product type in the high 16 bits, the sub
// type in the low 16 bits; 0 is no kind. The table is built into the library (47 rows), never
// changes and is walked afresh by each query, last row first, so any number of threads may ask
// at once. A prod type or name the table does not hold is no error: the answer is 0, false or
// the empty text. Names compare ignoring case and are not trimmed.
//
// `ProdTypes` is an ordered list of prod types (duplicates allowed), a plain value used by one
// thread at a time.
#pragma once

#include <memory>

#include "standard/lstring.h"
#include "standard/widths.h"

// The product type: the high half of a prod type.
enum ProductType : DWORD {
  productNone = 0,
  productSystemServers = 0x0001,
  productClientTools = 0x0002,
  productApplicationServers = 0x0FFF,
  productGearloftAdvanced = 0x1000,
  productGearloftIntro = 0x1001,
  productTunecart = 0x1002,
  productSignwick = 0x1003,
  productGearloftAccounting = 0x1005,
  productWebGeneral = 0x2000,
};

// How a kind is played; single bits, so that a set fits one word.
enum PlayerType : DWORD {
  playerNone = 0,
  playerMultiPlayer = 1,
  playerSolo = 2,
  playerOffline = 4,
  playerServer = 8,
};

// The front ends a course allows (bits).
enum ClientType : DWORD { clientWin32 = 1, clientWebApp = 2 };

enum IndustryType : DWORD {
  industryGearloft = 0,  // Gearloft Advanced and Accounting
  industryGearloftIntro = 2,
  industryTunecart = 3,
  industrySignwick = 4,
};

// The World server, under which the product kinds run.
inline constexpr DWORD kWorldServerProdType = 0x0FFF0001;
// The Website server: the web front end, which hosts the web sessions.
inline constexpr DWORD kWebsiteServerProdType = 0x0FFF0002;

ProductType GetProductType(const DWORD& prodType);
WORD SubType(const DWORD& prodType);
PlayerType GetPlayerType(const DWORD& prodType);
bool IsClient(const DWORD& prodType);  // multi-player clients and servers
bool IsSolo(const DWORD& prodType);
bool IsOffline(const DWORD& prodType);
bool IsRetired(const DWORD& prodType);
bool Exists(const DWORD& prodType);
// The sibling kind that plays the same product in the other form (the kind itself when it is
// of that form); 0 for none. Retired siblings count.
DWORD ClientProduct(const DWORD& prodType);
DWORD SoloProduct(const DWORD& prodType);
DWORD OfflineProduct(const DWORD& prodType);
DWORD ServerParent(const DWORD& prodType);
LString PrimaryDisplayName(const DWORD& prodType);
// The primary display name, a blank, the kind word and " (Retired)" for a retired kind.
LString DisplayName(const DWORD& prodType);
LString LogicalName(const DWORD& prodType);
// The first kind in walk order whose update name or logical name equals the text.
DWORD ProdTypeFromLogicalName(const LString& name);
// The first kind in walk order whose update name equals the text.
DWORD TranslateOldUpdateName(const LString& name);

class ProdTypes {
 public:
  class Data;

  ProdTypes();
  ProdTypes(const ProdTypes& other);
  ProdTypes& operator=(const ProdTypes& other);
  ~ProdTypes();

  void Clear();
  unsigned int Count() const;
  const DWORD& operator[](const unsigned int& index) const;
  void Append(const DWORD& prodType);
  bool Has(const DWORD& prodType) const;

 private:
  std::unique_ptr<Data> data;
};

// Every product kind that is not an offline kind, retired ones included, in walk order.
ProdTypes GetClientProdTypes();
// Every kind of that product type, in walk order.
ProdTypes GetProdTypes(const ProductType& productType);
// The multi-player kind of an industry's product; another industry is a fatal assertion.
DWORD IndustryTypeToProdType(const IndustryType& industry);
IndustryType ProdTypeToIndustryType(const DWORD& prodType);
// The module the application server loads for the kind ("ksmproc.dll" for the World
// server's kinds, else empty) and the notifier it uses (10000 or 0).
LString AppServerModule(const DWORD& prodType);
DWORD AppServerNotifier(const DWORD& prodType);
// "MP", "SP", "Offline", "Server" of the set bits joined by ", "; "Unknown" for 0.
LString PlayerTypeStr(const DWORD& playerTypes);
// "Win32" and "WebApp" of the set bits joined by " + "; "None" for 0.
LString ClientTypeStr(const DWORD& clientTypes);
