// The resources compiled into a module: (type, name, language, bytes) entries.
//
// A build step turns each module's resources/resources.list into one such table; the module's
// entry object hands it to the module list when the module loads. Types and names are numbers
// (0..65535) or names; a numbered entry has a null name pointer.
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
