// The melee move's blows on a small fight: an attacker with the test actor,
// a recording movement and a weapon (item material "metal", a damage
// component whose script the test writes) against fighters listed with the
// interaction admin. The reactions a blow starts are moves that log their
// key; the effects go to a recording effect system.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_animationactorfactory.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_timer.h"
#include "game/combat/moves/ts_combatmovefinishing.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/moves/ts_combatmoveoverlaystumble.h"
#include "game/combat/moves/ts_combatmoveparade.h"
#include "game/combat/moves/ts_combatmovereload.h"
#include "game/combat/moves/ts_combatmovestumble.h"
#include "game/combat/moves/ts_combatmoveswitch.h"
#include "game/combat/ts_combatadmin.h"
#include "game/combat/ts_combataimelee.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_combatweaponconfig.h"
#include "game/combat/ts_damage_ps.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_combatactortesting.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_testmovement.h"

using namespace eAnimShared;

namespace
{
    // The reaction moves are made through CreateObject and hold no pointer to the fixture, so they
    // log into this list shared by the whole test program. It outlives a single test: SetUp
    // empties it, and a test that judges one blow clears it again right before that blow.
    std::vector<std::string> g_arrMeleeHitReactions;
} // namespace

// A reaction a blow starts: it logs its key (and, for a stumble, the
// direction's x and z in whole units) and runs until it is replaced.
class gCCombatMoveHitReaction : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveHitReaction, gCCombatMove)

public:
    // Logs first, then hands back a bare run that holds just the move, its owner and its style. A
    // non-null run is what lets the reaction take the place of the fighter's current move, so a
    // blow that makes its own attacker stagger really loses its run in these tests.
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                 gSComboData * a_pCombo) override
    {
        // With key 25 and a stumble direction of (0, 0, -1) the text becomes "R25 dir 0 -1". A
        // combo record of another type, or none, fails the dynamic_cast and leaves plain "R25".
        // Rounding to whole numbers also turns tiny values and a negative zero into 0, so the
        // expected strings need no tolerance.
        std::string strText = "R" + std::to_string(m_iKey);
        if (auto const * pStumble = dynamic_cast<gSComboDataStumble const *>(a_pCombo))
            strText += " dir " + std::to_string(static_cast<int>(std::lround(pStumble->m_vecStumbleDirection.GetX()))) +
                       " " + std::to_string(static_cast<int>(std::lround(pStumble->m_vecStumbleDirection.GetZ())));
        g_arrMeleeHitReactions.push_back(strText);
        auto * pInstance           = new gSCombatMoveInstance;
        pInstance->m_pMove         = this;
        pInstance->m_pCombatSystem = a_pOwner;
        pInstance->m_pStyle        = a_pStyle;
        return pInstance;
    }
    TSBool Update(gSCombatMoveInstance *) override { return TSTrue; }

    // SetUp gives each move its key after creation and names the move "R" plus the same number.
    // The name a style or species refers to is therefore also the text that appears in the log.
    TSI32 m_iKey = 0;
};
TS_IMPLEMENT_PROPERTYOBJECT(gCCombatMoveHitReaction, gCCombatMove)

