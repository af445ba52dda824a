#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/ts_enginetesting.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "game/session/ts_session.h"
#include "support/ts_tempfolder.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gametesting.h"

namespace
{
    struct SBox
    {
        std::string strText;
        std::string strCaption;
        TSU32       u32Style;
    };

    // What the code under test left behind, read by the tests.
    std::vector<SBox>          g_arrBoxes;
    std::vector<std::string>   g_arrFaults;
    std::vector<std::intptr_t> g_arrExitArguments;
    std::vector<std::string>   g_arrRuns;
    TSI32                      g_iBoxAnswer = IDRETRY;
    gCScriptAdmin *            g_pAdmin     = nullptr;

    TSI32 RecordBox(void *, char const * a_pcText, char const * a_pcCaption, TSU32 a_u32Style)
    {
        g_arrBoxes.push_back({a_pcText, a_pcCaption, a_u32Style});
        return g_iBoxAnswer;
    }

    TSBool RecordFault(bEMessageTypes a_enuType, char const * a_pcText, char const *, std::uintptr_t, char const *,
                       TSI32, TSI32)
    {
        // A fault error comes as several lines; its message is the one
        // behind "Module: ".
        std::string const strLine = a_pcText ? a_pcText : "";
        if (a_enuType == bEMessageTypes_FaultError && strLine.rfind("Module: ", 0) == 0)
            g_arrFaults.push_back(strLine.substr(8));
        return TSFalse;
    }

    // --- script code of the tests, bound through a record of our own ---

    std::intptr_t Exit_Record(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t a_iArgument)
    {
        g_arrExitArguments.push_back(a_iArgument);
        EXPECT_EQ(a_pUnit->GetPointerParameter(), a_iArgument);
        return 0;
    }

    std::intptr_t Test_Inner(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t a_iArgument)
    {
        g_arrRuns.push_back("inner " + std::to_string(a_iArgument) + " unit " +
                            std::to_string(a_pUnit->GetIntParameter()));
        return 7;
    }

    std::intptr_t Test_Outer(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t a_iArgument)
    {
        TSI32 const iInner = g_pAdmin->CallScript(bCString("Test_Inner"), nullptr, nullptr, 22);
        g_arrRuns.push_back("outer " + std::to_string(a_iArgument) + " inner " + std::to_string(iInner) +
                            " unit after " + std::to_string(a_pUnit->GetIntParameter()));
        return 1;
    }

    // The entity an inner call destroys, and what the unit showed the calls.
    eCDynamicEntity * g_pDoomed = nullptr;

    char const * Shown(eCEntity * a_pEntity, eCEntity * a_pExpected)
    {
        return !a_pEntity ? "none" : a_pEntity == a_pExpected ? "its own" : "another";
    }

    std::intptr_t Test_Destroy(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t)
    {
        g_arrRuns.push_back(std::string("inner self ") + Shown(a_pUnit->GetSelfEntity(), g_pDoomed) + ", other " +
                            Shown(a_pUnit->GetOtherEntity(), nullptr));
        if (g_pDoomed)
            g_pDoomed->ReleaseReference();
        return 3;
    }

    std::intptr_t Test_OuterOfDestroy(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t)
    {
        eCEntity * const pOther = a_pUnit->GetOtherEntity();
        g_pAdmin->CallScript(bCString("Test_Destroy"), a_pUnit->GetSelfEntity(), nullptr, 0);
        g_arrRuns.push_back(std::string("outer self ") + Shown(a_pUnit->GetSelfEntity(), nullptr) + ", other " +
                            Shown(a_pUnit->GetOtherEntity(), pOther));
        return 1;
    }

    // The entities the call tests name, and the self a script sets.
    std::vector<std::pair<eCEntity *, std::string>> g_arrNamed;
    eCEntity *                                      g_pSetSelf = nullptr;

    std::string Named(eCEntity * a_pEntity)
    {
        if (!a_pEntity)
            return "none";
        for (auto const & Entry : g_arrNamed)
            if (Entry.first == a_pEntity)
                return Entry.second;
        return "another";
    }

    std::string UnitView(gCScriptProcessingUnit const * a_pUnit)
    {
        return Named(a_pUnit->GetSelfEntity()) + "/" + Named(a_pUnit->GetOtherEntity()) + "/" +
               std::to_string(a_pUnit->GetPointerParameter());
    }

    // Records what it sees, then sets the unit's self to g_pSetSelf and its
    // other to none when a self to set is given.
    std::intptr_t Test_SetSelf(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t)
    {
        g_arrRuns.push_back("sees " + UnitView(a_pUnit));
        if (g_pSetSelf)
        {
            a_pUnit->SetSelfEntity(g_pSetSelf);
            a_pUnit->SetOtherEntity(nullptr);
        }
        return 5;
    }

    // Calls Test_SetSelf by record with its own self and other.
    std::intptr_t Test_NestSame(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t)
    {
        eCScriptProxyScript const Inner(bCString("Test_SetSelf"));
        g_arrRuns.push_back("outer sees " + UnitView(a_pUnit));
        std::intptr_t const iInner = Inner(a_pUnit->GetSelfEntity(), a_pUnit->GetOtherEntity(), 9);
        g_arrRuns.push_back("outer after " + UnitView(a_pUnit) + " inner " + std::to_string(iInner));
        return 6;
    }

    // Runs Test_SetSelf twice as a run of its own for the unit's self while
    // its own call holds the unit, then records what it sees again.
    std::intptr_t Test_RunInside(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t)
    {
        eCScriptProxyScript const Inner(bCString("Test_SetSelf"));
        auto * const              pInner = const_cast<eSScriptBase *>(Inner.GetScript());
        {
            gCScriptCallRun Run(a_pUnit->GetSelfEntity());
            Run.Call(pInner, a_pUnit->GetSelfEntity(), 8);
            Run.Call(pInner, a_pUnit->GetSelfEntity(), 9);
        }
        g_arrRuns.push_back("outer after " + UnitView(a_pUnit));
        return 4;
    }

    TSBool AF_Finish(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        g_arrRuns.push_back("AF_Finish");
        return TSTrue;
    }

    // Finishes after giving its own element an exit script.
    TSBool AF_FinishWithExit(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit * a_pUnit)
    {
        g_arrRuns.push_back("AF_FinishWithExit");
        a_pUnit->AISetExitScript(bCString("Exit_Record"));
        return TSTrue;
    }

    TSBool AF_Wait(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        g_arrRuns.push_back("AF_Wait");
        a_Stack.Top().m_iStep = 1;
        return TSFalse;
    }

    // Records the entries' holders of the running command's record, and
    // destroys g_pDoomed when one is given, then records whether the
    // record's self still resolves.
    eSEntityID const * g_pSeenSelf  = nullptr;
    eSEntityID const * g_pSeenOther = nullptr;
    TSBool             AF_SeeRecord(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        auto * const pRecord = dynamic_cast<gSAIScriptArgs *>(a_Stack.Top().m_pArguments);
        if (!pRecord)
        {
            g_arrRuns.push_back("no record");
            return TSTrue;
        }
        g_arrRuns.push_back("self " + std::to_string(g_pSeenSelf->m_u16ReferenceCount) + " other " +
                            std::to_string(g_pSeenOther->m_u16ReferenceCount) + " param " +
                            std::to_string(pRecord->Param));
        if (g_pDoomed)
        {
            g_pDoomed->ReleaseReference();
            g_arrRuns.push_back(std::string("then self ") + (pRecord->SelfProxy.GetEntity() ? "resolves" : "none") +
                                " held " + std::to_string(g_pSeenSelf->m_u16ReferenceCount));
        }
        return TSTrue;
    }
    TSBool CB_Answer(gCScriptProcessingUnit *)
    {
        g_arrRuns.push_back("CB_Answer");
        return TSFalse;
    }

    struct SArgs : gSArgsForScriptBase
    {
        static TSI32 ms_iAlive;
        SArgs() { ++ms_iAlive; }
        ~SArgs() override { --ms_iAlive; }
    };
    TSI32 SArgs::ms_iAlive = 0;

    template <typename F> gSScriptRegistryEntry Entry(char const * a_pcName, F a_pfnFunction)
    {
        gSScriptRegistryEntry Result;
        Result.m_strName       = a_pcName;
        Result.m_strSourcePath = __FILE__;
        Result.m_pfnFunction   = reinterpret_cast<gFScriptRegistryFunction>(a_pfnFunction);
        return Result;
    }

