// The stumble, parade, aim and shoot moves run on a fighter of a test
// species: the small test actor's animation component, a recording
// movement, a script routine, a recording effect system and a script admin
// whose scripts the tests write (they may read and overwrite the record an
// address argument points at).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_animationactorfactory.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "game/combat/moves/ts_combatmoveaim.h"
#include "game/combat/moves/ts_combatmovefinishing.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/moves/ts_combatmoveoverlaystumble.h"
#include "game/combat/moves/ts_combatmoveparade.h"
#include "game/combat/moves/ts_combatmovereload.h"
#include "game/combat/moves/ts_combatmovescriptargs.h"
#include "game/combat/moves/ts_combatmovescriptstate.h"
#include "game/combat/moves/ts_combatmoveshoot.h"
#include "game/combat/moves/ts_combatmovespeed.h"
#include "game/combat/moves/ts_combatmovestumble.h"
#include "game/combat/moves/ts_combatmoveswitch.h"
#include "game/combat/ts_combatadmin.h"
#include "game/combat/ts_combataimelee.h"
#include "game/combat/ts_combatairanged.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_combatweaponconfig.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/movement/ts_movementtypes.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game/script/ts_scriptruntimesinglestate.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_combatactortesting.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_propertytable.h"
#include "ts_testmovement.h"

using namespace eAnimShared;

// A melee fight AI whose combo choice the test sets, and records being asked.
class gCCombatAIMeleeMoveRuns : public gCCombatAIMelee
{
    // The declaration here and the implement macro after the class give the subclass a property
    // object type of its own. The fixture makes the AI with
    // gCCombatAIMeleeMoveRuns::CreateObject() and casts the result down statically, so the cast
    // holds only while this pair names the subclass and its direct base.
    TS_DECLARE_PROPERTYOBJECT(gCCombatAIMeleeMoveRuns, gCCombatAIMelee)

public:
    // The combat system, the opponent and the offered move are ignored: the answer comes from
    // m_enuAnswer alone, so a test can steer a parade from outside. The count goes up before the
    // answer is given, which lets a test loop until the AI was asked for the first time and then
    // change the answer for the next question.
    gECombatMove SelectComboMove(gCCombatSystem_PS *, eCGeometryEntity *, gECombatMove) override
    {
        ++m_iAsked;
        return m_enuAnswer;
    }
    // Parade is the answer that renews a running parade, so an AI the test has not set up keeps
    // the fighter in the move it is in instead of starting another one.
    gECombatMove m_enuAnswer = gECombatMove_Parade;
    // Nothing resets this counter. Each test gets a new AI from SetUp and so starts at 0; within a
    // test, either the total is compared or a value saved before the step in question.
    int          m_iAsked    = 0;
};
TS_IMPLEMENT_PROPERTYOBJECT(gCCombatAIMeleeMoveRuns, gCCombatAIMelee)

class gCCombatAIRangedMoveRuns : public gCCombatAIRanged
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatAIRangedMoveRuns, gCCombatAIRanged)

public:
    // Same scheme as the melee AI above: count, then hand out the preset answer. The aim asks it
    // while the aim runs, the shot asks it when its animation has ended, and both tests tell from
    // m_iAsked whether the question was put at all.
    gECombatMove SelectComboMove(gCCombatSystem_PS *, eCGeometryEntity *, gECombatMove) override
    {
        ++m_iAsked;
        return m_enuAnswer;
    }
    // None means no wish: an aim goes on and a finished shot falls through to its own follow move.
    // A test that wants the AI to bring about a combo has to set another answer first.
    gECombatMove m_enuAnswer = gECombatMove_None;
    int          m_iAsked    = 0;
};
TS_IMPLEMENT_PROPERTYOBJECT(gCCombatAIRangedMoveRuns, gCCombatAIRanged)

namespace
{
    // Records every call; a script of a name the test wrote runs with the
    // raw integer (an address for the records of the ranged moves).
    class CMoveRunScripts : public gCRecordingScriptAdmin
    {
    public:
        // The base class records the call and supplies the default answer; a body written by the
        // test then replaces that answer. The call is already recorded when the body runs, so a
        // body may itself cause further script calls, as the auto-combo body does by starting a
        // combo, and the recorded order stays the order in which the calls were made.
        std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                                 std::intptr_t a_iParam) override
        {
            // This has to come first, because the next line takes the script's name from the entry
            // the base call has just appended. The name is copied into a string of its own: a body
            // that triggers further calls can make m_arrCalls grow and move its elements.
            TSI32 const       iAnswer = gCRecordingScriptAdmin::CallScript(a_pScript, a_pSelf, a_pOther, a_iParam);
            std::string const strName = m_arrCalls.back().strName;
            auto const        itBody  = m_mapBodies.find(strName);
            // The raw integer goes through unchanged. For the ranged moves it is the address of a
            // record on the caller's side, so what a body writes through it is seen by the move as
            // soon as the call returns.
            return itBody == m_mapBodies.end() ? iAnswer : itBody->second(a_iParam);
        }
        // Keyed by script name; writing a name again replaces its body. Bodies capture locals of
        // the test by reference while this map lives as long as the fixture, so no script with
        // such a body may be called once the test function has returned.
        std::map<std::string, std::function<TSI32(std::intptr_t)>> m_mapBodies;
    };

    // Knows a list of names; every start gets a handle of its own that is
    // never used again; a stop is true only for a running handle.
    class CMoveRunEffects : public gCEffectSystem
    {
    public:
        // One entry for each start, failed ones included. The address of the entry doubles as the
        // effect handle, which is why the entries sit behind unique_ptr: the vector may grow and
        // move its pointers, but the entries stay where they are and the handles stay good.
        struct SStart
        {
            std::string strName;
            eCEntity *  pTarget;
            bool        bPermanent;
            bool        bRunning;
        };
        // An unknown name is recorded like a known one but answers null and is marked as not
        // running from the start. That lets a test see that a move asked for the effect and still
        // check what it does without a handle. Since entries are not removed while the system
        // lives, no later start can get an address handed out before.
        void * StartEffect(bCString const & a_strName, eCEntity * a_pTarget, eCEntity *, bCMatrix const *,
                           TSBool a_bPermanent) override
        {
            bool const bKnown = m_mapKnown.count(a_strName.GetText()) != 0;
            m_arrStarts.push_back(
                std::make_unique<SStart>(SStart{a_strName.GetText(), a_pTarget, a_bPermanent != TSFalse, bKnown}));
            return bKnown ? m_arrStarts.back().get() : nullptr;
        }
        // Each call is written down before the search, with null or stale handles too, so
        // m_arrStops also shows stops that had no effect. A null handle matches no entry because
        // StartEffect stores only entries it has allocated.
        TSBool StopEffect(void * a_pHandle, TSBool) override
        {
            m_arrStops.push_back(a_pHandle);
            for (auto const & pStart : m_arrStarts)
                if (pStart.get() == a_pHandle && pStart->bRunning)
                {
                    // Clearing the flag makes a second stop of the same handle fall through to
                    // TSFalse, which is how a double stop would differ from a single one.
                    pStart->bRunning = false;
                    return TSTrue;
                }
            return TSFalse;
        }
        // Only the presence of a name counts; the number stored with it is not read.
        std::map<std::string, int>           m_mapKnown;
        std::vector<std::unique_ptr<SStart>> m_arrStarts;
        std::vector<void *>                  m_arrStops;
    };

    // An inventory whose left hand holds the entity the test gives it.
    class CBowInventory : public gCInventory_PS
    {
    public:
        // Any slot but the left hand is empty, and so is the left hand while m_pBow is null. A
        // test can therefore add the inventory to the fighter and decide separately whether there
        // is a bow in it.
        eCGeometryEntity * GetStackFromSlot(gESlot a_enuSlot) const override
        {
            return a_enuSlot == gESlot_LeftHand ? m_pBow : nullptr;
        }
        // Points at an entity of the world and is not owned here. It has to be set before a move
        // starts that looks for its bow in the inventory.
        eCGeometryEntity * m_pBow = nullptr;
    };

    // The time in milliseconds that the game's timer reads through MoveRunClock. It is global and
    // outlives a test, so SetUp puts it back to 0; Frame() is what moves it on.
    TSU32 g_u32MoveRunClock = 0;
    TSU32 MoveRunClock(void *)
    {
        return g_u32MoveRunClock;
    }
    // Replaces the timer's sleep, so that a frame of 50 ms costs no real time. Without it the
    // tests that run many frames could wait for the clock on the wall.
    void MoveRunNoSleep(TSU32, void *) {}

    // Builds an animation component with the small test actor and gives it to the entity. The
    // steps depend on each other: the resource path is set before the component joins the entity,
    // and the actor is loaded and registered as a master before RequestResources() asks for it.
    // The checks are EXPECT, since the ASSERT macros of GoogleTest cannot be used in a function
    // that returns a value.
    eCAnimation_PS * GiveMoveRunBody(eCEntity & a_Entity)
    {
        auto * const pAnimation = new eCAnimation_PS;
        pAnimation->PostInitializeProperties();
        pAnimation->Create();
        pAnimation->SetResourceFilePath(bCString("aniguy"));
        EXPECT_TRUE(a_Entity.AddPropertySet(pAnimation));
        // The entity keeps the component from here on, so the returned pointer is good only as
        // long as the entity holds the set. A test that takes the component off the entity and
        // still wants to use it has to take a reference of its own first.
        pAnimation->ReleaseReference();
        eCMotionActorResource2 * pActor = eCResource2::GetMotionActor(bCString("aniguy"));
        EXPECT_NE(pActor, nullptr);
        if (pActor)
        {
            // The direct mode has the data in place when the call returns; the next line hands the
            // loaded actor to the factory and would have nothing to register otherwise.
            EXPECT_EQ(pActor->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
            eCAnimationActorFactory::RegisterMasterActor(pActor->GetActor());
        }
        EXPECT_TRUE(pAnimation->RequestResources());
        return pAnimation;
    }

    // The common stage of the run tests. SetUp builds a world, a species with one style, two fight
    // AIs and the move "Next", then a fully equipped fighter and a bare target; the test adds the
    // moves it needs by AddMove() and scripts by Script(). Most pointers held here are borrowed:
    // the species, the entities or the effect module keep the objects, and a test that takes a
    // component away sets its pointer to null.
    class CombatMoveRuns : public ::testing::Test
    {
    protected:
        // The order matters: the world must run before entities are made, the clock must be
        // replaced before the first frame, and the species must be known to the admin before a
        // combat component names it. A failing ASSERT leaves SetUp early, which GoogleTest answers
        // by skipping the test body and still running TearDown, so TearDown has to cope with a
        // half-built stage.
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            g_u32MoveRunClock    = 0;
            eCTimer & Timer      = eCTimer::GetInstance();
            // Read before SetMinFPS(0.0f) changes the limit below; TearDown computes the value it
            // gives back from this one.
            m_fSavedMaxFrameTime = Timer.GetMaxFrameTime();
            Timer.SetClock(&MoveRunClock, nullptr);
            Timer.SetSleep(&MoveRunNoSleep, nullptr);
            Timer.SetMinFPS(0.0f);
            Frame(); // the first frame after the clock changed measures nothing
            // Writes the actor and its motions, each with its length in seconds. The later
            // expectations are built on these lengths: the middle of the 2 s aniguy_stretched is
            // 1.0, and a 2 s motion fitted into 1 s plays at speed 2. Changing a length here
            // changes the expected numbers of the aim, shot, reload and finishing tests.
            g_WriteCombatTestActor(m_Game, {{"aniguy_wave_n_x", 1.0f},
                                            {"aniguy_relaxed", 1.0f},
                                            {"aniguy_stretched", 2.0f},
                                            {"aniguy_bow", 0.8f},
                                            {"aniguy_shoot_fwd", 2.0f},
                                            {"aniguy_shoot_up", 2.0f},
                                            {"aniguy_shoot_down", 2.0f},
                                            {"aniguy_shoot_follow", 1.0f}});
            // An ASSERT that fails inside the called function returns only from that function, so
            // SetUp has to look for the failure itself and stop.
            if (HasFatalFailure())
                return;
            gCEffectModule * pModule = gCEffectModule::GetInstance();
            ASSERT_NE(pModule, nullptr);
            m_pEffects = new CMoveRunEffects;
            // ReplaceSystem() hands back the system that was in place, and the caller deletes it.
            // The module owns the recording system from now on; m_pEffects is only a view of it
            // and ends with the replacement in TearDown.
            delete pModule->ReplaceSystem(m_pEffects);

            m_pAdmin = gCCombatAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
            m_pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
            // The two radii are part of the reach arithmetic further down. With a style hit range
            // of 200 the weight tests count on a reach of 200 + 50 = 250, so a target at 150 is in
            // reach and one at 600 is not.
            m_pSpecies->SetHitSufferRadius(50.0f);
            m_pSpecies->SetMeleeDistanceRadius(80.0f);
            m_pStyle = static_cast<gCCombatStyleMelee *>(gCCombatStyleMelee::CreateObject());
            m_pStyle->SetName(bCString("Sword"));
            // Both attack keys lead to "Next", and no other key gets a move here. Tests use that
            // difference: Attack and AttackSec start something, while AttackLeft finds no move.
            m_pStyle->SetAttack(bCString("Next"));
            m_pStyle->SetAttackSec(bCString("Next"));
            m_pStyle->SetActiveFightAI(bCString("Melee"));
            m_pStyle->SetPassiveFightAI(bCString("Melee"));
            // Parade type and attack type are the same, so a parade of this style covers a blow of
            // this style. Tests that need a blow which is not covered change one of the two, or
            // give a move a type of its own.
            m_pStyle->AccessParadeType() = gECombatParadeType_Weapon;
            m_pStyle->AccessAttackType() = gECombatParadeType_Weapon;
            bTObjArray<gCCombatStyleWeaponConfig> arrConfigs;
            gCCombatStyleWeaponConfig             Entry;
            Entry.AccessLeftUseType()  = gEItemUseType_None;
            Entry.AccessRightUseType() = gEItemUseType_None;
            arrConfigs.Add(Entry);
            m_pStyle->SetWeaponConfigs(arrConfigs);
            m_pSpecies->AddStyle(m_pStyle);
            // The species holds the style after AddStyle(), so the creation reference is given up.
            // The same pattern follows for the fight AIs, the moves and the species itself; the
            // raw pointers stay usable because the new owner lives on.
            m_pStyle->ReleaseReference();
            m_pMeleeAI = static_cast<gCCombatAIMeleeMoveRuns *>(gCCombatAIMeleeMoveRuns::CreateObject());
            m_pMeleeAI->SetName(bCString("Melee"));
            m_pSpecies->AddFightAI(m_pMeleeAI);
            m_pMeleeAI->ReleaseReference();
            m_pRangedAI = static_cast<gCCombatAIRangedMoveRuns *>(gCCombatAIRangedMoveRuns::CreateObject());
            m_pRangedAI->SetName(bCString("Ranged"));
            // A value other than 1, so that the shot test can tell the ranged AI's precision,
            // 0.25, from the 1 a shot gets under the melee AI.
            m_pRangedAI->SetPrecision(0.25f);
            m_pSpecies->AddFightAI(m_pRangedAI);
            m_pRangedAI->ReleaseReference();
            // "Next": the move every combo key leads to; it runs without a body.
            m_pNext = static_cast<gCCombatMoveAim *>(gCCombatMoveAim::CreateObject());
            m_pNext->SetName(bCString("Next"));
            m_pSpecies->AddMove(m_pNext);
            m_pNext->ReleaseReference();
            // The name is the one AddCombat() writes into each combat component. The species is
            // therefore registered before the two fighters get theirs.
            m_pAdmin->AddSpecies(m_pSpecies, bCString("MoveRuns"));
            m_pSpecies->ReleaseReference();

            m_pFighter = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            m_pTarget  = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_TRUE(m_pFighter && m_pTarget);
            m_pCombat       = AddCombat(*m_pFighter);
            m_pTargetCombat = AddCombat(*m_pTarget);
            Place(m_pFighter, bCVector(0.0f, 0.0f, 0.0f));
            // The target stands 150 in front of the fighter and looks back at it. The fighter
            // looks along +z, so distances and pushes in the tests can be read off the z value
            // alone.
            Place(m_pTarget, bCVector(0.0f, 0.0f, 150.0f), bCVector(0.0f, 0.0f, -1.0f));
            // Only the fighter gets a body, a movement and a routine. The bare target thus serves
            // as the case of a combat component without animation, and tests that need more on it
            // add the parts themselves.
            m_pAnimation = GiveMoveRunBody(*m_pFighter);
            m_pMovement  = new CRecordingMovement;
            ASSERT_TRUE(m_pFighter->AddPropertySet(m_pMovement));
            m_pMovement->ReleaseReference();
            m_pRoutine = static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject());
            ASSERT_TRUE(m_pFighter->AddPropertySet(m_pRoutine));
            m_pRoutine->ReleaseReference();
            // Attack is put in both states on purpose: the moves under test write Down, Dead,
            // Parade or Stand, so a state still at Attack shows that a move has not touched it.
            m_pRoutine->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_Attack));
            m_pRoutine->SetFallbackAniState(bTPropertyContainer<gEAniState>(gEAniState_Attack));
            // Kept so that TearDown can undo MakePlayer(). Without a session there is no player to
            // keep, and null is stored.
            m_pOldPlayer = gCSession::GetInstance() ? gCSession::GetInstance()->GetPlayer() : nullptr;
        }
        // Undoes what outlives the fixture: the session's player, the scripts' module pointers,
        // the effect system and the timer. Each step that needs a singleton checks that it is
        // there, because this also runs after a SetUp that stopped half way.
        void TearDown() override
        {
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetPlayer(eCEntityProxy(m_pOldPlayer));
            // Script() pointed each script at m_iLibrary, a member of this fixture. The pointer is
            // taken back while the proxies still lead to their scripts; once the list is cleared
            // there is no way left to reach them from here, and the scripts could keep the address
            // of a dead object.
            for (auto const & pProxy : m_arrBound)
                pProxy->GetScript()->m_pScriptModule = nullptr;
            m_arrBound.clear();
            // A plain effect system takes the recorder's place and the recorder is deleted.
            // Handles a move stored refer to entries of the recorder and mean nothing after this.
            if (gCEffectModule * pModule = gCEffectModule::GetInstance())
                delete pModule->ReplaceSystem(new gCEffectSystem);
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetFixedFrameTime(0.0f);
            Timer.SetMinFPS(m_fSavedMaxFrameTime > 0.0f ? m_fSavedMaxFrameTime / 10.0f : 0.0f);
            Timer.SetSleep(nullptr, nullptr);
            Timer.SetClock(nullptr, nullptr);
        }

        // The species name is set before the component joins the entity. The entity holds the
        // component afterwards, and the returned pointer is borrowed. EXPECT is used instead of
        // ASSERT because the function returns a value.
        static gCCombatSystem_PS * AddCombat(eCDynamicEntity & a_Entity)
        {
            auto * pCombat = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
            pCombat->SetCombatSpecies(bCString("MoveRuns"));
            EXPECT_TRUE(a_Entity.AddPropertySet(pCombat));
            pCombat->ReleaseReference();
            return pCombat;
        }
        // The z axis of the world matrix is the entity's forward direction. The translation is
        // written first and the axis changed after it, so that the facing is laid over a complete
        // matrix; the whole result replaces the entity's matrix at once. Left out, the direction
        // is +z.
        static void Place(eCDynamicEntity * a_pEntity, bCVector const & a_vecPosition,
                          bCVector const & a_vecForward = bCVector(0.0f, 0.0f, 1.0f))
        {
            bCMatrix matWorld;
            matWorld.SetToTranslation(a_vecPosition);
            matWorld.ModifyZAxis(a_vecForward);
            a_pEntity->SetWorldMatrix(matWorld);
        }
        // A script of that name counts as loaded; the body, when given, runs
        // on every call with the raw integer argument.
        void Script(char const * a_pcName, std::function<TSI32(std::intptr_t)> a_Body = nullptr)
        {
            // Binding a script means giving it a non-null module pointer; the address of an int of
            // the fixture serves, as nothing here reads through it. The proxy is kept in
            // m_arrBound so that TearDown can undo the binding. A name that never passes through
            // here stays unbound, which several tests use on purpose.
            m_arrBound.push_back(std::make_unique<eCScriptProxyScript>(bCString(a_pcName)));
            m_arrBound.back()->GetScript()->m_pScriptModule = &m_iLibrary;
            // A call without a body leaves an earlier body of that name in place. With neither,
            // the call gets the recording admin's own answer, which a test can set through
            // m_mapAnswers.
            if (a_Body)
                m_Scripts.m_mapBodies[a_pcName] = std::move(a_Body);
        }
        // One entry for each recorded call of that script, so the size is the number of calls.
        // Tests compare the size before and after an update to find the update that made the call.
        std::vector<std::string> CallsNamed(char const * a_pcName) const
        {
            std::vector<std::string> arrNames;
            for (auto const & Call : m_Scripts.Calls(a_pcName))
                arrNames.push_back(Call.strName);
            return arrNames;
        }
        // One frame of the game clock: 50 ms.
        static TSF32 Frame()
        {
            // The fixed frame time and the clock are moved by the same 50 ms, and the clock is
            // moved before Update() reads it. The time is given in milliseconds here, while the
            // returned frame time is in seconds, 0.05.
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetFixedFrameTime(50.0f);
            g_u32MoveRunClock += 50;
            Timer.IncreaseMasterFrameCounter();
            Timer.Update(TSFalse);
            return Timer.GetFrameTimeInSeconds();
        }
        // The ASSERT leaves only this helper, not the test that called it. The player that was set
        // before is put back by TearDown.
        void MakePlayer(eCEntity * a_pEntity)
        {
            ASSERT_NE(gCSession::GetInstance(), nullptr);
            gCSession::GetInstance()->SetPlayer(eCEntityProxy(dynamic_cast<eCDynamicEntity *>(a_pEntity)));
        }
        // Asked from the component on each call instead of being kept, so it follows m_pAnimation.
        // It must not be called after that component has left the fighter.
        eCWrapper_emfx3ActorInstance & Actor() const { return m_pAnimation->GetActorWrapper(); }
        // Gives the owner as a plain number to compare. In the expectations 5 stands on tracks a
        // running move plays on, 6 on a body motion that a finished move left behind, 7 on the
        // body track of a full-body parade, and 2 on tracks that were handed back.
        TSI32                          Owner(eEMotionType a_enuTrack) const
        {
            return static_cast<TSI32>(m_pAnimation->GetMotionOwner(a_enuTrack));
        }
        // The file name of the motion playing on the track; empty when none plays.
        std::string MotionOn(eEMotionType a_enuTrack) const
        {
            // A track can still hold a motion that no longer plays; that counts as empty here. The
            // name is cut at its first dot, and a name without a dot comes back whole because
            // find() then gives npos. The expected names are in lower case even where a test asked
            // for the motion with capitals.
            eCMotionResource2 * pMotion = m_pAnimation->GetMotion(a_enuTrack);
            if (!pMotion || !Actor().IsMotionRunning(a_enuTrack))
                return "";
            std::string const strFile = pMotion->GetFileName().GetText();
            return strFile.substr(0, strFile.find('.'));
        }
        // Plays a motion endlessly on a track of the fighter.
        void PlayOn(eEMotionType a_enuTrack, char const * a_pcMotion, eCAnimation_PS * a_pAnimation = nullptr)
        {
            // Without a component given, the fighter's own is used. The motion is loaded directly,
            // so it plays when the call returns. The track's owner is not set here; a test that
            // depends on the owner sets it after this call.
            eCAnimation_PS * pAnimation = a_pAnimation ? a_pAnimation : m_pAnimation;
            pAnimation->SetMotion(a_enuTrack, eCAnimation2Admin::GetInstance()->QueryMotionDataEntity(
                                                  bCString(a_pcMotion), eEResourceLoadMode_Direct));
            eSMotionPlayBackDesc Desc;
            pAnimation->PlayMotion(a_enuTrack, &Desc, TSFalse);
        }
        // The species holds the move under its name, so other moves and styles can refer to it by
        // that name. The returned pointer is the object the species runs: properties a test
        // changes later take effect on the next start, without adding the move again.
        template <typename T> T * AddMove(char const * a_pcName)
        {
            auto * pMove = static_cast<T *>(T::CreateObject());
            pMove->SetName(bCString(a_pcName));
            m_pSpecies->AddMove(pMove);
            pMove->ReleaseReference();
            return pMove;
        }

        CMoveRunScripts                                   m_Scripts; // before the game: it registers first
        CGameSandbox                                      m_Game;
        std::vector<std::unique_ptr<eCScriptProxyScript>> m_arrBound;
        int                                               m_iLibrary           = 0;
        CMoveRunEffects *                                 m_pEffects           = nullptr;
        gCCombatAdmin *                                   m_pAdmin             = nullptr;
        gCCombatSpecies *                                 m_pSpecies           = nullptr;
        gCCombatStyleMelee *                              m_pStyle             = nullptr;
        gCCombatAIMeleeMoveRuns *                         m_pMeleeAI           = nullptr;
        gCCombatAIRangedMoveRuns *                        m_pRangedAI          = nullptr;
        gCCombatMoveAim *                                 m_pNext              = nullptr;
        eCDynamicEntity *                                 m_pFighter           = nullptr;
        eCDynamicEntity *                                 m_pTarget            = nullptr;
        gCCombatSystem_PS *                               m_pCombat            = nullptr;
        gCCombatSystem_PS *                               m_pTargetCombat      = nullptr;
        eCAnimation_PS *                                  m_pAnimation         = nullptr;
        CRecordingMovement *                              m_pMovement          = nullptr;
        gCScriptRoutine_PS *                              m_pRoutine           = nullptr;
        eCDynamicEntity *                                 m_pOldPlayer         = nullptr;
        TSF32                                             m_fSavedMaxFrameTime = 0.0f;
    };

    // The tolerance for play times and speeds that went through the animation system. Values that
    // are only copied or come from one exact division are compared without it.
    constexpr TSF32 g_fRunNear = 1e-4f;
} // namespace

// --- the stumble ----------------------------------------------------------------------------

TEST(CombatMoveStumbleData, ThePropertyTableTheDefaultsAndTheStateSubset)
{
    // Pins the names, categories and descriptions of the stored properties as the type reports
    // them. Documents address properties by name, so a changed name would leave stored values
    // unread.
    g_ExpectProperties(
        gCCombatMoveStumble::GetThisType(),
        {{"AnimationFile", "Animation", "The animation file of this movestumble"},
         {"MovementDistance", "Move", "The distance to move forward"},
         {"ResultingAniState", "Move", "The resulting ani state after this stumble"},
         {"MoveDuration", "Move",
          "The duration of this move. This is the abs. time where the move is finished but animation will play "
          "until it's end"},
         {"StumbleDuration", "Move", "The duration of this move in sec."},
         {"MovementBegin", "Move", "The animation time where the movemeleement begins"},
         {"MovementEnd", "Move", "The animation time where the movemeleement ends"},
         {"BlendInTime", "Move", "The time to blend the move in"}});
    auto * pMove = static_cast<gCCombatMoveStumble *>(gCCombatMoveStumble::CreateObject());
    EXPECT_EQ(pMove->GetBlendInTime(), 0.2f);
    EXPECT_EQ(pMove->GetMoveDuration(), 0.0f);
    EXPECT_EQ(pMove->GetResultingAniState().GetValue(), gEAniState_Stand);
    EXPECT_EQ(pMove->GetCombatAction(), gECombatAction_Stumble);
    bCPropertyTypeBase const * pState = nullptr;
    // The property is looked up by name and not by index, so this part does not depend on the
    // position of ResultingAniState in the table.
    for (TSI32 i = 0; i < gCCombatMoveStumble::GetThisType().GetPropertyTypeCount(); ++i)
        if (gCCombatMoveStumble::GetThisType().GetPropertyType(i).GetPropertyName() == bCString("ResultingAniState"))
            pState = &gCCombatMoveStumble::GetThisType().GetPropertyType(i);
    ASSERT_NE(pState, nullptr);
    struct SCase
    {
        char const * pcText;
        bool         bTaken;
        gEAniState   enuAfter;
    };
    // All cases run on the same object, one after the other. A refused text must leave the earlier
    // value: Sneak is refused while Down is set, so Down stays, and Nothing is refused after
    // DeadBack. Reordering the cases would change the expected values.
    for (SCase const & Case :
         {SCase{"gEAniState_Down", true, gEAniState_Down}, SCase{"gEAniState_Sneak", false, gEAniState_Down},
          SCase{"gEAniState_DeadBack", true, gEAniState_DeadBack},
          SCase{"gEAniState_Nothing", false, gEAniState_DeadBack}})
    {
        EXPECT_EQ(pState->SetValueFromText(pMove, bCString(Case.pcText)) != 0, Case.bTaken) << Case.pcText;
        EXPECT_EQ(pMove->GetResultingAniState().GetValue(), Case.enuAfter) << Case.pcText;
    }
    // Frames in text.
    bCString strText;
    // The duration is kept in seconds but written as a number of frames: 1.0 s gives "25", so one
    // frame is 0.04 s. The stored documents further down use the same rule.
    pMove->SetMoveDuration(1.0f);
    for (TSI32 i = 0; i < gCCombatMoveStumble::GetThisType().GetPropertyTypeCount(); ++i)
        if (gCCombatMoveStumble::GetThisType().GetPropertyType(i).GetPropertyName() == bCString("MoveDuration"))
            gCCombatMoveStumble::GetThisType().GetPropertyType(i).GetValueAsText(pMove, strText);
    EXPECT_STREQ(strText.GetText(), "25");
    bTObjArray<bCString>              arrNames;
    bTObjArray<bCString>              arrOther;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    // The animation file was never set on this move, and its empty name is still listed as one
    // dependency.
    pMove->GetDependencies(arrNames, arrOther, arrTemplates);
    ASSERT_EQ(arrNames.GetCount(), 1) << "the empty name too";
    pMove->ReleaseReference();
}

