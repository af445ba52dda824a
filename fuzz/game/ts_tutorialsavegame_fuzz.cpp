// Reads the tutorial admin's save-game block from arbitrary bytes, with a
// library of 20 events. A block that reads without failing the stream must
// read again from its own writing and give the same bytes once more; a
// damaged one is reported and keeps what it read before the damage, never
// reading past the bytes or allocating for a count it cannot hold.
//
// The seeds are blocks the writer itself makes; they are written into the
// folder named by KALDER_TUTORIAL_SAVEGAME_SEEDS when that is set:
//
//   KALDER_TUTORIAL_SAVEGAME_SEEDS=fuzz/corpus/tutorialsavegame build/test/bin/fuzz_tutorialsavegame -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/engine/ts_fuzzscene.h"
#include "game/tutorial/ts_tutorialadmin.h"
#include "game/tutorial/ts_tutorialevent.h"

namespace
{
    // Reaches the admin's save block and its event map.
    struct CFuzzTutorialAdmin : gCTutorialAdmin
    {
        void AddEvent(bCString const & a_strName, bool a_bCompleted)
        {
            auto * pEvent = static_cast<gCTutorialEvent *>(gCTutorialEvent::CreateObject());
            pEvent->SetName(a_strName);
            pEvent->SetIsCompleted(a_bCompleted);
            m_mapEvents.AddDoc(pEvent);
            pEvent->ReleaseReference();
        }
        std::string SaveBytes()
        {
            bCMemoryStream Out;
            if (WriteSaveGame(Out) != bEResult_Ok)
                std::abort();
            return g_FuzzStreamBytes(Out);
        }
        bool LoadBytes(void const * a_pData, std::size_t a_Size)
        {
            bCMemoryStream In;
            In.Write(a_pData, static_cast<TSU32>(a_Size));
            In.SetPosition(0, bEStreamSeekMode_Begin);
            if (ReadSaveGame(In) != bEResult_Ok)
                std::abort();
            return !In.IsFailed();
        }
    };

    CFuzzTutorialAdmin & FixtureAdmin()
    {
        static CFuzzTutorialAdmin * const s_pAdmin = []
        {
            auto * pAdmin = new CFuzzTutorialAdmin;
            for (int i = 0; i < 20; ++i)
                pAdmin->AddEvent(bCString::GetFormattedString("Tut_%02d", i), false);
            return pAdmin;
        }();
        return *s_pAdmin;
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        CFuzzTutorialAdmin & Admin = FixtureAdmin();
        Admin.Enable(true);
        g_WriteFuzzSeed(a_pcFolder, "fresh", Admin.SaveBytes());
        for (char const * pcName : {"Tut_03", "Tut_11", "Tut_19"})
            Admin.GetEvent(bCString(pcName))->SetIsCompleted(true);
        Admin.Enable(false);
        g_WriteFuzzSeed(a_pcFolder, "state", Admin.SaveBytes());
        // Names the library does not hold, in other letters, and a short one.
        CFuzzTutorialAdmin Other;
        Other.AddEvent(bCString("TUT_03"), true);
        Other.AddEvent(bCString("Tut_Gone"), true);
        Other.AddEvent(bCString("T"), false);
        g_WriteFuzzSeed(a_pcFolder, "foreign", Other.SaveBytes());
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_TUTORIAL_SAVEGAME_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    CFuzzTutorialAdmin & Admin = FixtureAdmin();
    if (!Admin.LoadBytes(a_pData, a_Size))
        return 0;
    std::string const strFirst = Admin.SaveBytes();
    if (!Admin.LoadBytes(strFirst.data(), strFirst.size()) || Admin.SaveBytes() != strFirst)
        std::abort();
    return 0;
}