    std::string FixturePath(char const * a_pcKind)
    {
        char acFolder[4096];
        g_GetModuleFolder(acFolder, sizeof(acFolder));
        return std::string(acFolder) + "/libscript_fixture_" + a_pcKind + ".so";
    }

    class ScriptAdmin : public testing::Test
    {
    protected:
        void SetUp() override
        {
            g_arrBoxes.clear();
            g_arrFaults.clear();
            g_arrExitArguments.clear();
            g_arrRuns.clear();
            g_iBoxAnswer = IDRETRY;
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_Game.App().SetGameRunning(TSTrue);
            g_pAdmin = gCScriptAdmin::GetInstance();
            ASSERT_NE(g_pAdmin, nullptr);
            m_PreviousSink = g_SetMessageBoxSink({&RecordBox, nullptr});
            ASSERT_TRUE(bCMessageAdmin::GetInstance().RegisterCallback(&RecordFault, bEMessageCallbackPriority_Low, 0));
            gCScriptAdmin::EnableScriptErrorPrompt(TSTrue);
        }
        void TearDown() override
        {
            UnbindOwn();
            if (g_pAdmin)
                g_pAdmin->ClearDLLList();
            gCScriptAdmin::EnableScriptErrorPrompt(TSTrue);
            bCMessageAdmin::GetInstance().UnregisterCallback(&RecordFault);
            g_SetMessageBoxSink(m_PreviousSink);
            g_pAdmin = nullptr;
            m_Game.Stop();
        }

        // Binds the tests' own code as a library would.
        void BindOwn()
        {
            m_Own.m_arrScripts.Add(Entry("Exit_Record", &Exit_Record));
            m_Own.m_arrScripts.Add(Entry("Test_Inner", &Test_Inner));
            m_Own.m_arrScripts.Add(Entry("Test_Outer", &Test_Outer));
            m_Own.m_arrScripts.Add(Entry("Test_Destroy", &Test_Destroy));
            m_Own.m_arrScripts.Add(Entry("Test_OuterOfDestroy", &Test_OuterOfDestroy));
            m_Own.m_arrScripts.Add(Entry("Test_SetSelf", &Test_SetSelf));
            m_Own.m_arrScripts.Add(Entry("Test_NestSame", &Test_NestSame));
            m_Own.m_arrScripts.Add(Entry("Test_RunInside", &Test_RunInside));
            m_Own.m_arrAIFunctions.Add(Entry("AF_Finish", &AF_Finish));
            m_Own.m_arrAIFunctions.Add(Entry("AF_Wait", &AF_Wait));
            m_Own.m_arrAIFunctions.Add(Entry("AF_FinishWithExit", &AF_FinishWithExit));
            m_Own.m_arrAIFunctions.Add(Entry("AF_SeeRecord", &AF_SeeRecord));
            m_Own.m_arrAICallbacks.Add(Entry("CB_Answer", &CB_Answer));
            ASSERT_TRUE(g_pAdmin->RegisterScriptDLL(m_OwnDLL, m_Own));
        }
        // And unbinds it again, so that no test leaves names bound.
        void UnbindOwn()
        {
            eCScriptFunctionMap & Map = eCScriptFunctionMap::GetInstance();
            for (auto * pList : {&m_OwnDLL.m_arrAIFunctions, &m_OwnDLL.m_arrAICallbacks, &m_OwnDLL.m_arrScripts})
            {
                for (TSI32 i = 0; i < pList->GetCount(); ++i)
                {
                    eSScriptBase * pRecord   = (*pList)[i];
                    pRecord->m_pfnFunction   = nullptr;
                    pRecord->m_pScriptModule = nullptr;
                    if (pList == &m_OwnDLL.m_arrAIFunctions)
                        Map.UnRegisterScriptAIFunction(pRecord);
                    else if (pList == &m_OwnDLL.m_arrAICallbacks)
                        Map.UnRegisterScriptAICallback(pRecord);
                    else
                        Map.UnRegisterScript(pRecord);
                }
                pList->RemoveAll();
            }
            m_Own.Destroy();
        }

        CGameSandbox     m_Game;
        bSMessageBoxSink m_PreviousSink{};
        gSScriptRegistry m_Own{};
        gSScriptDLL      m_OwnDLL;
    };

    // Three entities the test scripts know by name (A, B, C), with their
    // reference counts read as one string ("-" for one that is gone); the
    // names and the remaining references go at the end.
    struct SNamedEntities
    {
        eCDynamicEntity * arrEntities[3];

        SNamedEntities()
        {
            for (eCDynamicEntity *& pEntity : arrEntities)
            {
                pEntity = new eCDynamicEntity;
                pEntity->Create();
            }
            g_arrNamed = {{arrEntities[0], "A"}, {arrEntities[1], "B"}, {arrEntities[2], "C"}};
        }
        ~SNamedEntities()
        {
            g_arrNamed.clear();
            for (eCDynamicEntity * pEntity : arrEntities)
                if (pEntity)
                    pEntity->ReleaseReference();
        }
        SNamedEntities(SNamedEntities const &)             = delete;
        SNamedEntities & operator=(SNamedEntities const &) = delete;

        std::string Holders() const
        {
            std::string strCounts;
            for (eCDynamicEntity * pEntity : arrEntities)
                strCounts += pEntity ? std::to_string(pEntity->GetEntityID()->m_u16ReferenceCount) : "-";
            return strCounts;
        }
    };
} // namespace

TEST_F(ScriptAdmin, IsTheStartUpComponentOfLevel41UnderItsGuid)
{
    EXPECT_EQ(g_pAdmin->GetModuleLevel(), 41);
    EXPECT_STREQ(g_pAdmin->GetClassName().GetText(), "gCScriptAdmin");
    EXPECT_EQ(eCModuleAdmin::GetInstance().FindModule(bCGuid(bCString("{49A024BA-970A-41a6-993C-458A39DF1B61}"))),
              g_pAdmin);
    // No script library in the sandbox: nothing loaded, and the start-up
    // asked nobody anything.
    EXPECT_EQ(g_pAdmin->GetScriptDLLCount(), 0);
    EXPECT_TRUE(g_arrBoxes.empty());
}

// The first library to provide a name keeps it; unloading it leaves the
// name without function although the other library still provides it, and
// loading it again binds it again.
TEST_F(ScriptAdmin, FirstLibraryKeepsANameUntilItIsUnloaded)
{
    eCScriptProxyScript  Which(bCString("Fixture_Which"));
    gCScriptProxyAIState Talk(bCString("ZS_Talk"));
    EXPECT_FALSE(Which.IsScriptValid());

    ASSERT_TRUE(g_pAdmin->LoadScriptDLL(FixturePath("a").c_str()));
    ASSERT_TRUE(g_pAdmin->LoadScriptDLL(FixturePath("b").c_str()));
    ASSERT_EQ(g_pAdmin->GetScriptDLLCount(), 2);
    gSScriptDLL const * pA = g_pAdmin->GetScriptDLLAt(0);
    gSScriptDLL const * pB = g_pAdmin->GetScriptDLLAt(1);
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(g_pAdmin->GetScriptDLLAt(2), nullptr);
    EXPECT_EQ(g_pAdmin->GetScriptDLLAt(-1), nullptr);
    EXPECT_STREQ(pA->m_strFileName.GetText(), "libscript_fixture_a.so");
    EXPECT_TRUE(g_pAdmin->IsScriptDLLLoaded(bCString("libscript_fixture_b.so")));

    EXPECT_TRUE(Which.IsScriptValid());
    EXPECT_EQ(Which(nullptr, nullptr, 0), 1) << "library A was first";
    EXPECT_EQ(Talk.GetScript()->m_pScriptModule, pA);
    EXPECT_EQ(pB->m_arrScripts.GetCount(), 0) << "B bound nothing A had";
    EXPECT_EQ(pB->m_arrAIStates.GetCount(), 0);
    EXPECT_EQ(pA->m_arrScripts.GetCount(), 3) << "Fixture_Which, Fixture_Echo and Fixture_MakeArgs";
    // Entries without function or name own nothing, and are reported.
    EXPECT_EQ(g_pAdmin->GetScript(bCString("Fixture_NoCode")), nullptr);
    EXPECT_EQ(g_arrFaults.size(), 2u);

    // A name already loaded loads nothing again.
    EXPECT_TRUE(g_pAdmin->LoadScriptDLL(bCString("libscript_fixture_a.so")));
    EXPECT_EQ(g_pAdmin->GetScriptDLLCount(), 2);

    EXPECT_TRUE(g_pAdmin->UnloadScriptDLL(bCString("libscript_fixture_a.so")));
    EXPECT_EQ(g_pAdmin->GetScriptDLLCount(), 1);
    EXPECT_FALSE(Which.IsScriptValid()) << "not handed to B";
    EXPECT_FALSE(Talk.IsScriptValid());
    EXPECT_EQ(Which(nullptr, nullptr, 0), 0);
    ASSERT_EQ(g_arrBoxes.size(), 1u);
    EXPECT_EQ(g_arrBoxes[0].strText, "gCScriptAdmin::RunScript - Script is not registered: Fixture_Which !");
    EXPECT_EQ(g_arrBoxes[0].strCaption, "gCScriptAdmin::RunScript(..)");
    EXPECT_EQ(g_arrBoxes[0].u32Style, MB_ABORTRETRYIGNORE | MB_ICONERROR);

    // An unknown name unloads nothing.
    EXPECT_TRUE(g_pAdmin->UnloadScriptDLL(bCString("libscript_fixture_x.so")));
    EXPECT_EQ(g_pAdmin->GetScriptDLLCount(), 1);

    ASSERT_TRUE(g_pAdmin->LoadScriptDLL(FixturePath("a").c_str()));
    EXPECT_EQ(Which(nullptr, nullptr, 0), 1);
    EXPECT_EQ(g_pAdmin->GetScriptDLLAt(1)->m_strFileName, bCString("libscript_fixture_a.so"));
}

