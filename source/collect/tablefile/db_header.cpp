#include "collect/tablefile/db_header.h"

#include "standard/check.h"
#include "standard/exceptions.h"

#define kSourcePath "source\\collect\\tablefile\\db_header"

const char* const DBHeader::kSignature = "\x01KSDB2\x01";

DBHeader::~DBHeader() = default;

void DBHeader::_Streamer(InStream* inStream, OutStream* outStream, DBHeader& header) {
  CheckCondition(!((inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL)), kSourcePath,
                 __LINE__, "(inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL)",
                 kPreCondition, true);
  StreamGroup group(StreamOf(inStream, outStream), "DBHeader");
  StreamMember(inStream, outStream, "tag", header.tag);
  if (header.tag.compare(kSignature) != 0) ThrowXmsg("DBHeader Streaming Error - wrong signature");
  StreamMember(inStream, outStream, "version", header.version);
  if (header.version != kVersion) ThrowXmsg("DBHeader Streaming Error - Unhandled version encountered");
  StreamMember(inStream, outStream, "working", header.working);
  StreamMember(inStream, outStream, "dataAddr", header.dataAddr);
  group.End();
}

DBHeaderData::~DBHeaderData() = default;

void DBHeaderData::_Streamer(InStream* inStream, OutStream* outStream, DBHeaderData& data) {
  CheckCondition(!((inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL)), kSourcePath,
                 __LINE__, "(inStream == NULL && outStream != NULL) || (outStream == NULL && inStream != NULL)",
                 kPreCondition, true);
  StreamGroup group(StreamOf(inStream, outStream), "DBHeaderData");
  StreamMember(inStream, outStream, "tag", data.tag);
  if (data.tag != kTag) ThrowXmsg("DBHeaderData Streaming Error - wrong signature");
  StreamMember(inStream, outStream, "version", data.version);
  if (data.version < 1002 || data.version > kVersion)
    ThrowXmsg("DBHeaderData Streaming Error - Unhandled version encountered");
  StreamMember(inStream, outStream, "uniqueName", data.uniqueName);
  if (data.version >= 1003) StreamMember(inStream, outStream, "dbCodeVersion", data.dbCodeVersion);
  if (data.version >= 1004) {
    StreamMember(inStream, outStream, "modelModule", data.modelModule);
    StreamMember(inStream, outStream, "modelEntrypoint", data.modelEntrypoint);
    StreamMember(inStream, outStream, "modelSchemaAddress", data.modelSchemaAddress);
  }
  group.End();
}
