// The fight AIs and the combat component against scriptable test moves: the
// move list's weighing, scaling and draw; the distance and line-of-sight
// helpers; the melee and ranged decisions; starting, finishing and handing
// over moves, the stumbles, the active-attacker slot and the ownership of
// running instances.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_animationactorfactory.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_physicshooks.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_timer.h"
#include "engine/ts_resourcetesting.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/moves/ts_combatmoveparade.h"
#include "game/combat/ts_combatadmin.h"
#include "game/combat/ts_combataimelee.h"
#include "game/combat/ts_combatairanged.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_faimovelist.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "platform/emfx/ts_emfx.h"
#include "platform/emfx/ts_emfxfile.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_actortesting.h"
#include "ts_combatactortesting.h"
#include "ts_gametesting.h"
#include "ts_inventory_testing.h"
#include "ts_propertytable.h"

namespace
{
    // What every test move answers, and what they were asked, in order.
    struct SCombatBoard
    {
        // The weight a scripted move reports to the fight AI, indexed by the key being weighed.
        // SetUp raises the entries to 1, so a test that changes nothing lets the AI's own factors
        // decide.
        TSF32          m_arrWeight[gECombatMove_Count]  = {};
        // A negative switch: true forbids chaining into that key. The default of all false
        // therefore lets the running move chain into anything.
        bool           m_arrNoCombo[gECombatMove_Count] = {};
        bool           m_bInAttack                      = false;
        // Lets Start fail after it has written its log entry, so a failed start can still be told
        // from one that was never tried.
        bool           m_bStartNull                     = false;
        // When set, Start hands back a record that names this move in place of the one asked. The
        // component has to take its current move from the record.
        gCCombatMove * m_pStartOther                    = nullptr;
        bool           m_bUpdate                        = false;
        bool           m_bFinishStop                    = false; // Finish ends the run again
        // GetMove's table: null for a key marked here; itself for a key of
        // m_arrOwnMove; else the current style's move.
        bool                                        m_arrNoMove[gECombatMove_Count]  = {};
        // This table is looked at before the one above it, so a key marked in both is answered
        // with the move itself.
        bool                                        m_arrOwnMove[gECombatMove_Count] = {};
        bool                                        m_bInParade                      = false;
        bool                                        m_bInteruptable                  = false;
        bool                                        m_bCanCounter                    = false;
        bool                                        m_bStartCombo                    = false;
        bool                                        m_bStartStumble                  = false;
        TSF32                                       m_fComboWeight = 0.0f;    // of the records CreateComboData makes
        gCCombatSystem_PS const *                   m_pAskedOwner  = nullptr; // CanCounterMove's owner
        gCCombatSystem_PS const *                   m_pAskedOther  = nullptr; // its other one, or the stumbling victim
        // Runs inside the scripted Update, while the component is in the middle of its own update
        // step. Tests use it to start or finish moves from there.
        std::function<void(gSCombatMoveInstance *)> m_fnOnUpdate;
        std::vector<std::string>                    m_arrLog;
    };
    // One board serves every scripted move of both fighters, so the log holds the calls of both
    // sides in the order they came. SetUp replaces the whole board, which keeps answers and log
    // entries of one test out of the next.
    SCombatBoard g_CombatBoard;
} // namespace

// The scripted move's record: it counts the records alive, so the tests see
// every record's destructor run (and a string member released).
struct SCountedInstance : public gSCombatMoveInstance
{
    // The counter goes up with each record made and down in the overriding destructor, so it stays
    // balanced only when the component deletes its records through the virtual destructor of the
    // base.
    SCountedInstance() { ++ms_iAlive; }
    ~SCountedInstance() override { --ms_iAlive; }
    // Sixty-four characters are more than common string types keep inside the object, so the
    // record owns memory of its own. A test reads the length back to show that a detached record
    // is still whole.
    std::string       m_strNote = std::string(64, 'x');
    // Tests compare against the value they found at their start and do not expect 0, so records of
    // earlier runs cannot disturb them.
    static inline int ms_iAlive = 0;
};

// The tests' scriptable move: every answer comes from the board above and
// every call is logged there with its move's key. Its class name starts
// with the base class's, as the species' "New:" entry expects of every
// move class.
class gCCombatMoveScripted : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveScripted, gCCombatMove)

public:
    // Gives 0 for a null pointer and also for a move of another class, since the dynamic cast
    // fails in both cases. A log entry "after 0" therefore means that no scripted move came
    // before, not that nothing was running: a real melee move shows up as 0 too.
    static TSI32 KeyOf(gCCombatMove const * a_pMove)
    {
        auto const * pTest = dynamic_cast<gCCombatMoveScripted const *>(a_pMove);
        return pTest ? pTest->m_iKey : 0;
    }
    // The key is put at the end of every entry, so "Finish 1" is the Finish of the move with key
    // 1. Expected logs in the tests have to follow that form.
    void Log(std::string const & a_strText) const
    {
        g_CombatBoard.m_arrLog.push_back(a_strText + " " + std::to_string(m_iKey));
    }

    // The entry grows with what was handed over: the previous move, then the combo rest if it is
    // not 0, then the stumble direction, and at last the own key. "Start after 1 rest 25 2" is
    // move 2 started after move 1 with a rest of 0.25.
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                 gSComboData * a_pCombo) override
    {
        std::string strText = "Start";
        if (a_pCombo)
            strText += " after " + std::to_string(KeyOf(a_pCombo->m_pPreviousMove));
        // The rest is written as whole hundredths, cut off and not rounded. Tests choose values
        // such as 0.25 that come out exactly.
        if (a_pCombo && a_pCombo->m_fComboWeight != 0.0f)
            strText += " rest " + std::to_string(static_cast<int>(a_pCombo->m_fComboWeight * 100.0f));
        // Tells a stumble hand-over from a plain one by the type of the record. Just the X part of
        // the direction is logged, cut to a whole number, so the tests place their fighters along
        // X.
        if (auto * pStumble = dynamic_cast<gSComboDataStumble *>(a_pCombo))
            strText += " stumble " + std::to_string(static_cast<int>(pStumble->m_vecStumbleDirection.GetX()));
        Log(strText);
        if (g_CombatBoard.m_bStartNull)
            return nullptr;
        // The component takes the record over and deletes it later. The three fields have to be
        // filled here: Finish reaches the component through one of them, and the tests read move
        // and style from the others.
        gSCombatMoveInstance * pInstance = new SCountedInstance;
        pInstance->m_pMove               = g_CombatBoard.m_pStartOther ? g_CombatBoard.m_pStartOther : this;
        pInstance->m_pCombatSystem       = a_pOwner;
        pInstance->m_pStyle              = a_pStyle;
        return pInstance;
    }
    // With the switch on, the component is told to stop its move while it is already finishing it.
    // The log entry comes first, so a second Finish for the same run would be visible.
    void Finish(gSCombatMoveInstance * a_pInstance) override
    {
        Log("Finish");
        if (g_CombatBoard.m_bFinishStop)
            a_pInstance->m_pCombatSystem->StopCurrentMove();
    }
    // The hook runs before the result is returned, so by the time the component sees the answer it
    // may already hold another move or none.
    TSBool Update(gSCombatMoveInstance * a_pInstance) override
    {
        Log("Update");
        if (g_CombatBoard.m_fnOnUpdate)
            g_CombatBoard.m_fnOnUpdate(a_pInstance);
        return g_CombatBoard.m_bUpdate;
    }
    void  OnAction(gSAction const &, gSCombatMoveInstance *) override { Log("OnAction"); }
    // The weight depends on the key alone and ignores both fighters and the combo record.
    // Differences between two choices therefore come from the fight AI's own rules.
    TSF32 GetFAIWeight(gCCombatSystem_PS *, gCCombatSystem_PS *, gSFAIMoveDesc & a_Desc, gSComboData *) override
    {
        return g_CombatBoard.m_arrWeight[a_Desc.m_enuMove];
    }
    TSBool CanStartComboMove(gSCombatMoveInstance *, gECombatMove a_enuKey) const override
    {
        return !g_CombatBoard.m_arrNoCombo[a_enuKey];
    }
    gCCombatMove * GetMove(gCCombatSystem_PS * a_pOwner, gECombatMove a_enuKey) const override
    {
        // The order matters: a key marked as the move's own wins over the ban, which lets a test
        // ban everything and then open one single key.
        if (g_CombatBoard.m_arrOwnMove[a_enuKey])
            return const_cast<gCCombatMoveScripted *>(this);
        if (g_CombatBoard.m_arrNoMove[a_enuKey])
            return nullptr;
        // Without either mark the key goes to the owner's current style, so a scripted move
        // resolves keys by the names MakeSpecies gave the styles. A missing owner or a missing
        // style gives null.
        gCCombatStyle * pStyle = a_pOwner ? a_pOwner->GetCurrentStyle() : nullptr;
        return pStyle ? pStyle->GetMove(a_enuKey) : nullptr;
    }
    TSBool IsInAttack(gCCombatSystem_PS *, eCGeometryEntity *, TSF32 &) override { return g_CombatBoard.m_bInAttack; }
    TSBool IsInParade(gSCombatMoveInstance *, gECombatParadeType a_enuAttackType,
                      bCVector const & a_vecAttackDirection) override
    {
        // The entry carries the attack type as a number and the X part of the direction. Tests see
        // from it which attack type the component worked out before it asked.
        Log("IsInParade type " + std::to_string(a_enuAttackType) + " x " +
            std::to_string(static_cast<int>(a_vecAttackDirection.GetX())));
        return g_CombatBoard.m_bInParade;
    }
    TSBool IsInteruptable(gSCombatMoveInstance *) const override { return g_CombatBoard.m_bInteruptable; }
    TSBool CanCounterMove(gCCombatSystem_PS * a_pOwner, gCCombatSystem_PS * a_pOther,
                          gECombatMove a_enuKey) const override
    {
        // Both component pointers are kept, because the roles are what is easily confused: the
        // owner is the side whose move is asked, the other is the one who wants to counter.
        Log("CanCounterMove with " + std::to_string(a_enuKey));
        g_CombatBoard.m_pAskedOwner = a_pOwner;
        g_CombatBoard.m_pAskedOther = a_pOther;
        return g_CombatBoard.m_bCanCounter;
    }
    TSBool StartCombo(gSCombatMoveInstance *, gECombatMove a_enuKey) override
    {
        Log("StartCombo " + std::to_string(a_enuKey));
        return g_CombatBoard.m_bStartCombo;
    }
    void   StopCombo(gSCombatMoveInstance *) override { Log("StopCombo"); }
    void   Interupt(gSCombatMoveInstance *) override { Log("Interupt"); }
    TSBool StartStumble(gSCombatMoveInstance * a_pAttackerInstance, gCCombatSystem_PS * a_pVictim) override
    {
        Log("StartStumble by " + std::to_string(KeyOf(a_pAttackerInstance->m_pMove)));
        // The victim is stored in the same field that CanCounterMove uses for its other side. A
        // test that calls both has to clear the field in between, or it would read the older
        // answer.
        g_CombatBoard.m_pAskedOther = a_pVictim;
        return g_CombatBoard.m_bStartStumble;
    }
    gSComboData * CreateComboData(gSCombatMoveInstance * a_pInstance) override
    {
        // The record itself comes from the base class, with the previous move and its time. Just
        // the combo rest is replaced, and the check keeps a missing instance, for which the base
        // gives null, from being written to.
        gSComboData * pRecord = gCCombatMove::CreateComboData(a_pInstance);
        if (pRecord)
            pRecord->m_fComboWeight = g_CombatBoard.m_fComboWeight;
        return pRecord;
    }
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                         bTObjArray<eCTemplateEntityProxy> &) override
    {
        // Each move reports a single resource named after its key. The number of resources
        // collected thus equals the number of moves asked, and their order shows the order of
        // asking.
        a_arrResources.Add(bCString(("Anim_" + std::to_string(m_iKey)).c_str()));
    }

    // Set by MakeSpecies to the number of the combat key the move is reached by. It stays 0 for a
    // move made by the species itself through its list of new elements.
    TSI32 m_iKey = 0;
};

// Completes the declaration inside the class. MakeSpecies creates the moves through CreateObject,
// and the species offers the class under its name among the new elements, so both depend on this
// registration.
TS_IMPLEMENT_PROPERTYOBJECT(gCCombatMoveScripted, gCCombatMove)

namespace
{

