/*
 * Plays themes of paired looped tracks through FMOD, stepped by one Update call per frame, and
 * keeps the name look-ups and the call log behind that. PlayTheme records the wanted theme and the
 * link to wait for; Update then reads the mixer clock, moves the fight weight and steps the phases
 * from idle to playing, through an optional overlay, to the next theme. BeginTheme requests
 * streams, PollVoice turns a loaded stream into a channel, and UpdatePlaying decides when to
 * leave. Themes report changed tracks by raising a generation number, which the module compares
 * with the one it stored. SetDevice has to come before Start; until then Update advances the time
 * but plays nothing.
 */
#include "platform/music/ts_rkmusicmodule.h"
#include "platform/music/ts_rkmusiccontrol.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <mutex>

#include "platform/fmod/ts_fmod.h"

namespace
{
    constexpr std::size_t g_RKMusicLogLimit = 4096;

    // Guards g_RKMusicLogLines; the functions that touch the lines hold it for their whole body.
    std::mutex              g_RKMusicLogMutex;
    std::deque<std::string> g_RKMusicLogLines;
    // Read when a module is asked for, so modules that already exist play on after a change.
    bool                    g_bRKMusicNoMusic = false;

    std::string RKMusicName(IRKMusicTheme * a_pTheme)
    {
        return a_pTheme ? std::string(a_pTheme->GetName().GetText()) : std::string("<none>");
    }

    // Clears the slot after the release, so a second call on the same slot does nothing.
    template <class T> void RKMusicRelease(T *& a_rpObject)
    {
        if (a_rpObject)
            a_rpObject->Release();
        a_rpObject = nullptr;
    }

    // The new reference is taken before the old one is given back. In the other order, assigning
    // the object a slot already holds could destroy it when the slot had the last reference.
    template <class T> void RKMusicAssign(T *& a_rpSlot, T * a_pObject)
    {
        if (a_pObject)
            a_pObject->AddRef();
        RKMusicRelease(a_rpSlot);
        a_rpSlot = a_pObject;
    }
} // namespace

void g_RKMusicLog(std::string a_strLine)
{
    std::lock_guard<std::mutex> Lock(g_RKMusicLogMutex);
    g_RKMusicLogLines.push_back(std::move(a_strLine));
    // One line comes in per call, so dropping one is enough to hold the limit: the 4097th line
    // pushes out the first.
    if (g_RKMusicLogLines.size() > g_RKMusicLogLimit)
        g_RKMusicLogLines.pop_front();
}

void RKMusicTest_SetNoMusic(bool a_bNoMusic)
{
    g_bRKMusicNoMusic = a_bNoMusic;
}

void RKMusicTest_ClearLog()
{
    std::lock_guard<std::mutex> Lock(g_RKMusicLogMutex);
    g_RKMusicLogLines.clear();
}

std::vector<std::string> RKMusicTest_GetLog()
{
    // The lines are copied under the lock, so the caller's list does not change with later calls.
    std::lock_guard<std::mutex> Lock(g_RKMusicLogMutex);
    return std::vector<std::string>(g_RKMusicLogLines.begin(), g_RKMusicLogLines.end());
}

CRKTimeSpan CRKTimeSpan::FromMilliseconds(double a_dMilliseconds)
{
    double const dTicks = a_dMilliseconds * static_cast<double>(TicksPerMillisecond);
    // Tested first because comparisons with NaN are false: it would pass both limit checks below
    // and reach llround, which has no defined result for it.
    if (std::isnan(dTicks))
        return CRKTimeSpan(0);
    // 2^63 as a double; anything from there on saturates.
    constexpr double dLimit = 9223372036854775808.0;
    // The largest 64-bit value is 2^63 - 1, which a double cannot hold exactly, so the test is
    // against 2^63 with >=. Doubles below that fit the range.
    if (dTicks >= dLimit)
        return CRKTimeSpan(std::numeric_limits<TSI64>::max());
    if (dTicks <= -dLimit)
        return CRKTimeSpan(std::numeric_limits<TSI64>::min());
    // 1.5 ms gives 15,000 ticks; 0.00006 ms is 0.6 of a tick and gives 1.
    return CRKTimeSpan(static_cast<TSI64>(std::llround(dTicks)));
}

// ---------------------------------------------------------------------------
// Tracks, themes, transitions

bCString CRKMusicTrackLocal::GetName()
{
    return bCString(m_strName.c_str());
}