// The stumble is started in three ways: from a combo record, from two directions, and through the
// combat component. The first two call Start() directly, so the test owns the returned record and
// deletes it, and no move becomes current. The third one makes the move current and is then driven
// through its window by setting the play time by hand.
TEST_F(CombatMoveRuns, AStumbleTakesTheBodyPushesInItsWindowAndEndsIntoItsState)
{
    auto * pStumble = AddMove<gCCombatMoveStumble>("Stumble");
    pStumble->SetAnimationFile(bCString("Aniguy_Wave_N_X"));
    pStumble->SetMoveDuration(1.0f);
    pStumble->SetStumbleDuration(0.5f);
    pStumble->SetMovementBegin(0.2f);
    pStumble->SetMovementEnd(0.6f);
    pStumble->SetMovementDistance(100.0f);
    pStumble->AccessResultingAniState() = gEAniState_Down;

    // A missing motion starts nothing and changes nothing.
    pStumble->SetAnimationFile(bCString("Aniguy_None"));
    // A start that finds no motion has to fail before it touches anything: no movement command, no
    // current move. The existing name is then put back for the rest of the test.
    EXPECT_FALSE(m_pCombat->StartMove(pStumble, nullptr, gECombatMove_Stumble));
    EXPECT_TRUE(m_pMovement->m_arrCommands.empty());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    pStumble->SetAnimationFile(bCString("Aniguy_Wave_N_X"));

    // The body tracks 0 to 3 are taken, the overlays keep playing.
    PlayOn(eEMotionType_Primary2, "aniguy_bow");
    PlayOn(eEMotionType_Overlay1, "aniguy_bow");
    ASSERT_EQ(MotionOn(eEMotionType_Primary2), "aniguy_bow");
    gSComboDataStumble Combo;
    // The two vectors have lengths other than 1 to show which one is normalised. The stumble
    // direction (0, 0, 3) becomes the facing (0, 0, 1), while the attacker's axis is stored as the
    // push exactly as given, (0, 0, -2).
    Combo.m_vecAttackerAxis          = bCVector(0.0f, 0.0f, -2.0f);
    Combo.m_vecStumbleDirection      = bCVector(0.0f, 0.0f, 3.0f);
    gSCombatMoveInstance * pInstance = pStumble->Start(m_pCombat, nullptr, &Combo);
    ASSERT_NE(pInstance, nullptr);
    auto * pRecord = gCCombatMoveStumble::GetStumbleInstance(pInstance);
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_vecAlignDirection, bCVector(0.0f, 0.0f, 1.0f)) << "normalised";
    EXPECT_EQ(pRecord->m_vecMoveDirection, bCVector(0.0f, 0.0f, -2.0f));
    EXPECT_EQ(MotionOn(eEMotionType_Primary1), "aniguy_wave_n_x");
    EXPECT_EQ(Owner(eEMotionType_Primary1), 5);
    // MoveDuration / StumbleDuration = 1.0 / 0.5: one second of animation is squeezed into half a
    // second.
    EXPECT_NEAR(Actor().GetPlaySpeed(eEMotionType_Primary1), 2.0f, g_fRunNear);
    EXPECT_EQ(MotionOn(eEMotionType_Primary2), "");
    EXPECT_EQ(Owner(eEMotionType_Primary2), 2);
    EXPECT_EQ(MotionOn(eEMotionType_Overlay1), "aniguy_bow");
    // Both calls switch the script-driven movement and rotation off, so that the stumble alone
    // moves the fighter. The end of the move has to switch them on again.
    EXPECT_EQ(m_pMovement->Names(), (std::vector<std::string>{"EnableMovementFromSPU", "EnableRotationFromSPU"}));
    EXPECT_FALSE(m_pMovement->IsMovementFromSPUEnabled());
    EXPECT_FALSE(m_pMovement->IsRotationFromSPUEnabled());
    delete pInstance;
    // The start by directions: the push as given, the facing normalised.
    gCCombatMoveStumble::gSCombatMoveInstanceStumble * pByDirections =
        pStumble->Start(m_pCombat, bCVector(3.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, -4.0f));
    ASSERT_NE(pByDirections, nullptr);
    EXPECT_EQ(pByDirections->m_vecMoveDirection, bCVector(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(pByDirections->m_vecAlignDirection, bCVector(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(pByDirections->m_pStyle, nullptr);
    delete pByDirections;
    // The target has no animation component. Start() then answers null instead of a record.
    EXPECT_EQ(pStumble->Start(m_pTargetCombat, bCVector(1.0f), bCVector(1.0f)), nullptr) << "no body";

    // Through the component's stumble: the push along the attacker's axis
    // (its height does not push), 100 units over 0.2 s of real time.
    m_pSpecies->SetStumble(bCString("Stumble"));
    // The first vector is the attacker's axis and becomes the push, the second one becomes the
    // facing, normalised to (1, 0, 0). The two are at right angles here, so a mix-up would show in
    // both.
    ASSERT_TRUE(m_pCombat->StartStumble(gECombatMove_Stumble, bCVector(0.0f, 7.0f, 2.0f), bCVector(2.0f, 0.0f, 0.0f)));
    ASSERT_EQ(m_pCombat->GetCurrentMove(), pStumble);
    pRecord = gCCombatMoveStumble::GetStumbleInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_vecAlignDirection, bCVector(1.0f, 0.0f, 0.0f));
    struct SFrame
    {
        TSF32 fPlayTime;
        TSF32 fSpeed; // along z
    };
    // The window is 0.2 to 0.6 of the animation, its begin included and its end not: at 0.2 the
    // push is on, at 0.6 it is 0. At double speed these 0.4 s pass in 0.2 s, so 100 units need 100
    // / 0.2 = 500 per second.
    for (SFrame const & Frame :
         {SFrame{0.1f, 0.0f}, SFrame{0.2f, 500.0f}, SFrame{0.5f, 500.0f}, SFrame{0.6f, 0.0f}, SFrame{0.9f, 0.0f}})
    {
        m_pMovement->m_arrCommands.clear();
        Actor().SetPlayTime(eEMotionType_Primary1, Frame.fPlayTime);
        EXPECT_TRUE(m_pCombat->UpdateCurrentMove()) << Frame.fPlayTime;
        EXPECT_NEAR(pRecord->m_fPlayTime, Frame.fPlayTime, g_fRunNear);
        ASSERT_EQ(m_pMovement->Names(),
                  (std::vector<std::string>{"EnableCombatRotationFromSPU", "EnableCombatMovementFromSPU"}));
        EXPECT_TRUE(m_pMovement->m_arrCommands[0].m_bFirst);
        EXPECT_EQ(m_pMovement->m_arrCommands[0].m_vecValue, pRecord->m_vecAlignDirection);
        // Outside the window the combat movement is not switched off; it stays on with a velocity
        // of 0. So the fighter is held in place before and after the push instead of falling back
        // to another movement.
        EXPECT_TRUE(m_pMovement->m_arrCommands[1].m_bFirst) << "the combat movement stays on";
        EXPECT_NEAR(m_pMovement->m_arrCommands[1].m_vecValue.GetZ(), Frame.fSpeed, 0.01f) << Frame.fPlayTime;
        // The attacker's axis had a height of 7. No part of it may reach the velocity.
        EXPECT_EQ(m_pMovement->m_arrCommands[1].m_vecValue.GetY(), 0.0f);
    }
    EXPECT_EQ(m_pRoutine->GetAniState().GetValue(), gEAniState_Attack);

    // The natural end: the state, then the hand-back.
    m_pMovement->m_arrCommands.clear();
    // MoveDuration is 1.0, so this play time ends the run. The update then answers false, and the
    // component has no current move any more.
    Actor().SetPlayTime(eEMotionType_Primary1, 1.0f);
    EXPECT_FALSE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    EXPECT_EQ(m_pRoutine->GetAniState().GetValue(), gEAniState_Down);
    EXPECT_EQ(m_pRoutine->GetFallbackAniState().GetValue(), gEAniState_Attack) << "the fallback is left";
    EXPECT_EQ(Owner(eEMotionType_Primary1), 6);
    // The order of the hand-back: first the combat movement and rotation end, then the
    // script-driven ones are allowed again, and the stop comes last. Only the animation state is
    // changed at the end; the fallback state keeps what the routine had.
    EXPECT_EQ(m_pMovement->Names(),
              (std::vector<std::string>{"EnableCombatMovementFromSPU", "EnableCombatRotationFromSPU",
                                        "EnableMovementFromSPU", "EnableRotationFromSPU", "StopMovement"}));
    EXPECT_TRUE(m_pMovement->m_arrCommands[4].m_bFirst);

    // Falling at the end: the ground is searched again instead.
    m_pMovement->m_optFalling = TSTrue;
    ASSERT_TRUE(m_pCombat->StartMove(pStumble, nullptr, gECombatMove_Stumble));
    m_pMovement->m_arrCommands.clear();
    m_pCombat->FinishCurrentMove();
    ASSERT_FALSE(m_pMovement->m_arrCommands.empty());
    EXPECT_EQ(m_pMovement->m_arrCommands.back().m_strName, "MarkSpatialStateAsUninited");
    EXPECT_FALSE(m_pMovement->m_arrCommands.back().m_bFirst);
}

// Without MoveDuration and StumbleDuration there is nothing to divide, and the motion plays at
// speed 1. The test then compares the two ways out: Stop() freezes the body and leaves the
// animation state alone, while a motion that has stopped by itself counts as the natural end and
// sets the state.
TEST_F(CombatMoveRuns, AStoppedStumbleFreezesAndLeavesTheStateAndNoDurationsPlayAtSpeedOne)
{
    auto * pStumble = AddMove<gCCombatMoveStumble>("Stumble");
    pStumble->SetAnimationFile(bCString("aniguy_wave_n_x"));
    pStumble->SetMovementBegin(0.2f);
    pStumble->SetMovementEnd(0.6f);
    pStumble->SetMovementDistance(100.0f);
    pStumble->AccessResultingAniState() = gEAniState_Dead;
    ASSERT_TRUE(m_pCombat->StartMove(pStumble, nullptr, gECombatMove_Stumble));
    EXPECT_NEAR(Actor().GetPlaySpeed(eEMotionType_Primary1), 1.0f, g_fRunNear);
    auto * pRecord = gCCombatMoveStumble::GetStumbleInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_vecMoveDirection, bCVector(0.0f)) << "plain combo data: no push";
    // The record is changed by hand, because a start without a stumble record carries no push. At
    // speed 1 the window of 0.4 s carries 100 units, so the expected velocity is 100 / 0.4 = 250,
    // half of what the run at double speed needs in the test above.
    pRecord->m_vecMoveDirection = bCVector(1.0f, 0.0f, 0.0f);
    Actor().SetPlayTime(eEMotionType_Primary1, 0.3f);
    m_pMovement->m_arrCommands.clear();
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    ASSERT_EQ(m_pMovement->m_arrCommands.size(), 2u);
    EXPECT_NEAR(m_pMovement->m_arrCommands[1].m_vecValue.GetX(), 250.0f, 0.01f) << "distance / window";

    pStumble->Stop(m_pCombat->GetCurrentMoveInstance());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    // Speed 0 keeps the last pose on the body track. The Attack state of the fixture is still
    // there in the next check although the move names Dead.
    EXPECT_EQ(Actor().GetPlaySpeed(eEMotionType_Primary1), 0.0f);
    EXPECT_EQ(m_pRoutine->GetAniState().GetValue(), gEAniState_Attack);

    // Without a movement component the body still plays; the run ends when
    // the motion stops.
    ASSERT_TRUE(m_pFighter->RemovePropertySet(m_pMovement));
    // The component may be gone once the entity has dropped it, so the fixture's pointer is
    // cleared and cannot be used by mistake.
    m_pMovement = nullptr;
    ASSERT_TRUE(m_pCombat->StartMove(pStumble, nullptr, gECombatMove_Stumble));
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    // A motion at speed 0 is reported as not running. The stumble takes that as its end, and since
    // nobody called Stop() the state Dead is set.
    Actor().SetPlaySpeed(eEMotionType_Primary1, 0.0f);
    EXPECT_FALSE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(m_pRoutine->GetAniState().GetValue(), gEAniState_Dead);
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
}

// --- the parade ----------------------------------------------------------------------------

TEST_F(CombatMoveRuns, AParadeBlendsInByItsModeAndGivesTheStatesBack)
{
    auto * pParade = AddMove<gCCombatMoveParade>("Parade");
    pParade->SetBlendInAnimationFile(bCString("aniguy_wave_n_x"));
    pParade->SetBlendAniDuration(0.4f);
    pParade->SetBlendInTime(0.2f);
    m_pCombat->SetCurrentTarget(m_pTarget);

    // Full body: every track handed back, the blend-in fitted into BlendInTime.
    PlayOn(eEMotionType_Primary1, "aniguy_bow");
    PlayOn(eEMotionType_Primary3, "aniguy_bow");
    PlayOn(eEMotionType_Overlay2, "aniguy_bow");
    ASSERT_TRUE(m_pCombat->StartMove(pParade, m_pStyle, gECombatMove_Parade));
    auto * pRecord = gCCombatMoveParade::GetParadeInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_FALSE(pRecord->m_bIsPlayer);
    // The state to give back is Stand, although the routine was in Attack when the parade began.
    // That is why both states read Stand after the finish further down.
    EXPECT_EQ(pRecord->m_enuRestoreAniState, gEAniState_Stand);
    EXPECT_EQ(pRecord->m_enuQueuedComboMove, gECombatMove_None);
    EXPECT_EQ(MotionOn(eEMotionType_Primary1), "aniguy_wave_n_x");
    EXPECT_EQ(Owner(eEMotionType_Primary1), 7);
    // BlendAniDuration / BlendInTime = 0.4 / 0.2: the blend-in is played at double speed so that
    // it fits.
    EXPECT_NEAR(Actor().GetPlaySpeed(eEMotionType_Primary1), 2.0f, g_fRunNear);
    EXPECT_EQ(MotionOn(eEMotionType_Primary3), "");
    EXPECT_EQ(MotionOn(eEMotionType_Overlay2), "");
    EXPECT_EQ(Owner(eEMotionType_Overlay2), 2);
    EXPECT_EQ(m_pRoutine->GetAniState().GetValue(), gEAniState_Parade);
    EXPECT_EQ(m_pRoutine->GetFallbackAniState().GetValue(), gEAniState_Parade);
    m_pMovement->m_arrCommands.clear();
    m_pCombat->FinishCurrentMove();
    EXPECT_EQ(m_pRoutine->GetAniState().GetValue(), gEAniState_Stand);
    EXPECT_EQ(m_pRoutine->GetFallbackAniState().GetValue(), gEAniState_Stand);
    // The one thing a finished parade tells the movement is to align with the current target
    // again.
    ASSERT_EQ(m_pMovement->Names(), (std::vector<std::string>{"SetAlignmentTarget"}));
    EXPECT_EQ(m_pMovement->m_arrCommands[0].m_pEntity, m_pTarget);
    EXPECT_EQ(MotionOn(eEMotionType_Primary1), "aniguy_wave_n_x") << "the tracks are left to the next move";

    // Overlay: track 5 at its blend-in time; the body track is given up
    // unless owner 10 holds it.
    struct SCase
    {
        TSI32 iBodyOwner;
        TSI32 iBodyOwnerAfter;
    };
    // With the overlay the body track is handled by its owner: a motion left by a finished move
    // (6) is handed back as 2, one of owner 10 stays. The motion itself now plays on Overlay2 at
    // speed 1, since only the full-body form is fitted into BlendInTime.
    for (SCase const & Case : {SCase{6, 2}, SCase{10, 10}})
    {
        pParade->SetOverlayBlend(true);
        PlayOn(eEMotionType_Primary1, "aniguy_bow");
        m_pAnimation->SetMotionOwner(eEMotionType_Primary1, static_cast<eEMotionOwner>(Case.iBodyOwner));
        ASSERT_TRUE(m_pCombat->StartMove(pParade, m_pStyle, gECombatMove_Parade));
        EXPECT_EQ(Owner(eEMotionType_Primary1), Case.iBodyOwnerAfter) << Case.iBodyOwner;
        EXPECT_EQ(MotionOn(eEMotionType_Overlay2), "aniguy_wave_n_x");
        EXPECT_EQ(Owner(eEMotionType_Overlay2), 5);
        EXPECT_NEAR(Actor().GetPlaySpeed(eEMotionType_Overlay2), 1.0f, g_fRunNear);
        m_pCombat->FinishCurrentMove();
    }

    // No such motion: only a body motion a finished move left behind fades
    // (owner 6 becomes 2); the parade still runs.
    pParade->SetBlendInAnimationFile(bCString("aniguy_none"));
    // A missing blend-in motion does not stop the parade from starting. The body track is then
    // looked at by its owner alone: 6 is handed back, 5 belongs to something still running and is
    // kept.
    for (SCase const & Case : {SCase{6, 2}, SCase{5, 5}})
    {
        m_pAnimation->SetMotionOwner(eEMotionType_Primary1, static_cast<eEMotionOwner>(Case.iBodyOwner));
        ASSERT_TRUE(m_pCombat->StartMove(pParade, m_pStyle, gECombatMove_Parade));
        EXPECT_EQ(Owner(eEMotionType_Primary1), Case.iBodyOwnerAfter) << Case.iBodyOwner;
        EXPECT_EQ(m_pRoutine->GetAniState().GetValue(), gEAniState_Parade);
        m_pCombat->FinishCurrentMove();
    }

    // The parade parries its style's attack types from within the cone.
    pParade->SetParadeAngle(90.0f * g_fDegToRad);
    ASSERT_TRUE(m_pCombat->StartMove(pParade, m_pStyle, gECombatMove_Parade));
    gSCombatMoveInstance * pInstance = m_pCombat->GetCurrentMoveInstance();
    struct SParry
    {
        gECombatParadeType enuAttack;
        bCVector           vecAttack; // from the attacker to the fighter
        bool               bParried;
    };
    // The fighter looks along +z and the attack vector runs from the attacker to the fighter, so
    // (0, 0, -1) is a blow from the front. With 90 degrees a blow exactly from the side is still
    // parried, one from behind is not. The type has to match as well: Magic and None fail even
    // from the front, because the style parades Weapon.
    for (SParry const & Case : {SParry{gECombatParadeType_Weapon, bCVector(0.0f, 0.0f, -1.0f), true},
                                SParry{gECombatParadeType_Weapon, bCVector(-1.0f, 0.0f, 0.0f), true},
                                SParry{gECombatParadeType_Weapon, bCVector(0.0f, 0.0f, 1.0f), false},
                                SParry{gECombatParadeType_Magic, bCVector(0.0f, 0.0f, -1.0f), false},
                                SParry{gECombatParadeType_None, bCVector(0.0f, 0.0f, -1.0f), false}})
        EXPECT_EQ(pParade->IsInParade(pInstance, Case.enuAttack, Case.vecAttack) != 0, Case.bParried)
            << Case.enuAttack << " " << Case.vecAttack.GetX() << "," << Case.vecAttack.GetZ();
    EXPECT_FALSE(pParade->IsInteruptable(pInstance));
    m_pCombat->FinishCurrentMove();

    // Without a geometry entity nothing starts.
    EXPECT_EQ(pParade->Start(nullptr, m_pStyle, nullptr), nullptr);

    // Without a movement component the parade runs and ends, only the
    // alignment is left out.
    ASSERT_TRUE(m_pFighter->RemovePropertySet(m_pMovement));
    m_pMovement = nullptr;
    pParade->SetBlendOutTime(0.1f);
    m_pCombat->SetCurrentTarget(nullptr);
    ASSERT_TRUE(m_pCombat->StartMove(pParade, m_pStyle, gECombatMove_Parade));
    // At most three frames, so that the loop ends even if the parade goes on. The loop also stops
    // as soon as another move or none is current, because the expectation inside speaks of a
    // running parade.
    for (int i = 0; i < 3 && m_pCombat->GetCurrentMove() == pParade; ++i)
    {
        Frame();
        EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    }
    m_pCombat->FinishCurrentMove();
    EXPECT_EQ(m_pRoutine->GetAniState().GetValue(), gEAniState_Stand);
}

// The player's parade lasts at least HoldDuration and BlendOutTime past the
// release; a key that came during the hold starts on a release within 0.2 s.
TEST_F(CombatMoveRuns, ThePlayersParadeHoldsWhileTheScriptSaysAndStartsAQueuedKeyOnlySoon)
{
    auto * pParade = AddMove<gCCombatMoveParade>("Parade");
    // With these values a parade ends at the later of release and 0.5, plus 0.3. Released at 0 or
    // 0.3 it ends at 0.8, released at 1.0 it ends at 1.3.
    pParade->SetHoldDuration(0.5f);
    pParade->SetBlendOutTime(0.3f);
    pParade->AccessPlayerHoldScript().SetScript(bCString("ParadeHeld"));
    bool bHeld = false;
    // The body reads bHeld at the moment of the call, so the loop below can let go of the key in
    // the middle of a parade by changing the variable.
    Script("ParadeHeld", [&bHeld](std::intptr_t) { return bHeld ? 1 : 0; });
    MakePlayer(m_pFighter);
    TSF32 const fStep = Frame();
    ASSERT_NEAR(fStep, 0.05f, 1e-4f);

    struct SCase
    {
        TSF32        fRelease; // the hold script answers 1 until then
        TSF32        fQueueAt; // an attack key then (negative: none)
        TSF32        fEnd;     // the parade ends on the first frame past it
        char const * pcNext;   // the move after it, or nullptr
    };
    // The last two cases differ in the age of the key at the release at 1.0. Pressed at 0.85 it is
    // 0.15 s old and starts "Next" right at the release; pressed at 0.75 it is 0.25 s old, has
    // gone stale, and the parade blends out until 1.3 as if no key had come.
    for (SCase const & Case :
         {SCase{0.0f, -1.0f, 0.8f, nullptr}, SCase{0.3f, -1.0f, 0.8f, nullptr}, SCase{1.0f, -1.0f, 1.3f, nullptr},
          SCase{1.0f, 0.85f, 1.0f, "Next"}, SCase{1.0f, 0.75f, 1.3f, nullptr}})
    {
        ASSERT_TRUE(m_pCombat->StartMove(pParade, m_pStyle, gECombatMove_Parade));
        auto * pRecord = gCCombatMoveParade::GetParadeInstance(m_pCombat->GetCurrentMoveInstance());
        ASSERT_NE(pRecord, nullptr);
        EXPECT_TRUE(pRecord->m_bIsPlayer);
        // For the player the end is still open at the start: 0 stands in the record until the
        // release is known. A fighter run by the AI has its end set from the beginning.
        EXPECT_EQ(pRecord->m_fHoldEndTime, 0.0f);
        TSF32 fTime   = 0.0f;
        bool  bQueued = false;
        while (m_pCombat->GetCurrentMove() == pParade && fTime < 3.0f)
        {
            // The time after this frame is worked out in advance, because the update may end the
            // parade and the record must not be read after that. The hold answer is set from the
            // same time, before the update asks for it.
            fTime = pRecord->m_fTime + Frame();
            bHeld = fTime < Case.fRelease;
            // The key is pressed in the first frame at or past fQueueAt, and only once. It must be
            // accepted and remembered in the record while the parade stays the current move.
            if (Case.fQueueAt >= 0.0f && !bQueued && pRecord->m_fTime >= Case.fQueueAt)
            {
                bQueued = true;
                EXPECT_TRUE(m_pCombat->StartComboMove(gECombatMove_Attack)) << "swallowed or queued";
                EXPECT_EQ(pRecord->m_enuQueuedComboMove, gECombatMove_Attack);
                EXPECT_EQ(m_pCombat->GetCurrentMove(), pParade) << "queued while held";
            }
            TSBool const bGoesOn = m_pCombat->UpdateCurrentMove();
            if (m_pCombat->GetCurrentMove() == pParade)
            {
                EXPECT_TRUE(bGoesOn);
                // The parade state lasts as long as the key is held, and at least for
                // HoldDuration. In the blend-out after that the routine is already back at Stand
                // although the parade is still the current move.
                EXPECT_EQ(m_pRoutine->GetAniState().GetValue(),
                          bHeld || fTime <= 0.5f ? gEAniState_Parade : gEAniState_Stand)
                    << fTime;
            }
        }
        // The end can only fall on a frame, so it may come up to one step of 0.05 s after the
        // computed time, but not before it. The small tolerance takes up the rounding of the
        // summed frame times.
        EXPECT_GT(fTime, Case.fEnd - 1e-4f) << Case.fRelease << " " << Case.fQueueAt;
        EXPECT_LE(fTime, Case.fEnd + fStep + 1e-4f) << Case.fRelease << " " << Case.fQueueAt;
        EXPECT_EQ(m_pCombat->GetCurrentMove() ? std::string(m_pCombat->GetCurrentMove()->GetName().GetText()) : "",
                  Case.pcNext ? Case.pcNext : "")
            << Case.fRelease << " " << Case.fQueueAt;
        m_pCombat->FinishCurrentMove();
    }
    EXPECT_FALSE(m_Scripts.Calls("ParadeHeld").empty());
    EXPECT_EQ(m_Scripts.Calls("ParadeHeld")[0].pSelf, m_pFighter);

    // Keys 2, 9 and 10 are never queued; AttackSec starts at once, Parade is
    // swallowed.
    ASSERT_TRUE(m_pCombat->StartMove(pParade, m_pStyle, gECombatMove_Parade));
    gSCombatMoveInstance * pInstance = m_pCombat->GetCurrentMoveInstance();
    // These three keys need no queue, so CanStartComboMove() lets them through while the parade is
    // held; Attack is answered false here because it would have to wait. What then becomes of a
    // key that was let through is seen in the calls after it.
    for (gECombatMove const enuKey : {gECombatMove_AttackSec, gECombatMove_CounterParade, gECombatMove_Parade})
        EXPECT_TRUE(pParade->CanStartComboMove(pInstance, enuKey)) << enuKey;
    EXPECT_FALSE(pParade->CanStartComboMove(pInstance, gECombatMove_Attack));
    // A combo call can answer true without any change of move. The parade takes in a second Parade
    // key and a key without a move, so the caller sees success while the parade goes on; AttackSec
    // is the one that really leads to "Next".
    EXPECT_TRUE(m_pCombat->StartComboMove(gECombatMove_Parade));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pParade);
    EXPECT_TRUE(m_pCombat->StartComboMove(gECombatMove_AttackLeft)) << "no move for the key: swallowed";
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pParade);
    EXPECT_TRUE(m_pCombat->StartComboMove(gECombatMove_AttackSec));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), m_pNext);
    m_pCombat->FinishCurrentMove();
}

// The turn keys add to the turn angle, which turns the alignment away from
// the target past 10 degrees and decays at 45 degrees per second, never
// past 0.
TEST_F(CombatMoveRuns, ThePlayersTurnAngleGrowsByTheKeysAndDecaysToZero)
{
    auto * pParade = AddMove<gCCombatMoveParade>("Parade");
    // Ten seconds of hold and a script that always answers 1 keep the parade alive through all
    // frames of this test, so only the turn angle changes.
    pParade->SetHoldDuration(10.0f);
    pParade->AccessPlayerHoldScript().SetScript(bCString("ParadeHeld"));
    Script("ParadeHeld", [](std::intptr_t) { return 1; });
    MakePlayer(m_pFighter);
    m_pCombat->SetCurrentTarget(m_pTarget);
    TSF32 const fStep = Frame();
    ASSERT_GT(fStep, 0.0f);
    ASSERT_TRUE(m_pCombat->StartMove(pParade, m_pStyle, gECombatMove_Parade));
    auto * pRecord = gCCombatMoveParade::GetParadeInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    struct SAction
    {
        TSU32 u32Key;
        TSU32 u32Kind;
        TSF32 fValue;
        TSF32 fAdded;
    };
    // A held or pressed key adds its value times 1.1 times the frame time: 1.0 gives 0.055 in a
    // frame of 0.05 s, 0.5 gives half of that. An axis adds 0.002 for each unit whatever the frame
    // time, so 4.0 gives 0.008. Left is negative, right positive; a release and keys that do not
    // turn add nothing.
    for (SAction const & Case : {SAction{gEActionKey_TurnRight, gEActionKind_Held, 1.0f, 1.1f * fStep},
                                 SAction{gEActionKey_TurnRight, gEActionKind_Pressed, 0.5f, 0.55f * fStep},
                                 SAction{gEActionKey_TurnLeft, gEActionKind_Held, 1.0f, -1.1f * fStep},
                                 SAction{gEActionKey_TurnLeft, gEActionKind_Axis, 4.0f, -0.008f},
                                 SAction{gEActionKey_TurnRight, gEActionKind_Axis, 4.0f, 0.008f},
                                 SAction{gEActionKey_TurnRight, gEActionKind_Released, 1.0f, 0.0f},
                                 SAction{gEActionKey_MoveForward, gEActionKind_Held, 1.0f, 0.0f}})
    {
        // Each case starts again from 0.25, so the amounts do not add up. An angle other than 0
        // also shows that the action adds to the angle instead of setting it.
        pRecord->m_fTurnAngle = 0.25f;
        m_pCombat->OnAction(gSAction(Case.u32Key, Case.u32Kind, 0.0f, Case.fValue));
        EXPECT_NEAR(pRecord->m_fTurnAngle, 0.25f + Case.fAdded, 1e-5f) << Case.u32Key << " " << Case.u32Kind;
    }

    // 45 degrees per second over 0.05 s are 2.25 degrees, about 0.039 radians.
    TSF32 const fDecay = 45.0f * g_fDegToRad * fStep;
    struct SDecay
    {
        TSF32        fBefore;
        TSF32        fAfter;
        bool         bAlignTarget; // the movement has an alignment target
        char const * pcCommand;
    };
    // An angle of 0.5, about 29 degrees, is past the 10 degrees and gives a look-at direction.
    // Angles of 0.001 are smaller than one step of the decay and must end at exactly 0 from either
    // side. With a small angle the target is set again only if the movement has none, and at -0.5
    // without an alignment target no command comes at all.
    for (SDecay const & Case :
         {SDecay{0.5f, 0.5f - fDecay, true, "SetAlignmentLookAt"}, SDecay{-0.001f, 0.0f, true, nullptr},
          SDecay{0.001f, 0.0f, true, nullptr}, SDecay{0.0f, 0.0f, false, "SetAlignmentTarget"},
          SDecay{-0.5f, -0.5f + fDecay, false, nullptr}})
    {
        pRecord->m_fTurnAngle             = Case.fBefore;
        // Sets what the recording movement answers when it is asked for its alignment target. The
        // update decides by this answer whether a command is needed.
        m_pMovement->m_optAlignmentTarget = Case.bAlignTarget ? static_cast<eCEntity *>(m_pTarget) : nullptr;
        m_pMovement->m_arrCommands.clear();
        Frame();
        EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
        EXPECT_NEAR(pRecord->m_fTurnAngle, Case.fAfter, 1e-6f) << Case.fBefore;
        if (Case.fBefore < 0.0f)
        {
            EXPECT_LE(pRecord->m_fTurnAngle, 0.0f);
        }
        ASSERT_EQ(m_pMovement->m_arrCommands.size(), Case.pcCommand ? 1u : 0u) << Case.fBefore;
        if (!Case.pcCommand)
            continue;
        EXPECT_EQ(m_pMovement->m_arrCommands[0].m_strName, Case.pcCommand);
        EXPECT_TRUE(m_pMovement->m_arrCommands[0].m_bFirst);
        if (std::string(Case.pcCommand) == "SetAlignmentLookAt")
        {
            // The facing (0, 0, 1) turned by the angle about the vertical.
            bCVector const & vecLook = m_pMovement->m_arrCommands[0].m_vecValue;
            EXPECT_NEAR(vecLook.GetY(), 0.0f, 1e-5f);
            // The direction is turned by the angle as it was before the decay of this frame, 0.5
            // and not 0.46; the tolerance is small enough to tell the two apart. The clamp keeps a
            // rounded value just above 1 out of acos, which would give NaN. The sign of the turn
            // is not seen by acos.
            EXPECT_NEAR(std::acos(std::clamp(vecLook.GetZ(), -1.0f, 1.0f)), 0.5f, 1e-4f);
        }
        else
        {
            EXPECT_EQ(m_pMovement->m_arrCommands[0].m_pEntity, m_pTarget);
        }
    }
    m_pCombat->FinishCurrentMove();
}