// A file that does not load is a failure (after its prompt); a library
// without entry or with a record that cannot be read is released and binds
// nothing.
TEST_F(ScriptAdmin, LibrariesThatCannotServeAreRefused)
{
    g_iBoxAnswer          = IDNO;
    std::string const str = FixturePath("missing");
    EXPECT_FALSE(g_pAdmin->LoadScriptDLL(str.c_str()));
    ASSERT_EQ(g_arrBoxes.size(), 1u);
    EXPECT_EQ(g_arrBoxes[0].strText, "Could not load script module: " + str + ".\nEnter debugger?");
    EXPECT_EQ(g_arrBoxes[0].strCaption, "gCScriptAdmin::LoadScriptDLL");
    EXPECT_EQ(g_arrBoxes[0].u32Style, MB_YESNO | MB_ICONINFORMATION);

    EXPECT_FALSE(g_pAdmin->LoadScriptDLL(FixturePath("noentry").c_str()));
    EXPECT_FALSE(g_pAdmin->LoadScriptDLL(FixturePath("badrecord").c_str()));
    EXPECT_EQ(g_arrBoxes.size(), 1u) << "no prompt for a library without a usable record";
    EXPECT_EQ(g_pAdmin->GetScriptDLLCount(), 0);
    EXPECT_EQ(g_pAdmin->GetScriptAIState(bCString("ZS_Talk")), nullptr) << "the bad record bound nothing";

    // Unattended, the load is logged and answered No without a box.
    g_SetMessageBoxSink({nullptr, nullptr});
    g_arrFaults.clear();
    EXPECT_FALSE(g_pAdmin->LoadScriptDLL(str.c_str()));
    EXPECT_EQ(g_arrBoxes.size(), 1u);
    EXPECT_EQ(g_arrFaults.size(), 1u);
}

// Each run operation's prompt for a name nothing provides; Ignore silences
// the prompts for good, and disabled entity processing silences everything.
TEST_F(ScriptAdmin, NotRegisteredPromptsAndTheirSwitches)
{
    gCScriptProcessingUnit                  Unit;
    bTObjStack<gScriptRunTimeSingleState> & Stack = Unit.GetStack();
    gCScriptProxyAIState                    State(bCString("ZS_Nobody"));
    gCScriptProxyAIFunction                 Function(bCString("AF_Nobody"));
    gCScriptProxyAICallback                 Callback(bCString("CB_Nobody"));
    eCScriptProxyScript                     Script(bCString("S_Nobody"));
    struct SCase
    {
        std::function<std::intptr_t()> fnRun;
        std::intptr_t                  iResult;
        char const *                   pcText;
        char const *                   pcCaption;
    };
    std::vector<SCase> const arrCases = {
        {[&] { return g_pAdmin->RunScriptState(State.GetScript(), Stack, &Unit); }, 1,
         "gCScriptAdmin::RunScriptState - Scripted state is not registered: ZS_Nobody !",
         "gCScriptAdmin::RunScript(..)"},
        {[&] { return g_pAdmin->RunScriptState(bCString("ZS_Nobody"), Stack, &Unit); }, 1,
         "gCScriptAdmin::RunScriptState - Scripted state is not registered: ZS_Nobody !",
         "gCScriptAdmin::RunScriptState(..)"},
        {[&] { return g_pAdmin->RunScriptFunction(Function.GetScript(), Stack, &Unit); }, 1,
         "gCScriptAdmin::RunScriptFunction - Scripted ai function is not registered: AF_Nobody !",
         "gCScriptAdmin::RunScript(..)"},
        {[&] { return g_pAdmin->RunScriptFunction(bCString("AF_Nobody"), Stack, &Unit); }, 1,
         "gCScriptAdmin::RunScriptFunction - Scripted ai function is not registered: AF_Nobody !",
         "gCScriptAdmin::RunScript(..)"},
        {[&] { return g_pAdmin->RunScriptCallback(Callback.GetScript(), &Unit); }, 1,
         "gCScriptAdmin::RunScriptCallback - Scripted callback is not registered: CB_Nobody !",
         "gCScriptAdmin::RunScript(..)"},
        {[&] { return g_pAdmin->RunScriptCallback(bCString("CB_Nobody"), &Unit); }, 1,
         "gCScriptAdmin::RunScriptCallback - Scripted callback is not registered: CB_Nobody !",
         "gCScriptAdmin::RunScriptCallback(..)"},
        {[&] { return g_pAdmin->RunScript(Script.GetScript(), &Unit); }, 0,
         "gCScriptAdmin::RunScript - Script is not registered: S_Nobody !", "gCScriptAdmin::RunScript(..)"},
        {[&] { return g_pAdmin->RunScript(bCString("S_Nobody"), &Unit); }, 0, " - Script is not registered: S_Nobody !",
         "gCScriptAdmin::RunScript(..)"},
        {[&] { return g_pAdmin->RunScriptFromScript(bCString("S_Nobody"), &Unit, nullptr, nullptr, 0); }, 0,
         " - Script is not registered: S_Nobody !", "gCScriptAdmin::RunScriptFromScript(..)"},
    };
    for (SCase const & Case : arrCases)
    {
        g_arrBoxes.clear();
        EXPECT_EQ(Case.fnRun(), Case.iResult) << Case.pcText;
        ASSERT_EQ(g_arrBoxes.size(), 1u) << Case.pcText;
        EXPECT_EQ(g_arrBoxes[0].strText, Case.pcText);
        EXPECT_EQ(g_arrBoxes[0].strCaption, Case.pcCaption);
        EXPECT_EQ(g_arrBoxes[0].u32Style, MB_ABORTRETRYIGNORE | MB_ICONERROR);
    }

    // From a script, a record without function is 0 without a prompt; a
    // null record is finished (true) or 0, without a prompt either.
    g_arrBoxes.clear();
    EXPECT_EQ(g_pAdmin->RunScriptFromScript(Script.GetScript(), &Unit, nullptr, nullptr, 0), 0);
    EXPECT_TRUE(g_pAdmin->RunScriptState(static_cast<gSScriptAIState *>(nullptr), Stack, &Unit));
    EXPECT_EQ(g_pAdmin->RunScript(static_cast<gSScript *>(nullptr), &Unit), 0);
    EXPECT_TRUE(g_arrBoxes.empty());

    // Processing off: false or 0, and no prompt.
    eCEntityAdmin & Entities = eCSceneAdmin::GetInstance()->GetAccessToEntityAdmin();
    Entities.EnableProcessing(TSFalse);
    EXPECT_FALSE(g_pAdmin->RunScriptState(State.GetScript(), Stack, &Unit));
    EXPECT_FALSE(g_pAdmin->RunScriptState(bCString("ZS_Nobody"), Stack, &Unit));
    EXPECT_EQ(g_pAdmin->RunScript(bCString("S_Nobody"), &Unit), 0);
    EXPECT_EQ(Script(nullptr, nullptr, 0), 0);
    EXPECT_TRUE(g_arrBoxes.empty());
    Entities.EnableProcessing(TSTrue);

    // Ignore turns the prompts off for the rest of the process.
    g_iBoxAnswer = IDIGNORE;
    EXPECT_EQ(Script(nullptr, nullptr, 0), 0);
    EXPECT_EQ(g_arrBoxes.size(), 1u);
    EXPECT_FALSE(gCScriptAdmin::IsScriptErrorPromptEnabled());
    EXPECT_EQ(Script(nullptr, nullptr, 0), 0);
    EXPECT_TRUE(g_pAdmin->RunScriptCallback(bCString("CB_Nobody"), &Unit));
    EXPECT_EQ(g_arrBoxes.size(), 1u);
}

