// The projectile component: its class facts and defaults; the launch (the
// shoot script, the first sub-step, the early stops); the flight in fixed
// sub-steps drawn between them; the segment and sweep tests through the
// scene iterator with the component filter; the hit record the hit script
// reads; the stop at the point of impact without one; the trace ahead; and
// the failures of sticking into a bone.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/animation2/ts_actorattachment.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_animationcollisiondesc.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_timer.h"
#include "game/admin/ts_debuglog.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_propertytable.h"

namespace
{
    using gSHitInfo = gCProjectile2_PS::gSHitInfo;

    // A target's ray answer: an axis-aligned world box, and the description
    // a hit hands out (a polygon of a skinned mesh with its triangle and
    // bone, or a primitive's distance).
    struct SProjectileTarget
    {
        bCBox      m_Box;
        // Chooses the kind of description a hit hands out; with true, the triangle and the bone
        // below are not used.
        bool       m_bPrimitive = false;
        // In world coordinates and independent of the box: the box decides whether and where the
        // ray hits, the triangle gives the plane of the surface.
        bCTriangle m_Triangle;
        // -1 stands for no bone.
        TSI32      m_iBone = -1;
    };

    // Returns false on a miss and leaves the output pointer alone. On a hit it allocates a new
    // description and hands it over through that pointer, so the caller has to release it.
    TSBool ProjectileAnswerRay(SProjectileTarget const & a_Target, eSRayIntersectionDesc & a_Desc,
                               eCCollisionDesc ** a_ppCollision)
    {
        TSF32 fDistance = 0.0f;
        if (!a_Desc.m_WorldRay.Intersects(a_Target.m_Box, fDistance))
            return TSFalse;
        // In this mode the answer competes with others: a target beyond the limit is refused, and
        // a hit pulls the limit in. With a limit of 100, a hit at 50 lowers it to 50 and a later
        // target at 70 is turned down. An equal distance still counts.
        if (a_Desc.m_HitMode == 2)
        {
            if (fDistance > a_Desc.m_fMaxDistance)
                return TSFalse;
            a_Desc.m_fMaxDistance = fDistance;
        }
        if (a_Target.m_bPrimitive)
        {
            auto * pDesc = new eCPrimitiveCollisionDesc;
            // A primitive reports a distance and nothing about a surface, so the projectile has to
            // make up normal and angle itself.
            pDesc->GetIntersectionDistances().Add(fDistance);
            *a_ppCollision = pDesc;
            return TSTrue;
        }
        auto *                               pDesc = new eCAnimationCollisionDesc;
        eCAnimationCollisionDesc::eSTriangle Record;
        Record.m_Triangle  = a_Target.m_Triangle;
        Record.m_fDistance = fDistance;
        pDesc->AccessTriangles().Add(Record);
        pDesc->SetNodeIndex(a_Target.m_iBone);
        // The triangle is already in world coordinates, so the matrix that takes it there must
        // change nothing. It is set explicitly before it is handed over.
        bCMatrix matIdentity;
        matIdentity.SetIdentity();
        pDesc->SetLocalToWorldMatrix(matIdentity);
        *a_ppCollision = pDesc;
        return TSTrue;
    }

    // The local boundary of a target placed at the centre of its box.
    void ProjectileTargetBoundary(SProjectileTarget const & a_Target, bCBox & a_Box)
    {
        // Half the extent on each axis. The wall at Z 1000 spans 950 to 1050 in the world and gets
        // a local box from -50 to 50, which is right as long as its entity stands at the centre.
        bCVector const vecHalf = (a_Target.m_Box.GetMax() - a_Target.m_Box.GetMin()) * 0.5f;
        a_Box                  = bCBox(-vecHalf, vecHalf);
    }

