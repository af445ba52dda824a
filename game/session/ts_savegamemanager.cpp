/*
 * Lists, writes and loads save games as files in the save folder. Save composes the file in memory
 * from the info block, the preload data, the current world and the module data, then hands the
 * bytes to the file-access thread, which stores them under a temporary name. CompleteDeferredWrite
 * later renames that file into place, so a Save needs a call of it to be finished. Load checks the
 * header, restarts the named world and reads the blocks over it in the order Compose wrote them.
 * One global result record and m_strPendingPath describe the write in flight, so there can be one
 * at a time.
 */
#include "game/session/ts_savegamemanager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "archivist/ts_fileaccess.h"
#include "archivist/ts_filestream.h"
#include "bedrock/kernel/ts_stream.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/quests/ts_questmanager.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_session.h"
#include "game/world/ts_project.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_world.h"
#include "winframe/ts_memorystream.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // The device's usage bit of a render target.
    constexpr TSU32 g_u32UsageRenderTarget = 1;

    char const * const g_pcManagerSource = "game/session/ts_savegamemanager";
    char const * const g_pcFolder        = "#K4:/save/";
    char const * const g_pcExtension     = ".save";
    // Appended to the whole path: quick.save is written as quick.save.tmp and gets its real name
    // in CompleteDeferredWrite once the write has succeeded.
    char const * const g_pcTemporary     = ".tmp";
    char const * const g_pcBackup        = ".bak";
    // Sizes a record takes at least: a string index is two bytes.
    constexpr TSI64 g_i64MinSectorRecord = 3;  // name, enabled
    // Two string indices of two bytes each and the eight bytes of a block's size and count: 2 + 2
    // + 8 = 12. ReadWorld multiplies it by the stored layer count to refuse an impossible count
    // before looping.
    constexpr TSI64 g_i64MinLayerRecord  = 12; // sector, layer, block header
    constexpr TSU32 g_u32HeaderSize      = 10; // magic, tag, version

    void ReportManagerFault(bCString const & a_strSource, char const * a_pcWhat, TSI32 a_iLine)
    {
        g_RKReportDataFault(
            bCString::GetFormattedString("gCSaveGameManager: the save game %s %s", a_strSource.GetText(), a_pcWhat),
            g_pcManagerSource, a_iLine);
    }

    // What the file-access thread reports of the save it writes.
    struct SDeferredWrite
    {
        // Save sets 0 before it creates the stream, the file-access thread stores 1 or 2 when it
        // is done, and CompleteDeferredWrite polls the value.
        std::atomic<int> m_iResult{0}; // 0 pending, 1 written, 2 failed
        TSU32            m_u32Size = 0;
    };
    SDeferredWrite g_DeferredWrite;

    // Copies the content Save handed over into the target in pieces of up to 65536 bytes: 150000
    // bytes take two full pieces and one of 18928. A missing stream, a short read or a short write
    // ends the copy with result 2.
    void OnDeferredWrite(IRKFileStream2 * a_pTarget, IRKFileStream2 * a_pSource, std::uintptr_t a_UserData,
                         bCString const &)
    {
        auto * pWrite   = reinterpret_cast<SDeferredWrite *>(a_UserData);
        bool   bWritten = a_pTarget != nullptr && a_pSource != nullptr;
        if (bWritten)
        {
            std::vector<TSU8> arrChunk(0x10000);
            TSU32             u32Left = pWrite->m_u32Size;
            while (bWritten && u32Left > 0)
            {
                TSU32 const u32Part = std::min<TSU32>(u32Left, static_cast<TSU32>(arrChunk.size()));
                bWritten            = a_pSource->Read(arrChunk.data(), u32Part) == u32Part &&
                           a_pTarget->Write(arrChunk.data(), u32Part) == u32Part;
                u32Left -= u32Part;
            }
        }
        // The release store pairs with the acquire loads in CompleteDeferredWrite. It must stay
        // the last use of the record, since the next save may fill it again once the result has
        // been seen.
        pWrite->m_iResult.store(bWritten ? 1 : 2, std::memory_order_release);
    }

    CFXVirtualFileSystem & FileSystem()
    {
        return CFXVirtualFileSystem::GetInstance();
    }

    // Load hands this to EnumEntities after the save's state has been read. An entity that is
    // cached in goes out and in once more, so that its OnCacheIn runs with the loaded state; the
    // others are left alone.
    bool CacheInAgain(eCEntity * a_pEntity, void *)
    {
        if (a_pEntity->IsCachedIn())
        {
            a_pEntity->OnCacheOut();
            a_pEntity->OnCacheIn();
        }
        return true;
    }
} // namespace