bCString CRKMusicTrackLocal::GetSound()
{
    return bCString(m_strSound.c_str());
}

void CRKMusicTrackLocal::SetName(const char * a_pcName)
{
    // The old name is copied before it is overwritten because OnRename needs it as the key to find
    // the entry. Setting the same name again reports nothing.
    std::string const strOld = m_strName;
    m_strName                = a_pcName ? a_pcName : "";
    if (m_pIndex && strOld != m_strName)
        m_pIndex->OnRename(this, strOld, m_strName);
}

// Does not reach the themes that use this track: a playing theme keeps its old stream until
// UpdateTracks or SetTrack is called on it.
void CRKMusicTrackLocal::SetSound(const char * a_pcName)
{
    m_strSound = a_pcName ? a_pcName : "";
}

CRKMusicThemeLocal::~CRKMusicThemeLocal()
{
    for (IRKMusicTrack *& pTrack : m_arrTracks)
        RKMusicRelease(pTrack);
}

bCString CRKMusicThemeLocal::GetName()
{
    return bCString(m_strName.c_str());
}

void CRKMusicThemeLocal::SetName(const char * a_pcName)
{
    std::string const strOld = m_strName;
    m_strName                = a_pcName ? a_pcName : "";
    if (m_pIndex && strOld != m_strName)
        m_pIndex->OnRename(this, strOld, m_strName);
}

IRKMusicTrack * CRKMusicThemeLocal::GetTrack(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= ETrack_Count || !m_arrTracks[a_iIndex])
        return nullptr;
    m_arrTracks[a_iIndex]->AddRef();
    return m_arrTracks[a_iIndex];
}

void CRKMusicThemeLocal::SetTrack(TSI32 a_iIndex, IRKMusicTrack * a_pTrack)
{
    if (a_iIndex < 0 || a_iIndex >= ETrack_Count)
        return;
    RKMusicAssign(m_arrTracks[a_iIndex], a_pTrack);
    // Raised even when the same track is set again, so a playing theme starts anew at the next
    // Update.
    ++m_u32Generation;
}

TSI32 CRKMusicThemeLocal::GetTransition()
{
    return m_iTransition;
}

// Leaves the generation alone: the number is read when a change to this theme takes place, so
// setting it does not restart a playing theme.
void CRKMusicThemeLocal::SetTransition(TSI32 a_iTransition)
{
    m_iTransition = a_iTransition;
}

void CRKMusicThemeLocal::UpdateTracks()
{
    ++m_u32Generation;
}

// The index is not checked; callers pass 0 or 1. An empty result stands for both an unset track
// and a track without a sound, which the callers treat alike.
std::string CRKMusicThemeLocal::GetTrackSound(TSI32 a_iIndex) const
{
    IRKMusicTrack * pTrack = m_arrTracks[a_iIndex];
    return pTrack ? std::string(pTrack->GetSound().GetText()) : std::string();
}

CRKMusicTransitionLocal::~CRKMusicTransitionLocal()
{
    RKMusicRelease(m_pOverlay);
}

IRKMusicTrack * CRKMusicTransitionLocal::GetOverlayTrack()
{
    if (m_pOverlay)
        m_pOverlay->AddRef();
    return m_pOverlay;
}

void CRKMusicTransitionLocal::SetOverlayTrack(IRKMusicTrack * a_pTrack)
{
    RKMusicAssign(m_pOverlay, a_pTrack);
}

// ---------------------------------------------------------------------------
// The module

CRKMusicModuleLocal::~CRKMusicModuleLocal()
{
    // Gives back the module's playback references first; the containers below still hold theirs,
    // so the named objects stay alive for the loops.
    StopAll();
    // Objects a caller still holds outlive the index.
    for (auto & Entry : m_mapTracks)
    {
        // Without this, a later SetName by a caller who still holds the track would call OnRename
        // on a destroyed module.
        static_cast<CRKMusicTrackLocal *>(Entry.second)->m_pIndex = nullptr;
        Entry.second->Release();
    }
    for (auto & Entry : m_mapThemes)
    {
        static_cast<CRKMusicThemeLocal *>(Entry.second)->m_pIndex = nullptr;
        Entry.second->Release();
    }
    for (auto & Entry : m_arrTransitions)
        Entry->Release();
    // These objects left their map when renamed but kept its reference, which is released here.
    // The list mixes tracks and themes as IRKUnknown, so the casts find out which one each is.
    for (IRKUnknown * pObject : m_arrShadowed)
    {
        if (auto * pTrack = dynamic_cast<CRKMusicTrackLocal *>(pObject))
            pTrack->m_pIndex = nullptr;
        if (auto * pTheme = dynamic_cast<CRKMusicThemeLocal *>(pObject))
            pTheme->m_pIndex = nullptr;
        pObject->Release();
    }
}

