// The scene's simulation rules: resting contact, filtering, contact and
// trigger events, forces, flags, sleeping, kinematic moves and joints.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ts_physxtesthelp.h"

using namespace physxtest;

namespace
{
    // Adds nothing of its own: deriving gives these tests their own suite name, while the SDK, the
    // scene and the helpers such as Run, Step and DynamicBox come from CSceneTest.
    class PhysXScene : public CSceneTest
    {
    };

    // A copy of what one contact callback delivered, so a test can check it after the step has
    // finished. The actor pointers serve as identities to compare; after an actor is released its
    // entry must not be dereferenced.
    struct SContact
    {
        NxActor * m_arrActors[2];
        NxU32     m_u32Events;
        bool      m_arrDeleted[2];
        NxVec3    m_vecNormalForce;
        NxU32     m_u32Points;
        NxU32     m_u32ShapePairs;
        // Stays true while each point's separation is at most zero and has its sign bit set. A
        // pair with no points also leaves it true, so a test should check m_u32Points as well.
        bool      m_bSeparationsValid;
        // Overwritten for each shape pair in the stream, so with several pairs it names the last
        // one. The tests that read it expect exactly one pair.
        NxShape * m_arrShapes[2];
    };

    // Records each contact callback in delivery order. It only copies data and samples the scene's
    // writable state; tests clear m_arrContacts between phases, so that each phase counts its own
    // events.
    class CContacts : public NxUserContactReport
    {
    public:
        void onContactNotify(NxContactPair & pair, NxU32 events) override
        {
            // The braces zero the struct, which the point count and the shape pointers rely on
            // when the stream holds no pairs.
            SContact c{};
            c.m_arrActors[0] = pair.actors[0], c.m_arrActors[1] = pair.actors[1];
            c.m_u32Events     = events;
            c.m_arrDeleted[0] = pair.isDeletedActor[0], c.m_arrDeleted[1] = pair.isDeletedActor[1];
            c.m_vecNormalForce    = pair.sumNormalForce;
            c.m_bSeparationsValid = true;
            // The stream is read here because it belongs to the callback; later code sees just the
            // copied results. The walk is nested: pairs, then the patches of a pair, then the
            // points of a patch, and each level must be advanced before its data is read.
            NxContactStreamIterator it(pair.stream);
            c.m_u32ShapePairs = it.getNumPairs();
            while (it.goNextPair())
            {
                c.m_arrShapes[0] = it.getShape(0), c.m_arrShapes[1] = it.getShape(1);
                while (it.goNextPatch())
                    while (it.goNextPoint())
                    {
                        ++c.m_u32Points;
                        NxReal const s = it.getSeparation();
                        NxU32        w;
                        // Copies the float's bits so that the sign can be tested directly. Minus
                        // zero (0x80000000) passes both conditions, while plus zero (0x00000000)
                        // passes s <= 0 but fails the sign bit.
                        std::memcpy(&w, &s, 4);
                        c.m_bSeparationsValid = c.m_bSeparationsValid && s <= 0 && (w & 0x80000000u);
                    }
            }
            if (m_pScene)
                m_bWritableInside = m_bWritableInside || m_pScene->isWritable();
            m_arrContacts.push_back(c);
        }
        std::vector<SContact> m_arrContacts;
        NxScene *             m_pScene          = nullptr;
        // Latches to true if the scene reported itself writable during any callback. It is sampled
        // only when m_pScene has been set, so a test that wants this check must assign the scene
        // first.
        bool                  m_bWritableInside = false;
    };

    struct STrigger
    {
        NxShape * m_pTrigger;
        NxShape * m_pOther;
        NxU32     m_u32Status;
    };

    // Keeps trigger events in the order they arrive, storing the shapes' addresses so that tests
    // can compare them with getShapes().
    class CTriggers : public NxUserTriggerReport
    {
    public:
        void onTrigger(NxShape & trigger, NxShape & other, NxTriggerFlag status) override
        {
            m_arrEvents.push_back(STrigger{&trigger, &other, status});
        }
        std::vector<STrigger> m_arrEvents;
    };
} // namespace

