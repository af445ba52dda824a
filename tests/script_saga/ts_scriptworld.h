/*
 * Two name lists are expanded by macros into character arrays and lookup functions, so a test asks
 * for a stub by its string and gets a function that knows its own name. The stubs write to a call
 * log and read their answers from two maps, all of them statics that outlive a single test.
 * CScriptWorld clears that shared state in SetUp, registers the wanted stubs and then the library,
 * and undoes it in TearDown in an order that the entities, the physics scene and the registry
 * depend on. Between the two a test builds entities, sets answers, runs scripts by name through
 * Call and reads the log.
 */
#ifndef TS_SCRIPTWORLD_H_INCLUDED
#define TS_SCRIPTWORLD_H_INCLUDED

// A running game with a world (its clock gives the playing time), the
// script library's record registered at the script admin, and recording
// stubs for the scripts that other parts of the library own. A fixture
// names the stubs it wants (they are registered first, so they keep their
// names against the library's own); each call of a stub appends
// "name:self:other:argument" to the call log and answers what the test set
// (a fixed answer, or a function of the call).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "game/session/ts_session.h"
#include "game/ts_gametesting.h"
#include "platform/physx/ts_physx.h"

namespace scriptworld
{
    // An answer gets the self and other the stub has already resolved, so it need not know whether
    // they came from the caller or from the unit. The argument arrives unnarrowed, while the
    // result is a TSI32.
    typedef std::function<TSI32(Entity const &, Entity const &, std::intptr_t)> FAnswer;

    // Being an inline function with a local static, it gives one log for all the sources that
    // include this header, built at first use. Script stubs and AI stubs append to the same log,
    // so the order of calls across both kinds can be checked.
    inline std::vector<std::string> & CallLog()
    {
        // Lives until the program ends, so entries from one test would be seen by the next if
        // SetUp did not clear them.
        static std::vector<std::string> s_arrCalls;
        return s_arrCalls;
    }
    // Keyed by the stub's name as text. A name without an entry is no error: its stub then answers
    // 0. An entry must hold a callable function, since calling an empty std::function throws.
    inline std::map<std::string, FAnswer> & Answers()
    {
        static std::map<std::string, FAnswer> s_mapAnswers;
        return s_mapAnswers;
    }

