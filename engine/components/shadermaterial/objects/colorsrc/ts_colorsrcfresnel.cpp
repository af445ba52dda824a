/*
 * Emits shader text for Bias + Scale * curve, where the numbers live in a pixel register and the
 * curve is spelled out in the text. UpdateShaderConstants takes the register and fills it; after
 * that, each property's exit notice writes it again. New numbers therefore need no new text, while
 * a new Term shows only once GetImplementation has run again. The text names the register, so that
 * has to be taken first.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcfresnel.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_vector4.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcversion1.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCColorSrcFresnel, eCColorSrcBase)
{
    // PostInitializeProperties does not set the term, so a new source gets its curve from this
    // default.
    bTPropertyContainer<eEFresnelTerm>::SetDefault(eEFresnelTerm_Quadric);
    TS_PROPERTY_MEMBER(eCColorSrcFresnel, m_enuTerm, "Term")
        .AddEnumValue("eEFresnelTerm_Simple", eEFresnelTerm_Simple)
        .AddEnumValue("eEFresnelTerm_Quadric", eEFresnelTerm_Quadric)
        .AddEnumValue("eEFresnelTerm_Power", eEFresnelTerm_Power);
    TS_PROPERTY_MEMBER(eCColorSrcFresnel, m_fBias, "Bias");
    TS_PROPERTY_MEMBER(eCColorSrcFresnel, m_fScale, "Scale");
    TS_PROPERTY_MEMBER(eCColorSrcFresnel, m_fPower, "Power");
}

eCColorSrcFresnel::eCColorSrcFresnel()
{
    // As the class registry's binding leaves a new object.
    eCColorSrcFresnel::PostInitializeProperties();
}

eCColorSrcFresnel::eCColorSrcFresnel(eCColorSrcFresnel const & a_Source)
    : eCColorSrcBase(a_Source), m_enuTerm(a_Source.m_enuTerm), m_fBias(a_Source.m_fBias), m_fScale(a_Source.m_fScale),
      m_fPower(a_Source.m_fPower), m_Register(a_Source.m_Register)
{
}

// Assigns the members directly, so no notices are sent and WriteRegister does not run; the
// register member is copied along with the values.
eCColorSrcFresnel & eCColorSrcFresnel::operator=(eCColorSrcFresnel const & a_Source)
{
    if (this != &a_Source)
    {
        eCColorSrcBase::operator=(a_Source);
        m_enuTerm  = a_Source.m_enuTerm;
        m_fBias    = a_Source.m_fBias;
        m_fScale   = a_Source.m_fScale;
        m_fPower   = a_Source.m_fPower;
        m_Register = a_Source.m_Register;
    }
    return *this;
}

eCColorSrcFresnel::~eCColorSrcFresnel()
{
    m_Register = eSRegister();
}

// The exit notice rewrites the register, but the term is not among its values.
void eCColorSrcFresnel::SetTerm(bTPropertyContainer<eEFresnelTerm> const & a_enuTerm)
{
    NotifyPropertyValueChangedEnterEx("Term", TSFalse);
    m_enuTerm = a_enuTerm;
    NotifyPropertyValueChangedExitEx("Term", TSFalse);
}

// As with Scale and Power, the exit notice carries the new value into the register. A change
// through AccessBias() waits for the next notice or constant update.
void eCColorSrcFresnel::SetBias(TSF32 const & a_fBias)
{
    NotifyPropertyValueChangedEnterEx("Bias", TSFalse);
    m_fBias = a_fBias;
    NotifyPropertyValueChangedExitEx("Bias", TSFalse);
}

void eCColorSrcFresnel::SetScale(TSF32 const & a_fScale)
{
    NotifyPropertyValueChangedEnterEx("Scale", TSFalse);
    m_fScale = a_fScale;
    NotifyPropertyValueChangedExitEx("Scale", TSFalse);
}

void eCColorSrcFresnel::SetPower(TSF32 const & a_fPower)
{
    NotifyPropertyValueChangedEnterEx("Power", TSFalse);
    m_fPower = a_fPower;
    NotifyPropertyValueChangedExitEx("Power", TSFalse);
}

bCString const & eCColorSrcFresnel::GetEllementTypeName() const
{
    static bCString const s_strName("Fresnel");
    return s_strName;
}

// The order is fixed by GetImplementation, which reads Bias from x, Scale from y and Power from z.
// Its text does not use w.
void eCColorSrcFresnel::WriteRegister() const
{
    m_Register.Write(bCVector4(m_fBias, m_fScale, m_fPower, 1.0f));
}

void eCColorSrcFresnel::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool, eCShaderConstantPool & a_PixelPool,
                                              eCShaderSamplerPool & a_Samplers)
{
    // Taken before the write, so that the values land in this update's register.
    m_Register.Take(a_PixelPool);
    WriteRegister();
    eCColorSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCColorSrcFresnel::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 &, bool)
{
    // The reference points into the array, so the entry is filled in before anything else is
    // added.
    eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
    Declaration.m_strName                     = bCString("XFX_FRESNEL");
    Declaration.m_strValue                    = bCString("1");
    return true;
}

bool eCColorSrcFresnel::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, bool)
{
    // Held in a local so that pcRegister stays valid for both Format calls.
    bCString const     strRegister = m_Register.GetName();
    char const * const pcRegister  = strRegister.GetText();
    bCString           strCurve;
    switch (static_cast<TSI32>(m_enuTerm))
    {
    case eEFresnelTerm_Simple:
        strCurve = "(1.0f-XFX_PS_FRESNEL)";
        break;
    case eEFresnelTerm_Quadric:
        // A Fresnel term of 0.2 gives 0.8 * 0.8 = 0.64.
        strCurve = "((1.0f-XFX_PS_FRESNEL)*(1.0f-XFX_PS_FRESNEL))";
        break;
    case eEFresnelTerm_Power:
        // Power is read from the register when the shader runs, not written into the text as a
        // number.
        strCurve.Format("pow(1.0f-XFX_PS_FRESNEL,%s.z)", pcRegister);
        break;
    // The curve stays empty, so the text ends in a bare "*" and does not compile.
    default:
        break;
    }
    // Each curve is a bracketed term or a call, so Scale multiplies all of it. With Bias 0.1,
    // Scale 0.5 and a curve of 0.64 the result is 0.1 + 0.32 = 0.42.
    a_strCode.Format("%s.x+%s.y*%s", pcRegister, pcRegister, strCurve.GetText());
    return true;
}

bEResult eCColorSrcFresnel::PostInitializeProperties()
{
    // Bias 0 with Scale 1 leaves the bare curve, and Power 1 makes the Power curve equal the
    // Simple one.
    SetBias(0.0f);
    SetScale(1.0f);
    SetPower(1.0f);
    return eCColorSrcBase::PostInitializeProperties();
}

TSBool eCColorSrcFresnel::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Runs for any property name, and before the base class is told, so the register already holds
    // the new values by then.
    WriteRegister();
    return eCColorSrcBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TS_COLORSRC_VERSION1_STREAM(eCColorSrcFresnel)
