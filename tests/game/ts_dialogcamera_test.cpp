#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/camera/ts_cameratypebase.h"
#include "game/camera/ts_dialogcamerastate.h"
#include "game/session/ts_session.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"

namespace
{
    // A shot whose solve answers what the test sets and counts its calls.
    class CShotType : public gCCameraTypeBase
    {
    public:
        TSBool TestCamera(gSCameraState &, bCVector * a_pPosition, bCVector * a_pLookAt) override
        {
            ++m_iTests;
            if (!m_bSolves)
                return TSFalse;
            if (a_pPosition)
                *a_pPosition = m_vecPosition;
            if (a_pLookAt)
                *a_pLookAt = bCVector(0.0f, 170.0f, 0.0f);
            return TSTrue;
        }
        bool     m_bSolves     = true;
        bCVector m_vecPosition = bCVector(0.0f, 400.0f, -600.0f);
        TSI32    m_iTests      = 0;
    };

    // A physics scene where a ray that starts or ends at the origin (a
    // camera that found no place) meets a wall; it records every ray.
    class CDialogScene : public eCPhysicsScene
    {
    public:
        static bCObjectBase * Make()
        {
            auto * pScene = new CDialogScene;
            pScene->BindPOType();
            s_pScene = pScene;
            return pScene;
        }
        void SetQueryIgnoreEntities(bTPtrArray<eCGeometryEntity *> & a_arrEntities) override
        {
            m_iIgnored = a_arrEntities.GetCount();
            eCPhysicsScene::SetQueryIgnoreEntities(a_arrEntities);
        }
        TSBool TraceRayNearestHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const *,
                                  TSU32 a_u32Flags, eCGeometryEntity const *, eEPropertySetType, eEShapeGroup) override
        {
            m_arrRays.push_back({a_vecOrigin, a_vecRay, a_u32Flags, m_iIgnored});
            bool const bAtOrigin = a_vecOrigin.GetMagnitude() < 1.0f || (a_vecOrigin + a_vecRay).GetMagnitude() < 1.0f;
            if (!bAtOrigin || !GetQueryReport())
                return TSFalse;
            GetQueryReport()->m_fDistance = 1.0f;
            return TSTrue;
        }
        struct SRay
        {
            bCVector vecOrigin;
            bCVector vecRay;
            TSU32    u32Flags;
            TSI32    iIgnored;
        };
        std::vector<SRay>            m_arrRays;
        TSI32                        m_iIgnored = 0;
        static inline CDialogScene * s_pScene   = nullptr;
    };

    // The sample world's player and an NPC standing before him at the
    // distance, with a camera admin whose library the test fills.
    class DialogCamera : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            gSDialogCameraState::ResetSavedVolumes();
            m_Game.App().m_pfnCreatePhysicsScene = &CDialogScene::Make;
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            ASSERT_TRUE(m_bWithStory ? g_WriteSampleWorldWithStory() : g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("World")), nullptr);
            m_pSession = gCSession::GetInstance();
            ASSERT_NE(m_pSession, nullptr);
            ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
            m_pPlayer = m_pSession->GetPlayer();
            ASSERT_NE(m_pPlayer, nullptr);
            m_pNpc = new eCDynamicEntity;
            m_pNpc->Create();
            m_pNpc->SetName(bCString("Dialog_Partner"));
            PlaceNpc(300.0f);
        }
        void TearDown() override
        {
            for (auto & Entry : m_mapShots)
                Entry.second->ReleaseReference();
            if (m_pNpc)
                m_pNpc->ReleaseReference();
            if (m_pSession)
                m_pSession->Stop();
            gSDialogCameraState::ResetSavedVolumes();
        }
        void PlaceNpc(TSF32 a_fDistance)
        {
            m_pNpc->SetWorldPosition(m_pPlayer->GetWorldPosition() + bCVector(0.0f, 0.0f, a_fDistance));
        }
        CShotType * Shot(char const * a_pcName, bool a_bSolves = true)
        {
            auto * pShot = new CShotType;
            pShot->SetFileTitleA(bCString(a_pcName));
            pShot->m_bSolves = a_bSolves;
            m_Admin.GetCameraTypes().Add(pShot);
            m_mapShots[a_pcName] = pShot;
            return pShot;
        }
        std::vector<std::string> Names(bTObjArray<bCString> const & a_arrNames) const
        {
            std::vector<std::string> arrResult;
            for (TSI32 i = 0; i < a_arrNames.GetCount(); ++i)
                arrResult.push_back(a_arrNames[i].GetText());
            return arrResult;
        }
        gSDialogCameraState & Dialogue() { return m_Admin.AccessDialogue(); }
        bCMatrix              Space() const
        {
            bCMatrix matSpace;
            matSpace.SetToTranslation(m_pPlayer->GetWorldPosition() + bCVector(0.0f, 170.0f, 150.0f));
            return matSpace;
        }

        CGameSandbox                       m_Game;
        gCRecordingScriptAdmin             m_Scripts;
        gCCameraAdmin                      m_Admin;
        gCSession *                        m_pSession = nullptr;
        eCDynamicEntity *                  m_pPlayer  = nullptr;
        eCDynamicEntity *                  m_pNpc     = nullptr;
        std::map<std::string, CShotType *> m_mapShots;
        // The sample world with its story documents (the camera library).
        bool m_bWithStory = false;
    };

    // The same, with the sample world's raw camera library written and
    // mounted.
    class DialogCameraSample : public DialogCamera
    {
    protected:
        void SetUp() override
        {
            m_bWithStory = true;
            m_Game.MountRawLibraries();
            DialogCamera::SetUp();
        }
    };
} // namespace

