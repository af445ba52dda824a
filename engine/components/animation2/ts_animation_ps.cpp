/*
 * Drives the animated actor of one entity through m_Wrapper, which gives access to the kit's actor
 * instance; without an instance many methods return early or answer false. RequestResources
 * obtains the instance, Process advances it, and ReleaseResources or OnExitProcessingRange gives
 * it up, after the controllers have been taken off it. A motion is put into its slot by SetMotion
 * and then started by PlayMotion. Death runs through m_u8State: a pending rag-doll is counted down
 * in Process, tumbles under a physics controller and, once at rest, is replaced by the matrices in
 * m_arrStaticPose, which saved games store too. Body parts, attachments and look-at controllers
 * follow the same instance.
 */
#include "engine/components/animation2/ts_animation_ps.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_hardrenderactor2.h"
#include "engine/components/animation2/ts_animationcollisiondesc.h"
#include "engine/components/animation2/ts_bodypart_ps.h"
#include "engine/components/animation2/ts_controllerphysx.h"
#include "engine/components/animation2/ts_lookatcontroller.h"
#include "engine/components/animation2/ts_rendercontextanimation2.h"
#include "engine/components/editor/ts_debugdraw.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/environment/ts_billboard_ps.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_physicshooks.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/core/ts_timer.h"
#include "platform/emfx/ts_emfx.h"

// The actor path is registered through its accessors because its value lives in the wrapper; the
// other three are plain members whose defaults come from PostInitializeProperties.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCAnimation_PS, eCEntityPropertySet)
{
    TS_PROPERTY_FUNC_CONV(eCAnimation_PS, GetResourceFilePath, SetResourceFilePath,
                          bCPropertyTypeConverterAnimationActorResource, "ResourceFilePath", "Actor",
                          "The actor file to use", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCAnimation_PS, m_iMaterialSwitch, "MaterialSwitch");
    TS_PROPERTY_MEMBER(eCAnimation_PS, m_bEnableRepositioning, "EnableRepositioning");
    TS_PROPERTY_MEMBER(eCAnimation_PS, m_fRagDollMass, "RagDollMass");
}

// Both switches are static, so they turn the drawing on for all animation components at once;
// OnRenderDebug reads them.
TSBool eCAnimation_PS::ms_bRenderDebug   = TSFalse;
TSBool eCAnimation_PS::ms_bRenderDebugCM = TSFalse;

namespace
{
    using namespace eAnimShared;

    // Guards the slot index: m_aMotions is indexed directly by the type, so eEMotionType_Count
    // itself and negative values have to be turned away first.
    TSBool IsMotionType(eEMotionType a_enuType)
    {
        return a_enuType >= 0 && a_enuType < eEMotionType_Count;
    }

    // Copies the 16 floats in memory order without transposing, so element 4 of the result is the
    // fifth float of the kit matrix. UpdatePosition makes the same copy in the other direction,
    // and the two have to agree on the order.
    bCMatrix PSToMatrix(AnimKit::Mat44 const & a_Matrix)
    {
        bCMatrix Result;
        for (TSI32 i = 0; i < 16; ++i)
            Result.SetElement(i, (&a_Matrix.m[0][0])[i]);
        return Result;
    }

    // "<where> - <entity> : <what>": the text around the entity's name is the
    // caller's own, never a format.
    void PSDebugText(char const * a_pcWhere, bCString const & a_strName, char const * a_pcWhat)
    {
        char acText[512];
        // Text beyond 511 characters is cut off and still terminated, so a long entity name can
        // cost the end of the message but not overrun the buffer.
        std::snprintf(acText, sizeof(acText), "%s - %s : %s", a_pcWhere, a_strName.GetText(), a_pcWhat);
        g_OutputDebugString(acText);
    }

    // Returns a reference, so the name used for a null entity has to be a static that outlives the
    // call.
    bCString const & PSEntityName(eCEntity const * a_pEntity)
    {
        static bCString const s_strNone;
        return a_pEntity ? a_pEntity->GetName() : s_strNone;
    }
} // namespace

namespace
{
    // The particle emitters' mesh shape reads the actor's surfaces.
    TSI32 AnimationPointsForParticles(eCEntityPropertySet * a_pAnimation, bCVector * a_pPoints, TSI32 a_iCount)
    {
        // The cast is unchecked: the set handed in has to be an eCAnimation_PS. Particles pass no
        // direction, hence the null pointer.
        return static_cast<eCAnimation_PS *>(a_pAnimation)->GetRandomPointsOnMesh(a_pPoints, a_iCount, nullptr, 1.0f);
    }

    // Billboards placed on a target's surfaces, in a face direction.
    TSI32 AnimationPointsForBillboards(eCEntityPropertySet * a_pAnimation, bCVector * a_pPoints, TSI32 a_iCount,
                                       bCVector * a_pDirection, TSF32 a_fTolerance)
    {
        return static_cast<eCAnimation_PS *>(a_pAnimation)
            ->GetRandomPointsOnMesh(a_pPoints, a_iCount, a_pDirection, a_fTolerance);
    }
} // namespace

// The two hooks are set again with the same functions for each new object, which changes nothing
// after the first. Invalidate runs before the property defaults are written; the two touch
// different members.
eCAnimation_PS::eCAnimation_PS()
{
    eCParticle_PS::SetAnimationPointsHook(&AnimationPointsForParticles);
    eCBillboard_PS::SetAnimationPointsHook(&AnimationPointsForBillboards);
    Invalidate();
    // As the class registry's binding leaves a new object.
    eCAnimation_PS::PostInitializeProperties();
}

// The rag-doll goes first, because StopRagDoll needs the wrapper's instance to take the controller
// off it. RemoveBodyPart shortens the list on each pass, which is what ends the loop, and the
// wrapper loses its pointer to this object last.
eCAnimation_PS::~eCAnimation_PS()
{
    StopRagDoll();
    // The parts are not this component's, but they must not keep an owner that is gone.
    while (!m_arrBodyParts.IsEmpty())
        RemoveBodyPart(m_arrBodyParts[m_arrBodyParts.GetCount() - 1]);
    for (TSI32 i = 0; i < m_arrAttachments.GetCount(); ++i)
        m_arrAttachments[i].Destroy();
    m_arrAttachments.RemoveAll();
    m_Wrapper.SetOwnerPS(nullptr);
}

// Resets the runtime state only: the wrapper's actor, the body parts, the attachments and the
// rag-doll controller are left alone. That is why Destroy stops the rag-doll before calling it.
void eCAnimation_PS::Invalidate()
{
    m_CachedBoundary = bCBox(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 0.0f));
    // An assignment, not an or: the dead, frozen, world-changed and both rag-doll bits are dropped
    // together.
    m_u8State        = ms_u8LastAmbientLoop;
    m_iRagDollDelay  = -1;
    m_arrStaticPose.RemoveAll();
    m_iLastAnimationVariation = 0;
    m_iLookAtTargetNode       = -1;
    m_u8MoreFlags             = ms_u8Visible;
    for (eSMotionDesc & Desc : m_aMotions)
    {
        Desc.SetMotion(static_cast<eCMotionResource2 *>(nullptr));
        Desc.SetMotionOwner(eEMotionOwner_Engine);
    }
}

TSU16 eCAnimation_PS::GetVersion() const
{
    return 1;
}

// The wrapper gets its owner whatever the base class returned, and the destructor takes it away
// again.
bEResult eCAnimation_PS::Create()
{
    bEResult const enuResult = eCEntityPropertySet::Create();
    m_Wrapper.SetOwnerPS(this);
    return enuResult;
}

void eCAnimation_PS::Destroy()
{
    StopRagDoll();
    Invalidate();
    eCEntityPropertySet::Destroy();
}

// Beyond what the base class copies, only the cached box is taken over. Pose, state bits, body
// parts and attachments belong to the one object and are not copied here.
TSBool eCAnimation_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    if (a_Source.IsKindOf(&eCAnimation_PS::GetThisType()))
        m_CachedBoundary = static_cast<eCAnimation_PS const &>(a_Source).m_CachedBoundary;
    return eCEntityPropertySet::OnCopyFrom(a_Source);
}

// Written after the base call and straight into the members, so these values stand whatever the
// base call did and no change notification is sent for them.
bEResult eCAnimation_PS::PostInitializeProperties()
{
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    m_iMaterialSwitch        = 0;
    m_bEnableRepositioning   = TSFalse;
    m_fRagDollMass           = 20.0f;
    return enuResult;
}

TSBool eCAnimation_PS::IsReferencedByTemplate() const
{
    return TSTrue;
}

TSBool eCAnimation_PS::IsVisual() const
{
    return TSTrue;
}

