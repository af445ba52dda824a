// The highlight, name, health and spawn indicators over a started sample
// world, and the sample library's default mode running 60 frames with the
// player facing an interactive object.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_locstring.h"
#include "engine/core/ts_processor.h"
#include "game/admin/ts_gameoptions.h"
#include "game/focus/ts_focuslightindicators2.h"
#include "game/focus/ts_focusmodule2.h"
#include "game/focus/ts_focusspawnindicator2.h"
#include "game/focus/ts_focussystem2.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "tests/game/ts_focusphysics.h"
#include "tests/game/ts_gamecamera.h"
#include "tests/game/ts_gametesting.h"
#include "tests/support/ts_headlessmountlist.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"

namespace
{
    // The tests read the highlight straight from this bit of the entity's flag word, so a check
    // sees what the indicator did to the entity and not what the indicator remembers.
    constexpr TSU32 c_u32Highlight = 0x00800000;

    bool Highlighted(eCEntity const * a_pEntity)
    {
        return (a_pEntity->GetEntityFlags().m_u32Bits & c_u32Highlight) != 0;
    }
    // Builds the candidate handed to an indicator. An entity gets score 1, and null gives an empty
    // proxy with score 0, which is how the tests say that nothing is in focus.
    gSFocusCandidate Focus(eCEntity * a_pEntity)
    {
        gSFocusCandidate Candidate;
        Candidate.Entity.SetEntity(a_pEntity);
        Candidate.Score = a_pEntity ? 1.0f : 0.0f;
        return Candidate;
    }

    // Gives each test its own sandboxed game with a started sample world. The physics scene is the
    // box scene, whose lists are static, and no test here adds a box, so its rays and capsule
    // queries report no hit and nothing can block the view to an object.
    class FocusIndicatorKinds : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The box scene's lists outlive a test because they are static. They are emptied here
            // before the world starts and again in TearDown, so boxes or records from one test
            // cannot reach the next.
            CBoxPhysicsScene::Reset();
            m_Game.Sandbox().Files().MakeFolder("data/raw/library/focus");
            m_Game.Sandbox().Files().Write(
                "bin/mountlist.ini",
                g_HeadlessMountList("..",
                                    {"ini=data/ini", "appdata=data/appdata", "save=data/save",
                                     "statistics=data/statistics", "data/common/workspace", "data/common/projects",
                                     "data/common/templates", "data/common/meshes", "data/common/materials",
                                     "data/common/images", "data/common/effects", "data/compiled", "data/raw"}));
            // The factory has to be in place before the world starts, because the application
            // makes the physics scene itself through this pointer.
            m_Game.App().m_pfnCreatePhysicsScene = &CBoxPhysicsScene::Make;
            // A failed ASSERT in SetUp ends it there and skips the test body, but TearDown still
            // runs. Later steps can therefore rely on the earlier ones having worked.
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pModule = gCFocusModule2::GetInstance();
            ASSERT_NE(m_pModule, nullptr);
        }
        // Runs before the fixture's members are destroyed, so the game still exists while the
        // session and the interaction list are cleared of what the test put in them.
        void TearDown() override
        {
            // The session is checked for null because this also runs when SetUp stopped early. The
            // player is replaced by an empty proxy so that the session does not keep pointing at
            // an entity of the finished test.
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetPlayer(eCEntityProxy());
            // These are raw pointers to components owned by their entities. They have to leave the
            // list while the entities still exist, which is before m_Game goes away.
            for (gCInteraction_PS * pInteraction : m_arrListed)
                gCInteractionAdmin::GetInstance().RemoveInteractionInROI(pInteraction);
            CBoxPhysicsScene::Reset();
        }
        // Starts from identity, turns the matrix to face a_vecForward with the world's up, then
        // sets the position. The default faces along +Z. A forward that is zero or parallel to up
        // would leave no definite sideways axis.
        static void Place(eCDynamicEntity * a_pEntity, bCVector const & a_vecPosition,
                          bCVector const & a_vecForward = bCVector(0.0f, 0.0f, 1.0f))
        {
            bCMatrix matWorld;
            matWorld.SetIdentity();
            matWorld.LookAt(a_vecForward.GetNormalized(), bCVector::GetUp());
            matWorld.ModifyTranslation(a_vecPosition);
            a_pEntity->SetWorldMatrix(matWorld);
        }
        // Creates the entity in the current world, so a world must be running. It is placed only
        // when creation succeeded, and null is passed on to the caller otherwise.
        static eCDynamicEntity * Entity(bCVector const & a_vecPosition = bCVector(0.0f))
        {
            eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            if (pEntity)
                Place(pEntity, a_vecPosition);
            return pEntity;
        }
        // An entity with a listed interaction component, rendering and
        // picking on.
        eCDynamicEntity * Interactive(bCVector const & a_vecPosition, char const * a_pcName = nullptr)
        {
            eCDynamicEntity * pEntity = Entity(a_vecPosition);
            if (a_pcName)
                pEntity->SetName(bCString(a_pcName));
            // The bits are added with OR, so flags the new entity already carries are kept.
            pEntity->GetEntityFlags().m_u32Bits |= 0x2 | 0x80;
            auto * pInteraction = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
            EXPECT_TRUE(pEntity->AddPropertySet(pInteraction));
            // Gives up the reference from CreateObject once the entity has the component. From
            // here on the entity keeps it alive, and the pointers in m_arrListed rely on that.
            pInteraction->ReleaseReference();
            gCInteractionAdmin::GetInstance().AddInteractionInROI(pInteraction);
            // Remembered so that TearDown can take the component off the interaction list again.
            m_arrListed.push_back(pInteraction);
            return pEntity;
        }
        // Writes the value to the override layer and then has the focus module apply the
        // configuration at once, so the next indicator call in the test already works with the new
        // value.
        static void SetOption(eTCfgOption<bool> const & a_Option, bool a_bValue)
        {
            a_Option.Set(eECfgLayer_Override, a_bValue);
            gCFocusModule2::GetInstance()->ApplyConfiguration();
        }

        CGameSandbox                    m_Game;
        gCFocusModule2 *                m_pModule = nullptr;
        // Holds no references. An entry is valid as long as the entity that Interactive made for
        // it.
        std::vector<gCInteraction_PS *> m_arrListed;
    };
} // namespace