namespace
{
    // Records every call; a script the test wrote runs on each call.
    class CMeleeHitScripts : public gCRecordingScriptAdmin
    {
    public:
        // The base class records the call before the body runs, so the newest entry is the call in
        // hand. A body registered for the name decides the answer and the base's answer is
        // dropped; without a body the base's answer stands. The body receives the other entity,
        // which for the damage script is the victim.
        std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                                 std::intptr_t a_iParam) override
        {
            TSI32 const       iAnswer = gCRecordingScriptAdmin::CallScript(a_pScript, a_pSelf, a_pOther, a_iParam);
            // The name is copied because a body may start moves or damage that call further
            // scripts. Those calls would grow the list of calls, and a reference into it could
            // then dangle.
            std::string const strName = m_arrCalls.back().strName;
            auto const        itBody  = m_mapBodies.find(strName);
            return itBody == m_mapBodies.end() ? iAnswer : itBody->second(a_pOther);
        }
        // Keyed by script name. A body wins over an entry for the same name in m_mapAnswers, so a
        // test that sets an answer first and binds a body later gets the body's answer from then
        // on. Bodies may capture a test's locals by reference, so those must live as long as the
        // script can still be called.
        std::map<std::string, std::function<TSI32(eCEntity *)>> m_mapBodies;
    };

    // Knows a list of names; each start gets a handle never used again.
    class CMeleeHitEffects : public gCEffectSystem
    {
    public:
        struct SStart
        {
            std::string strName;
            eCEntity *  pTarget;
            bool        bPlaced;
            bCVector    vecAt;
        };
        // Each request is recorded, also one that is then refused. That is how a test sees the
        // first name tried as well as the fallback: an unknown name answers null, and the blow
        // goes on to ask for its "_01" variant.
        void * StartEffect(bCString const & a_strName, eCEntity * a_pTarget, eCEntity *, bCMatrix const * a_pPlace,
                           TSBool) override
        {
            // Each start sits in its own allocation, because its address is the handle given out.
            // A vector of plain structs would move the entries as it grows and break the handles
            // already handed over. Without a place the position is recorded as zero, so bPlaced is
            // what tells a missing place from one at the origin.
            m_arrStarts.push_back(
                std::make_unique<SStart>(SStart{a_strName.GetText(), a_pTarget, a_pPlace != nullptr,
                                                a_pPlace ? a_pPlace->GetTranslation() : bCVector(0.0f)}));
            return m_mapKnown.count(a_strName.GetText()) ? m_arrStarts.back().get() : nullptr;
        }
        std::vector<std::string> Names() const
        {
            std::vector<std::string> arrNames;
            for (auto const & pStart : m_arrStarts)
                arrNames.push_back(pStart->strName);
            return arrNames;
        }
        // Membership alone counts; the number stored is not read. Take care with the subscript
        // operator, since even reading a name through it inserts the name and so makes the effect
        // known.
        std::map<std::string, int>           m_mapKnown;
        std::vector<std::unique_ptr<SStart>> m_arrStarts;
    };

    // The right hand holds the weapon the test gives.
    class CMeleeHitInventory : public gCInventory_PS
    {
    public:
        // Any slot but the right hand answers null, so a blow finds one weapon at most. The same
        // override serves the attacker and, in the parade test, the defender.
        eCGeometryEntity * GetStackFromSlot(gESlot a_enuSlot) const override
        {
            return a_enuSlot == gESlot_RightHand ? m_pWeapon : nullptr;
        }
        // Not owned here. Two inventories may point at the same weapon entity, as they do in the
        // parade test.
        eCGeometryEntity * m_pWeapon = nullptr;
    };

    // Counts milliseconds by hand. Frame moves it on by 50 at a time, so the time a test sees does
    // not depend on how fast the machine runs.
    TSU32 g_u32MeleeHitClock = 0;
    TSU32 MeleeHitClock(void *)
    {
        return g_u32MeleeHitClock;
    }
    // Takes the place of the timer's sleep, so that a frame shorter than the timer wants does not
    // hold up the test.
    void MeleeHitNoSleep(TSU32, void *) {}

    class CombatMeleeHit : public ::testing::Test
    {
    protected:
        // Builds the scene in order of dependence: game and world, the hand-driven timer, the
        // recording effects, then the species with its style and moves, then the attacker and at
        // last his weapon. An ASSERT that fails here leaves the rest undone and skips the test's
        // body, yet TearDown still runs, which is why it checks the session and the effect module
        // for null.
        void SetUp() override
        {
            g_arrMeleeHitReactions.clear();
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            // The sample world has to be on disk before StartWorld can load it.
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            g_u32MeleeHitClock = 0;
            eCTimer & Timer    = eCTimer::GetInstance();
            // Read before SetMinFPS below changes the timer's limit; TearDown works out the limit
            // it sets from this value.
            m_fSavedMaxFrame   = Timer.GetMaxFrameTime();
            Timer.SetClock(&MeleeHitClock, nullptr);
            Timer.SetSleep(&MeleeHitNoSleep, nullptr);
            Timer.SetMinFPS(0.0f);
            // One frame on the new clock, so that the timer has a frame time of its own before the
            // fighters exist.
            Frame();
            g_WriteCombatTestActor(m_Game);
            // An ASSERT inside a helper function returns from the helper alone. Without this check
            // the setup would carry on with an actor that was not written.
            if (HasFatalFailure())
                return;
            gCEffectModule * pModule = gCEffectModule::GetInstance();
            ASSERT_NE(pModule, nullptr);
            m_pEffects = new CMeleeHitEffects;
            // ReplaceSystem hands back the system used until now, and it is deleted here. From
            // this point the module holds m_pEffects, so the test must not delete it; TearDown
            // does that with the same swap in the other direction.
            delete pModule->ReplaceSystem(m_pEffects);

            m_pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
            // These two radii and the hit range of 100 give the numbers used throughout. A fighter
            // is reached up to 100 + 50 = 150 from the attacker, and 80 + 50 = 130 is where a
            // forward movement stops. Attacker and victims share this species, so changing a
            // radius moves both sides of the tests at once.
            m_pSpecies->SetHitSufferRadius(50.0f);
            m_pSpecies->SetMeleeDistanceRadius(80.0f);
            m_pStyle = static_cast<gCCombatStyleMelee *>(gCCombatStyleMelee::CreateObject());
            m_pStyle->SetName(bCString("Blade"));
            m_pStyle->SetHitRange(100.0f);
            // Parade and attack type sit on the one style that both sides use. As they match here,
            // a defender in a parade phase covers the blow; the parade test changes the attack
            // type alone to break the match.
            m_pStyle->AccessParadeType() = gECombatParadeType_Weapon;
            m_pStyle->AccessAttackType() = gECombatParadeType_Weapon;
            m_pStyle->SetAttackStumble(bCString("R11"));
            m_pStyle->SetAttackStumbleLeft(bCString("R12"));
            m_pStyle->SetAttackStumbleRight(bCString("R13"));
            m_pStyle->SetParadeStumble(bCString("R14"));
            m_pStyle->SetParadeStumbleHeavy(bCString("R15"));
            // One entry that asks for no use type in either hand. The last check on the current
            // style in this function confirms that the combat system picks this style for the
            // attacker with such an entry.
            bTObjArray<gCCombatStyleWeaponConfig> arrConfigs;
            gCCombatStyleWeaponConfig             Entry;
            Entry.AccessLeftUseType()  = gEItemUseType_None;
            Entry.AccessRightUseType() = gEItemUseType_None;
            arrConfigs.Add(Entry);
            m_pStyle->SetWeaponConfigs(arrConfigs);
            m_pSpecies->AddStyle(m_pStyle);
            // The species took its own hold in AddStyle, so the reference from CreateObject is
            // given up. m_pStyle stays usable afterwards because the species keeps the style
            // alive. The moves, the species and the property sets below follow the same pattern.
            m_pStyle->ReleaseReference();
            // Keys 11 to 15 are what the style's stumbles refer to, 25 to 31 what the species'
            // stumbles refer to. A name set on either without a move in this list would leave the
            // reaction with nothing to start.
            for (TSI32 iKey : {11, 12, 13, 14, 15, 25, 26, 28, 29, 31})
            {
                auto * pMove  = static_cast<gCCombatMoveHitReaction *>(gCCombatMoveHitReaction::CreateObject());
                pMove->m_iKey = iKey;
                pMove->SetName(bCString(("R" + std::to_string(iKey)).c_str()));
                m_pSpecies->AddMove(pMove);
                pMove->ReleaseReference();
            }
            m_pSpecies->SetStumble(bCString("R25"));
            m_pSpecies->SetStumbleLight(bCString("R26"));
            m_pSpecies->SetStumbleOverlay(bCString("R28"));
            m_pSpecies->SetStumbleOverlayLight(bCString("R29"));
            m_pSpecies->SetStumbleBack(bCString("R31"));
            m_pBlow = AddBlow("Blow");
            ASSERT_NE(gCCombatAdmin::GetInstance(), nullptr);
            // Fighters find their species by this name, so it must be registered before the first
            // NewFighter call, which writes the same "MeleeHit" into the combat component.
            gCCombatAdmin::GetInstance()->AddSpecies(m_pSpecies, bCString("MeleeHit"));
            m_pSpecies->ReleaseReference();

            m_pFighter = NewFighter(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 1.0f), true);
            ASSERT_NE(m_pFighter, nullptr);
            m_pCombat = CombatOf(m_pFighter);
            // The cast holds because the attacker was made with a body, and NewFighter then gives
            // him a CRecordingMovement as his character movement. A fighter without a body has no
            // such component.
            m_pMovement =
                static_cast<CRecordingMovement *>(m_pFighter->GetPropertySet(eEPropertySetType_CharacterMovement));
            m_pWeapon = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_NE(m_pWeapon, nullptr);
            // The weapon stands 100 above the attacker's feet. This height returns as the origin
            // of the wall ray, in the direction of the hit effect on a fighter's surface, and as
            // the weapon point in the water test.
            Place(m_pWeapon, bCVector(0.0f, 100.0f, 0.0f));
            m_pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
            ASSERT_TRUE(m_pWeapon->AddPropertySet(m_pItem));
            m_pItem->ReleaseReference();
            m_pItem->SetEffectMaterial(bCString("metal"));
            m_pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
            ASSERT_TRUE(m_pWeapon->AddPropertySet(m_pDamage));
            m_pDamage->ReleaseReference();
            m_pDamage->SetDamageScript(eCScriptProxyScript(bCString("MeleeHitDamage")));
            Script("MeleeHitDamage");
            auto * pInventory     = new CMeleeHitInventory;
            pInventory->m_pWeapon = m_pWeapon;
            ASSERT_TRUE(m_pFighter->AddPropertySet(pInventory));
            pInventory->ReleaseReference();
            ASSERT_EQ(m_pCombat->GetCurrentStyle(), m_pStyle);
            // Null when there is no session or no player yet. TearDown puts this entity back, as
            // the tests make other fighters, or nobody, the player.
            m_pOldPlayer = gCSession::GetInstance() ? gCSession::GetInstance()->GetPlayer() : nullptr;
        }
        void TearDown() override
        {
            // These are raw pointers, so the list must hold nothing but living interactions. A
            // test that kills a listed entity has to erase its entry first, as KillWhenHit does,
            // or this loop would pass on a dead pointer.
            for (gCInteraction_PS * pListed : m_arrListed)
                gCInteractionAdmin::GetInstance().RemoveInteractionInROI(pListed);
            m_arrListed.clear();
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetPlayer(eCEntityProxy(m_pOldPlayer));
            // The scripts were given the address of a fixture member as their module. It is
            // cleared before the fixture goes away, so that no script keeps pointing into a
            // destroyed object.
            for (auto const & pProxy : m_arrBound)
                pProxy->GetScript()->m_pScriptModule = nullptr;
            m_arrBound.clear();
            if (gCEffectModule * pModule = gCEffectModule::GetInstance())
                delete pModule->ReplaceSystem(new gCEffectSystem);
            // The timer is a singleton that outlives the fixture. Without the resets below, later
            // tests would go on with this clock, which stands still unless Frame moves it, and
            // with a sleep that does nothing.
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetTimeScaling(1.0f);
            Timer.SetFixedFrameTime(0.0f);
            Timer.SetMinFPS(m_fSavedMaxFrame > 0.0f ? m_fSavedMaxFrame / 10.0f : 0.0f);
            Timer.SetSleep(nullptr, nullptr);
            Timer.SetClock(nullptr, nullptr);
        }

        // Raise 0-0.4, Hit 0.4-0.6 (hit point 0.5, a sector of +-45
        // degrees), Recover to 1.0; all at speed 1.
        gCCombatMoveMelee * AddBlow(char const * a_pcName)
        {
            auto * pMove = static_cast<gCCombatMoveMelee *>(gCCombatMoveMelee::CreateObject());
            pMove->SetName(bCString(a_pcName));
            pMove->SetAnimationFile(bCString("aniguy_wave_n_x"));
            bTObjArray<gCCombatMoveMeleePhase> arrPhases;
            for (auto const & Phase : {std::pair{gECombatPhaseType_Raise, 0.0f}, std::pair{gECombatPhaseType_Hit, 0.4f},
                                       std::pair{gECombatPhaseType_Recover, 0.6f}})
            {
                gCCombatMoveMeleePhase Entry;
                Entry.AccessPhaseType() = Phase.first;
                Entry.SetPhaseBegin(Phase.second);
                Entry.SetHitPoint(Phase.first == gECombatPhaseType_Hit ? 0.5f : 0.0f);
                arrPhases.Add(Entry);
            }
            pMove->SetPhases(arrPhases);
            pMove->SetMoveDuration(1.0f);
            pMove->AccessStumbleReaction() = gECombatMove_Stumble;
            pMove->AccessParadeReaction()  = gECombatMove_ParadeStumble;
            m_pSpecies->AddMove(pMove);
            pMove->ReleaseReference();
            return pMove;
        }
        // A melee move of one phase of the type, its sector +-90 degrees.
        gCCombatMoveMelee * AddHold(char const * a_pcName, gECombatPhaseType a_enuType)
        {
            gCCombatMoveMelee *                pMove = AddBlow(a_pcName);
            bTObjArray<gCCombatMoveMeleePhase> arrPhases;
            gCCombatMoveMeleePhase             Entry;
            Entry.AccessPhaseType() = a_enuType;
            Entry.SetMinAngle(-1.5708f);
            Entry.SetMaxAngle(1.5708f);
            arrPhases.Add(Entry);
            pMove->SetPhases(arrPhases);
            return pMove;
        }
        // Null comes back just when the world gives no entity; other failures are reported and the
        // entity is still returned. A fighter without a body can be struck and can play the
        // logging reactions, but those who run a melee move in these tests are made with a body,
        // since the move needs an animation and a movement component.
        eCDynamicEntity * NewFighter(bCVector const & a_vecAt, bCVector const & a_vecForward, bool a_bBody)
        {
            eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            if (!pEntity)
                return nullptr;
            auto * pCombat = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
            pCombat->SetCombatSpecies(bCString("MeleeHit"));
            EXPECT_TRUE(pEntity->AddPropertySet(pCombat));
            pCombat->ReleaseReference();
            Place(pEntity, a_vecAt, a_vecForward);
            if (a_bBody)
            {
                auto * const pAnimation = new eCAnimation_PS;
                pAnimation->PostInitializeProperties();
                pAnimation->Create();
                pAnimation->SetResourceFilePath(bCString("aniguy"));
                EXPECT_TRUE(pEntity->AddPropertySet(pAnimation));
                pAnimation->ReleaseReference();
                // The actor is loaded at once and registered as master actor before
                // RequestResources below, which is expected to find it ready. A fighter made later
                // goes through the same steps with the same file.
                eCMotionActorResource2 * pActor = eCResource2::GetMotionActor(bCString("aniguy"));
                EXPECT_NE(pActor, nullptr);
                if (pActor)
                {
                    EXPECT_EQ(pActor->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
                    eCAnimationActorFactory::RegisterMasterActor(pActor->GetActor());
                }
                EXPECT_TRUE(pAnimation->RequestResources());
                auto * pMovement = new CRecordingMovement;
                EXPECT_TRUE(pEntity->AddPropertySet(pMovement));
                pMovement->ReleaseReference();
            }
            return pEntity;
        }
        // A fighter listed as an NPC (newest first in the list), with an NPC
        // component of material "flesh" and effect species "Wolf".
        eCDynamicEntity * NewListed(bCVector const & a_vecAt,
                                    bCVector const & a_vecForward = bCVector(0.0f, 0.0f, -1.0f), bool a_bBody = false,
                                    gEInteractionUseType a_enuType = gEInteractionUseType_NPC)
        {
            eCDynamicEntity * pEntity = NewFighter(a_vecAt, a_vecForward, a_bBody);
            if (!pEntity)
                return nullptr;
            auto * pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
            EXPECT_TRUE(pEntity->AddPropertySet(pNPC));
            pNPC->ReleaseReference();
            pNPC->SetEffectMaterial(bCString("flesh"));
            pNPC->SetEffectSpecies(bCString("Wolf"));
            List(pEntity, a_enuType);
            return pEntity;
        }
        // Enters the interaction both in the admin, where the blow finds it, and in m_arrListed,
        // from which TearDown takes it off again. The destructibles use this directly, as they
        // have neither a combat nor an NPC component.
        void List(eCEntity * a_pEntity, gEInteractionUseType a_enuType)
        {
            auto * pInteraction           = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
            pInteraction->AccessUseType() = a_enuType;
            EXPECT_TRUE(a_pEntity->AddPropertySet(pInteraction));
            pInteraction->ReleaseReference();
            gCInteractionAdmin::GetInstance().AddInteractionInROI(pInteraction);
            m_arrListed.push_back(pInteraction);
        }
        static gCCombatSystem_PS * CombatOf(eCEntity * a_pEntity)
        {
            return static_cast<gCCombatSystem_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_CombatSystem));
        }
        // Builds a fresh matrix, so any earlier turn is lost. A call without a facing therefore
        // also turns the entity back to +Z; pass the facing again when only the position should
        // change.
        static void Place(eCDynamicEntity * a_pEntity, bCVector const & a_vecPosition,
                          bCVector const & a_vecForward = bCVector(0.0f, 0.0f, 1.0f))
        {
            bCMatrix matWorld;
            matWorld.SetToTranslation(a_vecPosition);
            matWorld.ModifyZAxis(a_vecForward);
            a_pEntity->SetWorldMatrix(matWorld);
        }
        // Binding the same name again replaces its body, while a call without a body leaves an
        // earlier one in force. The module pointer has no real library behind it: it is the
        // address of a member, there to be non-null.
        void Script(char const * a_pcName, std::function<TSI32(eCEntity *)> a_Body = nullptr)
        {
            m_arrBound.push_back(std::make_unique<eCScriptProxyScript>(bCString(a_pcName)));
            m_arrBound.back()->GetScript()->m_pScriptModule = &m_iLibrary;
            if (a_Body)
                m_Scripts.m_mapBodies[a_pcName] = std::move(a_Body);
        }
        // The damage script: when it hurts the first fighter it kills the
        // second (taken off the interaction list, killed, the entity admin's
        // dead removed) and sets the caller's pointer to null.
        void KillWhenHit(eCDynamicEntity * a_pFirst, eCDynamicEntity *& a_pSecond)
        {
            ASSERT_NE(eCSceneAdmin::GetInstance(), nullptr);
            eCEntityAdmin * pEntityAdmin = &eCSceneAdmin::GetInstance()->GetAccessToEntityAdmin();
            Script("MeleeHitDamage",
                   [this, a_pFirst, &a_pSecond, pEntityAdmin](eCEntity * a_pVictim) -> TSI32
                   {
                       // Unlisting comes first, while the entity can still be compared. Kill
                       // followed by KillEntities removes it at once and not at some later frame,
                       // so the walk that called this script meets a fighter who is truly gone.
                       if (a_pVictim == a_pFirst && a_pSecond)
                       {
                           for (auto it = m_arrListed.begin(); it != m_arrListed.end(); ++it)
                               if ((*it)->GetEntity() == a_pSecond)
                               {
                                   gCInteractionAdmin::GetInstance().RemoveInteractionInROI(*it);
                                   // Erasing makes the iterator invalid, so the loop has to be
                                   // left right after it.
                                   m_arrListed.erase(it);
                                   break;
                               }
                           a_pSecond->Kill();
                           pEntityAdmin->KillEntities();
                           a_pSecond = nullptr;
                       }
                       return 1;
                   });
        }
        // The fixed frame time and the hand-driven clock both advance by 50 ms, so whichever the
        // timer goes by, a frame comes to 0.05 s. The movement test rests on this value when it
        // turns a step into a velocity.
        static TSF32 Frame()
        {
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetFixedFrameTime(50.0f);
            g_u32MeleeHitClock += 50;
            Timer.IncreaseMasterFrameCounter();
            Timer.Update(TSFalse);
            return Timer.GetFrameTimeInSeconds();
        }
        // A null entity stays null through the dynamic_cast and leaves the session without a
        // player, which is how the tests get an attacker who is not the player. Call it before the
        // blow starts: the run's record carries its own player flag.
        void MakePlayer(eCEntity * a_pEntity)
        {
            ASSERT_NE(gCSession::GetInstance(), nullptr);
            gCSession::GetInstance()->SetPlayer(eCEntityProxy(dynamic_cast<eCDynamicEntity *>(a_pEntity)));
        }
        // Starts the blow on the attacker and puts its run at the hit phase.
        gSCombatMoveInstanceMelee * StartAtHit(gCCombatMoveMelee * a_pMove = nullptr)
        {
            gCCombatMoveMelee * pMove = a_pMove ? a_pMove : m_pBlow;
            EXPECT_TRUE(m_pCombat->StartMove(pMove, m_pStyle, gECombatMove_Attack));
            auto * pRecord = gCCombatMoveMelee::GetMeleeInstance(m_pCombat->GetCurrentMoveInstance());
            if (pRecord)
            {
                pRecord->m_iPhaseIndex = 1;
                pRecord->m_fTime       = 0.5f;
                pRecord->m_fAniTime    = 0.5f;
            }
            return pRecord;
        }
        // Victims in the order the damage script was called, repeats included. The pointers serve
        // for comparing; one of them may belong to a fighter who has died since. Tests clear
        // m_arrCalls to count a single blow.
        std::vector<eCEntity *> DamagedOnes() const
        {
            std::vector<eCEntity *> arrVictims;
            for (auto const & Call : m_Scripts.Calls("MeleeHitDamage"))
                arrVictims.push_back(Call.pOther);
            return arrVictims;
        }

        // Members are destroyed in reverse order, so this one also outlives the game and can still
        // answer a script call made while the game shuts down.
        CMeleeHitScripts                                  m_Scripts; // before the game: it registers first
        CGameSandbox                                      m_Game;
        std::vector<std::unique_ptr<eCScriptProxyScript>> m_arrBound;
        std::vector<gCInteraction_PS *>                   m_arrListed;
        // Its value is not used; its address stands in as the script module.
        int                                               m_iLibrary       = 0;
        CMeleeHitEffects *                                m_pEffects       = nullptr;
        // This pointer and those below it own nothing. The species and its moves live through the
        // combat admin, the weapon's components through the weapon entity, and the entities
        // through the world, so they are valid just while the game runs.
        gCCombatSpecies *                                 m_pSpecies       = nullptr;
        gCCombatStyleMelee *                              m_pStyle         = nullptr;
        gCCombatMoveMelee *                               m_pBlow          = nullptr;
        eCDynamicEntity *                                 m_pFighter       = nullptr;
        gCCombatSystem_PS *                               m_pCombat        = nullptr;
        CRecordingMovement *                              m_pMovement      = nullptr;
        eCDynamicEntity *                                 m_pWeapon        = nullptr;
        gCItem_PS *                                       m_pItem          = nullptr;
        gCDamage_PS *                                     m_pDamage        = nullptr;
        eCDynamicEntity *                                 m_pOldPlayer     = nullptr;
        TSF32                                             m_fSavedMaxFrame = 0.0f;
    };

    using gEHit = gCCombatMoveMelee::gEHitTargetResult;
} // namespace