TSI64 CRKMusicModuleLocal::GetGlobalTime()
{
    return m_i64Time;
}

TSU32 CRKMusicModuleLocal::GetThreshold()
{
    return m_u32ThresholdMs;
}

void CRKMusicModuleLocal::SetSituation(TSF32 a_fSituation)
{
    char acLine[48];
    // The log shows the value as given, before clamping: 2.0 is logged as 2.00 and stored as 1.
    std::snprintf(acLine, sizeof acLine, "SetSituation %.2f", static_cast<double>(a_fSituation));
    g_RKMusicLog(acLine);
    // NaN counts as explore.
    m_fSituation = a_fSituation >= 0.0f ? (a_fSituation <= 1.0f ? a_fSituation : 1.0f) : 0.0f;
}

IRKMusicTheme * CRKMusicModuleLocal::GetCurrentTheme()
{
    if (m_pCurrent)
        m_pCurrent->AddRef();
    return m_pCurrent;
}

// While an overlay plays, GetCurrentTheme gives null and this gives the theme that follows. With
// no change pending both give the same theme.
IRKMusicTheme * CRKMusicModuleLocal::GetNextTheme()
{
    IRKMusicTheme * pNext = m_enuPhase == EPhase_Overlay || m_pTarget != m_pCurrent ? m_pTarget : m_pCurrent;
    if (pNext)
        pNext->AddRef();
    return pNext;
}

void CRKMusicModuleLocal::PlayTheme(IRKMusicTheme * a_pTheme)
{
    g_RKMusicLog("PlayTheme " + RKMusicName(a_pTheme));
    // A repeat must not compute the link again. With a change due at 2000 ms and a repeat at 2010
    // ms, before Update has seen the link pass, the wait would move on to a later link.
    if (a_pTheme == m_pTarget)
        return;
    RKMusicAssign(m_pTarget, a_pTheme);
    // Asking for the playing theme again while a change is pending cancels the change, since
    // UpdatePlaying does nothing more once target and current agree.
    if (m_enuPhase == EPhase_Playing && m_pTarget != m_pCurrent)
    {
        // Taken afresh because UpdatePlaying tracks the position only while a change is pending. A
        // stale 7000 against a present 500 would look like a loop turn and change the theme at
        // once.
        m_u32LastPosMs  = PositionOfPlaying();
        m_u32WaitLinkMs = NextLinkOfPlaying();
    }
}

void CRKMusicModuleLocal::Stop()
{
    g_RKMusicLog("Stop");
    StopAll();
}

void CRKMusicModuleLocal::SetDevice(IRKMusicDevice * a_pDevice)
{
    g_RKMusicLog(a_pDevice ? "SetDevice" : "SetDevice <none>");
    // Nothing sets m_bStarted back, so the device is fixed from Start on, even after Stop. It is
    // held without a reference and has to stay valid as long as the module uses it.
    if (m_bStarted)
        return;
    m_pDevice = a_pDevice;
}

IRKMusicTrack * CRKMusicModuleLocal::GetTrack(const char * a_pcName)
{
    std::string const strName = a_pcName ? a_pcName : "";
    g_RKMusicLog("GetTrack " + strName);
    auto It = m_mapTracks.find(strName);
    if (It == m_mapTracks.end())
    {
        CRKMusicTrackLocal * pTrack = g_RKNewObject<CRKMusicTrackLocal>();
        // Named before m_pIndex is set, so this first naming is not reported as a rename of an
        // object the map does not hold yet.
        pTrack->SetName(strName.c_str());
        pTrack->m_pIndex = this;
        // This reference belongs to the map; the one further down goes to the caller.
        pTrack->AddRef();
        It = m_mapTracks.emplace(strName, pTrack).first;
    }
    It->second->AddRef();
    return It->second;
}

