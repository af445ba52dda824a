// The drawing indicators in a game with its graphics device: the screen
// point's quad, colour, lock and draw-callback registration, and the
// crosshair's camera, projection, morph weight and alpha over a test mesh of
// two sub-meshes (one without a material).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"
#include "game/focus/ts_focuscrosshairindicator2.h"
#include "game/focus/ts_focusscreenpointindicator2.h"
#include "game/script/ts_scriptadmin.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tests/engine/ts_meshtesting.h"
#include "tests/engine/ts_resourcetesting.h"
#include "tests/game/ts_gametesting.h"

namespace
{
    // A material shader drawn in one pass that records the morph weights
    // and the alpha it is given.
    class CFocusRecordingShader : public eCShaderBase
    {
        TS_DECLARE_PROPERTYOBJECT(CFocusRecordingShader, eCShaderBase)

    public:
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32, eSShaderMaterialIllumination *,
                         eEShaderMaterialLightmapCombi, bool, TSU8) override
        {
            a_arrPasses.AddNew();
            return true;
        }
        bool ExecutePass(TSI32) override { return true; }
        void SetMorphTargetWeights(bCVector const & a_vecWeights) override { m_arrWeights.push_back(a_vecWeights); }
        void SetGlobalAlpha(TSF32 a_fAlpha, TSI32 a_iSlot) override
        {
            m_arrAlphas.push_back(a_fAlpha);
            eCShaderBase::SetGlobalAlpha(a_fAlpha, a_iSlot);
        }
        std::vector<bCVector> m_arrWeights;
        std::vector<TSF32>    m_arrAlphas;
    };

    // The game's script admin, found before the application's: each script
    // writes its value through the block the call hands it.
    class CBlockScriptAdmin : public gCScriptAdmin
    {
    public:
        std::intptr_t CallScript(gSScript * a_pScript, eCEntity *, eCEntity *, std::intptr_t a_iParam) override
        {
            std::string const strName = a_pScript && a_pScript->m_pName ? a_pScript->m_pName->GetText() : "";
            m_arrCalls.push_back(strName);
            if (!a_iParam)
                return 0;
            if (strName == "Blend")
                *reinterpret_cast<TSF32 *>(a_iParam) = m_fBlend;
            else if (strName == "Fade")
            {
                auto * pBlock = reinterpret_cast<TSF32 *>(a_iParam);
                m_fSeenBlend  = pBlock[0];
                pBlock[1]     = m_fFade;
            }
            else if (strName == "Transform")
            {
                m_bSawIdentity = *reinterpret_cast<bCMatrix *>(a_iParam) == bCMatrix::GetIdentity();
                reinterpret_cast<bCMatrix *>(a_iParam)->SetToScaling(7.0f);
            }
            return 0;
        }
        TSF32                    m_fBlend       = 0.0f;
        TSF32                    m_fFade        = 0.0f;
        TSF32                    m_fSeenBlend   = -1.0f;
        bool                     m_bSawIdentity = false;
        std::vector<std::string> m_arrCalls;
    };

    class FocusDrawnIndicators : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A window (and back buffer) of 1600 x 900, a mode the display
            // offers.
            d3d9::AddMode(0, {1600, 900, 60, D3DFMT_X8R8G8B8});
            m_Game.App().m_bHeadless = TSFalse;
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            ASSERT_TRUE(m_Game.App().SetResolutionEx(0, 1600, 900, 60, eCWindow::eEWindowMode_Framed));
            ASSERT_TRUE(m_Game.App().Reset());
            ASSERT_NE(eCGfxAdmin::GetInstance(), nullptr);
            SetFrameTime(62.5f);
        }
        void TearDown() override
        {
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            eCTimer::GetInstance().Restart();
        }
        // The next frames last the milliseconds.
        static void SetFrameTime(TSF32 a_fMilliseconds)
        {
            eCTimer & Timer = eCTimer::GetInstance();
            Timer.SetSleep([](TSU32, void *) {}, nullptr);
            Timer.SetFixedFrameTime(a_fMilliseconds);
            Timer.Update(TSFalse);
        }
        static void SetViewport(TSI32 a_iWidth, TSI32 a_iHeight)
        {
            eCGfxShared::eSGfxViewport Viewport{};
            Viewport.m_Rect.SetRect(0, 0, a_iWidth, a_iHeight);
            Viewport.m_fMinZ = 0.0f;
            Viewport.m_fMaxZ = 1.0f;
            ASSERT_EQ(eCGfxAdmin::GetInstance()->GetAccessToMixer().SetViewport(Viewport), bEResult_Ok);
        }
        void Bind(eCScriptProxyScript & a_Proxy, char const * a_pcName)
        {
            a_Proxy.SetScript(bCString(a_pcName));
            a_Proxy.GetScript()->m_pScriptModule = &m_iLibrary;
        }

        CGameSandbox      m_Game;
        CBlockScriptAdmin m_Scripts;
        int               m_iLibrary = 0;
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(CFocusRecordingShader, eCShaderBase)

