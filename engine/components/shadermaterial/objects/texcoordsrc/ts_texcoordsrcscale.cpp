#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcscale.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrctext.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCTexCoordSrcScale, eCTexCoordSrcBase)
{
    TS_PROPERTY_MEMBER_CONV(eCTexCoordSrcScale, m_vecScale, eCTexCoordVector2Text, "Scale");
}

eCTexCoordSrcScale::eCTexCoordSrcScale() = default;

eCTexCoordSrcScale::eCTexCoordSrcScale(eCTexCoordSrcScale const & a_Source)
    : eCTexCoordSrcBase(a_Source), m_vecScale(a_Source.m_vecScale), m_TexCoord(a_Source.m_TexCoord),
      m_Register(a_Source.m_Register)
{
}

eCTexCoordSrcScale & eCTexCoordSrcScale::operator=(eCTexCoordSrcScale const & a_Source)
{
    if (this != &a_Source)
    {
        eCTexCoordSrcBase::operator=(a_Source);
        m_vecScale = a_Source.m_vecScale;
        m_TexCoord = a_Source.m_TexCoord;
        m_Register = a_Source.m_Register;
    }
    return *this;
}

eCTexCoordSrcScale::~eCTexCoordSrcScale() = default;

void eCTexCoordSrcScale::SetScale(bCVector2 const & a_vecScale)
{
    NotifyPropertyValueChangedEnterEx("Scale", TSFalse);
    m_vecScale = a_vecScale;
    NotifyPropertyValueChangedExitEx("Scale", TSFalse);
}

TSU16 eCTexCoordSrcScale::GetVersion() const
{
    return 1;
}

TSBool eCTexCoordSrcScale::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    m_TexCoord.Read(a_Stream);
    return eCTexCoordSrcBase::OnRead(a_Stream);
}

TSBool eCTexCoordSrcScale::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    m_TexCoord.Write(a_Stream);
    return eCTexCoordSrcBase::OnWrite(a_Stream);
}

bEResult eCTexCoordSrcScale::PostInitializeProperties()
{
    m_vecScale = bCVector2(1.0f, 1.0f);
    return eCTexCoordSrcBase::PostInitializeProperties();
}

TSBool eCTexCoordSrcScale::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    m_Register.Write(m_vecScale);
    return eCTexCoordSrcBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

bCString const & eCTexCoordSrcScale::GetEllementTypeName() const
{
    static bCString const s_strName("Scale");
    return s_strName;
}

TSI32 eCTexCoordSrcScale::GetProxyCount() const
{
    return 1;
}

eCShaderEllementProxy const * eCTexCoordSrcScale::GetProxyAt(TSI32 a_iIndex) const
{
    return a_iIndex == 0 ? &m_TexCoord : nullptr;
}

bCString eCTexCoordSrcScale::GetProxyNameAt(TSI32 a_iIndex)
{
    return a_iIndex == 0 ? bCString("TexCoord") : bCString();
}

void eCTexCoordSrcScale::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                               eCShaderSamplerPool & a_Samplers)
{
    m_Register.Take(a_VertexPool);
    m_Register.Write(m_vecScale);
    eCTexCoordSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCTexCoordSrcScale::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                         TSI32 & a_iCounter, bool a_bAdvanced)
{
    return m_TexCoord.GetDeclarations(a_arrDeclarations, a_iCounter, a_bAdvanced);
}

bool eCTexCoordSrcScale::GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                             bCString & a_strCode, TSI32 a_iIndex, bool a_bAdvanced)
{
    bCString strInput;
    if (!m_TexCoord.GetVSImplementation(a_arrDeclarations, strInput, a_iIndex, a_bAdvanced))
        return false;
    bCString strFactor;
    strFactor.Format("%s.xy", m_Register.GetName().GetText());
    a_strCode.Format("( %s * %s )", strInput.GetText(), strFactor.GetText());
    return true;
}

bool eCTexCoordSrcScale::GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                             bCString & a_strCode, TSI32 a_iIndex, bool a_bAdvanced)
{
    return m_TexCoord.GetPSImplementation(a_arrDeclarations, a_strCode, a_iIndex, a_bAdvanced);
}
