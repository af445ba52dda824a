/*
 * Binds one kit actor instance to a motion actor resource and drives its motions, pose, bounds and
 * mesh queries. RequestResources makes the instance and locks the resource, and ReleaseResources
 * undoes both. Each channel stores a motion instance with its serial, and GetMotionInstance checks
 * the pair before handing it out, since the motion system may have dropped the motion meanwhile.
 * PlayMotion sets the state bits, hold flags and countdown that RunStopPrevention reads to freeze
 * a motion just before it ends. UpdateTransformations moves the pose on, and matrices, bounds and
 * ray hits are then read from it.
 */
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animationcollisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/core/ts_objectallocation.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"
#include "platform/emfx/ts_emfx.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCWrapper_emfx3ActorInstance, bCObjectBase)

// The kit's matrices and bCMatrix are both 16 floats, row by row, row vectors.
static_assert(sizeof(bCMatrix) == sizeof(AnimKit::Mat44));

namespace
{
    using namespace eAnimShared;

    // The kit priority each channel's motions get.
    constexpr std::uint32_t g_au32Priorities[eEMotionType_Count] = {1, 2, 3, 4, 7, 6, 5, 8};

    // Guards the arrays indexed by channel: the channels themselves, the hold flags and the
    // priorities. The lower bound matters because callers can cast any integer to the enum.
    TSBool IsChannel(eEMotionType a_enuType)
    {
        return a_enuType >= 0 && a_enuType < eEMotionType_Count;
    }

    // Not ended: endless or below its loop count, before its play-until time, not stopping.
    TSBool IsPlaying(AnimKit::MotionInstance const & a_Instance)
    {
        // A negative loop count means endless. Loops count from 0, so with a count of 2 the motion
        // plays during loops 0 and 1 and has ended once the current loop is 2.
        if (a_Instance.GetNumLoops() >= 0 && a_Instance.GetCurrentLoop() >= a_Instance.GetNumLoops())
            return TSFalse;
        // A maximum play time of 0 or less sets no limit.
        if (a_Instance.GetMaxPlayTime() > 0.0f && a_Instance.GetCurrentTime() >= a_Instance.GetMaxPlayTime())
            return TSFalse;
        return !a_Instance.IsStopping();
    }

    bCMatrix ToMatrix(AnimKit::Mat44 const & a_Matrix)
    {
        bCMatrix Result;
        // Walks the 4 x 4 array as 16 consecutive floats: element 12 is row 3, column 0, where a
        // row-vector matrix keeps its x translation.
        for (TSI32 i = 0; i < 16; ++i)
            Result.SetElement(i, (&a_Matrix.m[0][0])[i]);
        return Result;
    }

    AnimKit::Mat44 ToKit(bCMatrix const & a_Matrix)
    {
        AnimKit::Mat44 Result;
        for (TSI32 i = 0; i < 16; ++i)
            (&Result.m[0][0])[i] = a_Matrix.GetElement(i);
        return Result;
    }
} // namespace

char const * const eCWrapper_emfx3ActorInstance::ms_pcModulePath =
    "engine\\components\\animation2\\wrapper\\ts_wrapper_emfx3ActorInstance";

void * eCWrapper_emfx3ActorInstance::operator new(std::size_t a_Size, char const * a_pcTypeName,
                                                  char const * a_pcObjectName, char const * a_pcFile,
                                                  TSI32 a_iLine) noexcept
{
    // The module path and the failure line go along so that a failed allocation can be reported
    // against this class.
    return g_NewObjectOrEnd(a_Size, a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine, ms_pcModulePath,
                            ms_iAllocationFailureLine);
}

// Its extra parameters mirror those of operator new above, which is how the language finds the
// matching delete when a constructor throws after that allocation.
void eCWrapper_emfx3ActorInstance::operator delete(void * a_pBlock, char const *, char const *, char const *,
                                                   TSI32) noexcept
{
    bCObjectBase::operator delete(a_pBlock);
}

eCWrapper_emfx3ActorInstance::eCWrapper_emfx3ActorInstance()
{
    Invalidate();
}

eCWrapper_emfx3ActorInstance::eCWrapper_emfx3ActorInstance(eCWrapper_emfx3ActorInstance const & a_Source)
    : bCObjectBase()
{
    // The members get their defaults before the base copies. The source's actor instance and
    // channels are not taken over, so two wrappers never release the same instance.
    Invalidate();
    bCObjectBase::OnCopyFrom(a_Source);
}

eCWrapper_emfx3ActorInstance & eCWrapper_emfx3ActorInstance::operator=(eCWrapper_emfx3ActorInstance const & a_Source)
{
    // The qualified call runs the base's copy alone, so the Destroy in this class's OnCopyFrom is
    // not part of it.
    if (this != &a_Source)
        bCObjectBase::OnCopyFrom(a_Source);
    return *this;
}

eCWrapper_emfx3ActorInstance::~eCWrapper_emfx3ActorInstance()
{
    ReleaseResources();
    ClearChannels();
}

TSU16 eCWrapper_emfx3ActorInstance::GetVersion() const
{
    return 1;
}

bEResult eCWrapper_emfx3ActorInstance::Create()
{
    Destroy();
    bCObjectBase::Create();
    return bEResult_Ok;
}

void eCWrapper_emfx3ActorInstance::Destroy()
{
    // The order matters: Invalidate sets the instance and resource pointers to null without
    // releasing anything, so the release has to come first or the instance and the resource's lock
    // would be lost.
    ReleaseResources();
    ClearChannels();
    Invalidate();
    bCObjectBase::Destroy();
}

TSBool eCWrapper_emfx3ActorInstance::OnCopyFrom(bCObjectBase const & a_Source)
{
    // The target gives up its instance and channels before it takes the source's data;
    // RequestResources has to be called again afterwards.
    Destroy();
    return bCObjectBase::OnCopyFrom(a_Source);
}