    // Gives null when the entity has no such property set, since the cast leaves a null pointer
    // null. The player test relies on this to decide whether it has to add a component.
    gCCombatSystem_PS * CombatSystemOfEntity(eCEntity * a_pEntity)
    {
        return static_cast<gCCombatSystem_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_CombatSystem));
    }

    // The names "M1", "M2" and so on link a style's properties to the moves of the species.
    // Species and styles are filled with the same function, so the two sides cannot drift apart.
    bCString CombatMoveName(TSI32 a_iKey)
    {
        return bCString(std::string("M").append(std::to_string(a_iKey)).c_str());
    }

    // The rays the line-of-sight test casts, and whether they hit.
    struct SCombatRays
    {
        // One recorded ray. The second vector is the way from the origin and not the end point, so
        // two equally raised ends give a Y part of 0.
        struct SRay
        {
            bCVector                        m_vecOrigin, m_vecRay;
            TSU32                           m_u32Mask;
            std::vector<eCGeometryEntity *> m_arrIgnored;
        };
        std::vector<SRay> m_arrRays;
        // One answer for every ray of a test: true means each line of sight is blocked.
        bool              m_bHit = false;
    };
    // The hook that fills this is a plain function pointer and cannot capture the fixture, so the
    // recording has to live outside of it.
    SCombatRays g_CombatRays;

    // Stands in for the system clock. It moves only inside GameTimeTo, so game time stands still
    // while a test starts and finishes moves, and end times can be compared exactly.
    TSU32 g_u32CombatClock = 0;
    TSU32 CombatTestClock(void *)
    {
        return g_u32CombatClock;
    }

    // A started game with two fighters, each with a combat component, of a
    // melee species (style "Sword" for empty hands, fight AI "Melee") and a
    // ranged one (style "Bow", fight AI "Ranged").
    class CombatSystem : public ::testing::Test
    {
    protected:
        // The board and the rays are reset first, because creating the fighters may already reach
        // the scripted moves. The world has to run before the fighters are made in it, and the
        // saved hooks are the ones the started game left behind, which TearDown puts back.
        void SetUp() override
        {
            g_CombatBoard = SCombatBoard();
            // The fresh board holds weights of 0, with which no move would ever be chosen. The
            // value 1 makes a move neutral, so that the factors of the AI show through unchanged.
            for (TSF32 & fWeight : g_CombatBoard.m_arrWeight)
                fWeight = 1.0f;
            g_CombatRays = SCombatRays();
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_SavedHooks                = eSPhysicsHooks::Get();
            // Starting from a copy keeps the other hooks as they were; only the two that matter
            // for the line of sight are replaced.
            eSPhysicsHooks Hooks        = m_SavedHooks;
            Hooks.m_pfnHasPhysicsScene  = []() -> TSBool { return TSTrue; };
            // Notes every ray with its mask and its ignored entities, in the order given, and
            // answers with the one switch. A lambda without captures turns into a function
            // pointer, which is why it writes to a global.
            Hooks.m_pfnTraceRayFirstHit = [](bTPtrArray<eCGeometryEntity *> & a_arrIgnore, bCVector const & a_vecOrigin,
                                             bCVector const & a_vecRay, TSU32 a_u32Mask) -> TSBool
            {
                SCombatRays::SRay Ray{a_vecOrigin, a_vecRay, a_u32Mask, {}};
                for (TSI32 i = 0; i < a_arrIgnore.GetCount(); ++i)
                    Ray.m_arrIgnored.push_back(a_arrIgnore[i]);
                g_CombatRays.m_arrRays.push_back(Ray);
                return g_CombatRays.m_bHit;
            };
            eSPhysicsHooks::Install(Hooks);
            // The clock value is set back before the timer starts to read from it, since the
            // number left by an earlier test would otherwise reach the timer as its first reading.
            g_u32CombatClock = 0;
            eCTimer::GetInstance().SetClock(&CombatTestClock, nullptr);

            m_pAdmin = gCCombatAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
            m_pMeleeSpecies  = MakeSpecies("TestMelee", false);
            m_pRangedSpecies = MakeSpecies("TestRanged", true);

            m_pFighter = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            m_pTarget  = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_TRUE(m_pFighter && m_pTarget);
            m_pCombat       = AddCombat(*m_pFighter, "TestMelee");
            m_pTargetCombat = AddCombat(*m_pTarget, "TestMelee");
            // The target stands 300 in front of the fighter and both look along +Z. At 300 the
            // target is outside the melee radius of 150 and beyond the 200 up to which the
            // entity's own sight test is used, so a sight test goes through the recorded ray.
            Place(m_pFighter, bCVector(0.0f, 0.0f, 0.0f));
            Place(m_pTarget, bCVector(0.0f, 0.0f, 300.0f));
        }
        // The hooks and the clock are process-wide and have to be given back before the next test.
        // The update hook is cleared as well, because tests store lambdas in it that refer to
        // their local variables.
        void TearDown() override
        {
            eSPhysicsHooks::Install(m_SavedHooks);
            eCTimer::GetInstance().SetClock(nullptr, nullptr);
            g_CombatBoard.m_fnOnUpdate = nullptr;
        }

        gCCombatSpecies * MakeSpecies(char const * a_pcName, bool a_bRanged)
        {
            auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
            // A hit radius of 0 makes the fight distance equal to the distance of the two
            // positions. The melee radius of 150 is the border the closeness tests below are built
            // around.
            pSpecies->SetHitSufferRadius(0.0f);
            pSpecies->SetMeleeDistanceRadius(150.0f);
            // Every key from 1 up gets a move, also those no style names. What a fighter can reach
            // is therefore decided by the names set below and not by missing moves.
            for (TSI32 iKey = 1; iKey < gECombatMove_Count; ++iKey)
            {
                auto * pMove  = static_cast<gCCombatMoveScripted *>(gCCombatMoveScripted::CreateObject());
                pMove->m_iKey = iKey;
                pMove->SetName(CombatMoveName(iKey));
                pSpecies->AddMove(pMove);
                pMove->ReleaseReference();
            }
            // These names belong to the species, so the melee and the ranged fighter both have
            // them. They carry the stumbles and evasions that are not tied to the weapon in hand.
            pSpecies->SetJumpBack(CombatMoveName(24));
            pSpecies->SetStrafeLeft(CombatMoveName(36));
            pSpecies->SetStrafeRight(CombatMoveName(37));
            pSpecies->SetStumble(CombatMoveName(25));
            pSpecies->SetStumbleBack(CombatMoveName(31));
            gCCombatStyle * pStyle = nullptr;
            if (a_bRanged)
            {
                auto * pRanged = static_cast<gCCombatStyleRanged *>(gCCombatStyleRanged::CreateObject());
                pRanged->SetAim(CombatMoveName(38));
                pRanged->SetSniper(CombatMoveName(39));
                pRanged->SetReload(CombatMoveName(40));
                pStyle = pRanged;
            }
            else
            {
                // Some melee names stay empty on purpose, among them the strafe attacks. Tests use
                // such a key to show that a move which is present in the species but not named by
                // the style is not found.
                auto * pMelee = static_cast<gCCombatStyleMelee *>(gCCombatStyleMelee::CreateObject());
                pMelee->SetAttackSec(CombatMoveName(2));
                pMelee->SetAttackLeft(CombatMoveName(4));
                pMelee->SetAttackRight(CombatMoveName(5));
                pMelee->SetCounterParade(CombatMoveName(9));
                pMelee->SetParade(CombatMoveName(10));
                pMelee->SetMoveStormTo(CombatMoveName(19));
                pStyle = pMelee;
            }
            pStyle->SetName(bCString(a_bRanged ? "Bow" : "Sword"));
            pStyle->SetAttack(CombatMoveName(1));
            pStyle->SetMoveWait(CombatMoveName(17));
            pStyle->SetMoveGoTo(CombatMoveName(18));
            pStyle->SetMoveGoFwd(CombatMoveName(20));
            pStyle->SetMoveGoBack(CombatMoveName(21));
            pStyle->SetMoveGoLeft(CombatMoveName(22));
            pStyle->SetMoveGoRight(CombatMoveName(23));
            // The names point at the fight AIs added further down. The component finds its AI by
            // the name from its current style, so a style without a name here would leave the
            // fighter without one.
            pStyle->SetActiveFightAI(bCString(a_bRanged ? "Ranged" : "Melee"));
            pStyle->SetPassiveFightAI(bCString("Passive"));
            // One entry with empty hands on both sides and no skill makes the style valid for a
            // fighter without an inventory, which is how the fixture creates its fighters.
            bTObjArray<gCCombatStyleWeaponConfig> arrConfigs;
            gCCombatStyleWeaponConfig             Entry;
            Entry.AccessLeftUseType()  = gEItemUseType_None;
            Entry.AccessRightUseType() = gEItemUseType_None;
            arrConfigs.Add(Entry);
            pStyle->SetWeaponConfigs(arrConfigs);
            pSpecies->AddStyle(pStyle);
            pStyle->ReleaseReference();
            // Both species receive all three AIs, also the one their style does not name. The test
            // that overrides the active AI by name depends on "Ranged" being present in the melee
            // species.
            for (char const * pcAI : {"Melee", "Ranged", "Passive"})
            {
                gCCombatAI * pAI = nullptr;
                if (std::string(pcAI) == "Melee")
                    pAI = static_cast<gCCombatAI *>(gCCombatAIMelee::CreateObject());
                else if (std::string(pcAI) == "Ranged")
                    pAI = static_cast<gCCombatAI *>(gCCombatAIRanged::CreateObject());
                else
                    pAI = static_cast<gCCombatAI *>(gCCombatAI::CreateObject());
                pAI->SetName(bCString(pcAI));
                pSpecies->AddFightAI(pAI);
                pAI->ReleaseReference();
            }
            // The name given here is the one AddCombat writes into the component, which finds its
            // species by it.
            m_pAdmin->AddSpecies(pSpecies, bCString(a_pcName));
            pSpecies->ReleaseReference(); // the admin holds it
            return pSpecies;
        }
        // Returns a borrowed pointer: the entity holds the component after its own reference is
        // released, so the pointer dies with the entity or with the removal of the property set.
        static gCCombatSystem_PS * AddCombat(eCDynamicEntity & a_Entity, char const * a_pcSpecies)
        {
            auto * pCombat = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
            pCombat->SetCombatSpecies(bCString(a_pcSpecies));
            EXPECT_TRUE(a_Entity.AddPropertySet(pCombat));
            pCombat->ReleaseReference(); // the entity holds it
            return pCombat;
        }
        // The forward direction is the Z axis of the world matrix. Tests that leave it out get an
        // entity looking along +Z, which the facing scores and the stumble directions count on.
        static void Place(eCDynamicEntity * a_pEntity, bCVector const & a_vecPosition,
                          bCVector const & a_vecForward = bCVector(0.0f, 0.0f, 1.0f))
        {
            bCMatrix matWorld;
            matWorld.SetToTranslation(a_vecPosition);
            matWorld.ModifyZAxis(a_vecForward);
            a_pEntity->SetWorldMatrix(matWorld);
        }
        // Moves the game time on to at least the milliseconds given.
        static void GameTimeTo(TSU32 a_u32Milliseconds)
        {
            // Time goes on in steps of 50 per timer update, so the result may lie past the value
            // asked. The limit on the steps ends the loop when the timer does not advance, and the
            // assertion then reports it in place of a hanging test.
            eCTimer & Timer = eCTimer::GetInstance();
            for (int i = 0; i < 100000 && Timer.GetGameTime() < a_u32Milliseconds; ++i)
            {
                g_u32CombatClock += 50;
                Timer.Update(TSFalse);
            }
            ASSERT_GE(Timer.GetGameTime(), a_u32Milliseconds);
        }
        // The AI belongs to the species and is shared. Both fighters use "TestMelee", so a value
        // set through this pointer changes the decisions of the target as well.
        gCCombatAIMelee * Melee() const
        {
            return static_cast<gCCombatAIMelee *>(m_pMeleeSpecies->GetFightAI(bCString("Melee")));
        }
        gCCombatAIRanged * Ranged() const
        {
            return static_cast<gCCombatAIRanged *>(m_pRangedSpecies->GetFightAI(bCString("Ranged")));
        }
        // Sets everything else to 0, so the AI can choose among the listed keys alone. An empty
        // list leaves it nothing to choose.
        void OnlyWeights(std::initializer_list<TSI32> a_arrKeys)
        {
            for (TSF32 & fWeight : g_CombatBoard.m_arrWeight)
                fWeight = 0.0f;
            for (TSI32 iKey : a_arrKeys)
                g_CombatBoard.m_arrWeight[iKey] = 1.0f;
        }
        // The move a weighted walk over the entries chooses for a draw.
        static gECombatMove Walk(std::vector<std::pair<TSF32, TSI32>> const & a_arrEntries, TSF32 a_fRest)
        {
            // Repeats the weighted draw independently of the list under test. For the weights 3
            // and 1 and a draw of 3.5 the first entry is too small, 0.5 remains, and the second
            // entry covers it. A draw equal to a weight still takes that entry, and zero entries
            // are passed over so that a draw of 0 cannot land on them.
            for (auto const & Entry : a_arrEntries)
            {
                if (Entry.first == 0.0f)
                    continue;
                if (Entry.first >= a_fRest)
                    return static_cast<gECombatMove>(Entry.second);
                a_fRest -= Entry.first;
            }
            // Reached when the draw exceeds the sum of the weights or when no entry has any
            // weight.
            return gECombatMove_None;
        }

        // Declared before the other members and so destroyed after them. The pointers below are
        // borrowed from the running game and are never released by the fixture.
        CGameSandbox        m_Game;
        eSPhysicsHooks      m_SavedHooks;
        gCCombatAdmin *     m_pAdmin         = nullptr;
        gCCombatSpecies *   m_pMeleeSpecies  = nullptr;
        gCCombatSpecies *   m_pRangedSpecies = nullptr;
        eCDynamicEntity *   m_pFighter       = nullptr;
        eCDynamicEntity *   m_pTarget        = nullptr;
        gCCombatSystem_PS * m_pCombat        = nullptr;
        gCCombatSystem_PS * m_pTargetCombat  = nullptr;
    };
} // namespace

// --- the move list -------------------------------------------------------------------------------

TEST_F(CombatSystem, TheMoveListWeighsScalesAndDrawsAsAGroup)
{
    gCCombatStyle * pStyle = m_pCombat->GetCurrentStyle();
    ASSERT_NE(pStyle, nullptr);
    EXPECT_EQ(pStyle->GetName(), bCString("Sword"));
    gCFAIMoveList List(m_pCombat, m_pTargetCombat, pStyle, Melee(), nullptr, 0.0f);
    // A move the style lacks adds nothing; none with weight 1 is kept as it is.
    List.AddMove(gECombatMove_Aim, 1.0f, 0.0f);
    // The key is unknown to the sword style, so the list adds no entry at all, not even one with
    // weight 0.
    EXPECT_TRUE(List.GetEntries().empty());
    List.AddMove(gECombatMove_None, 1.0f, 0.0f);
    ASSERT_EQ(List.GetEntries().size(), 1u);
    // Key None has no move that could be asked for a weight. It counts with the weight passed,
    // which lets an AI offer "do nothing" beside real moves.
    EXPECT_EQ(List.GetTotal(), 1.0f);
    // The move's own weight times the weight, plus the bias, kept above 0.
    List.Clear();
    g_CombatBoard.m_arrWeight[1] = 2.0f;
    g_CombatBoard.m_arrWeight[2] = 4.0f;
    List.AddMove(gECombatMove_Attack, 1.0f, 0.0f);
    List.AddMove(gECombatMove_AttackSec, 1.0f, 0.0f);
    List.AddMove(gECombatMove_Parade, 0.0f, 0.0f);    // no weight, no bias
    List.AddMove(gECombatMove_MoveWait, -1.0f, 0.5f); // bias only
    ASSERT_EQ(List.GetEntries().size(), 3u);
    // The negative weight adds nothing but does not eat up the bias either: -1 plus 0.5 would be
    // below 0 and leave no entry, yet the entry holds 0.5. The parade before it has neither weight
    // nor bias and is dropped, hence three entries.
    EXPECT_EQ(List.GetEntries()[2].m_fWeight, 0.5f);
    List.Clear();
    List.AddMove(gECombatMove_Attack, 1.0f, 0.0f);
    List.AddMove(gECombatMove_AttackSec, 1.0f, 0.0f);
    // The factor belongs to the whole group and is shared out by its number of entries. The
    // weights 2 and 4 become 2 * 0.5 / 2 = 0.5 and 4 * 0.5 / 2 = 1.0, and the total falls from 6
    // to 1.5. A group does not gain weight merely by having more members.
    List.Scale(0.5f);
    EXPECT_FLOAT_EQ(List.GetEntries()[0].m_fWeight, 0.5f);
    EXPECT_FLOAT_EQ(List.GetEntries()[1].m_fWeight, 1.0f);
    EXPECT_FLOAT_EQ(List.GetTotal(), 1.5f);
    // A factor of 0 keeps the entries with weight 0; Contains skips them.
    List.Scale(0.0f);
    EXPECT_EQ(List.GetEntries().size(), 2u);
    EXPECT_FALSE(List.Contains(gECombatMove_Attack));
    // With a total of 0 there is nothing to draw from, so the result is None even though two
    // entries are present.
    EXPECT_EQ(List.Pick(), gECombatMove_None);
}

TEST_F(CombatSystem, PickWalksTheWeightsForTheDraw)
{
    // Weights (0, 3, 1): the zero entry is never chosen; r = 3.5 is the third.
    gCFAIMoveList List(m_pCombat, m_pTargetCombat, m_pCombat->GetCurrentStyle(), Melee(), nullptr, 0.0f);
    g_CombatBoard.m_arrWeight[1] = 3.0f;
    g_CombatBoard.m_arrWeight[2] = 1.0f;
    List.AddMove(gECombatMove_Parade, 1.0f, 0.0f);
    List.AddMove(gECombatMove_Attack, 1.0f, 0.0f);
    List.AddMove(gECombatMove_AttackSec, 1.0f, 0.0f);
    // The second argument takes over the fighters, the style and the AI but none of the entries.
    // The count of 7 below proves it: one parade of its own and twice the three from List.
    gCFAIMoveList Zero(List, TSTrue);
    Zero.AddMove(gECombatMove_Parade, 1.0f, 0.0f);
    Zero.Scale(0.0f);
    Zero.Append(List);
    Zero.Append(List);
    ASSERT_EQ(Zero.GetEntries().size(), 7u);
    // The own parade was scaled to 0 before the others came in, so it adds nothing. Each appended
    // copy brings 1 + 3 + 1 = 5, together 10: appending takes the weights as they are and does not
    // ask the moves again.
    EXPECT_FLOAT_EQ(Zero.GetTotal(), 10.0f);
    EXPECT_EQ(Walk({{0.0f, 10}, {3.0f, 1}, {1.0f, 2}}, 3.5f), gECombatMove_AttackSec);
    gCFAIMoveList Real(List, TSTrue);
    Real.AddMove(gECombatMove_Parade, 1.0f, 0.0f);
    // Scaling touches the entries present at this moment. The two attacks added afterwards keep
    // their 3 and 1, which gives the total of 4 the draw below is made from.
    Real.Scale(0.0f);
    Real.AddMove(gECombatMove_Attack, 1.0f, 0.0f);
    Real.AddMove(gECombatMove_AttackSec, 1.0f, 0.0f);
    ASSERT_EQ(Real.GetTotal(), 4.0f);
    for (TSU32 u32Seed = 1; u32Seed <= 40; ++u32Seed)
    {
        // Seeding twice lets the test see the number Pick is going to use. This works only while
        // Pick takes exactly one draw and takes it from the same range, the total of 4. A further
        // use of the generator in Pick would shift every result.
        bCMersenneTwister::SetSeed(u32Seed);
        TSF32 const fRest = bCMersenneTwister::GetInstance().RandCount(4.0f);
        bCMersenneTwister::SetSeed(u32Seed);
        gECombatMove const enuMove = Real.Pick();
        EXPECT_NE(enuMove, gECombatMove_Parade);
        EXPECT_EQ(enuMove, Walk({{0.0f, 10}, {3.0f, 1}, {1.0f, 2}}, fRest)) << u32Seed;
    }
}

// --- distance and line of sight ------------------------------------------------------------------

TEST_F(CombatSystem, TheDistanceLeavesOutTheTargetsHitRadiusAndNeedsItsSpecies)
{
    gCCombatAIMelee * pAI = Melee();
    // The rows cover the plain distance, the part taken off by the radius and the floor: 50 minus
    // 100 would be -50, but the distance does not go below 0.
    struct SCase
    {
        char const * m_pcCase;
        TSF32        m_fZ, m_fRadius, m_fDistance;
    } const arrCases[] = {{"300 away, radius 0", 300.0f, 0.0f, 300.0f},
                          {"300 away, radius 100", 300.0f, 100.0f, 200.0f},
                          {"inside the radius", 50.0f, 100.0f, 0.0f}};
    for (SCase const & Case : arrCases)
    {
        Place(m_pTarget, bCVector(0.0f, 0.0f, Case.m_fZ));
        // The radius is taken from the target's species. Both fighters share the melee species
        // here, so one call is enough to change it.
        m_pMeleeSpecies->SetHitSufferRadius(Case.m_fRadius);
        // A negative start value cannot be a result, so it shows below whether the function has
        // written anything.
        TSF32 fDistance = -1.0f;
        EXPECT_TRUE(pAI->GetDistance(m_pCombat, m_pTarget, fDistance)) << Case.m_pcCase;
        EXPECT_FLOAT_EQ(fDistance, Case.m_fDistance) << Case.m_pcCase;
    }
    // Without the target's species: no distance, and both too near and too far.
    m_pTargetCombat->SetCombatSpecies(bCString("NoSuchSpecies"));
    TSF32 fDistance = -1.0f;
    EXPECT_FALSE(pAI->GetDistance(m_pCombat, m_pTarget, fDistance));
    EXPECT_EQ(fDistance, -1.0f) << "left as it was";
    EXPECT_TRUE(pAI->IsToNear(m_pCombat, m_pTarget));
    EXPECT_TRUE(pAI->IsToFar(m_pCombat, m_pTarget));
    EXPECT_FALSE(pAI->GetDistance(m_pCombat, nullptr, fDistance));
    // The melee AI is too near inside the fighter's melee radius (150).
    EXPECT_TRUE(pAI->IsToNear(m_pCombat, 149.0f));
    // The border itself does not count as too near: 149 is inside the radius of 150, while exactly
    // 150 is already outside.
    EXPECT_FALSE(pAI->IsToNear(m_pCombat, 150.0f));
}

