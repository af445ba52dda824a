#ifndef TS_PROJECTILE2_PS_H_INCLUDED
#define TS_PROJECTILE2_PS_H_INCLUDED

// gCProjectile2_PS: the projectile component (type 70, version 1). Once shot
// it flies its entity along the ballistic or the seeking flight path in
// fixed sub-steps of 1/30 s (the float 0.033333335), draws the entity
// between the last two sub-step positions, and after every sub-step traces
// the swept segment through its own scene iterator (one ray, or five
// parallel rays with the sweep test). A hit is described in a gSHitInfo and
// handed to the designer's hit script, whose integer is the record's
// address (valid only during the call); without a hit script the projectile
// stops at the point of impact. The component never deals damage itself.
//
// Properties in stream order (group):
//   StartVelocity 20, PivotOffset 0, PivotStuckOffset 0,
//   FlightPathType ("General") Ballistic, FlightPathBallistic,
//   FlightPathSeeking, EnableSweepTest false, SweepTestRadius 30,
//   ShootEffect ("Effects"), ShootScript, OnIntersectScript, OnHitScript
//   ("Script"), DistanceToImpact ("Script", read-only), EnableSpining false,
//   SpiningSpeed (radians per second; its text is in degrees).
// Its own stream part is empty: the record carries only the properties.
// None of the run-time state is saved or copied by the copy constructor.
//
// A frame runs at most 300 sub-steps (10 s of flight) and drops the rest of
// its time, and a frame time that is not finite runs none. A designer
// script (shoot, intersect, hit) runs while the component holds a reference
// on itself, so a script that removes it from its entity cannot free it
// under the running test. Main thread only.

#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_sceneiterator.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_flightpath.h"
#include "game_export.h"

class bCUnitedRay;
class eCGeometryEntity;
enum eEShapeMaterial : TSI32;

class GAME_EXPORT gCProjectile2_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCProjectile2_PS, eCEntityPropertySet, eEPropertySetType_Projectile2)

public:
    static constexpr TSU8  ms_u8ProcessingPriority = 67;
    static constexpr TSU32 ms_u32ProcessingMask    = 16;
    static constexpr TSF32 ms_fSubStepTime         = 0.033333335f;
    static constexpr TSI32 ms_iMaxSubStepsPerFrame = 300;

    // What a hit gives the hit script, in this field order.
    struct gSHitInfo
    {
        eCEntity *      m_pEntity;
        bCVector        m_vecPoint;
        eEShapeMaterial m_enuMaterial;
        bCVector        m_vecNormal;
        TSF32           m_fAngle; // degrees
        TSI32           m_iBone;  // -1: no bone
    };

    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        CProcessor() = default;
        ~CProcessor() override;
        TSU8  GetProcessingPriority() const override { return ms_u8ProcessingPriority; }
        TSU32 GetProcessingMask() const override { return ms_u32ProcessingMask; }
        void  OnProcess() override;
        // Unregisters, then registers for the component (none: stays out).
        void               SetComponent(gCProjectile2_PS * a_pComponent);
        gCProjectile2_PS * GetComponent() const { return m_pComponent; }

    private:
        gCProjectile2_PS * m_pComponent = nullptr;
    };

public:
    gCProjectile2_PS();
    // The properties copied; the run-time state starts invalidated.
    gCProjectile2_PS(gCProjectile2_PS const & a_Source);
    // Properties and run-time state; the current path is this component's
    // own member of the same kind.
    gCProjectile2_PS & operator=(gCProjectile2_PS const & a_Source);
    ~gCProjectile2_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   IsReferencedByTemplate() const override; // true
    void     OnEnterProcessingRange() override;
    // Unregisters; a temporary projectile still in flight is killed.
    void OnExitProcessingRange() override;
    void OnProcess() override;