// The box sizes are half extents, so a half height of 0.5 on a plane at y = 0 means a resting
// centre of y = 0.5. One box falls 1.5 m and the other 0.1 m, and neither may drift sideways or
// settle into the mesh by more than a millimetre.
TEST_F(PhysXScene, ABoxDroppedOnATwoTriangleMeshComesToRestOnIt)
{
    ASSERT_NE(StaticMesh(MakePlane(*m_pSDK, 10)), nullptr);
    NxActor * pHigh = DynamicBox(NxVec3(0, 2, 0), NxVec3(0.5f));
    NxActor * pLow  = DynamicBox(NxVec3(3, 0.6f, -5), NxVec3(0.5f));
    ASSERT_NE(pHigh, nullptr);
    // A cube of 1 x 1 x 1 m at density 1 has a mass of 1 kg.
    EXPECT_FLOAT_EQ(pHigh->getMass(), 1.0f);
    Run(3);
    EXPECT_NEAR(pHigh->getGlobalPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(pHigh->getGlobalPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(pLow->getGlobalPosition().y, 0.5f, 1e-3f);
    EXPECT_NEAR(pLow->getGlobalPosition().x, 3.0f, 1e-3f);
    EXPECT_NEAR(pLow->getGlobalPosition().z, -5.0f, 1e-3f);
}

// Both runs use the same scene, so state left behind by the first would show up in the second. The
// values are compared as bytes: even a difference in the last bit, or between 0.0 and -0.0, fails
// the test.
TEST_F(PhysXScene, RepeatedRunsGiveTheSameBitsEveryTime)
{
    auto RunOnce = [this]()
    {
        NxActor * pMesh = StaticMesh(MakePlane(*m_pSDK, 10));
        NxActor * a     = DynamicBox(NxVec3(0, 2, 0), NxVec3(0.5f));
        // Starts 1.2 m above the first box, more than the 0.9 m their half heights add up to. The
        // lower box lands after about 0.55 s and this one reaches it shortly afterwards, off
        // centre and spinning, so the run includes contact between two moving bodies.
        NxActor * b     = DynamicBox(NxVec3(0.3f, 3.2f, 0.1f), NxVec3(0.4f));
        b->setAngularVelocity(NxVec3(1, 2, 3));
        Run(1.5f);
        std::vector<NxReal> arr;
        for (NxActor * p : {a, b})
        {
            NxMat34 const m = p->getGlobalPose();
            arr.insert(arr.end(), {m.t.x, m.t.y, m.t.z, m.M.m[0][0], m.M.m[1][2]});
        }
        // Everything created in the run is released, so the next run begins with no actors of this
        // one and creates its own in the same order.
        m_pScene->releaseActor(*a);
        m_pScene->releaseActor(*b);
        m_pScene->releaseActor(*pMesh);
        return arr;
    };
    std::vector<NxReal> const First  = RunOnce();
    std::vector<NxReal> const Second = RunOnce();
    ASSERT_EQ(First.size(), Second.size());
    EXPECT_EQ(0, std::memcmp(First.data(), Second.data(), First.size() * sizeof(NxReal)));
}

// Each rule that drops the pair lets the box fall through the mesh.
TEST_F(PhysXScene, EachFilterRuleDropsThePairAndTheBoxFallsThrough)
{
    // One filter setup and its expected outcome. The lambdas capture nothing, which is what lets
    // them convert to plain function pointers; all they need comes in as arguments.
    struct SCase
    {
        char const * m_pcName;
        void (*m_pfnApply)(NxScene &, NxActor & mesh, NxActor & box);
        bool m_bFalls;
    } const arrCases[] = {
        {"nothing set", [](NxScene &, NxActor &, NxActor &) {}, false},
        {"shape groups 0 and 3 do not collide",
         [](NxScene & s, NxActor &, NxActor &) { s.setGroupCollisionFlag(0, 3, false); }, true},
        {"other groups do not collide", [](NxScene & s, NxActor &, NxActor &) { s.setGroupCollisionFlag(3, 3, false); },
         false},
        {"actor pair ignored", [](NxScene & s, NxActor & m, NxActor & b) { s.setActorPairFlags(m, b, NX_IGNORE_PAIR); },
         true},
        {"actor groups ignored",
         [](NxScene & s, NxActor &, NxActor & b)
         {
             // The mesh stays in actor group 0, so the pair to ignore is (0, 7). The notify case
             // below names its groups the other way round, as (7, 0), and sets flags that must not
             // affect the collision.
             b.setGroup(7);
             s.setActorGroupPairFlags(0, 7, NX_IGNORE_PAIR);
         },
         true},
        {"actor group notify flags only",
         [](NxScene & s, NxActor &, NxActor & b)
         {
             b.setGroup(7);
             s.setActorGroupPairFlags(7, 0, NX_NOTIFY_ALL);
         },
         false},
        {"actor flag no collision",
         [](NxScene &, NxActor &, NxActor & b) { b.raiseActorFlag(NX_AF_DISABLE_COLLISION); }, true},
        {"shape flag no collision",
         [](NxScene &, NxActor &, NxActor & b) { b.getShapes()[0]->setFlag(NX_SF_DISABLE_COLLISION, true); }, true},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        // Rebuilds the fixture for each case, as collision flags set on the scene would otherwise
        // carry over to the next one. Pointers from before this call are invalid afterwards, so
        // the actors are created below it and m_pSDK and m_pScene are read again. The calls stay
        // balanced with the test framework's own SetUp and TearDown.
        TearDown();
        SetUp();
        NxActor * pMesh = StaticMesh(MakePlane(*m_pSDK, 10));
        // The last argument puts the box's shape in group 3, while the mesh's shape is in group 0.
        // That is why clearing the flag for 0 and 3 drops the pair and clearing it for 3 and 3
        // does not.
        NxActor * pBox  = DynamicBox(NxVec3(0, 1, 0), NxVec3(0.5f), 3);
        c.m_pfnApply(*m_pScene, *pMesh, *pBox);
        // Two seconds of free fall from y = 1 end near y = -18.6, far below the limit of -5, while
        // a box that lands has long settled at 0.5.
        Run(2);
        if (c.m_bFalls)
            EXPECT_LT(pBox->getGlobalPosition().y, -5.0f);
        else
            EXPECT_NEAR(pBox->getGlobalPosition().y, 0.5f, 1e-3f);
    }
}

// Runs one box through rest, lift, landing, rest and lift again, changing the flags between the
// phases. The order matters: each phase starts from the contact state that the one before it left.
TEST_F(PhysXScene, ContactEventsStartTouchAndEndAsTheActorGroupFlagsAllow)
{
    CContacts Contacts;
    // Gives the report the scene, so that each callback can also record whether the scene is
    // writable at that moment.
    Contacts.m_pScene = m_pScene;
    m_pScene->setUserContactReport(&Contacts);
    NxActor * pMesh = StaticMesh(MakePlane(*m_pSDK, 10));
    NxActor * pBox  = DynamicBox(NxVec3(0, 0.6f, 0), NxVec3(0.5f));
    // The mesh remains in group 0, so the pair flags below are set for groups 0 and 2.
    pBox->setGroup(2);
    // Without notify flags nothing is delivered.
    Run(0.5f);
    EXPECT_TRUE(Contacts.m_arrContacts.empty());
    m_pScene->setActorGroupPairFlags(0, 2, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH | NX_NOTIFY_ON_TOUCH);
    // Lift it clear, let it land again.
    pBox->setGlobalPosition(NxVec3(0, 3, 0));
    pBox->setLinearVelocity(NxVec3());
    // Lets the lift take effect, then drops whatever this step reported. Without the clear, the
    // end of the earlier resting contact could be the first entry instead of the landing.
    Step();
    Contacts.m_arrContacts.clear();
    // The 2.5 m fall takes about 0.71 s, which leaves some 0.8 s of touching. The last recorded
    // contact is therefore one at rest, as the force check below needs.
    Run(1.5f);
    ASSERT_GE(Contacts.m_arrContacts.size(), 2u);
    // The first touching step carries both bits in a single event. Later events must be TOUCH
    // alone, so a box that bounced off and landed again would fail the loop.
    EXPECT_EQ(Contacts.m_arrContacts[0].m_u32Events, NxU32(NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH));
    for (size_t i = 1; i < Contacts.m_arrContacts.size(); ++i)
        EXPECT_EQ(Contacts.m_arrContacts[i].m_u32Events, NxU32(NX_NOTIFY_ON_TOUCH)) << i;
    SContact const & Last = Contacts.m_arrContacts.back();
    // Actors in creation order; the stream names the two shapes.
    EXPECT_EQ(Last.m_arrActors[0], pMesh);
    EXPECT_EQ(Last.m_arrActors[1], pBox);
    EXPECT_EQ(Last.m_u32ShapePairs, 1u);
    EXPECT_EQ(Last.m_arrShapes[0], pMesh->getShapes()[0]);
    EXPECT_EQ(Last.m_arrShapes[1], pBox->getShapes()[0]);
    EXPECT_GE(Last.m_u32Points, 1u);
    EXPECT_TRUE(Last.m_bSeparationsValid);
    // At rest the summed normal force carries the box's weight (1 kg).
    EXPECT_NEAR(Last.m_vecNormalForce.magnitude(), 9.81f, 0.5f);
    // Covers all callbacks so far, as the flag is not cleared together with the list.
    EXPECT_FALSE(Contacts.m_bWritableInside);
    // Lifted clear: one END.
    Contacts.m_arrContacts.clear();
    pBox->setGlobalPosition(NxVec3(0, 5, 0));
    // Although TOUCH is still asked for, the step that separates the pair must deliver END alone,
    // in one event.
    Step();
    ASSERT_EQ(Contacts.m_arrContacts.size(), 1u);
    EXPECT_EQ(Contacts.m_arrContacts[0].m_u32Events, NxU32(NX_NOTIFY_ON_END_TOUCH));
    // Only START asked: one event for the next landing.
    m_pScene->setActorGroupPairFlags(2, 0, NX_NOTIFY_ON_START_TOUCH);
    Contacts.m_arrContacts.clear();
    // The box falls 4.5 m in about 0.96 s and then rests for another second. Those touching steps
    // must stay silent, since the new flags replaced the earlier set, even though the groups are
    // now given in the opposite order.
    Run(2);
    ASSERT_EQ(Contacts.m_arrContacts.size(), 1u);
    EXPECT_EQ(Contacts.m_arrContacts[0].m_u32Events, NxU32(NX_NOTIFY_ON_START_TOUCH));
}

// Checks that the end of a contact is still reported when one of its actors is gone. The deleted
// marks tell a receiver which of the two pointers it may no longer use.
TEST_F(PhysXScene, AReleasedActorEndsItsPairsMarkedAsDeleted)
{
    CContacts Contacts;
    m_pScene->setUserContactReport(&Contacts);
    NxActor * pMesh = StaticMesh(MakePlane(*m_pSDK, 10));
    NxActor * pBox  = DynamicBox(NxVec3(0, 0.5f, 0), NxVec3(0.5f));
    m_pScene->setActorGroupPairFlags(0, 0, NX_NOTIFY_ALL);
    Run(0.25f);
    ASSERT_FALSE(Contacts.m_arrContacts.empty());
    // Cleared before the release, so that an event from the release itself and one from the
    // following step would both be counted; exactly one is expected.
    Contacts.m_arrContacts.clear();
    m_pScene->releaseActor(*pBox);
    Step();
    ASSERT_EQ(Contacts.m_arrContacts.size(), 1u);
    SContact const & c = Contacts.m_arrContacts[0];
    EXPECT_EQ(c.m_u32Events, NxU32(NX_NOTIFY_ON_END_TOUCH));
    // Only the surviving mesh is compared by address. The box has been released and is identified
    // by its deleted mark instead.
    EXPECT_EQ(c.m_arrActors[0], pMesh);
    EXPECT_FALSE(c.m_arrDeleted[0]);
    EXPECT_TRUE(c.m_arrDeleted[1]);
    Contacts.m_arrContacts.clear();
    // A second step shows that the ended pair is reported once and then forgotten.
    Step();
    EXPECT_TRUE(Contacts.m_arrContacts.empty());
}

// The trigger spans y = -0.5 to 0.5 and the ball's radius is 0.25, so they overlap while the
// ball's centre is between 0.75 and -0.75. Falling from 1.5, it enters after about 0.39 s and
// leaves after about 0.68 s, which leaves many steps in between for stay events.
TEST_F(PhysXScene, ATriggerReportsEnterStayAndLeaveOfABodyFallingThroughIt)
{
    CTriggers Triggers;
    m_pScene->setUserTriggerReport(&Triggers);
    NxActor * pTrigger = StaticBox(NxVec3(0, 0, 0), NxVec3(2, 0.5f, 2), NX_TRIGGER_ENABLE);
    NxActor * pBall    = nullptr;
    {
        NxSphereShapeDesc s;
        s.radius = 0.25f;
        NxBodyDesc  b;
        NxActorDesc a;
        a.globalPose.t = NxVec3(0, 1.5f, 0);
        // The actor descriptor holds pointers to the body and shape descriptors, so those must
        // live until createActor has returned.
        a.body         = &b;
        a.density      = 1;
        a.pushShape(&s);
        pBall = m_pScene->createActor(a);
    }
    ASSERT_NE(pBall, nullptr);
    Run(1.5f);
    ASSERT_GE(Triggers.m_arrEvents.size(), 3u);
    EXPECT_EQ(Triggers.m_arrEvents.front().m_u32Status, NxU32(NX_TRIGGER_ON_ENTER));
    EXPECT_EQ(Triggers.m_arrEvents.front().m_pTrigger, pTrigger->getShapes()[0]);
    EXPECT_EQ(Triggers.m_arrEvents.front().m_pOther, pBall->getShapes()[0]);
    EXPECT_EQ(Triggers.m_arrEvents.back().m_u32Status, NxU32(NX_TRIGGER_ON_LEAVE));
    // Checks the entries between the first and the last. The size check above guarantees there is
    // at least one.
    for (size_t i = 1; i + 1 < Triggers.m_arrEvents.size(); ++i)
        EXPECT_EQ(Triggers.m_arrEvents[i].m_u32Status, NxU32(NX_TRIGGER_ON_STAY)) << i;
    // The trigger never pushed: the ball fell freely (y = 1.5 - g t^2 / 2).
    EXPECT_LT(pBall->getGlobalPosition().y, -5.0f);
}

// The sensor sits on the moving body and the wall is static, the reverse of the falling ball test.
// The events must follow the shape groups and the trigger's own flags, whatever the contact notify
// flags say.
TEST_F(PhysXScene, ATriggerOfADynamicActorSeesStaticShapesAndObeysShapeGroupsButNotNotifyFlags)
{
    CTriggers Triggers;
    m_pScene->setUserTriggerReport(&Triggers);
    NxActor * pWall = StaticBox(NxVec3(3, 0, 0), NxVec3(0.5f));
    // A body with a trigger sphere around it, held in the air.
    NxBoxShapeDesc Solid;
    Solid.dimensions = NxVec3(0.2f);
    NxSphereShapeDesc Sense;
    Sense.radius     = 1.0f;
    // Leaves out the stay flag, so a step with an unchanged overlap must report nothing.
    Sense.shapeFlags = NX_TRIGGER_ON_ENTER | NX_TRIGGER_ON_LEAVE;
    Sense.group      = 5;
    NxBodyDesc Body;
    // Without gravity the body stays where it is put, so the overlap changes only through the
    // calls below.
    Body.flags = NX_BF_DISABLE_GRAVITY;
    NxActorDesc a;
    a.body    = &Body;
    a.density = 1;
    a.pushShape(&Solid);
    a.pushShape(&Sense);
    NxActor * pMover = m_pScene->createActor(a);
    ASSERT_NE(pMover, nullptr);
    // Clears all flags for the actor group pair, and trigger events must still arrive.
    m_pScene->setActorGroupPairFlags(0, 0, 0);
    Step();
    // From the origin the sphere reaches x = 1, well short of the wall's near face at 2.5. The
    // solid box inside the sphere belongs to the same actor and must not be reported either.
    EXPECT_TRUE(Triggers.m_arrEvents.empty());
    // At x = 2 the sphere reaches x = 3 and overlaps the wall, while the solid box ends at 2.2 and
    // does not touch it. The single event therefore comes from the sensor, the second shape
    // pushed.
    pMover->setGlobalPosition(NxVec3(2, 0, 0));
    Step();
    ASSERT_EQ(Triggers.m_arrEvents.size(), 1u);
    EXPECT_EQ(Triggers.m_arrEvents[0].m_pTrigger, pMover->getShapes()[1]);
    EXPECT_EQ(Triggers.m_arrEvents[0].m_pOther, pWall->getShapes()[0]);
    EXPECT_EQ(Triggers.m_arrEvents[0].m_u32Status, NxU32(NX_TRIGGER_ON_ENTER));
    // Stay is not asked for.
    Step();
    EXPECT_EQ(Triggers.m_arrEvents.size(), 1u);
    // Groups 5 and 0 no longer meet: the pair goes, with a leave.
    m_pScene->setGroupCollisionFlag(5, 0, false);
    Step();
    ASSERT_EQ(Triggers.m_arrEvents.size(), 2u);
    EXPECT_EQ(Triggers.m_arrEvents[1].m_u32Status, NxU32(NX_TRIGGER_ON_LEAVE));
}

// A kinematic move is a request for the next step: the position read straight after the call is
// still the old one. With the target reached, later steps leave the body there.
TEST_F(PhysXScene, KinematicMovesReachTheirTargetAtTheEndOfTheNextStep)
{
    NxActor * p = DynamicBox(NxVec3(0, 0, 0), NxVec3(0.5f), 0, NX_BF_KINEMATIC);
    ASSERT_NE(p, nullptr);
    p->moveGlobalPosition(NxVec3(1, 2, 3));
    EXPECT_EQ(p->getGlobalPosition(), NxVec3(0, 0, 0));
    Step();
    NxVec3 const v = p->getGlobalPosition();
    EXPECT_NEAR(v.x, 1, 1e-6f);
    EXPECT_NEAR(v.y, 2, 1e-6f);
    EXPECT_NEAR(v.z, 3, 1e-6f);
    // Gravity does not move it.
    Run(0.5f);
    EXPECT_NEAR(p->getGlobalPosition().y, 2, 1e-6f);
    // A triangle mesh is allowed on a kinematic actor only.
    NxTriangleMeshShapeDesc Mesh;
    // The same mesh data is offered to both actors, so the different results come from the
    // kinematic flag.
    Mesh.meshData = MakePlane(*m_pSDK, 1);
    EXPECT_NE(p->createShape(Mesh), nullptr);
    NxActor * pDynamic = DynamicBox(NxVec3(5, 0, 0), NxVec3(0.5f));
    EXPECT_EQ(pDynamic->createShape(Mesh), nullptr);
}

// A frozen axis and disabled gravity must each hold the height, while freezing only x and z must
// leave the fall unchanged.
TEST_F(PhysXScene, BodyFlagsFreezeAxesAndSwitchGravityOff)
{
    struct SCase
    {
        NxU32  m_u32Flags;
        NxReal m_fExpectedY; // after 1 s from y = 10
    } const arrCases[] = {
        {0, 10 - 9.81f * 0.5f},
        {NX_BF_DISABLE_GRAVITY, 10},
        {NX_BF_FROZEN_POS_Y, 10},
        {NX_BF_FROZEN_POS_X | NX_BF_FROZEN_POS_Z, 10 - 9.81f * 0.5f},
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_u32Flags);
        NxActor * p = DynamicBox(NxVec3(0, 10, 0), NxVec3(0.5f), 0, c.m_u32Flags);
        // Damping would slow the fall and spoil the comparison with g t^2 / 2.
        p->setLinearDamping(0);
        // The sum over 60 steps is 9.81 * (60 * 61 / 2) / 3600 = 4.987 m against the exact 4.905
        // m. The difference of 0.082 m explains the tolerance of 0.1.
        Run(1);
        // Semi-implicit Euler over 60 steps lands a little below the exact fall.
        EXPECT_NEAR(p->getGlobalPosition().y, c.m_fExpectedY, 0.1f);
        // The next case creates its box in the same place, so this one must be gone by then.
        m_pScene->releaseActor(*p);
    }
}

// Reads the velocity both before and after the step. That separates the modes that act at once
// from those that wait for the step, even where both end at the same speed.
TEST_F(PhysXScene, ForceModesChangeVelocityAsTheirNumberingSays)
{
    // With gravity on, each step would add about 0.16 m/s downwards and hide the small changes
    // measured here.
    m_pScene->setGravity(NxVec3());
    NxActor * p = DynamicBox(NxVec3(), NxVec3(1.0f)); // 8 kg
    ASSERT_FLOAT_EQ(p->getMass(), 8.0f);
    struct SCase
    {
        NxForceMode m_enuMode;
        NxReal      m_fBefore;   // x velocity read back before the step
        NxReal      m_fExpected; // x velocity after one step of 1/60 from rest
    } const arrCases[] = {
        {NX_FORCE, 0, 60.0f / 8.0f / 60.0f},      // 60 N for 1/60 s on 8 kg
        {NX_IMPULSE, 60.0f / 8.0f, 60.0f / 8.0f}, // 60 N s at once
        {NX_VELOCITY_CHANGE, 60.0f, 60.0f},       //
        {NX_SMOOTH_IMPULSE, 0, 60.0f / 8.0f},     // spread over the step
        {NX_SMOOTH_VELOCITY_CHANGE, 0, 60.0f},    //
        {NX_ACCELERATION, 0, 60.0f / 60.0f},      // 60 m/s^2 for 1/60 s
        {NxForceMode(6), 0, 0.0f},                // outside the numbering: ignored
    };
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(int(c.m_enuMode));
        // Each case starts from rest, so velocities do not add up from one mode to the next.
        p->setGlobalPosition(NxVec3());
        p->setLinearVelocity(NxVec3());
        p->addForce(NxVec3(60, 0, 0), c.m_enuMode, true);
        EXPECT_NEAR(p->getLinearVelocity().x, c.m_fBefore, 1e-4f);
        Step();
        EXPECT_NEAR(p->getLinearVelocity().x, c.m_fExpected, 1e-4f);
    }
    // Smooth calls before one step add up whatever the step's length, act
    // only once, and a smooth torque turns the body the same way.
    p->setGlobalPosition(NxVec3());
    p->setLinearVelocity(NxVec3());
    // The impulse gives 8 / 8 = 1 m/s and the velocity change another 2, so 3 m/s are expected.
    // The step below is twice the usual length; scaling with a fixed 1/60 s would give 6 instead.
    p->addForce(NxVec3(0, 8, 0), NX_SMOOTH_IMPULSE, true);
    p->addForce(NxVec3(0, 2, 0), NX_SMOOTH_VELOCITY_CHANGE, true);
    p->addTorque(NxVec3(0, 0, 3), NX_SMOOTH_VELOCITY_CHANGE, true);
    Step(1.0f / 30.0f);
    EXPECT_NEAR(p->getLinearVelocity().y, 3.0f, 1e-4f);
    EXPECT_NEAR(p->getAngularVelocity().z, 3.0f, 1e-4f);
    // The speed stays at 3 only if the stored amounts were used up by the previous step.
    Step();
    EXPECT_NEAR(p->getLinearVelocity().y, 3.0f, 1e-4f);
    // A smooth impulse at a point off the centre also turns the body, as an impulse there does.
    p->setAngularVelocity(NxVec3());
    // The lever (1, 0, 0) crossed with (0, 0, 8) is an angular impulse of (0, -8, 0). A 2 m cube
    // of 8 kg has a moment of inertia of 5.33, so the body turns at about -1.5 rad/s.
    p->addForceAtPos(NxVec3(0, 0, 8), p->getCMassGlobalPosition() + NxVec3(1, 0, 0), NX_SMOOTH_IMPULSE, true);
    Step();
    NxReal const fSmoothSpin = p->getAngularVelocity().y;
    // Only the spin needs to be reset, as only the spin is compared. NX_IMPULSE acts at once, so
    // its result is read without a step.
    p->setAngularVelocity(NxVec3());
    p->addForceAtPos(NxVec3(0, 0, 8), p->getCMassGlobalPosition() + NxVec3(1, 0, 0), NX_IMPULSE, true);
    // Guards the comparison below, which two zero spins would also satisfy.
    EXPECT_NE(p->getAngularVelocity().y, 0.0f);
    EXPECT_NEAR(fSmoothSpin, p->getAngularVelocity().y, 1e-3f);
}

