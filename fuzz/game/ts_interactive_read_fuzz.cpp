// Reads one interactive-object component from arbitrary bytes: the first
// byte picks the class (by its value modulo 6: the interaction component,
// the dialogue component, the door, the lock, the clock, the cast info),
// the rest is the component's stored body (properties, then its own class
// data). Whatever
// the counts and versions say, the reader stays inside the bytes, makes no
// more interactions than the bytes can hold and refuses what it cannot
// read; a component that was read writes a body that reads back to the
// same bytes.
//
// The seeds are interaction bodies with class data 85, 86, 87 and 88, with
// none and with three interactions, dialogue bodies with their own word 1
// and an unknown word, a door body, and lock bodies of versions 1 and 2 and
// one whose combination is cut to a 33-byte tail, clock bodies with their
// own word 4A 00, 01 00 and an odd word, and cast-info bodies with 01 00
// and an odd word, written into the folder named by
// KALDER_INTERACTIVE_SEEDS when that is set:
//
//   KALDER_INTERACTIVE_SEEDS=fuzz/corpus/interactive_read build/test/bin/fuzz_interactive_read -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "fuzz/game/ts_fuzzgameobjects.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_door_ps.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_lock_ps.h"

namespace
{
    // A component that writes its class data as an older version did.
    class COldInteraction : public gCInteraction_PS
    {
    public:
        explicit COldInteraction(TSU16 a_u16Version) : m_u16Version(a_u16Version) {}
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            if (m_u16Version >= 88)
                return gCInteraction_PS::OnWrite(a_Stream);
            a_Stream.Write(m_u16Version);
            if (m_u16Version >= 86)
            {
                a_Stream.Write(static_cast<TSU32>(GetInteractionCount()));
                for (TSI32 i = 0; i < GetInteractionCount(); ++i)
                    bCPropertyObjectTypeBase::WriteObject(a_Stream, GetInteractionAt(i));
            }
            return TSTrue;
        }

