/*
 * Builds a shader expression that mixes two colour inputs by a third. GetDeclarations passes the
 * request on to the three links, and GetImplementation asks each link for its expression and joins
 * the results into one lerp call. The proxy methods let callers walk the same links by index, and
 * the stream methods store them ahead of the family form.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcblend.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCColorSrcBlend, eCColorSrcBase)

eCColorSrcBlend::eCColorSrcBlend() = default;

eCColorSrcBlend::eCColorSrcBlend(eCColorSrcBlend const & a_Source)
    : eCColorSrcBase(a_Source), m_Color1(a_Source.m_Color1), m_Color2(a_Source.m_Color2), m_Blend(a_Source.m_Blend)
{
}

eCColorSrcBlend & eCColorSrcBlend::operator=(eCColorSrcBlend const & a_Source)
{
    if (this != &a_Source)
    {
        eCColorSrcBase::operator=(a_Source);
        m_Color1 = a_Source.m_Color1;
        m_Color2 = a_Source.m_Color2;
        m_Blend  = a_Source.m_Blend;
    }
    return *this;
}

eCColorSrcBlend::~eCColorSrcBlend() = default;

bCString const & eCColorSrcBlend::GetEllementTypeName() const
{
    static bCString const s_strName("Blend");
    return s_strName;
}

TSI32 eCColorSrcBlend::GetProxyCount() const
{
    return 3;
}

// The index order Color1, Color2, Blend is shared with GetProxyNameAt and bounded by
// GetProxyCount; a new input has to be added to all three. Other indices give null here and an
// empty name there.
eCShaderEllementProxy const * eCColorSrcBlend::GetProxyAt(TSI32 a_iIndex) const
{
    return a_iIndex == 0 ? &m_Color1 : a_iIndex == 1 ? &m_Color2 : a_iIndex == 2 ? &m_Blend : nullptr;
}

bCString eCColorSrcBlend::GetProxyNameAt(TSI32 a_iIndex)
{
    return a_iIndex == 0   ? bCString("Color1")
           : a_iIndex == 1 ? bCString("Color2")
           : a_iIndex == 2 ? bCString("Blend")
                           : bCString();
}

bool eCColorSrcBlend::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                                      bool a_bAdvanced)
{
    return eCColorSrcProxy::DeclareLinked({&m_Color1, &m_Color2, &m_Blend}, a_arrDeclarations, a_iCounter, a_bAdvanced);
}

bool eCColorSrcBlend::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                        bCString & a_strCode, bool a_bAdvanced)
{
    // Checked before any link is asked, so an unconnected input adds nothing to a_arrDeclarations.
    if (!m_Color1.GetInstance() || !m_Color2.GetInstance() || !m_Blend.GetInstance())
        return false;
    bCString strA;
    bCString strB;
    bCString strT;
    // The expressions go into locals and the chain stops at the first link that answers false, so
    // a_strCode is written only when all three have succeeded.
    if (!m_Color1.GetImplementation(a_arrDeclarations, strA, a_bAdvanced) ||
        !m_Color2.GetImplementation(a_arrDeclarations, strB, a_bAdvanced) ||
        !m_Blend.GetImplementation(a_arrDeclarations, strT, a_bAdvanced))
        return false;
    // The third argument is the weight: 0 gives Color1, 1 gives Color2, and 0.25 gives three
    // quarters of Color1 plus a quarter of Color2.
    a_strCode.Format("lerp( %s, %s, %s )", strA.GetText(), strB.GetText(), strT.GetText());
    return true;
}

TSU16 eCColorSrcBlend::GetVersion() const
{
    return 1;
}

TSBool eCColorSrcBlend::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // The links carry no names here, so they must be read in the order OnWrite stores them.
    m_Color1.Read(a_Stream);
    m_Color2.Read(a_Stream);
    m_Blend.Read(a_Stream);
    return eCColorSrcBase::OnRead(a_Stream);
}

TSBool eCColorSrcBlend::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    m_Color1.Write(a_Stream);
    m_Color2.Write(a_Stream);
    m_Blend.Write(a_Stream);
    return eCColorSrcBase::OnWrite(a_Stream);
}