public:
    void                  Shoot(eCEntity * a_pOther);
    void                  Deactivate() { m_bActive = false; }
    TSBool                IsActive() const { return m_bActive; }
    eCEntityProxy const & GetShooter() const { return m_Shooter; }
    eCEntityProxy &       GetShooter() { return m_Shooter; }
    void                  SetShooter(eCEntity * a_pShooter) { m_Shooter.SetEntity(a_pShooter); }
    bCVector const &      GetVelocity() const { return m_vecVelocity; }
    void                  SetVelocity(bCVector const & a_vecVelocity) { m_vecVelocity = a_vecVelocity; }
    gCFlightPathBase &    GetFlightPath() const { return *m_pFlightPath; }
    bCVector const &      GetFlightPosition() const { return m_vecFlightPosition; }
    // The flight goes on from there (both sub-step ends are moved).
    void SetFlightPosition(bCVector const & a_vecPosition)
    {
        m_vecFlightPosition         = a_vecPosition;
        m_vecPreviousFlightPosition = a_vecPosition;
    }
    CProcessor & GetProcessor() { return m_Processor; }

    // One segment, one ray (or five parallel rays): a hit is filled in, its
    // material found and the hit handled; true when something was hit.
    TSBool CheckFlightPath(bCVector const & a_vecStart, bCVector const & a_vecEnd);
    TSBool CheckFlightPathSweep(bCVector const & a_vecStart, bCVector const & a_vecEnd);
    // DistanceToImpact becomes 0; the segment is traced without any
    // consequence and the point of impact written on a hit.
    TSBool FindPointOfImpact(bCVector & a_vecPoint, bCVector const & a_vecFrom, bCVector const & a_vecTo);
    // From the iterator's first report.
    void            FillHitInfoFromIterator(gSHitInfo & a_Hit, bCUnitedRay & a_Ray);
    eEShapeMaterial GetPhysicsMaterial(bCVector const & a_vecStart, bCVector const & a_vecEnd,
                                       eCEntity const * a_pHitEntity) const;
    void            CallHitScript(gSHitInfo & a_Hit);
    // Sticks the projectile into the target's bone of the hit; false and no
    // change without a target, an animation component or that bone.
    TSBool AttachToBone(eCEntity * a_pTarget, gSHitInfo * a_pHit);

    // The property accessors.
    TSF32 const &                                 GetStartVelocity() const { return m_fStartVelocity; }
    TSF32 &                                       AccessStartVelocity() { return m_fStartVelocity; }
    void                                          SetStartVelocity(TSF32 const & a_fValue);
    TSF32 const &                                 GetPivotOffset() const { return m_fPivotOffset; }
    TSF32 &                                       AccessPivotOffset() { return m_fPivotOffset; }
    void                                          SetPivotOffset(TSF32 const & a_fValue);
    TSF32 const &                                 GetPivotStuckOffset() const { return m_fPivotStuckOffset; }
    TSF32 &                                       AccessPivotStuckOffset() { return m_fPivotStuckOffset; }
    void                                          SetPivotStuckOffset(TSF32 const & a_fValue);
    bTPropertyContainer<gEFlightPathType> const & GetFlightPathType() const { return m_enuFlightPathType; }
    bTPropertyContainer<gEFlightPathType> &       AccessFlightPathType() { return m_enuFlightPathType; }
    void                          SetFlightPathType(bTPropertyContainer<gEFlightPathType> const & a_enuValue);
    gCFlightPathBallistic const & GetFlightPathBallistic() const { return m_FlightPathBallistic; }
    gCFlightPathBallistic &       AccessFlightPathBallistic() { return m_FlightPathBallistic; }
    void                          SetFlightPathBallistic(gCFlightPathBallistic const & a_Path);
    gCFlightPathSeeking const &   GetFlightPathSeeking() const { return m_FlightPathSeeking; }
    gCFlightPathSeeking &         AccessFlightPathSeeking() { return m_FlightPathSeeking; }
    void                          SetFlightPathSeeking(gCFlightPathSeeking const & a_Path);
    bool const &                  GetEnableSweepTest() const { return m_bEnableSweepTest; }
    bool &                        AccessEnableSweepTest() { return m_bEnableSweepTest; }
    void                          SetEnableSweepTest(bool const & a_bValue);
    TSF32 const &                 GetSweepTestRadius() const { return m_fSweepTestRadius; }
    TSF32 &                       AccessSweepTestRadius() { return m_fSweepTestRadius; }
    void                          SetSweepTestRadius(TSF32 const & a_fValue);
    bCString const &              GetShootEffect() const { return m_strShootEffect; }
    bCString &                    AccessShootEffect() { return m_strShootEffect; }
    void                          SetShootEffect(bCString const & a_strValue);
    eCScriptProxyScript const &   GetShootScript() const { return m_ShootScript; }
    eCScriptProxyScript &         AccessShootScript() { return m_ShootScript; }
    void                          SetShootScript(eCScriptProxyScript const & a_Script);
    eCScriptProxyScript const &   GetOnIntersectScript() const { return m_OnIntersectScript; }
    eCScriptProxyScript &         AccessOnIntersectScript() { return m_OnIntersectScript; }
    void                          SetOnIntersectScript(eCScriptProxyScript const & a_Script);
    eCScriptProxyScript const &   GetOnHitScript() const { return m_OnHitScript; }
    eCScriptProxyScript &         AccessOnHitScript() { return m_OnHitScript; }
    void                          SetOnHitScript(eCScriptProxyScript const & a_Script);
    TSF32 const &                 GetDistanceToImpact() const { return m_fDistanceToImpact; }
    TSF32 &                       AccessDistanceToImpact() { return m_fDistanceToImpact; }
    void                          SetDistanceToImpact(TSF32 const & a_fValue);
    bool const &                  GetEnableSpining() const { return m_bEnableSpining; }
    bool &                        AccessEnableSpining() { return m_bEnableSpining; }
    void                          SetEnableSpining(bool const & a_bValue);
    bCVector const &              GetSpiningSpeed() const { return m_vecSpiningSpeed; }
    bCVector &                    AccessSpiningSpeed() { return m_vecSpiningSpeed; }
    void                          SetSpiningSpeed(bCVector const & a_vecValue);

