/*
 * Turns one linked colour into a 0 or 1 mask by comparing it with a threshold held in a pixel
 * shader register. UpdateShaderConstants takes the register and has to run before
 * GetImplementation, which writes the register's name into the shader text. A later threshold
 * change through the setter only rewrites the register's value, so the generated text stays valid.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcmask.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCColorSrcMask, eCColorSrcBase)
{
    TS_PROPERTY_MEMBER(eCColorSrcMask, m_fMaskThreshold, "MaskThreshold");
}

eCColorSrcMask::eCColorSrcMask() = default;

eCColorSrcMask::eCColorSrcMask(eCColorSrcMask const & a_Source)
    : eCColorSrcBase(a_Source), m_fMaskThreshold(a_Source.m_fMaskThreshold), m_Color(a_Source.m_Color),
      m_Register(a_Source.m_Register)
{
}

// Covers the same members as the copy constructor, so a new member has to be added to both. The
// register comes along too, until the next UpdateShaderConstants takes one for this object.
eCColorSrcMask & eCColorSrcMask::operator=(eCColorSrcMask const & a_Source)
{
    if (this != &a_Source)
    {
        eCColorSrcBase::operator=(a_Source);
        m_fMaskThreshold = a_Source.m_fMaskThreshold;
        m_Color          = a_Source.m_Color;
        m_Register       = a_Source.m_Register;
    }
    return *this;
}

eCColorSrcMask::~eCColorSrcMask()
{
    m_Register = eSRegister();
}

void eCColorSrcMask::SetMaskThreshold(TSF32 const & a_fThreshold)
{
    NotifyPropertyValueChangedEnterEx("MaskThreshold", TSFalse);
    m_fMaskThreshold = a_fThreshold;
    NotifyPropertyValueChangedExitEx("MaskThreshold", TSFalse);
}

bCString const & eCColorSrcMask::GetEllementTypeName() const
{
    static bCString const s_strName("Mask");
    return s_strName;
}

// The count, GetProxyAt and GetProxyNameAt describe the same single input and must change
// together.
TSI32 eCColorSrcMask::GetProxyCount() const
{
    return 1;
}

eCShaderEllementProxy const * eCColorSrcMask::GetProxyAt(TSI32 a_iIndex) const
{
    return a_iIndex == 0 ? &m_Color : nullptr;
}

bCString eCColorSrcMask::GetProxyNameAt(TSI32 a_iIndex)
{
    return a_iIndex == 0 ? bCString("Color") : bCString();
}

void eCColorSrcMask::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                           eCShaderSamplerPool & a_Samplers)
{
    // Take comes before WriteX so that the threshold lands in the register just taken.
    m_Register.Take(a_PixelPool);
    m_Register.WriteX(m_fMaskThreshold);
    eCColorSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCColorSrcMask::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 & a_iCounter,
                                     bool a_bAdvanced)
{
    return eCColorSrcProxy::DeclareLinked({&m_Color}, a_arrDeclarations, a_iCounter, a_bAdvanced);
}

bool eCColorSrcMask::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                       bCString & a_strCode, bool a_bAdvanced)
{
    if (!m_Color.GetInstance())
        return false;
    bCString strValue;
    if (!m_Color.GetImplementation(a_arrDeclarations, strValue, a_bAdvanced))
        return false;
    bCString strThreshold;
    strThreshold.Format("%s.x", m_Register.GetName().GetText());
    // For an input text "saturate(a).r" and a register named c5 this gives "( saturate(a).r > c5.x
    // ) ? 1.0f : 0.0f"; an input equal to the threshold yields 0. No outer parentheses are written
    // here, because the proxy that links this element adds them.
    a_strCode.Format("( %s > %s ) ? 1.0f : 0.0f", strValue.GetText(), strThreshold.GetText());
    return true;
}

TSBool eCColorSrcMask::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    m_Register.WriteX(m_fMaskThreshold);
    return eCColorSrcBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSU16 eCColorSrcMask::GetVersion() const
{
    return 1;
}

TSBool eCColorSrcMask::OnRead(bCIStream & a_Stream)
{
    // The version is read only to move past it; the reading order must mirror OnWrite.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    m_Color.Read(a_Stream);
    return eCColorSrcBase::OnRead(a_Stream);
}

TSBool eCColorSrcMask::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    m_Color.Write(a_Stream);
    return eCColorSrcBase::OnWrite(a_Stream);
}
