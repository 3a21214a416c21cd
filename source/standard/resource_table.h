// The resources compiled into a module: (type, name, language, bytes) entries.
//
// The resource compiler (tools/rescomp) turns each module's resources/resources.list into one
// such table; the module's entry object hands it to the module list when the module loads.
// Types and names are numbers (1..65535) or names; a numbered one has a null name pointer.
// String-table entries have type 6 and the string's id as their number.
//
// The bytes of every entry are 16-byte aligned and followed by one zero byte that `size` does
// not count, so text resources read safely as C strings. The table lives as long as its module.
#pragma once

struct CompiledResource {
  unsigned int typeNumber;
  const char* typeName;
  unsigned int nameNumber;
  const char* name;
  unsigned short language;
  const unsigned char* bytes;
  unsigned int size;
};

struct CompiledResourceTable {
  const CompiledResource* entries;
  unsigned int count;
};
