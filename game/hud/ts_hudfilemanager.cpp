/*
 * Keeps one posted request in a single slot, and OnProcessEvent carries it out and then empties
 * the slot. A new game or a load stops the session, opens the loading page, brings the world in
 * and requests the loading state; world load events move the percentage meanwhile. When that state
 * is left, OnAppStateChanged finishes the work through EndPrefetch and EndProgress, which choose
 * their steps by m_enuLast, the request carried out last. Beside this, a map of save headers with
 * a newest-first index over it answers the menus' questions, and the index must be rebuilt after
 * each change to the map.
 */
#include "game/hud/ts_hudfilemanager.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "engine/app/ts_application.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_locstring.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/music/ts_musicmodule2.h"
#include "game/npc/ts_gamescript_ps.h"
#include "game/quests/ts_questmanager.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "game/session/ts_session.h"
#include "game/world/ts_project.h"
#include "game/world/ts_world.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // The channel groups silent while a world loads, in this order.
    constexpr eEAudioChannelGroup g_arrLoadingMuted[] = {eEAudioChannelGroup_FX, eEAudioChannelGroup_Voice,
                                                         eEAudioChannelGroup_Ambient};

    constexpr TSU32 g_u32StatePaused          = 1;
    constexpr TSU32 g_u32StateLoading         = 2;
    // Shared by OnWorldEvent, which writes it, and the static getter. A load event without usable
    // counts leaves the earlier percentage in place.
    TSI32           g_iLoadingProgress        = -1;
    // The same bit that ms_u32ProcessingMask clears, so no request is carried out in this state.
    // The two have to change together.
    constexpr TSU32 g_u32StateLoadingFinished = 16;

    // The decimal digits of a number, as "%u" and "%d" print them, made
    // without the C library's formatted print: the save list makes four
    // of them a row.
    class CDecimalText
    {
    public:
        explicit CDecimalText(TSU32 a_u32Value) { Write(a_u32Value, false); }
        explicit CDecimalText(TSI32 a_iValue)
        {
            // Negated as an unsigned number, because the lowest TSI32 has no positive counterpart:
            // -2147483648 becomes 0x80000000, and 0 minus that is again 2147483648, printed with
            // the sign in front.
            TSU32 const u32Value = static_cast<TSU32>(a_iValue);
            Write(a_iValue < 0 ? 0u - u32Value : u32Value, a_iValue < 0);
        }
        // Points into this object's own array, so the text lives only as long as the object. A
        // temporary is enough for an argument of a call, but the pointer must not be kept past
        // that statement.
        TSWChar const * GetWide() const { return m_arrWide + m_iFirst; }
        char const *    GetNarrow() const { return m_arrNarrow + m_iFirst; }

    private:
        static constexpr TSI32 s_iSize = 12; // sign, ten digits, the end
        void                   Write(TSU32 a_u32Value, bool a_bNegative)
        {
            // Fills both buffers from the back, the lowest digit first, and m_iFirst ends at the
            // first character. For 305 the digits 5, 0, 3 go to places 10, 9 and 8, and the text
            // starts at 8. Ten digits and a sign use places 0 to 10, with the end at 11.
            m_iFirst              = s_iSize - 1;
            m_arrWide[m_iFirst]   = 0;
            m_arrNarrow[m_iFirst] = 0;
            // The test comes after the first round so that 0 still gives the one digit "0".
            do
            {
                char const cDigit = static_cast<char>('0' + a_u32Value % 10);
                --m_iFirst;
                m_arrWide[m_iFirst]   = static_cast<TSWChar>(cDigit);
                m_arrNarrow[m_iFirst] = cDigit;
                a_u32Value /= 10;
            } while (a_u32Value != 0);
            if (a_bNegative)
            {
                --m_iFirst;
                m_arrWide[m_iFirst]   = u'-';
                m_arrNarrow[m_iFirst] = '-';
            }
        }
        TSWChar m_arrWide[s_iSize];
        char    m_arrNarrow[s_iSize];
        TSI32   m_iFirst;
    };

    // Loading: the loading page opens, then the game page closes. At the
    // end the loading page closes first, so the game page opens while no
    // loading page stands in front of it.
    void ShowLoadingPage(TSBool a_bLoading)
    {
        gCHudSystem2 * pHud = gCHudModule2::GetSystem();
        if (!pHud)
            return;
        if (a_bLoading)
        {
            pHud->Open(gEHudPage_Loading);
            pHud->Close(gEHudPage_Game);
            return;
        }
        pHud->Close(gEHudPage_Loading);
        pHud->Open(gEHudPage_Game);
    }
} // namespace

