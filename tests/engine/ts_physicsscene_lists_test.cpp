// The physics scene's entity lists: the dynamic entities (sorted by
// address, an entity possibly twice, the last one removed) and the entities
// with continuous collision (one entry each).

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "ts_geometrytesting.h"

namespace
{
    // Reaches the scene's protected skeleton list operations.
    class eCSkeletonAccess : public eCPhysicsScene
    {
    public:
        // Forms the member pointer through eCSkeletonAccess, because a derived class may name an
        // inherited protected member only through its own type. The resulting pointer belongs to
        // the base class, so it applies to a plain eCPhysicsScene without a cast and without an
        // eCSkeletonAccess object ever being created.
        static void Add(eCPhysicsScene & a_Scene, eCPhysicObject * a_pObject)
        {
            (a_Scene.*(&eCSkeletonAccess::AddSkeleton))(a_pObject);
        }
        static void Remove(eCPhysicsScene & a_Scene, eCPhysicObject * a_pObject)
        {
            (a_Scene.*(&eCSkeletonAccess::RemoveSkeleton))(a_pObject);
        }
    };

    class PhysicsSceneLists : public DynamicTest
    {
    protected:
        // The base set-up comes first. Each of the three entities is then held by one reference,
        // which TearDown gives back.
        void SetUp() override
        {
            DynamicTest::SetUp();
            for (int i = 0; i < 3; ++i)
                m_arrEntities.push_back(NewEntity());
        }
        // The scene comes from g_PhysicsScene(), so its lists outlast a single test. They are
        // emptied while the entities still exist, then the entities are released, and the base
        // fixture goes last.
        void TearDown() override
        {
            eCPhysicsScene & Scene = g_PhysicsScene();
            // Removing the entry at index 0 takes one entry per pass, so a list {a, b, b, c} needs
            // four passes.
            while (Scene.GetDynamicEntityCount() > 0)
                Scene.RemoveDynamicEntity(Scene.GetDynamicEntityAt(0));
            while (Scene.GetCCDEntityCount() > 0)
            {
                // The count before the removal is compared with the count after it, so a removal
                // that takes nothing ends the loop instead of repeating forever.
                TSI32 const iBefore = Scene.GetCCDEntityCount();
                Scene.RemoveCCDEntity(static_cast<eCGeometryEntity *>(Scene.GetCCDEntityAt(0)));
                if (Scene.GetCCDEntityCount() == iBefore)
                    break;
            }
            // Works from the back, matching a removal that takes the last entry of an object.
            while (Scene.GetSkeletonCount() > 0)
                eCSkeletonAccess::Remove(Scene, Scene.GetSkeletonAt(Scene.GetSkeletonCount() - 1));
            for (eCDynamicEntity * p : m_arrEntities)
                p->ReleaseReference();
            DynamicTest::TearDown();
        }

        // Copies the scene's list into a vector, so that a test can compare content, order and
        // duplicates in one expectation.
        static std::vector<eCDynamicEntity *> Dynamic()
        {
            std::vector<eCDynamicEntity *> arrResult;
            for (TSI32 i = 0; i < g_PhysicsScene().GetDynamicEntityCount(); ++i)
                arrResult.push_back(g_PhysicsScene().GetDynamicEntityAt(i));
            return arrResult;
        }

        std::vector<eCDynamicEntity *> m_arrEntities;
    };
} // namespace

TEST_F(PhysicsSceneLists, DynamicEntitiesStaySortedKeepDuplicatesAndLoseOneEntryPerRemoval)
{
    eCPhysicsScene &               Scene     = g_PhysicsScene();
    // Addresses differ from run to run, so the names a, b and c are given after sorting. The
    // expected lists can then be written in a fixed order.
    std::vector<eCDynamicEntity *> arrSorted = m_arrEntities;
    std::sort(arrSorted.begin(), arrSorted.end());
    eCDynamicEntity *const a = arrSorted[0], *const b = arrSorted[1], *const c = arrSorted[2];
    // Added out of order, b twice, and null ignored.
    for (eCDynamicEntity * p : {c, b, a, b})
        Scene.AddDynamicEntity(p);
    Scene.AddDynamicEntity(nullptr);
    EXPECT_EQ(Dynamic(), (std::vector<eCDynamicEntity *>{a, b, b, c}));
    Scene.RemoveDynamicEntity(b);
    EXPECT_EQ(Dynamic(), (std::vector<eCDynamicEntity *>{a, b, c}));
    // A null removal changes nothing and leaves later removals working.
    Scene.RemoveDynamicEntity(nullptr);
    EXPECT_EQ(Dynamic(), (std::vector<eCDynamicEntity *>{a, b, c}));
    // The first call takes the remaining b, the second finds none and must leave {a, c} alone.
    Scene.RemoveDynamicEntity(b);
    Scene.RemoveDynamicEntity(b); // no longer there
    EXPECT_EQ(Dynamic(), (std::vector<eCDynamicEntity *>{a, c}));
}