TEST_F(DialogCamera, RatingKeepsTheWidestWorkingRunOfTheBestConfiguration)
{
    // Configuration 1: the npc shots work at near only; configuration 2
    // from medium to near. The player's far shot works in both (a tie
    // keeps configuration 1), its medium shot is missing.
    Shot("cam_dialog_player_1_far");
    Shot("cam_dialog_player_2_far");
    Shot("cam_dialog_npc_1_far", false);
    Shot("cam_dialog_npc_1_medium", false);
    Shot("cam_dialog_npc_1_near");
    Shot("cam_dialog_npc_2_far", false);
    Shot("cam_dialog_npc_2_medium");
    Shot("cam_dialog_npc_2_near");
    // Closeups are missing: judged from the origin, where the scene is
    // blocked, they do not count.
    Dialogue().Speaker.SetEntity(m_pNpc);
    Dialogue().Listener.SetEntity(m_pPlayer);
    ASSERT_TRUE(Dialogue().RateCameras(&m_Admin, Space(), false));
    EXPECT_EQ(Names(Dialogue().NpcCameras),
              (std::vector<std::string>{"cam_dialog_npc_2_medium", "cam_dialog_npc_2_near"}));
    EXPECT_EQ(Names(Dialogue().PlayerCameras), (std::vector<std::string>{"cam_dialog_player_1_far"}));
    EXPECT_FALSE(Dialogue().IsMirrored());
    // Each shot is solved for both variants; after the run ends at a
    // failure nothing tighter is tried.
    EXPECT_EQ(m_mapShots["cam_dialog_npc_2_far"]->m_iTests, 2);
    EXPECT_EQ(m_mapShots["cam_dialog_player_1_far"]->m_iTests, 2);
    // Every view ray carries the dialogue's query flags.
    ASSERT_NE(CDialogScene::s_pScene, nullptr);
    for (auto const & Ray : CDialogScene::s_pScene->m_arrRays)
        EXPECT_EQ(Ray.u32Flags, 49431u);
}