TEST_F(PhysXScene, SleepingFollowsPutToSleepWakeUpAndTheThresholds)
{
    // The threshold is a squared speed: 2.25 stands for 1.5 m/s. The 2 m/s given to the box
    // further down lies above it.
    m_pSDK->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 2.25f);
    NxActor * pMesh = StaticMesh(MakePlane(*m_pSDK, 10));
    (void)pMesh;
    NxActor * p = DynamicBox(NxVec3(0, 0.5f, 0), NxVec3(0.5f));
    EXPECT_FALSE(p->isSleeping());
    Run(1);
    EXPECT_TRUE(p->isSleeping()); // at rest for more than 0.4 s
    p->wakeUp(0.4f);
    EXPECT_FALSE(p->isSleeping());
    p->putToSleep();
    EXPECT_TRUE(p->isSleeping());
    // A force with wake-up wakes it; without, it stays asleep.
    p->addForce(NxVec3(0, 1, 0), NX_FORCE, false);
    EXPECT_TRUE(p->isSleeping());
    p->addForce(NxVec3(0, 1, 0), NX_FORCE, true);
    EXPECT_FALSE(p->isSleeping());
    // A velocity given to a sleeper wakes it, and it moves; a zero one
    // leaves it asleep.
    for (bool const bAngular : {false, true})
    {
        // The first pass leaves the body awake, so each pass has to put it to sleep again before
        // testing its own setter.
        p->putToSleep();
        if (bAngular)
            p->setAngularVelocity(NxVec3());
        else
            p->setLinearVelocity(NxVec3());
        EXPECT_TRUE(p->isSleeping()) << bAngular;
        if (bAngular)
            p->setAngularVelocity(NxVec3(0, 2, 0));
        else
            p->setLinearVelocity(NxVec3(2, 0, 0));
        EXPECT_FALSE(p->isSleeping()) << bAngular;
    }
    NxReal const fX = p->getGlobalPosition().x;
    p->putToSleep();
    // Being reported awake is not enough: after the step the box must also have moved along x,
    // which shows that the solver took the body up again.
    p->setLinearVelocity(NxVec3(2, 0, 0));
    Step();
    EXPECT_GT(p->getGlobalPosition().x, fX);
}