// The first call runs the constructor and with it the reading of all save headers. Code reached
// from there must not call this again, as the static is still being initialised.
gCHUDFileManager & gCHUDFileManager::GetInstance()
{
    // Never destroyed: the world's event source and the processor it leaves
    // in its destructor may be gone already at process exit.
    static gCHUDFileManager * s_pInstance = new gCHUDFileManager;
    return *s_pInstance;
}

// The map owns the records; the two vectors are views of it in the menus' order. Whoever adds,
// replaces or removes a record has to call RefreshIndexToNameMap afterwards, or places in the
// index no longer match the saves.
struct gCHUDFileManager::gSSaveList
{
    // File name -> header.
    std::map<std::string, gCSaveGame> m_mapSaves;
    // The file names, newest first, and the record of each (nodes of the
    // map, which stay where they are until the map is cleared).
    std::vector<bCString>           m_arrIndex;
    // Runs parallel to m_arrIndex: the same length and the same order. It must be emptied whenever
    // the map is cleared, since the pointers lead into the map's nodes.
    std::vector<gCSaveGame const *> m_arrIndexSaves;
};

// The list object is made in the initialiser because RefreshSaveGameList in the body already works
// on it.
gCHUDFileManager::gCHUDFileManager() : m_pSaves(new gSSaveList)
{
    Attach();
    RefreshSaveGameList();
}

gCHUDFileManager::~gCHUDFileManager()
{
    // Has to run before the delete: Shutdown empties the lists through m_pSaves.
    Shutdown();
    delete m_pSaves;
}

void gCHUDFileManager::Attach()
{
    // Each real post comes through here, so the flag keeps the processible from being given its
    // owner again every time.
    if (m_bAttached)
        return;
    m_Processor.SetOwner(this);
    m_bAttached = TSTrue;
}

// Can run twice, from the HUD module and again from the destructor; the flag then skips the second
// Unregister. m_strLatest is kept, so a quick load posted afterwards still has a file name to try.
void gCHUDFileManager::Shutdown()
{
    ForgetSaveGameList();
    if (m_bAttached)
        eCProcessor::GetInstance().Unregister(&m_Processor);
    m_bAttached = TSFalse;
    gCWorldEventSource::GetInstance().UnregisterClient(this);
}

// The one place where the slot is written. An event of gEEventID_None empties it and does not
// attach, so clearing a request after Shutdown leaves the processible detached.
void gCHUDFileManager::PostGameEvent(gEEventID a_enuEvent, bCUnicodeString const & a_strArgument)
{
    // A request after Shutdown brings the frame's step back.
    if (a_enuEvent != gEEventID_None)
        Attach();
    m_enuPending  = a_enuEvent;
    m_strArgument = a_strArgument;
}

void gCHUDFileManager::PostNewGame()
{
    PostGameEvent(gEEventID_NewGame, bCUnicodeString());
}

void gCHUDFileManager::PostSave(bCUnicodeString const & a_strDisplayName)
{
    // The screen of the game as the player asked to save it.
    gCSaveGameManager::GetInstance().UpdateThumbnail();
    PostGameEvent(gEEventID_Save, a_strDisplayName);
}

void gCHUDFileManager::PostLoad(bCUnicodeString const & a_strDisplayName)
{
    PostGameEvent(gEEventID_Load, a_strDisplayName);
}

void gCHUDFileManager::PostAutoSave(bCString const & a_strFileName)
{
    // The argument is a file name here, while Save and Load carry a display name. OnProcessEvent
    // relies on this and uses the text as the file without looking it up in the list.
    PostGameEvent(gEEventID_AutoSave, a_strFileName.GetUnicodeText());
}

void gCHUDFileManager::PostQuickSave()
{
    // An automatic save under a fixed file name, so each quick save replaces the record of the one
    // before instead of adding a row to the list.
    PostGameEvent(gEEventID_AutoSave, bCUnicodeString("QuickSave"));
}

void gCHUDFileManager::PostQuickLoad()
{
    // Carries no file name: the latest save is looked up when the event is carried out, not when
    // it is posted.
    PostGameEvent(gEEventID_QuickLoad, bCUnicodeString());
}

void gCHUDFileManager::PostPrefetch()
{
    if (m_enuPending == gEEventID_None)
        PostGameEvent(gEEventID_Prefetch, bCUnicodeString());
}

void gCHUDFileManager::ClearGameEvent()
{
    PostGameEvent(gEEventID_None, bCUnicodeString());
}

void gCHUDFileManager::NotifySaveListChanged()
{
    // Before the HUD exists (the front end is made early) nobody listens.
    gCHudSystem2 * pHud = gCHudModule2::GetSystem();
    if (pHud)
        pHud->SendGameMessage(ms_iSaveListChanged, 0, 0, static_cast<gEHudPage>(-1), true);
}

