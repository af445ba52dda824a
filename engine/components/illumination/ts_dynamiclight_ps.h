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
// A light does not light objects one by one: every illuminated object holds
// one light set, the shared record of the combination of dynamic lights
// that reach it, and the set fills the light list the shaders read. The base
// keeps those references right. While its entity is cached in, the light is
// registered with the illumination admin; caching in (once), enabling it or
// UpdateEffectedObjects walks the scene's node trees, collects the
// illuminated objects its range tests accept and moves each object whose
// combination changed to the set of its new combination (reusing one the
// admin holds). Disabling it or caching out takes it out of every set it
// is in; the objects keep their sets, less this light. Any property change
// rebuilds the light lists of the light's sets.
//
// The light's identity is a 32-bit value no other live light has, drawn
// from a spreading generator (a serial times an odd constant, never 0): a
// set's checksum is the wrapping sum of its lights' identities. The base's
// range tests accept everything, so a base light reaches every
// illuminated object of the scene (it adds nothing to the light list:
// that is the derived lights' part).
//
// Own data behind the properties: u16 version (1); any version is read.

#include "bedrock/container/array/ts_valarray.h"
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

class bCBox;
class bCSphere;
class eCIlluminated_PS;
class eCLightSet;
struct eSShaderMaterialLightList;

class ENGINE_EXPORT eCDynamicLight_PS : public eCEntityPropertySet
{
    friend class eCLightSet;

    TS_DECLARE_PROPERTYSET(eCDynamicLight_PS, eCEntityPropertySet, eEPropertySetType_DynamicLight)

public:
    eCDynamicLight_PS();
    ~eCDynamicLight_PS() override;
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Leaves every light set, then the component base's destruction.
    void Destroy() override;
    // Enabled on, then the component base's.
    bEResult PostInitializeProperties() override;
    TSBool   IsTriggerable() const override; // true
    // An eCRenderContextDynamicLight bound to the geometry entity and the
    // light (null without a geometry entity).
    eCRenderContext * CreateRenderContext() override;
    // Switch a light that is off on (OnTrigger) or one that is on off
    // (OnUntrigger); a light already so is left alone.
    void OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    void OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    // "Enabled" off: leaves every set and resets its resources; on (cached
    // in): UpdateEffectedObjects. Any name: UpdateIllumination.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    // The light lists are rebuilt; which objects are reached is not.
    void OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    // Registers with the admin; a new registration distributes the light.
    void OnCacheIn() override;
    // Deregisters (and leaves every set when it was registered), then
    // ResetResources(false).
    void OnCacheOut() override;

public:
    TS_PROPERTYSET_ACCESSORS(TSBool, Enabled, m_bEnabled)

    bTValArray<eCLightSet *> const & GetLightSets() const { return m_arrLightSets; }
    TSU32                            GetIdentity() const { return m_u32Identity; }
    // A test's hook: gives the light another identity (not 0, not another
    // live light's), e.g. to make two combinations' checksums collide. The
    // light must be in no set. False when refused.
    TSBool SetIdentityForTest(TSU32 a_u32Identity);

protected:
    // The added operations, in their slot order.
    virtual void RemoveLightSet(eCLightSet * a_pSet);
    virtual void AddLightSet(eCLightSet * a_pSet);
    // Every set of the light, last to first, rebuilds its light list.
    virtual void UpdateIllumination();
    // Leaves every set (its objects told first); true when none is left.
    TSBool RemoveFromAllLightSets();

public:
    // Recomputes the illuminated objects in reach and gives each changed
    // object the set of its new combination (see above). Nothing while the
    // light is disabled or on a template entity.
    virtual void     UpdateEffectedObjects();
    virtual TSBool   IsSphereInRange(bCSphere const & a_Sphere);            // true
    virtual TSBool   IsBoxInRange(bCBox const & a_Box);                     // true
    virtual TSBool   IsObjectInRange(eCEntity * a_pEntity);                 // the world node boundary's box test
    virtual void     AddToLightList(eSShaderMaterialLightList & a_List);    // nothing
    virtual void     UpdateShadowMaps();                                    // nothing
    virtual void     ApplyConfiguration();                                  // nothing
    virtual bEResult ResetResources(TSBool a_bFull);                        // success
    virtual bEResult RestoreResources(TSBool a_bFull);                      // success
    virtual void     OnEffectedObjectRemoved(eCIlluminated_PS * a_pObject); // nothing
    virtual void     OnEffectedObjectAdded(eCIlluminated_PS * a_pObject);   // nothing

    // The factor of an animated light's intensity at a_fTime seconds:
    // Pulse sin(t / max(period, 1) + phase) × 0.39 + 0.6; Blink the
    // fractional part of t / period + 1 + phase (1 for a period of 0 or
    // less, whose division would give no number); Flicker a uniform r of
    // the engine's generator, 0 below 0.5; Strobe 0 and 1 alternately, one
    // toggle for the whole process, the first call 0; else 1.
    TSF32 CalculateEffectIntensity(eEDynamicLightEffect a_enuEffect, TSF32 a_fPhase, TSF32 a_fPeriod,
                                   TSF32 a_fTime) const;
    // The process-wide Strobe toggle back to its start (tests).
    static void ResetStrobe();

private:
    TSBool                   m_bEnabled = TSFalse;
    bTValArray<eCLightSet *> m_arrLightSets;
    TSU32                    m_u32Identity = 0;
};

#endif