// Follows the limit from the SDK's default of 7 rad/s, through a changed SDK parameter, to a limit
// set on the body itself.
TEST_F(PhysXScene, AngularVelocityIsClampedAfterEachStep)
{
    m_pScene->setGravity(NxVec3());
    NxActor * p = DynamicBox(NxVec3(), NxVec3(0.5f));
    // With damping the spin would fall below the limit by itself, and the magnitudes would not
    // match it exactly.
    p->setAngularDamping(0);
    p->setAngularVelocity(NxVec3(0, 100, 0));
    Step();
    EXPECT_NEAR(p->getAngularVelocity().magnitude(), 7.0f, 1e-4f);
    // The body already exists, so the new parameter must also reach bodies created earlier that
    // have no limit of their own.
    m_pSDK->setParameter(NX_MAX_ANGULAR_VELOCITY, 3);
    Step();
    EXPECT_NEAR(p->getAngularVelocity().magnitude(), 3.0f, 1e-4f);
    // The body's own limit of 50 takes precedence over the SDK's 3, so a spin of 40 passes through
    // unclamped.
    p->setMaxAngularVelocity(50);
    p->setAngularVelocity(NxVec3(0, 40, 0));
    Step();
    EXPECT_NEAR(p->getAngularVelocity().magnitude(), 40.0f, 1e-3f);
}