// One indicator and the same entities are used from start to end, so each step begins with the
// highlight the previous step left. Reordering the steps changes what the later checks prove.
TEST_F(FocusIndicatorKinds, TheHighlightMovesWithTheFocusAndReachesTheChildrenOfAnNPC)
{
    auto * pIndicator = static_cast<gCFocusHighlightIndicator2 *>(gCFocusHighlightIndicator2::CreateObject());
    // The later step with the option off depends on this default: an indicator that is not
    // configurable ignores the option.
    EXPECT_FALSE(pIndicator->IsConfigurable());
    eCDynamicEntity * pA = Entity();
    eCDynamicEntity * pB = Entity();

    // From A to B: A is cleared, B set; the same entity again stays set.
    pIndicator->SetFocusCandidate(Focus(pA));
    EXPECT_TRUE(Highlighted(pA));
    pIndicator->SetFocusCandidate(Focus(pB));
    EXPECT_FALSE(Highlighted(pA));
    EXPECT_TRUE(Highlighted(pB));
    pIndicator->SetFocusCandidate(Focus(pB));
    EXPECT_TRUE(Highlighted(pB));
    // No focus: the old flag goes, none is set.
    pIndicator->SetFocusCandidate(Focus(nullptr));
    EXPECT_FALSE(Highlighted(pB));

    // An NPC with two attached children: all three; and a child of a plain
    // entity is left alone.
    eCDynamicEntity * pNPC    = Entity();
    auto *            pNPCSet = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(pNPC->AddPropertySet(pNPCSet));
    pNPCSet->ReleaseReference();
    eCDynamicEntity * pFirst  = Entity();
    eCDynamicEntity * pSecond = Entity();
    ASSERT_TRUE(pNPC->AttachChild(pFirst));
    ASSERT_TRUE(pNPC->AttachChild(pSecond));
    // The counterpart to the NPC's children. Entity pA has no NPC component, so its child must
    // stay dark even while pA itself is highlighted.
    eCDynamicEntity * pPlainChild = Entity();
    ASSERT_TRUE(pA->AttachChild(pPlainChild));
    pIndicator->SetFocusCandidate(Focus(pNPC));
    EXPECT_TRUE(Highlighted(pNPC) && Highlighted(pFirst) && Highlighted(pSecond));
    pIndicator->SetFocusCandidate(Focus(pA));
    // Moving the focus away has to undo the same set it marked. Clearing only the NPC would leave
    // both children lit.
    EXPECT_FALSE(Highlighted(pNPC) || Highlighted(pFirst) || Highlighted(pSecond));
    EXPECT_TRUE(Highlighted(pA));
    EXPECT_FALSE(Highlighted(pPlainChild));

    // The option off: the default (not configurable) still highlights; a
    // configurable one leaves everything as it is.
    SetOption(gSGameOptions::GetInstance().m_ShowFocusHighlights, false);
    // At this point pA holds the highlight and the option is off. It still moves to pB, because
    // the indicator is not configurable yet.
    pIndicator->SetFocusCandidate(Focus(pB));
    EXPECT_TRUE(Highlighted(pB));
    pIndicator->SetConfigurable(true);
    // With the option off and the indicator configurable, the call neither clears nor sets. So pB
    // keeps its flag although the candidate is now pA.
    pIndicator->SetFocusCandidate(Focus(pA));
    EXPECT_TRUE(Highlighted(pB));
    EXPECT_FALSE(Highlighted(pA));
    // Leaving the mode clears the held entity.
    pIndicator->Deactivate();
    // The option is still off and the indicator still configurable here, so clearing on
    // deactivation does not depend on the option.
    EXPECT_FALSE(Highlighted(pB));
    pIndicator->ReleaseReference();
}