TEST_F(DialogCamera, AFailureAfterAWorkingShotEndsTheRun)
{
    Shot("cam_dialog_player_1_far");
    Shot("cam_dialog_npc_1_far", false);
    Shot("cam_dialog_npc_1_medium");
    Shot("cam_dialog_npc_1_near", false);
    CShotType * const pCloseup = Shot("cam_dialog_npc_1_closeup");
    Dialogue().Speaker.SetEntity(m_pNpc);
    Dialogue().Listener.SetEntity(m_pPlayer);
    ASSERT_TRUE(Dialogue().RateCameras(&m_Admin, Space(), false));
    EXPECT_EQ(Names(Dialogue().NpcCameras), (std::vector<std::string>{"cam_dialog_npc_1_medium"}));
    EXPECT_EQ(pCloseup->m_iTests, 0);
}

TEST_F(DialogCamera, WithoutConfigurationsTheRolesFallBackToTheirCloseups)
{
    struct SCase
    {
        char const * pcName;
        bool         bNpcFallBack;    // the npc fall-back closeup exists and solves
        bool         bPlayerFallBack; // the same for the player
        bool         bMirrored;       // each blocked line turns the mirror choice
    } const arrCases[] = {
        {"both blocked", false, false, false},
        {"npc free", true, false, true},
        {"both free", true, true, false},
    };
    for (SCase const & Case : arrCases)
    {
        for (auto & Entry : m_mapShots)
            Entry.second->ReleaseReference();
        m_mapShots.clear();
        m_Admin.GetCameraTypes().RemoveAll();
        if (Case.bNpcFallBack)
            Shot("cam_dialog_npc_0_closeup");
        if (Case.bPlayerFallBack)
            Shot("cam_dialog_player_0_closeup");
        Dialogue().Speaker.SetEntity(m_pNpc);
        Dialogue().Listener.SetEntity(m_pPlayer);
        ASSERT_TRUE(Dialogue().RateCameras(&m_Admin, Space(), false)) << Case.pcName;
        EXPECT_EQ(Names(Dialogue().NpcCameras), (std::vector<std::string>{"cam_dialog_npc_0_closeup"})) << Case.pcName;
        EXPECT_EQ(Names(Dialogue().PlayerCameras), (std::vector<std::string>{"cam_dialog_player_0_closeup"}))
            << Case.pcName;
        EXPECT_EQ(Dialogue().IsMirrored() != TSFalse, Case.bMirrored) << Case.pcName;
        // Each fall-back is tested once per rating.
        for (auto & Entry : m_mapShots)
            EXPECT_EQ(Entry.second->m_iTests, 1) << Case.pcName << " " << Entry.first;
    }
}

