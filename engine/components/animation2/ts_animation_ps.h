#ifndef TS_ANIMATION_PS_H_INCLUDED
#define TS_ANIMATION_PS_H_INCLUDED

// eCAnimation_PS (type 82): gives an entity a skinned, skeletal body. It owns
// one kit actor instance through its actor wrapper, plays motions on eight
// channels (motion types 0 to 7) and keeps each channel's owner code for the
// game, answers bone-matrix queries, keeps a static pose (one world matrix
// per node) for a body frozen in its last pose, and writes a small save-game
// record so that a dead body keeps that pose across saving and loading.
//
// The kit's actor update callback runs Process once per frame while the
// animation module supplies the camera frustum.
//
// Save-game record (little-endian): u32 pose state (0 alive, 1 rag-doll
// pending, 2 static pose); with state 2: u8 1, u32 matrix count, count x 64
// bytes (16 floats per matrix, row by row); then u8 dead and u8 frozen.
//
// Checked where the callers could pass anything: motion types outside 0 to
// 7 are ignored (the owner of such a type reads as 2); a save game whose
// matrix count does not fit the bytes left (or exceeds 4,096) fails without
// allocating; a static pose that does not have one matrix per node of the
// actor is dropped and the rag-doll made pending instead.
//
// Body parts (further skins on other entities, not owned) follow the
// skeleton; attachments (entities glued to bones) are kept by value. List
// accesses by index answer null outside the list, and a node-index
// attachment needs a node below the actor's node count.
//
// Look-at: one kit controller per look-at constraint of the resource, made
// on the first target; a target entity's centre, or the node of the same
// index in the target's own skeleton, is the goal of every visible frame.
//
// Drawing goes through the render context this component makes and the
// render hook of the actor's resource; a body-part index that no longer
// names a part draws nothing.
//
// The rag-doll: switching it on makes the body dead and, when the actor's
// resource has a rag-doll collection with bodies, hands the skeleton to a
// rag-doll controller; without an actor, a resource, a collection or any
// body the body dies where it stands with its motions stopped. Once the
// controller reports rest the pose is kept as the static pose and the
// script "CheckAutoLootRagdoll" runs on the entity. Without a rag-doll
// collection switching the rag-doll on makes the body dead with its motions
// stopped and no physics.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/animation2/ts_actorattachment.h"
#include "engine/components/animation2/ts_animationshared.h"
#include "engine/components/animation2/ts_motiondesc.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

class NxActor;
class eCBodyPart_PS;
class eCControllerPhysX;
class eCLookAtController;
class eCGeometryEntity;
class eCMotionResource2;

class ENGINE_EXPORT eCAnimation_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCAnimation_PS, eCEntityPropertySet, eEPropertySetType_Animation)

public:
    // State flags.
    static constexpr TSU8 ms_u8Dead            = 0x01;
    static constexpr TSU8 ms_u8Frozen          = 0x02;
    static constexpr TSU8 ms_u8RagDollActive   = 0x04;
    static constexpr TSU8 ms_u8RagDollPending  = 0x08;
    static constexpr TSU8 ms_u8DebugMode       = 0x10;
    static constexpr TSU8 ms_u8ShowSkeleton    = 0x20;
    static constexpr TSU8 ms_u8WorldChanged    = 0x40;
    static constexpr TSU8 ms_u8LastAmbientLoop = 0x80;
    // More flags.
    static constexpr TSU8 ms_u8AmbientExclusion = 0x01;
    static constexpr TSU8 ms_u8Visible          = 0x02;
    // The most matrices a save-game pose may hold.
    static constexpr TSU32 ms_u32MaxPoseMatrices = 4096;

public:
    eCAnimation_PS();
    ~eCAnimation_PS() override;
    eCAnimation_PS(eCAnimation_PS const &)             = delete;
    eCAnimation_PS & operator=(eCAnimation_PS const &) = delete;

