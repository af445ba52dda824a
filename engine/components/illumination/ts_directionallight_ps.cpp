#include "engine/components/illumination/ts_directionallight_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/core/ts_mathtypenames.h"

namespace
{
    constexpr TSU16 g_u16DirectionalLightVersion = 1;
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCDirectionalLight_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER_CONV(eCDirectionalLight_PS, m_Color, eCFloatColorText, "Color", "", "", bEPropertyType_Default,
                            0);
    TS_PROPERTY_MEMBER_CONV(eCDirectionalLight_PS, m_SpecularColor, eCFloatColorText, "SpecularColor", "", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCDirectionalLight_PS, m_fIntensity, "Intensity", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCDirectionalLight_PS, m_eaDirectionOffset, "DirectionOffset", "", "", bEPropertyType_Default,
                       0);
}

TSU16 eCDirectionalLight_PS::GetVersion() const
{
    return g_u16DirectionalLightVersion;
}

TSBool eCDirectionalLight_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool eCDirectionalLight_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16DirectionalLightVersion);
}

TS_PROPERTYSET_SETTER(eCDirectionalLight_PS, bCFloatColor, Color, m_Color)
TS_PROPERTYSET_SETTER(eCDirectionalLight_PS, bCFloatColor, SpecularColor, m_SpecularColor)
TS_PROPERTYSET_SETTER(eCDirectionalLight_PS, TSF32, Intensity, m_fIntensity)
TS_PROPERTYSET_SETTER(eCDirectionalLight_PS, bCEulerAngles, DirectionOffset, m_eaDirectionOffset)
