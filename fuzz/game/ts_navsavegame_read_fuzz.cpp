// Reads the save block of a character's navigation component from arbitrary
// bytes. Whatever the counts and versions say, the reader must stay inside
// the bytes, allocate no more than they can hold and refuse what it cannot
// read; a block it accepts is written back in the newest form, which reads
// again to the same bytes.
//
// The seeds are blocks of versions 38, 39 and 40, written into the folder
// named by KALDER_NAVSAVEGAME_SEEDS when that is set:
//
//   KALDER_NAVSAVEGAME_SEEDS=fuzz/corpus/navsavegame_read build/test/bin/fuzz_navsavegame_read -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_stream.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"

namespace
{
    std::string SaveBlock(gCNavigation_PS & a_Navigation)
    {
        bCMemoryStream Out;
        a_Navigation.WriteSaveGame(Out);
        return g_FuzzStreamBytes(Out);
    }

    // A filled component's block rewritten as an older version wrote it:
    // below 40 without the nets, below 39 with the trail as bare poses.
    std::string OldBlock(gCNavigation_PS & a_Navigation, TSU16 a_u16Version)
    {
        gCNavigation_PS::gSTrailElement const Element = a_Navigation.GetBackTrail()[0];
        a_Navigation.AccessVisitedNavClusters().RemoveAll();
        a_Navigation.AccessBackTrail().RemoveAll();
        std::string strBlock = SaveBlock(a_Navigation);
        // Drop the two empty arrays (u8, u32 each) of the newest form.
        strBlock.resize(strBlock.size() - 10);
        strBlock[0] = static_cast<char>(a_u16Version & 0xFF);
        strBlock[1] = static_cast<char>(a_u16Version >> 8);
        bCMemoryStream Tail;
        Tail.Write(static_cast<TSU8>(1));
        Tail.Write(static_cast<TSU32>(1));
        if (a_u16Version >= 39)
            Element >> Tail;
        else
            for (TSF32 fValue : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f})
                Tail.Write(fValue);
        return strBlock + g_FuzzStreamBytes(Tail);
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        for (TSU16 u16Version : {38, 39, 40})
        {
            gCNavigation_PS Navigation;
            Navigation.PostInitializeProperties();
            Navigation.AccessStartPosition() = bCVector(1, 2, 3);
            gCNavigation_PS::gSTrailElement Element;
            Element.m_enuMovementMode = gECharMovementMode_Run;
            Navigation.AccessBackTrail().Add(Element);
            gCNavigation_PS::gSVisitedNavCluster Net;
            Net.m_iNetIndex = 4;
            Navigation.AccessVisitedNavClusters().Add(Net);
            std::string const strBlock = u16Version == 40 ? SaveBlock(Navigation) : OldBlock(Navigation, u16Version);
            std::string const strName  = "navsave_" + std::to_string(u16Version);
            g_WriteFuzzSeed(a_pcFolder, strName.c_str(), strBlock);
        }
    }

    TSBool ReadAndWrite(void const * a_pData, std::size_t a_Size, std::string & a_strWritten)
    {
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        gCNavigation_PS Navigation;
        if (Navigation.ReadSaveGame(In) != bEResult_Ok)
            return TSFalse;
        Navigation.GetRoutine();
        Navigation.GetCurrentSleepingPoint();
        a_strWritten = SaveBlock(Navigation);
        return TSTrue;
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_NAVSAVEGAME_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    std::string strFirst;
    if (!ReadAndWrite(a_pData, a_Size, strFirst))
        return 0;
    std::string strSecond;
    if (!ReadAndWrite(strFirst.data(), strFirst.size(), strSecond) || strSecond != strFirst)
        std::abort();
    return 0;
}
