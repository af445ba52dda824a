/*
 * Times the record pass of the static light preprocessor on a generated scene, next to a plain
 * loop that tests light segments against the caster boxes. Both benchmarks build the scene from
 * the same fixed seed. Its constructor puts the casters in the prefetch scene tree and hands the
 * lights to the illumination admin, then keeps plain copies of the caster boxes and light
 * positions for the loop. The preprocessor is given only a box and a record, not the scene object,
 * so that object must stay alive for the whole run.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bench/engine/ts_benchapplication.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/mesh/ts_staticlightpreprocessor.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"

namespace
{
    // 1,000 object boxes among 200 static shadow casters (boxes of half
    // size 40 that answer ray tests with their box) and 40 static ambient
    // lights, over 4,000 units square.
    constexpr int   s_iBakeBoxes   = 1000;
    constexpr int   s_iBakeCasters = 200;
    constexpr int   s_iBakeLights  = 40;
    constexpr float s_fBakeSide    = 4000.0f;
    constexpr float s_fBakeRange   = 600.0f;
    constexpr float s_fCasterHalf  = 40.0f;

    // A caster without mesh data: its shape is a box computed from the entity's position. The same
    // half size is used here, in the node boundary and in m_arrCasters, so a change to one of them
    // must reach the others or the two benchmarks stop testing the same casters.
    class eCBenchCasterMesh : public eCMesh_PS
    {
    public:
        // The matrix argument is ignored and the box is built axis-aligned around the entity's
        // world position. That holds only for casters placed by translation alone, as SBakeScene
        // places them.
        TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                             eCCollisionDesc **      a_ppCollision) const override
        {
            bCVector const vecAt     = GetGeometryEntity()->GetWorldPosition();
            TSF32          fDistance = 0.0f;
            if (!a_Desc.m_WorldRay.Intersects(bCBox(vecAt - bCVector(s_fCasterHalf), vecAt + bCVector(s_fCasterHalf)),
                                              fDistance))
                return TSFalse;
            // Made only on a hit; after a miss the caller's pointer is left as it was. No pointer
            // to the description is kept here, so its release is up to the caller.
            auto * pDesc = new eCPrimitiveCollisionDesc;
            pDesc->Create();
            pDesc->GetIntersectionDistances().Add(fDistance);
            *a_ppCollision = pDesc;
            return TSTrue;
        }
        void GetBoundary(bCBox & a_Box, TSBool) override
        {
            // Local space, centred on the origin, while IntersectsRay adds the world position
            // itself.
            a_Box = bCBox(bCVector(-s_fCasterHalf), bCVector(s_fCasterHalf));
        }
    };

    // Makes ComputeInstanceLighting public, so that the benchmark can time a single box without a
    // whole preprocessing run around it.
    class eCBenchStaticLightPreprocessor : public eCStaticLightPreprocessor
    {
    public:
        using eCStaticLightPreprocessor::ComputeInstanceLighting;
    };

    struct SBakeScene
    {
        // Made first, so that it goes after the scene's entities.
        eCBenchEngine           m_Engine;
        // m_arrBoxes, m_arrCasters and m_arrLights are filled once by the constructor; the
        // baseline finds a box's index from its address in m_arrBoxes, so that vector must not
        // grow during a run.
        std::vector<bCBox>      m_arrBoxes;
        std::vector<bCBox>      m_arrCasters;
        std::vector<bCVector>   m_arrLights;
        std::vector<eCEntity *> m_arrEntities;

        SBakeScene()
        {
            // One generator serves casters, lights and boxes in that order, so one more draw in an
            // early loop moves everything placed after it.
            std::mt19937                          Random(11);
            std::uniform_real_distribution<float> Place(0.0f, s_fBakeSide);
            eCPrefetchAdmin::eCSceneTree & Tree = eCSceneAdmin::GetInstance()->GetPrefetchAdmin().AccessSceneTree();
            for (int i = 0; i < s_iBakeCasters; ++i)
            {
                bCVector const    vecAt(Place(Random), 0.0f, Place(Random));
                eCDynamicEntity * pEntity = new eCDynamicEntity;
                pEntity->Create();
                bCMatrix matWorld;
                matWorld.SetToTranslation(vecAt);
                // The entity has no parent, so its local matrix is also its world matrix.
                pEntity->SetLocalMatrix(matWorld);
                pEntity->SetLocalNodeBoundary(bCBox(bCVector(-s_fCasterHalf), bCVector(s_fCasterHalf)));
                auto * pMesh = new eCBenchCasterMesh;
                pMesh->PostInitializeProperties();
                pEntity->AddPropertySet(pMesh);
                // Gives up the reference held since creation, now that the entity has the set.
                pMesh->ReleaseReference();
                auto * pIlluminated = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
                pIlluminated->AccessCastStaticShadows() = TSTrue;
                pIlluminated->AccessShadowCasterType()  = eEShadowCasterType_Building;
                pEntity->AddPropertySet(pIlluminated);
                pIlluminated->ReleaseReference();
                // Comes after the matrix, the boundary and both sets, so that the update sees the
                // finished entity.
                pEntity->UpdateAll(TSTrue);
                eCPrefetchAdmin::eSSceneTreeObject Object;
                Object.m_pEntity = pEntity;
                // The sphere must enclose the whole box: its corners lie 40 × √3, about 69.3
                // units, from the centre, and the radius is 80.
                Tree.Add(bCSphere(vecAt, 2.0f * s_fCasterHalf), Object);
                m_arrCasters.push_back(bCBox(vecAt - bCVector(s_fCasterHalf), vecAt + bCVector(s_fCasterHalf)));
                m_arrEntities.push_back(pEntity);
            }
            // Both queues are worked off once after the last Add, not once per caster, and before
            // any ray is cast.
            Tree.ProcessRecomputeQueue();
            Tree.ProcessIntegrationQueue();
            for (int i = 0; i < s_iBakeLights; ++i)
            {
                // Lights hang at a height of 100, above the casters (top at 40) and the object
                // boxes (top at 50), so segments to them run upwards.
                bCVector const    vecAt(Place(Random), 100.0f, Place(Random));
                eCDynamicEntity * pEntity = new eCDynamicEntity;
                pEntity->Create();
                bCMatrix matWorld;
                matWorld.SetToTranslation(vecAt);
                pEntity->SetLocalMatrix(matWorld);
                auto * pLight         = static_cast<eCStaticAmbientLight_PS *>(eCStaticAmbientLight_PS::CreateObject());
                pLight->AccessColor() = bCFloatColor(1.0f, 0.9f, 0.8f);
                // A range of 600 covers about 1.13 of the 16 million square units, so with 40
                // lights a spot away from the edges has about 2.8 of them in reach.
                pLight->AccessRange() = s_fBakeRange;
                pEntity->AddPropertySet(pLight);
                pLight->ReleaseReference();
                m_arrLights.push_back(vecAt);
                m_arrEntities.push_back(pEntity);
            }
            // Runs once all lights have their position, colour and range; unlike the casters, they
            // are not added to the scene tree above.
            eCIlluminationAdmin::GetInstance()->Process();
            for (int i = 0; i < s_iBakeBoxes; ++i)
            {
                bCVector const vecCentre(Place(Random), 0.0f, Place(Random));
                m_arrBoxes.push_back(bCBox(vecCentre - bCVector(50.0f), vecCentre + bCVector(50.0f)));
            }
        }
        ~SBakeScene()
        {
            for (eCEntity * pEntity : m_arrEntities)
                g_BenchReleaseEntity(pEntity);
        }
    };

    // The record pass with visibility for every box (8 segments per light,
    // 16 outdoor rays per box).
    void BM_StaticLightPreprocessor_RecordPassVisibility1k(benchmark::State & a_State)
    {
        // Built before the timed loop, and declared before the preprocessor so that it is
        // destroyed after it.
        SBakeScene                     Scene;
        eCBenchStaticLightPreprocessor Baker;
        for (auto _ : a_State)
        {
            TSI32 iSlots = 0;
            for (bCBox const & Box : Scene.m_arrBoxes)
            {
                // A new record for each box, so that no light count carries over from the box
                // before.
                eSShaderMaterialIllumination Record;
                Baker.ComputeInstanceLighting(Box, nullptr, Record, TSTrue);
                iSlots += Record.m_u8StaticLightCount;
            }
            benchmark::DoNotOptimize(iSlots);
            // A total of zero would mean that the pass had no lights to work on, so the run is
            // reported as an error and not as a fast time.
            if (iSlots == 0)
                a_State.SkipWithError("no box took a light");
        }
    }
    BENCHMARK(BM_StaticLightPreprocessor_RecordPassVisibility1k);

    // 1,000 × 8 segments from random points of the boxes to their nearest
    // light, each tested against every caster box in a plain loop.
    void BM_Baseline_VisibilitySegmentsAgainstCasters8k(benchmark::State & a_State)
    {
        SBakeScene          Scene;
        // The engine's shared generator is not seeded here: the points differ from one iteration
        // to the next, while boxes, lights and casters stay the same.
        bCMersenneTwister & Random = bCMersenneTwister::GetInstance();
        for (auto _ : a_State)
        {
            TSI32 iHits = 0;
            for (bCBox const & Box : Scene.m_arrBoxes)
            {
                // The light follows from the box's index: box 85 takes light 85 % 40 = 5. Box has
                // to be a reference into m_arrBoxes, as the subtraction is meaningless for a copy.
                bCVector const & vecLight =
                    Scene.m_arrLights[static_cast<size_t>(&Box - Scene.m_arrBoxes.data()) % Scene.m_arrLights.size()];
                bCVector const vecSize = Box.GetMax() - Box.GetMin();
                for (int k = 0; k < 8; ++k)
                {
                    bCVector const    vecFrom(Box.GetMin().GetX() + vecSize.GetX() * Random.RandF(),
                                              Box.GetMin().GetY() + vecSize.GetY() * Random.RandF(),
                                              Box.GetMin().GetZ() + vecSize.GetZ() * Random.RandF());
                    // The direction is the full difference and not a unit vector; without
                    // extension the ray therefore ends at the light, and casters behind it do not
                    // count.
                    bCUnitedRay const Ray(vecFrom, vecLight - vecFrom, bCUnitedRay::bERayExtension_None);
                    for (bCBox const & Caster : Scene.m_arrCasters)
                    {
                        TSF32 fDistance = 0.0f;
                        if (Ray.Intersects(Caster, fDistance))
                        {
                            ++iHits;
                            // One caster is enough to block a segment, so iHits counts blocked
                            // segments, at most 8,000 per iteration. An unblocked one is tested
                            // against all 200 casters, which bounds the work at 1.6 million box
                            // tests.
                            break;
                        }
                    }
                }
            }
            benchmark::DoNotOptimize(iHits);
        }
    }
    BENCHMARK(BM_Baseline_VisibilitySegmentsAgainstCasters8k);
} // namespace
