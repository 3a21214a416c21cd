#include "pubdata/reports/record_class.h"

#include "collect/containers/array_base.h"
#include "collect/containers/list_base.h"

void StreamArrayField(InStream* inStream, OutStream* outStream, const char* name, ArrayStream& array) {
  StreamFieldName field(StreamOf(inStream, outStream), name);
  if (inStream)
    *inStream << array;
  else
    *outStream >> array;
}

void StreamListField(InStream* inStream, OutStream* outStream, const char* name, ListStream& list) {
  StreamFieldName field(StreamOf(inStream, outStream), name);
  if (inStream)
    *inStream << list;
  else
    *outStream >> list;
}