// Only names whose header can be read enter the map, so the menus' list may be shorter than the
// one GetSaveGames gives. The pages are told last, when map, index and latest save agree again.
void gCHUDFileManager::RefreshSaveGameList()
{
    m_pSaves->m_mapSaves.clear();
    // Goes together with the map, whose clearing destroys the records these pointers lead to.
    m_pSaves->m_arrIndexSaves.clear();
    gCSaveGameManager &  Manager = gCSaveGameManager::GetInstance();
    bTObjArray<bCString> arrNames;
    Manager.GetSaveGameNames(arrNames);
    for (TSI32 i = 0; i < arrNames.GetCount(); ++i)
    {
        gCSaveGame Info;
        if (Manager.GetInfo(arrNames[i], Info))
            m_pSaves->m_mapSaves[arrNames[i].GetText()] = Info;
    }
    RefreshIndexToNameMap();
    if (!m_pSaves->m_arrIndex.empty())
        m_strLatest = m_pSaves->m_arrIndex.front();
    NotifySaveListChanged();
}

// Builds both vectors anew from the map without touching the save folder. The names are sorted
// first and the pointers then collected in the sorted order, which keeps the two parallel.
void gCHUDFileManager::RefreshIndexToNameMap()
{
    std::vector<bCString> & arrIndex = m_pSaves->m_arrIndex;
    arrIndex.clear();
    arrIndex.reserve(m_pSaves->m_mapSaves.size());
    for (auto const & Entry : m_pSaves->m_mapSaves)
        arrIndex.push_back(bCString(Entry.first.c_str()));
    auto const & mapSaves = m_pSaves->m_mapSaves;
    // The names come out of the map in file-name order and the sort is stable, so saves of the
    // same time stay in that order. With A at 10:00 and B and C at 12:00 the result is B, C, A.
    // Each look-up with at() finds its record, because the names were just taken from this map.
    std::stable_sort(
        arrIndex.begin(), arrIndex.end(),
        [&mapSaves](bCString const & a_strA, bCString const & a_strB)
        { return mapSaves.at(a_strA.GetText()).GetDateTime() > mapSaves.at(a_strB.GetText()).GetDateTime(); });
    std::vector<gCSaveGame const *> & arrSaves = m_pSaves->m_arrIndexSaves;
    arrSaves.clear();
    arrSaves.reserve(arrIndex.size());
    for (bCString const & strFile : arrIndex)
        arrSaves.push_back(&mapSaves.at(strFile.GetText()));
}

void gCHUDFileManager::ForgetSaveGameList()
{
    m_pSaves->m_mapSaves.clear();
    m_pSaves->m_arrIndex.clear();
    m_pSaves->m_arrIndexSaves.clear();
}

TSI32 gCHUDFileManager::GetSaveGameCount() const
{
    return static_cast<TSI32>(m_pSaves->m_mapSaves.size());
}

bCString gCHUDFileManager::GetSaveGameFileName(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= static_cast<TSI32>(m_pSaves->m_arrIndex.size()))
        return bCString();
    return m_pSaves->m_arrIndex[static_cast<size_t>(a_iIndex)];
}

// Goes through the whole map, since it is keyed by file name and not by display name. If
// Kalder_Save_0003 and Kalder_Save_0007 are both called "Camp", the first is found. The output is
// left as it was when nothing matches.
TSBool gCHUDFileManager::GetSaveGameFileName(bCUnicodeString const & a_strDisplayName, bCString & a_strFileName) const
{
    for (auto const & Entry : m_pSaves->m_mapSaves)
        if (Entry.second.GetName().GetUnicodeText() == a_strDisplayName)
        {
            a_strFileName = bCString(Entry.first.c_str());
            return TSTrue;
        }
    return TSFalse;
}

bCString gCHUDFileManager::FindFileName(bCString const & a_strDisplayName) const
{
    bCString strFile;
    // The result can be ignored: without a match strFile is still empty, which is the answer for
    // an unknown name.
    GetSaveGameFileName(a_strDisplayName.GetUnicodeText(), strFile);
    return strFile;
}

TSBool gCHUDFileManager::SaveGameExists(bCString const & a_strFileName) const
{
    return m_pSaves->m_mapSaves.count(a_strFileName.GetText()) != 0;
}

TSBool gCHUDFileManager::GetSaveGame(bCString const & a_strFileName, gCSaveGame & a_Info) const
{
    auto const it = m_pSaves->m_mapSaves.find(a_strFileName.GetText());
    if (it == m_pSaves->m_mapSaves.end())
        return TSFalse;
    // Assigned into the caller's own object, which does not go away with the map as the record
    // behind FindSaveGame's pointer does. For an unknown name the caller's object is left
    // unchanged.
    a_Info = it->second;
    return TSTrue;
}