gCSaveGameManager & gCSaveGameManager::GetInstance()
{
    // Made on the first call and not deleted, so the manager can still be used while other static
    // objects are being destroyed.
    static gCSaveGameManager * s_pInstance = new gCSaveGameManager;
    return *s_pInstance;
}

gCSaveGameManager::gCSaveGameManager() = default;

// The name "quick" gives "#K4:/save/quick.save". The name is not checked here; callers run
// IsValidFileName first, directly or through Exists.
bCString gCSaveGameManager::GetFilePath(bCString const & a_strFileName)
{
    return bCString(g_pcFolder) + a_strFileName + g_pcExtension;
}

TSBool gCSaveGameManager::IsValidFileName(bCString const & a_strFileName)
{
    if (a_strFileName.IsEmpty())
        return TSFalse;
    for (char const * pc = a_strFileName.GetText(); *pc; ++pc)
        for (char cForbidden : {'#', '?', '\\', '/', ':', '<', '>', '"'})
            if (*pc == cForbidden)
                return TSFalse;
    return TSTrue;
}

TSBool gCSaveGameManager::Exists(bCString const & a_strFileName) const
{
    return IsValidFileName(a_strFileName) && FileSystem().PathExists(GetFilePath(a_strFileName));
}

TSBool gCSaveGameManager::Delete(bCString const & a_strFileName)
{
    return Exists(a_strFileName) && FileSystem().DeleteFileA(GetFilePath(a_strFileName));
}

// GetInfo opens every titled file found, so one whose header does not read is missing from the
// list, and the cost grows with the number of saves. The names are sorted without regard to case:
// alpha, Beta, gamma. An empty folder gives an empty list and still TSTrue.
TSBool gCSaveGameManager::GetSaveGameNames(bTObjArray<bCString> & a_arrNames) const
{
    a_arrNames.RemoveAll();
    bTObjArray<eCArchiveFile> arrFiles;
    eCArchiveManager::GetInstance().FindFilesWithExt(bCString("#K4:/save"), bCString(g_pcExtension), arrFiles, TSFalse);
    std::vector<bCString> arrFound;
    for (TSI32 i = 0; i < arrFiles.GetCount(); ++i)
    {
        bCString const strName = eCArchiveManager::GetInstance().PathGetFileTitle(arrFiles[i].GetFilePath());
        gCSaveGame     Info;
        if (!strName.IsEmpty() && GetInfo(strName, Info))
            arrFound.push_back(strName);
    }
    std::sort(arrFound.begin(), arrFound.end(),
              [](bCString const & a_strA, bCString const & a_strB) { return a_strA.CompareNoCase(a_strB) < 0; });
    for (bCString const & strName : arrFound)
        a_arrNames.Add(strName);
    return TSTrue;
}

// On success the stream stands right behind the info block, which is where ReadState goes on in
// Load. Nothing may be read between the two.
TSBool gCSaveGameManager::ReadHeader(bCIOStream & a_File, bCString const & a_strSource, gCSaveGame & a_Info) const
{
    if (a_File.GetRemainingSize() < g_u32HeaderSize)
    {
        ReportManagerFault(a_strSource, "is too short for its header", __LINE__);
        return TSFalse;
    }
    TSU32 u32Magic = 0, u32Tag = 0;
    TSU16 u16Version = 0;
    a_File.Read(u32Magic);
    a_File.Read(u32Tag);
    a_File.Read(u16Version);
    if (u32Magic != ms_u32Magic || u32Tag != ms_u32Tag)
    {
        ReportManagerFault(a_strSource, "does not start with \"KLDR\" \"SG01\"", __LINE__);
        return TSFalse;
    }
    // Versions from 1 up to ms_u16Version pass. After the constant is raised, older files still
    // get through here, so the readers behind this check must still take their layout.
    if (u16Version == 0 || u16Version > ms_u16Version)
    {
        ReportManagerFault(a_strSource,
                           bCString::GetFormattedString("has the unknown version %u", u16Version).GetText(), __LINE__);
        return TSFalse;
    }
    return a_Info.Read(a_File, a_strSource);
}