TEST_F(PhysXScene, FrictionIsTheAverageOfTheTwoMaterials)
{
    NxMaterialDesc Slippery;
    Slippery.dynamicFriction = Slippery.staticFriction = 0;
    NxMaterial * pIce                                  = m_pScene->createMaterial(Slippery);
    ASSERT_NE(pIce, nullptr);
    // Index 0 is the scene's default material, so the first one created gets index 1.
    EXPECT_EQ(pIce->getMaterialIndex(), 1);
    NxMaterialDesc Rough;
    Rough.dynamicFriction = Rough.staticFriction = 1;
    NxMaterial * pRough                          = m_pScene->createMaterial(Rough);
    // Slides a box over a floor for a quarter of a second and returns its remaining speed. The
    // floor's top is at y = 0 and the box starts resting on it, so the friction acts from the
    // beginning. Both actors are released, which lets the next call reuse the place.
    auto         Slide                           = [this](NxMaterialIndex floor, NxMaterialIndex box)
    {
        NxBoxShapeDesc Floor;
        Floor.dimensions    = NxVec3(50, 0.5f, 50);
        Floor.materialIndex = floor;
        NxActorDesc a;
        a.globalPose.t = NxVec3(0, -0.5f, 0);
        a.pushShape(&Floor);
        NxActor *      pFloor = m_pScene->createActor(a);
        NxBoxShapeDesc Box;
        Box.dimensions    = NxVec3(0.5f);
        Box.materialIndex = box;
        NxBodyDesc  b;
        NxActorDesc d;
        d.globalPose.t = NxVec3(0, 0.5f, 0);
        d.body         = &b;
        d.density      = 1;
        d.pushShape(&Box);
        NxActor * p = m_pScene->createActor(d);
        // Leaves friction as the only thing that slows the box.
        p->setLinearDamping(0);
        p->setLinearVelocity(NxVec3(2, 0, 0));
        Run(0.25f);
        NxReal const v = p->getLinearVelocity().x;
        m_pScene->releaseActor(*p);
        m_pScene->releaseActor(*pFloor);
        return v;
    };
    EXPECT_NEAR(Slide(pIce->getMaterialIndex(), pIce->getMaterialIndex()), 2.0f, 1e-3f);
    // Average 0.5: the box slows by 0.5 g.
    EXPECT_NEAR(Slide(pIce->getMaterialIndex(), pRough->getMaterialIndex()), 2.0f - 0.5f * 9.81f * 0.25f, 0.05f);
    // The scaling parameter multiplies it.
    m_pSDK->setParameter(NX_DYN_FRICT_SCALING, 0);
    // Two rough materials would stop the box within the quarter second, as 9.81 * 0.25 exceeds 2
    // m/s. Keeping the full speed therefore shows the scaling of 0 at work.
    EXPECT_NEAR(Slide(pRough->getMaterialIndex(), pRough->getMaterialIndex()), 2.0f, 1e-3f);
    // A shape cannot name a material outside the table.
    NxBoxShapeDesc Bad;
    Bad.materialIndex = 40;
    NxActorDesc a;
    a.pushShape(&Bad);
    EXPECT_EQ(m_pScene->createActor(a), nullptr);
}