// SetFocusCandidate gives the indicator its entity and OnPostRender queues the message with the
// entity renderer. A case therefore needs both calls, in that order, after BeginFrame has started
// a new queue.
TEST_F(FocusIndicatorKinds, TheNameIndicatorQueuesTheLocalisedFocusNameOfInteractiveEntities)
{
    auto * pIndicator = static_cast<gCFocusNameIndicator2 *>(gCFocusNameIndicator2::CreateObject());
    EXPECT_TRUE(pIndicator->IsConfigurable());
    gCGUIEntityRenderer * pRenderer = gCGUIEntityRenderer::GetInstance();
    pRenderer->BeginFrame();
    eCDynamicEntity * pChest = Interactive(bCVector(0.0f), "Chest_01");
    pIndicator->SetFocusCandidate(Focus(pChest));
    pIndicator->OnPostRender();
    ASSERT_EQ(pRenderer->GetQueuedMessages().size(), 1u);
    // Refers into the renderer's queue, so the fields are checked before the next BeginFrame.
    gCGUIEntityRenderer::gSScreenMessage const & Message = pRenderer->GetQueuedMessages()[0];
    EXPECT_EQ(Message.m_pEntity, pChest);
    // The text key is the entity's name with "FO_" in front, so Chest_01 looks up FO_Chest_01. The
    // expected text goes through the same lookup, which keeps the check independent of the
    // language and of whether the entry exists.
    EXPECT_TRUE(Message.m_strText == eCLocString(bCString("FO_Chest_01")).GetText());
    EXPECT_EQ(Message.m_u32Color, 0xFFE3D6B6u);
    EXPECT_EQ(Message.m_fAlpha, 1.0f);
    EXPECT_TRUE(Message.m_bFlag);
    EXPECT_EQ(Message.m_vecOffset, bCVector(0.0f, 10.0f, 0.0f));

    // No name for: an entity without interaction, a disabled focus name,
    // no focus at all, and the names option off while configurable.
    struct SCase
    {
        char const * m_pcWhat;
        eCEntity *   m_pEntity;
        bool         m_bShowNames;
        bool         m_bConfigurable;
        size_t       m_uQueued;
    } const arrCases[] = {
        {"plain", Entity(), true, true, 0},     {"none", nullptr, true, true, 0},
        {"option off", pChest, false, true, 0}, {"option off, not configurable", pChest, false, false, 1},
        {"option on", pChest, true, true, 1},
    };
    for (SCase const & Case : arrCases)
    {
        // A fresh queue for each row makes the count that of this row alone. Without it, messages
        // of earlier rows would be added in.
        pRenderer->BeginFrame();
        SetOption(gSGameOptions::GetInstance().m_ShowFocusNames, Case.m_bShowNames);
        pIndicator->SetConfigurable(Case.m_bConfigurable);
        pIndicator->SetFocusCandidate(Focus(Case.m_pEntity));
        pIndicator->OnPostRender();
        EXPECT_EQ(pRenderer->GetQueuedMessages().size(), Case.m_uQueued) << Case.m_pcWhat;
    }
    // The last row left the option on and the indicator configurable, and the chest gave one
    // message. An empty queue now can only come from the name type changed below.
    pRenderer->BeginFrame();
    static_cast<gCInteraction_PS *>(pChest->GetPropertySet(eEPropertySetType_Interaction))->AccessFocusNameType() =
        gEFocusNameType_Disable;
    pIndicator->SetFocusCandidate(Focus(pChest));
    pIndicator->OnPostRender();
    EXPECT_TRUE(pRenderer->GetQueuedMessages().empty());
    pIndicator->ReleaseReference();

    // The health indicator is an indicator that does nothing.
    auto * pHealth = static_cast<gCFocusIndicator2 *>(gCFocusHealthIndicator2::CreateObject());
    // Given the chest through the same two calls as the name indicator, it must leave the
    // highlight bit unset.
    pHealth->SetFocusCandidate(Focus(pChest));
    pHealth->OnPostRender();
    EXPECT_FALSE(Highlighted(pChest));
    EXPECT_EQ(std::string(pHealth->GetRawExt().GetText()), ".xfocind");
    pHealth->ReleaseReference();
}

