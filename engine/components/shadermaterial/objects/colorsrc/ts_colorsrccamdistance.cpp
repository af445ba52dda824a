/*
 * Turns a camera distance into a shader value, pow( distance * scale + bias, power ). The distance
 * type selects the expression text and the declarations, while scale, bias and power live in one
 * pixel register that the text refers to by name. UpdateShaderConstants takes that register from
 * the pixel pool and fills it, and later property changes rewrite it through the exit
 * notification. Changing a number therefore leaves the generated code as it is, whereas changing
 * the distance type alters it.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccamdistance.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcversion1.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCColorSrcCamDistance, eCColorSrcBase)
{
    bTPropertyContainer<eEDistanceType>::SetDefault(eEDistanceType_Src);
    TS_PROPERTY_MEMBER(eCColorSrcCamDistance, m_enuDistanceType, "DistanceType")
        .AddEnumValue("eEDistanceType_Src", eEDistanceType_Src)
        .AddEnumValue("eEDistanceType_Dest", eEDistanceType_Dest)
        .AddEnumValue("eEDistanceType_Delta", eEDistanceType_Delta);
    TS_PROPERTY_MEMBER(eCColorSrcCamDistance, m_fBias, "Bias");
    TS_PROPERTY_MEMBER(eCColorSrcCamDistance, m_fScale, "Scale");
    TS_PROPERTY_MEMBER(eCColorSrcCamDistance, m_fPower, "Power");
}

// PostInitializeProperties goes through the setters, so WriteRegister can already run here, before
// UpdateShaderConstants has taken a register.
eCColorSrcCamDistance::eCColorSrcCamDistance()
{
    // As the class registry's binding leaves a new object.
    eCColorSrcCamDistance::PostInitializeProperties();
}

eCColorSrcCamDistance::eCColorSrcCamDistance(eCColorSrcCamDistance const & a_Source)
    : eCColorSrcBase(a_Source), m_enuDistanceType(a_Source.m_enuDistanceType), m_fBias(a_Source.m_fBias),
      m_fScale(a_Source.m_fScale), m_fPower(a_Source.m_fPower), m_Register(a_Source.m_Register)
{
}

eCColorSrcCamDistance & eCColorSrcCamDistance::operator=(eCColorSrcCamDistance const & a_Source)
{
    if (this != &a_Source)
    {
        eCColorSrcBase::operator=(a_Source);
        m_enuDistanceType = a_Source.m_enuDistanceType;
        m_fBias           = a_Source.m_fBias;
        m_fScale          = a_Source.m_fScale;
        m_fPower          = a_Source.m_fPower;
        m_Register        = a_Source.m_Register;
    }
    return *this;
}

eCColorSrcCamDistance::~eCColorSrcCamDistance()
{
    m_Register = eSRegister();
}

void eCColorSrcCamDistance::SetDistanceType(bTPropertyContainer<eEDistanceType> const & a_enuType)
{
    NotifyPropertyValueChangedEnterEx("DistanceType", TSFalse);
    // Assigned between the two notifications: the exit hook rewrites the register from the
    // members, so a new value has to be in place before it is announced. The other setters keep
    // the same order.
    m_enuDistanceType = a_enuType;
    NotifyPropertyValueChangedExitEx("DistanceType", TSFalse);
}

void eCColorSrcCamDistance::SetBias(TSF32 const & a_fBias)
{
    NotifyPropertyValueChangedEnterEx("Bias", TSFalse);
    m_fBias = a_fBias;
    NotifyPropertyValueChangedExitEx("Bias", TSFalse);
}

void eCColorSrcCamDistance::SetScale(TSF32 const & a_fScale)
{
    NotifyPropertyValueChangedEnterEx("Scale", TSFalse);
    m_fScale = a_fScale;
    NotifyPropertyValueChangedExitEx("Scale", TSFalse);
}

void eCColorSrcCamDistance::SetPower(TSF32 const & a_fPower)
{
    NotifyPropertyValueChangedEnterEx("Power", TSFalse);
    m_fPower = a_fPower;
    NotifyPropertyValueChangedExitEx("Power", TSFalse);
}

bCString const & eCColorSrcCamDistance::GetEllementTypeName() const
{
    static bCString const s_strName("CamDistance");
    return s_strName;
}

void eCColorSrcCamDistance::WriteRegister() const
{
    // The component order is a contract with GetImplementation, which reads scale as .x, bias as
    // .y and power as .z. Reordering one side alone would still compile but compute something
    // else.
    m_Register.Write(bCVector(m_fScale, m_fBias, m_fPower));
}

void eCColorSrcCamDistance::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool,
                                                  eCShaderConstantPool & a_PixelPool, eCShaderSamplerPool & a_Samplers)
{
    // Taken before the write, so that the numbers go to the register this pool provides.
    m_Register.Take(a_PixelPool);
    WriteRegister();
    eCColorSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

bool eCColorSrcCamDistance::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, TSI32 &, bool)
{
    // Only these two types use XFX_PS_SCENEDEPTH in their expression; the source distance does
    // without the declaration.
    if (m_enuDistanceType == eEDistanceType_Dest || m_enuDistanceType == eEDistanceType_Delta)
    {
        eSShaderMaterialDeclaration & Declaration = a_arrDeclarations.AddNew();
        Declaration.m_strName                     = bCString("XFX_SCENEDEPTH");
        Declaration.m_strValue                    = bCString("1");
    }
    return true;
}

bool eCColorSrcCamDistance::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, bool)
{
    char const * pcDistance = "";
    // Delta subtracts the pixel's XFX_PS_PROJDISTANCE from the scene depth, and its parentheses
    // make the scale apply to the whole difference.
    switch (static_cast<TSI32>(m_enuDistanceType))
    {
    case eEDistanceType_Src:
        pcDistance = "XFX_PS_CAMDISTANCE";
        break;
    case eEDistanceType_Dest:
        pcDistance = "XFX_PS_SCENEDEPTH";
        break;
    case eEDistanceType_Delta:
        pcDistance = "(XFX_PS_SCENEDEPTH - XFX_PS_PROJDISTANCE)";
        break;
    default:
        break;
    }
    // Kept in a named local because pcRegister points into its text, which must live until Format
    // has run.
    bCString const strRegister = m_Register.GetName() + ".xyz";
    char const *   pcRegister  = strRegister.GetText();
    // With distance 10, scale 0.5, bias 1 and power 2 the shader computes 10 * 0.5 + 1 = 6, then 6
    // squared = 36. The defaults, scale 1, bias 0 and power 1, leave a positive distance
    // unchanged.
    a_strCode.Format("(pow( %s * %s.x + %s.y, %s.z ))", pcDistance, pcRegister, pcRegister, pcRegister);
    return true;
}

bEResult eCColorSrcCamDistance::PostInitializeProperties()
{
    // Set through the setters rather than assigned, so the notifications go out as for any later
    // change. The distance type is not touched here.
    SetBias(0.0f);
    SetScale(1.0f);
    SetPower(1.0f);
    return eCColorSrcBase::PostInitializeProperties();
}

TSBool eCColorSrcCamDistance::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Runs whatever property the name gives: all three numbers are written together, so there is
    // no need to tell them apart.
    WriteRegister();
    return eCColorSrcBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TS_COLORSRC_VERSION1_STREAM(eCColorSrcCamDistance)