eCEntityPropertySet::eEPSSaveGameRelevance eCAnimation_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

// Reports the component's own actor file only; an empty name adds no entry.
void eCAnimation_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                     bTObjArray<eCTemplateEntityProxy> &)
{
    if (!m_Wrapper.GetActorName().IsEmpty())
        a_arrResources.Add(m_Wrapper.GetActorName());
}

// --- properties --------------------------------------------------------------------------------

bCString eCAnimation_PS::GetResourceFilePath() const
{
    // The wrapper holds the only copy of the name, so getter and setter both go through it.
    return m_Wrapper.GetActorName();
}

void eCAnimation_PS::SetResourceFilePath(bCString const & a_strPath)
{
    m_Wrapper.SetActorName(a_strPath);
}

void eCAnimation_PS::SetMaterialSwitch(TSI32 const & a_iValue)
{
    // The string has to match the name the property is registered under. The value changes between
    // the two notifications, so a listener can see the old one at the first and the new one at the
    // second.
    NotifyPropertyValueChangedEnterEx("MaterialSwitch", TSFalse);
    m_iMaterialSwitch = a_iValue;
    NotifyPropertyValueChangedExitEx("MaterialSwitch", TSFalse);
}

void eCAnimation_PS::SetEnableRepositioning(TSBool const & a_bValue)
{
    NotifyPropertyValueChangedEnterEx("EnableRepositioning", TSFalse);
    m_bEnableRepositioning = a_bValue;
    NotifyPropertyValueChangedExitEx("EnableRepositioning", TSFalse);
}

// A new mass does not reach a rag-doll that already exists: SetRagDollEnabled divides the value
// among the bodies at the moment it creates the controller.
void eCAnimation_PS::SetRagDollMass(TSF32 const & a_fValue)
{
    NotifyPropertyValueChangedEnterEx("RagDollMass", TSFalse);
    m_fRagDollMass = a_fValue;
    NotifyPropertyValueChangedExitEx("RagDollMass", TSFalse);
}

// --- actor and resources -----------------------------------------------------------------------

void eCAnimation_PS::DisableProcessing(TSBool a_bDisable)
{
    // Nothing is remembered when the instance or the manager is absent. RequestResources therefore
    // works the setting out again from the state bits once there is an instance.
    AnimKit::ActorInstance * pInstance = m_Wrapper.GetInstance();
    AnimKit::ActorManager *  pManager  = AnimKit::GetActorManager();
    if (pInstance && pManager)
        pManager->SetEnabledInUpdateList(pInstance, !a_bDisable);
}

// Unfreezing does not by itself bring the actor back into the update list: a dead one stays
// disabled, since either bit is enough.
void eCAnimation_PS::SetActorFrozen(TSBool a_bFrozen)
{
    SetBit(m_u8State, ms_u8Frozen, a_bFrozen);
    DisableProcessing(IsDead() || IsFrozen());
}

// Writes the saved world matrices over the skeleton. The count is compared first, so
// SetWorldMatrices is not reached with, say, 58 matrices for a skeleton of 60 nodes. A pose that
// does not fit is dropped and a rag-doll made pending in its place; without an instance the pose
// is kept for later.
TSBool eCAnimation_PS::ApplyStaticPose()
{
    AnimKit::ActorInstance const * pInstance = m_Wrapper.GetInstance();
    if (!pInstance)
        return TSFalse;
    // A pose saved from another actor file cannot stand for this skeleton.
    if (static_cast<TSU32>(m_arrStaticPose.GetCount()) != pInstance->GetNumNodes() ||
        !m_Wrapper.SetWorldMatrices(m_arrStaticPose))
    {
        PSDebugText("eCAnimation_PS::RequestResources", PSEntityName(GetEntity()),
                    "STATIC POSE DOES NOT FIT THE ACTOR, DROPPED!\n");
        m_arrStaticPose.RemoveAll();
        m_u8State |= ms_u8RagDollPending;
        return TSFalse;
    }
    return TSTrue;
}

// Calling it again with an instance present does nothing and answers true. A false answer means
// the wrapper produced no instance, and a later call tries again.
TSBool eCAnimation_PS::RequestResources()
{
    if (m_Wrapper.GetInstance())
        return TSTrue;
    m_Wrapper.RequestResources();
    AnimKit::ActorInstance * pInstance = m_Wrapper.GetInstance();
    if (!pInstance)
        return TSFalse;
    for (TSI32 i = m_arrBodyParts.GetCount() - 1; i >= 0; --i)
        m_arrBodyParts[i]->RequestResources();
    // The entity's placement goes in before the transformations are computed, so that the node
    // matrices read further down already stand at the right place. The time step of 0 computes
    // them without advancing time.
    UpdatePosition();
    pInstance->UpdateTransformations(0.0f, true);
    // A pose that does not fit is dropped here and the rag-doll made pending.
    if (HasStaticPose() && ApplyStaticPose())
    {
        // The saved pose was written straight into the node matrices, after the regular update.
        // Body parts, attachments and node bounds are therefore brought up to it here, before a
        // dead or frozen actor is taken out of the update list.
        m_Wrapper.DeformBodyParts();
        UpdateAttachments();
        pInstance->UpdateBounds(static_cast<std::int32_t>(pInstance->GetLod()), AnimKit::ActorInstance::Bounds_Nodes);
        DisableProcessing(IsDead() || IsFrozen());
    }
    else
        DisableProcessing(TSFalse);
    // With a delay of 2 the rag-doll appears in the second Process call from here: the first
    // counts down to 1 and does nothing, the second reaches 0 and creates it. This also covers a
    // pending bit set just above by a pose that did not fit.
    if (m_u8State & ms_u8RagDollPending)
        m_iRagDollDelay = 2;
    m_Wrapper.UpdateBoundary(-1, eEBoundsType_Nodes);
    if (eCGeometryEntity * pEntity = GetGeometryEntity())
        pEntity->UpdateBoundary();
    if (eCMotionActorResource2 * pResource = m_Wrapper.GetResourceActor())
        m_CachedBoundary = pResource->GetBoundary();
    return TSTrue;
}

void eCAnimation_PS::ReleaseBodyParts()
{
    // Only the parts' resources are let go. The parts stay in the list, so the next
    // RequestResources can ask for them again.
    for (TSI32 i = m_arrBodyParts.GetCount() - 1; i >= 0; --i)
        m_arrBodyParts[i]->ReleaseResources();
}

void eCAnimation_PS::ReleaseResources()
{
    // The kit deletes the controllers it lists with the instance: none may be kept past it.
    StopRagDoll();
    // Has to come before the wrapper's release, because it asks the wrapper for the instance in
    // order to take the controllers off it.
    RemoveLookAtControllers();
    ReleaseBodyParts();
    m_Wrapper.ReleaseResources();
}

void eCAnimation_PS::OnEnterProcessingRange()
{
    eCEntityPropertySet::OnEnterProcessingRange();
    RequestResources();
}

// Unlike ReleaseResources, this first records how a fallen body is to come back, since the entity
// may enter the range again. Without an instance there is nothing to record or release.
void eCAnimation_PS::OnExitProcessingRange()
{
    eCEntityPropertySet::OnExitProcessingRange();
    if (!m_Wrapper.GetInstance())
        return;
    // A body lying in its death pose comes back frozen in it; one still tumbling falls anew.
    if (m_pRagDoll && m_pRagDoll->IsDeathPose())
        SaveStaticPose();
    else if (m_pRagDoll)
        m_u8State |= ms_u8RagDollPending;
    // Runs after the pose and the pending bit are settled, because both are decided by asking the
    // controller that this call can delete.
    SetRagDollEnabled(TSFalse, TSFalse, nullptr);
    StopAllMotions();
    RemoveLookAtControllers();
    ReleaseBodyParts();
    m_Wrapper.ReleaseResources();
}

// Passes the entity's placement to the kit. An instance attached to another takes the entity's
// local matrix, a free one the world matrix.
void eCAnimation_PS::UpdatePosition()
{
    AnimKit::ActorInstance * pInstance = m_Wrapper.GetInstance();
    eCGeometryEntity const * pEntity   = GetGeometryEntity();
    if (!pInstance || !pEntity)
        return;
    bCMatrix const & matSource = pInstance->GetAttachedTo() ? pEntity->GetLocalMatrix() : pEntity->GetWorldMatrix();
    AnimKit::Mat44   Kit;
    for (TSI32 i = 0; i < 16; ++i)
        (&Kit.m[0][0])[i] = matSource.GetElement(i);
    bCVector const & vecTranslation = matSource.GetTranslation();
    // Only translation and rotation are handed over, not a scale. The quaternion is normalised
    // because one taken from a matrix whose axes are not of unit length would not be a pure
    // rotation.
    pInstance->SetPosition(AnimKit::Vec3{vecTranslation.GetX(), vecTranslation.GetY(), vecTranslation.GetZ()});
    pInstance->SetRotation(AnimKit::Normalized(AnimKit::QuatFromMatrix(Kit)));
}