    // A mesh without geometry: it replaces the ray test and the boundary, the two answers the
    // scene needs to find an entity and hit it. The rest, such as the flag for being hit by
    // projectiles, is the real component's.
    class ProjectileTestMesh : public eCMesh_PS
    {
    public:
        SProjectileTarget m_Target;
        // The matrix passed in is ignored because the target's box is in world coordinates; moving
        // the entity later would not move what the ray hits.
        TSBool            IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                                        eCCollisionDesc **      a_ppCollision) const override
        {
            return ProjectileAnswerRay(m_Target, a_Desc, a_ppCollision);
        }
        void GetBoundary(bCBox & a_Box, TSBool) override { ProjectileTargetBoundary(m_Target, a_Box); }
    };

    // The same answers from a collision shape component, so a test can reach the projectile's
    // handling of that kind. It holds no shapes, which leaves the material of a hit undecided.
    class ProjectileTestShape : public eCCollisionShape_PS
    {
    public:
        SProjectileTarget m_Target;
        TSBool            IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                                        eCCollisionDesc **      a_ppCollision) const override
        {
            return ProjectileAnswerRay(m_Target, a_Desc, a_ppCollision);
        }
        void GetBoundary(bCBox & a_Box, TSBool) override { ProjectileTargetBoundary(m_Target, a_Box); }
    };

    // A tree for the material rule: a mesh that the entity files under the
    // tree's number.
    class ProjectileTestTree : public ProjectileTestMesh
    {
    public:
        // Changes the number the component is filed under and nothing else; rays are still
        // answered as by the mesh.
        eEPropertySetType GetPropertySetType() const override { return eEPropertySetType_SpeedTree; }
    };

    // Records the projectile's scripts; the hit script copies the record
    // from the address it gets while the call lasts, and a test may act
    // inside any call.
    class ProjectileScripts : public gCRecordingScriptAdmin
    {
    public:
        // Works in a fixed order: copy the hit record, let the test act, then let the base class
        // note the call and give the answer. An action inside the call therefore sees the new
        // record in m_arrHits, but not yet the call in Calls().
        std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                                 std::intptr_t a_iParam) override
        {
            // A script or name that is null becomes an empty string, so the comparisons below need
            // no further checks.
            std::string const strName = a_pScript && a_pScript->m_pName ? a_pScript->m_pName->GetText() : "";
            // For this script the parameter is the address of a record. It is copied by value,
            // since the address need not hold after the call; other scripts pass something else
            // there, so the name is checked before the cast.
            if (strName == "Projectile_Hit")
                m_arrHits.push_back(*reinterpret_cast<gSHitInfo const *>(a_iParam));
            // An empty function would throw when called, hence the test; most tests set none.
            if (m_fnDuring)
                m_fnDuring(strName);
            return gCRecordingScriptAdmin::CallScript(a_pScript, a_pSelf, a_pOther, a_iParam);
        }
        // One entry for each call of the hit script, kept across several shots of one test.
        std::vector<gSHitInfo>                   m_arrHits;
        std::function<void(std::string const &)> m_fnDuring;
    };

    // Notes a log line as level and text, for example "1:Projectile ...", in the vector passed as
    // the context.
    void ProjectileCaptureLog(TSI32 a_iLevel, char const * a_pcText, void * a_pContext)
    {
        static_cast<std::vector<std::string> *>(a_pContext)->push_back(std::to_string(a_iLevel) + ":" + a_pcText);
    }

    class Projectile : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The order is fixed: the game, then the sample world on disk, then the world started
            // from it, and last the entities in that world. A failed ASSERT here makes the
            // framework skip the test body.
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pShot = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_NE(m_pShot, nullptr);
            m_pShot->SetName(bCString("Arrow"));
            m_pProjectile = static_cast<gCProjectile2_PS *>(gCProjectile2_PS::CreateObject());
            ASSERT_TRUE(m_pShot->AddPropertySet(m_pProjectile));
            m_pProjectile->ReleaseReference(); // the entity holds it
            // Shots start at X 0, Z 0 and height 100, so a distance along the flight can be read
            // directly as the Z coordinate.
            Place(m_pShot, bCVector(0.0f, 100.0f, 0.0f));
            // Switched on last, so that lines from starting the game and the world do not end up
            // in m_arrLog; one test asks for it to be empty.
            g_SetDebugLogCapture(&ProjectileCaptureLog, &m_arrLog);
        }
        void TearDown() override
        {
            // The capture writes into a member of this fixture, so it has to be off before the
            // fixture goes.
            g_SetDebugLogCapture(nullptr, nullptr);
            // Takes back the address of m_iLibrary from every script entry while the proxies still
            // hold the entries. An entry that outlived the fixture would otherwise point to a
            // member that no longer exists.
            for (auto const & pProxy : m_arrBound)
                pProxy->GetScript()->m_pScriptModule = nullptr;
            m_arrBound.clear();
            // The timer is one shared instance, so the fixed frame time and the sleep function set
            // by a test would carry over into the next one.
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            eCTimer::GetInstance().SetSleep(nullptr, nullptr);
        }

        static void Place(eCGeometryEntity * a_pEntity, bCVector const & a_vecAt)
        {
            // Starts from identity, so it resets the rotation along with the position. A flown
            // projectile has been turned along its velocity, and a second shot takes its direction
            // from that axis.
            bCMatrix matPlace;
            matPlace.SetIdentity();
            matPlace.ModifyTranslation(a_vecAt);
            a_pEntity->SetToWorldMatrix(matPlace);
        }
        // Names the script and makes it count as loaded; the fixture's own
        // proxy keeps the entry alive when the component goes first.
        void Bind(eCScriptProxyScript & a_Proxy, char const * a_pcName)
        {
            // Assigning the name lets the proxy find its entry, which is why the entry is fetched
            // after it and not before.
            a_Proxy               = bCString(a_pcName);
            eSScriptBase * pEntry = a_Proxy.GetScript();
            ASSERT_NE(pEntry, nullptr);
            // The address of an int stands in for a loaded library. It has to be non-null; the
            // calls themselves are answered by the recording admin.
            pEntry->m_pScriptModule = &m_iLibrary;
            m_arrBound.push_back(std::make_unique<eCScriptProxyScript>(a_Proxy));
        }
        // A target whose box spans the half size around the centre, its
        // polygon facing the shot (-Z), in the scene tree.
        template <typename T>
        T * AddTarget(char const * a_pcName, bCVector const & a_vecCentre, TSF32 a_fHalf,
                      eCDynamicEntity * a_pEntity = nullptr)
        {
            // Given an entity, the component goes on that one, and name and placement are left as
            // they are; the centre then serves for the box alone. Without one, a new entity is
            // made and placed at the centre.
            eCDynamicEntity * pEntity = a_pEntity;
            if (!pEntity)
            {
                pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
                pEntity->SetName(bCString(a_pcName));
                Place(pEntity, a_vecCentre);
            }
            T * pSet = new T;
            // Made with new instead of through CreateObject, so the test binds the object to its
            // type itself.
            pSet->BindPOType();
            bCVector const vecHalf(a_fHalf);
            pSet->m_Target.m_Box = bCBox(a_vecCentre - vecHalf, a_vecCentre + vecHalf);
            // The side of the box that faces the shot: for the wall, 1000 - 50 = 950, the Z that
            // the tests expect as the point of impact.
            TSF32 const fZ       = a_vecCentre.GetZ() - a_fHalf;
            // Need not cover the place where the ray meets the box: the box gives the point, and
            // the triangle gives the normal through its plane and winding.
            pSet->m_Target.m_Triangle =
                bCTriangle(bCVector(0.0f, 0.0f, fZ), bCVector(1.0f, 0.0f, fZ), bCVector(0.0f, 1.0f, fZ));
            // A non-fatal check, because ASSERT returns without a value and cannot be used in a
            // function that returns one.
            EXPECT_TRUE(pEntity->AddPropertySet(pSet));
            pSet->ReleaseReference();
            // The box has to be filled in first, since the entity takes its boundary from the
            // component. Caching in comes last, so the scene sees the entity with its final size.
            pEntity->UpdateBoundary();
            CacheIn();
            return pSet;
        }
        void CacheIn()
        {
            eCPrefetchAdmin & Prefetch = eCSceneAdmin::GetInstance()->GetPrefetchAdmin();
            // Centred halfway between the start of the shots and the wall at Z 1000, so both ends
            // of the flight are covered.
            Prefetch.CacheEntities(bCVector(0.0f, 100.0f, 500.0f), 0, TSTrue, TSTrue);
        }
        // Frames of the given length through the processor's projectile bucket.
        void Frames(int a_iFrames, TSF32 a_fMilliseconds)
        {
            eCTimer & Timer = eCTimer::GetInstance();
            // Replaces the timer's waiting with a function that does nothing, so frames of a fixed
            // length pass without taking that long.
            Timer.SetSleep([](TSU32, void *) {}, nullptr);
            Timer.SetFixedFrameTime(a_fMilliseconds);
            for (int i = 0; i < a_iFrames; ++i)
            {
                // Counter, timer, then projectile: the step has to see the frame time that was
                // just set. OnProcess is called directly, so the projectile flies even when its
                // processor is not registered.
                Timer.IncreaseMasterFrameCounter();
                Timer.Update(TSFalse);
                m_pProjectile->OnProcess();
            }
        }
        // Shoots along +Z at the speed (no gravity, no drag) and flies until
        // the projectile stops or the frames run out.
        void ShootAndFly(TSF32 a_fSpeed, int a_iFrames = 30)
        {
            // A speed of 30 means 100 cm per sub-step of 1/30 s. With gravity and drag at 0 the
            // flight is a straight line at constant speed, and its positions can be worked out by
            // hand.
            m_pProjectile->AccessStartVelocity()                            = a_fSpeed;
            m_pProjectile->AccessFlightPathBallistic().AccessGravity()      = 0.0f;
            m_pProjectile->AccessFlightPathBallistic().AccessVelocityLoss() = 0.0f;
            // Passing null here does not clear a shooter set earlier: a test that sets one before
            // the shot finds its name in the log.
            m_pProjectile->Shoot(nullptr);
            // A frame of 100 ms covers about three sub-steps, or 300 cm. Five frames are therefore
            // enough to pass a wall that ends at 1050, and the default of 30 is more than any
            // target here needs.
            for (int i = 0; i < a_iFrames && m_pProjectile->IsActive(); ++i)
                Frames(1, 100.0f);
        }

        CGameSandbox                                      m_Game;
        ProjectileScripts                                 m_Scripts;
        eCDynamicEntity *                                 m_pShot       = nullptr;
        gCProjectile2_PS *                                m_pProjectile = nullptr;
        // Nobody reads its value; its address marks bound scripts as loaded.
        int                                               m_iLibrary    = 0;
        // Copies of the bound proxies. They keep the entries reachable for TearDown, even if a
        // test has removed the component that owned the original.
        std::vector<std::unique_ptr<eCScriptProxyScript>> m_arrBound;
        std::vector<std::string>                          m_arrLog;
    };
} // namespace