// A fighter that is not the player holds for HoldDuration and then asks its
// melee fight AI; without a target it never ends by itself.
TEST_F(CombatMoveRuns, AFightersParadeAsksItsFightAIAfterEachHold)
{
    auto * pParade = AddMove<gCCombatMoveParade>("Parade");
    pParade->SetHoldDuration(0.5f);
    pParade->SetBlendOutTime(0.3f);
    ASSERT_EQ(m_pCombat->GetCurrentFightAI(), m_pMeleeAI);
    Frame();

    // No target: the end moves on every frame.
    ASSERT_TRUE(m_pCombat->StartMove(pParade, m_pStyle, gECombatMove_Parade));
    auto * pRecord = gCCombatMoveParade::GetParadeInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_fHoldEndTime, 0.5f);
    // Forty frames are 2 s, far past the 0.5 + 0.3 at which a fixed end would have come. After
    // each update the end lies BlendOutTime ahead of the current time, so it can never be reached,
    // and the AI is not asked.
    for (int i = 0; i < 40; ++i)
    {
        Frame();
        ASSERT_TRUE(m_pCombat->UpdateCurrentMove()) << i;
        EXPECT_NEAR(pRecord->m_fHoldEndTime, pRecord->m_fTime + 0.3f, 1e-5f);
    }
    EXPECT_EQ(m_pMeleeAI->m_iAsked, 0);
    m_pCombat->FinishCurrentMove();

    // A target: the AI is asked once the hold is over; Parade renews it,
    // any other answer is started as a combo.
    m_pCombat->SetCurrentTarget(m_pTarget);
    ASSERT_TRUE(m_pCombat->StartMove(pParade, m_pStyle, gECombatMove_Parade));
    pRecord = gCCombatMoveParade::GetParadeInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    m_pMeleeAI->m_enuAnswer = gECombatMove_Parade;
    // Runs until the first question, with 2 s as an upper bound in case it does not come. On the
    // way each frame must have told the movement to align with the target.
    while (m_pMeleeAI->m_iAsked == 0 && pRecord->m_fTime < 2.0f)
    {
        m_pMovement->m_arrCommands.clear();
        Frame();
        ASSERT_TRUE(m_pCombat->UpdateCurrentMove());
        ASSERT_FALSE(m_pMovement->m_arrCommands.empty());
        EXPECT_EQ(m_pMovement->m_arrCommands.back().m_strName, "SetAlignmentTarget");
        EXPECT_EQ(m_pMovement->m_arrCommands.back().m_pEntity, m_pTarget);
    }
    EXPECT_GE(pRecord->m_fTime, 0.5f - 1e-5f);
    EXPECT_LT(pRecord->m_fTime, 0.55f + 1e-5f);
    // The answer Parade starts a new hold from the moment of the question, so the next question
    // comes another 0.5 s later.
    EXPECT_NEAR(pRecord->m_fHoldEndTime, pRecord->m_fTime + 0.5f, 1e-5f);
    m_pMeleeAI->m_enuAnswer = gECombatMove_Attack;
    // The current move is checked before the record is read: once the answer Attack has started
    // "Next", the parade's record must not be touched, and the first half of the condition ends
    // the loop before that happens.
    while (m_pCombat->GetCurrentMove() == pParade && pRecord->m_fTime < 2.0f)
    {
        Frame();
        m_pCombat->UpdateCurrentMove();
    }
    EXPECT_EQ(m_pCombat->GetCurrentMove(), m_pNext) << "the attack combo began";
    EXPECT_EQ(m_pMeleeAI->m_iAsked, 2);
    m_pCombat->FinishCurrentMove();
}

// The fight AI weighs a parade against the target's melee blow.
TEST_F(CombatMoveRuns, TheParadesWeightFollowsTheTargetsBlow)
{
    auto * pParade = AddMove<gCCombatMoveParade>("Parade");
    pParade->SetParadeAngle(90.0f * g_fDegToRad);
    m_pStyle->SetHitRange(200.0f);
    // A melee blow needs a body to play on, and the blow moves its fighter through the movement
    // component. So the target gets both here before it can start the blow.
    GiveMoveRunBody(*m_pTarget);
    auto * pTargetMovement = new CRecordingMovement;
    ASSERT_TRUE(m_pTarget->AddPropertySet(pTargetMovement));
    pTargetMovement->ReleaseReference();
    auto * pBlow = AddMove<gCCombatMoveMelee>("Blow");
    pBlow->SetAnimationFile(bCString("aniguy_wave_n_x"));
    bTObjArray<gCCombatMoveMeleePhase> arrPhases;
    gCCombatMoveMeleePhase             Hit;
    Hit.AccessPhaseType() = gECombatPhaseType_Hit;
    // The blow lands at move time 0.4. The last case puts the run at 0.5, past that point, where
    // there is nothing left to parry.
    Hit.SetHitPoint(0.4f);
    arrPhases.Add(Hit);
    pBlow->SetPhases(arrPhases);
    pBlow->SetMoveDuration(0.8f);
    gSFAIMoveDesc Desc;
    EXPECT_EQ(pParade->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), 0.0f) << "the target runs no move";

    struct SCase
    {
        char const *       pcWhat;
        gECombatAction     enuAction;
        gECombatParadeType enuParadeType;
        TSF32              fTargetZ;
        bCVector           vecFacing;
        TSF32              fTargetTime;
        TSF32              fWeight;
    };
    bCVector const vecFore(0.0f, 0.0f, 1.0f);
    // Full weight 1 needs an attack in reach, from the front, of a type the style parades, and
    // still ahead of its hit point. A target that does something other than attack, or an
    // uncovered type, leaves 0.2. A blow that cannot hit, because of distance, facing or time,
    // gives 0.
    for (SCase const & Case :
         {SCase{"an attack", gECombatAction_Attack, gECombatParadeType_Weapon, 150.0f, vecFore, 0.0f, 1.0f},
          SCase{"a parade", gECombatAction_Parade, gECombatParadeType_Weapon, 150.0f, vecFore, 0.0f, 0.2f},
          SCase{"not paradeable", gECombatAction_Attack, gECombatParadeType_Magic, 150.0f, vecFore, 0.0f, 0.2f},
          SCase{"out of reach", gECombatAction_Attack, gECombatParadeType_Weapon, 600.0f, vecFore, 0.0f, 0.0f},
          SCase{"behind", gECombatAction_Attack, gECombatParadeType_Weapon, 150.0f, bCVector(0.0f, 0.0f, -1.0f), 0.0f,
                0.0f},
          SCase{"past the hit", gECombatAction_Attack, gECombatParadeType_Weapon, 150.0f, vecFore, 0.5f, 0.0f}})
    {
        // The blow and the style are shared by all cases and are changed in place, so each case
        // sets every property it depends on. The style's parade type is put back after the loop.
        pBlow->AccessAction()        = Case.enuAction;
        m_pStyle->AccessParadeType() = Case.enuParadeType;
        Place(m_pFighter, bCVector(0.0f, 0.0f, 0.0f), Case.vecFacing);
        Place(m_pTarget, bCVector(0.0f, 0.0f, Case.fTargetZ), bCVector(0.0f, 0.0f, -1.0f));
        ASSERT_TRUE(m_pTargetCombat->StartMove(pBlow, m_pStyle, gECombatMove_Attack)) << Case.pcWhat;
        // The run time is written straight into the record; no frames have to pass to bring the
        // blow to the wanted moment.
        m_pTargetCombat->GetCurrentMoveInstance()->m_fTime = Case.fTargetTime;
        EXPECT_NEAR(pParade->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), Case.fWeight, 1e-6f)
            << Case.pcWhat;
        m_pTargetCombat->FinishCurrentMove();
    }
    m_pStyle->AccessParadeType() = gECombatParadeType_Weapon;
}

// --- the aim -------------------------------------------------------------------------------

// The aim's record is told by the move that runs it and by its own type: a
// record of another kind under an aim, and an aim record under another
// move, are no aim records.
TEST(CombatMoveAimData, TheAimRecordIsToldByItsMoveAndItsType)
{
    auto * pAim   = static_cast<gCCombatMoveAim *>(gCCombatMoveAim::CreateObject());
    auto * pMelee = static_cast<gCCombatMoveMelee *>(gCCombatMoveMelee::CreateObject());
    // The three records live on the stack and are not made by a start. They differ in type only,
    // so the answer can depend on nothing but the type and the move pointer that the loop sets.
    gCCombatMoveAim::gSCombatMoveInstanceAim AimRecord;
    gSCombatMoveInstance                     PlainRecord;
    gSCombatMoveInstanceMelee                MeleeRecord;
    struct SCase
    {
        char const *           pcWhat;
        gSCombatMoveInstance * pRecord;
        gCCombatMove *         pMove;
        bool                   bAim;
    };
    for (SCase const & Case : {SCase{"an aim record of the aim", &AimRecord, pAim, true},
                               SCase{"an aim record of a melee move", &AimRecord, pMelee, false},
                               SCase{"a plain record of the aim", &PlainRecord, pAim, false},
                               SCase{"a melee record of the aim", &MeleeRecord, pAim, false},
                               SCase{"an aim record of no move", &AimRecord, nullptr, false}})
    {
        // GetAimInstance() needs both signs at once: the move must be an aim and the record must
        // be the aim's own kind. Each false case breaks one of the two.
        Case.pRecord->m_pMove = Case.pMove;
        EXPECT_EQ(gCCombatMoveAim::GetAimInstance(Case.pRecord),
                  Case.bAim ? static_cast<gSCombatMoveInstance *>(&AimRecord) : nullptr)
            << Case.pcWhat;
        // The pointer is taken back after each case, so no record refers to a move when the moves
        // are released at the end.
        Case.pRecord->m_pMove = nullptr;
    }
    EXPECT_EQ(gCCombatMoveAim::GetAimInstance(nullptr), nullptr);
    pMelee->ReleaseReference();
    pAim->ReleaseReference();
}

TEST(CombatMoveAimData, ThePropertyTableAndTheDefaults)
{
    g_ExpectProperties(
        gCCombatMoveAim::GetThisType(),
        {{"RelaxedAnimationFile", "Animation",
          "The animation file containing an up/down blend while holding the bow relaxed."},
         {"StretchedAnimationFile", "Animation",
          "The animation file containing an up/down blend while stretching the bow."},
         {"BowAnimationFile", "Animation",
          "The animation file containing the bow's animation from relaxed to stretched position."},
         {"ElevationAngle", "Animation",
          "The min/max angle (in degrees) within the animation. Both animations are supposed to be at min angle in "
          "the first frame and at max angle in the last frame."},
         {"StretchDuration", "Timing",
          "The time (in seconds) it takes to pull the bow from relaxed to stretched position."},
         {"RaiseDuration", "Timing", "The time (in seconds) it takes to raise the bow."},
         {"LowerDuration", "Timing", "The time (in seconds) it takes to lower the bow."},
         {"OnCalcAimAngle", "Script", "Script to call for calculation of the aim elevation angle."},
         {"OnCalcAimStretch", "Script", "Script to call for calculation of the stretch position."},
         {"ComboAttack", "Combo", "The next move in the combo for combat action 'attack'."},
         {"ComboAttackBeginTime", "Combo", "The start time of the combo move for combat action 'attack'."},
         {"ArcherEffect", "Effects", "The effect to play on the archer while aiming."},
         {"BowEffect", "Effects", "The effect to play on the bow while stretching."},
         {"OnGetSpeedFactor", "Script", "The speed dfactor script for this move."}});
    auto * pAim = static_cast<gCCombatMoveAim *>(gCCombatMoveAim::CreateObject());
    EXPECT_EQ(pAim->GetElevationAngle().GetMin(), -90.0f);
    EXPECT_EQ(pAim->GetElevationAngle().GetMax(), 90.0f);
    EXPECT_STREQ(pAim->GetOnCalcAimAngle().GetScriptName().GetText(), "OnCalcAimAngle");
    EXPECT_TRUE(pAim->GetOnCalcAimStretch().GetScriptName().IsEmpty());
    // All time ranges start as 0..0, so an aim without settings is stretched and raised from its
    // first frame and its combo window is open from the start.
    for (bCRange1 const * pRange : {&pAim->GetStretchDuration(), &pAim->GetRaiseDuration(), &pAim->GetLowerDuration(),
                                    &pAim->GetComboAttackBeginTime()})
    {
        EXPECT_EQ(pRange->GetMin(), 0.0f);
        EXPECT_EQ(pRange->GetMax(), 0.0f);
    }
    EXPECT_EQ(pAim->GetCombatAction(), gECombatAction_None);
    gSFAIMoveDesc Desc;
    // The aim's weight is a constant 1; neither fighter nor a combo record is needed to ask for
    // it.
    EXPECT_EQ(pAim->GetFAIWeight(nullptr, nullptr, Desc, nullptr), 1.0f);
    pAim->SetBowAnimationFile(bCString("b"));
    pAim->SetRelaxedAnimationFile(bCString("r"));
    pAim->SetStretchedAnimationFile(bCString("s"));
    bTObjArray<bCString>              arrNames;
    bTObjArray<bCString>              arrOther;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pAim->GetDependencies(arrNames, arrOther, arrTemplates);
    // At least three, as the base move may add names of its own. The first three come in a fixed
    // order: bow, relaxed, stretched.
    ASSERT_GE(arrNames.GetCount(), 3);
    EXPECT_STREQ(arrNames[0].GetText(), "b");
    EXPECT_STREQ(arrNames[1].GetText(), "r");
    EXPECT_STREQ(arrNames[2].GetText(), "s");
    // A copy carries every property.
    pAim->AccessStretchDuration().SetMinMax(1.0f, 2.0f);
    gCCombatMoveAim Copy(*pAim);
    EXPECT_EQ(Copy.GetStretchDuration(), pAim->GetStretchDuration());
    EXPECT_EQ(Copy.GetBowAnimationFile(), pAim->GetBowAnimationFile());
    pAim->ReleaseReference();
}

// The ranged moves' speed factor: the script's whole number / 100, clamped.
TEST_F(CombatMoveRuns, TheSpeedFactorPicksFromEachRange)
{
    bCRange1 Range;
    Range.SetMinMax(1.0f, 3.0f);
    eCScriptProxyScript None;
    // Without a script the factor is 0, and the scaled value then is the lower end of the range. A
    // script that is named but not loaded counts the same and is not called, as the empty call
    // list shows.
    EXPECT_EQ(g_GetCombatMoveSpeedFactor(None, m_pCombat), 0.0f);
    EXPECT_EQ(g_GetCombatMoveSpeedScaledValue(None, m_pCombat, Range), 1.0f) << "no script: the minimum";
    eCScriptProxyScript Unbound(bCString("SpeedNotLoaded"));
    EXPECT_EQ(g_GetCombatMoveSpeedScaledValue(Unbound, m_pCombat, Range), 1.0f) << "an unbound script: the minimum";
    EXPECT_TRUE(m_Scripts.Calls("SpeedNotLoaded").empty());
    TSI32 iAnswer = 0;
    Script("Speed", [&iAnswer](std::intptr_t) { return iAnswer; });
    eCScriptProxyScript Speed(bCString("Speed"));
    struct SCase
    {
        TSI32 iAnswer;
        TSF32 fValue;
    };
    // The value is min + (max - min) * clamp(answer / 100, 0, 1). In 1..3 an answer of 25 gives 1
    // + 2 * 0.25 = 1.5; 150 is held at the upper end and -20 at the lower.
    for (SCase const & Case :
         {SCase{0, 1.0f}, SCase{50, 2.0f}, SCase{25, 1.5f}, SCase{100, 3.0f}, SCase{150, 3.0f}, SCase{-20, 1.0f}})
    {
        iAnswer = Case.iAnswer;
        EXPECT_FLOAT_EQ(g_GetCombatMoveSpeedScaledValue(Speed, m_pCombat, Range), Case.fValue) << Case.iAnswer;
    }
    ASSERT_FALSE(m_Scripts.Calls("Speed").empty());
    EXPECT_EQ(m_Scripts.Calls("Speed").back().pSelf, m_pFighter);
    EXPECT_EQ(m_Scripts.Calls("Speed").back().pOther, nullptr);
    EXPECT_EQ(m_Scripts.Calls("Speed").back().iParam, 0);
}

namespace
{
    // The aim of the tests: the relaxed blend 1 s long, the stretched 2 s,
    // the bow's 0.8 s.
    gCCombatMoveAim * SetUpAim(gCCombatMoveAim * a_pAim)
    {
        a_pAim->SetRelaxedAnimationFile(bCString("aniguy_relaxed"));
        a_pAim->SetStretchedAnimationFile(bCString("aniguy_stretched"));
        a_pAim->SetBowAnimationFile(bCString("aniguy_bow"));
        a_pAim->SetArcherEffect(bCString("eff_aim"));
        a_pAim->SetBowEffect(bCString("eff_bow"));
        // Each range has equal ends, so a speed factor cannot change these times: 1 s to stretch
        // and 0.5 s to raise. The worked numbers of the aim tests rest on them, and a test that
        // needs the factor to show sets wider ranges.
        a_pAim->AccessStretchDuration().SetMinMax(1.0f, 1.0f);
        a_pAim->AccessRaiseDuration().SetMinMax(0.5f, 0.5f);
        a_pAim->AccessLowerDuration().SetMinMax(0.0f, 0.0f);
        return a_pAim;
    }
} // namespace

// Follows one aim from its start through a frame to its end. The two blends are not played: they
// stand at speed 0 on two overlay tracks, and the aim moves their play time and weight itself.
TEST_F(CombatMoveRuns, AnAimHoldsTheBlendsStillAndStopsItsEffectsOnce)
{
    gCCombatMoveAim * pAim = SetUpAim(AddMove<gCCombatMoveAim>("Aim"));
    eCDynamicEntity * pBow = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pBow, nullptr);
    eCAnimation_PS * pBowAnimation = GiveMoveRunBody(*pBow);
    auto *           pInventory    = new CBowInventory;
    pInventory->m_pBow             = pBow;
    ASSERT_TRUE(m_pFighter->AddPropertySet(pInventory));
    pInventory->ReleaseReference();
    m_pEffects->m_mapKnown = {{"eff_aim", 1}, {"eff_bow", 1}, {"eff_other", 1}};
    // This effect is started by the test, not by the aim, and takes the first entry in the list.
    // It must still run after the aim has ended, which shows that the aim stops by handle and not
    // by target. The aim's own effects are therefore entries 1 and 2.
    void * pOther          = m_pEffects->StartEffect(bCString("eff_other"), m_pFighter, nullptr, nullptr, TSTrue);

    ASSERT_TRUE(m_pCombat->StartMove(pAim, m_pStyle, gECombatMove_Aim));
    auto * pRecord = gCCombatMoveAim::GetAimInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    // An elevation of 0 degrees lies in the middle of the default range of -90 to 90. The blend
    // 0.5 puts the relaxed motion of 1 s at 0.5 and the stretched one of 2 s at 1.0.
    EXPECT_EQ(pRecord->m_fElevationBlend, 0.5f);
    struct STrack
    {
        eEMotionType enuTrack;
        char const * pcMotion;
        TSF32        fTime;
    };
    for (STrack const & Track : {STrack{eEMotionType_Overlay2, "aniguy_relaxed", 0.5f},
                                 STrack{eEMotionType_Overlay1, "aniguy_stretched", 1.0f}})
    {
        EXPECT_EQ(MotionOn(Track.enuTrack), Track.pcMotion);
        EXPECT_EQ(Owner(Track.enuTrack), 5);
        EXPECT_EQ(Actor().GetPlaySpeed(Track.enuTrack), 0.0f);
        EXPECT_NEAR(Actor().GetPlayTime(Track.enuTrack), Track.fTime, g_fRunNear) << "half its length";
        // The blends start with a weight of g_fEpsilon and not of 0; the later updates keep the
        // same lower bound.
        EXPECT_NEAR(Actor().GetTargetWeight(Track.enuTrack), g_fEpsilon, 1e-7f);
    }
    EXPECT_EQ(static_cast<TSI32>(pBowAnimation->GetMotionOwner(eEMotionType_Primary1)), 5);
    EXPECT_EQ(pBowAnimation->GetActorWrapper().GetPlaySpeed(eEMotionType_Primary1), 0.0f);
    ASSERT_EQ(m_pEffects->m_arrStarts.size(), 3u);
    EXPECT_EQ(m_pEffects->m_arrStarts[1]->strName, "eff_aim");
    EXPECT_EQ(m_pEffects->m_arrStarts[1]->pTarget, m_pFighter);
    EXPECT_TRUE(m_pEffects->m_arrStarts[1]->bPermanent);
    EXPECT_EQ(m_pEffects->m_arrStarts[2]->strName, "eff_bow");
    EXPECT_EQ(m_pEffects->m_arrStarts[2]->pTarget, pBow);
    EXPECT_EQ(pRecord->m_pArcherEffectHandle, m_pEffects->m_arrStarts[1].get());
    EXPECT_EQ(pRecord->m_pBowEffectHandle, m_pEffects->m_arrStarts[2].get());

    // A quarter second: the stretch a quarter, the raise half way; the bow
    // follows both; no angle script keeps the elevation.
    pRecord->m_fTime = 0.25f;
    EXPECT_TRUE(pAim->Update(pRecord));
    EXPECT_EQ(pRecord->m_fElevationBlend, 0.5f);
    EXPECT_NEAR(Actor().GetTargetWeight(eEMotionType_Overlay2), 0.5f, 1e-5f);
    EXPECT_NEAR(Actor().GetTargetWeight(eEMotionType_Overlay1), 0.125f, 1e-5f);
    EXPECT_NEAR(pBowAnimation->GetActorWrapper().GetPlayTime(eEMotionType_Primary1), 0.8f * 0.25f * 0.5f, 1e-4f);

    // A record of another kind that names the aim and this archer is no
    // aim record: its frame plays nothing and writes nothing into it.
    {
        // This record has the right move and the right archer but the wrong type. Its time of 0.9
        // would change both weights if the aim took it for its own; they stay at the values of the
        // frame before, and the update still answers true.
        gSCombatMoveInstanceMelee Foreign;
        Foreign.m_pMove         = pAim;
        Foreign.m_pCombatSystem = m_pCombat;
        Foreign.m_fTime         = 0.9f;
        EXPECT_TRUE(pAim->Update(&Foreign));
        EXPECT_NEAR(Actor().GetTargetWeight(eEMotionType_Overlay2), 0.5f, 1e-5f) << "the blends as they were";
        EXPECT_NEAR(Actor().GetTargetWeight(eEMotionType_Overlay1), 0.125f, 1e-5f);
        EXPECT_FLOAT_EQ(Foreign.m_fTime, 0.9f);
        // Both pointers are cleared before the record goes out of scope, since it belongs to
        // neither the move nor the combat system.
        Foreign.m_pMove         = nullptr;
        Foreign.m_pCombatSystem = nullptr;
    }

    // The end: the blends stop, each effect stops once; the other effect runs on.
    m_pCombat->FinishCurrentMove();
    EXPECT_EQ(MotionOn(eEMotionType_Overlay1), "");
    EXPECT_EQ(MotionOn(eEMotionType_Overlay2), "");
    // One stop for each handle, the archer's effect before the bow's. A second stop of the same
    // effect would make the list longer.
    EXPECT_EQ(m_pEffects->m_arrStops,
              (std::vector<void *>{m_pEffects->m_arrStarts[1].get(), m_pEffects->m_arrStarts[2].get()}));
    EXPECT_FALSE(m_pEffects->m_arrStarts[1]->bRunning);
    EXPECT_FALSE(m_pEffects->m_arrStarts[2]->bRunning);
    EXPECT_TRUE(m_pEffects->m_arrStarts[0]->bRunning);
    EXPECT_EQ(pOther, m_pEffects->m_arrStarts[0].get());
    EXPECT_EQ(pBowAnimation->GetMotion(eEMotionType_Primary1) != nullptr, true) << "the bow is left for the shot";

    // An unknown effect gives no handle, and stopping it stops nothing else.
    m_pEffects->m_arrStops.clear();
    pAim->SetArcherEffect(bCString("eff_unknown"));
    ASSERT_TRUE(m_pCombat->StartMove(pAim, m_pStyle, gECombatMove_Aim));
    // The start was refused by the effect system, so the record holds null. The aim runs on, and
    // at its end two stops are still recorded: the one without a handle matches nothing, and the
    // test's own effect goes on.
    EXPECT_EQ(gCCombatMoveAim::GetAimInstance(m_pCombat->GetCurrentMoveInstance())->m_pArcherEffectHandle, nullptr);
    m_pCombat->FinishCurrentMove();
    EXPECT_TRUE(m_pEffects->m_arrStarts[0]->bRunning);
    EXPECT_EQ(m_pEffects->m_arrStops.size(), 2u);

    // Without a body the aim still runs; nothing plays and the blend stays.
    ASSERT_TRUE(m_pTargetCombat->StartMove(pAim, m_pStyle, gECombatMove_Aim));
    gSCombatMoveInstance * pBare = m_pTargetCombat->GetCurrentMoveInstance();
    pBare->m_fTime               = 0.7f;
    EXPECT_TRUE(pAim->Update(pBare));
    EXPECT_EQ(gCCombatMoveAim::GetAimInstance(pBare)->m_fElevationBlend, 0.5f);
    m_pTargetCombat->FinishCurrentMove();
}

TEST_F(CombatMoveRuns, TheAimsScriptsReadAndOverwriteTheirRecords)
{
    gCCombatMoveAim * pAim = SetUpAim(AddMove<gCCombatMoveAim>("Aim"));
    pAim->AccessElevationAngle().SetMinMax(-60.0f, 60.0f);
    std::vector<std::vector<TSF32>> arrAngleArgs;
    std::vector<std::vector<TSF32>> arrStretchArgs;
    TSF32                           fNewAngle   = 30.0f;
    TSF32                           fNewStretch = -1.0f; // negative: left as it is
    // The name is the aim's default for its angle script, so binding it is enough and no property
    // has to be set. The parameter is the address of the argument record; the body copies the
    // three values it was given and then writes its own angle back, which the aim reads after the
    // call.
    Script("OnCalcAimAngle",
           [&](std::intptr_t a_iRecord)
           {
               auto * pArgs = reinterpret_cast<gSCombatMoveAimAngleArgs *>(a_iRecord);
               arrAngleArgs.push_back({pArgs->m_fTime, pArgs->m_fShootPower, pArgs->m_fAngle});
               pArgs->m_fAngle = fNewAngle;
               return 0;
           });
    Script("AimStretch",
           [&](std::intptr_t a_iRecord)
           {
               auto * pArgs = reinterpret_cast<gSCombatMoveAimStretchArgs *>(a_iRecord);
               arrStretchArgs.push_back({pArgs->m_fTime, pArgs->m_fStretch});
               if (fNewStretch >= 0.0f)
                   pArgs->m_fStretch = fNewStretch;
               return 0;
           });
    ASSERT_TRUE(m_pCombat->StartMove(pAim, m_pStyle, gECombatMove_Aim));
    auto * pRecord = gCCombatMoveAim::GetAimInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    pRecord->m_fTime = 0.25f;
    EXPECT_TRUE(pAim->Update(pRecord));
    ASSERT_EQ(arrAngleArgs.size(), 1u);
    // The power equals the stretch here, 0.25 after 0.25 s. The angle handed over is the current
    // elevation, worked back from the blend: 0 at a blend of 0.5.
    EXPECT_EQ(arrAngleArgs[0], (std::vector<TSF32>{0.25f, 0.25f, 0.0f})) << "time, power, the current elevation";
    // An angle of 30 in -60..60 gives (30 + 60) / 120 = 0.75. The play times run the other way: a
    // blend of 0.75 stands at a quarter of each motion, 0.25 of the 1 s and 0.5 of the 2 s.
    EXPECT_FLOAT_EQ(pRecord->m_fElevationBlend, 0.75f);
    EXPECT_NEAR(Actor().GetPlayTime(eEMotionType_Overlay2), 1.0f * 0.25f, 1e-4f);
    EXPECT_NEAR(Actor().GetPlayTime(eEMotionType_Overlay1), 2.0f * 0.25f, 1e-4f);
    EXPECT_TRUE(arrStretchArgs.empty()) << "no stretch script named";

    // The stretch script changes the stretch, not the shot power.
    pAim->AccessOnCalcAimStretch().SetScript(bCString("AimStretch"));
    fNewStretch = 0.9f;
    EXPECT_TRUE(pAim->Update(pRecord));
    ASSERT_EQ(arrStretchArgs.size(), 1u);
    EXPECT_EQ(arrStretchArgs[0], (std::vector<TSF32>{0.25f, 0.25f}));
    // The weight is the raise, 0.5, times the stretch the script wrote, 0.9. The angle script is
    // still told a power of 0.25, so the shot's strength is computed from the time and not from
    // the changed stretch.
    EXPECT_NEAR(Actor().GetTargetWeight(eEMotionType_Overlay1), 0.5f * 0.9f, 1e-5f);
    EXPECT_NEAR(arrAngleArgs.back()[1], 0.25f, 1e-6f);
    // The angle of the last update is not stored as such; it comes back from the blend as -60 +
    // 0.75 * 120 = 30.
    EXPECT_NEAR(arrAngleArgs.back()[2], 30.0f, 1e-4f) << "the elevation kept from the last update";

    // Angles outside the range clamp the blend; a range of size 0 sits at
    // the middle whatever the script says.
    struct SCase
    {
        TSF32 fMin, fMax, fAngle, fBlend;
    };
    // An angle of 200 ends at a blend of 1 and one of -61 at 0. When both ends of the range are 10
    // there is no width to divide by, and the blend is 0.5 whether the script says 40 or 10.
    for (SCase const & Case : {SCase{-60.0f, 60.0f, 200.0f, 1.0f}, SCase{-60.0f, 60.0f, -61.0f, 0.0f},
                               SCase{10.0f, 10.0f, 40.0f, 0.5f}, SCase{10.0f, 10.0f, 10.0f, 0.5f}})
    {
        pAim->AccessElevationAngle().SetMinMax(Case.fMin, Case.fMax);
        fNewAngle = Case.fAngle;
        EXPECT_TRUE(pAim->Update(pRecord));
        EXPECT_FLOAT_EQ(pRecord->m_fElevationBlend, Case.fBlend) << Case.fMin << " " << Case.fAngle;
    }
    EXPECT_NEAR(Actor().GetPlayTime(eEMotionType_Overlay1), 1.0f, 1e-4f) << "half of the stretched blend";

    // A stretch duration of 0: full stretch and power from the first frame.
    pAim->AccessStretchDuration().SetMinMax(0.0f, 0.0f);
    pAim->AccessRaiseDuration().SetMinMax(0.0f, 0.0f);
    pAim->AccessOnCalcAimStretch().SetScript(bCString(""));
    pRecord->m_fTime = 0.0f;
    EXPECT_TRUE(pAim->Update(pRecord));
    EXPECT_EQ(pAim->CalcShootPower(pRecord), 1.0f);
    EXPECT_NEAR(Actor().GetTargetWeight(eEMotionType_Overlay1), 1.0f, 1e-6f);
    EXPECT_NEAR(Actor().GetTargetWeight(eEMotionType_Overlay2), 1.0f, 1e-6f);
    m_pCombat->FinishCurrentMove();
}

