/*
 * Keeps the list of animations of one entity and places the entity each frame at a base matrix
 * combined with the motion of those animations. Entering the processing range registers a small
 * processor object whose callback leads to OnProcess; that advances the animations, gathers their
 * motion in one position and one rotation, and hands the result to PlaceEntity. Moves of the
 * entity that come from elsewhere arrive in OnUpdatedLocalMatrix and become the new base or, with
 * auto key framing on, a key of one animation. A lock flag set by PlaceEntity tells the two kinds
 * of move apart, and the playing count decides whether motion is applied and whether the default
 * animation starts.
 */
#include "engine/components/mover/ts_mover_ps.h"

#include <cinttypes>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/editor/ts_debugdraw.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/mover/ts_interpolator.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_runtimestate.h"

// One switch for all movers: while it is off, processors stay registered but their callbacks do
// nothing.
TSBool eCMover_PS::ms_bClassProcessing = TSTrue;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMover_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(eCMover_PS, m_strDefaultAnimation, "DefaultAnimation");
}

namespace
{
    // Written at the head of the stream; OnRead expects a base matrix only from versions above 1.
    constexpr TSU16 c_u16MoverVersion = 2;
    // The least bytes of one animation slot: u16 1 and the present flag.
    constexpr TSI64 c_i64MoverMinSlotBytes = 3;

    // False without a physics scene. OnUpdatedLocalMatrix asks this to tell a placement by physics
    // from a move that should change the base.
    TSBool IsMoverPlacingByPhysics()
    {
        eCPhysicsScene const * pScene = eCPhysicsScene::GetInstance();
        return pScene && pScene->IsPlacingEntities();
    }

    // Without a runtime state the editor counts as not running, so GetBoundary then yields no box.
    TSBool IsMoverEditorRunning()
    {
        eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
        return pRuntime && pRuntime->IsEditorRunning();
    }

    TSBool IsMoverGameRunning()
    {
        eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
        return pRuntime && pRuntime->IsGameRunning();
    }
} // namespace

// --- the processible -----------------------------------------------------------------------

eCMover_PS::CProcessor::~CProcessor()
{
    // The processor was registered by address, so the entry has to go before the object does.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void eCMover_PS::CProcessor::OnProcess()
{
    // The owner is null until EnterProcessingRange sets it and again after ExitProcessingRange.
    if (ms_bClassProcessing && m_pOwner)
        m_pOwner->OnProcess();
}

TSBool eCMover_PS::IsClassProcessingEnabled() const
{
    return ms_bClassProcessing;
}

void eCMover_PS::EnableClassProcessing(TSBool a_bEnable)
{
    ms_bClassProcessing = a_bEnable;
}

// --- life ----------------------------------------------------------------------------------

eCMover_PS::eCMover_PS()
{
    m_matBase.SetIdentity();
}

// Delegating to the default constructor gives the base matrix its identity value before anything
// is copied.
eCMover_PS::eCMover_PS(eCMover_PS const & a_Source) : eCMover_PS()
{
    CopyFrom(a_Source, TSFalse);
}

eCMover_PS & eCMover_PS::operator=(eCMover_PS const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

eCMover_PS::~eCMover_PS()
{
    // Taken off the processor first, so no callback can find a mover whose animations are already
    // released.
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    ReleaseAnimations();
}

void eCMover_PS::Invalidate()
{
    m_enuAutoKeyFraming      = eEAnimationUpdate_None;
    m_iAutoKeyFrameAnimation = 0;
    m_fAutoKeyFrameTime      = 0.0f;
    m_bBaseMatrixLock        = TSFalse;
    m_matBase.SetIdentity();
    m_iPlayingCount = 0;
}

void eCMover_PS::ReleaseAnimations()
{
    for (TSI32 i = 0; i < m_arrAnimations.GetCount(); ++i)
        if (eCMoverAnimationBase * pAnimation = m_arrAnimations.GetAt(i))
        {
            // Stop comes while the animation still knows its mover; clearing the mover afterwards
            // keeps an animation that others still reference from pointing at this one.
            pAnimation->Stop();
            pAnimation->SetMover(nullptr);
        }
    m_arrAnimations.RemoveAll();
    m_iPlayingCount = 0;
}

TSU16 eCMover_PS::GetVersion() const
{
    return c_u16MoverVersion;
}

bEResult eCMover_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void eCMover_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
    Invalidate();
}

// --- stream --------------------------------------------------------------------------------

TSBool eCMover_PS::OnWrite(bCOStream & a_Stream)
{
    // The order here is the stream format: version, count, one slot per list entry, base matrix,
    // then the base class data. OnRead has to follow it step by step.
    a_Stream.Write(c_u16MoverVersion);
    a_Stream.Write(static_cast<TSU32>(m_arrAnimations.GetCount()));
    for (TSI32 i = 0; i < m_arrAnimations.GetCount(); ++i)
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(m_arrAnimations.GetAt(i))).Write(a_Stream);
    m_matBase >> a_Stream;
    return eCEntityPropertySet::OnWrite(a_Stream);
}