gCSaveGame const * gCHUDFileManager::FindSaveGame(bCString const & a_strFileName) const
{
    auto const it = m_pSaves->m_mapSaves.find(a_strFileName.GetText());
    return it == m_pSaves->m_mapSaves.end() ? nullptr : &it->second;
}

gCSaveGame const * gCHUDFileManager::FindSaveGameAt(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= static_cast<TSI32>(m_pSaves->m_arrIndexSaves.size()))
        return nullptr;
    return m_pSaves->m_arrIndexSaves[static_cast<size_t>(a_iIndex)];
}

bCUnicodeString gCHUDFileManager::GetSaveGameName(bCString const & a_strFileName) const
{
    return GetSaveGameName(FindSaveGame(a_strFileName), a_strFileName);
}

bCUnicodeString gCHUDFileManager::GetSaveGameName(gCSaveGame const * a_pSave, bCString const & a_strFileName)
{
    return a_pSave ? a_pSave->GetName().GetUnicodeText() : a_strFileName.GetUnicodeText();
}

bCString gCHUDFileManager::GetSaveGameDate(bCString const & a_strFileName) const
{
    bCString   strText;
    auto const it = m_pSaves->m_mapSaves.find(a_strFileName.GetText());
    if (it != m_pSaves->m_mapSaves.end())
        it->second.GetDateTime().GetDateString(strText);
    return strText;
}

bCUnicodeString gCHUDFileManager::GetSaveGameDateW(bCString const & a_strFileName) const
{
    return GetSaveGameDateW(FindSaveGame(a_strFileName));
}

bCUnicodeString gCHUDFileManager::GetSaveGameDateW(gCSaveGame const * a_pSave)
{
    bCUnicodeString strText;
    if (a_pSave)
        a_pSave->GetDateTime().GetDateStringW(strText);
    return strText;
}

bCString gCHUDFileManager::GetSaveGameDateShort(bCString const & a_strFileName) const
{
    bCString   strText;
    auto const it = m_pSaves->m_mapSaves.find(a_strFileName.GetText());
    if (it != m_pSaves->m_mapSaves.end())
        it->second.GetDateTime().GetShortDateString(strText);
    return strText;
}

bCString gCHUDFileManager::GetSaveGameTime(bCString const & a_strFileName) const
{
    return GetSaveGameTime(FindSaveGame(a_strFileName));
}

bCString gCHUDFileManager::GetSaveGameTime(gCSaveGame const * a_pSave)
{
    bCString strText;
    if (a_pSave)
        a_pSave->GetDateTime().GetTimeString(strText);
    return strText;
}

// Both buffers must exist even for a null record, as an end character is written into each.
void gCHUDFileManager::GetSaveGameDateAndTimeW(gCSaveGame const * a_pSave, TSWChar * a_pDate, TSWChar * a_pTime)
{
    if (a_pSave)
        g_DateAndTimeToCharW(a_pSave->GetDateTime().GetDateTime(), a_pDate, a_pTime);
    else
        a_pDate[0] = a_pTime[0] = 0;
}

bCUnicodeString gCHUDFileManager::GetSaveGamePlayTime(bCString const & a_strFileName) const
{
    return GetSaveGamePlayTime(FindSaveGame(a_strFileName));
}

bCUnicodeString gCHUDFileManager::GetSaveGamePlayTime(gCSaveGame const * a_pSave)
{
    return GetSaveGamePlayTime(a_pSave, GetSaveGamePlayTimeForm());
}

bCUnicodeString gCHUDFileManager::GetSaveGamePlayTimeForm()
{
    // Looks the localised text up on each call; a list with many rows should fetch the form once
    // and pass it to the overload that takes it.
    return eCLocString(bCString("HUD2_PlayTime")).GetPlainText();
}

bCUnicodeString gCHUDFileManager::GetSaveGamePlayTime(gCSaveGame const * a_pSave, bCUnicodeString const & a_strForm)
{
    bCUnicodeString strText = a_strForm;
    if (!a_pSave)
        return strText;
    TSU32 u32Seconds = 0, u32Days = 0, u32Chapter = 0;
    a_pSave->GetAdvanceData(u32Seconds, u32Days, u32Chapter);
    // The three numbers go in without leading zeros. With 93784 seconds, 1563 whole minutes give 3
    // for "MM" and 26 whole hours give 2 for "HH"; the hours beyond a day are dropped because "DD"
    // has its own count from the save. The inserted text is digits only, so it can't form a later
    // placeholder.
    strText.Replace(u"MM", CDecimalText(static_cast<TSU32>((u32Seconds / 60) % 60)).GetWide());
    strText.Replace(u"HH", CDecimalText(static_cast<TSU32>((u32Seconds / 3600) % 24)).GetWide());
    strText.Replace(u"DD", CDecimalText(u32Days).GetWide());
    return strText;
}