// Unattended, a missing name is one fault line per name and the program
// goes on.
TEST_F(ScriptAdmin, UnattendedMissingNamesAreLoggedOncePerName)
{
    g_SetMessageBoxSink({nullptr, nullptr});
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(g_pAdmin->CallScript(bCString("S_Unattended_A"), nullptr, nullptr, 0), 0);
        EXPECT_EQ(g_pAdmin->CallScript(bCString("S_Unattended_B"), nullptr, nullptr, 0), 0);
    }
    ASSERT_EQ(g_arrFaults.size(), 2u);
    EXPECT_NE(g_arrFaults[0].find("S_Unattended_A !"), std::string::npos);
    EXPECT_NE(g_arrFaults[1].find("S_Unattended_B !"), std::string::npos);
    EXPECT_TRUE(g_arrBoxes.empty());
    EXPECT_TRUE(gCScriptAdmin::IsScriptErrorPromptEnabled());
}

// A script called by name while another runs through the admin's unit sees
// its own integer, and the outer one finds its own again afterwards.
TEST_F(ScriptAdmin, NestedCallsKeepTheirOwnUnitValues)
{
    BindOwn();
    eCScriptProxyScript Outer(bCString("Test_Outer"));
    EXPECT_EQ(Outer(nullptr, nullptr, 11), 1);
    ASSERT_EQ(g_arrRuns.size(), 2u);
    EXPECT_EQ(g_arrRuns[0], "inner 22 unit 22");
    EXPECT_EQ(g_arrRuns[1], "outer 11 inner 7 unit after 11");

    // By name, only while the game runs.
    m_Game.App().SetGameRunning(TSFalse);
    EXPECT_EQ(g_pAdmin->CallScript(bCString("Test_Inner"), nullptr, nullptr, 5), 0);
    EXPECT_EQ(g_arrRuns.size(), 2u);
    EXPECT_EQ(Outer(nullptr, nullptr, 11), 1) << "by record it runs; its inner call by name does not";
    EXPECT_EQ(g_arrRuns.back(), "outer 11 inner 0 unit after 11");
}

// An inner call by name that destroys the outer call's self: the outer call
// sees none for it afterwards (never the address it had) and its other
// entity unchanged, and the admin's unit holds neither once both ended.
TEST_F(ScriptAdmin, NestedCallsGiveBackTheOuterEntitiesEvenWhenOneWent)
{
    BindOwn();
    auto * pSelf  = new eCDynamicEntity;
    auto * pOther = new eCDynamicEntity;
    pSelf->Create();
    pOther->Create();
    g_pDoomed = pSelf;
    eCScriptProxyScript Outer(bCString("Test_OuterOfDestroy"));
    EXPECT_EQ(Outer(pSelf, pOther, 0), 1);
    g_pDoomed = nullptr;
    ASSERT_EQ(g_arrRuns.size(), 2u);
    EXPECT_EQ(g_arrRuns[0], "inner self its own, other none");
    EXPECT_EQ(g_arrRuns[1], "outer self none, other its own");
    EXPECT_EQ(pOther->GetEntityID()->m_u16ReferenceCount, 1) << "no reference of the calls is left on the other";
    pOther->ReleaseReference();
}

// Calls made from outside any script, each three times in a row (the same
// entity taken again as the last one held): the script sees the entities
// and the integer it was given; whatever it sets them to, the unit holds
// none once it returned and its integer is the one before; every reference
// a call took is given back, also for a nested call with the same entities
// and for a script that is missing; each call that ran is counted once.
TEST_F(ScriptAdmin, CallsFromOutsideGiveBackTheirEntities)
{
    BindOwn();
    gCScriptProcessingUnit & Unit    = g_pAdmin->GetUnit();
    std::intptr_t const      iBefore = Unit.GetPointerParameter();
    SNamedEntities           Named;
    eCDynamicEntity *(&arrEntities)[3] = Named.arrEntities;
    eCEntity * const pA                = arrEntities[0];
    eCEntity * const pB                = arrEntities[1];
    eCEntity * const pC                = arrEntities[2];
    ASSERT_EQ(Named.Holders(), "111");

    eCScriptProxyScript SetSelf(bCString("Test_SetSelf"));
    eCScriptProxyScript NestSame(bCString("Test_NestSame"));
    eCScriptProxyScript Missing(bCString("Test_NotBound"));
    struct SCase
    {
        char const *             pcName;
        eCScriptProxyScript *    pScript;
        eCEntity *               pSelf;
        eCEntity *               pOther;
        eCEntity *               pSetSelf;
        std::intptr_t            iResult;
        std::vector<std::string> arrRuns;
        TSU64                    u64SetSelfCalls; // Test_SetSelf's calls counted by each
    };
    SCase const arrCases[] = {
        {"A with B", &SetSelf, pA, pB, nullptr, 5, {"sees A/B/3"}, 1},
        {"A alone", &SetSelf, pA, nullptr, nullptr, 5, {"sees A/none/3"}, 1},
        {"B as self and other", &SetSelf, pB, pB, nullptr, 5, {"sees B/B/3"}, 1},
        {"no entities", &SetSelf, nullptr, nullptr, nullptr, 5, {"sees none/none/3"}, 1},
        {"A that sets its self to C", &SetSelf, pA, pB, pC, 5, {"sees A/B/3"}, 1},
        {"nested with the same entities",
         &NestSame,
         pA,
         pB,
         nullptr,
         6,
         {"outer sees A/B/3", "sees A/B/9", "outer after A/B/3 inner 5"},
         1},
        {"nested, the inner sets its self to C",
         &NestSame,
         pA,
         pB,
         pC,
         6,
         {"outer sees A/B/3", "sees A/B/9", "outer after A/B/3 inner 5"},
         1},
        {"missing", &Missing, pA, pB, nullptr, 0, {}, 0},
    };
    for (SCase const & Case : arrCases)
    {
        g_pSetSelf = Case.pSetSelf;
        for (int iRound = 0; iRound < 3; ++iRound)
        {
            g_arrRuns.clear();
            TSU64 const u64Calls = SetSelf.GetScript()->m_u64Calls;
            EXPECT_EQ((*Case.pScript)(Case.pSelf, Case.pOther, 3), Case.iResult) << Case.pcName;
            EXPECT_EQ(g_arrRuns, Case.arrRuns) << Case.pcName << ", round " << iRound;
            EXPECT_EQ(SetSelf.GetScript()->m_u64Calls, u64Calls + Case.u64SetSelfCalls) << Case.pcName;
            EXPECT_FALSE(Unit.HoldsCallEntities()) << Case.pcName;
            EXPECT_EQ(Unit.GetSelfEntity(), nullptr) << Case.pcName;
            EXPECT_EQ(Unit.GetPointerParameter(), iBefore) << Case.pcName;
            EXPECT_EQ(Named.Holders(), "111") << Case.pcName << ", round " << iRound;
        }
    }
    g_pSetSelf = nullptr;
    EXPECT_EQ(Missing.GetScript()->m_u64Calls, 0u);
    EXPECT_EQ(NestSame.GetScript()->m_u64Calls, 6u);

    // The entity held last goes and another comes (maybe at its address):
    // the next call takes the newcomer's own entry, not the one that went.
    EXPECT_EQ(SetSelf(pA, nullptr, 3), 5);
    arrEntities[0]->ReleaseReference();
    arrEntities[0] = new eCDynamicEntity;
    arrEntities[0]->Create();
    g_arrNamed[0] = {arrEntities[0], "D"};
    g_arrRuns.clear();
    EXPECT_EQ(SetSelf(arrEntities[0], pB, 3), 5);
    EXPECT_EQ(g_arrRuns, std::vector<std::string>{"sees D/B/3"});
    EXPECT_EQ(Named.Holders(), "111");
}