TEST_F(DialogCamera, TheViewTestCastsSixRaysSpeakerFirst)
{
    ASSERT_NE(CDialogScene::s_pScene, nullptr);
    CDialogScene &            Scene = *CDialogScene::s_pScene;
    bTObjArray<eCEntityProxy> arrSpeaker;
    bTObjArray<eCEntityProxy> arrListener;
    bTObjArray<eCEntityProxy> arrBoth;
    eCEntityProxy             Proxy;
    Proxy.SetEntity(m_pNpc);
    arrSpeaker.Add(Proxy);
    arrBoth.Add(Proxy);
    Proxy.SetEntity(m_pPlayer);
    arrListener.Add(Proxy);
    arrBoth.Add(Proxy);
    bCVector const vecCamera(100.0f, 300.0f, -500.0f);
    bCVector const vecA(0.0f, 170.0f, 300.0f);
    bCVector const vecB(0.0f, 170.0f, 0.0f);
    Scene.m_arrRays.clear();
    EXPECT_TRUE(gSDialogCameraState::IsDialogViewFree(vecCamera, arrSpeaker, arrListener, arrBoth, vecA, vecB));
    ASSERT_EQ(Scene.m_arrRays.size(), 6u);
    bCVector const vecUp(0.0f, 1.0f, 0.0f);
    bCVector const v = vecA - vecCamera;
    bCVector       s = vecUp.GetCrossProduct(v);
    s.Normalize();
    struct SExpected
    {
        bCVector vecOrigin;
        bCVector vecRay;
        TSI32    iIgnored;
    } const arrExpected[] = {
        {vecA, vecCamera - vecA, 1},
        {vecCamera + s * 30.0f, v + s * 20.0f + vecUp * 10.0f, 2},
        {vecCamera - s * 30.0f, v - s * 20.0f + vecUp * 10.0f, 2},
    };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR((Scene.m_arrRays[i].vecOrigin - arrExpected[i].vecOrigin).GetMagnitude(), 0.0f, 1e-3f) << i;
        EXPECT_NEAR((Scene.m_arrRays[i].vecRay - arrExpected[i].vecRay).GetMagnitude(), 0.0f, 1e-3f) << i;
        EXPECT_EQ(Scene.m_arrRays[i].iIgnored, arrExpected[i].iIgnored) << i;
    }
    // The listener's head after the speaker's.
    EXPECT_NEAR((Scene.m_arrRays[3].vecOrigin - vecB).GetMagnitude(), 0.0f, 1e-3f);
    // From the origin the first ray is blocked and the test stops there.
    Scene.m_arrRays.clear();
    EXPECT_FALSE(gSDialogCameraState::IsDialogViewFree(bCVector(0.0f, 0.0f, 0.0f), arrSpeaker, arrListener, arrBoth,
                                                       vecA, vecB));
    EXPECT_EQ(Scene.m_arrRays.size(), 1u);
    // The line test sets no ignore list: it keeps the one set last.
    Scene.m_iIgnored = 7;
    Scene.m_arrRays.clear();
    EXPECT_TRUE(gSDialogCameraState::IsDialogLineFree(vecCamera, m_pNpc, vecA));
    ASSERT_EQ(Scene.m_arrRays.size(), 1u);
    EXPECT_EQ(Scene.m_arrRays[0].iIgnored, 7);
    EXPECT_EQ(Scene.m_arrRays[0].u32Flags, 49431u);
}

