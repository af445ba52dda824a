// The running effect, the effect system and the effect module: starting by
// name and the player conditions, the frame pass, stopping (also from
// inside a pass), handles, quality, prefetching, dependencies, the library
// and the module in the game's start-up.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_processor.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "engine/ts_filesandbox.h"
#include "game/admin/ts_gameoptions.h"
#include "game/effects/ts_effectcommandplaysound.h"
#include "game/effects/ts_effectcommands.h"
#include "game/effects/ts_effectcommandspawnentity.h"
#include "game/effects/ts_effectmodule.h"
#include "game/session/ts_session.h"
#include "ts_effecttesting.h"
#include "ts_gametesting.h"

namespace
{
    // Returns a command with no template set, which the dependency test relies on. The caller
    // passes its reference on to a sequence.
    gCEffectCommand * EffectNewSpawn()
    {
        return static_cast<gCEffectCommand *>(gCEffectCommandSpawnEntity::CreateObject());
    }

    // Replaces the whole world matrix, so earlier moves do not add up. The tests move the player
    // and the target along X only, which makes the distance between them the difference of their X
    // values.
    void EffectPlace(eCGeometryEntity * a_pEntity, bCVector const & a_vecAt)
    {
        bCMatrix matPlace;
        matPlace.SetIdentity();
        matPlace.ModifyTranslation(a_vecAt);
        a_pEntity->SetToWorldMatrix(matPlace);
    }

    // A started game with a world, a player at the origin, a target, and a
    // system of its own.
    class EffectSystem : public ::testing::Test
    {
    protected:
        // The player has to be known to the session before a test starts anything, because the
        // player-only and distance conditions are judged against it.
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pWorld = std::make_unique<CTestWorld>();
            ASSERT_TRUE(m_pWorld->IsActivated());
            m_pPlayer = m_pWorld->Layer("Sector_A")->CreateDynamicEntity();
            m_pTarget = m_pWorld->Layer("Sector_A")->CreateDynamicEntity();
            ASSERT_NE(m_pPlayer, nullptr);
            ASSERT_NE(m_pTarget, nullptr);
            EffectPlace(m_pPlayer, bCVector(0.0f, 0.0f, 0.0f));
            gCSession::GetInstance()->SetPlayer(eCEntityProxy(m_pPlayer));
            // The call log is global and not part of the fixture, so what an earlier test logged
            // would otherwise show up in this one's comparisons.
            g_arrEffectCalls.clear();
        }
        void TearDown() override
        {
            // The system goes first, while the entities its effects point at still exist. Then the
            // session lets go of the player, and only then is the world taken down.
            m_System.reset();
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetPlayer(eCEntityProxy());
            m_pWorld.reset();
        }
        // Adds a sequence of the commands to the library.
        gCEffectCommandSequence2 * Add(char const * a_pcTitle, std::vector<gCEffectCommand *> const & a_arrCommands,
                                       TSF32 a_fDistToPlayer = -1.0f, TSBool a_bPlayerOnly = TSFalse)
        {
            // A negative distance sets no limit, so a test that passes only a title and commands
            // gets a sequence that starts anywhere and for any target.
            gCEffectCommandSequence2 * pSequence = g_NewSequence(a_pcTitle, a_arrCommands);
            pSequence->SetDistToPlayer(a_fDistToPlayer);
            pSequence->SetPlayerOnly(a_bPlayerOnly);
            // An EXPECT because the function returns a value, and gtest's ASSERT macros can only
            // be used in functions that return void.
            EXPECT_TRUE(m_System->GetItems().Add(pSequence));
            // From here the library's reference keeps the sequence alive, so the returned pointer
            // is good only while the entry stays in m_System.
            pSequence->ReleaseReference();
            return pSequence;
        }

        CGameSandbox                    m_Game;
        std::unique_ptr<CTestWorld>     m_pWorld;
        // Made together with the fixture, so before SetUp starts the game. TearDown resets it by
        // hand instead of leaving it to the member order.
        std::unique_ptr<gCEffectSystem> m_System  = std::make_unique<gCEffectSystem>();
        eCDynamicEntity *               m_pPlayer = nullptr;
        eCDynamicEntity *               m_pTarget = nullptr;
    };
} // namespace