// Resets members to their defaults and frees nothing. It suits a fresh object or one whose
// ReleaseResources has already run.
void eCWrapper_emfx3ActorInstance::Invalidate()
{
    m_pInstance          = nullptr;
    m_pResource          = nullptr;
    m_enuPrimaryPlayMode = eEMotionPlayMode_Forward;
    m_enuOverlayPlayMode = eEMotionPlayMode_Forward;
    m_strActorName.Clear();
    m_Boundary.Invalidate();
    m_fIntroBlending    = 0.2f;
    m_fExtroBlending    = 0.2f;
    m_vecLastReposition = bCVector(0.0f, 0.0f, 0.0f);
    m_vecRepositioning  = bCVector(0.0f, 0.0f, 0.0f);
    // Clears bit 0x01 (stop prevention on) and bit 0x02 (Overlay1 in use) and leaves the other
    // state bits alone.
    m_u8State &= static_cast<TSU8>(~0x03u);
    m_iOverlayCountdown = 0;
    m_pOwner            = nullptr;
    ClearChannels();
}

// Forgets the motion instances without stopping them; StopMotion is the way to end a motion that
// is still playing.
void eCWrapper_emfx3ActorInstance::ClearChannels()
{
    for (eSChannel & Channel : m_aChannels)
        Channel = eSChannel();
}

// --- resources -----------------------------------------------------------------------------

TSBool eCWrapper_emfx3ActorInstance::RequestResources()
{
    // Calling this again while an instance exists is harmless and does not lock the resource a
    // second time.
    if (m_pInstance)
        return TSTrue;
    // A resource set earlier is used as it is; the lookup by actor name happens only when there is
    // none. ReleaseResources keeps the pointer, so a later request skips the lookup.
    if (!m_pResource)
    {
        if (m_strActorName.IsEmpty())
            return TSFalse;
        m_pResource = eCResource2::GetMotionActor(m_strActorName);
        if (!m_pResource)
            return TSFalse;
    }
    if (m_pResource->RequestData(eEResourceLoadMode_Direct) != eEResourceState_Loaded || !m_pResource->GetActor())
        return TSFalse;
    eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance();
    if (!pAdmin)
        return TSFalse;
    m_pInstance = pAdmin->GetActorFactory()->CreateActorInstance(m_pResource->GetActor(), 1);
    if (!m_pInstance)
        return TSFalse;
    // The lock is taken only once the instance exists, so no failure path above leaves a lock
    // behind. ReleaseResources relies on this and unlocks only when it finds an instance.
    m_pResource->Lock();
    // The instance keeps this wrapper's address, so the wrapper must stay at the same place in
    // memory while the instance lives.
    m_pInstance->SetCustomData(this);
    // Until the first UpdateBoundary the box is the one stored in the resource.
    m_Boundary = m_pResource->GetBoundary();
    m_pInstance->SetFlags(static_cast<std::uint8_t>(m_pInstance->GetFlags() & ~0x01u));
    return TSTrue;
}

TSBool eCWrapper_emfx3ActorInstance::ReleaseResources()
{
    // The skinning matrices belong to the instance being released. Emptying the array and
    // resetting the stamp makes UpdateRenderMatrices compute them afresh for the next instance.
    m_arrRenderMatrices.RemoveAll();
    m_u32RenderStamp = static_cast<TSU32>(-1);
    if (m_pInstance)
    {
        if (m_pResource)
            m_pResource->Unlock();
        // The instance goes back through the factory that made it; when the admin is already gone,
        // the kit's actor manager destroys it instead.
        if (eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance())
            pAdmin->GetActorFactory()->ReleaseActorInstance(m_pInstance);
        else if (AnimKit::ActorManager * pManager = AnimKit::GetActorManager())
            pManager->DestroyActorInstance(m_pInstance);
        m_pInstance = nullptr;
    }
    return TSTrue;
}

// --- channels ------------------------------------------------------------------------------

AnimKit::MotionInstance * eCWrapper_emfx3ActorInstance::GetMotionInstance(eEMotionType a_enuType)
{
    // Returns the channel's motion instance, or null for a bad channel, an empty one or a motion
    // that is no longer listed. Every other method goes through here before touching a motion, and
    // the result should not be kept across an update.
    if (!IsChannel(a_enuType))
        return nullptr;
    eSChannel & Channel = m_aChannels[a_enuType];
    if (!Channel.m_pInstance)
        return nullptr;
    // The pointer alone proves nothing, as a new motion may sit at the address of a freed one; the
    // serial tells them apart. A stale channel is emptied without the old pointer being
    // dereferenced here.
    if (!m_pInstance || !m_pInstance->GetMotionSystem().IsListed(Channel.m_pInstance, Channel.m_u64Serial))
    {
        Channel = eSChannel();
        return nullptr;
    }
    return Channel.m_pInstance;
}