TEST_F(CombatSystem, TheLineOfSightIsTheEntitysOwnNearbyAndARaisedRayBeyond200)
{
    gCCombatAIMelee * pAI = Melee();
    // 199 cm: the entity's own test (its mask is not the fight AI's).
    Place(m_pTarget, bCVector(0.0f, 0.0f, 199.0f));
    EXPECT_TRUE(pAI->IsFreeLOS(m_pCombat, m_pTarget));
    // The recorded rays may come from the entity's own test, so they are not counted. What matters
    // is that none of them carries the mask of the fight AI; the loop also passes when no ray was
    // cast.
    for (SCombatRays::SRay const & Ray : g_CombatRays.m_arrRays)
        EXPECT_NE(Ray.m_u32Mask, gCCombatAI::ms_u32LOSRayFlags);
    // 201 cm: one ray from 60 above the fighter to 60 above the target
    // (no character movement), both ignored.
    g_CombatRays.m_arrRays.clear();
    // Two units beyond the former place, the other side of the border at 200 is tested. The
    // recording was cleared before, so the count that follows belongs to this single question.
    Place(m_pTarget, bCVector(0.0f, 0.0f, 201.0f));
    EXPECT_TRUE(pAI->IsFreeLOS(m_pCombat, m_pTarget));
    ASSERT_EQ(g_CombatRays.m_arrRays.size(), 1u);
    SCombatRays::SRay const & Ray = g_CombatRays.m_arrRays[0];
    EXPECT_EQ(Ray.m_u32Mask, 27u);
    EXPECT_EQ(Ray.m_vecOrigin, bCVector(0.0f, 60.0f, 0.0f));
    // Both ends are raised by the same 60, so the way between them has no height and equals the
    // plain distance. Raising one end alone would show up as a Y part here.
    EXPECT_EQ(Ray.m_vecRay, bCVector(0.0f, 0.0f, 201.0f));
    // Both bodies have to be left out, since the ray starts above one and ends above the other and
    // would otherwise count the fighters themselves as obstacles.
    EXPECT_EQ(Ray.m_arrIgnored, (std::vector<eCGeometryEntity *>{m_pFighter, m_pTarget}));
    g_CombatRays.m_bHit = true;
    EXPECT_FALSE(pAI->IsFreeLOS(m_pCombat, m_pTarget));
    // The rays are still set to hit, yet a missing target counts as free sight. A caller has to
    // test for the target itself before it relies on the answer.
    EXPECT_TRUE(pAI->IsFreeLOS(m_pCombat, nullptr));
}

// --- the melee fight AI --------------------------------------------------------------------------

TEST_F(CombatSystem, MeleeDefaultsGiveTheMovementGroupOneTenth)
{
    // The game time is moved past the next-attack time, which starts at 0. Before that the AI
    // would leave out the attacks and the table below would not fit.
    GameTimeTo(1000);
    // M (17, 21, 21, 20, 22, 23) scaled to 0.05, F (1, 4, 5, 2, 10, 9) to 0.45.
    std::vector<std::pair<TSF32, TSI32>> const arrExpected = {
        {0.2f / 6, 17},    {0.0f, 21},        {0.01f / 6, 21},   {0.01f / 6, 20}, {0.04f / 6, 22}, {0.04f / 6, 23},
        {1.0f / 3 / 6, 1}, {1.0f / 3 / 6, 4}, {1.0f / 3 / 6, 5}, {0.5f / 6, 2},   {1.0f / 6, 10},  {0.2f / 6, 9}};
    // Counts the draws that fall beyond the movement group. The movement entries sum to (0.2 +
    // 0.01 + 0.01 + 0.04 + 0.04) / 6 = 0.05 and the fight entries to (1 + 0.5 + 1 + 0.2) / 6 =
    // 0.45.
    TSI32 iFight = 0;
    for (TSU32 u32Seed = 1; u32Seed <= 60; ++u32Seed)
    {
        bCMersenneTwister::SetSeed(u32Seed);
        // The range is the sum of both groups, 0.5. The order of the table matters as much as its
        // weights, because the draw is walked from the front: up to 0.05 it ends in the movement
        // group, beyond that in the fight group.
        TSF32 const fRest = bCMersenneTwister::GetInstance().RandCount(0.5f);
        bCMersenneTwister::SetSeed(u32Seed);
        gECombatMove const enuMove = Melee()->SelectNextMove(m_pCombat, m_pTarget, gECombatMove_None);
        EXPECT_EQ(enuMove, Walk(arrExpected, fRest)) << u32Seed << " draw " << fRest;
        iFight += fRest > 0.05f ? 1 : 0;
    }
    // Nine tenths of the total belong to the fight group, so about 54 of the 60 draws are expected
    // there. The bound is loose and merely shows that the seeds did reach that group.
    EXPECT_GT(iFight, 40);
}

TEST_F(CombatSystem, MeleeAttackOffersFollowTheTimeTheSideAndTheLineOfSight)
{
    gCCombatAIMelee * pAI = Melee();
    auto              All = [&]()
    {
        std::vector<gECombatMove> arrMoves;
        // Collects the choices for thirty fixed seeds, so a rare offer has a fair chance to appear
        // while the outcome stays the same on each run.
        for (TSU32 u32Seed = 1; u32Seed <= 30; ++u32Seed)
        {
            bCMersenneTwister::SetSeed(u32Seed);
            arrMoves.push_back(pAI->SelectNextMove(m_pCombat, m_pTarget, gECombatMove_None));
        }
        return arrMoves;
    };
    auto OnlyOf = [&](std::vector<gECombatMove> const & a_arrAllowed)
    {
        // Checks that no choice lies outside the list. It does not ask whether every listed move
        // was chosen, so it says what the AI leaves out, not how often it picks the rest.
        for (gECombatMove enuMove : All())
            if (std::find(a_arrAllowed.begin(), a_arrAllowed.end(), enuMove) == a_arrAllowed.end())
                return false;
        return true;
    };
    // Before the next-attack time (game time 0) at most the secondary attack.
    OnlyWeights({1, 4, 5, 2, 18, 19});
    // The three main attacks and both approaches have weight, yet none is offered. The secondary
    // attack does not wait for the attack time, and while an attack has weight the approaches stay
    // out.
    EXPECT_TRUE(OnlyOf({gECombatMove_AttackSec}));
    GameTimeTo(1000);
    EXPECT_TRUE(
        OnlyOf({gECombatMove_Attack, gECombatMove_AttackLeft, gECombatMove_AttackRight, gECombatMove_AttackSec}));
    // No 4 after 4.
    OnlyWeights({1, 4});
    // The attack is started and finished just to be remembered as the last one. Finishing also
    // sets a new next-attack time, which is why the clock is moved on before the AI is asked
    // again.
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_AttackLeft));
    m_pCombat->FinishCurrentMove();
    EXPECT_EQ(m_pCombat->GetLastAttackMove(), gECombatMove_AttackLeft);
    GameTimeTo(eCTimer::GetInstance().GetGameTime() + 1000);
    // Both keys have weight, but the left attack was the last one and is not repeated. The plain
    // attack is what remains.
    EXPECT_TRUE(OnlyOf({gECombatMove_Attack}));
    // A blocked line of sight hides the attacks, and the approaches stay out
    // while the attacks have weight.
    OnlyWeights({1, 18, 19});
    g_CombatRays.m_bHit = true;
    // At a distance of 300 the sight test is the recorded ray, which now hits. The approaches have
    // weight too, yet the result is None, because the attack's weight alone keeps them out even
    // when it cannot be offered.
    EXPECT_TRUE(OnlyOf({gECombatMove_None}));
    // Without any attack weight the approaches come in.
    OnlyWeights({18, 19});
    EXPECT_TRUE(OnlyOf({gECombatMove_MoveGoTo, gECombatMove_MoveStormTo}));
    // A running move: nothing; a requested move: itself when it weighs.
    OnlyWeights({10});
    EXPECT_EQ(pAI->SelectNextMove(m_pCombat, m_pTarget, gECombatMove_Parade), gECombatMove_Parade);
    // The requested attack has no weight now, and the AI does not choose something else in its
    // place: the answer is None although the parade could be picked.
    EXPECT_EQ(pAI->SelectNextMove(m_pCombat, m_pTarget, gECombatMove_Attack), gECombatMove_None);
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_MoveWait));
    // The same request was granted before the waiting move was started. A running move turns the
    // question into one for SelectComboMove.
    EXPECT_EQ(pAI->SelectNextMove(m_pCombat, m_pTarget, gECombatMove_Parade), gECombatMove_None);
}

TEST_F(CombatSystem, MeleeIntuitionDampsMovementWhileTheTargetAttacks)
{
    GameTimeTo(1000);
    OnlyWeights({17, 10});
    // The target needs a running move as well as the board's answer, since the question whether it
    // attacks is put to the move it runs.
    ASSERT_TRUE(m_pTargetCombat->StartMove(gECombatMove_Attack));
    g_CombatBoard.m_bInAttack = true;
    Melee()->SetIntuition(1.0f);
    for (TSU32 u32Seed = 1; u32Seed <= 30; ++u32Seed)
    {
        bCMersenneTwister::SetSeed(u32Seed);
        // With full intuition the movement group is damped to nothing. Waiting still has a weight
        // of 1 on the board, but it is never chosen in any of the thirty draws.
        EXPECT_EQ(Melee()->SelectNextMove(m_pCombat, m_pTarget, gECombatMove_None), gECombatMove_Parade) << u32Seed;
    }
    // Intuition 0: M (17: 0.2) against F (10: 1); the evasions, attacks
    // and the counter-parade weigh 0 and are not entries.
    Melee()->SetIntuition(0.0f);
    for (TSU32 u32Seed = 1; u32Seed <= 30; ++u32Seed)
    {
        bCMersenneTwister::SetSeed(u32Seed);
        // Without intuition the wait keeps 0.2 beside the parade's 1.0, together 1.2. A draw up to
        // 0.2 waits and a larger one parries, so roughly one in six decisions ignores the attack.
        TSF32 const fRest = bCMersenneTwister::GetInstance().RandCount(1.2f);
        bCMersenneTwister::SetSeed(u32Seed);
        EXPECT_EQ(Melee()->SelectNextMove(m_pCombat, m_pTarget, gECombatMove_None),
                  Walk({{0.2f, 17}, {1.0f, 10}}, fRest))
            << u32Seed;
    }
}

TEST_F(CombatSystem, MeleeCombosGoThroughTheRunningMove)
{
    gCCombatAIMelee * pAI = Melee();
    // A combo needs something to follow, so without a running move the answer is None and not the
    // waiting move that the later cases fall back to.
    EXPECT_EQ(pAI->SelectComboMove(m_pCombat, m_pTarget, gECombatMove_None), gECombatMove_None) << "no move runs";
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Attack));
    g_CombatBoard.m_arrNoCombo[9] = true;
    // The requested key has a weight, but the running move refuses to chain into it. The answer is
    // to wait, not to choose another attack.
    EXPECT_EQ(pAI->SelectComboMove(m_pCombat, m_pTarget, gECombatMove_CounterParade), gECombatMove_MoveWait);
    EXPECT_EQ(pAI->SelectComboMove(m_pCombat, m_pTarget, gECombatMove_Parade), gECombatMove_Parade);
    // Nothing can chain: wait.
    for (bool & bNo : g_CombatBoard.m_arrNoCombo)
        bNo = true;
    // Even with no particular wish the refusal of every key leads to the waiting move. The
    // fallback itself is not put to the running move, which would have refused it as well.
    EXPECT_EQ(pAI->SelectComboMove(m_pCombat, m_pTarget, gECombatMove_None), gECombatMove_MoveWait);
    // Only "none" chains besides the parade: parade or no chain at all.
    for (bool & bNo : g_CombatBoard.m_arrNoCombo)
        bNo = false;
    // With weight on the parade alone, the offer "no chain" stays beside it. Both results are
    // valid here, and which one comes depends on the draw.
    OnlyWeights({10});
    for (TSU32 u32Seed = 1; u32Seed <= 20; ++u32Seed)
    {
        bCMersenneTwister::SetSeed(u32Seed);
        gECombatMove const enuMove = pAI->SelectComboMove(m_pCombat, m_pTarget, gECombatMove_None);
        EXPECT_TRUE(enuMove == gECombatMove_Parade || enuMove == gECombatMove_None) << enuMove;
    }
}

// --- the ranged fight AI -------------------------------------------------------------------------

TEST_F(CombatSystem, RangedDecisionsReloadFirstAndStepBackInsideTheMinimumDistance)
{
    // Changing the name is enough to turn the fighter into a ranged one: the component drops the
    // species it knew and finds style and AI through the new one.
    m_pCombat->SetCombatSpecies(bCString("TestRanged"));
    gCCombatAIRanged * pAI = Ranged();
    ASSERT_EQ(m_pCombat->GetCurrentFightAI(), pAI);
    EXPECT_EQ(pAI->GetMinWaitDuration(), 0.0f);
    // Reloading goes first, whatever else.
    GameTimeTo(1000);
    // All weights are still 1, yet the reload comes out without a draw. The later steps take the
    // weight away from key 40, because otherwise they would never get past this decision.
    EXPECT_EQ(pAI->SelectNextMove(m_pCombat, m_pTarget, gECombatMove_None), gECombatMove_Reload);
    // All properties 0: no group has weight.
    OnlyWeights({1, 17, 18, 20, 21, 22, 23, 38, 39});
    EXPECT_EQ(pAI->SelectNextMove(m_pCombat, m_pTarget, gECombatMove_None), gECombatMove_None);
    // The step back: ProbHoldDistance + max(MinDistance / d - 1, 0).
    OnlyWeights({21});
    // The extra weight is MinDistance / d - 1 and never less than 0. At 100 it is 200 / 100 - 1 =
    // 1 and the step back is chosen; at 200 it is 0; at 300 it would be negative and counts as 0.
    pAI->SetMinDistance(200.0f);
    struct SCase
    {
        TSF32        m_fZ;
        gECombatMove m_enuExpected;
    } const arrCases[] = {{100.0f, gECombatMove_MoveGoBack},
                          {200.0f, gECombatMove_None},
                          {300.0f, gECombatMove_None},
                          {0.0f, gECombatMove_MoveGoBack}};
    // The row with distance 0 has no usable quotient and must still lead to the step back, since
    // the fighter is as far inside the minimum distance as it can be.
    for (SCase const & Case : arrCases)
    {
        Place(m_pTarget, bCVector(0.0f, 0.0f, Case.m_fZ));
        for (TSU32 u32Seed = 1; u32Seed <= 10; ++u32Seed)
        {
            bCMersenneTwister::SetSeed(u32Seed);
            EXPECT_EQ(pAI->SelectNextMove(m_pCombat, m_pTarget, gECombatMove_None), Case.m_enuExpected) << Case.m_fZ;
        }
    }
    // At distance 0 with MinDistance 0 the extra term is 0.
    pAI->SetMinDistance(0.0f);
    EXPECT_EQ(pAI->SelectNextMove(m_pCombat, m_pTarget, gECombatMove_None), gECombatMove_None);
}

TEST_F(CombatSystem, RangedShotsNeedTheAttackTimeAndAFreeLineOfSight)
{
    m_pCombat->SetCombatSpecies(bCString("TestRanged"));
    gCCombatAIRanged * pAI = Ranged();
    // The probabilities start at 0 in this AI, so the attack group has to be given a share before
    // a shot can appear. The largest distance of 1000 keeps the target at 300 within range.
    pAI->SetProbAttack(1.0f);
    pAI->SetMaxDistance(1000.0f);
    OnlyWeights({1, 18, 38, 39});
    auto Picks = [&]()
    {
        std::vector<gECombatMove> arrMoves;
        for (TSU32 u32Seed = 1; u32Seed <= 20; ++u32Seed)
        {
            bCMersenneTwister::SetSeed(u32Seed);
            arrMoves.push_back(pAI->SelectNextMove(m_pCombat, m_pTarget, gECombatMove_None));
        }
        return arrMoves;
    };
    // Nothing comes out although the approach has weight too. The attack time holds back the
    // shots, but it does not turn them into an approach.
    for (gECombatMove enuMove : Picks())
        EXPECT_EQ(enuMove, gECombatMove_None) << "before the attack time";
    GameTimeTo(1000);
    // One of the three shots is enough for the test. Which one it is depends on the draw, and the
    // approach must not be among them while the sight is free.
    for (gECombatMove enuMove : Picks())
        EXPECT_TRUE(enuMove == gECombatMove_Aim || enuMove == gECombatMove_Sniper || enuMove == gECombatMove_Attack)
            << enuMove;
    // The same weights now lead to the approach, so it is the blocked sight that opens it. The
    // melee AI differs: there the weight of an attack keeps the approach out even when the sight
    // is blocked.
    g_CombatRays.m_bHit = true;
    for (gECombatMove enuMove : Picks())
        EXPECT_EQ(enuMove, gECombatMove_MoveGoTo) << "blocked: the approach";
    // Combos: blocked offers 18 and 17; free without a follow-up shot waits.
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Aim));
    EXPECT_EQ(pAI->SelectComboMove(m_pCombat, m_pTarget, gECombatMove_MoveGoTo), gECombatMove_MoveGoTo);
    // With the sight blocked a requested shot turns into waiting, while the requested approach in
    // the step before was granted.
    EXPECT_EQ(pAI->SelectComboMove(m_pCombat, m_pTarget, gECombatMove_Attack), gECombatMove_MoveWait);
    g_CombatRays.m_bHit = false;
    EXPECT_EQ(pAI->SelectComboMove(m_pCombat, m_pTarget, gECombatMove_None), gECombatMove_MoveWait)
        << "ProbComboAttack 0";
    // The follow-up shot depends on its own probability and not on ProbAttack. Raised from 0 to 1
    // it lets the requested attack through at last.
    pAI->SetProbComboAttack(1.0f);
    EXPECT_EQ(pAI->SelectComboMove(m_pCombat, m_pTarget, gECombatMove_Attack), gECombatMove_Attack);
}