TSBool gCSaveGameManager::GetInfo(bCString const & a_strFileName, gCSaveGame & a_Info) const
{
    if (!Exists(a_strFileName))
        return TSFalse;
    bCString const strPath = GetFilePath(a_strFileName);
    eCArchiveFile  File(strPath);
    if (!File.Open(bEArchiveFileAccessMode_Read))
        return TSFalse;
    TSBool const bRead = ReadHeader(File, strPath, a_Info);
    File.Close();
    return bRead;
}

// Reads the header alone: a true answer says that the current project knows the save's world, not
// that the rest of the file reads.
TSBool gCSaveGameManager::CanLoad(bCString const & a_strFileName) const
{
    gCProject * pProject = gCProject::GetCurrentProject();
    gCSaveGame  Info;
    return pProject && GetInfo(a_strFileName, Info) && pProject->GetWorld(Info.GetWorldName()) != nullptr;
}

// --- writing ------------------------------------------------------------------------------------

TSBool gCSaveGameManager::WriteWorld(bCIOStream & a_File)
{
    gCWorld * pWorld = gCWorld::GetCurrentWorld();
    if (!pWorld)
        return TSFalse;
    // The block's size is known only at its end, so a zero holds its place and this position is
    // kept to fill it in.
    TSI64 const i64SizeAt = a_File.GetPosition();
    a_File.Write(static_cast<TSU32>(0));
    a_File.Write(pWorld->GetFileBaseName());
    a_File.Write(static_cast<TSU32>(pWorld->GetSectorCount()));
    // The count stands before the records, so the layers are counted first, with the same test the
    // writing loop below applies. If the two tests differed, ReadWorld would expect the wrong
    // number of records.
    TSU32 u32Layers = 0;
    for (TSI32 i = 0; i < pWorld->GetSectorCount(); ++i)
    {
        gCSector * pSector = pWorld->GetSectorAt(i);
        a_File.Write(pSector->GetFileBaseName());
        a_File.Write(static_cast<TSBool>(pSector->IsEnabled()));
        for (TSI32 j = 0; j < pSector->GetDynamicLayerCount(); ++j)
            if (pSector->GetDynamicLayerAt(j) && pSector->GetDynamicLayerAt(j)->GetDynamicContext())
                ++u32Layers;
    }
    a_File.Write(u32Layers);
    for (TSI32 i = 0; i < pWorld->GetSectorCount(); ++i)
    {
        gCSector * pSector = pWorld->GetSectorAt(i);
        for (TSI32 j = 0; j < pSector->GetDynamicLayerCount(); ++j)
        {
            gCDynamicLayer *         pLayer   = pSector->GetDynamicLayerAt(j);
            eCEntityDynamicContext * pContext = pLayer ? pLayer->GetDynamicContext() : nullptr;
            if (!pContext)
                continue;
            a_File.Write(pSector->GetFileBaseName());
            a_File.Write(pLayer->GetFileBaseName());
            if (pContext->WriteSaveGame(a_File) != bEResult_Ok)
                return TSFalse;
        }
    }
    TSI64 const i64End = a_File.GetPosition();
    a_File.Seek(i64SizeAt, bEStreamSeekMode_Begin);
    // The size field does not count itself: a block that starts at 100 and ends at 600 stores 496.
    // The seek after it returns to the end, so that the module data follows the block.
    a_File.Write(static_cast<TSU32>(i64End - i64SizeAt - 4));
    a_File.Seek(i64End, bEStreamSeekMode_Begin);
    return !a_File.IsWriteFailed();
}

