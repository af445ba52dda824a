/*
 * Plays motions on an actor instance. MotionSystem::PlayMotion builds an instance from the
 * play-back settings and lists it; each Update then moves its weight, advances its clock and
 * finally deletes the instances that are stopping and have reached weight 0. Advance turns a time
 * step into loop passes, hands the time range of each pass to FireEvents, and calls Stop once the
 * motion has ended. Stop only marks the instance and starts a fade, so an instance outlives it
 * until the clean-up in Update. Start, stop, delete and event notices go to the handler of the
 * event manager, if there is one.
 */
#include <cmath>

#include "platform/emfx/ts_emfx.h"
#include "platform/emfx/ts_emfxinternal.h"

namespace AnimKit
{
    float MotionInstance::GetMaxTime() const
    {
        return m_pMotion ? m_pMotion->GetMaxTime() : 0.0f;
    }

    void MotionInstance::SetCurrentTime(float a_fTime)
    {
        // Both times move together and the first-pass mark is cleared, so a seek fires nothing by
        // itself: a forward step after a seek to 1.0 reports events later than 1.0, not one at
        // exactly 1.0.
        m_fCurrentTime = a_fTime;
        m_fLastTime    = a_fTime;
        m_fPassedTime  = 0.0f;
        m_bFirstPass   = false;
    }

    void MotionInstance::SetWeight(float a_fTargetWeight, float a_fBlendTime)
    {
        m_fTargetWeight = a_fTargetWeight;
        // Written as a negated comparison so that a NaN blend time also takes the immediate branch
        // instead of reaching the division.
        if (!(a_fBlendTime > 0.0f))
        {
            m_fWeight     = a_fTargetWeight;
            m_fWeightRate = 0.0f;
            return;
        }
        // The rate is weight per second, measured from the present weight: going from 0.25 to 1.0
        // in 0.5 seconds gives 1.5. The direction is not stored; UpdateWeight finds it by
        // comparing weight and target.
        m_fWeightRate = std::fabs(a_fTargetWeight - m_fWeight) / a_fBlendTime;
    }

    // May be called again while a fade runs: the new fade time replaces the old one, but the
    // handler hears of the stop only once. With a fade time of 0 the weight is 0 on return.
    void MotionInstance::Stop(float a_fFadeTime)
    {
        bool const bFirst = !m_bStopping;
        m_bStopping       = true;
        SetWeight(0.0f, a_fFadeTime);
        if (bFirst)
            if (MotionEventHandler * pHandler = Internal::GetHandler())
                pHandler->OnStopMotionInstance(this);
    }

    // Needs m_pMotion to be set, which PlayMotion ensures. Equal times count as forward and give
    // an empty range, so a clock that stands still fires nothing.
    void MotionInstance::FireEvents(float a_fFrom, float a_fTo)
    {
        // Forward: events in (from, to]; backward (from > to): in [to, from).
        Array<MotionEvent> const & arrEvents = m_pMotion->GetEvents();
        if (arrEvents.empty())
            return;
        MotionEventHandler * pHandler = Internal::GetHandler();
        if (!pHandler)
            return;
        bool const bForward = a_fTo >= a_fFrom;
        auto       Inside   = [&](float a_fTime)
        { return bForward ? (a_fTime > a_fFrom && a_fTime <= a_fTo) : (a_fTime >= a_fTo && a_fTime < a_fFrom); };
        std::size_t const uCount = arrEvents.size();
        for (std::size_t u = 0; u < uCount; ++u)
        {
            // Backward play walks the list from its end and meets an event's end time before its
            // start time.
            MotionEvent const & Event   = arrEvents[bForward ? u : uCount - 1 - u];
            float const         fFirst  = bForward ? Event.m_fStartTime : Event.m_fEndTime;
            float const         fSecond = bForward ? Event.m_fEndTime : Event.m_fStartTime;
            // The last argument tells which edge was crossed, not the direction: going backward,
            // the end time comes first and passes false, then the start time passes true. An event
            // whose two times are equal gets both calls.
            if (Inside(fFirst))
                pHandler->OnEvent(fFirst, static_cast<std::int32_t>(Event.m_u32Type), Event.m_strParameters.c_str(),
                                  m_pActorInstance, this, bForward);
            if (Inside(fSecond))
                pHandler->OnEvent(fSecond, static_cast<std::int32_t>(Event.m_u32Type), Event.m_strParameters.c_str(),
                                  m_pActorInstance, this, !bForward);
        }
    }