bCUnicodeString gCHUDFileManager::GetSaveGameLocation(bCString const & a_strFileName) const
{
    return GetSaveGameLocation(FindSaveGame(a_strFileName));
}

bCUnicodeString gCHUDFileManager::GetSaveGameLocation(gCSaveGame const * a_pSave)
{
    return a_pSave ? GetChapterText(GetSaveGameChapter(*a_pSave)) : bCUnicodeString();
}

TSI32 gCHUDFileManager::GetSaveGameChapter(gCSaveGame const & a_Save)
{
    TSU32 u32Seconds = 0, u32Days = 0, u32Chapter = 0;
    a_Save.GetAdvanceData(u32Seconds, u32Days, u32Chapter);
    // The record hands the chapter out unsigned; the cast brings a negative one back, so
    // 0xFFFFFFFF becomes -1.
    return static_cast<TSI32>(u32Chapter);
}

bCUnicodeString gCHUDFileManager::GetChapterText(TSI32 a_iChapter)
{
    // Chapter 3 asks for the text "HUD2_Capter3" and chapter -1 for "HUD2_Capter-1". The spelling
    // is part of the key, so it can't be changed here alone.
    bCString strKey("HUD2_Capter");
    strKey += CDecimalText(a_iChapter).GetNarrow();
    return eCLocString(strKey).GetPlainText();
}

// The image is reached by its name through a local proxy. For an unknown file name no image data
// is set.
void gCHUDFileManager::RefreshSaveGameImage(bCString const & a_strFileName)
{
    eCGuiBitmapProxy2 Image;
    Image.SetName(bCString("gui_savegameimage"));
    auto const it = m_pSaves->m_mapSaves.find(a_strFileName.GetText());
    if (it != m_pSaves->m_mapSaves.end())
        Image.SetImageData(it->second.GetThumbnail());
}

TSBool gCHUDFileManager::DeleteSaveGame(bCUnicodeString const & a_strDisplayName)
{
    bCString strFile;
    // The manager is asked to delete only after the display name has led to a file. If either step
    // fails, the list is not read again and the pages hear nothing.
    if (!GetSaveGameFileName(a_strDisplayName, strFile) || !gCSaveGameManager::GetInstance().Delete(strFile))
        return TSFalse;
    RefreshSaveGameList();
    return TSTrue;
}

void gCHUDFileManager::UpdateScreenshot()
{
    gCSaveGameManager::GetInstance().UpdateThumbnail();
}

// Asks the manager for the names and not the cached map, so saves whose header could not be read
// are included.
TSBool gCHUDFileManager::GetSaveGames(bTObjArray<bCString> & a_arrFileNames) const
{
    bTObjArray<bCString> arrNames;
    gCSaveGameManager::GetInstance().GetSaveGameNames(arrNames);
    std::vector<bCString> arrSorted;
    arrSorted.reserve(static_cast<std::size_t>(arrNames.GetCount()));
    for (TSI32 i = 0; i < arrNames.GetCount(); ++i)
        arrSorted.push_back(arrNames[i]);
    // The comparison is turned round to put the last name first: "a", "B", "c" become "c", "B",
    // "a". Names that differ only in case count as equal and keep the order the manager gave them.
    std::stable_sort(arrSorted.begin(), arrSorted.end(),
                     [](bCString const & a_strA, bCString const & a_strB) { return a_strA.CompareNoCase(a_strB) > 0; });
    a_arrFileNames.RemoveAll();
    for (bCString const & strName : arrSorted)
        a_arrFileNames.Add(strName);
    return TSTrue;
}

// Takes the lowest free number, so a gap left by a deleted save is filled: with 0000 and 0002
// taken the next is 0001. The number therefore says nothing about age; the menus' order comes from
// the date in the header.
TSBool gCHUDFileManager::GenerateSaveGameName(bCString & a_strFileName) const
{
    gCSaveGameManager const & Manager = gCSaveGameManager::GetInstance();
    for (int i = 0; i < 10000; ++i)
    {
        bCString const strName = bCString::GetFormattedString("Kalder_Save_%04d", i);
        // Asks the manager and not the map, because the map leaves out saves without a readable
        // header and their names are taken all the same.
        if (!Manager.Exists(strName))
        {
            a_strFileName = strName;
            return TSTrue;
        }
    }
    return TSFalse;
}

// Reads the folder again only while no latest save is known. Without any save the name is still
// empty afterwards, and the caller has to cope with that.
void gCHUDFileManager::FindLatestSaveGame()
{
    if (m_strLatest.IsEmpty())
        RefreshSaveGameList();
}

