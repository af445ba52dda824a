// Character drawing: one frame of 200 characters, each a main skin and 3
// body parts of 4 primitives with 66-bone palettes. The render contexts'
// RequestRenderOps fill the frustum database's solid list (3,200 operations)
// and every operation is drawn through eCAnimation_PS::Render and the render
// hook: the palette's bone matrices into the default material's registers,
// the morph weights, the pass and the draw call on the Direct3D stand-in.
// Baseline: memcpy of the bone registers those draws upload (3,200 x 66 x 3
// registers of 16 bytes).
//
// The material is the default one, with one pass that sets no device state:
// what is measured is the engine's side of a draw, not a shader compiler's.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bench/engine/ts_benchanimation.h"
#include "bench/engine/ts_benchapplication.h"
#include "bench/engine/ts_benchdx9device.h"
#include "bench/engine/ts_benchresourcestate.h"
#include "bench/ts_benchscale.h"
#include "engine/components/animation2/ts_animation_hardrenderactor2.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_bodypart_ps.h"
#include "engine/components/animation2/ts_rendercontextanimation2.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "engine/components/resource/ts_resourcecache2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "platform/emfx/ts_emfx.h"
#include "tests/engine/ts_frustumdatabasetesting.h"

namespace
{
    constexpr TSU32 g_u32CharacterBones      = 66;
    constexpr TSU32 g_u32CharacterPrimitives = 4;
    constexpr TSU32 g_u32CharacterParts      = 3;
    constexpr TSU32 g_u32BoneRegisterBytes   = 3 * 16;

    TSU32 Characters()
    {
        return 200u / static_cast<TSU32>(c_iSizeScale);
    }

    TSU32 Draws()
    {
        // The 1 is the main skin beside the body parts: 200 * (1 + 3) * 4 = 3,200 draws at full
        // size.
        return Characters() * (1 + g_u32CharacterParts) * g_u32CharacterPrimitives;
    }