// The same indicator goes through no marker, an Invalid one, a Valid one and an Invalid one again.
// Pointers are compared to tell a moved marker from a newly spawned one.
TEST_F(FocusIndicatorKinds, TheSpawnIndicatorKeepsSwapsAndTurnsItsMarker)
{
    eCTemplateEntity * pValid   = eCTemplateEntity::CreateNewEntity();
    eCTemplateEntity * pInvalid = eCTemplateEntity::CreateNewEntity();
    // The spawned marker carries its template's name, so the two names show which template was
    // used.
    pValid->SetName(bCString("Marker_Valid"));
    pInvalid->SetName(bCString("Marker_Invalid"));
    auto * pIndicator = static_cast<gCFocusSpawnIndicator2 *>(gCFocusSpawnIndicator2::CreateObject());

    // No templates: nothing spawned.
    gSTargetCandidate Target;
    Target.Position = bCVector(0.0f);
    Target.Normal   = bCVector::GetUp();
    Target.Score    = 0.0f;
    pIndicator->SetTargetCandidate(Target);
    // The score is 0 here as well, so it is the missing Invalid template that keeps a marker from
    // being spawned.
    EXPECT_EQ(pIndicator->GetSpawned().GetEntity(), nullptr);

    pIndicator->AccessValid().SetEntity(pValid);
    pIndicator->AccessInvalid().SetEntity(pInvalid);
    // The default target: the Invalid marker at the origin.
    pIndicator->SetTargetCandidate(Target);
    eCEntity * pFirst = pIndicator->GetSpawned().GetEntity();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(std::string(pFirst->GetName().GetText()), "Marker_Invalid");
    EXPECT_TRUE(pFirst->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary));
    // The position is read through the geometry entity, because the indicator hands out its marker
    // as a plain eCEntity.
    EXPECT_EQ(pFirst->QueryGeometryEntity()->GetWorldMatrix().GetTranslation(), bCVector(0.0f));

    // 0.3, then 0.7: one Valid marker, moved.
    Target.Score    = 0.3f;
    Target.Position = bCVector(100.0f, 0.0f, 50.0f);
    pIndicator->SetTargetCandidate(Target);
    eCEntity * pValidMarker = pIndicator->GetSpawned().GetEntity();
    ASSERT_NE(pValidMarker, nullptr);
    // Score 0 uses the Invalid template and a score above 0 the Valid one, so going from 0 to 0.3
    // must give a different entity.
    EXPECT_NE(pValidMarker, pFirst);
    EXPECT_EQ(std::string(pValidMarker->GetName().GetText()), "Marker_Valid");
    Target.Score    = 0.7f;
    Target.Position = bCVector(120.0f, 0.0f, 50.0f);
    pIndicator->SetTargetCandidate(Target);
    // Both 0.3 and 0.7 are above 0, so the marker is kept and only its position changes, from x =
    // 100 to x = 120.
    EXPECT_EQ(pIndicator->GetSpawned().GetEntity(), pValidMarker);
    EXPECT_EQ(pValidMarker->QueryGeometryEntity()->GetWorldMatrix().GetTranslation(), Target.Position);
    // Then 0: an Invalid one replaces it.
    Target.Score = 0.0f;
    pIndicator->SetTargetCandidate(Target);
    eCEntity * pSwapped = pIndicator->GetSpawned().GetEntity();
    ASSERT_NE(pSwapped, nullptr);
    // The tilt cases below keep score 0, so this marker stays in place and its pointer can be used
    // throughout the loop.
    EXPECT_NE(pSwapped, pValidMarker);
    EXPECT_EQ(std::string(pSwapped->GetName().GetText()), "Marker_Invalid");
    EXPECT_EQ(pIndicator->GetLastScore(), 0.0f);

    // The up axis follows the normal once it is more than 0.05 rad away.
    struct SCase
    {
        TSF32 m_fTilt;
        bool  m_bTurned;
    } const arrCases[] = {{0.04f, false}, {0.06f, true}, {1.0f, true}};
    for (SCase const & Case : arrCases)
    {
        // Brings the marker upright before each tilt. After the 0.06 case it leans by more than
        // 0.05 rad, so this call does turn it back, and the next angle is again measured from
        // straight up.
        Target.Normal = bCVector::GetUp();
        pIndicator->SetTargetCandidate(Target);
        // A unit vector leaning from up towards +X by the given angle. At 0.04 the marker stays
        // upright and is 0.04 rad off the normal; at 0.06 it turns and the angle drops to nearly
        // 0.
        Target.Normal = bCVector(std::sin(Case.m_fTilt), std::cos(Case.m_fTilt), 0.0f);
        pIndicator->SetTargetCandidate(Target);
        bCMatrix const & matWorld = pSwapped->QueryGeometryEntity()->GetWorldMatrix();
        TSF32 const      fOff     = matWorld.GetYAxis().GetAngleRad(Target.Normal);
        if (Case.m_bTurned)
            EXPECT_LT(fOff, 0.001f) << Case.m_fTilt;
        else
            EXPECT_NEAR(fOff, Case.m_fTilt, 0.001f) << Case.m_fTilt;
        // Holds for turned and unturned cases alike: aligning the marker must not shift it from
        // the target.
        EXPECT_EQ(matWorld.GetTranslation(), Target.Position);
    }
    bCMatrix matAlign;
    // Up and down are the hard case: their cross product is zero, so it gives no axis to turn
    // about, yet a half turn must still come out as a valid matrix.
    EXPECT_TRUE(gCFocusSpawnIndicator2::CalcAlignRotation(bCVector::GetUp(), matAlign, bCVector(0.0f, -1.0f, 0.0f)));
    EXPECT_TRUE(matAlign.IsValid()) << "opposite directions turn about a crossing axis";
    // Applies the result to the start direction. A matrix can be valid and still turn the wrong
    // way, so the direction reached is checked too.
    EXPECT_LT(bCVector::GetUp().GetTransformedDirection(matAlign).GetAngleRad(bCVector(0.0f, -1.0f, 0.0f)), 0.001f);

    // Leaving the mode lets the marker decay (one without components is
    // killed at once).
    pIndicator->Deactivate();
    eCEntity * pAfter = pIndicator->GetSpawned().GetEntity();
    EXPECT_TRUE(pAfter == nullptr || pAfter->IsKilled());
    pIndicator->ReleaseReference();
    // The test created both templates and gives up its references last, after the indicator that
    // refers to them has been released.
    pValid->ReleaseReference();
    pInvalid->ReleaseReference();
}

