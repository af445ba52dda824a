// Hardware-skinned drawing: the render hook a motion actor builds (skinned
// vertices, indices, morph deltas, primitives with bone palettes), the
// render context's operations by material and opacity, and a primitive's
// draw with its bone matrices, morph targets and passes.
#include "engine/components/animation2/ts_animation_hardrenderactor2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_bodypart_ps.h"
#include "engine/components/animation2/ts_rendercontextanimation2.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_gfxtesting.h"

#include "ts_animationtesting.h"

namespace
{
    // A material shader that records what a skinned draw sets on it and answers one pass.
    class eCSkinTestShader : public eCShaderBase
    {
        // The type information is declared here and implemented further down, outside the unnamed
        // namespace. A material read back from its file has to come up with this class again,
        // because Shader() finds it by a cast.
        TS_DECLARE_PROPERTYOBJECT(eCSkinTestShader, eCShaderBase)

    public:
        bool  IsBlended() const override { return m_bBlended; }
        bool  IsRefracted() const override { return m_bRefracted; }
        TSI32 GetMaxBoneMatrixCount() const override { return m_iMaxBones; }
        // Each matrix is kept as one text, "bone@x", with the x translation cut to a whole number:
        // bone 0 carried to x = 100 gives "0@100". Texts pile up over several draws, so a test
        // clears m_arrBones before the draw it wants to look at.
        void  SetBoneMatrix(TSI32 a_iBone, bCMatrix const & a_matBone) override
        {
            m_arrBones.push_back(std::to_string(a_iBone) + "@" +
                                 std::to_string(static_cast<int>(a_matBone.GetTranslation().GetX())));
        }
        void SetMorphTargetWeights(bCVector const & a_vecWeights) override { m_vecMorph = a_vecWeights; }
        void SetGlobalAlpha(TSF32 a_fAlpha, TSI32) override { m_fAlpha = a_fAlpha; }
        // One default pass is added and success reported, so a primitive that reaches the device
        // leaves exactly one indexed draw in the log. The draw counts in the tests rest on that.
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32, eSShaderMaterialIllumination *,
                         eEShaderMaterialLightmapCombi, bool, TSU8) override
        {
            a_arrPasses.AddNew();
            return true;
        }
        bool ExecutePass(TSI32) override { return true; }

