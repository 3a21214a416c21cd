// Named-value peek and poke: any registered data object to and from a tree of named values.
//
// `ND_Peek` walks an object by its data definition and appends one entry per element to a
// `VarArray`: a simple member as its `Variable`, a nested object or base class as a nested
// `VarArray`, a collection as a `VarArray` of its items named "0", "1", ... in cursor order.
// `ND_Poke` sets the members named in a `VarArray` (names ignoring case); members without an
// entry keep their values, entries without a member are ignored, collections are emptied and
// refilled. Both hold the data-definition lock for the whole walk.
//
// Simple items of collections are converted at the item's own size (the element records it),
// so collections of integers and of named-value lists work. Sizes and codes outside the tables
// are fatal (`Xfatal`, with the size or code); values that do not convert raise `Xmsg` from
// `Variable` after `_ND_Poke` logged the failing member; a duplicate item for a unique tree or
// a dictionary raises `Xmsg`.
#pragma once

#include "standard/widths.h"

class DataDefinition;
class NamedDefinition;
class VarArray;
class Variable;

void ND_Peek(const DataDefinition& definition, const NamedDefinition& object, VarArray& values);
void ND_Poke(const DataDefinition& definition, NamedDefinition& object, const VarArray& values);

// The same through a `Variable` holding the named values as a list (the `operator>>` and
// `operator<<` of the data classes); poking a value that is not a list raises `Xmsg`.
void ND_Peek(const DataDefinition& definition, const NamedDefinition& object, Variable& value);
void ND_Poke(const DataDefinition& definition, NamedDefinition& object, const Variable& value);

// One scratch value per simple type, shared by the pokes (under the data-definition lock).
class SimpleAccess {
 public:
  // The scratch value of a type code (and, for codes 3 and 4, of a size of 1, 2 or 4 bytes;
  // for code 14, a text of `size` blanks whose characters are returned).
  static void* Access(DWORD type, DWORD size);
};
