#ifndef TS_DIRECTIONALLIGHT_PS_H_INCLUDED
#define TS_DIRECTIONALLIGHT_PS_H_INCLUDED

// eCDirectionalLight_PS (type 16): the sun's light on the world entity. So
// far it holds the values the weather writes into it every frame and lights
// nothing by itself: "Color" and "SpecularColor" (black), "Intensity" (0)
// and "DirectionOffset" (the light's turn, no turn). Every setter sends the
// change notifications of its property.
//
// Its own stream data: u16 1, then the base's; any version is read.

#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_eulerangles.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine_export.h"

class ENGINE_EXPORT eCDirectionalLight_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCDirectionalLight_PS, eCEntityPropertySet, eEPropertySetType_DirectionalLight)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

public:
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, Color, m_Color)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, SpecularColor, m_SpecularColor)
    TS_PROPERTYSET_ACCESSORS(TSF32, Intensity, m_fIntensity)
    TS_PROPERTYSET_ACCESSORS(bCEulerAngles, DirectionOffset, m_eaDirectionOffset)

private:
    bCFloatColor  m_Color;
    bCFloatColor  m_SpecularColor;
    TSF32         m_fIntensity        = 0.0f;
    bCEulerAngles m_eaDirectionOffset = bCEulerAngles(0.0f, 0.0f, 0.0f);
};

#endif