// Reach by the species radii (never below MeleeDistanceRadius +
// HitSufferRadius), the forward advance, the phase's sector; no test for a
// phase that strikes nothing.
TEST_F(CombatMeleeHit, TheDirectTestWeighsReachAdvanceAndSector)
{
    struct SCase
    {
        char const * pcWhat;
        bCVector     vecAt;
        TSF32        fHitRange;
        TSF32        fAdvance;
        TSI32        iPhase;
        gEHit        enuResult;
    };
    eCDynamicEntity * pTarget = NewFighter(bCVector(0.0f), bCVector(0.0f, 0.0f, -1.0f), false);
    ASSERT_NE(pTarget, nullptr);
    // The reach is 150. An advance of 50 brings a target at 190 down to 140, but one at 3000 just
    // to 2950. The target "beside" is 134 away and thus in reach, but stands 63 degrees off,
    // outside the 45 degree sector. With a hit range of 20 the reach is 70, below the 130 of the
    // two radii, and then even a target on the attacker's own spot is out of range.
    for (SCase const & Case : {
             SCase{"in reach", bCVector(0.0f, 0.0f, 150.0f), 100.0f, 0.0f, 1, gCCombatMoveMelee::gEHitTargetResult_Hit},
             SCase{"just beyond", bCVector(0.0f, 0.0f, 151.0f), 100.0f, 0.0f, 1,
                   gCCombatMoveMelee::gEHitTargetResult_OutOfRange},
             SCase{"a hair beyond", bCVector(0.0f, 0.0f, 150.002f), 100.0f, 0.0f, 1,
                   gCCombatMoveMelee::gEHitTargetResult_OutOfRange},
             SCase{"far beyond", bCVector(0.0f, 0.0f, 3000.0f), 100.0f, 0.0f, 1,
                   gCCombatMoveMelee::gEHitTargetResult_OutOfRange},
             SCase{"far beyond, reached by no advance", bCVector(0.0f, 0.0f, 3000.0f), 100.0f, 50.0f, 1,
                   gCCombatMoveMelee::gEHitTargetResult_OutOfRange},
             SCase{"reached by the advance", bCVector(0.0f, 0.0f, 190.0f), 100.0f, 50.0f, 1,
                   gCCombatMoveMelee::gEHitTargetResult_Hit},
             SCase{"behind", bCVector(0.0f, 0.0f, -100.0f), 100.0f, 0.0f, 1,
                   gCCombatMoveMelee::gEHitTargetResult_OutOfAngle},
             SCase{"beside", bCVector(120.0f, 0.0f, 60.0f), 100.0f, 0.0f, 1,
                   gCCombatMoveMelee::gEHitTargetResult_OutOfAngle},
             SCase{"reach below the melee distance, close", bCVector(0.0f, 0.0f, 10.0f), 20.0f, 0.0f, 1,
                   gCCombatMoveMelee::gEHitTargetResult_OutOfRange},
             SCase{"reach below the melee distance, touching", bCVector(0.0f, 0.0f, 0.0f), 20.0f, 0.0f, 1,
                   gCCombatMoveMelee::gEHitTargetResult_OutOfRange},
             SCase{"a raise strikes nothing", bCVector(0.0f, 0.0f, 150.0f), 100.0f, 0.0f, 0,
                   gCCombatMoveMelee::gEHitTargetResult_None},
             SCase{"no such phase", bCVector(0.0f, 0.0f, 150.0f), 100.0f, 0.0f, 7,
                   gCCombatMoveMelee::gEHitTargetResult_None},
         })
    {
        m_pStyle->SetHitRange(Case.fHitRange);
        Place(pTarget, Case.vecAt, bCVector(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, Case.iPhase, pTarget, Case.fAdvance, bCVector(0.0f)), Case.enuResult)
            << Case.pcWhat;
    }
    // The style is shared with the checks below, so the last case's range must not remain.
    m_pStyle->SetHitRange(100.0f);
    EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, 1, nullptr, 0.0f, bCVector(0.0f)),
              gCCombatMoveMelee::gEHitTargetResult_None);
    // The offset moves the target for the test only.
    Place(pTarget, bCVector(0.0f, 0.0f, 300.0f));
    // 300 - 150 = 150, which is the edge of the reach and still counts as a hit.
    EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, 1, pTarget, 0.0f, bCVector(0.0f, 0.0f, -150.0f)),
              gCCombatMoveMelee::gEHitTargetResult_Hit);
}

// An object without combat species is a box: the reach's sphere around the
// attacker (advanced) must touch it, and the box must lie in the sector.
TEST_F(CombatMeleeHit, AnObjectIsStruckWhenTheReachTouchesItsBox)
{
    eCDynamicEntity * pObject = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pObject, nullptr);
    Place(pObject, bCVector(0.0f, 0.0f, 90.0f));
    // Its origin at 90 would be well within 100. The result shows that the box is measured and not
    // the origin, and that an empty boundary is out of range.
    EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, 1, pObject, 0.0f, bCVector(0.0f)),
              gCCombatMoveMelee::gEHitTargetResult_OutOfRange)
        << "an object without a box";
    // A box 20 deep, 40 wide and high, centred on the object's origin.
    pObject->SetLocalNodeBoundary(bCBox(bCVector(-20.0f, -20.0f, -10.0f), bCVector(20.0f, 20.0f, 10.0f)));
    struct SCase
    {
        char const * pcWhat;
        bCVector     vecAt;
        TSF32        fAdvance;
        gEHit        enuResult;
    };
    // Objects have no suffer radius, so the reach is the bare hit range of 100. A near face at 109
    // - 10 = 99 is struck and one at 111 - 10 = 101 is not. An advance of 30 brings 130 - 10 down
    // to 90. Turned sideways the box reaches 20 towards the attacker, so 119 - 20 = 99 is a hit
    // where the unturned box would stand at 109.
    for (SCase const & Case : {
             SCase{"its near face in reach", bCVector(0.0f, 0.0f, 109.0f), 0.0f,
                   gCCombatMoveMelee::gEHitTargetResult_Hit},
             SCase{"its near face beyond", bCVector(0.0f, 0.0f, 111.0f), 0.0f,
                   gCCombatMoveMelee::gEHitTargetResult_OutOfRange},
             SCase{"reached by the advance", bCVector(0.0f, 0.0f, 130.0f), 30.0f,
                   gCCombatMoveMelee::gEHitTargetResult_Hit},
             SCase{"behind", bCVector(0.0f, 0.0f, -90.0f), 0.0f, gCCombatMoveMelee::gEHitTargetResult_OutOfAngle},
             SCase{"turned: its wide side nearer", bCVector(0.0f, 0.0f, 119.0f), 0.0f,
                   gCCombatMoveMelee::gEHitTargetResult_Hit},
         })
    {
        // The label itself decides whether the box is turned, so rewording the start of that label
        // would quietly change the case.
        bool const bTurned = std::string(Case.pcWhat).find("turned") == 0;
        Place(pObject, Case.vecAt, bTurned ? bCVector(1.0f, 0.0f, 0.0f) : bCVector(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, 1, pObject, Case.fAdvance, bCVector(0.0f)), Case.enuResult)
            << Case.pcWhat;
    }
}

// The hit effect's name: the own material first, or both in alphabetical
// order (case ignored) when sorted; the strength's suffix with 0.9 and 1.1
// kept in the middle; the "_01" variant when the effect is refused.
TEST_F(CombatMeleeHit, HitEffectNamesFollowMaterialsStrengthAndFallback)
{
    struct SCase
    {
        char const *             pcOwn;
        char const *             pcOther;
        TSF32                    fStrength;
        bool                     bSort;
        std::vector<std::string> arrStarts;
    };
    bCMatrix matPlace;
    matPlace.SetToTranslation(bCVector(1.0f, 2.0f, 3.0f));
    // No name with "stone" is entered, which makes the last case below run into the refusal and
    // ask for "_01" as well. That second name is refused too, and no third is tried.
    for (char const * pcKnown :
         {"eff_hit_metal_Wood_01", "eff_hit_metal_Wood_02", "eff_hit_metal_Wood_03", "eff_hit_Wood_metal_02"})
        m_pEffects->m_mapKnown[pcKnown] = 1;
    // Strengths under 0.9 give "_01", 0.9 to 1.1 give "_02" and higher ones "_03". The sorted case
    // with "Wood" as own material tells the two orders apart: by character code the capital W
    // would come before the m, while ignoring case puts metal first.
    for (SCase const & Case : {
             SCase{"metal", "Wood", 1.0f, false, {"eff_hit_metal_Wood_02"}},
             SCase{"metal", "Wood", 0.8f, false, {"eff_hit_metal_Wood_01"}},
             SCase{"metal", "Wood", 0.9f, false, {"eff_hit_metal_Wood_02"}},
             SCase{"metal", "Wood", 1.1f, false, {"eff_hit_metal_Wood_02"}},
             SCase{"metal", "Wood", 1.2f, false, {"eff_hit_metal_Wood_03"}},
             SCase{"metal", "Wood", 1.0f, true, {"eff_hit_metal_Wood_02"}},
             SCase{"Wood", "metal", 1.0f, true, {"eff_hit_metal_Wood_02"}},
             SCase{"Wood", "metal", 1.0f, false, {"eff_hit_Wood_metal_02"}},
             SCase{"Wood", "stone", 1.2f, false, {"eff_hit_Wood_stone_03", "eff_hit_Wood_stone_01"}},
         })
    {
        // The own material is read from the weapon's item at the moment of the effect, so changing
        // it here is enough and no blow has to be started.
        m_pItem->SetEffectMaterial(bCString(Case.pcOwn));
        m_pEffects->m_arrStarts.clear();
        m_pBlow->StartHitEffect(m_pCombat, nullptr, bCString(Case.pcOther), &matPlace, Case.fStrength,
                                Case.bSort ? TSTrue : TSFalse);
        EXPECT_EQ(m_pEffects->Names(), Case.arrStarts) << Case.pcOwn << " " << Case.pcOther << " " << Case.fStrength;
        ASSERT_FALSE(m_pEffects->m_arrStarts.empty());
        EXPECT_EQ(m_pEffects->m_arrStarts[0]->pTarget, nullptr) << "placed in the world";
        EXPECT_FLOAT_EQ(m_pEffects->m_arrStarts[0]->vecAt.GetZ(), 3.0f);
    }
    // Against a fighter the effect sits on its surface towards the weapon,
    // in the fighter's own frame.
    eCDynamicEntity * pVictim = NewFighter(bCVector(0.0f, 0.0f, 200.0f), bCVector(0.0f, 0.0f, 1.0f), false);
    ASSERT_NE(pVictim, nullptr);
    m_pItem->SetEffectMaterial(bCString("metal"));
    m_pEffects->m_arrStarts.clear();
    m_pBlow->StartHitEffect(m_pCombat, CombatOf(pVictim), bCString("Wood"), nullptr, 1.0f, TSFalse);
    ASSERT_EQ(m_pEffects->Names(), (std::vector<std::string>{"eff_hit_metal_Wood_02"}));
    EXPECT_EQ(m_pEffects->m_arrStarts[0]->pTarget, pVictim);
    // From the victim at (0, 0, 200) to the weapon at (0, 100, 0) is (0, 100, -200), with a length
    // of 223.607. Scaled to the suffer radius of 50 this gives (0, 22.3607, -44.7214), relative to
    // the victim.
    bCVector const vecAt = m_pEffects->m_arrStarts[0]->vecAt;
    EXPECT_NEAR(vecAt.GetX(), 0.0f, 1e-3f);
    // The radius (50) from the victim towards the weapon's height (100) over
    // the attacker: (0, 100, -200) normalised.
    EXPECT_NEAR(vecAt.GetY(), 22.3607f, 1e-3f);
    EXPECT_NEAR(vecAt.GetZ(), -44.7214f, 1e-3f);
    // No weapon, no effect.
    m_pEffects->m_arrStarts.clear();
    // Here the victim takes the attacker's part, as he has no inventory and so no weapon.
    m_pBlow->StartHitEffect(CombatOf(pVictim), nullptr, bCString("Wood"), &matPlace, 1.0f, TSFalse);
    EXPECT_TRUE(m_pEffects->m_arrStarts.empty());
}

