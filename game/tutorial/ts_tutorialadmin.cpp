/*
 * Runs the tutorial events of the game one at a time and chooses the hints to show. Events and
 * hint collections come from a compiled document archive; the events stay in a map, while the
 * hints are split into a default list and a special list. Each processing pass advances the
 * running event or, when none runs, starts the best candidate whose condition holds. The current
 * event and the current hint are plain pointers into the map and the lists, so they are cleared
 * before those are emptied or reloaded. The enabled switch is kept in the options configuration
 * and in the save game, which also holds each event's completed flag.
 */
#include "game/tutorial/ts_tutorialadmin.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_timer.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/admin/ts_findmodule.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/session/ts_session.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCTutorialAdmin, eCEngineComponentBase)

char const * const gCTutorialAdmin::ms_pcDefaultHintKey = "/Game/Tutorial/DefaultHintDone";
char const * const gCTutorialAdmin::ms_pcEnableKey      = "/Game/EnableTutorialSystem";

namespace
{
    // The smallest saved entry: an empty name and the flag.
    constexpr TSI64 g_i64TutorialSmallestEntry = 2 + 1;

    // Events that run only once come first, then the smaller sort value.
    bool TutorialRunsBefore(gCTutorialEvent const * a_pLeft, gCTutorialEvent const * a_pRight)
    {
        // The permanent flag outranks the sort value: a one-time event with sort value 50 runs
        // before a permanent one with 1, and between two one-time events 5 runs before 10. Equal
        // events compare as neither before the other, as std::sort requires.
        if (a_pLeft->GetIsPermanent() != a_pRight->GetIsPermanent())
            return !a_pLeft->GetIsPermanent();
        return a_pLeft->GetSortValue() < a_pRight->GetSortValue();
    }

    // The text must complete a sentence: "is cut short" gives "the tutorial save block is cut
    // short; the flags read before it are kept". The caller passes its own line, so the report
    // points at the check that failed.
    void TutorialSaveFault(char const * a_pcWhat, TSI32 a_iLine)
    {
        bCString const strText = bCString("gCTutorialAdmin::ReadSaveGame - the tutorial save block ") + a_pcWhat +
                                 "; the flags read before it are kept";
        bCErrorAdmin::GetInstance().CallFaultError(strText.GetText(), "game/tutorial/ts_tutorialadmin", a_iLine);
    }
} // namespace

gCTutorialAdmin * gCTutorialAdmin::GetInstance()
{
    return g_FindModule<gCTutorialAdmin>();
}

gCTutorialAdmin::gCTutorialAdmin()
{
    g_RegisterGameComponent(*this, "gCTutorialAdmin");
    m_Processor.SetOwner(this);
}

gCTutorialAdmin::~gCTutorialAdmin()
{
    // Both pointers refer to objects owned by the containers emptied below, so they go first.
    m_pCurrentEvent = nullptr;
    m_pCurrentHint  = nullptr;
    m_arrDefaultHints.RemoveAll();
    m_arrSpecialHints.RemoveAll();
    m_mapEvents.ReleaseAll();
    // The processor is a member of this object; it has to leave the engine's list before its
    // memory goes.
    eCProcessor::GetInstance().Unregister(&m_Processor);
}

// Null without a session; ProcessEvents then leaves the running event and its time untouched.
eCEntity * gCTutorialAdmin::GetPlayer()
{
    gCSession * pSession = gCSession::GetInstance();
    return pSession ? pSession->GetPlayer() : nullptr;
}

bEResult gCTutorialAdmin::PostInitialize()
{
    m_pCurrentEvent = nullptr;
    m_fElapsedTime  = 0.0f;
    // The result is not looked at, so a library that cannot be loaded does not fail the
    // initialization.
    LoadDocuments();
    bool bEnabled = true;
    eCConfigAdmin::GetInstance().GetValue<bool>(bCString(ms_pcEnableKey), bEnabled, true);
    // Goes through Enable, which also writes the value back to the options layer. Without a
    // configured value the tutorials are on.
    Enable(bEnabled);
    return eCEngineComponentBase::PostInitialize();
}

bEResult gCTutorialAdmin::Shutdown()
{
    m_pCurrentEvent = nullptr;
    m_pCurrentHint  = nullptr;
    m_mapEvents.ReleaseAll();
    m_arrDefaultHints.RemoveAll();
    m_arrSpecialHints.RemoveAll();
    m_arrSpecialShown.clear();
    return eCEngineComponentBase::Shutdown();
}