TEST(ProjectileClass, TypeVersionPropertiesAndDesignerDefaults)
{
    g_ExpectProperties(gCProjectile2_PS::GetThisType(),
                       {{"StartVelocity", "", "", 0, "float"},
                        {"PivotOffset", "", "", 0, "float"},
                        {"PivotStuckOffset", "", "", 0, "float"},
                        {"FlightPathType", "General", "", 0, "bTPropertyContainer<enum gEFlightPathType>"},
                        {"FlightPathBallistic", "", "", 0, "gCFlightPathBallistic"},
                        {"FlightPathSeeking", "", "", 0, "gCFlightPathSeeking"},
                        {"EnableSweepTest", "", "", 0, "bool"},
                        {"SweepTestRadius", "", "", 0, "float"},
                        {"ShootEffect", "Effects", "Effect to start when the projectile is shot.", 0, "bCString"},
                        {"ShootScript", "Script", "Script to shoot the projectile", 0, "eCScriptProxyScript"},
                        {"OnIntersectScript", "Script", nullptr, 0, "eCScriptProxyScript"},
                        {"OnHitScript", "Script", nullptr, 0, "eCScriptProxyScript"},
                        {"DistanceToImpact", "Script", "Not for editing", 1, "float"},
                        {"EnableSpining", "", "", 0, "bool"},
                        {"SpiningSpeed", "", "", 0, "bCVector"}});
    // Comes with a reference that the test gives back at the end, as no entity takes this object.
    auto * pProjectile = static_cast<gCProjectile2_PS *>(gCProjectile2_PS::CreateObject());
    EXPECT_EQ(pProjectile->GetPropertySetType(), eEPropertySetType_Projectile2);
    EXPECT_EQ(pProjectile->GetVersion(), 1);
    EXPECT_TRUE(pProjectile->IsReferencedByTemplate());
    EXPECT_EQ(pProjectile->GetStartVelocity(), 20.0f);
    EXPECT_EQ(pProjectile->GetSweepTestRadius(), 30.0f);
    EXPECT_EQ(pProjectile->GetFlightPathType(), gEFlightPathType_Ballistic);
    EXPECT_EQ(pProjectile->GetFlightPathBallistic().GetGravity(), 9.81f);
    EXPECT_EQ(pProjectile->GetFlightPathBallistic().GetVelocityLoss(), 0.1f);
    EXPECT_FALSE(pProjectile->IsActive());
    // Compares addresses: the call has to return the member chosen by the type, not a copy, so
    // that changes made through it reach the flight.
    EXPECT_EQ(&pProjectile->GetFlightPath(), &pProjectile->GetFlightPathBallistic());
    EXPECT_EQ(pProjectile->GetProcessor().GetProcessingPriority(), 67);
    EXPECT_EQ(pProjectile->GetProcessor().GetProcessingMask(), 16u);
    bCMemoryStream Own;
    EXPECT_TRUE(pProjectile->OnWrite(Own));
    // The component writes no bytes of its own; what it has to keep is stored through its
    // properties.
    EXPECT_EQ(Own.GetSize(), 0) << "no own block";
    // The spin speed's text is in degrees.
    bCPropertyTypeBase const * pSpin = gCProjectile2_PS::GetThisType().FindPropertyTemplate(bCString("SpiningSpeed"));
    ASSERT_NE(pSpin, nullptr);
    // The text 90; 0; 180 becomes pi/2, 0 and pi, so the value is held in radians.
    EXPECT_TRUE(pSpin->SetValueFromText(pProjectile, bCString("90; 0; 180")));
    EXPECT_NEAR(pProjectile->GetSpiningSpeed().GetX(), g_fPIDiv2, 1e-6f);
    EXPECT_NEAR(pProjectile->GetSpiningSpeed().GetZ(), g_fPI, 1e-6f);
    // Two numbers for three axes are refused as a whole.
    EXPECT_FALSE(pSpin->SetValueFromText(pProjectile, bCString("90; 0")));
    pProjectile->ReleaseReference();
}

TEST_F(Projectile, AShotTakesTheForwardAxisRunsTheShootScriptAndOneSubStepAtOnce)
{
    // Bound before the shot, because Shoot calls the script at once.
    Bind(m_pProjectile->AccessShootScript(), "Projectile_Shoot");
    eCDynamicEntity * pBow               = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    m_pProjectile->AccessStartVelocity() = 30.0f;
    m_pProjectile->Shoot(pBow);
    ASSERT_TRUE(m_pProjectile->IsActive());
    auto const arrShoot = m_Scripts.Calls("Projectile_Shoot");
    ASSERT_EQ(arrShoot.size(), 1u);
    EXPECT_EQ(arrShoot[0].pSelf, m_pShot);
    EXPECT_EQ(arrShoot[0].pOther, pBow);
    // The shoot script gets 0 as its parameter; a record is passed to the hit script alone.
    EXPECT_EQ(arrShoot[0].iParam, 0);
    // One sub-step of the ballistic path: drag and gravity, then the move.
    bCVector              vecPosition(0.0f, 100.0f, 0.0f);
    // The entity is not rotated, so its forward axis is +Z and the start velocity of 30 lies fully
    // on it.
    bCVector              vecVelocity(0.0f, 0.0f, 30.0f);
    // A copy of the path with the same settings repeats the step from the same start. As it runs
    // the same function on the same numbers, the results can be compared exactly, and the
    // projectile's own path is not touched.
    gCFlightPathBallistic Path = m_pProjectile->GetFlightPathBallistic();
    Path.MoveProjectile(vecPosition, vecVelocity, gCProjectile2_PS::ms_fSubStepTime);
    EXPECT_TRUE(m_pProjectile->GetFlightPosition() == vecPosition);
    EXPECT_TRUE(m_pProjectile->GetVelocity() == vecVelocity);
    // A second shot while flying is ignored.
    m_pProjectile->Shoot(pBow);
    // Still one call: the second Shoot returned before it reached the script.
    EXPECT_EQ(m_Scripts.Calls("Projectile_Shoot").size(), 1u);
}

TEST_F(Projectile, ShotsThatCannotFlyStopDuringTheShot)
{
    struct SCase
    {
        char const *     m_pcWhat;
        gEFlightPathType m_enuType;
        TSF32            m_fSpeed;
    };
    // The last row moves 0.0009 * 100 / 30 = 0.003 cm in its first sub-step, too little to give a
    // segment a direction.
    SCase const arrCases[] = {{"a start velocity of 0", gEFlightPathType_Ballistic, 0.0f},
                              {"a seeking shot without a target", gEFlightPathType_Seeking, 20.0f},
                              {"a step too short to measure", gEFlightPathType_Ballistic, 0.0009f}};
    for (SCase const & Case : arrCases)
    {
        m_pProjectile->AccessFlightPathType()                                   = Case.m_enuType;
        m_pProjectile->AccessStartVelocity()                                    = Case.m_fSpeed;
        // At 0 this threshold cannot be what ends the slow shot, and without gravity nothing sets
        // a shot with no start velocity moving. Each row then stops for the reason it names.
        m_pProjectile->AccessFlightPathBallistic().AccessDeactivationVelocity() = 0.0f;
        m_pProjectile->AccessFlightPathBallistic().AccessGravity()              = 0.0f;
        m_pProjectile->Shoot(nullptr);
        EXPECT_FALSE(m_pProjectile->IsActive()) << Case.m_pcWhat;
    }
    // A type without a path does nothing.
    m_pProjectile->AccessFlightPathType() = static_cast<gEFlightPathType>(2);
    // A speed that would fly with a valid type, so the type alone explains why nothing starts.
    m_pProjectile->AccessStartVelocity()  = 30.0f;
    m_pProjectile->Shoot(nullptr);
    EXPECT_FALSE(m_pProjectile->IsActive());
}

TEST_F(Projectile, AShortFrameIsDrawnBetweenSubStepsAndALongOneRunsAsManyAsFit)
{
    m_pProjectile->AccessStartVelocity()                            = 30.0f; // 100 cm per sub-step
    m_pProjectile->AccessFlightPathBallistic().AccessGravity()      = 0.0f;
    m_pProjectile->AccessFlightPathBallistic().AccessVelocityLoss() = 0.0f;
    m_pProjectile->Shoot(nullptr);
    ASSERT_TRUE(m_pProjectile->IsActive());
    // Shoot has already run one sub-step, so the flight is at 100 before the first frame.
    TSF32 const fAfterShot = m_pProjectile->GetFlightPosition().GetZ();
    EXPECT_NEAR(fAfterShot, 100.0f, 1e-3f);
    // 20 ms: no sub-step; the entity is drawn 0.6 of the way from the
    // previous to the current flight position.
    Frames(1, 20.0f);
    // 20 ms are less than a sub-step of 33.3 ms, so the flight position stays. 20 / 33.3 = 0.6
    // places the entity between 0 and 100, at 60: what is drawn trails the flight by up to one
    // sub-step.
    EXPECT_EQ(m_pProjectile->GetFlightPosition().GetZ(), fAfterShot);
    EXPECT_NEAR(m_pShot->GetWorldPosition().GetZ(), 0.6f * 100.0f, 1e-2f);
    // 100 ms more: 120 ms in all, three sub-steps and 20 ms over.
    Frames(1, 100.0f);
    // The 20 ms left over count towards the next frame: 20 + 100 = 120 holds three sub-steps, so
    // 100 + 300 = 400. The remaining 20 ms again draw at 0.6, now between 300 and 400, which is
    // 360.
    EXPECT_NEAR(m_pProjectile->GetFlightPosition().GetZ(), 400.0f, 1e-2f);
    EXPECT_NEAR(m_pShot->GetWorldPosition().GetZ(), 300.0f + 0.6f * 100.0f, 0.1f);
    EXPECT_NEAR(m_pShot->GetWorldMatrix().GetZAxis().GetZ(), 1.0f, 1e-6f) << "looking along the velocity";
}

