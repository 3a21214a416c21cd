#include "standard/data_block.h"

#include <cstring>

#include "standard/check.h"
#include "standard/exceptions.h"
#include "standard/formatters.h"
#include "standard/mem_buffer.h"

#define kSourcePath "source\\standard\\datablk"

DataBlock::Data::Data(const void* bytes, DWORD length) : ptr(new char[length]), len(length) {
  std::memcpy(ptr.get(), bytes, length);
}

void DataBlock::Data::_Streamer(InStream* inStream, OutStream* outStream, Data& data) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "DataBlock::Data");
  StreamMember(inStream, outStream, "version", data.loadVersion);
  {
    StreamFieldName field(StreamOf(inStream, outStream), "ptr");
    if (inStream) {
      inStream->PutData(data.ptr.get(), data.len);
    } else {
      StreamBlock block = ReadBlock(*outStream);
      data.ptr = std::move(block.bytes);
      data.len = block.length;
    }
  }
  group.End();
}

DataBlock::DataBlock(const DataBlock& other) : VersionedObject(other) {
  Set(other.VoidPtr(), other.Size());
}

DataBlock& DataBlock::operator=(const DataBlock& other) {
  if (this != &other) Set(other.VoidPtr(), other.Size());
  return *this;
}

DataBlock::~DataBlock() = default;

DataBlock& DataBlock::operator=(const MemBufferOut& buffer) {
  Put(buffer);
  return *this;
}

void DataBlock::Put(const MemBufferOut& buffer) {
  const DWORD length = buffer.Len();
  if (length == 0) {
    data.reset();
    return;
  }
  auto copy = std::make_unique<Data>();
  copy->ptr.reset(new char[length]);
  copy->len = length;
  if (!buffer.Peek(copy->ptr.get(), length)) ThrowXmsg("DataBlock: the buffer changed while it was copied");
  data = std::move(copy);
}

void DataBlock::Get(MemBufferIn& buffer) const {
  if (data) buffer.Store(data->ptr.get(), data->len);
}

void DataBlock::Set(const char* bytes, const unsigned int& length) {
  Set(static_cast<const void*>(bytes), length);
}

void DataBlock::Set(const void* bytes, const unsigned int& length) {
  if (!bytes || length == 0) {
    data.reset();
    return;
  }
  data = std::make_unique<Data>(bytes, length);
}

void DataBlock::ForceLoadVersion(const VersionId& version) {
  loadVersion = version;
  if (data) data->ForceLoadVersion(version);
}

void DataBlock::_Streamer(InStream* inStream, OutStream* outStream, DataBlock& block) {
  KS_CHECK_STREAMS(inStream, outStream);
  StreamGroup group(StreamOf(inStream, outStream), "DataBlock");
  if (DWORD(block.loadVersion) == 1) block.loadVersion = 0;  // the old form has no marker
  StreamMember(inStream, outStream, "version", block.loadVersion);
  if (DWORD(block.loadVersion) <= 1) {
    DWORD version = 1;
    StreamMember(inStream, outStream, "version", version);
    if (version != 1)
      ThrowXmsg("DataBlock: old form with version word " + DWord2Str(version) + ", 1 expected");
    block.loadVersion = 1;
  }
  {
    StreamFieldName field(StreamOf(inStream, outStream), "data");
    if (inStream) {
      const bool present = block.data != nullptr;
      *inStream << present;
      if (present) *inStream << *block.data;
    } else {
      bool present = false;
      *outStream >> present;
      block.data.reset();
      if (present) {
        auto data = std::make_unique<Data>();
        *outStream >> *data;
        block.data = std::move(data);
      }
    }
  }
  group.End();
}