TEST_F(FocusDrawnIndicators, TheScreenPointDrawsItsQuadAtTheViewportsPointWithTheFollowedOpacity)
{
    auto * pIndicator = static_cast<gCFocusScreenPointIndicator2 *>(gCFocusScreenPointIndicator2::CreateObject());
    EXPECT_EQ(pIndicator->GetSize(), bCVector2(32.0f, 32.0f));
    EXPECT_EQ(pIndicator->GetPosition(), bCVector2(0.5f, 0.5f));
    eCImageResource2 * pImage = eCResource2::GetImage(bCString("FocusPoint"));
    ASSERT_NE(pImage, nullptr);
    eCResource2TestAccess::SetState(*pImage, eEResourceState_Loaded);
    pIndicator->SetImage(bCString("FocusPoint"));

    // Twice: one registration, one lock.
    eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    ASSERT_NE(pDevice, nullptr);
    TSU32 const u32Locks = pImage->GetLockCount();
    pIndicator->Activate();
    pIndicator->Activate();
    EXPECT_EQ(pIndicator->GetHeldImage(), pImage);
    EXPECT_EQ(pImage->GetLockCount(), u32Locks + 1);
    auto Registrations = [&]()
    {
        int iCount = 0;
        for (eIGuiDrawCallback * pCallback : pDevice->GetDrawCallbacks())
            iCount += pCallback == static_cast<eIGuiDrawCallback *>(pIndicator) ? 1 : 0;
        return iCount;
    };
    EXPECT_EQ(Registrations(), 1);

    // The opacity: no script, no delay: 1 at once; a script's 2 and -1 are
    // followed, and drawn clamped.
    pIndicator->OnPostRender();
    EXPECT_EQ(pIndicator->GetShownOpacity(), 1.0f);
    struct SCase
    {
        TSF32 m_fOpacity;
        TSU32 m_u32Color;
    } const arrColors[] = {
        {1.0f, 0xFFFFFFFFu}, {0.5f, 0x7FFFFFFFu}, {2.0f, 0xFFFFFFFFu}, {-1.0f, 0x00FFFFFFu}, {0.0f, 0x00FFFFFFu}};
    for (SCase const & Case : arrColors)
        EXPECT_EQ(gCFocusScreenPointIndicator2::GetQuadColor(Case.m_fOpacity), Case.m_u32Color) << Case.m_fOpacity;
    Bind(pIndicator->AccessOnCalcBlendFactor(), "Blend");
    m_Scripts.m_fBlend = 2.0f;
    pIndicator->OnPostRender();
    EXPECT_EQ(pIndicator->GetOpacityTarget(), 2.0f);
    // A delay: 1 falls to 0 in the delay, by 0.0625 / 0.5 a frame.
    pIndicator->SetBlendDelay(0.5f);
    m_Scripts.m_fBlend = -1.0f;
    pIndicator->OnPostRender();
    EXPECT_NEAR(pIndicator->GetShownOpacity(), 2.0f - 0.125f, 1e-5f);

    // The quad on 1280 x 720, the mixer's view matrix restored.
    SetViewport(1280, 720);
    eCGfxMixerAdmin & Mixer = eCGfxAdmin::GetInstance()->GetAccessToMixer();
    bCMatrix          matGuiScale;
    matGuiScale.SetToScaling(bCVector(2.0f, 2.0f, 1.0f));
    ASSERT_EQ(Mixer.SetViewMatrix(matGuiScale), bEResult_Ok);
    eCSprite Sprite;
    ASSERT_TRUE(pIndicator->AppendQuad(Sprite));
    ASSERT_EQ(Sprite.GetRecordCount(), 1);
    eCSprite::SRecord const & Quad = Sprite.GetRecord(0);
    EXPECT_EQ(Quad.m_arrCorners[0][0], 624.0f);
    EXPECT_EQ(Quad.m_arrCorners[0][1], 344.0f);
    EXPECT_EQ(Quad.m_arrCorners[3][0], 656.0f);
    EXPECT_EQ(Quad.m_arrCorners[3][1], 376.0f);
    EXPECT_EQ(Quad.m_u32Color, 0xFFFFFFFFu);
    bCMatrix matAfter;
    ASSERT_EQ(Mixer.GetViewMatrix(matAfter), bEResult_Ok);
    EXPECT_EQ(matAfter, matGuiScale);
    // Another place and size.
    pIndicator->SetPosition(bCVector2(0.25f, 0.75f));
    pIndicator->SetSize(bCVector2(64.0f, 16.0f));
    ASSERT_TRUE(pIndicator->AppendQuad(Sprite));
    ASSERT_EQ(Sprite.GetRecordCount(), 2);
    EXPECT_EQ(Sprite.GetRecord(1).m_arrCorners[0][0], 288.0f);
    EXPECT_EQ(Sprite.GetRecord(1).m_arrCorners[0][1], 532.0f);
    EXPECT_EQ(Sprite.GetRecord(1).m_arrCorners[3][0], 352.0f);
    EXPECT_EQ(Sprite.GetRecord(1).m_arrCorners[3][1], 548.0f);
    // Data not loaded: nothing is drawn in that frame.
    eCResource2TestAccess::SetState(*pImage, eEResourceState_Failed);
    EXPECT_FALSE(pIndicator->AppendQuad(Sprite));
    EXPECT_EQ(Sprite.GetRecordCount(), 2);
    eCResource2TestAccess::SetState(*pImage, eEResourceState_Loaded);

    // The one Deactivate gives back the one lock and the registration.
    pIndicator->Deactivate();
    EXPECT_EQ(pImage->GetLockCount(), u32Locks);
    EXPECT_EQ(pIndicator->GetHeldImage(), nullptr);
    EXPECT_EQ(Registrations(), 0);
    EXPECT_FALSE(pIndicator->AppendQuad(Sprite));

    // An image name without a resource: nothing held, but registered.
    pIndicator->SetImage(bCString(""));
    pIndicator->Activate();
    EXPECT_EQ(pIndicator->GetHeldImage(), nullptr);
    EXPECT_EQ(Registrations(), 1);
    pIndicator->Deactivate();
    pIndicator->ReleaseReference();
}