IRKMusicTheme * CRKMusicModuleLocal::GetTheme(const char * a_pcName)
{
    std::string const strName = a_pcName ? a_pcName : "";
    g_RKMusicLog("GetTheme " + strName);
    auto It = m_mapThemes.find(strName);
    if (It == m_mapThemes.end())
    {
        CRKMusicThemeLocal * pTheme = g_RKNewObject<CRKMusicThemeLocal>();
        pTheme->SetName(strName.c_str());
        pTheme->m_pIndex = this;
        pTheme->AddRef();
        It = m_mapThemes.emplace(strName, pTheme).first;
    }
    It->second->AddRef();
    return It->second;
}

IRKMusicTransition * CRKMusicModuleLocal::GetTransition(const char * a_pcName)
{
    std::string const strName = a_pcName ? a_pcName : "";
    g_RKMusicLog("GetTransition " + strName);
    // The map gives a position in m_arrTransitions, not a pointer, because OverlayOf counts
    // transitions in the order they were made. Entries are not removed while the module lives, so
    // positions and numbers stay valid. Null and the empty name share one transition.
    auto It = m_mapTransitionIndex.find(strName);
    if (It == m_mapTransitionIndex.end())
    {
        CRKMusicTransitionLocal * pTransition = g_RKNewObject<CRKMusicTransitionLocal>();
        pTransition->AddRef();
        m_arrTransitions.push_back(pTransition);
        m_arrTransitionNames.push_back(strName);
        It = m_mapTransitionIndex.emplace(strName, m_arrTransitions.size() - 1).first;
    }
    IRKMusicTransition * pTransition = m_arrTransitions[It->second];
    pTransition->AddRef();
    return pTransition;
}

// The object moves to its new name; an object already there keeps it (its
// name is then taken twice, and the look-up finds the one that had it
// first).
void CRKMusicModuleLocal::OnRename(IRKUnknown * a_pObject, std::string const & a_strOld, std::string const & a_strNew)
{
    // Moves the object within one map and tells whether that map held it. Example: with theme A
    // under "tmp" and B under "Town", renaming A to "Town" erases "tmp", fails to insert and puts
    // A in m_arrShadowed; GetTheme("Town") still finds B, and "tmp" is free.
    auto Move = [&](auto & a_rMap)
    {
        auto It = a_rMap.find(a_strOld);
        // The name alone is not enough: a track and a theme may share it, or another object may
        // own it. Comparing the object keeps the wrong entry from being moved.
        if (It == a_rMap.end() || static_cast<IRKUnknown *>(It->second) != a_pObject)
            return false;
        auto * pObject = It->second;
        a_rMap.erase(It);
        if (!a_rMap.emplace(a_strNew, pObject).second)
            m_arrShadowed.push_back(pObject);
        return true;
    };
    if (!Move(m_mapTracks))
        Move(m_mapThemes);
}

// A theme asked for earlier waits in m_pTarget and begins with the next Update.
void CRKMusicModuleLocal::Start()
{
    g_RKMusicLog("Start");
    m_bStarted = true;
}

// ---------------------------------------------------------------------------
// Playback

void CRKMusicModuleLocal::SVoice::Drop()
{
    // The channel is stopped before the stream is released, because it plays the sound the stream
    // supplied.
    if (pChannel)
        pChannel->stop();
    pChannel = nullptr;
    RKMusicRelease(pStream);
}

// Leaves m_bStarted, the situation and the fight weight as they are, so a PlayTheme afterwards
// starts music again at the next Update.
void CRKMusicModuleLocal::StopAll()
{
    for (SVoice & Voice : m_arrVoices)
        Voice.Drop();
    m_Overlay.Drop();
    RKMusicRelease(m_pCurrent);
    RKMusicRelease(m_pTarget);
    m_enuPhase       = EPhase_Idle;
    m_bVoicesPlaying = false;
}

