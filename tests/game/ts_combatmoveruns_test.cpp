// The stumble, parade, aim and shoot moves run on a fighter of a test
// species: the small test actor's animation component, a recording
// movement, a script routine, a recording effect system and a script admin
// whose scripts the tests write (they may read and overwrite the record an
// address argument points at).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_animationactorfactory.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "game/combat/moves/ts_combatmoveaim.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/moves/ts_combatmoveparade.h"
#include "game/combat/moves/ts_combatmovescriptargs.h"
#include "game/combat/moves/ts_combatmoveshoot.h"
#include "game/combat/moves/ts_combatmovespeed.h"
#include "game/combat/moves/ts_combatmovestumble.h"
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
    TS_DECLARE_PROPERTYOBJECT(gCCombatAIMeleeMoveRuns, gCCombatAIMelee)

public:
    gECombatMove SelectComboMove(gCCombatSystem_PS *, eCGeometryEntity *, gECombatMove) override
    {
        ++m_iAsked;
        return m_enuAnswer;
    }
    gECombatMove m_enuAnswer = gECombatMove_Parade;
    int          m_iAsked    = 0;
};
TS_IMPLEMENT_PROPERTYOBJECT(gCCombatAIMeleeMoveRuns, gCCombatAIMelee)

class gCCombatAIRangedMoveRuns : public gCCombatAIRanged
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatAIRangedMoveRuns, gCCombatAIRanged)

