#ifndef TS_STATEGRAPHSTREAM_H_INCLUDED
#define TS_STATEGRAPHSTREAM_H_INCLUDED

// What the state graph's data blocks share: the checked count of a list and
// the reading of one owned object record, whose class is reported by name
// when the registry does not know it. Internal to the state-graph sources.

#include "bedrock/kernel/ts_types.h"

class bCIStream;
class bCObjectBase;
class bCPropertyObjectTypeBase;

// Fails the stream (when given) and reports the text as a data fault.
void g_StateGraphFault(bCIStream * a_pStream, char const * a_pcText);

// Reads a u32 count of a_pcWhat; false, with the stream failed and a fault
// report, when it exceeds 65,536 or cannot fit in the bytes left.
TSBool g_ReadStateGraphCount(bCIStream & a_Stream, TSU32 & a_u32Count, char const * a_pcWhat);

// One object record: a new object of a_Expected's kind (its creation
// reference is the caller's), or null when the record is absent, names an
// unknown class (reported with the class name and passed over), names
// another kind (dropped) or is corrupt (the stream then failed).
bCObjectBase * g_ReadStateGraphObject(bCIStream & a_Stream, bCPropertyObjectTypeBase const & a_Expected);

#endif