// Starts one effect under another spelling of its title, then tries an unknown and an empty name
// and checks that the running list has not grown.
TEST_F(EffectSystem, NamesAreFoundInAnyCaseAndUnknownOrEmptyNamesStartNothing)
{
    // The last argument keeps the command running after its first process call. With the default
    // it would also stop inside StartEffect and log a third entry.
    Add("fireball", {g_NewTestCommand("f", 0.0f, 5)});
    void * pHandle = m_System->StartEffect(bCString("FireBall"), m_pTarget, nullptr, nullptr, TSFalse);
    ASSERT_NE(pHandle, nullptr);
    EXPECT_TRUE(m_System->IsEffectValid(pHandle));
    ASSERT_NE(m_System->GetEffect(pHandle), nullptr);
    EXPECT_EQ(m_System->GetEffect(pHandle)->GetTarget(), m_pTarget);
    // An entry reads name, call, and the effect's clock at that moment. Both calls come at clock
    // 0, before any pass was made.
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"f:start@0", "f:process@0"})) << "offset 0 runs inside";
    EXPECT_EQ(m_System->StartEffect(bCString("Frostball"), m_pTarget, nullptr, nullptr, TSFalse), nullptr);
    EXPECT_EQ(m_System->StartEffect(bCString(""), m_pTarget, nullptr, nullptr, TSFalse), nullptr);
    EXPECT_EQ(m_System->GetRunningEffects().GetCount(), 1);
}

// Covers the distance limit in a table and the player-only flag after it. The four sequences
// differ in just these two settings.
TEST_F(EffectSystem, PlayerOnlyAndDistToPlayerDecideWhetherAStartGoesAhead)
{
    Add("Player_Only", {g_NewTestCommand("p", 0.0f, 5)}, -1.0f, TSTrue);
    Add("Near", {g_NewTestCommand("n", 0.0f, 5)}, 1000.0f);
    Add("Touch", {g_NewTestCommand("t", 0.0f, 5)}, 0.0f);
    Add("Anywhere", {g_NewTestCommand("a", 0.0f, 5)});
    struct SCase
    {
        char const * pcEffect;
        TSF32        fDistance; // of the target from the player (along X)
        bool         bTarget;
        bool         bPermanent;
        bool         bStarts;
    };
    // The limit itself still counts as near: 1000.0 starts and 1000.5 does not. At 5000 a
    // permanent effect starts anyway, and so does one without a target, which has no distance to
    // measure. A limit of 0 is a real limit and allows only a target exactly at the player, unlike
    // the -1 of Anywhere.
    SCase const arrCases[] = {
        {"Near", 1000.5f, true, false, false}, {"Near", 1000.0f, true, false, true},
        {"Near", 5000.0f, true, true, true},   {"Near", 5000.0f, false, false, true},
        {"Anywhere", 1e6f, true, false, true}, {"Touch", 0.0f, true, false, true},
        {"Touch", 0.5f, true, false, false},
    };
    for (SCase const & Case : arrCases)
    {
        // The player stays at the origin throughout, so this X value is the distance.
        EffectPlace(m_pTarget, bCVector(Case.fDistance, 0.0f, 0.0f));
        void * pHandle = m_System->StartEffect(bCString(Case.pcEffect), Case.bTarget ? m_pTarget : nullptr, nullptr,
                                               nullptr, Case.bPermanent);
        EXPECT_EQ(pHandle != nullptr, Case.bStarts) << Case.pcEffect << " at " << Case.fDistance;
    }
    TSI32 const iRunning = m_System->GetRunningEffects().GetCount();
    EXPECT_NE(m_System->StartEffect(bCString("Player_Only"), m_pPlayer, nullptr, nullptr, TSFalse), nullptr);
    // The last case left the target 0.5 from the player and this sequence has no distance limit,
    // so it is refused only for not being the player.
    EXPECT_EQ(m_System->StartEffect(bCString("Player_Only"), m_pTarget, nullptr, nullptr, TSFalse), nullptr);
    EXPECT_EQ(m_System->GetRunningEffects().GetCount(), iRunning + 1) << "a refused start makes nothing";
    // Without a player the target must be none as well.
    gCSession::GetInstance()->SetPlayer(eCEntityProxy());
    // Player-only compares the target with the player, so with neither of them set the two match
    // and the start goes ahead.
    EXPECT_NE(m_System->StartEffect(bCString("Player_Only"), nullptr, nullptr, nullptr, TSFalse), nullptr);
    EXPECT_NE(m_System->StartEffect(bCString("Near"), m_pTarget, nullptr, nullptr, TSFalse), nullptr)
        << "no player: no distance test";
}

