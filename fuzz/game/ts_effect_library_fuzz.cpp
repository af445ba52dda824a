// Loads arbitrary bytes as the compiled effect library
// ("compiled_effects.bin") through the effect system's ReadEffects: whatever
// the archive's headers and the documents say, the read ends, the library
// holds sequences only, each under its lower-cased file title, none with a
// null command, and every sequence it holds writes its compiled form.
//
// The file lives in a private volume (a mounted "data" folder). The seeds
// are libraries the archive itself builds; they are written into the folder
// named by KALDER_EFFECT_LIBRARY_SEEDS when that is set:
//
//   KALDER_EFFECT_LIBRARY_SEEDS=fuzz/corpus/effect_library build/test/bin/fuzz_effect_library -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "fuzz/engine/ts_fuzzvolume.h"
#include "game/effects/ts_effectcommands.h"
#include "game/effects/ts_effectcommandsequence2.h"
#include "game/effects/ts_effectcommandspawnentity.h"
#include "game/effects/ts_effectsystem.h"

namespace
{
    // The volume over the private folder, once per process. Only a run that
    // writes the seeds has a raw folder: without one the library is read
    // as it stands (no raw file to be current against).
    std::string const & PrepareEffectVolume()
    {
        static std::string const s_strFolder =
            std::getenv("KALDER_EFFECT_LIBRARY_SEEDS")
                ? g_MountFuzzVolume("effect_library", {"data/compiled/library", "data/raw/effects"})
                : g_MountFuzzVolume("effect_library", {"data/compiled/library"});
        return s_strFolder;
    }

    std::string EffectLibraryPath()
    {
        return PrepareEffectVolume() + "/data/compiled/library/compiled_effects.bin";
    }

    void WriteEffectLibrarySeeds(char const * a_pcFolder)
    {
        // A library the archive builds from three raw sequences (two of one
        // title in another case), whose raw files then go again.
        char const * const apcTitles[] = {"Eff_Seed_Spark", "Eff_Seed_Smoke", "EFF_SEED_SPARK"};
        for (char const * pcTitle : apcTitles)
        {
            auto * pSequence = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
            auto * pSpawn    = static_cast<gCEffectCommand *>(gCEffectCommandSpawnEntity::CreateObject());
            auto * pKill     = static_cast<gCEffectCommand *>(gCEffectCommandKillEntity::CreateObject());
            pKill->SetTimeOffset(1.0f);
            pSequence->InsertItem(pSpawn);
            pSequence->InsertItem(pKill);
            pSpawn->ReleaseReference();
            pKill->ReleaseReference();
            pSequence->SaveRawAs(bCString(pcTitle), gCEffectCommandSequence2::GetClassRawPath());
            pSequence->ReleaseReference();
        }
        eSDocArchiveConfig Config;
        Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
        Config.m_strCompiledName   = "compiled_effects";
        Config.m_strCompiledExt    = ".bin";
        Config.m_strRawFolder      = gCEffectCommandSequence2::GetClassRawPath();
        Config.m_arrRawExts.Add(gCEffectCommandSequence2::GetClassRawExt());
        eCDocArchive Archive;
        Archive.Create(Config);
        if (!Archive.ImportRaw() || Archive.GetDocuments().GetCount() == 0 || !Archive.WriteBinary())
            std::fprintf(stderr, "fuzz_effect_library: the seed library was not written (%d documents)\n",
                         static_cast<int>(Archive.GetDocuments().GetCount()));
        std::ifstream     In(EffectLibraryPath(), std::ios::binary);
        std::string const strBytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        g_WriteFuzzSeed(a_pcFolder, "three", strBytes);
        for (char const * pcTitle : apcTitles)
            std::remove((PrepareEffectVolume() + "/data/raw/effects/" + pcTitle + ".xeff").c_str());
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    std::string const strPath  = EffectLibraryPath();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_EFFECT_LIBRARY_SEEDS"))
            WriteEffectLibrarySeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    {
        std::ofstream Out(strPath, std::ios::binary | std::ios::trunc);
        Out.write(reinterpret_cast<char const *>(a_pData), static_cast<std::streamsize>(a_Size));
    }
    gCEffectSystem System;
    System.ReadEffects();
    for (gCEffectCommandSequence2 * pSequence : System.GetItems())
    {
        if (!pSequence || !pSequence->IsKindOf(&gCEffectCommandSequence2::GetThisType()) ||
            System.GetItems().Find(pSequence->GetFileKey()) != pSequence)
            std::abort();
        for (TSI32 i = 0; i < pSequence->GetItemCount(); ++i)
            if (!pSequence->GetItem(i))
                std::abort();
        bCMemoryStream Stream;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(pSequence)).Write(Stream);
        if (Stream.IsWriteFailed())
            std::abort();
    }
    return 0;
}
