#ifndef TS_GEOMETRYTESTING_H_INCLUDED
#define TS_GEOMETRYTESTING_H_INCLUDED

// Shared pieces of the tests of geometry and dynamic entities, contexts and
// the editor's sets: probe sets whose answers a test sets and whose hooks
// go to the scene log, stand-ins of the mesh and billboard components (made
// by class name), a physics scene that records its queries, a debug-draw
// sink that records the drawings, and a fixture that checks that no dynamic
// entity and no probe set outlives a test.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bedrock/math/ts_vector2.h"
#include "engine/components/editor/ts_debugdraw.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_mathtypenames.h"
#include "ts_scenetesting.h"

// A set whose boundary, decay, save-game answers and save data a test sets;
// its hooks write "<label>:<hook>" to the scene log. Type 30.
class gCProbe_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCProbe_PS, eCEntityPropertySet, eEPropertySetType_NPC)

public:
    gCProbe_PS() = default;
    ~gCProbe_PS() override { --ms_iAlive; }
    bEResult PostInitializeProperties() override
    {
        ++ms_iAlive;
        return bEResult_Ok;
    }

    TSBool IsPersistable() const override { return m_bPersistable; }
    TSBool IsPhysicRelevant() const override { return m_bPhysic; }
    TSBool IsEntityListener() const override { return m_bListener; }
    TSBool IsAutoKillEnabled() const override { return m_bAutoKill; }
    void   GetBoundary(bCBox & a_Box, TSBool) override
    {
        if (m_bHasBox)
            a_Box = m_Box;
    }
    eEDecayState GetDecayState() override { return m_enuDecay; }
    void         Decay() override
    {
        Log("Decay");
        m_enuDecay = m_enuAfterDecay;
    }
    eEPSSaveGameRelevance GetSaveGameRelevance() override { return m_enuRelevance; }
    // u16 7, i32 the value, then m_iExtraBytes bytes of 0xEE.
    bEResult WriteSaveGame(bCOStream & a_Stream) override;
    // Reads u16 and i32, then m_iReadExtra bytes more (which may be more or
    // less than were written).
    bEResult ReadSaveGame(bCIStream & a_Stream) override;
    void     OnSaveGameEntityPostRead() override { Log("OnSaveGameEntityPostRead"); }
    void     OnPostRead() override { Log("OnPostRead"); }
    void     OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &) override { Log("OnUpdatedWorldMatrix"); }
    void     OnUpdatedLocalMatrix() override { Log("OnUpdatedLocalMatrix"); }
    void     OnUpdatedWorldTreeBoundary() override { Log("OnUpdatedWorldTreeBoundary"); }
    void     OnCacheIn() override { Log("OnCacheIn"); }
    void     OnCacheOut() override { Log("OnCacheOut"); }
    void     EnterProcessingRange() override { Log("EnterProcessingRange"); }
    void     ExitProcessingRange() override { Log("ExitProcessingRange"); }
    void     OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    void     OnUntrigger(eCEntity *, eCEntity *) override { Log("OnUntrigger"); }
    void     OnTouch(eCEntity * a_pOther, eCContactIterator & a_Contacts) override;
    void     OnIntersect(eCEntity * a_pOther, eCContactIterator & a_Contacts) override;
    void     OnUntouch(eCEntity * a_pOther, eCContactIterator & a_Contacts) override;
    void     OnDamage(eCEntity *, eCEntity *, TSI32, TSI32, eCContactIterator & a_Contacts) override;
    TSBool   OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

    void Log(std::string const & a_strHook) const { g_Log(m_strLabel + ":" + a_strHook); }

    TSI32 m_iValue = 0; // the property "Value"

    std::string           m_strLabel      = "probe";
    TSBool                m_bPersistable  = TSTrue;
    TSBool                m_bPhysic       = TSFalse;
    TSBool                m_bListener     = TSFalse;
    TSBool                m_bAutoKill     = TSFalse;
    TSBool                m_bHasBox       = TSFalse;
    bCBox                 m_Box           = bCBox(bCVector(0.0f), bCVector(0.0f));
    eEDecayState          m_enuDecay      = eEDecayState_None;
    eEDecayState          m_enuAfterDecay = eEDecayState_Decayed;
    eEPSSaveGameRelevance m_enuRelevance  = eEPSSaveGameRelevance_None;
    TSI32                 m_iSaveValue    = 0;
    TSI32                 m_iExtraBytes   = 0;
    TSI32                 m_iReadExtra    = 0;
    // Set by OnTrigger: the entity it calls OnTrigger on again.
    eCDynamicEntity * m_pRetrigger = nullptr;

    static TSI32 ms_iAlive;
};

// The same kind of set under the types 39 and 64.
class gCProbeItem_PS : public gCProbe_PS
{
    TS_DECLARE_PROPERTYSET(gCProbeItem_PS, gCProbe_PS, eEPropertySetType_Item)
};

class gCProbeParty_PS : public gCProbe_PS
{
    TS_DECLARE_PROPERTYSET(gCProbeParty_PS, gCProbe_PS, eEPropertySetType_Party)
};

