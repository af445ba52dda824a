/*
 * Bakes static lights into eSShaderMaterialIllumination records and compares slots, harmonics
 * flag, outdoor factor and shadow mask with values worked out by hand. The fixture places entities
 * below one world entity; lights reach the baker through the illumination admin, while ray
 * blockers and closed rooms also need a leaf in the scene's sphere tree. Records are filled with
 * marker values before a bake, so a test can tell a written field from one left alone. Clean-up
 * has a fixed order: tree leaves, then entities, then the meshes they show, then the device. Cases
 * that share a fixture must clear the earlier case's entities, or its lights would compete in the
 * next bake.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/illumination/ts_staticpointlight_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/mesh/ts_staticlightpreprocessor.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "ts_geometrytesting.h"
#include "ts_gfxadmintesting.h"
#include "ts_meshpstesting.h"
#include "ts_meshtesting.h"
#include "ts_resourcetesting.h"

namespace
{
    // A mesh component that answers ray tests with a box around its entity
    // (no mesh resource): what a ray of the bake meets.
    class eCBakeBlockerMesh : public eCMesh_PS
    {
    public:
        // The box is built in world space from the entity's world position, so the matrix argument
        // is ignored. With the default half size, an entity at x = 100 is hit between x = 80 and x
        // = 120. On a miss the function returns before it touches a_ppCollision, so that pointer
        // means something only after TSTrue.
        TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                             eCCollisionDesc **      a_ppCollision) const override
        {
            bCVector const vecAt     = GetGeometryEntity()->GetWorldPosition();
            TSF32          fDistance = 0.0f;
            if (!a_Desc.m_WorldRay.Intersects(bCBox(vecAt - bCVector(m_fHalf), vecAt + bCVector(m_fHalf)), fDistance))
                return TSFalse;
            // The description is allocated for this one hit and handed out through the pointer;
            // the mesh keeps no reference to it. Its single distance is what tells the caller how
            // far along the ray the box lies.
            auto * pDesc = new eCPrimitiveCollisionDesc;
            pDesc->Create();
            pDesc->GetIntersectionDistances().Add(fDistance);
            *a_ppCollision = pDesc;
            return TSTrue;
        }
        // This box is relative to the entity's origin, unlike the one in IntersectsRay, which has
        // the world position added.
        void  GetBoundary(bCBox & a_Box, TSBool) override { a_Box = bCBox(bCVector(-m_fHalf), bCVector(m_fHalf)); }
        TSF32 m_fHalf = 20.0f;
    };

    // The using declarations bring the base's record bake and its two estimators into the public
    // section, so a test can pass a box, a point or a sample count directly, without building an
    // entity for it.
    class eCTestStaticLightPreprocessor : public eCStaticLightPreprocessor
    {
    public:
        using eCStaticLightPreprocessor::ComputeInstanceLighting;
        using eCStaticLightPreprocessor::EstimateLightVisibility;
        using eCStaticLightPreprocessor::EstimateOutdoor;
    };

    // The static lights of a case, each an entity below the world; the
    // illumination admin (a start-up component) finds them in its tree.
    class StaticLightPreprocessorTest : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            // The base set-up has to run first: the admin is only looked up here, not created, and
            // the world entity is made with the base's helper.
            DynamicTest::SetUp();
            m_pAdmin = eCIlluminationAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
            m_pWorld = NewEntity("world");
        }
        void TearDown() override
        {
            // Placed entities are children of the world and their meshes may still be loaded, so
            // both go before the world's reference is dropped and the base tears down the rest.
            ReleaseEnclosures();
            m_pWorld->ReleaseReference();
            DynamicTest::TearDown();
        }

        // The placed entities taken out: their components (the lights leave
        // the admin's tree), their place below the world and their reference.
        void ClearEntities()
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                // Removing index 0 until the count is zero empties the list without skipping: each
                // removal moves the next component to the front.
                while (pEntity->GetPropertySetCount() > 0)
                    pEntity->RemovePropertySetAt(0);
                // The entity is detached while this fixture's own reference still holds it, so the
                // pointer stays valid through the call; the reference is dropped afterwards.
                m_pWorld->DetachChild(pEntity);
                pEntity->ReleaseReference();
            }
            m_arrEntities.clear();
        }

        // Places an entity by translation alone, so its local position is also its world position
        // as long as the world entity stays at the origin. The pointer is recorded in
        // m_arrEntities, and ClearEntities later drops the reference; callers must not release it
        // themselves.
        eCDynamicEntity * NewPlaced(bCVector const & a_vecPoint)
        {
            eCDynamicEntity * pEntity = NewEntity();
            EXPECT_TRUE(m_pWorld->AttachChild(pEntity));
            pEntity->SetLocalNodeBoundary(g_Box(-1, -1, -1, 1, 1, 1));
            pEntity->SetLocalMatrix(g_Translation(a_vecPoint.GetX(), a_vecPoint.GetY(), a_vecPoint.GetZ()));
            m_arrEntities.push_back(pEntity);
            return pEntity;
        }

        // Works for both static light classes because they share the same accessors. Colour, range
        // and intensity are set before the component joins the entity, so it is complete when it
        // is attached.
        template <typename T>
        T * NewLight(bCVector const & a_vecPoint, bCFloatColor const & a_Colour, TSF32 a_fRange,
                     TSF32 a_fIntensity = 1.0f)
        {
            eCDynamicEntity * const pEntity = NewPlaced(a_vecPoint);
            T * const               pLight  = static_cast<T *>(T::CreateObject());
            pLight->AccessColor()           = a_Colour;
            pLight->AccessRange()           = a_fRange;
            pLight->AccessIntensity()       = a_fIntensity;
            EXPECT_TRUE(pEntity->AddPropertySet(pLight));
            // The entity now keeps the light alive, so the creation reference can go. The returned
            // pointer is therefore borrowed and ends with the entity's components in
            // ClearEntities.
            pLight->ReleaseReference();
            return pLight;
        }

        // An entity with a Static illumination component.
        eCIlluminated_PS * NewStaticObject(bCVector const & a_vecPoint, eCDynamicEntity *& a_pEntity)
        {
            // The entity is handed back through the reference parameter because the caller may
            // want to add further components, such as a lightmapped mesh, while the illumination
            // component is the return value.
            a_pEntity                               = NewPlaced(a_vecPoint);
            auto * const pIlluminated               = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
            pIlluminated->AccessStaticIlluminated() = eEStaticIlluminated_Static;
            EXPECT_TRUE(a_pEntity->AddPropertySet(pIlluminated));
            pIlluminated->ReleaseReference();
            return pIlluminated;
        }

        // A blocker of half size 20 at the point, a leaf of the scene's
        // sphere tree, with an illumination component of that caster type
        // (casting static shadows or not).
        eCIlluminated_PS * NewBlocker(bCVector const & a_vecPoint, TSBool a_bCasts, eEShadowCasterType a_enuType)
        {
            // Two components work together here: the mesh answers the ray, and the illumination
            // component carries the flags that decide whether a hit counts as a shadow.
            eCDynamicEntity * const pEntity = NewPlaced(a_vecPoint);
            auto * const            pMesh   = new eCBakeBlockerMesh;
            pMesh->PostInitializeProperties();
            EXPECT_TRUE(pEntity->AddPropertySet(pMesh));
            pMesh->ReleaseReference();
            pEntity->SetLocalNodeBoundary(bCBox(bCVector(-20.0f), bCVector(20.0f)));
            auto * const pIlluminated               = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
            pIlluminated->AccessCastStaticShadows() = a_bCasts;
            pIlluminated->AccessShadowCasterType()  = a_enuType;
            EXPECT_TRUE(pEntity->AddPropertySet(pIlluminated));
            pIlluminated->ReleaseReference();
            // The leaf's sphere below is built from the world position, so the hierarchy is
            // brought up to date before that position is read.
            m_pWorld->UpdateAll(TSTrue);
            eCPrefetchAdmin::eCSceneTree &     Tree = eCSceneAdmin::GetInstance()->GetPrefetchAdmin().AccessSceneTree();
            eCPrefetchAdmin::eSSceneTreeObject Object;
            Object.m_pEntity = pEntity;
            // Radius 40 encloses the whole blocker: the corner of a box of half size 20 lies about
            // 34.6 from its centre (20 times the square root of 3). The returned leaf index is
            // kept because Tree.Remove needs it later.
            m_arrLeaves.push_back(Tree.Add(bCSphere(pEntity->GetWorldPosition(), 40.0f), Object));
            // The tree puts its work into queues. No frame runs between placing the blocker and
            // tracing rays, so both queues are worked off here by hand.
            Tree.ProcessRecomputeQueue();
            Tree.ProcessIntegrationQueue();
            return pIlluminated;
        }
        // A lightmapped mesh entity at the point: a closed box of half size
        // 20 (twelve triangles, both sides answering rays) whose vertices
        // all carry the alpha in their second colour stream, or no second
        // stream at all; a leaf of the scene's sphere tree.
        void NewEnclosure(bCVector const & a_vecPoint, TSBool a_bOpenness, TSU32 a_u32Alpha)
        {
            // The vertex layout is a position of three floats at offset 0 and a colour of four
            // bytes at offset 12, which gives the stride of 16. The last field of the second
            // element is the colour's index: 1 makes it the second colour stream, 0 the first, so
            // a room without openness still has the same vertex size.
            SMeshBlock Block;
            Block.arrElements           = {{0, 0, 2, 0, 0, 0}, {0, 12, 4, 0, 10, TSU8(a_bOpenness ? 1 : 0)}};
            Block.au32Strides[0]        = 16;
            TSF32 const arrCorner[8][3] = {{-20, -20, -20}, {20, -20, -20}, {20, 20, -20}, {-20, 20, -20},
                                           {-20, -20, 20},  {20, -20, 20},  {20, 20, 20},  {-20, 20, 20}};
            for (auto const & arrAt : arrCorner)
            {
                for (TSF32 f : arrAt)
                    SMeshBlock::PutF32(Block.astrStreams[0], f);
                // The alpha sits in the top byte and the other three channels are full. An alpha
                // of 128, for example, gives 0x80FFFFFF.
                SMeshBlock::PutU32(Block.astrStreams[0], (a_u32Alpha << 24) | 0x00FFFFFFu);
            }
            // Each row lists four corners in order around one face. The loop below cuts it into
            // two triangles, so the row 0, 1, 2, 3 becomes 0, 1, 2 and 0, 2, 3. Six faces with six
            // indices each make the 36 indices given to the submesh.
            TSU32 const arrFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                          {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 2, 6, 5}};
            Block.u32IndexFormat       = 102;
            for (auto const & arrFace : arrFaces)
                for (TSU32 u32Corner : {arrFace[0], arrFace[1], arrFace[2], arrFace[0], arrFace[2], arrFace[3]})
                    SMeshBlock::PutU32(Block.strIndices, u32Corner);
            // The mesh is owned through a pointer so that its address, which the component
            // receives through SetLoDs, does not move when the vector grows. It is stored before
            // it is read, so ReleaseEnclosures also covers a mesh whose read failed.
            m_arrMeshes.push_back(std::make_unique<eCMeshResource2>());
            eCMeshResource2 & Mesh     = *m_arrMeshes.back();
            std::string const strBlock = Block.Version2();
            bCMemoryStream    Stream;
            Stream.Write(strBlock.data(), TSU32(strBlock.size()));
            // Writing leaves the stream at its end; without going back to the start the mesh would
            // find nothing to read.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            ASSERT_TRUE(Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("room._xmsh")));
            // The mesh was read straight from memory and not through the resource system, so its
            // state is set to loaded by hand.
            eCResource2TestAccess::SetState(Mesh, eEResourceState_Loaded);
            // One submesh covers the whole box: 36 indices over the 8 shared corners.
            // UpdateSubMeshes runs only after the ranges are set, so that it sees the final
            // values.
            eCSubMesh & SubMesh = Mesh.AccessSubMeshes().AddNew();
            SubMesh.SetFirstIndex(0);
            SubMesh.SetIndexCount(36);
            SubMesh.SetFirstVertex(0);
            SubMesh.SetVertexCount(8);
            Mesh.UpdateSubMeshes();

            eCDynamicEntity * const pEntity = NewPlaced(a_vecPoint);
            auto * const            pSet    = static_cast<eCMesh_PS *>(eCMesh_PS::CreateObject());
            // The component has to be marked as lightmapped: the outdoor test is about rays that
            // end on lightmapped surfaces.
            pSet->SetLightmaped(TSTrue);
            eCMesh_PSTestAccess::SetLoDs(*pSet, {&Mesh});
            EXPECT_TRUE(pEntity->AddPropertySet(pSet));
            pSet->ReleaseReference();
            pEntity->SetLocalNodeBoundary(bCBox(bCVector(-20.0f), bCVector(20.0f)));
            m_pWorld->UpdateAll(TSTrue);
            eCPrefetchAdmin::eCSceneTree &     Tree = eCSceneAdmin::GetInstance()->GetPrefetchAdmin().AccessSceneTree();
            eCPrefetchAdmin::eSSceneTreeObject Object;
            Object.m_pEntity = pEntity;
            m_arrLeaves.push_back(Tree.Add(bCSphere(pEntity->GetWorldPosition(), 40.0f), Object));
            Tree.ProcessRecomputeQueue();
            Tree.ProcessIntegrationQueue();
        }
        // The entities, then the meshes they show (before their device).
        void ReleaseEnclosures()
        {
            // The leaves go first because they hold plain pointers to the entities; the entities
            // go next because their mesh components point at the resources unloaded last. Each
            // step empties its list, so a second call, as from TearDown after a test that already
            // released its rooms, does nothing.
            RemoveLeaves();
            ClearEntities();
            for (std::unique_ptr<eCMeshResource2> & pMesh : m_arrMeshes)
                pMesh->OnUnloadData();
            m_arrMeshes.clear();
        }
        void RemoveLeaves()
        {
            eCPrefetchAdmin::eCSceneTree & Tree = eCSceneAdmin::GetInstance()->GetPrefetchAdmin().AccessSceneTree();
            for (TSI32 iLeaf : m_arrLeaves)
                Tree.Remove(iLeaf);
            // Only the recompute queue is run after a removal, since no new leaf waits to be
            // integrated. Clearing the indices keeps a leaf from being removed twice.
            Tree.ProcessRecomputeQueue();
            m_arrLeaves.clear();
        }

        eCIlluminationAdmin *          m_pAdmin = nullptr;
        eCDynamicEntity *              m_pWorld = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;
        std::vector<TSI32>             m_arrLeaves;
        // The enclosures' meshes; the entities let them go first.
        std::vector<std::unique_ptr<eCMeshResource2>> m_arrMeshes;
    };

    // The receiver in most tests: a box of two units a side centred on the origin, so a light's x
    // coordinate is also its distance from the box's centre.
    bCBox const g_BakeBox = g_Box(-1, -1, -1, 1, 1, 1);

    // A device for the meshes' buffers (a mesh is built on one), given back
    // with the graphics module at the end.
    struct SBakeDevice
    {
        TSBool m_bMade = TSFalse;
        SBakeDevice()
        {
            typedef eCGfxShared G;
            eCTestGfxAdmin &    Admin   = g_TestGfxAdmin();
            G::eSGfxContextDesc Context = {};
            // The chain stops at the first step that fails, since the later ones build on it: the
            // API, then the context description, then the device, then the mixer. A constructor
            // has no return value, so the outcome is left in m_bMade for the test to assert.
            m_bMade = Admin.Create(G::eEAPIType_DX9) == bEResult_Ok && Admin.EnumContext(0, Context) == bEResult_Ok &&
                      Admin.GetAccessToContext().Create(Context, reinterpret_cast<HWND>(0x4321),
                                                        G::eEContextCreate_HardwareVertexProcessing, true,
                                                        G::eEMultiSample_None, G::eEDepthFormat_D24S8) == bEResult_Ok &&
                      Admin.GetAccessToMixer().Create() == bEResult_Ok;
        }
        ~SBakeDevice()
        {
            // This also runs when m_bMade is false, so a start that got only part of the way is
            // taken down too.
            g_TestGfxAdmin().Destroy();
            g_ReleaseTestGfxAdmin();
        }
        // The destructor takes down the one shared graphics admin. A copy would take it down a
        // second time, hence no copying.
        SBakeDevice(SBakeDevice const &)             = delete;
        SBakeDevice & operator=(SBakeDevice const &) = delete;
    };

    // The record as a bake leaves it, with every slot and constant marked
    // beforehand so that what is written shows.
    eSShaderMaterialIllumination MarkedRecord()
    {
        // The markers differ from what the tests expect of a bake: two slots where the cases
        // expect another count or check the positions as well, an outdoor factor of -1 where
        // results lie between 0 and 1, and 7 in every vector component.
        eSShaderMaterialIllumination Record;
        Record.m_u8StaticLightCount = 2;
        Record.m_fOutdoorFactor     = -1.0f;
        Record.m_bHasStaticSH       = TSTrue;
        for (bCVector4 & vecSlot : Record.m_arrStaticLights)
            vecSlot = bCVector4(7.0f);
        for (bCVector4 & vecSH : Record.m_arrStaticSH)
            vecSH = bCVector4(7.0f);
        return Record;
    }

    // Slots lie one after another in a flat array. As the tests read them, vector 0 holds the
    // light's position with 1 / range² in the fourth component, vector 1 the diffuse colour,
    // vector 2 the specular colour and vector 3 the shadow mask.
    bCVector4 SlotVector(eSShaderMaterialIllumination const & a_Record, TSI32 a_iSlot, TSI32 a_iVector)
    {
        return a_Record
            .m_arrStaticLights[a_iSlot * eSShaderMaterialIllumination::ms_iVectorsPerStaticLight + a_iVector];
    }
} // namespace

TEST_F(StaticLightPreprocessorTest, WithoutLightsTheRecordHasNoSlotsNoHarmonicsAndTheOpenSkysOutdoorFactor)
{
    eCTestStaticLightPreprocessor Baker;
    eSShaderMaterialIllumination  Record = MarkedRecord();
    ASSERT_TRUE(Baker.ComputeInstanceLighting(g_BakeBox, nullptr, Record, TSFalse));
    EXPECT_EQ(Record.m_u8StaticLightCount, 0);
    EXPECT_FALSE(Record.m_bHasStaticSH);
    // The harmonics fill 27 of the 28 floats, nine for each of three colour channels. The very
    // last component is not written and so still shows the marker 7.
    for (TSI32 i = 0; i < 7; ++i)
        for (TSI32 c = 0; c < 4; ++c)
            EXPECT_EQ(Record.m_arrStaticSH[i][c], (i == 6 && c == 3) ? 7.0f : 0.0f) << i << " " << c;
    EXPECT_EQ(Record.m_fOutdoorFactor, 1.0f) << "no surface around: every ray escapes";
    EXPECT_EQ(SlotVector(Record, 0, 0), bCVector4(7.0f)) << "slots above the count keep their contents";

    // A box that encloses nothing has no centre to measure from. The call must fail before
    // writing, which the markers 2 and -1 prove.
    bCBox Invalid;
    Invalid.Invalidate();
    eSShaderMaterialIllumination Untouched = MarkedRecord();
    EXPECT_FALSE(Baker.ComputeInstanceLighting(Invalid, nullptr, Untouched, TSFalse));
    EXPECT_EQ(Untouched.m_u8StaticLightCount, 2) << "an invalid box leaves the record as it was";
    EXPECT_EQ(Untouched.m_fOutdoorFactor, -1.0f);
}

TEST_F(StaticLightPreprocessorTest, TheTwoBestScoresTakeTheSlotsAndTheRestGoesIntoTheHarmonics)
{
    // A light of a case sits on the x axis at m_fX; all of them have range 1000, so only distance,
    // colour and class vary.
    struct SLight
    {
        TSF32        m_fX;
        bCFloatColor m_Colour;
        TSBool       m_bAmbient;
    };
    struct SCase
    {
        char const *        m_pcWhat;
        std::vector<SLight> m_arrLights;
        TSU8                m_u8Slots;
        std::vector<TSF32>  m_arrSlotX; // the slots' lights, by position
        TSBool              m_bHarmonics;
    };
    bCFloatColor const       White(1.0f, 1.0f, 1.0f), Black(0.0f, 0.0f, 0.0f);
    // In the second case the point light at 300 comes before the ambient light at 600, although an
    // ambient light's stored colour is multiplied by four. The last two cases differ in the
    // harmonics: a black light within range scores zero yet still sets the flag, while a light at
    // 1500 with range 1000 leaves no trace at all.
    std::vector<SCase> const arrCases = {
        {"one light takes slot 0", {{100.0f, White, TSTrue}}, 1, {100.0f}, TSFalse},
        {"three lights: the two nearest in score order, the third in the harmonics",
         {{600.0f, White, TSTrue}, {100.0f, White, TSTrue}, {300.0f, White, TSFalse}},
         2,
         {100.0f, 300.0f},
         TSTrue},
        {"the brighter colour wins over the nearer light",
         {{100.0f, bCFloatColor(0.0f, 0.0f, 0.2f), TSTrue}, {400.0f, White, TSTrue}},
         2,
         {400.0f, 100.0f},
         TSFalse},
        {"a black light never takes a slot but still marks the harmonics",
         {{100.0f, Black, TSTrue}, {200.0f, White, TSTrue}},
         1,
         {200.0f},
         TSTrue},
        {"beyond its range a light scores nothing", {{1500.0f, White, TSTrue}}, 0, {}, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // All cases share one fixture, so the lights of the case before must leave the admin's
        // tree first.
        ClearEntities();
        for (SLight const & Light : Case.m_arrLights)
        {
            if (Light.m_bAmbient)
                NewLight<eCStaticAmbientLight_PS>(bCVector(Light.m_fX, 0, 0), Light.m_Colour, 1000.0f);
            else
                NewLight<eCStaticPointLight_PS>(bCVector(Light.m_fX, 0, 0), Light.m_Colour, 1000.0f);
        }
        eCTestStaticLightPreprocessor Baker;
        eSShaderMaterialIllumination  Record = MarkedRecord();
        ASSERT_TRUE(Baker.ComputeInstanceLighting(g_BakeBox, nullptr, Record, TSFalse));
        ASSERT_EQ(Record.m_u8StaticLightCount, Case.m_u8Slots);
        for (TSI32 i = 0; i < static_cast<TSI32>(Case.m_arrSlotX.size()); ++i)
        {
            // The position identifies the light, since no two lights of a case share an x. The
            // fourth component is 1 / range², here one millionth, whatever the light's distance.
            EXPECT_FLOAT_EQ(SlotVector(Record, i, 0)[0], Case.m_arrSlotX[static_cast<size_t>(i)]) << "slot " << i;
            EXPECT_FLOAT_EQ(SlotVector(Record, i, 0)[3], 1.0f / (1000.0f * 1000.0f)) << "slot " << i;
            EXPECT_EQ(SlotVector(Record, i, 2), SlotVector(Record, i, 1)) << "specular as diffuse, slot " << i;
        }
        // Both sides are reduced to a plain truth value first, so any nonzero TSBool counts as
        // true.
        EXPECT_EQ(Record.m_bHasStaticSH != TSFalse, Case.m_bHarmonics != TSFalse);
    }
}

TEST_F(StaticLightPreprocessorTest, AnAmbientLightCountsFourTimesAPointLightAndOnlyAPointLightCarriesAShadowMask)
{
    struct SCase
    {
        char const *      m_pcWhat;
        TSBool            m_bAmbient;
        TSBool            m_bDynamicShadows;
        eEShadowMaskIndex m_enuMask;
        bCVector4         m_vecColour;
        bCVector4         m_vecMask;
    };
    // The colours follow from 0.5, 1, 0.25 at intensity 0.5: 0.25, 0.5, 0.125 for a point light,
    // and four times that, 1, 2, 0.5, for an ambient one. The mask holds a 1 in the channel the
    // light names, but only with dynamic shadows on: the first case names R and still expects
    // zeros. All numbers are exact in binary, so they can be compared without a tolerance.
    SCase const arrCases[] = {
        {"a point light", TSFalse, TSFalse, eEShadowMaskIndex_R, bCVector4(0.25f, 0.5f, 0.125f, 0.0f),
         bCVector4(0.0f, 0.0f, 0.0f, 0.0f)},
        {"a point light with dynamic shadows in G", TSFalse, TSTrue, eEShadowMaskIndex_G,
         bCVector4(0.25f, 0.5f, 0.125f, 0.0f), bCVector4(0.0f, 1.0f, 0.0f, 0.0f)},
        {"a point light with dynamic shadows in R", TSFalse, TSTrue, eEShadowMaskIndex_R,
         bCVector4(0.25f, 0.5f, 0.125f, 0.0f), bCVector4(1.0f, 0.0f, 0.0f, 0.0f)},
        {"an ambient light", TSTrue, TSFalse, eEShadowMaskIndex_R, bCVector4(1.0f, 2.0f, 0.5f, 0.0f),
         bCVector4(0.0f, 0.0f, 0.0f, 0.0f)},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        ClearEntities();
        bCFloatColor const Colour(0.5f, 1.0f, 0.25f);
        if (Case.m_bAmbient)
            NewLight<eCStaticAmbientLight_PS>(bCVector(50, 0, 0), Colour, 1000.0f, 0.5f);
        else
        {
            // The shadow settings are changed after the light has joined its entity; the bake
            // reads them when it runs, so this is early enough.
            auto * pLight = NewLight<eCStaticPointLight_PS>(bCVector(50, 0, 0), Colour, 1000.0f, 0.5f);
            pLight->AccessCastDynamicShadows() = Case.m_bDynamicShadows;
            pLight->AccessShadowMaskIndex()    = Case.m_enuMask;
        }
        eCTestStaticLightPreprocessor Baker;
        eSShaderMaterialIllumination  Record = MarkedRecord();
        ASSERT_TRUE(Baker.ComputeInstanceLighting(g_BakeBox, nullptr, Record, TSFalse));
        ASSERT_EQ(Record.m_u8StaticLightCount, 1);
        // The light is 50 units away, yet the colour is stored without falloff; distance affects
        // the score, not the slot's colour.
        EXPECT_EQ(SlotVector(Record, 0, 1), Case.m_vecColour) << "colour × intensity (× 4 for ambient)";
        EXPECT_EQ(SlotVector(Record, 0, 3), Case.m_vecMask);
    }
}

TEST_F(StaticLightPreprocessorTest, OfTwoEqualScoresTheLightTheAdminListsFirstTakesSlotZero)
{
    // Both lights are 200 units from the box with the same colour and range, so nothing but the
    // listing order can separate them.
    NewLight<eCStaticAmbientLight_PS>(bCVector(200, 0, 0), bCFloatColor(1, 1, 1), 1000.0f);
    NewLight<eCStaticAmbientLight_PS>(bCVector(-200, 0, 0), bCFloatColor(1, 1, 1), 1000.0f);
    bTValArray<eCStaticLight_PS *> arrListed;
    // The expected order is asked of the admin instead of being taken from the order of creation,
    // because the tree may list the lights either way round.
    m_pAdmin->FindStaticLights(arrListed, g_BakeBox, nullptr);
    ASSERT_EQ(arrListed.GetCount(), 2);
    eCTestStaticLightPreprocessor Baker;
    eSShaderMaterialIllumination  Record = MarkedRecord();
    ASSERT_TRUE(Baker.ComputeInstanceLighting(g_BakeBox, nullptr, Record, TSFalse));
    ASSERT_EQ(Record.m_u8StaticLightCount, 2);
    EXPECT_FLOAT_EQ(SlotVector(Record, 0, 0)[0], arrListed[0]->GetPosition().GetX());
    EXPECT_FLOAT_EQ(SlotVector(Record, 1, 0)[0], arrListed[1]->GetPosition().GetX());
}

TEST_F(StaticLightPreprocessorTest, WithNothingInTheWayEveryVisibilityRayReachesTheLightAndEveryOutdoorRayEscapes)
{
    NewLight<eCStaticAmbientLight_PS>(bCVector(100, 0, 0), bCFloatColor(1, 1, 1), 1000.0f);
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bVisibility;
    };
    SCase const arrCases[] = {{"visibility traced", TSTrue}, {"visibility off", TSFalse}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCTestStaticLightPreprocessor Baker;
        eSShaderMaterialIllumination  Record = MarkedRecord();
        ASSERT_TRUE(Baker.ComputeInstanceLighting(g_BakeBox, nullptr, Record, Case.m_bVisibility));
        ASSERT_EQ(Record.m_u8StaticLightCount, 1);
        // White at intensity 1 times the ambient factor 4. Any blocked ray would have lowered the
        // value, so the traced and untraced bakes must agree exactly.
        EXPECT_EQ(SlotVector(Record, 0, 1), bCVector4(4.0f, 4.0f, 4.0f, 0.0f)) << "visibility 1";
    }
    // The estimators return the share of rays that get through, so with an empty scene the result
    // is exactly 1 for any number of samples. Zero samples also gives 1 instead of a division by
    // zero.
    EXPECT_EQ(eCTestStaticLightPreprocessor::EstimateLightVisibility(g_BakeBox, bCVector(100, 0, 0), 8), 1.0f);
    EXPECT_EQ(eCTestStaticLightPreprocessor::EstimateOutdoor(bCVector(0, 0, 0), 10000.0f, 16), 1.0f);
    EXPECT_EQ(eCTestStaticLightPreprocessor::EstimateLightVisibility(g_BakeBox, bCVector(100, 0, 0), 0), 1.0f)
        << "no samples: nothing blocks";
}

TEST_F(StaticLightPreprocessorTest, TheEntityPassBakesStaticObjectsOfTheSubtreeOnly)
{
    NewLight<eCStaticAmbientLight_PS>(bCVector(100, 0, 0), bCFloatColor(1, 1, 1), 1000.0f);
    eCDynamicEntity *        pStaticEntity    = nullptr;
    eCDynamicEntity *        pDynamicEntity   = nullptr;
    eCIlluminated_PS * const pStatic          = NewStaticObject(bCVector(0, 0, 0), pStaticEntity);
    eCIlluminated_PS * const pDynamic         = NewStaticObject(bCVector(10, 0, 0), pDynamicEntity);
    // Created as Static by the helper and then switched, so the two objects differ in this setting
    // and their place only. Both records are marked with a count of 2, which stands for not baked.
    pDynamic->AccessStaticIlluminated()       = eEStaticIlluminated_Dynamic;
    pStatic->GetShaderMaterialIllumination()  = MarkedRecord();
    pDynamic->GetShaderMaterialIllumination() = MarkedRecord();

    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bRecurse;
        TSU8         m_u8StaticSlots; // the static object's count after the pass
    };
    // The order matters, as the records are not marked again between the cases. The pass without
    // recursion must come first and leave the 2; the recursive pass then writes 1 for the single
    // light. The other way round, the 1 would already be there.
    SCase const arrCases[] = {{"the world alone", TSFalse, 2}, {"the world's subtree", TSTrue, 1}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        eCStaticLightPreprocessor Baker;
        EXPECT_TRUE(Baker.ComputeInstanceLighting(m_pWorld, Case.m_bRecurse, TSFalse));
        EXPECT_EQ(pStatic->GetShaderMaterialIllumination().m_u8StaticLightCount, Case.m_u8StaticSlots);
        EXPECT_EQ(pDynamic->GetShaderMaterialIllumination().m_u8StaticLightCount, 2) << "a Dynamic object is skipped";
    }
}

TEST_F(StaticLightPreprocessorTest, ALightmappedStaticEntityIsResetAndTheCameraGoesBack)
{
    NewLight<eCStaticAmbientLight_PS>(bCVector(100, 0, 0), bCFloatColor(1, 1, 1), 1000.0f);
    eCDynamicEntity *        pEntity      = nullptr;
    eCIlluminated_PS * const pIlluminated = NewStaticObject(bCVector(0, 0, 0), pEntity);
    auto * const             pMesh        = static_cast<eCMesh_PS *>(eCMesh_PS::CreateObject());
    pMesh->SetLightmaped(TSTrue);
    ASSERT_TRUE(pEntity->AddPropertySet(pMesh));
    pMesh->ReleaseReference();
    // A reference into the component, not a copy, so the later checks see what the passes write.
    eSShaderMaterialIllumination & Record = pIlluminated->GetShaderMaterialIllumination();
    Record                                = MarkedRecord();

    // The instance pass leaves a lightmapped entity alone.
    eCStaticLightPreprocessor Baker;
    // The pass still reports success although it skips the entity; only the marker count of 2
    // shows that nothing was baked.
    EXPECT_TRUE(Baker.ComputeInstanceLighting(pEntity, TSFalse, TSFalse));
    EXPECT_EQ(Record.m_u8StaticLightCount, 2);

    // A camera with a known position is made current before the lightmap pass, so that a pass that
    // moved it without putting it back would show.
    eCCameraBase * const pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    m_App.SetCurrentCamera(pCamera);
    pCamera->SetPosition(bCVector(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(Baker.GetLightmapPreProcessorIfMade(), nullptr);
    EXPECT_TRUE(Baker.ComputeLightmapLighting(m_pWorld, 0, TSTrue));
    // The reset is more thorough than an instance bake without lights: here all 28 harmonics
    // floats become 0, including the last one, which the instance bake leaves alone.
    EXPECT_EQ(Record.m_u8StaticLightCount, 0);
    EXPECT_EQ(Record.m_fOutdoorFactor, 1.0f);
    EXPECT_FALSE(Record.m_bHasStaticSH);
    for (bCVector4 const & vecSH : Record.m_arrStaticSH)
        EXPECT_EQ(vecSH, bCVector4(0.0f));
    EXPECT_EQ(pCamera->GetPosition(), bCVector(5.0f, 6.0f, 7.0f)) << "the camera is back where it was";
    EXPECT_EQ(Baker.GetLightmapPreProcessorIfMade(), nullptr) << "a mesh without levels adds nothing";
    Baker.FlushResults(TSFalse); // nothing to render: no lightmap preprocessor
    // The application lets go of the camera before the test drops its own reference, so it is not
    // left with a pointer to a deleted one.
    m_App.SetCurrentCamera(nullptr);
    pCamera->ReleaseReference();
}

TEST_F(StaticLightPreprocessorTest, TheLightmapPassOverAContextWithoutAGraphAddsNoLightmap)
{
    eCStaticLightPreprocessor Baker;
    // The cast picks the overload that takes a context; a bare nullptr could not say which one is
    // meant.
    EXPECT_FALSE(Baker.ComputeLightmapLighting(static_cast<eCContextBase *>(nullptr)));
    // This has to be asked before the next line: GetLightmapPreProcessor creates the object, while
    // GetLightmapPreProcessorIfMade only looks and returns null until then.
    EXPECT_EQ(Baker.GetLightmapPreProcessorIfMade(), nullptr);
    EXPECT_NE(Baker.GetLightmapPreProcessor(), nullptr) << "made on first use";
    EXPECT_EQ(Baker.GetLightmapPreProcessor(), Baker.GetLightmapPreProcessorIfMade());
    EXPECT_TRUE(Baker.ComputeRelightingGrid(m_pWorld, TSTrue, TSFalse)) << "the relighting pass computes nothing";
}

TEST_F(StaticLightPreprocessorTest, AStaticShadowCasterBetweenBoxAndLightHidesItUnlessItIsAnObject)
{
    struct SCase
    {
        char const *       m_pcWhat;
        TSBool             m_bCasts;
        eEShadowCasterType m_enuType;
        TSF32              m_fVisibility;
    };
    // The blocker at x = 100 covers 80 to 120 and 20 units to each side, so every ray from the
    // small box at the origin to the light at 200 must cross it. Visibility is therefore all or
    // nothing. It drops to 0 only when both conditions hold: static shadows are cast and the
    // caster type is not Object.
    SCase const arrCases[] = {
        {"a building that casts static shadows", TSTrue, eEShadowCasterType_Building, 0.0f},
        {"an object that casts static shadows", TSTrue, eEShadowCasterType_Object, 1.0f},
        {"a building without static shadows", TSFalse, eEShadowCasterType_Building, 1.0f},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // The leaves go before the entities they point at.
        RemoveLeaves();
        ClearEntities();
        NewLight<eCStaticAmbientLight_PS>(bCVector(200, 0, 0), bCFloatColor(1, 1, 1), 1000.0f);
        NewBlocker(bCVector(100, 0, 0), Case.m_bCasts, Case.m_enuType);
        EXPECT_EQ(eCTestStaticLightPreprocessor::EstimateLightVisibility(g_BakeBox, bCVector(200, 0, 0), 8),
                  Case.m_fVisibility);
        eCTestStaticLightPreprocessor Baker;
        eSShaderMaterialIllumination  Record = MarkedRecord();
        ASSERT_TRUE(Baker.ComputeInstanceLighting(g_BakeBox, nullptr, Record, TSTrue));
        // A hidden light scores 0 and takes no slot; a visible one takes
        // slot 0 at its full colour.
        ASSERT_EQ(Record.m_u8StaticLightCount, Case.m_fVisibility > 0.0f ? 1 : 0);
        if (Record.m_u8StaticLightCount == 1)
        {
            EXPECT_EQ(SlotVector(Record, 0, 1), bCVector4(4.0f, 4.0f, 4.0f, 0.0f));
        }
        // The same scene is baked again into a fresh record with tracing off. The light then gets
        // its slot in all three cases, which shows that the missing slot above comes from the rays
        // and not from range or colour.
        eSShaderMaterialIllumination Unblocked = MarkedRecord();
        ASSERT_TRUE(Baker.ComputeInstanceLighting(g_BakeBox, nullptr, Unblocked, TSFalse));
        EXPECT_EQ(Unblocked.m_u8StaticLightCount, 1) << "without visibility nothing is traced";
    }
}

TEST_F(StaticLightPreprocessorTest, OutdoorsEveryRayEndingOnAClosedLightmappedRoomTakesTheAlphaOfItsSecondColours)
{
    // The point is shut in: every one of the 16 rays ends on the room.
    SBakeDevice const Device;
    ASSERT_TRUE(Device.m_bMade);
    // Declared after the device and so destroyed before it: the meshes give up their buffers while
    // the device still exists. As a destructor it also runs when an assertion leaves the test
    // early.
    struct SReleased
    {
        std::function<void()> m_fnRelease;
        ~SReleased() { m_fnRelease(); }
    } const Released{[this] { ReleaseEnclosures(); }};
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bOpenness; // the mesh has the second colour stream
        TSU32        m_u32Alpha;
        TSF32        m_fOutdoor;
    };
    // A ray that ends on the room counts with alpha / 256, one that escapes counts with 1. As all
    // 16 rays meet the same alpha, their mean is that value: 128 / 256 = 0.5, and 255 / 256 stays
    // just below 1. Without the second stream a hit has no alpha to give, so the ray counts as
    // escaped.
    SCase const arrCases[] = {
        {"every hit alpha 0: indoors", TSTrue, 0, 0.0f},
        {"every hit alpha 128: half open", TSTrue, 128, 0.5f},
        {"every hit alpha 255", TSTrue, 255, 255.0f / 256.0f},
        {"a room without the second stream lets every ray escape", TSFalse, 0, 1.0f},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        RemoveLeaves();
        ClearEntities();
        NewEnclosure(bCVector(500, 0, 0), Case.m_bOpenness, Case.m_u32Alpha);
        EXPECT_FLOAT_EQ(eCTestStaticLightPreprocessor::EstimateOutdoor(bCVector(500, 0, 0), 10000.0f, 16),
                        Case.m_fOutdoor);
        // The record pass measures the same factor at the box's centre.
        eCTestStaticLightPreprocessor Baker;
        eSShaderMaterialIllumination  Record = MarkedRecord();
        // The box from 499 to 501 has its centre at x = 500, the point measured directly above, so
        // both ways must give the same factor.
        ASSERT_TRUE(Baker.ComputeInstanceLighting(g_Box(499, -1, -1, 501, 1, 1), nullptr, Record, TSFalse));
        EXPECT_FLOAT_EQ(Record.m_fOutdoorFactor, Case.m_fOutdoor);
        // The room's nearest wall is at x = 480. Rays of length 100 from the origin stop far short
        // of it, so the result is 1 whatever the alpha.
        EXPECT_EQ(eCTestStaticLightPreprocessor::EstimateOutdoor(bCVector(0, 0, 0), 100.0f, 16), 1.0f)
            << "rays that end before the room escape";
    }
}