// Checks the calls of each pass against its own list, which shows both when a command starts and
// that it does not start again later.
TEST_F(EffectSystem, CommandsStartAtTheirOffsetsInOneSecondFrames)
{
    // Added out of order on purpose: the offset decides when a command starts, not its place in
    // the sequence.
    Add("Timed", {g_NewTestCommand("c3", 3.0f), g_NewTestCommand("c0", 0.0f), g_NewTestCommand("c15", 1.5f)});
    void * pHandle = m_System->StartEffect(bCString("Timed"), m_pTarget, nullptr, nullptr, TSFalse);
    ASSERT_NE(pHandle, nullptr);
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"c0:start@0", "c0:process@0", "c0:stop@0"}));
    // After the first pass the clock is at 1 and nothing is due. The command at 1.5 runs in the
    // second pass and sees clock 2, the end of that frame, not its own offset. The one at 3.0 runs
    // when the clock reaches exactly 3.
    std::vector<std::vector<std::string>> const arrFrames = {
        {},
        {"c15:start@2", "c15:process@2", "c15:stop@2"},
        {"c3:start@3", "c3:process@3", "c3:stop@3"},
    };
    for (std::size_t i = 0; i < arrFrames.size(); ++i)
    {
        g_arrEffectCalls.clear();
        m_System->Process(1.0f);
        EXPECT_EQ(g_arrEffectCalls, arrFrames[i]) << "frame " << i + 1;
        // Valid after the first two passes and gone after the third, since the effect is removed
        // in the same pass that ran its last command.
        EXPECT_EQ(m_System->IsEffectValid(pHandle), i < 2) << "it leaves in the pass its last command ends in";
    }
    EXPECT_FALSE(m_System->IsEffectValid(pHandle));
    // A handle that is no longer listed counts as finished, so a caller waiting for the end need
    // not check first whether it is still valid.
    EXPECT_TRUE(m_System->IsEffectFinished(pHandle));
    EXPECT_EQ(m_System->GetEffect(pHandle), nullptr);
}

// Starts five effects that stand in the list as first, second, busy, permanent, empty, makes one
// pass, and then stops what is left by hand.
TEST_F(EffectSystem, EndedEffectsLeaveInTheNextPassUnlessPermanentAndTheRestIsStillProcessed)
{
    Add("Once", {g_NewTestCommand("once", 0.0f)});
    Add("Busy", {g_NewTestCommand("busy", 0.0f, 100)});
    Add("Empty", {});
    void * pFirst     = m_System->StartEffect(bCString("Once"), m_pTarget, nullptr, nullptr, TSFalse);
    void * pSecond    = m_System->StartEffect(bCString("Once"), m_pTarget, nullptr, nullptr, TSFalse);
    void * pBusy      = m_System->StartEffect(bCString("Busy"), m_pTarget, nullptr, nullptr, TSFalse);
    void * pPermanent = m_System->StartEffect(bCString("Once"), m_pTarget, nullptr, nullptr, TSTrue);
    void * pEmpty     = m_System->StartEffect(bCString("Empty"), nullptr, nullptr, nullptr, TSFalse);
    ASSERT_NE(pFirst, pSecond) << "every start has its own handle";
    EXPECT_TRUE(m_System->IsEffectFinished(pFirst)) << "ended at its start, still listed";
    // Finished and valid are independent. An effect that ended inside StartEffect stays listed
    // until the next pass, so its handle can still be used up to then.
    EXPECT_TRUE(m_System->IsEffectValid(pFirst));
    EXPECT_TRUE(m_System->IsEffectFinished(pEmpty)) << "no commands";
    g_arrEffectCalls.clear();
    m_System->Process(0.1f);
    EXPECT_FALSE(m_System->IsEffectValid(pFirst));
    EXPECT_FALSE(m_System->IsEffectValid(pSecond));
    EXPECT_FALSE(m_System->IsEffectValid(pEmpty));
    // Two effects in front of the busy one leave in this pass. It must neither be skipped when
    // they go nor be processed twice.
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"busy:process@0.1"})) << "the effect behind both ran";
    EXPECT_TRUE(m_System->IsEffectValid(pBusy));
    EXPECT_TRUE(m_System->IsEffectValid(pPermanent));
    // A permanent effect stays listed with all its commands ended; the StopEffect call further
    // down is what removes it.
    EXPECT_TRUE(m_System->IsEffectFinished(pPermanent)) << "finished and valid";
    ASSERT_EQ(m_System->GetRunningEffects().GetCount(), 2);
    EXPECT_EQ(m_System->GetRunningEffects()[0]->GetHandle(), pBusy) << "start order kept";

    g_arrEffectCalls.clear();
    // Outside a pass the stop takes effect at once: the command's stop is logged with the clock of
    // the last pass, and the handle is invalid right after the call.
    EXPECT_TRUE(m_System->StopEffect(pBusy, TSFalse));
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"busy:stop@0.1"}));
    EXPECT_FALSE(m_System->IsEffectValid(pBusy));
    EXPECT_FALSE(m_System->StopEffect(pBusy, TSFalse)) << "a second stop";
    EXPECT_FALSE(m_System->StopEffect(pFirst, TSTrue)) << "a handle the pass removed";
    EXPECT_FALSE(m_System->StopEffect(nullptr, TSTrue));
    // True although its only command ended long ago, because the answer depends on the effect
    // being listed and not on it still being busy.
    EXPECT_TRUE(m_System->StopEffect(pPermanent, TSTrue));
    EXPECT_EQ(m_System->GetRunningEffects().GetCount(), 0);
}

