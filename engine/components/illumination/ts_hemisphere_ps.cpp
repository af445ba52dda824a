#include "engine/components/illumination/ts_hemisphere_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/core/ts_mathtypenames.h"

namespace
{
    constexpr TSU16 g_u16HemisphereVersion = 1;
}

#define TS_HEMISPHERE_COLOR_PROPERTY(MEMBER, NAME)                                                                     \
    TS_PROPERTY_MEMBER_CONV(eCHemisphere_PS, MEMBER, eCFloatColorText, NAME, "", "", bEPropertyType_Default, 0)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCHemisphere_PS, eCEntityPropertySet)
{
    TS_HEMISPHERE_COLOR_PROPERTY(m_GeneralAmbient, "GeneralAmbient");
    TS_HEMISPHERE_COLOR_PROPERTY(m_BackLight, "BackLight");
    TS_HEMISPHERE_COLOR_PROPERTY(m_SunLight, "SunLight");
    TS_HEMISPHERE_COLOR_PROPERTY(m_IndoorAmbientColor, "IndoorAmbientColor");
    TS_PROPERTY_MEMBER(eCHemisphere_PS, m_fIntensity, "Intensity", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCHemisphere_PS, m_eaBackLightAxisDirectionOffset, "BackLightAxisDirectionOffset", "", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCHemisphere_PS, m_eaSunLightAxisDirectionOffset, "SunLightAxisDirectionOffset", "", "",
                       bEPropertyType_Default, 0);
}

#undef TS_HEMISPHERE_COLOR_PROPERTY

TSU16 eCHemisphere_PS::GetVersion() const
{
    return g_u16HemisphereVersion;
}

TSBool eCHemisphere_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool eCHemisphere_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16HemisphereVersion);
}

TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCFloatColor, GeneralAmbient, m_GeneralAmbient)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCFloatColor, BackLight, m_BackLight)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCFloatColor, SunLight, m_SunLight)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCFloatColor, IndoorAmbientColor, m_IndoorAmbientColor)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, TSF32, Intensity, m_fIntensity)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCEulerAngles, BackLightAxisDirectionOffset, m_eaBackLightAxisDirectionOffset)
TS_PROPERTYSET_SETTER(eCHemisphere_PS, bCEulerAngles, SunLightAxisDirectionOffset, m_eaSunLightAxisDirectionOffset)