    // Moves the clock by one step. A paused instance keeps its time, but its weight still moves
    // because Update calls UpdateWeight separately.
    void MotionInstance::Advance(float a_fDelta)
    {
        m_fLastTime   = m_fCurrentTime;
        m_fPassedTime = 0.0f;
        if (m_bPaused || m_bEnded)
            return;
        float const fLength = GetMaxTime();
        float const fStep   = a_fDelta * m_fPlaySpeed * (m_enuPlayMode == PlayMode_Backward ? -1.0f : 1.0f);
        // The first pass reports events at its very start time too.
        float fFrom = m_fCurrentTime;
        // An infinite lower or upper bound makes the open side of the range include the start:
        // (-inf, 0.1] contains an event at 0, while (0, 0.1] does not.
        if (m_bFirstPass)
            fFrom = fStep >= 0.0f ? -INFINITY : INFINITY;
        m_bFirstPass  = false;
        m_fPassedTime = fStep;
        float fTime   = m_fCurrentTime + fStep;
        // An overflowing time is replaced by the end it runs towards, which the loops below then
        // count as a completed pass.
        if (!std::isfinite(fTime))
            fTime = fStep >= 0.0f ? fLength : 0.0f;
        if (!(fLength > 0.0f))
        {
            // A motion without length completes a pass with every update.
            FireEvents(fFrom, 0.0f);
            fTime = 0.0f;
            // A motion with a loop limit ends here at once, whatever the limit. An endless one
            // stays at time 0.
            if (m_iNumLoops >= 0)
            {
                m_iCurrentLoop = m_iNumLoops;
                m_bEnded       = true;
            }
        }
        else if (fStep >= 0.0f)
        {
            // A step of many lengths wraps by the remainder after a bounded number of passes.
            int iPasses = 0;
            // Each turn closes one pass. With length 2, time 1.5 and step 1.0, the time is 2.5:
            // events in (1.5, 2] fire, the time wraps to 0.5, and the call after the loop fires
            // those up to 0.5, including one at 0.
            while (fTime >= fLength)
            {
                FireEvents(fFrom, fLength);
                // A negative limit means endless. With m_iCurrentLoop at 0, the limits 0 and 1
                // both end on the first completed pass. The time is held at the length rather than
                // wrapped, so the last pose stays.
                if (m_iNumLoops >= 0 && m_iCurrentLoop + 1 >= m_iNumLoops)
                {
                    m_iCurrentLoop = m_iNumLoops;
                    fTime          = fLength;
                    m_bEnded       = true;
                    break;
                }
                ++m_iCurrentLoop;
                fTime -= fLength;
                fFrom = -INFINITY;
                // Keeps a huge step over a tiny length from looping for very long. Passes dropped
                // by the remainder fire no events and are not added to m_iCurrentLoop.
                if (++iPasses >= 64)
                    fTime = std::fmod(fTime, fLength);
            }
            if (!m_bEnded)
                FireEvents(fFrom, fTime);
        }
        else
        {
            int iPasses = 0;
            // Mirror of the forward loop: 0 closes the pass and the time wraps up by one length.
            // With length 2, time 0.5 and step -1.0, events in [0, 0.5) fire, then the time
            // becomes 1.5 and those from 1.5 upwards fire.
            while (fTime <= 0.0f)
            {
                FireEvents(fFrom, 0.0f);
                if (m_iNumLoops >= 0 && m_iCurrentLoop + 1 >= m_iNumLoops)
                {
                    m_iCurrentLoop = m_iNumLoops;
                    fTime          = 0.0f;
                    m_bEnded       = true;
                    break;
                }
                ++m_iCurrentLoop;
                fTime += fLength;
                fFrom = INFINITY;
                if (++iPasses >= 64)
                    fTime = fLength - std::fmod(-fTime, fLength);
            }
            if (!m_bEnded)
                FireEvents(fFrom, fTime);
        }
        // The limit is compared with the position inside the current loop, not with the total time
        // played, so a limit at or above the motion's length has no effect.
        if (!m_bEnded && m_fMaxPlayTime > 0.0f && fStep >= 0.0f && fTime >= m_fMaxPlayTime)
        {
            fTime    = m_fMaxPlayTime;
            m_bEnded = true;
        }
        m_fCurrentTime = fTime;
        if (m_bEnded)
        {
            // Without a fade the weight drops to 0 here, so the clean-up loop of the same Update
            // deletes the instance.
            Stop(0.0f);
            return;
        }
        // The blend-out starts so that the weight reaches 0 at the end of the last loop.
        if (m_iNumLoops >= 0 && m_iCurrentLoop + 1 >= m_iNumLoops && m_fBlendOutTime > 0.0f && !m_bBlendingOut &&
            !m_bStopping && m_fPlaySpeed != 0.0f)
        {
            // Motion time left, turned into real seconds by the speed: length 4, time 3.5 and
            // speed 2 leave 0.25 seconds.
            float const fLeft = (m_enuPlayMode == PlayMode_Backward ? m_fCurrentTime : fLength - m_fCurrentTime) /
                                std::fabs(m_fPlaySpeed);
            if (fLeft <= m_fBlendOutTime)
            {
                // Set once so that later updates don't restart the fade. The fade lasts the time
                // really left, not the configured one, and uses SetWeight rather than Stop, so the
                // stop notice waits for the actual end.
                m_bBlendingOut = true;
                SetWeight(0.0f, fLeft);
            }
        }
    }