void eCWrapper_emfx3ActorInstance::PlayMotion(eEMotionType a_enuType, eCMotionResource2 * a_pMotion,
                                              eSMotionPlayBackDesc * a_pDesc, TSBool a_bHold)
{
    // Without an instance or a loaded motion the call does nothing, and whatever the channel was
    // playing goes on.
    if (!IsChannel(a_enuType) || !m_pInstance || !a_pMotion || !a_pMotion->GetEMFX3Motion())
        return;
    // Bit 0x01 switches RunStopPrevention on; the two overlay channels leave it as it is.
    if (a_enuType != eEMotionType_Overlay1 && a_enuType != eEMotionType_Overlay2)
        m_u8State |= 0x01;
    // The old motion is stopped without a fade before the new one starts, so a channel never
    // tracks two instances. To blend the old one out, SwitchFadeOut has to move it away first.
    if (GetMotionInstance(a_enuType))
        StopMotion(a_enuType, 0.0f, TSFalse);
    AnimKit::MotionSystem &   Motions = m_pInstance->GetMotionSystem();
    AnimKit::MotionInstance * pPlayed;
    if (!a_pDesc)
        pPlayed = Motions.PlayMotion(a_pMotion->GetEMFX3Motion(), nullptr);
    else
    {
        AnimKit::PlayBackInfo Info;
        TSBool const          bOverlay1 = a_enuType == eEMotionType_Overlay1;
        // Bit 0x02 still set means an Overlay1 motion was in use, so its successor takes over at
        // once with no blend-in. Overlay1 gets no blend-out either, because RunStopPrevention ends
        // it with a fade of its own.
        Info.m_fBlendInTime             = bOverlay1 && (m_u8State & 0x02) ? 0.0f : a_pDesc->m_fBlendInTime;
        Info.m_fBlendOutTime            = bOverlay1 ? 0.0f : a_pDesc->m_fBlendOutTime;
        Info.m_fPlaySpeed               = a_pDesc->m_fPlaySpeed;
        Info.m_fTargetWeight            = a_pDesc->m_fTargetWeight;
        Info.m_iNumLoops                = a_pDesc->m_iLoopCount;
        Info.m_u32Priority              = g_au32Priorities[a_enuType];
        Info.m_enuBlendMode = a_pDesc->m_iBlendMode == 2 ? AnimKit::BlendMode_Additive : AnimKit::BlendMode_Normal;
        // For a play mode other than these two, the PlayBackInfo default stays in force.
        if (a_pDesc->m_enuPlayMode == eEMotionPlayMode_Forward)
            Info.m_enuPlayMode = AnimKit::PlayMode_Forward;
        else if (a_pDesc->m_enuPlayMode == eEMotionPlayMode_Backward)
            Info.m_enuPlayMode = AnimKit::PlayMode_Backward;
        Info.m_bMix = true;
        // Primary1 is always held at its end, the channels after it up to Primary4 as the caller
        // asks, and the rest never. The comparison depends on the order of the enum.
        m_abHold[a_enuType] =
            a_enuType == eEMotionType_Primary1 ? TSTrue : (a_enuType <= eEMotionType_Primary4 ? a_bHold : TSFalse);
        // The countdown of 2 gives the overlay two RunStopPrevention calls at its end: the first
        // freezes it and the second fades it out.
        if (bOverlay1)
        {
            m_u8State |= 0x02;
            m_iOverlayCountdown = 2;
        }
        pPlayed = Motions.PlayMotion(a_pMotion->GetEMFX3Motion(), &Info);
        if (a_enuType == eEMotionType_Primary1)
            m_enuPrimaryPlayMode = a_pDesc->m_enuPlayMode;
        else if (bOverlay1)
            m_enuOverlayPlayMode = a_pDesc->m_enuPlayMode;
    }
    // A start that fails gives null, which leaves the channel empty.
    m_aChannels[a_enuType].m_pInstance = pPlayed;
    m_aChannels[a_enuType].m_u64Serial = pPlayed ? pPlayed->GetSerial() : 0;
}

// Stops the channel's motion and empties the channel at once, even when the motion is still fading
// out. From then on the wrapper can no longer reach that motion.
void eCWrapper_emfx3ActorInstance::StopMotion(eEMotionType a_enuType, TSF32 a_fFadeTime, TSBool a_bClearHold)
{
    AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType);
    if (!pInstance)
        return;
    if (a_enuType != eEMotionType_Overlay1 && a_enuType != eEMotionType_Overlay2)
    {
        // A stop with a fade switches RunStopPrevention off, so nothing is frozen while the motion
        // blends out. An immediate stop keeps it on, as when PlayMotion replaces a motion.
        if (a_fFadeTime != 0.0f)
            m_u8State &= static_cast<TSU8>(~0x01u);
        else
            m_u8State |= 0x01;
    }
    pInstance->Stop(a_fFadeTime);
    m_aChannels[a_enuType] = eSChannel();
    if (a_bClearHold)
        m_abHold[a_enuType] = TSFalse;
}

void eCWrapper_emfx3ActorInstance::StopAtLoopEnd(eEMotionType a_enuType)
{
    AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType);
    // Makes the current loop the last: in loop 1 the count becomes 2, so the motion ends when loop
    // 1 is done. An endless motion becomes finite in the same way.
    if (pInstance && IsPlaying(*pInstance))
        pInstance->SetNumLoops(pInstance->GetCurrentLoop() + 1);
}

// Moves the channel's motion to the FadeOut channel and lets its weight sink to 0, which frees the
// channel for a new motion.
void eCWrapper_emfx3ActorInstance::SwitchFadeOut(eEMotionType a_enuType, TSBool, TSF32 a_fFadeTime)
{
    AnimKit::MotionInstance * pMoved = GetMotionInstance(a_enuType);
    if (!pMoved)
        return;
    // A motion already fading out is sent to weight 0 as well, since its channel entry is about to
    // be overwritten and it cannot be reached afterwards.
    AnimKit::MotionInstance * pFading = GetMotionInstance(eEMotionType_FadeOut);
    if (pFading && IsPlaying(*pFading))
        pFading->SetWeight(0.0f, a_fFadeTime);
    m_aChannels[eEMotionType_FadeOut] = m_aChannels[a_enuType];
    m_aChannels[a_enuType]            = eSChannel();
    // A motion that has already ended is moved too but gets no new weight or speed.
    if (!IsPlaying(*pMoved))
        return;
    pMoved->SetPriority(g_au32Priorities[eEMotionType_FadeOut]);
    pMoved->SetWeight(0.0f, a_fFadeTime);
    // An endless motion cannot end before its fade, so its speed needs no change.
    if (pMoved->GetNumLoops() < 0)
        return;
    // Played backward, a motion ends at time 0, so the time left is the current time itself.
    TSF32 const fLeft  = m_enuPrimaryPlayMode == eEMotionPlayMode_Backward
                             ? pMoved->GetCurrentTime()
                             : pMoved->GetMaxTime() - pMoved->GetCurrentTime();
    TSF32 const fSpeed = pMoved->GetPlaySpeed();
    // A motion that would end before its fade is slowed so that it lasts as long as the fade (for speed 1).
    if (fSpeed != 0.0f && std::fabs(a_fFadeTime) > std::fabs(fLeft / fSpeed))
        pMoved->SetPlaySpeed(std::fabs(fLeft / fSpeed) / std::fabs(a_fFadeTime));
}

