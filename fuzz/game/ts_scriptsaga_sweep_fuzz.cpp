// Runs every script, AI state, AI function and AI callback the script
// library registers from its interaction and story folders with what data
// can hand them: no self and no other entity (the quest road), or entities
// the bytes put together (any mix of components missing, an empty
// inventory, a lock whose combination has no moves, a state graph without
// states, named as the story's characters or not at all), integers of any
// size (stack indices out of range among them), game variables of any
// value, and AI functions with or without an argument record. An AI
// function runs a bounded number of frames (one that waits for the world
// would wait forever). Whatever the bytes say, no call may fault, hang or
// leak.
//
// An input runs one share of the library: its first byte (modulo
// g_uSweepShares) picks the share, which is that slice of each list (the
// scripts, the AI steps, the callbacks) in the registry's order, so that
// neighbours that work together still run together. Every entry lies in
// one share, the seeds hold one input for each, and the bytes after the
// first reach the share's entries instead of running out halfway through
// the whole library.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bedrock/container/ts_objstack.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_quest.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game/script/ts_scriptregistry.h"
#include "game/script/ts_scriptruntimesinglestate.h"
#include "game/stategraph/ts_stategraph_ps.h"

namespace
{
    struct SSweepReader
    {
        std::uint8_t const * pData;
        std::size_t          uSize;
        std::uint8_t         Next()
        {
            if (!uSize)
                return 0;
            --uSize;
            return *pData++;
        }
        std::intptr_t NextInteger()
        {
            std::uint32_t u32Value = 0;
            for (int i = 0; i < 4; ++i)
                u32Value = (u32Value << 8) | Next();
            return static_cast<std::intptr_t>(static_cast<std::int32_t>(u32Value));
        }
    };

    // The folders the sweep covers.
    bool SweepCovers(gSScriptRegistryEntry const & a_Entry)
    {
        char const * pcPath = a_Entry.m_strSourcePath.GetText();
        return a_Entry.IsUsable() && pcPath &&
               (std::strstr(pcPath, "/Interaction/") != nullptr || std::strstr(pcPath, "/Story/") != nullptr);
    }

    // The entries of one of the registry's lists that the sweep covers, in
    // the registry's order.
    std::vector<gSScriptRegistryEntry const *> SweepCovered(gSScriptRegistryArray const & a_Array)
    {
        std::vector<gSScriptRegistryEntry const *> arrCovered;
        for (TSI32 i = 0; i < a_Array.m_iCount; ++i)
            if (SweepCovers(a_Array.m_pData[i]))
                arrCovered.push_back(&a_Array.m_pData[i]);
        return arrCovered;
    }

    // The registry is filled once, at the library's start: its covered
    // entries are picked once, not for every input.
    struct SSweepLists
    {
        std::vector<gSScriptRegistryEntry const *> arrScripts;
        std::vector<gSScriptRegistryEntry const *> arrSteps; // the AI states, then the AI functions
        std::vector<gSScriptRegistryEntry const *> arrCallbacks;

        SSweepLists() = default;
        explicit SSweepLists(gSScriptRegistry const & a_Record)
            : arrScripts(SweepCovered(a_Record.m_arrScripts)), arrSteps(SweepCovered(a_Record.m_arrAIStates)),
              arrCallbacks(SweepCovered(a_Record.m_arrAICallbacks))
        {
            std::vector<gSScriptRegistryEntry const *> const arrFunctions = SweepCovered(a_Record.m_arrAIFunctions);
            arrSteps.insert(arrSteps.end(), arrFunctions.begin(), arrFunctions.end());
        }
    };

    // Names the scripts read; values chosen by the bytes.
    char const * const g_arrSweepVariables[] = {
        "Sara_RawMeatCount",    "InteractCombatMode",           "AppleBonus",     "firstjoint",
        "CurrentHoldQuickSlot", "Esteban_KnowsBrogarIsTraitor", "BrogarsHut_None"};

    // Names the scripts look their characters and objects up by; the last
    // stands for a name no script asks for.
    char const * const g_arrSweepNames[] = {"Oscar",
                                            "Ash",
                                            "Fincher",
                                            "Clay",
                                            "Ignatius",
                                            "Ursegor",
                                            "William",
                                            "Henson",
                                            "Dytar",
                                            "Obj_EVT_Door_Magic_Red_Small_Cyrus",
                                            "Patty",
                                            "Brogar",
                                            "EVT_Converter_Trigger2Opened_TitanMainDoor",
                                            "UniquePlayerLight",
                                            "Nobody"};
    constexpr int      g_iSweepFrames    = 8;
    constexpr unsigned g_uSweepShares    = 8;