// A run of calls for one self: each call sees the run's self, no other and
// its own integer, and counts once in the call report, whatever the calls
// before it did to the unit (a self set to another, a call from outside
// between two, a nested call, a function removed and bound again, the
// processing switch off); between its calls the unit holds the run's self,
// and once the run ended every reference it took is given back and the
// unit's integer is the one before. A script that destroys the run's self
// leaves the unit's reference naming none.
TEST_F(ScriptAdmin, ARunOfCallsForOneSelf)
{
    BindOwn();
    gCScriptProcessingUnit & Unit    = g_pAdmin->GetUnit();
    std::intptr_t const      iBefore = Unit.GetPointerParameter();
    SNamedEntities           Named;
    eCDynamicEntity *(&arrEntities)[3] = Named.arrEntities;
    eCEntity * const pA                = arrEntities[0];
    eCEntity * const pB                = arrEntities[1];
    eCEntity * const pC                = arrEntities[2];
    ASSERT_EQ(Named.Holders(), "111");

    eCScriptProxyScript const SetSelf(bCString("Test_SetSelf"));
    eCScriptProxyScript const NestSame(bCString("Test_NestSame"));
    eCScriptProxyScript const RunInside(bCString("Test_RunInside"));
    auto * const              pSetSelf   = const_cast<eSScriptBase *>(SetSelf.GetScript());
    auto * const              pNest      = const_cast<eSScriptBase *>(NestSame.GetScript());
    auto * const              pRunInside = const_cast<eSScriptBase *>(RunInside.GetScript());
    eCEntityAdmin &           Entities   = eCSceneAdmin::GetInstance()->GetAccessToEntityAdmin();
    struct SCase
    {
        char const *                                      pcName;
        std::function<std::string(gCScriptCallRun & Run)> Calls; // the answers, and what the unit held between
        std::string                                       strAnswers;
        std::vector<std::string>                          arrRuns;
        TSU64                                             u64SetSelfCalls;
        std::size_t                                       uPrompts = 0; // of a function that is missing
    };
    auto const  Held       = [&Unit]() { return std::string(Unit.HoldsCallEntities() ? "held " : "free "); };
    SCase const arrCases[] = {
        {"three calls",
         [&](gCScriptCallRun & Run)
         {
             std::string strOut = std::to_string(Run.Call(pSetSelf, pA, 1)) + Held();
             strOut += std::to_string(Run.Call(pSetSelf, pA, 2)) + Held();
             return strOut + std::to_string(Run.Call(pSetSelf, pA, 3));
         },
         "5held 5held 5",
         {"sees A/none/1", "sees A/none/2", "sees A/none/3"},
         3},
        {"the first sets its self to C",
         [&](gCScriptCallRun & Run)
         {
             g_pSetSelf         = pC;
             std::string strOut = std::to_string(Run.Call(pSetSelf, pA, 1));
             g_pSetSelf         = nullptr;
             return strOut + std::to_string(Run.Call(pSetSelf, pA, 2));
         },
         "55",
         {"sees A/none/1", "sees A/none/2"},
         2},
        {"another self between",
         [&](gCScriptCallRun & Run)
         {
             std::string strOut = std::to_string(Run.Call(pSetSelf, pA, 1));
             strOut += std::to_string(Run.Call(pSetSelf, pB, 2));
             return strOut + std::to_string(Run.Call(pSetSelf, pA, 3));
         },
         "555",
         {"sees A/none/1", "sees B/none/2", "sees A/none/3"},
         3},
        {"a call from outside between",
         [&](gCScriptCallRun & Run)
         {
             std::string strOut = std::to_string(Run.Call(pSetSelf, pA, 1));
             strOut += std::to_string(g_pAdmin->CallScript(pSetSelf, pB, pC, 7));
             return strOut + std::to_string(Run.Call(pSetSelf, pA, 3));
         },
         "555",
         {"sees A/none/1", "sees B/C/7", "sees A/none/3"},
         3},
        {"a nested call",
         [&](gCScriptCallRun & Run) { return std::to_string(Run.Call(pNest, pA, 3)); },
         "6",
         {"outer sees A/none/3", "sees A/none/9", "outer after A/none/3 inner 5"},
         1},
        {"the function removed, then bound again",
         [&](gCScriptCallRun & Run)
         {
             std::string strOut      = std::to_string(Run.Call(pSetSelf, pA, 1));
             auto const  pfn         = pSetSelf->m_pfnFunction;
             pSetSelf->m_pfnFunction = nullptr;
             strOut += std::to_string(Run.Call(pSetSelf, pA, 2)) + Held();
             pSetSelf->m_pfnFunction = pfn;
             return strOut + std::to_string(Run.Call(pSetSelf, pA, 3));
         },
         "50held 5",
         {"sees A/none/1", "sees A/none/3"},
         2,
         1},
        {"processing off, then on",
         [&](gCScriptCallRun & Run)
         {
             Entities.EnableProcessing(TSFalse);
             std::string strOut = std::to_string(Run.Call(pSetSelf, pA, 1)) + Held();
             Entities.EnableProcessing(TSTrue);
             return strOut + std::to_string(Run.Call(pSetSelf, pA, 2));
         },
         "0free 5",
         {"sees A/none/2"},
         1},
        {"a component leaves a registry between",
         [&](gCScriptCallRun & Run)
         {
             std::string strOut        = std::to_string(Run.Call(pSetSelf, pA, 1));
             TSU32 const u32Departures = g_u32ModuleDepartures;
             {
                 eCEngineComponentBase Leaver;
                 eCModuleAdmin::GetInstance().RegisterModule(Leaver, 30,
                                                             bCGuid("{5C3E0F7A-2B1D-4E8C-9A6F-3D2E1C0B9A87}"));
             }
             strOut += g_u32ModuleDepartures != u32Departures ? "left " : "stayed ";
             return strOut + std::to_string(Run.Call(pSetSelf, pA, 2));
         },
         "5left 5",
         {"sees A/none/1", "sees A/none/2"},
         2},
        {"begun inside a script's call",
         [&](gCScriptCallRun &) { return std::to_string(g_pAdmin->CallScript(pRunInside, pB, pC, 6)); },
         "4",
         {"sees B/none/8", "sees B/none/9", "outer after B/C/6"},
         2},
    };
    for (SCase const & Case : arrCases)
    {
        for (int iRound = 0; iRound < 2; ++iRound)
        {
            g_arrRuns.clear();
            g_arrBoxes.clear();
            TSU64 const u64Calls = pSetSelf->m_u64Calls;
            std::string strAnswers;
            {
                gCScriptCallRun Run(pA);
                strAnswers = Case.Calls(Run);
            }
            EXPECT_EQ(strAnswers, Case.strAnswers) << Case.pcName;
            EXPECT_EQ(g_arrRuns, Case.arrRuns) << Case.pcName << ", round " << iRound;
            EXPECT_EQ(pSetSelf->m_u64Calls, u64Calls + Case.u64SetSelfCalls) << Case.pcName;
            EXPECT_FALSE(Unit.HoldsCallEntities()) << Case.pcName;
            EXPECT_EQ(Unit.GetPointerParameter(), iBefore) << Case.pcName;
            EXPECT_EQ(Named.Holders(), "111") << Case.pcName << ", round " << iRound;
            EXPECT_EQ(g_arrBoxes.size(), Case.uPrompts) << Case.pcName;
        }
    }

    // The run's self destroyed by its script: the unit's reference names
    // none for the rest of the run and goes with it.
    g_arrRuns.clear();
    g_pDoomed = arrEntities[0];
    {
        eCScriptProxyScript const Destroy(bCString("Test_Destroy"));
        gCScriptCallRun           Run(pA);
        EXPECT_EQ(Run.Call(pSetSelf, pA, 1), 5);
        EXPECT_EQ(Run.Call(const_cast<eSScriptBase *>(Destroy.GetScript()), pA, 2), 3);
        arrEntities[0] = nullptr;
        EXPECT_EQ(Unit.GetSelfEntity(), nullptr);
        EXPECT_EQ(Named.Holders(), "-11");
    }
    g_pDoomed = nullptr;
    EXPECT_EQ(g_arrRuns, (std::vector<std::string>{"sees A/none/1", "inner self its own, other none"}));
    EXPECT_FALSE(Unit.HoldsCallEntities());
    EXPECT_EQ(Named.Holders(), "-11");

    // The same for an ordinary call from outside whose script destroys its
    // self: the unit holds neither afterwards and the other's count is back.
    g_arrRuns.clear();
    g_pDoomed = arrEntities[1];
    {
        eCScriptProxyScript const Destroy(bCString("Test_Destroy"));
        EXPECT_EQ(g_pAdmin->CallScript(const_cast<eSScriptBase *>(Destroy.GetScript()), pB, pC, 0), 3);
    }
    arrEntities[1] = nullptr;
    g_pDoomed      = nullptr;
    EXPECT_EQ(g_arrRuns, (std::vector<std::string>{"inner self its own, other another"}));
    EXPECT_FALSE(Unit.HoldsCallEntities());
    EXPECT_EQ(Unit.GetPointerParameter(), iBefore);
    EXPECT_EQ(Named.Holders(), "--1");
}

