#ifndef TS_SAVEGAMEMANAGER_H_INCLUDED
#define TS_SAVEGAMEMANAGER_H_INCLUDED

// gCSaveGameManager: the save games, "#K4:/save/<name>.save".
//
// A save is an engine archive file whose body is
//   u32 "KLDR" | u32 "SG01" | u16 version (1) |
//   the info block (gCSaveGame) |
//   the modules' preload chunks (eCModuleAdmin::WritePreLoadData) |
//   the world block: u32 size of what follows | world name |
//     u32 sector count, per sector: name, bool enabled |
//     u32 layer count, per loaded dynamic layer: sector name, layer name,
//     the layer context's save-game block |
//   the modules' save chunks (eCModuleAdmin::WriteSaveGame).
// Every layer of every sector is written, the system sector's system layer
// (which holds "World_MCP", so world time survives) among them.
//
// Load reads the header, restarts the save's world of the current project
// from its files, reads the preload chunks, then the layer blocks into the
// layers of that name (blocks of layers the world lacks are passed over),
// then the module chunks, and caches the world's cached-in entities in again,
// so they show what their save data says. Counts and sizes are checked
// against the bytes left; a save that does not fit fails with a fault
// report, never ending the program.
//
// Save composes the file in memory and hands it to the file system's
// deferred write (IRKModuleArchivist::IsDeferredWritePending is true until
// it is written), into "<name>.save.tmp"; CompleteDeferredWrite renames that
// file over "<name>.save" once it is written (the old save stays untouched
// until then, and a failed write removes only the temporary file). The front
// end calls it each frame; QuickSave and the program's own save wait for it.
//
// Names: an empty name or one holding any of # ? \ / : < > " is refused.
// A process-wide singleton; main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class bCIOStream;
class eCGfxImageData;
class gCSaveGame;

class GAME_EXPORT gCSaveGameManager
{
public:
    static constexpr TSU32 ms_u32Magic   = 0x52444C4B; // "KLDR"
    static constexpr TSU32 ms_u32Tag     = 0x31304753; // "SG01"
    static constexpr TSU16 ms_u16Version = 1;
    // The thumbnail's size: sides of powers of two, as images stream.
    static constexpr TSU32 ms_u32ThumbnailWidth  = 256;
    static constexpr TSU32 ms_u32ThumbnailHeight = 128;

    static gCSaveGameManager & GetInstance();

    // "#K4:/save/<name>.save".
    static bCString GetFilePath(bCString const & a_strFileName);
    // Not empty and none of # ? \ / : < > ".
    static TSBool IsValidFileName(bCString const & a_strFileName);

public:
    TSBool Exists(bCString const & a_strFileName) const;
    // True when the save was there and is gone.
    TSBool Delete(bCString const & a_strFileName);
    // The names (without folder and extension) of every save whose header
    // reads, sorted without regard to case.
    TSBool GetSaveGameNames(bTObjArray<bCString> & a_arrNames) const;
    // The header only.
    TSBool GetInfo(bCString const & a_strFileName, gCSaveGame & a_Info) const;
    // A current project, a readable header and a world of the save's name in
    // the project.
    TSBool CanLoad(bCString const & a_strFileName) const;
    TSBool Load(bCString const & a_strFileName);
    // See above; the thumbnail taken for it is used and released. False for
    // a refused name, an existing save without
    // overwrite, a dead player, no current world, a deferred write still
    // pending or a composition that fails; a_Info receives the header
    // written.
    TSBool Save(bCString const & a_strFileName, bCString const & a_strDisplayName, TSBool a_bOverwrite,
                gCSaveGame & a_Info, TSBool a_bUnused = TSFalse);
    // An existing save goes to "<name>.save.bak"; a new thumbnail; the save
    // with the display name "HUD2_Savegame_<name>", waited for; the backup
    // then goes, or comes back in place of a save that failed.
    TSBool QuickSave(bCString const & a_strFileName, gCSaveGame & a_Info);
    // The thumbnail of the next save: the current screen, stretched to
    // ms_u32ThumbnailWidth x ms_u32ThumbnailHeight (A8R8G8B8, one level;
    // none without a graphics device, or when the screen cannot be read).
    void             UpdateThumbnail();
    eCGfxImageData * GetThumbnail() const { return m_pThumbnail; }
    // Forgets the thumbnail (a save takes it along; the session drops it
    // when it shuts down, before the graphics device goes).
    void ReleaseThumbnail();

    // The save handed to the deferred write is renamed into place once
    // written: true when nothing is outstanding (then the result of the last
    // write is in GetLastWriteResult), false while the write is still
    // pending. With a_bWait it waits for the file system (at most
    // a_u32TimeoutMs).
    TSBool CompleteDeferredWrite(TSBool a_bWait, TSU32 a_u32TimeoutMs = 30000);
    TSBool IsWriteOutstanding() const { return !m_strPendingPath.IsEmpty(); }
    TSBool GetLastWriteResult() const { return m_bLastWriteResult; }

    // The whole save as it would be written now (the body through the
    // archive file) and the parts of a save's bytes, for the program and its
    // tests: false when the bytes do not read.
    TSBool Compose(bCString const & a_strDisplayName, gCSaveGame & a_Info, bTObjArray<TSU8> & a_arrBytes);

    // The two halves of Load over a save's archive file: the header, and
    // the state after it (preload chunks, world block, module chunks) read
    // into the current world as it is. a_strSource names the file in
    // reports.
    TSBool ReadHeader(bCIOStream & a_File, bCString const & a_strSource, gCSaveGame & a_Info) const;
    TSBool ReadState(bCIOStream & a_File, bCString const & a_strSource);

private:
    gCSaveGameManager();

    TSBool WriteWorld(bCIOStream & a_File);
    TSBool ReadWorld(bCIOStream & a_File, bCString const & a_strSource);

    eCGfxImageData * m_pThumbnail = nullptr;
    bCString         m_strPendingPath; // the save a deferred write goes to
    TSBool           m_bLastWriteResult = TSFalse;
};

#endif