TSBool eCMover_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    TSU32 u32Count   = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed())
        return TSFalse;
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    // Checked before the loop so that a corrupt count cannot drive it: 1000 animations need at
    // least 3000 bytes, so 2999 left fails the read. The product is formed in 64 bits, where even
    // the largest 32-bit count times 3 does not overflow. A negative remaining size skips the
    // check.
    if (i64Left >= 0 && static_cast<TSI64>(u32Count) * c_i64MoverMinSlotBytes > i64Left)
    {
        bCString strText;
        strText.Format("eCMover_PS::OnRead - %u animations cannot fit the %" PRId64 " bytes left", u32Count,
                       static_cast<TSI64>(i64Left));
        g_RKReportDataFault(strText.GetText(), "engine/components/mover/ts_mover_ps", __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        bCAccessorPropertyObject Accessor;
        TSBool const             bRead = Accessor.Read(a_Stream);
        // A failed stream ends the read, while a slot that merely yields no usable object is
        // skipped below and the next one is read. Animations after a skipped slot therefore move
        // up: three slots with the second unusable add two animations.
        if (a_Stream.IsFailed())
            return TSFalse;
        bCObjectBase * pObject = bRead ? Accessor.GetNativeObject() : nullptr;
        if (!pObject || !pObject->IsKindOf(&eCMoverAnimationBase::GetThisType()))
            continue;
        AddAnimation(static_cast<eCMoverAnimationBase *>(pObject));
    }
    // Version 1 streams carry no base matrix; the present one is then kept.
    if (u16Version > 1)
        m_matBase << a_Stream;
    if (a_Stream.IsFailed())
        return TSFalse;
    return eCEntityPropertySet::OnRead(a_Stream);
}

// --- copies --------------------------------------------------------------------------------

void eCMover_PS::CopyAnimationsFrom(eCMover_PS const & a_Source)
{
    // The old animations go first, so the source must not be this mover: its list would be empty
    // before the first clone. OnCopyFrom checks for that.
    ReleaseAnimations();
    for (TSI32 i = 0; i < a_Source.m_arrAnimations.GetCount(); ++i)
    {
        eCMoverAnimationBase const * pSource = a_Source.m_arrAnimations.GetAt(i);
        if (!pSource)
            continue;
        bCObjectBase * pClone = pSource->Clone();
        if (!pClone)
            continue;
        auto * pAnimation = static_cast<eCMoverAnimationBase *>(pClone);
        pAnimation->SetMover(this);
        m_arrAnimations.Add(pAnimation);
        // Gives up the reference the clone came with; the list holds its own from the Add above.
        pAnimation->ReleaseReference();
    }
}

TSBool eCMover_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    // Only another mover supplies animations; for any other source just the base class copy runs.
    // The base matrix is not copied here; OnListenEntityEvent fills in an identity one when the
    // set is added to an entity.
    if (a_Source.IsKindOf(&eCMover_PS::GetThisType()) && &a_Source != this)
        CopyAnimationsFrom(static_cast<eCMover_PS const &>(a_Source));
    return eCEntityPropertySet::OnCopyFrom(a_Source);
}

TSBool eCMover_PS::OnCopyPatchableOnly(bCObjectBase const & a_Source)
{
    return OnCopyFrom(a_Source);
}

// --- the animations ------------------------------------------------------------------------

eCMoverAnimationBase * eCMover_PS::GetAnimationAt(TSI32 a_iIndex) const
{
    // The unsigned cast covers both ends with one comparison: -1 becomes 4294967295 and fails like
    // any index past the end.
    if (static_cast<TSU32>(a_iIndex) >= static_cast<TSU32>(m_arrAnimations.GetCount()))
        return nullptr;
    return m_arrAnimations.GetAt(a_iIndex);
}

TSI32 eCMover_PS::GetAnimationIndex(eCMoverAnimationBase const * a_pAnimation) const
{
    for (TSI32 i = m_arrAnimations.GetCount() - 1; i >= 0; --i)
        if (m_arrAnimations.GetAt(i) == a_pAnimation)
            return i;
    return -1;
}