TEST_F(FocusDrawnIndicators, TheCrossHairDrawsItsMeshWithItsOwnCameraMorphWeightAndAlpha)
{
    auto * pIndicator = static_cast<gCFocusCrossHairIndicator2 *>(gCFocusCrossHairIndicator2::CreateObject());
    EXPECT_EQ(std::string(pIndicator->GetMeshName().GetText()), "Crosshair._xmsh");
    bCPropertyTypeBase const * pDelay =
        gCFocusCrossHairIndicator2::GetThisType().FindPropertyTemplate(bCString("PeakDelay"));
    ASSERT_NE(pDelay, nullptr);
    EXPECT_EQ(std::string(pDelay->GetPropertyCategory().GetText()), "PeakMode");
    EXPECT_EQ(std::string(pDelay->GetPropertyDescription().GetText()),
              "The duration (in seconds) it takes for the peak value to fall from 1.0 to 0.0");

    // Projection and view: on 1600 x 900 the Y scale carries the aspect.
    bCMatrix const matProjection = pIndicator->GetCrossHairProjection(1600.0f / 900.0f);
    EXPECT_FLOAT_EQ(matProjection.GetElement(0, 0), 0.001f);
    EXPECT_NEAR(matProjection.GetElement(1, 1), 0.0017778f, 1e-7f);
    EXPECT_EQ(matProjection.GetElement(2, 2), 0.0f);
    EXPECT_EQ(matProjection.GetElement(3, 2), 0.5f);
    EXPECT_EQ(matProjection.GetElement(3, 3), 1.0f);
    // With FlipYZ the mesh's Z is screen up; without, its Y.
    bCVector const vecModel(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(vecModel.GetTransformed(pIndicator->GetCrossHairView()), bCVector(1.0f, 3.0f, 2.0f));
    pIndicator->SetFlipYZ(false);
    EXPECT_EQ(vecModel.GetTransformed(pIndicator->GetCrossHairView()), vecModel);
    pIndicator->SetFlipYZ(true);

    // The test mesh: two sub-meshes over one triangle, the second without a
    // material.
    eCMeshResource2 * pMesh = eCResource2::GetMesh(bCString("Crosshair._xmsh"));
    ASSERT_NE(pMesh, nullptr);
    {
        SMeshBlock const  Block = SMeshBlock::Triangles({-10.0f, -10.0f, 0.0f, 10.0f, -10.0f, 0.0f, 0.0f, 10.0f, 0.0f},
                                                        {0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f}, {0, 1, 2});
        std::string const strBlock = Block.Version2();
        bCMemoryStream    Stream;
        Stream.Write(strBlock.data(), static_cast<TSU32>(strBlock.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        ASSERT_TRUE(pMesh->ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("Crosshair._xmsh")));
    }
    eCMaterialResource2 Material;
    auto *              pShader = new CFocusRecordingShader;
    pShader->BindPOType();
    Material.SetShader(pShader);
    eCResource2TestAccess::SetState(Material, eEResourceState_Loaded);
    for (int i = 0; i < 2; ++i)
    {
        eCSubMesh & SubMesh = pMesh->AccessSubMeshes().AddNew();
        SubMesh.SetIndexCount(3);
        SubMesh.SetVertexCount(pMesh->GetVertexCount());
        if (i == 0)
            SubMesh.SetMaterial(&Material);
    }
    eCResource2TestAccess::SetState(*pMesh, eEResourceState_Loaded);

    // Activate: the mesh by name, a camera of its own; a second one gives
    // the first camera back.
    pIndicator->Activate();
    ASSERT_EQ(pIndicator->GetMesh(), pMesh);
    eCGfxCamera * pFirst = pIndicator->GetCamera();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetViewMatrix(), bCMatrix::GetIdentity());
    pFirst->AddReference();
    pIndicator->Activate();
    EXPECT_NE(pIndicator->GetCamera(), pFirst);
    EXPECT_EQ(pFirst->GetReferenceCount(), 1u) << "the indicator let the first camera go";
    pFirst->ReleaseReference();

    // Drawn on 1600 x 900: the projection of the viewport's aspect, the
    // previous camera active again after.
    SetViewport(1600, 900);
    eCGfxMixerAdmin & Mixer  = eCGfxAdmin::GetInstance()->GetAccessToMixer();
    auto *            pScene = new eCGfxCamera;
    pScene->Create();
    pScene->SetViewMatrix(bCMatrix::GetIdentity());
    bCMatrix matSceneProjection;
    matSceneProjection.SetToScaling(3.0f);
    pScene->SetProjectionMatrix(matSceneProjection);
    pScene->Execute();
    eCGfxCamera * pActive = nullptr;
    Mixer.GetActiveCamera(pActive);
    ASSERT_EQ(pActive, pScene);
    pIndicator->OnPostRender();
    EXPECT_NEAR(pIndicator->GetCamera()->GetProjectionMatrix().GetElement(1, 1), 0.0017778f, 1e-7f);
    Mixer.GetActiveCamera(pActive);
    EXPECT_EQ(pActive, pScene);
    // No scripts: weight 0, fully opaque, the material-less sub-mesh skipped.
    ASSERT_EQ(pShader->m_arrWeights.size(), 1u);
    EXPECT_EQ(pShader->m_arrWeights[0], bCVector(0.0f));
    ASSERT_EQ(pShader->m_arrAlphas.size(), 1u);
    EXPECT_EQ(pShader->m_arrAlphas[0], 1.0f);

    // The blend rises to 1 in 0.125 s and falls back in 0.25 s (frames of
    // 62.5 ms, PeakDelay 0.25); the fade script sees the smoothed blend.
    Bind(pIndicator->AccessOnCalcBlendFactor(), "Blend");
    Bind(pIndicator->AccessOnCalcFadeFactor(), "Fade");
    pShader->m_arrWeights.clear();
    m_Scripts.m_fBlend = 1.0f;
    for (int i = 0; i < 3; ++i)
        pIndicator->OnPostRender();
    m_Scripts.m_fBlend = 0.0f;
    for (int i = 0; i < 4; ++i)
        pIndicator->OnPostRender();
    std::vector<TSF32> arrWeights;
    for (bCVector const & vecWeights : pShader->m_arrWeights)
        arrWeights.push_back(vecWeights[0]);
    EXPECT_EQ(arrWeights, (std::vector<TSF32>{0.5f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(m_Scripts.m_fSeenBlend, 0.0f);

    // A fade of 1 hides it; 0.99 draws it with alpha 0.01.
    pShader->m_arrAlphas.clear();
    m_Scripts.m_fFade = 1.0f;
    pIndicator->OnPostRender();
    EXPECT_TRUE(pShader->m_arrAlphas.empty());
    m_Scripts.m_fFade = 0.99f;
    pIndicator->OnPostRender();
    ASSERT_EQ(pShader->m_arrAlphas.size(), 1u);
    EXPECT_NEAR(pShader->m_arrAlphas[0], 0.01f, 1e-6f);

    // The transform script is called with an identity; what it writes does
    // not move the crosshair.
    Bind(pIndicator->AccessOnCalcTransform(), "Transform");
    m_Scripts.m_fFade = 0.0f;
    pIndicator->OnPostRender();
    EXPECT_TRUE(m_Scripts.m_bSawIdentity);
    EXPECT_EQ(pIndicator->GetCamera()->GetViewMatrix(), pIndicator->GetCrossHairView());

    // The target in the view space of the application's camera, whatever
    // its score.
    eCCameraBase * pViewCamera = eCRuntimeState::sGetCurrentCamera();
    ASSERT_NE(pViewCamera, nullptr);
    gSTargetCandidate Target;
    Target.Position = bCVector(100.0f, 50.0f, 800.0f);
    Target.Normal   = bCVector::GetUp();
    Target.Score    = 0.0f;
    pIndicator->SetTargetCandidate(Target);
    EXPECT_EQ(pIndicator->GetViewTarget(), Target.Position.GetTransformed(pViewCamera->GetViewMatrix()));
    pIndicator->OnPostRender();
    EXPECT_EQ(pIndicator->GetCamera()->GetViewMatrix().GetTranslation(), pIndicator->GetViewTarget());

    // Deactivate: no mesh, no camera; nothing is drawn.
    pIndicator->Deactivate();
    EXPECT_EQ(pIndicator->GetCamera(), nullptr);
    pShader->m_arrAlphas.clear();
    pIndicator->OnPostRender();
    EXPECT_TRUE(pShader->m_arrAlphas.empty());
    pIndicator->ReleaseReference();
    pMesh->AccessSubMeshes().RemoveAll();
    pShader->ReleaseReference();
    pScene->ReleaseReference();
}