// Covers a joint's life: creation, the pair flag it sets, holding the body against gravity,
// refused descriptors, and its end together with an actor.
TEST_F(PhysXScene, AJointHoldsABodyAtItsAnchorAndIgnoresThePairWhenAsked)
{
    NxActor *     pBase = StaticBox(NxVec3(0, 5, 0), NxVec3(0.5f));
    NxActor *     pBob  = DynamicBox(NxVec3(0, 3, 0), NxVec3(0.25f));
    NxD6JointDesc d;
    d.actor[0]       = pBase;
    d.actor[1]       = pBob;
    // The base is at y = 5, so its anchor lies at y = 3, where the other body's centre already is.
    // The joint starts satisfied, and any later drop is the solver's error.
    d.localAnchor[0] = NxVec3(0, -2, 0);
    d.localAnchor[1] = NxVec3(0, 0, 0);
    d.xMotion = d.yMotion = d.zMotion = NX_D6JOINT_MOTION_LOCKED;
    d.twistMotion = d.swing1Motion = d.swing2Motion = NX_D6JOINT_MOTION_LIMITED;
    d.twistLimit.low.value                          = -0.5f;
    d.twistLimit.high.value                         = 0.5f;
    d.swing1Limit.value = d.swing2Limit.value = 0.3f;
    d.name                                    = "neck";
    NxJoint * j                               = m_pScene->createJoint(d);
    ASSERT_NE(j, nullptr);
    EXPECT_STREQ(j->getName(), "neck");
    EXPECT_EQ(j->getType(), NX_JOINT_D6);
    // The test sets no pair flag itself, so the ignore flag must come from creating the joint.
    EXPECT_EQ(m_pScene->getActorPairFlags(*pBase, *pBob) & NX_IGNORE_PAIR, NxU32(NX_IGNORE_PAIR));
    Run(1);
    EXPECT_NEAR(pBob->getGlobalPosition().y, 3.0f, 0.02f);
    // Descriptors the validity test refuses.
    NxD6JointDesc Bad        = d;
    // Copied from the working descriptor with only the twist limits changed: the low end of 1 lies
    // above the high end of -1.
    Bad.twistLimit.low.value = 1, Bad.twistLimit.high.value = -1;
    EXPECT_EQ(m_pScene->createJoint(Bad), nullptr);
    NxSphericalJointDesc Same;
    Same.actor[0] = Same.actor[1] = pBob;
    EXPECT_EQ(m_pScene->createJoint(Same), nullptr);
    NxSphericalJointDesc TwoStatics;
    // The second actor is left null, which stands for the world. With a static first actor there
    // is nothing the joint could move.
    TwoStatics.actor[0] = pBase;
    EXPECT_EQ(m_pScene->createJoint(TwoStatics), nullptr);
    // Releasing an actor releases its joints.
    EXPECT_EQ(m_pScene->getNbJoints(), 1u);
    // After this the joint pointer is invalid too. The count was 1 before, so the refused
    // descriptors had left no joints behind.
    m_pScene->releaseActor(*pBob);
    EXPECT_EQ(m_pScene->getNbJoints(), 0u);
}

