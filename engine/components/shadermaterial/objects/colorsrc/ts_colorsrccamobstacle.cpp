/*
 * Computes an opacity term whose text depends on quality and pass, and keeps the three numbers it
 * reads in one pixel register. UpdateShaderConstants takes the register and fills it;
 * GetImplementation then puts the register's name into the shader text. The setters store a value
 * between an enter and an exit notification, and the exit hook writes the register again, so a
 * changed radius or ratio needs no new text. A change of quality or pass does, because that choice
 * is made while the text is built.
 */
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrccamobstacle.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcversion1.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"

// The strings here are the same ones the setters pass to the notifications, so a property must be
// renamed in both places.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCColorSrcCamObstacle, eCColorSrcBase)
{
    TS_PROPERTY_MEMBER(eCColorSrcCamObstacle, m_fRadiusMultiply, "RadiusMultiply");
    TS_PROPERTY_MEMBER(eCColorSrcCamObstacle, m_fRadiusAdd, "RadiusAdd");
    TS_PROPERTY_MEMBER(eCColorSrcCamObstacle, m_fAspectRatio, "AspectRatio");
}

eCColorSrcCamObstacle::eCColorSrcCamObstacle()
{
    // As the class registry's binding leaves a new object.
    eCColorSrcCamObstacle::PostInitializeProperties();
}

eCColorSrcCamObstacle::eCColorSrcCamObstacle(eCColorSrcCamObstacle const & a_Source)
    : eCColorSrcBase(a_Source), m_fRadiusMultiply(a_Source.m_fRadiusMultiply), m_fRadiusAdd(a_Source.m_fRadiusAdd),
      m_fAspectRatio(a_Source.m_fAspectRatio), m_Register(a_Source.m_Register)
{
}

eCColorSrcCamObstacle & eCColorSrcCamObstacle::operator=(eCColorSrcCamObstacle const & a_Source)
{
    if (this != &a_Source)
    {
        eCColorSrcBase::operator=(a_Source);
        m_fRadiusMultiply = a_Source.m_fRadiusMultiply;
        m_fRadiusAdd      = a_Source.m_fRadiusAdd;
        m_fAspectRatio    = a_Source.m_fAspectRatio;
        m_Register        = a_Source.m_Register;
    }
    return *this;
}

eCColorSrcCamObstacle::~eCColorSrcCamObstacle()
{
    m_Register = eSRegister();
}

void eCColorSrcCamObstacle::SetRadiusMultiply(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("RadiusMultiply", TSFalse);
    m_fRadiusMultiply = a_fValue;
    NotifyPropertyValueChangedExitEx("RadiusMultiply", TSFalse);
}

void eCColorSrcCamObstacle::SetRadiusAdd(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("RadiusAdd", TSFalse);
    m_fRadiusAdd = a_fValue;
    NotifyPropertyValueChangedExitEx("RadiusAdd", TSFalse);
}

void eCColorSrcCamObstacle::SetAspectRatio(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("AspectRatio", TSFalse);
    m_fAspectRatio = a_fValue;
    NotifyPropertyValueChangedExitEx("AspectRatio", TSFalse);
}

void eCColorSrcCamObstacle::SetShaderConstants()
{
    // IEEE division: an aspect ratio of 0 gives an infinite y.
    TSF32 const fRadius = m_fRadiusMultiply;
    // Only y is divided by the ratio, which turns the circle into an ellipse. With the defaults
    // 0.0001, 1.8 and 0 the register gets about (0.0001, 0.0000556, 0).
    m_Register.Write(bCVector(fRadius, fRadius / m_fAspectRatio, m_fRadiusAdd));
}

bCString const & eCColorSrcCamObstacle::GetEllementTypeName() const
{
    static bCString const s_strName("CamObstacle");
    return s_strName;
}

void eCColorSrcCamObstacle::UpdateShaderConstants(eCShaderConstantPool & a_VertexPool,
                                                  eCShaderConstantPool & a_PixelPool, eCShaderSamplerPool & a_Samplers)
{
    // The register has to be taken before SetShaderConstants, which writes into whatever register
    // is held at that moment.
    m_Register.Take(a_PixelPool);
    SetShaderConstants();
    eCColorSrcBase::UpdateShaderConstants(a_VertexPool, a_PixelPool, a_Samplers);
}

// Adds no declaration and leaves the counter alone; the XFX_ZPASS entry that GetImplementation
// looks for comes from elsewhere in the array.
bool eCColorSrcCamObstacle::GetDeclarations(bTObjArray<eSShaderMaterialDeclaration> &, TSI32 &, bool)
{
    return true;
}

bool eCColorSrcCamObstacle::GetImplementation(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations,
                                              bCString &                                a_strCode, bool)
{
    eCShaderMaterialAdmin const * pAdmin = eCShaderMaterialAdmin::GetInstance();
    // Without an admin instance the quality counts as not high, so the result is the constant 1.
    bool           bFading = pAdmin && pAdmin->GetQuality() == eCShaderMaterialAdmin::eEShaderQuality_High;
    bool           bZPass  = false;
    bCString const strZPass("XFX_ZPASS");
    bCString const strTrue("true");
    // The scan goes on past an XFX_ZPASS entry with another value and stops at the first one that
    // is true. It is skipped altogether when the quality already rules fading out.
    for (TSI32 i = 0; bFading && !bZPass && i < a_arrDeclarations.GetCount(); ++i)
        bZPass =
            a_arrDeclarations[i].m_strName == strZPass && a_arrDeclarations[i].m_strValue.CompareNoCaseFast(strTrue);
    if (!bFading || !bZPass)
    {
        a_strCode = "1.0f";
        return true;
    }
    // The joined name is kept in a local because pcC points into it until Format has run.
    bCString const     strRegister = m_Register.GetName() + ".xyz";
    char const * const pcC         = strRegister.GetText();
    char const * const pcV         = "( XFX_PS_VIEWPOS.xy * XFX_PS_VIEWPOS.w * 0.2f )";
    // The first saturate is a ramp over camera distance, the second grows with the squared offset
    // from the view centre. At the centre with RadiusAdd 0 the lerp weight is 0 and the ramp
    // decides alone; where the weight reaches 1 the opacity is 1. A larger RadiusMultiply
    // therefore shrinks the faded area, and a RadiusAdd of 1 removes it.
    a_strCode.Format("lerp( saturate( %s * %s.x + %s.y ), 1.0f, saturate( dot( %s * %s.xy, %s * %s.xy ) + %s.z ) )",
                     "XFX_PS_CAMDISTANCE", "g_CamObstacleDistances", "g_CamObstacleDistances", pcV, pcC, pcV, pcC, pcC);
    return true;
}

bEResult eCColorSrcCamObstacle::PostInitializeProperties()
{
    // Overwrites all three properties, so it must run before stored values are loaded. In a new
    // object the ratio is still 0 during the first two setters; SetAspectRatio comes last and
    // makes y finite.
    SetRadiusMultiply(0.0001f);
    SetRadiusAdd(0.0f);
    SetAspectRatio(1.8f);
    return eCColorSrcBase::PostInitializeProperties();
}

// The name is ignored and the whole register rewritten, since RadiusMultiply alone already feeds
// two components.
TSBool eCColorSrcCamObstacle::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    SetShaderConstants();
    return eCColorSrcBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// Supplies GetVersion, OnRead and OnWrite, which the class declares and which have no other body
// here.
TS_COLORSRC_VERSION1_STREAM(eCColorSrcCamObstacle)