// AI functions: one that finishes runs its exit script (with the address of
// its element) and leaves the stack; the base element stays; one that does
// not finish stays on the stack; setting a state unwinds every element's
// exit script from the top.
TEST_F(ScriptAdmin, AIFunctionsOnTheStack)
{
    BindOwn();
    gCScriptProcessingUnit                  Unit;
    bTObjStack<gScriptRunTimeSingleState> & Stack = Unit.GetStack();
    ASSERT_EQ(Stack.GetCount(), 1);
    gCScriptProxyAIFunction Finish(bCString("AF_Finish"));
    gCScriptProxyAIFunction Wait(bCString("AF_Wait"));

    // Alone on the stack: the exit script runs, the element stays.
    Unit.AISetExitScript(bCString("Exit_Record"));
    EXPECT_TRUE(g_pAdmin->RunScriptFunction(Finish.GetScript(), Stack, &Unit));
    EXPECT_EQ(Stack.GetCount(), 1);
    ASSERT_EQ(g_arrExitArguments.size(), 1u);
    EXPECT_EQ(g_arrExitArguments[0], reinterpret_cast<std::intptr_t>(&Stack.Top()));
    Unit.AISetExitScript(bCString("NULL"));
    EXPECT_FALSE(Stack.Top().m_ExitScript.IsValid());

    // Finishing at once: true, the stack as it was, the arguments deleted.
    g_arrExitArguments.clear();
    Unit.AISetLocalCallback(bCString("CB_Answer"));
    EXPECT_TRUE(Unit.CallAIFunction(Finish, new SArgs));
    EXPECT_EQ(Stack.GetCount(), 1);
    EXPECT_EQ(SArgs::ms_iAlive, 0);
    EXPECT_TRUE(g_arrExitArguments.empty());

    // A command whose function gives its own element an exit script: the
    // script runs with that element's address before the element goes; the
    // base element's exit script is untouched.
    gCScriptProxyAIFunction const FinishWithExit(bCString("AF_FinishWithExit"));
    for (int i = 0; i < 2; ++i)
    {
        g_arrExitArguments.clear();
        EXPECT_TRUE(Unit.CallAIFunction(FinishWithExit, new SArgs));
        ASSERT_EQ(g_arrExitArguments.size(), 1u) << i;
        EXPECT_NE(g_arrExitArguments[0], reinterpret_cast<std::intptr_t>(&Stack[0])) << i;
        EXPECT_EQ(Stack.GetCount(), 1) << i;
        EXPECT_FALSE(Stack[0].m_ExitScript.IsValid()) << i;
        EXPECT_EQ(SArgs::ms_iAlive, 0) << i;
    }
    g_arrExitArguments.clear();

    // Not finishing: one more element holding the arguments and the local
    // callback of the element below.
    EXPECT_FALSE(Unit.CallAIFunction(Wait, new SArgs));
    ASSERT_EQ(Stack.GetCount(), 2);
    EXPECT_EQ(SArgs::ms_iAlive, 1);
    EXPECT_EQ(Stack.Top().m_LocalCallback.GetScript(), Stack[0].m_LocalCallback.GetScript());
    EXPECT_EQ(Stack.Top().m_iStep, 1);
    Unit.AISetExitScript(bCString("Exit_Record"));
    EXPECT_FALSE(Unit.CallAIFunction(Wait, nullptr));
    ASSERT_EQ(Stack.GetCount(), 3);
    Unit.AISetExitScript(bCString("Exit_Record"));
    Stack[0].m_ExitScript.SetScript(bCString("Exit_Record"));
    std::intptr_t const arrAddresses[] = {reinterpret_cast<std::intptr_t>(&Stack[2]),
                                          reinterpret_cast<std::intptr_t>(&Stack[1]),
                                          reinterpret_cast<std::intptr_t>(&Stack[0])};

    // A new state: three exit scripts, top down; one fresh element.
    EXPECT_EQ(Unit.SetCurrentAIState(bCString("ZS_Next")), bEResult_Ok);
    ASSERT_EQ(g_arrExitArguments.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g_arrExitArguments[i], arrAddresses[i]) << i;
    ASSERT_EQ(Stack.GetCount(), 1);
    EXPECT_EQ(Stack.Top().m_iStep, 0);
    EXPECT_STREQ(Stack.Top().m_AIState.GetScriptName().GetText(), "ZS_Next");
    EXPECT_FALSE(Stack.Top().m_AIFunction.IsValid());
    EXPECT_EQ(SArgs::ms_iAlive, 0);

    // Entity processing off: the command's element stays with its record,
    // the function neither runs nor counts a call, the answer is false; on
    // again, the next command runs, counts and finishes.
    eCEntityAdmin & Entities = eCSceneAdmin::GetInstance()->GetAccessToEntityAdmin();
    TSU64 const     u64Calls = Finish.GetScript()->m_u64Calls;
    g_arrRuns.clear();
    Entities.EnableProcessing(TSFalse);
    EXPECT_FALSE(Unit.CallAIFunction(Finish, new SArgs));
    Entities.EnableProcessing(TSTrue);
    EXPECT_TRUE(g_arrRuns.empty());
    EXPECT_EQ(Finish.GetScript()->m_u64Calls, u64Calls);
    ASSERT_EQ(Stack.GetCount(), 2);
    EXPECT_EQ(SArgs::ms_iAlive, 1);
    EXPECT_TRUE(Unit.CallAIFunction(Finish, new SArgs));
    EXPECT_EQ(g_arrRuns, (std::vector<std::string>{"AF_Finish"}));
    EXPECT_EQ(Finish.GetScript()->m_u64Calls, u64Calls + 1);
    EXPECT_EQ(Stack.GetCount(), 2);
    Stack.Pop();
    EXPECT_EQ(SArgs::ms_iAlive, 0);
}

// A command's go is kept from one command to the next while nothing that
// could turn it was written: each write between two commands (the
// processing switch, the application's initialised flag) turns the next
// command's answer to false, the function neither run nor counted and its
// element left with its record; written back, the next command runs,
// counts and finishes again.
TEST_F(ScriptAdmin, EveryWriteBetweenTwoCommandsTurnsTheNextAnswer)
{
    BindOwn();
    gCScriptProcessingUnit                  Unit;
    bTObjStack<gScriptRunTimeSingleState> & Stack = Unit.GetStack();
    gCScriptProxyAIFunction const           Finish(bCString("AF_Finish"));
    ASSERT_NE(Finish.GetScript(), nullptr);
    eCEntityAdmin & Entities = eCSceneAdmin::GetInstance()->GetAccessToEntityAdmin();
    ASSERT_TRUE(eCRuntimeState::IsInitialised());
    ASSERT_TRUE(Entities.IsProcessingEnabled());

    struct SWrite
    {
        char const *          m_pcName;
        std::function<void()> m_Off;
        std::function<void()> m_On;
    };
    std::vector<SWrite> const arrWrites = {
        {"the processing switch", [&]() { Entities.EnableProcessing(TSFalse); },
         [&]() { Entities.EnableProcessing(TSTrue); }},
        {"the initialised flag", []() { eCTestApplication::SetInitialised(TSFalse); },
         []() { eCTestApplication::SetInitialised(TSTrue); }},
    };
    for (SWrite const & Write : arrWrites)
    {
        SCOPED_TRACE(Write.m_pcName);
        TSU64 const u64Calls = Finish.GetScript()->m_u64Calls;
        g_arrRuns.clear();
        // Twice: the second answers from what the first kept.
        EXPECT_TRUE(Unit.CallAIFunction(Finish, new SArgs));
        EXPECT_TRUE(Unit.CallAIFunction(Finish, new SArgs));
        EXPECT_EQ(Stack.GetCount(), 1);
        Write.m_Off();
        EXPECT_FALSE(Unit.CallAIFunction(Finish, new SArgs));
        Write.m_On();
        EXPECT_EQ(g_arrRuns.size(), 2u);
        EXPECT_EQ(Finish.GetScript()->m_u64Calls, u64Calls + 2);
        ASSERT_EQ(Stack.GetCount(), 2);
        EXPECT_EQ(SArgs::ms_iAlive, 1);
        Stack.Pop();
        EXPECT_EQ(SArgs::ms_iAlive, 0);
        EXPECT_TRUE(Unit.CallAIFunction(Finish, new SArgs));
        EXPECT_EQ(g_arrRuns.size(), 3u);
        EXPECT_EQ(Finish.GetScript()->m_u64Calls, u64Calls + 3);
        EXPECT_EQ(Stack.GetCount(), 1);
        EXPECT_EQ(SArgs::ms_iAlive, 0);
    }
}

