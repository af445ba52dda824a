#ifndef TS_HEMISPHERE_PS_H_INCLUDED
#define TS_HEMISPHERE_PS_H_INCLUDED

// eCHemisphere_PS (type 19): the sky's ambient light on the world entity. So
// far it holds the values the weather writes into it every frame and lights
// nothing by itself: "GeneralAmbient", "BackLight", "SunLight" and
// "IndoorAmbientColor" (black), "Intensity" (0) and the axis turns
// "BackLightAxisDirectionOffset" and "SunLightAxisDirectionOffset" (no
// turn). Every setter sends the change notifications of its property.
//
// Its own stream data: u16 1, then the base's; any version is read.

#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_eulerangles.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine_export.h"

class ENGINE_EXPORT eCHemisphere_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCHemisphere_PS, eCEntityPropertySet, eEPropertySetType_Hemisphere)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

public:
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, GeneralAmbient, m_GeneralAmbient)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, BackLight, m_BackLight)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, SunLight, m_SunLight)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, IndoorAmbientColor, m_IndoorAmbientColor)
    TS_PROPERTYSET_ACCESSORS(TSF32, Intensity, m_fIntensity)
    TS_PROPERTYSET_ACCESSORS(bCEulerAngles, BackLightAxisDirectionOffset, m_eaBackLightAxisDirectionOffset)
    TS_PROPERTYSET_ACCESSORS(bCEulerAngles, SunLightAxisDirectionOffset, m_eaSunLightAxisDirectionOffset)

private:
    bCFloatColor  m_GeneralAmbient;
    bCFloatColor  m_BackLight;
    bCFloatColor  m_SunLight;
    bCFloatColor  m_IndoorAmbientColor;
    TSF32         m_fIntensity                     = 0.0f;
    bCEulerAngles m_eaBackLightAxisDirectionOffset = bCEulerAngles(0.0f, 0.0f, 0.0f);
    bCEulerAngles m_eaSunLightAxisDirectionOffset  = bCEulerAngles(0.0f, 0.0f, 0.0f);
};

#endif