// One aim frame calls its five scripts in a fixed order, the fighter as
// self each time: the speed factor for the stretch, the stretch script, the
// speed factor for the shot power, the angle script, the speed factor for
// the raise. Each factor is its own call's answer, so a speed script that
// answers differently at each call moves each value by its own answer.
TEST_F(CombatMoveRuns, AnAimFrameAsksEachOfItsFiveScriptsOnceInOrder)
{
    gCCombatMoveAim * pAim = SetUpAim(AddMove<gCCombatMoveAim>("Aim"));
    pAim->AccessElevationAngle().SetMinMax(-60.0f, 60.0f);
    // Unlike in SetUpAim() the ranges have a width here. Each speed answer then gives a different
    // duration, and a mix-up of the three calls would show in the numbers.
    pAim->AccessStretchDuration().SetMinMax(1.0f, 2.0f);
    pAim->AccessRaiseDuration().SetMinMax(0.5f, 1.5f);
    std::vector<TSI32> arrSpeedAnswers;
    std::size_t        uSpeedCall = 0;
    std::vector<TSF32> arrStretchSeen;
    std::vector<TSF32> arrPowerSeen;
    // Hands out the answers in the order of the calls. The list has to be filled before the script
    // is called for the first time, since the remainder is taken by its size; the loop below fills
    // it before each update.
    Script("Speed", [&](std::intptr_t) { return arrSpeedAnswers[uSpeedCall++ % arrSpeedAnswers.size()]; });
    Script("AimStretch",
           [&](std::intptr_t a_iRecord)
           {
               auto * pArgs = reinterpret_cast<gSCombatMoveAimStretchArgs *>(a_iRecord);
               arrStretchSeen.push_back(pArgs->m_fStretch);
               // Halving the value makes two things visible: what the script was given is in
               // arrStretchSeen, and what it wrote must come out in the weight of the stretched
               // track.
               pArgs->m_fStretch *= 0.5f;
               return 0;
           });
    Script("OnCalcAimAngle",
           [&](std::intptr_t a_iRecord)
           {
               auto * pArgs = reinterpret_cast<gSCombatMoveAimAngleArgs *>(a_iRecord);
               arrPowerSeen.push_back(pArgs->m_fShootPower);
               pArgs->m_fAngle = 15.0f;
               return 0;
           });
    pAim->AccessOnGetSpeedFactor().SetScript(bCString("Speed"));
    pAim->AccessOnCalcAimStretch().SetScript(bCString("AimStretch"));
    ASSERT_TRUE(m_pCombat->StartMove(pAim, m_pStyle, gECombatMove_Aim));
    auto * pRecord = gCCombatMoveAim::GetAimInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);

    // The answers of the three speed calls; a factor is answer / 100 in 0..1.
    struct SCase
    {
        TSI32 iStretch, iPower, iRaise;
        TSF32 fTime;
    };
    // Worked for the first case at 0.3 s: the stretch lasts 1.2 s and is at 0.25, the power's
    // duration is 1.6 s and gives 0.1875, the raise lasts 1.5 s and is at 0.2. The third case has
    // answers below 0 and above 100, which count as 0 and 1.
    for (SCase const & Case : {SCase{20, 60, 100, 0.3f}, SCase{100, 0, 35, 0.7f}, SCase{-5, 250, 50, 1.1f}})
    {
        arrSpeedAnswers = {Case.iStretch, Case.iPower, Case.iRaise};
        uSpeedCall      = 0;
        // Calls and seen values of the start and of the case before are dropped, so the order
        // below is that of a single frame.
        m_Scripts.m_arrCalls.clear();
        arrStretchSeen.clear();
        arrPowerSeen.clear();
        pRecord->m_fTime = Case.fTime;
        EXPECT_TRUE(pAim->Update(pRecord));

        std::vector<std::string> arrOrder;
        for (auto const & Call : m_Scripts.m_arrCalls)
        {
            arrOrder.push_back(Call.strName);
            EXPECT_EQ(Call.pSelf, m_pFighter) << Call.strName;
            EXPECT_EQ(Call.pOther, nullptr) << Call.strName;
            if (Call.strName == "Speed")
                EXPECT_EQ(Call.iParam, 0);
        }
        EXPECT_EQ(arrOrder, (std::vector<std::string>{"Speed", "AimStretch", "Speed", "OnCalcAimAngle", "Speed"}))
            << Case.fTime;

        auto const  Factor   = [](TSI32 a_iAnswer) { return std::clamp(a_iAnswer / 100.0f, 0.0f, 1.0f); };
        // The expected values follow the formula min + (max - min) * factor step by step and are
        // compared exactly, so rewriting them in another form could change the last bit. The
        // stretch is not clamped at this point: in the third case the script is given 1.1, and the
        // clamp comes after it has answered.
        TSF32 const fStretch = Case.fTime / (1.0f + (2.0f - 1.0f) * Factor(Case.iStretch));
        TSF32 const fPower   = std::clamp(Case.fTime / (1.0f + (2.0f - 1.0f) * Factor(Case.iPower)), 0.0f, 1.0f);
        TSF32 const fRaise   = std::clamp(Case.fTime / (0.5f + (1.5f - 0.5f) * Factor(Case.iRaise)), 0.0f, 1.0f);
        ASSERT_EQ(arrStretchSeen.size(), 1u);
        EXPECT_EQ(arrStretchSeen[0], fStretch) << "the first answer scales the stretch";
        ASSERT_EQ(arrPowerSeen.size(), 1u);
        EXPECT_EQ(arrPowerSeen[0], fPower) << "the second answer scales the shot power";
        EXPECT_EQ(pRecord->m_fElevationBlend, (15.0f - -60.0f) / 120.0f);
        EXPECT_EQ(Actor().GetTargetWeight(eEMotionType_Overlay2), std::clamp(fRaise, g_fEpsilon, 1.0f))
            << "the third answer scales the raise";
        EXPECT_EQ(Actor().GetTargetWeight(eEMotionType_Overlay1),
                  std::clamp(fRaise * std::clamp(fStretch * 0.5f, 0.0f, 1.0f), g_fEpsilon, 1.0f));
    }
    m_pCombat->FinishCurrentMove();
}

// An aim frame keeps what its archer's entity answered for its inventory
// and animation sets, and asks again once any entity's sets changed: after
// each change the next frame works on the sets the archer holds then (its
// scripts run only with a body that has an actor; a set taken away gets no
// more blends), and the bow is the one the inventory held then.
TEST_F(CombatMoveRuns, AnAimFrameWorksOnTheSetsTheArcherHoldsAfterEachChange)
{
    gCCombatMoveAim * pAim = SetUpAim(AddMove<gCCombatMoveAim>("Aim"));
    Script("OnCalcAimAngle");
    eCDynamicEntity * pBow  = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    eCDynamicEntity * pHost = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_TRUE(pBow && pHost);
    eCAnimation_PS * pBowAnimation = GiveMoveRunBody(*pBow);
    PlayOn(eEMotionType_Primary1, "aniguy_bow", pBowAnimation);
    eCAnimation_PS * pOtherBody = GiveMoveRunBody(*pHost);
    ASSERT_TRUE(m_pCombat->StartMove(pAim, m_pStyle, gECombatMove_Aim));
    auto * pRecord = gCCombatMoveAim::GetAimInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    eCAnimation_PS * const pFirstBody = m_pAnimation;
    // Removing a set lets go of the entity's reference. These two keep both bodies alive while no
    // entity holds them, so their weights can still be read; they are released at the end of the
    // test.
    pFirstBody->AddReference();
    pOtherBody->AddReference();
    auto * pInventory   = new CBowInventory;
    pInventory->m_pBow  = pBow;
    // Grows by 0.05 with each case, so the expected raise, time / 0.5, is a new number in each
    // frame and an update that did nothing cannot pass for one that worked. With nine cases it
    // ends at 0.5, where the raise is just full.
    TSF32 fTime         = 0.05f;
    auto  RelaxedWeight = [](eCAnimation_PS * a_pBody)
    { return a_pBody->GetActorWrapper().GetTargetWeight(eEMotionType_Overlay2); };

    struct SCase
    {
        char const *          pcChange;
        std::function<bool()> Change;
    };
    for (SCase const & Case :
         std::initializer_list<SCase>{
             {"nothing", [] { return true; }},
             {"the body removed", [&] { return m_pFighter->RemovePropertySet(pFirstBody) != TSFalse; }},
             {"the body added again", [&] { return m_pFighter->AddPropertySet(pFirstBody) != TSFalse; }},
             {"an inventory with a bow added", [&] { return m_pFighter->AddPropertySet(pInventory) != TSFalse; }},
             {"the body replaced by another's", [&]
              { return pHost->RemovePropertySet(pOtherBody) && m_pFighter->SetPropertySet(pOtherBody) != TSFalse; }},
             {"the inventory removed by its class",
              [&] { return m_pFighter->RemovePropertySet(pInventory->GetClassName()) != TSFalse; }},
             {"the first body given back", [&] { return m_pFighter->SetPropertySet(pFirstBody) != TSFalse; }},
             {"the combat set told of another entity",
              [&]
              {
                  // Only the component's idea of its entity changes; the fighter keeps its sets.
                  // The host has given its body away by now, so the aim finds no actor there and
                  // must play nothing, though the fighter still has a body.
                  m_pCombat->SetEntity(pHost);
                  return true;
              }},
             {"the combat set told of the fighter again", [&]
              {
                  m_pCombat->SetEntity(m_pFighter);
                  return true;
              }}})
    {
        ASSERT_TRUE(Case.Change()) << Case.pcChange;
        eCEntity * const pArcher = m_pCombat->GetEntity();
        ASSERT_NE(pArcher, nullptr);
        // What the aim should find is read from the archer itself after the change. The
        // expectations thus follow the entity's present state and need no table of their own for
        // each case.
        auto * const pHeld  = static_cast<eCAnimation_PS *>(pArcher->GetPropertySet(eEPropertySetType_Animation));
        bool const   bReady = pHeld && pHeld->GetActorWrapper().GetInstance();
        bool const   bBow   = pArcher->GetPropertySet(eEPropertySetType_Inventory) != nullptr;
        fTime += 0.05f;
        // Weights and bow time are taken before the update, so the checks after it can demand that
        // the things the archer does not hold did not change at all.
        TSF32 const fFirstBefore = RelaxedWeight(pFirstBody);
        TSF32 const fOtherBefore = RelaxedWeight(pOtherBody);
        TSF32 const fBowBefore   = pBowAnimation->GetActorWrapper().GetPlayTime(eEMotionType_Primary1);
        m_Scripts.m_arrCalls.clear();
        pRecord->m_fTime = fTime;
        EXPECT_TRUE(pAim->Update(pRecord));

        ASSERT_EQ(CallsNamed("OnCalcAimAngle").size(), bReady ? 1u : 0u) << Case.pcChange;
        if (bReady)
            EXPECT_EQ(m_Scripts.Calls("OnCalcAimAngle")[0].pSelf, pArcher) << Case.pcChange;
        TSF32 const fRaised = std::clamp(fTime / 0.5f, g_fEpsilon, 1.0f);
        for (eCAnimation_PS * pBody : {pFirstBody, pOtherBody})
        {
            TSF32 const fBefore = pBody == pFirstBody ? fFirstBefore : fOtherBefore;
            // A body put back on the fighter may have lost its overlay motions. The weight is
            // checked only where the track still runs; for the held body without that motion
            // nothing is asked, and a body not held must be unchanged.
            if (bReady && pBody == pHeld && pBody->GetActorWrapper().IsMotionRunning(eEMotionType_Overlay2))
                EXPECT_NEAR(RelaxedWeight(pBody), fRaised, 1e-6f) << Case.pcChange;
            else if (pBody != pHeld)
                EXPECT_EQ(RelaxedWeight(pBody), fBefore) << Case.pcChange << ": a body the archer does not hold";
        }
        TSF32 const fBowNow = pBowAnimation->GetActorWrapper().GetPlayTime(eEMotionType_Primary1);
        if (bReady && bBow)
            EXPECT_NE(fBowNow, fBowBefore) << Case.pcChange << ": the bow follows the stretch";
        else
            EXPECT_EQ(fBowNow, fBowBefore) << Case.pcChange << ": no bow in hand";
    }
    m_pCombat->FinishCurrentMove();
    // The inventory was made with new and its first reference was kept through the cases, in
    // contrast to the other tests, which give it up right after adding. So it is released here
    // together with the two body references.
    pInventory->ReleaseReference();
    pOtherBody->ReleaseReference();
    pFirstBody->ReleaseReference();
}

// The aim hands the shot a ranged record that scripts read by its type.
TEST_F(CombatMoveRuns, TheAimsComboRecordCarriesTheAngleAndThePower)
{
    gCCombatMoveAim * pAim = SetUpAim(AddMove<gCCombatMoveAim>("Aim"));
    pAim->AccessElevationAngle().SetMinMax(-40.0f, 80.0f);
    pAim->AccessStretchDuration().SetMinMax(2.0f, 2.0f);
    ASSERT_TRUE(m_pCombat->StartMove(pAim, m_pStyle, gECombatMove_Aim));
    auto * pRecord = gCCombatMoveAim::GetAimInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    struct SCase
    {
        TSF32 fTime, fBlend, fAngle, fPower;
    };
    auto * pShoot = AddMove<gCCombatMoveShoot>("Shot");
    pShoot->AccessOnGetFAIWeight().SetScript(bCString("ShotWeight"));
    std::vector<std::string> arrRead;
    // Stands in for a script that must find out what kind of record it was given. The address is
    // read as the base type first and then narrowed by dynamic_cast, so it succeeds only if the
    // record is really a ranged one. Its answer is the angle, which comes back as a weight divided
    // by 100.
    Script("ShotWeight",
           [&arrRead](std::intptr_t a_iRecord)
           {
               auto const * pCombo =
                   dynamic_cast<gSComboDataRanged const *>(reinterpret_cast<gSComboData *>(a_iRecord));
               if (!pCombo)
                   return -1;
               arrRead.push_back(std::to_string(static_cast<int>(pCombo->m_fAimAngle)) + " " +
                                 std::to_string(static_cast<int>(pCombo->m_fShootPower * 100.0f)) +
                                 (pCombo->m_bFlag ? " flag" : ""));
               return static_cast<TSI32>(pCombo->m_fAimAngle);
           });
    // The angle is worked back from the blend in -40..80: 0.5 gives 20, 0.25 gives -10, 1 gives
    // 80. The power is time / 2 and stops at 1, so 3 s give 1.0 and not 1.5.
    for (SCase const & Case :
         {SCase{0.0f, 0.5f, 20.0f, 0.0f}, SCase{1.0f, 0.25f, -10.0f, 0.5f}, SCase{3.0f, 1.0f, 80.0f, 1.0f}})
    {
        pRecord->m_fTime           = Case.fTime;
        pRecord->m_fElevationBlend = Case.fBlend;
        // The caller owns the record that is made here and deletes it at the end of the case.
        gSComboData * pCombo       = pAim->CreateComboData(pRecord);
        auto *        pRanged      = dynamic_cast<gSComboDataRanged *>(pCombo);
        ASSERT_NE(pRanged, nullptr);
        EXPECT_EQ(pRanged->m_pPreviousMove, pAim);
        EXPECT_EQ(pRanged->m_fPreviousMoveTime, Case.fTime);
        EXPECT_EQ(pRanged->m_fComboWeight, 0.0f);
        EXPECT_FALSE(pRanged->m_bFlag);
        EXPECT_FLOAT_EQ(pRanged->m_fAimAngle, Case.fAngle);
        EXPECT_FLOAT_EQ(pRanged->m_fShootPower, Case.fPower);
        gSFAIMoveDesc Desc;
        EXPECT_FLOAT_EQ(pShoot->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, pCombo), Case.fAngle / 100.0f);
        delete pCombo;
    }
    EXPECT_EQ(arrRead, (std::vector<std::string>{"20 0", "-10 50", "80 100"}));
    EXPECT_EQ(m_Scripts.Calls("ShotWeight")[0].pSelf, m_pFighter);
    EXPECT_EQ(m_Scripts.Calls("ShotWeight")[0].pOther, m_pTarget);
    m_pCombat->FinishCurrentMove();
}

TEST_F(CombatMoveRuns, TheAimGivesWayToTheAttackComboAndItsRangedFightAI)
{
    gCCombatMoveAim * pAim = SetUpAim(AddMove<gCCombatMoveAim>("Aim"));
    // Without a speed script the lower end of the range counts, so the window opens at 0.3. The
    // fourth case below sits exactly there and is allowed.
    pAim->AccessComboAttackBeginTime().SetMinMax(0.3f, 0.5f);
    pAim->SetComboAttack(bCString("Next"));
    m_pCombat->SetActiveFightAI(bCString("Ranged"));
    ASSERT_EQ(m_pCombat->GetCurrentFightAI(), m_pRangedAI);
    m_pCombat->SetCurrentTarget(m_pTarget);

    // The AI's answers before the window and for waiting change nothing.
    ASSERT_TRUE(m_pCombat->StartMove(pAim, m_pStyle, gECombatMove_Aim));
    gSCombatMoveInstance * pRecord = m_pCombat->GetCurrentMoveInstance();
    struct SCase
    {
        TSF32        fTime;
        gECombatMove enuAnswer;
        bool         bShot;
    };
    // The first case asks for an attack before the window, the next two answer MoveWait and None
    // inside it; all three leave the aim in place. In the fourth the answer Attack meets the open
    // window and starts "Next".
    for (SCase const & Case : {SCase{0.1f, gECombatMove_Attack, false}, SCase{0.4f, gECombatMove_MoveWait, false},
                               SCase{0.4f, gECombatMove_None, false}, SCase{0.3f, gECombatMove_Attack, true}})
    {
        m_pRangedAI->m_enuAnswer = Case.enuAnswer;
        EXPECT_EQ(pAim->CanStartComboMove(pRecord, gECombatMove_Attack) != 0, false);
        pRecord->m_fTime = Case.fTime;
        EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
        EXPECT_EQ(m_pCombat->GetCurrentMove() == m_pNext, Case.bShot) << Case.fTime << " " << Case.enuAnswer;
        // Once the shot has started, the aim's record is no longer there, so the loop must be left
        // before the next line writes into it.
        if (Case.bShot)
            break;
        pRecord->m_fTime = 0.0f;
    }
    m_pCombat->FinishCurrentMove();

    // The player's aim never asks the AI; its keys go through StartCombo.
    MakePlayer(m_pFighter);
    int const iAsked = m_pRangedAI->m_iAsked;
    ASSERT_TRUE(m_pCombat->StartMove(pAim, m_pStyle, gECombatMove_Aim));
    pRecord          = m_pCombat->GetCurrentMoveInstance();
    // Past the opening of the window an archer run by the AI would ask now. For the player the
    // count of questions stays the same and the aim goes on until a key comes.
    pRecord->m_fTime = 0.6f;
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(m_pRangedAI->m_iAsked, iAsked);
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pAim);
    pRecord->m_fTime = 0.2f;
    EXPECT_FALSE(m_pCombat->StartComboMove(gECombatMove_Attack)) << "before the window";
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pAim);
    pRecord->m_fTime = 0.3f;
    EXPECT_EQ(pAim->GetMove(m_pCombat, gECombatMove_Parade), nullptr);
    // A name that leads to no move still ends the aim and counts as success. Before the window the
    // same key is refused and the aim goes on, so the two outcomes must not be confused by a
    // caller.
    pAim->SetComboAttack(bCString("Missing"));
    EXPECT_TRUE(m_pCombat->StartComboMove(gECombatMove_Attack)) << "no move: the aim ends, and that is success";
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    pAim->SetComboAttack(bCString("Next"));
    ASSERT_TRUE(m_pCombat->StartMove(pAim, m_pStyle, gECombatMove_Aim));
    m_pCombat->GetCurrentMoveInstance()->m_fTime = 0.35f;
    EXPECT_TRUE(m_pCombat->StartComboMove(gECombatMove_Attack));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), m_pNext);
    m_pCombat->FinishCurrentMove();

    // Into a shot: the shot's power is its ShotPower times the power the aim
    // reached (half of the stretch duration: 0.5).
    auto * pShoot = AddMove<gCCombatMoveShoot>("Shot");
    pShoot->SetAnimationFileFwd(bCString("aniguy_shoot_fwd"));
    pShoot->SetShotPower(0.8f);
    pAim->SetComboAttack(bCString("Shot"));
    ASSERT_TRUE(m_pCombat->StartMove(pAim, m_pStyle, gECombatMove_Aim));
    // Half of the 1 s stretch gives a power of 0.5; the shot multiplies its own ShotPower of 0.8
    // by it and stores 0.4.
    m_pCombat->GetCurrentMoveInstance()->m_fTime = 0.5f;
    EXPECT_TRUE(m_pCombat->StartComboMove(gECombatMove_Attack));
    ASSERT_EQ(m_pCombat->GetCurrentMove(), pShoot);
    auto * pShot = gCCombatMoveShoot::GetShootInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pShot, nullptr);
    EXPECT_FLOAT_EQ(pShot->m_fPower, 0.4f);
    EXPECT_EQ(MotionOn(eEMotionType_Overlay1), "") << "the aim's blends are gone";
    m_pCombat->FinishCurrentMove();
}

// --- the shot ------------------------------------------------------------------------------

TEST(CombatMoveShootData, ThePropertyTableAndTheDefaults)
{
    g_ExpectProperties(
        gCCombatMoveShoot::GetThisType(),
        {{"AnimationFileUp", "Script", "Up Animation for this move."},
         {"AnimationFileFwd", "Script", "Forward Animation for this move."},
         {"AnimationFileDown", "Script", "Down Animation for this move."},
         {"ElevationAngle", "Script", "min/ max angle for blending."},
         {"Projectile", "Script", "projectile template."},
         {"OnShoot", "Script", "The script to call to actually perform the shot."},
         {"OnCalcShootAngle", "Script", "Calculates the current shoot angle in degrees."},
         {"ShootPoint", "Script", "Point in animation when shoot occures."},
         {"AniDuration", "Script", "Duration of the given animation."},
         {"ShootDuration", "Script", "Duration of the given Move."},
         {"BlendInTime", "Script", "Blend time between old and new ani when entering this move."},
         {"ComboAttack", "Script", "Name of the next possible combo move."},
         {"FollowMove", "Script", "The follow move."},
         {"FollowAnimationFile", "Script", "The follow animation file name"},
         {"OnGetFAIWeight", "Script", "The script that determines the weighting of this move for the fight AI."},
         {"ShotPower", "Script", "The shoot power for this move."},
         {"BlendAnimations", "Script", "Determines weather the animations should be blended or not."},
         {"OverlayAnimations", "Script", "Determines weather the animations should be blended or not."},
         {"OnStartAutoCombo", "Script", ""},
         {"OnGetSpeedFactor", "Script", ""}});
    auto * pShoot = static_cast<gCCombatMoveShoot *>(gCCombatMoveShoot::CreateObject());
    EXPECT_STREQ(pShoot->GetOnShoot().GetScriptName().GetText(), "OnShoot");
    EXPECT_EQ(pShoot->GetShotPower(), 1.0f);
    // Blending is on and overlay off by default, and the elevation range has no width. A shot with
    // just a forward animation therefore plays it on the body.
    EXPECT_TRUE(pShoot->GetBlendAnimations());
    EXPECT_FALSE(pShoot->GetOverlayAnimations());
    EXPECT_EQ(pShoot->GetShootDuration().GetMin(), 0.0f);
    EXPECT_EQ(pShoot->GetShootDuration().GetMax(), 0.0f);
    EXPECT_EQ(pShoot->GetElevationAngle().GetMagnitude(), 0.0f);
    EXPECT_EQ(pShoot->GetCombatAction(), gECombatAction_Attack);
    gSFAIMoveDesc Desc;
    EXPECT_EQ(pShoot->GetFAIWeight(nullptr, nullptr, Desc, nullptr), 1.0f) << "no weight script";
    pShoot->SetFollowAnimationFile(bCString("f"));
    pShoot->SetAnimationFileFwd(bCString("w"));
    pShoot->SetAnimationFileUp(bCString("u"));
    pShoot->SetAnimationFileDown(bCString("d"));
    bTObjArray<bCString>              arrNames;
    bTObjArray<bCString>              arrOther;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pShoot->GetDependencies(arrNames, arrOther, arrTemplates);
    // Exactly four names, in the order follow, forward, up, down. The projectile goes into the
    // template list and leaves it empty while no template is set.
    ASSERT_EQ(arrNames.GetCount(), 4);
    EXPECT_STREQ(arrNames[0].GetText(), "f");
    EXPECT_STREQ(arrNames[1].GetText(), "w");
    EXPECT_STREQ(arrNames[2].GetText(), "u");
    EXPECT_STREQ(arrNames[3].GetText(), "d");
    EXPECT_EQ(arrTemplates.GetCount(), 0) << "no projectile template";
    pShoot->ReleaseReference();
}

namespace
{
    gCCombatMoveShoot * SetUpShot(gCCombatMoveShoot * a_pShoot)
    {
        a_pShoot->SetAnimationFileFwd(bCString("aniguy_shoot_fwd"));
        // A 2 s animation in 1 s gives a play speed of 2. The shoot point is a time of the
        // animation and not of the run, so the shot falls at play time 1.0 whatever the speed.
        a_pShoot->SetAniDuration(2.0f);
        a_pShoot->AccessShootDuration().SetMinMax(1.0f, 1.0f);
        a_pShoot->SetShootPoint(1.0f);
        a_pShoot->SetShotPower(0.8f);
        return a_pShoot;
    }
} // namespace

TEST_F(CombatMoveRuns, AShotFiresOnceAtItsPointWithTheAimsPowerAndEndsIntoItsFollowMove)
{
    gCCombatMoveShoot * pShoot = SetUpShot(AddMove<gCCombatMoveShoot>("Shot"));
    pShoot->SetFollowAnimationFile(bCString("aniguy_shoot_follow"));
    pShoot->SetFollowMove(bCString("Next"));
    std::vector<std::vector<TSF32>> arrShots;
    // The argument is the address of a record with power and precision. The body copies both, so
    // the number of entries counts the shots and the values can be compared after the record is
    // gone.
    Script("OnShoot",
           [&arrShots](std::intptr_t a_iRecord)
           {
               auto const * pArgs = reinterpret_cast<gSCombatMoveShootArgs const *>(a_iRecord);
               arrShots.push_back({pArgs->m_fPower, pArgs->m_fPrecision});
               return 0;
           });
    eCDynamicEntity * pBow = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pBow, nullptr);
    eCAnimation_PS * pBowAnimation = GiveMoveRunBody(*pBow);
    // The bow is set playing beforehand, so that the start of the shot has something to stop: the
    // string must let go at once.
    PlayOn(eEMotionType_Primary1, "aniguy_bow", pBowAnimation);
    auto * pInventory  = new CBowInventory;
    pInventory->m_pBow = pBow;
    ASSERT_TRUE(m_pFighter->AddPropertySet(pInventory));
    pInventory->ReleaseReference();
    m_pCombat->SetActiveFightAI(bCString("Ranged"));
    PlayOn(eEMotionType_Primary1, "aniguy_wave_n_x");
    PlayOn(eEMotionType_Primary2, "aniguy_wave_n_x");

    // A hand-made record in the place of the one the aim would create. Started directly, the shot
    // is not made current, and its record is deleted by the test.
    gSComboDataRanged Aimed(nullptr, 0.0f, 0.0f);
    Aimed.m_fShootPower              = 0.5f;
    gSCombatMoveInstance * pInstance = pShoot->Start(m_pCombat, m_pStyle, &Aimed);
    ASSERT_NE(pInstance, nullptr);
    auto * pRecord = gCCombatMoveShoot::GetShootInstance(pInstance);
    ASSERT_NE(pRecord, nullptr);
    EXPECT_FLOAT_EQ(pRecord->m_fPower, 0.4f);
    EXPECT_TRUE(pRecord->m_bAnimationStarted);
    EXPECT_EQ(pRecord->m_enuQueuedMove, gECombatMove_None);
    EXPECT_EQ(MotionOn(eEMotionType_Primary1), "aniguy_shoot_fwd");
    EXPECT_EQ(Owner(eEMotionType_Primary1), 5);
    EXPECT_NEAR(Actor().GetPlaySpeed(eEMotionType_Primary1), 2.0f, g_fRunNear) << "AniDuration / ShootDuration";
    EXPECT_EQ(MotionOn(eEMotionType_Primary2), "") << "no partner without an up animation";
    EXPECT_EQ(Owner(eEMotionType_Primary2), 2);
    EXPECT_EQ(m_pMovement->Names(), (std::vector<std::string>{"EnableMovementFromSPU"}));
    EXPECT_FALSE(m_pMovement->IsMovementFromSPUEnabled());
    EXPECT_FALSE(pBowAnimation->GetActorWrapper().IsMotionRunning(eEMotionType_Primary1)) << "the bow snaps back";
    delete pInstance;

    // Through the component, without an aim before it: ShotPower alone.
    ASSERT_TRUE(m_pCombat->StartMove(pShoot, m_pStyle, gECombatMove_Attack));
    pRecord = gCCombatMoveShoot::GetShootInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_FLOAT_EQ(pRecord->m_fPower, 0.8f);
    // The shot comes in the first update in which the play time is past the shoot point: at
    // exactly 1.0 nothing happens, at 1.01 it fires, and the later updates do not fire again.
    for (TSF32 const fPlayTime : {0.0f, 0.5f, 1.0f, 1.01f, 1.5f, 1.99f})
    {
        Actor().SetPlayTime(eEMotionType_Primary1, fPlayTime);
        EXPECT_TRUE(m_pCombat->UpdateCurrentMove()) << fPlayTime;
        EXPECT_EQ(arrShots.size(), fPlayTime > 1.0f ? 1u : 0u) << fPlayTime;
    }
    EXPECT_EQ(arrShots[0], (std::vector<TSF32>{0.8f, 0.25f})) << "the power and the ranged AI's precision";
    EXPECT_EQ(m_Scripts.Calls("OnShoot")[0].pSelf, m_pFighter);

    // The end: the ranged AI is asked, then the follow animation and move.
    m_pRangedAI->m_enuAnswer = gECombatMove_None;
    int const iAsked         = m_pRangedAI->m_iAsked;
    m_pMovement->m_arrCommands.clear();
    // The play time is put at the length of the motion, 2.0. The AI is asked once and has no wish,
    // so the follow animation takes over the body, the movement is given back, and "Next" becomes
    // current. The update answers true because a move goes on.
    Actor().SetPlayTime(eEMotionType_Primary1, 2.0f);
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(m_pRangedAI->m_iAsked, iAsked + 1);
    EXPECT_EQ(m_pCombat->GetCurrentMove(), m_pNext);
    EXPECT_EQ(MotionOn(eEMotionType_Primary1), "aniguy_shoot_follow");
    EXPECT_EQ(m_pMovement->Names(), (std::vector<std::string>{"EnableMovementFromSPU"}));
    EXPECT_TRUE(m_pMovement->IsMovementFromSPUEnabled());
    EXPECT_EQ(arrShots.size(), 1u);
    m_pCombat->FinishCurrentMove();

    // The ranged AI's answer replaces the follow move; a melee AI gives the
    // precision 1.
    m_pRangedAI->m_enuAnswer = gECombatMove_Attack;
    // The combo name leads back to the same shot. So the AI's Attack starts a new run of this move
    // and the follow move is passed over; the new run may fire again, which the next check uses.
    pShoot->SetComboAttack(bCString("Shot"));
    ASSERT_TRUE(m_pCombat->StartMove(pShoot, m_pStyle, gECombatMove_Attack));
    Actor().SetPlayTime(eEMotionType_Primary1, 2.0f);
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pShoot) << "the combo shot";
    // The AI is exchanged while the shot runs and before it has fired. The precision is read at
    // the moment of firing, so it is the 1 used with the melee AI and no longer 0.25.
    m_pCombat->SetActiveFightAI(bCString("Melee"));
    Actor().SetPlayTime(eEMotionType_Primary1, 1.5f);
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    ASSERT_EQ(arrShots.size(), 2u);
    EXPECT_EQ(arrShots[1], (std::vector<TSF32>{0.8f, 1.0f}));
    m_pCombat->FinishCurrentMove();
}