TSBool gCSaveGameManager::Compose(bCString const & a_strDisplayName, gCSaveGame & a_Info, bTObjArray<TSU8> & a_arrBytes)
{
    gCWorld * pWorld = gCWorld::GetCurrentWorld();
    if (!pWorld)
        return TSFalse;
    gCSaveGame Info;
    Info.SetName(a_strDisplayName);
    Info.SetWorldName(pWorld->GetFileBaseName());
    bCDateTime Now;
    Now.Update();
    Info.SetDateTime(Now);
    Info.SetThumbnail(m_pThumbnail);
    gCClock_PS const *     pClock  = gCSession::GetWorldClock();
    gCQuestManager const * pQuests = gCQuestManager::GetInstance();
    // Without a clock or a quest manager the values are 0; the save does not fail for it.
    Info.SetAdvanceData(pClock ? static_cast<TSU32>(pClock->GetSecondsPlayed()) : 0,
                        pClock ? pClock->GetDaysPlayed() : 0, pQuests ? pQuests->GetCurrentChapter() : 0);

    CFXMemoryStream Content;
    eCArchiveFile   File(bCString("<save game>"));
    if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Write))
        return TSFalse;
    File.Write(ms_u32Magic);
    File.Write(ms_u32Tag);
    File.Write(ms_u16Version);
    eCModuleAdmin & Modules = eCModuleAdmin::GetInstance();
    // The chain fixes the file's layout behind the version and stops at the first part that fails.
    // ReadHeader and ReadState read the parts in this same order.
    TSBool const    bBody   = Info.Write(File) && Modules.WritePreLoadData(File) == bEResult_Ok && WriteWorld(File) &&
                         Modules.WriteSaveGame(File) == bEResult_Ok;
    // Close stands first in the test so that the file is closed even when the body has failed; a
    // failing Close fails the save as well.
    if (!File.Close() || !bBody)
        return TSFalse;
    a_arrBytes.RemoveAll();
    for (TSU32 i = 0; i < Content.GetSize(); ++i)
        a_arrBytes.Add(Content.GetData()[i]);
    a_Info = Info;
    return TSTrue;
}

// TSTrue means that the bytes were handed over, not that the file is in place: that is known after
// CompleteDeferredWrite, from m_bLastWriteResult. a_Info is set only on success.
TSBool gCSaveGameManager::Save(bCString const & a_strFileName, bCString const & a_strDisplayName, TSBool a_bOverwrite,
                               gCSaveGame & a_Info, TSBool)
{
    // The thumbnail taken for it goes with this save, written or not.
    struct SThumbnailUse
    {
        gCSaveGameManager & m_Manager;
        // Runs on every return, the early refusals included. A caller that wants a picture in the
        // save has to call UpdateThumbnail before each Save.
        ~SThumbnailUse() { m_Manager.ReleaseThumbnail(); }
    } const ThumbnailUse{*this};
    if (!IsValidFileName(a_strFileName))
    {
        ReportManagerFault(a_strFileName, "has a name that is empty or holds one of # ? \\ / : < > \"", __LINE__);
        return TSFalse;
    }
    if (Exists(a_strFileName) && !a_bOverwrite)
        return TSFalse;
    // A dead player's game is not kept.
    if (gCSession const * pSession = gCSession::GetInstance(); pSession && pSession->IsPlayerDead())
        return TSFalse;
    // One deferred write at a time: the one before is renamed into place
    // first.
    if (!CompleteDeferredWrite(TSFalse) || FileSystem().IsDeferredWritePending())
        return TSFalse;
    gCSaveGame       Info;
    bTObjArray<TSU8> arrBytes;
    // Composed before any file is created, so a failure here leaves no temporary file behind.
    if (!Compose(a_strDisplayName, Info, arrBytes))
        return TSFalse;
    bCString const strPath      = GetFilePath(a_strFileName);
    bCString const strTemporary = strPath + g_pcTemporary;
    FileSystem().MakeDir(bCString("#K4:/save"));
    // Reset before the stream exists: a 1 left from the save before would otherwise pass for the
    // result of this one.
    g_DeferredWrite.m_iResult.store(0, std::memory_order_relaxed);
    g_DeferredWrite.m_u32Size = static_cast<TSU32>(arrBytes.GetCount());
    SRKAsynFileReadDesc Desc;
    Desc.WriteCallback = &OnDeferredWrite;
    Desc.UserData      = reinterpret_cast<std::uintptr_t>(&g_DeferredWrite);
    IRKFileStream2 * pWrite =
        FileSystem().CreateFileA(strTemporary, ERKFileCreate_CreateAlways, ERKFileAccess_Write, 3, 0x80, &Desc);
    if (!pWrite)
        return TSFalse;
    TSU32 const  u32Size  = static_cast<TSU32>(arrBytes.GetCount());
    // An empty array has no first element whose address could be taken, so the size is tested
    // first.
    TSBool const bWritten = u32Size == 0 || pWrite->Write(&arrBytes[0], u32Size) == u32Size;
    // Releasing the stream hands its content to the file-access thread.
    pWrite->Release();
    // A path set here marks a write in flight; CompleteDeferredWrite does nothing while it is
    // empty.
    m_strPendingPath = strPath;
    if (!bWritten)
    {
        CompleteDeferredWrite(TSTrue);
        return TSFalse;
    }
    a_Info = Info;
    return TSTrue;
}