void gCTutorialAdmin::Invalidate()
{
    // The loaded events and hints stay. With the last hint time at 0, ProcessHints measures its
    // delay from time stamp 0.
    m_fElapsedTime    = 0.0f;
    m_u32LastHintTime = 0;
    m_pCurrentEvent   = nullptr;
    // The component base's invalidation is left out: it would take the
    // module level the registry gave back to 0 and switch the tutorials on.
}

void gCTutorialAdmin::Process()
{
    ProcessEvents();
}

bool gCTutorialAdmin::ProcessEvents()
{
    if (!GetPlayer())
        return false;
    if (m_pCurrentEvent)
    {
        UpdateEvent();
        // UpdateEvent may have ended the event and put its follow-up in place; that one gets its
        // first update in the next pass. Only when nothing follows does the search for a new event
        // happen in this same pass.
        if (m_pCurrentEvent)
            return true;
    }
    StartNextEvent();
    return true;
}

void gCTutorialAdmin::UpdateEvent()
{
    if (!m_pCurrentEvent)
        return;
    m_fElapsedTime += eCTimer::GetInstance().GetLastFrameTimeInSeconds();
    // Above 0 is success, below 0 failure, and 0 means still running. This is asked before the
    // time limit, so an event completed in its last frame still counts as a success.
    TSI32 const iResult = m_pCurrentEvent->GetCompletedResult(GetPlayer(), m_fElapsedTime);
    if (iResult != 0)
    {
        StopEvent(iResult > 0);
        return;
    }
    TSI32 const iDuration = m_pCurrentEvent->GetDuration();
    // A negative duration means no limit. With a duration of 10 the event goes on at exactly 10.0
    // seconds and ends unsuccessfully at the first update beyond that.
    if (iDuration >= 0 && m_fElapsedTime > static_cast<TSF32>(iDuration))
        StopEvent(false);
}

void gCTutorialAdmin::StopEvent(bool a_bSuccess)
{
    gCTutorialEvent * pEvent = m_pCurrentEvent;
    if (!pEvent)
        return;
    // A failed or timed-out event is stored as not completed, so a one-time event can become a
    // candidate again later.
    pEvent->SetIsCompleted(a_bSuccess);
    m_pCurrentEvent = nullptr;
    // The follow-up runs whatever the checks of a start would say, once its
    // condition holds.
    gCTutorialEvent * pFollow = GetEvent(pEvent->GetFollowEvent());
    if (pFollow && pFollow->GetConditionResult(GetPlayer()) > 0)
    {
        m_pCurrentEvent = pFollow;
        m_fElapsedTime  = 0.0f;
    }
}

// Has an effect only when the named event is the one running; other events keep their flags.
void gCTutorialAdmin::StopEvent(bCString a_strName, bool a_bSuccess)
{
    if (m_pCurrentEvent && m_pCurrentEvent == GetEvent(a_strName))
        StopEvent(a_bSuccess);
}

bool gCTutorialAdmin::IsRunning(bCString a_strName) const
{
    return m_pCurrentEvent && m_pCurrentEvent->GetName() == a_strName;
}

bool gCTutorialAdmin::StartNextEvent()
{
    if (m_pCurrentEvent)
        return false;
    // The list is a member refilled on each search, so its memory can be reused from pass to pass.
    m_arrCandidates.clear();
    bool const bEnabled  = IsEnabled();
    void *     pPosition = m_mapEvents.GetFirstDocPos();
    while (pPosition)
    {
        gCTutorialEvent * pEvent = m_mapEvents.GetNextDoc(pPosition);
        // The gates of CanStartEvent plus the automatic trigger: with tutorials off only events
        // that show always pass, and a completed event passes only when it is permanent.
        if (pEvent && pEvent->GetAutoTrigger() && pEvent->IsValid() && (bEnabled || pEvent->GetShowAlways()) &&
            (pEvent->GetIsPermanent() || !pEvent->GetIsCompleted()))
            m_arrCandidates.push_back(pEvent);
    }
    if (m_arrCandidates.size() > 1)
        std::sort(m_arrCandidates.begin(), m_arrCandidates.end(), TutorialRunsBefore);
    eCEntity * pPlayer = GetPlayer();
    // Conditions are asked in sorted order and only until one holds, so the conditions of
    // lower-ranked candidates are not evaluated once an event has started.
    for (gCTutorialEvent * pEvent : m_arrCandidates)
        if (pEvent->GetConditionResult(pPlayer) > 0)
        {
            m_pCurrentEvent = pEvent;
            m_fElapsedTime  = 0.0f;
            return true;
        }
    return false;
}