// --- the combat component ------------------------------------------------------------------------

TEST_F(CombatSystem, StartingOverARunningAttackHandsOverFinishesFirstAndSetsTheTimers)
{
    GameTimeTo(2000);
    // With both limits equal the random waiting time becomes exactly one second, so the next
    // attack time can be computed below.
    Melee()->SetMinWaitDuration(1.0f);
    Melee()->SetMaxWaitDuration(1.0f);
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Attack));
    EXPECT_EQ(gCCombatMoveScripted::KeyOf(m_pCombat->GetCurrentMove()), 1);
    EXPECT_EQ(m_pCombat->GetCurrentCombatMove(), gECombatMove_Attack);
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Parade));
    // The order is what counts. The hand-over is taken from the old record before its Finish,
    // because the record is gone afterwards, and the new move starts last. The first entry shows
    // that a start from idle also receives a hand-over, one without a previous move.
    EXPECT_EQ(g_CombatBoard.m_arrLog, (std::vector<std::string>{"Start after 0 1", "Finish 1", "Start after 1 10"}));
    // The clock stands still between the calls, so the time read now is still the time at which
    // the attack was finished. The timers hold seconds, the game time milliseconds.
    TSF32 const fEnd = static_cast<TSF32>(eCTimer::GetInstance().GetGameTime()) / 1000.0f;
    EXPECT_EQ(m_pCombat->GetLastAttackEnd(), fEnd);
    EXPECT_FLOAT_EQ(m_pCombat->GetNextAttackTimeStamp(), fEnd + 1.0f);
    EXPECT_EQ(m_pCombat->GetLastAttackMove(), gECombatMove_Attack);
    EXPECT_EQ(m_pCombat->GetCurrentCombatMove(), gECombatMove_Parade);
    // Finishing a move that is no attack leaves the timers alone.
    GameTimeTo(eCTimer::GetInstance().GetGameTime() + 3000);
    m_pCombat->FinishCurrentMove();
    // Three seconds have passed, so a parade that wrote the timer would be noticed. Only an attack
    // may push the next attack further away.
    EXPECT_EQ(m_pCombat->GetLastAttackEnd(), fEnd);
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    EXPECT_EQ(m_pCombat->GetCurrentCombatMove(), gECombatMove_None);
    // A start that fails leaves the fighter idle; a started move may hand
    // back an instance of another move.
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_MoveWait));
    g_CombatBoard.m_bStartNull = true;
    // The old move is finished before the new one is tried. When the start then fails there is
    // nothing to go back to, and the fighter is idle.
    EXPECT_FALSE(m_pCombat->StartMove(gECombatMove_Attack));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    g_CombatBoard.m_bStartNull  = false;
    g_CombatBoard.m_pStartOther = m_pMeleeSpecies->GetMove(CombatMoveName(20));
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Attack));
    // The attack was asked for, but the record names move 20. The component reports the move of
    // the record, since that is the one that gets the later calls.
    EXPECT_EQ(gCCombatMoveScripted::KeyOf(m_pCombat->GetCurrentMove()), 20);
    // The pointer is cast to pick the overload that takes a move directly; a missing move is
    // refused there like an unknown key.
    EXPECT_FALSE(m_pCombat->StartMove(static_cast<gCCombatMove *>(nullptr), nullptr, gECombatMove_Attack));
}

TEST_F(CombatSystem, AMoveThatChainsOrFinishesInsideUpdateKeepsItsInstanceUntilUpdateReturns)
{
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Attack));
    gSCombatMoveInstance * pSeen = nullptr;
    g_CombatBoard.m_fnOnUpdate   = [&](gSCombatMoveInstance * a_pInstance)
    {
        g_CombatBoard.m_fnOnUpdate = nullptr;
        gCCombatSystem_PS * pOwner = a_pInstance->m_pCombatSystem;
        EXPECT_TRUE(pOwner->StartMove(gECombatMove_AttackSec));
        // The old instance is still readable here.
        pSeen = a_pInstance;
        EXPECT_EQ(gCCombatMoveScripted::KeyOf(a_pInstance->m_pMove), 1);
        // At this point the component already holds the chained move, while the Update of the old
        // one is still on the stack. The old record must not be deleted by the start itself, since
        // its move goes on reading it.
        EXPECT_NE(pOwner->GetCurrentMoveInstance(), a_pInstance);
    };
    g_CombatBoard.m_bUpdate = true;
    // The result is true, and the current move afterwards is the chained one: the end of the old
    // Update must not clear what was started during it.
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    EXPECT_NE(pSeen, nullptr);
    EXPECT_EQ(gCCombatMoveScripted::KeyOf(m_pCombat->GetCurrentMove()), 2);
    // Finishing from inside Update, then the frame step of the processor.
    g_CombatBoard.m_fnOnUpdate = [](gSCombatMoveInstance * a_pInstance)
    {
        g_CombatBoard.m_fnOnUpdate = nullptr;
        a_pInstance->m_pCombatSystem->FinishCurrentMove();
        EXPECT_EQ(a_pInstance->m_pCombatSystem->GetCurrentMove(), nullptr);
    };
    // The move has ended itself, yet its Update still returns true. The frame step has to look at
    // whether a move is left and must not trust the answer alone.
    m_pCombat->OnProcess();
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    EXPECT_FALSE(m_pCombat->UpdateCurrentMove()) << "no move";
}

TEST_F(CombatSystem, ASpeciesReloadUnderARunningMoveFreesNothingItUses)
{
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Attack));
    // Kept apart from the species on purpose: style and move are read through the running record
    // after the species has given both up.
    gSCombatMoveInstance * pInstance = m_pCombat->GetCurrentMoveInstance();
    ASSERT_NE(pInstance->m_pStyle, nullptr);
    // What a reload does to the old elements: the species lets them go.
    m_pMeleeSpecies->RemoveStyle(pInstance->m_pStyle);
    m_pMeleeSpecies->RemoveMove(m_pCombat->GetCurrentMove());
    // The species no longer knows the style, so from here on the running instance is what keeps it
    // alive. Without a reference of its own the next checks would read freed objects.
    EXPECT_EQ(m_pMeleeSpecies->GetStyle(bCString("Sword")), nullptr);
    // The style and the move are still alive for the running instance.
    EXPECT_EQ(pInstance->m_pStyle->GetName(), bCString("Sword"));
    EXPECT_EQ(gCCombatMoveScripted::KeyOf(m_pCombat->GetCurrentMove()), 1);
    m_pCombat->UpdateCurrentMove();
    m_pCombat->FinishCurrentMove();
    // The removed move still receives its Finish at the end of its run, so its cleanup happens
    // even after a reload.
    EXPECT_EQ(g_CombatBoard.m_arrLog.back(), "Finish 1");
}

TEST_F(CombatSystem, DestroyFinishesARunningMoveAndDeletesItsRecord)
{
    int const iAliveBefore = SCountedInstance::ms_iAlive;
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Attack));
    EXPECT_EQ(SCountedInstance::ms_iAlive, iAliveBefore + 1);
    // The copy takes the settings and can find its species by name, but it must not take the
    // running record. Two components with the same record would finish and delete it twice.
    auto * pCopy = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
    *pCopy       = *m_pCombat;
    EXPECT_EQ(pCopy->GetCombatSpecies(), bCString("TestMelee"));
    EXPECT_EQ(pCopy->GetCurrentMove(), nullptr) << "no move is shared";
    EXPECT_EQ(pCopy->GetSpecies(), m_pMeleeSpecies);
    pCopy->ReleaseReference();
    // Cleared after the copy is gone, so the log that follows belongs to the destruction of the
    // fighter alone.
    g_CombatBoard.m_arrLog.clear();
    ASSERT_NE(eCSceneAdmin::GetInstance(), nullptr);
    eCEntityAdmin * pEntityAdmin = &eCSceneAdmin::GetInstance()->GetAccessToEntityAdmin();
    // Marking the entity is not enough for the test: the admin is told to remove such entities at
    // once, so the destructors have run before the log is read. The fixture's pointers are cleared
    // because both objects are gone.
    m_pFighter->Kill();
    pEntityAdmin->KillEntities();
    m_pFighter = nullptr;
    m_pCombat  = nullptr;
    // The running move got its Finish once, and its record was deleted.
    EXPECT_EQ(g_CombatBoard.m_arrLog, (std::vector<std::string>{"Finish 1"}));
    EXPECT_EQ(SCountedInstance::ms_iAlive, iAliveBefore);
}

TEST_F(CombatSystem, RecordsAreDeletedAfterFinishAndAfterAChainInsideUpdate)
{
    int const iAliveBefore = SCountedInstance::ms_iAlive;
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Attack));
    gSCombatMoveInstance * pSeen = nullptr;
    g_CombatBoard.m_fnOnUpdate   = [&](gSCombatMoveInstance * a_pInstance)
    {
        // Chaining inside Update detaches the old record; it stays readable
        // until Update returns.
        m_pCombat->StartMove(gECombatMove_Parade);
        pSeen = a_pInstance;
        // Two records exist at this moment, the detached one whose Update is still running and the
        // one of the chained move. The old one goes away when Update returns, which brings the
        // count down to one.
        EXPECT_EQ(SCountedInstance::ms_iAlive, iAliveBefore + 2);
        EXPECT_EQ(static_cast<SCountedInstance *>(a_pInstance)->m_strNote.size(), 64u);
    };
    m_pCombat->UpdateCurrentMove();
    g_CombatBoard.m_fnOnUpdate = nullptr;
    EXPECT_NE(pSeen, nullptr);
    EXPECT_EQ(SCountedInstance::ms_iAlive, iAliveBefore + 1);
    m_pCombat->FinishCurrentMove();
    // Back at the first value, so neither the chain nor the finish has left a record behind or
    // deleted one twice.
    EXPECT_EQ(SCountedInstance::ms_iAlive, iAliveBefore);
}

TEST_F(CombatSystem, StyleAndFightAIFollowTheSpeciesTheModeAndTheNames)
{
    EXPECT_EQ(m_pCombat->GetCurrentFightAI(), Melee());
    // The mode decides which of the style's two AI names is used. A fighter waiting for its turn
    // thus changes its behaviour without changing its style.
    m_pCombat->SetFightAIMode(bTPropertyContainer<gECombatFightAIMode>(gECombatFightAIMode_Passive));
    EXPECT_EQ(m_pCombat->GetCurrentFightAI(), m_pMeleeSpecies->GetFightAI(bCString("Passive")));
    m_pCombat->SetActiveFightAI(bCString("Ranged"));
    EXPECT_EQ(m_pCombat->GetCurrentFightAI(), m_pMeleeSpecies->GetFightAI(bCString("Passive")))
        << "the active name only in the active mode";
    m_pCombat->SetFightAIMode(bTPropertyContainer<gECombatFightAIMode>(gECombatFightAIMode_Active));
    // The name set on the component now goes before the style's "Melee". It is looked up in the
    // fighter's own species, which has an AI of that name only because MakeSpecies adds all three.
    EXPECT_EQ(m_pCombat->GetCurrentFightAI(), m_pMeleeSpecies->GetFightAI(bCString("Ranged")));
    EXPECT_EQ(m_pCombat->GetCurrentCombatMode(), gECombatMode_None);
    // An unknown species: no style, no AI, nothing starts.
    m_pCombat->SetCombatSpecies(bCString("NoSuchSpecies"));
    EXPECT_EQ(m_pCombat->GetSpecies(), nullptr);
    EXPECT_EQ(m_pCombat->GetCurrentStyle(), nullptr);
    EXPECT_EQ(m_pCombat->GetCurrentFightAI(), nullptr);
    // Without a species no key can be turned into a move, so starts and stumbles are refused. The
    // other questions must answer with plain defaults and not reach through the missing species.
    EXPECT_FALSE(m_pCombat->StartMove(gECombatMove_Attack));
    EXPECT_FALSE(m_pCombat->StartStumble(gECombatMove_Stumble, bCVector(0.0f), bCVector(0.0f)));
    EXPECT_EQ(m_pCombat->GetHitSufferRadius(), 0.0f);
    // A target is set so that the next two answers come from the missing fight AI and not merely
    // from a missing target.
    m_pCombat->SetCurrentTarget(m_pTarget);
    EXPECT_FALSE(m_pCombat->SelectNextMove(gECombatMove_None));
    EXPECT_FALSE(m_pCombat->IsToNearMeleeDistance(0.0f, 0.0f));
    // A new name is looked up anew.
    m_pCombat->SetCombatSpecies(bCString("TestRanged"));
    // The failed lookup before is not remembered as final. Setting another name makes the
    // component search again, and style and AI follow.
    EXPECT_EQ(m_pCombat->GetSpecies(), m_pRangedSpecies);
    EXPECT_EQ(m_pCombat->GetCurrentStyle()->GetName(), bCString("Bow"));
    EXPECT_TRUE(m_pCombat->GetEffectMaterial().IsEmpty());
}

TEST_F(CombatSystem, ClassProcessingStopsTheFrameStepButNotADirectUpdate)
{
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_MoveWait));
    // Registers the component with the processor, which is needed for the frame step below. The
    // target's component is not registered, so the log will hold the calls of one fighter.
    m_pCombat->EnterProcessingRange();
    EXPECT_TRUE(m_pCombat->IsProcessorRegistered());
    m_pCombat->EnableClassProcessing(TSFalse);
    // Switched off through the fighter and read through the target: the state belongs to the
    // class, so a test that leaves it off would stop the component in later tests as well.
    EXPECT_FALSE(m_pTargetCombat->IsClassProcessingEnabled()) << "one switch for the class";
    g_CombatBoard.m_arrLog.clear();
    eCProcessor::GetInstance().Process(gCCombatSystem_PS::ms_u32ProcessingMask);
    EXPECT_TRUE(g_CombatBoard.m_arrLog.empty());
    // A direct call passes by the class switch, so the running move still gets its Update. The
    // switch governs the frame step alone.
    m_pCombat->UpdateCurrentMove();
    EXPECT_EQ(g_CombatBoard.m_arrLog, (std::vector<std::string>{"Update 17"}));
    m_pCombat->EnableClassProcessing(TSTrue);
    g_CombatBoard.m_arrLog.clear();
    eCProcessor::GetInstance().Process(gCCombatSystem_PS::ms_u32ProcessingMask);
    EXPECT_EQ(g_CombatBoard.m_arrLog, (std::vector<std::string>{"Update 17"}));
    m_pCombat->ExitProcessingRange();
    EXPECT_FALSE(m_pCombat->IsProcessorRegistered());
    // Actions reach the running move.
    g_CombatBoard.m_arrLog.clear();
    m_pCombat->OnAction(gSAction());
    EXPECT_EQ(g_CombatBoard.m_arrLog, (std::vector<std::string>{"OnAction 17"}));
}

TEST_F(CombatSystem, AStumbleFromBehindUsesTheBackMoveOnlyWhenOneIsGiven)
{
    // The attacker at +X of the fighter; both face +Z: "behind".
    Place(m_pTarget, bCVector(100.0f, 0.0f, 0.0f));
    // The attacker looks the same way as the fighter, which counts as a blow from behind. The
    // direction is then turned round: the attacker is at +X and the log shows -1 for the back
    // move, while the front move 25 is started with 1.
    ASSERT_TRUE(m_pCombat->StartStumble(m_pTarget, gECombatMove_Stumble, gECombatMove_StumbleBack));
    EXPECT_EQ(g_CombatBoard.m_arrLog.back(), "Start after 0 stumble -1 31");
    // The first stumble is still running, but the entry says "after 0". The hand-over of a stumble
    // carries the direction and no previous move, so a stumble never continues a combo.
    ASSERT_TRUE(m_pCombat->StartStumble(m_pTarget, gECombatMove_Stumble, gECombatMove_None));
    EXPECT_EQ(g_CombatBoard.m_arrLog.back(), "Start after 0 stumble 1 25");
    // Facing each other: the front move.
    Place(m_pTarget, bCVector(100.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, -1.0f));
    // The position is unchanged and only the attacker was turned. The choice therefore depends on
    // how the two face each other and not on which side the attacker stands.
    ASSERT_TRUE(m_pCombat->StartStumble(m_pTarget, gECombatMove_Stumble, gECombatMove_StumbleBack));
    EXPECT_EQ(g_CombatBoard.m_arrLog.back(), "Start after 0 stumble 1 25");
    EXPECT_EQ(m_pCombat->GetCurrentCombatMove(), gECombatMove_None) << "a stumble sets no value";
    EXPECT_FALSE(m_pCombat->StartStumble(nullptr, gECombatMove_Stumble, gECombatMove_None));
}