// The return value tells whether no write is in flight any more, not whether the last one
// succeeded. Without a_bWait an unfinished write gives TSFalse at once; with it the state is
// polled every millisecond until the timeout. A timeout keeps the pending path, so a later call
// can still finish the job.
TSBool gCSaveGameManager::CompleteDeferredWrite(TSBool a_bWait, TSU32 a_u32TimeoutMs)
{
    if (m_strPendingPath.IsEmpty())
        return TSTrue;
    auto const Start = std::chrono::steady_clock::now();
    // Both must hold: the file system is done with its deferred write, and the callback has stored
    // its result.
    while (FileSystem().IsDeferredWritePending() || g_DeferredWrite.m_iResult.load(std::memory_order_acquire) == 0)
    {
        if (!a_bWait || std::chrono::steady_clock::now() - Start > std::chrono::milliseconds(a_u32TimeoutMs))
            return TSFalse;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bCString const strPath      = m_strPendingPath;
    bCString const strTemporary = strPath + g_pcTemporary;
    // Cleared whatever the outcome, so a failed write is not tried again and does not block the
    // next save.
    m_strPendingPath.Clear();
    // The rename is reached only with result 1, so a temporary file that was cut short does not
    // take the place of an earlier save.
    m_bLastWriteResult = g_DeferredWrite.m_iResult.load(std::memory_order_acquire) == 1 &&
                         FileSystem().MoveFileA(strTemporary, strPath, false);
    if (!m_bLastWriteResult)
    {
        FileSystem().DeleteFileA(strTemporary);
        ReportManagerFault(strPath, "could not be written; an earlier save of that name is kept", __LINE__);
    }
    return TSTrue;
}

// Saves and waits for the outcome. The write before is finished first, since its rename could
// otherwise put a file under this name after the old one has been moved aside.
TSBool gCSaveGameManager::QuickSave(bCString const & a_strFileName, gCSaveGame & a_Info)
{
    if (!IsValidFileName(a_strFileName) || !CompleteDeferredWrite(TSTrue))
        return TSFalse;
    bCString const strPath   = GetFilePath(a_strFileName);
    bCString const strBackup = strPath + g_pcBackup;
    // The earlier save becomes, for example, quick.save.bak. bBackup records that the move took
    // place, and the steps below use it to know whether there is a backup to delete or to put
    // back.
    TSBool const   bBackup   = Exists(a_strFileName) && FileSystem().MoveFileA(strPath, strBackup, false);
    UpdateThumbnail();
    // All three parts are needed: Save only hands the bytes over, and CompleteDeferredWrite
    // returns TSTrue for a failed write too, so m_bLastWriteResult has the last word.
    TSBool const bSaved = Save(a_strFileName, bCString("HUD2_Savegame_") + a_strFileName, TSTrue, a_Info) &&
                          CompleteDeferredWrite(TSTrue) && m_bLastWriteResult;
    if (bSaved)
    {
        if (bBackup)
            FileSystem().DeleteFileA(strBackup);
        return TSTrue;
    }
    FileSystem().DeleteFileA(strPath);
    if (bBackup)
        FileSystem().MoveFileA(strBackup, strPath, false);
    return TSFalse;
}

void gCSaveGameManager::ReleaseThumbnail()
{
    if (m_pThumbnail)
        m_pThumbnail->ReleaseReference();
    m_pThumbnail = nullptr;
}

void gCSaveGameManager::UpdateThumbnail()
{
    // Dropped first, so that a capture that fails leaves no thumbnail instead of an outdated one.
    ReleaseThumbnail();
    // The screen, stretched into a render target of the thumbnail's size,
    // then read back into memory the save can write.
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx)
        return;
    typedef eCGfxShared G;
    G::eSGfxLayersDesc  Desc;
    Desc.m_u32Width          = ms_u32ThumbnailWidth;
    Desc.m_u32Height         = ms_u32ThumbnailHeight;
    Desc.m_u32MipLevels      = 1;
    Desc.m_u32Usage          = g_u32UsageRenderTarget;
    Desc.m_enuFormat         = G::eEColorFormat_A8R8G8B8;
    Desc.m_enuPool           = G::eEPoolType_Default;
    eCGfxImageData * pTarget = new eCGfxImageData;
    eCGfxImageData * pShot   = new eCGfxImageData;
    TSBool           bTaken  = pTarget->Create(Desc) == bEResult_Ok &&
                    pGfx->GetAccessToAssistant().CopyCurrentRTToImage(*pTarget, G::eETexFilter_Linear, nullptr,
                                                                      nullptr) == bEResult_Ok;
    if (bTaken)
    {
        // The second image has the same size and format but lies in system memory, where
        // GetRenderTargetData copies the pixels. The render target is a step on the way and is
        // released below in either case.
        Desc.m_u32Usage = 0;
        Desc.m_enuPool  = G::eEPoolType_System;
        bTaken          = pShot->Create(Desc) == bEResult_Ok &&
                 pTarget->GetRenderTargetData(G::eECubeMapFace_None, pShot, 0) == bEResult_Ok;
    }
    pTarget->ReleaseReference();
    // The reference from new passes to the manager without another AddReference; ReleaseThumbnail
    // gives it back later.
    if (bTaken)
        m_pThumbnail = pShot;
    else
        pShot->ReleaseReference();
}