    // Share a_uShare of a list: the a_uShare-th of g_uSweepShares slices
    // in the list's order, as even as the count allows.
    std::vector<gSScriptRegistryEntry const *> SweepShare(std::vector<gSScriptRegistryEntry const *> const & a_arrAll,
                                                          unsigned                                           a_uShare)
    {
        auto const itBegin =
            a_arrAll.begin() + static_cast<std::ptrdiff_t>(a_arrAll.size() * a_uShare / g_uSweepShares);
        auto const itEnd =
            a_arrAll.begin() + static_cast<std::ptrdiff_t>(a_arrAll.size() * (a_uShare + 1) / g_uSweepShares);
        return std::vector<gSScriptRegistryEntry const *>(itBegin, itEnd);
    }

    // The covered entries, cut into the shares once.
    std::vector<SSweepLists> SweepShares(SSweepLists const & a_All)
    {
        std::vector<SSweepLists> arrShares(g_uSweepShares);
        for (unsigned u = 0; u < g_uSweepShares; ++u)
        {
            arrShares[u].arrScripts   = SweepShare(a_All.arrScripts, u);
            arrShares[u].arrSteps     = SweepShare(a_All.arrSteps, u);
            arrShares[u].arrCallbacks = SweepShare(a_All.arrCallbacks, u);
        }
        return arrShares;
    }

    // The records of the scripts that read through their integer (the
    // weather zones' position, a quest's change, an info's name): the game
    // hands them 0 or the address of a live record, never another number,
    // so the sweep does the same with records the bytes fill.
    struct SSweepRecords
    {
        bCVector      vecPosition;
        gSQuestChange Change;
        bCString      strInfo;
    };

    std::intptr_t SweepIntegerFor(char const * a_pcName, SSweepReader & a_Reader, SSweepRecords & a_Records)
    {
        bool const bWeather = std::strncmp(a_pcName, "IsDungeon", 9) == 0 && std::strstr(a_pcName, "WeatherZone");
        bool const bQuest   = std::strcmp(a_pcName, "OnQuestChange") == 0;
        bool const bInfo    = std::strcmp(a_pcName, "OnInfo") == 0;
        if (!bWeather && !bQuest && !bInfo)
            return a_Reader.NextInteger();
        if (!(a_Reader.Next() & 1))
            return 0;
        if (bWeather)
        {
            a_Records.vecPosition =
                bCVector(static_cast<float>(a_Reader.NextInteger()), static_cast<float>(a_Reader.NextInteger()), 0.0f);
            return reinterpret_cast<std::intptr_t>(&a_Records.vecPosition);
        }
        if (bQuest)
        {
            a_Records.Change.m_strName    = g_arrSweepNames[a_Reader.Next() % std::size(g_arrSweepNames)];
            a_Records.Change.m_iNewStatus = static_cast<TSI32>(a_Reader.NextInteger());
            a_Records.Change.m_iOldStatus = static_cast<TSI32>(a_Reader.NextInteger());
            return reinterpret_cast<std::intptr_t>(&a_Records.Change);
        }
        a_Records.strInfo = g_arrSweepNames[a_Reader.Next() % std::size(g_arrSweepNames)];
        return reinterpret_cast<std::intptr_t>(&a_Records.strInfo);
    }

    template <typename PS> void SweepAdd(eCDynamicEntity * a_pEntity)
    {
        PS * pComponent = new PS;
        a_pEntity->AddPropertySet(pComponent);
        pComponent->ReleaseReference();
    }

    // Up to three entities of the bytes' making: a name, and each
    // component there or missing. Their inventories stay empty and their
    // locks and state graphs bare.
    struct SSweepEntities
    {
        eCDynamicEntity * arrEntities[3] = {};
        int               iCount         = 0;

        void Make(SSweepReader & a_Reader)
        {
            iCount = a_Reader.Next() % 4;
            for (int i = 0; i < iCount; ++i)
            {
                eCDynamicEntity * pEntity = new eCDynamicEntity;
                pEntity->Create();
                pEntity->SetName(bCString(g_arrSweepNames[a_Reader.Next() % std::size(g_arrSweepNames)]));
                std::uint8_t const u8Parts = a_Reader.Next();
                std::uint8_t const u8More  = a_Reader.Next();
                if (u8Parts & 1)
                    SweepAdd<gCScriptRoutine_PS>(pEntity);
                if (u8Parts & 2)
                    SweepAdd<gCNavigation_PS>(pEntity);
                if (u8Parts & 4)
                    SweepAdd<gCNPC_PS>(pEntity);
                if (u8Parts & 8)
                    SweepAdd<gCInventory_PS>(pEntity);
                if (u8Parts & 16)
                    SweepAdd<gCInteraction_PS>(pEntity);
                if (u8Parts & 32)
                    SweepAdd<gCSkills_PS>(pEntity);
                if (u8Parts & 64)
                    SweepAdd<gCLock_PS>(pEntity);
                if (u8Parts & 128)
                    SweepAdd<gCStateGraph_PS>(pEntity);
                if (u8More & 1)
                    SweepAdd<gCParty_PS>(pEntity);
                if (u8More & 2)
                    SweepAdd<gCDialog_PS>(pEntity);
                if (u8More & 4)
                    SweepAdd<gCWaterZone_PS>(pEntity);
                arrEntities[i] = pEntity;
            }
            Entity::ClearEntityLists();
        }
        // One of them by the byte, or none.
        eCEntity * Pick(SSweepReader & a_Reader) const
        {
            int const iChoice = a_Reader.Next() % 4;
            return iChoice < iCount ? arrEntities[iChoice] : nullptr;
        }
        ~SSweepEntities()
        {
            Entity::ClearEntityLists();
            for (int i = 0; i < iCount; ++i)
            {
                arrEntities[i]->Destroy();
                arrEntities[i]->ReleaseReference();
            }
        }
    };