// One frame of the actor: rag-doll countdown or rest check, then the decision whether the actor
// counts as visible, then motion, placement, bounds and attachments. The order matters, since each
// step reads what the earlier ones left behind.
void eCAnimation_PS::Process(TSF32 a_fTimeDelta, TSBool a_bVisible)
{
    // Written anew from the argument on each call, so the places below that force the bit on do so
    // for this call only.
    SetBit(m_u8MoreFlags, ms_u8Visible, a_bVisible);
    TSBool bCreateRagDoll = TSFalse;
    // Counts down only while the bit is set. When a pose was dropped through RestoreStaticPose the
    // delay may still be -1; it then becomes -2, which also passes the test, and the rag-doll is
    // made at once.
    if (m_u8State & ms_u8RagDollPending)
        bCreateRagDoll = --m_iRagDollDelay <= 0;
    if (bCreateRagDoll)
    {
        // The pending bit is cleared whatever came of the call, so an actor without rag-doll data
        // is tried once and not again in every frame.
        SetRagDollEnabled(TSTrue, TSTrue, nullptr);
        m_u8State &= ~ms_u8RagDollPending;
    }
    else if (CheckRagdollDeathPose())
    {
        // Reached in the call that finds the body at rest. Its pose was saved just before, so the
        // actor is frozen, leaves the update list, and the rest of the frame is skipped.
        m_u8State |= ms_u8Frozen;
        DisableProcessing(TSTrue);
        return;
    }
    // An entity that was moved while out of sight gets one full update, since an update that
    // counts as invisible does not call UpdatePosition.
    if (m_u8State & ms_u8WorldChanged)
    {
        m_u8MoreFlags |= ms_u8Visible;
        m_u8State &= ~ms_u8WorldChanged;
    }
    // A tumbling body leaves its old box, so bounds and attachments have to follow it even when it
    // was not seen in the last frame.
    if (m_u8State & ms_u8RagDollActive)
        m_u8MoreFlags |= ms_u8Visible;
    TSBool const bVisible = IsVisible();
    if (bVisible)
    {
        // A standing character with a navigation component keeps its last
        // pose until one of the channels 0, 4 and 5 plays again.
        eCEntity * pEntity = GetEntity();
        // Only the time step is set to zero: look-at goals, placement, bounds and attachments are
        // still brought up to date. Dead characters and entities without a navigation component
        // keep the real step.
        if (!IsDead() && !m_Wrapper.IsActorPlaying(eEMotionType_Primary1) &&
            !m_Wrapper.IsActorPlaying(eEMotionType_Overlay1) && !m_Wrapper.IsActorPlaying(eEMotionType_Overlay2) &&
            pEntity && pEntity->GetPropertySet(eEPropertySetType_Navigation))
            a_fTimeDelta = 0.0f;
        m_Wrapper.RunStopPrevention(a_fTimeDelta);
        UpdateLookAtControllers();
        m_Wrapper.UpdateRepositioning(m_bEnableRepositioning);
        // Comes after the repositioning, so that the instance takes the entity's matrix as that
        // step left it.
        UpdatePosition();
    }
    // Called for an unseen actor too; the flag tells the wrapper which case it is.
    m_Wrapper.UpdateTransformations(a_fTimeDelta, bVisible);
    if (bVisible)
    {
        m_Wrapper.UpdateBoundary(-1, eEBoundsType_Nodes);
        if (eCGeometryEntity * pEntity = GetGeometryEntity())
            pEntity->UpdateBoundary();
        // After the transformations, so that attachments are processed with this frame's node
        // matrices.
        UpdateAttachments();
    }
}

// --- motions -------------------------------------------------------------------------------

void eCAnimation_PS::SetMotion(eEMotionType a_enuType, eCMotionResource2 * a_pMotion)
{
    // Without an instance the motion is not stored at all, so a caller has to set it again once
    // the resources are there.
    if (!IsMotionType(a_enuType) || !m_Wrapper.GetInstance())
        return;
    // The wrapper stops by slot, so the old motion is ended, with no fade, while the slot still
    // holds it. The new one is only stored; PlayMotion starts it.
    if (m_aMotions[a_enuType].IsValid())
        m_Wrapper.StopMotion(a_enuType, 0.0f, TSFalse);
    m_aMotions[a_enuType].SetMotion(a_pMotion);
}

TSBool eCAnimation_PS::HasMotion(eEMotionType a_enuType) const
{
    return IsMotionType(a_enuType) && m_aMotions[a_enuType].IsValid();
}

eCMotionResource2 * eCAnimation_PS::GetMotion(eEMotionType a_enuType)
{
    return IsMotionType(a_enuType) ? m_aMotions[a_enuType].GetMotion() : nullptr;
}

// Plays what SetMotion put into the slot. Dead actors, empty slots and actors without an instance
// are passed over silently.
void eCAnimation_PS::PlayMotion(eEMotionType a_enuType, eSMotionPlayBackDesc * a_pDesc, TSBool a_bHold)
{
    if (IsDead() || !HasMotion(a_enuType) || !m_Wrapper.GetInstance())
        return;
    eCMotionResource2 * pMotion = m_aMotions[a_enuType].GetMotion();
    // The motion's data is requested in direct mode before the wrapper receives it; prefetching,
    // by contrast, asks for resources lazily.
    pMotion->RequestData(eEResourceLoadMode_Direct);
    m_Wrapper.PlayMotion(a_enuType, pMotion, a_pDesc, a_bHold);
}

// The slot keeps its motion, so PlayMotion can start it again without another SetMotion.
void eCAnimation_PS::StopMotion(eEMotionType a_enuType, TSF32 a_fFadeTime)
{
    if (m_Wrapper.GetInstance() && HasMotion(a_enuType))
        m_Wrapper.StopMotion(a_enuType, a_fFadeTime, TSFalse);
}

void eCAnimation_PS::StopAtLoopEnd(eEMotionType a_enuType)
{
    if (HasMotion(a_enuType))
        m_Wrapper.StopAtLoopEnd(a_enuType);
}

void eCAnimation_PS::SetMotionOwner(eEMotionType a_enuType, eEMotionOwner a_enuOwner)
{
    if (IsMotionType(a_enuType))
        m_aMotions[a_enuType].SetMotionOwner(a_enuOwner);
}

// An invalid type answers with the engine, the same owner that a reset slot has.
eEMotionOwner eCAnimation_PS::GetMotionOwner(eEMotionType a_enuType) const
{
    return IsMotionType(a_enuType) ? m_aMotions[a_enuType].GetMotionOwner() : eEMotionOwner_Engine;
}

// Without an instance the owners are reset but the stored motions stay in their slots; with one,
// the slots are emptied as well, and PlayMotion does nothing until SetMotion fills them again.
void eCAnimation_PS::StopAllMotions()
{
    TSBool const bActor = m_Wrapper.GetInstance() != nullptr;
    for (TSI32 i = 0; i < eEMotionType_Count; ++i)
    {
        eEMotionType const enuType = static_cast<eEMotionType>(i);
        m_Wrapper.StopMotion(enuType, 0.0f, TSTrue);
        m_Wrapper.SetTargetWeight(enuType, 0.0f, 0.0f);
        m_aMotions[i].SetMotionOwner(eEMotionOwner_Engine);
        if (!bActor)
            continue;
        // Has to be asked before the slot is emptied below, because IsValid tells whether there is
        // a stored motion to stop.
        if (m_aMotions[i].IsValid())
            m_Wrapper.StopMotion(enuType, 0.0f, TSFalse);
        m_aMotions[i].SetMotion(static_cast<eCMotionResource2 *>(nullptr));
    }
}

// Returns a reference, so the zero vector for switched-off repositioning is a static.
bCVector const & eCAnimation_PS::GetRepositioningVector() const
{
    static bCVector const s_vecZero(0.0f, 0.0f, 0.0f);
    return m_bEnableRepositioning ? m_Wrapper.GetRepositioningVector() : s_vecZero;
}

// --- bones ---------------------------------------------------------------------------------