// Enters the one new record without reading the folder again. Saving over an existing file assigns
// to the same map node, but its date has changed, so the index is rebuilt in either case. The
// pages are told last, when the lists agree.
void gCHUDFileManager::AfterSave(bCString const & a_strFileName, gCSaveGame const & a_Info)
{
    m_strLatest                                   = a_strFileName;
    m_pSaves->m_mapSaves[a_strFileName.GetText()] = a_Info;
    RefreshIndexToNameMap();
    NotifySaveListChanged();
}

// Runs once a frame and handles at most one request. The early returns leave the slot filled, so
// the same request is tried again in the next frame.
void gCHUDFileManager::OnProcessEvent()
{
    gCSaveGameManager & Manager = gCSaveGameManager::GetInstance();
    // A save written since the last frame goes into place.
    Manager.CompleteDeferredWrite(TSFalse);
    if (m_enuPending == gEEventID_None)
        return;
    gEEventID const enuEvent   = m_enuPending;
    // The four events that write or read a save file. They wait for the previous write, since they
    // might otherwise touch a file that is not yet in place; a new game and a prefetch need no
    // save file and go ahead.
    TSBool const    bFileEvent = enuEvent == gEEventID_Save || enuEvent == gEEventID_Load ||
                              enuEvent == gEEventID_AutoSave || enuEvent == gEEventID_QuickLoad;
    if (bFileEvent && (CFXVirtualFileSystem::GetInstance().IsDeferredWritePending() || Manager.IsWriteOutstanding()))
        return;
    // A paused game prefetches once it runs again.
    eCApplication * pApp = eCApplication::GetInstance();
    if (enuEvent == gEEventID_Prefetch && pApp && pApp->GetAppState() == g_u32StatePaused)
        return;
    gCSaveGame Info;
    switch (enuEvent)
    {
    case gEEventID_NewGame:
        NewGame();
        break;
    case gEEventID_Save:
        // A save without a display name is dropped, not kept for a later frame.
        if (!m_strArgument.IsEmpty())
        {
            bCString const strDisplay(m_strArgument);
            bCString       strFile;
            // A display name already in the list gives that save's file, which is then written
            // over; otherwise a free name is made, and with none left nothing is saved. The write
            // is completed at once and its result checked before AfterSave, so the list does not
            // name a save that failed to reach its file.
            if (GetSaveGameFileName(m_strArgument, strFile) || GenerateSaveGameName(strFile))
                if (Manager.Save(strFile, strDisplay, TSTrue, Info) && Manager.CompleteDeferredWrite(TSTrue) &&
                    Manager.GetLastWriteResult())
                    AfterSave(strFile, Info);
        }
        break;
    case gEEventID_Load:
    {
        bCString strFile;
        if (GetSaveGameFileName(m_strArgument, strFile))
            LoadGame(strFile);
        break;
    }
    case gEEventID_AutoSave:
    {
        bCString const strFile(m_strArgument);
        // QuickSave fills Info, which AfterSave then puts in the list as this file's record.
        if (!strFile.IsEmpty() && Manager.QuickSave(strFile, Info))
            AfterSave(strFile, Info);
        break;
    }
    case gEEventID_QuickLoad:
        FindLatestSaveGame();
        LoadGame(m_strLatest);
        break;
    case gEEventID_Prefetch:
        if (pApp)
            pApp->RequestAppState(g_u32StateLoading);
        ShowLoadingPage(TSTrue);
        Prefetch();
        break;
    default:
        break;
    }
    // EndPrefetch and EndProgress read this to choose scripts, intro and dialogue, so the state
    // change that calls them has to come after this line.
    m_enuLast = enuEvent;
    // Emptied only now, because the cases above still read m_strArgument.
    PostGameEvent(gEEventID_None, bCUnicodeString());
}

// Application, session, project and world are all checked before BeginProgress, so a return up to
// that point leaves the running game as it was. From there on the old session is stopped and its
// player gone.
TSBool gCHUDFileManager::NewGame()
{
    bCString const strWorld = gCSession::GetDefaultWorldName();
    gCSession *    pSession = gCSession::GetInstance();
    gCProject *    pProject = gCProject::GetCurrentProject();
    if (!eCApplication::GetInstance() || !pSession || !pProject)
        return TSFalse;
    gCWorld * pWorld = pProject->GetWorld(strWorld);
    if (!pWorld)
        return TSFalse;
    BeginProgress();
    if (gCInteractionAdmin::gCIterator().IsValid())
        gCInteractionAdmin::GetInstance().Invalidate();
    // The same world again: its quests and dialogues start afresh (its
    // restart does the rest); another world: the current one goes.
    gCWorld * pCurrent = gCWorld::GetCurrentWorld();
    // The pointers decide between restarting in place and changing worlds. With no current world,
    // as before a first game, neither branch has anything to do.
    if (pCurrent == pWorld)
    {
        if (gCQuestManager * pQuests = gCQuestManager::GetInstance())
            pQuests->ReadQuests();
        if (gCInfoModule * pInfo = gCInfoModule::GetInstance())
            if (gCInfoSystem * pSystem = pInfo->GetSystem())
                pSystem->Reset();
    }
    else if (pCurrent)
        pCurrent->OnReleaseData();
    if (!pWorld->Restart())
        return TSFalse;
    // The session starts on the restarted world and goes to its start position before the prefetch
    // is requested.
    pSession->Start(gESession_StartMode_NewGame);
    pSession->GotoStartPosition();
    BeginPrefetch();
    return TSTrue;
}