    // Each AI step runs on an empty stack, as on an NPC's unit, where the
    // stack lives as long as the unit: one stack serves every step, emptied
    // after each, so that its storage is made once, not for every step.
    void SweepAIFunction(gFScriptAIFunction a_pfnFunction, SSweepReader & a_Reader, gCScriptProcessingUnit & a_Unit,
                         SSweepEntities const & a_Entities, bTObjStack<gScriptRunTimeSingleState> & a_Stack)
    {
        gScriptRunTimeSingleState & Element = a_Stack.PushNew();
        if (a_Reader.Next() & 1)
        {
            eCEntity * const pSelf  = a_Entities.Pick(a_Reader);
            eCEntity * const pOther = a_Entities.Pick(a_Reader);
            Element.SetArguments(new (std::nothrow)
                                     gSAIScriptArgs(pSelf, pOther, static_cast<TSI32>(a_Reader.NextInteger())));
        }
        for (int iFrame = 0; iFrame < g_iSweepFrames && a_Stack.GetCount() > 0; ++iFrame)
            if (a_pfnFunction(a_Stack, &a_Unit))
                break;
        while (!a_Stack.IsEmpty())
            a_Stack.Pop();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    static std::vector<SSweepLists> const s_arrShares = SweepShares(SSweepLists(*ScriptInit()));
    // The calls' log lines are read by nobody here: the log is off.
    static bool const s_bLogOff = (ScriptLog::SetRecording(false), true);
    static_cast<void>(s_bLogOff);
    static bTObjStack<gScriptRunTimeSingleState> * const s_pStack = new bTObjStack<gScriptRunTimeSingleState>;
    g_PrepareFuzzScene();
    // An input is one game frame: the frame counter moves on first, as the
    // application's frame does, so that what the world keeps for a frame
    // (the scene's entity lists) is gathered once for the input, not at
    // every look-up as while no frame has run.
    eCTimer::GetInstance().IncreaseMasterFrameCounter();
    SSweepReader        Reader{a_pData, a_uSize};
    SSweepLists const & Lists = s_arrShares[Reader.Next() % g_uSweepShares];
    for (char const * pcName : g_arrSweepVariables)
    {
        std::uint8_t const u8Choice = Reader.Next();
        if (u8Choice & 1)
            InfoSystem::SetGameVariable(bCString(pcName), static_cast<int>(Reader.NextInteger()));
        else
            InfoSystem::RemoveGameVariable(bCString(pcName));
    }
    SSweepEntities Entities;
    Entities.Make(Reader);
    gCScriptProcessingUnit Unit;
    Unit.SetIntParameter(Reader.NextInteger());
    SSweepRecords Records;
    for (gSScriptRegistryEntry const * pScript : Lists.arrScripts)
    {
        // The scripts take their entities as handles (null: the unit's).
        Entity              Self(Entities.Pick(Reader));
        Entity              Other(Entities.Pick(Reader));
        bool const          bHandles = Self != None || Other != None;
        std::intptr_t const iInteger = SweepIntegerFor(pScript->m_strName.GetText(), Reader, Records);
        reinterpret_cast<gFScript>(pScript->m_pfnFunction)(&Unit, bHandles ? &Self : nullptr,
                                                           bHandles ? &Other : nullptr, iInteger);
    }
    for (gSScriptRegistryEntry const * pStep : Lists.arrSteps)
        SweepAIFunction(reinterpret_cast<gFScriptAIFunction>(pStep->m_pfnFunction), Reader, Unit, Entities, *s_pStack);
    for (gSScriptRegistryEntry const * pCallback : Lists.arrCallbacks)
        reinterpret_cast<gFScriptAICallback>(pCallback->m_pfnFunction)(&Unit);
    return 0;
}
