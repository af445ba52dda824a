// Runs every script, AI state, AI function and AI callback the script
// library registers from its interaction and story folders with what data
// can hand them: no self and no other entity (the quest road), integers of
// any size, game variables of any value, and AI functions with or without
// an argument record. An AI function runs a bounded number of frames (one
// that waits for the world would wait forever). Whatever the bytes say, no
// call may fault, hang or leak.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bedrock/container/ts_objstack.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game/script/ts_scriptregistry.h"
#include "game/script/ts_scriptruntimesinglestate.h"
#include "platform/script/ts_scriptinfosystem.h"
#include "platform/script/ts_scriptlog.h"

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

    // Names the scripts read; values chosen by the bytes.
    char const * const g_arrSweepVariables[] = {"Sara_RawMeatCount", "InteractCombatMode", "AppleBonus", "firstjoint"};

    constexpr int g_iSweepFrames = 8;

    void SweepAIFunction(gFScriptAIFunction a_pfnFunction, SSweepReader & a_Reader, gCScriptProcessingUnit & a_Unit)
    {
        bTObjStack<gScriptRunTimeSingleState> Stack;
        gScriptRunTimeSingleState &           Element = Stack.PushNew();
        if (a_Reader.Next() & 1)
            Element.SetArguments(new (std::nothrow)
                                     gSAIScriptArgs(nullptr, nullptr, static_cast<TSI32>(a_Reader.NextInteger())));
        for (int iFrame = 0; iFrame < g_iSweepFrames && Stack.GetCount() > 0; ++iFrame)
            if (a_pfnFunction(Stack, &a_Unit))
                break;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    static gSScriptRegistry * const s_pRecord = ScriptInit();
    SSweepReader                    Reader{a_pData, a_uSize};
    for (char const * pcName : g_arrSweepVariables)
    {
        std::uint8_t const u8Choice = Reader.Next();
        if (u8Choice & 1)
            InfoSystem::SetGameVariable(bCString(pcName), static_cast<int>(Reader.NextInteger()));
        else
            InfoSystem::RemoveGameVariable(bCString(pcName));
    }
    gCScriptProcessingUnit Unit;
    Unit.SetIntParameter(Reader.NextInteger());
    gSScriptRegistryArray const & Scripts = s_pRecord->m_arrScripts;
    for (TSI32 i = 0; i < Scripts.m_iCount; ++i)
        if (SweepCovers(Scripts.m_pData[i]))
            reinterpret_cast<gFScript>(Scripts.m_pData[i].m_pfnFunction)(&Unit, nullptr, nullptr, Reader.NextInteger());
    gSScriptRegistryArray const * const arrSteps[] = {&s_pRecord->m_arrAIStates, &s_pRecord->m_arrAIFunctions};
    for (gSScriptRegistryArray const * pArray : arrSteps)
        for (TSI32 i = 0; i < pArray->m_iCount; ++i)
            if (SweepCovers(pArray->m_pData[i]))
                SweepAIFunction(reinterpret_cast<gFScriptAIFunction>(pArray->m_pData[i].m_pfnFunction), Reader, Unit);
    gSScriptRegistryArray const & Callbacks = s_pRecord->m_arrAICallbacks;
    for (TSI32 i = 0; i < Callbacks.m_iCount; ++i)
        if (SweepCovers(Callbacks.m_pData[i]))
            reinterpret_cast<gFScriptAICallback>(Callbacks.m_pData[i].m_pfnFunction)(&Unit);
    // What the calls logged is read by nobody here.
    ScriptLog::Take();
    return 0;
}
