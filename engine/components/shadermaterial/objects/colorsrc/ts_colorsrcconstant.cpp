/*
 * Feeds a colour and an alpha to the shader through one pixel register. UpdateShaderConstants
 * takes the register and fills it, GetImplementation answers with its name, and the exit hook
 * refills it after a setter has stored a new value. The text therefore stays the same whatever the
 * colour is.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcversion1.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCColorSrcConstant, eCColorSrcBase)
{
    // The colour needs its own text converter, eCFloatColorText, while the alpha is registered as
    // a plain number.
    TS_PROPERTY_MEMBER_CONV(eCColorSrcConstant, m_Color, eCFloatColorText, "Color");
    TS_PROPERTY_MEMBER(eCColorSrcConstant, m_fAlpha, "Alpha");
}

eCColorSrcConstant::eCColorSrcConstant()
{
    // As the class registry's binding leaves a new object.
    eCColorSrcConstant::PostInitializeProperties();
}

eCColorSrcConstant::eCColorSrcConstant(eCColorSrcConstant const & a_Source)
    : eCColorSrcBase(a_Source), m_Color(a_Source.m_Color), m_fAlpha(a_Source.m_fAlpha), m_Register(a_Source.m_Register)
{
}

eCColorSrcConstant & eCColorSrcConstant::operator=(eCColorSrcConstant const & a_Source)
{
    if (this != &a_Source)
    {
        eCColorSrcBase::operator=(a_Source);
        m_Color    = a_Source.m_Color;
        m_fAlpha   = a_Source.m_fAlpha;
        m_Register = a_Source.m_Register;
    }
    return *this;
}

eCColorSrcConstant::~eCColorSrcConstant()
{
    m_Register = eSRegister();
}

void eCColorSrcConstant::SetColor(bCFloatColor const & a_Color)
{
    NotifyPropertyValueChangedEnterEx("Color", TSFalse);
    m_Color = a_Color;
    NotifyPropertyValueChangedExitEx("Color", TSFalse);
}

void eCColorSrcConstant::SetAlpha(TSF32 const & a_fAlpha)
{
    NotifyPropertyValueChangedEnterEx("Alpha", TSFalse);
    m_fAlpha = a_fAlpha;
    NotifyPropertyValueChangedExitEx("Alpha", TSFalse);
}

bCString const & eCColorSrcConstant::GetEllementTypeName() const
{
    static bCString const s_strName("Color Constant");
    return s_strName;
}

void eCColorSrcConstant::WriteRegister() const
{
    // The alpha comes from its own field and lands in w. Colour (0.5, 0.25, 0) with alpha 1 gives
    // (0.5, 0.25, 0, 1).
    m_Register.Write(bCVector4(m_Color.GetRed(), m_Color.GetGreen(), m_Color.GetBlue(), m_fAlpha));
}

void eCColorSrcConstant::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                               eCShaderSamplerPool & a_Samplers)
{
    // Taken first, because WriteRegister writes to the register held at that moment.
    m_Register.Take(a_PixelPool);
    WriteRegister();
    eCColorSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCColorSrcConstant::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> &, TSI32 &, bool)
{
    return true;
}

bool eCColorSrcConstant::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, bool)
{
    // No swizzle is added, so the expression has all four components, alpha included.
    a_strCode = m_Register.GetName();
    return true;
}

bEResult eCColorSrcConstant::PostInitializeProperties()
{
    // Resets both properties to opaque white, so it must come before stored values are loaded. In
    // a new object the alpha is still 0 during SetColor; SetAlpha completes the four numbers.
    SetColor(bCFloatColor(1.0f, 1.0f, 1.0f));
    SetAlpha(1.0f);
    return eCColorSrcBase::PostInitializeProperties();
}

TSBool eCColorSrcConstant::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Runs for any property name, since colour and alpha share the register and are written
    // together.
    WriteRegister();
    return eCColorSrcBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// Supplies the bodies of GetVersion, OnRead and OnWrite.
TS_COLORSRC_VERSION1_STREAM(eCColorSrcConstant)