// The blow damages the fighters in reach in list order with the force (and
// a strong power charge) as multiplier, shows each hit, and does not go
// past the fighter stored as its counter target.
TEST_F(CombatMeleeHit, ABlowDamagesInListOrderWithItsMultiplierAndStopsAtTheCounterTarget)
{
    // The order of creation matters. The list is newest first, so the walk meets pSide, then
    // pNear, then pFar, and the expected vectors below name the victims in that order. pSide
    // stands 124 away and 14 degrees off, inside both reach and sector.
    eCDynamicEntity * pFar  = NewListed(bCVector(0.0f, 0.0f, 400.0f));
    eCDynamicEntity * pNear = NewListed(bCVector(0.0f, 0.0f, 140.0f));
    eCDynamicEntity * pSide = NewListed(bCVector(-30.0f, 0.0f, 120.0f));
    ASSERT_TRUE(pFar && pNear && pSide);
    m_Scripts.m_mapAnswers["MeleeHitDamage"]         = 1;
    m_pEffects->m_mapKnown["eff_hit_metal_flesh_03"] = 1;
    m_pBlow->SetForce(1.0f);
    struct SCase
    {
        TSF32 fCharge;
        TSF32 fMultiplier;
    };
    // A charge of 0.5 still counts as weak and leaves the plain force of 1.0, while 0.6 is strong
    // and is added to it: 1.0 + 0.6 = 1.6. The last case has no charge after a strong one, so a
    // multiplier left over from the blow before would be noticed.
    for (SCase const & Case : {SCase{0.5f, 1.0f}, SCase{0.6f, 1.6f}, SCase{0.0f, 1.0f}})
    {
        gSCombatMoveInstanceMelee * pRecord = StartAtHit();
        ASSERT_NE(pRecord, nullptr);
        pRecord->m_fPowerCharge = Case.fCharge;
        m_Scripts.m_arrCalls.clear();
        m_pEffects->m_arrStarts.clear();
        EXPECT_TRUE(m_pBlow->HitTargets(pRecord));
        EXPECT_EQ(DamagedOnes(), (std::vector<eCEntity *>{pSide, pNear})) << "newest listed first; the far one missed";
        EXPECT_FLOAT_EQ(m_pDamage->GetDamageMultiplier(), Case.fMultiplier) << Case.fCharge;
        // The suffix is "_03" also where the multiplier is 1.0, so the look of the hit does not
        // follow the damage multiplier.
        EXPECT_EQ(m_pEffects->Names(), (std::vector<std::string>{"eff_hit_metal_flesh_03", "eff_hit_metal_flesh_03"}));
        m_pCombat->FinishCurrentMove();
    }
    // The walk ends at the counter target.
    gSCombatMoveInstanceMelee * pRecord = StartAtHit();
    ASSERT_NE(pRecord, nullptr);
    // pNear is in reach and would be struck second, but the walk stops at him and leaves him out.
    // pSide, listed before him, is still damaged.
    pRecord->m_CounterTarget = eCEntityProxy(pNear);
    m_Scripts.m_arrCalls.clear();
    EXPECT_TRUE(m_pBlow->HitTargets(pRecord));
    EXPECT_EQ(DamagedOnes(), (std::vector<eCEntity *>{pSide}));
    m_pCombat->FinishCurrentMove();
}

// A damage script may kill a fighter still ahead in the walk: the walk goes
// on over references and passes the gone one over.
TEST_F(CombatMeleeHit, AFighterKilledByTheDamageScriptIsPassedOver)
{
    // pSecond is made first on purpose of the list order: the walk reaches pFirst at 130 before
    // him, so his death happens while he is still ahead. A walk over raw pointers would then touch
    // a destroyed entity.
    eCDynamicEntity * pSecond = NewListed(bCVector(0.0f, 0.0f, 140.0f));
    eCDynamicEntity * pFirst  = NewListed(bCVector(0.0f, 0.0f, 130.0f));
    ASSERT_TRUE(pFirst && pSecond);
    KillWhenHit(pFirst, pSecond);
    gSCombatMoveInstanceMelee * pRecord = StartAtHit();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_TRUE(m_pBlow->HitTargets(pRecord));
    EXPECT_EQ(DamagedOnes(), (std::vector<eCEntity *>{pFirst}));
    m_pCombat->FinishCurrentMove();
}

// A counter met before the victim calls nothing out, so the walk still uses
// its entries as listed there; the damage that follows must still hold the
// rest by reference, so that a fighter the script kills is passed over.
TEST_F(CombatMeleeHit, AKilledFighterIsPassedOverAfterACounterEarlierInTheWalk)
{
    // The walk meets the counterer at 120, then pFirst at 130, then pSecond at 140. The counterer
    // has a body because he must run a move of his own.
    eCDynamicEntity * pSecond    = NewListed(bCVector(0.0f, 0.0f, 140.0f));
    eCDynamicEntity * pFirst     = NewListed(bCVector(0.0f, 0.0f, 130.0f));
    eCDynamicEntity * pCounterer = NewListed(bCVector(0.0f, 0.0f, 120.0f), bCVector(0.0f, 0.0f, -1.0f), true);
    ASSERT_TRUE(pFirst && pSecond && pCounterer);
    gCCombatSystem_PS * pCounter = CombatOf(pCounterer);
    gCCombatMoveMelee * pHold    = AddHold("Hold", gECombatPhaseType_CounterParade);
    ASSERT_TRUE(pCounter->StartMove(pHold, m_pStyle, gECombatMove_CounterParade));
    KillWhenHit(pFirst, pSecond);
    gSCombatMoveInstanceMelee * pRecord = StartAtHit();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_TRUE(m_pBlow->HitTargets(pRecord));
    EXPECT_EQ(DamagedOnes(), (std::vector<eCEntity *>{pFirst}));
    // The factor is set when the counter catches the blow, so it proves that the walk came past
    // the counterer before it dealt damage.
    EXPECT_FLOAT_EQ(pRecord->m_fSpeedFactor, 0.3f) << "the counter was met first";
    auto * pHeld = gCCombatMoveMelee::GetMeleeInstance(pCounter->GetCurrentMoveInstance());
    ASSERT_NE(pHeld, nullptr);
    EXPECT_EQ(pHeld->m_CounterTarget.GetEntity(), m_pFighter);
    EXPECT_EQ(pSecond, nullptr) << "the damage script ran for the first victim";
    m_pCombat->FinishCurrentMove();
    pCounter->FinishCurrentMove();
}

// The walk judges every fighter as the direct test does, from where the
// attacker stands when the walk comes to it: a fighter a hair beyond the
// reach is missed, and one the attacker was carried towards by the damage
// of an earlier victim is struck from the new place.
TEST_F(CombatMeleeHit, TheWalkJudgesEachFighterFromWhereTheAttackerStandsThen)
{
    // Newest listed first: the walk meets them from the last made.
    eCDynamicEntity * pReachedLater = NewListed(bCVector(0.0f, 0.0f, 330.0f));
    eCDynamicEntity * pFar          = NewListed(bCVector(0.0f, 0.0f, 3000.0f));
    eCDynamicEntity * pHairBeyond   = NewListed(bCVector(0.0f, 0.0f, 150.002f));
    eCDynamicEntity * pEdge         = NewListed(bCVector(0.0f, 0.0f, 150.0f));
    ASSERT_TRUE(pReachedLater && pFar && pHairBeyond && pEdge);
    for (eCDynamicEntity * pListed : {pReachedLater, pFar, pHairBeyond, pEdge})
        EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, 1, pListed, 0.0f, bCVector(0.0f)),
                  pListed == pEdge ? gCCombatMoveMelee::gEHitTargetResult_Hit
                                   : gCCombatMoveMelee::gEHitTargetResult_OutOfRange);
    m_Scripts.m_mapAnswers["MeleeHitDamage"] = 1;
    gSCombatMoveInstanceMelee * pRecord      = StartAtHit();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_TRUE(m_pBlow->HitTargets(pRecord));
    EXPECT_EQ(DamagedOnes(), (std::vector<eCEntity *>{pEdge})) << "the edge struck, nothing beyond it";
    m_pCombat->FinishCurrentMove();

    // The first victim's damage carries the attacker 200 forward: the one
    // at 330 is then within the reach of 150.
    Script("MeleeHitDamage",
           [&](eCEntity * a_pVictim) -> TSI32
           {
               // With the attacker at 200, pReachedLater is 130 away and in reach, pFar is still
               // 2800 away, and pHairBeyond lies about 50 behind him and so outside the sector.
               if (a_pVictim == pEdge)
                   Place(m_pFighter, bCVector(0.0f, 0.0f, 200.0f));
               return 1;
           });
    // The calls of the first blow are still recorded and would otherwise be counted with those of
    // the second.
    m_Scripts.m_arrCalls.clear();
    pRecord = StartAtHit();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_TRUE(m_pBlow->HitTargets(pRecord));
    EXPECT_EQ(DamagedOnes(), (std::vector<eCEntity *>{pEdge, pReachedLater}))
        << "judged from the new place (the one a hair beyond is behind it now)";
    m_pCombat->FinishCurrentMove();
    Place(m_pFighter, bCVector(0.0f, 0.0f, 0.0f));
}

// The player's hit opens the hit slow motion; a blow whose damage replaces
// the attacker's own run answers false.
TEST_F(CombatMeleeHit, ThePlayersHitSlowsTheClockAndAReplacedRunAnswersFalse)
{
    eCDynamicEntity * pVictim = NewListed(bCVector(0.0f, 0.0f, 140.0f));
    ASSERT_NE(pVictim, nullptr);
    m_Scripts.m_mapAnswers["MeleeHitDamage"] = 1;
    MakePlayer(m_pFighter);
    m_pBlow->SetHitSlomoDuration(0.3f);
    gSCombatMoveInstanceMelee * pRecord = StartAtHit();
    ASSERT_NE(pRecord, nullptr);
    ASSERT_TRUE(pRecord->m_bIsPlayer);
    // Any time other than the 0.5 from StartAtHit will do, as long as it stays in the hit phase.
    // The slow motion window then runs from 0.45 to 0.45 + 0.3 = 0.75, which shows that it starts
    // at the run's own time and not at the hit point.
    pRecord->m_fTime = 0.45f;
    EXPECT_TRUE(m_pBlow->HitTargets(pRecord));
    EXPECT_FLOAT_EQ(pRecord->m_fSlomoWindowBegin, 0.45f);
    EXPECT_FLOAT_EQ(pRecord->m_fSlomoWindowEnd, 0.75f);
    m_pCombat->FinishCurrentMove();

    Script("MeleeHitDamage",
           [&](eCEntity *) -> TSI32
           {
               // Starting the stumble from inside the damage script ends the very run whose
               // HitTargets is still working. HitTargets has to notice this and answer false, and
               // the caller must leave the old record alone after that answer.
               m_pCombat->StartMove(gECombatMove_AttackStumble);
               return 1;
           });
    pRecord = StartAtHit();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_FALSE(m_pBlow->HitTargets(pRecord));
    EXPECT_EQ(g_arrMeleeHitReactions.back(), "R11");
    m_pCombat->FinishCurrentMove();
}

// A parrying fighter: its parade phase faces the blow and covers the attack
// type. It plays the blow's parade reaction, or staggers under a strong
// charge with the heavy-parade effect.
TEST_F(CombatMeleeHit, AParriedBlowMakesTheDefenderReactByTheCharge)
{
    eCDynamicEntity * pDefender = NewListed(bCVector(0.0f, 0.0f, 140.0f), bCVector(0.0f, 0.0f, -1.0f), true);
    ASSERT_NE(pDefender, nullptr);
    gCCombatSystem_PS * pDefence = CombatOf(pDefender);
    // The defender parries with a weapon of the same material.
    auto * pArms     = new CMeleeHitInventory;
    // Both fighters point at the same weapon entity, so both materials read "metal" and the
    // parry's effect is named for the pair metal and metal.
    pArms->m_pWeapon = m_pWeapon;
    ASSERT_TRUE(pDefender->AddPropertySet(pArms));
    pArms->ReleaseReference();
    gCCombatMoveMelee * pGuard                       = AddHold("Guard", gECombatPhaseType_Parade);
    pGuard->AccessAction()                           = gECombatAction_Parade;
    m_pEffects->m_mapKnown["eff_hit_metal_metal_02"] = 1;
    struct SCase
    {
        TSF32                    fCharge;
        std::string              strReaction;
        std::vector<std::string> arrEffects;
    };
    // At a charge of 0.5 the defender plays the blow's own parade reaction, which the style maps
    // to R14. At 0.8 he staggers with the attack stumble R11, and a second effect is asked for,
    // named after the species in his NPC component. That name is not entered as known, but the
    // recorder lists refused requests too.
    for (SCase const & Case : {SCase{0.5f, "R14", {"eff_hit_metal_metal_02"}},
                               SCase{0.8f, "R11", {"eff_hit_metal_metal_02", "eff_combat_heavyparade_Wolf"}}})
    {
        // The guard has to be started anew for each case, because the reaction of the case before
        // replaced it.
        ASSERT_TRUE(pDefence->StartMove(pGuard, m_pStyle, gECombatMove_Parade));
        gSCombatMoveInstanceMelee * pRecord = StartAtHit();
        ASSERT_NE(pRecord, nullptr);
        EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, 1, pDefender, 0.0f, bCVector(0.0f)),
                  gCCombatMoveMelee::gEHitTargetResult_Parade);
        pRecord->m_fPowerCharge = Case.fCharge;
        m_pEffects->m_arrStarts.clear();
        g_arrMeleeHitReactions.clear();
        m_Scripts.m_arrCalls.clear();
        EXPECT_TRUE(m_pBlow->HitTargets(pRecord));
        EXPECT_TRUE(DamagedOnes().empty()) << "a parried blow deals no damage";
        EXPECT_EQ(g_arrMeleeHitReactions, (std::vector<std::string>{Case.strReaction})) << Case.fCharge;
        EXPECT_EQ(m_pEffects->Names(), Case.arrEffects) << Case.fCharge;
        m_pCombat->FinishCurrentMove();
        pDefence->FinishCurrentMove();
    }
    // A parade type that does not cover the attack is no parade.
    m_pStyle->AccessAttackType() = gECombatParadeType_Magic;
    ASSERT_TRUE(pDefence->StartMove(pGuard, m_pStyle, gECombatMove_Parade));
    EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, 1, pDefender, 0.0f, bCVector(0.0f)),
              gCCombatMoveMelee::gEHitTargetResult_Hit);
    // Nor one from behind the defender.
    m_pStyle->AccessAttackType() = gECombatParadeType_Weapon;
    // The distance is the same, but the defender now has his back to the attacker, outside the 90
    // degrees to each side that his guard covers.
    Place(pDefender, bCVector(0.0f, 0.0f, 140.0f), bCVector(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, 1, pDefender, 0.0f, bCVector(0.0f)),
              gCCombatMoveMelee::gEHitTargetResult_Hit);
    pDefence->FinishCurrentMove();
}