        bool                     m_bBlended   = false;
        bool                     m_bRefracted = false;
        // The tests lower this to 1 to make a palette of two bones too long for the shader while a
        // palette of one still fits.
        TSI32                    m_iMaxBones  = 66;
        std::vector<std::string> m_arrBones;
        // The recorders start at -1, which no test sets as a weight or an opacity, so a value that
        // was not passed on cannot look like one that was.
        bCVector                 m_vecMorph = bCVector(-1.0f, -1.0f, -1.0f);
        TSF32                    m_fAlpha   = -1.0f;
    };

    class eCSkinTestEntity : public eCGeometryEntity
    {
    };

    // Where captured debug lines go. The sink is a plain function registered with a null context,
    // so it reaches the running fixture through this pointer; while it is null, lines are dropped.
    std::vector<std::string> * g_pSkinTexts = nullptr;
    void                       SkinCaptureText(void *, char const * a_pcText)
    {
        if (g_pSkinTexts)
            g_pSkinTexts->push_back(a_pcText);
    }

    AnimKit::SkinInfluence Influence(float a_fWeight, std::uint32_t a_u32Node)
    {
        return AnimKit::SkinInfluence{a_fWeight, a_u32Node};
    }

    // Target of the trace sink in the first test. That sink is a lambda without captures, so it
    // needs a global to write to, and the pointer must be set for as long as the sink is
    // installed.
    std::vector<std::string> * g_pSkinLines = nullptr;

    // Fixture that runs the engine's drawing against a recording device. Entities and render
    // contexts that tests put into its lists are given back by TearDown, which also checks that no
    // device object outlives the test, so whatever a test creates beside those lists must be
    // released by the test itself.
    class SkinnedRenderTest : public CAnimationTest
    {
    protected:
        void SetUp() override
        {
            CAnimationTest::SetUp();
            if (SetUpStopped())
                return;
            // The device first: loading an actor builds its GPU buffers.
            d3d9::ResetSystem();
            m_pDevice = eCRecordingDX9Device::Make();
            ASSERT_NE(m_pDevice, nullptr);
            m_pD3D = m_pDevice->GetHandle();
            eCTestContextAdmin::SetDevice(m_pDevice);
            // Direct3D 9 wants draws between BeginScene and EndScene. The scene stays open for the
            // whole test and is closed in TearDown just before the device goes.
            m_pD3D->BeginScene();
            g_pSkinTexts = &m_arrTexts;
            // The sink that was installed before is kept so that TearDown can put it back;
            // m_arrTexts dies with the fixture and must not be written to afterwards.
            m_OldSink    = g_SetDebugOutputSink(bSDebugOutputSink{&SkinCaptureText, nullptr});
            ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
            // The material's file is written before the actor that names it, since loading the
            // actor looks up "Skin._xmat" for its primitives.
            WriteMaterial("Skin");
            // Four morph targets, one more than a draw can use, so that the choice of the
            // strongest three can be tested.
            WriteActor("skin", *SkinActor(4));
            WriteActor("bare", *Chain(2));
        }
        void TearDown() override
        {
            // The contexts were created by property sets of the entities below, so they are
            // deleted while those entities still exist.
            for (eCRenderContext * pContext : m_arrContexts)
                delete pContext;
            for (eCSkinTestEntity * pEntity : m_arrEntities)
            {
                // Not all listed entities are still in range: one test takes its character out
                // itself, and the body part's entity was not entered at all.
                if (pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32InProcessingRange))
                    pEntity->ExitProcessingRange();
                pEntity->ReleaseReference();
            }
            m_Database.Destroy();
            // The old sink goes back before the pointer is cleared and before the base class tears
            // down, so lines written from here on no longer reach this fixture.
            g_SetDebugOutputSink(m_OldSink);
            g_pSkinTexts = nullptr;
            CAnimationTest::TearDown();
            // The materials went with the resources: the shader compiler goes after them.
            if (m_pShaderAdmin)
            {
                // Reached only when StartShaderCompiler() has set the pointer. The admin goes
                // first, then the assistant that was created before it: the reverse of the order
                // in which they were made.
                delete m_pShaderAdmin;
                m_pShaderAdmin = nullptr;
                g_TestGfxAdmin().GetAccessToAssistant().Destroy();
                // The graphics module lets go of the current device when it
                // goes; the device is the fixture's.
                eCTestContextAdmin::SetDevice(nullptr);
                g_ReleaseTestGfxAdmin();
                // These are static calls: what they clear belongs to the classes and not to the
                // fixture, and would otherwise carry over from this device to the next test's.
                eCShaderBase::ResetActives();
                eCShaderVersionBase::ResetConstantCache();
            }
            // For tests that ran without the shader compiler this is the place where the context
            // admin lets go of the device; after the branch above it merely repeats the null.
            eCTestContextAdmin::SetDevice(nullptr);
            if (m_pD3D)
                m_pD3D->EndScene();
            if (m_pDevice)
            {
                // Release returns the references that remain. Zero means the fixture held the last
                // one; anything in the engine that still keeps the device makes this fail.
                EXPECT_EQ(m_pDevice->Release(), 0u);
            }
            eCTestDX9Device::sFinit();
            EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u) << "every buffer of the render hooks was given back";
            d3d9::ResetSystem();
        }

        // A compiled material "<name>._xmat" whose shader is the recording one.
        void WriteMaterial(char const * a_pcName)
        {
            eCMaterialResource2 Material;
            auto *              pShader = new eCSkinTestShader;
            Material.SetShader(pShader);
            // The creator's reference is given up as soon as the material has the shader, so the
            // shader's life ends with the material's.
            pShader->ReleaseReference();
            eCResourceOutputStream2 Data;
            Material.OnSaveData(Data);
            ASSERT_TRUE(eCResource2TestAccess::Save(Material, bCString("#K4:/data/") + a_pcName + "._xmat", "",
                                                    SRKFileTime{}, Data));
            // The new file has to be known to the resource system before a test asks for it by
            // name.
            Rescan();
        }

        // Three nodes; a level-0 mesh of six vertices in two sub-meshes (bones
        // {0, 1} and {2}), the first vertex with six influences, the second
        // with one on node 2, which its sub-mesh's bones lack; a standard
        // material "Skin"; a_u32Targets morph targets, target t moving vertex t.
        AnimKit::Actor * SkinActor(std::uint32_t a_u32Targets)
        {
            auto * pActor = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
            // The list keeps hold of the actor, so callers use the returned pointer without
            // freeing it.
            m_arrActors.push_back(pActor);
            pActor->SetName("skin");
            // The nodes form a chain, each the child of the one before, at x = 0, 10 and 20 in the
            // bind pose. A skinning matrix takes the bind pose out again, so an unmoved character
            // at x = 100 shows 100 for each bone, not 100, 110 and 120.
            pActor->AddNode("b0", -1, AnimKit::Vec3(0, 0, 0));
            pActor->AddNode("b1", 0, AnimKit::Vec3(10, 0, 0));
            pActor->AddNode("b2", 1, AnimKit::Vec3(10, 0, 0));
            auto * pMesh               = AnimKit::New<AnimKit::Mesh>(AnimKit::MemoryCategory_Default);
            pMesh->m_u32NumOrgVertices = 6;
            for (std::uint32_t v = 0; v < 6; ++v)
            {
                // The x position equals the vertex number, so a test can tell from a filled vertex
                // which one it came from.
                pMesh->m_arrPositions.push_back(AnimKit::Vec3(static_cast<float>(v), 1.0f, 2.0f));
                pMesh->m_arrNormals.push_back(AnimKit::Vec3(0, 1, 0));
                // Vertex 0 alone has a negative handedness. It ends up as tangent sign 0 in the
                // hardware vertex, the others as 0x00FF0000.
                pMesh->m_arrTangents.push_back(AnimKit::Vec4{1, 0, 0, v == 0 ? -1.0f : 1.0f});
                // Coordinates are stored flat, two floats a vertex. With u = 0.25 x v, vertex 4
                // reads back as 1.0.
                pMesh->m_arrUVs.push_back(0.25f * static_cast<float>(v));
                pMesh->m_arrUVs.push_back(0.5f);
                pMesh->m_arrOrgVertices.push_back(v);
                pMesh->m_arrIndices.push_back(v);
            }
            // The six weights add up to 1, the first four only to 0.5, and the largest, 0.3, comes
            // fifth. A fill that picked the strongest four, or scaled the four it kept back to 1,
            // would therefore give other numbers than the test expects.
            AnimKit::SkinInfluence const aSix[] = {Influence(0.1f, 0),  Influence(0.2f, 1), Influence(0.15f, 0),
                                                   Influence(0.05f, 1), Influence(0.3f, 0), Influence(0.2f, 1)};
            // Influences are handed over vertex by vertex in order: the first call is vertex 0,
            // the second vertex 1, and so on. Six calls must be made in all, one for each vertex,
            // or the later ones shift.
            pMesh->AddInfluences(aSix, 6);
            // The same influence serves two purposes: on vertex 1 node 2 is missing from the
            // sub-mesh's bones, on vertices 3 to 5 it is the single bone of theirs.
            AnimKit::SkinInfluence const Foreign = Influence(1.0f, 2);
            pMesh->AddInfluences(&Foreign, 1);
            AnimKit::SkinInfluence const aHalf[] = {Influence(0.5f, 0), Influence(0.5f, 1)};
            pMesh->AddInfluences(aHalf, 2);
            for (int v = 3; v < 6; ++v)
                pMesh->AddInfluences(&Foreign, 1);
            AnimKit::SubMesh First;
            First.m_u32StartVertex = 0;
            First.m_u32NumVertices = 3;
            First.m_u32StartIndex  = 0;
            First.m_u32NumIndices  = 3;
            // The bone lists are joined into one palette in sub-mesh order, here 0, 1 and then 2.
            // So the second primitive starts at palette entry 2 with a length of 1.
            First.m_arrBones       = {0, 1};
            AnimKit::SubMesh Second;
            Second.m_u32StartVertex = 3;
            Second.m_u32NumVertices = 3;
            Second.m_u32StartIndex  = 3;
            Second.m_u32NumIndices  = 3;
            Second.m_arrBones       = {2};
            // The sub-meshes are copied into the mesh, so their fields have to be complete by now.
            pMesh->m_arrSubMeshes.push_back(First);
            pMesh->m_arrSubMeshes.push_back(Second);
            EXPECT_TRUE(pActor->SetMesh(0, 0, pMesh));
            AnimKit::Material Skin;
            Skin.m_u32Type = 1;
            Skin.m_strName = "Skin";
            pActor->AccessMaterials().push_back(Skin);
            for (std::uint32_t t = 0; t < a_u32Targets; ++t)
            {
                AnimKit::MorphTarget Target;
                Target.m_strName = ("T" + std::to_string(t)).c_str();
                // Delta positions are 16-bit fractions of the range from minimum to maximum, here
                // -1 to 1. So 65535 decodes to 1, 0 to -1, and 49151 to -1 + 2 x 49151 / 65535,
                // which is just under 0.5.
                Target.m_fMin    = -1.0f;
                Target.m_fMax    = 1.0f;
                AnimKit::MorphDelta Delta;
                // Target t holds a single delta, for vertex t, so in the decoded buffer each
                // target's run has one moved vertex at a different place.
                Delta.m_u32Vertex       = t;
                Delta.m_au16Position[0] = 65535;
                Delta.m_au16Position[1] = 0;
                Delta.m_au16Position[2] = 49151;
                Delta.m_au8Normal[0]    = 10;
                Delta.m_au8Normal[1]    = 20;
                Delta.m_au8Normal[2]    = 30;
                Target.m_arrDeltas.push_back(Delta);
                pActor->AccessMorphTargets().push_back(Target);
            }
            String strError;
            // Finalize comes after mesh, materials and targets are in place. On failure its reason
            // becomes part of the test's message, and the actor is still returned.
            EXPECT_TRUE(pActor->Finalize(&strError)) << strError.c_str();
            return pActor;
        }
        using String = AnimKit::String;

        // Looks the actor up, loads it at once and registers it as a master actor. The helper
        // returns a value, so it cannot use ASSERT macros; it notes the failure and returns null,
        // which the caller has to expect.
        eCMotionActorResource2 * Loaded(char const * a_pcName)
        {
            eCMotionActorResource2 * pResource = eCResource2::GetMotionActor(bCString(a_pcName));
            EXPECT_NE(pResource, nullptr) << a_pcName;
            if (!pResource)
                return nullptr;
            EXPECT_EQ(pResource->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded) << a_pcName;
            eCAnimationActorFactory::RegisterMasterActor(pResource->GetActor());
            return pResource;
        }
        // Returns the shader instance that the loaded material holds, so flags set on it steer the
        // requests and draws that follow. The result is null when the material is missing or its
        // shader is of another class.
        eCSkinTestShader * Shader()
        {
            eCMaterialResource2 * pMaterial = eCResource2::GetMaterial(bCString("Skin._xmat"));
            if (!pMaterial)
                return nullptr;
            pMaterial->RequestData(eEResourceLoadMode_Direct);
            return dynamic_cast<eCSkinTestShader *>(pMaterial->GetShader());
        }
        // A character at the world position with the actor; its render context.
        eCAnimation_PS * AddCharacter(char const * a_pcActor, bCVector const & a_vecPosition)
        {
            // The actor is loaded before the entity that refers to it by name is built.
            Loaded(a_pcActor);
            eCSkinTestEntity * pEntity = nullptr;
            eCAnimation_PS *   pSet    = g_NewAnimatedEntity(a_pcActor, a_vecPosition, pEntity);
            m_arrEntities.push_back(pEntity);
            // Entering the processing range gives the character its actor instance; without one
            // the render context requests nothing, as the opacity test shows at its end.
            pEntity->EnterProcessingRange();
            // The newest character's context is the last in the list, which is how tests get at
            // it.
            m_arrContexts.push_back(pSet->CreateRenderContext());
            return pSet;
        }
        // Reduces operations to their descriptors, in list order. A descriptor holds the body part
        // index in the low 16 bits and the primitive in the high 16: primitive 1 of the character
        // itself is 65536, primitive 1 of body part 1 is 65537.
        std::vector<TSU32> Values(bTValArray<eCRenderOp2> const & a_arrOps)
        {
            std::vector<TSU32> arrValues;
            for (TSI32 i = 0; i < a_arrOps.GetCount(); ++i)
                arrValues.push_back(a_arrOps[i].GetRenderContextDesc());
            return arrValues;
        }
        // Requests add to these lists, so they are emptied before each one whose result is
        // compared as a whole.
        void ClearOps()
        {
            m_Database.GetRenderElementsSolid().RemoveAll();
            m_Database.GetRenderElementsAlpha().RemoveAll();
            m_Database.GetRenderElementsZPass().RemoveAll();
            m_Database.GetRenderElementsRefracted().RemoveAll();
        }
        // The draws of the stand-in's log: (start index, primitive count).
        std::vector<std::pair<TSU32, TSU32>> Draws() const
        {
            // The log has its own argument layout: slots 2 and 3 hold what are the fifth and sixth
            // arguments of DrawIndexedPrimitive. A draw of the second sub-mesh reads as (3, 1).
            std::vector<std::pair<TSU32, TSU32>> arrDraws;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
                if (d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::DrawIndexedPrimitive)
                    arrDraws.emplace_back(static_cast<TSU32>(d3d9::GetCallLogEntry(i).m_arrArgs[2]),
                                          static_cast<TSU32>(d3d9::GetCallLogEntry(i).m_arrArgs[3]));
            return arrDraws;
        }

        // The device compiles shaders with the shader compiler, and material
        // variants go through the shader admin's pool, at quality 2 for
        // shader model 3.
        void StartShaderCompiler()
        {
            m_pDevice->m_fnMakeShader = [this]() -> eCAPIHLSLShader *
            {
                eCAPIHLSLShader * pShader = nullptr;
                // The qualified name calls the base class directly and skips virtual dispatch, so
                // an override in the recording device is not entered from its own callback. If
                // creation fails, the null set above is returned.
                m_pDevice->eCTestDX9Device::CreateHLSLShader(&pShader);
                return pShader;
            };
            ASSERT_EQ(g_TestGfxAdmin().GetAccessToAssistant().Create(), bEResult_Ok);
            // Stored in the member before Create is checked: if that assertion ends the function
            // early, TearDown still finds the admin and cleans it up.
            m_pShaderAdmin = new eCShaderMaterialAdmin;
            ASSERT_EQ(m_pShaderAdmin->Create(), bEResult_Ok);
            m_pShaderAdmin->SetQuality(2);
            m_pShaderAdmin->SetCurrentShaderVersion(eEShaderMaterialVersion_3_0);
        }

        eCRecordingDX9Device *          m_pDevice      = nullptr;
        IDirect3DDevice9 *              m_pD3D         = nullptr;
        // Null unless the test called StartShaderCompiler(); TearDown takes it as the sign that
        // the compiler's parts need to be taken down.
        eCShaderMaterialAdmin *         m_pShaderAdmin = nullptr;
        eCFrustumDatabase               m_Database;
        // The fixture holds one reference to each entity here and releases it in TearDown.
        std::vector<eCSkinTestEntity *> m_arrEntities;
        std::vector<eCRenderContext *>  m_arrContexts;
        // Debug lines since SetUp or the last clear. Loading an actor can write some too, so a
        // test that counts lines clears this first.
        std::vector<std::string>        m_arrTexts;
        bSDebugOutputSink               m_OldSink{};
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(eCSkinTestShader, eCShaderBase)