// A command's ordinary record holds its entities while the function runs
// (each entry counts it beside its entity and a watching reference), also
// when the same self is taken three times in a row; an entity destroyed
// meanwhile leaves the record's self resolving to none with its entry held;
// once the command finished every entry is back to the holders it had.
TEST_F(ScriptAdmin, CommandRecordsHoldTheirEntitiesWhileTheFunctionRuns)
{
    BindOwn();
    gCScriptProcessingUnit        Unit;
    gCScriptProxyAIFunction const See(bCString("AF_SeeRecord"));
    struct SCase
    {
        char const *             m_pcName;
        bool                     m_bDestroySelf;
        int                      m_iCalls;
        std::vector<std::string> m_arrRuns;
        TSU16                    m_u16SelfAfter;
    };
    SCase const arrCases[] = {
        {"kept", false, 3, {"self 3 other 3 param 4", "self 3 other 3 param 4", "self 3 other 3 param 4"}, 2},
        {"destroyed", true, 1, {"self 3 other 3 param 4", "then self none held 2"}, 1},
    };
    for (SCase const & Case : arrCases)
    {
        auto * pSelf  = new eCDynamicEntity;
        auto * pOther = new eCDynamicEntity;
        pSelf->Create();
        pOther->Create();
        eCEntityProxy const WatchSelf(pSelf);
        eCEntityProxy const WatchOther(pOther);
        g_pSeenSelf  = pSelf->GetEntityID();
        g_pSeenOther = pOther->GetEntityID();
        g_pDoomed    = Case.m_bDestroySelf ? pSelf : nullptr;
        g_arrRuns.clear();
        for (int i = 0; i < Case.m_iCalls; ++i)
            EXPECT_TRUE(Unit.CallAIFunction(See, new gSAIScriptArgs(pSelf, pOther, 4))) << Case.m_pcName;
        g_pDoomed = nullptr;
        EXPECT_EQ(g_arrRuns, Case.m_arrRuns) << Case.m_pcName;
        EXPECT_EQ(Unit.GetStack().GetCount(), 1) << Case.m_pcName;
        EXPECT_EQ(g_pSeenSelf->m_u16ReferenceCount, Case.m_u16SelfAfter) << Case.m_pcName;
        EXPECT_EQ(g_pSeenOther->m_u16ReferenceCount, 2) << Case.m_pcName;
        EXPECT_EQ(WatchSelf.GetEntity(), Case.m_bDestroySelf ? nullptr : pSelf) << Case.m_pcName;
        if (!Case.m_bDestroySelf)
            pSelf->ReleaseReference();
        pOther->ReleaseReference();
    }
    g_pSeenSelf  = nullptr;
    g_pSeenOther = nullptr;
}

// Every call of a bound record through the admin counts one, by record or
// by name, from the game or from a script; a call that finds no function
// counts none. The report lists every record the libraries bound, in the
// order they bound them, with its calls, kind, name and source file, and a
// record bound again counts from 0.
TEST_F(ScriptAdmin, CallsAreCountedAndReported)
{
    eCScriptProxyScript Which(bCString("Fixture_Which"));
    ASSERT_TRUE(g_pAdmin->LoadScriptDLL(FixturePath("a").c_str()));
    ASSERT_TRUE(g_pAdmin->LoadScriptDLL(FixturePath("b").c_str()));
    gSScriptDLL const * pA = g_pAdmin->GetScriptDLLAt(0);
    ASSERT_NE(pA, nullptr);
    ASSERT_EQ(pA->m_arrScripts.GetCount(), 3);
    std::string const strSource = pA->m_arrScripts[0]->m_strSourceFile.GetText();
    EXPECT_NE(strSource.find("ts_scriptfixture.cpp"), std::string::npos) << strSource;

    EXPECT_EQ(Which(nullptr, nullptr, 0), 1);
    EXPECT_EQ(Which(nullptr, nullptr, 0), 1);
    EXPECT_EQ(g_pAdmin->CallScript(bCString("Fixture_Echo"), nullptr, nullptr, 3), 3);
    EXPECT_EQ(g_pAdmin->CallScriptFromScript(bCString("Fixture_Echo"), nullptr, nullptr, 4), 4);
    gCScriptProcessingUnit Unit;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(g_pAdmin->RunScriptState(bCString("ZS_Talk"), Unit.GetStack(), &Unit));

    CScopedTempFolder const Folder("kalder_script_report_");
    ASSERT_TRUE(Folder.IsMade());
    std::filesystem::path const Path       = Folder.Path("report.txt");
    auto const                  ReadReport = [&Path]()
    {
        std::vector<std::string> arrLines;
        std::ifstream            File(Path);
        for (std::string strLine; std::getline(File, strLine);)
            arrLines.push_back(strLine);
        return arrLines;
    };
    bCString strError;
    ASSERT_TRUE(g_pAdmin->WriteCallReport(Path.c_str(), strError)) << strError.GetText();
    std::vector<std::string> const arrExpected = {
        "# kalder script report", "3\tAI state\tZS_Talk\t" + strSource, "2\tscript\tFixture_Which\t" + strSource,
        "2\tscript\tFixture_Echo\t" + strSource, "0\tscript\tFixture_MakeArgs\t" + strSource};
    EXPECT_EQ(ReadReport(), arrExpected) << "library B bound nothing of its own";

    // Unbound, the record kept by the proxy runs nothing and counts nothing;
    // bound again, it counts anew.
    ASSERT_TRUE(g_pAdmin->UnloadScriptDLL(bCString("libscript_fixture_a.so")));
    EXPECT_EQ(Which(nullptr, nullptr, 0), 0);
    EXPECT_EQ(Which.GetScript()->m_u64Calls, 2u);
    ASSERT_TRUE(g_pAdmin->LoadScriptDLL(FixturePath("a").c_str()));
    EXPECT_EQ(Which(nullptr, nullptr, 0), 1);
    ASSERT_TRUE(g_pAdmin->WriteCallReport(Path.c_str(), strError)) << strError.GetText();
    std::vector<std::string> const arrAgain = ReadReport();
    ASSERT_EQ(arrAgain.size(), 5u);
    EXPECT_EQ(arrAgain[1], "0\tAI state\tZS_Talk\t" + strSource);
    EXPECT_EQ(arrAgain[2], "1\tscript\tFixture_Which\t" + strSource);
    std::filesystem::remove(Path);

    // A file that cannot be made: false, with the reason.
    strError.Clear();
    EXPECT_FALSE(g_pAdmin->WriteCallReport((Path.string() + ".missing/report").c_str(), strError));
    EXPECT_FALSE(strError.IsEmpty());
}

// Each frame hands the stamp to the units, sets the task-callback budget
// from the previous frame's checks and moves the profile ticks.
TEST_F(ScriptAdmin, FrameBudgetAndProfileTicks)
{
    gCScriptProcessingUnit::s_u32CurrentTaskCallbacks  = 100;
    gCScriptProcessingUnit::s_u32CurrentStateCallbacks = 9;
    gCScriptProcessingUnit::s_u32CalledTaskCallbacks   = 4;
    g_pAdmin->AddProfileTicks(5);
    g_pAdmin->AddProfileTicks(2);
    g_pAdmin->Process();
    EXPECT_EQ(gCScriptProcessingUnit::s_u32MaxTaskCallbacks, 6u);
    EXPECT_EQ(gCScriptProcessingUnit::s_u32MaxStateCallbacks, 9u);
    EXPECT_EQ(gCScriptProcessingUnit::s_u32CalledTaskCallbacks, 0u);
    EXPECT_EQ(gCScriptProcessingUnit::s_u32CurrentTaskCallbacks, 0u);
    EXPECT_EQ(g_pAdmin->GetProfileLastTicksFirst(), 7u);
    g_pAdmin->Process();
    EXPECT_EQ(gCScriptProcessingUnit::s_u32MaxTaskCallbacks, 1u);
    EXPECT_EQ(g_pAdmin->GetProfileLastTicksFirst(), 0u);
}