public:
    // --- the component ---
    TSU16                 GetVersion() const override; // 1
    bEResult              Create() override;
    void                  Destroy() override;
    TSBool                OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult              PostInitializeProperties() override;
    TSBool                IsReferencedByTemplate() const override; // true
    TSBool                IsVisual() const override;               // true
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // 1
    void                  GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                          bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    void                  OnExitProcessingRange() override;
    void                  OnEnterProcessingRange() override;
    void                  GetBoundary(bCBox & a_Box, TSBool a_bRefresh) override;
    TSBool                IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                                        eCCollisionDesc ** a_ppCollision) const override;
    void                  OnUpdateInternals() override;
    void                  OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    void                  OnPrefetch(bCVector const & a_Position) override;
    // The skeleton with ms_bRenderDebug, the collision meshes with ms_bRenderDebugCM.
    void              OnRenderDebug() override;
    TSBool            IsEntityListener() const override; // true: its removal lets the body parts go
    eCRenderContext * CreateRenderContext() override;
    TSBool            OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

    // --- properties ---
    bCString       GetResourceFilePath() const;
    void           SetResourceFilePath(bCString const & a_strPath);
    TSI32 const &  GetMaterialSwitch() const { return m_iMaterialSwitch; }
    TSI32 &        AccessMaterialSwitch() { return m_iMaterialSwitch; }
    void           SetMaterialSwitch(TSI32 const & a_iValue);
    TSBool const & GetEnableRepositioning() const { return m_bEnableRepositioning; }
    TSBool &       AccessEnableRepositioning() { return m_bEnableRepositioning; }
    void           SetEnableRepositioning(TSBool const & a_bValue);
    TSF32 const &  GetRagDollMass() const { return m_fRagDollMass; }
    TSF32 &        AccessRagDollMass() { return m_fRagDollMass; }
    void           SetRagDollMass(TSF32 const & a_fValue);

    // --- actor and resources ---
    eCWrapper_emfx3ActorInstance &       GetActorWrapper() { return m_Wrapper; }
    eCWrapper_emfx3ActorInstance const & GetActorWrapper() const { return m_Wrapper; }
    // Every physics actor of the rag-doll belongs to this component.
    eCAnimation_PS * GetChildByActor(NxActor *) { return this; }
    TSBool           RequestResources();
    void             ReleaseResources();
    TSBool           IsDead() const { return (m_u8State & ms_u8Dead) != 0; }
    TSBool           IsFrozen() const { return (m_u8State & ms_u8Frozen) != 0; }
    TSBool           IsVisible() const { return (m_u8MoreFlags & ms_u8Visible) != 0; }
    void             SetActorFrozen(TSBool a_bFrozen);
    // The per-frame step (see the kit's update callback).
    void Process(TSF32 a_fTimeDelta, TSBool a_bVisible);
    // Copies the entity's transform into the kit instance (the local matrix
    // when the instance is attached to another, the world matrix otherwise).
    void  UpdatePosition();
    TSU8  GetStateFlags() const { return m_u8State; }
    TSI32 GetRagDollDelay() const { return m_iRagDollDelay; }

    // --- motions (types 0 to 7; others are ignored) ---
    void                SetMotion(eAnimShared::eEMotionType a_enuType, eCMotionResource2 * a_pMotion);
    TSBool              HasMotion(eAnimShared::eEMotionType a_enuType) const;
    eCMotionResource2 * GetMotion(eAnimShared::eEMotionType a_enuType);
    void PlayMotion(eAnimShared::eEMotionType a_enuType, eAnimShared::eSMotionPlayBackDesc * a_pDesc, TSBool a_bHold);
    void StopMotion(eAnimShared::eEMotionType a_enuType, TSF32 a_fFadeTime);
    void StopAtLoopEnd(eAnimShared::eEMotionType a_enuType);
    void SetMotionOwner(eAnimShared::eEMotionType a_enuType, eAnimShared::eEMotionOwner a_enuOwner);
    eAnimShared::eEMotionOwner GetMotionOwner(eAnimShared::eEMotionType a_enuType) const;
    bCVector const &           GetRepositioningVector() const;

    // --- plain values for the game ---
    TSBool GetLastAmbientWasLoop() const { return (m_u8State & ms_u8LastAmbientLoop) != 0; }
    void   SetLastAmbientWasLoop(TSBool a_bValue) { SetBit(m_u8State, ms_u8LastAmbientLoop, a_bValue); }
    TSI32  GetLastAnimationVariation() const { return m_iLastAnimationVariation; }
    void   SetLastAnimationVariation(TSI32 a_iValue) { m_iLastAnimationVariation = a_iValue; }
    TSBool GetUseAmbientVariationExclusionForNextAnimation() const
    {
        return (m_u8MoreFlags & ms_u8AmbientExclusion) != 0;
    }
    void SetUseAmbientVariationExclusionForNextAnimation(TSBool a_bValue)
    {
        SetBit(m_u8MoreFlags, ms_u8AmbientExclusion, a_bValue);
    }
    TSBool GetShowSkeleton() const { return (m_u8State & ms_u8ShowSkeleton) != 0; }
    void   SetShowSkeleton(TSBool a_bValue) { SetBit(m_u8State, ms_u8ShowSkeleton, a_bValue); }
    TSBool GetDebugMode() const { return (m_u8State & ms_u8DebugMode) != 0; }
    void   SetDebugMode(TSBool a_bValue) { SetBit(m_u8State, ms_u8DebugMode, a_bValue); }

    // --- bones ---
    // The node's world matrix, corrected for the entity's movement since the
    // kit's last update; exact, case-sensitive names; false without instance
    // or node.
    TSBool GetBoneMatrix(bCString const & a_strName, bCMatrix & a_matOut) const;
    // The name of the actor's node (bone) of that index; false without an
    // actor or for an index past its nodes.
    TSBool GetBoneName(TSU32 a_u32Node, bCString & a_strName) const { return BoneNameOf(a_u32Node, a_strName); }
    TSBool GetBoneMatrix(TSI32 a_iNode, bCMatrix & a_matOut) const;
    TSBool GetLocalBoneMatrix(bCString const & a_strName, bCMatrix & a_matOut) const;
    TSBool GetLocalBoneMatrix(TSI32 a_iNode, bCMatrix & a_matOut) const;
    TSI32  GetRandomPointsOnMesh(bCVector * a_pPoints, TSI32 a_iMaxCount, bCVector * a_pDirection, TSF32 a_fTolerance);

    // --- drawing ---
    // One primitive of the main actor (0) or of body part index - 1.
    void Render(TSU16 a_u16BodyPart, TSU16 a_u16Primitive, TSBool a_bZPass, TSF32 a_fOpacity);

    // --- body parts and attachments ---
    // Appends the part (once) and attaches it; always true.
    TSBool AddBodyPart(eCBodyPart_PS * a_pPart);
    // Searches from the end; false when the part is not listed.
    TSBool                         RemoveBodyPart(eCBodyPart_PS * a_pPart);
    TSI32                          GetNumBodyParts() const { return m_arrBodyParts.GetCount(); }
    eCBodyPart_PS *                GetBodyPart(TSI32 a_iIndex) const;
    eCWrapper_emfx3ActorInstance * GetBodyPartActorWrapper(TSI32 a_iIndex) const;
    // Replaces an attachment of the same entity. The node forms need the
    // actor: false without it or for a node at or above the node count.
    TSBool AddAttachment(eCEntity * a_pEntity, bCString const & a_strBone, bCMatrix const * a_pOffset,
                         TSU32 a_u32LifeTime, TSBool a_bOwned);
    TSBool AddAttachment(eCEntity * a_pEntity, bCString const & a_strBone,
                         eCActorAttachment::eFUpdateCallback a_pfnCallback);
    TSBool AddAttachment(eCEntity * a_pEntity, TSU32 a_u32Node, bCMatrix const * a_pOffset, TSU32 a_u32LifeTime,
                         TSBool a_bOwned);
    TSBool AddAttachment(eCEntity * a_pEntity, TSU32 a_u32Node, eCActorAttachment::eFUpdateCallback a_pfnCallback);
    // Destroys and removes the first attachment of the entity; false when there is none.
    TSBool                    RemoveAttachment(eCEntity * a_pEntity);
    TSU32                     GetNumAttachments() const { return static_cast<TSU32>(m_arrAttachments.GetCount()); }
    eCActorAttachment const * GetAttachment(TSI32 a_iIndex) const;
    // Places every attachment (last first) at the game time and drops those whose entity went.
    void UpdateAttachments();

    // --- look-at ---
    // A controller for the node of exactly that name; false without the actor or such a node.
    TSBool AddLookAtController(bCString const & a_strNode, bCVector const & a_vecMinAngles,
                               bCVector const & a_vecMaxAngles, TSF32 a_fSpeed);
    // Null stops looking (the controllers fade out and stay).
    void                 SetLookAtTarget(eCEntity * a_pTarget, bCString const & a_strBone);
    void                 UpdateLookAtControllers();
    TSI32                GetNumLookAtControllers() const { return m_arrLookAt.GetCount(); }
    eCLookAtController * GetLookAtController(TSI32 a_iIndex) const;
    TSI32                GetLookAtTargetNode() const { return m_iLookAtTargetNode; }
    eCEntity *           GetLookAtTarget() const { return m_LookAtTarget.GetEntity(); }

    // --- rag-doll and pose ---
    void   SetRagDollEnabled(TSBool a_bEnable, TSBool a_bUnused, bCVector * a_pInitialVelocity);
    TSBool GetRagDollEnabled() const { return (m_u8State & ms_u8RagDollActive) != 0; }
    // Whether the rag-doll's bodies collide at all, and whether they collide
    // with another entity's physics actor: passed to the rag-doll controller
    // when there is one, otherwise ignored. Virtual so that an entity's other
    // components can be tested against a recording stand-in.
    virtual void                 EnableSkeletonCollision(TSBool a_bEnable);
    virtual void                 EnableSkeletonCollisionWith(eCGeometryEntity * a_pOther, TSBool a_bEnable);
    TSBool                       AddForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPosition);
    eCControllerPhysX *          GetRagDollController() const { return m_pRagDoll; }
    void                         StopRagDoll();
    void                         Reactivate();
    TSBool                       NeedsDeathAnimation() const;
    void                         SaveStaticPose();
    void                         RestoreStaticPose();
    TSBool                       HasStaticPose() const { return !m_arrStaticPose.IsEmpty(); }
    void                         ClearStaticPose();
    bTValArray<bCMatrix> const & GetStaticPose() const { return m_arrStaticPose; }

    static TSBool GetRenderDebug() { return ms_bRenderDebug; }
    static void   SetRenderDebug(TSBool a_bValue) { ms_bRenderDebug = a_bValue; }
    static TSBool GetRenderDebugCM() { return ms_bRenderDebugCM; }
    static void   SetRenderDebugCM(TSBool a_bValue) { ms_bRenderDebugCM = a_bValue; }