TEST_F(SkinnedRenderTest, InAGameRunTheActorKeepsOnlyTheHardwareMesh)
{
    std::vector<std::string> arrLines;
    auto                     pfnOld = eCMotionActorResource2::SetTraceSink([](bCString const & a_strLine)
                                                       { g_pSkinLines->push_back(a_strLine.GetText()); });
    // Set before loading, because the lines are written during the load; the old sink is back in
    // place before the pointer is cleared and the local vector goes.
    g_pSkinLines                    = &arrLines;
    eCMotionActorResource2 * pSkin  = Loaded("skin");
    eCMotionActorResource2::SetTraceSink(pfnOld);
    g_pSkinLines = nullptr;
    ASSERT_NE(pSkin->GetAnimationRenderHook(), nullptr);
    EXPECT_EQ(pSkin->GetMeshNodeIndex(), 0);
    EXPECT_EQ(pSkin->GetActor()->GetLod(0).m_pMesh, nullptr) << "the CPU mesh is released once the hook holds it";
    ASSERT_FALSE(arrLines.empty());
    EXPECT_EQ(arrLines.back(),
              "eCMotionActorResource2::CreateMesh -> Registering master actor (skin): hardware mesh only");
}

TEST_F(SkinnedRenderTest, LoadingAnActorBuildsItsVerticesIndicesPrimitivesAndPalette)
{
    // The editor keeps the CPU meshes beside the hook: the buffers are filled again from them below.
    m_pApplication->m_bEditor          = TSTrue;
    eCMotionActorResource2 * pResource = Loaded("skin");
    EXPECT_NE(pResource->GetActor()->GetLod(0).m_pMesh, nullptr);
    eCAnimation_HardRenderActor2 * pHook = pResource->GetAnimationRenderHook();
    ASSERT_NE(pHook, nullptr);
    // Loading registers the actor as a master actor, with a hook or without; unloading takes it off.
    eCMotionActorResource2 * pBare = eCResource2::GetMotionActor(bCString("bare"));
    ASSERT_NE(pBare, nullptr);
    // Loaded() is not used here: it registers the actor itself and would hide whether loading
    // alone does.
    ASSERT_EQ(pBare->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
    EXPECT_EQ(pBare->GetAnimationRenderHook(), nullptr) << "an actor without a mesh draws nothing";
    AnimKit::Actor const * pBareActor = pBare->GetActor();
    EXPECT_GE(AnimKit::GetActorManager()->FindActorIndex(pBareActor), 0);
    TSU32 const u32Registered = AnimKit::GetActorManager()->GetNumActors();
    pBare->OnUnloadData();
    EXPECT_EQ(AnimKit::GetActorManager()->GetNumActors(), u32Registered - 1);
    EXPECT_EQ(pHook->GetNumLevels(), 1u);
    // Level 0 has one primitive for each sub-mesh. A level the actor lacks answers 0, and a
    // primitive index past the end gets a null material below.
    EXPECT_EQ(pHook->GetNumOfPrimitives(0), 2);
    EXPECT_EQ(pHook->GetNumOfPrimitives(1), 0);
    EXPECT_EQ(pHook->GetMorphTargetCount(), 4u);
    ASSERT_NE(pHook->GetPrimitiveMaterial(0, 0), nullptr);
    EXPECT_EQ(pHook->GetPrimitiveMaterial(0, 0), eCResource2::GetMaterial(bCString("Skin._xmat")));
    EXPECT_EQ(pHook->GetPrimitiveMaterial(0, 2), nullptr);

    auto const & arrPrimitives = pHook->GetPrimitives();
    ASSERT_EQ(arrPrimitives.GetCount(), 2);
    EXPECT_EQ(arrPrimitives[1].m_u32StartVertex, 3u);
    EXPECT_EQ(arrPrimitives[1].m_u32TriangleCount, 1u);
    EXPECT_EQ(arrPrimitives[1].m_u32StartIndex, 3u);
    EXPECT_EQ(arrPrimitives[1].m_u32VertexCount, 3u);
    EXPECT_EQ(arrPrimitives[1].m_u16FirstPalette, 2);
    EXPECT_EQ(arrPrimitives[1].m_u16PaletteLength, 1);
    ASSERT_EQ(pHook->GetBonePalette().GetCount(), 3);
    EXPECT_EQ(pHook->GetBonePalette()[2], 2);

    // The buffers' forms: 72-byte vertices, 32-bit indices, 16 bytes per vertex and target.
    eCGfxShared::eSGfxVertexBufDesc Desc;
    ASSERT_EQ(pHook->GetVertexData()->GetBufferDescription(Desc), bEResult_Ok);
    EXPECT_EQ(Desc.m_u32Size, 6u * 72u);
    EXPECT_EQ(Desc.m_u32Usage, 8u);
    EXPECT_EQ(Desc.m_enuPool, eCGfxShared::eEPoolType_Managed);
    EXPECT_STREQ(Desc.m_pcLabel, "eCAnimation_HardRenderActor2::Create");
    ASSERT_EQ(pHook->GetMorphVertexData()->GetBufferDescription(Desc), bEResult_Ok);
    // Each target has a run for all vertices of the level, moved or not: 6 vertices x 4 targets x
    // 16 bytes = 384.
    EXPECT_EQ(Desc.m_u32Size, 6u * 4u * 16u);
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    ASSERT_EQ(pHook->GetIndexData()->GetBufferDescription(IndexDesc), bEResult_Ok);
    EXPECT_EQ(IndexDesc.m_u32Format, 102u);
    EXPECT_EQ(IndexDesc.m_u32Size, 6u * 4u);

    // The vertices as the kit's layers give them (filled again into memory of our own).
    eCAnimation_HardRenderActor2                            Copy;
    std::vector<eCAnimation_HardRenderActor2::eSHardVertex> arrVertices(6);
    std::vector<TSU32>                                      arrIndices(6);
    // Zeroed first, so the zeros compared below do not depend on what the memory held before.
    std::memset(arrVertices.data(), 0, arrVertices.size() * sizeof(arrVertices[0]));
    // Loading has already filled the buffers once; clearing here leaves just the lines of the
    // second fill to be counted.
    m_arrTexts.clear();
    EXPECT_EQ(Copy.FillBuffers(arrVertices.data(), arrIndices.data(), *pResource->GetActor(), 0), 0) << "node 0";
    EXPECT_EQ(arrIndices, (std::vector<TSU32>{0, 1, 2, 3, 4, 5}));
    auto const & Six = arrVertices[0];
    EXPECT_FLOAT_EQ(Six.m_afWeights[0], 0.1f);
    EXPECT_FLOAT_EQ(Six.m_afWeights[1], 0.2f);
    EXPECT_FLOAT_EQ(Six.m_afWeights[2], 0.15f);
    EXPECT_FLOAT_EQ(Six.m_afWeights[3], 0.05f) << "the first four, not renormalised";
    // The indices are places in the sub-mesh's own bone list, not node numbers. For the first
    // sub-mesh, with bones 0 and 1, the two happen to agree; vertex 4 below shows them apart.
    EXPECT_EQ(std::vector<int>(Six.m_au8Indices, Six.m_au8Indices + 4), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(Six.m_u32TangentSign, 0u);
    EXPECT_EQ(arrVertices[1].m_u32TangentSign, 0x00FF0000u);
    EXPECT_EQ(arrVertices[1].m_au8Indices[0], 255) << "node 2 is not among the first sub-mesh's bones";
    EXPECT_FLOAT_EQ(arrVertices[1].m_afWeights[1], 0.0f);
    EXPECT_EQ(arrVertices[4].m_au8Indices[0], 0) << "node 2 is the second sub-mesh's bone 0";
    EXPECT_EQ(arrVertices[4].m_u32Colour, 0xFF000000u) << "no colour layer";
    EXPECT_FLOAT_EQ(arrVertices[4].m_afUV[0], 1.0f);
    EXPECT_FLOAT_EQ(arrVertices[4].m_afPosition[0], 4.0f);
    EXPECT_FLOAT_EQ(arrVertices[4].m_afNormal[1], 1.0f);
    ASSERT_EQ(m_arrTexts.size(), 1u);
    EXPECT_EQ(m_arrTexts[0], "eCAnimation_HardRenderActor2::FillBuffers: actor skin : Number of influences for vertex "
                             "0 is 6, Only 4 will be taken into consideration.");
}

TEST_F(SkinnedRenderTest, MorphDeltasDecodeIntoTheirTargetsRunAndOutOfRangeVerticesAreSkipped)
{
    eCMotionActorResource2 *       pResource = Loaded("skin");
    eCAnimation_HardRenderActor2 * pHook     = pResource->GetAnimationRenderHook();
    ASSERT_NE(pHook, nullptr);
    // Laid out target by target with six vertices each, so an entry is found at target x 6 +
    // vertex: target 2, vertex 2 is entry 14.
    std::vector<eCAnimation_HardRenderActor2::eSHardVertexMorph> arrMorph(4 * 6);
    std::memset(arrMorph.data(), 0, arrMorph.size() * sizeof(arrMorph[0]));
    ASSERT_TRUE(pHook->FillVertexBufferMorph(arrMorph.data(), *pResource->GetActor(), 0, 0));
    auto const & Moved = arrMorph[2 * 6 + 2]; // target 2 moves vertex 2
    EXPECT_FLOAT_EQ(Moved.m_afPosition[0], 1.0f);
    EXPECT_FLOAT_EQ(Moved.m_afPosition[1], -1.0f);
    EXPECT_NEAR(Moved.m_afPosition[2], 0.5f, 1e-4f);
    EXPECT_EQ(std::vector<int>(Moved.m_au8Normal, Moved.m_au8Normal + 4), (std::vector<int>{10, 20, 30, 0}));
    EXPECT_FLOAT_EQ(arrMorph[2 * 6 + 1].m_afPosition[0], 0.0f) << "vertex 1 is not moved by target 2";

    // Deltas of a damaged actor naming vertices past the level write nothing.
    AnimKit::Actor *    pDamaged = SkinActor(1);
    // The bad delta is added after SkinActor() has finalized the actor, so it is the fill that has
    // to catch it.
    AnimKit::MorphDelta Far;
    Far.m_u32Vertex = 6 * 4; // would land in the next actor's memory
    pDamaged->AccessMorphTargets()[0].m_arrDeltas.push_back(Far);
    // One entry more than four targets need. With a single target, vertex 24 would land at 0 x 6 +
    // 24, exactly on this last entry, so it serves as the guard.
    std::vector<eCAnimation_HardRenderActor2::eSHardVertexMorph> arrOne(4 * 6 + 1);
    // A pattern other than zero tells an untouched entry from a written one, whose fourth normal
    // byte becomes 0.
    std::memset(arrOne.data(), 0x7F, arrOne.size() * sizeof(arrOne[0]));
    ASSERT_TRUE(pHook->FillVertexBufferMorph(arrOne.data(), *pDamaged, 0, 0));
    EXPECT_EQ(arrOne.back().m_au8Normal[3], 0x7F) << "the delta past the level is skipped";
    EXPECT_EQ(arrOne[0].m_au8Normal[3], 0) << "the good delta is written";
}

TEST_F(SkinnedRenderTest, MaterialsAndOpacityChooseTheListsAndEachPrimitiveGetsItsOperation)
{
    eCAnimation_PS * pSet     = AddCharacter("skin", bCVector(0.0f, 0.0f, 0.0f));
    auto *           pContext = static_cast<eCRenderContextAnimation2 *>(m_arrContexts.back());
    ASSERT_NE(pContext, nullptr);
    EXPECT_EQ(pContext->GetPassMask(), 0x007F);
    eCSkinTestShader * pShader = Shader();
    ASSERT_NE(pShader, nullptr);
    // One row for each combination of shader flags and opacity, with the descriptors expected in
    // each of the four lists.
    struct SCase
    {
        char const *       m_pcWhat;
        bool               m_bBlended, m_bRefracted;
        TSF32              m_fOpacity;
        std::vector<TSU32> m_arrSolid, m_arrAlpha, m_arrZPass, m_arrRefracted;
    };
    std::vector<TSU32> const arrBoth  = {0, 65536};
    SCase const              aCases[] = {
                     {"opaque", false, false, 1.0f, arrBoth, {}, arrBoth, {}},
                     {"blended, solid asked", true, false, 1.0f, {}, arrBoth, {}, {}},
                     {"half opacity", false, false, 0.5f, {}, arrBoth, {}, {}},
                     {"refracted", false, true, 1.0f, {}, {}, {}, arrBoth},
    };
    for (SCase const & Case : aCases)
    {
        pShader->m_bBlended   = Case.m_bBlended;
        pShader->m_bRefracted = Case.m_bRefracted;
        ClearOps();
        // All rows ask with the same wide mask; what differs is the shader and the opacity. An
        // opaque material lands in both the solid and the depth list, while blending or an opacity
        // below 1 moves it to the alpha list and out of both.
        pContext->RequestRenderOps(m_Database, Case.m_fOpacity, 0x003F);
        EXPECT_EQ(Values(m_Database.GetRenderElementsSolid()), Case.m_arrSolid) << Case.m_pcWhat;
        EXPECT_EQ(Values(m_Database.GetRenderElementsAlpha()), Case.m_arrAlpha) << Case.m_pcWhat;
        EXPECT_EQ(Values(m_Database.GetRenderElementsZPass()), Case.m_arrZPass) << Case.m_pcWhat;
        EXPECT_EQ(Values(m_Database.GetRenderElementsRefracted()), Case.m_arrRefracted) << Case.m_pcWhat;
        if (!Case.m_arrAlpha.empty())
        {
            // The opacity asked for travels with the operation to the later draw: 0.5 for the
            // half-opaque row, 1 for the blended one.
            EXPECT_FLOAT_EQ(m_Database.GetRenderElementsAlpha()[0].GetFadeOutValue(), Case.m_fOpacity) << Case.m_pcWhat;
        }
    }
    // The body part uses the same material, so the flags must be back to opaque for its primitives
    // to show up in the solid list.
    pShader->m_bBlended = pShader->m_bRefracted = false;

    // A body part with a hook of its own adds its primitives under index 1.
    auto * pPartEntity = new eCSkinTestEntity;
    pPartEntity->Create();
    m_arrEntities.push_back(pPartEntity);
    auto * pPart = new eCBodyPart_PS;
    pPart->PostInitializeProperties();
    pPart->Create();
    pPart->SetResourceFilePath(bCString("skin"));
    ASSERT_TRUE(pPartEntity->AddPropertySet(pPart));
    // The entity has taken the set over by now, so the creator's reference is no longer needed.
    pPart->ReleaseReference();
    pSet->AddBodyPart(pPart);
    ClearOps();
    pContext->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid);
    // The character's own primitives come first, then those of the body part: 0 and 1 x 65536,
    // then 1 and 1 x 65536 + 1.
    EXPECT_EQ(Values(m_Database.GetRenderElementsSolid()), (std::vector<TSU32>{0, 65536, 1, 65537}));

    // Without the actor nothing is requested.
    ClearOps();
    // Leaving the range takes the actor instance away while the context lives on; a request in
    // that state has to come back empty instead of failing.
    pSet->GetGeometryEntity()->ExitProcessingRange();
    pContext->RequestRenderOps(m_Database, 1.0f, 0x003F);
    EXPECT_TRUE(Values(m_Database.GetRenderElementsSolid()).empty());
}

TEST_F(SkinnedRenderTest, ADrawSetsThePalettesSkinningMatricesTheTopThreeMorphsAndDrawsEachPass)
{
    eCAnimation_PS *   pSet     = AddCharacter("skin", bCVector(100.0f, 0.0f, 0.0f));
    auto *             pContext = static_cast<eCRenderContextAnimation2 *>(m_arrContexts.back());
    eCSkinTestShader * pShader  = Shader();
    ASSERT_NE(pShader, nullptr);
    AnimKit::MorphSetupInstance & Morph       = pSet->GetActorWrapper().GetInstance()->GetMorphSetup();
    // Deliberately unsorted. The three strongest are targets 3, 1 and 2 with 0.7, 0.5 and 0.3;
    // target 0 with 0.1 is the one left out.
    float const                   afWeights[] = {0.1f, 0.5f, 0.3f, 0.7f};
    for (std::uint32_t t = 0; t < 4; ++t)
        Morph.SetWeight(t, afWeights[t]);
    pContext->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid);
    ASSERT_EQ(m_Database.GetRenderElementsSolid().GetCount(), 2);

    // Loading and setting up have made device calls of their own, so the log is emptied right
    // before the draw under test.
    d3d9::ClearCalls();
    m_Database.GetRenderElementsSolid()[1].Render(m_Database);
    // The second primitive's palette is node 2 alone; the skinning matrix carries the entity's place.
    EXPECT_EQ(pShader->m_arrBones, std::vector<std::string>{"0@100"});
    EXPECT_EQ(Draws(), (std::vector<std::pair<TSU32, TSU32>>{{3, 1}}));
    EXPECT_FLOAT_EQ(pShader->m_fAlpha, 1.0f);
    // Targets 3, 1 and 2 in table order, their streams at target x 6 vertices x 16 bytes.
    EXPECT_FLOAT_EQ(pShader->m_vecMorph.GetX(), 0.7f);
    EXPECT_FLOAT_EQ(pShader->m_vecMorph.GetY(), 0.5f);
    EXPECT_FLOAT_EQ(pShader->m_vecMorph.GetZ(), 0.3f);
    eCGfxVisual * pVisual = eCResource2::GetMotionActor(bCString("skin"))->GetAnimationRenderHook()->GetVisual();
    // The offsets lead to the runs of the chosen targets in the shared morph buffer: 288 bytes for
    // target 3, 96 for target 1 and 192 for target 2. They must follow the same order as the
    // weights above, or a weight would move the wrong target.
    EXPECT_EQ(pVisual->GetStreamOffset(1), 3u * 6u * 16u);
    EXPECT_EQ(pVisual->GetStreamOffset(2), 1u * 6u * 16u);
    EXPECT_EQ(pVisual->GetStreamOffset(3), 2u * 6u * 16u);

    // The depth pass draws at full opacity.
    pShader->m_arrBones.clear();
    d3d9::ClearCalls();
    pSet->Render(0, 0, TSTrue, 0.25f);
    // Both bones of the first palette show the entity's x of 100, although node 1 sits 10 further
    // along in the bind pose.
    EXPECT_EQ(pShader->m_arrBones, (std::vector<std::string>{"0@100", "1@100"}));
    EXPECT_EQ(Draws(), (std::vector<std::pair<TSU32, TSU32>>{{0, 1}}));
    EXPECT_FLOAT_EQ(pShader->m_fAlpha, 0.25f) << "a direct call passes its opacity on";

    // A palette longer than the shader's bone registers is not drawn, with one line.
    pShader->m_iMaxBones = 1;
    pShader->m_arrBones.clear();
    m_arrTexts.clear();
    d3d9::ClearCalls();
    m_Database.GetRenderElementsSolid()[0].Render(m_Database);
    // Drawn twice on purpose: both draws are refused, but the line may be written just once and
    // not again each frame.
    m_Database.GetRenderElementsSolid()[0].Render(m_Database);
    EXPECT_TRUE(pShader->m_arrBones.empty());
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(m_arrTexts.size(), 1u);
    m_Database.GetRenderElementsSolid()[1].Render(m_Database);
    EXPECT_EQ(Draws().size(), 1u) << "a palette of one still fits";

    // A body part that went between the request and the draw draws nothing; nor does a primitive past the level.
    d3d9::ClearCalls();
    // Body part 1 was not added here, and the level's primitives are 0 and 1, so both calls name
    // something that is not there.
    pSet->Render(1, 0, TSFalse, 1.0f);
    pSet->Render(0, 2, TSFalse, 1.0f);
    EXPECT_TRUE(Draws().empty());
}

