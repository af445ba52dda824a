/*
 * Shifts a texture coordinate by a height, with the work split between generated shader text and
 * one pixel register. GetPSImplementation writes text that names the register, while WriteRegister
 * fills it with numbers derived from m_fOffsetAmount, so a new amount needs no new text.
 * UpdateShaderConstants has to take the register before the text can name it usefully. In a plain
 * compile only the TexCoord link counts, and the methods that are told the mode leave the height
 * out.
 */
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcbumpoffset.h"

#include <cstring>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCTexCoordSrcBumpOffset, eCTexCoordSrcBase)
{
    TS_PROPERTY_MEMBER(eCTexCoordSrcBumpOffset, m_fOffsetAmount, "OffsetAmount");
}

namespace
{
    // A height link that takes the whole value or its rgb cannot give one
    // channel.
    bool IsSingleChannel(eCColorSrcProxy const & a_Link)
    {
        return a_Link.GetColorComponent() != 0 && a_Link.GetColorComponent() != 1;
    }
} // namespace

eCTexCoordSrcBumpOffset::eCTexCoordSrcBumpOffset()
{
    // As the class registry's binding leaves a new object.
    eCTexCoordSrcBumpOffset::PostInitializeProperties();
}

eCTexCoordSrcBumpOffset::eCTexCoordSrcBumpOffset(eCTexCoordSrcBumpOffset const & a_Source)
    : eCTexCoordSrcBase(a_Source), m_fOffsetAmount(a_Source.m_fOffsetAmount), m_Height(a_Source.m_Height),
      m_TexCoord(a_Source.m_TexCoord), m_Register(a_Source.m_Register)
{
}

eCTexCoordSrcBumpOffset & eCTexCoordSrcBumpOffset::operator=(eCTexCoordSrcBumpOffset const & a_Source)
{
    if (this != &a_Source)
    {
        eCTexCoordSrcBase::operator=(a_Source);
        m_fOffsetAmount = a_Source.m_fOffsetAmount;
        m_Height        = a_Source.m_Height;
        m_TexCoord      = a_Source.m_TexCoord;
        m_Register      = a_Source.m_Register;
    }
    return *this;
}

eCTexCoordSrcBumpOffset::~eCTexCoordSrcBumpOffset() = default;

void eCTexCoordSrcBumpOffset::SetOffsetAmount(TSF32 const & a_fAmount)
{
    // The name has to match the registered property and the one compared in
    // OnNotifyPropertyValueChangedExitEx, which rewrites the register. A change made through
    // AccessOffsetAmount skips these notices and reaches the register only at the next
    // WriteRegister.
    NotifyPropertyValueChangedEnterEx("OffsetAmount", TSFalse);
    m_fOffsetAmount = a_fAmount;
    NotifyPropertyValueChangedExitEx("OffsetAmount", TSFalse);
}

void eCTexCoordSrcBumpOffset::WriteRegister() const
{
    TSF32 const fAmount = m_fOffsetAmount;
    // For 0.05 this is (0.05, -0.05, -0.025, 0.025). The shader computes height * xy + zw, so
    // height 0.5 gives no shift, height 1 gives (0.025, -0.025) and height 0 gives (-0.025,
    // 0.025).
    m_Register.Write(bCVector4(fAmount, -fAmount, -fAmount * 0.5f, fAmount * 0.5f));
}

TSU16 eCTexCoordSrcBumpOffset::GetVersion() const
{
    return 1;
}

TSBool eCTexCoordSrcBumpOffset::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // Height comes before TexCoord, as in OnWrite. GetProxyAt numbers them the other way round, so
    // its indices say nothing about stream order.
    m_Height.Read(a_Stream);
    m_TexCoord.Read(a_Stream);
    return eCTexCoordSrcBase::OnRead(a_Stream);
}

TSBool eCTexCoordSrcBumpOffset::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    m_Height.Write(a_Stream);
    m_TexCoord.Write(a_Stream);
    return eCTexCoordSrcBase::OnWrite(a_Stream);
}

bEResult eCTexCoordSrcBumpOffset::PostInitializeProperties()
{
    SetOffsetAmount(0.05f);
    return eCTexCoordSrcBase::PostInitializeProperties();
}

TSBool eCTexCoordSrcBumpOffset::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (a_pcName && std::strcmp(a_pcName, "OffsetAmount") == 0)
        WriteRegister();
    return eCTexCoordSrcBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

bCString const & eCTexCoordSrcBumpOffset::GetEllementTypeName() const
{
    static bCString const s_strName("Bump Offset");
    return s_strName;
}

TSI32 eCTexCoordSrcBumpOffset::GetProxyCount() const
{
    return 2;
}