public:
    gECombatMove SelectComboMove(gCCombatSystem_PS *, eCGeometryEntity *, gECombatMove) override
    {
        ++m_iAsked;
        return m_enuAnswer;
    }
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
        TSI32 CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther, std::intptr_t a_iParam) override
        {
            TSI32 const       iAnswer = gCRecordingScriptAdmin::CallScript(a_pScript, a_pSelf, a_pOther, a_iParam);
            std::string const strName = m_arrCalls.back().strName;
            auto const        itBody  = m_mapBodies.find(strName);
            return itBody == m_mapBodies.end() ? iAnswer : itBody->second(a_iParam);
        }
        std::map<std::string, std::function<TSI32(std::intptr_t)>> m_mapBodies;
    };

    // Knows a list of names; every start gets a handle of its own that is
    // never used again; a stop is true only for a running handle.
    class CMoveRunEffects : public gCEffectSystem
    {
    public:
        struct SStart
        {
            std::string strName;
            eCEntity *  pTarget;
            bool        bPermanent;
            bool        bRunning;
        };
        void * StartEffect(bCString const & a_strName, eCEntity * a_pTarget, eCEntity *, bCMatrix const *,
                           TSBool a_bPermanent) override
        {
            bool const bKnown = m_mapKnown.count(a_strName.GetText()) != 0;
            m_arrStarts.push_back(
                std::make_unique<SStart>(SStart{a_strName.GetText(), a_pTarget, a_bPermanent != TSFalse, bKnown}));
            return bKnown ? m_arrStarts.back().get() : nullptr;
        }
        TSBool StopEffect(void * a_pHandle, TSBool) override
        {
            m_arrStops.push_back(a_pHandle);
            for (auto const & pStart : m_arrStarts)
                if (pStart.get() == a_pHandle && pStart->bRunning)
                {
                    pStart->bRunning = false;
                    return TSTrue;
                }
            return TSFalse;
        }
        std::map<std::string, int>           m_mapKnown;
        std::vector<std::unique_ptr<SStart>> m_arrStarts;
        std::vector<void *>                  m_arrStops;
    };

    // An inventory whose left hand holds the entity the test gives it.
    class CBowInventory : public gCInventory_PS
    {
    public:
        eCGeometryEntity * GetStackFromSlot(gESlot a_enuSlot) const override
        {
            return a_enuSlot == gESlot_LeftHand ? m_pBow : nullptr;
        }
        eCGeometryEntity * m_pBow = nullptr;
    };

    TSU32 g_u32MoveRunClock = 0;
    TSU32 MoveRunClock(void *)
    {
        return g_u32MoveRunClock;
    }

    eCAnimation_PS * GiveMoveRunBody(eCEntity & a_Entity)
    {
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
            EXPECT_EQ(pActor->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
            eCAnimationActorFactory::RegisterMasterActor(pActor->GetActor());
        }
        EXPECT_TRUE(pAnimation->RequestResources());
        return pAnimation;
    }

    class CombatMoveRuns : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            g_u32MoveRunClock = 0;
            eCTimer::GetInstance().SetClock(&MoveRunClock, nullptr);
            g_WriteCombatTestActor(m_Game, {{"aniguy_wave_n_x", 1.0f},
                                            {"aniguy_relaxed", 1.0f},
                                            {"aniguy_stretched", 2.0f},
                                            {"aniguy_bow", 0.8f},
                                            {"aniguy_shoot_fwd", 2.0f},
                                            {"aniguy_shoot_up", 2.0f},
                                            {"aniguy_shoot_down", 2.0f},
                                            {"aniguy_shoot_follow", 1.0f}});
            if (HasFatalFailure())
                return;
            gCEffectModule * pModule = gCEffectModule::GetInstance();
            ASSERT_NE(pModule, nullptr);
            m_pEffects = new CMoveRunEffects;
            delete pModule->ReplaceSystem(m_pEffects);

            m_pAdmin = gCCombatAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
            m_pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
            m_pSpecies->SetHitSufferRadius(50.0f);
            m_pSpecies->SetMeleeDistanceRadius(80.0f);
            m_pStyle = static_cast<gCCombatStyleMelee *>(gCCombatStyleMelee::CreateObject());
            m_pStyle->SetName(bCString("Sword"));
            m_pStyle->SetAttack(bCString("Next"));
            m_pStyle->SetAttackSec(bCString("Next"));
            m_pStyle->SetActiveFightAI(bCString("Melee"));
            m_pStyle->SetPassiveFightAI(bCString("Melee"));
            m_pStyle->AccessParadeType() = gECombatParadeType_Weapon;
            m_pStyle->AccessAttackType() = gECombatParadeType_Weapon;
            bTObjArray<gCCombatStyleWeaponConfig> arrConfigs;
            gCCombatStyleWeaponConfig             Entry;
            Entry.AccessLeftUseType()  = gEItemUseType_None;
            Entry.AccessRightUseType() = gEItemUseType_None;
            arrConfigs.Add(Entry);
            m_pStyle->SetWeaponConfigs(arrConfigs);
            m_pSpecies->AddStyle(m_pStyle);
            m_pStyle->ReleaseReference();
            m_pMeleeAI = static_cast<gCCombatAIMeleeMoveRuns *>(gCCombatAIMeleeMoveRuns::CreateObject());
            m_pMeleeAI->SetName(bCString("Melee"));
            m_pSpecies->AddFightAI(m_pMeleeAI);
            m_pMeleeAI->ReleaseReference();
            m_pRangedAI = static_cast<gCCombatAIRangedMoveRuns *>(gCCombatAIRangedMoveRuns::CreateObject());
            m_pRangedAI->SetName(bCString("Ranged"));
            m_pRangedAI->SetPrecision(0.25f);
            m_pSpecies->AddFightAI(m_pRangedAI);
            m_pRangedAI->ReleaseReference();
            // "Next": the move every combo key leads to; it runs without a body.
            m_pNext = static_cast<gCCombatMoveAim *>(gCCombatMoveAim::CreateObject());
            m_pNext->SetName(bCString("Next"));
            m_pSpecies->AddMove(m_pNext);
            m_pNext->ReleaseReference();
            m_pAdmin->AddSpecies(m_pSpecies, bCString("MoveRuns"));
            m_pSpecies->ReleaseReference();

            m_pFighter = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            m_pTarget  = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_TRUE(m_pFighter && m_pTarget);
            m_pCombat       = AddCombat(*m_pFighter);
            m_pTargetCombat = AddCombat(*m_pTarget);
            Place(m_pFighter, bCVector(0.0f, 0.0f, 0.0f));
            Place(m_pTarget, bCVector(0.0f, 0.0f, 150.0f), bCVector(0.0f, 0.0f, -1.0f));
            m_pAnimation = GiveMoveRunBody(*m_pFighter);
            m_pMovement  = new CRecordingMovement;
            ASSERT_TRUE(m_pFighter->AddPropertySet(m_pMovement));
            m_pMovement->ReleaseReference();
            m_pRoutine = static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject());
            ASSERT_TRUE(m_pFighter->AddPropertySet(m_pRoutine));
            m_pRoutine->ReleaseReference();
            m_pRoutine->SetAniState(bTPropertyContainer<gEAniState>(gEAniState_Attack));
            m_pRoutine->SetFallbackAniState(bTPropertyContainer<gEAniState>(gEAniState_Attack));
            m_pOldPlayer = gCSession::GetInstance() ? gCSession::GetInstance()->GetPlayer() : nullptr;
        }
        void TearDown() override
        {
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetPlayer(eCEntityProxy(m_pOldPlayer));
            for (auto const & pProxy : m_arrBound)
                pProxy->GetScript()->m_pScriptModule = nullptr;
            m_arrBound.clear();
            if (gCEffectModule * pModule = gCEffectModule::GetInstance())
                delete pModule->ReplaceSystem(new gCEffectSystem);
            eCTimer::GetInstance().SetClock(nullptr, nullptr);
        }

        static gCCombatSystem_PS * AddCombat(eCDynamicEntity & a_Entity)
        {
            auto * pCombat = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
            pCombat->SetCombatSpecies(bCString("MoveRuns"));
            EXPECT_TRUE(a_Entity.AddPropertySet(pCombat));
            pCombat->ReleaseReference();
            return pCombat;
        }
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
            m_arrBound.push_back(std::make_unique<eCScriptProxyScript>(bCString(a_pcName)));
            m_arrBound.back()->GetScript()->m_pScriptModule = &m_iLibrary;
            if (a_Body)
                m_Scripts.m_mapBodies[a_pcName] = std::move(a_Body);
        }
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
            g_u32MoveRunClock += 50;
            eCTimer::GetInstance().Update(TSFalse);
            return eCTimer::GetInstance().GetFrameTimeInSeconds();
        }
        void MakePlayer(eCEntity * a_pEntity)
        {
            ASSERT_NE(gCSession::GetInstance(), nullptr);
            gCSession::GetInstance()->SetPlayer(eCEntityProxy(dynamic_cast<eCDynamicEntity *>(a_pEntity)));
        }
        eCWrapper_emfx3ActorInstance & Actor() const { return m_pAnimation->GetActorWrapper(); }
        TSI32                          Owner(eEMotionType a_enuTrack) const
        {
            return static_cast<TSI32>(m_pAnimation->GetMotionOwner(a_enuTrack));
        }
        // The file name of the motion playing on the track; empty when none plays.
        std::string MotionOn(eEMotionType a_enuTrack) const
        {
            eCMotionResource2 * pMotion = m_pAnimation->GetMotion(a_enuTrack);
            if (!pMotion || !Actor().IsMotionRunning(a_enuTrack))
                return "";
            std::string const strFile = pMotion->GetFileName().GetText();
            return strFile.substr(0, strFile.find('.'));
        }
        // Plays a motion endlessly on a track of the fighter.
        void PlayOn(eEMotionType a_enuTrack, char const * a_pcMotion, eCAnimation_PS * a_pAnimation = nullptr)
        {
            eCAnimation_PS * pAnimation = a_pAnimation ? a_pAnimation : m_pAnimation;
            pAnimation->SetMotion(a_enuTrack, eCAnimation2Admin::GetInstance()->QueryMotionDataEntity(
                                                  bCString(a_pcMotion), eEResourceLoadMode_Direct));
            eSMotionPlayBackDesc Desc;
            pAnimation->PlayMotion(a_enuTrack, &Desc, TSFalse);
        }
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
        int                                               m_iLibrary      = 0;
        CMoveRunEffects *                                 m_pEffects      = nullptr;
        gCCombatAdmin *                                   m_pAdmin        = nullptr;
        gCCombatSpecies *                                 m_pSpecies      = nullptr;
        gCCombatStyleMelee *                              m_pStyle        = nullptr;
        gCCombatAIMeleeMoveRuns *                         m_pMeleeAI      = nullptr;
        gCCombatAIRangedMoveRuns *                        m_pRangedAI     = nullptr;
        gCCombatMoveAim *                                 m_pNext         = nullptr;
        eCDynamicEntity *                                 m_pFighter      = nullptr;
        eCDynamicEntity *                                 m_pTarget       = nullptr;
        gCCombatSystem_PS *                               m_pCombat       = nullptr;
        gCCombatSystem_PS *                               m_pTargetCombat = nullptr;
        eCAnimation_PS *                                  m_pAnimation    = nullptr;
        CRecordingMovement *                              m_pMovement     = nullptr;
        gCScriptRoutine_PS *                              m_pRoutine      = nullptr;
        eCDynamicEntity *                                 m_pOldPlayer    = nullptr;
    };

    constexpr TSF32 g_fRunNear = 1e-4f;
} // namespace

