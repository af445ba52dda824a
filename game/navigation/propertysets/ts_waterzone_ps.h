#ifndef TS_WATERZONE_PS_H_INCLUDED
#define TS_WATERZONE_PS_H_INCLUDED

// gCWaterZone_PS: the component of a body of water (type 91). It holds the
// water's surfaces (gCWaterSubZone_PS, in world coordinates) and its
// settings: whether characters in it wade, the effect material, how deep
// below the surface contact still counts, the script the navigation admin
// runs on an NPC's contact, and an effect emitter spawned from a template.
// The per-surface queries take the surface's index first and answer
// neutrally (false, 0, the zero vector) for an index out of range.
//
// Stored form: the seven properties ("SubZones", "UseWadeMovement",
// "EffectMaterial", "DepthRange", "OnContact", then the accessor properties
// "EmitterTemplate" and "Emitter"), then one u16, 1; any value read there
// is accepted and kept. A surface record that cannot be read (a point
// count its bytes cannot hold, a record cut short) empties the list and
// fails the zone's read. The emitter is read through its getter, so writing
// a zone whose emitter is missing spawns it when a template and a current
// world exist, as a first look at it would.
//
// While a geometry entity carries it the zone is in the navigation
// admin's water-zone list.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/navigation/propertysets/ts_watersubzone_ps.h"
#include "game_export.h"

class bCVector;

class GAME_EXPORT gCWaterZone_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCWaterZone_PS, eCEntityPropertySet, eEPropertySetType_WaterZone)

public:
    static constexpr TSF32 ms_fDefaultDepthRange = 200.0f; // cm

public:
    gCWaterZone_PS();
    gCWaterZone_PS(gCWaterZone_PS const & a_Source);
    gCWaterZone_PS & operator=(gCWaterZone_PS const & a_Source);
    ~gCWaterZone_PS() override;

public:
    TSU16                  GetVersion() const override; // 79
    bEDoNotOverwriteMethod Read(bCIStream & a_Stream) override;
    TSBool                 OnRead(bCIStream & a_Stream) override;
    TSBool                 OnWrite(bCOStream & a_Stream) override;
    TSBool                 OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool                 OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    bEResult               Create() override;
    bEResult               PostInitializeProperties() override;
    TSBool                 IsReferencedByTemplate() const override; // false
    TSBool                 IsEntityListener() const override;       // true
    // The box from (-1, -1, -1) to (1, 1, 1).
    void   GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

    // Appends a surface filled from the points. No points: nothing is
    // appended and the answer is failure.
    bEResult CreateNewWaterSubZone(bTValArray<bCVector> const & a_arrPoints);

    TSI32    GetSubZoneCount() const { return m_arrSubZones.GetCount(); }
    TSBool   Test3DPointInWaterRadius(TSI32 a_iSubZone, bCVector const & a_vecPoint) const;
    TSBool   Test3DPointInWaterAABBox(TSI32 a_iSubZone, bCVector const & a_vecPoint) const;
    TSBool   Test3DPointInCoveringZone(TSI32 a_iSubZone, bCVector const & a_vecPoint) const;
    TSF32    GetUnderWaterDepth(TSI32 a_iSubZone, bCVector const & a_vecPoint) const;
    bCVector GetCenterOffset(TSI32 a_iSubZone) const;
    TSF32    GetCenterRadius(TSI32 a_iSubZone) const;

    // Spawns the emitter from the template into the current world, placed
    // at the owner; false (and nothing done) when there is one already, no
    // template or no world.
    TSBool CreateEmitter() const;
    // Lets the emitter decay and forgets it; false without one.
    TSBool DestroyEmitter() const;

    bTObjArray<gCWaterSubZone_PS> const & GetSubZones() const { return m_arrSubZones; }
    bTObjArray<gCWaterSubZone_PS> &       AccessSubZones() { return m_arrSubZones; }
    void                                  SetSubZones(bTObjArray<gCWaterSubZone_PS> const & a_arrSubZones);
    TSBool const &                        GetUseWadeMovement() const { return m_bUseWadeMovement; }
    TSBool &                              AccessUseWadeMovement() { return m_bUseWadeMovement; }
    void                                  SetUseWadeMovement(TSBool const & a_bWade);
    bCString const &                      GetEffectMaterial() const { return m_strEffectMaterial; }
    bCString &                            AccessEffectMaterial() { return m_strEffectMaterial; }
    void                                  SetEffectMaterial(bCString const & a_strMaterial);
    TSF32 const &                         GetDepthRange() const { return m_fDepthRange; }
    TSF32 &                               AccessDepthRange() { return m_fDepthRange; }
    void                                  SetDepthRange(TSF32 const & a_fRange);
    eCScriptProxyScript const &           GetOnContact() const { return m_OnContact; }
    eCScriptProxyScript &                 AccessOnContact() { return m_OnContact; }
    void                                  SetOnContact(eCScriptProxyScript const & a_Script);

    // No notifications for these four. GetEmitter spawns the emitter first
    // when it is missing.
    eCTemplateEntityProxy GetEmitterTemplate() const { return m_EmitterTemplate; }
    void                  SetEmitterTemplate(eCTemplateEntityProxy const & a_Template);
    eCEntityProxy         GetEmitter() const;
    void                  SetEmitter(eCEntityProxy const & a_Emitter);

    TSU16 GetClassDataVersion() const { return m_u16ClassDataVersion; }

protected:
    void Invalidate() {}
    void GameReset() {}

public:
    bTObjArray<gCWaterSubZone_PS> m_arrSubZones;
    TSBool                        m_bUseWadeMovement = TSFalse; // new zones: true (PostInitializeProperties)
    bCString                      m_strEffectMaterial;
    TSF32                         m_fDepthRange = 0.0f;
    eCScriptProxyScript           m_OnContact;

private:
    TSU16                 m_u16ClassDataVersion = 1;
    eCTemplateEntityProxy m_EmitterTemplate;
    mutable eCEntityProxy m_Emitter;
    // The surface records refused before the list's read, and whether the
    // list's read refused one (this read only).
    TSU32  m_u32RefusedBeforeSubZones = 0;
    TSBool m_bSubZonesRefused         = TSFalse;
};

#endif
