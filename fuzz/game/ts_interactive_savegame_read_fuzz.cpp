// Reads an interactive-object component's save block from arbitrary bytes:
// the first byte picks the class (by its value modulo 3: the interaction
// component, the lock, the clock), the rest goes to ReadSaveGame. The reader stays inside the bytes, makes no
// more slots than they can hold, answers failure exactly when the stream
// failed, and changes nothing then; a block that reads writes a block that
// reads back into the same bytes.
//
// The seeds are "FUC2" and "FUC1" blocks, the oldest form and cut blocks,
// a lock's block whole and cut by a byte, and a clock's block whole and cut
// to 31 bytes, written into the folder named by
// KALDER_INTERACTIVE_SAVEGAME_SEEDS:
//
//   KALDER_INTERACTIVE_SAVEGAME_SEEDS=fuzz/corpus/interactive_savegame_read \
//       build/test/bin/fuzz_interactive_savegame_read -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "fuzz/game/ts_fuzzgameobjects.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_lock_ps.h"

namespace
{
    std::string Block(eCEntityPropertySet & a_Component)
    {
        bCMemoryStream Out;
        g_FuzzCheck(a_Component.WriteSaveGame(Out) == bEResult_Ok);
        return g_FuzzStreamBytes(Out);
    }

    bEResult Read(eCEntityPropertySet & a_Component, void const * a_pData, std::size_t a_uSize, TSBool & a_bFailed)
    {
        bCMemoryStream In;
        if (a_uSize)
            In.Write(a_pData, static_cast<TSU32>(a_uSize));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        bEResult const enuResult = a_Component.ReadSaveGame(In);
        a_bFailed                = In.IsFailed();
        return enuResult;
    }

    eCEntityPropertySet * NewComponent(std::uint8_t a_u8Class)
    {
        if (a_u8Class % 3 == 1)
            return static_cast<eCEntityPropertySet *>(gCLock_PS::CreateObject());
        if (a_u8Class % 3 == 2)
            return static_cast<eCEntityPropertySet *>(gCClock_PS::CreateObject());
        return static_cast<eCEntityPropertySet *>(gCInteraction_PS::CreateObject());
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        auto * pComponent                      = static_cast<gCInteraction_PS *>(NewComponent(0));
        pComponent->AccessFocusNameType()      = gEFocusNameType_Bone;
        pComponent->AccessFocusPriority()      = gEFocusPriority_High;
        pComponent->AccessInteractionCounter() = 12;
        pComponent->AccessSlots().SetCount(2);
        pComponent->AccessSlots()[1].AccessOffset()[13] = 40.0f;
        std::string const strBlock                      = Block(*pComponent);
        pComponent->ReleaseReference();
        std::string const strHead(1, '\0');
        g_WriteFuzzSeed(a_pcFolder, "fuc2", strHead + strBlock);
        g_WriteFuzzSeed(a_pcFolder, "fuc1", strHead + std::string("FUC1", 4) + strBlock.substr(16));
        g_WriteFuzzSeed(a_pcFolder, "oldest", strHead + std::string("\x0C\x00\x00\x00", 4));
        g_WriteFuzzSeed(a_pcFolder, "cut_slots", strHead + strBlock.substr(0, strBlock.size() - 5));
        g_WriteFuzzSeed(a_pcFolder, "cut_head", strHead + strBlock.substr(0, 9));
        auto * pLock              = static_cast<gCLock_PS *>(NewComponent(1));
        pLock->AccessStatus()     = gELockStatus_Locked;
        std::string const strLock = Block(*pLock);
        pLock->ReleaseReference();
        g_WriteFuzzSeed(a_pcFolder, "lock", std::string(1, '\1') + strLock);
        g_WriteFuzzSeed(a_pcFolder, "lock_cut", std::string(1, '\1') + strLock.substr(0, 5));
        auto * pClock                 = static_cast<gCClock_PS *>(NewComponent(2));
        pClock->AccessHour()          = 23;
        pClock->AccessSecondsPlayed() = 86399;
        std::string const strClock    = Block(*pClock);
        pClock->ReleaseReference();
        g_WriteFuzzSeed(a_pcFolder, "clock", std::string(1, '\2') + strClock);
        g_WriteFuzzSeed(a_pcFolder, "clock_cut", std::string(1, '\2') + strClock.substr(0, 31));
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_INTERACTIVE_SAVEGAME_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    if (a_uSize < 1 || a_uSize > 1 << 16)
        return 0;
    eCEntityPropertySet * pComponent = NewComponent(a_pData[0]);
    std::string const     strBefore  = Block(*pComponent);
    TSBool                bFailed    = TSFalse;
    bEResult const        enuResult  = Read(*pComponent, a_pData + 1, a_uSize - 1, bFailed);
    g_FuzzCheck((enuResult == bEResult_Ok) != static_cast<bool>(bFailed));
    // Each slot takes at least 6 bytes of the block.
    if (pComponent->IsKindOf(&gCInteraction_PS::GetThisType()))
        g_FuzzCheck(static_cast<std::size_t>(static_cast<gCInteraction_PS *>(pComponent)->GetSlots().GetCount()) * 6 <=
                    a_uSize);
    if (enuResult != bEResult_Ok)
        g_FuzzCheck(Block(*pComponent) == strBefore);
    else
    {
        std::string const     strFirst = Block(*pComponent);
        eCEntityPropertySet * pAgain   = NewComponent(a_pData[0]);
        g_FuzzCheck(Read(*pAgain, strFirst.data(), strFirst.size(), bFailed) == bEResult_Ok && !bFailed);
        g_FuzzCheck(Block(*pAgain) == strFirst);
        pAgain->ReleaseReference();
    }
    pComponent->ReleaseReference();
    return 0;
}