TSBool eCAnimation_PS::GetBoneMatrix(TSI32 a_iNode, bCMatrix & a_matOut) const
{
    // On failure a_matOut is left as it was, so callers have to look at the result before using
    // the matrix.
    AnimKit::ActorInstance const * pInstance = m_Wrapper.GetInstance();
    if (!pInstance || a_iNode < 0 || static_cast<TSU32>(a_iNode) >= pInstance->GetNumNodes())
        return TSFalse;
    a_matOut                          = PSToMatrix(pInstance->GetWorldMatrices()[a_iNode]);
    eCGeometryEntity const * pEntity  = GetGeometryEntity();
    bCMatrix const           matActor = PSToMatrix(pInstance->GetGlobalMatrix());
    // The inverse takes the node into the actor's own space and the entity's matrix takes it out
    // again at the new place. With plain shifts along x: actor at 10, node at 12, entity now at 15
    // gives 12 - 10 + 15 = 17.
    if (pEntity && !(pEntity->GetWorldMatrix() == matActor))
    {
        // The entity moved since the kit's last update: carry the node along.
        a_matOut = pEntity->GetWorldMatrix() * matActor.GetInverted() * a_matOut;
    }
    return TSTrue;
}

TSBool eCAnimation_PS::GetBoneMatrix(bCString const & a_strName, bCMatrix & a_matOut) const
{
    AnimKit::ActorInstance const * pInstance = m_Wrapper.GetInstance();
    if (!pInstance)
        return TSFalse;
    // An unknown name gives a negative index, which ends the call with false before the index form
    // is tried.
    std::int32_t const iNode = pInstance->GetActor()->FindNodeIndex(a_strName.GetText());
    return iNode >= 0 && GetBoneMatrix(static_cast<TSI32>(iNode), a_matOut);
}

// Needs no correction for a moved entity, unlike GetBoneMatrix, because the matrix returned is the
// node's local one.
TSBool eCAnimation_PS::GetLocalBoneMatrix(TSI32 a_iNode, bCMatrix & a_matOut) const
{
    AnimKit::ActorInstance const * pInstance = m_Wrapper.GetInstance();
    if (!pInstance || a_iNode < 0 || static_cast<TSU32>(a_iNode) >= pInstance->GetNumNodes())
        return TSFalse;
    a_matOut = PSToMatrix(pInstance->GetLocalMatrices()[a_iNode]);
    return TSTrue;
}

TSBool eCAnimation_PS::GetLocalBoneMatrix(bCString const & a_strName, bCMatrix & a_matOut) const
{
    AnimKit::ActorInstance const * pInstance = m_Wrapper.GetInstance();
    if (!pInstance)
        return TSFalse;
    std::int32_t const iNode = pInstance->GetActor()->FindNodeIndex(a_strName.GetText());
    return iNode >= 0 && GetLocalBoneMatrix(static_cast<TSI32>(iNode), a_matOut);
}

// The actor's own mesh is asked first and the body parts only fill what is left. If 10 points are
// wanted and the mesh gives 6, the first part writes from the seventh place on and may give 4. The
// result is the number of points written, which can be less than asked for.
TSI32 eCAnimation_PS::GetRandomPointsOnMesh(bCVector * a_pPoints, TSI32 a_iMaxCount, bCVector * a_pDirection,
                                            TSF32 a_fTolerance)
{
    TSI32 iFound = m_Wrapper.GetRandomPointsOnMesh(a_pPoints, a_iMaxCount, a_pDirection, a_fTolerance);
    for (TSI32 i = 0; i < m_arrBodyParts.GetCount() && iFound < a_iMaxCount; ++i)
    {
        TSI32 const iMore = m_arrBodyParts[i]->GetActorWrapper().GetRandomPointsOnMesh(
            a_pPoints + iFound, a_iMaxCount - iFound, a_pDirection, a_fTolerance);
        // A part that answers zero or less must not move the write position back.
        if (iMore > 0)
            iFound += iMore;
    }
    return iFound;
}

// --- space ---------------------------------------------------------------------------------

void eCAnimation_PS::GetBoundary(bCBox & a_Box, TSBool a_bRefresh)
{
    if (a_bRefresh)
        OnUpdateInternals();
    // Without a box from the wrapper, the one last taken from the actor resource stands in. It is
    // an empty box at the origin until a resource has been seen.
    if (!m_Wrapper.GetBoundary(a_Box))
    {
        a_Box = m_CachedBoundary;
        return;
    }
    if (GetRagDollEnabled() || HasStaticPose())
    {
        // A lying or tumbling body reaches out of its animated box.
        bCVector const vecGrow = (a_Box.GetMax() - a_Box.GetMin()) * 0.1f;
        // A tenth of the size is added on each side: an extent from 0 to 200 becomes -20 to 220.
        // The resource's box and the parts are left out in this case.
        a_Box                  = bCBox(a_Box.GetMin() - vecGrow, a_Box.GetMax() + vecGrow);
        return;
    }
    // Joining the resource's box keeps an animated pose from shrinking the result below it; the
    // body parts then extend the same box.
    a_Box |= m_CachedBoundary;
    for (TSI32 i = 0; i < m_arrBodyParts.GetCount(); ++i)
        m_arrBodyParts[i]->GetBoundary(a_Box);
}

// Tests the actor's own mesh first and the body parts only if that was missed. The wrapper's test
// is not const, hence the cast in this const method.
TSBool eCAnimation_PS::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                                     eCCollisionDesc ** a_ppCollision) const
{
    auto & Wrapper = const_cast<eCWrapper_emfx3ActorInstance &>(m_Wrapper);
    TSBool bHit    = Wrapper.IntersectsRay(a_Desc, a_ppCollision);
    for (TSI32 i = 0; !bHit && i < m_arrBodyParts.GetCount(); ++i)
        if (m_arrBodyParts[i]->GetActorWrapper().IntersectsRay(a_Desc, a_ppCollision))
        {
            // Setting this ends the outer loop, so the remaining parts have to be tested right
            // here. With three parts and a hit on the second, the third is still tested unless the
            // mode is 1.
            bHit = TSTrue;
            // Only the first-hit mode ends the search at the first part hit.
            for (TSI32 j = i + 1; a_Desc.m_HitMode != 1 && j < m_arrBodyParts.GetCount(); ++j)
                m_arrBodyParts[j]->GetActorWrapper().IntersectsRay(a_Desc, a_ppCollision);
        }
    if (!bHit)
        return TSFalse;
    // The cast relies on the collision object being an eCAnimationCollisionDesc.
    if (a_ppCollision && *a_ppCollision)
        static_cast<eCAnimationCollisionDesc *>(*a_ppCollision)->SetLocalToWorldMatrix(a_Matrix);
    return TSTrue;
}

// Finds the resource by name and not through the instance, so the box can be renewed for an actor
// that was not requested. If none is found, the old box stays.
void eCAnimation_PS::OnUpdateInternals()
{
    eCEntityPropertySet::OnUpdateInternals();
    if (eCMotionActorResource2 * pResource = eCResource2::GetMotionActor(m_Wrapper.GetActorName()))
        m_CachedBoundary = pResource->GetBoundary();
}

void eCAnimation_PS::OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old)
{
    eCEntityPropertySet::OnUpdatedWorldMatrix(a_New, a_Old);
    // Moves made while entities are being placed do not count as changes. A hook that is not set
    // is taken to mean that no placing is under way.
    eSPhysicsHooks const & Hooks = eSPhysicsHooks::Get();
    if (!(Hooks.m_pfnIsPlacingEntities && Hooks.m_pfnIsPlacingEntities()))
        m_u8State |= ms_u8WorldChanged;
}

void eCAnimation_PS::OnPrefetch(bCVector const & a_Position)
{
    eCEntityPropertySet::OnPrefetch(a_Position);
    // The material switch goes along as the user value. An empty actor name is passed over, but
    // the body parts below are still prefetched.
    if (!m_Wrapper.GetActorName().IsEmpty())
        eCResource2::PrefetchResource(m_Wrapper.GetActorName(), m_iMaterialSwitch, eEResourceLoadMode_Lazy, nullptr);
    for (TSI32 i = m_arrBodyParts.GetCount() - 1; i >= 0; --i)
        m_arrBodyParts[i]->OnPrefetch(a_Position);
}

// --- debug drawing ------------------------------------------------------------------------------

void eCAnimation_PS::OnRenderDebug()
{
    eCEntityPropertySet::OnRenderDebug();
    if (ms_bRenderDebug)
        DrawSkeleton();
    if (ms_bRenderDebugCM)
        DrawCollisionMesh();
}