// Ignoring the condition skips the condition check alone: the event must still exist, pass
// CanStartEvent and find no other event running.
bool gCTutorialAdmin::StartEvent(bCString a_strName, bool a_bIgnoreCondition)
{
    if (m_pCurrentEvent)
        return false;
    gCTutorialEvent * pEvent = GetEvent(a_strName);
    if (!pEvent || !CanStartEvent(pEvent))
        return false;
    return StartEvent(pEvent, a_bIgnoreCondition);
}

gCTutorialEvent * gCTutorialAdmin::GetEvent(bCString a_strName) const
{
    if (a_strName.IsEmpty())
        return nullptr;
    // Changes only this function's own by-value copy. "Intro" and "INTRO" therefore look up the
    // same event.
    a_strName.ToLower();
    return m_mapEvents.Find(a_strName);
}

// Checks neither for a running event nor CanStartEvent; the overload taking a name does both
// before it calls this. A current event would be replaced without its completed flag being set.
bool gCTutorialAdmin::StartEvent(gCTutorialEvent * a_pEvent, bool a_bIgnoreCondition)
{
    if (!a_pEvent)
        return false;
    if (!a_bIgnoreCondition && a_pEvent->GetConditionResult(GetPlayer()) < 1)
        return false;
    m_pCurrentEvent = a_pEvent;
    m_fElapsedTime  = 0.0f;
    return true;
}

bool gCTutorialAdmin::CanStartEvent(gCTutorialEvent * a_pEvent) const
{
    return a_pEvent && a_pEvent->IsValid() && (IsEnabled() || a_pEvent->GetShowAlways()) &&
           (a_pEvent->GetIsPermanent() || !a_pEvent->GetIsCompleted());
}

void gCTutorialAdmin::Enable(bool a_bEnable)
{
    eCEngineComponentBase::Enable(a_bEnable);
    // Switching off drops the running event without StopEvent, so its completed flag stays as it
    // was and no follow-up starts. An event that shows always keeps running.
    if (!a_bEnable && m_pCurrentEvent && !m_pCurrentEvent->GetShowAlways())
    {
        m_pCurrentEvent = nullptr;
        m_fElapsedTime  = 0.0f;
    }
    eCConfigAdmin::GetInstance().SetValue<bool>(eECfgLayer_Options, bCString(ms_pcEnableKey), a_bEnable);
}

// --- hints -------------------------------------------------------------------------------------

bool gCTutorialAdmin::ProcessHints()
{
    TSU32 const u32Now = bCTimer::GetTimeStamp();
    // The unsigned subtraction stays right when the millisecond stamp wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512, or 0.512 seconds.
    TSF32 const fSince = static_cast<TSF32>(u32Now - m_u32LastHintTime) * 0.001f;
    if (m_fHintDelay > fSince)
        return false;
    // Set before the search, so a call that finds no hint also starts a new delay.
    m_u32LastHintTime     = u32Now;
    TSI32 const iSpecials = m_arrSpecialHints.GetCount();
    // A special hint counts as shown once another replaces it.
    if (m_iSpecialHint >= 0 && m_iSpecialHint < iSpecials &&
        static_cast<std::size_t>(m_iSpecialHint) < m_arrSpecialShown.size())
        m_arrSpecialShown[static_cast<std::size_t>(m_iSpecialHint)] = 1;
    // Special hints take precedence: a default hint is reached only when each special one has been
    // shown or is held back by its condition.
    for (TSI32 i = 0; i < iSpecials; ++i)
    {
        if (static_cast<std::size_t>(i) < m_arrSpecialShown.size() &&
            m_arrSpecialShown[static_cast<std::size_t>(i)] == 1)
            continue;
        gCTutorialHint &            Hint      = m_arrSpecialHints[i];
        eCScriptProxyScript const & Condition = Hint.GetHintCondition();
        // Only -1 holds a hint back; a script result of 0 lets it through, unlike an event's
        // condition, which needs a value above 0.
        if (!Condition.IsScriptValid() || Condition(nullptr, nullptr, 0) == -1)
            continue;
        m_pCurrentHint = &Hint;
        m_iSpecialHint = i;
        return true;
    }
    TSI32 const iDefaults = m_arrDefaultHints.GetCount();
    if (iDefaults == 0)
        return false;
    // A position out of range (from a damaged configuration) starts over.
    if (m_iDefaultHint < -1 || m_iDefaultHint >= iDefaults)
        m_iDefaultHint = -1;
    // Walks the default hints in a circle: with three hints, -1 leads to 0, then 1, 2, and 3 wraps
    // to 0.
    if (++m_iDefaultHint >= iDefaults)
        m_iDefaultHint = 0;
    m_pCurrentHint = &m_arrDefaultHints[m_iDefaultHint];
    return true;
}

