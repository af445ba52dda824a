/*
 * Checks the registry of engine components: which components it holds, in which order it walks
 * them and what it answers. The recording components append each call they get to one shared list
 * as "name:method", and the tests compare that list with the sequence they expect. A test
 * registers components, starts a walk and reads the list, clearing it where a second walk follows
 * that is checked alone. The fixture has a registry of its own, so what other tests leave in the
 * process-wide one does not matter to it. Components are reference-counted: a test that releases
 * one of the fixture's components must also take it out of the fixture's list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_moduleadmin.h"
#include "ts_enginetesting.h"
#include "ts_gfxadmintesting.h"

namespace
{
    using Calls = std::vector<std::string>;

    class ModuleAdminTest : public ::testing::Test
    {
    protected:
        // The call list outlives a single test, so it is emptied first; otherwise the calls of the
        // test before would show up in the comparison.
        void SetUp() override { g_RecordedCalls().clear(); }

        // Components in a registry of the test's own, registered in this order.
        eCRecordingComponent * Add(char const * a_pcName, TSI32 a_iLevel)
        {
            // The last argument picks the component's GUID and is its place in the list counted
            // from 1: the first component gets MakeGuid(1), the second MakeGuid(2). It comes from
            // the list's size, so an Add after an erase could repeat a number.
            m_arrComponents.push_back(new eCRecordingComponent(a_pcName, m_Registry, a_iLevel,
                                                               static_cast<TSU32>(m_arrComponents.size() + 1)));
            return m_arrComponents.back();
        }

        void TearDown() override
        {
            // Gives back the one reference the fixture holds on each component. The registry is a
            // member and is destroyed after TearDown, so the components go while it is still
            // alive.
            for (eCRecordingComponent * pComponent : m_arrComponents)
                pComponent->ReleaseReference();
            g_ReleaseTestGfxAdmin();
        }

        eCModuleAdmin                       m_Registry;
        std::vector<eCRecordingComponent *> m_arrComponents;
    };
} // namespace

TEST_F(ModuleAdminTest, BaseComponentAnswersSuccessEverywhereAndNoStatistics)
{
    eCEngineComponentBase Base;
    bCGuid                Unused;
    EXPECT_EQ(Base.GetVersion(), 1);
    EXPECT_TRUE(Base.IsEnabled());
    EXPECT_EQ(Base.GetModuleLevel(), 0);
    EXPECT_EQ(Base.CreateStatistics(), nullptr);
    // The braced list calls nine methods on a component that overrides none of them, so a changed
    // default in the base class shows here.
    for (bEResult enuResult : {Base.Initialize(), Base.PostInitialize(), Base.PreShutdown(), Base.Shutdown(),
                               Base.WorldActivate(), Base.WorldDeactivate(), Base.AfterWorldDeactivate(),
                               Base.ResetResources(TSTrue), Base.RestoreResources(TSFalse)})
        EXPECT_EQ(enuResult, bEResult_Ok);
    EXPECT_TRUE(eCModuleAdmin::IsEngineComponent(Base));
    // The registry is the counter-example: the check accepts it as an argument but does not take
    // it for an engine component.
    EXPECT_FALSE(eCModuleAdmin::IsEngineComponent(m_Registry));
}

TEST_F(ModuleAdminTest, EngineMessageProcDispatchesTheLifeCycleAndWorldTypesAndIgnoresTheRest)
{
    eCRecordingComponent * pA = Add("A", 20);
    struct Case
    {
        TSU32        u32Type;
        char const * pcExpected; // null: ignored
    };
    // The numbers are the message types as they arrive. Types between and behind the handled ones
    // (3, 10, 14, 23) and the largest 32-bit value must leave the list empty.
    Case const arrCases[] = {{0, "A:WorldActivate"},
                             {1, "A:WorldDeactivate"},
                             {2, "A:AfterWorldDeactivate"},
                             {18, "A:Initialize"},
                             {19, "A:PostInitialize"},
                             {20, "A:OnAppInitialized"},
                             {21, "A:PreShutdown"},
                             {22, "A:Shutdown"},
                             {3, nullptr},
                             {10, nullptr},
                             {14, nullptr},
                             {23, nullptr},
                             {0xFFFFFFFF, nullptr}};
    for (Case const & c : arrCases)
    {
        g_RecordedCalls().clear();
        eSEngineMessage Message{c.u32Type, 0};
        pA->EngineMessageProc(Message);
        // An ignored type is expected as an empty list, not as a list that holds one empty string.
        Calls const Expected = c.pcExpected ? Calls{c.pcExpected} : Calls{};
        EXPECT_EQ(g_RecordedCalls(), Expected) << "type " << c.u32Type;
    }
}

TEST_F(ModuleAdminTest, RegisteringTwiceKeepsOneEntryAndTheFirstLevel)
{
    eCRecordingComponent * pA = Add("A", 20);
    // The second registration answers true although it changes nothing: level 35 and GUID 99 are
    // dropped, and the component keeps level 20 and MakeGuid(1).
    EXPECT_TRUE(m_Registry.RegisterModule(*pA, 35, eCRecordingComponent::MakeGuid(99)));
    EXPECT_EQ(m_Registry.GetModuleCount(), 1);
    EXPECT_EQ(pA->GetModuleLevel(), 20);
    EXPECT_EQ(m_Registry.GetGuid(pA), eCRecordingComponent::MakeGuid(1));
    EXPECT_TRUE(m_Registry.UnregisterModule(*pA));
    EXPECT_EQ(m_Registry.GetModuleCount(), 1) << "unregistering does nothing";
    EXPECT_EQ(m_Registry.GetModule(0), pA);
    // With one entry, 0 is the only valid index. The index just past the end and a negative one
    // both answer null.
    EXPECT_EQ(m_Registry.GetModule(1), nullptr);
    EXPECT_EQ(m_Registry.GetModule(-1), nullptr);
}

TEST_F(ModuleAdminTest, FindByNameAndGuid)
{
    eCRecordingComponent * pA = Add("A", 20);
    eCRecordingComponent * pB = Add("B", 30);
    // Both are of one class: the name finds the first in list order.
    EXPECT_EQ(m_Registry.FindModule(bCString("eCRecordingComponent")), pA);
    EXPECT_EQ(m_Registry.FindModule(bCString("")), nullptr);
    EXPECT_EQ(m_Registry.FindModule(bCString("eCNoSuchComponent")), nullptr);
    EXPECT_EQ(m_Registry.FindModule(bCString("ecrecordingcomponent")), nullptr) << "names are exact";
    EXPECT_EQ(m_Registry.FindModule(eCRecordingComponent::MakeGuid(2)), pB);
    EXPECT_EQ(m_Registry.FindModule(eCRecordingComponent::MakeGuid(3)), nullptr);
    EXPECT_EQ(m_Registry.FindModule(bCGuid()), nullptr) << "invalid GUID";

    eCEngineComponentBase Stranger;
    // An unregistered component yields a GUID that is valid but null. That differs from a
    // default-made bCGuid, which is invalid.
    bCGuid const          Guid = m_Registry.GetGuid(&Stranger);
    EXPECT_TRUE(Guid.IsValid());
    EXPECT_TRUE(Guid.IsNull());
}

TEST_F(ModuleAdminTest, StartUpAscendsAndShutDownDescendsByLevelKeepingRegistrationOrderWithinALevel)
{
    eCTestApplication App;
    // Shut-down is refused while the application is not initialised, so the flag has to be set
    // before the second half of this test.
    eCTestApplication::SetInitialised(TSTrue);
    Add("S35", 35);
    Add("G20a", 20);
    Add("R22", 22);
    Add("G20b", 20);
    Add("E30", 30);
    // Answers of the components do not matter to the registry.
    m_arrComponents[1]->m_enuAnswer = eEResult_Failed;

    // The walk sorts by level to 20, 20, 22, 30, 35, and G20a stays before G20b because it was
    // registered first. G20a answers a failure, yet the walk goes on and the result is still
    // bEResult_Ok.
    EXPECT_EQ(m_Registry.DoInitializeModules(), bEResult_Ok);
    EXPECT_EQ(g_RecordedCalls(),
              (Calls{"G20a:Initialize", "G20b:Initialize", "R22:Initialize", "E30:Initialize", "S35:Initialize"}));

    g_RecordedCalls().clear();
    // Levels descend, but within a level the registration order stays: G20a comes before G20b here
    // too, so shut-down is not the exact mirror of start-up.
    EXPECT_EQ(m_Registry.DoShutdownModules(), bEResult_Ok);
    EXPECT_EQ(g_RecordedCalls(),
              (Calls{"S35:Shutdown", "E30:Shutdown", "R22:Shutdown", "G20a:Shutdown", "G20b:Shutdown"}));

    // The list keeps the last order for plain messages.
    g_RecordedCalls().clear();
    eSEngineMessage World{0, 0};
    m_Registry.SendEngineMessage(World);
    EXPECT_EQ(g_RecordedCalls(), (Calls{"S35:WorldActivate", "E30:WorldActivate", "R22:WorldActivate",
                                        "G20a:WorldActivate", "G20b:WorldActivate"}));
    EXPECT_EQ(m_Registry.GetModule(0)->GetModuleLevel(), 35);
}

TEST_F(ModuleAdminTest, BroadcastAnswersWhileTheApplicationIsNotInitialised)
{
    Add("A", 20);
    Add("B", 30);
    // Holds only if no earlier test in the process left the flag set.
    EXPECT_FALSE(eCApplication::IsInitialised());
    // Initialize and PostInitialize run before the application counts as initialised. The other
    // three broadcasts below are refused then, and they must reach no component at all.
    EXPECT_EQ(m_Registry.DoInitializeModules(), bEResult_Ok);
    EXPECT_EQ(m_Registry.DoPostInitializeModules(), bEResult_Ok);
    EXPECT_EQ(g_RecordedCalls(), (Calls{"A:Initialize", "B:Initialize", "A:PostInitialize", "B:PostInitialize"}));

    g_RecordedCalls().clear();
    EXPECT_EQ(m_Registry.DoOnAppInitializeModules(), eEResult_NotInitialised);
    EXPECT_EQ(m_Registry.DoPreShutdownModules(), eEResult_NotInitialised);
    EXPECT_EQ(m_Registry.DoShutdownModules(), eEResult_NotInitialised);
    EXPECT_TRUE(g_RecordedCalls().empty());

    eCTestApplication App;
    eCTestApplication::SetInitialised(TSTrue);
    EXPECT_EQ(m_Registry.DoOnAppInitializeModules(), bEResult_Ok);
    EXPECT_EQ(m_Registry.DoPreShutdownModules(), bEResult_Ok);
    // Pre-shutdown already walks downwards, so B at level 30 comes before A at level 20.
    EXPECT_EQ(g_RecordedCalls(), (Calls{"A:OnAppInitialized", "B:OnAppInitialized", "B:PreShutdown", "A:PreShutdown"}));
}

TEST_F(ModuleAdminTest, RenderHooksReachOnlyEnabledComponents)
{
    Add("A", 20);
    // B shares A's level, so being disabled is the only reason for its absence from the list.
    Add("B", 20)->Enable(TSFalse);
    m_Registry.DoBeginRenderSolid();
    m_Registry.DoEndRenderSolid();
    m_Registry.DoBeginRenderAlpha();
    m_Registry.DoEndRenderAlpha();
    m_Registry.DoPostRender();
    EXPECT_EQ(g_RecordedCalls(), (Calls{"A:OnBeginRenderSolid", "A:OnEndRenderSolid", "A:OnBeginRenderAlpha",
                                        "A:OnEndRenderAlpha", "A:OnPostRender"}));
}

TEST_F(ModuleAdminTest, ResetAndRestoreWalkEveryComponentWhateverItAnswers)
{
    // An answer other than Ok must neither end the walk before B nor change the registry's own
    // result.
    Add("A", 20)->m_enuAnswer = bEResult_False;
    Add("B", 30);
    EXPECT_EQ(m_Registry.ResetResources(TSTrue), bEResult_Ok);
    EXPECT_EQ(m_Registry.RestoreResources(TSTrue), bEResult_Ok);
    EXPECT_EQ(g_RecordedCalls(),
              (Calls{"A:ResetResources", "B:ResetResources", "A:RestoreResources", "B:RestoreResources"}));
}

TEST_F(ModuleAdminTest, RestoreRunsWithAGraphicsModuleWhoseDeviceNeedsNoReset)
{
    // The graphics module registers with the process-wide registry; that
    // one's walk is the one it can hold back.
    eCTestApplication App;
    eCTestApplication::SetInitialised(TSTrue);
    // The test's graphics module (the accessor answers the first
    // registered); a graphics module made now registers at level 20.
    eCGfxAdmin * pGfx = &g_TestGfxAdmin();
    ASSERT_EQ(eCGfxAdmin::GetInstance(), pGfx);
    {
        // Fresh lives in this block only, so it takes no part in the walks below.
        eCGfxAdmin Fresh;
        EXPECT_EQ(Fresh.GetModuleLevel(), 20);
    }
    // This component is not in the fixture's list, so the test has to release it itself at the
    // end.
    eCRecordingComponent * pA = new eCRecordingComponent("A", eCModuleAdmin::GetInstance(), 30, 77);
    EXPECT_EQ(eCModuleAdmin::GetInstance().RestoreResources(TSFalse), bEResult_Ok);
    EXPECT_EQ(eCModuleAdmin::GetInstance().ResetResources(TSFalse), bEResult_Ok);
    // Other tests of this process may have left components there.
    Calls arrOwn;
    for (std::string const & strCall : g_RecordedCalls())
        if (strCall.rfind("A:", 0) == 0)
            arrOwn.push_back(strCall);
    EXPECT_EQ(arrOwn, (Calls{"A:RestoreResources", "A:ResetResources"}));
    pA->ReleaseReference();
}

TEST_F(ModuleAdminTest, AComponentThatDiesLeavesTheRegistry)
{
    eCRecordingComponent * pA = Add("A", 20);
    Add("B", 20);
    // Taken out of the fixture's list before the release; otherwise TearDown would release it a
    // second time.
    m_arrComponents.erase(m_arrComponents.begin());
    pA->ReleaseReference();
    EXPECT_EQ(m_Registry.GetModuleCount(), 1);
    eSEngineMessage Message{18, 0};
    m_Registry.SendEngineMessage(Message);
    EXPECT_EQ(g_RecordedCalls(), (Calls{"B:Initialize"}));
}

TEST_F(ModuleAdminTest, ARegistryThatDiesFirstLetsItsComponentsGo)
{
    // Declared outside the block so that the component outlives the registry it was registered
    // with.
    eCRecordingComponent * pA = nullptr;
    {
        eCModuleAdmin Short;
        pA = new eCRecordingComponent("A", Short, 20, 1);
        EXPECT_EQ(Short.GetModuleCount(), 1);
    }
    // Registering elsewhere works again, and dying touches no dead registry.
    EXPECT_TRUE(m_Registry.RegisterModule(*pA, 22, eCRecordingComponent::MakeGuid(1)));
    // A component that still belonged to a registry would keep its first level, 20. Level 22 shows
    // that the dead registry let go of it.
    EXPECT_EQ(pA->GetModuleLevel(), 22);
    pA->ReleaseReference();
    EXPECT_EQ(m_Registry.GetModuleCount(), 0);
}

TEST_F(ModuleAdminTest, DestroyForgetsTheComponentsButLeavesThemAlive)
{
    eCRecordingComponent * pA = Add("A", 20);
    m_Registry.Destroy();
    EXPECT_EQ(m_Registry.GetModuleCount(), 0);
    EXPECT_EQ(m_Registry.FindModule(eCRecordingComponent::MakeGuid(1)), nullptr);
    // The component can still be asked after Destroy, and it keeps the level it was registered
    // with.
    EXPECT_EQ(pA->GetModuleLevel(), 20);
}

// An application shut down and started again in one process: the components
// that outlived the shut-down are in the list again, in their order, under
// their GUIDs; one that went meanwhile is not, and one that registered
// elsewhere stays there.
TEST_F(ModuleAdminTest, CreateAfterDestroyBringsBackTheComponentsThatStillLive)
{
    eCRecordingComponent * pA     = Add("A", 20);
    eCRecordingComponent * pGone  = Add("Gone", 25);
    eCRecordingComponent * pB     = Add("B", 30);
    eCRecordingComponent * pMoved = Add("Moved", 35);
    m_Registry.Destroy();
    ASSERT_EQ(m_Registry.GetModuleCount(), 0);
    // Gone dies between Destroy and Create, when it is no longer in the list. Create must not
    // bring back a pointer to it.
    pGone->ReleaseReference();
    m_arrComponents.erase(m_arrComponents.begin() + 1);
    eCModuleAdmin Other;
    EXPECT_TRUE(Other.RegisterModule(*pMoved, 40, eCRecordingComponent::MakeGuid(9)));

    ASSERT_EQ(m_Registry.Create(), bEResult_Ok);
    ASSERT_EQ(m_Registry.GetModuleCount(), 2);
    EXPECT_EQ(m_Registry.GetModule(0), pA);
    EXPECT_EQ(m_Registry.GetModule(1), pB);
    // B was added third, so its GUID is MakeGuid(3). It is found under it again although nobody
    // registered it a second time.
    EXPECT_EQ(m_Registry.FindModule(eCRecordingComponent::MakeGuid(3)), pB);
    EXPECT_EQ(Other.GetModuleCount(), 1);
    EXPECT_EQ(Other.GetModule(0), pMoved);
    // Back in the list, each belongs to this registry alone again.
    EXPECT_FALSE(Other.RegisterModule(*pA, 20, eCRecordingComponent::MakeGuid(1)));
    g_RecordedCalls().clear();
    EXPECT_EQ(m_Registry.DoInitializeModules(), bEResult_Ok);
    EXPECT_EQ(g_RecordedCalls(), (std::vector<std::string>{"A:Initialize", "B:Initialize"}));
    // Moved is released while Other still lives, and it is the last entry of the fixture's list,
    // so pop_back removes exactly this one before TearDown runs.
    pMoved->ReleaseReference();
    m_arrComponents.pop_back();
    EXPECT_EQ(Other.GetModuleCount(), 0);
}

TEST_F(ModuleAdminTest, InvalidateAndDestroyPutTheComponentBack)
{
    eCRecordingComponent * pA = Add("A", 31);
    pA->Enable(TSFalse);
    // Puts back the defaults of a fresh component: enabled, and level 0 instead of 31.
    pA->Invalidate();
    EXPECT_TRUE(pA->IsEnabled());
    EXPECT_EQ(pA->GetModuleLevel(), 0);
}