// Draws an arrow for each axis. The points are in world space already, so the sink's matrix is set
// to identity first.
void eCAnimation_PS::DrawNodeAxesDebug(bCMatrix const & a_matNode, TSF32 a_fLength)
{
    eIDebugDrawSink * pSink = g_GetDebugDrawSink();
    if (!pSink)
        return;
    bCMatrix matIdentity;
    matIdentity.SetIdentity();
    pSink->SetWorldMatrix(matIdentity);
    bCVector const & vecOrigin = a_matNode.GetTranslation();
    // The axes are brought to about unit length, so a scaled node still gets arrows of a_fLength.
    bCVector const   vecX      = bCVector(a_matNode.GetXAxis()).NormalizeApprox();
    bCVector const   vecY      = bCVector(a_matNode.GetYAxis()).NormalizeApprox();
    bCVector const   vecZ      = bCVector(a_matNode.GetZAxis()).NormalizeApprox();
    struct SAxis
    {
        bCVector m_vecAxis, m_vecFirst, m_vecSecond;
        TSU32    m_u32Colour;
    } const aAxes[] = {
        {vecY, vecX, vecZ, 0xFF00FF00u}, {vecZ, vecX, vecY, 0xFF0000FFu}, {vecX, vecZ, vecY, 0xFFFF0000u}};
    // With a length of 10 the head lines start at the tip and end 2.5 to the side and 2.5 back.
    // That gives 10 points an axis, or 5 lines: the shaft and four head lines.
    TSF32 const fHead = a_fLength / 4.0f;
    for (SAxis const & Axis : aAxes)
    {
        bCVector const       vecTip = vecOrigin + Axis.m_vecAxis * a_fLength;
        bTValArray<bCVector> arrPoints;
        arrPoints.Add(vecOrigin);
        arrPoints.Add(vecTip);
        for (bCVector const * pSide : {&Axis.m_vecFirst, &Axis.m_vecSecond})
            for (TSF32 fSign : {1.0f, -1.0f})
            {
                arrPoints.Add(vecTip);
                arrPoints.Add(vecTip + *pSide * (fSign * fHead) - Axis.m_vecAxis * fHead);
            }
        pSink->DrawLineList(arrPoints, Axis.m_u32Colour, TSFalse, TSFalse);
    }
}

void eCAnimation_PS::DrawSkeleton()
{
    AnimKit::ActorInstance const * pInstance = m_Wrapper.GetInstance();
    eIDebugDrawSink *              pSink     = g_GetDebugDrawSink();
    if (!pInstance || !pSink)
        return;
    // Matches the words anywhere in the name, upper and lower case being distinct.
    auto const IsDrawn = [](char const * a_pcName)
    { return std::strstr(a_pcName, "Bone") != nullptr || std::strstr(a_pcName, "Slot") != nullptr; };
    AnimKit::Actor const & Actor    = *pInstance->GetActor();
    bCMatrix const *       pWorld   = m_Wrapper.GetWorldMatrices();
    // One bit stands for a level: level 2 gives 1 << 2 = 4. The mask with 7 keeps the shift inside
    // the eight bits.
    std::uint8_t const     u8LodBit = static_cast<std::uint8_t>(1u << (pInstance->GetLod() & 7u));
    bTValArray<bCVector>   arrActive;
    bTValArray<bCVector>   arrOther;
    for (TSU32 n = 0; n < pInstance->GetNumNodes(); ++n)
    {
        AnimKit::Node const & Node    = Actor.GetNode(n);
        std::int32_t const    iParent = Node.GetParentIndex();
        if (iParent >= 0 && IsDrawn(Node.GetName()) && IsDrawn(Actor.GetNode(static_cast<TSU32>(iParent)).GetName()))
        {
            // The child node's mask alone decides the list, so a line to a parent left out at this
            // level is still drawn as active.
            bTValArray<bCVector> & arrList = (Node.m_u8LodMask & u8LodBit) ? arrActive : arrOther;
            arrList.Add(pWorld[iParent].GetTranslation());
            arrList.Add(pWorld[n].GetTranslation());
        }
        // Stands outside the parent test, so a slot gets its axes even when no line leads to it.
        if (std::strstr(Node.GetName(), "Slot_"))
            DrawNodeAxesDebug(pWorld[n], 10.0f);
    }
    bCMatrix matIdentity;
    matIdentity.SetIdentity();
    pSink->SetWorldMatrix(matIdentity);
    // The list is read as pairs of points, so fewer than two make no line.
    if (arrActive.GetCount() > 1)
        pSink->DrawLineList(arrActive, 0xFFFFFFFFu, TSFalse, TSFalse);
    if (arrOther.GetCount() > 1)
        pSink->DrawLineList(arrOther, 0xFFFF00FFu, TSFalse, TSFalse);
}

void eCAnimation_PS::DrawCollisionMesh()
{
    AnimKit::ActorInstance * pInstance = m_Wrapper.GetInstance();
    eIDebugDrawSink *        pSink     = g_GetDebugDrawSink();
    if (!pInstance || !pSink)
        return;
    // Run with no time step so that the collision positions read below belong to the current pose.
    pInstance->UpdateMeshDeformers(0.0f);
    TSU32 const u32Lod = pInstance->GetLod();
    if (u32Lod >= pInstance->GetActor()->GetNumLods())
        return;
    // The kit's collision positions are in world space already (the entity's placement included).
    AnimKit::Array<AnimKit::Vec3> const & arrPositions = pInstance->GetCollisionPositions(u32Lod);
    AnimKit::Array<std::uint32_t> const & arrIndices   = pInstance->GetActor()->GetLod(u32Lod).m_Collision.m_arrIndices;
    bTValArray<bCVector>                  arrLines;
    auto const                            At = [&](std::uint32_t a_u32Index)
    {
        AnimKit::Vec3 const & Point = arrPositions[a_u32Index];
        return bCVector(Point.x, Point.y, Point.z);
    };
    // Three indices make a triangle, and an incomplete one at the end is left out: with 7 indices
    // the loop runs for t = 0 and 3 only.
    for (std::size_t t = 0; t + 2 < arrIndices.size(); t += 3)
    {
        std::uint32_t const a = arrIndices[t], b = arrIndices[t + 1], c = arrIndices[t + 2];
        // The lookup itself checks nothing, so a triangle naming a position beyond the array is
        // skipped here before any of its edges is added.
        if (a >= arrPositions.size() || b >= arrPositions.size() || c >= arrPositions.size())
            continue;
        // An edge shared by two triangles is added twice; for a line drawing that makes no
        // difference.
        for (auto const & Edge : {std::pair{a, b}, std::pair{a, c}, std::pair{b, c}})
        {
            arrLines.Add(At(Edge.first));
            arrLines.Add(At(Edge.second));
        }
    }
    bCMatrix matIdentity;
    matIdentity.SetIdentity();
    pSink->SetWorldMatrix(matIdentity);
    if (!arrLines.IsEmpty())
        pSink->DrawLineList(arrLines, 0xFFFFFFFFu, TSFalse, TSFalse);
}

// The new context is handed to the caller. An entity that is no geometry entity has none, and the
// answer is null.
eCRenderContext * eCAnimation_PS::CreateRenderContext()
{
    eCEntity * pEntity = GetEntity();
    if (!pEntity || !pEntity->QueryGeometryEntity())
        return nullptr;
    auto * pContext = new eCRenderContextAnimation2;
    pContext->Create(pEntity->QueryGeometryEntity(), this);
    return pContext;
}

// Draws one primitive of the actor or of a body part. A part has its own wrapper and material
// switch but shares the entity's visual state and illumination.
void eCAnimation_PS::Render(TSU16 a_u16BodyPart, TSU16 a_u16Primitive, TSBool a_bZPass, TSF32 a_fOpacity)
{
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    eSEntityFlags const &          Flags    = pEntity->GetEntityFlags();
    // Three independent bits, so states can combine: a burned and highlighted entity gives 1 + 4 =
    // 5.
    TSU8 const                     u8Visual = static_cast<TSU8>((Flags.Has(eSEntityFlags::ms_u32Burned) ? 1 : 0) |
                                            (Flags.Has(eSEntityFlags::ms_u32Frozen) ? 2 : 0) |
                                            (Flags.Has(eSEntityFlags::ms_u32Highlighted) ? 4 : 0));
    eCWrapper_emfx3ActorInstance * pWrapper = &m_Wrapper;
    TSI32                          iSwitch  = m_iMaterialSwitch;
    // Number 0 is the actor itself and n is list index n - 1, so 3 means GetBodyPart(2).
    if (a_u16BodyPart != 0)
    {
        // The part may have gone between the request and the draw.
        eCBodyPart_PS * pPart = GetBodyPart(static_cast<TSI32>(a_u16BodyPart) - 1);
        if (!pPart)
            return;
        pWrapper = &pPart->GetActorWrapper();
        iSwitch  = pPart->GetMaterialSwitch();
    }
    eCMotionActorResource2 *       pResource = pWrapper->GetResourceActor();
    eCAnimation_HardRenderActor2 * pHook     = pResource ? pResource->GetAnimationRenderHook() : nullptr;
    eCAnimation2Admin *            pAdmin    = eCAnimation2Admin::GetInstance();
    // The frame counter is handed to the wrapper along with the request for this frame's matrices;
    // if the wrapper answers false, nothing is drawn. Without the admin, 0 is passed.
    if (!pHook || !pWrapper->UpdateRenderMatrices(pAdmin ? pAdmin->GetFrameSync() : 0))
        return;
    pHook->Render(*pWrapper, a_u16Primitive, pEntity->GetFrustumElementItem().GetIlluminationPS(), iSwitch, u8Visual,
                  a_bZPass != 0, a_fOpacity);
}