TEST_F(CombatSystem, TheActiveAttackerScoreFacingAndDistance)
{
    Place(m_pFighter, bCVector(0.0f, 0.0f, 0.0f));
    // The score is 0.8 for the facing plus 0.2 for the distance, where 1 - d / 4000 fits both
    // distances. At 2000 this gives 0.8 + 0.2 * 0.5 = 0.9, at 8000 it gives 0.8 - 0.2 = 0.6.
    // Beside or behind, the facing part is 0 and not negative, so both rows end at 0.1.
    struct SCase
    {
        bCVector m_vecTarget;
        TSF32    m_fScore;
    } const arrCases[] = {{bCVector(0.0f, 0.0f, 2000.0f), 0.8f + 0.2f * 0.5f},
                          {bCVector(0.0f, 0.0f, 8000.0f), 0.8f + 0.2f * -1.0f},
                          {bCVector(0.0f, 0.0f, -2000.0f), 0.2f * 0.5f},
                          {bCVector(2000.0f, 0.0f, 0.0f), 0.2f * 0.5f}};
    for (SCase const & Case : arrCases)
    {
        Place(m_pTarget, Case.m_vecTarget);
        EXPECT_FLOAT_EQ(gCCombatSystem_PS::GetAttackerScore(m_pFighter, m_pTarget), Case.m_fScore)
            << Case.m_vecTarget.GetX() << " " << Case.m_vecTarget.GetZ();
    }
    EXPECT_EQ(gCCombatSystem_PS::GetAttackerScore(nullptr, m_pTarget), 0.0f);
    // A first requester takes the empty slot; giving it up with no other
    // attacker leaves it empty.
    EXPECT_TRUE(m_pCombat->SetCurrentTarget(m_pTarget));
    EXPECT_EQ(m_pTargetCombat->GetActiveAttacker().GetEntity(), m_pFighter);
    EXPECT_EQ(m_pCombat->GetFightAIMode().GetValue(), gECombatFightAIMode_Active);
    // The answer is about handing the slot on and not about giving it up: no other attacker is
    // found, so it is false, yet the slot is empty and the fighter passive afterwards.
    EXPECT_FALSE(m_pCombat->DelegateActiveStatus());
    EXPECT_EQ(m_pTargetCombat->GetActiveAttacker().GetEntity(), nullptr);
    EXPECT_EQ(m_pCombat->GetFightAIMode().GetValue(), gECombatFightAIMode_Passive);
}

TEST(CombatSystemTables, ThePropertyTablesCarryTheirExactTexts)
{
    g_ExpectProperties(
        gCCombatSystem_PS::GetThisType(),
        {{"CombatSpecies", "Species", "The combat species for this entity"},
         {"ActiveFightAI", "AI",
          "The fight AI for active fighter this overwrites the property in the current style of this combat system"},
         {"PassiveFightAI", "AI",
          "The fight AI for passive passive fighter this overwrites the property in the current style of this combat "
          "system"},
         {"FightAIMode", "Intern", ""},
         {"ActiveAttacker", "Intern", ""},
         {"FightVoice", "Sound", "The fight voice for this entity"}});
    g_ExpectProperties(gCCombatAIRanged::GetThisType(),
                       {{"ProbComboAttack", "FightAI", "The probability multiplier for combo attack moves"},
                        {"ProbAttack", "FightAI", "The probability multiplier for attack moves"},
                        {"ProbWait", "FightAI", "The probability for waiting"},
                        {"ProbHoldDistance", "FightAI", "The probability for holding the minimum distance"},
                        {"ProbRestlessly", "FightAI", "The probability for moving around while fighting"},
                        {"AttackSpeed", "FightAI", "The attack speed for this AI"},
                        {"Precision", "FightAI", "The attack precision for this AI"}});
    // The defaults are read from a fresh object and not from the fixture's AI, whose values other
    // tests change.
    auto * pMelee = static_cast<gCCombatAIMelee *>(gCCombatAIMelee::CreateObject());
    EXPECT_EQ(pMelee->GetProbParade(), 1.0f);
    EXPECT_EQ(pMelee->GetProbStrafe(), 0.4f);
    EXPECT_EQ(pMelee->GetProbComboAttack(), 0.8f);
    EXPECT_EQ(pMelee->GetProbCounterParade(), 0.2f);
    EXPECT_EQ(pMelee->GetProbRestlessly(), 0.1f);
    EXPECT_EQ(pMelee->GetIntuition(), 0.5f);
    EXPECT_EQ(pMelee->GetAggressiveness(), 1.0f);
    EXPECT_EQ(pMelee->GetMinWaitDuration(), 0.0f) << "not the plain fight AI's 0.1";
    EXPECT_EQ(pMelee->GetCombatWalkMode().GetValue(), gEWalkMode_Run);
    pMelee->ReleaseReference();
    auto * pPlain = static_cast<gCCombatAI *>(gCCombatAI::CreateObject());
    // The plain AI has a waiting time of its own. The melee AI starts at 0 instead, which the
    // check above pins so that the base value does not come through unnoticed.
    EXPECT_EQ(pPlain->GetMaxWaitDuration(), 0.1f);
    pPlain->ReleaseReference();
    auto * pCombat = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
    EXPECT_EQ(pCombat->GetPropertySetType(), eEPropertySetType_CombatSystem);
    EXPECT_EQ(pCombat->GetVersion(), 1);
    EXPECT_TRUE(pCombat->IsReferencedByTemplate());
    EXPECT_TRUE(pCombat->IsClassProcessible());
    // A new component starts in the active mode although it holds no attacker slot yet. It becomes
    // passive when it gives a slot up or loses one.
    EXPECT_EQ(pCombat->GetFightAIMode().GetValue(), gECombatFightAIMode_Active);
    pCombat->ReleaseReference();
}

// The stream is the six properties and the component base's own block
// (u16 2, the rendering switch); run-time state is not in it.
TEST(CombatSystemTables, TheStreamIsThePropertiesAndTheBaseBlock)
{
    auto * pCombat = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
    pCombat->SetCombatSpecies(bCString("Orc"));
    pCombat->SetPassiveFightAI(bCString("Orc_Passive"));
    pCombat->SetFightAIMode(bTPropertyContainer<gECombatFightAIMode>(gECombatFightAIMode_Passive));
    pCombat->SetFightVoice(bCString("Voice3"));
    // This is run-time state, set to a value other than the default so that it would be noticed if
    // it found its way into the stream or the copy.
    pCombat->SetNextMove(gECombatMove_Parade);
    bCMemoryStream Own;
    ASSERT_TRUE(pCombat->OnWrite(Own));
    // Three bytes: a two-byte version number with the low byte first, so 2 then 0, and one byte
    // for the rendering switch, which is on.
    ASSERT_EQ(Own.GetSize(), 3u);
    Own.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pOwn = Own.GetBuffer(3);
    ASSERT_NE(pOwn, nullptr);
    EXPECT_EQ(pOwn[0], 2);
    EXPECT_EQ(pOwn[1], 0);
    EXPECT_EQ(pOwn[2], 1);
    bCMemoryStream Stream;
    // The whole object goes through the accessor, which writes what is needed to create it again.
    // OnWrite above gave just the block of the component base and none of the properties.
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pCombat)).Write(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCAccessorPropertyObject Read;
    ASSERT_TRUE(Read.Read(Stream));
    auto * pRead = dynamic_cast<gCCombatSystem_PS *>(Read.GetPropertyObject());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetCombatSpecies(), bCString("Orc"));
    EXPECT_EQ(pRead->GetPassiveFightAI(), bCString("Orc_Passive"));
    EXPECT_EQ(pRead->GetFightAIMode().GetValue(), gECombatFightAIMode_Passive);
    EXPECT_EQ(pRead->GetFightVoice(), bCString("Voice3"));
    EXPECT_EQ(pRead->GetNextMove(), gECombatMove_None);
    // The copy takes the properties only.
    gCCombatSystem_PS const Copy(*pCombat);
    EXPECT_EQ(Copy.GetCombatSpecies(), bCString("Orc"));
    EXPECT_EQ(Copy.GetNextMove(), gECombatMove_None);
    pCombat->ReleaseReference();
}

TEST_F(CombatSystem, AHolderInAttackModeKeepsTheSlotOnEqualScoresAndThePlayerNeverAsks)
{
    eCDynamicEntity * pOther = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pOther, nullptr);
    gCCombatSystem_PS * pOtherCombat = AddCombat(*pOther, "TestMelee");
    // The holder needs a routine because its AI mode decides whether it may keep the slot. The
    // fighter has none, and this alone must not stop it from taking over a free slot.
    auto *              pRoutine     = static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject());
    ASSERT_TRUE(pOther->AddPropertySet(pRoutine));
    pRoutine->ReleaseReference();
    // Both 300 in front of the target's position, facing it: equal scores.
    Place(m_pTarget, bCVector(0.0f, 0.0f, 300.0f));
    Place(pOther, bCVector(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(pOtherCombat->SetCurrentTarget(m_pTarget));
    ASSERT_EQ(m_pTargetCombat->GetActiveAttacker().GetEntity(), pOther);
    // With equal scores the holder's mode is what decides. In attack mode it keeps the slot and
    // stays active; in routine mode it loses the slot to the fighter and is set to passive.
    for (gEAIMode enuMode : {gEAIMode_Attack, gEAIMode_Routine})
    {
        pRoutine->SetAIMode(enuMode);
        // Puts the same start into each round: the holder active and in possession of the slot.
        // Without this the second round would depend on how the first one ended.
        pOtherCombat->SetFightAIMode(bTPropertyContainer<gECombatFightAIMode>(gECombatFightAIMode_Active));
        m_pTargetCombat->SetActiveAttacker(eCEntityProxy(pOther));
        bool const bAttack = enuMode == gEAIMode_Attack;
        // The target is the same in both rounds. Setting it again has to ask for the slot again,
        // otherwise the second round would change nothing.
        EXPECT_TRUE(m_pCombat->SetCurrentTarget(m_pTarget));
        EXPECT_EQ(m_pTargetCombat->GetActiveAttacker().GetEntity(), bAttack ? pOther : m_pFighter) << enuMode;
        EXPECT_EQ(pOtherCombat->GetFightAIMode().GetValue(),
                  bAttack ? gECombatFightAIMode_Active : gECombatFightAIMode_Passive)
            << enuMode;
    }
    // The player's own component never asks.
    gCSession * pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));
    eCDynamicEntity * pPlayer = pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    // The player made by the session may already carry a combat component. One is added only when
    // it is missing, so the test does not depend on the player's template.
    gCCombatSystem_PS * pPlayerCombat = CombatSystemOfEntity(pPlayer);
    if (!pPlayerCombat)
        pPlayerCombat = AddCombat(*pPlayer, "TestMelee");
    // The slot is emptied first, so the player would get it without any contest if it asked. That
    // it stays empty shows that the player's component holds back on its own.
    m_pTargetCombat->SetActiveAttacker(eCEntityProxy());
    EXPECT_TRUE(pPlayerCombat->SetCurrentTarget(m_pTarget));
    EXPECT_FALSE(pPlayerCombat->RequestActiveStatus());
    EXPECT_EQ(m_pTargetCombat->GetActiveAttacker().GetEntity(), nullptr);
    // The session is one shared object, so the started game is ended here and not left running for
    // the next test.
    pSession->Stop();
}

TEST_F(CombatSystem, GivingTheSlotUpHandsItToTheBestOtherAttacker)
{
    // Two NPCs against the target: one in attack mode far away, one near but
    // not attacking, and one in attack mode close in front.
    struct SNPC
    {
        bCVector m_vecPosition;
        gEAIMode m_enuMode;
    } const arrNPCs[] = {{bCVector(0.0f, 0.0f, -3000.0f), gEAIMode_Attack},
                         {bCVector(0.0f, 0.0f, 200.0f), gEAIMode_Routine},
                         {bCVector(0.0f, 0.0f, 100.0f), gEAIMode_Attack}};
    // Kept in the order of the table, so arrEntities[2] is the near one in attack mode. That one
    // scores 0.8 + 0.2 * (1 - 200 / 4000) = 0.99, the far one 0.835. The second would lead with
    // 0.995, but it is not attacking and must be passed over.
    std::vector<eCDynamicEntity *>  arrEntities;
    std::vector<gCInteraction_PS *> arrListed;
    ASSERT_TRUE(m_pCombat->SetCurrentTarget(m_pTarget));
    ASSERT_EQ(m_pTargetCombat->GetActiveAttacker().GetEntity(), m_pFighter);
    for (SNPC const & NPC : arrNPCs)
    {
        eCDynamicEntity * pNPC = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
        ASSERT_NE(pNPC, nullptr);
        Place(pNPC, NPC.m_vecPosition);
        auto * pRoutine = static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject());
        ASSERT_TRUE(pNPC->AddPropertySet(pRoutine));
        pRoutine->ReleaseReference();
        pRoutine->SetAIMode(NPC.m_enuMode);
        auto * pInteraction           = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
        pInteraction->AccessUseType() = gEInteractionUseType_NPC;
        ASSERT_TRUE(pNPC->AddPropertySet(pInteraction));
        pInteraction->ReleaseReference();
        // Lists the NPC with the interaction admin, which is shared by the whole game. That is why
        // the listed components are kept in an array and taken off again at the end.
        gCInteractionAdmin::GetInstance().AddInteractionInROI(pInteraction);
        arrListed.push_back(pInteraction);
        gCCombatSystem_PS * pCombat = AddCombat(*pNPC, "TestMelee");
        pCombat->SetCurrentTarget(m_pTarget); // takes the slot: the fighter has no routine in attack mode
        arrEntities.push_back(pNPC);
    }
    // Each NPC asked for the slot when it set its target, so the holder by now is no longer the
    // fighter. It is put back by hand to give it something to hand on.
    m_pTargetCombat->SetActiveAttacker(eCEntityProxy(m_pFighter));
    EXPECT_TRUE(m_pCombat->DelegateActiveStatus());
    EXPECT_EQ(m_pTargetCombat->GetActiveAttacker().GetEntity(), arrEntities[2]);
    EXPECT_EQ(CombatSystemOfEntity(arrEntities[2])->GetFightAIMode().GetValue(), gECombatFightAIMode_Active);
    EXPECT_EQ(m_pCombat->GetFightAIMode().GetValue(), gECombatFightAIMode_Passive);
    // Only the holder may hand the slot on.
    EXPECT_FALSE(m_pCombat->DelegateActiveStatus());
    for (gCInteraction_PS * pInteraction : arrListed)
        gCInteractionAdmin::GetInstance().RemoveInteractionInROI(pInteraction);
}

TEST_F(CombatSystem, TheComponentsDistanceTestsAndNextMoveGoThroughItsFightAI)
{
    // Without a target both questions are answered with true, the same as for a target without a
    // species. The caller sees that no distance is right and not that the fighter stands well.
    EXPECT_TRUE(m_pCombat->IsToNear(0.0f, 0.0f)) << "no target";
    EXPECT_TRUE(m_pCombat->IsToFar(0.0f, 0.0f));
    EXPECT_TRUE(m_pCombat->IsToNearMeleeDistance(0.0f, 0.0f));
    ASSERT_TRUE(m_pCombat->SetCurrentTarget(m_pTarget));
    Place(m_pTarget, bCVector(0.0f, 0.0f, 100.0f));
    Melee()->SetMaxDistance(120.0f);
    // The offset is added to the distance of 100. With 40 it makes 140, which is still inside the
    // melee radius of 150 but beyond the largest distance of 120, so near and far are true at
    // once. With 60 it makes 160, outside of both.
    struct SCase
    {
        TSF32 m_fOffset;
        bool  m_bNear, m_bFar, m_bMelee;
    } const arrCases[] = {{0.0f, true, false, true}, {40.0f, true, true, true}, {60.0f, false, true, false}};
    for (SCase const & Case : arrCases)
    {
        EXPECT_EQ(m_pCombat->IsToNear(Case.m_fOffset, 0.0f), Case.m_bNear) << Case.m_fOffset;
        EXPECT_EQ(m_pCombat->IsToFar(Case.m_fOffset, 0.0f), Case.m_bFar) << Case.m_fOffset;
        EXPECT_EQ(m_pCombat->IsToNearMeleeDistance(Case.m_fOffset, 0.0f), Case.m_bMelee) << Case.m_fOffset;
    }
    // The next move and a walk duration from [MinWalk, MaxWalk).
    Melee()->SetMinWalkDuration(2.0f);
    Melee()->SetMaxWalkDuration(3.0f);
    OnlyWeights({10});
    // An older choice is stored first, so the parade read afterwards can only come from the new
    // selection.
    m_pCombat->SetNextMove(gECombatMove_Attack);
    EXPECT_TRUE(m_pCombat->SelectNextMove(gECombatMove_None));
    EXPECT_EQ(m_pCombat->GetNextMove(), gECombatMove_Parade);
    EXPECT_GE(m_pCombat->GetNextWalkDuration(), 2.0f);
    EXPECT_LT(m_pCombat->GetNextWalkDuration(), 3.0f);
    OnlyWeights({});
    // A selection that finds nothing also clears the stored move. Leaving the parade in place
    // would let the fighter act on a decision that no longer holds.
    EXPECT_FALSE(m_pCombat->SelectNextMove(gECombatMove_None));
    EXPECT_EQ(m_pCombat->GetNextMove(), gECombatMove_None);
}

TEST(CombatSystemTables, InterpolateRoundsInSinglePrecision)
{
    // The value is a + t * (b - a) without a limit on t: for t = 2 from 1 to 0 it goes on to -1.
    // In the last row the step is 0.1 * 8 = 0.8, but neighbouring floats near 1e8 are 8 apart, so
    // the sum rounds back to 1e8. More precision in between would not be kept.
    struct SCase
    {
        TSF32 m_fT, m_fA, m_fB, m_fResult;
    } const arrCases[] = {{0.0f, 2.0f, 6.0f, 2.0f},
                          {0.5f, 2.0f, 6.0f, 4.0f},
                          {1.0f, 2.0f, 6.0f, 6.0f},
                          {2.0f, 1.0f, 0.0f, -1.0f},
                          {0.1f, 1e8f, 1e8f + 8.0f, 1e8f}}; // 0.8 is below the spacing of floats near 1e8
    for (SCase const & Case : arrCases)
        EXPECT_EQ(g_Interpolate(Case.m_fT, Case.m_fA, Case.m_fB), Case.m_fResult) << Case.m_fT;
}