// The shooting angle picks and weighs the up, forward and down animations.
TEST_F(CombatMoveRuns, TheShootAngleBlendsTheUpForwardAndDownAnimations)
{
    gCCombatMoveShoot * pShoot = SetUpShot(AddMove<gCCombatMoveShoot>("Shot"));
    pShoot->SetAnimationFileUp(bCString("aniguy_shoot_up"));
    pShoot->SetAnimationFileDown(bCString("aniguy_shoot_down"));
    pShoot->AccessElevationAngle().SetMinMax(-60.0f, 60.0f);
    TSI32 iAngle = 0;
    // For this script the parameter is the address of the power. The body halves it in place and
    // answers the angle in whole degrees, so the record must hold 0.8 * 0.5 = 0.4 wherever the
    // script was asked.
    Script("ShootAngle",
           [&iAngle](std::intptr_t a_iPower)
           {
               *reinterpret_cast<TSF32 *>(a_iPower) *= 0.5f;
               return iAngle;
           });
    struct SCase
    {
        bool         bScript;
        TSI32        iAngle;
        bool         bBlend;
        char const * pcPrimary;
        char const * pcSecondary; // "" for none
        TSF32        fWeight;     // the secondary's
    };
    // With blending the partner's weight is the angle over the end of its side of the range: 30 /
    // 60 = 0.5, 50 / 60 = 5/6, and -90 is held at 1. At 0 with a script, up is the first motion
    // and forward lies over it with full weight. Without blending a single motion is chosen:
    // forward at 30, up at 55, down at -55.
    for (SCase const & Case : {
             SCase{true, 0, true, "aniguy_shoot_up", "aniguy_shoot_fwd", 1.0f},
             SCase{true, 30, true, "aniguy_shoot_fwd", "aniguy_shoot_up", 0.5f},
             SCase{true, 50, true, "aniguy_shoot_fwd", "aniguy_shoot_up", 5.0f / 6.0f},
             SCase{true, -50, true, "aniguy_shoot_fwd", "aniguy_shoot_down", 5.0f / 6.0f},
             SCase{true, -90, true, "aniguy_shoot_fwd", "aniguy_shoot_down", 1.0f},
             SCase{true, 0, false, "aniguy_shoot_fwd", "", 0.0f},
             SCase{true, 30, false, "aniguy_shoot_fwd", "", 0.0f},
             SCase{true, 55, false, "aniguy_shoot_up", "", 0.0f},
             SCase{true, -55, false, "aniguy_shoot_down", "", 0.0f},
             SCase{false, 0, true, "aniguy_shoot_fwd", "aniguy_shoot_up", 1.0f},
             SCase{false, 0, false, "aniguy_shoot_up", "", 0.0f},
         })
    {
        pShoot->SetBlendAnimations(Case.bBlend);
        pShoot->AccessOnCalcShootAngle().SetScript(bCString(Case.bScript ? "ShootAngle" : ""));
        iAngle = Case.iAngle;
        // A partner left on this track by the case before would be read as one started by this
        // case, so it is stopped first.
        m_pAnimation->StopMotion(eEMotionType_Primary2, 0.0f);
        ASSERT_TRUE(m_pCombat->StartMove(pShoot, m_pStyle, gECombatMove_Attack));
        auto * pRecord = gCCombatMoveShoot::GetShootInstance(m_pCombat->GetCurrentMoveInstance());
        ASSERT_NE(pRecord, nullptr);
        EXPECT_FLOAT_EQ(pRecord->m_fPower, Case.bScript ? 0.4f : 0.8f) << "the angle script may change the power";
        EXPECT_EQ(MotionOn(eEMotionType_Primary1), Case.pcPrimary) << Case.iAngle << " blend " << Case.bBlend;
        EXPECT_EQ(MotionOn(eEMotionType_Primary2), Case.pcSecondary) << Case.iAngle << " blend " << Case.bBlend;
        if (*Case.pcSecondary)
        {
            EXPECT_NEAR(Actor().GetTargetWeight(eEMotionType_Primary2), Case.fWeight, 1e-5f) << Case.iAngle;
            EXPECT_EQ(Owner(eEMotionType_Primary2), 5);
        }
        m_pCombat->FinishCurrentMove();
    }
    ASSERT_FALSE(m_Scripts.Calls("ShootAngle").empty());
    EXPECT_EQ(m_Scripts.Calls("ShootAngle")[0].pSelf, m_pFighter);
}

// Covers the shots that cannot wait for a play time and the two sources of a next move: a key
// pressed during the shot and the player's auto-combo script. The same move is changed from part
// to part.
TEST_F(CombatMoveRuns, AShotWithoutAnimationFiresAtOnceAndCombosWaitForTheEnd)
{
    gCCombatMoveShoot * pShoot = SetUpShot(AddMove<gCCombatMoveShoot>("Shot"));
    int                 iShots = 0;

    // A missing motion: the first update shoots and ends the move.
    pShoot->SetAnimationFileFwd(bCString("aniguy_none"));
    ASSERT_TRUE(m_pCombat->StartMove(pShoot, m_pStyle, gECombatMove_Attack));
    EXPECT_FALSE(gCCombatMoveShoot::GetShootInstance(m_pCombat->GetCurrentMoveInstance())->m_bAnimationStarted);
    // False from the update does not mean that the move has ended. While OnShoot is not loaded the
    // shot cannot be fired, and the move stays current; as soon as the script is bound, the next
    // update fires and ends it.
    EXPECT_FALSE(m_pCombat->UpdateCurrentMove()) << "OnShoot not loaded: the move waits";
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pShoot);
    Script("OnShoot",
           [&iShots](std::intptr_t)
           {
               ++iShots;
               return 0;
           });
    EXPECT_FALSE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(iShots, 1);
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);

    // No forward animation at all: the same, and the movement is left alone
    // until the end gives it back.
    pShoot->SetAnimationFileFwd(bCString(""));
    m_pMovement->m_arrCommands.clear();
    ASSERT_TRUE(m_pCombat->StartMove(pShoot, m_pStyle, gECombatMove_Attack));
    // With no forward name the start leaves the movement as it is, but the end still gives it back
    // with true. So the one recorded command stems from the end.
    EXPECT_TRUE(m_pMovement->m_arrCommands.empty());
    EXPECT_FALSE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(iShots, 2);
    EXPECT_EQ(m_pMovement->Names(), (std::vector<std::string>{"EnableMovementFromSPU"}));
    EXPECT_TRUE(m_pMovement->m_arrCommands[0].m_bFirst);

    // A forward animation on a fighter without animation starts nothing.
    pShoot->SetAnimationFileFwd(bCString("aniguy_shoot_fwd"));
    EXPECT_EQ(pShoot->Start(m_pTargetCombat, m_pStyle, nullptr), nullptr);
    EXPECT_EQ(pShoot->Start(nullptr, m_pStyle, nullptr), nullptr);

    // A combo key waits for the end of the shot; a second one is refused.
    pShoot->SetComboAttack(bCString("Next"));
    ASSERT_TRUE(m_pCombat->StartMove(pShoot, m_pStyle, gECombatMove_Attack));
    EXPECT_FALSE(m_pCombat->StartComboMove(gECombatMove_Parade)) << "no move for the key";
    // The key is accepted and kept until the shot's animation is over. There is room for one: the
    // second press is refused, and the first one stays.
    EXPECT_TRUE(m_pCombat->StartComboMove(gECombatMove_Attack));
    EXPECT_FALSE(m_pCombat->StartComboMove(gECombatMove_Attack));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pShoot);
    Actor().SetPlayTime(eEMotionType_Primary1, 1.5f);
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pShoot);
    Actor().SetPlayTime(eEMotionType_Primary1, 2.0f);
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), m_pNext);
    m_pCombat->FinishCurrentMove();

    // The player: without an auto-combo script and a follow move the shot
    // leaves no move; the script may queue the next shot.
    MakePlayer(m_pFighter);
    ASSERT_TRUE(m_pCombat->StartMove(pShoot, m_pStyle, gECombatMove_Attack));
    Actor().SetPlayTime(eEMotionType_Primary1, 2.0f);
    EXPECT_FALSE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    pShoot->AccessOnStartAutoCombo().SetScript(bCString("AutoCombo"));
    Script("AutoCombo",
           [this](std::intptr_t)
           {
               // The script runs at the end of the shot and presses the attack key itself. The key
               // is queued like any other and is picked up in the same update, so the move after
               // it is "Next" and the update answers true.
               EXPECT_TRUE(m_pCombat->StartComboMove(gECombatMove_Attack));
               return 0;
           });
    m_pCombat->SetCurrentTarget(m_pTarget);
    ASSERT_TRUE(m_pCombat->StartMove(pShoot, m_pStyle, gECombatMove_Attack));
    Actor().SetPlayTime(eEMotionType_Primary1, 2.0f);
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), m_pNext);
    ASSERT_EQ(m_Scripts.Calls("AutoCombo").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("AutoCombo")[0].pOther, m_pTarget);
    m_pCombat->FinishCurrentMove();
}

TEST_F(CombatMoveRuns, AStoppedShotFreezesItsPoseAndHandsTheTracksBack)
{
    gCCombatMoveShoot * pShoot = SetUpShot(AddMove<gCCombatMoveShoot>("Shot"));
    // With an up animation the blend has a partner on the second track. Stop() treats the two
    // differently: the first keeps its pose with speed 0 and owner 6, the partner ends and its
    // track is handed back as 2.
    pShoot->SetAnimationFileUp(bCString("aniguy_shoot_up"));
    ASSERT_TRUE(m_pCombat->StartMove(pShoot, m_pStyle, gECombatMove_Attack));
    ASSERT_EQ(MotionOn(eEMotionType_Primary2), "aniguy_shoot_up");
    pShoot->Stop(m_pCombat->GetCurrentMoveInstance());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    EXPECT_EQ(Actor().GetPlaySpeed(eEMotionType_Primary1), 0.0f) << "the pose stays";
    EXPECT_EQ(MotionOn(eEMotionType_Primary2), "");
    EXPECT_EQ(Owner(eEMotionType_Primary1), 6);
    EXPECT_EQ(Owner(eEMotionType_Primary2), 2);
    EXPECT_TRUE(m_pMovement->IsMovementFromSPUEnabled());

    // Overlay mode: tracks 4 and 5, which Stop ends; the body tracks stay.
    pShoot->SetOverlayAnimations(true);
    PlayOn(eEMotionType_Primary1, "aniguy_wave_n_x");
    // A number that none of the hand-backs in this test writes. If it is still there at the end,
    // the overlay shot did not touch the body track's owner.
    m_pAnimation->SetMotionOwner(eEMotionType_Primary1, static_cast<eEMotionOwner>(3));
    ASSERT_TRUE(m_pCombat->StartMove(pShoot, m_pStyle, gECombatMove_Attack));
    EXPECT_EQ(MotionOn(eEMotionType_Overlay1), "aniguy_shoot_fwd");
    EXPECT_EQ(MotionOn(eEMotionType_Overlay2), "aniguy_shoot_up");
    EXPECT_EQ(MotionOn(eEMotionType_Primary1), "aniguy_wave_n_x");
    Actor().SetPlayTime(eEMotionType_Overlay1, 0.5f);
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    pShoot->Stop(m_pCombat->GetCurrentMoveInstance());
    EXPECT_EQ(MotionOn(eEMotionType_Overlay1), "");
    EXPECT_EQ(MotionOn(eEMotionType_Overlay2), "");
    EXPECT_EQ(Owner(eEMotionType_Primary1), 3) << "overlay shots leave the body track's owner";
}

// --- stored moves ----------------------------------------------------------------------------

// A species document carrying the four moves reads from its XML form, its
// compiled form reads back with every value, and unreadable values keep
// their defaults. With KALDER_COMBAT_MOVES_SEED_OUT set the compiled bytes
// are written there (a seed of the species reader's fuzz target).
TEST(CombatMoveStored, ASpeciesDocumentCarriesTheStumbleParadeAimAndShot)
{
    // Times of the animation are written in frames at 25 to the second, so 25 is 1.0 s, 5 is 0.2 s
    // and 20 is 0.8 s; durations of the run are plain seconds. Lengths carry their unit, and 1m
    // reads as 100. The second stumble names a state outside the allowed ones and must keep Stand.
    char const * const pcDocument =
        "<Document ClassName=\"gCCombatSpecies\" HitSufferRadius=\"50cm\" MeleeDistanceRadius=\"80cm\">"
        "<M_Human_Stumble ClassName=\"gCCombatMoveStumble\" Name=\"Human_Stumble\" AnimationFile=\"Hero_Stumble\" "
        "MoveDuration=\"25\" StumbleDuration=\"0.5\" MovementBegin=\"5\" MovementEnd=\"15\" MovementDistance=\"1m\" "
        "ResultingAniState=\"gEAniState_DownBack\"/>"
        "<M_Human_StumbleBack ClassName=\"gCCombatMoveStumble\" Name=\"Human_StumbleBack\" "
        "ResultingAniState=\"gEAniState_Sneak\"/>"
        "<M_Human_Parade ClassName=\"gCCombatMoveParade\" Name=\"Human_Parade\" ParadeAngle=\"90\" "
        "HoldDuration=\"0.5\" PlayerHoldScript=\"IsInParadeMode\" OverlayBlend=\"True\"/>"
        "<M_Human_Aim ClassName=\"gCCombatMoveAim\" Name=\"Human_Aim\" ElevationAngle=\"-60; 60\" "
        "StretchDuration=\"1; 0.5\" RaiseDuration=\"0.3; 0.3\" ComboAttack=\"Human_Shoot\"/>"
        "<M_Human_Shoot ClassName=\"gCCombatMoveShoot\" Name=\"Human_Shoot\" AnimationFileFwd=\"Hero_Shoot\" "
        "AniDuration=\"50\" ShootPoint=\"20\" ShootDuration=\"0.5; 1\" ShotPower=\"0.7\" BlendAnimations=\"False\" "
        "OnShoot=\"My_Shoot\"/>"
        "</Document>";
    bCXMLParser Parser;
    ASSERT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
    bCXMLParserNode * pRoot = Parser.Parse(bCString(pcDocument));
    ASSERT_NE(pRoot, nullptr);
    auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
    ASSERT_TRUE(pSpecies->Deserialize(pRoot));
    delete pRoot;
    // The same checks run on the species read from XML and on the one read back from its compiled
    // form, so a value lost in either way shows. An ASSERT inside leaves only this lambda; the
    // test itself goes on with its next step.
    auto const CheckMoves = [](gCCombatSpecies & a_Species)
    {
        auto * pStumble = dynamic_cast<gCCombatMoveStumble *>(a_Species.GetMove(bCString("Human_Stumble")));
        ASSERT_NE(pStumble, nullptr);
        EXPECT_STREQ(pStumble->GetAnimationFile().GetText(), "Hero_Stumble");
        EXPECT_FLOAT_EQ(pStumble->GetMoveDuration(), 1.0f);
        EXPECT_FLOAT_EQ(pStumble->GetStumbleDuration(), 0.5f);
        EXPECT_FLOAT_EQ(pStumble->GetMovementBegin(), 0.2f);
        EXPECT_FLOAT_EQ(pStumble->GetMovementEnd(), 0.6f);
        EXPECT_FLOAT_EQ(pStumble->GetMovementDistance(), 100.0f);
        EXPECT_EQ(pStumble->GetResultingAniState().GetValue(), gEAniState_DownBack);
        EXPECT_FLOAT_EQ(pStumble->GetBlendInTime(), 0.2f) << "not stored: the default";
        auto * pBack = dynamic_cast<gCCombatMoveStumble *>(a_Species.GetMove(bCString("Human_StumbleBack")));
        ASSERT_NE(pBack, nullptr);
        EXPECT_EQ(pBack->GetResultingAniState().GetValue(), gEAniState_Stand) << "a state outside the subset";
        auto * pParade = dynamic_cast<gCCombatMoveParade *>(a_Species.GetMove(bCString("Human_Parade")));
        ASSERT_NE(pParade, nullptr);
        EXPECT_FLOAT_EQ(pParade->GetHoldDuration(), 0.5f);
        EXPECT_STREQ(pParade->GetPlayerHoldScript().GetScriptName().GetText(), "IsInParadeMode");
        EXPECT_TRUE(pParade->GetOverlayBlend());
        auto * pAim = dynamic_cast<gCCombatMoveAim *>(a_Species.GetMove(bCString("Human_Aim")));
        ASSERT_NE(pAim, nullptr);
        EXPECT_EQ(pAim->GetElevationAngle().GetMin(), -60.0f);
        EXPECT_EQ(pAim->GetElevationAngle().GetMax(), 60.0f);
        EXPECT_EQ(pAim->GetStretchDuration().GetMin(), 1.0f) << "an inverted range is kept as stored";
        EXPECT_EQ(pAim->GetStretchDuration().GetMax(), 0.5f);
        EXPECT_EQ(pAim->GetRaiseDuration().GetMagnitude(), 0.0f);
        EXPECT_EQ(pAim->GetLowerDuration().GetMin(), 0.0f) << "not stored: 0..0";
        EXPECT_EQ(pAim->GetLowerDuration().GetMax(), 0.0f);
        EXPECT_STREQ(pAim->GetOnCalcAimAngle().GetScriptName().GetText(), "OnCalcAimAngle");
        EXPECT_STREQ(pAim->GetComboAttack().GetText(), "Human_Shoot");
        auto * pShoot = dynamic_cast<gCCombatMoveShoot *>(a_Species.GetMove(bCString("Human_Shoot")));
        ASSERT_NE(pShoot, nullptr);
        EXPECT_FLOAT_EQ(pShoot->GetAniDuration(), 2.0f);
        EXPECT_FLOAT_EQ(pShoot->GetShootPoint(), 0.8f);
        EXPECT_EQ(pShoot->GetShootDuration().GetMin(), 0.5f);
        EXPECT_EQ(pShoot->GetShootDuration().GetMax(), 1.0f);
        EXPECT_FLOAT_EQ(pShoot->GetShotPower(), 0.7f);
        EXPECT_FALSE(pShoot->GetBlendAnimations());
        EXPECT_STREQ(pShoot->GetOnShoot().GetScriptName().GetText(), "My_Shoot");
        EXPECT_EQ(pShoot->GetElevationAngle().GetMagnitude(), 0.0f) << "not stored: 0..0";
    };
    CheckMoves(*pSpecies);

    bCMemoryStream Out;
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pSpecies)).Write(Out);
    // Writing has left the stream at its end; the reader starts where the stream stands, so it is
    // set back first.
    Out.Seek(0, bEStreamSeekMode_Begin);
    gCCombatSpecies * pCompiled = gCCombatSpecies::LoadBinary(Out);
    ASSERT_NE(pCompiled, nullptr);
    CheckMoves(*pCompiled);
    if (char const * pcOut = std::getenv("KALDER_COMBAT_MOVES_SEED_OUT"))
    {
        TSU32 const u32Size = static_cast<TSU32>(Out.GetSize());
        // LoadBinary() has moved the stream on, so it goes back to the start once more before the
        // bytes are taken. The file is written only if the variable is set and the file can be
        // opened; the test's result does not depend on it.
        Out.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = Out.GetBuffer(u32Size);
        if (std::FILE * pFile = std::fopen(pcOut, "wb"))
        {
            std::fwrite(pBytes, 1, u32Size, pFile);
            std::fclose(pFile);
        }
    }
    pCompiled->ReleaseReference();
    pSpecies->ReleaseReference();
}

// --- the combo switch --------------------------------------------------------------------

TEST(CombatMoveSwitchData, ThePropertyTablesAndTheCopies)
{
    g_ExpectProperties(gCCombatMoveSwitch::GetThisType(),
                       {{"MoveTimeMin", "", "", -1, "float"}, {"ComboMove", "", "", -1, "bCString"}});
    g_ExpectProperties(gCCombatMoveComboSwitch::GetThisType(), {{"ComboMoves", "Move", "The combo moves"}});
    auto * pEntry = static_cast<gCCombatMoveSwitch *>(gCCombatMoveSwitch::CreateObject());
    EXPECT_EQ(pEntry->GetMoveTimeMin(), 0.0f);
    EXPECT_TRUE(pEntry->GetComboMove().IsEmpty());
    pEntry->SetMoveTimeMin(0.4f);
    pEntry->SetComboMove(bCString("Second"));
    // A copy on the stack. It is taken before the entry is deleted and is used afterwards to fill
    // the list, so the switch's list does not depend on the deleted object.
    gCCombatMoveSwitch const Copy(*pEntry);
    EXPECT_TRUE(Copy == *pEntry);
    delete pEntry;

    auto * pSwitch = static_cast<gCCombatMoveComboSwitch *>(gCCombatMoveComboSwitch::CreateObject());
    bTObjArray<gCCombatMoveSwitch> arrEntries;
    arrEntries.Add(Copy);
    pSwitch->SetComboMoves(arrEntries);
    gCCombatMoveComboSwitch Assigned;
    Assigned = *pSwitch;
    ASSERT_EQ(Assigned.GetComboMoves().GetCount(), 1);
    EXPECT_STREQ(Assigned.GetComboMoves()[0].GetComboMove().GetText(), "Second");
    // The base move's answers: the switch is never meant to run.
    EXPECT_EQ(pSwitch->GetCombatAction(), gECombatAction_Attack);
    EXPECT_FALSE(pSwitch->Update(nullptr));
    gSComboData Zero;
    // Even with a combo record there is neither a fighter nor a species in which to look up the
    // names, so the answer is null. The next call leaves out the record as well.
    EXPECT_EQ(pSwitch->Start(nullptr, nullptr, &Zero), nullptr) << "no owner, no species: nothing applies";
    EXPECT_EQ(pSwitch->Start(nullptr, nullptr, nullptr), nullptr) << "no combo data";
    pSwitch->ReleaseReference();
}

TEST_F(CombatMoveRuns, TheComboSwitchPicksTheGreatestMinimumNotAboveThePreviousRun)
{
    // Script-state moves start without a body.
    for (char const * pcName : {"Blow0", "Blow4", "Blow8"})
        AddMove<gCCombatMoveScriptState>(pcName);
    // Builds a list of switch entries from pairs of minimum time and move name. The order is kept,
    // which matters where two minimums are equal.
    auto const List = [](std::vector<std::pair<TSF32, char const *>> const & a_arrEntries)
    {
        bTObjArray<gCCombatMoveSwitch> arrList;
        for (auto const & Entry : a_arrEntries)
        {
            gCCombatMoveSwitch Switch;
            Switch.SetMoveTimeMin(Entry.first);
            Switch.SetComboMove(bCString(Entry.second));
            arrList.Add(Switch);
        }
        return arrList;
    };
    auto * pSwitch = AddMove<gCCombatMoveComboSwitch>("Switch");
    struct SCase
    {
        char const *                                pcWhat;
        std::vector<std::pair<TSF32, char const *>> arrEntries;
        TSF32                                       fPreviousTime;
        char const *                                pcChosen; // null: none
    };
    std::vector<std::pair<TSF32, char const *>> const arrThree{{0.0f, "Blow0"}, {0.4f, "Blow4"}, {0.8f, "Blow8"}};
    // The entry whose minimum is nearest below the run time of the previous move wins; equal is
    // allowed, and of two equal ones the first. Entries that name no existing move are passed
    // over. The distance must be under 1000: 1200 - 100 is too far, 1099 - 100 = 999 still counts.
    for (SCase const & Case : {
             SCase{"between the second and third", arrThree, 0.5f, "Blow4"},
             SCase{"past the third", arrThree, 0.9f, "Blow8"},
             SCase{"before the second", arrThree, 0.3f, "Blow0"},
             SCase{"exactly at a minimum", arrThree, 0.8f, "Blow8"},
             SCase{"no move ran", arrThree, 0.0f, "Blow0"},
             SCase{"no entry at or below", {{0.4f, "Blow4"}}, 0.0f, nullptr},
             SCase{"1000 s or more above", {{100.0f, "Blow0"}}, 1200.0f, nullptr},
             SCase{"just inside the window", {{100.0f, "Blow0"}}, 1099.0f, "Blow0"},
             SCase{"equal minimums: the first", {{0.4f, "Blow4"}, {0.4f, "Blow8"}}, 0.5f, "Blow4"},
             SCase{"the closest names a missing move", {{0.0f, "Blow0"}, {0.4f, "Nowhere"}}, 0.5f, "Blow0"},
             SCase{"only missing moves", {{0.0f, "Nowhere"}, {0.1f, "Elsewhere"}}, 0.5f, nullptr},
         })
    {
        pSwitch->SetComboMoves(List(Case.arrEntries));
        gCCombatMove * pChosen = pSwitch->SelectMove(m_pSpecies, Case.fPreviousTime);
        if (!Case.pcChosen)
        {
            EXPECT_EQ(pChosen, nullptr) << Case.pcWhat;
            continue;
        }
        ASSERT_NE(pChosen, nullptr) << Case.pcWhat;
        EXPECT_STREQ(pChosen->GetName().GetText(), Case.pcChosen) << Case.pcWhat;
    }

    // Through the component: the chosen move becomes current, not the switch.
    pSwitch->SetComboMoves(List(arrThree));
    ASSERT_TRUE(m_pCombat->StartMove(pSwitch, m_pStyle, gECombatMove_Attack));
    ASSERT_NE(m_pCombat->GetCurrentMove(), nullptr);
    EXPECT_STREQ(m_pCombat->GetCurrentMove()->GetName().GetText(), "Blow0") << "no move ran: run time 0";
    EXPECT_EQ(m_pCombat->GetCurrentMoveInstance()->m_pMove, m_pCombat->GetCurrentMove());
    // The run time of the move that is current now is what the next switch looks at. At 0.5 the
    // minimum 0.4 is the greatest one not above it, so "Blow4" follows; at 2.0 it is 0.8 and
    // "Blow8".
    m_pCombat->GetCurrentMoveInstance()->m_fTime = 0.5f;
    ASSERT_TRUE(m_pCombat->StartMove(pSwitch, m_pStyle, gECombatMove_Attack));
    EXPECT_STREQ(m_pCombat->GetCurrentMove()->GetName().GetText(), "Blow4");
    m_pCombat->GetCurrentMoveInstance()->m_fTime = 2.0f;
    ASSERT_TRUE(m_pCombat->StartMove(pSwitch, m_pStyle, gECombatMove_Attack));
    EXPECT_STREQ(m_pCombat->GetCurrentMove()->GetName().GetText(), "Blow8");

    // Nothing applies: the start fails and leaves no current move.
    pSwitch->SetComboMoves(List({{0.0f, "Nowhere"}}));
    // The move that ran before is ended in any case: after a switch that finds nothing, there is
    // no current move left to fall back to.
    EXPECT_FALSE(m_pCombat->StartMove(pSwitch, m_pStyle, gECombatMove_Attack));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    pSwitch->SetComboMoves(bTObjArray<gCCombatMoveSwitch>());
    EXPECT_FALSE(m_pCombat->StartMove(pSwitch, m_pStyle, gECombatMove_Attack)) << "an empty list";
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);

    // A switch leading back to itself, directly or through another switch,
    // is not followed again: the start fails.
    auto * pOther = AddMove<gCCombatMoveComboSwitch>("OtherSwitch");
    pOther->SetComboMoves(List({{0.0f, "Switch"}}));
    for (char const * pcTarget : {"Switch", "OtherSwitch"})
    {
        // The first round leads the switch to itself, the second one through "OtherSwitch" and
        // back. Both must end in a failed start and not in endless recursion.
        pSwitch->SetComboMoves(List({{0.0f, pcTarget}}));
        EXPECT_FALSE(m_pCombat->StartMove(pSwitch, m_pStyle, gECombatMove_Attack)) << pcTarget;
        EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr) << pcTarget;
    }
    // The guard is lifted again after such a start.
    pSwitch->SetComboMoves(List(arrThree));
    EXPECT_TRUE(m_pCombat->StartMove(pSwitch, m_pStyle, gECombatMove_Attack));
    m_pCombat->FinishCurrentMove();

    // Placed as a stumble, the switch starts its move but stays current
    // itself (the stumble start keeps the move it started) and answers the
    // base move's defaults.
    m_pSpecies->SetStumbleOverlay(bCString("Switch"));
    ASSERT_TRUE(
        m_pCombat->StartStumble(gECombatMove_StumbleOverlay, bCVector(0.0f, 0.0f, 1.0f), bCVector(0.0f, 0.0f, -1.0f)));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pSwitch);
    // Here the component's current move and the record's move differ: the first is the switch, the
    // second the move it chose. Code that needs the move that really runs has to ask the record.
    EXPECT_STREQ(m_pCombat->GetCurrentMoveInstance()->m_pMove->GetName().GetText(), "Blow0");
    EXPECT_EQ(pSwitch->GetCombatAction(), gECombatAction_Attack);
    EXPECT_FALSE(pSwitch->IsInteruptable(m_pCombat->GetCurrentMoveInstance()));
    m_pCombat->FinishCurrentMove();
    m_pSpecies->SetStumbleOverlay(bCString(""));
}