TSBool eCAnimation_PS::IsEntityListener() const
{
    return TSTrue;
}

TSBool eCAnimation_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    // Only the removal of this very set matters, not that of another set on the entity. The parts
    // are then detached so that none keeps pointing to it.
    if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetRemoved &&
        a_Event.GetParameter<eCEntityPropertySet const>() == this)
        while (!m_arrBodyParts.IsEmpty())
            RemoveBodyPart(m_arrBodyParts[m_arrBodyParts.GetCount() - 1]);
    return TSTrue;
}

// --- look-at ----------------------------------------------------------------------------------

TSBool eCAnimation_PS::AddLookAtController(bCString const & a_strNode, bCVector const & a_vecMinAngles,
                                           bCVector const & a_vecMaxAngles, TSF32 a_fSpeed)
{
    // The node is looked up in the actor's own skeleton; a missing instance gives -1 as an unknown
    // name does, and both end with false.
    AnimKit::ActorInstance * pInstance = m_Wrapper.GetInstance();
    std::int32_t const       iNode     = pInstance ? pInstance->GetActor()->FindNodeIndex(a_strNode.GetText()) : -1;
    if (iNode < 0)
        return TSFalse;
    // Made with the kit's allocator, so it has to go back through AnimKit::Delete, as
    // RemoveLookAtControllers does.
    auto * pController =
        AnimKit::New<eCLookAtController>(AnimKit::MemoryCategory_Default, pInstance, static_cast<std::uint32_t>(iNode));
    pController->SetInterpolationSpeed(a_fSpeed);
    // The head's forward axis sits a little off the node's own.
    pController->SetPostRotation(AnimKit::FromAxisAngle(AnimKit::Vec3(0.0f, 1.0f, 0.0f), -0.25f));
    pController->SetEulerLimits(AnimKit::Vec3(a_vecMinAngles.GetX(), a_vecMinAngles.GetY(), a_vecMinAngles.GetZ()),
                                AnimKit::Vec3(a_vecMaxAngles.GetX(), a_vecMaxAngles.GetY(), a_vecMaxAngles.GetZ()));
    pController->SetLimitType(AnimKit::LookAtController::LimitType_Euler);
    // From here on both the instance and m_arrLookAt hold the pointer, and the two have to be
    // cleared together.
    pInstance->AddController(pController);
    m_arrLookAt.Add(pController);
    return TSTrue;
}

eCLookAtController * eCAnimation_PS::GetLookAtController(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_arrLookAt.GetCount() ? m_arrLookAt[a_iIndex] : nullptr;
}

void eCAnimation_PS::SetLookAtTarget(eCEntity * a_pTarget, bCString const & a_strBone)
{
    AnimKit::ActorInstance * pInstance = m_Wrapper.GetInstance();
    if (!pInstance)
        return;
    // The name only gives an index: the node of that index in the target's skeleton is looked at.
    std::int32_t const iNode = pInstance->GetActor()->FindNodeIndex(a_strBone.GetText());
    // Repeating a call with the same target and bone must not restart the activation. An unknown
    // bone name with an unchanged target also returns here and keeps the node chosen before.
    if (a_pTarget == m_LookAtTarget.GetEntity() && (iNode < 0 || iNode == m_iLookAtTargetNode))
        return;
    m_LookAtTarget.SetEntity(a_pTarget);
    m_iLookAtTargetNode = static_cast<TSI32>(iNode);
    // The controllers are only deactivated and stay in the list, so the next target can use them
    // again.
    if (!a_pTarget)
    {
        for (TSI32 i = 0; i < m_arrLookAt.GetCount(); ++i)
            if (m_arrLookAt[i]->IsEngineActive())
                m_arrLookAt[i]->Deactivate(0.3f);
        return;
    }
    eCMotionActorResource2 * pResource = m_Wrapper.GetResourceActor();
    // The controllers are built from the resource's constraints when the first target arrives. A
    // constraint whose node is not in the skeleton adds none.
    if (m_arrLookAt.IsEmpty() && pResource)
    {
        bTObjArray<eSLookAtConstraintData> const & arrConstraints = pResource->GetLookAtConstraints();
        for (TSI32 i = 0; i < arrConstraints.GetCount(); ++i)
            AddLookAtController(arrConstraints[i].m_strNodeName, arrConstraints[i].m_vecMinAngles,
                                arrConstraints[i].m_vecMaxAngles, arrConstraints[i].m_fSpeed);
    }
    for (TSI32 i = 0; i < m_arrLookAt.GetCount(); ++i)
    {
        eCLookAtController * pController = m_arrLookAt[i];
        // Starts the controller from where the node points now; without it the activation below
        // would begin from an older rotation.
        pController->SetCurrentRotation(AnimKit::QuatFromMatrix(pInstance->GetWorldMatrices()[pController->GetNode()]));
        pController->Activate(0.3f);
    }
}

// Gives the controllers their goal for this frame. When the target offers no usable position, the
// method returns early and the last goal stays in force.
void eCAnimation_PS::UpdateLookAtControllers()
{
    if (m_arrLookAt.IsEmpty())
        return;
    eCEntity * pTarget = m_LookAtTarget.GetEntity();
    if (!pTarget)
        return;
    bCVector vecGoal;
    // No bone was found, so the centre of the target's bounding sphere is used, which only a
    // geometry entity has.
    if (m_iLookAtTargetNode < 0)
    {
        if (!pTarget->IsKindOf(&eCGeometryEntity::GetThisType()))
            return;
        vecGoal = static_cast<eCGeometryEntity *>(pTarget)->GetWorldNodeSphere().GetPosition();
    }
    else
    {
        eCEntityPropertySet *          pSet   = pTarget->GetPropertySet(eEPropertySetType_Animation);
        AnimKit::ActorInstance const * pOther = nullptr;
        if (pSet && pSet->IsKindOf(&eCAnimation_PS::GetThisType()))
            pOther = static_cast<eCAnimation_PS *>(pSet)->GetActorWrapper().GetInstance();
        // A target without a skeleton of that size keeps the last goal.
        if (!pOther || static_cast<TSU32>(m_iLookAtTargetNode) >= pOther->GetNumNodes())
            return;
        AnimKit::Vec3 const Point = AnimKit::Translation(pOther->GetWorldMatrices()[m_iLookAtTargetNode]);
        vecGoal                   = bCVector(Point.x, Point.y, Point.z);
    }
    for (TSI32 i = 0; i < m_arrLookAt.GetCount(); ++i)
        m_arrLookAt[i]->SetGoal(AnimKit::Vec3(vecGoal.GetX(), vecGoal.GetY(), vecGoal.GetZ()));
}

// A controller is deleted only when the instance confirms that it had it and let it go; otherwise
// just the pointer is dropped. Callers therefore run this while the wrapper still has the
// instance.
void eCAnimation_PS::RemoveLookAtControllers()
{
    AnimKit::ActorInstance * pInstance = m_Wrapper.GetInstance();
    for (TSI32 i = 0; i < m_arrLookAt.GetCount(); ++i)
        if (pInstance && pInstance->RemoveController(m_arrLookAt[i]))
            AnimKit::Delete(m_arrLookAt[i]);
    m_arrLookAt.RemoveAll();
}

// --- body parts and attachments --------------------------------------------------------------

TSBool eCAnimation_PS::AddBodyPart(eCBodyPart_PS * a_pPart)
{
    // Null or a part already in the list also answers true, and Attach is not called a second
    // time.
    if (!a_pPart || m_arrBodyParts.Find(a_pPart) >= 0)
        return TSTrue;
    // The part is in the list before Attach runs, and RemoveBodyPart takes it out before Detach,
    // so code called from either finds the list in its new state.
    m_arrBodyParts.Add(a_pPart);
    a_pPart->Attach(this);
    return TSTrue;
}

// False means that the part was not in the list; Detach is then not called.
TSBool eCAnimation_PS::RemoveBodyPart(eCBodyPart_PS * a_pPart)
{
    for (TSI32 i = m_arrBodyParts.GetCount() - 1; i >= 0; --i)
        if (m_arrBodyParts[i] == a_pPart)
        {
            m_arrBodyParts.RemoveAt(i);
            a_pPart->Detach();
            return TSTrue;
        }
    return TSFalse;
}