TSI32 eCMover_PS::GetAnimationIndex(bCString const & a_strName) const
{
    // The first match wins, so of two animations with the same name only the one earlier in the
    // list can be reached by name.
    for (TSI32 i = 0; i < m_arrAnimations.GetCount(); ++i)
    {
        eCMoverAnimationBase const * pAnimation = m_arrAnimations.GetAt(i);
        if (pAnimation && pAnimation->GetName() == a_strName)
            return i;
    }
    return -1;
}

eCMoverAnimationBase * eCMover_PS::GetAnimation(bCString const & a_strName) const
{
    TSI32 const iIndex = GetAnimationIndex(a_strName);
    return iIndex < 0 ? nullptr : m_arrAnimations.GetAt(iIndex);
}

void eCMover_PS::AddAnimation(eCMoverAnimationBase * a_pAnimation)
{
    if (!a_pAnimation)
        return;
    // The previous mover's list may hold the only reference.
    a_pAnimation->AddReference();
    // When the previous mover is this one, the animation is taken out and appended again, so it
    // moves to the end of the list instead of being listed twice. RemoveAnimation also stops it on
    // the way.
    if (eCMover_PS * pPrevious = a_pAnimation->GetMover())
        pPrevious->RemoveAnimation(a_pAnimation);
    a_pAnimation->SetMover(this);
    // One started while it had no owner counts from now on.
    if (a_pAnimation->IsPlaying())
        ChangePlayingCount(1);
    m_arrAnimations.Add(a_pAnimation);
    a_pAnimation->ReleaseReference();
}

void eCMover_PS::RemoveAnimation(eCMoverAnimationBase * a_pAnimation)
{
    if (!a_pAnimation)
        return;
    // Stopped while its owner is still this mover, so the playing count
    // drops with it and no later Start or Stop reaches a mover it has left.
    if (a_pAnimation->GetMover() == this)
        a_pAnimation->Stop();
    a_pAnimation->SetMover(nullptr);
    TSI32 const iIndex = GetAnimationIndex(a_pAnimation);
    // Done last, because dropping the list's reference may destroy the animation; a caller who
    // needs it afterwards must hold a reference.
    if (iIndex >= 0)
        m_arrAnimations.RemoveAt(iIndex);
}

// Like StopAnimation and PauseAnimation, returns false for a name not in the list, otherwise what
// the animation itself reports.
TSBool eCMover_PS::StartAnimation(bCString const & a_strName)
{
    eCMoverAnimationBase * pAnimation = GetAnimation(a_strName);
    return pAnimation ? pAnimation->Start() : TSFalse;
}

TSBool eCMover_PS::StopAnimation(bCString const & a_strName)
{
    eCMoverAnimationBase * pAnimation = GetAnimation(a_strName);
    return pAnimation ? pAnimation->Stop() : TSFalse;
}

TSBool eCMover_PS::PauseAnimation(bCString const & a_strName, TSBool a_bPause)
{
    eCMoverAnimationBase * pAnimation = GetAnimation(a_strName);
    return pAnimation ? pAnimation->Pause(a_bPause) : TSFalse;
}

TSBool eCMover_PS::IsAnimationPlaying(bCString const & a_strName) const
{
    eCMoverAnimationBase const * pAnimation = GetAnimation(a_strName);
    // An animation resting at its end counts as not playing here, even while its own IsPlaying is
    // still true.
    return pAnimation && pAnimation->IsPlaying() && !pAnimation->HasReachedEnd();
}

// With a default animation named, this does not keep the entity still for long: the next OnProcess
// that finds a playing count of 0 starts the default again.
void eCMover_PS::StopAll()
{
    for (TSI32 i = 0; i < m_arrAnimations.GetCount(); ++i)
        if (eCMoverAnimationBase * pAnimation = m_arrAnimations.GetAt(i))
            pAnimation->Stop();
}

void eCMover_PS::SetDefaultAnimation(bCString const & a_strName)
{
    // The change is bracketed by the enter and exit notifications, so both must stay around the
    // assignment. The name is not checked against the list; OnProcess looks it up, and an empty
    // name means no default.
    NotifyPropertyValueChangedEnterEx("DefaultAnimation", TSFalse);
    m_strDefaultAnimation = a_strName;
    NotifyPropertyValueChangedExitEx("DefaultAnimation", TSFalse);
}

void eCMover_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                 bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    for (TSI32 i = 0; i < m_arrAnimations.GetCount(); ++i)
        if (eCMoverAnimationBase * pAnimation = m_arrAnimations.GetAt(i))
            pAnimation->GetDependencies(a_arrResources, a_arrFiles, a_arrTemplates);
}