TEST_F(PhysXScene, AJointsProjectionPutsTheBodyBackWhenTheSolverLeavesItTooFarOff)
{
    // A body locked to a static base, pulled 3 m off its anchor and turned a
    // quarter about y, then one step: the solver alone brings it back only
    // part of the way; projection puts it onto the joint within its distance
    // and (point mode, every rotation locked) its angle, and no further.
    struct SCase
    {
        char const *          m_pcName;
        NxJointProjectionMode m_enuMode;
        NxReal                m_fDistance;
        // Expected results after one step: whether the body is back at its anchor, and whether its
        // rotation is back. They are separate because linear projection corrects only the first,
        // and a large enough distance skips only the second case's position correction in point
        // mode.
        bool                  m_bPlaced, m_bTurnedBack;
    } const arrCases[] = {
        {"no projection", NX_JPM_NONE, 0.1f, false, false},
        {"linear projection", NX_JPM_LINEAR_MINDIST, 0.1f, true, false},
        {"point projection", NX_JPM_POINT_MINDIST, 0.1f, true, true},
        {"point projection, gap within the distance", NX_JPM_POINT_MINDIST, 5.0f, false, true},
    };
    // A quaternion holds the sine and cosine of half the angle, in the order x, y, z, w. Both are
    // sqrt(0.5) at 45 degrees, which makes a turn of 90 degrees about y.
    NxQuat const QuarterY(0, std::sqrt(0.5f), 0, std::sqrt(0.5f));
    for (SCase const & c : arrCases)
    {
        SCOPED_TRACE(c.m_pcName);
        NxActor * pBase = StaticBox(NxVec3(0, 5, 0), NxVec3(0.5f));
        NxActor * pBob  = DynamicBox(NxVec3(0, 3, 0), NxVec3(0.25f));
        ASSERT_NE(pBase, nullptr);
        ASSERT_NE(pBob, nullptr);
        NxD6JointDesc d;
        d.actor[0]       = pBase;
        d.actor[1]       = pBob;
        d.localAnchor[0] = NxVec3(0, -2, 0);
        d.xMotion = d.yMotion = d.zMotion = NX_D6JOINT_MOTION_LOCKED;
        d.twistMotion = d.swing1Motion = d.swing2Motion = NX_D6JOINT_MOTION_LOCKED;
        d.projectionMode                                = c.m_enuMode;
        d.projectionDistance                            = c.m_fDistance;
        // In radians, about 5 degrees; the limit for a corrected rotation below uses the same
        // number.
        d.projectionAngle                               = 0.0872f;
        ASSERT_NE(m_pScene->createJoint(d), nullptr);
        // Moved after the joint exists and only along x, so the gap to the anchor at (0, 3, 0) is
        // exactly 3 m. That is more than the 0.1 m distance of three cases and less than the 5 m
        // of the last.
        pBob->setGlobalPose(NxMat34(NxMat33(QuarterY), NxVec3(3, 3, 0)));
        Step();
        NxMat34 const Pose  = pBob->getGlobalPose();
        NxReal const  fGap  = (Pose.t - NxVec3(0, 3, 0)).magnitude();
        // The trace of a rotation matrix is 1 + 2 cos(angle). No rotation has trace 3 and gives
        // cosine 1; the quarter turn has trace 1 and gives cosine 0.
        NxReal const  fCos  = (Pose.M.m[0][0] + Pose.M.m[1][1] + Pose.M.m[2][2] - 1) / 2;
        // Rounding can push the cosine slightly past 1, where acos returns NaN and both
        // comparisons below would fail, so it is clamped first.
        NxReal const  fTurn = std::acos(std::max(-1.0f, std::min(1.0f, fCos)));
        // The limits leave a wide band between 0.1 m and 1 m, so a half corrected body fails
        // whichever result is expected.
        if (c.m_bPlaced)
            EXPECT_LE(fGap, 0.1f);
        else
            EXPECT_GT(fGap, 1.0f);
        if (c.m_bTurnedBack)
            EXPECT_LE(fTurn, 0.0872f + 1e-3f);
        else
            EXPECT_GT(fTurn, 0.5f);
        m_pScene->releaseActor(*pBob);
        m_pScene->releaseActor(*pBase);
    }
}