// The motion actor's prefetch and dependencies reach its render hook: the
// materials of the hook's primitives are queued and listed, once per primitive.
TEST_F(SkinnedRenderTest, TheActorsPrefetchAndDependenciesAreItsPrimitivesMaterials)
{
    eCMotionActorResource2 * pResource = Loaded("skin");
    ASSERT_NE(pResource->GetAnimationRenderHook(), nullptr);
    eCMaterialResource2 * pSkin = eCResource2::GetMaterial(bCString("Skin._xmat"));
    ASSERT_NE(pSkin, nullptr);
    // Loading the actor may have loaded the material as well. Flushing the cache drops its data
    // but keeps the resource object, so pSkin stays usable and the prefetch has something to load.
    m_Resources.GetCache(eEResourceType_Material)->Flush();
    ASSERT_FALSE(pSkin->IsDataLoaded());
    pResource->OnPrefetchData(3);
    EXPECT_TRUE(pSkin->IsDataLoaded()) << "queued (the test module loads at once)";
    // By now the material is loaded; asking the hook again directly still reports success.
    EXPECT_TRUE(pResource->GetAnimationRenderHook()->Prefetch(3));
    bTObjArray<bCString>              arrFiles;
    bTObjArray<bCString>              arrMore;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pResource->GetDependencies(arrFiles, arrMore, arrTemplates);
    std::vector<std::string> arrNames;
    for (TSI32 i = 0; i < arrFiles.GetCount(); ++i)
        arrNames.push_back(arrFiles[i].GetText());
    // Two primitives of the one material; the title "skin" has no second word, so no motions.
    EXPECT_EQ(arrNames, (std::vector<std::string>{"Skin._xmat", "Skin._xmat"}));
    EXPECT_EQ(arrMore.GetCount(), 0);
}