TSBool gCHUDFileManager::LoadGame(bCString const & a_strFileName)
{
    gCSaveGameManager & Manager = gCSaveGameManager::GetInstance();
    // Tested before anything is torn down: a file that can't be loaded leaves the running game,
    // its page and its sound alone.
    if (!Manager.CanLoad(a_strFileName))
        return TSFalse;
    BeginProgress();
    // The modules' chunks (the camera's among them) are read here, before
    // the game starts; the camera then looks its entity up in the loaded
    // world.
    Manager.Load(a_strFileName);
    // A second reset after the one in BeginProgress, needed because Load has read the camera's
    // chunk in between.
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->ResetCameraEntity();
    if (gCSession * pSession = gCSession::GetInstance())
    {
        pSession->Start(gESession_StartMode_LoadGame);
        pSession->GotoLoadedPosition();
    }
    BeginPrefetch();
    return TSTrue;
}

// The common opening of NewGame and LoadGame. EndProgress is its counterpart and takes back what
// is set here: the world event client, the loading page, the three muted groups and the lock. A
// step added here usually needs its reverse there.
void gCHUDFileManager::BeginProgress()
{
    if (gCSession * pSession = gCSession::GetInstance())
    {
        // The session stops and lets go of its player before the callers release or replace the
        // world that player belongs to.
        pSession->Stop();
        pSession->SetPlayer(eCEntityProxy());
    }
    // The camera forgets the entity of the game that ends (a new game's
    // player is another entity).
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->ResetCameraEntity();
    // Has to come before the world loads, or its load events would not reach OnWorldEvent and the
    // percentage would stand still.
    gCWorldEventSource::GetInstance().RegisterClient(this);
    ShowLoadingPage(TSTrue);
    // Effects, voices and ambience are silent while the world loads, and the
    // lock keeps them so until the progress ends.
    if (eCAudioModule * pAudio = eCAudioModule::GetInstance())
    {
        // An earlier lock is opened for the change and closed again only after the last group is
        // muted.
        pAudio->LockMute(TSFalse);
        for (eEAudioChannelGroup enuGroup : g_arrLoadingMuted)
            pAudio->Mute(TSTrue, enuGroup);
        pAudio->LockMute(TSTrue);
    }
}

TSI32 gCHUDFileManager::GetLoadingProgress()
{
    return g_iLoadingProgress;
}

TSI32 gCHUDFileManager::ComputeLoadingProgress(gSWorldEventLoad const & a_Event)
{
    // Also guards the divisions below against a count of zero.
    if (a_Event.m_iPassCount <= 0 || a_Event.m_iItemCount <= 0)
        return -1;
    TSF32 const fPasses = static_cast<TSF32>(a_Event.m_iPassCount);
    TSF32 const fPass   = static_cast<TSF32>(std::min(a_Event.m_iPass, a_Event.m_iPassCount - 1));
    // Items count from 0, so one is added to make the last item of a pass complete its share. Pass
    // 1 of 2 with item 1 of 4 gives 1/2 + (2/4)/2 = 0.75, so 75; the last item of the last pass
    // gives 100.
    TSF32 const fItem   = static_cast<TSF32>(std::min(a_Event.m_iItem, a_Event.m_iItemCount - 1) + 1);
    TSF32 const fShare  = fPass / fPasses + (fItem / static_cast<TSF32>(a_Event.m_iItemCount)) / fPasses;
    // A pass or item before the first (negative) would give less than 0.
    return std::clamp(static_cast<TSI32>(100.0f * fShare), 0, 100);
}

// The data is read as a gSWorldEventLoad, which holds only for the load type, so the type is
// tested before the cast. The percentage is stored before the GUI is drawn, and that draw can
// already show it. The draw happens even when the event gave no percentage.
void gCHUDFileManager::OnWorldEvent(TSU32 a_u32Type, void *, void * a_pData)
{
    if (a_u32Type != gEWorldEvent_Load || !a_pData)
        return;
    TSI32 const iProgress = ComputeLoadingProgress(*static_cast<gSWorldEventLoad const *>(a_pData));
    if (iProgress >= 0)
        g_iLoadingProgress = iProgress;
    // The loading screen moves while the world loads, outside the main loop.
    eCApplication * pApp = eCApplication::GetInstance();
    if (eCGuiModule2 * pGui = eCGuiModule2::GetInstance())
        pGui->RenderEdit(pApp ? pApp->GetMainWindowHandle() : nullptr, nullptr, ms_u32LoadingClearColour);
}