// What the entity renderer reads of an entity for its labels: whether it
// is the focus, whether its routine is dead, and how its label shows it,
// with and without a player in the session.
TEST_F(FocusIndicatorKinds, TheEntityRendererTellsTheFocusTheDeadAndTheAttitude)
{
    // Components are added step by step so that each entity differs in one respect: pPlain has no
    // interaction, pHidden and pGhost have their names disabled, pWolf and pGhost are characters,
    // and only pWolf has a routine.
    gCGUIEntityRenderer const * pRenderer = gCGUIEntityRenderer::GetInstance();
    eCDynamicEntity *           pPlain    = Entity(bCVector(0.0f, 0.0f, 10.0f));
    eCDynamicEntity *           pThing    = Interactive(bCVector(0.0f, 0.0f, 20.0f), "Thing");
    eCDynamicEntity *           pHidden   = Interactive(bCVector(0.0f, 0.0f, 30.0f), "Hidden");
    eCDynamicEntity *           pWolf     = Interactive(bCVector(0.0f, 0.0f, 40.0f), "Wolf");
    eCDynamicEntity *           pGhost    = Interactive(bCVector(0.0f, 0.0f, 50.0f), "Ghost");
    static_cast<gCInteraction_PS *>(pHidden->GetPropertySet(eEPropertySetType_Interaction))
        ->SetFocusNameType(bTPropertyContainer<gEFocusNameType>(gEFocusNameType_Disable));
    static_cast<gCInteraction_PS *>(pGhost->GetPropertySet(eEPropertySetType_Interaction))
        ->SetFocusNameType(bTPropertyContainer<gEFocusNameType>(gEFocusNameType_Disable));
    gCScriptRoutine_PS * pRoutine = nullptr;
    for (eCDynamicEntity * pCharacter : {pWolf, pGhost})
    {
        auto * pNpc = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
        EXPECT_TRUE(pCharacter->AddPropertySet(pNpc));
        pNpc->ReleaseReference();
    }
    pRoutine = static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject());
    EXPECT_TRUE(pWolf->AddPropertySet(pRoutine));
    pRoutine->ReleaseReference();
    // Set explicitly so that the later change to gEAIMode_Dead is the only difference between the
    // two IsDead checks on pWolf.
    pRoutine->SetAIMode(gEAIMode_Routine);

    typedef gCGUIEntityRenderer::EAttitude EAttitude;
    // Each row is checked twice, without and with a player. Only the character with its name
    // enabled changes, from Neutral to Character. A disabled name gives None in both passes, even
    // for a character.
    struct SCase
    {
        char const *     m_pcWhat;
        eCEntity const * m_pEntity;
        EAttitude        m_enuAlone;  // the session without a player
        EAttitude        m_enuPlayer; // with one
    } const arrCases[] = {
        {"no entity", nullptr, gCGUIEntityRenderer::EAttitude_None, gCGUIEntityRenderer::EAttitude_None},
        {"no interaction", pPlain, gCGUIEntityRenderer::EAttitude_None, gCGUIEntityRenderer::EAttitude_None},
        {"an object", pThing, gCGUIEntityRenderer::EAttitude_Neutral, gCGUIEntityRenderer::EAttitude_Neutral},
        {"its name disabled", pHidden, gCGUIEntityRenderer::EAttitude_None, gCGUIEntityRenderer::EAttitude_None},
        {"a character", pWolf, gCGUIEntityRenderer::EAttitude_Neutral, gCGUIEntityRenderer::EAttitude_Character},
        {"a character, its name disabled", pGhost, gCGUIEntityRenderer::EAttitude_None,
         gCGUIEntityRenderer::EAttitude_None},
    };
    gCSession * pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    // Starts the first pass from a known state, with no player in the session.
    pSession->SetPlayer(eCEntityProxy());
    for (SCase const & Case : arrCases)
        EXPECT_EQ(pRenderer->GetAttitude(Case.m_pEntity), Case.m_enuAlone) << Case.m_pcWhat;
    pSession->SetPlayer(eCEntityProxy(pPlain));
    // If the proxy did not resolve to a player, the second pass would only repeat the conditions
    // of the first.
    ASSERT_NE(pSession->GetPlayer(), nullptr);
    for (SCase const & Case : arrCases)
        EXPECT_EQ(pRenderer->GetAttitude(Case.m_pEntity), Case.m_enuPlayer) << Case.m_pcWhat << ", with a player";

    EXPECT_FALSE(pRenderer->IsDead(pWolf)) << "routine mode";
    pRoutine->SetAIMode(gEAIMode_Dead);
    EXPECT_TRUE(pRenderer->IsDead(pWolf));
    // pGhost has the NPC component but no routine, so being a character is not enough to count as
    // dead.
    EXPECT_FALSE(pRenderer->IsDead(pGhost)) << "no routine";
    EXPECT_FALSE(pRenderer->IsDead(nullptr));

    // Puts the focus on the entity directly, without a focus mode choosing it, so IsFocus is
    // tested apart from the selection.
    m_pModule->SetFocusEntity(pThing);
    ASSERT_EQ(m_pModule->GetFocusEntity(), pThing);
    EXPECT_TRUE(pRenderer->IsFocus(pThing));
    EXPECT_FALSE(pRenderer->IsFocus(pWolf));
    // Asked while pThing holds the focus, so null must not be taken for it.
    EXPECT_FALSE(pRenderer->IsFocus(nullptr));
    m_pModule->SetFocusEntity(nullptr);
    EXPECT_FALSE(pRenderer->IsFocus(pThing));
}