protected:
    // Lines between the parents and children whose names both hold "Bone" or
    // "Slot" (white for nodes of the present detail level, magenta for the
    // others) and axes on the "Slot_" nodes.
    void DrawSkeleton();
    // The present level's collision mesh, edge by edge, in white.
    void DrawCollisionMesh();
    // Y green, Z blue, X red, each with a four-line head.
    void   DrawNodeAxesDebug(bCMatrix const & a_matNode, TSF32 a_fLength);
    void   DisableProcessing(TSBool a_bDisable);
    void   StopAllMotions();
    TSBool CheckRagdollDeathPose();

private:
    static void SetBit(TSU8 & a_u8Flags, TSU8 a_u8Bit, TSBool a_bValue)
    {
        a_u8Flags = static_cast<TSU8>(a_bValue ? (a_u8Flags | a_u8Bit) : (a_u8Flags & ~a_u8Bit));
    }
    void Invalidate();
    // Writes the static pose into the kit instance; a pose that does not
    // have one matrix per node is dropped and the rag-doll made pending.
    TSBool ApplyStaticPose();
    void   SetWorldChangedUnlessPlacing();
    TSBool AddAttachmentOf(eCEntity * a_pEntity, bCString const & a_strBone, bCMatrix const * a_pOffset,
                           TSU32 a_u32LifeTime, TSBool a_bOwned, eCActorAttachment::eFUpdateCallback a_pfnCallback);
    TSBool BoneNameOf(TSU32 a_u32Node, bCString & a_strName) const;
    void   ReleaseBodyParts();
    void   RemoveLookAtControllers();

    static TSBool ms_bRenderDebug;
    static TSBool ms_bRenderDebugCM;

    // The property system's defaults of their types; PostInitializeProperties
    // gives the component's own (rag-doll mass 20).
    TSI32                            m_iMaterialSwitch      = 0;
    TSBool                           m_bEnableRepositioning = TSFalse;
    TSF32                            m_fRagDollMass         = 0.0f;
    eCWrapper_emfx3ActorInstance     m_Wrapper;
    bCBox                            m_CachedBoundary;
    eAnimShared::eSMotionDesc        m_aMotions[eAnimShared::eEMotionType_Count];
    TSI32                            m_iRagDollDelay = -1;
    eCControllerPhysX *              m_pRagDoll      = nullptr;
    bTObjArray<eCActorAttachment>    m_arrAttachments;
    bTPtrArray<eCBodyPart_PS *>      m_arrBodyParts;
    bTValArray<bCMatrix>             m_arrStaticPose;
    bTPtrArray<eCLookAtController *> m_arrLookAt;
    eCEntityProxy                    m_LookAtTarget;
    TSI32                            m_iLookAtTargetNode       = -1;
    TSI32                            m_iLastAnimationVariation = 0;
    TSU8                             m_u8State                 = ms_u8LastAmbientLoop;
    TSU8                             m_u8MoreFlags             = ms_u8Visible;
};

#endif