// --- the overlay stumble -----------------------------------------------------------------

TEST(CombatMoveOverlayStumbleData, ThePropertyTableTheDefaultsAndTheUnstoredBlendOut)
{
    g_ExpectProperties(gCCombatMoveOverlayStumble::GetThisType(),
                       {{"AnimationFile", "Move", "The overly animation file to play"},
                        {"MovementVelocity", "Move", "The movement velocity"},
                        {"MovementDuration", "Move", "The movement duration"},
                        {"MovementFadeIn", "Move", "The movement fade in time"},
                        {"MovementFadeOut", "Move", "The movement fade out time"},
                        {"BlendInTime", "Move", "The animation blending time"},
                        {"StumbleDuration", "Move", "The duration of this move"},
                        {"Interuptable", "Move", "Determines weather this move is interuptable or not"}});
    auto * pMove = static_cast<gCCombatMoveOverlayStumble *>(gCCombatMoveOverlayStumble::CreateObject());
    EXPECT_EQ(pMove->GetMovementVelocity(), 1.0f);
    EXPECT_EQ(pMove->GetMovementDuration(), 1.0f);
    EXPECT_EQ(pMove->GetMovementFadeIn(), 0.0f);
    EXPECT_EQ(pMove->GetMovementFadeOut(), 0.3f);
    EXPECT_EQ(pMove->GetBlendInTime(), 0.1f);
    EXPECT_EQ(pMove->GetBlendOutTime(), 0.1f);
    EXPECT_EQ(pMove->GetStumbleDuration(), 0.0f);
    EXPECT_FALSE(pMove->GetInteruptable());
    EXPECT_EQ(pMove->GetCombatAction(), gECombatAction_Stumble);
    // The answer comes from the property alone, so the call works without a record.
    for (bool const bInteruptable : {false, true})
    {
        pMove->SetInteruptable(bInteruptable);
        EXPECT_EQ(pMove->IsInteruptable(nullptr) != TSFalse, bInteruptable) << "whatever the record";
    }
    bTObjArray<bCString>              arrNames;
    bTObjArray<bCString>              arrOther;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pMove->SetAnimationFile(bCString("Hero_Overlay"));
    pMove->GetDependencies(arrNames, arrOther, arrTemplates);
    ASSERT_EQ(arrNames.GetCount(), 1);
    EXPECT_STREQ(arrNames[0].GetText(), "Hero_Overlay");
    EXPECT_EQ(arrOther.GetCount(), 0);

    // The blend-out is a member only: a document cannot set it, the
    // property-wise copy passes it by, the assignment copies it.
    pMove->SetBlendOutTime(0.7f);
    pMove->SetStumbleDuration(0.4f);
    auto * pCopied = static_cast<gCCombatMoveOverlayStumble *>(gCCombatMoveOverlayStumble::CreateObject());
    pCopied->CopyFrom(*pMove, TSFalse);
    EXPECT_FLOAT_EQ(pCopied->GetStumbleDuration(), 0.4f);
    EXPECT_EQ(pCopied->GetBlendOutTime(), 0.1f);
    gCCombatMoveOverlayStumble Assigned;
    Assigned = *pMove;
    EXPECT_EQ(Assigned.GetBlendOutTime(), 0.7f);
    EXPECT_FLOAT_EQ(Assigned.GetStumbleDuration(), 0.4f);
    pCopied->ReleaseReference();

    bCXMLParser Parser;
    ASSERT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
    // The document names BlendOutTime too. Reading it must succeed, take the duration, and leave
    // the blend-out at its default, since no stored property has that name.
    bCXMLParserNode * pRoot = Parser.Parse(bCString(
        "<M ClassName=\"gCCombatMoveOverlayStumble\" Name=\"Light\" BlendOutTime=\"0.9\" StumbleDuration=\"0.25\"/>"));
    ASSERT_NE(pRoot, nullptr);
    auto * pRead = static_cast<gCCombatMoveOverlayStumble *>(gCCombatMoveOverlayStumble::CreateObject());
    EXPECT_TRUE(pRead->Deserialize(pRoot));
    delete pRoot;
    EXPECT_FLOAT_EQ(pRead->GetStumbleDuration(), 0.25f);
    EXPECT_EQ(pRead->GetBlendOutTime(), 0.1f) << "not a stored property";
    pRead->ReleaseReference();
    pMove->ReleaseReference();
}

TEST_F(CombatMoveRuns, AnOverlayStumblePlaysOnTheOverlayPushesAlongTheBlowAndEndsAfterItsDuration)
{
    auto * pLight = AddMove<gCCombatMoveOverlayStumble>("Light");
    pLight->SetAnimationFile(bCString("Aniguy_Wave_N_X"));
    pLight->SetMovementVelocity(300.0f);
    pLight->SetMovementFadeIn(0.1f);
    pLight->SetMovementDuration(0.2f);
    pLight->SetMovementFadeOut(0.3f);
    pLight->SetStumbleDuration(0.1f);

    struct SCase
    {
        char const * pcWhat;
        bool         bStumbleRecord;
        bCVector     vecAxis;
        bCVector     vecPush; // the direction of the push
    };
    // The push follows the attacker's axis, normalised: (0, 0, -2) pushes along (0, 0, -1) with
    // the full 300. An axis of length 0 cannot be normalised and gives (1, 0, 0). Without a
    // stumble record the fighter's own forward direction is taken.
    for (SCase const & Case :
         {SCase{"the attacker's axis", true, bCVector(0.0f, 0.0f, -2.0f), bCVector(0.0f, 0.0f, -1.0f)},
          SCase{"a zero axis", true, bCVector(0.0f), bCVector(1.0f, 0.0f, 0.0f)},
          SCase{"no stumble record: the own forward axis", false, bCVector(0.0f), bCVector(0.0f, 0.0f, 1.0f)}})
    {
        m_pMovement->m_arrCommands.clear();
        // A motion a finished move left on the body (owner 6).
        PlayOn(eEMotionType_Primary1, "aniguy_relaxed");
        // Owner 6 marks a leftover of a finished move. The overlay stumble freezes such a motion
        // and hands its track back; the part after the loop shows that owner 5 is spared.
        m_pAnimation->SetMotionOwner(eEMotionType_Primary1, static_cast<eEMotionOwner>(6));
        gSComboDataStumble Stumble;
        Stumble.m_vecAttackerAxis = Case.vecAxis;
        gSComboData            Plain;
        gSCombatMoveInstance * pInstance =
            pLight->Start(m_pCombat, m_pStyle, Case.bStumbleRecord ? static_cast<gSComboData *>(&Stumble) : &Plain);
        ASSERT_NE(pInstance, nullptr) << Case.pcWhat;
        EXPECT_EQ(pInstance->m_pMove, pLight);
        EXPECT_EQ(pInstance->m_pStyle, m_pStyle);
        EXPECT_EQ(pInstance->m_fTime, 0.0f);
        EXPECT_EQ(Actor().GetPlaySpeed(eEMotionType_Primary1), 0.0f) << Case.pcWhat << ": frozen";
        EXPECT_EQ(Owner(eEMotionType_Primary1), 2) << Case.pcWhat << ": freed";
        EXPECT_EQ(MotionOn(eEMotionType_Overlay2), "aniguy_wave_n_x") << Case.pcWhat;
        EXPECT_EQ(Owner(eEMotionType_Overlay2), 5);
        auto const arrPushes = m_pMovement->Commands("SetAdditionalMovementVelo");
        ASSERT_EQ(arrPushes.size(), 1u) << Case.pcWhat;
        bCVector const vecExpected = Case.vecPush * 300.0f;
        EXPECT_NEAR(arrPushes[0].m_vecValue.GetX(), vecExpected.GetX(), 1e-3f) << Case.pcWhat;
        EXPECT_NEAR(arrPushes[0].m_vecValue.GetY(), vecExpected.GetY(), 1e-3f) << Case.pcWhat;
        EXPECT_NEAR(arrPushes[0].m_vecValue.GetZ(), vecExpected.GetZ(), 1e-3f) << Case.pcWhat;
        // The three times travel in one vector: fade-in, duration and fade-out, in that order.
        EXPECT_EQ(arrPushes[0].m_Times.GetX(), 0.1f);
        EXPECT_EQ(arrPushes[0].m_Times.GetY(), 0.2f);
        EXPECT_EQ(arrPushes[0].m_Times.GetZ(), 0.3f);
        delete pInstance;
    }
    // A primary motion of any other owner is left running.
    PlayOn(eEMotionType_Primary1, "aniguy_relaxed");
    m_pAnimation->SetMotionOwner(eEMotionType_Primary1, static_cast<eEMotionOwner>(5));
    TSF32 const fSpeed = Actor().GetPlaySpeed(eEMotionType_Primary1);

    // Through the component: current while the run time is below the
    // duration, finished in the update that reaches it.
    ASSERT_TRUE(m_pCombat->StartMove(pLight, m_pStyle, gECombatMove_StumbleOverlay));
    EXPECT_EQ(Actor().GetPlaySpeed(eEMotionType_Primary1), fSpeed);
    EXPECT_EQ(Owner(eEMotionType_Primary1), 5);
    gSCombatMoveInstance * pInstance = m_pCombat->GetCurrentMoveInstance();
    // The time is set on the record and Update() called directly, so the run stands exactly below
    // and then exactly at its duration of 0.1. At the duration itself the move is over, and after
    // that call the record must not be used.
    pInstance->m_fTime               = 0.05f;
    EXPECT_TRUE(pLight->Update(pInstance));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pLight);
    pInstance->m_fTime = 0.1f;
    EXPECT_FALSE(pLight->Update(pInstance));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    EXPECT_EQ(Owner(eEMotionType_Overlay2), 5) << "finishing takes nothing back";

    // A duration of 0 ends in the first update.
    pLight->SetStumbleDuration(0.0f);
    ASSERT_TRUE(m_pCombat->StartMove(pLight, m_pStyle, gECombatMove_StumbleOverlay));
    EXPECT_FALSE(pLight->Update(m_pCombat->GetCurrentMoveInstance()));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);

    // A missing motion: null and nothing changed.
    m_pMovement->m_arrCommands.clear();
    pLight->SetAnimationFile(bCString("No_Such_Motion"));
    // The start has to fail before the push is given and before the overlay is changed; the motion
    // of the earlier run is still on the track.
    EXPECT_EQ(pLight->Start(m_pCombat, m_pStyle, nullptr), nullptr);
    EXPECT_TRUE(m_pMovement->Commands("SetAdditionalMovementVelo").empty());
    EXPECT_EQ(MotionOn(eEMotionType_Overlay2), "aniguy_wave_n_x");
    EXPECT_EQ(pLight->Start(m_pTargetCombat, m_pStyle, nullptr), nullptr) << "no animation component";
    EXPECT_EQ(pLight->Start(nullptr, m_pStyle, nullptr), nullptr);
}

TEST_F(CombatMoveRuns, AnOverlayStumbleWithoutMovementComponentPlaysWithoutPush)
{
    // The target gets a body but no movement component. The start must not depend on the push: the
    // motion plays on the overlay and the move becomes current.
    GiveMoveRunBody(*m_pTarget);
    auto * pLight = AddMove<gCCombatMoveOverlayStumble>("Light");
    pLight->SetAnimationFile(bCString("Aniguy_Wave_N_X"));
    pLight->SetStumbleDuration(0.5f);
    ASSERT_TRUE(m_pTargetCombat->StartMove(pLight, m_pStyle, gECombatMove_StumbleOverlay));
    EXPECT_EQ(m_pTargetCombat->GetCurrentMove(), pLight);
    auto * pAnimation = static_cast<eCAnimation_PS *>(m_pTarget->GetPropertySet(eEPropertySetType_Animation));
    ASSERT_NE(pAnimation, nullptr);
    EXPECT_EQ(static_cast<TSI32>(pAnimation->GetMotionOwner(eEMotionType_Overlay2)), 5);
    EXPECT_TRUE(pAnimation->GetActorWrapper().IsMotionRunning(eEMotionType_Overlay2));
    m_pTargetCombat->FinishCurrentMove();
}

// --- the script-state move ---------------------------------------------------------------

namespace
{
    // The AI function the script-state move calls: records what it was
    // given and whether the unit's instruction had been stopped first.
    struct SFightCall
    {
        eCEntity * pSelf;
        eCEntity * pOther;
        TSI32      iParam;
        bool       bInstructionStopped;
    };
    // The AI function is a plain function pointer and cannot capture anything of a test, so its
    // calls and its answer go through these two globals. Each test that uses them clears both
    // before it starts.
    std::vector<SFightCall> g_arrFightCalls;
    TSBool                  g_bFightFinishes = TSFalse;

    TSBool AF_MoveRunFight(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // The arguments are read from the top element of the unit's stack. A record of another
        // type, or none, is written down as null entities and the parameter -1, so a wrong record
        // fails the checks in the test instead of crashing here.
        auto const * pArgs = dynamic_cast<gSAIScriptArgs const *>(a_Stack.Top().m_pArguments);
        g_arrFightCalls.push_back({pArgs ? pArgs->SelfProxy.GetEntity() : nullptr,
                                   pArgs ? pArgs->OtherProxy.GetEntity() : nullptr, pArgs ? pArgs->Param : -1,
                                   a_pUnit && a_pUnit->GetCurrentInstruction() == nullptr});
        // True means that the function is done and its element can go; false means that it holds
        // and wants to be called again in the next frame.
        return g_bFightFinishes;
    }
} // namespace

TEST(CombatMoveScriptStateData, ThePropertyTableAndTheActionNames)
{
    g_ExpectProperties(gCCombatMoveScriptState::GetThisType(),
                       {{"MoveCombatAction", "Move", "The action for this move"},
                        {"AIFunction", "Move", "The AI function to call"},
                        {"OnGetFAIWeight", "Move", "The fight AI weighting script"}});
    auto *                     pMove  = static_cast<gCCombatMoveScriptState *>(gCCombatMoveScriptState::CreateObject());
    bCPropertyTypeBase const & Action = gCCombatMoveScriptState::GetThisType().GetPropertyType(0);
    struct SCase
    {
        char const *   pcText;
        gECombatAction enuAction;
    };
    for (SCase const & Case :
         {SCase{"gECombatAction_None", gECombatAction_None}, SCase{"gECombatAction_Attack", gECombatAction_Attack},
          SCase{"gECombatAction_Parade", gECombatAction_Parade},
          SCase{"gECombatAction_Stumble", gECombatAction_Stumble}})
    {
        EXPECT_NE(Action.SetValueFromText(pMove, bCString(Case.pcText)), 0) << Case.pcText;
        EXPECT_EQ(pMove->GetCombatAction(), Case.enuAction) << Case.pcText;
    }
    // Start never fails and reads no combo data; the weight without script is 1.
    gSCombatMoveInstance * pInstance = pMove->Start(nullptr, nullptr, nullptr);
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->m_pMove, pMove);
    EXPECT_EQ(pInstance->m_fTime, 0.0f);
    EXPECT_FALSE(pMove->Update(pInstance)) << "no owner";
    delete pInstance;
    gSFAIMoveDesc Desc;
    Desc.m_fMistakeWeight = 0.5f;
    EXPECT_EQ(pMove->GetFAIWeight(nullptr, nullptr, Desc, nullptr), 1.0f);
    pMove->ReleaseReference();
}

TEST_F(CombatMoveRuns, AScriptStateMoveStopsTheUnitsInstructionAndCallsItsFunctionEveryFrame)
{
    eCScriptFunctionMap & Map    = eCScriptFunctionMap::GetInstance();
    // The function map is shared by the whole program, so the entry made here is taken out again
    // at the end of the test, after its function and module pointers are cleared. Until then the
    // name resolves to the local function above.
    eSScriptBase *        pEntry = Map.RegisterScriptAIFunction(bCString("AF_MoveRunFight"));
    ASSERT_NE(pEntry, nullptr);
    pEntry->m_pfnFunction   = reinterpret_cast<eSScriptBase::eFScriptFunction>(&AF_MoveRunFight);
    pEntry->m_pScriptModule = &m_iLibrary;
    g_arrFightCalls.clear();
    g_bFightFinishes = TSFalse;

    auto * pState = AddMove<gCCombatMoveScriptState>("Scripted");
    pState->SetAIFunction(gCScriptProxyAIFunction(bCString("AF_MoveRunFight")));
    m_pCombat->SetCurrentTarget(m_pTarget);
    ASSERT_TRUE(m_pCombat->StartMove(pState, m_pStyle, gECombatMove_Attack));
    gCScriptProcessingUnit & Unit  = m_pRoutine->GetSPU();
    std::size_t const        uRoom = gSArgsForScriptBase::GetPooledBlockCount();
    TSI32 const              iBase = Unit.GetStack().GetCount();
    // Alternates a frame in which the function holds with one in which it finishes. An even frame
    // pushes an element and leaves it; the odd one after it resumes that element and takes it
    // away. So the stack is back at its base every second frame, a hundred frames long.
    for (int iFrame = 0; iFrame < 100; ++iFrame)
    {
        // An instruction runs before each frame; the move stops it first.
        gSAIWaitInstrArgs Wait;
        Wait.m_iDurationMs = 100000;
        // Puts a long wait on the unit as its current instruction. The function notes on each call
        // whether that instruction is gone, and the check after the loop demands it for all
        // hundred calls.
        gCScriptProcessingUnit::sAIWaitInstr(&Wait, &Unit, false);
        ASSERT_NE(Unit.GetCurrentInstruction(), nullptr);
        g_bFightFinishes = iFrame % 2 == 1;
        EXPECT_EQ(pState->Update(m_pCombat->GetCurrentMoveInstance()) != TSFalse, !g_bFightFinishes) << iFrame;
        EXPECT_EQ(m_pCombat->GetCurrentMove(), pState) << "never finishes itself";
        // A function that holds keeps one element, resumed on the next
        // frame; one that finished gives its element (and record) back.
        EXPECT_EQ(Unit.GetStack().GetCount(), g_bFightFinishes ? iBase : iBase + 1) << iFrame;
    }
    ASSERT_EQ(g_arrFightCalls.size(), 100u);
    for (SFightCall const & Call : g_arrFightCalls)
    {
        EXPECT_EQ(Call.pSelf, m_pFighter);
        EXPECT_EQ(Call.pOther, m_pTarget);
        EXPECT_EQ(Call.iParam, 0);
        EXPECT_TRUE(Call.bInstructionStopped);
    }
    m_pCombat->FinishCurrentMove();
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr) << uRoom;

    // An unbound function answers finished through the unit (with the
    // admin's fault line): the move answers false and stays current, and
    // no frame leaves an element behind.
    pState->SetAIFunction(gCScriptProxyAIFunction(bCString("AF_NotThere")));
    ASSERT_TRUE(m_pCombat->StartMove(pState, m_pStyle, gECombatMove_Attack));
    for (int iFrame = 0; iFrame < 1000; ++iFrame)
    {
        EXPECT_FALSE(pState->Update(m_pCombat->GetCurrentMoveInstance()));
        ASSERT_EQ(Unit.GetStack().GetCount(), iBase) << iFrame;
    }
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pState);
    m_pCombat->FinishCurrentMove();

    pEntry->m_pfnFunction   = nullptr;
    pEntry->m_pScriptModule = nullptr;
    Map.UnRegisterScriptAIFunction(pEntry);
}

// A function that holds for 10,000 frames runs once each frame on the one
// element its first frame pushed; the frame it finishes leaves the stack
// and the record pool as they were before the move.
TEST_F(CombatMoveRuns, AHeldScriptStateFunctionKeepsTheStacksDepth)
{
    eCScriptFunctionMap & Map    = eCScriptFunctionMap::GetInstance();
    eSScriptBase *        pEntry = Map.RegisterScriptAIFunction(bCString("AF_MoveRunFight"));
    ASSERT_NE(pEntry, nullptr);
    pEntry->m_pfnFunction   = reinterpret_cast<eSScriptBase::eFScriptFunction>(&AF_MoveRunFight);
    pEntry->m_pScriptModule = &m_iLibrary;
    g_arrFightCalls.clear();
    g_bFightFinishes = TSFalse;

    auto * pState = AddMove<gCCombatMoveScriptState>("Scripted");
    pState->SetAIFunction(gCScriptProxyAIFunction(bCString("AF_MoveRunFight")));
    m_pCombat->SetCurrentTarget(m_pTarget);
    ASSERT_TRUE(m_pCombat->StartMove(pState, m_pStyle, gECombatMove_Attack));
    gCScriptProcessingUnit & Unit   = m_pRoutine->GetSPU();
    TSI32 const              iBase  = Unit.GetStack().GetCount();
    int const                iHeld  = 10000;
    // The argument record of the first frame. The later frames compare only the pointer, to show
    // that the same record is used again and no new one is made for each call.
    gSArgsForScriptBase *    pFirst = nullptr;
    for (int iFrame = 0; iFrame < iHeld; ++iFrame)
    {
        ASSERT_TRUE(pState->Update(m_pCombat->GetCurrentMoveInstance())) << iFrame;
        ASSERT_EQ(Unit.GetStack().GetCount(), iBase + 1) << iFrame;
        if (iFrame == 0)
            pFirst = Unit.GetStack().Top().m_pArguments;
        ASSERT_EQ(Unit.GetStack().Top().m_pArguments, pFirst) << "one record for the whole hold, " << iFrame;
    }
    EXPECT_NE(pFirst, nullptr);
    // The last of iHeld + 1 calls: the function finishes, and its element leaves the stack. The
    // move is still current, so the next update pushes a new element for the same function.
    g_bFightFinishes = TSTrue;
    EXPECT_FALSE(pState->Update(m_pCombat->GetCurrentMoveInstance()));
    EXPECT_EQ(Unit.GetStack().GetCount(), iBase);
    ASSERT_EQ(g_arrFightCalls.size(), static_cast<std::size_t>(iHeld + 1));
    for (SFightCall const & Call : g_arrFightCalls)
    {
        EXPECT_EQ(Call.pSelf, m_pFighter);
        EXPECT_EQ(Call.pOther, m_pTarget);
    }
    // The next frame starts the function afresh.
    g_bFightFinishes = TSFalse;
    EXPECT_TRUE(pState->Update(m_pCombat->GetCurrentMoveInstance()));
    EXPECT_EQ(Unit.GetStack().GetCount(), iBase + 1);
    m_pCombat->FinishCurrentMove();

    pEntry->m_pfnFunction   = nullptr;
    pEntry->m_pScriptModule = nullptr;
    Map.UnRegisterScriptAIFunction(pEntry);
}

TEST_F(CombatMoveRuns, TheScriptWeightsOfTheReloadAndScriptStateMoves)
{
    auto * pState  = AddMove<gCCombatMoveScriptState>("Scripted");
    auto * pReload = AddMove<gCCombatMoveReload>("Reload");
    Script("FAI_Weight");
    // The script's whole number is read in hundredths, so 150 becomes a weight of 1.5. It does not
    // depend on the base weight, which is only passed to the script.
    m_Scripts.m_mapAnswers["FAI_Weight"] = 150;
    pState->SetOnGetFAIWeight(eCScriptProxyScript(bCString("FAI_Weight")));
    pReload->SetOnGetFAIWeight(eCScriptProxyScript(bCString("FAI_Weight")));
    struct SCase
    {
        TSF32 fBase;
        TSI32 iPassed;
    };
    // The base weight reaches the script as hundredths cut toward zero: 0.257 gives 25, -0.5 gives
    // -50. Products outside the range of a 32-bit integer stop at its ends, while 2147000000 still
    // fits; NaN, which has no integer value, is passed as 0.
    for (gCCombatMove * pMove : {static_cast<gCCombatMove *>(pState), static_cast<gCCombatMove *>(pReload)})
        for (SCase const & Case : {SCase{0.5f, 50}, SCase{0.257f, 25}, SCase{-0.5f, -50}, SCase{3.0e9f, INT32_MAX},
                                   SCase{-3.0e9f, INT32_MIN}, SCase{2.147e7f, 2147000000}, SCase{std::nanf(""), 0}})
        {
            m_Scripts.m_arrCalls.clear();
            gSFAIMoveDesc Desc;
            Desc.m_fMistakeWeight = Case.fBase;
            EXPECT_FLOAT_EQ(pMove->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), 1.5f);
            auto const arrCalls = m_Scripts.Calls("FAI_Weight");
            ASSERT_EQ(arrCalls.size(), 1u);
            EXPECT_EQ(arrCalls[0].pSelf, m_pFighter);
            EXPECT_EQ(arrCalls[0].pOther, m_pTarget);
            EXPECT_EQ(arrCalls[0].iParam, Case.iPassed) << Case.fBase;
        }
}

// --- the reload --------------------------------------------------------------------------

TEST(CombatMoveReloadData, ThePropertyTableAndTheDefaults)
{
    g_ExpectProperties(
        gCCombatMoveReload::GetThisType(),
        {{"BowAnimationFile", "Animation",
          "The animation file containing the bow's animation from relaxed to stretched position."},
         {"ReloadAnimationFile", "Animation", "The animation to play on the archer when reloading."},
         {"ItemLinkFrame", "Timing", "The frame at which to link the item to the archer's hand."},
         {"ReloadDuration", "Timing", "The duration of the reload reload animation."},
         {"OnLinkItem", "Script", "The script that links the item to the archer's hand."},
         {"OnGetFAIWeight", "Script", "The script that determines the weighting of this move for the fight AI."},
         {"OnGetSpeedFactor", "Script", "The speed dfactor script for this move."}});
    auto * pMove = static_cast<gCCombatMoveReload *>(gCCombatMoveReload::CreateObject());
    EXPECT_EQ(pMove->GetItemLinkFrame(), 0.0f);
    EXPECT_EQ(pMove->GetReloadDuration().GetMin(), 0.0f);
    EXPECT_EQ(pMove->GetReloadDuration().GetMax(), 0.0f);
    EXPECT_EQ(pMove->GetCombatAction(), gECombatAction_None);
    bCString strText;
    pMove->SetItemLinkFrame(0.4f);
    // The index is the place of ItemLinkFrame in the table above. The value is kept in seconds and
    // shown in frames: 0.4 * 25 = 10.
    gCCombatMoveReload::GetThisType().GetPropertyType(2).GetValueAsText(pMove, strText);
    EXPECT_STREQ(strText.GetText(), "10") << "frames in text";
    pMove->SetBowAnimationFile(bCString("Bow_Reload"));
    pMove->SetReloadAnimationFile(bCString("Hero_Reload"));
    bTObjArray<bCString>              arrNames;
    bTObjArray<bCString>              arrOther;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pMove->GetDependencies(arrNames, arrOther, arrTemplates);
    ASSERT_EQ(arrNames.GetCount(), 2);
    EXPECT_STREQ(arrNames[0].GetText(), "Bow_Reload");
    EXPECT_STREQ(arrNames[1].GetText(), "Hero_Reload");
    gCCombatMoveReload Copy(*pMove);
    EXPECT_EQ(Copy.GetItemLinkFrame(), 0.4f);
    gSFAIMoveDesc Desc;
    EXPECT_EQ(pMove->GetFAIWeight(nullptr, nullptr, Desc, nullptr), 1.0f) << "no script";
    pMove->ReleaseReference();
}