void eCMover_PS::OnPrefetch(bCVector const &)
{
    for (TSI32 i = 0; i < m_arrAnimations.GetCount(); ++i)
        if (eCMoverAnimationBase * pAnimation = m_arrAnimations.GetAt(i))
            pAnimation->Prefetch();
}

// --- processing ----------------------------------------------------------------------------

void eCMover_PS::EnterProcessingRange()
{
    eCProcessor & Processor = eCProcessor::GetInstance();
    // Entering twice without an exit would otherwise register the same object a second time.
    if (m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    // The owner is set before registration, so the first callback already finds it.
    m_Processor.SetOwner(this);
    Processor.Register(&m_Processor);
    eCEntityPropertySet::EnterProcessingRange();
}

void eCMover_PS::ExitProcessingRange()
{
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    m_Processor.SetOwner(nullptr);
    eCEntityPropertySet::ExitProcessingRange();
}

void eCMover_PS::PlaceEntity(bCMatrix const & a_matLocal)
{
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    // SetLocalMatrix can lead back into OnUpdatedLocalMatrix, which the lock makes return at once.
    // Without it the animated place would become the base and the motion would pile up: base x =
    // 10 with motion 2 puts the entity at 12, the base would turn into 12, and the next frame
    // would give 14.
    m_bBaseMatrixLock = TSTrue;
    pEntity->SetLocalMatrix(a_matLocal);
    m_bBaseMatrixLock = TSFalse;
}

void eCMover_PS::OnProcess()
{
    if (!GetEntity())
        return;
    // Runs before bPlaying is taken, so a default animation that raises the count here already
    // moves the entity in this frame.
    if (!m_strDefaultAnimation.IsEmpty() && m_iPlayingCount == 0)
        if (eCMoverAnimationBase * pDefault = GetAnimation(m_strDefaultAnimation))
            pDefault->Start();
    bCMatrix     matLocal = m_matBase;
    // Taken once for the whole frame: an animation that starts or stops inside the loop changes
    // this decision only in the next frame.
    TSBool const bPlaying = m_iPlayingCount > 0;
    bCQuaternion quatRotation(0.0f, 0.0f, 0.0f, 1.0f);
    bCVector     vecPosition(0.0f, 0.0f, 0.0f);
    // The clocks run even when nothing plays: a skeletal animation stops its
    // motion on the entity's actor on the first frame its clock does not run,
    // and with the last animation stopped that frame would never come.
    for (TSI32 i = m_arrAnimations.GetCount() - 1; i >= 0; --i)
    {
        // An animation may leave the list while it is processed (a
        // skeletal one reaching into the entity): hold it for the call.
        eCMoverAnimationBase * pAnimation = GetAnimationAt(i);
        // The loop runs from the end so that removing the current entry skips none, and
        // GetAnimationAt gives null should the list have shrunk below the index.
        if (!pAnimation)
            continue;
        pAnimation->AddReference();
        // UpdateTime has to stand first in the condition: with bPlaying in front, the short
        // circuit would leave the clocks standing whenever nothing plays. All animations work on
        // the same position and rotation, the last in the list first.
        if (pAnimation->UpdateTime() && bPlaying)
            pAnimation->UpdateMotion(vecPosition, quatRotation);
        pAnimation->ReleaseReference();
    }
    if (bPlaying)
    {
        bCMatrix matMotion;
        matMotion.SetMatrix(quatRotation, vecPosition);
        matLocal *= matMotion;
    }
    // Also done when nothing plays, which puts the entity back on its base after the last
    // animation has stopped.
    PlaceEntity(matLocal);
}

void eCMover_PS::OnPostRead()
{
    // Puts the entity on the base just read, through PlaceEntity so that the placement is not
    // taken for a move from outside.
    if (GetEntity())
        PlaceEntity(m_matBase);
}

TSBool eCMover_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    // Only the event that reports this very property set being added matters; others pass through
    // unchanged.
    if (a_Event.m_enuEvent != eSEntityListenerEvent::eEEvent_PropertySetAdded ||
        a_Event.GetParameter<eCEntityPropertySet>() != this)
        return TSTrue;
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity)
        m_matBase.SetIdentity();
    else if (m_matBase.IsIdentity())
        m_matBase = pEntity->GetLocalMatrix();
    return TSTrue;
}