bCString gCTutorialAdmin::GetHintImage() const
{
    return m_pCurrentHint ? m_pCurrentHint->GetHintImage().GetName() : bCString();
}

bCUnicodeString gCTutorialAdmin::GetHintText() const
{
    if (m_pCurrentHint)
        return m_pCurrentHint->GetHintText().GetPlainText();
    return eCLocString(bCString()).GetPlainText();
}

bCUnicodeString gCTutorialAdmin::GetEventText() const
{
    return m_pCurrentEvent ? m_pCurrentEvent->GetDescription().GetPlainText() : bCUnicodeString();
}

// Takes the hints whose condition names no script. SpecialHintsFrom takes the rest with the
// opposite test, so each hint lands in exactly one of the two lists.
void gCTutorialAdmin::DefaultHintsFrom(eTDocObjectMap<gCTutorialHintCollection> const & a_mapCollections)
{
    // The shown hint may be an element of the list emptied next.
    m_pCurrentHint = nullptr;
    m_arrDefaultHints.RemoveAll();
    void * pPosition = a_mapCollections.GetFirstDocPos();
    while (pPosition)
        if (gCTutorialHintCollection * pCollection = a_mapCollections.GetNextDoc(pPosition))
            for (TSI32 i = 0; i < pCollection->GetHints().GetCount(); ++i)
                if (pCollection->GetHints()[i].GetHintCondition().GetScriptName().IsEmpty())
                    m_arrDefaultHints.Add(pCollection->GetHints()[i]);
    // One before the first, because ProcessHints steps forward before it shows a hint.
    m_iDefaultHint = -1;
}

void gCTutorialAdmin::SpecialHintsFrom(eTDocObjectMap<gCTutorialHintCollection> const & a_mapCollections)
{
    m_pCurrentHint = nullptr;
    m_arrSpecialHints.RemoveAll();
    void * pPosition = a_mapCollections.GetFirstDocPos();
    while (pPosition)
        if (gCTutorialHintCollection * pCollection = a_mapCollections.GetNextDoc(pPosition))
            for (TSI32 i = 0; i < pCollection->GetHints().GetCount(); ++i)
                if (!pCollection->GetHints()[i].GetHintCondition().GetScriptName().IsEmpty())
                    m_arrSpecialHints.Add(pCollection->GetHints()[i]);
    // One flag for each special hint at the same index, all starting as not shown.
    m_arrSpecialShown.assign(static_cast<std::size_t>(m_arrSpecialHints.GetCount()), 0);
}

// --- configuration, library, save game ---------------------------------------------------------

TSBool gCTutorialAdmin::ReadConfigUser()
{
    bCString strValue;
    if (!eCConfigAdmin::GetInstance().GetValue(bCString("options:") + ms_pcDefaultHintKey, strValue, bCString("0")))
        return TSFalse;
    char const * pcText  = strValue.GetText();
    char *       pcEnd   = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would make
    // a good number look bad.
    errno                = 0;
    TSI64 const i64Value = std::strtoll(pcText, &pcEnd, 10);
    bool const  bNumber  = pcEnd != pcText && *pcEnd == '\0' && errno == 0;
    // Needs the default hints to be loaded already, as the range is their count. With five hints,
    // "3" gives 3, while "7", "3x" and the "-1" that WriteConfigUser can store give -1, the start
    // of the list.
    m_iDefaultHint =
        bNumber && i64Value >= 0 && i64Value < m_arrDefaultHints.GetCount() ? static_cast<TSI32>(i64Value) : -1;
    return TSTrue;
}

TSBool gCTutorialAdmin::WriteConfigUser() const
{
    bCString const strValue(std::to_string(m_iDefaultHint).c_str());
    if (!eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString(ms_pcDefaultHintKey), strValue))
        return TSFalse;
    eCApplication * pApp = eCApplication::GetInstance();
    // False as well when there is no application; the value is then set in the options layer but
    // not saved.
    return pApp && pApp->SaveConfiguration();
}