// An index outside the list gives null, which Render relies on when a part has gone.
eCBodyPart_PS * eCAnimation_PS::GetBodyPart(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_arrBodyParts.GetCount() ? m_arrBodyParts[a_iIndex] : nullptr;
}

eCWrapper_emfx3ActorInstance * eCAnimation_PS::GetBodyPartActorWrapper(TSI32 a_iIndex) const
{
    eCBodyPart_PS * pPart = GetBodyPart(a_iIndex);
    return pPart ? &pPart->GetActorWrapper() : nullptr;
}

TSBool eCAnimation_PS::AddAttachmentOf(eCEntity * a_pEntity, bCString const & a_strBone, bCMatrix const * a_pOffset,
                                       TSU32 a_u32LifeTime, TSBool a_bOwned,
                                       eCActorAttachment::eFUpdateCallback a_pfnCallback)
{
    // Keeps one attachment for an entity: attaching it again, even to another bone, replaces the
    // earlier one.
    RemoveAttachment(a_pEntity);
    // The reference points into the array and is good only until the array changes, so it is not
    // kept beyond this method.
    eCActorAttachment & Attachment = m_arrAttachments.AddNew();
    Attachment.Create(this,
                      a_pEntity && a_pEntity->IsKindOf(&eCGeometryEntity::GetThisType())
                          ? static_cast<eCGeometryEntity *>(a_pEntity)
                          : nullptr,
                      a_strBone, a_pOffset, a_u32LifeTime, a_bOwned);
    if (a_pfnCallback)
        Attachment.SetUpdateCallback(a_pfnCallback);
    return TSTrue;
}

// Turns a node index into the bone name that attachments are created with. The name comes from the
// resource, so the answer is false before the actor was requested or when the index lies beyond
// the skeleton.
TSBool eCAnimation_PS::BoneNameOf(TSU32 a_u32Node, bCString & a_strName) const
{
    eCMotionActorResource2 const * pResource = m_Wrapper.GetResourceActor();
    AnimKit::Actor const *         pActor    = pResource ? pResource->GetActor() : nullptr;
    if (!pActor || a_u32Node >= pActor->GetNumNodes())
        return TSFalse;
    a_strName = bCString(pActor->GetNode(a_u32Node).GetName());
    return TSTrue;
}

TSBool eCAnimation_PS::AddAttachment(eCEntity * a_pEntity, bCString const & a_strBone, bCMatrix const * a_pOffset,
                                     TSU32 a_u32LifeTime, TSBool a_bOwned)
{
    return AddAttachmentOf(a_pEntity, a_strBone, a_pOffset, a_u32LifeTime, a_bOwned, nullptr);
}

// The callback forms attach without an offset, with a life time of 0 and without ownership.
TSBool eCAnimation_PS::AddAttachment(eCEntity * a_pEntity, bCString const & a_strBone,
                                     eCActorAttachment::eFUpdateCallback a_pfnCallback)
{
    return AddAttachmentOf(a_pEntity, a_strBone, nullptr, 0, TSFalse, a_pfnCallback);
}

TSBool eCAnimation_PS::AddAttachment(eCEntity * a_pEntity, TSU32 a_u32Node, bCMatrix const * a_pOffset,
                                     TSU32 a_u32LifeTime, TSBool a_bOwned)
{
    bCString strBone;
    // An unknown node ends here, before an earlier attachment of the entity could be removed.
    return BoneNameOf(a_u32Node, strBone) &&
           AddAttachmentOf(a_pEntity, strBone, a_pOffset, a_u32LifeTime, a_bOwned, nullptr);
}

TSBool eCAnimation_PS::AddAttachment(eCEntity * a_pEntity, TSU32 a_u32Node,
                                     eCActorAttachment::eFUpdateCallback a_pfnCallback)
{
    bCString strBone;
    return BoneNameOf(a_u32Node, strBone) && AddAttachmentOf(a_pEntity, strBone, nullptr, 0, TSFalse, a_pfnCallback);
}

// Stops at the first match, which is enough because AddAttachmentOf keeps one attachment for an
// entity.
TSBool eCAnimation_PS::RemoveAttachment(eCEntity * a_pEntity)
{
    for (TSI32 i = 0; i < m_arrAttachments.GetCount(); ++i)
        if (m_arrAttachments[i].GetEntity().GetEntity() == a_pEntity)
        {
            m_arrAttachments[i].Destroy();
            m_arrAttachments.RemoveAt(i);
            return TSTrue;
        }
    return TSFalse;
}

eCActorAttachment const * eCAnimation_PS::GetAttachment(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_arrAttachments.GetCount() ? &m_arrAttachments[a_iIndex] : nullptr;
}

void eCAnimation_PS::UpdateAttachments()
{
    TSU32 const u32GameTime = eCTimer::GetInstance().GetGameTime();
    // Runs from the end, so removing an entry does not move one that is still to be visited. The
    // time is read once, so all entries are processed with the same value.
    for (TSI32 i = m_arrAttachments.GetCount() - 1; i >= 0; --i)
    {
        // Processing an entry can shorten the list: if it falls from 5 entries to 2 while the last
        // is handled, the indices 3 and 2 are passed over and the loop goes on at 1.
        if (i >= m_arrAttachments.GetCount())
            continue;
        m_arrAttachments[i].Process(u32GameTime);
        if (!m_arrAttachments[i].IsEntityValid())
        {
            m_arrAttachments[i].Destroy();
            m_arrAttachments.RemoveAt(i);
        }
    }
}

// --- rag-doll and pose -----------------------------------------------------------------------

void eCAnimation_PS::SetRagDollEnabled(TSBool a_bEnable, TSBool, bCVector * a_pInitialVelocity)
{
    eCEntity const * pEntity = GetEntity();
    // Nothing happens outside the processing range or when the wanted state is already there. The
    // unnamed second argument has no effect.
    if (!pEntity || !pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32InProcessingRange) ||
        a_bEnable == GetRagDollEnabled())
        return;
    if (!a_bEnable)
    {
        if (m_pRagDoll)
        {
            m_pRagDoll->Deactivate(0.3f);
            StopRagDoll();
        }
        // The dead bit stays set: ending the rag-doll does not revive the character, Reactivate
        // does.
        m_u8State &= ~ms_u8RagDollActive;
        return;
    }
    // Set before the rag-doll data is looked at, so the character is dead even when no rag-doll
    // can be made.
    m_u8State |= ms_u8Dead;
    // The resource exists only once the actor was requested; before that, as
    // without a collection or bodies, the body dies where it stands.
    AnimKit::ActorInstance *    pInstance   = m_Wrapper.GetInstance();
    eCMotionActorResource2 *    pResource   = m_Wrapper.GetResourceActor();
    NXU::NxuPhysicsCollection * pCollection = pResource ? pResource->GetPhysicsCollection() : nullptr;
    TSU32 const                 u32Bodies   = pResource ? pResource->GetNumOfRagDollActors() : 0;
    // Also keeps the division by the number of bodies below from meeting a zero.
    if (!pInstance || !pCollection || u32Bodies == 0)
    {
        PSDebugText("eCAnimation_PS::SetRagDollEnabled", PSEntityName(pEntity), "no rag-doll collection\n");
        StopAllMotions();
        return;
    }
    // The mass is shared out evenly: the default of 20 over 10 bodies gives 2 for each.
    m_pRagDoll = AnimKit::New<eCControllerPhysX>(AnimKit::MemoryCategory_Default, pInstance, a_pInitialVelocity,
                                                 m_fRagDollMass / static_cast<TSF32>(u32Bodies));
    pInstance->AddController(m_pRagDoll);
    m_pRagDoll->Init(pCollection, 0.0f);
    m_u8State |= ms_u8RagDollActive;
    // The motions are stopped and their slots emptied, so that none plays on against the physics.
    StopAllMotions();
}

TSBool eCAnimation_PS::AddForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPosition)
{
    return m_pRagDoll && m_pRagDoll->AddForceAtPos(a_vecForce, a_vecPosition);
}