// A fighter in a counter phase facing the blow catches it: its record
// notes the attacker and its material, and the attack plays on at 0.3;
// when the counter strikes, the countered attacker staggers.
TEST_F(CombatMeleeHit, ACounterCatchesTheBlowAndMakesTheAttackerStagger)
{
    eCDynamicEntity * pCounterer = NewListed(bCVector(0.0f, 0.0f, 140.0f), bCVector(0.0f, 0.0f, -1.0f), true);
    ASSERT_NE(pCounterer, nullptr);
    gCCombatSystem_PS * pCounter = CombatOf(pCounterer);
    struct SCase
    {
        gECombatPhaseType enuType;
        gEHit             enuResult;
    };
    // Both phase types run under the same combat key. What tells them apart is the phase of the
    // held move, and after the differing answer of the direct test the outcome is the same for
    // both.
    for (SCase const & Case :
         {SCase{gECombatPhaseType_CounterParade, gCCombatMoveMelee::gEHitTargetResult_CounterParade},
          SCase{gECombatPhaseType_CounterAttack, gCCombatMoveMelee::gEHitTargetResult_CounterAttack}})
    {
        gCCombatMoveMelee * pHold = AddHold("Hold", Case.enuType);
        ASSERT_TRUE(pCounter->StartMove(pHold, m_pStyle, gECombatMove_CounterParade));
        gSCombatMoveInstanceMelee * pRecord = StartAtHit();
        ASSERT_NE(pRecord, nullptr);
        EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, 1, pCounterer, 0.0f, bCVector(0.0f)), Case.enuResult);
        EXPECT_TRUE(m_pBlow->HitTargets(pRecord));
        EXPECT_FLOAT_EQ(pRecord->m_fSpeedFactor, 0.3f);
        auto * pHeld = gCCombatMoveMelee::GetMeleeInstance(pCounter->GetCurrentMoveInstance());
        ASSERT_NE(pHeld, nullptr);
        EXPECT_EQ(pHeld->m_CounterTarget.GetEntity(), m_pFighter);
        EXPECT_EQ(std::string(pHeld->m_strCounterMaterial.GetText()), "metal");
        // The counter's own hit point: the attacker staggers.
        g_arrMeleeHitReactions.clear();
        m_pEffects->m_arrStarts.clear();
        // CounterTargets works from the attacker noted in the counterer's record, so it has a
        // target just because HitTargets ran before. Called on a fresh hold it would have nobody
        // to strike.
        EXPECT_TRUE(pHold->CounterTargets(pHeld));
        EXPECT_EQ(g_arrMeleeHitReactions, (std::vector<std::string>{"R11"}));
        EXPECT_EQ(m_pEffects->Names().back(), "eff_combat_heavyparade") << "the attacker has no NPC component";
        m_pCombat->FinishCurrentMove();
        pCounter->FinishCurrentMove();
        // Both runs are finished first, since the move must not be in use when the species lets it
        // go. Removing it also keeps a second "Hold" from joining the first in the next round.
        m_pSpecies->RemoveMove(pHold);
    }
    // Without the parade attack stumble the blow simply hits.
    m_pBlow->AccessAttackStumbleType() = gECombatAttackStumble_None;
    gCCombatMoveMelee * pHold          = AddHold("Hold", gECombatPhaseType_CounterParade);
    ASSERT_TRUE(pCounter->StartMove(pHold, m_pStyle, gECombatMove_CounterParade));
    EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, 1, pCounterer, 0.0f, bCVector(0.0f)),
              gCCombatMoveMelee::gEHitTargetResult_Hit);
    pCounter->FinishCurrentMove();
}

// Two attacks whose hit points lie within 0.1 s clash: both fighters get
// an attack stumble and the attacker's own stumble ends its blow undealt.
TEST_F(CombatMeleeHit, TwoBlowsLandingTogetherClash)
{
    eCDynamicEntity * pOther = NewListed(bCVector(0.0f, 0.0f, 140.0f), bCVector(0.0f, 0.0f, -1.0f), true);
    ASSERT_NE(pOther, nullptr);
    gCCombatSystem_PS * pOtherCombat = CombatOf(pOther);
    struct SCase
    {
        TSF32                    fOtherTime;
        bool                     bClash;
        std::vector<std::string> arrReactions;
    };
    // The attacker is at his hit point of 0.5. At 0.45 the other is 0.05 s away from his, within
    // the limit of 0.1, and the blows clash. At 0.3 he is 0.2 s away, so the blow lands and he is
    // damaged without a clash.
    for (SCase const & Case : {SCase{0.45f, true, {"R11", "R11"}}, SCase{0.3f, false, {}}})
    {
        // Both fighters run the same move object at different times, which works because time and
        // phase are kept in the record of each run and not in the move.
        ASSERT_TRUE(pOtherCombat->StartMove(m_pBlow, m_pStyle, gECombatMove_Attack));
        auto * pOtherRecord = gCCombatMoveMelee::GetMeleeInstance(pOtherCombat->GetCurrentMoveInstance());
        ASSERT_NE(pOtherRecord, nullptr);
        pOtherRecord->m_fTime               = Case.fOtherTime;
        pOtherRecord->m_fAniTime            = Case.fOtherTime;
        gSCombatMoveInstanceMelee * pRecord = StartAtHit();
        ASSERT_NE(pRecord, nullptr);
        g_arrMeleeHitReactions.clear();
        m_Scripts.m_arrCalls.clear();
        // A clash answers false because the attacker's own stumble has taken the place of this
        // run.
        EXPECT_EQ(m_pBlow->HitTargets(pRecord) == TSTrue, !Case.bClash) << Case.fOtherTime;
        EXPECT_EQ(g_arrMeleeHitReactions, Case.arrReactions) << Case.fOtherTime;
        EXPECT_EQ(DamagedOnes().empty(), Case.bClash) << Case.fOtherTime;
        m_pCombat->FinishCurrentMove();
        pOtherCombat->FinishCurrentMove();
    }
}

// The reaction a blow imposes: the player's stumbles become overlays; a
// fighter struck from behind stumbles back, away from the attacker.
TEST_F(CombatMeleeHit, StumbleReactionsByVictimAndSide)
{
    struct SCase
    {
        char const * pcWhat;
        bool         bPlayer;
        bCVector     vecFacing;
        gECombatMove enuReaction;
        std::string  strStarted;
    };
    // A body is not needed: the reactions are the logging moves, which ask for no animation.
    eCDynamicEntity * pVictim = NewFighter(bCVector(0.0f, 0.0f, 100.0f), bCVector(0.0f, 0.0f, -1.0f), false);
    ASSERT_NE(pVictim, nullptr);
    // The victim stands at +100 on Z, so z = -1 points towards the attacker and z = 1 away from
    // him. Struck from behind, the fighter plays R31 in place of the light stumble R26 and is
    // pushed away. For the player the side does not matter: his direction is 0 -1 whichever way he
    // faces, and a key that is neither of the two plain stumbles is started as it is.
    for (SCase const & Case : {
             SCase{"an NPC facing the attacker", false, bCVector(0.0f, 0.0f, -1.0f), gECombatMove_Stumble,
                   "R25 dir 0 -1"},
             SCase{"an NPC hit from behind", false, bCVector(0.0f, 0.0f, 1.0f), gECombatMove_StumbleLight,
                   "R31 dir 0 1"},
             SCase{"the player", true, bCVector(0.0f, 0.0f, -1.0f), gECombatMove_Stumble, "R28 dir 0 -1"},
             SCase{"the player, light", true, bCVector(0.0f, 0.0f, 1.0f), gECombatMove_StumbleLight, "R29 dir 0 -1"},
             SCase{"the player, another key", true, bCVector(0.0f, 0.0f, 1.0f), gECombatMove_StumbleBack,
                   "R31 dir 0 -1"},
         })
    {
        Place(pVictim, bCVector(0.0f, 0.0f, 100.0f), Case.vecFacing);
        if (Case.bPlayer)
            MakePlayer(pVictim);
        else
            MakePlayer(m_pOldPlayer);
        m_pBlow->AccessStumbleReaction()    = Case.enuReaction;
        gSCombatMoveInstanceMelee * pRecord = StartAtHit();
        ASSERT_NE(pRecord, nullptr);
        g_arrMeleeHitReactions.clear();
        EXPECT_TRUE(m_pBlow->StartStumble(pRecord, CombatOf(pVictim))) << Case.pcWhat;
        EXPECT_EQ(g_arrMeleeHitReactions, (std::vector<std::string>{Case.strStarted})) << Case.pcWhat;
        m_pCombat->FinishCurrentMove();
        CombatOf(pVictim)->FinishCurrentMove();
    }
}

// Turning towards the target: always for Target alignment, for TargetDir
// only while the target is not roughly in front, never inside its radius.
TEST_F(CombatMeleeHit, AlignmentToTheTargetByModeAngleAndDistance)
{
    eCDynamicEntity * pTarget = NewFighter(bCVector(0.0f), bCVector(0.0f, 0.0f, -1.0f), false);
    ASSERT_NE(pTarget, nullptr);
    eCDynamicEntity * pObject = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    struct SCase
    {
        char const *    pcWhat;
        gEAlignToTarget enuAlign;
        bCVector        vecAt;
        bool            bAligns;
    };
    // The allowance grows as the target comes closer, since its radius fills a wider angle. At 300
    // it is 9.6 + 10 = 19.6 degrees, so 15 degrees passes and 25 does not. At a distance of 30 the
    // radius of 50 is larger than the distance, which leaves no such angle, and on the spot there
    // is no direction at all.
    for (SCase const & Case : {
             SCase{"Target, anywhere", gEAlignToTarget_Target, bCVector(300.0f, 0.0f, -300.0f), true},
             SCase{"None", gEAlignToTarget_None, bCVector(0.0f, 0.0f, 300.0f), false},
             SCase{"Free aligns as None", gEAlignToTarget_Free, bCVector(0.0f, 0.0f, 300.0f), false},
             SCase{"TargetDir, at the side", gEAlignToTarget_TargetDir, bCVector(300.0f, 0.0f, 0.0f), false},
             // asin(50 / 300) = 9.6 degrees, + 10: in front within 19.6.
             SCase{"TargetDir, 15 degrees off", gEAlignToTarget_TargetDir, bCVector(77.6f, 0.0f, 289.8f), true},
             SCase{"TargetDir, 25 degrees off", gEAlignToTarget_TargetDir, bCVector(126.8f, 0.0f, 271.9f), false},
             SCase{"TargetDir, inside the radius", gEAlignToTarget_TargetDir, bCVector(0.0f, 0.0f, 30.0f), false},
             SCase{"TargetDir, on the spot", gEAlignToTarget_TargetDir, bCVector(0.0f, 0.0f, 0.0f), false},
         })
    {
        m_pBlow->AccessAlignToTarget() = Case.enuAlign;
        Place(pTarget, Case.vecAt);
        EXPECT_EQ(m_pBlow->CanAlignTarget(m_pCombat, pTarget) == TSTrue, Case.bAligns) << Case.pcWhat;
    }
    m_pBlow->AccessAlignToTarget() = gEAlignToTarget_Target;
    EXPECT_FALSE(m_pBlow->CanAlignTarget(m_pCombat, pObject)) << "no combat component";
    EXPECT_FALSE(m_pBlow->CanAlignTarget(m_pCombat, nullptr));
    EXPECT_FALSE(m_pBlow->CanAlignTarget(nullptr, pTarget));
}