TEST_F(DialogCamera, RoleChangesFrameBothHeadsAndWalkTheLists)
{
    // One working configuration: far and medium for both roles.
    for (char const * pcName : {"cam_dialog_player_1_far", "cam_dialog_player_1_medium", "cam_dialog_npc_1_far",
                                "cam_dialog_npc_1_medium", "cam_dialog_player_1_near", "cam_dialog_npc_1_near"})
        Shot(pcName, std::string(pcName).find("near") == std::string::npos);
    bCVector const vecUp(0.0f, 1.0f, 0.0f);

    // 300 apart, the NPC speaking: the space lies 100 from the player's
    // head towards the NPC.
    PlaceNpc(300.0f);
    bCVector const vecNpc    = gSDialogCameraState::GetDialogHeadPoint(m_pNpc);
    bCVector const vecPlayer = gSDialogCameraState::GetDialogHeadPoint(m_pPlayer);
    ASSERT_NEAR((vecNpc - vecPlayer).GetMagnitude(), 300.0f, 1.0f);
    m_Scripts.m_arrCalls.clear();
    Dialogue().UpdateRoles(m_pNpc, m_pPlayer, false, false, &m_Admin);
    EXPECT_TRUE(m_Admin.IsDialogCameraActive());
    EXPECT_STREQ(m_Admin.GetCurrentCameraName().GetText(), "cam_dialog_npc_1_far");
    bCVector vecToNpc = vecNpc - vecPlayer;
    vecToNpc.Normalize();
    EXPECT_NEAR((m_Admin.GetCameraTargetSpace().GetTranslation() - (vecPlayer + vecToNpc * 100.0f)).GetMagnitude(),
                0.0f, 1e-2f);
    EXPECT_NEAR(m_Admin.GetCameraDistanceForFixTargetRotation(), (vecNpc - vecPlayer).GetMagnitude(), 1e-2f);
    EXPECT_TRUE(gSDialogCameraState::AreVolumesLowered());
    auto const arrStarts = m_Scripts.Calls("OnStart_DialogCamera");
    ASSERT_EQ(arrStarts.size(), 1u);
    EXPECT_EQ(arrStarts[0].iParam, 1);

    // Its second and third lines: the medium shot, then the list is used up
    // and the camera stays.
    Dialogue().UpdateRoles(m_pNpc, m_pPlayer, false, false, &m_Admin);
    EXPECT_STREQ(m_Admin.GetCurrentCameraName().GetText(), "cam_dialog_npc_1_medium");
    Dialogue().UpdateRoles(m_pNpc, m_pPlayer, false, false, &m_Admin);
    EXPECT_STREQ(m_Admin.GetCurrentCameraName().GetText(), "cam_dialog_npc_1_medium");

    // The player answers: his list, rated again with the mirror kept and
    // the script told 0; the NPC's next line starts its list again.
    m_Scripts.m_arrCalls.clear();
    Dialogue().UpdateRoles(m_pPlayer, m_pNpc, false, false, &m_Admin);
    EXPECT_STREQ(m_Admin.GetCurrentCameraName().GetText(), "cam_dialog_player_1_far");
    ASSERT_EQ(m_Scripts.Calls("OnStart_DialogCamera").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("OnStart_DialogCamera")[0].iParam, 0);
    Dialogue().UpdateRoles(m_pNpc, m_pPlayer, false, false, &m_Admin);
    EXPECT_STREQ(m_Admin.GetCurrentCameraName().GetText(), "cam_dialog_npc_1_far");

    // The end: the scripts are told, the volumes come back, the roles go.
    m_Scripts.m_arrCalls.clear();
    Dialogue().Stop(&m_Admin);
    EXPECT_FALSE(m_Admin.IsDialogCameraActive());
    EXPECT_FALSE(gSDialogCameraState::AreVolumesLowered());
    EXPECT_EQ(m_Scripts.Calls("OnStop_DialogCamera").size(), 1u);
    EXPECT_EQ(Dialogue().Speaker.GetEntity(), nullptr);
    bCVector vecPoint(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(m_Admin.GetAutoFocusTargetOverwrite(vecPoint));

    // 50 apart, the player speaking first: his head is pushed to 200 from
    // the NPC's and the space lies 100 from the pushed head.
    // (Another camera first: a shot equal to the current one only
    // refreshes it.)
    Dialogue().Reset();
    m_Admin.SetCurrentCameraByName(bCString("cam_dialog_player_1_medium"), true, false);
    PlaceNpc(50.0f);
    bCVector const vecNear = gSDialogCameraState::GetDialogHeadPoint(m_pNpc);
    Dialogue().UpdateRoles(m_pPlayer, m_pNpc, false, false, &m_Admin);
    bCVector vecAway = vecPlayer - vecNear;
    vecAway.Normalize();
    bCVector const vecPushed = vecNear + vecAway * 200.0f;
    EXPECT_STREQ(m_Admin.GetCurrentCameraName().GetText(), "cam_dialog_npc_1_far");
    EXPECT_NEAR((m_Admin.GetCameraTargetSpace().GetTranslation() - (vecPushed - vecAway * 100.0f)).GetMagnitude(), 0.0f,
                1e-2f);
    (void)vecUp;
    Dialogue().Stop(&m_Admin);
}

TEST_F(DialogCamera, AStartShowsTheStartUpShotOrUnderAFixedCameraRatesAtOnce)
{
    Shot("cam_dialog_startup");
    m_Scripts.m_arrCalls.clear();
    Dialogue().UpdateRoles(m_pNpc, m_pPlayer, false, true, &m_Admin);
    EXPECT_STREQ(m_Admin.GetCurrentCameraName().GetText(), "cam_dialog_startup");
    EXPECT_TRUE(Dialogue().StartupShown);
    EXPECT_FALSE(Dialogue().Running);
    ASSERT_EQ(m_Scripts.Calls("OnStart_DialogCamera").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("OnStart_DialogCamera")[0].iParam, 0);
    Dialogue().Stop(&m_Admin);

    // Under a fixed camera: told 0, rated, the volumes lowered, told 1, and
    // the camera stays the fixed one.
    bCMatrix matSpace;
    matSpace.SetToTranslation(bCVector(0.0f, 0.0f, 0.0f));
    m_Admin.SetFixCamera(matSpace, bCVector(0.0f, 100.0f, -300.0f), true, 60.0f, 30.0f, 500.0f, 360.0f, 1000.0f,
                         1000.0f, 30.0f, 180.0f, false);
    bCString const strFixed = m_Admin.GetCurrentCameraName();
    m_Scripts.m_arrCalls.clear();
    Dialogue().UpdateRoles(m_pNpc, m_pPlayer, false, true, &m_Admin);
    auto const arrStarts = m_Scripts.Calls("OnStart_DialogCamera");
    ASSERT_EQ(arrStarts.size(), 2u);
    EXPECT_EQ(arrStarts[0].iParam, 0);
    EXPECT_EQ(arrStarts[1].iParam, 1);
    EXPECT_TRUE(Dialogue().Running);
    EXPECT_TRUE(gSDialogCameraState::AreVolumesLowered());
    EXPECT_TRUE(m_Admin.GetCurrentCameraName() == strFixed);
    m_Admin.StopFixCamera();
    Dialogue().Stop(&m_Admin);

    // Missing or identical roles change nothing.
    Dialogue().UpdateRoles(nullptr, m_pPlayer, false, true, &m_Admin);
    Dialogue().UpdateRoles(m_pNpc, m_pNpc, false, true, &m_Admin);
    Dialogue().UpdateRoles(m_pNpc, m_pPlayer, false, true, nullptr);
    EXPECT_FALSE(m_Admin.IsDialogCameraActive());
}

TEST_F(DialogCameraSample, TheSampleLibraryFramesTheElderWithTheCloseupFallBacks)
{
    // The sample camera library holds the start-up shot but no rated
    // configuration: a talk with the sample world's elder falls back to
    // both closeups, each line test from the origin (no closeup solves)
    // turning the mirror choice once.
    ASSERT_TRUE(m_Admin.ReadCameraDocs());
    EXPECT_NE(m_Admin.GetCameraTypes().Find(bCString("cam_dialog_startup")), nullptr);
    EXPECT_EQ(m_Admin.GetCameraTypes().Find(bCString("cam_dialog_player_1_far")), nullptr);
    eCEntity * const pElder = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(g_pcSampleElderName));
    ASSERT_NE(pElder, nullptr);
    ASSERT_NE(CDialogScene::s_pScene, nullptr);
    CDialogScene::s_pScene->m_arrRays.clear();
    Dialogue().Speaker.SetEntity(pElder);
    Dialogue().Listener.SetEntity(m_pPlayer);
    ASSERT_TRUE(Dialogue().RateCameras(&m_Admin, Space(), false));
    EXPECT_EQ(Names(Dialogue().NpcCameras), (std::vector<std::string>{"cam_dialog_npc_0_closeup"}));
    EXPECT_EQ(Names(Dialogue().PlayerCameras), (std::vector<std::string>{"cam_dialog_player_0_closeup"}));
    EXPECT_FALSE(Dialogue().IsMirrored());
    // One line test per role, from each head back to the camera's place.
    auto const & arrRays = CDialogScene::s_pScene->m_arrRays;
    ASSERT_EQ(arrRays.size(), 2u);
    bCVector const arrHeads[] = {gSDialogCameraState::GetDialogHeadPoint(pElder),
                                 gSDialogCameraState::GetDialogHeadPoint(m_pPlayer)};
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_NEAR((arrRays[i].vecOrigin - arrHeads[i]).GetMagnitude(), 0.0f, 1e-3f) << i;
        EXPECT_NEAR((arrRays[i].vecOrigin + arrRays[i].vecRay).GetMagnitude(), 0.0f, 1e-3f) << i;
    }
}
