// The contact and trigger reports of the physics scene: which dynamic
// entities get OnTouch, OnUntouch and OnIntersect, in which order, each
// with an iterator of its own; pairs with a released actor, one entity on
// both sides, killed entities, and triggers of entities that are not
// dynamic stay silent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"
#include "ts_geometrytesting.h"

namespace
{
    // A plain geometry entity: not dynamic.
    class eCStaticReportEntity : public eCGeometryEntity
    {
    };

    // The fixture runs no simulation. It fetches the report objects registered with the NxScene
    // and calls them directly with hand-made pairs, then compares what the probes wrote to the
    // shared scene log.
    class PhysicsReports : public DynamicTest
    {
    protected:
        void SetUp() override
        {
            DynamicTest::SetUp();
            PhysXTest_Reset();
            m_pScene = new eCPhysicsScene;
            m_pScene->Create();
            m_pScene->Initialize();
            ASSERT_NE(m_pScene->GetScene(), nullptr);
            // Creating the scene may have logged something; emptying the log here lets the first
            // TakeLog see the test's own messages only.
            g_SceneLog().clear();
        }
        void TearDown() override
        {
            // The scene goes down before the entities and collision shapes are released, because
            // its actors and shapes hold plain pointers to them in userData.
            m_pScene->Shutdown();
            m_pScene->ReleaseReference();
            for (eCDynamicEntity * p : m_arrEntities)
                p->ReleaseReference();
            for (eCGeometryEntity * p : m_arrStatics)
                p->ReleaseReference();
            for (eCCollisionShape * p : m_arrShapes)
                p->ReleaseReference();
            PhysXTest_Reset();
            DynamicTest::TearDown();
        }
        // A dynamic entity with a probe labelled by its name.
        eCDynamicEntity * Probed(char const * a_pcName)
        {
            eCDynamicEntity * pEntity = NewEntity(a_pcName);
            // The label becomes the prefix of the probe's log lines, so "a" yields lines such as
            // "a:OnTouch fresh".
            AttachProbe<gCProbe_PS>(*pEntity, a_pcName);
            m_arrEntities.push_back(pEntity);
            return pEntity;
        }
        // The fixture keeps the reference from new and gives it up in TearDown, so a test must not
        // release the entity itself.
        eCGeometryEntity * Static()
        {
            m_arrStatics.push_back(new eCStaticReportEntity);
            return m_arrStatics.back();
        }
        // Makes a sphere actor whose userData is the entity, or null for an actor that belongs to
        // none. One entity may be given several actors, each with a collision shape of its own.
        NxActor * Actor(void * a_pEntity, bool a_bTrigger = false)
        {
            NxSphereShapeDesc Sphere;
            Sphere.radius = 0.5f;
            // The flag is added with |= so that the descriptor's default shape flags stay set.
            if (a_bTrigger)
                Sphere.shapeFlags |= NX_TRIGGER_ENABLE;
            // The shape's collision shape, for the trigger's iterators.
            m_arrShapes.push_back(static_cast<eCCollisionShape *>(eCCollisionShape::CreateObject()));
            Sphere.userData = m_arrShapes.back();
            NxActorDesc Desc;
            Desc.userData = a_pEntity;
            // Sphere and Desc both live until createActor has returned, so the descriptor can
            // refer to the shape by address.
            Desc.pushShape(&Sphere);
            NxActor * pActor = m_pScene->GetScene()->createActor(Desc);
            // EXPECT rather than ASSERT, since a gtest ASSERT returns without a value and cannot
            // stand in a function that returns a pointer.
            EXPECT_NE(pActor, nullptr);
            return pActor;
        }
        // Reports one contact between the first shapes of the two actors: a single point at the
        // origin, normal up, separation 0. The deleted flags only mark the pair; the actors
        // themselves stay alive, so the stream can still be built from their shapes.
        void Contact(NxActor * a_pA, NxActor * a_pB, NxU32 a_u32Events, bool a_bDeletedA = false,
                     bool a_bDeletedB = false)
        {
            NxContactPair Pair;
            Pair.actors[0]         = a_pA;
            Pair.actors[1]         = a_pB;
            NxVec3 const Point     = NxVec3(0, 0, 0);
            NxReal const fSeparate = 0;
            // The pair gets the buffer's address before the buffer is filled, which works because
            // nothing reads the stream until onContactNotify below.
            Pair.stream            = m_arrStream;
            PhysXTest_BuildContactStream(a_pA->getShapes()[0], a_pB->getShapes()[0], NxVec3(0, 1, 0), &Point,
                                         &fSeparate, 1, m_arrStream, 64);
            Pair.isDeletedActor[0] = a_bDeletedA;
            Pair.isDeletedActor[1] = a_bDeletedB;
            m_pScene->GetScene()->getUserContactReport()->onContactNotify(Pair, a_u32Events);
        }
        // The messages logged since the last call (other hooks left out).
        static std::vector<std::string> TakeLog()
        {
            std::vector<std::string> arrLog;
            for (std::string const & strLine : g_SceneLog())
                if (strLine.find(":On") != std::string::npos)
                    arrLog.push_back(strLine);
            g_SceneLog().clear();
            return arrLog;
        }

        eCPhysicsScene *                m_pScene = nullptr;
        std::vector<eCDynamicEntity *>  m_arrEntities;
        std::vector<eCGeometryEntity *> m_arrStatics;
        std::vector<eCCollisionShape *> m_arrShapes;
        // Room for one contact stream of 64 words; each Contact call overwrites it, so a stream is
        // good for one notification only.
        NxU32                           m_arrStream[64] = {};
    };