    // The script signature has no place for the name under which a function was called, so each
    // name gets a function of its own through the template argument. That argument must be an
    // array with static storage, not a string literal, which is why the macros below define one
    // array per name.
    template <char const * NAME>
    std::intptr_t Stub(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iArgument)
    {
        // A passed handle wins over the unit's entity, for self and for other separately. The unit
        // is read only where a handle is null, so it may be null itself only when both handles are
        // given.
        Entity const Self  = a_pSelf ? *static_cast<Entity *>(a_pSelf) : Entity(a_pUnit->GetSelfEntity());
        Entity const Other = a_pOther ? *static_cast<Entity *>(a_pOther) : Entity(a_pUnit->GetOtherEntity());
        // The entry is written before the answer runs, so an answer that calls further stubs
        // leaves its own entry ahead of theirs. For self and other the log holds names, so
        // entities a test wants to tell apart need different names.
        CallLog().push_back(std::string(NAME) + ":" + ScriptLog::NameOf(Self) + ":" + ScriptLog::NameOf(Other) + ":" +
                            std::to_string(static_cast<long long>(a_iArgument)));
        // The lookup happens at each call, so an answer set or replaced in the middle of a test
        // counts from the next call on. Without one the result is 0, which a script asking a yes
        // or no question reads as no.
        auto const It = Answers().find(NAME);
        return It == Answers().end() ? 0 : It->second(Self, Other, a_iArgument);
    }

// The list of script stubs, kept once and expanded twice: into the name arrays and into the
// lookup. A name must be added here before a fixture can ask for it. It must be a valid part of an
// identifier, spelled and cased exactly as scripts call it, and it may stand here only once, since
// a second entry would define the same array again.
#define TS_SCRIPTWORLD_STUBS(X)                                                                                        \
    X(Interrupt)                                                                                                       \
    X(ResumeTask)                                                                                                      \
    X(StartSayBeginTask)                                                                                               \
    X(StartSayEndAttack)                                                                                               \
    X(SendStartDialog)                                                                                                 \
    X(PerceiveWarning)                                                                                                 \
    X(ForcePerception)                                                                                                 \
    X(Fixture_Assess)                                                                                                  \
    X(Fixture_Perceive)                                                                                                \
    X(Fixture_Task)                                                                                                    \
    X(Fixture_TestA)                                                                                                   \
    X(Fixture_TestB)                                                                                                   \
    X(IsSitting)                                                                                                       \
    X(AssessTheft)                                                                                                     \
    X(OnTorchUpdate)                                                                                                   \
    X(CanSneak)                                                                                                        \
    X(EquipBestMeleeWeapon)                                                                                            \
    X(IsHumanoid)                                                                                                      \
    X(SL_Public)                                                                                                       \
    X(SL_Watched)                                                                                                      \
    X(SL_Forbidden)                                                                                                    \
    X(SL_Inquisition)                                                                                                  \
    X(SL_Graveyard)                                                                                                    \
    X(SL_Vulcan)                                                                                                       \
    X(SL_Casern)                                                                                                       \
    X(IsBrave)                                                                                                         \
    X(IsSmall)                                                                                                         \
    X(IsInPlayerParty)                                                                                                 \
    X(IsLivestock)                                                                                                     \
    X(IsAmbientCreature)                                                                                               \
    X(IsCriminal)                                                                                                      \
    X(IsGreedy)                                                                                                        \
    X(IsUpset)                                                                                                         \
    X(CanRoar)                                                                                                         \
    X(WantToEat)                                                                                                       \
    X(HasDangerousWeapon)                                                                                              \
    X(GetAttitude)                                                                                                     \
    X(GetAttitudeToRoomOf)                                                                                             \
    X(AssessPlayerRoom)                                                                                                \
    X(StartSayComment)                                                                                                 \
    X(Fixture_Yes)                                                                                                     \
    X(OnMovementModeChanged)                                                                                           \
    X(OnPlayerGameKeyPressed)                                                                                          \
    X(ContinueRoutine)                                                                                                 \
    X(AssessEndPlayerFight)                                                                                            \
    X(AssessNearestTarget)                                                                                             \
    X(AssessActive)                                                                                                    \
    X(AssessThreat)                                                                                                    \
    X(EndGoto)                                                                                                         \
    X(RagDollKill)                                                                                                     \
    X(RemoveNonCombatItems)                                                                                            \
    X(RequestAutosave)                                                                                                 \
    X(OnTorchReset)                                                                                                    \
    X(DismissPlayerMob)                                                                                                \
    X(JoinPlayerMob)                                                                                                   \
    X(OnQuest_SetDamageCalculationType_Monster)                                                                        \
    X(CanOpenLock)                                                                                                     \
    X(InvFilter_Altar)                                                                                                 \
    X(CanInteract_Player)                                                                                              \
    X(StopTransformed)                                                                                                 \
    X(StopLevitating)                                                                                                  \
    X(OnChapterChange_GiveTradeInv)                                                                                    \
    X(InvFilter_Loot)                                                                                                  \
    X(SetCurrentDestinationPoint)                                                                                      \
    X(EquipBestWeapons)                                                                                                \
    X(SelectWeapon)                                                                                                    \
    X(OnCheatKill)                                                                                                     \
    X(OnCheatDefeat)                                                                                                   \
    X(OnResetPlayer)                                                                                                   \
    X(CanStrafe)                                                                                                       \
    X(StartSayCrimeRefuse)                                                                                             \
    X(StartSayRefuseTalk)                                                                                              \
    X(IsFighter)                                                                                                       \
    X(WaitPlayerParty)                                                                                                 \
    X(JoinPlayerParty)                                                                                                 \
    X(ResumePlayerTask)                                                                                                \
    X(AssessDamage)                                                                                                    \
    X(AssessOtherDamage)                                                                                               \
    X(AssessDown)                                                                                                      \
    X(GiveXP)                                                                                                          \
    X(OnPlayerDeadEndBoss)                                                                                             \
    X(WantToInspect)                                                                                                   \
    X(AssessWeaponOwner)                                                                                               \
    X(PerceiveItem)                                                                                                    \
    X(GetRoutineTime)                                                                                                  \
    X(Reset)                                                                                                           \
    X(OnProcessRoutine)                                                                                                \
    X(AssessPlayerAtGate)                                                                                              \
    X(AssessPlayerOnAnimalSleep)                                                                                       \
    X(AssessPlayer)                                                                                                    \
    X(DoDamage)                                                                                                        \
    X(DoAxeDamage)                                                                                                     \
    X(CheckPlayerToNear)                                                                                               \
    X(IsPlayerNautilus)                                                                                                \
    X(IsPlayerBeast)                                                                                                   \
    X(IsPlayerLevitating)                                                                                              \
    X(OnQuestChange)                                                                                                   \
    X(Kill)                                                                                                            \
    X(SpawnTitanProjectiles)                                                                                           \
    X(ShootTitanProjectile)                                                                                            \
    X(Rtn_TitanPlate_01)                                                                                               \
    X(Rtn_TitanPlate_02)                                                                                               \
    X(Rtn_TitanPlate_03)                                                                                               \
    X(Rtn_Titan_03)                                                                                                    \
    X(OnAction_Inventory)                                                                                              \
    X(OnAction_Log)                                                                                                    \
    X(OnAction_Equipment)                                                                                              \
    X(StopFrozen)                                                                                                      \
    X(StartFrozen)                                                                                                     \
    X(ResumeTaskAfterStumble)                                                                                          \
    X(HaveABreak)                                                                                                      \
    X(IsGateGuard)                                                                                                     \
    X(HasRecipes)                                                                                                      \
    X(ResumePlayerTaskAfterInteract)                                                                                   \
    X(GUI_CanUse_Item)                                                                                                 \
    X(StopStatusEffectSpecial)                                                                                         \
    X(StartLevitating)                                                                                                 \
    X(StartTransformNautilus)                                                                                          \
    X(StartTransformBeast)                                                                                             \
    X(StartSprinting)                                                                                                  \
    X(StartProtection)                                                                                                 \
    X(StartBerserker)                                                                                                  \
    X(CanCast)                                                                                                         \
    X(IsInAntiMagicZone)                                                                                               \
    X(IsPlayerTransformed)                                                                                             \
    X(AssessPlayerUseBed)

// For IsBrave this defines g_acIsBrave holding "IsBrave". The inline gives the array external
// linkage and one address in the whole program, so Stub<g_acIsBrave> is the same function in each
// source that includes the header.
#define TS_SCRIPTWORLD_NAME(NAME) inline constexpr char g_ac##NAME[] = #NAME;
    TS_SCRIPTWORLD_STUBS(TS_SCRIPTWORLD_NAME)
#undef TS_SCRIPTWORLD_NAME