eCShaderEllementProxy const * eCTexCoordSrcBumpOffset::GetProxyAt(TSI32 a_iIndex) const
{
    // The cast gives the conditional a common base pointer type, since the two links are of
    // different proxy classes.
    return a_iIndex == 0   ? static_cast<eCShaderEllementProxy const *>(&m_TexCoord)
           : a_iIndex == 1 ? &m_Height
                           : nullptr;
}

bCString eCTexCoordSrcBumpOffset::GetProxyNameAt(TSI32 a_iIndex)
{
    return a_iIndex == 0 ? bCString("TexCoord") : a_iIndex == 1 ? bCString("Height") : bCString();
}

bool eCTexCoordSrcBumpOffset::IsVertexTexCoordUsed(TSI32 a_iIndex, bool a_bAdvanced) const
{
    // The plain pixel text comes from the TexCoord link alone, so that link alone answers for a
    // plain compile.
    return a_bAdvanced ? eCTexCoordSrcBase::IsVertexTexCoordUsed(a_iIndex, true)
                       : m_TexCoord.IsVertexTexCoordUsed(a_iIndex, false);
}

bool eCTexCoordSrcBumpOffset::IsVertexDiffuseUsed(bool a_bAdvanced) const
{
    return a_bAdvanced ? eCTexCoordSrcBase::IsVertexDiffuseUsed(true) : m_TexCoord.IsVertexDiffuseUsed(false);
}

bool eCTexCoordSrcBumpOffset::IsVertexTangentUsed() const
{
    // The query carries no mode, so the answer is the one the advanced text needs for its
    // tangent-space eye vector.
    return true;
}

void eCTexCoordSrcBumpOffset::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool,
                                                    eCShaderConstantPool & a_PixelPool,
                                                    eCShaderSamplerPool &  a_Samplers)
{
    m_Register.Take(a_PixelPool);
    // A register just taken from the pool does not hold this source's numbers yet; without this
    // write they would wait for the next change of the amount.
    WriteRegister();
    eCTexCoordSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCTexCoordSrcBumpOffset::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                              TSI32 & a_iCounter, bool a_bAdvanced)
{
    if (!a_bAdvanced)
        return true;
    eCColorSrcBase * pHeight = m_Height.GetInstance();
    // Tested before anything is appended, so a refusal here leaves the declarations as they were.
    if (!pHeight || !IsSingleChannel(m_Height))
        return false;
    for (char const * pcName : {"XFX_TANGENTSPACE", "XFX_TANGENTSPACE_EYE"})
    {
        eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
        Declaration.m_strName                     = bCString(pcName);
        Declaration.m_strValue                    = bCString("1");
    }
    pHeight->GetDeclarations(a_arrDeclarations, a_iCounter, true);
    return true;
}

bool eCTexCoordSrcBumpOffset::Prefetch(bool a_bAdvanced, TSI32 a_iParam)
{
    // A plain compile reports success without asking the base to prefetch.
    return !a_bAdvanced || eCTexCoordSrcBase::Prefetch(true, a_iParam);
}

bool eCTexCoordSrcBumpOffset::GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                                  bCString & a_strCode, TSI32 a_iIndex, bool a_bAdvanced)
{
    // The vertex stage passes the input's expression on unchanged, because the height is applied
    // per pixel.
    return m_TexCoord.GetVSImplementation(a_arrDeclarations, a_strCode, a_iIndex, a_bAdvanced);
}

bool eCTexCoordSrcBumpOffset::GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                                  bCString & a_strCode, TSI32 a_iIndex, bool a_bAdvanced)
{
    if (!a_bAdvanced)
        return m_TexCoord.GetPSImplementation(a_arrDeclarations, a_strCode, a_iIndex, false);
    // An advanced compile with no height fails; it does not fall back to the unshifted coordinate.
    if (!m_Height.GetToken().IsValid())
        return false;
    if (!IsSingleChannel(m_Height))
        m_Height.SetColorComponent(5);
    // Both parts are built in local strings, so a_strCode stays untouched if either fails, though
    // declarations may already have been added.
    bCString strHeight;
    if (!m_Height.GetImplementation(a_arrDeclarations, strHeight, true))
        return false;
    bCString strCoord;
    if (!m_TexCoord.GetPSImplementation(a_arrDeclarations, strCoord, a_iIndex, true))
        return false;
    bCString const strRegister = m_Register.GetName();
    a_strCode.Format("(( %s * %s.xy + %s.zw ) * XFX_PS_TANGENTEYE + %s )", strHeight.GetText(), strRegister.GetText(),
                     strRegister.GetText(), strCoord.GetText());
    return true;
}