// Looks one time step ahead and freezes a held motion that would reach its end within it, so that
// its last pose stays. It helps only when called before the UpdateTransformations that applies the
// same step.
void eCWrapper_emfx3ActorInstance::RunStopPrevention(TSF32 a_fTimeDelta)
{
    // While bit 0x01 is clear nothing below runs, and that includes the Overlay1 countdown.
    if (!(m_u8State & 0x01))
        return;
    TSF32 const fStep = std::fabs(a_fTimeDelta + g_fEpsilon);
    for (TSI32 i = eEMotionType_Primary1; i <= eEMotionType_Primary4; ++i)
    {
        auto const                enuType   = static_cast<eEMotionType>(i);
        AnimKit::MotionInstance * pInstance = GetMotionInstance(enuType);
        if (!m_abHold[i] || !pInstance || !IsPlaying(*pInstance))
            continue;
        TSF32 const fSpeed = pInstance->GetPlaySpeed();
        // Only the last loop can end the motion. With a loop count of 3, loops 0 and 1 are skipped
        // and loop 2 goes on to the test. Speed 0 is skipped as well, which also protects the
        // division below.
        if (fSpeed == 0.0f || pInstance->GetNumLoops() < 0 ||
            pInstance->GetCurrentLoop() + 1 < pInstance->GetNumLoops())
            continue;
        TSBool const bBackward = m_enuPrimaryPlayMode == eEMotionPlayMode_Backward;
        TSF32 const  fLength   = pInstance->GetMaxTime();
        TSF32 const  fLeft = (bBackward ? pInstance->GetCurrentTime() : fLength - pInstance->GetCurrentTime()) / fSpeed;
        // With a length of 2 s, a time of 1.99 s, speed 1 and a step of 0.016 s, the 0.01 s left
        // falls within the step. The motion is then set just short of 2 s and its speed to 0.
        if (fStep >= std::fabs(fLeft))
        {
            // The time stops g_fEpsilon short of the end so that the motion does not count as
            // finished. Clearing the hold flag makes this happen once per start; the frozen motion
            // stays in its channel until it is stopped or replaced.
            pInstance->SetCurrentTime(bBackward ? g_fEpsilon : fLength - g_fEpsilon);
            pInstance->SetPlaySpeed(0.0f);
            m_abHold[i] = TSFalse;
        }
    }
    AnimKit::MotionInstance * pOverlay = GetMotionInstance(eEMotionType_Overlay1);
    // Once the overlay is gone, bit 0x02 is dropped, and the next Overlay1 motion uses its own
    // blend-in time again.
    if (!pOverlay || !IsPlaying(*pOverlay))
    {
        m_u8State &= static_cast<TSU8>(~0x02u);
        return;
    }
    if (pOverlay->GetNumLoops() < 0 || pOverlay->GetCurrentLoop() + 1 < pOverlay->GetNumLoops())
        return;
    TSBool const bBackward = m_enuOverlayPlayMode == eEMotionPlayMode_Backward;
    TSF32 const  fLength   = pOverlay->GetMaxTime();
    // An overlay frozen by an earlier call has speed 0 and keeps this value of 0. It therefore
    // counts as being at its end, and the countdown goes on.
    TSF32        fLeft     = 0.0f;
    if (!pOverlay->IsStopping() && pOverlay->GetPlaySpeed() != 0.0f &&
        pOverlay->GetCurrentLoop() < pOverlay->GetNumLoops())
        fLeft =
            (bBackward ? pOverlay->GetCurrentTime() : fLength - pOverlay->GetCurrentTime()) / pOverlay->GetPlaySpeed();
    if (std::fabs(fLeft) > fStep)
        return;
    // From 2, the first call gives 1 and freezes the overlay. The next call gives 0, sets the time
    // once more and then stops the overlay with a fade of 0.2.
    --m_iOverlayCountdown;
    if (m_iOverlayCountdown >= 0)
    {
        pOverlay->SetCurrentTime(bBackward ? g_fEpsilon : fLength - g_fEpsilon);
        pOverlay->SetPlaySpeed(0.0f);
    }
    if (m_iOverlayCountdown <= 0)
    {
        pOverlay->Stop(0.2f);
        // The channel is emptied here while bit 0x02 stays set until a later call finds no
        // overlay. An Overlay1 motion started in between comes in without a blend.
        m_aChannels[eEMotionType_Overlay1] = eSChannel();
    }
}

TSBool eCWrapper_emfx3ActorInstance::HasMotionInstance(eEMotionType a_enuType)
{
    return GetMotionInstance(a_enuType) != nullptr;
}

TSBool eCWrapper_emfx3ActorInstance::IsMotionRunning(eEMotionType a_enuType)
{
    AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType);
    // Asks the motion system about the motion itself, whereas IsActorPlaying tests this channel's
    // own instance. m_pInstance needs no check, because GetMotionInstance returns null without it.
    return pInstance && m_pInstance->GetMotionSystem().IsPlaying(pInstance->GetMotion());
}

TSBool eCWrapper_emfx3ActorInstance::IsActorPlaying(eEMotionType a_enuType)
{
    AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType);
    return pInstance && IsPlaying(*pInstance);
}

bCString eCWrapper_emfx3ActorInstance::GetMotionName(eEMotionType a_enuType)
{
    AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType);
    // An empty channel gives an empty string.
    return pInstance ? bCString(pInstance->GetMotion()->GetName()) : bCString();
}

void eCWrapper_emfx3ActorInstance::SetTargetWeight(eEMotionType a_enuType, TSF32 a_fWeight, TSF32 a_fBlendTime)
{
    if (AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType))
        pInstance->SetWeight(a_fWeight, a_fBlendTime);
}

TSF32 eCWrapper_emfx3ActorInstance::GetTargetWeight(eEMotionType a_enuType)
{
    AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType);
    // An empty channel gives 0, which a caller cannot tell from a real weight of 0;
    // HasMotionInstance settles that.
    return pInstance ? pInstance->GetTargetWeight() : 0.0f;
}

void eCWrapper_emfx3ActorInstance::SetPlaySpeed(eEMotionType a_enuType, TSF32 a_fSpeed)
{
    if (AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType))
        pInstance->SetPlaySpeed(a_fSpeed);
}