    void MotionInstance::UpdateWeight(float a_fDelta)
    {
        if (m_fWeight == m_fTargetWeight)
            return;
        float const fMove = m_fWeightRate * a_fDelta;
        // Clamping to the target prevents overshoot and makes the equality test above succeed on
        // later updates.
        if (m_fWeight < m_fTargetWeight)
            m_fWeight = m_fWeight + fMove >= m_fTargetWeight ? m_fTargetWeight : m_fWeight + fMove;
        else
            m_fWeight = m_fWeight - fMove <= m_fTargetWeight ? m_fTargetWeight : m_fWeight - fMove;
    }

    // --- the motion system -------------------------------------------------------------------

    MotionSystem::~MotionSystem()
    {
        while (!m_arrInstances.empty())
            DeleteInstance(static_cast<std::uint32_t>(m_arrInstances.size() - 1));
    }

    // Returns null for a null motion or a failed allocation. The settings are copied, so a_pInfo
    // need not outlive the call; the motion is kept by pointer and must outlive the instance.
    MotionInstance * MotionSystem::PlayMotion(Motion * a_pMotion, PlayBackInfo const * a_pInfo)
    {
        if (!a_pMotion)
            return nullptr;
        PlayBackInfo const   Defaults;
        PlayBackInfo const & Info   = a_pInfo ? *a_pInfo : Defaults;
        void *               pBlock = Allocate(sizeof(MotionInstance), MemoryCategory_Default, alignof(MotionInstance));
        if (!pBlock)
            return nullptr;
        auto * pInstance            = new (pBlock) MotionInstance();
        pInstance->m_pMotion        = a_pMotion;
        pInstance->m_pActorInstance = &m_Owner;
        pInstance->m_u64Serial      = Internal::NextSerial();
        pInstance->m_u64Order       = pInstance->m_u64Serial;
        pInstance->m_fPlaySpeed     = Info.m_fPlaySpeed;
        pInstance->m_iNumLoops      = Info.m_iNumLoops < 0 ? -1 : Info.m_iNumLoops;
        pInstance->m_u32Priority    = Info.m_u32Priority;
        pInstance->m_enuBlendMode   = Info.m_enuBlendMode;
        pInstance->m_enuPlayMode    = Info.m_enuPlayMode;
        pInstance->m_fMaxPlayTime   = Info.m_fMaxPlayTime;
        pInstance->m_bMix           = Info.m_bMix;
        pInstance->m_fBlendInTime   = Info.m_fBlendInTime;
        pInstance->m_fBlendOutTime  = Info.m_fBlendOutTime;
        pInstance->m_fCurrentTime   = Info.m_enuPlayMode == PlayMode_Backward ? a_pMotion->GetMaxTime() : 0.0f;
        pInstance->m_fLastTime      = pInstance->m_fCurrentTime;
        // Must come before SetWeight, which derives its rate from the present weight: a blend-in
        // of 0.5 seconds to 1.0 starts at 0 with rate 2.
        pInstance->m_fWeight        = Info.m_fBlendInTime > 0.0f ? 0.0f : Info.m_fTargetWeight;
        pInstance->SetWeight(Info.m_fTargetWeight, Info.m_fBlendInTime);
        // Sub-motions drive the nodes of exactly their names; morph tracks the targets of theirs.
        if (a_pMotion->GetType() == Motion::Type_Skeletal)
        {
            auto const & Skeletal = static_cast<SkeletalMotion const &>(*a_pMotion);
            pInstance->m_arrNodeOfTrack.resize(Skeletal.GetNumSubMotions());
            for (std::uint32_t i = 0; i < Skeletal.GetNumSubMotions(); ++i)
                pInstance->m_arrNodeOfTrack[i] = m_Owner.GetActor()->FindNodeIndex(Skeletal.GetSubMotion(i).GetName());
        }
        else
        {
            // Whatever is not skeletal is cast to a morph motion, so a further motion type would
            // need its own branch.
            auto const & Morph = static_cast<ProgressiveMorphMotion const &>(*a_pMotion);
            pInstance->m_arrNodeOfTrack.resize(Morph.GetNumTracks());
            for (std::uint32_t i = 0; i < Morph.GetNumTracks(); ++i)
                pInstance->m_arrNodeOfTrack[i] =
                    m_Owner.GetMorphSetup().FindTarget(Morph.GetTrack(i).m_strTarget.c_str());
        }
        // Listed before the notice, so the handler already finds the instance in this system.
        m_arrInstances.push_back(pInstance);
        if (MotionEventHandler * pHandler = Internal::GetHandler())
            pHandler->OnStartMotionInstance(pInstance);
        return pInstance;
    }