// Runs the whole path: the processor updates the module, the mode from the library picks the
// focus, and its indicators set the highlight and queue the name.
TEST_F(FocusIndicatorKinds, TheSampleDefaultModeNamesAndHighlightsTheObjectInFrontOfThePlayer)
{
    ASSERT_TRUE(g_WriteSampleWorldWithStory());
    gCFocusSystem2 * pSystem = m_pModule->GetSystem();
    ASSERT_NE(pSystem, nullptr);
    // The library is loaded only now because its documents were written just above, after SetUp
    // had already started the world.
    pSystem->LoadLibrary();
    // The raw documents just written are changes the module has seen: they
    // reload (and restart the mode's indicators) in its next processing,
    // which runs here, before the frames.
    m_pModule->Process();
    eCDynamicEntity * pCamera = Entity(bCVector(0.0f, 200.0f, 0.0f));
    // The player stands at (10, 0, 20) and, by the default of Place, faces along +Z. The three
    // chests are laid out around that.
    eCDynamicEntity * pPlayer = Entity(bCVector(10.0f, 0.0f, 20.0f));
    CTestCameraAdmin  CameraAdmin;
    CameraAdmin.m_pCamera = pCamera;
    gCSession::GetInstance()->SetPlayer(eCEntityProxy(pPlayer));
    // Ahead within reach, off to the side, and ahead beyond 3 m.
    eCDynamicEntity * pAhead = Interactive(bCVector(10.0f, 0.0f, 170.0f), "Chest_01");
    // It is 200 units along +X, nearer than 3 m (300 units), so its direction rules it out.
    // Chest_01 is 150 units straight ahead.
    eCDynamicEntity * pSide  = Interactive(bCVector(210.0f, 0.0f, 20.0f), "Chest_02");
    // Straight ahead like Chest_01, but 400 - 20 = 380 units away, so its distance rules it out.
    eCDynamicEntity * pFar   = Interactive(bCVector(10.0f, 0.0f, 400.0f), "Chest_03");
    ASSERT_TRUE(m_pModule->SetFocusMode(bCString("Default")));
    m_pModule->EnableAutoUpdate(true);

    // Every frame the object ahead is the focus, gets one name message and
    // is highlighted, and the others are not.
    gCGUIEntityRenderer * pRenderer = gCGUIEntityRenderer::GetInstance();
    // Counts the frames in which everything holds, so a failure shows how many frames were right
    // instead of reporting each bad one.
    int                   iFrames   = 0;
    for (int i = 0; i < 60; ++i)
    {
        // The order within a frame matters. BeginFrame starts an empty queue, processing chooses
        // the focus, and OnPostRender queues its name. Starting the queue after OnPostRender would
        // lose the message.
        pRenderer->BeginFrame();
        eCProcessor::GetInstance().Process(gCFocusModule2::ms_u32ProcessingMask);
        m_pModule->OnPostRender();
        auto const & arrQueued = pRenderer->GetQueuedMessages();
        // The size is tested before the first message is read, so an empty queue ends the
        // condition without touching element 0.
        if (m_pModule->GetFocusEntity() == pAhead && arrQueued.size() == 1 && arrQueued[0].m_pEntity == pAhead &&
            Highlighted(pAhead) && !Highlighted(pSide) && !Highlighted(pFar))
            ++iFrames;
    }
    // All 60 are required, so the focus must be right from the first frame on, with no frame to
    // settle and no flicker later.
    EXPECT_EQ(iFrames, 60);
    // Stops the updates before CameraAdmin, which is local to this test, goes out of scope.
    m_pModule->EnableAutoUpdate(false);
}