// --- the stumble ----------------------------------------------------------------------------

TEST(CombatMoveStumbleData, ThePropertyTableTheDefaultsAndTheStateSubset)
{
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
    pMove->SetMoveDuration(1.0f);
    for (TSI32 i = 0; i < gCCombatMoveStumble::GetThisType().GetPropertyTypeCount(); ++i)
        if (gCCombatMoveStumble::GetThisType().GetPropertyType(i).GetPropertyName() == bCString("MoveDuration"))
            gCCombatMoveStumble::GetThisType().GetPropertyType(i).GetValueAsText(pMove, strText);
    EXPECT_STREQ(strText.GetText(), "25");
    bTObjArray<bCString>              arrNames;
    bTObjArray<bCString>              arrOther;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pMove->GetDependencies(arrNames, arrOther, arrTemplates);
    ASSERT_EQ(arrNames.GetCount(), 1) << "the empty name too";
    pMove->ReleaseReference();
}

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
    EXPECT_FALSE(m_pCombat->StartMove(pStumble, nullptr, gECombatMove_Stumble));
    EXPECT_TRUE(m_pMovement->m_arrCommands.empty());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    pStumble->SetAnimationFile(bCString("Aniguy_Wave_N_X"));

    // The body tracks 0 to 3 are taken, the overlays keep playing.
    PlayOn(eEMotionType_Primary2, "aniguy_bow");
    PlayOn(eEMotionType_Overlay1, "aniguy_bow");
    ASSERT_EQ(MotionOn(eEMotionType_Primary2), "aniguy_bow");
    gSComboDataStumble Combo;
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
    EXPECT_NEAR(Actor().GetPlaySpeed(eEMotionType_Primary1), 2.0f, g_fRunNear);
    EXPECT_EQ(MotionOn(eEMotionType_Primary2), "");
    EXPECT_EQ(Owner(eEMotionType_Primary2), 2);
    EXPECT_EQ(MotionOn(eEMotionType_Overlay1), "aniguy_bow");
    EXPECT_EQ(m_pMovement->Names(), (std::vector<std::string>{"EnableMovementFromSPU", "EnableRotationFromSPU"}));
    EXPECT_FALSE(m_pMovement->IsMovementFromSPUEnabled());
    EXPECT_FALSE(m_pMovement->IsRotationFromSPUEnabled());
    delete pInstance;

    // Through the component's stumble: the push along the attacker's axis
    // (its height does not push), 100 units over 0.2 s of real time.
    m_pSpecies->SetStumble(bCString("Stumble"));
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
        EXPECT_TRUE(m_pMovement->m_arrCommands[1].m_bFirst) << "the combat movement stays on";
        EXPECT_NEAR(m_pMovement->m_arrCommands[1].m_vecValue.GetZ(), Frame.fSpeed, 0.01f) << Frame.fPlayTime;
        EXPECT_EQ(m_pMovement->m_arrCommands[1].m_vecValue.GetY(), 0.0f);
    }
    EXPECT_EQ(m_pRoutine->GetAniState().GetValue(), gEAniState_Attack);

    // The natural end: the state, then the hand-back.
    m_pMovement->m_arrCommands.clear();
    Actor().SetPlayTime(eEMotionType_Primary1, 1.0f);
    EXPECT_FALSE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    EXPECT_EQ(m_pRoutine->GetAniState().GetValue(), gEAniState_Down);
    EXPECT_EQ(m_pRoutine->GetFallbackAniState().GetValue(), gEAniState_Attack) << "the fallback is left";
    EXPECT_EQ(Owner(eEMotionType_Primary1), 6);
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
    pRecord->m_vecMoveDirection = bCVector(1.0f, 0.0f, 0.0f);
    Actor().SetPlayTime(eEMotionType_Primary1, 0.3f);
    m_pMovement->m_arrCommands.clear();
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    ASSERT_EQ(m_pMovement->m_arrCommands.size(), 2u);
    EXPECT_NEAR(m_pMovement->m_arrCommands[1].m_vecValue.GetX(), 250.0f, 0.01f) << "distance / window";

    pStumble->Stop(m_pCombat->GetCurrentMoveInstance());
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
    EXPECT_EQ(Actor().GetPlaySpeed(eEMotionType_Primary1), 0.0f);
    EXPECT_EQ(m_pRoutine->GetAniState().GetValue(), gEAniState_Attack);

    // Without a movement component the body still plays; the run ends when
    // the motion stops.
    ASSERT_TRUE(m_pFighter->RemovePropertySet(m_pMovement));
    m_pMovement = nullptr;
    ASSERT_TRUE(m_pCombat->StartMove(pStumble, nullptr, gECombatMove_Stumble));
    EXPECT_TRUE(m_pCombat->UpdateCurrentMove());
    Actor().SetPlaySpeed(eEMotionType_Primary1, 0.0f);
    EXPECT_FALSE(m_pCombat->UpdateCurrentMove());
    EXPECT_EQ(m_pRoutine->GetAniState().GetValue(), gEAniState_Dead);
    EXPECT_EQ(m_pCombat->GetCurrentMove(), nullptr);
}