TEST_F(CombatSystem, RemovingTheComponentStopsItsMoveAndAFinishThatEndsItselfRunsOnce)
{
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_MoveWait));
    // Events tell about any property set of the entity, so the component has to compare the one
    // named with itself. For another one it answers false and its move goes on.
    eSEntityListenerEvent const OtherRemoved(eSEntityListenerEvent::eEEvent_PropertySetRemoved, m_pTargetCombat);
    EXPECT_FALSE(m_pCombat->OnListenEntityEvent(OtherRemoved));
    EXPECT_NE(m_pCombat->GetCurrentMove(), nullptr);
    eSEntityListenerEvent const Added(eSEntityListenerEvent::eEEvent_PropertySetAdded, m_pCombat);
    EXPECT_TRUE(m_pCombat->OnListenEntityEvent(Added));
    // The event is made by hand and the component stays on its entity, which is why a new move can
    // be started below. The answer true means that the event was meant for it.
    eSEntityListenerEvent const Removed(eSEntityListenerEvent::eEEvent_PropertySetRemoved, m_pCombat);
    EXPECT_TRUE(m_pCombat->OnListenEntityEvent(Removed));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr) << "stopped through the move's Stop";
    EXPECT_EQ(g_CombatBoard.m_arrLog.back(), "Finish 17");
    // From now on Finish asks the component to stop the move it is just finishing. The component
    // has to have let go of the move before it calls Finish, or the call would come round again
    // without end.
    g_CombatBoard.m_bFinishStop = true;
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Attack));
    g_CombatBoard.m_arrLog.clear();
    m_pCombat->FinishCurrentMove();
    EXPECT_EQ(g_CombatBoard.m_arrLog, (std::vector<std::string>{"Finish 1"}));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
}

// The test move is offered by the species' "New:" entry under its name
// without the base class's, and made from that choice in any case.
TEST_F(CombatSystem, TheTestMoveIsAMoveClassTheSpeciesOffers)
{
    bTObjArray<bCString> arrChoices;
    // The choices are class names with the name of the base class cut off the front, so
    // gCCombatMoveScripted is offered as "Scripted".
    gCCombatSpecies::GetNewElementChoices(gCCombatMove::GetThisType(), arrChoices);
    bool bOffered = false;
    for (TSI32 i = 0; i < arrChoices.GetCount(); ++i)
        bOffered = bOffered || arrChoices[i] == bCString("Scripted");
    EXPECT_TRUE(bOffered);
    TSI32 const iMoves = m_pMeleeSpecies->GetMoveCount();
    // The choice is passed in small letters on purpose, as it has to be found regardless of case.
    // The new move goes to the end of the list, so its index is the count from before.
    ASSERT_TRUE(m_pMeleeSpecies->AddNewElement(gCCombatMove::GetThisType(), bCString("scripted")));
    ASSERT_EQ(m_pMeleeSpecies->GetMoveCount(), iMoves + 1);
    EXPECT_EQ(m_pMeleeSpecies->GetMoveAt(iMoves)->GetObjectType(), &gCCombatMoveScripted::GetThisType());
}

// Without a move the component answers itself (interruptible, in no parade,
// no combo); with one, each question goes to the running move with its
// instance.
TEST_F(CombatSystem, TheRunningMoveAnswersTheComponentsQuestions)
{
    EXPECT_TRUE(m_pCombat->IsCurrentMoveInteruptable());
    EXPECT_FALSE(m_pCombat->IsInParade(gECombatParadeType_Weapon, bCVector(1.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(m_pCombat->HasMoveAttackCombo());
    EXPECT_FALSE(m_pCombat->StartComboMove(gECombatMove_AttackSec));
    // With no move running these two calls must simply do nothing. The empty log shows that no
    // move was asked, not even one left from earlier.
    m_pCombat->InteruptCurrentMove();
    m_pCombat->StopCurrentCombo();
    EXPECT_TRUE(g_CombatBoard.m_arrLog.empty());

    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Parade));
    g_CombatBoard.m_arrLog.clear();
    // Both answers are tried, since a component that always said no would pass the first round.
    // The question about interrupting leaves no entry of its own, so each round adds just two
    // lines to the log.
    for (bool bAnswer : {false, true})
    {
        g_CombatBoard.m_bInteruptable = bAnswer;
        g_CombatBoard.m_bInParade     = bAnswer;
        g_CombatBoard.m_bStartCombo   = bAnswer;
        EXPECT_EQ(m_pCombat->IsCurrentMoveInteruptable(), bAnswer);
        EXPECT_EQ(m_pCombat->IsInParade(gECombatParadeType_Weapon, bCVector(1.0f, 0.0f, 0.0f)), bAnswer);
        EXPECT_EQ(m_pCombat->StartComboMove(gECombatMove_AttackSec), bAnswer);
    }
    m_pCombat->InteruptCurrentMove();
    m_pCombat->StopCurrentCombo();
    EXPECT_EQ(g_CombatBoard.m_arrLog,
              (std::vector<std::string>{"IsInParade type 2 x 1 10", "StartCombo 2 10", "IsInParade type 2 x 1 10",
                                        "StartCombo 2 10", "Interupt 10", "StopCombo 10"}));
    // An interruption and the end of a combo are passed on to the move, which decides for itself.
    // The component keeps the move as current until it is finished.
    EXPECT_EQ(gCCombatMoveScripted::KeyOf(m_pCombat->GetCurrentMove()), 10) << "neither ends the move";

    // A follow-up for any of the values 1 to 7.
    EXPECT_TRUE(m_pCombat->HasMoveAttackCombo()) << "the style's attack";
    struct SCase
    {
        TSI32 iWith; // the one value with a follow-up, 0 for none
        bool  bCombo;
    } const arrCases[] = {{0, false}, {1, true}, {7, true}, {8, false}, {3, true}};
    // First every key is banned, then one is opened as the move's own. The values 1, 3 and 7 count
    // as a follow-up attack, while 8 lies just past the range and does not, although a move exists
    // for it.
    for (SCase const & Case : arrCases)
    {
        for (TSI32 iKey = 0; iKey < gECombatMove_Count; ++iKey)
        {
            g_CombatBoard.m_arrNoMove[iKey]  = true;
            g_CombatBoard.m_arrOwnMove[iKey] = iKey == Case.iWith && iKey != 0;
        }
        EXPECT_EQ(m_pCombat->HasMoveAttackCombo(), Case.bCombo) << Case.iWith;
    }
}

// A parade against an attacker is asked of the own move with the attack
// type of the attacker's move, read with the style its instance holds.
TEST_F(CombatSystem, AParadeAgainstAnAttackerTakesTheAttackTypeOfItsRunningStyle)
{
    gCCombatStyle * pSword = m_pMeleeSpecies->GetStyle(bCString("Sword"));
    // Given to the shared style before the attacker starts. The log shows it as type 4, so the
    // type was read through the attacker's running record and not from the fighter's own move.
    pSword->SetAttackType(bTPropertyContainer<gECombatParadeType>(gECombatParadeType_Magic));
    g_CombatBoard.m_bInParade = true;
    bCVector const vecDirection(-1.0f, 0.0f, 0.0f);
    // The three refusals take away one condition after another: no attacker, an attacker without a
    // move, a defender without a move. The board would answer true throughout, so each false comes
    // from the component.
    EXPECT_FALSE(m_pCombat->IsInParade(nullptr, vecDirection));
    EXPECT_FALSE(m_pCombat->IsInParade(m_pTargetCombat, vecDirection)) << "the attacker runs no move";
    ASSERT_TRUE(m_pTargetCombat->StartMove(gECombatMove_Attack));
    EXPECT_FALSE(m_pCombat->IsInParade(m_pTargetCombat, vecDirection)) << "the fighter runs no move";
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Parade));
    g_CombatBoard.m_arrLog.clear();
    EXPECT_TRUE(m_pCombat->IsInParade(m_pTargetCombat, vecDirection));
    EXPECT_EQ(g_CombatBoard.m_arrLog, (std::vector<std::string>{"IsInParade type 4 x -1 10"}));
}

// Countering asks the target's running move; the stumble caused by an
// attacker is decided by the attacker's running move. Each needs the other
// side's combat component and its move.
TEST_F(CombatSystem, CounterAndStumbleAreDecidedByTheOtherSidesRunningMove)
{
    // An entity without a combat component, which may still be chosen as a target. Countering and
    // stumbling must then be refused without reaching for the missing component.
    eCDynamicEntity * pBystander = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pBystander, nullptr);
    g_CombatBoard.m_bCanCounter   = true;
    g_CombatBoard.m_bStartStumble = true;

    EXPECT_FALSE(m_pCombat->CanCounterCurrentTarget(gECombatMove_CounterParade)) << "no target";
    EXPECT_FALSE(m_pCombat->StartStumble(static_cast<eCEntity *>(nullptr)));
    ASSERT_TRUE(m_pCombat->SetCurrentTarget(pBystander));
    EXPECT_FALSE(m_pCombat->CanCounterCurrentTarget(gECombatMove_CounterParade)) << "no combat component";
    EXPECT_FALSE(m_pCombat->StartStumble(pBystander));
    ASSERT_TRUE(m_pCombat->SetCurrentTarget(m_pTarget));
    EXPECT_FALSE(m_pCombat->CanCounterCurrentTarget(gECombatMove_CounterParade)) << "the target runs no move";
    EXPECT_FALSE(m_pCombat->StartStumble(m_pTarget));
    // Both board answers were true in all the cases above, so the refusals were made before a move
    // was asked. The empty log confirms it.
    EXPECT_TRUE(g_CombatBoard.m_arrLog.empty());

    ASSERT_TRUE(m_pTargetCombat->StartMove(gECombatMove_Attack));
    g_CombatBoard.m_arrLog.clear();
    for (bool bAnswer : {true, false})
    {
        g_CombatBoard.m_bCanCounter   = bAnswer;
        g_CombatBoard.m_bStartStumble = bAnswer;
        // The pointers are cleared in each round, so a value left from the round before cannot
        // pass for a new one.
        g_CombatBoard.m_pAskedOwner   = nullptr;
        g_CombatBoard.m_pAskedOther   = nullptr;
        EXPECT_EQ(m_pCombat->CanCounterCurrentTarget(gECombatMove_CounterParade), bAnswer);
        EXPECT_EQ(g_CombatBoard.m_pAskedOwner, m_pTargetCombat);
        EXPECT_EQ(g_CombatBoard.m_pAskedOther, m_pCombat);
        // Cleared once more because the stumble writes into the same field. The fighter is
        // expected in it both times, first as the one who counters and then as the victim.
        g_CombatBoard.m_pAskedOther = nullptr;
        EXPECT_EQ(m_pCombat->StartStumble(m_pTarget), bAnswer);
        EXPECT_EQ(g_CombatBoard.m_pAskedOther, m_pCombat) << "the victim";
    }
    EXPECT_EQ(g_CombatBoard.m_arrLog, (std::vector<std::string>{"CanCounterMove with 9 1", "StartStumble by 1 1",
                                                                "CanCounterMove with 9 1", "StartStumble by 1 1"}));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr) << "the attacker's move starts the stumble, not the component";
}

// The hand-over record is the running move's own: its combo rest reaches
// the next move's Start.
TEST_F(CombatSystem, TheNextMoveReceivesTheRecordTheRunningMoveMakes)
{
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_Attack));
    // Set after the attack has started and still in time: the record is made at the moment the
    // next move is started, from the move that is running then. The 0.25 appears in the log as
    // "rest 25".
    g_CombatBoard.m_fComboWeight = 0.25f;
    ASSERT_TRUE(m_pCombat->StartMove(gECombatMove_AttackSec));
    EXPECT_EQ(g_CombatBoard.m_arrLog.back(), "Start after 1 rest 25 2");
}

// Dependencies come only from a species already looked up.
TEST_F(CombatSystem, DependenciesComeFromTheCachedSpeciesAlone)
{
    auto * pCombat = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
    pCombat->SetCombatSpecies(bCString("TestMelee"));
    bTObjArray<bCString>              arrResources, arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    // The component has its name but has not been asked for its species yet. Collecting
    // dependencies does not trigger the lookup, so the lists stay empty and no fault is raised.
    pCombat->GetDependencies(arrResources, arrFiles, arrTemplates);
    EXPECT_EQ(arrResources.GetCount(), 0) << "not looked up";
    // This check is also the step that matters: asking for the species makes the component look it
    // up and remember it. The same call for dependencies now finds the moves.
    ASSERT_EQ(pCombat->GetSpecies(), m_pMeleeSpecies);
    pCombat->GetDependencies(arrResources, arrFiles, arrTemplates);
    // Each scripted move adds one resource, so the count equals the number of moves. First and
    // last name show that the moves are asked in the order in which they were added.
    ASSERT_EQ(arrResources.GetCount(), m_pMeleeSpecies->GetMoveCount());
    EXPECT_EQ(arrResources[0], bCString("Anim_1"));
    EXPECT_EQ(arrResources[arrResources.GetCount() - 1], bCString("Anim_40"));
    EXPECT_EQ(arrFiles.GetCount(), 0);
    pCombat->ReleaseReference();
}

// The style follows the items in the hands: the right hand is slot 1, the
// left slot 2; an empty hand is use type None.
TEST_F(CombatSystem, TheStyleFollowsTheItemsInTheHands)
{
    gCInventory_PS * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
    ASSERT_TRUE(m_pFighter->AddPropertySet(pInventory));
    pInventory->ReleaseReference();
    auto * pAnimation = static_cast<eCAnimation_PS *>(eCAnimation_PS::CreateObject());
    ASSERT_TRUE(m_pFighter->AddPropertySet(pAnimation));
    pAnimation->ReleaseReference();
    // The helper hands back the item's template and, through its last argument, the root it hangs
    // on. The two roots are released at the end of the test, when the items are no longer needed.
    eCTemplateEntity * pSwordRoot  = nullptr;
    eCTemplateEntity * pShieldRoot = nullptr;
    eCTemplateEntity * pSword      = g_MakeItemTemplate("It_Sword", gEItemUseType_1H, pSwordRoot);
    eCTemplateEntity * pShield     = g_MakeItemTemplate("It_Shield", gEItemUseType_Shield, pShieldRoot);
    auto const         AddStyle    = [&](char const * a_pcName, gEItemUseType a_enuLeft, gEItemUseType a_enuRight)
    {
        auto * pStyle = static_cast<gCCombatStyleMelee *>(gCCombatStyleMelee::CreateObject());
        pStyle->SetName(bCString(a_pcName));
        pStyle->SetCombatMode(bTPropertyContainer<gECombatMode>(gECombatMode_Melee));
        bTObjArray<gCCombatStyleWeaponConfig> arrConfigs;
        gCCombatStyleWeaponConfig             Entry;
        Entry.AccessLeftUseType()  = a_enuLeft;
        Entry.AccessRightUseType() = a_enuRight;
        arrConfigs.Add(Entry);
        pStyle->SetWeaponConfigs(arrConfigs);
        m_pMeleeSpecies->AddStyle(pStyle);
        pStyle->ReleaseReference();
    };
    // The entries name the left hand first and the right hand second. Swapped, the sword in the
    // right hand would find no style at all.
    AddStyle("OneHand", gEItemUseType_None, gEItemUseType_1H);
    AddStyle("SwordAndShield", gEItemUseType_Shield, gEItemUseType_1H);

    // The style is asked for anew with each call and not kept. This shows that the component
    // follows a change of items without being told about it.
    auto const StyleName = [&]() -> std::string
    {
        gCCombatStyle * pStyle = m_pCombat->GetCurrentStyle();
        return pStyle ? pStyle->GetName().GetText() : "none";
    };
    EXPECT_EQ(StyleName(), "Sword") << "both hands empty";
    // Owning the items is not enough: the style changes after they are linked to a hand. The index
    // is looked up again right before each link, since it may move when stacks are added.
    ASSERT_GE(pInventory->CreateItems(pSword, 1, gEStackType_Normal), 0);
    ASSERT_GE(pInventory->CreateItems(pShield, 1, gEStackType_Normal), 0);
    ASSERT_TRUE(
        pInventory->LinkStackToSlot(pInventory->FindStackIndex(pSword, gEStackType_Normal, -1), gESlot_RightHand));
    EXPECT_EQ(StyleName(), "OneHand");
    EXPECT_EQ(m_pCombat->GetCurrentCombatMode(), gECombatMode_Melee);
    ASSERT_TRUE(
        pInventory->LinkStackToSlot(pInventory->FindStackIndex(pShield, gEStackType_Normal, -1), gESlot_LeftHand));
    EXPECT_EQ(StyleName(), "SwordAndShield");
    EXPECT_EQ(m_pCombat->GetStyle(gEItemUseType_Shield, gEItemUseType_1H), m_pCombat->GetCurrentStyle());
    ASSERT_GE(pInventory->UnlinkStackFromSlot(gESlot_RightHand), 0);
    // The species has no entry for a shield with an empty right hand. The component does not fall
    // back to the style for empty hands, so mode and fight AI are gone along with the style.
    EXPECT_EQ(StyleName(), "none") << "a shield alone";
    EXPECT_EQ(m_pCombat->GetCurrentCombatMode(), gECombatMode_None);
    EXPECT_EQ(m_pCombat->GetCurrentFightAI(), nullptr) << "no style names one";
    pSwordRoot->ReleaseReference();
    pShieldRoot->ReleaseReference();
}