TEST_F(PhysicsSceneLists, AnEntityHasOneContinuousCollisionEntryAndLeavesItWithTheDynamicList)
{
    eCPhysicsScene &  Scene = g_PhysicsScene();
    eCDynamicEntity * a     = m_arrEntities[0];
    eCDynamicEntity * b     = m_arrEntities[1];
    Scene.AddCCDEntity(a);
    Scene.AddCCDEntity(a);
    Scene.AddCCDEntity(nullptr);
    // A killed entity is not taken.
    m_arrEntities[2]->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSTrue);
    Scene.AddCCDEntity(m_arrEntities[2]);
    // The flag is cleared again so that the entity reaches TearDown in its ordinary state.
    m_arrEntities[2]->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSFalse);
    Scene.AddCCDEntity(b);
    ASSERT_EQ(Scene.GetCCDEntityCount(), 2);
    EXPECT_EQ(Scene.GetCCDEntityAt(0), a);
    EXPECT_EQ(Scene.GetCCDEntityAt(1), b);
    Scene.RemoveCCDEntity(nullptr);
    EXPECT_EQ(Scene.GetCCDEntityCount(), 2);
    // Leaving the dynamic entities also ends continuous collision.
    Scene.AddDynamicEntity(a);
    // The entity was put on the dynamic list just for this removal, which must drop its collision
    // entry too and leave b as the single one.
    Scene.RemoveDynamicEntity(a);
    ASSERT_EQ(Scene.GetCCDEntityCount(), 1);
    EXPECT_EQ(Scene.GetCCDEntityAt(0), b);
    Scene.RemoveCCDEntity(b);
    EXPECT_EQ(Scene.GetCCDEntityCount(), 0);
}

TEST_F(PhysicsSceneLists, OnlyObjectsOfDynamicEntitiesAreSkeletonsAndARemovalTakesTheLastOne)
{
    eCPhysicsScene & Scene  = g_PhysicsScene();
    auto const       Add    = [&](eCPhysicObject * p) { eCSkeletonAccess::Add(Scene, p); };
    auto const       Remove = [&](eCPhysicObject * p) { eCSkeletonAccess::Remove(Scene, p); };
    m_arrEntities[0]->GetEntityFlags().Set(eSEntityFlags::ms_u32Dynamic, TSTrue);
    m_arrEntities[1]->GetEntityFlags().Set(eSEntityFlags::ms_u32Dynamic, TSFalse);
    // Two objects share the dynamic entity, so the list has to tell objects apart, not entities.
    // All three are locals, so they must be off the scene's list before this function returns.
    eCPhysicObject Dynamic(*m_arrEntities[0]), Other(*m_arrEntities[0]), Static(*m_arrEntities[1]);
    Add(&Static);
    Add(nullptr);
    EXPECT_EQ(Scene.GetSkeletonCount(), 0);
    for (eCPhysicObject * p : {&Dynamic, &Other, &Dynamic})
        Add(p);
    // The list is {Dynamic, Other, Dynamic} here. Taking the last match leaves {Dynamic, Other};
    // taking the first would leave {Other, Dynamic}, which the two index checks would catch.
    Remove(&Dynamic);
    ASSERT_EQ(Scene.GetSkeletonCount(), 2);
    EXPECT_EQ(Scene.GetSkeletonAt(0), &Dynamic);
    EXPECT_EQ(Scene.GetSkeletonAt(1), &Other);
    Remove(&Static); // never taken
    Remove(nullptr);
    EXPECT_EQ(Scene.GetSkeletonCount(), 2);
    Remove(&Dynamic);
    Remove(&Other);
    EXPECT_EQ(Scene.GetSkeletonCount(), 0);
}