    // The default material with one pass that leaves the device alone.
    class eCCharacterBenchShader : public eCShaderDefault
    {
    public:
        // A single added pass means that each operation is drawn once, so the number of operations
        // is also the number of draws.
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32, eSShaderMaterialIllumination *,
                         eEShaderMaterialLightmapCombi, bool, TSU8) override
        {
            a_arrPasses.AddNew();
            return true;
        }
        bool ExecutePass(TSI32) override { return true; }
    };

    class eCCharacterBenchEntity : public eCGeometryEntity
    {
    };

    // 66 bones in a chain; a mesh of four sub-meshes of 12 triangles, each
    // skinned by all 66 bones (four influences a vertex); one standard
    // material.
    AnimKit::Actor * MakeCharacterActor()
    {
        auto * pActor = AnimKit::New<AnimKit::Actor>(AnimKit::MemoryCategory_Default);
        pActor->SetName("BenchCharacter");
        // Each bone's parent is the one before it, with -1 for the root, and lies 2 units further
        // along y.
        for (TSU32 n = 0; n < g_u32CharacterBones; ++n)
            pActor->AddNode(("Bone_" + std::to_string(n)).c_str(), static_cast<std::int32_t>(n) - 1,
                            AnimKit::Vec3(0.0f, n == 0 ? 0.0f : 2.0f, 0.0f));
        auto *                  pMesh     = AnimKit::New<AnimKit::Mesh>(AnimKit::MemoryCategory_Default);
        constexpr std::uint32_t u32PerSub = 36;
        pMesh->m_u32NumOrgVertices        = u32PerSub * g_u32CharacterPrimitives;
        for (TSU32 s = 0; s < g_u32CharacterPrimitives; ++s)
        {
            // Vertices and indices are both laid out in runs of 36, so one start serves for both:
            // sub-mesh 2 covers 72 to 107 in either list.
            AnimKit::SubMesh Sub;
            Sub.m_u32StartVertex = s * u32PerSub;
            Sub.m_u32NumVertices = u32PerSub;
            Sub.m_u32StartIndex  = s * u32PerSub;
            Sub.m_u32NumIndices  = u32PerSub;
            // Every sub-mesh lists all the bones, so each draw has a full palette to upload, the
            // amount the memcpy baseline copies.
            for (TSU32 b = 0; b < g_u32CharacterBones; ++b)
                Sub.m_arrBones.push_back(b);
            for (std::uint32_t v = 0; v < u32PerSub; ++v)
            {
                // The number within the whole mesh, used for the original vertex and the
                // influences; the index list takes v instead and starts again at 0 in each
                // sub-mesh.
                std::uint32_t const u32Vertex = s * u32PerSub + v;
                pMesh->m_arrPositions.push_back(AnimKit::Vec3(static_cast<float>(v % 3), static_cast<float>(v), 0.0f));
                pMesh->m_arrNormals.push_back(AnimKit::Vec3(0.0f, 0.0f, 1.0f));
                pMesh->m_arrUVs.push_back(0.5f);
                pMesh->m_arrUVs.push_back(0.5f);
                pMesh->m_arrOrgVertices.push_back(u32Vertex);
                pMesh->m_arrIndices.push_back(v);
                AnimKit::SkinInfluence aFour[4];
                // The steps of 17 give four different bones, and the weights add up to 1. Vertex
                // 60 gets the bones 60, 11, 28 and 45. The 36 vertices of a sub-mesh together
                // reach all 66 bones.
                for (std::uint32_t k = 0; k < 4; ++k)
                    aFour[k] = AnimKit::SkinInfluence{0.25f, (u32Vertex + 17 * k) % g_u32CharacterBones};
                pMesh->AddInfluences(aFour, 4);
            }
            pMesh->m_arrSubMeshes.push_back(Sub);
        }
        pActor->SetMesh(0, 0, pMesh);
        AnimKit::Material Skin;
        Skin.m_u32Type = 1;
        Skin.m_strName = "BenchCharacterSkin";
        pActor->AccessMaterials().push_back(Skin);
        // Finalize comes last, when nodes, mesh and material are all in place.
        pActor->Finalize();
        return pActor;
    }

    // The characters, made once for the process and kept to its end (the
    // device, the resources and the kit instances they share with it).
    struct SCharacterScene
    {
        // Every step that fails returns early and leaves m_bReady false, so a half-made scene is
        // never drawn; the benchmark then reports an error through Ready.
        SCharacterScene()
        {
            if (!m_Device.m_pDevice)
                return;
            eCBenchApplication::Open();
            eCBenchGfxContexts::SetDevice(m_Device.m_pDevice);
            // Direct3D 9 expects draw calls inside a scene; it is opened once here, and all later
            // frames draw within it.
            m_Device.m_pDevice->GetHandle()->BeginScene();
            if (!AnimKit::IsSystemStarted())
                AnimKit::SystemStart();
            m_Resources.Initialize();
            eCResourceCache2 * pActors = m_Resources.GetCache(eEResourceType_MotionActor);
            m_pResource = pActors ? static_cast<eCMotionActorResource2 *>(pActors->CreateResource()) : nullptr;
            if (!m_pResource)
                return;
            AnimKit::Actor * pActor = MakeCharacterActor();
            eCWrapperTestAccess::SetActor(*m_pResource, pActor);
            AnimKit::GetActorManager()->RegisterActor(pActor, 1);
            // The actor was put into the resource by hand and not loaded from a file, so the state
            // is set by hand too, before the render hook is made.
            eCResource2TestAccess::SetState(*m_pResource, eEResourceState_Loaded);
            if (!m_pResource->CreateRenderHook())
                return;
            eCAnimation_HardRenderActor2 * pHook = m_pResource->GetAnimationRenderHook();
            // Each of the four sub-meshes must have become a primitive, or the number of draws
            // would be off; and without a material there is nothing to give the shader to.
            if (pHook->GetNumOfPrimitives(0) != g_u32CharacterPrimitives || !pHook->GetPrimitiveMaterial(0, 0))
                return;
            auto * pShader = new eCCharacterBenchShader;
            pShader->PostInitializeProperties();
            pShader->Create();
            // The actor has just one material, so the shader is set through primitive 0 alone. The
            // reference from creation is given up only after the material has received the shader.
            pHook->GetPrimitiveMaterial(0, 0)->SetShader(pShader);
            pShader->ReleaseReference();

            m_pCamera = g_MakeTestCamera(bCVector(0.0f, 0.0f, 0.0f), 1.5f, 1.0f, 20000.0f);
            m_Database.SetCamera(m_pCamera);
            // Once is enough, since the camera stays where it is for every frame.
            m_Database.GetFrustumFilter().UpdateFrameDependencies(*m_pCamera, TSFalse);
            for (TSU32 c = 0; c < Characters(); ++c)
            {
                auto * pEntity = new eCCharacterBenchEntity;
                pEntity->Create();
                bCMatrix matWorld;
                matWorld.SetIdentity();
                // Row 3 holds the translation. The characters stand in rows of 20, 100 units
                // apart, in front of the camera: number 45 goes to x = 5 * 100 - 1000 = -500 and z
                // = 500 + 2 * 100 = 700.
                matWorld.SetRow(3, bCVector(static_cast<TSF32>(c % 20) * 100.0f - 1000.0f, 0.0f,
                                            500.0f + static_cast<TSF32>(c / 20) * 100.0f));
                pEntity->SetWorldMatrix(matWorld);
                auto * pSet = new eCAnimation_PS;
                pSet->PostInitializeProperties();
                pSet->Create();
                pEntity->AddPropertySet(pSet);
                pSet->ReleaseReference();
                // The main skin and each part get an instance of their own, while the resource
                // with its render hook is shared by all of them.
                eCWrapperTestAccess::Attach(pSet->GetActorWrapper(), m_pResource, NewInstance(pActor));
                for (TSU32 p = 0; p < g_u32CharacterParts; ++p)
                {
                    auto * pPart = new eCBodyPart_PS;
                    pPart->PostInitializeProperties();
                    pPart->Create();
                    eCWrapperTestAccess::Attach(pPart->GetActorWrapper(), m_pResource, NewInstance(pActor));
                    pSet->AddBodyPart(pPart);
                }
                // The context is made after the parts have been added, so the character is
                // complete by then.
                m_arrContexts.push_back(static_cast<eCRenderContextAnimation2 *>(pSet->CreateRenderContext()));
            }
            m_bReady = true;
        }
        // An instance in its bind pose, left out of the kit's update: the
        // other benchmarks of the binary update every listed instance.
        static AnimKit::ActorInstance * NewInstance(AnimKit::Actor * a_pActor)
        {
            AnimKit::ActorInstance * pInstance = AnimKit::GetActorManager()->CreateActorInstance(a_pActor, 1);
            // Computes the transformations this once; as the instance is then disabled in the
            // update list, the manager's updates will not do it later.
            pInstance->UpdateTransformations(0.0f, true);
            AnimKit::GetActorManager()->SetEnabledInUpdateList(pInstance, false);
            return pInstance;
        }
        bool Ready(benchmark::State & a_State)
        {
            if (!m_bReady)
                a_State.SkipWithError("no device, no render hook or no material");
            return m_bReady;
        }
        // One frame: the operations requested, then drawn; the count drawn.
        TSI32 Frame()
        {
            bTValArray<eCRenderOp2> & arrSolid = m_Database.GetRenderElementsSolid();
            // The contexts append to this list. If it were not emptied, the second frame would
            // draw 6,400 operations instead of 3,200.
            arrSolid.RemoveAll();
            for (eCRenderContextAnimation2 * pContext : m_arrContexts)
                pContext->RequestRenderOps(m_Database, 1.0f, eERenderRequest_Solid);
            for (TSI32 i = 0; i < arrSolid.GetCount(); ++i)
                arrSolid[i].Render(m_Database);
            return arrSolid.GetCount();
        }

        SBenchDevice                             m_Device;
        eCResourceModule2                        m_Resources;
        eCMotionActorResource2 *                 m_pResource = nullptr;
        eCCameraBase *                           m_pCamera   = nullptr;
        eCFrustumDatabase                        m_Database;
        std::vector<eCRenderContextAnimation2 *> m_arrContexts;
        bool                                     m_bReady = false;
    };

    SCharacterScene & CharacterScene()
    {
        // Held by a pointer that is never deleted, so no destructor runs at process exit, when the
        // device or the kit might already be gone.
        static SCharacterScene * const s_pScene = new SCharacterScene;
        return *s_pScene;
    }

    void BM_RenderContextAnimation2_Draw200Characters(benchmark::State & a_State)
    {
        SCharacterScene & Scene = CharacterScene();
        if (!Scene.Ready(a_State))
            return;
        // An untimed frame first: it proves that the full number of operations arrives, and takes
        // any work done only on first use out of the measurement.
        if (Scene.Frame() != static_cast<TSI32>(Draws()))
        {
            a_State.SkipWithError("not every primitive became an operation");
            return;
        }
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Scene.Frame());
        a_State.counters["draws"] = static_cast<double>(Draws());
    }
    BENCHMARK(BM_RenderContextAnimation2_Draw200Characters);

    void BM_Baseline_MemcpyBoneRegisters200Characters(benchmark::State & a_State)
    {
        // 66 * 48 = 3,168 bytes for a draw, or about 10 MB over the 3,200 draws of a frame. The
        // same two small buffers serve every draw, so they stay in the cache and the baseline
        // shows the bare cost of copying.
        std::size_t const          uPalette = g_u32CharacterBones * g_u32BoneRegisterBytes;
        std::vector<unsigned char> arrFrom(uPalette, 1), arrTo(uPalette);
        for (auto _ : a_State)
            for (TSU32 d = 0; d < Draws(); ++d)
            {
                std::memcpy(arrTo.data(), arrFrom.data(), uPalette);
                // Inside the inner loop, because each copy writes the same bytes to the same
                // place; without it the compiler could merge them into one.
                benchmark::ClobberMemory();
            }
    }
    BENCHMARK(BM_Baseline_MemcpyBoneRegisters200Characters);
} // namespace