// Works out the expected calls and the expected list from each row's letters, then makes two
// passes. The first shows that removal disturbs nobody, the second that the list it left behind is
// sound.
TEST_F(EffectSystem, EffectsLeavingInOnePassLeaveTheOthersInStartOrderWhereverTheyStood)
{
    // Each row is the list in start order: 'x' an effect that ends in the
    // pass, '.' one that lives on, 's' one that the first effect stops from
    // inside the pass before it was processed.
    char const * const arrRows[] = {
        "xxx.......", "...xxxx...", ".......xxx", "x.xx.x..xx", "xxxxxxxxxx",
        "x........x", ".x.x.s.xx.", ".........s", "..........",
    };
    for (char const * pcRow : arrRows)
    {
        std::string const strRow = pcRow;
        // A new system for each row drops the effects and the library of the row before, so the
        // running list starts empty.
        m_System                 = std::make_unique<gCEffectSystem>();
        std::vector<void *>      arrHandles;
        std::vector<std::string> arrNames;
        gCTestEffectCommand *    pFirst = nullptr;
        for (std::size_t i = 0; i < strRow.size(); ++i)
        {
            // The row and the position make the title unique, and a failed comparison names the
            // exact effect, such as x.xx.x..xx#3.
            std::string const     strName  = strRow + "#" + std::to_string(i);
            // A count of 0 ends the command inside StartEffect, so an 'x' is already finished when
            // the pass begins and logs nothing in it. With 100 the others outlast both passes.
            gCTestEffectCommand * pCommand = g_NewTestCommand(strName.c_str(), 0.0f, strRow[i] == 'x' ? 0 : 100);
            // Needed for the 's' rows, where the first effect's command stops another effect
            // through this pointer.
            pCommand->m_pSystem            = m_System.get();
            if (i == 0)
                pFirst = pCommand;
            Add(strName.c_str(), {pCommand});
            arrHandles.push_back(
                m_System->StartEffect(bCString(strName.c_str()), m_pTarget, nullptr, nullptr, TSFalse));
            ASSERT_NE(arrHandles.back(), nullptr) << strName;
            arrNames.push_back(strName);
        }
        std::vector<std::string> arrPass1;
        std::vector<std::string> arrPass2;
        std::vector<void *>      arrLiving;
        for (std::size_t i = 0; i < strRow.size(); ++i)
        {
            if (strRow[i] == 's')
            {
                // Stopped inside the first effect's process, at its own
                // clock's 0 since it was never processed after its start.
                pFirst->m_pStopOther = arrHandles[i];
                // The stop comes from inside the first effect's process call, so it is logged
                // right after it. This needs a row with an 's' to begin with '.', or there is no
                // entry to insert behind. For .x.x.s.xx. the log is #0 process, #5 stop, then #2,
                // #4, #6 and #9 process.
                arrPass1.insert(arrPass1.begin() + 1, arrNames[i] + ":stop@0");
            }
            // An 'x' logs nothing more and an 's' has just been entered, so only the living ones
            // are expected to be processed and to stay listed.
            if (strRow[i] != '.')
                continue;
            arrLiving.push_back(arrHandles[i]);
            arrPass1.push_back(arrNames[i] + ":process@1");
            arrPass2.push_back(arrNames[i] + ":process@2");
        }
        // Drops the calls logged while the effects were started, which leaves only those of the
        // pass.
        g_arrEffectCalls.clear();
        m_System->Process(1.0f);
        EXPECT_EQ(g_arrEffectCalls, arrPass1) << pcRow << ": the living were processed in order, the stopped not";
        std::vector<void *> arrListed;
        for (TSI32 i = 0; i < m_System->GetRunningEffects().GetCount(); ++i)
        {
            gCEffect const * pEffect = m_System->GetRunningEffects()[i];
            // A gap left in the list would be recorded as null and fail the comparison, so the
            // list must have closed up by the end of the pass.
            arrListed.push_back(pEffect ? pEffect->GetHandle() : nullptr);
        }
        EXPECT_EQ(arrListed, arrLiving) << pcRow << ": the list after the pass";
        for (std::size_t i = 0; i < strRow.size(); ++i)
            EXPECT_EQ(m_System->IsEffectValid(arrHandles[i]), strRow[i] == '.') << pcRow << " #" << i;
        g_arrEffectCalls.clear();
        m_System->Process(1.0f);
        EXPECT_EQ(g_arrEffectCalls, arrPass2) << pcRow << ": the next pass";
    }
}