    inline gFScript FindStub(std::string const & a_strName)
    {
// Each name becomes one comparison that returns its stub, so the lookup walks the list from the
// top until the text matches. Taking the address here is also what makes the compiler generate the
// stub for each listed name. A name that is not listed falls through to the null below.
#define TS_SCRIPTWORLD_FIND(NAME)                                                                                      \
    if (a_strName == #NAME)                                                                                            \
        return &Stub<g_ac##NAME>;
        TS_SCRIPTWORLD_STUBS(TS_SCRIPTWORLD_FIND)
#undef TS_SCRIPTWORLD_FIND
        return nullptr;
    }

    // Has the parameters of an AI function, so an answer can work on the unit's stack as a real
    // one would. Its result is handed on unchanged: TSTrue says the function has finished, TSFalse
    // that it has not and is to be run again.
    typedef std::function<TSBool(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)> FAIAnswer;

    // Kept apart from Answers because the two kinds differ in signature and because a name can
    // stand in both lists, as SelectWeapon does. The fixture's Answer methods do not write here; a
    // test puts its entry into this map directly.
    inline std::map<std::string, FAIAnswer> & AIAnswers()
    {
        static std::map<std::string, FAIAnswer> s_mapAnswers;
        return s_mapAnswers;
    }

    // An AI function stub: logs "name" and finishes, unless the test gave
    // it an answer.
    template <char const * NAME>
    TSBool AIStub(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // The answer is looked for before anything is logged, the reverse of the script stubs. An
        // answered AI stub therefore leaves no entry in the call log unless the answer appends one
        // itself.
        auto const It = AIAnswers().find(NAME);
        if (It != AIAnswers().end())
            return It->second(a_Stack, a_pUnit);
        // The bare name, without colon, entities or argument. Calls returns it, but CallsOf does
        // not, because that one matches on the name followed by a colon.
        CallLog().push_back(NAME);
        return TSTrue;
    }

// The list of AI function stubs, under the same rules as the script list. The two are expanded
// with different array prefixes, so a name may appear once in each without a clash.
#define TS_SCRIPTWORLD_AISTUBS(X)                                                                                      \
    X(_AI_HoldInventoryItems)                                                                                          \
    X(_AI_HoldItems)                                                                                                   \
    X(_AI_StandUp)                                                                                                     \
    X(_AI_ChangeAction)                                                                                                \
    X(_AI_LoopAction)                                                                                                  \
    X(_AI_AniStateAction)                                                                                              \
    X(_AI_Action)                                                                                                      \
    X(_AI_Delay)                                                                                                       \
    X(_AI_Goto_Ext)                                                                                                    \
    X(_AI_SaySVM)                                                                                                      \
    X(_AI_Say)                                                                                                         \
    X(_AI_Think)                                                                                                       \
    X(_AI_SayPickPocket)                                                                                               \
    X(_AI_SaySVMPickPocket)                                                                                            \
    X(PlayerSleep)                                                                                                     \
    X(Fixture_AIScript)                                                                                                \
    X(_AI_TransferItem)                                                                                                \
    X(SelectWeapon)                                                                                                    \
    X(_AI_TakeItem)                                                                                                    \
    X(_AI_Consume)                                                                                                     \
    X(_AI_Enjoy)                                                                                                       \
    X(HaveADrink)                                                                                                      \
    X(InventoryUse_Player_Levitate)                                                                                    \
    X(InventoryUse_Player_Cast)                                                                                        \
    X(InventoryUse_Player_Nautilus)                                                                                    \
    X(_AI_InteractAction)                                                                                              \
    X(Unlock)                                                                                                          \
    X(SlowDown)                                                                                                        \
    X(DropTorch)

// The added AI in the prefix separates these arrays from the script stubs': SelectWeapon gives
// g_acAISelectWeapon here and g_acSelectWeapon above. The text stays the plain name, so _AI_Say
// gives g_acAI_AI_Say holding "_AI_Say".
#define TS_SCRIPTWORLD_AINAME(NAME) inline constexpr char g_acAI##NAME[] = #NAME;
    TS_SCRIPTWORLD_AISTUBS(TS_SCRIPTWORLD_AINAME)
#undef TS_SCRIPTWORLD_AINAME

    inline gFScriptAIFunction FindAIStub(std::string const & a_strName)
    {
// Works as the script lookup does. Its null for an unlisted name is an ordinary result, which
// SetUp takes as the sign to try the script list next.
#define TS_SCRIPTWORLD_AIFIND(NAME)                                                                                    \
    if (a_strName == #NAME)                                                                                            \
        return &AIStub<g_acAI##NAME>;
        TS_SCRIPTWORLD_AISTUBS(TS_SCRIPTWORLD_AIFIND)
#undef TS_SCRIPTWORLD_AIFIND
        return nullptr;
    }

    // Every kind the library registers, so that the next fixture's stubs
    // find the names free.
    inline void UnregisterKind(bTPtrArray<eSScriptBase *> & a_arrRecords,
                               TSBool (eCScriptFunctionMap::*a_pfnUnregister)(eSScriptBase *))
    {
        // The array keeps its length during the loop, so each index meets one record. An empty
        // array, as a DLL that was never registered would have, passes straight through.
        for (TSI32 i = 0; i < a_arrRecords.GetCount(); ++i)
        {
            // The function and module pointers are cleared while the record is still surely there.
            // Once the map's unregister member has been given the record, the code does not touch
            // it again, so nothing here relies on it outliving that call.
            eSScriptBase * pRecord   = a_arrRecords[i];
            pRecord->m_pfnFunction   = nullptr;
            pRecord->m_pScriptModule = nullptr;
            (eCScriptFunctionMap::GetInstance().*a_pfnUnregister)(pRecord);
        }
        // Emptying the array after the loop, not inside it, keeps the indices from shifting. It
        // also leaves no pointers behind, so unregistering the same DLL again finds nothing to do.
        a_arrRecords.RemoveAll();
    }

    // Pairs each array with the map's member for that kind. The four members share one signature,
    // so a wrong pairing would still compile and would look for the record among another kind's
    // names; a new kind needs its own line here.
    inline void Unregister(gSScriptDLL & a_DLL)
    {
        UnregisterKind(a_DLL.m_arrAIStates, &eCScriptFunctionMap::UnRegisterScriptAIState);
        UnregisterKind(a_DLL.m_arrAIFunctions, &eCScriptFunctionMap::UnRegisterScriptAIFunction);
        UnregisterKind(a_DLL.m_arrAICallbacks, &eCScriptFunctionMap::UnRegisterScriptAICallback);
        UnregisterKind(a_DLL.m_arrScripts, &eCScriptFunctionMap::UnRegisterScript);
    }
} // namespace scriptworld

// The base fixture: a derived class gives the stub names to the constructor, or an empty list when
// it wants none. GoogleTest makes a new fixture object for each test, so the members below start
// empty every time, while the log, the answers and the engine's singletons carry over and have to
// be reset by hand.
class CScriptWorld : public testing::Test
{
protected:
    // Only stores the names. They are looked up in SetUp, where an unknown one can be reported as
    // a failure of the test.
    explicit CScriptWorld(std::vector<std::string> a_arrStubs) : m_arrStubNames(std::move(a_arrStubs)) {}

    void SetUp() override
    {
        // A failed assertion leaves SetUp at once. GoogleTest then skips the test body but still
        // calls TearDown, so the clean-up can meet lists that are empty, a world that was never
        // made or a session that is not there.
        ASSERT_EQ(m_Game.Start(), bEResult_Ok);
        // The mode decides what the application lets scripts do; in Edit mode, for one, a request
        // to save the configuration writes no file. It is set before the world exists so that
        // everything after it runs as in the game.
        m_Game.App().SetMode(gCTestGameApp::EMode::Game);
        // Needs the started game, so it is made here and not in the constructor. TearDown must let
        // it go again before the game stops.
        m_pWorld = std::make_unique<CTestWorld>();
        ASSERT_TRUE(m_pWorld->IsActivated());
        gCScriptAdmin * const pAdmin = gCScriptAdmin::GetInstance();
        ASSERT_NE(pAdmin, nullptr);
        // Cleared here as well as in TearDown's own way: the log is left standing after a test and
        // is emptied only at this point, while the answers are emptied at both ends.
        scriptworld::CallLog().clear();
        scriptworld::Answers().clear();
        scriptworld::AIAnswers().clear();
        ScriptLog::Take();
        Entity::ResetTestControls();
        // A fixed seed starts each test from the same point of the random sequence, whichever
        // tests ran before it. A test whose expected values come from random draws depends on this
        // number.
        Entity::SetRandomSeed(95);
        PSNavigation::ForgetGotos();
        for (std::string const & strName : m_arrStubNames)
        {
            // The AI list is asked first, so a name that stands in both lists is registered as an
            // AI function: asking for SelectWeapon gives the AI stub, not the script stub.
            if (gFScriptAIFunction const pfnAIStub = scriptworld::FindAIStub(strName))
            {
                gSScriptRegistryEntry Entry;
                Entry.m_strName       = strName.c_str();
                Entry.m_strSourcePath = __FILE__;
                // The registry stores one pointer type for all kinds, so the cast drops the
                // signature. What keeps it is the array the entry goes into; an AI stub put among
                // the scripts would later be called with the wrong parameters.
                Entry.m_pfnFunction   = reinterpret_cast<gFScriptRegistryFunction>(pfnAIStub);
                m_Stubs.m_arrAIFunctions.Add(Entry);
                // Skips the script lookup, so a name in the fixture's list gives one entry and not
                // two.
                continue;
            }
            gFScript const pfnStub = scriptworld::FindStub(strName);
            // Stops on a misspelt or unlisted name and prints it. Without this the test would run
            // on with the stub missing, and calls would go to whatever else holds that name.
            ASSERT_NE(pfnStub, nullptr) << strName;
            gSScriptRegistryEntry Entry;
            Entry.m_strName       = strName.c_str();
            Entry.m_strSourcePath = __FILE__;
            Entry.m_pfnFunction   = reinterpret_cast<gFScriptRegistryFunction>(pfnStub);
            m_Stubs.m_arrScripts.Add(Entry);
        }
        // By now m_Stubs must hold all its entries, those of AddStubState included. The stubs and
        // the library each get a gSScriptDLL of their own, so that TearDown can unregister them
        // separately.
        ASSERT_TRUE(pAdmin->RegisterScriptDLL(m_StubsDLL, m_Stubs));
        ASSERT_TRUE(pAdmin->RegisterScriptDLL(m_DLL, *ScriptInit()));
        // A start well above zero leaves room for moments in the past: an event 60 seconds ago
        // lies at 940, not below zero. It comes last, when the session surely exists.
        SetPlayingTime(1000.0);
    }
    void TearDown() override
    {
        // The kept entity lists hold proxies, which must go while the scene's
        // registry that knows them is still there: a proxy released into the
        // next test's registry could meet an entry that took its address.
        Entity::ClearEntityLists();
        // Bodies leave the physics scene before their entities go.
        for (eCDynamicEntity * pEntity : m_arrLiveBodies)
        {
            // From here to the end of the loop LiveBody is undone: the body leaves the processing
            // range, the entity's flag is cleared, and then the physic object goes. The property
            // set is looked up anew because a test may have taken it off the entity.
            if (eCEntityPropertySet * pBody = pEntity->GetPropertySet(eEPropertySetType_RigidBody))
                pBody->OnExitProcessingRange();
            pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
            pEntity->DestroyPhysicObject();
        }
        // These are the same pointers that m_arrEntities holds, without a reference of their own,
        // so the list is emptied before the entities are destroyed.
        m_arrLiveBodies.clear();
        for (eCDynamicEntity * pEntity : m_arrEntities)
        {
            // Destroy needs the object alive, so it comes before the release, which gives up the
            // reference the fixture has held since the new in Make.
            pEntity->Destroy();
            pEntity->ReleaseReference();
        }
        m_arrEntities.clear();
        // Releasing the roots is enough, since each template's own reference was given up when it
        // was attached to its root.
        for (eCTemplateEntity * pRoot : m_arrTemplateRoots)
            pRoot->ReleaseReference();
        m_arrTemplateRoots.clear();
        // The session would otherwise go on naming a hero that has just been destroyed. The check
        // is for a SetUp that failed before there was a session.
        if (gCSession * pSession = gCSession::GetInstance())
            pSession->SetPlayer(eCEntityProxy());
        // Runs while the game is still up, and for both DLLs, because a name left in the function
        // map would be taken when the next test registers its stubs.
        scriptworld::Unregister(m_DLL);
        scriptworld::Unregister(m_StubsDLL);
        // Only the fixture's own registry is destroyed, and only after the records made from it
        // are unregistered. The library's record from ScriptInit is one for the whole process and
        // must stay whole for the next test.
        m_Stubs.Destroy();
        PSNavigation::ForgetGotos();
        Entity::ResetTestControls();
        // Answers may capture references to the finished test's locals or to the fixture itself,
        // so they must not be callable once the test is over.
        scriptworld::Answers().clear();
        scriptworld::AIAnswers().clear();
        // A request a script posted to the HUD's file manager (a prefetch
        // among them) is no later test's.
        gCHUDFileManager::GetInstance().ClearGameEvent();
        // The reverse of SetUp: the world first, then the game it runs in. Leaving this to the
        // member's destructor would be too late, since the game is stopped on the next line.
        m_pWorld.reset();
        m_Game.Stop();
    }

    // Needs a running session, so it may be called from SetUp's end on, not from a fixture's
    // constructor. It sets the time outright, so a test can move the clock backwards as well as
    // forwards.
    static void SetPlayingTime(double a_dSeconds) { gCSession::GetInstance()->SetSecondsPlayed(a_dSeconds); }

    // An AI state that another library provides, registered with the stubs
    // (called before SetUp).
    void AddStubState(char const * a_pcName, gFScriptAIState a_pfnState)
    {
        // States have no list of ready stubs, so the test brings its own function. The entry only
        // waits in m_Stubs until SetUp registers it, which leaves a derived constructor, or a
        // derived SetUp before it calls this one, as the place to add it.
        gSScriptRegistryEntry Entry;
        Entry.m_strName       = a_pcName;
        Entry.m_strSourcePath = __FILE__;
        Entry.m_pfnFunction   = reinterpret_cast<gFScriptRegistryFunction>(a_pfnState);
        m_Stubs.m_arrAIStates.Add(Entry);
    }

    // A fixed answer of a stub, or a function of its call.
    static void Answer(std::string const & a_strName, TSI32 a_iAnswer)
    {
        // The number is copied into the function, and the call's entities and argument are
        // ignored. After Answer("IsBrave", 1) that stub gives 1 for everyone until another Answer
        // for the name replaces it.
        scriptworld::Answers()[a_strName] = [a_iAnswer](Entity const &, Entity const &, std::intptr_t)
        { return a_iAnswer; };
    }
    static void Answer(std::string const & a_strName, scriptworld::FAnswer a_fnAnswer)
    {
        // Replaces an earlier answer of the same name. It is kept until TearDown, so locals it
        // captures by reference must live to the end of the test's last script call.
        scriptworld::Answers()[a_strName] = std::move(a_fnAnswer);
    }
    // The stub calls since the last look, oldest first.
    static std::vector<std::string> Calls()
    {
        // The swap hands the log over and leaves an empty one behind, so a second look straight
        // afterwards gives nothing. Tests use this to separate the calls of one step from those of
        // the next.
        std::vector<std::string> arrCalls;
        arrCalls.swap(scriptworld::CallLog());
        return arrCalls;
    }
    // Only the calls of the one stub.
    static std::vector<std::string> CallsOf(std::string const & a_strName)
    {
        // Copies the matches and leaves the log as it is, so it can be asked for several stubs in
        // turn; after Calls there is nothing left to find. The colon belongs to the comparison:
        // for AssessPlayer the first 13 characters must be "AssessPlayer:", which keeps out the
        // entries of AssessPlayerRoom and AssessPlayerAtGate.
        std::vector<std::string> arrCalls;
        for (std::string const & strCall : scriptworld::CallLog())
            if (strCall.compare(0, a_strName.size() + 1, a_strName + ":") == 0)
                arrCalls.push_back(strCall);
        return arrCalls;
    }

    // The base of all the entity helpers. The caller gets a borrowed pointer: the fixture holds
    // the reference, so a test must not release the entity itself. Without a position it stands at
    // the origin, so two entities made that way are at distance zero from each other.
    eCDynamicEntity * Make(char const * a_pcName, bCVector const & a_vecPosition = bCVector(0.0f))
    {
        eCDynamicEntity * pEntity = new eCDynamicEntity;
        pEntity->Create();
        pEntity->SetName(bCString(a_pcName));
        bCMatrix matWorld;
        // The turn by zero fills the matrix with unrotated axes; the position is then set into
        // that finished matrix, so the order of the two calls matters.
        matWorld.SetToRotationAxisY(0.0f);
        matWorld.ModifyTranslation(a_vecPosition);
        pEntity->SetWorldMatrix(matWorld);
        m_arrEntities.push_back(pEntity);
        return pEntity;
    }
    // A character: routine (in the AI mode), navigation and NPC component.
    Entity Character(char const * a_pcName, gEAIMode a_enuMode, bCVector const & a_vecPosition = bCVector(0.0f))
    {
        // The routine gets its AI mode before navigation and NPC component are added. Routine and
        // Npc below look two of these components up again; an entity from Make alone has none of
        // them until a test adds them.
        eCDynamicEntity * pEntity = Make(a_pcName, a_vecPosition);
        Add<gCScriptRoutine_PS>(pEntity)->SetAIMode(a_enuMode);
        Add<gCNavigation_PS>(pEntity);
        Add<gCNPC_PS>(pEntity);
        return Entity(pEntity);
    }
    Entity Player(bCVector const & a_vecPosition = bCVector(0.0f))
    {
        // The hero is an ordinary character that the session is told about, so it is cleaned up
        // with the other entities. A second call makes a second hero and points the session at
        // that one, while the first stays in the world.
        Entity Hero = Character("PC_Hero", gEAIMode_Routine, a_vecPosition);
        gCSession::GetInstance()->SetPlayer(eCEntityProxy(Hero.GetInstance()));
        return Hero;
    }
    // A template found by its name (a helper root with it as its one child,
    // as loaded templates are); with an item use type it is an item (an
    // item and an interaction component).
    eCTemplateEntity * MakeTemplate(char const * a_pcName)
    {
        // The root's creation reference is kept in m_arrTemplateRoots, while the template's is
        // released as soon as the root has it as a child. The returned pointer is therefore
        // borrowed and good until TearDown releases the root.
        eCTemplateEntity * pRoot = eCTemplateEntity::CreateNewEntity();
        pRoot->SetAsHelperParent();
        eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
        pTemplate->SetName(bCString(a_pcName));
        pRoot->AttachChild(pTemplate);
        pTemplate->ReleaseReference();
        m_arrTemplateRoots.push_back(pRoot);
        return pTemplate;
    }
    eCTemplateEntity * MakeItemTemplate(char const * a_pcName, gEItemUseType a_enuUseType = gEItemUseType_None)
    {
        eCTemplateEntity * pTemplate = MakeTemplate(a_pcName);
        // The use type is set before the component is attached, so the template never carries an
        // item with another one. Each component is released after it has been added, leaving the
        // template to hold it.
        auto *             pItem     = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
        pItem->SetUseType(a_enuUseType);
        pTemplate->AddPropertySet(pItem);
        pItem->ReleaseReference();
        auto * pInteraction = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
        pTemplate->AddPropertySet(pInteraction);
        pInteraction->ReleaseReference();
        return pTemplate;
    }
    // The new component starts with one reference, the entity takes its own when it is added, and
    // the first is then released, so the component lives and dies with its entity. EXPECT is used
    // because GoogleTest's ASSERT macros cannot stand in a function that returns a value.
    template <typename PS> static PS * Add(eCEntity * a_pEntity)
    {
        PS * pComponent = new PS;
        EXPECT_TRUE(a_pEntity->AddPropertySet(pComponent));
        pComponent->ReleaseReference();
        return pComponent;
    }
    // Lets a test write Add<gCNPC_PS>(Hero) with a script handle. The handle must name an entity,
    // since its instance is used without a check.
    template <typename PS> static PS * Add(Entity const & a_Entity) { return Add<PS>(a_Entity.GetInstance()); }
    // A rigid body (80 kg, no gravity unless asked) given to the entity and
    // taken into the game's physics scene: the entity is in the processing
    // range, one of the scene's dynamic entities (each step places it at
    // its body), and its physic object has a dynamic actor, so the body's
    // commands reach the actor at once. Null when the scene makes none.
    eCRigidBody_PS * LiveBody(Entity const & a_Entity, bool a_bGravity = false)
    {
        // The cast is unchecked, so the handle must belong to a dynamic entity, as those from Make
        // and Character do, and not to a template.
        auto * pEntity = static_cast<eCDynamicEntity *>(a_Entity.GetInstance());
        auto * pBody   = static_cast<eCRigidBody_PS *>(eCRigidBody_PS::CreateObject());
        // Initialisation comes first and the mass, inertia and flag after it, all before the
        // component is added and the physic object is made. That way the values are in place when
        // the actor is built.
        pBody->PostInitializeProperties();
        pBody->AccessTotalMass() = 80.0f;
        // A shapeless body needs an inertia of its own to be valid.
        pBody->AccessMassSpaceInertia() = bCVector(1.0f);
        // An assignment, not an or: without gravity this flag is the only one left set. With
        // gravity asked for, the flags stay as the initialisation left them.
        if (!a_bGravity)
            pBody->AccessBodyFlag() = eERigidbody_Flag_DISABLE_GRAVITY;
        EXPECT_TRUE(pEntity->AddPropertySet(pBody));
        pBody->ReleaseReference();
        // Set before the physic object is created, and cleared again by TearDown, which walks
        // m_arrLiveBodies to find the entities concerned.
        pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
        pEntity->CreatePhysicObject();
        // Entered before the checks below, so that an entity whose body came out unusable, and for
        // which null is returned, is still taken out of the physics again in TearDown.
        m_arrLiveBodies.push_back(pEntity);
        eCPhysicObject * pObject = pEntity->GetPhysicObject();
        // Asked in this order because each question needs the one before it. A static actor counts
        // as failure too, since it would not move under the body's commands; a test should assert
        // the result before using it.
        if (!pObject || !pObject->GetActor() || !pObject->GetActor()->isDynamic())
            return nullptr;
        // The first processing lifts the build-time restrictions.
        pObject->Process();
        // Comes last, when a dynamic actor is known to exist and has been processed once. TearDown
        // calls the matching exit.
        pBody->OnEnterProcessingRange();
        return pBody;
    }
    // Gives null at whichever step is missing: no entity, no physic object, or no actor. That
    // makes it usable for checking that something has no body, where Npc and Routine need a handle
    // that names an entity.
    static NxActor * ActorOf(Entity const & a_Entity)
    {
        auto *           pEntity = static_cast<eCDynamicEntity *>(a_Entity.GetInstance());
        eCPhysicObject * pObject = pEntity ? pEntity->GetPhysicObject() : nullptr;
        return pObject ? pObject->GetActor() : nullptr;
    }
    // The component is found by its type id and cast unchecked, so the id and the class named in
    // the cast must belong together. The pointer is borrowed from the entity.
    static gCNPC_PS * Npc(Entity const & a_Entity)
    {
        return static_cast<gCNPC_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_NPC));
    }
    // Gives the component on which Character set the AI mode, so a test can read or change the
    // routine's state between script calls.
    static gCScriptRoutine_PS * Routine(Entity const & a_Entity)
    {
        return static_cast<gCScriptRoutine_PS *>(
            a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_ScriptRoutine));
    }
    // Runs whatever is registered under the name, so the same line reaches a stub if the fixture
    // asked for one and the library's own script otherwise. With CanSneak stubbed and no answer
    // set, Call("CanSneak", Hero) gives 0 and leaves one entry in the log. Self and other travel
    // as entity instances, not as handles.
    static TSI32 Call(char const * a_pcName, Entity const & a_Self, Entity const & a_Other = None,
                      TSI32 a_iArgument = 0)
    {
        return eCScriptProxyScript(bCString(a_pcName))
            .CallScript(a_Self.GetInstance(), a_Other.GetInstance(), a_iArgument);
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    CGameSandbox                    m_Game;
    std::unique_ptr<CTestWorld>     m_pWorld;
    // Filled when the library's record is registered; its four arrays are what Unregister walks in
    // TearDown.
    gSScriptDLL                     m_DLL;
    // The braces start it zeroed, which AddStubState needs because it appends before SetUp has
    // run.
    gSScriptRegistry                m_Stubs{};
    gSScriptDLL                     m_StubsDLL;
    // Holds one reference to each entity, given up in TearDown.
    std::vector<eCDynamicEntity *>  m_arrEntities;
    // Those of m_arrEntities that went through LiveBody, with no reference of their own.
    std::vector<eCDynamicEntity *>  m_arrLiveBodies;
    // Only the helper roots; the templates themselves hang below them.
    std::vector<eCTemplateEntity *> m_arrTemplateRoots;
    std::vector<std::string>        m_arrStubNames;
};

#endif