TSF32 eCWrapper_emfx3ActorInstance::GetPlaySpeed(eEMotionType a_enuType)
{
    AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType);
    return pInstance ? pInstance->GetPlaySpeed() : 0.0f;
}

void eCWrapper_emfx3ActorInstance::SetPlayTime(eEMotionType a_enuType, TSF32 a_fTime)
{
    if (AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType))
        pInstance->SetCurrentTime(a_fTime);
}

TSF64 eCWrapper_emfx3ActorInstance::GetPlayTime(eEMotionType a_enuType)
{
    AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType);
    return pInstance ? static_cast<TSF64>(pInstance->GetCurrentTime()) : 0.0;
}

TSF64 eCWrapper_emfx3ActorInstance::GetMaxTime(eEMotionType a_enuType)
{
    AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType);
    return pInstance ? static_cast<TSF64>(pInstance->GetMaxTime()) : 0.0;
}

void eCWrapper_emfx3ActorInstance::SetPlayFractionAndTargetWeight(eEMotionType a_enuType, TSF64 a_fFraction,
                                                                  TSF32 a_fWeight, TSF32 a_fBlendTime)
{
    AnimKit::MotionInstance * pInstance = GetMotionInstance(a_enuType);
    if (!pInstance)
        return;
    // A fraction of 0.25 in a motion of 4 s sets the time to 1 s. The fraction is not clamped
    // here, so callers should stay within 0 to 1.
    pInstance->SetCurrentTime(static_cast<TSF32>(static_cast<TSF64>(pInstance->GetMaxTime()) * a_fFraction));
    pInstance->SetWeight(a_fWeight, a_fBlendTime);
}

void eCWrapper_emfx3ActorInstance::SetIntroExtroBlending(eEMotionType a_enuType, TSF32 a_fIntro, TSF32 a_fExtro)
{
    // The channel only decides whether the call counts: the two times are kept once per wrapper,
    // not per channel.
    if (!GetMotionInstance(a_enuType))
        return;
    m_fIntroBlending = a_fIntro;
    m_fExtroBlending = a_fExtro;
}

void eCWrapper_emfx3ActorInstance::SetIntroExtroBlending(eEMotionType, bCString & a_strMotionName)
{
    // The channel is ignored and the times are looked up by motion name. Without an admin the old
    // values stay.
    if (eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance())
    {
        m_fIntroBlending = pAdmin->GetAniIntroBlending(a_strMotionName);
        m_fExtroBlending = pAdmin->GetAniExtroBlending(a_strMotionName);
    }
}

// --- transforms ----------------------------------------------------------------------------

void eCWrapper_emfx3ActorInstance::UpdateTransformations(TSF32 a_fTimeDelta, TSBool a_bUpdateMatrices)
{
    if (!m_pInstance)
        return;
    m_pInstance->UpdateTransformations(a_fTimeDelta, a_bUpdateMatrices != TSFalse);
    // The results are dropped on purpose: each call empties its channel if the update has removed
    // that channel's motion from the system.
    for (TSI32 i = 0; i < eEMotionType_Count; ++i)
        GetMotionInstance(static_cast<eEMotionType>(i));
}

bCMatrix * eCWrapper_emfx3ActorInstance::GetWorldMatrices(AnimKit::ActorInstance * a_pInstance)
{
    // Hands out the kit's own matrices, so a write through the pointer changes the instance. The
    // cast relies on both matrix types having the same layout, of which the static_assert above
    // checks the size.
    return a_pInstance ? reinterpret_cast<bCMatrix *>(a_pInstance->GetWorldMatrices()) : nullptr;
}

bCMatrix * eCWrapper_emfx3ActorInstance::GetWorldMatrices()
{
    return GetWorldMatrices(m_pInstance);
}

bCMatrix const * eCWrapper_emfx3ActorInstance::GetWorldMatrices() const
{
    return m_pInstance ? reinterpret_cast<bCMatrix const *>(m_pInstance->GetWorldMatrices()) : nullptr;
}

TSBool eCWrapper_emfx3ActorInstance::GetWorldMatrices(bTValArray<bCMatrix> & a_arrOut) const
{
    // On failure the output array is left as it was; on success it is resized to the node count
    // and filled with copies.
    if (!m_pInstance || m_pInstance->GetNumNodes() == 0)
        return TSFalse;
    TSI32 const iNodes = static_cast<TSI32>(m_pInstance->GetNumNodes());
    a_arrOut.SetCount(iNodes);
    for (TSI32 i = 0; i < iNodes; ++i)
        a_arrOut[i] = ToMatrix(m_pInstance->GetWorldMatrices()[i]);
    return TSTrue;
}

TSBool eCWrapper_emfx3ActorInstance::SetWorldMatrices(bTValArray<bCMatrix> const & a_arrMatrices)
{
    // The array needs at least one matrix per node, in node order. Further entries are ignored,
    // and with too few nothing is written.
    if (!m_pInstance || a_arrMatrices.GetCount() < static_cast<TSI32>(m_pInstance->GetNumNodes()))
        return TSFalse;
    for (TSU32 i = 0; i < m_pInstance->GetNumNodes(); ++i)
        m_pInstance->SetWorldMatrix(i, ToKit(a_arrMatrices[static_cast<TSI32>(i)]));
    return TSTrue;
}

bCMatrix eCWrapper_emfx3ActorInstance::GetMeshNodeMatrix() const
{
    // The result for a missing mesh node is a matrix of zeros, not the identity, so callers can
    // recognise it.
    bCMatrix matZero;
    for (TSI32 i = 0; i < 16; ++i)
        matZero.SetElement(i, 0.0f);
    TSI32 const iNode = m_pResource ? m_pResource->GetMeshNodeIndex() : -1;
    if (!m_pInstance || iNode < 0 || static_cast<TSU32>(iNode) >= m_pInstance->GetNumNodes())
        return matZero;
    return ToMatrix(m_pInstance->GetWorldMatrices()[iNode]);
}