bool gCTutorialAdmin::LoadDocuments()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_tutorials";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = "#K4:/data/raw/library/tutorial/";
    Config.m_arrRawExts.Add(gCTutorialEvent::GetClassRawExt());
    Config.m_arrRawExts.Add(gCTutorialHintCollection::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    if (!Archive.Load())
    {
        // Nothing of this object has changed yet, so after a failed load the earlier events, hints
        // and running event remain.
        Archive.Destroy();
        return false;
    }
    // The events go with the map; none of them runs any more.
    m_pCurrentEvent = nullptr;
    m_fElapsedTime  = 0.0f;
    // Needed only while the two hint lists are filled; it is released after both have read it.
    eTDocObjectMap<gCTutorialHintCollection> mapCollections;
    mapCollections.ReadDocs(Archive, false);
    m_mapEvents.ReadDocs(Archive, false);
    DefaultHintsFrom(mapCollections);
    SpecialHintsFrom(mapCollections);
    mapCollections.ReleaseAll();
    Archive.Destroy();
    return true;
}

// Writes one sample event and one sample hint collection as raw documents. Both are attempted even
// if the first fails, and the result is true only when both were saved.
bool gCTutorialAdmin::SaveDummies()
{
    auto * pEvent = static_cast<gCTutorialEvent *>(gCTutorialEvent::CreateObject());
    bool   bEvent = false;
    if (pEvent)
    {
        pEvent->SetName(bCString("EventDummy"));
        bEvent = pEvent->SaveRaw();
        // Gives up the reference held from the creation, now that the document is written.
        pEvent->ReleaseReference();
    }
    auto * pCollection = static_cast<gCTutorialHintCollection *>(gCTutorialHintCollection::CreateObject());
    bool   bHints      = false;
    if (pCollection)
    {
        pCollection->SetName(bCString("HintCollection"));
        bTObjArray<gCTutorialHint> arrHints;
        for (char const cLetter : {'A', 'B', 'C'})
        {
            gCTutorialHint Hint;
            Hint.AccessHintText().SetID(bCString("HintTextID_") + bCString(std::string(1, cLetter).c_str()));
            Hint.AccessHintImage().SetName(bCString("HintImage_") + bCString(std::string(1, cLetter).c_str()));
            arrHints.Add(Hint);
        }
        pCollection->SetHints(arrHints);
        bHints = pCollection->SaveRaw();
        pCollection->ReleaseReference();
    }
    return bEvent && bHints;
}

// The order after the base data is enabled flag, u16 version, u32 event count, then name and
// completed flag for each event; ReadSaveGame relies on exactly this order. The running event and
// its elapsed time are not written here.
bEResult gCTutorialAdmin::WriteSaveGame(bCOStream & a_Stream)
{
    eCEngineComponentBase::WriteSaveGame(a_Stream);
    a_Stream.Write(static_cast<bool>(IsEnabled()));
    a_Stream.Write(static_cast<TSU16>(GetVersion()));
    a_Stream.Write(static_cast<TSU32>(m_mapEvents.GetCount()));
    void * pPosition = m_mapEvents.GetFirstDocPos();
    while (pPosition)
        if (gCTutorialEvent * pEvent = m_mapEvents.GetNextDoc(pPosition))
        {
            a_Stream.Write(pEvent->GetName());
            a_Stream.Write(static_cast<bool>(pEvent->GetIsCompleted()));
        }
    return bEResult_Ok;
}

bEResult gCTutorialAdmin::ReadSaveGame(bCIStream & a_Stream)
{
    eCEngineComponentBase::ReadSaveGame(a_Stream);
    bool bEnabled = true;
    a_Stream.Read(bEnabled);
    // A block too short for the flag leaves the tutorials on.
    if (a_Stream.IsFailed())
        bEnabled = true;
    TSU16 u16Version = 0;
    TSU32 u32Count   = 0;
    a_Stream.Read(u16Version);
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed())
        u32Count = 0;
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    // A negative remaining size leaves only the cap. With 100 bytes left, at most 100 / 3 = 33
    // entries can fit, so a count of 34 is rejected as a whole and no flag is read.
    if (u32Count > ms_u32MaxSavedEvents || (i64Left >= 0 && u32Count > i64Left / g_i64TutorialSmallestEntry))
    {
        TutorialSaveFault("counts more events than it holds", __LINE__);
        u32Count = 0;
    }
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        bCString strName;
        bool     bCompleted = false;
        a_Stream.Read(strName);
        a_Stream.Read(bCompleted);
        // Tested before the entry is used, so a half-read name or flag is never applied.
        if (a_Stream.IsFailed())
        {
            TutorialSaveFault("is cut short", __LINE__);
            break;
        }
        // A saved name the library does not know is passed over, and an event the save does not
        // mention keeps its present flag.
        if (gCTutorialEvent * pEvent = GetEvent(strName))
            pEvent->SetIsCompleted(bCompleted);
    }
    // The state, and its text in the "options:" layer.
    Enable(bEnabled);
    // Damage in the block is reported but does not fail the loading of the game.
    return bEResult_Ok;
}