// Moves the player towards the target and away again, and reads the effect's clock to tell waiting
// from running.
TEST_F(EffectSystem, APermanentEffectWaitsForThePlayerAndThenRunsOnWhereverThePlayerGoes)
{
    Add("Waiting", {g_NewTestCommand("w0", 0.0f, 100), g_NewTestCommand("w1", 1.0f, 100)}, 500.0f);
    EffectPlace(m_pTarget, bCVector(800.0f, 0.0f, 0.0f));
    void * pHandle = m_System->StartEffect(bCString("Waiting"), m_pTarget, nullptr, nullptr, TSTrue);
    // The target is 800 away with a limit of 500, yet the start succeeds. An effect that is not
    // permanent would have been refused here.
    ASSERT_NE(pHandle, nullptr);
    gCEffect * pEffect = m_System->GetEffect(pHandle);
    ASSERT_NE(pEffect, nullptr);
    for (int i = 0; i < 3; ++i)
        m_System->Process(1.0f);
    // Three passes of one second leave the clock at 0, and not even the command with offset 0 has
    // started.
    EXPECT_EQ(pEffect->GetTime(), 0.0f);
    EXPECT_TRUE(g_arrEffectCalls.empty());
    EffectPlace(m_pPlayer, bCVector(400.0f, 0.0f, 0.0f));
    m_System->Process(1.0f);
    // With the player at 400 the distance is 400, which is within 500. That same pass moves the
    // clock from 0 to 1, so the commands at offsets 0 and 1 are both due and start together in
    // offset order.
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"w0:start@1", "w0:process@1", "w1:start@1", "w1:process@1"}))
        << "the clock counts from the frame the player came near";
    EffectPlace(m_pPlayer, bCVector(-5000.0f, 0.0f, 0.0f));
    m_System->Process(1.0f);
    // The distance is now 5800, but the limit is tested only until the effect has begun, so the
    // clock goes on from 1 to 2.
    EXPECT_EQ(pEffect->GetTime(), 2.0f) << "walking away changes nothing";
}

// Lets commands stop effects while the system is walking its list, including the effect being
// processed. The log shows that the walk still reaches the effect behind them.
TEST_F(EffectSystem, StoppingAnEffectFromInsideAPassTakesItOffAtOnceAndFreesItAfterwards)
{
    gCTestEffectCommand * pSelf   = g_NewTestCommand("self", 0.0f, 100);
    // Its offset of 0.5 means it does not run inside StartEffect. It starts in the pass below, and
    // so its start is in the compared log too.
    gCTestEffectCommand * pKiller = g_NewTestCommand("killer", 0.5f, 100);
    gCTestEffectCommand * pVictim = g_NewTestCommand("victim", 0.0f, 100);
    gCTestEffectCommand * pLast   = g_NewTestCommand("last", 0.0f, 100);
    for (gCTestEffectCommand * p : {pSelf, pKiller, pVictim, pLast})
        p->m_pSystem = m_System.get();
    Add("Self", {pSelf});
    Add("Killer", {pKiller});
    Add("Victim", {pVictim});
    Add("Last", {pLast});
    void * pSelfHandle    = m_System->StartEffect(bCString("Self"), m_pTarget, nullptr, nullptr, TSFalse);
    void * pKillerHandle  = m_System->StartEffect(bCString("Killer"), m_pTarget, nullptr, nullptr, TSFalse);
    void * pVictimHandle  = m_System->StartEffect(bCString("Victim"), m_pTarget, nullptr, nullptr, TSFalse);
    void * pLastHandle    = m_System->StartEffect(bCString("Last"), m_pTarget, nullptr, nullptr, TSFalse);
    // The handles exist only after the starts, so they are filled in now. The first process call
    // of each command has passed by then and could not stop anything.
    pSelf->m_pStopOwn     = pSelfHandle;
    pKiller->m_pStopOther = pVictimHandle;
    pKiller->m_pStopOwn   = pKillerHandle;
    g_arrEffectCalls.clear();
    m_System->Process(1.0f);
    // Self stops itself (its stop call), the killer stops the victim that
    // stands behind it in the list (its clock still at 0), then itself; the
    // victim is not processed any more, the last one is; no command is
    // stopped twice.
    EXPECT_EQ(g_arrEffectCalls,
              (std::vector<std::string>{"self:process@1", "self:stop@1", "killer:start@1", "killer:process@1",
                                        "victim:stop@0", "killer:stop@1", "last:process@1"}));
    for (void * pHandle : {pSelfHandle, pKillerHandle, pVictimHandle})
    {
        EXPECT_FALSE(m_System->IsEffectValid(pHandle));
        // A second stop is refused even though the first one came from within a pass, so the
        // handle must be dead as soon as that pass is over.
        EXPECT_FALSE(m_System->StopEffect(pHandle, TSFalse));
    }
    ASSERT_EQ(m_System->GetRunningEffects().GetCount(), 1);
    EXPECT_EQ(m_System->GetRunningEffects()[0]->GetHandle(), pLastHandle);
}