void CRKMusicModuleLocal::AdvanceTime(TSU32 & a_rDeltaMs)
{
    a_rDeltaMs                   = 0;
    FMOD::System * const pSystem = m_pDevice ? m_pDevice->GetSystem() : nullptr;
    if (!pSystem)
        return;
    unsigned int uHi = 0, uLo = 0;
    int          iRate = 0;
    if (pSystem->getDSPClock(&uHi, &uLo) != FMOD_OK ||
        pSystem->getSoftwareFormat(&iRate, nullptr, nullptr, nullptr, nullptr, nullptr) != FMOD_OK || iRate <= 0)
        return;
    TSU64 const u64Frames = (static_cast<TSU64>(uHi) << 32) | uLo;
    // The first reading, or one lower than the last, only sets a new base and gives a delta of 0.
    // Otherwise the unsigned subtraction below would wrap to a huge step.
    if (!m_bClockKnown || u64Frames < m_u64LastFrames)
    {
        m_bClockKnown   = true;
        m_u64LastFrames = u64Frames;
        return;
    }
    TSU64 const u64Delta = u64Frames - m_u64LastFrames;
    m_u64LastFrames      = u64Frames;
    // 1024 frames at 48,000 Hz add 213,333 ticks and give a delta of 21 ms.
    m_i64Time +=
        static_cast<TSI64>(u64Delta * static_cast<TSU64>(CRKTimeSpan::TicksPerSecond) / static_cast<TSU64>(iRate));
    a_rDeltaMs = static_cast<TSU32>(u64Delta * 1000u / static_cast<TSU64>(iRate));
}

bool CRKMusicModuleLocal::RequestStream(SVoice & a_rVoice, std::string const & a_strSound)
{
    // Dropped before the checks, so the voice falls silent even when there is no new sound to
    // request.
    a_rVoice.Drop();
    if (a_strSound.empty() || !m_pDevice)
        return false;
    IRKMusicSoundStream * pStream = nullptr;
    if (!m_pDevice->CreateSoundStream(a_strSound.c_str(), &pStream))
        return false;
    // The reference the device handed out passes to the voice, so there is no AddRef; Drop or
    // PollVoice releases it.
    a_rVoice.pStream = pStream;
    return pStream != nullptr;
}

// Ready: the stream has its sound (or never will); then its channel is made.
bool CRKMusicModuleLocal::PollVoice(SVoice & a_rVoice, bool a_bLoop, TSF32 a_fVolume)
{
    // True means there is nothing left to wait for, not that the voice sounds: a voice without a
    // stream counts as done.
    if (a_rVoice.pChannel || !a_rVoice.pStream)
        return true;
    TSI32 const iState = a_rVoice.pStream->GetState();
    if (iState == IRKMusicSoundStream::EState_Loading)
        return false;
    FMOD::Sound * const  pSound  = iState == IRKMusicSoundStream::EState_Ready ? a_rVoice.pStream->GetSound() : nullptr;
    FMOD::System * const pSystem = m_pDevice ? m_pDevice->GetSystem() : nullptr;
    if (!pSound || !pSystem)
    {
        // A sound that cannot be had leaves the voice empty and done, so it neither holds up the
        // theme nor is tried again at the next poll.
        RKMusicRelease(a_rVoice.pStream);
        return true;
    }
    FMOD::Channel * pChannel = nullptr;
    // Started paused so that group, loop mode and volume are in place before the first sample is
    // heard.
    if (pSystem->playSound(FMOD_CHANNEL_FREE, pSound, true, &pChannel) != FMOD_OK || !pChannel)
    {
        RKMusicRelease(a_rVoice.pStream);
        return true;
    }
    if (FMOD::ChannelGroup * pGroup = m_pDevice->GetChannelGroup())
        pChannel->setChannelGroup(pGroup);
    pChannel->setMode(a_bLoop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF);
    pChannel->setLoopCount(a_bLoop ? -1 : 0);
    pChannel->setVolume(a_fVolume);
    pChannel->setPaused(false);
    a_rVoice.pChannel = pChannel;
    return true;
}

// Null stops the voices and leaves the module idle with no current theme; UpdatePlaying uses this
// before an overlay.
void CRKMusicModuleLocal::BeginTheme(IRKMusicTheme * a_pTheme)
{
    for (SVoice & Voice : m_arrVoices)
        Voice.Drop();
    RKMusicAssign(m_pCurrent, a_pTheme);
    m_bVoicesPlaying = false;
    m_u32LastPosMs   = 0;
    m_enuPhase       = a_pTheme ? EPhase_Playing : EPhase_Idle;
    if (!a_pTheme)
        return;
    g_RKMusicLog("BeginTheme " + RKMusicName(a_pTheme));
    // The cast is unchecked, so PlayTheme must be given themes of this class, as GetTheme makes
    // them.
    auto * const pTheme = static_cast<CRKMusicThemeLocal *>(a_pTheme);
    // Stored with the request, so that UpdatePlaying notices any track change made after it.
    m_u32Generation     = pTheme->GetGeneration();
    for (TSI32 i = 0; i < CRKMusicThemeLocal::ETrack_Count; ++i)
        RequestStream(m_arrVoices[i], pTheme->GetTrackSound(i));
}