namespace
{
    // An effect system that knows a table of names and records every start.
    class ParadeEffectSystem : public gCEffectSystem
    {
    public:
        // Records every start, also those of unknown names, so the test can follow which names
        // were tried. The answer is null for an unknown name, which is what makes the caller try
        // the next one.
        void * StartEffect(bCString const & a_strName, eCEntity * a_pEntity, eCEntity * a_pSecond,
                           bCMatrix const * a_pPose, TSBool a_bPermanent) override
        {
            bool const bKnown =
                std::find(m_arrKnown.begin(), m_arrKnown.end(), std::string(a_strName.GetText())) != m_arrKnown.end();
            // A missing pose is written as an offset of -1 on each axis, so it cannot be mistaken
            // for a pose at the origin.
            m_arrStarts.push_back({a_strName.GetText(), a_pEntity, a_pSecond,
                                   a_pPose ? a_pPose->GetTranslation() : bCVector(-1.0f), a_bPermanent != TSFalse,
                                   bKnown});
            // The handle is the address of the recorded entry, which lets the test tell which of
            // several starts was returned.
            return bKnown ? &m_arrStarts.back() : nullptr;
        }
        struct SStart
        {
            std::string strName;
            eCEntity *  pEntity;
            eCEntity *  pSecond;
            bCVector    vecOffset;
            bool        bPermanent;
            bool        bKnown;
        };
        std::vector<std::string> m_arrKnown;
        // A deque and not a vector, because handles point at its elements: adding at the end
        // leaves the existing elements of a deque where they are.
        std::deque<SStart>       m_arrStarts;
    };
} // namespace

TEST_F(CombatSystem, AParriedBlowStartsTheParadeEffectOfBothMaterials)
{
    gCEffectModule * pModule = gCEffectModule::GetInstance();
    ASSERT_NE(pModule, nullptr) << "the game starts it";
    auto * pSystem = new ParadeEffectSystem;
    // The module takes the new system over and gives the previous one back, which the caller has
    // to delete. At the end the same call puts a plain system in place and deletes the recording
    // one.
    delete pModule->ReplaceSystem(pSystem);
    auto * pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    pNPC->SetEffectMaterial(bCString("metal"));
    ASSERT_TRUE(m_pFighter->AddPropertySet(pNPC));
    pNPC->ReleaseReference();
    auto * pParade = static_cast<gCCombatMoveParade *>(gCCombatMoveParade::CreateObject());
    pParade->SetEffectOffset(bCVector(0.0f, 150.0f, 20.0f));
    EXPECT_EQ(pParade->GetWeapon(m_pCombat), nullptr) << "no inventory";
    // With no inventory there is no weapon to take the material from, so the one set on the
    // fighter's NPC component stands in.
    EXPECT_EQ(pParade->GetWeaponMaterial(m_pCombat), bCString("metal")) << "the fighter's own material";
    pSystem->m_arrKnown = {"eff_hit_metal_Wood_01", "eff_hit_metal_Wood_02", "eff_hit_Leather_metal_03"};
    struct SCase
    {
        char const * pcOther;
        TSF32        fForce;
        char const * pcFirst;
        char const * pcFallback; // nullptr: the first start was known
    };
    // The force picks the ending: 0.9 to 1.1 gives 02, 0.8 gives 01, 1.2 and 1.5 give 03. The two
    // materials are put in alphabetical order regardless of case and of who parries, so Leather
    // stands before metal and metal before Wood. An unknown name is tried once more with the
    // ending 01.
    for (SCase const & Case :
         {SCase{"Wood", 1.0f, "eff_hit_metal_Wood_02", nullptr}, SCase{"Wood", 0.9f, "eff_hit_metal_Wood_02", nullptr},
          SCase{"Wood", 1.1f, "eff_hit_metal_Wood_02", nullptr}, SCase{"Wood", 0.8f, "eff_hit_metal_Wood_01", nullptr},
          SCase{"Wood", 1.2f, "eff_hit_metal_Wood_03", "eff_hit_metal_Wood_01"},
          SCase{"Leather", 1.5f, "eff_hit_Leather_metal_03", nullptr},
          SCase{"stone", 1.0f, "eff_hit_metal_stone_02", "eff_hit_metal_stone_01"}})
    {
        // The earlier entries are dropped for each row, and with them the handles that pointed at
        // them.
        pSystem->m_arrStarts.clear();
        void * pHandle = pParade->StartParadeEffect(m_pCombat, bCString(Case.pcOther), Case.fForce);
        ASSERT_FALSE(pSystem->m_arrStarts.empty());
        EXPECT_EQ(pSystem->m_arrStarts[0].strName, Case.pcFirst) << Case.pcOther << " " << Case.fForce;
        EXPECT_EQ(pSystem->m_arrStarts[0].pEntity, m_pFighter);
        EXPECT_EQ(pSystem->m_arrStarts[0].pSecond, nullptr);
        EXPECT_EQ(pSystem->m_arrStarts[0].vecOffset, bCVector(0.0f, 150.0f, 20.0f));
        EXPECT_FALSE(pSystem->m_arrStarts[0].bPermanent);
        if (Case.pcFallback)
        {
            ASSERT_EQ(pSystem->m_arrStarts.size(), 2u);
            EXPECT_EQ(pSystem->m_arrStarts[1].strName, Case.pcFallback);
            // For Wood at force 1.2 the second name is known and its handle comes back. For stone
            // neither name is known, so the result is null after two tries and no third one
            // follows.
            EXPECT_EQ(pHandle, pSystem->m_arrStarts[1].bKnown ? &pSystem->m_arrStarts[1] : nullptr);
        }
        else
        {
            EXPECT_EQ(pSystem->m_arrStarts.size(), 1u);
            EXPECT_EQ(pHandle, &pSystem->m_arrStarts[0]);
        }
    }
    pParade->ReleaseReference();
    delete pModule->ReplaceSystem(new gCEffectSystem);
}

// A melee move of the test species, run through a record made by hand: the
// combo rules read only the record and the owner.
TEST_F(CombatSystem, MeleeCombosBufferAndStartByTheirWindows)
{
    auto * pMelee = static_cast<gCCombatMoveMelee *>(gCCombatMoveMelee::CreateObject());
    pMelee->SetName(bCString("TestMeleeAttack"));
    // The follow-up attack is named on the move itself and goes before the style's attack. Its
    // window from 0.2 to 0.6 and the interruption from 0.3 on are the borders the later rows are
    // placed around.
    pMelee->SetCombo(CombatMoveName(1));
    pMelee->SetComboBegin(0.2f);
    pMelee->SetComboEnd(0.6f);
    pMelee->SetIsInteruptable(true);
    pMelee->SetInteruptableBegin(0.3f);
    m_pMeleeSpecies->AddMove(pMelee);
    pMelee->ReleaseReference(); // the species holds it

    // The record lives on the stack and is never given to the component, so it may be set to any
    // moment of a run. The component does not own it and must not finish it.
    gSCombatMoveInstanceMelee Record;
    Record.m_pMove         = pMelee;
    Record.m_pCombatSystem = m_pCombat;
    Record.m_pStyle        = m_pCombat->GetCurrentStyle();
    ASSERT_EQ(gCCombatMoveMelee::GetMeleeInstance(&Record), &Record);
    gSCombatMoveInstance Plain;
    Plain.m_pMove = pMelee;
    EXPECT_EQ(gCCombatMoveMelee::GetMeleeInstance(&Plain), nullptr) << "the record is tested, not assumed";

    // Keys resolved through the move: 3 as 1, parade through the style.
    EXPECT_EQ(pMelee->GetMove(m_pCombat, gECombatMove_AttackAlt), pMelee->GetMove(m_pCombat, gECombatMove_Attack));
    EXPECT_EQ(gCCombatMoveScripted::KeyOf(pMelee->GetMove(m_pCombat, gECombatMove_Attack)), 1);
    // The species has a move for this key, but neither the melee move nor the style names it, so
    // the key stays unanswered.
    EXPECT_EQ(pMelee->GetMove(m_pCombat, gECombatMove_StrafeAttackLeft), nullptr);
    EXPECT_EQ(pMelee->GetMove(m_pCombat, gECombatMove_Parade), nullptr) << "ComboParade None";
    // Whether a parade may follow is a property of the move and not of the style. With the default
    // None the style's parade is hidden; once allowed, key 10 is found.
    pMelee->AccessComboParade() = gECombatComboParade_Parade;
    EXPECT_EQ(gCCombatMoveScripted::KeyOf(pMelee->GetMove(m_pCombat, gECombatMove_Parade)), 10);
    EXPECT_EQ(gCCombatMoveScripted::KeyOf(pMelee->GetMove(m_pCombat, gECombatMove_JumpBack)), 24);

    struct SWindow
    {
        TSF32        fTime;
        gECombatMove enuKey;
        bool         bCanStart;
        bool         bCanBuffer;
    };
    // An attack can be buffered from before the window until its end, but it starts only inside:
    // at 0.1 it is kept, at 0.4 it starts, at 0.7 it is too late for both. Parade and jump back
    // also have to wait for their begin, but the end at 0.6 does not bind them, and neither is
    // buffered here.
    for (SWindow const & Case :
         {SWindow{0.1f, gECombatMove_Attack, false, true}, SWindow{0.4f, gECombatMove_Attack, true, true},
          SWindow{0.7f, gECombatMove_Attack, false, false}, SWindow{0.25f, gECombatMove_Parade, true, false},
          SWindow{0.7f, gECombatMove_Parade, true, false}, SWindow{0.7f, gECombatMove_JumpBack, true, false},
          SWindow{0.1f, gECombatMove_JumpBack, false, false}})
    {
        Record.m_fTime = Case.fTime;
        EXPECT_EQ(pMelee->CanStartComboMove(&Record, Case.enuKey) != 0, Case.bCanStart)
            << Case.fTime << " key " << Case.enuKey;
        EXPECT_EQ(pMelee->CanBufferNextMove(&Record, Case.enuKey) != 0, Case.bCanBuffer)
            << Case.fTime << " key " << Case.enuKey;
    }

    // Interruptible after its begin, but never while a key is buffered.
    Record.m_fTime = 0.4f;
    EXPECT_TRUE(pMelee->IsInteruptable(&Record));
    // Exactly at the begin of 0.3 the move still holds. The comparison is strict, and 0.4 in the
    // step before was the first time tested that lies beyond it.
    Record.m_fTime = 0.3f;
    EXPECT_FALSE(pMelee->IsInteruptable(&Record)) << "strictly after the begin";

    // One attack combo a run: the first starts, the second only buffers.
    Record.m_fTime = 0.1f;
    g_CombatBoard.m_arrLog.clear();
    // The answer true means that the key was accepted, not that a move has started. The empty log
    // tells the two apart.
    EXPECT_TRUE(pMelee->StartCombo(&Record, gECombatMove_Attack)) << "too early: buffered";
    EXPECT_EQ(Record.m_enuBufferedMove, gECombatMove_Attack);
    EXPECT_TRUE(g_CombatBoard.m_arrLog.empty());
    Record.m_fTime = 0.5f;
    EXPECT_FALSE(pMelee->IsInteruptable(&Record)) << "a key is buffered";
    // The buffer is emptied by hand to show that it is not what blocks the next start. The key
    // comes inside the window and is still only kept, because the first key has used up the one
    // decision of this run.
    Record.m_enuBufferedMove = gECombatMove_None;
    EXPECT_TRUE(pMelee->StartCombo(&Record, gECombatMove_Attack)) << "buffers again, starts nothing";
    EXPECT_TRUE(g_CombatBoard.m_arrLog.empty()) << "the combo was decided by the first key";
    // With the decision taken back the same key at the same time starts the combo move. The entry
    // says "after 0" because the hand-made record was never the component's running move.
    Record.m_bComboDecided = TSFalse;
    EXPECT_TRUE(pMelee->StartCombo(&Record, gECombatMove_Attack));
    EXPECT_EQ(g_CombatBoard.m_arrLog, (std::vector<std::string>{"Start after 0 1"}));
    EXPECT_EQ(gCCombatMoveScripted::KeyOf(m_pCombat->GetCurrentMove()), 1);
    m_pCombat->FinishCurrentMove();

    // A stumble move buffers the parade key alone.
    pMelee->AccessAction() = gECombatAction_Stumble;
    // Far beyond the combo window, so the parade is kept regardless of time for a stumble. The
    // attack is refused even at 0.1, where the same move accepted it before its action was
    // changed.
    Record.m_fTime         = 5.0f;
    EXPECT_TRUE(pMelee->CanBufferNextMove(&Record, gECombatMove_Parade));
    EXPECT_FALSE(pMelee->CanBufferNextMove(&Record, gECombatMove_Attack));
    Record.m_fTime = 0.1f;
    EXPECT_FALSE(pMelee->CanBufferNextMove(&Record, gECombatMove_Attack));

    // StopCombo closes the run's combos and clears the next move.
    m_pCombat->SetNextMove(gECombatMove_Attack);
    Record.m_bComboDecided = TSFalse;
    pMelee->StopCombo(&Record);
    EXPECT_TRUE(Record.m_bComboDecided);
    EXPECT_EQ(m_pCombat->GetNextMove(), gECombatMove_None);
    m_pMeleeSpecies->RemoveMove(pMelee);
}

// A power raise let go in its phase lengthens the forward movement by the
// charge; outside the phase or once released nothing changes.
TEST(CombatMoveMeleeRecord, LettingGoOfThePowerRaise)
{
    auto *                             pMelee = static_cast<gCCombatMoveMelee *>(gCCombatMoveMelee::CreateObject());
    bTObjArray<gCCombatMoveMeleePhase> arrPhases;
    // The first phase is the power raise, the second the hit. The record starts at phase index 0,
    // which puts it into the raise without further steps.
    gCCombatMoveMeleePhase             Raise;
    Raise.AccessPhaseType() = gECombatPhaseType_PowerRaise;
    arrPhases.Add(Raise);
    gCCombatMoveMeleePhase Hit;
    Hit.AccessPhaseType() = gECombatPhaseType_Hit;
    Hit.SetPhaseBegin(0.4f);
    arrPhases.Add(Hit);
    pMelee->SetPhases(arrPhases);
    gSCombatMoveInstanceMelee Record;
    Record.m_pMove             = pMelee;
    Record.m_bPowerRaiseActive = TSTrue;
    Record.m_fPowerCharge      = 0.6f;
    Record.m_fSpeedFactor      = 0.43f;
    Record.m_fMovementLeft     = 100.0f;
    EXPECT_TRUE(pMelee->InteruptPowerRaise(&Record));
    EXPECT_FALSE(Record.m_bPowerRaiseActive);
    EXPECT_EQ(Record.m_fSpeedFactor, 1.0f);
    // The charge of 0.6 adds 90 to the 100 of movement that were left, and the slowed speed goes
    // back to 1. The values are compared with a tolerance because the sum is made in single
    // precision.
    EXPECT_NEAR(Record.m_fMovementLeft, 190.0f, 1e-3f);
    // The first release has cleared the active flag, so calling again must not add the charge a
    // second time. Without that rule, repeated calls would push the fighter further and further.
    EXPECT_TRUE(pMelee->InteruptPowerRaise(&Record));
    EXPECT_NEAR(Record.m_fMovementLeft, 190.0f, 1e-3f) << "released once";
    Record.m_bPowerRaiseActive = TSTrue;
    // The flag is set but the run is already in the hit phase, so it stays as it is. The call
    // answers true in each of these cases, also without a record, so its result does not tell
    // whether anything was released.
    Record.m_iPhaseIndex       = 1;
    EXPECT_TRUE(pMelee->InteruptPowerRaise(&Record));
    EXPECT_TRUE(Record.m_bPowerRaiseActive) << "not in a power-raise phase";
    EXPECT_TRUE(pMelee->InteruptPowerRaise(nullptr));
    pMelee->ReleaseReference();
}

namespace
{
    void WriteTestActor(CGameSandbox & a_Game)
    {
        g_WriteCombatTestActor(a_Game);
    }

