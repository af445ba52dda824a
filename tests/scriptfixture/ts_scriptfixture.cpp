// A small script library for the script admin's tests, built in four forms:
// A and B both provide the AI state "ZS_Talk" and the script
// "Fixture_Which" (answering 1 and 2), and each one script of its own;
// "noentry" exports no entry; "badrecord" hands out a record whose script
// array claims more entries than it holds.
#include <cstdint>
#include <utility>

#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptregistry.h"

namespace
{
    TSBool ZS_Talk(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    std::intptr_t Fixture_Which(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
#if defined(KALDER_SCRIPT_FIXTURE_A)
        return 1;
#else
        return 2;
#endif
    }

#if defined(KALDER_SCRIPT_FIXTURE_A)
    std::intptr_t Fixture_Echo(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        return static_cast<TSI32>(a_iArgument);
    }

    // An argument record whose code lives in this library.
    struct SFixtureArgs : gSArgsForScriptBase
    {
        int * m_pDeleted = nullptr;
        ~SFixtureArgs() override
        {
            if (m_pDeleted)
                ++*m_pDeleted;
        }
    };

    // The argument is the address of {slot for the record, counter of
    // deletions}: the record is made here and handed back through it.
    std::intptr_t Fixture_MakeArgs(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        auto * pOut       = reinterpret_cast<std::pair<gSArgsForScriptBase *, int *> *>(a_iArgument);
        auto * pArgs      = new SFixtureArgs;
        pArgs->m_pDeleted = pOut->second;
        pOut->first       = pArgs;
        return 1;
    }
#endif

    template <typename F> gSScriptRegistryEntry Entry(char const * a_pcName, F a_pfnFunction)
    {
        gSScriptRegistryEntry Result;
        Result.m_strName       = a_pcName;
        Result.m_strSourcePath = __FILE__;
        Result.m_pfnFunction   = reinterpret_cast<gFScriptRegistryFunction>(a_pfnFunction);
        return Result;
    }

    struct SRecord
    {
        gSScriptRegistry m_Registry{};
        SRecord()
        {
            m_Registry.m_arrAIStates.Add(Entry("ZS_Talk", &ZS_Talk));
            m_Registry.m_arrScripts.Add(Entry("Fixture_Which", &Fixture_Which));
#if defined(KALDER_SCRIPT_FIXTURE_A)
            m_Registry.m_arrScripts.Add(Entry("Fixture_Echo", &Fixture_Echo));
            m_Registry.m_arrScripts.Add(Entry("Fixture_MakeArgs", &Fixture_MakeArgs));
            // Entries that own nothing: no function, no name.
            m_Registry.m_arrScripts.Add(Entry("Fixture_NoCode", static_cast<gFScript>(nullptr)));
            m_Registry.m_arrScripts.Add(Entry("", &Fixture_Echo));
#endif
#if defined(KALDER_SCRIPT_FIXTURE_BADRECORD)
            m_Registry.m_arrScripts.m_iCount = m_Registry.m_arrScripts.m_iCapacity + 1;
#endif
        }
        ~SRecord()
        {
#if defined(KALDER_SCRIPT_FIXTURE_BADRECORD)
            m_Registry.m_arrScripts.m_iCount = 0;
#endif
            m_Registry.Destroy();
        }
    };
} // namespace

#if !defined(KALDER_SCRIPT_FIXTURE_NOENTRY)
extern "C" __attribute__((visibility("default"))) gSScriptRegistry * ScriptInit()
{
    static SRecord s_Record;
    return &s_Record.m_Registry;
}
#endif