// The game's own script library loads through its one entry and unloads
// again, leaving the admin as it was.
TEST_F(ScriptAdmin, TheGamesScriptLibraryLoads)
{
    char acFolder[4096];
    g_GetModuleFolder(acFolder, sizeof(acFolder));
    std::string const strPath = std::string(acFolder) + "/libScript_Saga.so";
    ASSERT_TRUE(g_pAdmin->LoadScriptDLL(strPath.c_str()));
    ASSERT_EQ(g_pAdmin->GetScriptDLLCount(), 1);
    EXPECT_STREQ(g_pAdmin->GetScriptDLLAt(0)->m_strFileName.GetText(), "libScript_Saga.so");
    EXPECT_TRUE(g_arrBoxes.empty());
    EXPECT_TRUE(g_arrFaults.empty());
    EXPECT_TRUE(g_pAdmin->UnloadScriptDLL(bCString("libScript_Saga.so")));
    EXPECT_EQ(g_pAdmin->GetScriptDLLCount(), 0);
}

// At start-up the admin lists the script folder of the file system: a
// library whose lower-case name holds "script_" is loaded, any other is
// passed over without a word.
TEST(ScriptFolder, StartUpLoadsOnlyScriptLibraries)
{
    CGameSandbox Game;
    Game.Files().Write(
        "bin/mountlist.ini",
        g_HeadlessMountList("..", {"ini=data/ini", "appdata=data/appdata", "save=data/save",
                                   "statistics=data/statistics", "data/common/workspace", "data/common/projects",
                                   "data/common/templates", "Scripts=data/Scripts"}));
    Game.Files().MakeFolder("data/Scripts");
    std::filesystem::copy_file(FixturePath("a"), Game.Files().Path("data/Scripts/Script_Fixture_A.so"));
    std::filesystem::copy_file(FixturePath("b"), Game.Files().Path("data/Scripts/fixture_b.so"));
    bSMessageBoxSink const Previous = g_SetMessageBoxSink({&RecordBox, nullptr});
    g_arrBoxes.clear();
    eCScriptProxyScript Which(bCString("Fixture_Which"));

    ASSERT_EQ(Game.Start(), bEResult_Ok);
    Game.App().SetGameRunning(TSTrue);
    gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    EXPECT_EQ(pAdmin->GetScriptDLLCount(), 1);
    // Asked for by its lower-case name, found by the file system; its key
    // is the engine file's own name.
    EXPECT_TRUE(pAdmin->IsScriptDLLLoaded(bCString("Script_Fixture_A.so")));
    EXPECT_TRUE(Which.IsScriptValid());
    EXPECT_EQ(Which(nullptr, nullptr, 0), 1) << "only A was loaded";
    EXPECT_TRUE(g_arrBoxes.empty());

    pAdmin->ClearDLLList();
    EXPECT_FALSE(Which.IsScriptValid());
    g_SetMessageBoxSink(Previous);
    Game.Stop();
}

// A call from a script and one by name answer from the game-running and
// processing answers kept at the switches' count: each write between two
// calls turns the next call's answer, and turning it back answers again.
// The record's calls count only the calls that ran.
TEST(ScriptSwitches, EveryWriteBetweenTwoCallsTurnsTheAnswer)
{
    CGameSandbox Game;
    Game.Sandbox().Files().MakeFolder("data/compiled/library");
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("World")), nullptr);
    gCSession * const pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));
    gCScriptAdmin * const pAdmin = gCScriptAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    ASSERT_TRUE(pAdmin->LoadScriptDLL(FixturePath("a").c_str()));
    eCScriptProxyScript const Echo(bCString("Fixture_Echo"));
    auto * const              pEcho = const_cast<gSScript *>(Echo.GetScript());
    ASSERT_NE(pEcho, nullptr);
    eCEntityAdmin & Entities = eCSceneAdmin::GetInstance()->GetAccessToEntityAdmin();

    struct SWrite
    {
        char const *          m_pcName;
        gCTestGameApp::EMode  m_enuMode; // the application's mode for the row
        std::function<void()> m_Off;
        std::function<void()> m_On;
    };
    std::vector<SWrite> const arrWrites = {
        {"the processing switch", gCTestGameApp::EMode::FromSession, [&]() { Entities.EnableProcessing(TSFalse); },
         [&]() { Entities.EnableProcessing(TSTrue); }},
        {"the session stopped", gCTestGameApp::EMode::FromSession, [&]() { pSession->Stop(); },
         [&]() { ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame)); }},
        {"the session shut down", gCTestGameApp::EMode::FromSession, [&]() { pSession->Shutdown(); },
         [&]() { ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame)); }},
        {"the application's own answer", gCTestGameApp::EMode::Game,
         [&]() { Game.App().SetMode(gCTestGameApp::EMode::Edit); },
         [&]() { Game.App().SetMode(gCTestGameApp::EMode::Game); }},
    };
    for (SWrite const & Write : arrWrites)
    {
        SCOPED_TRACE(Write.m_pcName);
        Game.App().SetMode(Write.m_enuMode);
        ASSERT_TRUE(pSession->IsGameRunning());
        ASSERT_TRUE(Entities.IsProcessingEnabled());
        std::uint64_t const u64Calls = pEcho->m_u64Calls;
        // Twice: the second answers from what the first kept.
        EXPECT_EQ(pAdmin->CallScriptFromScript(pEcho, nullptr, nullptr, 5), 5);
        EXPECT_EQ(pAdmin->CallScriptFromScript(pEcho, nullptr, nullptr, 6), 6);
        Write.m_Off();
        EXPECT_EQ(pAdmin->CallScriptFromScript(pEcho, nullptr, nullptr, 7), 0);
        EXPECT_EQ(pAdmin->CallScriptFromScript(bCString("Fixture_Echo"), nullptr, nullptr, 8), 0);
        EXPECT_EQ(pAdmin->CallScript(bCString("Fixture_Echo"), nullptr, nullptr, 9), 0);
        EXPECT_EQ(pEcho->m_u64Calls, u64Calls + 2);
        Write.m_On();
        EXPECT_EQ(pAdmin->CallScriptFromScript(pEcho, nullptr, nullptr, 10), 10);
        EXPECT_EQ(pAdmin->CallScriptFromScript(bCString("Fixture_Echo"), nullptr, nullptr, 11), 11);
        EXPECT_EQ(pAdmin->CallScript(bCString("Fixture_Echo"), nullptr, nullptr, 12), 12);
        EXPECT_EQ(pEcho->m_u64Calls, u64Calls + 5);
    }
    pAdmin->ClearDLLList();
    Game.Stop();
}

// A library unloaded while an NPC's stack still owns an argument record made
// by its code: the record's destructor is still there when the element goes.
TEST_F(ScriptAdmin, RecordsOfAnUnloadedLibraryCanStillBeDeleted)
{
    ASSERT_TRUE(g_pAdmin->LoadScriptDLL(FixturePath("a").c_str()));
    int                                     iDeleted = 0;
    std::pair<gSArgsForScriptBase *, int *> Out{nullptr, &iDeleted};
    gCScriptProcessingUnit                  Unit;
    EXPECT_EQ(g_pAdmin->RunScriptFromScript(bCString("Fixture_MakeArgs"), &Unit, nullptr, nullptr,
                                            reinterpret_cast<std::intptr_t>(&Out)),
              1);
    ASSERT_NE(Out.first, nullptr);
    Unit.GetStack().Top().SetArguments(Out.first);

    EXPECT_TRUE(g_pAdmin->UnloadScriptDLL(bCString("libscript_fixture_a.so")));
    EXPECT_EQ(g_pAdmin->GetScript(bCString("Fixture_MakeArgs")), nullptr);
    Unit.Invalidate();
    EXPECT_EQ(iDeleted, 1);
}
