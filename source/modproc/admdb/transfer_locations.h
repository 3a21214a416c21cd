// The catalogue of transfer locations (the file servers clients fetch files from), one
// FtpLocation row each, exchanged as `TransferLocation` records. Changes are announced with
// `NotifyChange` (what-code `whFtpLocation`). A location that is not new (add) or has no
// identifier (change, read, removal) is a failed fatal check; a missing row likewise.
#pragma once

#include "gen/model/gameoid.h"

class TransferLocation;
class TransferLocationList;

// Stores a new location (its identifier must be none); `oid` receives the new identifier.
void AddTransferLocation(OID_FtpLocation& oid, const TransferLocation& data);
// Changes the logins, passwords, active flag and priority of the stored location `data.OID()`;
// its name, address and path stay.
void ChangeTransferLocation(const TransferLocation& data);
void RemoveTransferLocation(const OID_FtpLocation& oid);
void GetTransferLocation(TransferLocation& data, const OID_FtpLocation& oid);
// Appends every location, in priority order (priority, address, path).
void GetTransferLocationList(TransferLocationList& list);