TEST_F(CombatMoveRuns, AReloadFitsItsAnimationIntoTheDurationAndLinksTheItemOnce)
{
    auto * pReload = AddMove<gCCombatMoveReload>("Reload");
    pReload->SetReloadAnimationFile(bCString("aniguy_stretched")); // 2 s
    pReload->SetBowAnimationFile(bCString("aniguy_bow"));
    pReload->SetItemLinkFrame(0.4f);
    bCRange1 Duration;
    // The 2 s animation is fitted into the chosen duration. With 1 s it plays at speed 2 and the
    // link time is 0.4 / 2 = 0.2; with 3 s it plays at 2/3 and the link time is 0.4 / (2/3) = 0.6.
    Duration.SetMinMax(1.0f, 3.0f);
    pReload->SetReloadDuration(Duration);
    Script("Reload_Link");
    pReload->SetOnLinkItem(eCScriptProxyScript(bCString("Reload_Link")));
    // The archer's bow: a body of its own in the left hand.
    eCDynamicEntity * pBow = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pBow, nullptr);
    eCAnimation_PS * pBowAnimation = GiveMoveRunBody(*pBow);
    auto *           pInventory    = new CBowInventory;
    pInventory->m_pBow             = pBow;
    ASSERT_TRUE(m_pFighter->AddPropertySet(pInventory));
    pInventory->ReleaseReference();

    struct SCase
    {
        char const * pcWhat;
        TSI32        iSpeedPercent; // -1: no speed-factor script
        TSF32        fSpeed;
        TSF32        fLinkTime;
    };
    for (SCase const & Case :
         {SCase{"the minimum duration", -1, 2.0f, 0.2f}, SCase{"the maximum duration", 100, 2.0f / 3.0f, 0.6f}})
    {
        m_Scripts.m_arrCalls.clear();
        if (Case.iSpeedPercent >= 0)
        {
            // The speed script stays set on the move after this case. The reloads started further
            // down therefore use the maximum duration too, though their checks do not depend on
            // it.
            Script("Reload_Speed");
            m_Scripts.m_mapAnswers["Reload_Speed"] = Case.iSpeedPercent;
            pReload->SetOnGetSpeedFactor(eCScriptProxyScript(bCString("Reload_Speed")));
        }
        ASSERT_TRUE(m_pCombat->StartMove(pReload, m_pStyle, gECombatMove_None)) << Case.pcWhat;
        auto * pRecord = gCCombatMoveReload::GetReloadInstance(m_pCombat->GetCurrentMoveInstance());
        ASSERT_NE(pRecord, nullptr);
        EXPECT_NEAR(Actor().GetPlaySpeed(eEMotionType_Overlay2), Case.fSpeed, 1e-4f) << Case.pcWhat;
        EXPECT_EQ(Owner(eEMotionType_Overlay2), 5);
        EXPECT_NEAR(pRecord->m_fLinkTime, Case.fLinkTime, 1e-4f) << Case.pcWhat;
        EXPECT_NEAR(pBowAnimation->GetActorWrapper().GetPlaySpeed(eEMotionType_Primary1), Case.fSpeed, 1e-4f)
            << Case.pcWhat << ": the bow at the archer's speed";
        EXPECT_EQ(static_cast<TSI32>(pBowAnimation->GetMotionOwner(eEMotionType_Primary1)), 5);
        // The link comes in the update that first reaches the link time.
        std::vector<int> arrLinkedAt;
        for (int iStep = 0; iStep < 6; ++iStep)
        {
            // Steps of a quarter of the link time: 0.25, 0.5, 0.75, 1.0, 1.25 and 1.5 times. Step
            // 3 is exactly at the link time and must make the call; the two steps after it must
            // not repeat it.
            pRecord->m_fTime          = Case.fLinkTime * 0.25f * static_cast<TSF32>(iStep + 1);
            std::size_t const uBefore = CallsNamed("Reload_Link").size();
            EXPECT_TRUE(pReload->Update(pRecord)) << Case.pcWhat << iStep;
            if (CallsNamed("Reload_Link").size() > uBefore)
                arrLinkedAt.push_back(iStep);
        }
        EXPECT_EQ(arrLinkedAt, (std::vector<int>{3})) << Case.pcWhat;
        auto const arrLinks = m_Scripts.Calls("Reload_Link");
        ASSERT_EQ(arrLinks.size(), 1u);
        EXPECT_EQ(arrLinks[0].pSelf, m_pFighter);
        EXPECT_EQ(arrLinks[0].pOther, nullptr);
        // Finishing stops the archer's animation at once; the bow plays out.
        m_pCombat->FinishCurrentMove();
        // The archer's overlay is free at once for the next move. The bow's motion has an entity
        // of its own and goes on.
        EXPECT_FALSE(Actor().IsMotionRunning(eEMotionType_Overlay2)) << Case.pcWhat;
        EXPECT_TRUE(pBowAnimation->GetActorWrapper().IsMotionRunning(eEMotionType_Primary1)) << Case.pcWhat;
    }

    // A link frame of 0 never links during the run.
    pReload->SetItemLinkFrame(0.0f);
    m_Scripts.m_arrCalls.clear();
    ASSERT_TRUE(m_pCombat->StartMove(pReload, m_pStyle, gECombatMove_None));
    gSCombatMoveInstance * pInstance = m_pCombat->GetCurrentMoveInstance();
    for (TSF32 const fTime : {0.0f, 0.5f, 1.0f})
    {
        pInstance->m_fTime = fTime;
        EXPECT_TRUE(pReload->Update(pInstance));
    }
    EXPECT_TRUE(CallsNamed("Reload_Link").empty());
    // The animation played out: the update finishes the run.
    m_pAnimation->StopMotion(eEMotionType_Overlay2, 0.0f);
    EXPECT_FALSE(pReload->Update(pInstance));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);

    // No animation to play: the item is linked at once and the start fails.
    pReload->SetReloadAnimationFile(bCString("No_Such_Motion"));
    // The archer must not be left without the item because a motion is missing, so the link script
    // runs although the start fails. The same holds for a fighter without an animation component,
    // which brings the count to two.
    EXPECT_FALSE(m_pCombat->StartMove(pReload, m_pStyle, gECombatMove_None));
    EXPECT_EQ(CallsNamed("Reload_Link").size(), 1u);
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    EXPECT_EQ(pReload->Start(m_pTargetCombat, m_pStyle, nullptr), nullptr) << "no animation component";
    EXPECT_EQ(CallsNamed("Reload_Link").size(), 2u);
}

// --- the finishing move ------------------------------------------------------------------

TEST(CombatMoveFinishingData, ThePropertyTableAndTheDefaults)
{
    char const * const pcFollow = "The follow move of this move automaticly played if this move reached the end.";
    g_ExpectProperties(
        gCCombatMoveFinishing::GetThisType(),
        {{"AnimationFile", "Animation", "The animation file of this movefinishing"},
         {"HitPoint", "Move", "The hit point"},
         {"HitScript", "Move", "The hit script"},
         {"MovementBegin", "Move", "The animation time where the movemeleement begins"},
         {"MovementEnd", "Move", "The animation time where the movemeleement ends"},
         {"DesiredDistanceToTarget", "Move", "The target distance to target after movement"},
         {"MaxDistanceToTarget", "Move", "The maximum distance to target allowed to make this move"},
         {"MoveDuration", "Move",
          "The duration of this move. This is the abs. time where the move is finished but animation will play "
          "until it's end"},
         {"FinishingDuration", "Move", "The duration of this move in sec."},
         {"BlendInTime", "Move", "The time to blend the move in"},
         {"FollowMoveP0", "Move", pcFollow},
         {"FollowMoveP1", "Move", pcFollow},
         {"FollowMoveP2", "Move", pcFollow}});
    auto * pMove = static_cast<gCCombatMoveFinishing *>(gCCombatMoveFinishing::CreateObject());
    EXPECT_EQ(pMove->GetBlendInTime(), 0.2f);
    EXPECT_EQ(pMove->GetMoveDuration(), 0.0f);
    EXPECT_EQ(pMove->GetFinishingDuration(), 0.0f);
    EXPECT_EQ(pMove->GetCombatAction(), gECombatAction_Attack);
    struct SCase
    {
        TSF32 fMoveDuration;
        TSF32 fFinishingDuration;
        TSF32 fSpeed;
    };
    // The speed is MoveDuration / FinishingDuration. If either is 0 there is no ratio to build and
    // the animation plays at 1; a short move stretched over 4 s plays at 0.25.
    for (SCase const & Case :
         {SCase{2.0f, 1.0f, 2.0f}, SCase{0.0f, 1.0f, 1.0f}, SCase{2.0f, 0.0f, 1.0f}, SCase{1.0f, 4.0f, 0.25f}})
    {
        pMove->SetMoveDuration(Case.fMoveDuration);
        pMove->SetFinishingDuration(Case.fFinishingDuration);
        EXPECT_EQ(pMove->GetPlaySpeed(), Case.fSpeed) << Case.fMoveDuration << " / " << Case.fFinishingDuration;
    }
    pMove->ReleaseReference();
}

TEST_F(CombatMoveRuns, AFinishingBlowApproachesCallsItsHitScriptOnceAndEndsIntoThePosesFollowMove)
{
    auto * pFinishing = AddMove<gCCombatMoveFinishing>("Finishing");
    pFinishing->SetAnimationFile(bCString("aniguy_stretched")); // 2 s
    pFinishing->SetMoveDuration(2.0f);
    pFinishing->SetFinishingDuration(1.0f);
    pFinishing->SetHitPoint(0.8f);
    pFinishing->SetMovementBegin(0.2f);
    pFinishing->SetMovementEnd(1.0f);
    pFinishing->SetDesiredDistanceToTarget(50.0f);
    Script("Finishing_Hit");
    pFinishing->SetHitScript(eCScriptProxyScript(bCString("Finishing_Hit")));
    auto * pFollow = AddMove<gCCombatMoveScriptState>("AfterFinishing");
    pFinishing->SetFollowMoveP0(bCString("AfterFinishing"));

    // The finishing blow is tied to a target from the start and keeps it in its record. Without
    // one there is no start, unlike a melee blow or a stumble.
    EXPECT_EQ(pFinishing->Start(m_pCombat, m_pStyle, nullptr), nullptr) << "no target";
    m_pCombat->SetCurrentTarget(m_pTarget);
    PlayOn(eEMotionType_Primary2, "aniguy_relaxed");
    ASSERT_TRUE(m_pCombat->StartMove(pFinishing, m_pStyle, gECombatMove_Finishing));
    auto * pRecord = gCCombatMoveFinishing::GetFinishingInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->m_Target.GetEntity(), m_pTarget);
    EXPECT_EQ(MotionOn(eEMotionType_Primary1), "aniguy_stretched");
    EXPECT_EQ(Actor().GetPlaySpeed(eEMotionType_Primary1), 2.0f);
    EXPECT_EQ(Owner(eEMotionType_Primary1), 5);
    EXPECT_EQ(MotionOn(eEMotionType_Primary2), "") << "the further body tracks are cut off";

    // Play time, run time, remaining distance (target at 150): the combat
    // velocity each update gives, or none.
    struct SStep
    {
        char const * pcWhat;
        TSF32        fPlayTime;
        TSF32        fTime;
        TSF32        fTargetZ;
        char const * pcMovement; // the combat movement call, or "" for none
        TSF32        fVelocity;
        int          iHitCalls;
    };
    // The velocity is the distance still missing divided by the time left in the window, computed
    // anew in each update. At run time 0.2 it is (150 - 50) / ((1.0 - 0.2) / 2) = 250. The time
    // left is counted from the run time, while the window and the hit point are tested against the
    // play time.
    for (SStep const & Step : {
             SStep{"before the window: off", 0.1f, 0.05f, 150.0f, "off", 0.0f, 0},
             SStep{"in the window", 0.4f, 0.2f, 150.0f, "on", 100.0f / ((1.0f - 0.2f) / 2.0f), 0},
             SStep{"within 1 cm: no call", 0.6f, 0.3f, 50.5f, "", 0.0f, 0},
             SStep{"closer than desired: no call", 0.7f, 0.35f, 40.0f, "", 0.0f, 0},
             SStep{"past the hit point: the script", 0.9f, 0.45f, 150.0f, "on", 100.0f / ((1.0f - 0.45f) / 2.0f), 1},
             SStep{"past the window: off, no second script", 1.2f, 0.6f, 150.0f, "off", 0.0f, 1},
         })
    {
        // The target is moved before each update, so the approach must read its place anew and
        // cannot use the distance it had at the start.
        Place(m_pTarget, bCVector(0.0f, 0.0f, Step.fTargetZ), bCVector(0.0f, 0.0f, -1.0f));
        Actor().SetPlayTime(eEMotionType_Primary1, Step.fPlayTime);
        pRecord->m_fTime = Step.fTime;
        m_pMovement->m_arrCommands.clear();
        EXPECT_TRUE(pFinishing->Update(pRecord)) << Step.pcWhat;
        EXPECT_NEAR(pRecord->m_fPlayTime, Step.fPlayTime, 1e-4f) << Step.pcWhat;
        auto const arrTurns = m_pMovement->Commands("EnableCombatRotationFromSPU");
        ASSERT_EQ(arrTurns.size(), 1u) << Step.pcWhat;
        EXPECT_NEAR(arrTurns[0].m_vecValue.GetZ(), Step.fTargetZ > 0.0f ? 1.0f : -1.0f, 1e-5f) << Step.pcWhat;
        auto const arrMoves = m_pMovement->Commands("EnableCombatMovementFromSPU");
        // No call differs from a call that switches off: within 1 of the desired distance, or
        // closer, the update leaves the movement as the update before has set it.
        if (std::string(Step.pcMovement).empty())
        {
            EXPECT_TRUE(arrMoves.empty()) << Step.pcWhat;
        }
        else
        {
            ASSERT_EQ(arrMoves.size(), 1u) << Step.pcWhat;
            EXPECT_EQ(arrMoves[0].m_bFirst != TSFalse, std::string(Step.pcMovement) == "on") << Step.pcWhat;
            EXPECT_NEAR(arrMoves[0].m_vecValue.GetZ(), Step.fVelocity, 1e-2f) << Step.pcWhat;
        }
        EXPECT_EQ(static_cast<int>(CallsNamed("Finishing_Hit").size()), Step.iHitCalls) << Step.pcWhat;
    }
    auto const arrHits = m_Scripts.Calls("Finishing_Hit");
    ASSERT_EQ(arrHits.size(), 1u);
    EXPECT_EQ(arrHits[0].pSelf, m_pFighter);
    EXPECT_EQ(arrHits[0].pOther, m_pTarget);

    // MoveDuration reached: finished, the pose's follow move current.
    Actor().SetPlayTime(eEMotionType_Primary1, 2.0f);
    // Play time 2.0 is the MoveDuration. The answer is true since the follow move has taken over,
    // and the blow's record is gone with this call.
    EXPECT_TRUE(pFinishing->Update(pRecord));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pFollow);
    EXPECT_EQ(Owner(eEMotionType_Primary1), 6);
    EXPECT_FALSE(m_pMovement->Commands("EnableMovementFromSPU").empty());

    // A pose whose follow name is empty ends without successor.
    struct SPose
    {
        gECombatPose enuPose;
        bool         bFollows;
    };
    // Only the follow name for pose P0 was set. P1 and P2 therefore end with no current move and
    // the answer false; P0 comes last so that the style is left in that pose for the rest of the
    // test.
    for (SPose const & Pose :
         {SPose{gECombatPose_P1, false}, SPose{gECombatPose_P2, false}, SPose{gECombatPose_P0, true}})
    {
        m_pStyle->AccessAniPose().AccessPose() = Pose.enuPose;
        ASSERT_TRUE(m_pCombat->StartMove(pFinishing, m_pStyle, gECombatMove_Finishing));
        // The other way to the end: the motion stops before MoveDuration is reached, and the
        // follow move is started just the same.
        m_pAnimation->StopMotion(eEMotionType_Primary1, 0.0f);
        EXPECT_EQ(pFinishing->Update(m_pCombat->GetCurrentMoveInstance()) != TSFalse, Pose.bFollows) << Pose.enuPose;
        EXPECT_EQ(m_pCombat->GetCurrentMove(), Pose.bFollows ? pFollow : nullptr) << Pose.enuPose;
    }

    // Stop freezes the pose; no follow move.
    ASSERT_TRUE(m_pCombat->StartMove(pFinishing, m_pStyle, gECombatMove_Finishing));
    pFinishing->Stop(m_pCombat->GetCurrentMoveInstance());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    EXPECT_EQ(Actor().GetPlaySpeed(eEMotionType_Primary1), 0.0f);
    EXPECT_EQ(Owner(eEMotionType_Primary1), 6);
}

// --- the fight AI's questions to a melee move --------------------------------------------

namespace
{
    // A phase has no end of its own; it lasts until the next one in the list begins, or to the end
    // of the move. Lists built with this helper must therefore be in order of their begin times.
    // The hit point is a move time too and not counted from the start of the phase.
    gCCombatMoveMeleePhase MoveRunPhase(gECombatPhaseType a_enuType, TSF32 a_fBegin, TSF32 a_fHitPoint = 0.0f)
    {
        gCCombatMoveMeleePhase Phase;
        Phase.AccessPhaseType() = a_enuType;
        Phase.SetPhaseBegin(a_fBegin);
        Phase.SetHitPoint(a_fHitPoint);
        return Phase;
    }
    void SetMoveRunPhases(gCCombatMoveMelee * a_pMove, std::initializer_list<gCCombatMoveMeleePhase> a_Phases,
                          TSF32 a_fDuration)
    {
        // The whole list is set through the setter at once and replaces the former phases. The
        // duration follows, since it bounds the last phase.
        bTObjArray<gCCombatMoveMeleePhase> arrPhases;
        for (gCCombatMoveMeleePhase const & Phase : a_Phases)
            arrPhases.Add(Phase);
        a_pMove->SetPhases(arrPhases);
        a_pMove->SetMoveDuration(a_fDuration);
    }
} // namespace

TEST_F(CombatMoveRuns, TheDefensiveWeightMeetsTheOpponentsBlowWithTheCandidatesPhases)
{
    m_pStyle->SetHitRange(200.0f);
    GiveMoveRunBody(*m_pTarget);
    auto * pTargetMovement = new CRecordingMovement;
    ASSERT_TRUE(m_pTarget->AddPropertySet(pTargetMovement));
    pTargetMovement->ReleaseReference();
    // The opponent's blow lands at move time 0.7.
    auto * pBlow = AddMove<gCCombatMoveMelee>("Blow");
    pBlow->SetAnimationFile(bCString("aniguy_wave_n_x"));
    SetMoveRunPhases(pBlow, {MoveRunPhase(gECombatPhaseType_Hit, 0.0f, 0.7f)}, 1.0f);
    // Candidates: a parade from 0.1 to 0.5, a counter parade in the same
    // window, and one without any defensive phase.
    auto * pGuard = AddMove<gCCombatMoveMelee>("Guard");
    SetMoveRunPhases(pGuard,
                     {MoveRunPhase(gECombatPhaseType_Raise, 0.0f), MoveRunPhase(gECombatPhaseType_Parade, 0.1f),
                      MoveRunPhase(gECombatPhaseType_Recover, 0.5f)},
                     1.0f);
    pGuard->AccessAction() = gECombatAction_Parade;
    auto * pCounter        = AddMove<gCCombatMoveMelee>("Counter");
    SetMoveRunPhases(pCounter,
                     {MoveRunPhase(gECombatPhaseType_Raise, 0.0f), MoveRunPhase(gECombatPhaseType_CounterParade, 0.1f),
                      MoveRunPhase(gECombatPhaseType_Recover, 0.5f)},
                     1.0f);
    // A strafe whose own hit point lies at move time 0.2, its sector
    // narrower than the blow's (+-45 degrees) or wider.
    auto *                 pStrafe       = AddMove<gCCombatMoveMelee>("Strafe");
    gCCombatMoveMeleePhase StrafePhase   = MoveRunPhase(gECombatPhaseType_Strafe, 0.0f, 0.2f);
    auto const             SetStrafeWide = [&](bool a_bWide)
    {
        StrafePhase.SetMinAngle(a_bWide ? -1.0f : -0.5f);
        StrafePhase.SetMaxAngle(a_bWide ? 1.0f : 0.5f);
        SetMoveRunPhases(pStrafe, {StrafePhase, MoveRunPhase(gECombatPhaseType_Recover, 0.5f)}, 1.0f);
    };
    auto * pPlain = AddMove<gCCombatMoveMelee>("Plain");
    SetMoveRunPhases(pPlain, {MoveRunPhase(gECombatPhaseType_Raise, 0.0f)}, 1.0f);
    // Half is the bound for combos: a blow whose combo weight lies above it counts as one the AI
    // does not answer, if an AI is asking at all.
    m_pMeleeAI->SetAggressiveness(0.5f);

    gSFAIMoveDesc Desc;
    Desc.m_fMistakeWeight = 0.25f;
    EXPECT_EQ(pGuard->GetFAIParadeWeight(m_pCombat, m_pTargetCombat, Desc), 0.0f) << "the opponent runs no move";

    struct SCase
    {
        char const *          pcWhat;
        gCCombatMoveMelee *   pCandidate;
        TSF32                 fOpponentTime; // the blow lands 0.7 - this later
        TSF32                 fTargetZ;
        bool                  bParadeCovers;
        gECombatAttackStumble enuStumbleType;
        gCCombatAI *          pAsking;
        TSF32                 fComboWeight;
        TSF32                 fWeight;
        TSF32                 fStrafeDirection = 0.0f;
        bool                  bStrafeWide      = false;
    };
    gCCombatAI * const pMelee = m_pMeleeAI;
    auto const         PT     = gECombatAttackStumble_ParadeType;
    auto const         NO     = gECombatAttackStumble_None;
    for (SCase const & Case : {
             // With the parade open from 0.1 to 0.5, a blow at run time 0.4 lands 0.3 later and is
             // met: weight 1. At run time 0.1 it lands 0.6 later, when the parade is over: weight
             // 0. A blow that will miss gives the base weight 0.25, whatever phases the candidate
             // has, and an uncovered type gives half.
             SCase{"a parade 0.3 s before the blow", pGuard, 0.4f, 150.0f, true, PT, nullptr, 0.0f, 1.0f},
             SCase{"a parade that does not cover it", pGuard, 0.4f, 150.0f, false, PT, nullptr, 0.0f, 0.5f},
             SCase{"a parade over before the blow", pGuard, 0.1f, 150.0f, true, PT, nullptr, 0.0f, 0.0f},
             SCase{"a blow that will miss: the base", pGuard, 0.4f, 600.0f, true, PT, nullptr, 0.0f, 0.25f},
             SCase{"a miss: the base without phases", pPlain, 0.4f, 600.0f, true, PT, nullptr, 0.0f, 0.25f},
             SCase{"a hit against no defensive phase", pPlain, 0.4f, 150.0f, true, PT, nullptr, 0.0f, 0.0f},
             SCase{"past the blow's hit point", pGuard, 0.8f, 150.0f, true, PT, nullptr, 0.0f, 0.0f},
             SCase{"a counter in its window", pCounter, 0.4f, 150.0f, true, PT, nullptr, 0.0f, 1.0f},
             SCase{"a counter against no parade stumble", pCounter, 0.4f, 150.0f, true, NO, nullptr, 0.0f, 0.0f},
             SCase{"a counter outside its window", pCounter, 0.1f, 150.0f, true, PT, nullptr, 0.0f, 0.0f},
             SCase{"a combo above the aggressiveness", pCounter, 0.4f, 150.0f, true, PT, pMelee, 0.8f, 0.0f},
             SCase{"a combo at the aggressiveness", pCounter, 0.4f, 150.0f, true, PT, pMelee, 0.5f, 1.0f},
             SCase{"a straight strafe in time", pStrafe, 0.4f, 150.0f, true, PT, nullptr, 0.0f, 1.0f},
             SCase{"a strafe too late for the blow", pStrafe, 0.6f, 150.0f, true, PT, nullptr, 0.0f, 0.0f},
             SCase{"a side strafe inside the blow's sector", pStrafe, 0.4f, 150.0f, true, PT, nullptr, 0.0f, 0.0f,
                   90.0f, false},
             SCase{"a side strafe around the blow's sector", pStrafe, 0.4f, 150.0f, true, PT, nullptr, 0.0f, 1.0f,
                   90.0f, true},
         })
    {
        // Both settings are renewed in each case, also where another move is the candidate: the
        // strafe is asked along with the others inside the decision below.
        SetStrafeWide(Case.bStrafeWide);
        pStrafe->SetMovementDirection(Case.fStrafeDirection);
        Place(m_pFighter, bCVector(0.0f, 0.0f, 0.0f));
        Place(m_pTarget, bCVector(0.0f, 0.0f, Case.fTargetZ), bCVector(0.0f, 0.0f, -1.0f));
        pBlow->AccessAttackStumbleType() = Case.enuStumbleType;
        // The parade fails to cover the blow through a type of its own: the override is switched
        // on and the type is Magic while the blow is a Weapon blow. With the override off the type
        // is ignored and the style's counts.
        pGuard->SetOverwriteAttackType(!Case.bParadeCovers);
        pGuard->AccessAttackType() = gECombatParadeType_Magic;
        ASSERT_TRUE(m_pTargetCombat->StartMove(pBlow, m_pStyle, gECombatMove_Attack)) << Case.pcWhat;
        auto * pRun = gCCombatMoveMelee::GetMeleeInstance(m_pTargetCombat->GetCurrentMoveInstance());
        ASSERT_NE(pRun, nullptr);
        pRun->m_fTime        = Case.fOpponentTime;
        pRun->m_fComboWeight = Case.fComboWeight;
        Desc.m_pFightAI      = Case.pAsking;
        EXPECT_NEAR(Case.pCandidate->GetFAIParadeWeight(m_pCombat, m_pTargetCombat, Desc), Case.fWeight, 1e-6f)
            << Case.pcWhat;
        // The whole weight alone, and alone as another fight AI asks it
        // (the melee AI for none, none for the melee AI).
        gCCombatAI * const pOtherAsking = Case.pAsking ? nullptr : pMelee;
        // Taken outside any decision, once for each of the two askers. These are the reference
        // values for the weights asked inside a decision, where results may be shared between
        // candidates.
        TSF32 const        fWhole       = Case.pCandidate->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr);
        Desc.m_pFightAI                 = pOtherAsking;
        TSF32 const fWholeOther         = Case.pCandidate->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr);
        Desc.m_pFightAI                 = Case.pAsking;
        {
            // Within a decision the candidates share the opponent's blow
            // and its test: the weight stays the one asked alone, for the
            // candidate and for every other one asked in the same decision;
            // the whole weight of a candidate after the first (which reads
            // the decision once for the others) too, also when another
            // fight AI asks next.
            gCCombatMoveMelee::CFAIQuestion const Question(m_pCombat, m_pTargetCombat);
            for (gCCombatMoveMelee * pOther : {pGuard, pPlain, pCounter, pStrafe})
                if (pOther != Case.pCandidate)
                    pOther->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr);
            EXPECT_NEAR(Case.pCandidate->GetFAIParadeWeight(m_pCombat, m_pTargetCombat, Desc), Case.fWeight, 1e-6f)
                << Case.pcWhat << ", in a decision";
            EXPECT_EQ(Case.pCandidate->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), fWhole)
                << Case.pcWhat << ", the whole weight in a decision";
            Desc.m_pFightAI = pOtherAsking;
            EXPECT_EQ(Case.pCandidate->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), fWholeOther)
                << Case.pcWhat << ", the whole weight in a decision, asked by another fight AI";
            Desc.m_pFightAI = Case.pAsking;
        }
        m_pTargetCombat->FinishCurrentMove();
    }
    Desc.m_pFightAI = nullptr;

    // A blow that carries the opponent forward reaches farther the earlier
    // its run's animation time: within a decision its test starts from the
    // run's own times too, so that the base weight of a miss and the 0 of
    // a hit against no defensive phase stay the ones asked alone, at
    // distances where the two animation times part.
    pBlow->SetMovementBegin(0.0f);
    pBlow->SetMovementEnd(0.6f);
    pBlow->SetMovementDistance(200.0f);
    bool bParted = false;
    // Walks the target away in steps of 25. Somewhere on the way the blow reaches with the one
    // animation time and no longer with the other; it is not fixed where, only that at least one
    // such distance exists, which bParted records.
    for (TSF32 fTargetZ = 150.0f; fTargetZ <= 800.0f; fTargetZ += 25.0f)
    {
        Place(m_pFighter, bCVector(0.0f, 0.0f, 0.0f));
        Place(m_pTarget, bCVector(0.0f, 0.0f, fTargetZ), bCVector(0.0f, 0.0f, -1.0f));
        ASSERT_TRUE(m_pTargetCombat->StartMove(pBlow, m_pStyle, gECombatMove_Attack));
        auto * pRun = gCCombatMoveMelee::GetMeleeInstance(m_pTargetCombat->GetCurrentMoveInstance());
        ASSERT_NE(pRun, nullptr);
        pRun->m_fTime     = 0.4f;
        TSF32 arrAlone[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            pRun->m_fAniTime = i == 0 ? 0.0f : 0.5f;
            arrAlone[i]      = pPlain->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr);
            // (The first candidate reads the decision for the second.)
            gCCombatMoveMelee::CFAIQuestion const Question(m_pCombat, m_pTargetCombat);
            pGuard->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr);
            EXPECT_EQ(pPlain->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), arrAlone[i])
                << "at " << fTargetZ << ", animation time " << pRun->m_fAniTime;
        }
        bParted = bParted || arrAlone[0] != arrAlone[1];
        m_pTargetCombat->FinishCurrentMove();
    }
    EXPECT_TRUE(bParted) << "the blow's advance decides no distance";
    // The blow is used again below, where it must stay in place, so its advance is taken back.
    pBlow->SetMovementDistance(0.0f);
    pBlow->SetMovementEnd(0.0f);

    // The counter check: the blow hits, and it ran less than 0.2 s.
    m_pStyle->SetCounterParade(bCString("Counter"));
    m_pCombat->SetCurrentTarget(m_pTarget);
    Place(m_pTarget, bCVector(0.0f, 0.0f, 150.0f), bCVector(0.0f, 0.0f, -1.0f));
    ASSERT_TRUE(m_pTargetCombat->StartMove(pBlow, m_pStyle, gECombatMove_Attack));
    gSCombatMoveInstance * pRun = m_pTargetCombat->GetCurrentMoveInstance();
    struct SCounter
    {
        TSF32 fTime;
        bool  bCan;
    };
    // The counter is open while the opponent's blow has run for less than 0.2 s, the bound itself
    // excluded. The component's own question must give the same answer as the one put to the blow
    // directly.
    for (SCounter const & Case : {SCounter{0.0f, true}, SCounter{0.19f, true}, SCounter{0.2f, false}})
    {
        pRun->m_fTime = Case.fTime;
        EXPECT_EQ(pBlow->CanCounterMove(m_pTargetCombat, m_pCombat, gECombatMove_CounterParade) != TSFalse, Case.bCan)
            << Case.fTime;
        EXPECT_EQ(m_pCombat->CanCounterCurrentTarget(gECombatMove_CounterParade) != TSFalse, Case.bCan) << Case.fTime;
    }
    pRun->m_fTime = 0.0f;
    EXPECT_FALSE(pBlow->CanCounterMove(m_pTargetCombat, m_pCombat, gECombatMove_JumpBack)) << "no move for the key";
    m_pStyle->SetCounterParade(bCString("Next"));
    EXPECT_FALSE(pBlow->CanCounterMove(m_pTargetCombat, m_pCombat, gECombatMove_CounterParade))
        << "the key's move is not a melee move";

    // The threat check: the time only for the attacker's current move.
    TSF32 fTime   = -1.0f;
    pRun->m_fTime = 0.3f;
    EXPECT_TRUE(pBlow->IsInAttack(m_pTargetCombat, m_pFighter, fTime));
    EXPECT_NEAR(fTime, 0.4f, 1e-5f);
    fTime = -1.0f;
    EXPECT_FALSE(pGuard->IsInAttack(m_pTargetCombat, m_pFighter, fTime)) << "no hit phase";
    EXPECT_EQ(fTime, -1.0f) << "not the attacker's move: left as it was";
    m_pTargetCombat->FinishCurrentMove();
    EXPECT_TRUE(pBlow->IsInAttack(m_pTargetCombat, m_pFighter, fTime)) << "tested from the move's start";
    EXPECT_EQ(fTime, -1.0f);
}