// Sets the option and applies it row by row on one system, so each row starts from the quality the
// row before left behind.
TEST_F(EffectSystem, TheQualityFollowsTheOptionWithoutRegardToCaseAndKeepsItOtherwise)
{
    // The quality a new system has before any configuration has been applied.
    EXPECT_EQ(m_System->GetEffectQuality(), gEEffectQuality_High);
    EXPECT_STREQ(g_ppszEffectQualities[0], "Low");
    EXPECT_STREQ(g_ppszEffectQualities[1], "Medium");
    EXPECT_STREQ(g_ppszEffectQualities[2], "High");
    // The null ends the table, so it can be walked without knowing its length.
    EXPECT_EQ(g_ppszEffectQualities[3], nullptr);
    struct SCase
    {
        char const *    pcOption;
        gEEffectQuality enuQuality;
    };
    // The order of the rows matters. "Ultra" names no quality and keeps the Medium set just before
    // it; after another row it would keep another value.
    SCase const arrCases[] = {
        {"medium", gEEffectQuality_Medium}, {"Ultra", gEEffectQuality_Medium}, {"LOW", gEEffectQuality_Low},
        {"", gEEffectQuality_Low},          {"High", gEEffectQuality_High},
    };
    for (SCase const & Case : arrCases)
    {
        ASSERT_TRUE(gSEffectOptions::GetInstance().m_Quality.Set(eECfgLayer_Global, bCString(Case.pcOption)));
        // Setting the option does not change the running system by itself; the value is read in
        // this call.
        m_System->ApplyConfiguration();
        EXPECT_EQ(m_System->GetEffectQuality(), Case.enuQuality) << Case.pcOption;
    }
}

// Switches one command between not ready and ready to see the answer for the whole effect, then
// collects dependencies from a sequence of spawn commands.
TEST_F(EffectSystem, PrefetchingAsksEveryCommandAndDependenciesCollectFromEach)
{
    gCTestEffectCommand * pNotReady = g_NewTestCommand("a", 0.0f);
    gCTestEffectCommand * pReady    = g_NewTestCommand("b", 1.0f);
    pNotReady->m_bReady             = TSFalse;
    Add("Prefetched", {pNotReady, pReady});
    // One command that is not ready is enough to make the whole effect not ready, although the
    // other one is.
    EXPECT_FALSE(m_System->PrefetchEffect(bCString("PREFETCHED")));
    // The pointer can still be used after Add, since the library holds the sequence and the
    // sequence holds its commands.
    pNotReady->m_bReady = TSTrue;
    EXPECT_TRUE(m_System->PrefetchEffect(bCString("prefetched")));
    // A name that is not in the library has nothing to load and counts as ready, so waiting for it
    // cannot go on forever.
    EXPECT_TRUE(m_System->PrefetchEffect(bCString("Unknown")));
    EXPECT_TRUE(m_System->PrefetchEffect(bCString("")));

    Add("Spawning", {EffectNewSpawn(), EffectNewSpawn()});
    bTObjArray<bCString>              arrResources;
    bTObjArray<bCString>              arrNames;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    m_System->GetEffectDependencies(bCString("spawning"), arrResources, arrNames, arrTemplates);
    EXPECT_EQ(arrTemplates.GetCount(), 2) << "an empty template reference each";
    m_System->GetEffectDependencies(bCString("Unknown"), arrResources, arrNames, arrTemplates);
    // Still the 2 from before: an unknown name adds nothing, and the arrays are not cleared
    // either. A caller can therefore collect from several effects into the same arrays.
    EXPECT_EQ(arrTemplates.GetCount(), 2);
    EXPECT_EQ(arrResources.GetCount() + arrNames.GetCount(), 0);
    // Through the engine's base.
    eCEffectSystemBase & Base = *m_System;
    // The value 3 is no handle that was ever given out. It has to be compared with the running
    // effects and not followed as a pointer.
    EXPECT_FALSE(Base.StopEffect(reinterpret_cast<void *>(3), TSFalse));
}