bCString eCWrapper_emfx3ActorInstance::GetBoneName(TSI32 a_iNode) const
{
    if (!m_pInstance || a_iNode < 0 || static_cast<TSU32>(a_iNode) >= m_pInstance->GetNumNodes())
        return bCString();
    return bCString(m_pInstance->GetActor()->GetNode(static_cast<TSU32>(a_iNode)).GetName());
}

TSBool eCWrapper_emfx3ActorInstance::UpdateRenderMatrices(TSU32 a_u32Stamp)
{
    if (!m_pInstance || !m_pResource || !m_pResource->GetActor())
        return TSFalse;
    TSI32 const iNodes = static_cast<TSI32>(m_pInstance->GetNumNodes());
    // Several calls with the same stamp compute the matrices once. The count is compared too, so
    // an emptied array never passes for a current one.
    if (a_u32Stamp == m_u32RenderStamp && m_arrRenderMatrices.GetCount() == iNodes)
        return TSTrue;
    m_arrRenderMatrices.SetCount(iNodes);
    AnimKit::Mat44 const * pWorld   = m_pInstance->GetWorldMatrices();
    AnimKit::Mat44 const * pInverse = m_pInstance->GetInverseBindMatrices();
    for (TSI32 i = 0; i < iNodes; ++i)
    {
        // With row vectors the left matrix acts first: the inverse bind matrix takes a vertex from
        // the bind pose into the node's space, then the world matrix places it.
        AnimKit::Mat44 const Skin = AnimKit::Mul(pInverse[i], pWorld[i]);
        std::memcpy(static_cast<void *>(&m_arrRenderMatrices[i]), &Skin.m[0][0], sizeof(Skin.m));
    }
    m_u32RenderStamp = a_u32Stamp;
    return TSTrue;
}

// Gives each active attachment the pose of this actor by copying world matrices along its node
// map, so this actor's own pose must be up to date first.
TSBool eCWrapper_emfx3ActorInstance::DeformBodyParts()
{
    if (!m_pInstance || m_pInstance->GetNumNodes() == 0)
        return TSFalse;
    for (TSU32 a = 0; a < m_pInstance->GetNumAttachments(); ++a)
    {
        AnimKit::SkinAttachment & Attachment = m_pInstance->AccessAttachment(a);
        if (!Attachment.m_bActive)
            continue;
        AnimKit::ActorInstance * pAttached = Attachment.m_pAttached;
        // One active attachment without nodes ends the whole call; attachments handled before it
        // keep their new matrices.
        if (!pAttached || pAttached->GetNumNodes() == 0)
            return TSFalse;
        for (std::size_t n = 0; n < Attachment.m_arrNodeMap.size(); ++n)
            if (Attachment.m_arrNodeMap[n] >= 0)
                pAttached->SetWorldMatrix(static_cast<std::uint32_t>(n),
                                          m_pInstance->GetWorldMatrices()[Attachment.m_arrNodeMap[n]]);
    }
    return TSTrue;
}

// Derives a velocity from how far the repositioning node has moved since the last applied call: 3
// units in a frame of 0.02 s give 150 units per second.
void eCWrapper_emfx3ActorInstance::UpdateRepositioning(TSBool a_bApply)
{
    if (!m_pInstance)
        return;
    std::int32_t const iNode      = m_pInstance->GetActor()->GetRepositioningNode();
    TSF32 const        fFrameTime = eCTimer::GetInstance().GetLastFrameTimeInSeconds();
    if (!a_bApply || iNode < 0)
    {
        m_vecRepositioning = bCVector(0.0f, 0.0f, 0.0f);
        return;
    }
    AnimKit::Vec3 const Point = AnimKit::Translation(m_pInstance->GetWorldMatrices()[iNode]);
    bCVector const      vecPosition(Point.x, Point.y, Point.z);
    // A frame of no length gives no speed rather than an infinite one.
    m_vecRepositioning =
        fFrameTime > 0.0f ? (vecPosition - m_vecLastReposition) * (1.0f / fFrameTime) : bCVector(0.0f, 0.0f, 0.0f);
    m_vecLastReposition = vecPosition;
}

// --- space ---------------------------------------------------------------------------------

namespace
{
    // A box that is valid and not a single point.
    TSBool IsUsableBox(bCBox const & a_Box)
    {
        bCVector const & vecMin = a_Box.GetMin();
        bCVector const & vecMax = a_Box.GetMax();
        // A minimum at positive infinity or a maximum at negative infinity marks a box that no
        // point was ever added to.
        for (TSI32 i = 0; i < 3; ++i)
            if (vecMin[i] >= g_fPosInfinity || vecMax[i] <= -g_fPosInfinity)
                return TSFalse;
        // One differing axis is enough, so a flat box counts: (0,0,0) to (2,0,0) is usable,
        // (0,0,0) to (0,0,0) is not.
        return vecMin[0] != vecMax[0] || vecMin[1] != vecMax[1] || vecMin[2] != vecMax[2];
    }
} // namespace

void eCWrapper_emfx3ActorInstance::UpdateBoundary(TSI32 a_iLod, eEBoundsType a_enuType)
{
    if (!m_pInstance)
        return;
    m_pInstance->UpdateBounds(a_iLod, a_enuType == eEBoundsType_Mesh ? AnimKit::ActorInstance::Bounds_Mesh
                                                                     : AnimKit::ActorInstance::Bounds_Nodes);
    AnimKit::Box const & Kit = m_pInstance->GetBounds();
    bCBox                Box;
    Box.SetBox(bCVector(Kit.min.x, Kit.min.y, Kit.min.z), bCVector(Kit.max.x, Kit.max.y, Kit.max.z));
    if (!Kit.valid || !IsUsableBox(Box))
    {
        // The single-point box is the mark for "no bounds": GetBoundary rejects it through
        // IsUsableBox.
        m_Boundary.SetBox(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 0.0f));
        return;
    }
    // The kit's bounds include the instance's global transform, so its inverse brings the box back
    // into the actor's own space before it is stored.
    bCMatrix matInverse = ToMatrix(m_pInstance->GetGlobalMatrix());
    matInverse.Invert();
    m_Boundary = Box.GetTransformed(matInverse);
}