// A material the actor's own layers make, with a second colour map on the
// second coordinate set, compiles against the sample project's default
// effect file and draws the character: the skinned vertex holds one
// coordinate set, which the effect reads for the second set too.
TEST_F(SkinnedRenderTest, AMadeMaterialWithASecondColourMapCompilesAgainstTheDefaultEffectAndDraws)
{
    // Read in binary so that the image comes through unchanged. A file that cannot be opened
    // yields an empty string, which the caller checks for.
    auto const SampleFile = [](char const * a_pcRelative)
    {
        std::ifstream     In(std::string(KALDER_SAMPLE_DATA) + "/" + a_pcRelative, std::ios::binary);
        std::stringstream Out;
        Out << In.rdbuf();
        return Out.str();
    };
    for (char const * pcFile : {"common/effects/ts_default_phong.fx", "common/images/Sample_Stone._ximg"})
    {
        std::string const strContent = SampleFile(pcFile);
        ASSERT_FALSE(strContent.empty()) << pcFile;
        // The file goes in under its bare name, "common/effects/ts_default_phong.fx" as
        // "ts_default_phong.fx", because the material layers below name their image without a
        // folder.
        WriteRaw(std::string(pcFile).substr(std::string(pcFile).rfind('/') + 1).c_str(), strContent);
    }
    StartShaderCompiler();
    // An ASSERT inside StartShaderCompiler() leaves just that function, so the test has to stop
    // here by itself.
    if (HasFatalFailure())
        return;

    // The skin actor with a standard material of no compiled file: a colour
    // map, a second colour map and a specular map.
    for (std::uint32_t u32Targets : {0u, 2u})
    {
        std::string const   strName = u32Targets ? "layered_morphed" : "layered";
        AnimKit::Actor *    pActor  = SkinActor(u32Targets);
        // A reference into the actor, so the changes below reach the file that WriteActor()
        // writes.
        AnimKit::Material & Layered = pActor->AccessMaterials()[0];
        // The name matches no compiled material; if it stayed "Skin", the file written in SetUp
        // would be found and the layers would not be used.
        Layered.m_strName           = strName.c_str();
        Layered.m_arrLayers         = {AnimKit::MaterialLayer{2, "Sample_Stone._ximg"},
                                       AnimKit::MaterialLayer{6, "Sample_Stone._ximg"},
                                       AnimKit::MaterialLayer{7, "Sample_Stone._ximg"}};
        WriteActor(strName.c_str(), *pActor);
        eCAnimation_PS * pSet = AddCharacter(strName.c_str(), bCVector(0.0f, 0.0f, 0.0f));
        ASSERT_NE(pSet->GetActorWrapper().GetInstance(), nullptr) << strName;
        eCMotionActorResource2 *       pResource = eCResource2::GetMotionActor(bCString(strName.c_str()));
        eCAnimation_HardRenderActor2 * pHook     = pResource->GetAnimationRenderHook();
        ASSERT_NE(pHook, nullptr) << strName;
        eCMaterialResource2 * pMaterial = pHook->GetPrimitiveMaterial(0, 0);
        ASSERT_NE(pMaterial, nullptr) << strName;
        ASSERT_NE(pMaterial->GetShader(), nullptr) << strName;
        // The class is checked before the static_cast below, which does no check of its own.
        ASSERT_TRUE(pMaterial->GetShader()->IsKindOf(&eCShaderDefault::GetThisType())) << strName;
        auto & Shader = *static_cast<eCShaderDefault *>(pMaterial->GetShader());
        EXPECT_EQ(Shader.GetTransformationType(),
                  u32Targets ? eEShaderMaterialTransformation_Skinned_Morphed : eEShaderMaterialTransformation_Skinned);

        // Emptied in each round, so the draws and shader calls counted below belong to this one
        // character.
        d3d9::ClearCalls();
        pSet->Render(0, 0, TSFalse, 1.0f);
        // Asked after the draw, since a failure while drawing would show up here too.
        EXPECT_FALSE(Shader.IsFailed()) << strName << ": the effect file compiled for the material";
        EXPECT_EQ(Draws(), (std::vector<std::pair<TSU32, TSU32>>{{0, 1}})) << strName;
        // The effect reads nothing of the morph definition: the morphed
        // material finds the first one's shaders in the pool, still bound.
        if (!u32Targets)
        {
            EXPECT_GE(d3d9::GetCallCount(d3d9::ECall::SetVertexShader), 1u);
            EXPECT_GE(d3d9::GetCallCount(d3d9::ECall::SetPixelShader), 1u);
        }
    }
}