// A skeleton attached to a shape is referenced by it, and releasing it then has no effect on the
// SDK's count. It goes once it has been detached and released again.
TEST_F(PhysXScene, CCDSkeletonsAreCountedAttachedAndHeldWhileAttached)
{
    NxVec3 const         Points[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    NxSimpleTriangleMesh m;
    m.numVertices     = 8;
    m.numTriangles    = 12;
    m.points          = Points;
    // These triangles are indices into the eight corners above, so the corners must keep the order
    // the utility library uses for a box.
    m.triangles       = NxGetUtilLib()->NxGetBoxTriangles();
    NxCCDSkeleton * s = m_pSDK->createCCDSkeleton(m);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(m_pSDK->getNbCCDSkeletons(), 1u);
    NxActor * p = DynamicBox(NxVec3(), NxVec3(1));
    p->getShapes()[0]->setCCDSkeleton(s);
    EXPECT_EQ(s->getReferenceCount(), 1u);
    m_pSDK->releaseCCDSkeleton(*s);
    EXPECT_EQ(m_pSDK->getNbCCDSkeletons(), 1u); // still attached
    p->getShapes()[0]->setCCDSkeleton(nullptr);
    m_pSDK->releaseCCDSkeleton(*s);
    EXPECT_EQ(m_pSDK->getNbCCDSkeletons(), 0u);
    // Makes the next creation fail. The mesh is the one that succeeded above, so the null result
    // comes from the injected failure.
    PhysXTest_FailNext(PHYSXTEST_FAIL_CCDSKELETON);
    EXPECT_EQ(m_pSDK->createCCDSkeleton(m), nullptr);
}

// No step is run: switching the parameters alone must change what getDebugRenderable returns.
TEST_F(PhysXScene, TheDebugRenderableNeedsBothParametersAndDrawsInOpaqueARGB)
{
    StaticBox(NxVec3(), NxVec3(1));
    EXPECT_EQ(m_pScene->getDebugRenderable(), nullptr);
    m_pSDK->setParameter(NX_VISUALIZE_COLLISION_SHAPES, 1);
    m_pSDK->setParameter(NX_VISUALIZATION_SCALE, 0);
    EXPECT_EQ(m_pScene->getDebugRenderable(), nullptr);
    m_pSDK->setParameter(NX_VISUALIZATION_SCALE, 1);
    NxDebugRenderable const * r = m_pScene->getDebugRenderable();
    ASSERT_NE(r, nullptr);
    ASSERT_GE(r->getNbLines(), 12u); // a box's edges at least
    // In ARGB the top byte is alpha, so shifting by 24 leaves it alone, and 0xFF means opaque.
    for (NxU32 i = 0; i < r->getNbLines(); ++i)
        EXPECT_EQ(r->getLines()[i].color >> 24, 0xFFu);
}

// Checks the material of the touched triangle in three ways: rays, sweeps and the friction of
// sliding boxes. The left half carries the proof, as its material differs from the shape's own.
TEST_F(PhysXScene, ATriangleMeshsPerTriangleMaterialsGiveTheFrictionOfTheTriangleTouched)
{
    NxMaterialDesc Slick, Rough;
    Slick.dynamicFriction = Slick.staticFriction = 0;
    Rough.dynamicFriction = Rough.staticFriction = 1;
    NxMaterialIndex const a                      = m_pScene->createMaterial(Slick)->getMaterialIndex();
    NxMaterialIndex const b                      = m_pScene->createMaterial(Rough)->getMaterialIndex();
    // Two 20 x 40 m halves side by side: x < 0 slick, x > 0 rough; the
    // shape's own material is the rough one.
    NxVec3 const       v[8]  = {{-20, 0, -20}, {0, 0, -20},  {0, 0, 20},  {-20, 0, 20},
                                {0, 0, -20},   {20, 0, -20}, {20, 0, 20}, {0, 0, 20}};
    // The first two triangles form the left half and the last two the right. All are wound so that
    // their normals point up, towards the rays, sweeps and boxes. The corners on the seam exist
    // twice, so the halves share no vertices.
    NxU32 const        t[12] = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    // One entry per triangle, in the order of the triangle list.
    NxU16 const        m[4]  = {a, a, b, b};
    NxTriangleMeshDesc d;
    d.numVertices = 8, d.numTriangles = 4, d.points = v, d.triangles = t, d.materialIndices = m;
    CMemoryStream s;
    // Cooking writes the mesh into the stream, and createTriangleMesh then reads it back from
    // there, so the material indices have to survive the round trip.
    ASSERT_TRUE(NxCookTriangleMesh(d, s));
    NxTriangleMeshShapeDesc Shape;
    Shape.meshData      = m_pSDK->createTriangleMesh(s);
    Shape.materialIndex = b;
    NxActorDesc Actor;
    Actor.pushShape(&Shape);
    ASSERT_NE(m_pScene->createActor(Actor), nullptr);
    // Rays report the triangle's material.
    for (NxReal x : {-10.0f, 10.0f})
    {
        NxRaycastHit Hit;
        ASSERT_NE(m_pScene->raycastClosestShape(NxRay(NxVec3(x, 5, 0), NxVec3(0, -1, 0)), NX_ALL_SHAPES, Hit), nullptr);
        EXPECT_EQ(Hit.materialIndex, x < 0 ? a : b);
    }
    // So do capsule and box sweeps onto it (the slick half is not the
    // shape's own material), and a sweep onto a box reports the box's.
    NxMaterialDesc Middling;
    // A third material, different from both on the mesh, so that a hit on the block cannot be
    // mistaken for one on a triangle.
    Middling.dynamicFriction = Middling.staticFriction = 0.5f;
    NxMaterialIndex const c                            = m_pScene->createMaterial(Middling)->getMaterialIndex();
    // At z = 30 the block lies outside the mesh, which ends at z = 20. Its top is at y = 11.
    NxActor *             pBlock                       = StaticBox(NxVec3(0, 10, 30), NxVec3(1));
    ASSERT_NE(pBlock, nullptr);
    pBlock->getShapes()[0]->setMaterial(c);
    struct SSweep
    {
        char const *    m_pcName;
        bool            m_bCapsule;
        NxVec3          m_vecFrom, m_vecMotion;
        NxMaterialIndex m_Expected;
    } const arrSweeps[] = {
        {"capsule onto the slick half", true, NxVec3(-10, 1, 0), NxVec3(0, -2, 0), a},
        {"capsule onto the rough half", true, NxVec3(10, 1, 0), NxVec3(0, -2, 0), b},
        {"box onto the slick half", false, NxVec3(-5, 1, 5), NxVec3(0, -2, 0), a},
        {"box onto the rough half", false, NxVec3(5, 1, 5), NxVec3(0, -2, 0), b},
        {"capsule onto the block", true, NxVec3(0, 13, 30), NxVec3(0, -4, 0), c},
        {"box onto the block", false, NxVec3(0, 13, 30), NxVec3(0, -4, 0), c},
    };
    for (SSweep const & w : arrSweeps)
    {
        SCOPED_TRACE(w.m_pcName);
        NxSweepQueryHit Hit;
        // Preset to a value that none of the materials has, so a sweep that fails to fill in the
        // index is noticed.
        Hit.materialIndex = 0xFFFF;
        // Both shapes start with their lowest point 0.5 m below the given y. Over the mesh they
        // touch after 0.5 m of their 2 m motion, and over the block after 1.5 m of 4 m.
        NxU32 const n     = w.m_bCapsule
                                ? m_pScene->linearCapsuleSweep(NxCapsule(w.m_vecFrom, w.m_vecFrom + NxVec3(0, 1, 0), 0.5f),
                                                               w.m_vecMotion, NX_SF_STATICS, nullptr, 1, &Hit, nullptr)
                                : m_pScene->linearOBBSweep(NxBox(w.m_vecFrom, NxVec3(0.5f), NxMat33()), w.m_vecMotion,
                                                           NX_SF_STATICS, nullptr, 1, &Hit, nullptr);
        ASSERT_EQ(n, 1u);
        EXPECT_EQ(Hit.materialIndex, w.m_Expected);
    }
    m_pScene->releaseActor(*pBlock);
    // Slick boxes slid at 4 m/s over each half for a second: friction
    // averages the box's (0) with the triangle's.
    NxActor * pLeft  = DynamicBox(NxVec3(-10, 0.5f, -10), NxVec3(0.5f));
    NxActor * pRight = DynamicBox(NxVec3(10, 0.5f, -10), NxVec3(0.5f));
    for (NxActor * p : {pLeft, pRight})
    {
        p->getShapes()[0]->setMaterial(a);
        p->setLinearVelocity(NxVec3(0, 0, 4));
    }
    // On the right the friction is (0 + 1) / 2 = 0.5, so the box loses 4.9 m/s per second and
    // stops after about 0.8 s. On the left it is 0 and the speed stays at 4. Both boxes remain on
    // their own half, at most 4 m from where they started.
    Run(1.0f);
    EXPECT_NEAR(pLeft->getLinearVelocity().z, 4.0f, 0.05f);
    EXPECT_LT(pRight->getLinearVelocity().z, 0.5f);
    EXPECT_NEAR(pRight->getGlobalPosition().y, 0.5f, 0.01f);
}
