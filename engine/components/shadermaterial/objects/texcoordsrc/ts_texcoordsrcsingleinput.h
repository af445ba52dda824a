/*
 * Generates, for a class named as the macro's argument, the overrides that need no knowledge of
 * what the class does to its coordinate. Streaming handles the version number and the link and
 * then hands over to eCTexCoordSrcBase. Proxy queries expose m_TexCoord at index 0, while
 * declarations and the pixel expression are passed straight through from it. The vertex expression
 * is left to the class, since that is where a source such as Scale or Scroller applies its own
 * arithmetic; a class that computes in the pixel shader could not use this macro unchanged.
 */
#ifndef TS_TEXCOORDSRCSINGLEINPUT_H_INCLUDED
#define TS_TEXCOORDSRCSINGLEINPUT_H_INCLUDED

// The members that every texture-coordinate source with one "TexCoord"
// input (a member m_TexCoord) defines alike: version 1, the stream form
// (u16 1, the link, the family form), the one input, and the declarations
// and pixel expression taken from that input. Used in the source's .cpp.

#include "bedrock/kernel/ts_stream.h"

// CLASS must derive from eCTexCoordSrcBase, have m_TexCoord and declare all eight members. Expand
// it once per class, at namespace scope in a single .cpp, or the linker meets duplicate
// definitions; no semicolon is needed after it. OnRead must consume exactly what OnWrite produces,
// in the same order: version, link, base data. The version read is not examined, and the 1 written
// is separate from GetVersion's, so a new format means changing both. A line comment inside the
// body would swallow the lines after it, because the backslashes join them.
#define TS_TEXCOORDSRC_SINGLE_INPUT(CLASS)                                                                             \
    TSU16 CLASS::GetVersion() const                                                                                    \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }                                                                                                                  \
    TSBool CLASS::OnRead(bCIStream & a_Stream)                                                                         \
    {                                                                                                                  \
        TSU16 u16Version = 0;                                                                                          \
        a_Stream.Read(u16Version);                                                                                     \
        m_TexCoord.Read(a_Stream);                                                                                     \
        return eCTexCoordSrcBase::OnRead(a_Stream);                                                                    \
    }                                                                                                                  \
    TSBool CLASS::OnWrite(bCOStream & a_Stream)                                                                        \
    {                                                                                                                  \
        a_Stream.Write(static_cast<TSU16>(1));                                                                         \
        m_TexCoord.Write(a_Stream);                                                                                    \
        return eCTexCoordSrcBase::OnWrite(a_Stream);                                                                   \
    }                                                                                                                  \
    TSI32 CLASS::GetProxyCount() const                                                                                 \
    {                                                                                                                  \
        return 1;                                                                                                      \
    }                                                                                                                  \
    eCShaderEllementProxy const * CLASS::GetProxyAt(TSI32 a_iIndex) const                                              \
    {                                                                                                                  \
        return a_iIndex == 0 ? &m_TexCoord : nullptr;                                                                  \
    }                                                                                                                  \
    bCString CLASS::GetProxyNameAt(TSI32 a_iIndex)                                                                     \
    {                                                                                                                  \
        return a_iIndex == 0 ? bCString("TexCoord") : bCString();                                                      \
    }                                                                                                                  \
    bool CLASS::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,       \
                                bool a_bAdvanced)                                                                      \
    {                                                                                                                  \
        return m_TexCoord.GetDeclarations(a_arrDeclarations, a_iCounter, a_bAdvanced);                                 \
    }                                                                                                                  \
    bool CLASS::GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString & a_strCode, \
                                    TSI32 a_iIndex, bool a_bAdvanced)                                                  \
    {                                                                                                                  \
        return m_TexCoord.GetPSImplementation(a_arrDeclarations, a_strCode, a_iIndex, a_bAdvanced);                    \
    }

#endif
