#ifndef TS_DYNAMICLIGHT_PS_H_INCLUDED
#define TS_DYNAMICLIGHT_PS_H_INCLUDED

// eCDynamicLight_PS (type 15, "DynamicLight"): the base of the lights the
// engine evaluates at run time (the point light, the sun, the hemisphere).
//
// It holds the switch "Enabled" (on for a new component) and answers
// triggers: a trigger switches a light off on, an untrigger an on light
// off, both through the same notifications as SetEnabled. The game switches
// the light of an item through SetEnabled when the item is shown on or
// hidden from a character.
//
// For now a light reaches no illuminated object: the light sets that carry
// the lights to the shaders and their registration with the illumination
// admin come with the lighting's full build, so a change of Enabled
// changes only the value.
//
// Own data behind the properties: u16 version (1); any version is read.

#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine_export.h"

// How an animated light's intensity changes over time.
enum eEDynamicLightEffect : TSI32
{
    eEDynamicLightEffect_Steady  = 0,
    eEDynamicLightEffect_Pulse   = 1,
    eEDynamicLightEffect_Blink   = 2,
    eEDynamicLightEffect_Flicker = 3,
    eEDynamicLightEffect_Strobe  = 4
};
TS_DECLARE_PROPERTY_ENUM(eEDynamicLightEffect)

class ENGINE_EXPORT eCDynamicLight_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCDynamicLight_PS, eCEntityPropertySet, eEPropertySetType_DynamicLight)

public:
    eCDynamicLight_PS();
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Enabled on, then the component base's.
    bEResult PostInitializeProperties() override;
    TSBool   IsTriggerable() const override; // true
    // Switch a light that is off on (OnTrigger) or one that is on off
    // (OnUntrigger); a light already so is left alone.
    void OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    void OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;

public:
    TS_PROPERTYSET_ACCESSORS(TSBool, Enabled, m_bEnabled)

private:
    TSBool m_bEnabled = TSFalse;
};

#endif
