// Reads a save game (the archive file: "KLDR", "SG01", version, info block,
// preload chunks, world block, module chunks) from arbitrary bytes into an
// in-memory world with one sector and its layer, with the game session's
// chunks (its preload chunk names templates). Whatever the bytes say,
// the reader must stay inside them and refuse what it cannot read; a save
// that reads must compose again and read back.
//
// The seeds are saves the writer itself makes; they are written into the
// folder named by KALDER_SAVEGAME_SEEDS when that is set:
//
//   KALDER_SAVEGAME_SEEDS=fuzz/corpus/savegame build/test/bin/fuzz_savegame -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "game/session/ts_session.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_world.h"
#include "winframe/ts_memorystream.h"

namespace
{
    gCWorld * g_pWorld = nullptr;

    // The world the saves play: "FuzzWorld" with "Fuzz_Sector" and its layer
    // holding two entities, activated once.
    gCWorld & World()
    {
        if (g_pWorld)
            return *g_pWorld;
        g_pWorld = new gCWorld;
        g_pWorld->SetFileBaseName(bCString("FuzzWorld"));
        g_pWorld->CreateData();
        gCSector * pSector = new gCSector;
        pSector->SetFileBaseName(bCString("Fuzz_Sector"));
        pSector->CreateData();
        gCDynamicLayer * pLayer = pSector->InsertNewDynamicLayer(bCString("Fuzz_Sector_Dynamic"), gEEntityType_Dynamic);
        for (char const * pcName : {"Well", "Lantern"})
            if (eCDynamicEntity * pEntity = pLayer ? pLayer->CreateDynamicEntity() : nullptr)
                pEntity->SetName(bCString(pcName));
        g_pWorld->AddSector(pSector);
        pSector->ReleaseReference();
        if (!g_pWorld->Activate())
            std::abort();
        // Registers itself: its preload and save chunks join the module
        // chunks.
        new gCSession;
        return *g_pWorld;
    }

    std::string Compose()
    {
        gCSaveGame       Info;
        bTObjArray<TSU8> arrBytes;
        if (!gCSaveGameManager::GetInstance().Compose(bCString("Fuzz"), Info, arrBytes) || arrBytes.GetCount() == 0)
            std::abort();
        return std::string(reinterpret_cast<char const *>(&arrBytes[0]), static_cast<std::size_t>(arrBytes.GetCount()));
    }

    TSBool Read(void const * a_pData, std::size_t a_Size)
    {
        CFXMemoryStream Content;
        if (a_Size > 0)
            Content.Write(a_pData, static_cast<TSU32>(a_Size));
        eCArchiveFile File(bCString("fuzz.save"));
        if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Read))
            return TSFalse;
        gCSaveGameManager & Manager = gCSaveGameManager::GetInstance();
        gCSaveGame          Info;
        TSBool const        bRead =
            Manager.ReadHeader(File, bCString("fuzz.save"), Info) && Manager.ReadState(File, bCString("fuzz.save"));
        File.Close();
        return bRead;
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    World();
    if (char const * pcFolder = std::getenv("KALDER_SAVEGAME_SEEDS"))
        g_WriteFuzzSeed(pcFolder, "world", Compose());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    World();
    if (!Read(a_pData, a_Size))
        return 0;
    std::string const strFirst = Compose();
    if (!Read(strFirst.data(), strFirst.size()))
        std::abort();
    return 0;
}