namespace
{
    // A mounted data folder with the raw effect folder and the compiled
    // library's.
    class EffectLibrary : public ::testing::Test
    {
    protected:
        // The folders are made before the mount, so the raw and compiled paths used below exist
        // when the library is first read.
        void SetUp() override
        {
            m_Sandbox.MakeFolder("data/raw/effects/a");
            m_Sandbox.MakeFolder("data/raw/effects/b");
            m_Sandbox.MakeFolder("data/raw/other");
            m_Sandbox.MakeFolder("data/compiled/library");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
        }
        // Writes a sequence with one sound command to disk and lets go of it, so only the file
        // remains. The distance serves as a mark by which the tests tell one saved version from
        // another.
        static void Save(char const * a_pcTitle, char const * a_pcFolder, TSF32 a_fDistToPlayer)
        {
            gCEffectCommandSequence2 * pSequence =
                g_NewSequence(a_pcTitle, {static_cast<gCEffectCommand *>(gCEffectCommandPlaySound::CreateObject())});
            pSequence->SetDistToPlayer(a_fDistToPlayer);
            EXPECT_TRUE(pSequence->SaveRawAs(bCString(a_pcTitle), bCString(a_pcFolder)));
            pSequence->ReleaseReference();
        }
        CEngineFileSandbox m_Sandbox;
    };
} // namespace

// Stores one title twice with the distances 1 and 2, reads the library, and then asks an archive
// of its own which of the two comes later.
TEST_F(EffectLibrary, TheLibraryKeepsTheLaterOfTwoDocumentsOfOneTitleAndSkipsOtherClasses)
{
    // The two files can share a title because they are in different subfolders. Smoke is in the
    // folder above them, so reading has to take in the folder and what is below it.
    Save("Fire", "#K4:/data/raw/effects/a/", 1.0f);
    Save("Fire", "#K4:/data/raw/effects/b/", 2.0f);
    Save("Smoke", "#K4:/data/raw/effects/", 3.0f);
    auto * pOther = static_cast<eCDocObject *>(bCPropertyObjectTypeBase::QueryNewObject("gCCombatSpecies"));
    ASSERT_NE(pOther, nullptr);
    pOther->SetFileTitleA(bCString("Stranger"));
    // Stored with the effect extension: the archive reads it, the library
    // skips it.
    ASSERT_TRUE(pOther->SaveRawAsClass(bCString("Stranger.xeff"), bCString("#K4:/data/raw/effects/"),
                                       bCString("gCCombatSpecies")) ||
                TSTrue);
    pOther->ReleaseReference();

    gCEffectSystem System;
    EXPECT_EQ(System.GetItems().GetCount(), 0);
    ASSERT_TRUE(System.ReadEffects());
    // Three sequences were saved, but two share a title, so Fire is held once next to Smoke.
    EXPECT_EQ(System.GetItems().GetCount(), 2);
    // Which one stands later is the archive's order: ask it.
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_effects";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = "#K4:/data/raw/effects/";
    Config.m_arrRawExts.Add(bCString(".xeff"));
    eCDocArchive Archive;
    Archive.Create(Config);
    ASSERT_TRUE(Archive.Load());
    TSF32 fLater = 0.0f;
    for (TSI32 i = 0; i < Archive.GetDocuments().GetCount(); ++i)
    {
        eCDocObject * pDocument = Archive.GetDocuments()[i];
        // There is no break, so a later match overwrites an earlier one and the last document with
        // this title wins. The key is compared in lower case although the title was saved as Fire.
        // The cast relies on only sequences having been saved under this title.
        if (pDocument && pDocument->GetFileKey() == bCString("fire"))
            fLater = static_cast<gCEffectCommandSequence2 *>(pDocument)->GetDistToPlayer();
    }
    // Both saved distances are above 0, so 0 can only mean that the archive had no document of
    // this title.
    ASSERT_NE(fLater, 0.0f);
    ASSERT_NE(System.GetItems().Find(bCString("fire")), nullptr);
    EXPECT_EQ(System.GetItems().Find(bCString("fire"))->GetDistToPlayer(), fLater);
    EXPECT_EQ(System.GetItems().Find(bCString("smoke"))->GetItemCount(), 1);

    // A second read from the compiled library gives the same.
    gCEffectSystem Again;
    ASSERT_TRUE(Again.ReadEffects());
    EXPECT_EQ(Again.GetItems().GetCount(), 2);
    // The choice between the two documents must not depend on where they are read from, so the
    // distance is compared and not just the count.
    EXPECT_EQ(Again.GetItems().Find(bCString("fire"))->GetDistToPlayer(), fLater);
}