TEST_F(Projectile, WithoutAHitScriptAShotStopsAtThePointOfImpactWhereItWasLastDrawn)
{
    AddTarget<ProjectileTestMesh>("Wall", bCVector(0.0f, 100.0f, 1000.0f), 50.0f);
    ShootAndFly(30.0f);
    ASSERT_FALSE(m_pProjectile->IsActive()) << "stopped by the wall";
    // The hit falls in the sub-step from 900 to 1000. The flight position is set to the point of
    // impact instead of the end of the step.
    EXPECT_NEAR(m_pProjectile->GetFlightPosition().GetZ(), 950.0f, 1e-2f);
    // The entity keeps the place of an earlier frame: once the projectile is inactive, the drawing
    // step no longer moves it up to the wall.
    EXPECT_LT(m_pShot->GetWorldPosition().GetZ(), 950.0f) << "an inactive projectile is not moved";
    ASSERT_FALSE(m_arrLog.empty());
    // The shooter reads as unknown because none was set. The escape is the degree sign as a single
    // byte, and the bracket after it ends the escape.
    EXPECT_EQ(m_arrLog.back(), "1:Projectile 'Arrow' shot by '<Unknown>' hit entity 'Wall' (hit angle = 90.0\xB0)");
}

TEST_F(Projectile, TheHitScriptReadsTheRecordAndTheProjectileFliesOnUnlessItStops)
{
    AddTarget<ProjectileTestMesh>("Wall", bCVector(0.0f, 100.0f, 1000.0f), 50.0f);
    Bind(m_pProjectile->AccessOnHitScript(), "Projectile_Hit");
    eCDynamicEntity * pArcher = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    pArcher->SetName(bCString("Archer"));
    // Set apart from the shot, since ShootAndFly passes null to Shoot.
    m_pProjectile->SetShooter(pArcher);
    // With a hit script bound, the impact does not end the flight, so the number of frames has to.
    ShootAndFly(30.0f, 10);
    ASSERT_FALSE(m_Scripts.m_arrHits.empty());
    // The first record is the one with known numbers; how many follow while the projectile flies
    // on is left open.
    gSHitInfo const & Hit = m_Scripts.m_arrHits[0];
    EXPECT_EQ(Hit.m_pEntity, eCSceneAdmin::GetInstance()->GetEntityByName(bCString("Wall")));
    EXPECT_NEAR(Hit.m_vecPoint.GetZ(), 950.0f, 1e-2f);
    // The normal faces the shooter's side, opposite to a flight along +Z.
    EXPECT_NEAR(Hit.m_vecNormal.GetZ(), -1.0f, 1e-6f);
    EXPECT_NEAR(Hit.m_fAngle, 90.0f, 1e-4f) << "straight against the normal";
    EXPECT_EQ(Hit.m_iBone, -1);
    EXPECT_EQ(Hit.m_enuMaterial, eEShapeMaterial_None) << "no collision shape";
    EXPECT_TRUE(m_pProjectile->IsActive()) << "the script did not stop it";
    // Beyond the front of the wall: with a script bound, the flight position is not pulled back to
    // the point of impact.
    EXPECT_GT(m_pProjectile->GetFlightPosition().GetZ(), 950.0f);
    EXPECT_EQ(m_arrLog[0], "1:Projectile 'Arrow' shot by 'Archer' hit entity 'Wall' (hit angle = 90.0\xB0)");
}

TEST_F(Projectile, TheFilterRejectsTheOwnEntityMeshesNotHitByProjectilesAndWhatTheScriptRefuses)
{
    // The projectile's own entity carries a mesh right in its path.
    AddTarget<ProjectileTestMesh>("", bCVector(0.0f, 100.0f, 0.0f), 500.0f, m_pShot);
    // The second obstacle, on another entity. It is first excluded by its own flag and then left
    // to the script, so the three reasons for rejecting a hit are tried one after another.
    ProjectileTestMesh *       pWall  = AddTarget<ProjectileTestMesh>("Wall", bCVector(0.0f, 100.0f, 1000.0f), 50.0f);
    // The flag is set through the property's text form, as an editor would do it.
    bCPropertyTypeBase const * pHitBy = eCMesh_PS::GetThisType().FindPropertyTemplate(bCString("HitByProjectile"));
    ASSERT_NE(pHitBy, nullptr);
    ASSERT_TRUE(pHitBy->SetValueFromText(pWall, bCString("false")));
    ShootAndFly(30.0f, 5);
    EXPECT_TRUE(m_pProjectile->IsActive()) << "passed its own mesh and the wall";
    // 1050 is the far side of the wall, so the shot has gone through it and not merely reached it.
    EXPECT_GT(m_pProjectile->GetFlightPosition().GetZ(), 1050.0f);
    // Ends the flight by hand; a shot while the projectile is still active would be ignored.
    m_pProjectile->Deactivate();
    Place(m_pShot, bCVector(0.0f, 100.0f, 0.0f));

    ASSERT_TRUE(pHitBy->SetValueFromText(pWall, bCString("true")));
    Bind(m_pProjectile->AccessOnIntersectScript(), "Projectile_Intersect");
    ShootAndFly(30.0f, 5);
    // The recording admin answers 0 for a script without a set answer, and 0 refuses the hit.
    EXPECT_TRUE(m_pProjectile->IsActive()) << "the script answers 0";
    ASSERT_FALSE(m_Scripts.Calls("Projectile_Intersect").empty());
    EXPECT_EQ(m_Scripts.Calls("Projectile_Intersect")[0].pSelf, m_pShot);
    // The script is asked with the projectile's entity as self and the entity that was met as
    // other.
    EXPECT_EQ(m_Scripts.Calls("Projectile_Intersect")[0].pOther, pWall->GetEntity());
    m_pProjectile->Deactivate();
    Place(m_pShot, bCVector(0.0f, 100.0f, 0.0f));
    // Any change in the outcome now comes from the answer, since wall, flag and script stay as
    // they were.
    m_Scripts.m_mapAnswers["Projectile_Intersect"] = 1;
    ShootAndFly(30.0f, 5);
    EXPECT_FALSE(m_pProjectile->IsActive()) << "accepted: stopped at the wall";
}

TEST_F(Projectile, TheSweepTestHitsWithACornerRayWhereTheCentreRayMisses)
{
    // The box spans x 10 to 90: the centre ray misses, the corner (1, -1)
    // ray at x = 30 hits.
    AddTarget<ProjectileTestMesh>("Post", bCVector(50.0f, 100.0f, 1000.0f), 40.0f);
    // The sweep test is still off, so a single ray runs along X 0 and passes 10 cm beside the box.
    ShootAndFly(30.0f, 5);
    EXPECT_TRUE(m_pProjectile->IsActive()) << "one ray misses";
    m_pProjectile->Deactivate();
    Place(m_pShot, bCVector(0.0f, 100.0f, 0.0f));
    // The corner rays are offset by the default radius of 30. One at X 30 meets the box, whose
    // height spans 60 to 140 and so takes in a ray 30 above or below 100.
    m_pProjectile->AccessEnableSweepTest() = true;
    ShootAndFly(30.0f, 5);
    EXPECT_FALSE(m_pProjectile->IsActive());
    // The projectile moves over to the ray that hit, 30 cm off its line. The absolute value leaves
    // open on which side that ray lies. Along Z the front of the box is 1000 - 40 = 960.
    EXPECT_NEAR(std::fabs(m_pProjectile->GetFlightPosition().GetX()), 30.0f, 1e-3f) << "the point of the ray that hit";
    EXPECT_NEAR(m_pProjectile->GetFlightPosition().GetZ(), 960.0f, 1e-2f);
}

