// The precipitation: its properties and values for a new component, the
// pool and its free stack, the reactions to size and direction changes, the
// caps on world data, and the simulation step: the spawn count per frame,
// the first step's refill of the whole cube, obstacles and splashes, tile
// clamping, jitter, the billboards it writes, and a device reset through the
// illumination admin.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/environment/ts_precipitation_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderop2.h"
#include "tests/bedrock/ts_faultcapture.h"
#include "tests/engine/ts_gfxtesting.h"
#include "ts_enginetesting.h"
#include "ts_geometrytesting.h"

namespace
{
    // The caller owns the reference that CreateObject returns and has to release it; the fixture
    // does so in TearDown, the other tests by hand.
    eCPrecipitation_PS * NewRain()
    {
        return static_cast<eCPrecipitation_PS *>(eCPrecipitation_PS::CreateObject());
    }

    // A static ground: the plane y = a height, hit by every ray that crosses
    // it from above. Its traces are counted.
    class eCGroundPhysicsScene : public eCPhysicsScene
    {
    public:
        // Answers a ray by intersecting it with the plane. With the ground at -200, an origin at y
        // = 100 and a ray of y = -600, the end is at -500, fT is 300 / 600 = 0.5 and the impact
        // lies at y = -200.
        TSBool TraceRayNearestHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay, eCGeometryEntity const *,
                                  TSU32 a_u32Flags, eCGeometryEntity const *, eEPropertySetType, eEShapeGroup) override
        {
            ++m_iTraces;
            m_u32Flags = a_u32Flags;
            // The report is made on the first trace, so a new scene can be used without a set-up
            // call.
            if (!GetQueryReport())
                Create();
            eCPhysicQueryReport & Report = *GetQueryReport();
            // The last hit is wiped first, so that a miss does not leave an old impact in the
            // report.
            Report.Reset();
            TSF32 const fEnd = a_vecOrigin.GetY() + a_vecRay.GetY();
            // The ray has to start on or above the plane and end on or below it. A level ray lying
            // exactly in the plane would pass that test too and then divide by zero, hence the
            // extra check on its y.
            if (!(a_vecOrigin.GetY() >= m_fGround && fEnd <= m_fGround) || a_vecRay.GetY() == 0.0f)
                return TSFalse;
            TSF32 const fT     = (a_vecOrigin.GetY() - m_fGround) / -a_vecRay.GetY();
            Report.m_bHit      = TSTrue;
            Report.m_vecImpact = a_vecOrigin + a_vecRay * fT;
            return TSTrue;
        }

        TSF32 m_fGround  = 0.0f;
        TSI32 m_iTraces  = 0;
        TSU32 m_u32Flags = 0;
    };

    // A component whose spawn points and particles a test can read; the
    // physics scene (when the test made one) is found by the module
    // registry of an initialised application.
    class PrecipitationTest : public GfxObjectTest
    {
    protected:
        void SetUp() override
        {
            GfxObjectTest::SetUp();
            // A fixed seed makes the random positions and speeds the same on every run, which the
            // exact particle counts below lean on.
            bCMersenneTwister::SetSeed(11);
        }
        void TearDown() override
        {
            // The component is released first, while the physics scene it may have traced against
            // still exists. The application goes back to uninitialised only if Ground was called,
            // since only Ground changes that state.
            if (m_pRain)
                m_pRain->ReleaseReference();
            m_pRain = nullptr;
            if (m_pPhysics)
            {
                m_pPhysics->ReleaseReference();
                eCTestApplication::SetInitialised(TSFalse);
            }
            m_pPhysics = nullptr;
            GfxObjectTest::TearDown();
        }

        eCPrecipitation_PS & Rain()
        {
            // Made on first use, so a test can put the ground in place before the component
            // exists. Splashes reads the pointer directly and therefore needs one call of Rain
            // before it.
            if (!m_pRain)
                m_pRain = NewRain();
            return *m_pRain;
        }
        eCGroundPhysicsScene & Ground(TSF32 a_fHeight)
        {
            // Only the first call creates the scene and marks the application as initialised,
            // which the scene needs in order to be found. Later calls just move the plane.
            if (!m_pPhysics)
            {
                m_pPhysics = new eCGroundPhysicsScene;
                eCTestApplication::SetInitialised(TSTrue);
            }
            m_pPhysics->m_fGround = a_fHeight;
            return *m_pPhysics;
        }
        // Live particles, splashes among them.
        TSI32 Splashes() const
        {
            TSI32 iCount = 0;
            // Dead entries are tested as well as the time, because the pool keeps its full length
            // and a dead particle may still carry old values.
            for (eSPrecipitationParticle const & Particle : m_pRain->GetParticles())
                iCount += !Particle.m_bDead && Particle.m_fSplashTimeLeft > 0.0f ? 1 : 0;
            return iCount;
        }

        eCPrecipitation_PS *   m_pRain    = nullptr;
        eCGroundPhysicsScene * m_pPhysics = nullptr;
    };

    TSF32 const g_fFrame60 = 1.0f / 60.0f;
} // namespace