    // Accepts a pointer to a deleted instance: it is only compared until a listed one matches. The
    // serial then tells a new instance at a reused address from the old one.
    bool MotionSystem::IsListed(MotionInstance const * a_pInstance, std::uint64_t a_u64Serial) const
    {
        if (!a_pInstance)
            return false;
        for (MotionInstance const * pInstance : m_arrInstances)
            if (pInstance == a_pInstance)
                return pInstance->m_u64Serial == a_u64Serial;
        return false;
    }

    // An instance that is paused or fading out still counts as playing.
    bool MotionSystem::IsPlaying(Motion const * a_pMotion) const
    {
        for (MotionInstance const * pInstance : m_arrInstances)
            if (pInstance->m_pMotion == a_pMotion && !pInstance->m_bEnded)
                return true;
        return false;
    }

    void MotionSystem::StopAllMotions(float a_fFadeTime)
    {
        // The size is read again on each turn, so an instance that a handler starts here from its
        // stop notice is stopped too.
        for (std::size_t u = 0; u < m_arrInstances.size(); ++u)
            m_arrInstances[u]->Stop(a_fFadeTime);
    }

    void MotionSystem::Update(float a_fDelta)
    {
        // Handlers may play or stop motions while the events fire: walk by index.
        for (std::size_t u = 0; u < m_arrInstances.size(); ++u)
        {
            // The weight moves first, so that a fade that starts now (the
            // blend-out before the end, a stop at the end) counts from the next update.
            MotionInstance * pInstance = m_arrInstances[u];
            pInstance->UpdateWeight(a_fDelta);
            pInstance->Advance(a_fDelta);
        }
        // Goes backward so that erasing an entry does not shift those still to be visited. The
        // stopping mark is needed because a motion that is just blending in also has weight 0.
        for (std::size_t u = m_arrInstances.size(); u-- > 0;)
        {
            MotionInstance const * pInstance = m_arrInstances[u];
            if (pInstance->m_bStopping && pInstance->m_fWeight <= 0.0f)
                DeleteInstance(static_cast<std::uint32_t>(u));
        }
    }

    // The index must be valid. The instance leaves the list before the notice, yet stays alive
    // during it; the handler must not keep the pointer afterwards.
    void MotionSystem::DeleteInstance(std::uint32_t a_u32Index)
    {
        MotionInstance * pInstance = m_arrInstances[a_u32Index];
        m_arrInstances.erase(m_arrInstances.begin() + a_u32Index);
        if (MotionEventHandler * pHandler = Internal::GetHandler())
            pHandler->OnDeleteMotionInstance(pInstance);
        pInstance->~MotionInstance();
        Free(pInstance);
    }
} // namespace AnimKit
