#include "document/server/server_locations.h"

#include <string>
#include <tuple>

#include "document/dataclass/record_lists_impl.h"
#include "standard/path_tools.h"

#define kSourcePath "source\\document\\srvlocation"

KS_DEFINE_TYPED_ITEM(ServerLocation)
KS_DEFINE_TYPED_ITEM(ServerDbLocation)
KS_DEFINE_DATA_LIST(ServerLocationList)

namespace {

// Version 10 and older knew the world server only by product type 1.
constexpr DWORD kLastOldProductTypeVersion = 10;

void MapOldWorldServerType(DWORD& productType) {
  if (productType == kOldWorldServerProductType) productType = kWorldServerProdType;
}

// The database location as compared: lower case, without the folder separators ("\" or "/")
// at its end, so that "C:\Games\" and "c:\games" name one location whichever side is which.
LString ComparableDbLocation(const LString& location) {
  std::string text(location.c_str(), location.length());
  while (!text.empty() && IsPathSeparator(text.back())) text.pop_back();
  return to_lower(LString(text.c_str(), 0, static_cast<unsigned int>(text.size())));
}

}  // namespace

void ServerLocation::StreamBeforeFields(RecordIo&, ServerLocation& a) {
  if (a.loadVersion.Number() <= kLastOldProductTypeVersion) a.prodType = kOldWorldServerProductType;
}

void ServerLocation::StreamTail(RecordIo&, ServerLocation& a) { MapOldWorldServerType(a.prodType); }

ServerDbLocation::ServerDbLocation(const DWORD& productType, const OId& game, const LString& dbLocation,
                                   const LString& dbName, const LString& dbPassword, const LString& gameName)
    : prodType(productType), oid(game), location(dbLocation), gameName(gameName), dbName(dbName), password(dbPassword) {}

void ServerDbLocation::StreamTail(RecordIo&, ServerDbLocation& a) { MapOldWorldServerType(a.prodType); }

bool ServerDbLocation::operator==(const ServerDbLocation& other) const {
  return ComparableDbLocation(location) == ComparableDbLocation(other.location) &&
         to_lower(dbName) == to_lower(other.dbName) && prodType == other.prodType && oid.Number() == other.oid.Number();
}

bool ServerDbLocation::operator<(const ServerDbLocation& other) const {
  const LString left = ComparableDbLocation(location), right = ComparableDbLocation(other.location);
  const int byLocation = left.compare(right);
  if (byLocation != 0) return byLocation < 0;
  const int byName = to_lower(dbName).compare(to_lower(other.dbName));
  if (byName != 0) return byName < 0;
  return std::tie(prodType, oid.Number()) < std::tie(other.prodType, other.oid.Number());
}