// --- reading ------------------------------------------------------------------------------------

TSBool gCSaveGameManager::ReadWorld(bCIOStream & a_File, bCString const & a_strSource)
{
    TSU32 u32Size = 0;
    if (a_File.GetRemainingSize() < 4 || a_File.Read(u32Size) != 4 ||
        static_cast<TSI64>(u32Size) > a_File.GetRemainingSize())
    {
        ReportManagerFault(a_strSource, "has a world block larger than the file", __LINE__);
        return TSFalse;
    }
    // Measured from behind the size field. Left turns negative when a read has passed the block's
    // end, which is why the checks below test for less than 0.
    TSI64 const i64End = a_File.GetPosition() + u32Size;
    auto const  Left   = [&]() { return i64End - a_File.GetPosition(); };
    gCWorld *   pWorld = gCWorld::GetCurrentWorld();
    bCString    strName;
    a_File.Read(strName);
    // The block must name the world that is current now, which Load has just restarted; case is
    // ignored.
    if (!pWorld || a_File.IsFailed() || strName.CompareNoCase(pWorld->GetFileBaseName()) != 0)
    {
        ReportManagerFault(a_strSource, "names another world in its world block", __LINE__);
        return TSFalse;
    }
    TSU32 u32Sectors = 0;
    // Refuses an impossible count before the loop: 1000 sectors need at least 3000 bytes, so with
    // 2000 left the file fails here. The product is taken in 64 bits and cannot overflow.
    if (Left() < 4 || a_File.Read(u32Sectors) != 4 || static_cast<TSI64>(u32Sectors) * g_i64MinSectorRecord > Left())
    {
        ReportManagerFault(a_strSource, "lists more sectors than its world block holds", __LINE__);
        return TSFalse;
    }
    for (TSU32 i = 0; i < u32Sectors; ++i)
    {
        bCString strSector;
        TSBool   bEnabled = TSFalse;
        a_File.Read(strSector);
        a_File.Read(bEnabled);
        if (a_File.IsFailed() || Left() < 0)
        {
            ReportManagerFault(a_strSource, "ends inside its sector list", __LINE__);
            return TSFalse;
        }
        // A sector the world lacks is skipped, and Enable is called only where the state differs
        // from the saved one.
        if (gCSector * pSector = pWorld->GetSector(strSector))
            if (pSector->IsEnabled() != (bEnabled != 0))
                pSector->Enable(bEnabled != 0);
    }
    TSU32 u32Layers = 0;
    if (Left() < 4 || a_File.Read(u32Layers) != 4 || static_cast<TSI64>(u32Layers) * g_i64MinLayerRecord > Left())
    {
        ReportManagerFault(a_strSource, "lists more layers than its world block holds", __LINE__);
        return TSFalse;
    }
    for (TSU32 i = 0; i < u32Layers; ++i)
    {
        bCString strSector, strLayer;
        a_File.Read(strSector);
        a_File.Read(strLayer);
        // Eight bytes are the size and the count that lead a layer's block; both branches below
        // start reading there.
        if (a_File.IsFailed() || Left() < 8)
        {
            ReportManagerFault(a_strSource, "ends inside its layer list", __LINE__);
            return TSFalse;
        }
        gCSector *               pSector  = pWorld->GetSector(strSector);
        gCDynamicLayer *         pLayer   = pSector ? pSector->GetDynamicLayer(strLayer) : nullptr;
        eCEntityDynamicContext * pContext = pLayer ? pLayer->GetDynamicContext() : nullptr;
        if (pContext)
        {
            pContext->ReadSaveGame(a_File);
        }
        else
        {
            // A layer the world lacks: its block is passed over.
            TSU32 u32Block = 0, u32Count = 0;
            // The size counts the bytes behind these two fields: a u32Block of 40 is passed over
            // by a seek of 40, 48 bytes in all. The count is read only to get past it.
            a_File.Read(u32Block);
            a_File.Read(u32Count);
            if (static_cast<TSI64>(u32Block) > Left())
            {
                ReportManagerFault(a_strSource, "has a layer block larger than its world block", __LINE__);
                return TSFalse;
            }
            a_File.Seek(u32Block, bEStreamSeekMode_Current);
        }
        // Checked after each layer, so a block that ran into the data behind the world block is
        // caught before the next record is read from a wrong place.
        if (a_File.IsFailed() || Left() < 0)
        {
            ReportManagerFault(a_strSource, "has a layer block that passes the end of its world block", __LINE__);
            return TSFalse;
        }
    }
    // The world block must be used up exactly, because the module data is read from this position.
    if (Left() != 0)
    {
        ReportManagerFault(a_strSource, "has bytes in its world block that no layer claims", __LINE__);
        return TSFalse;
    }
    return TSTrue;
}