TEST_F(Projectile, APrimitiveHitAndAGrazingPolygonWithABoneFillTheRecord)
{
    ProjectileTestShape * pShape    = AddTarget<ProjectileTestShape>("Rock", bCVector(0.0f, 100.0f, 1000.0f), 50.0f);
    // Changed after the target was added, which is fine because the flag is looked at when a ray
    // is answered and does not affect the boundary.
    pShape->m_Target.m_bPrimitive   = true;
    // Shapes need the flag switched on here before the filter lets the projectile hit them.
    pShape->AccessHitByProjectile() = true;
    Bind(m_pProjectile->AccessOnHitScript(), "Projectile_Hit");
    // Stops the projectile from inside the hit call. That leaves one record per shot, so the
    // counts of 1 and 2 below are exact.
    m_Scripts.m_fnDuring = [this](std::string const & a_strName)
    {
        if (a_strName == "Projectile_Hit")
            m_pProjectile->Deactivate();
    };
    ShootAndFly(30.0f);
    ASSERT_EQ(m_Scripts.m_arrHits.size(), 1u) << "the script stopped it";
    EXPECT_FALSE(m_pProjectile->IsActive());
    // Compared exactly, because a primitive has no polygon to measure against: 90 is a fixed value
    // and the normal is simply the reversed ray.
    EXPECT_EQ(m_Scripts.m_arrHits[0].m_fAngle, 90.0f);
    EXPECT_EQ(m_Scripts.m_arrHits[0].m_iBone, -1);
    EXPECT_NEAR(m_Scripts.m_arrHits[0].m_vecNormal.GetZ(), -1.0f, 1e-6f) << "against the ray";
    EXPECT_EQ(m_Scripts.m_arrHits[0].m_enuMaterial, eEShapeMaterial_None) << "no shapes";

    // A polygon whose normal is across the flight, on bone 3.
    pShape->m_Target.m_bPrimitive = false;
    // All three corners have height 100, so the plane is level and its normal points along Y, at a
    // right angle to a flight along Z. The angle is counted from the surface: 0 along it, 90
    // straight into it.
    pShape->m_Target.m_Triangle =
        bCTriangle(bCVector(0.0f, 100.0f, 950.0f), bCVector(0.0f, 100.0f, 951.0f), bCVector(1.0f, 100.0f, 950.0f));
    pShape->m_Target.m_iBone = 3;
    Place(m_pShot, bCVector(0.0f, 100.0f, 0.0f));
    ShootAndFly(30.0f);
    ASSERT_EQ(m_Scripts.m_arrHits.size(), 2u);
    EXPECT_NEAR(m_Scripts.m_arrHits[1].m_fAngle, 0.0f, 1e-3f) << "grazing";
    EXPECT_EQ(m_Scripts.m_arrHits[1].m_iBone, 3);
    // Finding the text at position 0 means the line begins with it. The angle itself is left out,
    // since a value close to 0 may be printed with small rounding errors.
    EXPECT_EQ(
        m_arrLog.back().rfind("1:Projectile 'Arrow' shot by '<Unknown>' hit entity 'Rock' at bone 3 (hit angle = ", 0),
        0u)
        << m_arrLog.back();
}

TEST_F(Projectile, SegmentsCountTheDistanceToImpactDownBelowZeroAndTheTraceAheadResetsIt)
{
    AddTarget<ProjectileTestMesh>("Wall", bCVector(0.0f, 100.0f, 1000.0f), 50.0f);
    // A marker value, far from any possible point of impact, so a result that was not written
    // would show.
    bCVector vecPoint(7.0f);
    // A trace without a shot: it looks 2000 cm ahead from the start and reports the front of the
    // wall at 950.
    EXPECT_TRUE(
        m_pProjectile->FindPointOfImpact(vecPoint, bCVector(0.0f, 100.0f, 0.0f), bCVector(0.0f, 100.0f, 2000.0f)));
    EXPECT_NEAR(vecPoint.GetZ(), 950.0f, 1e-2f);
    EXPECT_EQ(m_pProjectile->GetDistanceToImpact(), 0.0f);
    // The trace finds the same wall that a flight would hit, but writes no log line and does not
    // treat it as an impact.
    EXPECT_TRUE(m_arrLog.empty()) << "no hit handling";
    bCVector vecUntouched(7.0f);
    EXPECT_FALSE(m_pProjectile->FindPointOfImpact(vecUntouched, bCVector(500.0f, 100.0f, 0.0f),
                                                  bCVector(500.0f, 100.0f, 2000.0f)));
    // On a miss the output keeps what the caller put in, so the result may be read only when the
    // call returns true.
    EXPECT_TRUE(vecUntouched == bCVector(7.0f));

    // Each checked segment takes off its length: 150 - 100 = 50, then 50 - 200 = -150. Both
    // segments end well before the wall, so neither reports a hit.
    m_pProjectile->AccessDistanceToImpact() = 150.0f;
    EXPECT_FALSE(m_pProjectile->CheckFlightPath(bCVector(0.0f, 100.0f, 0.0f), bCVector(0.0f, 100.0f, 100.0f)));
    EXPECT_FALSE(m_pProjectile->CheckFlightPath(bCVector(0.0f, 100.0f, 100.0f), bCVector(0.0f, 100.0f, 300.0f)));
    EXPECT_NEAR(m_pProjectile->GetDistanceToImpact(), -150.0f, 1e-3f) << "nothing clamps it";
}

TEST_F(Projectile, ANegativePivotOffsetTestsFromTheOriginToTheFlightPointBeforeTheShotMoves)
{
    // The flight point lies 200 cm ahead of the entity, beyond the wall.
    AddTarget<ProjectileTestMesh>("Wall", bCVector(0.0f, 100.0f, 100.0f), 20.0f);
    // Puts the flight point at Z 200 while the entity stays at 0. The wall from 80 to 120 lies
    // between the two, so tests that began at the flight point would miss it.
    m_pProjectile->AccessPivotOffset() = -200.0f;
    m_pProjectile->Shoot(nullptr);
    EXPECT_FALSE(m_pProjectile->IsActive());
    // The front of the wall, 100 - 20 = 80. No frame has run, so the stop happened within Shoot.
    EXPECT_NEAR(m_pProjectile->GetFlightPosition().GetZ(), 80.0f, 1e-3f);
}

TEST_F(Projectile, AHitScriptThatTakesTheComponentFromItsEntityDoesNotFreeItUnderTheTest)
{
    AddTarget<ProjectileTestMesh>("Wall", bCVector(0.0f, 100.0f, 1000.0f), 50.0f);
    Bind(m_pProjectile->AccessOnHitScript(), "Projectile_Hit");
    // Removes the component while its own hit test is still on the call stack. The check of the
    // member makes this happen once, since the pointer is cleared afterwards.
    m_Scripts.m_fnDuring = [this](std::string const & a_strName)
    {
        if (a_strName == "Projectile_Hit" && m_pProjectile)
        {
            // Drops the entity's reference, so a component that nothing else held would be deleted
            // in the middle of its own call.
            m_pShot->RemovePropertySet(m_pProjectile);
            m_pProjectile = nullptr;
        }
    };
    // A second pointer, because the script clears the member that the fixture uses.
    gCProjectile2_PS * pProjectile                                = m_pProjectile;
    pProjectile->AccessStartVelocity()                            = 30.0f;
    pProjectile->AccessFlightPathBallistic().AccessGravity()      = 0.0f;
    pProjectile->AccessFlightPathBallistic().AccessVelocityLoss() = 0.0f;
    pProjectile->AddReference(); // the test's own, to fly it
    pProjectile->Shoot(nullptr);
    // Written out instead of using Frames, which would call OnProcess through the member after the
    // script has cleared it. The cleared member also ends the loop.
    for (int i = 0; i < 20 && m_pProjectile; ++i)
    {
        eCTimer & Timer = eCTimer::GetInstance();
        Timer.SetFixedFrameTime(100.0f);
        Timer.Update(TSFalse);
        pProjectile->OnProcess();
    }
    EXPECT_EQ(m_pProjectile, nullptr) << "the script ran";
    EXPECT_EQ(m_pShot->GetPropertySet(eEPropertySetType_Projectile2), nullptr);
    // Any reference taken for the time of the call has been given back; one more would mean the
    // component is never freed.
    EXPECT_EQ(pProjectile->GetReferenceCount(), 1u) << "only the test's reference is left";
    pProjectile->ReleaseReference();
}

