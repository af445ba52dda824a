#ifndef TS_WRAPPER_EMFX3ACTORINSTANCE_H_INCLUDED
#define TS_WRAPPER_EMFX3ACTORINSTANCE_H_INCLUDED

// eCWrapper_emfx3ActorInstance: the engine's handle on one actor instance of
// the animation kit, made from the motion-actor resource of its actor name.
// It plays motions on eight channels (priorities 1, 2, 3, 4, 7, 6, 5, 8),
// holds the last frame of ending motions, moves a channel's motion to the
// fade-out channel (6), reads and writes node matrices, builds skinning
// matrices (inverse bind times world, once per stamp) and keeps a bounding
// box in the instance's local space and the repositioning speed.
//
// Channel instances belong to the kit: every channel operation first checks
// that the kit still lists the channel's instance with the serial it had
// when it was played, so an instance the kit deleted (even one whose address
// a new instance took) reads as an empty channel and the channel is
// cleared. Channel numbers outside 0 to 7 are ignored. Without an instance
// or a resource every operation answers false, 0 or an empty name.
//
// The kit instance carries this wrapper as its custom data.

#include <cstddef>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/animation2/ts_animationshared.h"
#include "engine_export.h"

namespace AnimKit
{
    class ActorInstance;
    class MotionInstance;
} // namespace AnimKit
class eCCollisionDesc;
class eCEntityPropertySet;
struct eSRayIntersectionDesc;
class eCMotionActorResource2;
class eCMotionResource2;

class ENGINE_EXPORT eCWrapper_emfx3ActorInstance : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(eCWrapper_emfx3ActorInstance, bCObjectBase)

public:
    // Its own allocating new reports an exhausted memory admin as the fatal
    // "Critical memory error" under this file's module path and ends the
    // process, so that no constructor ever runs on a null block.
    using bCObjectBase::operator new;
    using bCObjectBase::operator delete;
    static void *       operator new(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                               char const * a_pcFile, TSI32 a_iLine) noexcept;
    static void         operator delete(void * a_pBlock, char const *, char const *, char const *, TSI32) noexcept;

    // The module path and line the allocation failure is reported under.
    static char const * const ms_pcModulePath;
    static constexpr TSI32    ms_iAllocationFailureLine = 60;