// The forward movement is spread over what is left of its window and
// shortened so that the attacker stops at MeleeDistanceRadius +
// HitSufferRadius (130) from its target, never moving back.
TEST_F(CombatMeleeHit, TheForwardMovementStopsShortOfTheTarget)
{
    eCDynamicEntity * pTarget = NewFighter(bCVector(0.0f), bCVector(0.0f, 0.0f, -1.0f), false);
    ASSERT_NE(pTarget, nullptr);
    m_pCombat->SetCurrentTarget(pTarget);
    ASSERT_EQ(m_pCombat->GetCurrentTarget(), pTarget);
    // The window spans the whole move, so half of its time is left when a case below sets the run
    // to 0.5.
    m_pBlow->SetMovementDistance(100.0f);
    m_pBlow->SetMovementBegin(0.0f);
    m_pBlow->SetMovementEnd(1.0f);
    struct SCase
    {
        char const *   pcWhat;
        TSF32          fDistance;
        gECombatAction enuAction;
        TSF32          fVelocity; // along +Z
    };
    // 50 ms of the 0.5 s left: a step of 10, 200 units per second.
    for (SCase const & Case : {
             SCase{"far away", 400.0f, gECombatAction_Attack, 200.0f},
             SCase{"the step ends 5 short of the stop", 145.0f, gECombatAction_Attack, 200.0f},
             SCase{"the step would pass the stop by 5", 135.0f, gECombatAction_Attack, 100.0f},
             SCase{"already too close: no step back", 100.0f, gECombatAction_Attack, 0.0f},
             SCase{"a stumble is not held back", 100.0f, gECombatAction_Stumble, 200.0f},
         })
    {
        m_pBlow->AccessAction() = Case.enuAction;
        Place(pTarget, bCVector(0.0f, 0.0f, Case.fDistance), bCVector(0.0f, 0.0f, -1.0f));
        ASSERT_TRUE(m_pCombat->StartMove(m_pBlow, m_pStyle, gECombatMove_Attack));
        auto * pRecord = gCCombatMoveMelee::GetMeleeInstance(m_pCombat->GetCurrentMoveInstance());
        ASSERT_NE(pRecord, nullptr);
        // Gives the timer its frame time of 0.05 s, from which Update works out the step and the
        // velocity.
        Frame();
        pRecord->m_fTime = 0.5f;
        static_cast<eCAnimation_PS *>(m_pFighter->GetPropertySet(eEPropertySetType_Animation))
            ->GetActorWrapper()
            .SetPlayTime(eEMotionType_Primary1, 0.2f);
        m_pMovement->m_arrCommands.clear();
        EXPECT_TRUE(m_pBlow->Update(pRecord)) << Case.pcWhat;
        auto const arrMoves = m_pMovement->Commands("EnableCombatMovementFromSPU");
        ASSERT_EQ(arrMoves.size(), 1u) << Case.pcWhat;
        EXPECT_TRUE(arrMoves[0].m_bFirst);
        EXPECT_NEAR(arrMoves[0].m_vecValue.GetZ(), Case.fVelocity, 1e-2f) << Case.pcWhat;
        EXPECT_NEAR(arrMoves[0].m_vecValue.GetX(), 0.0f, 1e-3f);
        // The remainder falls by the planned 10 even where the target cut the step short, so the
        // part cut off is not made up for in a later frame.
        EXPECT_NEAR(pRecord->m_fMovementLeft, 90.0f, 1e-3f) << "the planned step is used up either way";
        m_pCombat->FinishCurrentMove();
    }
    // Before the window or with (almost) nothing left: standing still.
    m_pBlow->AccessAction() = gECombatAction_Attack;
    m_pBlow->SetMovementBegin(0.4f);
    ASSERT_TRUE(m_pCombat->StartMove(m_pBlow, m_pStyle, gECombatMove_Attack));
    auto * pRecord = gCCombatMoveMelee::GetMeleeInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    m_pMovement->m_arrCommands.clear();
    EXPECT_TRUE(m_pBlow->Update(pRecord));
    auto const arrStill = m_pMovement->Commands("EnableCombatMovementFromSPU");
    ASSERT_EQ(arrStill.size(), 1u);
    // Standing still is an order of its own: one command with a zero vector is sent. Sending none
    // would leave the movement with the last velocity it was given.
    EXPECT_EQ(arrStill[0].m_vecValue.GetSquareMagnitude(), 0.0f);
    m_pCombat->FinishCurrentMove();
}

// The start takes the tracks for its motion: whatever the fighter played
// before stops on the primary and the other body tracks, which the engine
// owns again at weight 0; the move's motion plays on the primary, owned by
// the move, from the first phase's begin at that phase's speed; the fighter
// stops aligning and leaves its movement to the move. A motion the
// animation module does not know starts nothing.
TEST_F(CombatMeleeHit, AStartTakesTheTracksForItsMotionAndTheMovementFromTheFighter)
{
    // Raise from 0.2 (animation) taking a fifth of the move: the raise's
    // 0.2 s of animation in 0.4 s of move, speed 0.5.
    bTObjArray<gCCombatMoveMeleePhase> arrPhases;
    // The raise runs from 0.2 to 0.4 in the animation. With a raise duration of 0.4 on a move of
    // one second it has 0.4 s for those 0.2 s, hence the speed of 0.5 and the start at 0.2 that
    // are checked below.
    for (auto const & Phase : {std::pair{gECombatPhaseType_Raise, 0.2f}, std::pair{gECombatPhaseType_Hit, 0.4f},
                               std::pair{gECombatPhaseType_Recover, 0.6f}})
    {
        gCCombatMoveMeleePhase Entry;
        Entry.AccessPhaseType() = Phase.first;
        Entry.SetPhaseBegin(Phase.second);
        arrPhases.Add(Entry);
    }
    m_pBlow->SetPhases(arrPhases);
    m_pBlow->SetPhaseDurationRaise(0.4f);
    auto * pAnimation = static_cast<eCAnimation_PS *>(m_pFighter->GetPropertySet(eEPropertySetType_Animation));
    ASSERT_NE(pAnimation, nullptr);
    eCWrapper_emfx3ActorInstance & Actor = pAnimation->GetActorWrapper();
    eCMotionResource2 *            pMotion =
        eCAnimation2Admin::GetInstance()->QueryMotionDataEntity(bCString("aniguy_wave_n_x"), eEResourceLoadMode_Direct);
    ASSERT_NE(pMotion, nullptr);
    // Before: a motion on the primary and on the second body track, each
    // owned by a script (owner 1), at full weight.
    eSMotionPlayBackDesc Desc;
    Desc.m_iLoopCount    = -1;
    Desc.m_fTargetWeight = 1.0f;
    for (eEMotionType enuTrack : {eEMotionType_Primary1, eEMotionType_Primary2})
    {
        pAnimation->SetMotion(enuTrack, pMotion);
        pAnimation->PlayMotion(enuTrack, &Desc, TSFalse);
        pAnimation->SetMotionOwner(enuTrack, static_cast<eEMotionOwner>(1));
    }
    // Without this the later check that the second track has stopped would also pass if it had not
    // been playing in the first place.
    ASSERT_TRUE(Actor.IsMotionRunning(eEMotionType_Primary2));
    m_pMovement->m_arrCommands.clear();

    ASSERT_TRUE(m_pCombat->StartMove(m_pBlow, m_pStyle, gECombatMove_Attack));
    EXPECT_EQ(pAnimation->GetMotionOwner(eEMotionType_Primary1), static_cast<eEMotionOwner>(5));
    EXPECT_EQ(pAnimation->GetMotion(eEMotionType_Primary1), pMotion);
    EXPECT_TRUE(Actor.IsMotionRunning(eEMotionType_Primary1));
    EXPECT_NEAR(Actor.GetPlayTime(eEMotionType_Primary1), 0.2, 1e-5);
    EXPECT_NEAR(Actor.GetPlaySpeed(eEMotionType_Primary1), m_pBlow->GetPhaseSpeed(0), 1e-6f);
    EXPECT_NEAR(Actor.GetPlaySpeed(eEMotionType_Primary1), 0.5f, 1e-6f);
    EXPECT_EQ(pAnimation->GetMotionOwner(eEMotionType_Primary2), eEMotionOwner_Engine);
    EXPECT_FALSE(Actor.IsMotionRunning(eEMotionType_Primary2));
    EXPECT_EQ(Actor.GetTargetWeight(eEMotionType_Primary2), 0.0f);
    std::vector<std::string> const arrMovement = m_pMovement->Names();
    // The two commands below are read by index, so their number is checked with an ASSERT first.
    // Their order is part of the test: the alignment target is cleared before the movement is
    // taken from the fighter.
    ASSERT_GE(arrMovement.size(), 2u);
    EXPECT_EQ(arrMovement[0], "SetAlignmentTarget");
    EXPECT_EQ(arrMovement[1], "EnableMovementFromSPU");
    EXPECT_EQ(m_pMovement->m_arrCommands[0].m_pEntity, nullptr);
    EXPECT_TRUE(m_pMovement->m_arrCommands[0].m_bFirst);
    EXPECT_FALSE(m_pMovement->m_arrCommands[1].m_bFirst);
    m_pCombat->FinishCurrentMove();

    // A blow whose motion the module does not list starts no run.
    gCCombatMoveMelee * pUnknown = AddBlow("Unknown");
    pUnknown->SetAnimationFile(bCString("aniguy_missing"));
    // The start must fail as a whole: StartMove answers false and the fighter is left without a
    // current run, not with one that has no motion.
    EXPECT_FALSE(m_pCombat->StartMove(pUnknown, m_pStyle, gECombatMove_Attack));
    EXPECT_EQ(m_pCombat->GetCurrentMoveInstance(), nullptr);
}

// In a run, the hit point strikes once: the frames after it deal nothing.
TEST_F(CombatMeleeHit, TheHitPointStrikesOncePerRun)
{
    eCDynamicEntity * pVictim = NewListed(bCVector(0.0f, 0.0f, 140.0f));
    ASSERT_NE(pVictim, nullptr);
    ASSERT_TRUE(m_pCombat->StartMove(m_pBlow, m_pStyle, gECombatMove_Attack));
    auto * pRecord = gCCombatMoveMelee::GetMeleeInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    auto & Actor =
        static_cast<eCAnimation_PS *>(m_pFighter->GetPropertySet(eEPropertySetType_Animation))->GetActorWrapper();
    std::vector<size_t> arrCounts;
    // Update reads both the actor's play time and the run's own time, so both are set to the same
    // value for each frame. The counts are running totals: nothing at 0.3 and 0.45, one victim
    // from 0.5 on, and no second one at 0.55 and 0.58 although the hit phase lasts until 0.6.
    for (TSF32 fAt : {0.3f, 0.45f, 0.5f, 0.55f, 0.58f, 0.7f})
    {
        Actor.SetPlayTime(eEMotionType_Primary1, fAt);
        pRecord->m_fTime = fAt;
        EXPECT_TRUE(m_pBlow->Update(pRecord)) << fAt;
        arrCounts.push_back(DamagedOnes().size());
    }
    EXPECT_EQ(arrCounts, (std::vector<size_t>{0, 0, 1, 1, 1, 1}));
    m_pCombat->FinishCurrentMove();
}

// The sample project's fighters strike with melee moves: the human's and the
// wolf's attacks have a raise, a hit phase with its hit point and a
// recovery on the sample's one-second nod.
TEST(CombatMeleeSample, TheSampleSpeciesAttackWithMeleeMoves)
{
    struct SCase
    {
        char const * pcFile;
        char const * pcAttack;
    };
    // No game is started here; the species files are parsed and read on their own. The checks
    // therefore hold for the data as written, not for what a running fighter makes of it.
    for (SCase const & Case : {SCase{"Human.xcs", "Human_Attack"}, SCase{"Wolf.xcs", "Wolf_Bite"}})
    {
        std::ifstream File(std::string(KALDER_SAMPLE_DATA) + "/raw/library/combatspecies/" + Case.pcFile,
                           std::ios::binary);
        ASSERT_TRUE(File.good()) << Case.pcFile;
        std::stringstream Text;
        Text << File.rdbuf();
        bCXMLParser Parser;
        ASSERT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
        bCXMLParserNode * pRoot = Parser.Parse(bCString(Text.str().c_str()));
        ASSERT_NE(pRoot, nullptr) << Case.pcFile;
        auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
        EXPECT_TRUE(pSpecies->Deserialize(pRoot)) << Case.pcFile;
        // The species is asked for its moves after the parsed tree is gone, so it must have taken
        // over what it needs while it was read.
        delete pRoot;
        gCCombatMove * pAttack = pSpecies->GetMove(bCString(Case.pcAttack));
        ASSERT_NE(pAttack, nullptr) << Case.pcAttack;
        ASSERT_TRUE(pAttack->IsKindOf(&gCCombatMoveMelee::GetThisType())) << Case.pcAttack;
        auto const * pMelee = static_cast<gCCombatMoveMelee const *>(pAttack);
        EXPECT_EQ(std::string(pMelee->GetAnimationFile().GetText()), "Sample_Walker_Nod");
        ASSERT_EQ(pMelee->GetPhases().GetCount(), 3) << Case.pcAttack;
        EXPECT_EQ(pMelee->GetPhases()[1].GetPhaseType().GetValue(), gECombatPhaseType_Hit);
        EXPECT_NEAR(pMelee->GetPhases()[1].GetHitPoint(), 11.0f / 25.0f, 1e-5f);
        EXPECT_NEAR(pMelee->GetPhases()[1].GetMaxAngle(), 0.785398f, 1e-5f);
        EXPECT_NEAR(pMelee->GetMoveDuration(), 1.0f, 1e-5f);
        TSF32 fToHit = 0.0f;
        // Asked from time 0, the move answers index 1, its hit phase, and writes the time until
        // the hit point: 11 / 25 = 0.44 s, as the move lasts exactly one second and plays at speed
        // 1.
        EXPECT_EQ(pMelee->GetNextHitPointPhase(fToHit, 0.0f), 1);
        EXPECT_NEAR(fToHit, 0.44f, 1e-5f);
        if (std::string(Case.pcFile) == "Human.xcs")
        {
            gCCombatMove * pParade = pSpecies->GetMove(bCString("Human_Parade"));
            ASSERT_NE(pParade, nullptr);
            EXPECT_TRUE(pParade->IsKindOf(&gCCombatMoveParade::GetThisType()));
            gCCombatMove * pStumble = pSpecies->GetMove(bCString("Human_Stumble"));
            ASSERT_NE(pStumble, nullptr);
            EXPECT_TRUE(pStumble->IsKindOf(&gCCombatMoveStumble::GetThisType()));
            // The attack chains into a second blow through a combo switch;
            // light hits on the player play an overlay stumble; the sword
            // style finishes, the bow and the crossbow reload.
            EXPECT_STREQ(pMelee->GetCombo().GetText(), "Human_ComboSwitch");
            auto * pSwitch = dynamic_cast<gCCombatMoveComboSwitch *>(pSpecies->GetMove(bCString("Human_ComboSwitch")));
            ASSERT_NE(pSwitch, nullptr);
            // The switch is asked with two different values and has to lead to the same second
            // blow for both, so the sample's chain does not depend on this argument at these
            // points.
            for (TSF32 const fPrevious : {0.0f, 0.5f})
            {
                gCCombatMove * pSecond = pSwitch->SelectMove(pSpecies, fPrevious);
                ASSERT_NE(pSecond, nullptr) << fPrevious;
                EXPECT_STREQ(pSecond->GetName().GetText(), "Human_Attack2");
                EXPECT_TRUE(pSecond->IsKindOf(&gCCombatMoveMelee::GetThisType()));
            }
            for (gECombatMove const enuKey : {gECombatMove_StumbleOverlay, gECombatMove_StumbleOverlayLight})
            {
                gCCombatMove * pOverlay = pSpecies->GetMove(enuKey);
                ASSERT_NE(pOverlay, nullptr) << enuKey;
                EXPECT_TRUE(pOverlay->IsKindOf(&gCCombatMoveOverlayStumble::GetThisType())) << enuKey;
            }
            struct SStyleMove
            {
                char const *                     pcStyle;
                gECombatMove                     enuKey;
                bCPropertyObjectTypeBase const * pType;
            };
            // The style is looked up by name and then asked for a key, so each entry checks three
            // links: the style exists, it maps the key to a move, and that move has the expected
            // type.
            for (SStyleMove const & Entry :
                 {SStyleMove{"Human_1H", gECombatMove_Finishing, &gCCombatMoveFinishing::GetThisType()},
                  SStyleMove{"Human_1H", gECombatMove_Attack, &gCCombatMoveMelee::GetThisType()},
                  SStyleMove{"Human_Bow", gECombatMove_Reload, &gCCombatMoveReload::GetThisType()},
                  SStyleMove{"Human_CrossBow", gECombatMove_Reload, &gCCombatMoveReload::GetThisType()}})
            {
                gCCombatStyle * pStyle = nullptr;
                for (TSI32 i = 0; i < pSpecies->GetStyleCount(); ++i)
                    if (pSpecies->GetStyleAt(i)->GetName() == bCString(Entry.pcStyle))
                        pStyle = pSpecies->GetStyleAt(i);
                ASSERT_NE(pStyle, nullptr) << Entry.pcStyle;
                gCCombatMove * pMove = pStyle->GetMove(Entry.enuKey);
                ASSERT_NE(pMove, nullptr) << Entry.pcStyle;
                EXPECT_TRUE(pMove->IsKindOf(Entry.pType)) << Entry.pcStyle;
            }
            // The sword's blow begins with a power raise, which the player's
            // held key charges; the fists' blow raises plainly.
            gCCombatStyle * pSword = pSpecies->GetStyle(bCString("Human_1H"));
            ASSERT_NE(pSword, nullptr);
            auto const * pSwordBlow = dynamic_cast<gCCombatMoveMelee const *>(pSword->GetMove(gECombatMove_Attack));
            ASSERT_NE(pSwordBlow, nullptr);
            EXPECT_STREQ(pSwordBlow->GetName().GetText(), "Human_SwordAttack");
            ASSERT_EQ(pSwordBlow->GetPhases().GetCount(), 3);
            EXPECT_EQ(pSwordBlow->GetPhases()[0].GetPhaseType().GetValue(), gECombatPhaseType_PowerRaise);
            EXPECT_EQ(pMelee->GetPhases()[0].GetPhaseType().GetValue(), gECombatPhaseType_Raise);
            // The fists fight with a melee AI that strikes (a sparring
            // partner hurt by the player hits back with them).
            gCCombatStyle * pFists = pSpecies->GetStyle(bCString("Human_Fist"));
            ASSERT_NE(pFists, nullptr);
            EXPECT_STREQ(pFists->GetActiveFightAI().GetText(), "Human_Sparring");
            EXPECT_STREQ(pFists->GetPassiveFightAI().GetText(), "Human_Sparring");
            auto const * pFistAI =
                dynamic_cast<gCCombatAIMelee const *>(pSpecies->GetFightAI(bCString("Human_Sparring")));
            ASSERT_NE(pFistAI, nullptr);
            EXPECT_EQ(pFistAI->GetProbAttack(), 1.0f);
        }
        pSpecies->ReleaseReference();
    }
}