void eCMover_PS::OnUpdatedLocalMatrix()
{
    // Placements by this mover or by physics are not moves of the base.
    if (m_bBaseMatrixLock || IsMoverPlacingByPhysics())
        return;
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    bCMatrix const & matLocal = pEntity->GetLocalMatrix();
    // R = inverse(base) composed with the new local matrix: the motion that
    // puts the base where the entity is now.
    bCMatrix matRelative = m_matBase;
    // For example, without rotation, a base at x = 10 and an entity now at x = 12 give a relative
    // translation of 2, which is the value an animation key needs.
    matRelative.Invert();
    matRelative *= matLocal;
    // Normally the base follows the entity in full. With auto key framing on and a valid animation
    // index it stays where it is, even if that animation has no interpolators to take the key.
    TSI32 iUpdate = eEAnimationUpdate_PositionRotation;
    if (m_enuAutoKeyFraming != eEAnimationUpdate_None &&
        static_cast<TSU32>(m_iAutoKeyFrameAnimation) < static_cast<TSU32>(m_arrAnimations.GetCount()))
    {
        iUpdate                           = eEAnimationUpdate_None;
        eCMoverAnimationBase * pAnimation = m_arrAnimations.GetAt(m_iAutoKeyFrameAnimation);
        if (pAnimation && pAnimation->IsKindOf(&eCMoverAnimationKFBase::GetThisType()))
        {
            auto * pKeyFramed = static_cast<eCMoverAnimationKFBase *>(pAnimation);
            // Each interpolator takes a key only if it exists and its bit is set in the mode.
            // Further moves at the same auto key time replace the value of that key instead of
            // adding more.
            if (bTInterpolatorBase<bCQuaternion> * pRotation = pKeyFramed->GetRotationInterpolator();
                pRotation && (m_enuAutoKeyFraming & eEAnimationUpdate_Rotation))
                pRotation->SetKey(m_fAutoKeyFrameTime, bCQuaternion(matRelative));
            if (bTInterpolatorBase<bCVector> * pPosition = pKeyFramed->GetPositionInterpolator();
                pPosition && (m_enuAutoKeyFraming & eEAnimationUpdate_Position))
                pPosition->SetKey(m_fAutoKeyFrameTime, matRelative.GetTranslation());
        }
    }
    // iUpdate is either none or position and rotation together by now, so the base takes both
    // parts or neither.
    if (iUpdate & eEAnimationUpdate_Rotation)
        m_matBase.ModifyRotation(matLocal.GetRotation3());
    if (iUpdate & eEAnimationUpdate_Position)
        m_matBase.ModifyTranslation(matLocal.GetTranslation());
}

// --- editor --------------------------------------------------------------------------------

void eCMover_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // Invalid from the start, so outside the editor, or when no animation has a valid box, the
    // caller gets an invalid box and not its old contents.
    a_Box.Invalidate();
    if (!IsMoverEditorRunning())
        return;
    for (TSI32 i = 0; i < m_arrAnimations.GetCount(); ++i)
    {
        eCMoverAnimationBase * pAnimation = m_arrAnimations.GetAt(i);
        if (!pAnimation)
            continue;
        bCBox Box;
        pAnimation->GetBoundary(Box);
        if (Box.IsValid())
            a_Box.Merge(Box);
    }
}

void eCMover_PS::OnRenderDebug()
{
    if (IsMoverGameRunning())
        return;
    eIDebugDrawSink * pSink = g_GetDebugDrawSink();
    if (!pSink)
        return;
    // The world matrix of the draws after this one is put back as it was
    // (the render mixer's, when there is one).
    bCMatrix          matSaved;
    eCGfxMixerAdmin * pMixer = eCGfxMixerAdmin::GetInstance();
    if (pMixer)
        pMixer->GetWorldMatrix(matSaved);
    // The drawing hangs on the base and not on the entity's present matrix, so what the animations
    // draw stays in place while the entity moves. Without a parent that has a geometry entity, the
    // base itself serves as the world matrix.
    bCMatrix   matWorld = m_matBase;
    eCEntity * pEntity  = GetEntity();
    eCNode *   pParent  = pEntity ? pEntity->GetParent() : nullptr;
    if (eCGeometryEntity * pParentEntity = pParent ? pParent->QueryGeometryEntity() : nullptr)
    {
        // Parent world first, then the base matrix on it.
        matWorld = pParentEntity->GetWorldMatrix();
        matWorld *= m_matBase;
    }
    pSink->SetWorldMatrix(matWorld);
    for (TSI32 i = 0; i < m_arrAnimations.GetCount(); ++i)
        if (eCMoverAnimationBase * pAnimation = m_arrAnimations.GetAt(i))
            pAnimation->OnRenderDebug();
    // Without a mixer matSaved was never filled, so there is nothing to put back.
    if (pMixer)
        pSink->SetWorldMatrix(matSaved);
}
