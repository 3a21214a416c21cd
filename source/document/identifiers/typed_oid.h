// Typed identifiers: the classes OID_<kind>, one per kind of record of the messaging,
// administration and model schemas, generated into gen/model by the table generator
// (tools/tablegen) from the schema definitions; and the streaming routine they share.
//
// A typed identifier is an OId whose class says which kind of record its number identifies,
// so that an operation taking `const OID_Firm&` refuses a product's identifier. It adds no
// data and no virtual operation but its destructor: it costs what an OId costs and is a plain
// value (copy freely, move between threads). A number (LONG, its 32 bits taken as unsigned)
// converts to every kind, every kind converts to OId, and no kind converts to another.
// `Valid`, `Compare` and equality are those of OId: the number alone, unsigned.
//
// Stream form: in binary streams the number alone, exactly as OId (in XDR four bytes,
// big-endian), so either reads where the other was written. In named mode a group named
// "<field> (OID_<kind>)" holds "OId" and in it "oid", the number; reading does not test the
// kind, and a structured text without the group's braces fails the stream's brace check.
#pragma once

class InStream;
class OId;
class OutStream;

// Streams the identifier into the sink or out of the source, whichever is given; the generated
// `_Streamer` has checked that exactly one is. `className` names the group in named mode.
void StreamTypedOId(InStream* inStream, OutStream* outStream, OId& id, const char* className);