namespace
{
    // A physics scene whose first-hit rays record what they were asked with
    // and the entities ignored, and answer a hit the test sets.
    class CMeleeWallScene : public eCPhysicsScene
    {
    public:
        struct SRay
        {
            bCVector                        vecOrigin;
            bCVector                        vecRay;
            TSU32                           u32Flags;
            std::vector<eCGeometryEntity *> arrIgnored;
        };
        // The app makes its scene through a plain function pointer, so this has to be static and
        // answer the base type. As the object comes from new and not from CreateObject, its type
        // is bound by hand.
        static bCObjectBase * Make()
        {
            auto * pScene = new CMeleeWallScene;
            pScene->BindPOType();
            return pScene;
        }
        // The list is copied because a ray is asked for in a separate call later on. The base
        // still receives the list, so the scene behaves as usual beside the recording.
        void SetQueryIgnoreEntities(bTPtrArray<eCGeometryEntity *> & a_arrEntities) override
        {
            s_arrIgnored.clear();
            for (TSI32 i = 0; i < a_arrEntities.GetCount(); ++i)
                s_arrIgnored.push_back(a_arrEntities[i]);
            eCPhysicsScene::SetQueryIgnoreEntities(a_arrEntities);
        }
        TSBool TraceRayFirstHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const *,
                                TSU32 a_u32Flags, eCGeometryEntity const *, eEPropertySetType, eEShapeGroup) override
        {
            // The ray is noted together with the ignore list last set, so the list has to be set
            // before the ray is cast. Noting it first also means that a ray counts even when there
            // is no report to fill.
            s_arrRays.push_back({a_vecOrigin, a_vecRay, a_u32Flags, s_arrIgnored});
            eCPhysicQueryReport * pReport = GetQueryReport();
            if (!pReport)
                return TSFalse;
            pReport->Reset();
            // The answer goes two ways: the return value says whether there was a hit, and the
            // report carries the place and the material. The wall's effect takes its name and its
            // position from these two.
            pReport->m_bHit      = s_bHit;
            pReport->m_vecImpact = s_vecImpact;
            pReport->m_eMaterial = eEShapeMaterial_Stone;
            return s_bHit;
        }
        // Static because the app creates the scene, so the test has no object to set up
        // beforehand. The values survive from one test to the next, which is why the fixture below
        // clears the rays and the hit flag.
        static inline std::vector<SRay>               s_arrRays;
        static inline std::vector<eCGeometryEntity *> s_arrIgnored;
        static inline bool                            s_bHit = false;
        static inline bCVector                        s_vecImpact{0.0f, 100.0f, 90.0f};
    };

    class CombatMeleeWall : public CombatMeleeHit
    {
    protected:
        // The factory must be in place before the base SetUp, which starts the world and with it
        // the physics scene. Swapping the two would give the standard scene; the first check of
        // the wall test guards against that.
        void SetUp() override
        {
            CMeleeWallScene::s_arrRays.clear();
            CMeleeWallScene::s_bHit              = false;
            m_Game.App().m_pfnCreatePhysicsScene = &CMeleeWallScene::Make;
            CombatMeleeHit::SetUp();
        }
    };
} // namespace

// The player's blow that damaged nobody looks for a wall along his facing
// at the weapon's height, as far as his reach, ignoring himself and his
// weapon; a wall shows the hit and makes him stagger. Fighters that are not
// the player, blows that damaged someone and moves without attack stumble
// cast no ray.
TEST_F(CombatMeleeWall, ThePlayersBlowIntoNothingTracesTheWall)
{
    ASSERT_NE(dynamic_cast<CMeleeWallScene *>(eCPhysicsScene::GetInstance()), nullptr);
    eCDynamicEntity * pVictim = NewListed(bCVector(0.0f, 0.0f, 400.0f));
    ASSERT_NE(pVictim, nullptr);
    bCString const    strStone            = eCCollisionShape::GetMaterialName(eEShapeMaterial_Stone);
    std::string const strWallEffect       = std::string("eff_hit_metal_") + strStone.GetText() + "_02";
    m_pEffects->m_mapKnown[strWallEffect] = 1;
    struct SCase
    {
        char const *             pcWhat;
        bool                     bPlayer;
        bool                     bVictimInReach;
        bool                     bStumbleType;
        bool                     bWall;
        size_t                   uRays;
        bool                     bGoesOn;
        std::vector<std::string> arrReactions;
    };
    // A ray needs all three: the player, a blow that damaged nobody, and a move with an attack
    // stumble. The last three cases drop one of these at a time with the wall in place, so a ray
    // there would show up in the count. HitTargets answers false just in the case of the wall,
    // where the stagger R11 replaces the run.
    for (SCase const & Case : {
             SCase{"the player, open space", true, false, true, false, 1, true, {}},
             SCase{"the player, a wall", true, false, true, true, 1, false, {"R11"}},
             SCase{"the player damaged a fighter", true, true, true, true, 0, true, {}},
             SCase{"no attack stumble", true, false, false, true, 0, true, {}},
             SCase{"not the player", false, false, true, true, 0, true, {}},
         })
    {
        MakePlayer(Case.bPlayer ? static_cast<eCEntity *>(m_pFighter) : nullptr);
        Place(pVictim, bCVector(0.0f, 0.0f, Case.bVictimInReach ? 140.0f : 400.0f), bCVector(0.0f, 0.0f, -1.0f));
        m_pBlow->AccessAttackStumbleType() =
            Case.bStumbleType ? gECombatAttackStumble_ParadeType : gECombatAttackStumble_None;
        CMeleeWallScene::s_bHit = Case.bWall;
        CMeleeWallScene::s_arrRays.clear();
        g_arrMeleeHitReactions.clear();
        m_pEffects->m_arrStarts.clear();
        gSCombatMoveInstanceMelee * pRecord = StartAtHit();
        ASSERT_NE(pRecord, nullptr) << Case.pcWhat;
        EXPECT_EQ(m_pBlow->HitTargets(pRecord) == TSTrue, Case.bGoesOn) << Case.pcWhat;
        EXPECT_EQ(g_arrMeleeHitReactions, Case.arrReactions) << Case.pcWhat;
        ASSERT_EQ(CMeleeWallScene::s_arrRays.size(), Case.uRays) << Case.pcWhat;
        // The ray is inspected only where one is expected; otherwise the list is empty and index 0
        // would lie outside it.
        if (Case.uRays)
        {
            CMeleeWallScene::SRay const & Ray = CMeleeWallScene::s_arrRays[0];
            EXPECT_EQ(Ray.u32Flags, 0x28Bu);
            EXPECT_NEAR(Ray.vecOrigin.GetY(), 100.0f, 1e-4f) << "at the weapon's height";
            // The ray is 100 long, the bare hit range without the 50 that is added for fighters.
            EXPECT_NEAR(Ray.vecRay.GetZ(), 100.0f, 1e-4f) << "the reach along the facing";
            EXPECT_NEAR(Ray.vecRay.GetX(), 0.0f, 1e-4f);
            // The comparison is exact, so the order counts too: first the fighter, then his
            // weapon. Without them the ray, which starts at the attacker, could end on either one.
            EXPECT_EQ(Ray.arrIgnored, (std::vector<eCGeometryEntity *>{m_pFighter, m_pWeapon}));
        }
        if (Case.bWall && Case.uRays)
        {
            ASSERT_FALSE(m_pEffects->m_arrStarts.empty());
            EXPECT_EQ(m_pEffects->m_arrStarts[0]->strName, strWallEffect);
            EXPECT_TRUE(m_pEffects->m_arrStarts[0]->bPlaced);
            EXPECT_NEAR(m_pEffects->m_arrStarts[0]->vecAt.GetZ(), 90.0f, 1e-4f) << "at the wall's hit";
        }
        m_pCombat->FinishCurrentMove();
    }
}