TEST_F(CombatMoveRuns, TheOffensiveWeightAsksWhetherTheBlowLandsAndWhoseLandsFirst)
{
    m_pStyle->SetHitRange(200.0f);
    GiveMoveRunBody(*m_pTarget);
    auto * pTargetMovement = new CRecordingMovement;
    ASSERT_TRUE(m_pTarget->AddPropertySet(pTargetMovement));
    pTargetMovement->ReleaseReference();
    auto * pStrike = AddMove<gCCombatMoveMelee>("Strike"); // lands at 0.4
    pStrike->SetAnimationFile(bCString("aniguy_wave_n_x"));
    // The strike lands after 0.4. Most of the cases compare this with the time that is left until
    // the opponent's own blow or counter window.
    SetMoveRunPhases(pStrike, {MoveRunPhase(gECombatPhaseType_Hit, 0.0f, 0.4f)}, 0.8f);
    auto * pBlow = AddMove<gCCombatMoveMelee>("Blow"); // the opponent's: lands at 0.6
    pBlow->SetAnimationFile(bCString("aniguy_wave_n_x"));
    SetMoveRunPhases(pBlow, {MoveRunPhase(gECombatPhaseType_Hit, 0.0f, 0.6f)}, 1.0f);
    auto * pGuarding = AddMove<gCCombatMoveMelee>("Guarding"); // a parade, then its counter window
    pGuarding->SetAnimationFile(bCString("aniguy_wave_n_x"));
    SetMoveRunPhases(pGuarding,
                     {MoveRunPhase(gECombatPhaseType_Parade, 0.0f), MoveRunPhase(gECombatPhaseType_CounterParade, 0.2f),
                      MoveRunPhase(gECombatPhaseType_Recover, 0.3f)},
                     1.0f);
    pGuarding->AccessAction() = gECombatAction_Parade;
    // The opponent's blow that carries it 300 straight back over its whole
    // length (120 by the strike's hit point, out of its reach of 250), and
    // a candidate whose own blow lands at once, before the opponent moved.
    auto * pRetreat = AddMove<gCCombatMoveMelee>("Retreat");
    pRetreat->SetAnimationFile(bCString("aniguy_wave_n_x"));
    SetMoveRunPhases(pRetreat, {MoveRunPhase(gECombatPhaseType_Hit, 0.0f, 0.6f)}, 1.0f);
    // 300 over a length of 1.0 are 120 after 0.4. Turned by half a circle this leads away from the
    // fighter: 150 + 120 = 270 is beyond the reach of 250, although the opponent is well within it
    // when the question is put.
    pRetreat->SetMovementDistance(300.0f);
    pRetreat->SetMovementEnd(1.0f);
    pRetreat->SetMovementDirection(g_fPI);
    auto * pAtOnce = AddMove<gCCombatMoveMelee>("AtOnce");
    SetMoveRunPhases(pAtOnce, {MoveRunPhase(gECombatPhaseType_Hit, 0.0f, 0.0f)}, 0.8f);
    m_pMeleeAI->SetAggressiveness(0.5f);
    gSFAIMoveDesc Desc;
    Desc.m_fMistakeWeight = 0.25f;
    Desc.m_enuMove        = gECombatMove_Attack;

    EXPECT_EQ(pStrike->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc), 1.0f) << "an idle opponent in reach";
    EXPECT_EQ(pStrike->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), 1.0f) << "no defensive part";
    Place(m_pTarget, bCVector(0.0f, 0.0f, 600.0f), bCVector(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(pStrike->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc), 0.0f) << "out of reach";
    Place(m_pTarget, bCVector(0.0f, 0.0f, 150.0f), bCVector(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(pStrike->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc), 1.0f);
    {
        // A decision of another pair shares nothing with this one: the
        // fighter's reach is read again and the opponent out of it weighs 0.
        gCCombatMoveMelee::CFAIQuestion const Other(m_pTargetCombat, m_pCombat);
        Place(m_pTarget, bCVector(0.0f, 0.0f, 600.0f), bCVector(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(pStrike->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc), 0.0f) << "out of reach";
        {
            // Inside it, one of this pair shares for the inner decision only.
            gCCombatMoveMelee::CFAIQuestion const Inner(m_pCombat, m_pTargetCombat);
            EXPECT_EQ(pStrike->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc), 0.0f);
        }
        Place(m_pTarget, bCVector(0.0f, 0.0f, 150.0f), bCVector(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(pStrike->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc), 1.0f) << "the inner one closed";
    }

    struct SCase
    {
        char const *        pcWhat;
        gCCombatMoveMelee * pTheirs;
        TSF32               fTheirTime;
        gCCombatAI *        pAsking;
        TSF32               fComboWeight;
        TSF32               fWeight;
    };
    gCCombatAI * const pMelee = m_pMeleeAI;
    // An opponent's blow 0.6 - 0.3 = 0.3 away lands before the strike at 0.4, which leaves the
    // base weight 0.25. A counter window that will close 0.05 from now does the same. A parade
    // that still runs or is ahead, or a window already past, does not lower the weight of 1.
    for (SCase const & Case : {
             SCase{"their blow lands later", pBlow, 0.0f, nullptr, 0.0f, 1.0f},
             SCase{"their blow lands first", pBlow, 0.3f, nullptr, 0.0f, 0.25f},
             SCase{"their combo above the aggressiveness", pBlow, 0.0f, pMelee, 0.8f, 0.0f},
             SCase{"their combo below it", pBlow, 0.0f, pMelee, 0.3f, 1.0f},
             SCase{"their parade still ahead", pGuarding, 0.0f, nullptr, 0.0f, 1.0f},
             SCase{"their parade still runs", pGuarding, 0.15f, nullptr, 0.0f, 1.0f},
             SCase{"their counter window closes before the blow", pGuarding, 0.25f, nullptr, 0.0f, 0.25f},
             SCase{"their counter window is over", pGuarding, 0.5f, nullptr, 0.0f, 1.0f},
             SCase{"their blow carries them out of reach first", pRetreat, 0.0f, nullptr, 0.0f, 0.0f},
         })
    {
        ASSERT_TRUE(m_pTargetCombat->StartMove(Case.pTheirs, m_pStyle, gECombatMove_Attack)) << Case.pcWhat;
        auto * pRun = gCCombatMoveMelee::GetMeleeInstance(m_pTargetCombat->GetCurrentMoveInstance());
        ASSERT_NE(pRun, nullptr);
        pRun->m_fTime        = Case.fTheirTime;
        pRun->m_fComboWeight = Case.fComboWeight;
        Desc.m_pFightAI      = Case.pAsking;
        EXPECT_NEAR(pStrike->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc), Case.fWeight, 1e-6f) << Case.pcWhat;
        {
            // (The candidate landing at once is tested against the
            // opponent where it stands; the strike's test may not take
            // that answer for its own when the opponent moves meanwhile.)
            gCCombatMoveMelee::CFAIQuestion const Question(m_pCombat, m_pTargetCombat);
            pGuarding->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr);
            // Asked before the strike on purpose. Its answer, a hit, is worked out for the
            // opponent's present place; against the retreat the strike must still come to 0, so
            // the order of the calls is part of what is tested.
            pAtOnce->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr);
            EXPECT_NEAR(pStrike->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr),
                        Case.fWeight + pStrike->GetFAIParadeWeight(m_pCombat, m_pTargetCombat, Desc), 1e-6f)
                << Case.pcWhat << ", in a decision";
            EXPECT_NEAR(pStrike->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc), Case.fWeight, 1e-6f)
                << Case.pcWhat << ", in a decision";
        }
        m_pTargetCombat->FinishCurrentMove();
    }
    Desc.m_pFightAI = nullptr;

    // Against an opponent in a parade move that would catch the blow: x 0.2,
    // unless the candidate is the alternative attack.
    auto * pParade = AddMove<gCCombatMoveParade>("Parade");
    pParade->SetParadeAngle(90.0f * g_fDegToRad);
    ASSERT_TRUE(m_pTargetCombat->StartMove(pParade, m_pStyle, gECombatMove_Parade));
    // Asked once while the parade stands, so the expected weights follow from what the parade
    // really does. The check after the loop then demands that it was caught, so the loop cannot
    // pass by the other branch.
    gCCombatMoveMelee::gEHitTargetResult const enuCaught = pStrike->IsHitTarget(m_pCombat, m_pTarget, 1.0f);
    struct SKey
    {
        gECombatMove enuKey;
        TSF32        fWeight;
    };
    for (SKey const & Key :
         {SKey{gECombatMove_Attack, 0.2f}, SKey{gECombatMove_AttackSec, 0.2f}, SKey{gECombatMove_AttackAlt, 1.0f}})
    {
        Desc.m_enuMove = Key.enuKey;
        EXPECT_NEAR(pStrike->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc),
                    enuCaught == gCCombatMoveMelee::gEHitTargetResult_Parade ? Key.fWeight : 1.0f, 1e-6f)
            << Key.enuKey;
    }
    EXPECT_EQ(enuCaught, gCCombatMoveMelee::gEHitTargetResult_Parade) << "the parade move catches the blow";
    {
        // A blow of an attack type the parade does not cover lands in full.
        // In one decision the opponent's parade is asked again for each
        // attack type: the candidates keep the weights they have alone, in
        // whatever order they are asked.
        Desc.m_enuMove = gECombatMove_Attack;
        auto * pMagic  = AddMove<gCCombatMoveMelee>("Magic");
        pMagic->SetAnimationFile(bCString("aniguy_wave_n_x"));
        SetMoveRunPhases(pMagic, {MoveRunPhase(gECombatPhaseType_Hit, 0.0f, 0.4f)}, 0.8f);
        // The override makes the blow a Magic one in a style that strikes with Weapon. The
        // opponent's parade covers the style's type only, so this blow keeps its full weight while
        // the strike gets 0.2.
        pMagic->SetOverwriteAttackType(true);
        pMagic->AccessAttackType() = gECombatParadeType_Magic;
        TSF32 const fStrike        = pStrike->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc);
        TSF32 const fMagic         = pMagic->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc);
        EXPECT_NEAR(fStrike, 0.2f, 1e-6f);
        EXPECT_EQ(fMagic, 1.0f) << "not covered by the parade";
        gCCombatMoveMelee::CFAIQuestion const Question(m_pCombat, m_pTargetCombat);
        // The two candidates take turns and one follows itself, so an answer kept for one attack
        // type would show if it were given to the other.
        for (gCCombatMoveMelee * pCandidate : {pStrike, pMagic, pMagic, pStrike, pMagic})
            EXPECT_EQ(pCandidate->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc),
                      pCandidate == pStrike ? fStrike : fMagic)
                << (pCandidate == pStrike ? "Strike" : "Magic") << ", in a decision";
    }
    m_pTargetCombat->FinishCurrentMove();
    Desc.m_enuMove = gECombatMove_Attack;

    // The candidate that already runs weighs nothing.
    ASSERT_TRUE(m_pCombat->StartMove(pStrike, m_pStyle, gECombatMove_Attack));
    // The fighter runs this very move, so choosing it again has no worth. Once it is finished the
    // weight would be that of an idle candidate again.
    EXPECT_EQ(pStrike->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc), 0.0f);
    m_pCombat->FinishCurrentMove();
    // A candidate without hit or counter-attack phase weighs nothing.
    EXPECT_EQ(pGuarding->GetFAIAttackWeight(m_pCombat, m_pTargetCombat, Desc), 0.0f);
}

TEST_F(CombatMoveRuns, TheWeightsReadACandidateEditedInPlaceAnew)
{
    // Edits written straight into a candidate (as the property system and
    // the Access functions write them) after it was weighed: the next
    // weight is the one a fresh move with the same data gets, alone and in
    // a decision among unedited candidates.
    m_pStyle->SetHitRange(200.0f);
    GiveMoveRunBody(*m_pTarget);
    auto * pTargetMovement = new CRecordingMovement;
    ASSERT_TRUE(m_pTarget->AddPropertySet(pTargetMovement));
    pTargetMovement->ReleaseReference();
    auto * pBlow = AddMove<gCCombatMoveMelee>("Blow"); // the opponent's: lands at 0.6
    pBlow->SetAnimationFile(bCString("aniguy_wave_n_x"));
    SetMoveRunPhases(pBlow, {MoveRunPhase(gECombatPhaseType_Hit, 0.0f, 0.6f)}, 1.0f);
    // A parade over [0.2, 0.7) meets the blow; its own blow lands at 0.75,
    // after the opponent's: 1 + 0.25.
    int        iMoves = 0;
    // Makes a new move with the same data each time, under a running number, because moves are
    // found by name in the species. Making one writes to its properties, which matters below,
    // where nothing may be written between an edit and the question.
    auto const Make   = [&]
    {
        auto * pMove = AddMove<gCCombatMoveMelee>(bCString::GetFormattedString("Candidate%d", iMoves++).GetText());
        SetMoveRunPhases(pMove,
                         {MoveRunPhase(gECombatPhaseType_Raise, 0.0f), MoveRunPhase(gECombatPhaseType_Parade, 0.2f),
                          MoveRunPhase(gECombatPhaseType_Hit, 0.7f, 0.75f),
                          MoveRunPhase(gECombatPhaseType_Recover, 0.8f)},
                         1.0f);
        return pMove;
    };
    Place(m_pFighter, bCVector(0.0f, 0.0f, 0.0f));
    Place(m_pTarget, bCVector(0.0f, 0.0f, 150.0f), bCVector(0.0f, 0.0f, -1.0f));
    ASSERT_TRUE(m_pTargetCombat->StartMove(pBlow, m_pStyle, gECombatMove_Attack));
    gSFAIMoveDesc Desc;
    Desc.m_fMistakeWeight            = 0.25f;
    Desc.m_enuMove                   = gECombatMove_Attack;
    gCCombatMoveMelee * const pPlain = Make();
    TSF32 const               fPlain = pPlain->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr);
    // The parade from 0.2 to 0.7 meets the opponent's blow at 0.6 and gives 1. The own blow at
    // 0.75 comes after it and adds the base weight of 0.25. The edits below each change one of the
    // two parts.
    EXPECT_NEAR(fPlain, 1.25f, 1e-6f);
    // The data a copy brings: the parade turned into a recovery (made
    // before anything is weighed, so that only the copy writes between).
    gCCombatMoveMelee * const pRecovering            = Make();
    pRecovering->AccessPhases()[1].AccessPhaseType() = gECombatPhaseType_Recover;
    // A property written by name, through the property system's converter
    // (a_pcPhase: of that phase of "Phases", in place in the move's list).
    auto const WriteByName =
        [](gCCombatMoveMelee & a_Move, char const * a_pcName, char const * a_pcText, TSI32 a_iPhase = -1)
    {
        // Without a phase index the converter is taken from the move itself. With one, it goes
        // through the list "Phases" to the phase and searches its children by name; the loop ends
        // at the first match. Either way the text is written into the move's own data without
        // passing a setter, which is the point of the exercise.
        bCPropertyConverterPtr pConverter;
        if (a_iPhase < 0)
        {
            bCPropertyTypeBase const * pTemplate =
                gCCombatMoveMelee::GetThisType().FindPropertyTemplate(bCString(a_pcName));
            ASSERT_NE(pTemplate, nullptr) << a_pcName;
            pConverter = pTemplate->GetConverter(&a_Move);
        }
        else
        {
            bCPropertyTypeBase const * pTemplate =
                gCCombatMoveMelee::GetThisType().FindPropertyTemplate(bCString("Phases"));
            ASSERT_NE(pTemplate, nullptr);
            bCPropertyConverterPtr const pPhase = pTemplate->GetConverter(&a_Move)->GetChild(a_iPhase);
            ASSERT_TRUE(pPhase.IsValid());
            for (TSI32 i = 0; i < pPhase->GetChildCount() && !pConverter.IsValid(); ++i)
                if (pPhase->GetChild(i)->GetPropertyName() == bCString(a_pcName))
                    pConverter = pPhase->GetChild(i);
        }
        ASSERT_TRUE(pConverter.IsValid()) << a_pcName;
        ASSERT_TRUE(pConverter->SetValueFromString(bCString(a_pcText))) << a_pcName;
    };

    // (Prepare, when given, sets the candidate up first through setters:
    // its weight stays the plain one until the edit.)
    struct SEdit
    {
        char const *                             pcWhat;
        std::function<void(gCCombatMoveMelee &)> Edit;
        TSF32                                    fWeight;
        std::function<void(gCCombatMoveMelee &)> Prepare = {};
    };
    // Read once before the cases, so that one of them can give a move the same parade type as its
    // own and then change it in place.
    gECombatParadeType const enuStyleParade = m_pStyle->GetParadeType().GetValue();
    // Reach 140 against the opponent 150 away; the 100 forward over the
    // animation's first second carry the blow 75 nearer by its hit point.
    auto const Lunging = [](gCCombatMoveMelee & a_Move)
    {
        // The reach becomes 250 - 110 = 140, short of the 150. The movement of 100 over 1 s has
        // covered 75 at the hit point 0.75, so the blow lands all the same and the weight stays
        // 1.25. Taking the lunge away, by distance, begin or end, leaves only the parade's 1.
        a_Move.SetHitDistanceOffset(-110.0f);
        a_Move.SetMovementEnd(1.0f);
        a_Move.SetMovementDistance(100.0f);
    };
    // A parade that starts at 0.65, or frame 16 which is 0.64, comes after the blow at 0.6, so
    // 0.25 remains. An uncovered parade counts half: 0.5 + 0.25. A short reach or a sector turned
    // away removes the own blow: 1. For the raise of 0.01 the expected 1 fits a shift of all later
    // phases by 0.19: the parade is over at 0.51, the own blow lands at 0.56 and so comes first.
    for (SEdit const & Case :
         {
             SEdit{"the parade begins after the blow",
                   [](gCCombatMoveMelee & a_Move) { a_Move.AccessPhases()[1].AccessPhaseBegin() = 0.65f; }, 0.25f},
             SEdit{"the hit phase begins before it",
                   [](gCCombatMoveMelee & a_Move) { a_Move.AccessPhases()[2].AccessPhaseBegin() = 0.4f; }, 0.25f},
             SEdit{"the raise lasts a hundredth",
                   [](gCCombatMoveMelee & a_Move) { a_Move.AccessPhaseDurationRaise() = 0.01f; }, 1.0f},
             SEdit{"the parade becomes a recovery",
                   [](gCCombatMoveMelee & a_Move)
                   { a_Move.AccessPhases()[1].AccessPhaseType() = gECombatPhaseType_Recover; },
                   0.25f},
             SEdit{"the reach falls short",
                   [](gCCombatMoveMelee & a_Move) { a_Move.AccessHitDistanceOffset() = -150.0f; }, 1.0f},
             SEdit{"the sector turns away",
                   [](gCCombatMoveMelee & a_Move)
                   {
                       a_Move.AccessPhases()[2].AccessMinAngle() = 2.0f;
                       a_Move.AccessPhases()[2].AccessMaxAngle() = 3.0f;
                   },
                   1.0f},
             SEdit{"the parade begins after the blow (frame 16), written into the phase by name",
                   [&](gCCombatMoveMelee & a_Move) { WriteByName(a_Move, "PhaseBegin", "16", 1); }, 0.25f},
             SEdit{"the raise lasts a hundredth, written by name",
                   [&](gCCombatMoveMelee & a_Move) { WriteByName(a_Move, "PhaseDurationRaise", "0.01"); }, 1.0f},
             SEdit{"the parade becomes a recovery by a copy of the properties",
                   [&](gCCombatMoveMelee & a_Move) { a_Move.CopyFrom(*pRecovering, TSFalse); }, 0.25f},
             SEdit{"the parade becomes a recovery by an assignment",
                   [&](gCCombatMoveMelee & a_Move) { a_Move = *pRecovering; }, 0.25f},
             SEdit{"a parade move's own parade type, which does not cover the blow, is switched on",
                   [](gCCombatMoveMelee & a_Move) { a_Move.AccessOverwriteAttackType() = true; }, 0.75f,
                   [](gCCombatMoveMelee & a_Move)
                   {
                       a_Move.SetAction(gECombatAction_Parade);
                       a_Move.SetAttackType(gECombatParadeType_Magic);
                   }},
             SEdit{"an attack move with a type of its own becomes a parade move",
                   [](gCCombatMoveMelee & a_Move) { a_Move.AccessAction() = gECombatAction_Parade; }, 0.75f,
                   [](gCCombatMoveMelee & a_Move)
                   {
                       a_Move.SetOverwriteAttackType(true);
                       a_Move.SetAttackType(gECombatParadeType_Magic);
                   }},
             SEdit{"a parade move's own parade type turns into one that does not cover the blow",
                   [](gCCombatMoveMelee & a_Move) { a_Move.AccessAttackType() = gECombatParadeType_Magic; }, 0.75f,
                   [=](gCCombatMoveMelee & a_Move)
                   {
                       a_Move.SetAction(gECombatAction_Parade);
                       a_Move.SetOverwriteAttackType(true);
                       a_Move.SetAttackType(enuStyleParade);
                   }},
             SEdit{"the lunge loses its distance",
                   [](gCCombatMoveMelee & a_Move) { a_Move.AccessMovementDistance() = 0.0f; }, 1.0f, Lunging},
             SEdit{"the lunge begins after the hit point",
                   [](gCCombatMoveMelee & a_Move) { a_Move.AccessMovementBegin() = 0.8f; }, 1.0f, Lunging},
             SEdit{"the lunge ends at the start", [](gCCombatMoveMelee & a_Move) { a_Move.AccessMovementEnd() = 0.0f; },
                   1.0f, Lunging},
         })
    {
        // The edited move and its twin are both made and prepared before either is weighed. After
        // the first weighing the only write is the edit itself, so a result that is not brought up
        // to date cannot be hidden by the writes of making another move.
        gCCombatMoveMelee * const pEdited = Make();
        if (Case.Prepare)
            Case.Prepare(*pEdited);
        // Its twin that stays unedited, made before the edited one is
        // weighed (making a move writes).
        gCCombatMoveMelee * const pTwin = Make();
        if (Case.Prepare)
            Case.Prepare(*pTwin);
        // Weighed alone and in a decision before the edit, so that whatever the move keeps from a
        // weighing is in place. The values must equal the plain one exactly, which also shows that
        // Prepare did not change the weight.
        EXPECT_EQ(pEdited->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), fPlain) << Case.pcWhat;
        {
            gCCombatMoveMelee::CFAIQuestion const Question(m_pCombat, m_pTargetCombat);
            EXPECT_EQ(pEdited->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), fPlain) << Case.pcWhat;
        }
        Case.Edit(*pEdited);
        // Asked before anything else is written (making a move writes), in
        // a decision (where more of what the move keeps is read: after its
        // twin, whose blow's test the decision keeps) and alone.
        {
            gCCombatMoveMelee::CFAIQuestion const Question(m_pCombat, m_pTargetCombat);
            // The twin has the data the edited move had a moment ago. Asked first, it leaves its
            // blow's result in the decision, and the edited move must not be given that result.
            EXPECT_EQ(pTwin->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), fPlain) << Case.pcWhat;
            EXPECT_NEAR(pEdited->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), Case.fWeight, 1e-6f)
                << Case.pcWhat << ", in a decision right after the edit";
        }
        EXPECT_NEAR(pEdited->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), Case.fWeight, 1e-6f)
            << Case.pcWhat << ", right after the edit";
        // A move that got the same edit without having been weighed before. Its weight is the
        // measure: the edited one must match it to the last bit, alone and among others.
        gCCombatMoveMelee * const pFresh = Make();
        if (Case.Prepare)
            Case.Prepare(*pFresh);
        Case.Edit(*pFresh);
        TSF32 const fFresh = pFresh->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr);
        EXPECT_NEAR(fFresh, Case.fWeight, 1e-6f) << Case.pcWhat;
        EXPECT_EQ(pEdited->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr), fFresh) << Case.pcWhat;
        gCCombatMoveMelee::CFAIQuestion const Question(m_pCombat, m_pTargetCombat);
        // Plain, edited and fresh moves alternate within one decision, and both the plain and the
        // edited one come twice. Each must keep its own weight, whoever was asked before it.
        for (gCCombatMoveMelee * pCandidate : {pPlain, pEdited, pPlain, pFresh, pEdited})
            EXPECT_EQ(pCandidate->GetFAIWeight(m_pCombat, m_pTargetCombat, Desc, nullptr),
                      pCandidate == pPlain ? fPlain : fFresh)
                << Case.pcWhat << ", in a decision";
    }
    m_pTargetCombat->FinishCurrentMove();
}

// --- stored ------------------------------------------------------------------------------

TEST(CombatMoveStored, ASpeciesDocumentCarriesTheSwitchesFinishingReloadOverlayAndScriptState)
{
    // The second entry of "Human_Switch" names the switch itself. Entries are names and are looked
    // up at the start of a move, so reading such a document is no problem. BlendOutTime is there
    // to show that it is passed over, and the empty switch has no list at all. Frames and units
    // are as in the document of the four moves above.
    char const * const pcDocument =
        "<Document ClassName=\"gCCombatSpecies\" HitSufferRadius=\"50cm\" MeleeDistanceRadius=\"80cm\">"
        "<M_A ClassName=\"gCCombatMoveScriptState\" Name=\"Human_Attack\" MoveCombatAction=\"gECombatAction_None\" "
        "AIFunction=\"AF_Fight\" OnGetFAIWeight=\"FAI_Weight\"/>"
        "<M_S ClassName=\"gCCombatMoveComboSwitch\" Name=\"Human_Switch\"><ComboMoves>"
        "<Item><Value ClassName=\"gCCombatMoveSwitch\" MoveTimeMin=\"0\" ComboMove=\"Human_Attack\"/></Item>"
        "<Item><Value ClassName=\"gCCombatMoveSwitch\" MoveTimeMin=\"0.4\" ComboMove=\"Human_Switch\"/></Item>"
        "</ComboMoves></M_S>"
        "<M_E ClassName=\"gCCombatMoveComboSwitch\" Name=\"Human_EmptySwitch\"/>"
        "<M_L ClassName=\"gCCombatMoveOverlayStumble\" Name=\"Human_Light\" AnimationFile=\"Hero_Overlay\" "
        "MovementVelocity=\"200\" StumbleDuration=\"0.3\" BlendOutTime=\"0.9\" Interuptable=\"True\"/>"
        "<M_R ClassName=\"gCCombatMoveReload\" Name=\"Human_Reload\" ReloadAnimationFile=\"Hero_Reload\" "
        "ItemLinkFrame=\"10\" ReloadDuration=\"1; 2\" OnLinkItem=\"Reload_Link\"/>"
        "<M_F ClassName=\"gCCombatMoveFinishing\" Name=\"Human_Finishing\" AnimationFile=\"Hero_Finishing\" "
        "HitPoint=\"20\" MoveDuration=\"50\" FinishingDuration=\"1\" DesiredDistanceToTarget=\"50cm\" "
        "FollowMoveP1=\"Human_Attack\"/>"
        "</Document>";
    bCXMLParser Parser;
    ASSERT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
    bCXMLParserNode * pRoot = Parser.Parse(bCString(pcDocument));
    ASSERT_NE(pRoot, nullptr);
    auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
    ASSERT_TRUE(pSpecies->Deserialize(pRoot));
    delete pRoot;
    // Used for both forms of the species, as in the other stored test. Besides the written values
    // it looks at some left out, so that a reader that puts zero in place of a default would be
    // noticed.
    auto const CheckMoves = [](gCCombatSpecies & a_Species)
    {
        auto * pState = dynamic_cast<gCCombatMoveScriptState *>(a_Species.GetMove(bCString("Human_Attack")));
        ASSERT_NE(pState, nullptr);
        EXPECT_EQ(pState->GetCombatAction(), gECombatAction_None);
        EXPECT_STREQ(pState->GetAIFunction().GetScriptName().GetText(), "AF_Fight");
        EXPECT_STREQ(pState->GetOnGetFAIWeight().GetScriptName().GetText(), "FAI_Weight");
        auto * pSwitch = dynamic_cast<gCCombatMoveComboSwitch *>(a_Species.GetMove(bCString("Human_Switch")));
        ASSERT_NE(pSwitch, nullptr);
        ASSERT_EQ(pSwitch->GetComboMoves().GetCount(), 2);
        EXPECT_FLOAT_EQ(pSwitch->GetComboMoves()[1].GetMoveTimeMin(), 0.4f);
        // The name comes back as written although it points to the switch that holds it; whether
        // it can be started is decided when the switch runs.
        EXPECT_STREQ(pSwitch->GetComboMoves()[1].GetComboMove().GetText(), "Human_Switch");
        auto * pEmpty = dynamic_cast<gCCombatMoveComboSwitch *>(a_Species.GetMove(bCString("Human_EmptySwitch")));
        ASSERT_NE(pEmpty, nullptr);
        EXPECT_EQ(pEmpty->GetComboMoves().GetCount(), 0);
        auto * pLight = dynamic_cast<gCCombatMoveOverlayStumble *>(a_Species.GetMove(bCString("Human_Light")));
        ASSERT_NE(pLight, nullptr);
        EXPECT_FLOAT_EQ(pLight->GetMovementVelocity(), 200.0f);
        EXPECT_FLOAT_EQ(pLight->GetStumbleDuration(), 0.3f);
        EXPECT_EQ(pLight->GetBlendOutTime(), 0.1f) << "never stored";
        EXPECT_TRUE(pLight->GetInteruptable());
        EXPECT_FLOAT_EQ(pLight->GetMovementFadeOut(), 0.3f) << "not stored: the default";
        auto * pReload = dynamic_cast<gCCombatMoveReload *>(a_Species.GetMove(bCString("Human_Reload")));
        ASSERT_NE(pReload, nullptr);
        // 10 frames are 0.4 s, while the duration range of the same move is in plain seconds. The
        // finishing move below mixes the two in the same way: 20 and 50 frames next to a
        // FinishingDuration of 1 s.
        EXPECT_FLOAT_EQ(pReload->GetItemLinkFrame(), 0.4f);
        EXPECT_EQ(pReload->GetReloadDuration().GetMin(), 1.0f);
        EXPECT_EQ(pReload->GetReloadDuration().GetMax(), 2.0f);
        EXPECT_STREQ(pReload->GetOnLinkItem().GetScriptName().GetText(), "Reload_Link");
        auto * pFinishing = dynamic_cast<gCCombatMoveFinishing *>(a_Species.GetMove(bCString("Human_Finishing")));
        ASSERT_NE(pFinishing, nullptr);
        EXPECT_FLOAT_EQ(pFinishing->GetHitPoint(), 0.8f);
        EXPECT_FLOAT_EQ(pFinishing->GetMoveDuration(), 2.0f);
        EXPECT_FLOAT_EQ(pFinishing->GetFinishingDuration(), 1.0f);
        EXPECT_FLOAT_EQ(pFinishing->GetDesiredDistanceToTarget(), 50.0f);
        EXPECT_FLOAT_EQ(pFinishing->GetBlendInTime(), 0.2f) << "not stored: the default";
        EXPECT_STREQ(pFinishing->GetFollowMoveP1().GetText(), "Human_Attack");
    };
    CheckMoves(*pSpecies);

    bCMemoryStream Out;
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pSpecies)).Write(Out);
    // Back to the start, since the reader begins at the stream's position.
    Out.Seek(0, bEStreamSeekMode_Begin);
    gCCombatSpecies * pCompiled = gCCombatSpecies::LoadBinary(Out);
    ASSERT_NE(pCompiled, nullptr);
    CheckMoves(*pCompiled);
    // A variable of its own, so that the compiled bytes of this species and those of the four
    // moves can be written to separate files in one run. Left unset, nothing is written and the
    // rest of the test is the same.
    if (char const * pcOut = std::getenv("KALDER_COMBAT_MORE_MOVES_SEED_OUT"))
    {
        TSU32 const u32Size = static_cast<TSU32>(Out.GetSize());
        Out.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = Out.GetBuffer(u32Size);
        if (std::FILE * pFile = std::fopen(pcOut, "wb"))
        {
            std::fwrite(pBytes, 1, u32Size, pFile);
            std::fclose(pFile);
        }
    }
    pCompiled->ReleaseReference();
    pSpecies->ReleaseReference();
}