// The overlay of the transition the theme names: number n is the n-th
// transition made with a name (one without a name is a document's
// provisional one); null without one.
IRKMusicTrack * CRKMusicModuleLocal::OverlayOf(IRKMusicTheme * a_pTheme)
{
    if (!a_pTheme)
        return nullptr;
    // Unnamed transitions are passed over without counting. With the names "", "A" and "B", number
    // 2 skips the first, falls to 1 at "A" and to 0 at "B". A number beyond the named ones gives
    // null.
    TSI32 iLeft = a_pTheme->GetTransition();
    if (iLeft <= 0)
        return nullptr;
    for (std::size_t i = 0; i < m_arrTransitions.size(); ++i)
        if (!m_arrTransitionNames[i].empty() && --iLeft == 0)
            return m_arrTransitions[i]->GetOverlayTrack();
    return nullptr;
}

// Explore leads when it has a channel, else fight, so a theme with a fight track alone can still
// time its change. NextLinkOfPlaying picks its sound by the same test; the two must agree, or
// links and position would belong to different sounds.
FMOD::Channel * CRKMusicModuleLocal::LeadChannel() const
{
    return m_arrVoices[0].pChannel ? m_arrVoices[0].pChannel : m_arrVoices[1].pChannel;
}

TSU32 CRKMusicModuleLocal::PositionOfPlaying() const
{
    unsigned int    uPos     = 0;
    FMOD::Channel * pChannel = LeadChannel();
    if (pChannel)
        pChannel->getPosition(&uPos, FMOD_TIMEUNIT_MS);
    return uPos;
}

// The first link after the playing position of the lead sound; without one
// the change waits for the sound's end (its loop turn).
TSU32 CRKMusicModuleLocal::NextLinkOfPlaying()
{
    TSU32 const uNoLink = std::numeric_limits<TSU32>::max();
    if (!m_pCurrent || !m_pDevice)
        return uNoLink;
    auto * const      pTheme   = static_cast<CRKMusicThemeLocal *>(m_pCurrent);
    std::string const strSound = pTheme->GetTrackSound(m_arrVoices[0].pChannel ? 0 : 1);
    if (strSound.empty())
        return uNoLink;
    IRKMusicSoundInfo * pInfo = nullptr;
    // Success can still come with a null object, so both are tested.
    if (!m_pDevice->CreateSoundInfo(strSound.c_str(), &pInfo) || !pInfo)
        return uNoLink;
    TSU32 const uPos   = PositionOfPlaying();
    TSU32       uBest  = uNoLink;
    TSU32 const uCount = pInfo->GetLinkCount();
    for (TSU32 i = 0; i < uCount; ++i)
    {
        bCString strName;
        TSU32    uValue = 0, uExtra = 0;
        // Links may come in any order. At 2500 ms with links at 6000, 2000 and 4000 the result is
        // 4000; a link exactly at the position counts as passed.
        if (pInfo->GetLink(i, strName, uValue, uExtra) && uValue > uPos && uValue < uBest)
            uBest = uValue;
    }
    pInfo->Release();
    return uBest;
}

void CRKMusicModuleLocal::Update()
{
    g_RKMusicLog("Update");
    TSU32 uDeltaMs = 0;
    // Runs before the started test, so the global time moves without music and the first frame
    // after Start gets just its own delta instead of the whole wait.
    AdvanceTime(uDeltaMs);
    if (!m_bStarted)
        return;

    // The fight weight follows the situation across the crossfade window.
    TSF32 const fTarget = m_fSituation >= 0.5f ? 1.0f : 0.0f;
    // With a window of 1000 ms and a delta of 20 ms the step is 0.02, so a full fade takes 50 such
    // frames. The fmin and fmax below stop it from overshooting the target.
    TSF32 const fStep   = m_u32ThresholdMs ? static_cast<TSF32>(uDeltaMs) / static_cast<TSF32>(m_u32ThresholdMs) : 1.0f;
    if (m_fFight < fTarget)
        m_fFight = std::fmin(fTarget, m_fFight + fStep);
    else if (m_fFight > fTarget)
        m_fFight = std::fmax(fTarget, m_fFight - fStep);

    switch (m_enuPhase)
    {
    case EPhase_Idle:
        // A theme asked for while nothing plays starts in this frame.
        if (m_pTarget)
            BeginTheme(m_pTarget);
        // Polls the streams in the same frame, so sounds that are ready at once start without a
        // frame's delay.
        if (m_enuPhase == EPhase_Playing)
            UpdatePlaying();
        break;
    case EPhase_Playing:
        UpdatePlaying();
        break;
    case EPhase_Overlay:
        UpdateOverlayPhase();
        break;
    }
}