TEST_F(Projectile, StickingIntoABoneFailsWithoutTargetSkeletonOrBoneAndChangesNothing)
{
    ProjectileTestMesh * pWall = AddTarget<ProjectileTestMesh>("Wall", bCVector(0.0f, 100.0f, 1000.0f), 50.0f);
    // The projectile is brought into flight first, so that a failed attempt can be seen to leave
    // it flying.
    m_pProjectile->AccessStartVelocity() = 30.0f;
    m_pProjectile->Shoot(nullptr);
    ASSERT_TRUE(m_pProjectile->IsActive());
    bCVector const vecBefore = m_pShot->GetWorldPosition();
    // The fields in order are entity, point, material, normal, angle and bone. Bone 2 is asked
    // for, but the wall has nothing to look it up in.
    gSHitInfo      Hit{nullptr, bCVector(0.0f), eEShapeMaterial_None, bCVector(0.0f), 0.0f, 2};
    EXPECT_FALSE(m_pProjectile->AttachToBone(nullptr, &Hit));
    // This target exists and has a mesh, so the failure comes from the missing animation component
    // and not from the null check before it.
    EXPECT_FALSE(m_pProjectile->AttachToBone(pWall->GetEntity(), &Hit)) << "no animation component";
    EXPECT_TRUE(m_pProjectile->IsActive());
    // Attaching moves the entity, so an unchanged position shows that the checks come before any
    // change.
    EXPECT_TRUE(m_pShot->GetWorldPosition() == vecBefore);
}

TEST_F(Projectile, LeavingTheProcessingRangeKillsATemporaryProjectileInFlight)
{
    // Entering the range is what registers the processor, and leaving it takes the processor out
    // again.
    m_pProjectile->OnEnterProcessingRange();
    EXPECT_TRUE(m_pProjectile->GetProcessor().IsRegistered());
    m_pProjectile->AccessStartVelocity() = 30.0f;
    m_pProjectile->Shoot(nullptr);
    // The first exit shows that an entity that is not temporary survives, although its projectile
    // is in flight.
    m_pProjectile->OnExitProcessingRange();
    EXPECT_FALSE(m_pProjectile->GetProcessor().IsRegistered());
    EXPECT_FALSE(m_pShot->GetEntityFlags().Has(eSEntityFlags::ms_u32Killed)) << "not temporary";
    // The flight from the first half is still active, so the second exit meets both conditions: a
    // temporary entity and a projectile under way.
    m_pShot->SetTemporary();
    m_pProjectile->OnEnterProcessingRange();
    m_pProjectile->OnExitProcessingRange();
    EXPECT_TRUE(m_pShot->GetEntityFlags().Has(eSEntityFlags::ms_u32Killed));
}

TEST_F(Projectile, AVeryLongFrameRunsAtMostThreeHundredSubStepsAndDropsTheRest)
{
    m_pProjectile->AccessStartVelocity()                            = 30.0f; // 100 cm per sub-step
    m_pProjectile->AccessFlightPathBallistic().AccessGravity()      = 0.0f;
    m_pProjectile->AccessFlightPathBallistic().AccessVelocityLoss() = 0.0f;
    m_pProjectile->Shoot(nullptr);
    // 20 s would be 600 sub-steps.
    Frames(1, 20000.0f);
    ASSERT_TRUE(m_pProjectile->IsActive());
    EXPECT_NEAR(m_pProjectile->GetFlightPosition().GetZ(), 100.0f * 301.0f, 0.5f) << "the shot's step and 300";
    // The rest of that frame is gone: 100 ms then run two sub-steps (three
    // of the float 1/30 are a little more than 100 ms).
    Frames(1, 100.0f);
    // 301 + 2 = 303. If the other 300 sub-steps had been kept for later, this short frame would
    // run them as well and the position would be far beyond.
    EXPECT_NEAR(m_pProjectile->GetFlightPosition().GetZ(), 100.0f * 303.0f, 0.5f);
}

namespace
{
    // The sample world with its walker, whose actor is made once the
    // processing range reaches it.
    class ProjectileWalker : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            // Another world than in the fixture above: this one holds the walker, which has a
            // skeleton to stick into.
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), gCSession::GetDefaultWorldName()), nullptr);
            m_pWalker = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(g_pcSampleWalkerName));
            ASSERT_NE(m_pWalker, nullptr);
            m_pAnimation = static_cast<eCAnimation_PS *>(m_pWalker->GetPropertySet(eEPropertySetType_Animation));
            ASSERT_NE(m_pAnimation, nullptr);
            eCGeometryEntity * pWalker  = m_pWalker->QueryGeometryEntity();
            eCPrefetchAdmin &  Prefetch = eCSceneAdmin::GetInstance()->GetPrefetchAdmin();
            // Both calls are needed before the check below: the walker's entity is cached in
            // first, then the processing range is moved to it, and with that its actor is created.
            Prefetch.CacheEntities(pWalker->GetWorldPosition(), 0, TSTrue, TSTrue);
            Prefetch.UpdateProcessingRange(pWalker->GetWorldPosition());
            // Without an actor there are no bones, and the test would fail later for a reason that
            // has nothing to do with the projectile.
            ASSERT_NE(m_pAnimation->GetActorWrapper().GetInstance(), nullptr);
            m_pShot       = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            m_pProjectile = static_cast<gCProjectile2_PS *>(gCProjectile2_PS::CreateObject());
            ASSERT_TRUE(m_pShot->AddPropertySet(m_pProjectile));
            m_pProjectile->ReleaseReference();
        }

        CGameSandbox       m_Game;
        eCEntity *         m_pWalker     = nullptr;
        eCAnimation_PS *   m_pAnimation  = nullptr;
        eCDynamicEntity *  m_pShot       = nullptr;
        gCProjectile2_PS * m_pProjectile = nullptr;
    };
} // namespace