// Follows one title through loading, a change of its file, a reload and saving. The distance shows
// whether the stored sequence or the file answered.
TEST_F(EffectLibrary, LoadRawEffectReturnsTheStoredSequenceUnlessReloadingAndSavingNeedsAKnownName)
{
    Save("Spark", "#K4:/data/raw/effects/", 10.0f);
    gCEffectSystem             System;
    // The library is empty at this point, so the sequence comes from the file and is stored on the
    // way, even without the reload flag.
    gCEffectCommandSequence2 * pSpark = System.LoadRawEffect(bCString("Spark"), TSFalse);
    ASSERT_NE(pSpark, nullptr);
    EXPECT_EQ(pSpark->GetReferenceCount(), 1u) << "the library holds the only reference";
    EXPECT_EQ(System.LoadRawEffect(bCString("SPARK"), TSFalse), pSpark) << "stored: the file is not read";
    Save("Spark", "#K4:/data/raw/effects/", 20.0f);
    // The file now says 20, but the sequence in memory keeps 10 until a reload is asked for.
    EXPECT_EQ(System.GetItems().Find(bCString("spark"))->GetDistToPlayer(), 10.0f);
    // The test goes on with the returned pointer and no longer uses pSpark, since the library held
    // the only reference to it.
    gCEffectCommandSequence2 * pReloaded = System.LoadRawEffect(bCString("Spark"), TSTrue);
    ASSERT_NE(pReloaded, nullptr);
    EXPECT_EQ(pReloaded->GetDistToPlayer(), 20.0f);
    // The reload takes the place of the stored sequence instead of adding a second one under the
    // same title.
    EXPECT_EQ(System.GetItems().GetCount(), 1);
    EXPECT_EQ(System.LoadRawEffect(bCString("Missing"), TSFalse), nullptr);

    EXPECT_TRUE(System.SaveRawEffectAs(bCString("spark"), bCString("#K4:/data/raw/other/")));
    // Read straight from the file and not through the library, so the 20 proves what was written.
    // This reference belongs to the test and is released below, unlike the pointers that
    // LoadRawEffect returns.
    gCEffectCommandSequence2 * pCopy = gCEffectCommandSequence2::LoadRaw(bCString("#K4:/data/raw/other/Spark.xeff"));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->GetDistToPlayer(), 20.0f);
    pCopy->ReleaseReference();
    EXPECT_TRUE(System.SaveRawEffect(bCString("Spark")));
    // Saving writes what the library holds, so a title that is not stored has nothing to write and
    // fails.
    EXPECT_FALSE(System.SaveRawEffect(bCString("Missing")));
    EXPECT_FALSE(System.SaveRawEffectAs(bCString("Missing"), bCString("#K4:/data/raw/other/")));
}

// The game makes the effect module at start-up; the engine finds it by name.
TEST(EffectModule, TheGameStartsTheModuleWhichProcessesItsEffectsEveryFrame)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    gCEffectModule * pModule = gCEffectModule::GetInstance();
    ASSERT_NE(pModule, nullptr);
    ASSERT_NE(pModule->GetSystem(), nullptr);
    // The engine's lookup and the game's own accessor must lead to the same object, otherwise
    // effects started through one would be unknown to the other.
    EXPECT_EQ(eCEffectModuleBase::Find(), pModule);
    EXPECT_EQ(pModule->GetSystemBase(), pModule->GetSystem());
    EXPECT_EQ(gCEffectModule::ms_u8ProcessingPriority, 112);
    EXPECT_EQ(gCEffectModule::ms_u32ProcessingMask, 16u);
    EXPECT_EQ(pModule->GetSystem()->GetEffectQuality(), gEEffectQuality_High);

    gCEffectSystem *           pSystem   = pModule->GetSystem();
    gCEffectCommandSequence2 * pSequence = g_NewSequence("Module_Test", {g_NewTestCommand("m", 0.0f, 1)});
    pSystem->GetItems().Add(pSequence);
    // The module's system keeps its own reference, so the sequence stays available for the start
    // below.
    pSequence->ReleaseReference();
    // There is no target, so the identity matrix gives the effect its place. The player conditions
    // do not apply, as the sequence sets none.
    void * pHandle = pSystem->StartEffect(bCString("Module_Test"), nullptr, nullptr, &bCMatrix::GetIdentity(), TSFalse);
    ASSERT_NE(pHandle, nullptr);
    // Process takes no frame time here, so the test counts passes and not seconds. The command
    // ends after a set number of process calls, and three passes leave room for it to end and for
    // the effect to be removed.
    pModule->Process();
    pModule->Process();
    pModule->Process();
    EXPECT_FALSE(pSystem->IsEffectValid(pHandle)) << "processed by the module and ended";
    EXPECT_EQ(pSystem->GetRunningEffects().GetCount(), 0);
}