    using SLog = std::vector<std::string>;
} // namespace

TEST_F(PhysicsReports, ContactsReachTheDynamicEntitiesInOrder)
{
    eCDynamicEntity *  pA         = Probed("a");
    eCDynamicEntity *  pB         = Probed("b");
    eCGeometryEntity * pWall      = Static();
    NxActor *          pActorA    = Actor(pA);
    NxActor *          pActorB    = Actor(pB);
    NxActor *          pActorWall = Actor(pWall);
    // A second actor carrying the same entity, to form a pair that is one entity on both sides.
    NxActor *          pActorA2   = Actor(pA);
    NxActor *          pNobody    = Actor(nullptr);
    struct SCase
    {
        NxActor *    m_pFirst;
        NxActor *    m_pSecond;
        // The event bits as the cases use them: 2 gives OnTouch, 4 OnUntouch and 8 OnIntersect.
        // They combine, so 2 | 8 sends OnTouch to both entities and then OnIntersect to both.
        NxU32        m_u32Events;
        SLog         m_arrExpected;
        char const * m_pcWhat;
    } const arrCases[] = {
        {pActorA, pActorB, 2, {"a:OnTouch fresh", "b:OnTouch fresh"}, "two dynamic entities, first actor first"},
        {pActorB, pActorA, 4, {"b:OnUntouch fresh", "a:OnUntouch fresh"}, "the other way round"},
        {pActorA, pActorWall, 2, {"a:OnTouch fresh"}, "dynamic against static"},
        {pActorWall, pActorB, 8, {"b:OnIntersect fresh"}, "static first: the second receives"},
        {pActorA,
         pActorB,
         2 | 8,
         {"a:OnTouch fresh", "b:OnTouch fresh", "a:OnIntersect fresh", "b:OnIntersect fresh"},
         "touch before intersect"},
        {pActorA, pActorA2, 2 | 4 | 8, {}, "one entity on both sides"},
        {pNobody, pActorWall, 2, {}, "nothing dynamic"},
        {pNobody, pActorA, 2, {"a:OnTouch fresh"}, "an actor without entity"},
    };
    for (SCase const & c : arrCases)
    {
        Contact(c.m_pFirst, c.m_pSecond, c.m_u32Events);
        EXPECT_EQ(TakeLog(), c.m_arrExpected) << c.m_pcWhat;
    }
    // A killed entity on either side silences the pair.
    pB->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSTrue);
    // The killed entity stands second in this pair and first in the next. In this one "a" is
    // alive, yet it must hear nothing either.
    Contact(pActorA, pActorB, 2);
    Contact(pActorB, pActorWall, 2);
    EXPECT_EQ(TakeLog(), SLog());
    // The flag has to be cleared again, or the released-actor pairs below would be silent for the
    // wrong reason.
    pB->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSFalse);
    // A released actor: no message.
    Contact(pActorA, pActorB, 2, true, false);
    // The three calls cover the first side, the second side and both; one released actor is enough
    // to silence the living one as well.
    Contact(pActorA, pActorB, 2, false, true);
    Contact(pActorA, pActorB, 2, true, true);
    EXPECT_EQ(TakeLog(), SLog());
}

TEST_F(PhysicsReports, TriggersTellTheTriggerThenTheEntering)
{
    eCDynamicEntity *     pTrigger      = Probed("trigger");
    eCDynamicEntity *     pVisitor      = Probed("visitor");
    eCGeometryEntity *    pWall         = Static();
    NxActor *             pTriggerActor = Actor(pTrigger, true);
    NxActor *             pVisitorActor = Actor(pVisitor);
    NxActor *             pWallActor    = Actor(pWall);
    NxActor *             pWallTrigger  = Actor(pWall, true);
    // The report is called by hand with trigger shape, other shape and status, so the spheres need
    // not overlap.
    NxUserTriggerReport & Report        = *m_pScene->GetScene()->getUserTriggerReport();
    struct SCase
    {
        NxActor *    m_pTrigger;
        NxActor *    m_pOther;
        // Trigger status bits differ from the contact events: 1 is enter (OnTouch), 2 leave
        // (OnUntouch) and 4 stay (OnIntersect). The value 2 therefore means touch in the contact
        // test and untouch here.
        NxU32        m_u32Status;
        SLog         m_arrExpected;
        char const * m_pcWhat;
    } const arrCases[] = {
        {pTriggerActor, pVisitorActor, 1, {"trigger:OnTouch fresh", "visitor:OnTouch fresh"}, "enter"},
        {pTriggerActor, pVisitorActor, 2, {"trigger:OnUntouch fresh", "visitor:OnUntouch fresh"}, "leave"},
        {pTriggerActor,
         pVisitorActor,
         4 | 1,
         {"trigger:OnTouch fresh", "visitor:OnTouch fresh", "trigger:OnIntersect fresh", "visitor:OnIntersect fresh"},
         "enter before stay"},
        {pTriggerActor, pWallActor, 1, {"trigger:OnTouch fresh"}, "a static entity enters: no second message"},
        {pWallTrigger, pVisitorActor, 1, {}, "the trigger's entity is not dynamic"},
    };
    for (SCase const & c : arrCases)
    {
        // The trigger's shape comes first. That order decides who is told first, and whether
        // anyone is: a dynamic visitor hears nothing if the first shape's entity is not dynamic.
        Report.onTrigger(*c.m_pTrigger->getShapes()[0], *c.m_pOther->getShapes()[0], c.m_u32Status);
        EXPECT_EQ(TakeLog(), c.m_arrExpected) << c.m_pcWhat;
    }
}