namespace
{
    // A collision-shape component's "DisableCollision" reaches the skeleton
    // of its entity's animation component through this.
    void EnableSkeletonCollisionOf(eCEntityPropertySet & a_Animation, TSBool a_bEnable)
    {
        if (a_Animation.IsKindOf(&eCAnimation_PS::GetThisType()))
            static_cast<eCAnimation_PS &>(a_Animation).EnableSkeletonCollision(a_bEnable);
    }
    // An entity pair of the physics scene reaches the skeleton through this.
    void EnableSkeletonCollisionWithOf(eCEntityPropertySet & a_Animation, eCGeometryEntity * a_pOther,
                                       TSBool a_bCollide)
    {
        if (a_Animation.IsKindOf(&eCAnimation_PS::GetThisType()))
            static_cast<eCAnimation_PS &>(a_Animation).EnableSkeletonCollisionWith(a_pOther, a_bCollide);
    }
    // The constructor of this object runs during static initialisation, so both hooks are in place
    // without an eCAnimation_PS having been made, unlike the two set in that class's constructor.
    struct SSkeletonCollisionRegistrar
    {
        SSkeletonCollisionRegistrar()
        {
            eCCollisionShape_PS::SetEnableSkeletonCollisionHook(&EnableSkeletonCollisionOf);
            eCPhysicsScene::SetSkeletonCollisionWithHook(&EnableSkeletonCollisionWithOf);
        }
    } const s_SkeletonCollisionRegistrar;
} // namespace

// Without a rag-doll the request is dropped and not remembered for one created later. The pairwise
// form below behaves the same way.
void eCAnimation_PS::EnableSkeletonCollision(TSBool a_bEnable)
{
    if (m_pRagDoll)
        m_pRagDoll->EnableSkeletonCollision(a_bEnable);
}

void eCAnimation_PS::EnableSkeletonCollisionWith(eCGeometryEntity * a_pOther, TSBool a_bEnable)
{
    if (m_pRagDoll)
        m_pRagDoll->EnableSkeletonCollisionWith(a_pOther, a_bEnable);
}

// Can be called repeatedly: the pointer is null after the first time. The controller leaves the
// instance before it is deleted, so the instance does not list a dead object. The dead bit is not
// touched.
void eCAnimation_PS::StopRagDoll()
{
    if (m_pRagDoll)
    {
        // The kit gives the controller back rather than deleting it.
        if (AnimKit::ActorInstance * pInstance = m_Wrapper.GetInstance())
            pInstance->RemoveController(m_pRagDoll);
        AnimKit::Delete(m_pRagDoll);
        m_pRagDoll = nullptr;
    }
    m_u8State &= ~ms_u8RagDollActive;
}

TSBool eCAnimation_PS::CheckRagdollDeathPose()
{
    if (!m_pRagDoll || !m_pRagDoll->IsAtRest())
        return TSFalse;
    // The pose is taken while the controller still exists. Once the rag-doll is gone, later calls
    // end at the first test, so the script below is not called again for the same fall.
    SaveStaticPose();
    SetRagDollEnabled(TSFalse, TSTrue, nullptr);
    // Resolved once and kept for the life of the program.
    static eCScriptProxyScript * const s_pAutoLoot = new eCScriptProxyScript(bCString("CheckAutoLootRagdoll"));
    if (s_pAutoLoot->IsScriptValid())
        s_pAutoLoot->CallScript(GetEntity(), nullptr, 0);
    return TSTrue;
}

// Undoes a death: ends the rag-doll, clears the dead, pending and frozen bits, drops the pose and
// puts the actor back into the update list. The fall emptied the motion slots, so SetMotion is
// needed before anything plays.
void eCAnimation_PS::Reactivate()
{
    SetRagDollEnabled(TSFalse, TSTrue, nullptr);
    m_u8State &= ~(ms_u8Dead | ms_u8RagDollPending);
    m_arrStaticPose.RemoveAll();
    m_u8State &= ~ms_u8Frozen;
    DisableProcessing(TSFalse);
}

// A saved pose or a pending rag-doll already decides how the body will lie, so no death motion is
// needed then.
TSBool eCAnimation_PS::NeedsDeathAnimation() const
{
    return !HasStaticPose() && !(m_u8State & ms_u8RagDollPending);
}

void eCAnimation_PS::SaveStaticPose()
{
    // Without an instance an earlier pose is kept and not overwritten.
    if (m_Wrapper.GetInstance())
        m_Wrapper.GetWorldMatrices(m_arrStaticPose);
}

// The result is not passed on: a pose that does not fit is dropped inside and leads to a rag-doll
// in a later Process call.
void eCAnimation_PS::RestoreStaticPose()
{
    if (m_Wrapper.GetInstance() && HasStaticPose())
        ApplyStaticPose();
}

void eCAnimation_PS::ClearStaticPose()
{
    // A dead body still needs its pose to come back lying as it was, so only a living one may drop
    // it.
    if (!IsDead())
        m_arrStaticPose.RemoveAll();
}

// --- save game -----------------------------------------------------------------------------

bEResult eCAnimation_PS::WriteSaveGame(bCOStream & a_Stream)
{
    // The value tells the reader what follows: 0 for no body state, 1 for a rag-doll to start
    // after loading, 2 for a pose. A pose already held comes first, even before a pending
    // rag-doll.
    TSU32 u32State = 0;
    if (HasStaticPose())
        u32State = 2;
    else if (m_u8State & ms_u8RagDollPending)
        u32State = 1;
    else if (m_pRagDoll)
    {
        // A body that has come to lie is stored with its pose; one still tumbling is stored as 1
        // and falls anew after loading.
        if (m_pRagDoll->IsDeathPose())
            SaveStaticPose();
        u32State = HasStaticPose() ? 2 : 1;
    }
    else
        u32State = IsDead() ? 1 : 0;
    a_Stream.Write(u32State);
    if (u32State == 2)
    {
        // Layout of the pose: one byte, the count, then 16 floats a matrix, so 60 nodes take 60 *
        // 64 = 3840 bytes of matrices. ReadSaveGame reads in exactly this order.
        a_Stream.Write(static_cast<TSU8>(1));
        a_Stream.Write(static_cast<TSU32>(m_arrStaticPose.GetCount()));
        for (TSI32 i = 0; i < m_arrStaticPose.GetCount(); ++i)
            for (TSI32 e = 0; e < 16; ++e)
                a_Stream.Write(m_arrStaticPose[i].GetElement(e));
    }
    // The casts make the stream write a bool, the type that ReadSaveGame reads back.
    a_Stream.Write(static_cast<bool>(IsDead()));
    a_Stream.Write(static_cast<bool>(IsFrozen()));
    return bEResult_Ok;
}

bEResult eCAnimation_PS::ReadSaveGame(bCIStream & a_Stream)
{
    TSU32 u32State = 0;
    a_Stream.Read(u32State);
    if (a_Stream.IsFailed())
        return bEResult_False;
    // Only the bit is set here. When the instance is made afterwards, RequestResources sees it and
    // sets the delay.
    if (u32State == 1)
        m_u8State |= ms_u8RagDollPending;
    else if (u32State == 2)
    {
        TSU8  u8Version = 0;
        TSU32 u32Count  = 0;
        a_Stream.Read(u8Version);
        a_Stream.Read(u32Count);
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        // Checked before memory is taken for the pose: a matrix is 16 floats of 4 bytes, so the
        // count times 64 has to fit into what is left. The product is formed in 64 bits, since a
        // count of 67108864 would wrap to 0 in 32. A negative remaining size skips this part of
        // the test.
        if (a_Stream.IsFailed() || u32Count > ms_u32MaxPoseMatrices ||
            (i64Left >= 0 && static_cast<TSI64>(u32Count) * 64 > i64Left))
        {
            a_Stream.SetFailed();
            return bEResult_False;
        }
        // Read into a local array first, so a stream that fails halfway leaves the pose held so
        // far unchanged.
        bTValArray<bCMatrix> arrPose;
        arrPose.SetCount(static_cast<TSI32>(u32Count));
        for (TSU32 i = 0; i < u32Count; ++i)
            for (TSI32 e = 0; e < 16; ++e)
            {
                TSF32 fValue = 0.0f;
                a_Stream.Read(fValue);
                arrPose[static_cast<TSI32>(i)].SetElement(e, fValue);
            }
        if (a_Stream.IsFailed())
            return bEResult_False;
        m_arrStaticPose = arrPose;
    }
    bool bDead = false;
    a_Stream.Read(bDead);
    SetBit(m_u8State, ms_u8Dead, bDead);
    // A dead body needs either a pose or a rag-doll to lie down. With neither, a rag-doll is made
    // pending so that it does not remain standing.
    if (IsDead() && !(m_u8State & ms_u8RagDollPending) && !HasStaticPose())
    {
        PSDebugText("eCAnimation_PS::ReadSaveGame", PSEntityName(GetEntity()), "INVALID RAGDOLL STATE ENCOUNTERED!");
        m_u8State |= ms_u8RagDollPending;
    }
    bool bFrozen = false;
    a_Stream.Read(bFrozen);
    SetBit(m_u8State, ms_u8Frozen, bFrozen);
    // Covers the two flags read last; state bits set before a failure are not taken back.
    return a_Stream.IsFailed() ? bEResult_False : bEResult_Ok;
}