// Shared by all three ways into loading. Leaving the state requested here is what later brings
// OnAppStateChanged to the finishing steps.
void gCHUDFileManager::BeginPrefetch()
{
    if (eCApplication * pApp = eCApplication::GetInstance())
        pApp->RequestAppState(g_u32StateLoading);
    // Every entity in range is prefetched again.
    if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
        pScene->GetPrefetchAdmin().ClearPrefetchCoherence();
}

// The short way in: the session goes on, nothing is muted and the camera keeps its entity. The
// event client and the page are set here because BeginProgress does not run; EndProgress still
// takes both back.
void gCHUDFileManager::Prefetch()
{
    gCWorldEventSource::GetInstance().RegisterClient(this);
    ShowLoadingPage(TSTrue);
    BeginPrefetch();
}

// Loading may end in two steps or in one. From 2 to 16 only EndPrefetch runs, and EndProgress
// follows when 16 is left; from 2 straight to another state both run at once. EndPrefetch must
// come first in either case, because EndProgress clears the m_enuLast it depends on.
void gCHUDFileManager::OnAppStateChanged(TSU32 a_u32NewState, TSU32 a_u32OldState)
{
    if (a_u32OldState == g_u32StateLoading)
    {
        EndPrefetch();
        if (a_u32NewState != g_u32StateLoadingFinished)
            EndProgress();
    }
    else if (a_u32OldState == g_u32StateLoadingFinished)
        EndProgress();
}

void gCHUDFileManager::EndPrefetch()
{
    // Scripts run only when a game has begun or been loaded. After a plain prefetch the game
    // simply goes on, and initialising it again would be wrong.
    if (m_enuLast != gEEventID_NewGame && m_enuLast != gEEventID_Load && m_enuLast != gEEventID_QuickLoad)
        return;
    gCGameScript_PS * pScripts = gCSession::GetWorldGameScript();
    if (!pScripts)
        return;
    // The init script runs for new and loaded games alike, and before the start script, which
    // belongs to a new game alone.
    pScripts->RunOnGameInitScript();
    if (m_enuLast == gEEventID_NewGame)
        pScripts->RunOnGameStartScript();
}

void gCHUDFileManager::EndProgress()
{
    eCAudioModule * pAudio = eCAudioModule::GetInstance();
    // A new game opens with its intro, the music silent (the mute lock as it
    // was).
    if (m_enuLast == gEEventID_NewGame)
    {
        // Remembered because the lock is opened twice here, to mute the music and to release it
        // after the video call, and is put back each time. The three loading groups are not
        // released until the end of the method.
        TSBool const bLocked = pAudio && pAudio->IsMuteLocked();
        if (pAudio)
        {
            pAudio->LockMute(TSFalse);
            pAudio->Mute(TSTrue, eEAudioChannelGroup_Music);
            pAudio->LockMute(bLocked);
        }
        if (gCMusicModule2 * pMusic = gCMusicModule2::GetInstance())
            pMusic->Stop();
        if (eCApplication * pApp = eCApplication::GetInstance())
            pApp->PlayVideo(bCString("Intro.bik"), TSTrue);
        if (pAudio)
        {
            pAudio->LockMute(TSFalse);
            pAudio->Mute(TSFalse, eEAudioChannelGroup_Music);
            pAudio->LockMute(bLocked);
        }
    }
    // Taken before m_enuLast is cleared on the next line, since the dialogue step further down
    // still needs it. The clearing keeps a later EndProgress from playing the intro or resuming a
    // dialogue again.
    TSBool const bLoaded = m_enuLast == gEEventID_Load || m_enuLast == gEEventID_QuickLoad;
    m_enuLast            = gEEventID_None;
    gCWorldEventSource::GetInstance().UnregisterClient(this);
    ShowLoadingPage(TSFalse);
    // A dialogue saved at its choices shows them again, over the game page.
    if (gCInfoModule * pInfos = bLoaded ? gCInfoModule::GetInstance() : nullptr)
        if (gCInfoSystem * pSystem = pInfos->GetSystem())
            pSystem->ResumeLoadedDialogue();
    if (pAudio)
    {
        // The lock is opened for good here, not put back as around the intro: loading is over and
        // the groups may be changed freely again.
        pAudio->LockMute(TSFalse);
        for (eEAudioChannelGroup enuGroup : g_arrLoadingMuted)
            pAudio->Mute(TSFalse, enuGroup);
    }
}