void CRKMusicModuleLocal::UpdatePlaying()
{
    auto * const pTheme = static_cast<CRKMusicThemeLocal *>(m_pCurrent);
    if (pTheme->GetGeneration() != m_u32Generation)
    {
        // A track's sound changed: play the theme anew.
        IRKMusicTheme * pKeep = m_pCurrent;
        pKeep->AddRef();
        BeginTheme(pKeep);
        pKeep->Release();
    }
    TSF32 const arrVolumes[CRKMusicThemeLocal::ETrack_Count] = {1.0f - m_fFight, m_fFight};
    bool        bReady                                       = true;
    // PollVoice stands before bReady in the && so that the second voice is polled even while the
    // first is still loading.
    for (TSI32 i = 0; i < CRKMusicThemeLocal::ETrack_Count; ++i)
        bReady = PollVoice(m_arrVoices[i], true, arrVolumes[i]) && bReady;
    for (TSI32 i = 0; i < CRKMusicThemeLocal::ETrack_Count; ++i)
        if (m_arrVoices[i].pChannel)
            m_arrVoices[i].pChannel->setVolume(arrVolumes[i]);
    // Needs both voices past loading and at least one channel; a theme whose sounds all failed
    // therefore counts as silent and can be left at once.
    m_bVoicesPlaying = bReady && LeadChannel();

    if (m_pTarget == m_pCurrent)
        return;
    // A change: at once while nothing sounds, else at the next link.
    bool bChange = !m_bVoicesPlaying;
    if (!bChange)
    {
        TSU32 const uPos = PositionOfPlaying();
        // A position lower than the last means the loop has turned. Waiting for 6000, a reading of
        // 6016 changes the theme; with no link left the wait value is the 32-bit maximum, and a
        // fall from 7980 to 12 does it.
        bChange          = uPos >= m_u32WaitLinkMs || uPos < m_u32LastPosMs;
        m_u32LastPosMs   = uPos;
    }
    if (!bChange)
        return;
    g_RKMusicLog("Link " + RKMusicName(m_pCurrent) + " -> " + RKMusicName(m_pTarget));
    IRKMusicTrack * pOverlay = OverlayOf(m_pTarget);
    // Both loops stop and the phase becomes idle. If the target is null, nothing below starts and
    // the music ends here.
    BeginTheme(nullptr);
    std::string const strSound = pOverlay ? std::string(pOverlay->GetSound().GetText()) : std::string();
    RKMusicRelease(pOverlay);
    // False without an overlay sound or stream; the target then begins directly.
    if (RequestStream(m_Overlay, strSound))
    {
        g_RKMusicLog("Overlay " + strSound);
        m_enuPhase = EPhase_Overlay;
        return;
    }
    if (m_pTarget)
        BeginTheme(m_pTarget);
}

void CRKMusicModuleLocal::UpdateOverlayPhase()
{
    // A failed overlay also counts as done here, with no channel.
    if (!PollVoice(m_Overlay, false, 1.0f))
        return;
    // Starts as false so that an overlay without a channel is taken as finished and the theme
    // follows.
    bool bPlaying = false;
    if (m_Overlay.pChannel)
        m_Overlay.pChannel->isPlaying(&bPlaying);
    if (bPlaying)
        return;
    m_Overlay.Drop();
    m_enuPhase = EPhase_Idle;
    // The target is read only now, so a PlayTheme during the overlay decides what follows, without
    // an overlay of its own; null leaves the module idle.
    if (m_pTarget)
        BeginTheme(m_pTarget);
}

IRKModuleMusic * RKMusic_QueryModule()
{
    g_RKMusicLog(g_bRKMusicNoMusic ? "QueryModule <none>" : "QueryModule");
    if (g_bRKMusicNoMusic)
        return nullptr;
    CRKMusicModuleLocal * pModule = g_RKNewObject<CRKMusicModuleLocal>();
    pModule->AddRef();
    return pModule;
}