    private:
        TSU16 m_u16Version;
    };

    // A lock that writes the class data of version 1 (no combination).
    class CFuzzOldLock : public gCLock_PS
    {
    public:
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(static_cast<TSU16>(1));
            return TSTrue;
        }
    };

    void WriteLockAndDoorSeeds(char const * a_pcFolder)
    {
        auto * pDoor = static_cast<gCDoor_PS *>(gCDoor_PS::CreateObject());
        pDoor->SetIsOpen(TSTrue);
        g_WriteFuzzSeed(a_pcFolder, "door", std::string(1, '\2') + g_FuzzBody(*pDoor));
        pDoor->ReleaseReference();
        auto * pLock = static_cast<gCLock_PS *>(gCLock_PS::CreateObject());
        pLock->SetDifficulty(3);
        pLock->AccessStatus()      = gELockStatus_Locked;
        std::string const strLock2 = g_FuzzBody(*pLock);
        g_WriteFuzzSeed(a_pcFolder, "lock_2", std::string(1, '\3') + strLock2);
        // The combination cut by one byte: 33 bytes of own data.
        g_WriteFuzzSeed(a_pcFolder, "lock_2_cut", std::string(1, '\3') + strLock2.substr(0, strLock2.size() - 1));
        pLock->ReleaseReference();
        CFuzzOldLock OldLock;
        OldLock.SetDifficulty(1);
        g_WriteFuzzSeed(a_pcFolder, "lock_1", std::string(1, '\3') + g_FuzzBody(OldLock));
    }

    void WriteClockAndCastSeeds(char const * a_pcFolder)
    {
        auto * pClock        = static_cast<gCClock_PS *>(gCClock_PS::CreateObject());
        pClock->AccessHour() = 30;
        pClock->AccessDay()  = 364;
        std::string strBody  = g_FuzzBody(*pClock);
        TSU16 const arrOwn[] = {74, 1, 0xBEEF};
        for (TSU16 u16Own : arrOwn)
        {
            strBody[strBody.size() - 2] = static_cast<char>(u16Own & 0xFF);
            strBody[strBody.size() - 1] = static_cast<char>(u16Own >> 8);
            std::string const strName   = "clock_" + std::to_string(u16Own);
            g_WriteFuzzSeed(a_pcFolder, strName.c_str(), std::string(1, '\4') + strBody);
        }
        pClock->ReleaseReference();
        auto * pCast            = static_cast<gCCastInfo_PS *>(gCCastInfo_PS::CreateObject());
        pCast->AccessManaCost() = 20;
        pCast->AccessCastInfo() = bCString("Teleport_City");
        std::string strCast     = g_FuzzBody(*pCast);
        g_WriteFuzzSeed(a_pcFolder, "castinfo_1", std::string(1, '\5') + strCast);
        strCast[strCast.size() - 2] = '\x4A';
        g_WriteFuzzSeed(a_pcFolder, "castinfo_odd", std::string(1, '\5') + strCast);
        pCast->ReleaseReference();
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        WriteLockAndDoorSeeds(a_pcFolder);
        WriteClockAndCastSeeds(a_pcFolder);
        for (TSU16 u16Version : {85, 86, 87, 88})
            for (TSI32 iCount : {0, 3})
            {
                auto * pComponent                      = new COldInteraction(u16Version);
                pComponent->AccessFocusPriority()      = static_cast<gEFocusPriority>(u16Version < 88 ? 2 : 4);
                pComponent->AccessInteractionCounter() = 3;
                pComponent->AccessSlots().SetCount(1);
                for (TSI32 i = 0; i < iCount; ++i)
                {
                    auto * pInteraction        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
                    pInteraction->AccessType() = static_cast<gEInteractionType>(i);
                    pInteraction->AccessPostInteractScript() = bCString("PostUse");
                    pComponent->AddInteraction(pInteraction);
                    pInteraction->ReleaseReference();
                }
                std::string const strName = "interaction_" + std::to_string(u16Version) + "_" + std::to_string(iCount);
                g_WriteFuzzSeed(a_pcFolder, strName.c_str(), std::string(1, '\0') + g_FuzzBody(*pComponent));
                pComponent->ReleaseReference();
            }
        for (TSU16 u16Own : {1, 7})
        {
            auto * pDialog                = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
            pDialog->AccessTradeEnabled() = true;
            pDialog->AccessSaleModifier() = 0.5f;
            std::string strBody           = g_FuzzBody(*pDialog);
            // The own word closes the body.
            strBody[strBody.size() - 2] = static_cast<char>(u16Own & 0xFF);
            strBody[strBody.size() - 1] = static_cast<char>(u16Own >> 8);
            std::string const strName   = "dialog_" + std::to_string(u16Own);
            g_WriteFuzzSeed(a_pcFolder, strName.c_str(), std::string(1, '\1') + strBody);
            pDialog->ReleaseReference();
        }
    }

    bCObjectBase * NewComponent(std::uint8_t a_u8Class)
    {
        switch (a_u8Class % 6)
        {
        case 5:
            return gCCastInfo_PS::CreateObject();
        case 4:
            return gCClock_PS::CreateObject();
        case 1:
            return gCDialog_PS::CreateObject();
        case 2:
            return gCDoor_PS::CreateObject();
        case 3:
            return gCLock_PS::CreateObject();
        default:
            return gCInteraction_PS::CreateObject();
        }
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzScene();
    static bool const s_bSeeds = []
    {
        if (char const * pcFolder = std::getenv("KALDER_INTERACTIVE_SEEDS"))
            WriteSeeds(pcFolder);
        return true;
    }();
    (void)s_bSeeds;
    if (a_uSize < 1 || a_uSize > 1 << 16)
        return 0;
    bCObjectBase * pObject = NewComponent(a_pData[0]);
    bCMemoryStream In;
    In.Write(a_pData + 1, static_cast<TSU32>(a_uSize - 1));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    bool const bRead = pObject->Read(In) && !In.IsFailed();
    if (pObject->IsKindOf(&gCInteraction_PS::GetThisType()))
    {
        auto * pComponent = static_cast<gCInteraction_PS *>(pObject);
        // Each interaction takes at least its record head in the bytes.
        g_FuzzCheck(static_cast<std::size_t>(pComponent->GetInteractionCount()) * 10 <= a_uSize);
        for (TSI32 i = 0; i < pComponent->GetInteractionCount(); ++i)
            g_FuzzCheck(pComponent->GetInteractionAt(i)->GetInteractiveObject() == pComponent);
    }
    if (bRead)
        g_FuzzCheckBodyReadsBack(*pObject);
    pObject->ReleaseReference();
    return 0;
}