// How an illuminated component casts shadows, as a row of a test's table:
// the caster type, the three switches and their overrides.
struct SCasting
{
    eEShadowCasterType m_enuType;
    TSBool             m_bDir, m_bPnt, m_bStatic;
    eEBoolOverwrite    m_enuDir, m_enuPnt, m_enuStatic;

    // Through the component's setters.
    void        ApplyTo(eCIlluminated_PS & a_Set) const;
    std::string Describe() const;
};

// A physics scene whose ray queries are recorded and answer as a test says.
class eCRecordingPhysicsScene : public eCPhysicsScene
{
public:
    struct SRay
    {
        bCVector m_vecOrigin;
        bCVector m_vecRay;
        TSU32    m_u32Flags;
        TSI32    m_iIgnored;
    };

    void   AddPhysicObject(eCPhysicObject * a_pObject) override { m_arrAdded.push_back(a_pObject); }
    TSBool TraceRayFirstHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const *,
                            TSU32 a_u32Flags, eCGeometryEntity const *, eEPropertySetType, eEShapeGroup) override
    {
        m_arrRays.push_back(SRay{a_vecOrigin, a_vecRay, a_u32Flags, m_arrQueryIgnoreEntities.GetCount()});
        return m_bHit;
    }

    // Nearest hits: recorded as rays whose m_iIgnored is the property-set
    // filter; a hit is answered for the flags that m_mapNearestHits names,
    // reported with m_vecNearestImpact.
    TSBool TraceRayNearestHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const *,
                              TSU32 a_u32Flags, eCGeometryEntity const *, eEPropertySetType a_enuType,
                              eEShapeGroup) override
    {
        m_arrNearestRays.push_back(SRay{a_vecOrigin, a_vecRay, a_u32Flags, static_cast<TSI32>(a_enuType)});
        if (!GetQueryReport())
            Create();
        eCPhysicQueryReport & Report = *GetQueryReport();
        Report.Reset();
        auto const itHit = m_mapNearestHits.find(a_u32Flags);
        if (itHit == m_mapNearestHits.end())
            return TSFalse;
        Report.m_pEntity   = itHit->second;
        Report.m_vecImpact = m_vecNearestImpact;
        return TSTrue;
    }
    TSU32 GetCollisionGroupsNotifyFlags(eECollisionGroup, eECollisionGroup) const override { return m_u32NotifyFlags; }

    TSBool                              m_bHit = TSFalse;
    std::vector<SRay>                   m_arrRays;
    std::vector<SRay>                   m_arrNearestRays;
    std::map<TSU32, eCGeometryEntity *> m_mapNearestHits;
    bCVector                            m_vecNearestImpact = bCVector(0.0f);
    TSU32                               m_u32NotifyFlags   = 0;
    std::vector<eCPhysicObject *>       m_arrAdded;
};

// Records the drawings: one line per call.
class eCRecordingDebugSink : public eIDebugDrawSink
{
public:
    struct SCall
    {
        std::string           m_strKind;
        TSU32                 m_u32Colour = 0;
        std::vector<bCVector> m_arrPoints; // cones: position and direction
        TSF32                 m_fSize   = 0.0f;
        TSF32                 m_fLength = 0.0f;
    };

    eCRecordingDebugSink() { m_pPrevious = g_SetDebugDrawSink(this); }
    ~eCRecordingDebugSink() { g_SetDebugDrawSink(m_pPrevious); }

    void     SetWorldMatrix(bCMatrix const & a_matWorld) override;
    bEResult DrawCone(bCVector const & a_vecPosition, TSF32 a_fSize, TSF32 a_fLength, bCVector const & a_vecDirection,
                      TSU32 a_u32Colour, bCMatrix const &, TSBool, TSBool, TSBool) override;
    bEResult DrawLineList(bTValArray<bCVector> const & a_arrPoints, TSU32 a_u32Colour, TSBool, TSBool) override;

    std::vector<SCall> m_arrCalls;

private:
    eIDebugDrawSink * m_pPrevious;
};

// The scene fixture, checking on tear-down that every dynamic entity and
// probe set of the test is gone.
class DynamicTest : public SceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // A new dynamic entity with the name, created.
    static eCDynamicEntity * NewEntity(char const * a_pcName = "");
    // A probe of the class attached to the entity; the entity holds it.
    template <typename T> static T * AttachProbe(eCEntity & a_Entity, std::string const & a_strLabel)
    {
        T * pSet         = static_cast<T *>(T::CreateObject());
        pSet->m_strLabel = a_strLabel;
        EXPECT_TRUE(a_Entity.AddPropertySet(pSet));
        pSet->ReleaseReference();
        return pSet;
    }
};

// The test's physics scene, made on first use and registered with the
// module registry; the dynamic fixture's tear-down deletes it, so that it
// leaves the registry.
eCRecordingPhysicsScene & g_PhysicsScene();
void                      g_ReleasePhysicsScene();

bCMatrix g_Translation(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ);
bCBox    g_Box(TSF32 a_fMinX, TSF32 a_fMinY, TSF32 a_fMinZ, TSF32 a_fMaxX, TSF32 a_fMaxY, TSF32 a_fMaxZ);

#endif