TSBool eCWrapper_emfx3ActorInstance::GetBoundary(bCBox & a_Box) const
{
    if (!m_pInstance || !IsUsableBox(m_Boundary))
        return TSFalse;
    a_Box = m_Boundary;
    return TSTrue;
}

// Tests the ray against the deformed mesh and records the triangle hit in the caller's collision
// record, which is created when there is none. In the editor the render mesh is used and materials
// are looked up, otherwise the collision mesh.
TSBool eCWrapper_emfx3ActorInstance::IntersectsRay(eSRayIntersectionDesc & a_Desc, eCCollisionDesc ** a_ppOut)
{
    if (!m_pInstance || !m_pResource || !a_ppOut)
        return TSFalse;
    // The vertices have to match the current pose before the test; the time step of 0 moves
    // nothing on.
    m_pInstance->UpdateMeshDeformers(0.0f);
    bCUnitedRay const & Ray     = a_Desc.m_WorldRay;
    bCVector const &    vecDir  = Ray.GetDirection();
    TSF32 const         fLength = vecDir.GetMagnitude();
    // Written as a negation so that a length that is not a number is turned away together with 0.
    if (!(fLength > 0.0f))
        return TSFalse;
    TSBool const        bSegment = Ray.GetExtensionFlags() == bCUnitedRay::bERayExtension_None;
    bCVector const      vecStart = Ray.GetOrigin();
    // Without extension the ray is a segment and distances are fractions of it: with a direction
    // of length 4, a hit 1 unit from the start gives 0.25. Otherwise the ray runs 100000 units and
    // distances are in world units.
    bCVector const      vecEnd   = bSegment ? vecStart + vecDir : vecStart + vecDir * (100000.0f / fLength);
    TSF32 const         fScale   = bSegment ? 1.0f / fLength : 1.0f;
    eCRuntimeState *    pRuntime = eCRuntimeState::GetInstance();
    TSBool const        bEditor  = pRuntime && pRuntime->IsEditorRunning();
    std::uint32_t const u32Lod   = m_pInstance->GetMeshLod();
    std::int32_t        iNode    = -1;
    AnimKit::Vec3       Hit;
    std::uint32_t       u32First = 0;
    if (!m_pInstance->IntersectsMesh(u32Lod, AnimKit::Vec3(vecStart.GetX(), vecStart.GetY(), vecStart.GetZ()),
                                     AnimKit::Vec3(vecEnd.GetX(), vecEnd.GetY(), vecEnd.GetZ()), !bEditor, iNode, Hit,
                                     u32First))
        return TSFalse;
    TSF32 const  fDistance = (bCVector(Hit.x, Hit.y, Hit.z) - vecStart).GetMagnitude() * fScale;
    TSBool const bNearest  = a_Desc.m_HitMode == 2;
    // In this mode the accepted distance becomes the new limit, so further tests with the same
    // description accept only hits at least as near.
    if (bNearest)
    {
        if (fDistance > a_Desc.m_fMaxDistance)
            return TSFalse;
        a_Desc.m_fMaxDistance = fDistance;
    }
    // The static_cast below needs an animation record, so a record of another type is refused.
    if (*a_ppOut && (*a_ppOut)->GetCollisionDescType() != eCCollisionDesc::eECollisionDescType_Animation)
        return TSFalse;
    if (!*a_ppOut)
    {
        *a_ppOut = new eCAnimationCollisionDesc;
        (*a_ppOut)->Create();
    }
    auto &                      Record = static_cast<eCAnimationCollisionDesc &>(**a_ppOut);
    AnimKit::Actor::Lod const & Level  = m_pInstance->GetActor()->GetLod(u32Lod);
    AnimKit::Mesh const *       pMesh  = Level.m_pMesh;
    // The corners come from the mesh that was tested: the render mesh in the editor, else the collision mesh.
    AnimKit::Array<std::uint32_t> const & arrIndices = bEditor ? pMesh->m_arrIndices : Level.m_Collision.m_arrIndices;
    AnimKit::Array<AnimKit::Vec3> const & arrPositions =
        bEditor ? m_pInstance->GetDeformedPositions(u32Lod) : m_pInstance->GetCollisionPositions(u32Lod);
    // Stays -1 outside the editor, or when no submesh or material is found for the triangle.
    TSI32 iMaterial = -1;
    if (bEditor)
        for (AnimKit::SubMesh const & Sub : pMesh->m_arrSubMeshes)
            if (u32First >= Sub.m_u32StartIndex && u32First < Sub.m_u32StartIndex + Sub.m_u32NumIndices)
            {
                if (eCMaterialResource2 * pMaterial =
                        m_pResource->EnsureMaterial(Sub.m_u32Material, static_cast<TSU16>(u32Lod)))
                {
                    bTValArray<eCMaterialResource2 *> & arrMaterials = Record.AccessMaterials();
                    // Each material is listed once per record, and triangles refer to it by its
                    // index in that list.
                    iMaterial                                        = arrMaterials.Find(pMaterial);
                    if (iMaterial < 0)
                    {
                        arrMaterials.Add(pMaterial);
                        iMaterial = arrMaterials.GetCount() - 1;
                    }
                }
                break;
            }
    auto Corner = [&](std::uint32_t a_u32Index)
    {
        AnimKit::Vec3 const & p = arrPositions[arrIndices[a_u32Index]];
        return bCVector(p.x, p.y, p.z);
    };
    eCAnimationCollisionDesc::eSTriangle Triangle;
    // The second and third corners are exchanged, which reverses the winding of the stored
    // triangle.
    Triangle.m_Triangle.SetTriangle(Corner(u32First), Corner(u32First + 2), Corner(u32First + 1));
    Triangle.m_fDistance                                            = fDistance;
    Triangle.m_iMaterial                                            = iMaterial;
    bTValArray<eCAnimationCollisionDesc::eSTriangle> & arrTriangles = Record.AccessTriangles();
    // The nearest mode keeps a single triangle in slot 0; other modes collect one for each hit.
    if (bNearest && arrTriangles.GetCount() > 0)
        arrTriangles[0] = Triangle;
    else
        arrTriangles.Add(Triangle);
    // The node of the hit: the largest influence of the first corner of a skinned render mesh, else the mesh's node.
    TSI32 iHitNode = iNode;
    if (bEditor && pMesh->HasSkinning())
    {
        // Influences are stored per original vertex, so the render vertex is mapped back first.
        // The best weight starts at -1, so even an influence of weight 0 can be chosen.
        std::uint32_t const u32Org   = pMesh->m_arrOrgVertices[arrIndices[u32First]];
        std::uint32_t const u32Start = pMesh->m_arrInfluenceStart[u32Org];
        TSF32               fBest    = -1.0f;
        for (std::uint8_t i = 0; i < pMesh->m_arrInfluenceCount[u32Org]; ++i)
        {
            AnimKit::SkinInfluence const & Influence = pMesh->m_arrInfluences[u32Start + i];
            if (Influence.m_fWeight > fBest)
            {
                fBest    = Influence.m_fWeight;
                iHitNode = static_cast<TSI32>(Influence.m_u32Node);
            }
        }
    }
    Record.SetNodeIndex(iHitNode);
    Record.SetLocalToWorldMatrix(ToMatrix(m_pInstance->GetGlobalMatrix()));
    return TSTrue;
}