// Reads what Compose wrote behind the info block: preload data, world, module data. Each part
// starts where the one before it ended, so the first failure ends the reading.
TSBool gCSaveGameManager::ReadState(bCIOStream & a_File, bCString const & a_strSource)
{
    eCModuleAdmin & Modules = eCModuleAdmin::GetInstance();
    if (Modules.ReadPreLoadData(a_File) != bEResult_Ok)
    {
        ReportManagerFault(a_strSource, "has preload chunks that do not fit the file", __LINE__);
        return TSFalse;
    }
    if (!ReadWorld(a_File, a_strSource))
        return TSFalse;
    if (Modules.ReadSaveGame(a_File) != bEResult_Ok)
    {
        ReportManagerFault(a_strSource, "has module chunks that do not fit the file", __LINE__);
        return TSFalse;
    }
    return TSTrue;
}

TSBool gCSaveGameManager::Load(bCString const & a_strFileName)
{
    gCProject * pProject = gCProject::GetCurrentProject();
    if (!pProject || !Exists(a_strFileName))
        return TSFalse;
    bCString const strPath = GetFilePath(a_strFileName);
    eCArchiveFile  File(strPath);
    if (!File.Open(bEArchiveFileAccessMode_Read))
        return TSFalse;
    gCSaveGame Info;
    gCWorld *  pWorld = nullptr;
    // pWorld is assigned inside the test, after ReadHeader has filled Info with the world's name.
    // Up to here a failure leaves the running game untouched.
    if (!ReadHeader(File, strPath, Info) || !(pWorld = pProject->GetWorld(Info.GetWorldName())))
    {
        File.Close();
        return TSFalse;
    }
    // The world as its files have it, then the save's state over it.
    gCWorld * pCurrent = gCWorld::GetCurrentWorld();
    // Another world's data is released before the saved one starts. From this point on a TSFalse
    // no longer means that nothing has changed.
    if (pCurrent && pCurrent != pWorld)
        pCurrent->OnReleaseData();
    if (!pWorld->Restart())
    {
        File.Close();
        return TSFalse;
    }
    if (gCSession * pSession = gCSession::GetInstance())
        pSession->Prefetch();
    // The result is kept instead of returned at once: the file has to be closed and the entities
    // cached in again after a failed read too, since part of the state may already have been
    // applied.
    TSBool const bRead = ReadState(File, strPath);
    File.Close();
    pWorld->EnumEntities(&CacheInAgain, nullptr, 0);
    return bRead;
}
