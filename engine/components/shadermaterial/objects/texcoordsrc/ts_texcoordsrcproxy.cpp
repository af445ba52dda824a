/*
 * Answers a coordinate input's queries by asking GetInstance for the linked source on each call
 * and falling back to the stored vertex set, or to the interpolator, when it returns null. Read
 * and Write put the set before the base class's link data, so the two must change together.
 */
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcproxy.h"

#include "bedrock/kernel/ts_stream.h"

eCTexCoordSrcProxy::~eCTexCoordSrcProxy()
{
    m_iVertexTexCoord = 0;
}

bool eCTexCoordSrcProxy::IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bAdvanced) const
{
    if (eCTexCoordSrcBase * pSource = GetInstance())
        return pSource->IsVertexTexCoordUsed(a_iIndex, a_bAdvanced);
    return a_iIndex == m_iVertexTexCoord;
}

void eCTexCoordSrcProxy::Read(bCIStream & a_Stream)
{
    // Starts from the current set, so a read that stores nothing leaves the member unchanged.
    TSU32 u32Set = static_cast<TSU32>(m_iVertexTexCoord);
    a_Stream.Read(u32Set);
    m_iVertexTexCoord = static_cast<TSI32>(u32Set);
    eTShaderEllementProxy<eCTexCoordSrcBase>::Read(a_Stream);
}

void eCTexCoordSrcProxy::Write(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU32>(m_iVertexTexCoord));
    eTShaderEllementProxy<eCTexCoordSrcBase>::Write(a_Stream);
}

bool eCTexCoordSrcProxy::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                         TSI32 & a_iCounter, bool a_bAdvanced) const
{
    eCTexCoordSrcBase * pSource = GetInstance();
    // An unconnected input has nothing to declare and counts as success; the array and the counter
    // stay untouched.
    return !pSource || pSource->GetDeclarations(a_arrDeclarations, a_iCounter, a_bAdvanced);
}

bool eCTexCoordSrcProxy::GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                             bCString & a_strCode, TSI32 a_iInterpolator, bool a_bAdvanced) const
{
    if (eCTexCoordSrcBase * pSource = GetInstance())
        return pSource->GetVSImplementation(a_arrDeclarations, a_strCode, a_iInterpolator, a_bAdvanced);
    a_strCode.Format("XFX_VS_INPUT_TEX%i", m_iVertexTexCoord);
    return true;
}

bool eCTexCoordSrcProxy::GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                             bCString & a_strCode, TSI32 a_iInterpolator, bool a_bAdvanced) const
{
    if (eCTexCoordSrcBase * pSource = GetInstance())
        return pSource->GetPSImplementation(a_arrDeclarations, a_strCode, a_iInterpolator, a_bAdvanced);
    // The pixel side names the interpolator, not the vertex set: with set 2 and interpolator 0,
    // the vertex code is XFX_VS_INPUT_TEX2 and the pixel code XFX_PS_TEX0.
    a_strCode.Format("XFX_PS_TEX%i", a_iInterpolator);
    return true;
}
