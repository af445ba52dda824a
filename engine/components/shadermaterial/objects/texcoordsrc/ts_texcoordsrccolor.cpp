/*
 * Builds a float2 in the pixel shader from two independent colour links, one per axis.
 * GetDeclarations gathers what the linked sources need, and GetPSImplementation then asks each
 * link for its text through ChannelCode and joins the two. The links are the class's only state:
 * it has no register and no property, so a change to them shows only in text generated afterwards.
 */
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrccolor.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCTexCoordSrcColor, eCTexCoordSrcBase)

namespace
{
    // One channel's text: "0.0f" without a source, else the link's.
    bool ChannelCode(eCColorSrcProxy const & a_Link, bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                     bCString & a_strCode, bool a_bAdvanced)
    {
        // The token decides, not the element pointer: an empty link is a valid input worth a
        // constant, while a link that names a source must deliver its text or fail the compile.
        if (!a_Link.GetToken().IsValid())
        {
            a_strCode = "0.0f";
            return true;
        }
        return a_Link.GetImplementation(a_arrDeclarations, a_strCode, a_bAdvanced);
    }
} // namespace

eCTexCoordSrcColor::eCTexCoordSrcColor() = default;

eCTexCoordSrcColor::eCTexCoordSrcColor(eCTexCoordSrcColor const & a_Source)
    : eCTexCoordSrcBase(a_Source), m_ColorU(a_Source.m_ColorU), m_ColorV(a_Source.m_ColorV)
{
}

eCTexCoordSrcColor & eCTexCoordSrcColor::operator=(eCTexCoordSrcColor const & a_Source)
{
    if (this != &a_Source)
    {
        eCTexCoordSrcBase::operator=(a_Source);
        m_ColorU = a_Source.m_ColorU;
        m_ColorV = a_Source.m_ColorV;
    }
    return *this;
}

eCTexCoordSrcColor::~eCTexCoordSrcColor() = default;

TSU16 eCTexCoordSrcColor::GetVersion() const
{
    return 1;
}

TSBool eCTexCoordSrcColor::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // U before V, as OnWrite puts them; swapping the two on one side only would exchange the axes.
    m_ColorU.Read(a_Stream);
    m_ColorV.Read(a_Stream);
    return eCTexCoordSrcBase::OnRead(a_Stream);
}

TSBool eCTexCoordSrcColor::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    m_ColorU.Write(a_Stream);
    m_ColorV.Write(a_Stream);
    return eCTexCoordSrcBase::OnWrite(a_Stream);
}

bEResult eCTexCoordSrcColor::PostInitializeProperties()
{
    // The class holds nothing but its two links, so there is no value to preset.
    return bEResult_Ok;
}

bCString const & eCTexCoordSrcColor::GetEllementTypeName() const
{
    static bCString const s_strName("UV Color");
    return s_strName;
}

TSI32 eCTexCoordSrcColor::GetProxyCount() const
{
    return 2;
}

eCShaderEllementProxy const * eCTexCoordSrcColor::GetProxyAt(TSI32 a_iIndex) const
{
    return a_iIndex == 0 ? &m_ColorU : a_iIndex == 1 ? &m_ColorV : nullptr;
}

bCString eCTexCoordSrcColor::GetProxyNameAt(TSI32 a_iIndex)
{
    return a_iIndex == 0 ? bCString("ColorU") : a_iIndex == 1 ? bCString("ColorV") : bCString();
}

bool eCTexCoordSrcColor::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                         TSI32 & a_iCounter, bool a_bAdvanced)
{
    // Links without an element are skipped. The first source that refuses ends the walk, and
    // whatever was appended before it stays in the array; both sources advance the same counter.
    for (eCColorSrcProxy const * pLink : {&m_ColorU, &m_ColorV})
        if (eCColorSrcBase * pSource = pLink->GetInstance())
            if (!pSource->GetDeclarations(a_arrDeclarations, a_iCounter, a_bAdvanced))
                return false;
    return true;
}

bool eCTexCoordSrcColor::GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString &, TSI32, bool)
{
    // Success with the text left as it was: the caller has to look at the string, not the result,
    // to see that there is no vertex expression.
    return true;
}

bool eCTexCoordSrcColor::GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                             bCString & a_strCode, TSI32, bool a_bAdvanced)
{
    bCString strU;
    bCString strV;
    // U is generated first, and V is not asked if U fails. The output is written only when both
    // succeed.
    if (!ChannelCode(m_ColorU, a_arrDeclarations, strU, a_bAdvanced) ||
        !ChannelCode(m_ColorV, a_arrDeclarations, strV, a_bAdvanced))
        return false;
    // With ColorU unconnected and ColorV giving "c.x", the text is "float2( 0.0f, c.x )".
    a_strCode.Format("float2( %s, %s )", strU.GetText(), strV.GetText());
    return true;
}