public:
    eCWrapper_emfx3ActorInstance();
    eCWrapper_emfx3ActorInstance(eCWrapper_emfx3ActorInstance const & a_Source);
    eCWrapper_emfx3ActorInstance & operator=(eCWrapper_emfx3ActorInstance const & a_Source);
    ~eCWrapper_emfx3ActorInstance() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;

    // --- resources and identity ----------------------------------------------------------
    void                           SetActorName(bCString const & a_strName) { m_strActorName = a_strName; }
    bCString const &               GetActorName() const { return m_strActorName; }
    void                           SetOwnerPS(eCEntityPropertySet * a_pOwner) { m_pOwner = a_pOwner; }
    eCEntityPropertySet *          GetOwnerPS() const { return m_pOwner; }
    AnimKit::ActorInstance *       GetInstance() { return m_pInstance; }
    AnimKit::ActorInstance const * GetInstance() const { return m_pInstance; }
    eCMotionActorResource2 *       GetResourceActor() const { return m_pResource; }
    // Makes the kit instance from the loaded resource of the actor name.
    TSBool RequestResources();
    // Gives the instance back; the resolved resource stays for the next request.
    TSBool ReleaseResources();

    // --- channels -------------------------------------------------------------------------
    void     PlayMotion(eAnimShared::eEMotionType a_enuType, eCMotionResource2 * a_pMotion,
                        eAnimShared::eSMotionPlayBackDesc * a_pDesc, TSBool a_bHold);
    void     StopMotion(eAnimShared::eEMotionType a_enuType, TSF32 a_fFadeTime, TSBool a_bClearHold);
    void     StopAtLoopEnd(eAnimShared::eEMotionType a_enuType);
    void     SwitchFadeOut(eAnimShared::eEMotionType a_enuType, TSBool a_bUnused, TSF32 a_fFadeTime);
    TSBool   HasMotionInstance(eAnimShared::eEMotionType a_enuType);
    TSBool   IsMotionRunning(eAnimShared::eEMotionType a_enuType);
    TSBool   IsActorPlaying(eAnimShared::eEMotionType a_enuType);
    bCString GetMotionName(eAnimShared::eEMotionType a_enuType);
    void     SetTargetWeight(eAnimShared::eEMotionType a_enuType, TSF32 a_fWeight, TSF32 a_fBlendTime);
    TSF32    GetTargetWeight(eAnimShared::eEMotionType a_enuType);
    void     SetPlaySpeed(eAnimShared::eEMotionType a_enuType, TSF32 a_fSpeed);
    TSF32    GetPlaySpeed(eAnimShared::eEMotionType a_enuType);
    void     SetPlayTime(eAnimShared::eEMotionType a_enuType, TSF32 a_fTime);
    TSF64    GetPlayTime(eAnimShared::eEMotionType a_enuType);
    TSF64    GetMaxTime(eAnimShared::eEMotionType a_enuType);
    // SetPlayTime(GetMaxTime() x a_fFraction), then SetTargetWeight, with
    // one look-up of the channel: for a holder that positions a standing
    // blend every frame.
    void  SetPlayFractionAndTargetWeight(eAnimShared::eEMotionType a_enuType, TSF64 a_fFraction, TSF32 a_fWeight,
                                         TSF32 a_fBlendTime);
    void  SetIntroExtroBlending(eAnimShared::eEMotionType a_enuType, TSF32 a_fIntro, TSF32 a_fExtro);
    void  SetIntroExtroBlending(eAnimShared::eEMotionType a_enuType, bCString & a_strMotionName);
    TSF32 GetIntroBlending(eAnimShared::eEMotionType) const { return m_fIntroBlending; }
    TSF32 GetExtroBlending(eAnimShared::eEMotionType) const { return m_fExtroBlending; }
    eAnimShared::eEMotionPlayMode GetPrimary1PlayMode() const { return m_enuPrimaryPlayMode; }
    eAnimShared::eEMotionPlayMode GetOverlay1PlayMode() const { return m_enuOverlayPlayMode; }
    // Holds the last frame of ending motions (channels 0 to 3 with the hold
    // flag; channel 4 one frame more, then a 0.2 s fade).
    void RunStopPrevention(TSF32 a_fTimeDelta);
    // The channel's kit motion instance while the kit lists it.
    AnimKit::MotionInstance * GetMotionInstance(eAnimShared::eEMotionType a_enuType);

    // --- transforms ------------------------------------------------------------------------
    void UpdateTransformations(TSF32 a_fTimeDelta, TSBool a_bUpdateMatrices);
    // The instance's per-node world matrices; null without instance.
    bCMatrix *        GetWorldMatrices();
    bCMatrix const *  GetWorldMatrices() const;
    static bCMatrix * GetWorldMatrices(AnimKit::ActorInstance * a_pInstance);
    TSBool            GetWorldMatrices(bTValArray<bCMatrix> & a_arrOut) const;
    // False, and nothing written, when the array holds fewer matrices than the actor has nodes.
    TSBool SetWorldMatrices(bTValArray<bCMatrix> const & a_arrMatrices);
    // The mesh node's world matrix; a zero matrix (no transform) when the resource has no mesh node.
    bCMatrix GetMeshNodeMatrix() const;
    bCString GetBoneName(TSI32 a_iNode) const;
    // Skinning matrices = inverse bind times world per node, rebuilt when the stamp changes.
    TSBool                       UpdateRenderMatrices(TSU32 a_u32Stamp);
    bTValArray<bCMatrix> const & GetRenderMatrices() const { return m_arrRenderMatrices; }
    // Copies this instance's world matrices into the active attached instances by their node maps.
    TSBool DeformBodyParts();
    // The repositioning node's speed since the last call (zero for a last frame time <= 0).
    void             UpdateRepositioning(TSBool a_bApply);
    bCVector const & GetRepositioningVector() const { return m_vecRepositioning; }

    // --- space -----------------------------------------------------------------------------
    void   UpdateBoundary(TSI32 a_iLod, eAnimShared::eEBoundsType a_enuType);
    TSBool GetBoundary(bCBox & a_Box) const;
    // The world ray against the skinned mesh (in the editor) or the level's
    // collision mesh: a segment (distance as a fraction of it) or a ray of
    // 100,000 units (distance in units). A ray without direction hits
    // nothing. The hit goes into *a_ppOut, an eCAnimationCollisionDesc made
    // when it is null: record 0 is overwritten in nearest mode, else a record is added.
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, eCCollisionDesc ** a_ppOut);
    // Points on random triangles of the first mesh in node order; with a
    // direction only on triangles whose unit normal's dot product with it
    // passes 1 - tolerance (each triangle drawn once). The number of points;
    // 0 for a count <= 0 or a mesh without triangles.
    TSI32 GetRandomPointsOnMesh(bCVector * a_pPoints, TSI32 a_iCount, bCVector * a_pDirection, TSF32 a_fTolerance);

private:
    // White-box benchmarks reach the instance and the resource through it; the product has no such class.
    friend class eCWrapperTestAccess;

    struct eSChannel
    {
        AnimKit::MotionInstance * m_pInstance = nullptr;
        TSU64                     m_u64Serial = 0;
    };

    void Invalidate();
    void ClearChannels();

    AnimKit::ActorInstance *      m_pInstance = nullptr;
    bCString                      m_strActorName;
    eCMotionActorResource2 *      m_pResource = nullptr;
    bCBox                         m_Boundary;
    eCEntityPropertySet *         m_pOwner = nullptr;
    bTValArray<bCMatrix>          m_arrRenderMatrices;
    TSU32                         m_u32RenderStamp = static_cast<TSU32>(-1);
    eSChannel                     m_aChannels[eAnimShared::eEMotionType_Count];
    eAnimShared::eEMotionPlayMode m_enuPrimaryPlayMode = eAnimShared::eEMotionPlayMode_Forward;
    eAnimShared::eEMotionPlayMode m_enuOverlayPlayMode = eAnimShared::eEMotionPlayMode_Forward;
    TSI32                         m_iOverlayCountdown  = 0;
    TSF32                         m_fIntroBlending     = 0.2f;
    TSF32                         m_fExtroBlending     = 0.2f;
    bCVector                      m_vecLastReposition;
    bCVector                      m_vecRepositioning;
    TSU8                          m_u8State = 0; // bit 0: stop prevention active; bit 1: an overlay plays on channel 4
    TSBool                        m_abHold[eAnimShared::eEMotionType_Count] = {};
};

#endif
