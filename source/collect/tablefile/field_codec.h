// Record buffers and field encodings: the stored form of every field type, its class form,
// its text form and its empty value.
//
// A record exists in two forms. In memory it is a record object (a `baseModel`) whose fields
// lie at their class offsets, each in its class form; in the database file it is a record
// buffer: the stored forms of the table's fields in the order of the table header's field
// list, nothing between them. The class form of each type in this system:
//
//   type                        class form at the field's offset     stored form (XDR)
//   dbSTRING                    char[declared length + 1], ends 0    counted block of the text
//   dbUINT16 / dbINT16          WORD / std::int16_t                  00 00, then the 16 bits
//   dbUINT32 / dbINT32          DWORD / LONG                         4 bytes
//   dbAUTOINC                   DWORD (a record's `objID`)           4 bytes
//   dbOID                       an OId (or a class derived from it)  4 bytes, its number
//   dbFLOAT / dbMONEY           double                               8 bytes IEEE 754
//   dbBOOL                      one byte: 0, 'F', 'f' false          00 00 00 01 or 00 00 00 00
//   dbBLOB, dbTEXTBLOB,         BlobData                             4 bytes: its block address
//     dbRTFBLOB, dbBITMAPBLOB
//   dbTIMESTAMP                 DateTime                             day number, then seconds
//   dbTIME / dbDATE             Time / Date                          4 bytes: seconds / day
//
// `FieldClassLength` gives the class lengths the stored table header records (the widths of
// the original system: 4 for an identifier, 11 for a blob field), which fix the packed
// offsets of the header's fields.
//
// A string field may name the filter "simple": its characters are stored scrambled with the
// system's scrambler, seeded with the field's filter parameter (a decimal number). This hides
// text from a casual look; it is not encryption.
//
// Failures: unknown types, bad filters, over-long strings and values out of range raise `Xmsg`
// (record values arrive as text from files and streams); the stream keeps the values written
// before the failing one. Pure functions over the caller's objects; the empty values are
// constants of the library.
#pragma once

#include "collect/dbbase/field.h"
#include "collect/dbbase/oid.h"
#include "standard/lstring.h"
#include "standard/stream.h"

class FieldList;
class TableHeadRec;
class TableLowRecWrap;

// Writes one stored value from its class form.
InStream& FieldToBuffer(InStream& sink, const void* value, const Field& field);
// Reads one stored value into its class form.
const OutStream& FieldFromBuffer(const OutStream& source, void* destination, const Field& field);
// Every field of `classFields`, in order, from / into the record object at its class offset.
// Fatal check "classFields[i].Fldlen() > 0".
InStream& ClassToBuffer(InStream& sink, const void* object, const FieldList& classFields);
const OutStream& ClassFromBuffer(const OutStream& source, void* object, const FieldList& classFields);
// The empty value of a type, stored; `Xmsg` "Unsupported type" outside 1 to 17.
void NullToBuffer(InStream& sink, dbFieldType type);
// A value given as text, stored in the field's type (the texts `FieldStreamString` gives).
void StringToBuffer(InStream& sink, const Field& field, const LString& text);
// One stored value as text.
LString FieldStreamString(const OutStream& source, const Field& field);
// The identifier of a stored record: the first word of its buffer. `Xmsg` "Table <name> does
// not have a primary index" / "Table <name> primary index is not an AUTOINC oid".
OId RecordOId(const TableHeadRec& header, const TableLowRecWrap& record);

// The class length the table header records for a type (strings: declared length + 1);
// `Xmsg` "Unsupported field type" outside 1 to 17.
WORD FieldClassLength(dbFieldType type, LONG declaredLength);
// The class form of a type's empty value (a constant of the library); `Xmsg` "Unsupported
// type" outside 1 to 17.
void* FieldNullValue(dbFieldType type);

bool IsBlobType(dbFieldType type);
// The seed of a field's "simple" filter, or false when the field has no filter. `Xmsg` for
// another filter name or a filter on a field that is not a string (`context` opens the text).
bool FieldFilterSeed(const Field& field, const char* context, DWORD& seed);