TEST_F(ProjectileWalker, AShotSticksIntoTheBoneOfTheHitAndStopsBeingPickedOrColliding)
{
    bCMatrix matBone;
    // Taken once and used for both the point of the hit and the expected attachment; no frame runs
    // in between that could move the bone.
    ASSERT_TRUE(m_pAnimation->GetBoneMatrix(1, matBone));
    m_pProjectile->AccessPivotStuckOffset() = -10.0f;
    m_pProjectile->AccessStartVelocity()    = 30.0f;
    m_pProjectile->Shoot(nullptr);
    ASSERT_TRUE(m_pProjectile->IsActive());
    // 5 above the origin of the bone, so the attachment needs an offset of its own and cannot pass
    // with an identity matrix.
    bCVector const vecPoint = matBone.GetTranslation() + bCVector(0.0f, 5.0f, 0.0f);
    gSHitInfo      Hit{m_pWalker, vecPoint, eEShapeMaterial_Flesh, bCVector(0.0f, 0.0f, -1.0f), 90.0f, 1};
    // The same hit with a bone the skeleton does not have. The target and its animation are valid
    // here, which leaves the bone as the reason to fail.
    gSHitInfo      NoBone = Hit;
    NoBone.m_iBone        = 999;
    EXPECT_FALSE(m_pProjectile->AttachToBone(m_pWalker, &NoBone)) << "no such bone";
    // The refused attempt must leave the projectile as it was, since the successful one below uses
    // the same shot.
    EXPECT_TRUE(m_pProjectile->IsActive());
    ASSERT_TRUE(m_pProjectile->AttachToBone(m_pWalker, &Hit));
    EXPECT_FALSE(m_pProjectile->IsActive());
    // The translation is the point moved along the forward axis by the stuck offset.
    EXPECT_NEAR(m_pShot->GetWorldPosition().GetZ(), vecPoint.GetZ() - 10.0f, 1e-3f);
    // The height is unchanged, so the shift of -10 runs along the forward axis alone.
    EXPECT_NEAR(m_pShot->GetWorldPosition().GetY(), vecPoint.GetY(), 1e-3f);
    EXPECT_EQ(m_pShot->GetParent(), m_pWalker) << "under the target's node";
    // A stuck projectile must not be picked or collided with, as it now moves along with its
    // target.
    EXPECT_FALSE(m_pShot->GetEntityFlags().Has(eSEntityFlags::ms_u32PickingEnabled));
    EXPECT_FALSE(m_pShot->GetEntityFlags().Has(eSEntityFlags::ms_u32CollisionEnabled));
    // Exactly one, which also shows that the refused attempt left no attachment behind.
    ASSERT_EQ(m_pAnimation->GetNumAttachments(), 1u);
    eCActorAttachment const * pAttachment = m_pAnimation->GetAttachment(0);
    ASSERT_NE(pAttachment, nullptr);
    EXPECT_EQ(pAttachment->GetEntity().GetEntity(), m_pShot);
    // The offset applied first and the bone after it give the projectile's
    // placement (row vectors: offset, then bone).
    bCMatrix const matPlaced = matBone * pAttachment->GetTransform();
    // Compares the whole matrix, so a wrong rotation is found as well as a wrong position.
    for (TSI32 i = 0; i < 16; ++i)
        EXPECT_NEAR(matPlaced.GetElement(i), m_pShot->GetWorldMatrix().GetElement(i), 1e-3f) << i;
}

namespace
{
    // An effect system that records every start.
    class ProjectileEffectSystem : public gCEffectSystem
    {
    public:
        // Starts nothing and returns null; it notes the arguments so the test can compare them.
        // The entity and pose pointers are stored as they come, for comparison and not for use
        // later.
        void * StartEffect(bCString const & a_strName, eCEntity * a_pEntity, eCEntity * a_pSecond,
                           bCMatrix const * a_pPose, TSBool a_bFlag) override
        {
            m_arrStarts.push_back({a_strName.GetText(), a_pEntity, a_pSecond, a_pPose, a_bFlag != TSFalse});
            return nullptr;
        }
        // One start with its arguments. The name is copied into a string of its own, so it does
        // not depend on the caller's.
        struct SStart
        {
            std::string      strName;
            eCEntity *       pEntity;
            eCEntity *       pSecond;
            bCMatrix const * pPose;
            bool             bFlag;
        };
        std::vector<SStart> m_arrStarts;
    };

} // namespace

TEST_F(Projectile, AShotStartsItsShootEffectOnItsEntityAlone)
{
    gCEffectModule * pModule = gCEffectModule::GetInstance();
    ASSERT_NE(pModule, nullptr) << "the game starts it";
    auto * pSystem = new ProjectileEffectSystem;
    // The module hands back the system it had, and the test deletes it. From here on the module
    // uses the recording one.
    delete pModule->ReplaceSystem(pSystem);
    m_pProjectile->Shoot(nullptr);
    EXPECT_TRUE(pSystem->m_arrStarts.empty()) << "no effect named";
    // The first shot is still flying and would block the second.
    m_pProjectile->Deactivate();
    m_pProjectile->AccessShootEffect() = bCString("Eff_Arrow_Whoosh");
    // The shot is given another entity on purpose: the effect must still start with a null second
    // entity.
    m_pProjectile->Shoot(gCWorld::GetCurrentWorld()->CreateDynamicEntity());
    ASSERT_EQ(pSystem->m_arrStarts.size(), 1u);
    EXPECT_EQ(pSystem->m_arrStarts[0].strName, "Eff_Arrow_Whoosh");
    EXPECT_EQ(pSystem->m_arrStarts[0].pEntity, m_pShot);
    EXPECT_EQ(pSystem->m_arrStarts[0].pSecond, nullptr);
    EXPECT_EQ(pSystem->m_arrStarts[0].pPose, nullptr);
    EXPECT_FALSE(pSystem->m_arrStarts[0].bFlag);
    // Gives the module a real system before the recording one is deleted, so it is not left with a
    // deleted system when the game shuts down. pSystem must not be used after this.
    delete pModule->ReplaceSystem(new gCEffectSystem);
}

TEST_F(Projectile, AHitOnATreeIsStone)
{
    AddTarget<ProjectileTestTree>("Oak", bCVector(0.0f, 100.0f, 1000.0f), 50.0f);
    Bind(m_pProjectile->AccessOnHitScript(), "Projectile_Hit");
    // One hit is enough, so the script ends the flight at the first one.
    m_Scripts.m_fnDuring = [this](std::string const & a_strName)
    {
        if (a_strName == "Projectile_Hit")
            m_pProjectile->Deactivate();
    };
    ShootAndFly(30.0f);
    ASSERT_EQ(m_Scripts.m_arrHits.size(), 1u);
    EXPECT_EQ(m_Scripts.m_arrHits[0].m_enuMaterial, eEShapeMaterial_Stone) << "not wood";
    // Without an entity to ask, the material is none instead of a failure.
    EXPECT_EQ(m_pProjectile->GetPhysicsMaterial(bCVector(0.0f), bCVector(1.0f), nullptr), eEShapeMaterial_None);
}

namespace
{
    // A physics scene whose nearest-hit queries answer from a list, one
    // answer a query, and record what each was asked with.
    class ProjectileMaterialScene : public eCPhysicsScene
    {
    public:
        // What one query reports. The entity decides whether the projectile accepts the material,
        // so both are set separately.
        struct SAnswer
        {
            TSBool             m_bHit;
            eCGeometryEntity * m_pEntity;
            eEShapeMaterial    m_enuMaterial;
        };
        struct SQuery
        {
            // What one query was asked with. Type and group are kept as plain numbers, and the
            // filter is the callback in force at that moment.
            bCVector                 m_vecOrigin;
            bCVector                 m_vecRay;
            eCGeometryEntity const * m_pIgnore;
            TSU32                    m_u32Flags;
            TSI32                    m_iType;
            TSI32                    m_iGroup;
            eFQueryFilter            m_pfnFilter;
        };
        // A static function, because the application takes a function pointer to create its
        // physics scene. The object is made with new and so bound to its type here.
        static bCObjectBase * Make()
        {
            auto * pScene = new ProjectileMaterialScene;
            pScene->BindPOType();
            return pScene;
        }
        TSBool TraceRayNearestHit(bCVector const & a_vecOrigin, bCVector const & a_vecRay,
                                  eCGeometryEntity const * a_pIgnore, TSU32 a_u32Flags, eCGeometryEntity const *,
                                  eEPropertySetType a_enuType, eEShapeGroup a_enuGroup) override
        {
            // Recorded before anything can return, so a query without a report or an answer is
            // still counted.
            s_arrQueries.push_back({a_vecOrigin, a_vecRay, a_pIgnore, a_u32Flags, static_cast<TSI32>(a_enuType),
                                    static_cast<TSI32>(a_enuGroup), GetQueryFilterCallback()});
            eCPhysicQueryReport * pReport = GetQueryReport();
            if (!pReport)
                return TSFalse;
            // Clears what an earlier query left in the shared report, so running out of answers
            // reads as a miss and not as the previous hit.
            pReport->Reset();
            // The current query is already in the list, so its index is the size minus one: the
            // first query takes answer 0, the second answer 1.
            std::size_t const uAnswer = s_arrQueries.size() - 1;
            if (uAnswer >= s_arrAnswers.size())
                return TSFalse;
            pReport->m_bHit      = s_arrAnswers[uAnswer].m_bHit;
            pReport->m_pEntity   = s_arrAnswers[uAnswer].m_pEntity;
            pReport->m_eMaterial = s_arrAnswers[uAnswer].m_enuMaterial;
            return pReport->m_bHit;
        }
        // Static, because the application creates the scene and the tests reach these lists
        // without an instance. They outlive a single test and have to be cleared for each one.
        static inline std::vector<SAnswer> s_arrAnswers;
        static inline std::vector<SQuery>  s_arrQueries;
    };