    // The fighter gets the sample actor and a movement component: a melee
    // move plays on them.
    eCAnimation_PS * GiveBody(eCDynamicEntity & a_Entity)
    {
        // The animation component is set up by hand in this order and gets its resource path
        // before the entity takes it over, so that the entity never sees it without an actor file.
        auto * const pAnimation = new eCAnimation_PS;
        pAnimation->PostInitializeProperties();
        pAnimation->Create();
        pAnimation->SetResourceFilePath(bCString("aniguy"));
        EXPECT_TRUE(a_Entity.AddPropertySet(pAnimation));
        pAnimation->ReleaseReference();
        eCMotionActorResource2 * pActor = eCResource2::GetMotionActor(bCString("aniguy"));
        EXPECT_NE(pActor, nullptr);
        if (pActor)
        {
            // Loaded at once and not in the background, because the actor has to be there when it
            // is registered and when the component asks for its resources right after.
            EXPECT_EQ(pActor->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
            eCAnimationActorFactory::RegisterMasterActor(pActor->GetActor());
        }
        EXPECT_TRUE(pAnimation->RequestResources());
        auto * pMovement = static_cast<gCCharacterMovement_PS *>(gCCharacterMovement_PS::CreateObject());
        EXPECT_TRUE(a_Entity.AddPropertySet(pMovement));
        pMovement->ReleaseReference();
        // Switched on beforehand so that a melee move has something to switch off. The tests read
        // this flag to see who controls the fighter's movement.
        pMovement->EnableMovementFromSPU(TSTrue);
        return pAnimation;
    }

    // Builds a move with two phases, the raise from 0.08 and the hit from 0.48. The raise covers
    // 0.4 of the motion and is to last 0.2, so it has to play at speed 2. The whole move ends at
    // 0.8. Both moves of a test may carry the same name, since they are started by pointer.
    gCCombatMoveMelee * AddMeleeMove(gCCombatSpecies & a_Species, char const * a_pcMotion)
    {
        auto * pMelee = static_cast<gCCombatMoveMelee *>(gCCombatMoveMelee::CreateObject());
        pMelee->SetName(bCString("TestMeleeRun"));
        pMelee->SetAnimationFile(bCString(a_pcMotion));
        bTObjArray<gCCombatMoveMeleePhase> arrPhases;
        gCCombatMoveMeleePhase             Raise;
        Raise.AccessPhaseType() = gECombatPhaseType_Raise;
        Raise.SetPhaseBegin(0.08f);
        arrPhases.Add(Raise);
        gCCombatMoveMeleePhase Hit;
        Hit.AccessPhaseType() = gECombatPhaseType_Hit;
        Hit.SetPhaseBegin(0.48f);
        arrPhases.Add(Hit);
        pMelee->SetPhases(arrPhases);
        pMelee->SetMoveDuration(0.8f);
        pMelee->SetPhaseDurationRaise(0.2f); // the raise plays at speed 2
        a_Species.AddMove(pMelee);
        pMelee->ReleaseReference(); // the species holds it
        return pMelee;
    }
} // namespace

TEST_F(CombatSystem, AMeleeMoveTakesTheBodyOverAndGivesItBackOnce)
{
    WriteTestActor(m_Game);
    // A fatal assertion inside a helper only leaves the helper. Without this check the test would
    // go on with no actor files written.
    if (HasFatalFailure())
        return;
    eCAnimation_PS * const    pAnimation = GiveBody(*m_pFighter);
    gCCombatMoveMelee * const pMelee     = AddMeleeMove(*m_pMeleeSpecies, "Aniguy_Wave_N_X");
    auto *                    pMovement =
        static_cast<gCCharacterMovement_PS *>(m_pFighter->GetPropertySet(eEPropertySetType_CharacterMovement));
    ASSERT_NE(pMovement, nullptr);

    // What cannot play starts nothing.
    gCCombatMoveMelee * const pNoMotion = AddMeleeMove(*m_pMeleeSpecies, "Aniguy_None_N_X");
    // The motion does not exist, so the start has to fail before anything is taken from the body.
    // The movement flag checked below would show a start that gave up halfway.
    EXPECT_FALSE(m_pCombat->StartMove(pNoMotion, m_pCombat->GetCurrentStyle(), gECombatMove_Attack));
    bTObjArray<gCCombatMoveMeleePhase> arrNone;
    // The motion is made valid first, so the next refusal can only come from the missing phases.
    pNoMotion->SetAnimationFile(bCString("Aniguy_Wave_N_X"));
    pNoMotion->SetPhases(arrNone);
    EXPECT_FALSE(m_pCombat->StartMove(pNoMotion, m_pCombat->GetCurrentStyle(), gECombatMove_Attack)) << "no phases";
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    EXPECT_TRUE(pMovement->IsMovementFromSPUEnabled());

    ASSERT_TRUE(m_pCombat->StartMove(pMelee, m_pCombat->GetCurrentStyle(), gECombatMove_Attack));
    EXPECT_EQ(m_pCombat->GetCurrentMove(), pMelee);
    auto * pRecord = gCCombatMoveMelee::GetMeleeInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_FALSE(pRecord->m_bIsPlayer);
    // The value -1 means that no time scaling is saved, so the end of the run knows that there is
    // no clock to give back.
    EXPECT_EQ(pRecord->m_fSavedTimeScale, -1.0f);
    // The run begins at the start of its first phase and not at 0. The play time of the actor
    // below shows that the motion was moved to the same place.
    EXPECT_FLOAT_EQ(pRecord->m_fAniTime, 0.08f);
    ASSERT_TRUE(pAnimation->HasMotion(eAnimShared::eEMotionType_Primary1));
    // The owner of the primary motion is 5 while the move holds the body and 6 once it is handed
    // back. These numbers and the movement flag are the marks used for the rest of the test.
    EXPECT_EQ(static_cast<TSI32>(pAnimation->GetMotionOwner(eAnimShared::eEMotionType_Primary1)), 5);
    EXPECT_NEAR(pAnimation->GetActorWrapper().GetPlayTime(eAnimShared::eEMotionType_Primary1), 0.08, 1e-4);
    EXPECT_NEAR(pAnimation->GetActorWrapper().GetPlaySpeed(eAnimShared::eEMotionType_Primary1), 2.0f, 1e-4f);
    EXPECT_FALSE(pMovement->IsMovementFromSPUEnabled());

    // Interrupted: the body is handed back at once ...
    m_pCombat->InteruptCurrentMove();
    // The record can still be read here, because an interruption gives the body back but does not
    // end the run.
    EXPECT_TRUE(pRecord->m_bInterrupted);
    EXPECT_EQ(static_cast<TSI32>(pAnimation->GetMotionOwner(eAnimShared::eEMotionType_Primary1)), 6);
    EXPECT_TRUE(pMovement->IsMovementFromSPUEnabled());
    // ... and the later finish changes none of it.
    pAnimation->SetMotionOwner(eAnimShared::eEMotionType_Primary1, static_cast<eAnimShared::eEMotionOwner>(5));
    // Owner and movement flag are set by hand as if someone else had taken the body in the
    // meantime. If Finish handed it back a second time it would undo that, so both values have to
    // survive.
    pMovement->EnableMovementFromSPU(TSFalse);
    m_pCombat->FinishCurrentMove();
    EXPECT_EQ(static_cast<TSI32>(pAnimation->GetMotionOwner(eAnimShared::eEMotionType_Primary1)), 5);
    EXPECT_FALSE(pMovement->IsMovementFromSPUEnabled());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);

    // A plain finish hands the body back.
    ASSERT_TRUE(m_pCombat->StartMove(pMelee, m_pCombat->GetCurrentStyle(), gECombatMove_Attack));
    // Here no interruption came before, so it is the finish that has to hand the body back.
    // Together with the steps above this shows that it happens once for each run, whichever comes
    // first.
    m_pCombat->FinishCurrentMove();
    EXPECT_EQ(static_cast<TSI32>(pAnimation->GetMotionOwner(eAnimShared::eEMotionType_Primary1)), 6);
    EXPECT_TRUE(pMovement->IsMovementFromSPUEnabled());
    m_pMeleeSpecies->RemoveMove(pNoMotion);
}

// The game's clock is shared: a fighter destroyed while its melee move
// holds the slowed clock gives the saved scaling back.
TEST_F(CombatSystem, DestroyingAFighterInSlowMotionGivesTheClockBack)
{
    WriteTestActor(m_Game);
    if (HasFatalFailure())
        return;
    eCAnimation_PS * const    pAnimation = GiveBody(*m_pFighter);
    gCCombatMoveMelee * const pMelee     = AddMeleeMove(*m_pMeleeSpecies, "Aniguy_Wave_N_X");
    ASSERT_TRUE(m_pCombat->StartMove(pMelee, m_pCombat->GetCurrentStyle(), gECombatMove_Attack));
    auto * pRecord = gCCombatMoveMelee::GetMeleeInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    // The scaling is read before the test changes it and is not assumed to be 1.
    TSF32 const fBefore = eCTimer::GetInstance().GetTimeScaling();
    // The run is inside its slow-motion window.
    pRecord->m_fSavedTimeScale = fBefore;
    // The record and the clock are put by hand into the state of a run in its slow phase, which
    // saves playing up to that point. The saved value is what the destruction has to restore.
    eCTimer::GetInstance().SetTimeScaling(0.3f);
    ASSERT_NE(eCSceneAdmin::GetInstance(), nullptr);
    eCEntityAdmin * pEntityAdmin = &eCSceneAdmin::GetInstance()->GetAccessToEntityAdmin();
    m_pFighter->Kill();
    pEntityAdmin->KillEntities();
    m_pFighter = nullptr;
    m_pCombat  = nullptr;
    (void)pAnimation;
    EXPECT_EQ(eCTimer::GetInstance().GetTimeScaling(), fBefore);
    // Repeated so that a failed check does not leave later tests with a slowed clock.
    eCTimer::GetInstance().SetTimeScaling(fBefore);
}

// A run follows its motion through the phases, plays each at its speed and
// ends at MoveDuration into its follow move; the player's run slows the
// game's clock inside its window and gives it back after it.
TEST_F(CombatSystem, AMeleeRunFollowsItsPhasesAndEndsIntoItsFollowMove)
{
    WriteTestActor(m_Game);
    if (HasFatalFailure())
        return;
    eCAnimation_PS * const    pAnimation = GiveBody(*m_pFighter);
    gCCombatMoveMelee * const pMelee     = AddMeleeMove(*m_pMeleeSpecies, "Aniguy_Wave_N_X");
    // The move to go on with once the run is over. It is a scripted one, so its start shows up in
    // the log.
    pMelee->SetFollowMoveP0(CombatMoveName(17));
    pMelee->SetSlomoBegin(0.2f);
    pMelee->SetSlomoEnd(0.4f);
    pMelee->SetSlomoTimeScale(0.3f);
    eCWrapper_emfx3ActorInstance & Actor = pAnimation->GetActorWrapper();

    // Not the player: no slow motion; a plain fight AI decides no combo.
    m_pCombat->SetFightAIMode(bTPropertyContainer<gECombatFightAIMode>(gECombatFightAIMode_Passive));
    // The condition the first half rests on: with a melee AI the run could decide a combo and end
    // before its phases are through.
    ASSERT_FALSE(m_pCombat->GetCurrentFightAI()->IsKindOf(&gCCombatAIMelee::GetThisType()));
    ASSERT_TRUE(m_pCombat->StartMove(pMelee, m_pCombat->GetCurrentStyle(), gECombatMove_Attack));
    auto * pRecord = gCCombatMoveMelee::GetMeleeInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    TSF32 const fScale = eCTimer::GetInstance().GetTimeScaling();
    // The time of the run lies inside the slow-motion window, yet the scaling stays as it was
    // because the fighter is not the player. Run time and play time are set separately: the first
    // drives the window, the second the phases.
    pRecord->m_fTime   = 0.3f;
    Actor.SetPlayTime(eAnimShared::eEMotionType_Primary1, 0.2f);
    EXPECT_TRUE(pMelee->Update(pRecord));
    EXPECT_EQ(pRecord->m_iPhaseIndex, 0);
    EXPECT_EQ(eCTimer::GetInstance().GetTimeScaling(), fScale);
    EXPECT_NEAR(Actor.GetPlaySpeed(eAnimShared::eEMotionType_Primary1), 2.0f, 1e-4f) << "the raise at its speed";
    // At 0.5 the motion has passed the begin of the hit at 0.48, so the phase changes and the
    // speed goes from 2 back to 1.
    Actor.SetPlayTime(eAnimShared::eEMotionType_Primary1, 0.5f);
    EXPECT_TRUE(pMelee->Update(pRecord));
    EXPECT_EQ(pRecord->m_iPhaseIndex, 1) << "the hit phase entered";
    EXPECT_NEAR(Actor.GetPlaySpeed(eAnimShared::eEMotionType_Primary1), 1.0f, 1e-4f);
    g_CombatBoard.m_arrLog.clear();
    // Just past the move's duration of 0.8. The answer is still true, because the follow move took
    // over inside the update. The log says "after 0" since the melee move before it is not a
    // scripted one.
    Actor.SetPlayTime(eAnimShared::eEMotionType_Primary1, 0.81f);
    EXPECT_TRUE(pMelee->Update(pRecord)) << "the follow move runs on";
    EXPECT_EQ(gCCombatMoveScripted::KeyOf(m_pCombat->GetCurrentMove()), 17);
    EXPECT_EQ(g_CombatBoard.m_arrLog, (std::vector<std::string>{"Start after 0 17"}));
    m_pCombat->FinishCurrentMove();

    // The player: slowed inside the window, given back at its end.
    gCSession * pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    // Kept to be put back at the end, because the session is shared with the rest of the game.
    eCDynamicEntity * pOldPlayer = pSession->GetPlayer();
    pSession->SetPlayer(eCEntityProxy(m_pFighter));
    ASSERT_TRUE(m_pCombat->StartMove(pMelee, m_pCombat->GetCurrentStyle(), gECombatMove_Attack));
    // The record has to be fetched again: the former one belonged to the run that has ended, and
    // each start makes a new one.
    pRecord = gCCombatMoveMelee::GetMeleeInstance(m_pCombat->GetCurrentMoveInstance());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_TRUE(pRecord->m_bIsPlayer);
    struct SFrame
    {
        TSF32 fTime;
        TSF32 fScale;
    };
    // The frames show the borders of the window. At 0.2 the slow scale of 0.3 is already on, at
    // 0.4 the old one is back, so the begin belongs to the window and the end does not.
    for (SFrame const & Frame :
         {SFrame{0.1f, fScale}, SFrame{0.2f, 0.3f}, SFrame{0.3f, 0.3f}, SFrame{0.4f, fScale}, SFrame{0.45f, fScale}})
    {
        pRecord->m_fTime = Frame.fTime;
        // The play time is held in the raise phase, so neither the hit nor the end of the move
        // interferes while the window is run through.
        Actor.SetPlayTime(eAnimShared::eEMotionType_Primary1, 0.3f);
        EXPECT_TRUE(pMelee->Update(pRecord));
        EXPECT_FLOAT_EQ(eCTimer::GetInstance().GetTimeScaling(), Frame.fScale) << Frame.fTime;
    }
    // Finished inside the window: the clock comes back in Finish.
    pRecord->m_fTime = 0.25f;
    // The run time was set back into the window, so the clock is slowed once more. Finishing now
    // has to restore it, since no later frame will pass the window's end.
    EXPECT_TRUE(pMelee->Update(pRecord));
    EXPECT_FLOAT_EQ(eCTimer::GetInstance().GetTimeScaling(), 0.3f);
    m_pCombat->FinishCurrentMove();
    EXPECT_FLOAT_EQ(eCTimer::GetInstance().GetTimeScaling(), fScale);
    // The player is put back before the test ends, followed by the clock, so neither remains
    // changed if an expectation above has failed.
    pSession->SetPlayer(eCEntityProxy(pOldPlayer));
    eCTimer::GetInstance().SetTimeScaling(fScale);
}

// A fighter's fight AI decides its combo inside the window, the sooner the
// faster it attacks; with nothing to chain the decided run ends.
TEST_F(CombatSystem, AFightersComboIsDecidedByItsAttackSpeed)
{
    WriteTestActor(m_Game);
    if (HasFatalFailure())
        return;
    eCAnimation_PS * const    pAnimation = GiveBody(*m_pFighter);
    gCCombatMoveMelee * const pMelee     = AddMeleeMove(*m_pMeleeSpecies, "Aniguy_Wave_N_X");
    // The window the attack speed works on. A full speed of 1 decides right after its begin at
    // 0.2, a speed of 0 only near its end.
    pMelee->SetComboBegin(0.2f);
    pMelee->SetComboEnd(0.6f);
    auto * pAI = static_cast<gCCombatAIMelee *>(m_pMeleeSpecies->GetFightAI(bCString("Melee")));
    ASSERT_NE(pAI, nullptr);
    ASSERT_EQ(m_pCombat->GetCurrentFightAI(), pAI);
    struct SCase
    {
        TSF32 fAttackSpeed;
        TSF32 fTime;
        bool  bDecided;
    };
    // For speed 0 the decision falls between 0.55 and 0.57, shortly before the window closes at
    // 0.6. The speed -3 gives the same result at 0.57 as 0 does; taken as it is it would push the
    // moment past the end, and the combo would never be decided.
    for (SCase const & Case : {SCase{1.0f, 0.19f, false}, SCase{1.0f, 0.21f, true}, SCase{0.0f, 0.55f, false},
                               SCase{0.0f, 0.57f, true}, SCase{-3.0f, 0.57f, true}})
    {
        pAI->SetAttackSpeed(Case.fAttackSpeed);
        ASSERT_TRUE(m_pCombat->StartMove(pMelee, m_pCombat->GetCurrentStyle(), gECombatMove_Attack));
        auto * pRecord = gCCombatMoveMelee::GetMeleeInstance(m_pCombat->GetCurrentMoveInstance());
        ASSERT_NE(pRecord, nullptr);
        pRecord->m_fTime = Case.fTime;
        // The motion is held near its beginning, far from the move's duration of 0.8. When the run
        // ends all the same, it was the combo decision that ended it.
        pAnimation->GetActorWrapper().SetPlayTime(eAnimShared::eEMotionType_Primary1, 0.1f);
        TSBool const bGoesOn = pMelee->Update(pRecord);
        // The move names no follow-up, so a decided combo has nothing to chain. Update then
        // answers false and the component is left without a move, while an undecided run goes on.
        EXPECT_EQ(bGoesOn == TSFalse, Case.bDecided) << Case.fAttackSpeed << " at " << Case.fTime;
        EXPECT_EQ(m_pCombat->GetCurrentMove() == nullptr, Case.bDecided) << Case.fAttackSpeed << " at " << Case.fTime;
        // Ends the runs that were not decided, so each row starts from idle. For the others there
        // is no move left and the call has nothing to do.
        m_pCombat->FinishCurrentMove();
    }
}