protected:
    // One fixed sub-step; whether the projectile is still in flight.
    TSBool ProcessSubStep();
    // The run-time state reset (see the header).
    void Invalidate();

private:
    friend bool g_ProjectileFilter(eCEntityPropertySet * a_pCandidate, eCIterator & a_Iterator);
    void        PrepareIterator();
    // The nearest-hit trace of one ray with the component's types.
    TSBool TraceSegment(bCUnitedRay const & a_Ray);
    // The hit of the last trace: record, material, hit handling.
    void HandleHit(bCUnitedRay & a_Ray, bCVector const & a_vecStart, bCVector const & a_vecEnd);
    // A designer script under a reference on this component.
    TSI32 CallDesignerScript(eCScriptProxyScript const & a_Script, eCEntity * a_pOther, std::intptr_t a_iParam);

private:
    TSF32                                 m_fStartVelocity    = 0.0f;
    TSF32                                 m_fPivotOffset      = 0.0f;
    TSF32                                 m_fPivotStuckOffset = 0.0f;
    bTPropertyContainer<gEFlightPathType> m_enuFlightPathType;
    gCFlightPathBallistic                 m_FlightPathBallistic;
    gCFlightPathSeeking                   m_FlightPathSeeking;
    bool                                  m_bEnableSweepTest = false;
    TSF32                                 m_fSweepTestRadius = 0.0f;
    bCString                              m_strShootEffect;
    eCScriptProxyScript                   m_ShootScript;
    eCScriptProxyScript                   m_OnIntersectScript;
    eCScriptProxyScript                   m_OnHitScript;
    TSF32                                 m_fDistanceToImpact = 0.0f;
    bool                                  m_bEnableSpining    = false;
    bCVector                              m_vecSpiningSpeed   = bCVector(0.0f);

    eCEntityProxy      m_Shooter;
    bool               m_bActive                   = false;
    bCVector           m_vecVelocity               = bCVector(0.0f);
    bCVector           m_vecFlightPosition         = bCVector(0.0f);
    bCVector           m_vecPreviousFlightPosition = bCVector(0.0f);
    gCFlightPathBase * m_pFlightPath               = &m_FlightPathBallistic;
    eCIterator         m_Iterator;
    TSF32              m_fSubStepTime = 0.0f;
    CProcessor         m_Processor;
};

#endif