    // Its address is what matters: a callback that is not null, so that clearing it can be
    // noticed. The scene above records it without calling it.
    bool ProjectileMaterialFilter(eCGeometryEntity *, eCCollisionShape *)
    {
        return false;
    }

    // The projectile fixture over the answering scene.
    class ProjectileMaterial : public Projectile
    {
    protected:
        void SetUp() override
        {
            // Both lists are emptied, since answers are matched to queries by position and
            // leftovers from another test would shift them.
            ProjectileMaterialScene::s_arrAnswers.clear();
            ProjectileMaterialScene::s_arrQueries.clear();
            // Has to come before the base SetUp, which starts the game and with it creates the
            // physics scene.
            m_Game.App().m_pfnCreatePhysicsScene = &ProjectileMaterialScene::Make;
            Projectile::SetUp();
        }
        // An entity whose collision shapes have the materials given.
        eCDynamicEntity * ShapedEntity(std::vector<eEShapeMaterial> const & a_arrMaterials)
        {
            eCDynamicEntity * pEntity = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            Place(pEntity, bCVector(0.0f, 100.0f, 1000.0f));
            auto * pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
            for (eEShapeMaterial enuMaterial : a_arrMaterials)
            {
                // The shapes differ in nothing but their material. An empty list gives a component
                // without shapes, which one check relies on.
                EXPECT_EQ(
                    pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(0.0f), bCVector(50.0f)),
                    bEResult_Ok);
                // The new shape is the last one, hence the count minus one.
                pShapes->GetShapeAtIndex(static_cast<int>(pShapes->GetNumShapes()) - 1)->AccessMaterial() = enuMaterial;
            }
            EXPECT_TRUE(pEntity->AddPropertySet(pShapes));
            pShapes->ReleaseReference();
            return pEntity;
        }
    };
} // namespace

// Shapes of one material answer it without a query. Mixed shapes ask the
// scene for the nearest hit along the segment, without filter callback,
// ignoring the shooter, flags 0x203, any type and group 0; when that finds
// another entity (or nothing), once more along the segment lengthened by 50
// at both ends; the hit entity's report gives the material, else none.
TEST_F(ProjectileMaterial, MixedShapesAskTheSceneAlongTheSegmentThenALongerOne)
{
    // Makes sure the application used the factory; with the usual scene the lists would stay empty
    // and tell nothing.
    ASSERT_NE(dynamic_cast<ProjectileMaterialScene *>(eCPhysicsScene::GetInstance()), nullptr);
    eCDynamicEntity * pShooter = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    eCDynamicEntity * pOther   = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    m_pProjectile->SetShooter(pShooter);
    // Along +Z, like the segment tested below, so the lengthening shows on that axis alone.
    m_pProjectile->SetVelocity(bCVector(0.0f, 0.0f, 20.0f));

    EXPECT_EQ(m_pProjectile->GetPhysicsMaterial(bCVector(0.0f), bCVector(1.0f),
                                                ShapedEntity({eEShapeMaterial_Wood, eEShapeMaterial_Wood})),
              eEShapeMaterial_Wood);
    EXPECT_EQ(m_pProjectile->GetPhysicsMaterial(bCVector(0.0f), bCVector(1.0f), ShapedEntity({})),
              eEShapeMaterial_None);
    // Covers both calls above: two wooden shapes agree with each other, and a component without
    // shapes has nothing to ask about.
    EXPECT_TRUE(ProjectileMaterialScene::s_arrQueries.empty()) << "no query without mixed shapes";

    // Wood and metal disagree, so the component alone cannot tell which of the two was hit.
    eCDynamicEntity *                        pWall = ShapedEntity({eEShapeMaterial_Wood, eEShapeMaterial_Metal});
    typedef ProjectileMaterialScene::SAnswer SAnswer;
    struct SCase
    {
        char const *         m_pcCase;
        std::vector<SAnswer> m_arrAnswers;
        eEShapeMaterial      m_enuMaterial;
        std::size_t          m_uQueries;
    };
    // The second row answers with flesh, which the wall does not have among its shapes. The
    // expected result can therefore come from the report alone and not from a guess among the
    // shapes.
    SCase const arrCases[] = {
        {"the segment hits the wall", {{TSTrue, pWall, eEShapeMaterial_Metal}}, eEShapeMaterial_Metal, 1},
        {"another entity first, then the wall",
         {{TSTrue, pOther, eEShapeMaterial_Stone}, {TSTrue, pWall, eEShapeMaterial_Flesh}},
         eEShapeMaterial_Flesh,
         2},
        {"nothing, then another entity",
         {{TSFalse, nullptr, eEShapeMaterial_None}, {TSTrue, pOther, eEShapeMaterial_Stone}},
         eEShapeMaterial_None,
         2},
    };
    bCVector const vecStart(0.0f, 100.0f, 900.0f);
    bCVector const vecEnd(0.0f, 100.0f, 960.0f);
    for (SCase const & Case : arrCases)
    {
        ProjectileMaterialScene::s_arrAnswers = Case.m_arrAnswers;
        // Cleared for each row, because the number of recorded queries selects the next answer.
        ProjectileMaterialScene::s_arrQueries.clear();
        // Set again in each round, as the call under test removes it.
        eCPhysicsScene::GetInstance()->SetQueryFilterCallback(&ProjectileMaterialFilter);
        EXPECT_EQ(m_pProjectile->GetPhysicsMaterial(vecStart, vecEnd, pWall), Case.m_enuMaterial) << Case.m_pcCase;
        auto const & arrQueries = ProjectileMaterialScene::s_arrQueries;
        // Fatal, since the checks below index the list and an empty one has no first query.
        ASSERT_EQ(arrQueries.size(), Case.m_uQueries) << Case.m_pcCase;
        for (std::size_t i = 0; i < arrQueries.size(); ++i)
        {
            EXPECT_EQ(arrQueries[i].m_pfnFilter, nullptr) << Case.m_pcCase << ": the callback is cleared";
            EXPECT_EQ(arrQueries[i].m_pIgnore, pShooter) << Case.m_pcCase;
            EXPECT_EQ(arrQueries[i].m_u32Flags, 0x203u) << Case.m_pcCase;
            EXPECT_EQ(arrQueries[i].m_iType, 0) << Case.m_pcCase;
            EXPECT_EQ(arrQueries[i].m_iGroup, 0) << Case.m_pcCase;
        }
        // The first query runs along the segment as given: from Z 900 with a ray of length 60.
        EXPECT_TRUE(arrQueries[0].m_vecOrigin == vecStart) << Case.m_pcCase;
        EXPECT_TRUE(arrQueries[0].m_vecRay == vecEnd - vecStart) << Case.m_pcCase;
        if (arrQueries.size() == 2)
        {
            // Lengthened at both ends, the second query starts at 900 - 50 = 850 and its ray is 60
            // + 100 = 160 long, so it ends at 1010. The origin moves back by 50, which is why the
            // ray grows by twice that.
            EXPECT_TRUE(arrQueries[1].m_vecOrigin == vecStart - bCVector(0.0f, 0.0f, 50.0f)) << Case.m_pcCase;
            EXPECT_TRUE(arrQueries[1].m_vecRay == vecEnd - vecStart + bCVector(0.0f, 0.0f, 100.0f)) << Case.m_pcCase;
        }
        // The callback is not put back afterwards, so code that relies on one has to set it again
        // after asking for a material.
        EXPECT_EQ(eCPhysicsScene::GetInstance()->GetQueryFilterCallback(), nullptr)
            << Case.m_pcCase << ": and stays cleared for everyone";
    }
}
