/*
 * Drives the entity admin's kill list, its killed-entity callbacks, its per-frame statistics and
 * the range it moves to the camera. The callbacks are plain functions, so they share state with
 * the tests through file-level variables: they append what they hear to one list, and HeardByA can
 * also kill a further entity or start a nested KillEntities. EntityAdminTest resets these
 * variables before a test and takes the callbacks off after it. A test has to leave the kill list
 * empty, which TearDown checks. Tests that compare whole announcement lists rely on who holds the
 * last reference, since a destroyed entity is announced again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "ts_scenetesting.h"

namespace
{
    // What the callbacks heard: "<callback><entity name>".
    std::vector<std::string> g_arrHeard;
    // Killed by the first callback when it hears of g_pTrigger.
    eCEntity * g_pTrigger      = nullptr;
    // Must be null again before a later KillEntities whose announcements are compared, or hearing
    // g_pTrigger would kill it once more.
    eCEntity * g_pKillOnDelete = nullptr;
    // Set: the first callback starts another KillEntities.
    TSBool g_bNestedKill = TSFalse;

    // The name is recorded before anything else happens, so announcements caused by the kill or
    // the nested call would come after this one in the list.
    bool HeardByA(eCEntity * a_pEntity)
    {
        g_arrHeard.push_back(std::string("A").append(a_pEntity->GetName().GetText()));
        if (a_pEntity == g_pTrigger && g_pKillOnDelete)
            g_pKillOnDelete->Kill();
        if (g_bNestedKill)
            eCSceneAdmin::GetInstance()->GetAccessToEntityAdmin().KillEntities();
        return true;
    }

    bool HeardByB(eCEntity * a_pEntity)
    {
        g_arrHeard.push_back(std::string("B").append(a_pEntity->GetName().GetText()));
        // Unlike the other two it returns false; the callbacks registered after it are still
        // expected to hear the entity.
        return false;
    }

    bool HeardByC(eCEntity * a_pEntity)
    {
        g_arrHeard.push_back(std::string("C").append(a_pEntity->GetName().GetText()));
        return true;
    }

    class EntityAdminTest : public SceneTest
    {
    protected:
        void SetUp() override
        {
            // The base has to run first: the scene admin used on the next line is its member.
            SceneTest::SetUp();
            m_pAdmin = &m_pSceneAdmin->GetAccessToEntityAdmin();
            g_arrHeard.clear();
            g_pTrigger      = nullptr;
            g_pKillOnDelete = nullptr;
            g_bNestedKill   = TSFalse;
        }
        void TearDown() override
        {
            // One removal for each function is enough, since a function registered twice is kept
            // once, and removing one that is not registered changes nothing.
            for (eCEntityAdmin::eFKilledEntityCallback pfnCallback : {&HeardByA, &HeardByB, &HeardByC})
                m_pAdmin->SetKilledEntityCallback(pfnCallback, TSTrue);
            // Entities still listed here would be left over from the test body, so a test that
            // kills must also call KillEntities or Destroy.
            EXPECT_EQ(m_pAdmin->GetKilledEntityCount(), 0);
            SceneTest::TearDown();
        }

        eCEntityAdmin * m_pAdmin = nullptr;
    };
} // namespace

TEST_F(EntityAdminTest, CallbacksAreKeptOnceInOrderAndRemovedByTheirLastOccurrence)
{
    struct Step
    {
        // May be null: adding or removing null is expected to change nothing.
        eCEntityAdmin::eFKilledEntityCallback pfnCallback;
        TSBool                                bRemove;
    };
    struct Case
    {
        std::vector<Step>        arrSteps;
        std::vector<std::string> arrHeard;
    };
    // In row order: A added twice is heard once; B's false does not keep A and C from hearing;
    // taking B out leaves A and C in their order; removing the absent C and passing null leave A
    // alone; a second removal of A does nothing.
    for (Case const & Test : {
             Case{{{&HeardByA, TSFalse}, {&HeardByA, TSFalse}}, {"AE"}},
             Case{{{&HeardByB, TSFalse}, {&HeardByA, TSFalse}, {&HeardByC, TSFalse}}, {"BE", "AE", "CE"}},
             Case{{{&HeardByA, TSFalse}, {&HeardByB, TSFalse}, {&HeardByC, TSFalse}, {&HeardByB, TSTrue}},
                  {"AE", "CE"}},
             Case{{{&HeardByA, TSFalse}, {&HeardByC, TSTrue}, {nullptr, TSFalse}, {nullptr, TSTrue}}, {"AE"}},
             Case{{{&HeardByA, TSFalse}, {&HeardByA, TSTrue}, {&HeardByA, TSTrue}}, {}},
         })
    {
        for (Step const & Each : Test.arrSteps)
            m_pAdmin->SetKilledEntityCallback(Each.pfnCallback, Each.bRemove);
        eCTestEntity * pEntity = new eCTestEntity("E");
        g_arrHeard.clear();
        // Called directly on an entity that was not killed, so the row tests the callbacks without
        // the kill list.
        m_pAdmin->NotifyDeleteEntities(pEntity);
        EXPECT_EQ(g_arrHeard, Test.arrHeard);
        m_pAdmin->NotifyDeleteEntities(nullptr); // nothing
        // Done before the entity is released, because its destruction would be announced too, and
        // so that the next row starts with no callback.
        for (eCEntityAdmin::eFKilledEntityCallback pfnCallback : {&HeardByA, &HeardByB, &HeardByC})
            m_pAdmin->SetKilledEntityCallback(pfnCallback, TSTrue);
        g_arrHeard.clear();
        pEntity->ReleaseReference();
    }
}

TEST_F(EntityAdminTest, KillEntitiesWorksTheListFromTheLastKilledAndEmptiesIt)
{
    m_pAdmin->SetKilledEntityCallback(&HeardByA, TSFalse);
    m_pAdmin->KillEntities(); // an empty list: nothing
    EXPECT_TRUE(g_arrHeard.empty());

    eCTestEntity *              pRoot = new eCTestEntity("R");
    std::vector<eCTestEntity *> arrChildren;
    for (char const * pcName : {"1", "2", "3"})
    {
        arrChildren.push_back(new eCTestEntity(pcName));
        pRoot->AttachChild(arrChildren.back());
        // With the root's reference the last one, detaching a child during KillEntities destroys
        // it, which gives the second announcement expected below.
        arrChildren.back()->ReleaseReference(); // the root holds them
    }
    // The kill order 1, 3, 2 makes the expected 2, 3, 1 distinct from the child order 1, 2, 3 and
    // from its reverse 3, 2, 1, so the result can come from the list alone.
    arrChildren[0]->Kill();
    arrChildren[2]->Kill();
    arrChildren[1]->Kill();
    arrChildren[1]->Kill(); // once
    EXPECT_EQ(m_pAdmin->GetKilledEntityCount(), 3);
    // The figure counts at the time of Kill, before KillEntities has run, and the repeated kill of
    // the second child does not raise it.
    EXPECT_EQ(m_pAdmin->GetStatistics().m_u32KilledLastFrame, 3u);
    m_pAdmin->KillEntities();
    // Each is announced as it leaves the list, then once more as its
    // parent lets it go and it is destroyed.
    EXPECT_EQ(g_arrHeard, (std::vector<std::string>{"A2", "A2", "A3", "A3", "A1", "A1"}));
    EXPECT_EQ(pRoot->GetFirstChild(), nullptr);
    EXPECT_EQ(eCTestEntity::ms_iAlive, 1);
    EXPECT_EQ(m_pAdmin->GetKilledEntityCount(), 0);
    pRoot->ReleaseReference();
}

TEST_F(EntityAdminTest, AnEntityDestroyedBeforeTheEndOfTheFrameLeavesTheList)
{
    m_pAdmin->SetKilledEntityCallback(&HeardByA, TSFalse);
    eCTestEntity * pFirst  = new eCTestEntity("F");
    eCTestEntity * pSecond = new eCTestEntity("S");
    pFirst->Kill();
    pSecond->Kill();
    // The test holds the sole reference, so this destroys the entity while it is still listed; a
    // stale entry would leave KillEntities with a dangling pointer.
    pFirst->ReleaseReference();
    EXPECT_EQ(m_pAdmin->GetKilledEntityCount(), 1);
    g_arrHeard.clear();
    m_pAdmin->KillEntities();
    // One announcement and not two: the test's reference keeps the entity alive after it has left
    // the list.
    EXPECT_EQ(g_arrHeard, std::vector<std::string>{"AS"});
    // An entity that is not marked killed is not taken off the list.
    eCTestEntity * pAlive = new eCTestEntity("L");
    pSecond->Kill(); // marked already: nothing
    // The killed mark outlasts the entity's time on the list, so the second Kill does not list it
    // again.
    EXPECT_EQ(m_pAdmin->GetKilledEntityCount(), 0);
    // Lists the entity without marking it killed, a state that Kill itself does not produce.
    m_pAdmin->AddKilledEntity(pAlive);
    m_pAdmin->RemoveEarlyKilledEntity(pAlive);
    EXPECT_EQ(m_pAdmin->GetKilledEntityCount(), 1);
    // Has to come before pAlive is released: without the mark, RemoveEarlyKilledEntity would not
    // take its entry off the list.
    m_pAdmin->Destroy(); // empties the list
    EXPECT_EQ(m_pAdmin->GetKilledEntityCount(), 0);
    pSecond->ReleaseReference();
    pAlive->ReleaseReference();
}

TEST_F(EntityAdminTest, AnEntityLeavesTheListByItsLastOccurrenceWhichTheLastEntryTakesOver)
{
    m_pAdmin->SetKilledEntityCallback(&HeardByA, TSFalse);
    eCTestEntity * pW = new eCTestEntity("W");
    eCTestEntity * pX = new eCTestEntity("X");
    eCTestEntity * pY = new eCTestEntity("Y");
    pW->Kill();
    pX->Kill();
    m_pAdmin->AddKilledEntity(pW); // listed twice: W X W
    pY->Kill();                    // W X W Y
    // The W at index 2 goes and Y takes its place: W X Y, worked off from
    // the end. Taking the first W out would leave Y X W.
    m_pAdmin->RemoveEarlyKilledEntity(pW);
    // One call removes one entry, so the four become three although the entity was listed twice.
    EXPECT_EQ(m_pAdmin->GetKilledEntityCount(), 3);
    m_pAdmin->KillEntities();
    EXPECT_EQ(g_arrHeard, (std::vector<std::string>{"AY", "AX", "AW"}));
    for (eCTestEntity * pEntity : {pW, pX, pY})
        pEntity->ReleaseReference();
}

TEST_F(EntityAdminTest, EntitiesKilledWhileTheListIsWorkedOffWaitForTheNextCall)
{
    // arrFirst is what the KillEntities call with the late kill announces, arrSecond what the
    // following call announces.
    struct Case
    {
        char const *             pcName;
        TSBool                   bKillAncestorOfWaiting; // else an unrelated root
        TSBool                   bNested;
        std::vector<std::string> arrFirst;
        std::vector<std::string> arrSecond;
    };
    for (Case const & Test : {
             // Killed by a callback: kept for the next call, not dropped.
             Case{"late root", TSFalse, TSFalse, {"AT", "AW"}, {"AL"}},
             // A KillEntities started by a callback does nothing.
             Case{"nested", TSFalse, TSTrue, {"AT", "AW"}, {"AL"}},
             // The parent of an entity still waiting on the list is killed:
             // the entity goes with the parent's tree the next time.
             Case{"late ancestor", TSTrue, TSFalse, {"AT"}, {"AL"}},
         })
    {
        SCOPED_TRACE(Test.pcName);
        m_pAdmin->SetKilledEntityCallback(&HeardByA, TSFalse);
        eCTestEntity * pWaiting = new eCTestEntity("W");
        eCTestEntity * pTrigger = new eCTestEntity("T");
        eCTestEntity * pLate    = new eCTestEntity("L");
        if (Test.bKillAncestorOfWaiting)
            pLate->AttachChild(pWaiting); // both references stay the test's
        // The order matters: with the list at W, T and the work starting at the end, T is
        // announced first, and its callback kills L while W is still waiting.
        pWaiting->Kill();
        pTrigger->Kill();
        g_pTrigger      = pTrigger;
        g_pKillOnDelete = pLate;
        g_bNestedKill   = Test.bNested;
        g_arrHeard.clear();

        m_pAdmin->KillEntities();
        EXPECT_EQ(g_arrHeard, Test.arrFirst);
        EXPECT_TRUE(pLate->IsKilled());
        // The one entry is L in all three cases. In the last case W has left the list unannounced,
        // because its parent L was killed.
        EXPECT_EQ(m_pAdmin->GetKilledEntityCount(), 1);
        g_pKillOnDelete = nullptr;
        g_bNestedKill   = TSFalse;
        g_arrHeard.clear();
        m_pAdmin->KillEntities();
        EXPECT_EQ(g_arrHeard, Test.arrSecond);
        EXPECT_EQ(m_pAdmin->GetKilledEntityCount(), 0);

        // Taken off before the releases, so the entities destroyed below are not recorded and the
        // next case registers it afresh.
        m_pAdmin->SetKilledEntityCallback(&HeardByA, TSTrue);
        pWaiting->ReleaseReference();
        pTrigger->ReleaseReference();
        pLate->ReleaseReference();
    }
}

TEST_F(EntityAdminTest, CreateAndInvalidateResetTheStatisticsTheSwitchAndTheCallbacks)
{
    m_pAdmin->SetKilledEntityCallback(&HeardByA, TSFalse);
    m_pAdmin->EnableProcessing(TSTrue);
    m_pAdmin->OnProcess(); // a new frame: the kills are counted from here
    eCTestEntity * pEntity = new eCTestEntity("E");
    pEntity->Kill();
    EXPECT_EQ(m_pAdmin->GetStatistics().m_u32KilledLastFrame, 1u);
    // Create is tried first, then Invalidate. The end of a pass registers the callback and
    // switches processing on again, so the next reset has something to undo.
    for (TSBool bCreate : {TSTrue, TSFalse})
    {
        if (bCreate)
            EXPECT_EQ(m_pAdmin->Create(), bEResult_Ok);
        else
            m_pAdmin->Invalidate();
        EXPECT_EQ(m_pAdmin->GetStatistics().m_u32KilledLastFrame, 0u);
        EXPECT_FALSE(m_pAdmin->IsProcessingEnabled());
        m_pAdmin->SetKilledEntityCallback(&HeardByA, TSFalse);
        m_pAdmin->EnableProcessing(TSTrue);
    }
    // The loop ended by registering HeardByA, so the silence of the KillEntities below shows that
    // this call dropped the callback, not that the list was empty.
    m_pAdmin->Invalidate();
    g_arrHeard.clear();
    m_pAdmin->KillEntities(); // the list stays through both
    EXPECT_TRUE(g_arrHeard.empty());
    EXPECT_EQ(m_pAdmin->GetKilledEntityCount(), 0);
    pEntity->ReleaseReference();
}

TEST_F(EntityAdminTest, EachFrameTheProcessibleResetsTheFiguresAndMovesTheRangeToTheCamera)
{
    eCEntityAdmin::CProcessor const & Processor = m_pAdmin->GetProcessor();
    EXPECT_TRUE(Processor.IsRegistered());
    EXPECT_EQ(Processor.GetProcessingPriority(), 32);
    EXPECT_EQ(Processor.GetProcessingMask(), 16u);
    TSBool bFound = TSFalse;
    // Being flagged as registered is not enough: the processor must also be found in the global
    // processor's list for priority 32.
    for (eCProcessible * pEach = eCProcessor::GetInstance().FindHead(32); pEach; pEach = pEach->GetNext())
        bFound = bFound || pEach == &Processor;
    EXPECT_TRUE(bFound);

    eCPrefetchAdmin & Prefetch = m_pSceneAdmin->GetPrefetchAdmin();
    Prefetch.SetROISphere(bCSphere(bCVector(0.0f, 0.0f, 0.0f), 4000.0f));
    {
        // Lives to the end of this block, so the check after it runs without an application.
        eCTestApplication App;
        eCCameraBase *    pCamera = new eCCameraBase;
        pCamera->SetPosition(bCVector(100.0f, 200.0f, 300.0f));
        App.SetDefaultCamera(pCamera);
        eCTestApplication::SetInitialised(TSTrue);

        eCTestEntity * pEntity = new eCTestEntity("E");
        pEntity->Kill();
        // Processing switched off in the configuration: the range still
        // moves.
        for (TSBool bEnabled : {TSFalse, TSTrue})
        {
            m_pAdmin->EnableProcessing(bEnabled);
            // Moves the range away from the camera in both passes; otherwise the second would find
            // the position the first had set and prove nothing.
            Prefetch.UpdateProcessingRange(bCVector(9.0f, 9.0f, 9.0f));
            const_cast<eCEntityAdmin::CProcessor &>(Processor).OnProcess();
            EXPECT_EQ(Prefetch.GetROISphere().GetPosition(), bCVector(100.0f, 200.0f, 300.0f));
            EXPECT_EQ(Prefetch.GetROISphere().GetRadius(), 4000.0f);
            // The kill above had been counted, so 0 shows the reset, and it happens with
            // processing off as well as on.
            EXPECT_EQ(m_pAdmin->GetStatistics().m_u32KilledLastFrame, 0u);
            EXPECT_EQ(m_pAdmin->GetStatistics().m_u64Process, 0u);
        }
        // Clears the entry of E while the test still holds it, as TearDown expects an empty list.
        m_pAdmin->KillEntities();
        pEntity->ReleaseReference();
    }
    // The flag says initialised while no application exists, so OnProcess has to cope with the
    // absence itself.
    eCTestApplication::SetInitialised(TSTrue);
    // Without an application there is no camera: the range stays.
    m_pAdmin->OnProcess();
    EXPECT_EQ(Prefetch.GetROISphere().GetPosition(), bCVector(100.0f, 200.0f, 300.0f));
}