// Fills a_pPoints, which must have room for a_iCount entries, and returns how many were written.
// Without a direction triangles may repeat and the count is always reached. With one, each
// triangle gives at most one point, so fewer may come back.
TSI32 eCWrapper_emfx3ActorInstance::GetRandomPointsOnMesh(bCVector * a_pPoints, TSI32 a_iCount, bCVector * a_pDirection,
                                                          TSF32 a_fTolerance)
{
    if (!m_pInstance || !m_pInstance->GetActor() || !a_pPoints || a_iCount <= 0)
        return 0;
    m_pInstance->UpdateMeshDeformers(0.0f);
    std::uint32_t const    u32Lod = m_pInstance->GetMeshLod();
    AnimKit::Actor const & Actor  = *m_pInstance->GetActor();
    AnimKit::Mesh const *  pMesh  = nullptr;
    // Takes the first node that has a mesh at this level of detail; later meshes are not used.
    for (std::uint32_t n = 0; n < Actor.GetNumNodes() && !pMesh; ++n)
        pMesh = Actor.GetMesh(u32Lod, n);
    if (!pMesh)
        return 0;
    TSI32 const                           iTriangles   = static_cast<TSI32>(pMesh->GetNumIndices() / 3);
    AnimKit::Array<AnimKit::Vec3> const & arrPositions = m_pInstance->GetDeformedPositions(u32Lod);
    // The mesh's indices are used on the deformed positions, so both must have the same number of
    // vertices.
    if (iTriangles == 0 || arrPositions.size() != pMesh->GetNumVertices())
        return 0;
    bCMersenneTwister & Random = bCMersenneTwister::GetInstance();
    auto                Corner = [&](TSI32 a_iTriangle, TSI32 a_iCorner)
    {
        AnimKit::Vec3 const & p =
            arrPositions[pMesh->m_arrIndices[static_cast<std::size_t>(a_iTriangle * 3 + a_iCorner)]];
        return bCVector(p.x, p.y, p.z);
    };
    auto Place = [&](TSI32 a_iTriangle, bCVector & a_vecOut)
    {
        bCVector const p0 = Corner(a_iTriangle, 0);
        bCVector const e1 = Corner(a_iTriangle, 1) - p0;
        bCVector const e2 = Corner(a_iTriangle, 2) - p0;
        TSF32 const    c  = Random.RandF();
        TSF32 const    u  = Random.RandF();
        // c moves from the first corner towards the opposite edge and u runs along that edge. With
        // both at 0.5 the point is p0 + 0.25 e1 + 0.25 e2, and values from 0 to 1 stay inside the
        // triangle.
        a_vecOut          = p0 + e1 * c + (e2 * c - e1 * c) * u;
    };
    if (!a_pDirection)
    {
        for (TSI32 i = 0; i < a_iCount; ++i)
            Place(Random.RandCount(iTriangles), a_pPoints[i]);
        return a_iCount;
    }
    // The threshold is the least cosine between normal and direction, so the direction must have
    // length 1. A tolerance of 0.25 gives 0.75, which admits normals up to about 41 degrees away.
    TSF32 const fThreshold = std::fmin(1.0f, std::fmax(0.0f, 1.0f - a_fTolerance));
    if (fThreshold <= g_fEpsilon)
        return 0;
    // Each triangle is drawn once: the ones left are kept at the front of the list.
    bTValArray<TSI32> arrLeft;
    arrLeft.SetCount(iTriangles);
    for (TSI32 i = 0; i < iTriangles; ++i)
        arrLeft[i] = i;
    TSI32 iFound = 0;
    TSI32 iLeft  = iTriangles;
    while (iFound < a_iCount && iLeft > 0)
    {
        TSI32 const iPick        = Random.RandCount(iLeft);
        TSI32 const iTriangle    = arrLeft[iPick];
        // The last entry still left fills the gap: from {0, 1, 2, 3}, picking slot 1 takes
        // triangle 1 and leaves {0, 3, 2}. The list shrinks on every pass, so the loop ends even
        // when no triangle fits.
        arrLeft[iPick]           = arrLeft[--iLeft];
        bCVector const p0        = Corner(iTriangle, 0);
        bCVector       vecNormal = (Corner(iTriangle, 1) - p0).GetCrossProduct(Corner(iTriangle, 2) - p0);
        TSF32 const    fLength   = vecNormal.GetMagnitude();
        // A triangle without area has no normal; it is already off the list, so it is simply
        // passed over.
        if (!(fLength > 0.0f))
            continue;
        vecNormal = vecNormal * (1.0f / fLength);
        if (vecNormal.GetDotProduct(*a_pDirection) > fThreshold)
            Place(iTriangle, a_pPoints[iFound++]);
    }
    return iFound;
}