TEST_F(PrecipitationTest, ANewComponentHasItsDefaultsADeadPoolAndSpawnsNothing)
{
    bCPropertyObjectTypeBase const & Type       = eCPrecipitation_PS::GetThisType();
    char const * const               arrNames[] = {"Texture",
                                                   "PrecipitationCubeSize",
                                                   "MaxParticles",
                                                   "ParticlesPerSecond",
                                                   "Direction",
                                                   "SpeedMinMax",
                                                   "Size",
                                                   "MaxSpawnPoints",
                                                   "DirectionScale",
                                                   "TextureTileCountU",
                                                   "TextureTileCountV",
                                                   "CurrentTextureTile",
                                                   "SpawnPointDizzer",
                                                   "JitterPower",
                                                   "JitterSpeed",
                                                   "SplashDuration",
                                                   "SplashTextureTile",
                                                   "SplashSizeScale"};
    // The names are compared by index, so the order of the properties is checked along with their
    // number.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 18);
    for (TSI32 i = 0; i < 18; ++i)
    {
        EXPECT_EQ(Type.GetPropertyType(i).GetPropertyName(), arrNames[i]);
        EXPECT_EQ(Type.GetPropertyType(i).GetPropertyCategory(), "");
        EXPECT_EQ(Type.GetPropertyType(i).GetPropertyType(), bEPropertyType_Category);
    }

    // The reference hides the fixture's method of the same name from here on, which is why the
    // call goes through this.
    eCPrecipitation_PS & Rain = this->Rain();
    EXPECT_EQ(Rain.GetPropertySetType(), eEPropertySetType_Precipitation);
    EXPECT_EQ(Rain.GetPrecipitationCubeSize(), 1000.0f);
    EXPECT_EQ(Rain.GetMaxParticles(), 3000u);
    EXPECT_EQ(Rain.GetParticlesPerSecond(), 0);
    EXPECT_EQ(Rain.GetDirection(), bCVector(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(Rain.GetSpeedMinMax(), bCVector2(800.0f, 1000.0f));
    EXPECT_EQ(Rain.GetSize(), bCVector2(0.2f, 0.2f));
    EXPECT_EQ(Rain.GetMaxSpawnPoints(), 500u);
    EXPECT_EQ(Rain.GetDirectionScale(), 5.0f);
    EXPECT_EQ(Rain.GetTextureTileCountU(), 1);
    EXPECT_EQ(Rain.GetTextureTileCountV(), 1);
    EXPECT_EQ(Rain.GetSpawnPointDizzer(), 20.0f);
    EXPECT_EQ(Rain.GetJitterSpeed(), 2.0f);
    EXPECT_EQ(Rain.GetSplashDuration(), 0.0f);
    EXPECT_EQ(Rain.GetSplashTextureTile(), -1);
    EXPECT_EQ(Rain.GetSplashSizeScale(), bCVector2(0.0f, 0.0f));

    ASSERT_EQ(Rain.GetParticles().GetCount(), 3000);
    ASSERT_EQ(Rain.GetFreeStack().GetCount(), 3000);
    // The stack starts as 0, 1, ... 2999 and is taken from its end, so index 2999 is the first to
    // be used and index 0 the last.
    EXPECT_EQ(Rain.GetFreeStack()[0], 0);
    EXPECT_EQ(Rain.GetFreeStack()[2999], 2999) << "the first particle takes the highest index";
    EXPECT_TRUE(Rain.GetParticles()[17].m_bDead);
    EXPECT_EQ(Rain.GetSpawnPoints().GetCount(), 500);
    EXPECT_EQ(Rain.GetBillboards().GetBillboardCount(), 3000);
    EXPECT_EQ(Rain.GetNumParticlesAlive(), 0);

    // The material: alpha blending, billboards, unlit, shader model 3, the
    // sampler as its diffuse colour with the empty texture.
    ASSERT_NE(Rain.GetShader(), nullptr);
    ASSERT_NE(Rain.GetSampler(), nullptr);
    EXPECT_EQ(Rain.GetShader()->GetBlendMode(), eEShaderMaterialBlendMode_AlphaBlend);
    EXPECT_EQ(Rain.GetShader()->GetTransformationType(), eEShaderMaterialTransformation_Billboard);
    EXPECT_TRUE(Rain.GetShader()->GetDisableLighting());
    EXPECT_EQ(Rain.GetShader()->GetMaxShaderVersion(), eEShaderMaterialVersion_3_0);
    EXPECT_TRUE(Rain.GetSampler()->GetImageFilePath().IsEmpty());
    // The component keeps no separate picture for its material: a new texture name shows up
    // directly in the sampler's file path.
    Rain.SetTexture(bCString("Rain_Drop.tga"));
    EXPECT_EQ(Rain.GetSampler()->GetImageFilePath(), "Rain_Drop.tga");
    EXPECT_EQ(Rain.GetBillboards().GetShader(), Rain.GetShader());

    bCBox Box;
    // The box is practically endless, 1e10 in each direction, so its size does not follow the cube
    // or the particles.
    Rain.GetBoundary(Box, TSFalse);
    EXPECT_EQ(Box.GetMax(), bCVector(1e10f));
    EXPECT_EQ(Box.GetMin(), bCVector(-1e10f));

    // Rate 0: a step spawns nothing.
    Rain.Update(bCVector(0.0f), g_fFrame60);
    EXPECT_EQ(Rain.GetNumParticlesAlive(), 0);
    EXPECT_EQ(Rain.GetBillboards().GetBillboardRenderCount(), 0u);
}

TEST_F(PrecipitationTest, TheProcessorRunsInBucket112WhileTheComponentIsInRange)
{
    eCPrecipitation_PS & Rain = this->Rain();
    EXPECT_EQ(Rain.GetProcessor().GetProcessingPriority(), 112);
    EXPECT_EQ(Rain.GetProcessor().GetProcessingMask(), 0x10u);
    EXPECT_FALSE(Rain.GetProcessor().IsRegistered());
    // Registration and owner come and go together: entering the range sets both, leaving it clears
    // both.
    Rain.EnterProcessingRange();
    EXPECT_TRUE(Rain.GetProcessor().IsRegistered());
    EXPECT_EQ(Rain.GetProcessor().GetOwner(), &Rain);
    Rain.ExitProcessingRange();
    EXPECT_FALSE(Rain.GetProcessor().IsRegistered());
    EXPECT_EQ(Rain.GetProcessor().GetOwner(), nullptr);
    EXPECT_TRUE(Rain.IsClassProcessible());
    EXPECT_TRUE(Rain.IsClassProcessingEnabled());

    eCRenderContext * pContext = Rain.CreateRenderContext();
    eCFrustumDatabase Database;
    EXPECT_EQ(pContext->GetPassMask(), 70);
    // Both requests go into the same database. The solid one leaves the list empty, so the single
    // entry after the alpha request can only come from that second call.
    pContext->RequestRenderOps(Database, 1.0f, eERenderRequest_Solid);
    EXPECT_EQ(Database.GetLastRenderedAlphaObjects().GetCount(), 0);
    pContext->RequestRenderOps(Database, 1.0f, eERenderRequest_Alpha);
    ASSERT_EQ(Database.GetLastRenderedAlphaObjects().GetCount(), 1);
    EXPECT_EQ(Database.GetLastRenderedAlphaObjects()[0].GetRenderContext(), pContext);
    // CreateRenderContext hands the context over to the caller, so the test deletes it itself.
    delete pContext;
}

TEST_F(PrecipitationTest, TheFirstStepFillsTheWholeCubeThenSixtyFramesASecondSpawnOneEach)
{
    eCPrecipitation_PS & Rain = this->Rain();
    // 900 is the mean of the default speeds 800 and 1000, and 2000 is the way from +1000 to -1000
    // through the cube. At 100 a second a frame is worth 1.67 particles, of which one is spawned.
    Rain.SetParticlesPerSecond(100);
    // Refill: uncovered 1 × crossing 2000 / 900 s × 100 = 222, then the
    // frame's one.
    Rain.Update(bCVector(0.0f), g_fFrame60);
    EXPECT_EQ(Rain.GetNumParticlesAlive(), 223);
    EXPECT_EQ(Rain.GetCubeCentre(), bCVector(0.0f));
    // The cube size is a half extent: 1000 around the origin lets the spawn points lie between
    // -1000 and 1000 on each axis.
    for (eSPrecipitationSpawnPoint const & Point : Rain.GetSpawnPoints())
        EXPECT_TRUE(bCBox(bCVector(0.0f), 1000.0f).Contains(Point.m_vecPosition));
    // A still camera refills nothing: one per frame.
    for (TSI32 i = 0; i < 10; ++i)
        Rain.Update(bCVector(0.0f), g_fFrame60);
    EXPECT_EQ(Rain.GetNumParticlesAlive(), 233);
    EXPECT_EQ(Rain.GetBillboards().GetBillboardRenderCount(), 233u);
    // Each new particle takes the top of the free stack.
    EXPECT_FALSE(Rain.GetParticles()[2999].m_bDead);
    EXPECT_TRUE(Rain.GetParticles()[0].m_bDead);

    // The billboards: across (1, 0), along (0, 1) stretched by the fall
    // (|(0, -1)| × 5 + 1 = 6), white, the whole texture.
    eCSkyObject::eSSkyObjectBillboard const & First = Rain.GetBillboards().GetBillboards()[0];
    // The width stays at the size of 0.2 while the length becomes 0.2 × 6 = 1.2. The factor uses
    // the default direction scale of 5, so another default would change this expectation.
    EXPECT_FLOAT_EQ(First.m_vecAxisA[0], 0.2f);
    EXPECT_FLOAT_EQ(First.m_vecAxisB[1], 0.2f * 6.0f);
    EXPECT_EQ(First.m_u32Colour, 0xFFFFFFFFu);
    EXPECT_EQ(First.m_vecTexRect, bCVector4(0.0f, 0.0f, 1.0f, 1.0f));

    // The direction kills them all at once; the cube size moves only the
    // spawn points.
    Rain.SetPrecipitationCubeSize(500.0f);
    EXPECT_EQ(Rain.GetNumParticlesAlive(), 233);
    // The setter normalises, so (0, -2, 0) is stored as the (0, -1, 0) that was there before. The
    // particles die all the same: calling the setter is enough, even if the direction ends up
    // unchanged.
    Rain.SetDirection(bCVector(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(Rain.GetDirection(), bCVector(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(Rain.GetNumParticlesAlive(), 0);
}

TEST_F(PrecipitationTest, ParticlesVanishAtTheGroundOrBecomeSplashesWithTheSplashTile)
{
    // The ground at -200 cuts through the cube, which reaches from 1000 down to -1000, so the
    // first fill has to deal with spawn points on both sides of it.
    eCGroundPhysicsScene & Scene = Ground(-200.0f);
    eCPrecipitation_PS &   Rain  = this->Rain();
    Rain.SetParticlesPerSecond(600);
    Rain.SetTextureTileCountU(4);
    Rain.SetTextureTileCountV(2);
    Rain.SetCurrentTextureTile(1);
    // Tiles count along the rows of the 4 × 2 grid. Tile 6 is column 2, row 1, so its origin is (2
    // / 4, 1 / 2); tile 1 is column 1, row 0, which gives (0.25, 0).
    Rain.SetSplashTextureTile(6);
    // Half a second is about five of the steps used here, long enough for a splash to be seen by
    // the checks after the step that made it.
    Rain.SetSplashDuration(0.5f);
    Rain.SetSplashSizeScale(bCVector2(1.0f, 2.0f));
    Rain.Update(bCVector(0.0f), 0.1f);
    EXPECT_GT(Scene.m_iTraces, 0);
    EXPECT_EQ(Scene.m_u32Flags, 0x8Bu);
    // Nothing starts below the ground.
    for (eSPrecipitationParticle const & Particle : Rain.GetParticles())
        if (!Particle.m_bDead)
        {
            EXPECT_GE(Particle.m_vecPosition.GetY(), -200.0f - 1e-3f);
        }
    // The loop stops at the first splash, so that splash still has time left. Twenty steps make
    // two seconds, and even the slowest drop needs only 1.5 s for the 1200 units from the cube's
    // top to the ground at 800 a second.
    for (TSI32 i = 0; i < 20 && Splashes() == 0; ++i)
        Rain.Update(bCVector(0.0f), 0.1f);
    ASSERT_GT(Splashes(), 0);
    for (eSPrecipitationParticle const & Particle : Rain.GetParticles())
    {
        if (Particle.m_bDead)
            continue;
        if (Particle.m_fSplashTimeLeft > 0.0f)
        {
            // The impact point replaces the position, so a splash sits on the plane however far
            // the step would have carried the drop past it.
            EXPECT_NEAR(Particle.m_vecPosition.GetY(), -200.0f, 1e-2f) << "level with the obstacle";
            EXPECT_EQ(Particle.m_vecTileOrigin, bCVector2(0.5f, 0.5f)) << "tile 6 of 4 × 2";
        }
        else
            EXPECT_EQ(Particle.m_vecTileOrigin, bCVector2(0.25f, 0.0f)) << "tile 1";
    }
    // Splashes are drawn unstretched.
    bool bSplashDrawn = false;
    for (eSPrecipitationParticle const & Particle : Rain.GetParticles())
        bSplashDrawn = bSplashDrawn || (!Particle.m_bDead && Particle.m_fSplashTimeLeft > 0.0f);
    EXPECT_TRUE(bSplashDrawn);
    bool        bUnstretched = false;
    TSU32 const u32Drawn     = Rain.GetBillboards().GetBillboardRenderCount();
    for (TSU32 i = 0; i < u32Drawn; ++i)
    {
        eCSkyObject::eSSkyObjectBillboard const & Record = Rain.GetBillboards().GetBillboards()[static_cast<TSI32>(i)];
        // Records do not say which particle they belong to, so the texture tells them apart: a
        // left edge of 0.5 belongs to tile 6, the splash, while falling drops have 0.25. A falling
        // drop is 1.2 long, and a shorter record therefore lacks the stretch.
        if (Record.m_vecTexRect[0] == 0.5f)
            bUnstretched = bUnstretched || Record.m_vecAxisB[1] < 0.2f * 6.0f;
    }
    EXPECT_TRUE(bUnstretched);
    // Splashes count as alive until their time runs out.
    Rain.SetParticlesPerSecond(0);
    TSI32 const iAlive = Rain.GetNumParticlesAlive();
    EXPECT_GE(iAlive, Splashes());
    for (TSI32 i = 0; i < 40; ++i)
        Rain.Update(bCVector(0.0f), 0.1f);
    EXPECT_EQ(Rain.GetNumParticlesAlive(), 0);

    // Without splashes they vanish at the obstacle.
    Rain.SetSplashDuration(0.0f);
    Rain.SetParticlesPerSecond(600);
    for (TSI32 i = 0; i < 20; ++i)
    {
        Rain.Update(bCVector(0.0f), 0.1f);
        EXPECT_EQ(Splashes(), 0);
    }
}

TEST_F(PrecipitationTest, BadValuesAreCappedOrFlooredAndNeverFault)
{
    struct SCase
    {
        char const * m_pcWhat;
        void (*m_pfnSet)(eCPrecipitation_PS &);
        // An exact count is given only where the bad value fixes it; with -1 the refill's share is
        // left open.
        TSI32 m_iExpectedAlive; // -1: any number above 0
    };
    // At 60 a second and a sixtieth of a second, a step is worth one particle. A zero mean speed
    // gives no crossing time to divide by, so the refill adds nothing and only that one is left.
    // The zero direction is written through AccessDirection, past the setter that would normalise
    // it.
    SCase const arrCases[] = {
        {"tile counts 0 count as 1",
         [](eCPrecipitation_PS & a_Rain)
         {
             a_Rain.SetTextureTileCountU(0);
             a_Rain.SetTextureTileCountV(-3);
             a_Rain.SetCurrentTextureTile(5);
         },
         -1},
        {"no spawn points", [](eCPrecipitation_PS & a_Rain) { a_Rain.SetMaxSpawnPoints(0); }, 0},
        {"no particles", [](eCPrecipitation_PS & a_Rain) { a_Rain.SetMaxParticles(0); }, 0},
        {"a zero direction", [](eCPrecipitation_PS & a_Rain) { a_Rain.AccessDirection() = bCVector(0.0f); }, 0},
        {"a zero mean speed", [](eCPrecipitation_PS & a_Rain) { a_Rain.SetSpeedMinMax(bCVector2(0.0f, 0.0f)); }, 1},
    };
    for (SCase const & Case : arrCases)
    {
        FaultCapture         Faults;
        // Each case gets its own component, so one bad value cannot hide behind the effects of the
        // one before.
        eCPrecipitation_PS * pRain = NewRain();
        pRain->SetParticlesPerSecond(60);
        Case.m_pfnSet(*pRain);
        pRain->Update(bCVector(5.0f, 0.0f, 5.0f), g_fFrame60);
        if (Case.m_iExpectedAlive < 0)
            EXPECT_GT(pRain->GetNumParticlesAlive(), 0) << Case.m_pcWhat;
        else
            EXPECT_EQ(pRain->GetNumParticlesAlive(), Case.m_iExpectedAlive) << Case.m_pcWhat;
        // Holds for the empty cases as well: the number of records written equals the number of
        // live particles, with no record for a pool of size 0.
        EXPECT_EQ(static_cast<TSI32>(pRain->GetBillboards().GetBillboardRenderCount()), pRain->GetNumParticlesAlive())
            << Case.m_pcWhat;
        pRain->ReleaseReference();
    }

    // A tile index above U × V addresses the first column one row below.
    {
        eCPrecipitation_PS & Rain = this->Rain();
        Rain.SetTextureTileCountU(0);
        Rain.SetTextureTileCountU(4);
        Rain.SetTextureTileCountV(2);
        // The index 99 ends up where tile 8 would be, one past the last of the 4 × 2 tiles: column
        // 0, row 2, so v = 2 / 2 = 1. The rectangle keeps the tile size of 0.25 × 0.5, which gives
        // the far corner (0.25, 1.5).
        Rain.SetCurrentTextureTile(99);
        Rain.SetParticlesPerSecond(60);
        Rain.Update(bCVector(0.0f), g_fFrame60);
        ASSERT_GT(Rain.GetNumParticlesAlive(), 0);
        EXPECT_EQ(Rain.GetParticles()[2999].m_vecTileOrigin, bCVector2(0.0f, 1.0f));
        EXPECT_EQ(Rain.GetBillboards().GetBillboards()[0].m_vecTexRect, bCVector4(0.0f, 1.0f, 0.25f, 1.5f));
    }

    // World data asking for more than a set holds is capped and reported.
    FaultCapture         Faults;
    eCPrecipitation_PS * pRain = NewRain();
    pRain->SetMaxParticles(100000);
    EXPECT_EQ(pRain->GetMaxParticles(), eCPrecipitation_PS::ms_u32MaxParticles);
    // The pool and the billboards are both sized from the capped value, 16384, not from the
    // request. The reports name the number that was asked for, so the world data at fault can be
    // found.
    EXPECT_EQ(pRain->GetParticles().GetCount(), 16384);
    EXPECT_EQ(pRain->GetBillboards().GetBillboardCount(), 16384);
    EXPECT_TRUE(Faults.Reported("MaxParticles 100000"));
    pRain->SetMaxSpawnPoints(1000000);
    EXPECT_EQ(pRain->GetSpawnPoints().GetCount(), 65536);
    EXPECT_TRUE(Faults.Reported("MaxSpawnPoints 1000000"));
    pRain->ReleaseReference();
}

TEST_F(PrecipitationTest, JitterMovesOnlyTheDrawnPositions)
{
    eCPrecipitation_PS & Rain = this->Rain();
    Rain.SetParticlesPerSecond(60);
    // The expectations below contain this power of 3 and the default jitter speed of 2: x moves by
    // sin((x + y) × 2) × 3, z by the cosine of its own sum, and y stays.
    Rain.SetJitterPower(3.0f);
    Rain.Update(bCVector(0.0f), g_fFrame60);
    ASSERT_GT(Rain.GetNumParticlesAlive(), 0);
    bCVector const vecAt    = Rain.GetParticles()[2999].m_vecPosition;
    bCVector const vecDrawn = Rain.GetBillboards().GetBillboards()[0].m_vecCentre;
    // The first record is the lowest live index; find the record of 2999.
    TSI32 const    iLast   = Rain.GetNumParticlesAlive() - 1;
    bCVector const vecLast = Rain.GetBillboards().GetBillboards()[iLast].m_vecCentre;
    EXPECT_NE(vecDrawn, bCVector(0.0f));
    EXPECT_FLOAT_EQ(vecLast.GetX(), vecAt.GetX() + std::sin((vecAt.GetX() + vecAt.GetY()) * 2.0f) * 3.0f);
    EXPECT_FLOAT_EQ(vecLast.GetY(), vecAt.GetY());
    EXPECT_FLOAT_EQ(vecLast.GetZ(), vecAt.GetZ() + std::cos((vecAt.GetZ() + vecAt.GetY()) * 2.0f) * 3.0f);

    // No power: drawn where simulated.
    Rain.SetJitterPower(0.0f);
    // A step of no time spawns nothing, so the number of records stays the same and iLast still
    // points at particle 2999.
    Rain.Update(bCVector(0.0f), 0.0f);
    bCVector const vecStill = Rain.GetParticles()[2999].m_vecPosition;
    EXPECT_EQ(Rain.GetBillboards().GetBillboards()[iLast].m_vecCentre, vecStill);
}

namespace
{
    // The scene with a device, so that the billboard set has its buffers.
    class PrecipitationReset : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            DynamicTest::SetUp();
            // The device system is reset before the device is made, so the live object count in
            // TearDown covers only what this test created.
            d3d9::ResetSystem();
            m_pDevice = eCRecordingDX9Device::Make();
            ASSERT_NE(m_pDevice, nullptr);
            eCTestContextAdmin::SetDevice(m_pDevice);
            m_pDevice->GetHandle()->BeginScene();
        }
        void TearDown() override
        {
            // The context admin lets go of the device before it is released. The release must then
            // return 0, and no object may be left after sFinit, so a buffer the billboards failed
            // to free makes the test fail.
            eCTestContextAdmin::SetDevice(nullptr);
            m_pDevice->GetHandle()->EndScene();
            EXPECT_EQ(m_pDevice->Release(), 0u);
            eCTestDX9Device::sFinit();
            EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u);
            d3d9::ResetSystem();
            DynamicTest::TearDown();
        }

        eCRecordingDX9Device * m_pDevice = nullptr;
    };
} // namespace

// The illumination admin empties the world's precipitation before a device
// reset and refills it after; a step in between writes no record.
TEST_F(PrecipitationReset, AStepBetweenADeviceResetAndItsRestoreFillsNothing)
{
    // The name matters: the admin has to find the world's precipitation through this entity, and
    // the lookup further down makes sure that the name leads to it.
    eCDynamicEntity *    pWorld = NewEntity("World_MCP");
    eCPrecipitation_PS * pRain  = static_cast<eCPrecipitation_PS *>(eCPrecipitation_PS::CreateObject());
    ASSERT_TRUE(pWorld->AddPropertySet(pRain));
    // The entity holds its own reference after AddPropertySet, so the test gives up the one from
    // CreateObject. pRain stays usable for as long as pWorld lives.
    pRain->ReleaseReference();
    pRain->SetParticlesPerSecond(100);
    pRain->Update(bCVector(0.0f), g_fFrame60);
    ASSERT_GT(pRain->GetNumParticlesAlive(), 0);
    EXPECT_GT(pRain->GetBillboards().GetBillboardRenderCount(), 0u);

    ASSERT_EQ(m_pSceneAdmin->GetEntityByName(bCString("World_MCP")), pWorld);
    eCIlluminationAdmin * pAdmin = eCIlluminationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    eCIlluminationAdmin & Admin = *pAdmin;
    Admin.ResetResources(TSTrue);
    // The reset leaves a set with no billboards at all, so the next step has live particles but no
    // place to write them.
    EXPECT_EQ(pRain->GetBillboards().GetBillboardCount(), 0);
    pRain->Update(bCVector(0.0f), g_fFrame60);
    EXPECT_EQ(pRain->GetBillboards().GetBillboardRenderCount(), 0u);
    EXPECT_GT(pRain->GetNumParticlesAlive(), 0) << "the simulation goes on";
    Admin.RestoreResources(TSTrue);
    // The full 3000, the default maximum of particles, is back, and the next step writes a record
    // for each live particle again.
    EXPECT_EQ(pRain->GetBillboards().GetBillboardCount(), 3000);
    pRain->Update(bCVector(0.0f), g_fFrame60);
    EXPECT_EQ(static_cast<TSI32>(pRain->GetBillboards().GetBillboardRenderCount()), pRain->GetNumParticlesAlive());
    pWorld->ReleaseReference();
}