// The predictive test looks ahead to the blow's next hit point: the
// attacker's forward movement until then and, scaled by the prediction,
// the target's own melee movement until then.
TEST_F(CombatMeleeHit, ThePredictiveTestMovesBothFightersToTheHitPoint)
{
    m_pBlow->SetMovementDistance(100.0f);
    m_pBlow->SetMovementBegin(0.0f);
    m_pBlow->SetMovementEnd(1.0f);
    gCCombatMoveMelee * pRush = AddBlow("Rush");
    pRush->SetMovementDistance(100.0f);
    pRush->SetMovementBegin(0.0f);
    pRush->SetMovementEnd(1.0f);
    eCDynamicEntity * pTarget = NewFighter(bCVector(0.0f), bCVector(0.0f, 0.0f, -1.0f), true);
    ASSERT_NE(pTarget, nullptr);
    gCCombatSystem_PS * pTargetCombat = CombatOf(pTarget);
    struct SCase
    {
        char const * pcWhat;
        TSF32        fDistance;
        bool         bTargetRushes;
        TSF32        fPrediction;
        gEHit        enuResult;
    };
    // Idle, the attacker moves 50 until its hit point (0.5 s): reach 150.
    for (SCase const & Case : {
             SCase{"the attacker's advance reaches", 190.0f, false, 1.0f, gCCombatMoveMelee::gEHitTargetResult_Hit},
             SCase{"beyond the advance", 210.0f, false, 1.0f, gCCombatMoveMelee::gEHitTargetResult_OutOfRange},
             SCase{"the target rushes in", 240.0f, true, 1.0f, gCCombatMoveMelee::gEHitTargetResult_Hit},
             SCase{"its rush not predicted", 240.0f, true, 0.0f, gCCombatMoveMelee::gEHitTargetResult_OutOfRange},
             SCase{"half of its rush", 240.0f, true, 0.5f, gCCombatMoveMelee::gEHitTargetResult_OutOfRange},
             SCase{"half of its rush, nearer", 215.0f, true, 0.5f, gCCombatMoveMelee::gEHitTargetResult_Hit},
         })
    {
        Place(pTarget, bCVector(0.0f, 0.0f, Case.fDistance), bCVector(0.0f, 0.0f, -1.0f));
        if (Case.bTargetRushes)
        {
            // Started anew for each such case, so the target's run stands at its beginning and has
            // the full half second until its hit point, like the idle attacker's blow.
            ASSERT_TRUE(pTargetCombat->StartMove(pRush, m_pStyle, gECombatMove_Attack)) << Case.pcWhat;
        }
        EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, pTarget, Case.fPrediction), Case.enuResult) << Case.pcWhat;
        pTargetCombat->FinishCurrentMove();
    }
    // A running blow looks from its own time: past its hit point there is
    // none to come.
    gSCombatMoveInstanceMelee * pRecord = StartAtHit();
    ASSERT_NE(pRecord, nullptr);
    // The hit point at 0.5 has passed, so the answer is None although the target at 140 is within
    // reach.
    pRecord->m_fTime = 0.7f;
    Place(pTarget, bCVector(0.0f, 0.0f, 140.0f), bCVector(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(m_pBlow->IsHitTarget(m_pCombat, pTarget, 1.0f), gCCombatMoveMelee::gEHitTargetResult_None);
    m_pCombat->FinishCurrentMove();
}

// A player's blow that damaged no fighter strikes the destructibles in
// reach with the plain force (a power charge adds nothing there) and then
// looks for no wall.
TEST_F(CombatMeleeWall, ThePlayersBlowBreaksDestructiblesInReach)
{
    MakePlayer(m_pFighter);
    // The wall is there from the start, so the lack of a ray after the first blow comes from the
    // broken crate and not from open space.
    CMeleeWallScene::s_bHit  = true;
    eCDynamicEntity * pCrate = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    eCDynamicEntity * pFar   = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_TRUE(pCrate && pFar);
    for (eCDynamicEntity * pEntity : {pCrate, pFar})
    {
        pEntity->SetLocalNodeBoundary(bCBox(bCVector(-20.0f), bCVector(20.0f)));
        List(pEntity, gEInteractionUseType_Destructable);
    }
    // The box reaches 20 towards the attacker, so its near face stands at 80, within the hit range
    // of 100. The other box has its face at 380.
    Place(pCrate, bCVector(0.0f, 0.0f, 100.0f));
    Place(pFar, bCVector(0.0f, 0.0f, 400.0f));
    m_pBlow->SetForce(1.5f);
    gSCombatMoveInstanceMelee * pRecord = StartAtHit();
    ASSERT_NE(pRecord, nullptr);
    pRecord->m_fPowerCharge = 0.8f;
    EXPECT_TRUE(m_pBlow->HitTargets(pRecord));
    EXPECT_EQ(DamagedOnes(), (std::vector<eCEntity *>{pCrate}));
    // The charge of 0.8 would be strong enough to count against a fighter, where it would give 1.5
    // + 0.8 = 2.3. Here the plain force of 1.5 remains.
    EXPECT_FLOAT_EQ(m_pDamage->GetDamageMultiplier(), 1.5f);
    EXPECT_TRUE(CMeleeWallScene::s_arrRays.empty()) << "a destructible was hit";
    m_pCombat->FinishCurrentMove();

    // Out of reach: the wall is looked for.
    Place(pCrate, bCVector(0.0f, 0.0f, 300.0f));
    m_Scripts.m_arrCalls.clear();
    pRecord = StartAtHit();
    ASSERT_NE(pRecord, nullptr);
    EXPECT_FALSE(m_pBlow->HitTargets(pRecord)) << "the wall makes the player stagger";
    EXPECT_TRUE(DamagedOnes().empty());
    EXPECT_EQ(CMeleeWallScene::s_arrRays.size(), 1u);
    m_pCombat->FinishCurrentMove();
}

// While it runs, the blow turns the fighter towards its target: every
// frame for Target alignment (the target fixed at the start), once for
// TargetDir while the target is roughly in front, and for the player hands
// the turning back once the blow may be broken off.
TEST_F(CombatMeleeHit, ARunTurnsTowardsItsTargetByItsAlignment)
{
    eCDynamicEntity * pTarget = NewFighter(bCVector(0.0f), bCVector(0.0f, 0.0f, -1.0f), false);
    // Stands opposite to the first case's target. If a run with Target alignment followed a change
    // of target, its turn would read "-1 0" and not "1 0".
    eCDynamicEntity * pOther  = NewFighter(bCVector(-300.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, -1.0f), false);
    ASSERT_TRUE(pTarget && pOther);
    auto & Actor =
        static_cast<eCAnimation_PS *>(m_pFighter->GetPropertySet(eEPropertySetType_Animation))->GetActorWrapper();
    // The player may break the blow off from 0.15 s on.
    m_pBlow->SetIsInteruptable(true);
    // This lies between the first frame at 0.1 and the second at 0.2, so the player is turned in
    // the first frame and gets his turning back in the two after it.
    m_pBlow->SetInteruptableBegin(0.15f);
    struct SCase
    {
        char const *             pcWhat;
        gEAlignToTarget          enuAlign;
        bool                     bPlayer;
        bCVector                 vecAt;
        std::vector<std::string> arrFrames; // the turning calls of three frames
    };
    std::string const strTurn = "rotation off, turn to 1 0";
    // At (300, 0, 20) the target is 86 degrees off and far outside the allowance. At (50, 0, 300)
    // it is 9.5 degrees off with about 19.5 allowed, so the fighter turns, and the direction
    // (0.16, 0.99) rounds to "0 1". The empty strings after it show that TargetDir turns once and
    // not in each frame.
    for (SCase const & Case : {
             SCase{"Target, at the side",
                   gEAlignToTarget_Target,
                   false,
                   bCVector(300.0f, 0.0f, 0.0f),
                   {strTurn, strTurn, strTurn}},
             SCase{"TargetDir, at the side",
                   gEAlignToTarget_TargetDir,
                   false,
                   bCVector(300.0f, 0.0f, 20.0f),
                   {"", "", ""}},
             SCase{"TargetDir, nearly ahead",
                   gEAlignToTarget_TargetDir,
                   false,
                   bCVector(50.0f, 0.0f, 300.0f),
                   {"rotation off, turn to 0 1", "", ""}},
             SCase{"TargetDir, the player",
                   gEAlignToTarget_TargetDir,
                   true,
                   bCVector(50.0f, 0.0f, 300.0f),
                   {"rotation off, turn to 0 1", "rotation on, turn off", "rotation on, turn off"}},
             SCase{"None", gEAlignToTarget_None, false, bCVector(300.0f, 0.0f, 0.0f), {"", "", ""}},
         })
    {
        m_pBlow->AccessAlignToTarget() = Case.enuAlign;
        // The player flag must be settled before StartMove below, and null takes it away again
        // after the player's case.
        MakePlayer(Case.bPlayer ? static_cast<eCEntity *>(m_pFighter) : nullptr);
        Place(pTarget, Case.vecAt, bCVector(0.0f, 0.0f, -1.0f));
        m_pCombat->SetCurrentTarget(pTarget);
        ASSERT_EQ(m_pCombat->GetCurrentTarget(), pTarget);
        ASSERT_TRUE(m_pCombat->StartMove(m_pBlow, m_pStyle, gECombatMove_Attack));
        auto * pRecord = gCCombatMoveMelee::GetMeleeInstance(m_pCombat->GetCurrentMoveInstance());
        ASSERT_NE(pRecord, nullptr);
        // The current target changes: Target alignment keeps the one it
        // started with (the others follow the current one).
        if (Case.enuAlign == gEAlignToTarget_Target)
            m_pCombat->SetCurrentTarget(pOther);
        std::vector<std::string> arrFrames;
        for (TSF32 fAt : {0.1f, 0.2f, 0.3f})
        {
            Actor.SetPlayTime(eEMotionType_Primary1, fAt);
            pRecord->m_fTime = fAt;
            m_pMovement->m_arrCommands.clear();
            EXPECT_TRUE(m_pBlow->Update(pRecord)) << Case.pcWhat;
            std::string strFrame;
            // Reduces a frame's commands to the two that concern turning, in the order they came;
            // others, such as the movement, are passed over. The text for a turn brings its own
            // leading comma because a rotation command is expected before it.
            for (auto const & Command : m_pMovement->m_arrCommands)
            {
                if (Command.m_strName == "EnableRotationFromSPU")
                    strFrame +=
                        std::string(strFrame.empty() ? "" : ", ") + (Command.m_bFirst ? "rotation on" : "rotation off");
                else if (Command.m_strName == "EnableCombatRotationFromSPU")
                    strFrame += Command.m_bFirst
                                    ? ", turn to " + std::to_string(std::lround(Command.m_vecValue.GetX())) + " " +
                                          std::to_string(std::lround(Command.m_vecValue.GetZ()))
                                    : std::string(", turn off");
            }
            arrFrames.push_back(strFrame);
        }
        EXPECT_EQ(arrFrames, Case.arrFrames) << Case.pcWhat;
        m_pCombat->FinishCurrentMove();
    }
}

namespace
{
    // The weapon's mesh as far as the water test asks: its boundary, the
    // blade along its Z axis from -10 to the length given.
    class CMeleeHitBlade : public eCEntityPropertySet
    {
    public:
        // Claims the mesh slot of the weapon entity, so that code asking for the weapon's mesh
        // gets this blade and its boundary.
        eEPropertySetType GetPropertySetType() const override { return eEPropertySetType_Mesh; }
        void              GetBoundary(bCBox & a_Box, TSBool) override
        {
            // The box is in the weapon's own frame, so turning the weapon turns the blade with it.
            // Just the upper end along Z changes between the cases.
            a_Box = bCBox(bCVector(-2.0f, -2.0f, -10.0f), bCVector(2.0f, 2.0f, m_fLength));
        }
        TSF32 m_fLength = 80.0f;
    };
} // namespace

// A fighter standing in water splashes where the weapon meets the surface:
// a weapon point under water is raised onto it, a blade crossing it splashes
// where it crosses; a blade that ends above the surface, one held level
// above it, or a fighter without water contact splashes nothing.
TEST_F(CombatMeleeHit, ABladeThatMeetsTheWaterSplashesWhereItCrosses)
{
    auto * pBlade = new CMeleeHitBlade;
    ASSERT_TRUE(m_pWeapon->AddPropertySet(pBlade));
    pBlade->ReleaseReference();
    eCDynamicEntity * pWater = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pWater, nullptr);
    auto * pZone                  = new CTestWaterZone;
    // This material becomes the second part of the splash's name, "eff_hit_metal_Water_02".
    pZone->AccessEffectMaterial() = bCString("Water");
    ASSERT_TRUE(pWater->AddPropertySet(pZone));
    pZone->ReleaseReference();
    auto * pNavigation = static_cast<gCNavigation_PS *>(gCNavigation_PS::CreateObject());
    ASSERT_TRUE(m_pFighter->AddPropertySet(pNavigation));
    pNavigation->ReleaseReference();
    m_pEffects->m_mapKnown["eff_hit_metal_Water_02"] = 1;
    struct SCase
    {
        char const * pcWhat;
        bool         bContact;
        TSF32        fDepth;   // the fighter's depth below the surface
        bCVector     vecBlade; // the weapon's Z axis
        TSF32        fLength;  // of the blade
        bool         bSplash;
        TSF32        fSplashY;
    };
    // The weapon's point stands 100 above the fighter's feet.
    for (SCase const & Case : {
             SCase{"the point under water", true, -120.0f, bCVector(0.0f, 0.0f, 1.0f), 80.0f, true, 120.0f},
             SCase{"the blade down through the surface", true, -50.0f, bCVector(0.0f, -1.0f, 0.0f), 80.0f, true, 50.0f},
             SCase{"the blade ends above it", true, -50.0f, bCVector(0.0f, -1.0f, 0.0f), 40.0f, false, 0.0f},
             SCase{"the blade held level", true, -50.0f, bCVector(0.0f, 0.0f, 1.0f), 80.0f, false, 0.0f},
             SCase{"no water contact", false, -120.0f, bCVector(0.0f, 0.0f, 1.0f), 80.0f, false, 0.0f},
         })
    {
        pNavigation->SetHasWaterContact(Case.bContact ? TSTrue : TSFalse);
        // Set in each case, also without contact, so the last case shows that the contact flag
        // decides and not the remembered water entity.
        pNavigation->SetLastWaterContactEntityProxy(eCEntityProxy(pWater));
        pNavigation->SetUnderWaterDepth(Case.fDepth);
        pBlade->m_fLength = Case.fLength;
        Place(m_pWeapon, bCVector(0.0f, 100.0f, 0.0f), Case.vecBlade);
        gSCombatMoveInstanceMelee * pRecord = StartAtHit();
        ASSERT_NE(pRecord, nullptr);
        m_pEffects->m_arrStarts.clear();
        // Called directly, without HitTargets, so the effects recorded come from the water alone
        // and their number is exactly one or none.
        EXPECT_EQ(m_pBlow->HitWater(pRecord) == TSTrue, Case.bSplash) << Case.pcWhat;
        ASSERT_EQ(m_pEffects->m_arrStarts.size(), Case.bSplash ? 1u : 0u) << Case.pcWhat;
        if (Case.bSplash)
        {
            EXPECT_EQ(m_pEffects->m_arrStarts[0]->strName, "eff_hit_metal_Water_02");
            EXPECT_TRUE(m_pEffects->m_arrStarts[0]->bPlaced);
            EXPECT_NEAR(m_pEffects->m_arrStarts[0]->vecAt.GetY(), Case.fSplashY, 1e-3f) << Case.pcWhat;
        }
        m_pCombat->FinishCurrentMove();
    }
}
