/*
 * Supplies one macro that writes the version and stream members of a colour source, so that
 * sources with nothing of their own to store share the same form. Reading and writing both put the
 * two version bytes ahead of the base class's data and have to stay in step.
 */
#ifndef TS_COLORSRCVERSION1_H_INCLUDED
#define TS_COLORSRCVERSION1_H_INCLUDED

// The version and stream form of a colour source without native data:
// version 1, u16 1 (read and not looked at), then the family form. Used in
// the source's .cpp.

#include "bedrock/kernel/ts_stream.h"

// CLASS must derive from eCColorSrcBase and declare the three members itself, as the macro only
// defines them. It is used at namespace scope, once per class. The success of a read is what
// eCColorSrcBase::OnRead returns, since the version read before it is not checked here.
#define TS_COLORSRC_VERSION1_STREAM(CLASS)                                                                             \
    TSU16 CLASS::GetVersion() const                                                                                    \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }                                                                                                                  \
    TSBool CLASS::OnRead(bCIStream & a_Stream)                                                                         \
    {                                                                                                                  \
        TSU16 u16Version = 0;                                                                                          \
        a_Stream.Read(u16Version);                                                                                     \
        return eCColorSrcBase::OnRead(a_Stream);                                                                       \
    }                                                                                                                  \
    TSBool CLASS::OnWrite(bCOStream & a_Stream)                                                                        \
    {                                                                                                                  \
        a_Stream.Write(static_cast<TSU16>(1));                                                                         \
        return eCColorSrcBase::OnWrite(a_Stream);                                                                      \
    }

#endif
