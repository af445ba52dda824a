// The contact iterator over contact streams whose contents the tests write
// themselves: walking, lazy starts, the average point, the other shape, the
// descriptive forms, copies and the empty answers of misuse.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/components/physics/admin/ts_contactiterator.h"
#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"

namespace
{
    // Positions and separations are given in SDK units. The iterator answers them a hundred times
    // larger, so 0.01f here is checked as 1 in the tests.
    struct SPoint
    {
        NxVec3 m_vecPos;
        NxReal m_fSeparation;
    };
    struct SPatch
    {
        NxVec3              m_vecNormal;
        std::vector<SPoint> m_arrPoints;
    };
    // The order of the two shapes is kept in the stream. Tests place self first or second on
    // purpose, because the iterator must find the other shape in either place.
    struct SShapePair
    {
        NxShape *           m_pShapes[2];
        std::vector<SPatch> m_arrPatches;
    };

    // Writes a contact stream in the SDK's layout.
    std::vector<NxU32> WriteStream(std::vector<SShapePair> const & a_arrPairs)
    {
        // The words run as follows: the pair count, then for each pair two shape pointers of two
        // words each and a patch count, then for each patch three normal floats and a point count,
        // then for each point three position floats and a separation. A stream of one pair without
        // patches is thus 1 + 4 + 1 = 6 words, and an empty list gives the single word 0.
        std::vector<NxU32> arrWords;
        auto               put  = [&](NxU32 w) { arrWords.push_back(w); };
        auto               putf = [&](NxReal f)
        {
            // The float's bit pattern is copied, not its value converted: a cast to NxU32 would
            // turn 0.02f into 0.
            NxU32 w;
            std::memcpy(&w, &f, 4);
            put(w);
        };
        auto putp = [&](void const * p)
        {
            // Widening to 64 bits first makes a pointer two words, low word first, whatever the
            // platform's pointer size. Shifting a 32-bit value by 32 would be undefined.
            std::uint64_t const u = reinterpret_cast<std::uintptr_t>(p);
            put(NxU32(u)), put(NxU32(u >> 32));
        };
        put(NxU32(a_arrPairs.size()));
        for (SShapePair const & Pair : a_arrPairs)
        {
            putp(Pair.m_pShapes[0]), putp(Pair.m_pShapes[1]);
            put(NxU32(Pair.m_arrPatches.size()));
            for (SPatch const & Patch : Pair.m_arrPatches)
            {
                putf(Patch.m_vecNormal.x), putf(Patch.m_vecNormal.y), putf(Patch.m_vecNormal.z);
                put(NxU32(Patch.m_arrPoints.size()));
                for (SPoint const & Point : Patch.m_arrPoints)
                {
                    putf(Point.m_vecPos.x), putf(Point.m_vecPos.y), putf(Point.m_vecPos.z);
                    // The sign is forced negative, so tests may write a depth as a plain positive
                    // number: 0.02f is stored as -0.02f, and 0.0f as -0.0f.
                    putf(-std::fabs(Point.m_fSeparation));
                }
            }
        }
        return arrWords;
    }

    // Forwards to the C heap, and the debug form drops the file and line it is given. The SDK gets
    // the address of the fixture's allocator, so the allocator has to outlive the SDK; TearDown
    // releases the SDK while the fixture still exists.
    class CAllocator : public NxUserAllocator
    {
    public:
        void * mallocDEBUG(size_t size, char const *, int) override { return std::malloc(size); }
        void * malloc(size_t size) override { return std::malloc(size); }
        void * realloc(void * p, size_t size) override { return std::realloc(p, size); }
        void   free(void * p) override { std::free(p); }
    };

    // An SDK scene with a few actors whose user data stands in for entities.
    class ContactIterator : public ::testing::Test
    {
    protected:
        // The synchronous mode is switched on after the reset and before the SDK and scene are
        // created. A failed assertion leaves this function early with one or both pointers still
        // null, a state TearDown has to cope with.
        void SetUp() override
        {
            PhysXTest_Reset();
            PhysXTest_RunSynchronously(true);
            m_pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
            ASSERT_NE(m_pSDK, nullptr);
            m_pScene = m_pSDK->createScene(NxSceneDesc());
            ASSERT_NE(m_pScene, nullptr);
        }
        void TearDown() override
        {
            // Googletest runs TearDown even after a fatal failure in SetUp, hence the null checks.
            // The scene goes first because it belongs to the SDK and is released through it.
            if (m_pSDK && m_pScene)
                m_pSDK->releaseScene(*m_pScene);
            if (m_pSDK)
                m_pSDK->release();
            PhysXTest_Reset();
        }
        // Creates an actor with exactly one shape and answers that shape. The entity's address
        // goes into the actor's user data, not the shape's; this is what lets the iterator tell
        // self's shape from the other one.
        NxShape * AddActor(NxShapeDesc & a_Shape, void * a_pEntity, NxVec3 const & a_vecPos = NxVec3(0.0f))
        {
            NxActorDesc Actor;
            Actor.globalPose.t = a_vecPos;
            Actor.pushShape(&a_Shape);
            NxActor * pActor = m_pScene->createActor(Actor);
            // A non-void function cannot use the ASSERT macros, so a failure is recorded here and
            // answered as null to the caller.
            EXPECT_NE(pActor, nullptr);
            if (!pActor)
                return nullptr;
            pActor->userData = a_pEntity;
            return pActor->getShapes()[0];
        }
        NxShape * AddSphere(void * a_pEntity, NxReal a_fRadius = 0.5f)
        {
            NxSphereShapeDesc Sphere;
            Sphere.radius = a_fRadius;
            return AddActor(Sphere, a_pEntity);
        }

        CAllocator     m_Allocator;
        NxPhysicsSDK * m_pSDK   = nullptr;
        NxScene *      m_pScene = nullptr;
        // Stand-ins for two entities: only their addresses are compared.
        int              m_iSelf = 0, m_iOther = 0;
        eCEntity const * Self() const { return reinterpret_cast<eCEntity const *>(&m_iSelf); }
    };

    // Two shape pairs: (self, other) with two patches of two and one points,
    // then (other2, self) with one patch of one point.
    struct STwoPairs
    {
        NxShape *          m_pSelf;
        NxShape *          m_pOther;
        NxShape *          m_pOther2;
        // The pair's stream pointer points into this vector's storage. Growing or reassigning the
        // vector would leave that pointer dangling, so the stream must be complete before the pair
        // is set up.
        std::vector<NxU32> m_arrStream;
        NxContactPair      m_Pair;
    };
} // namespace

class ContactIteratorPairs : public ContactIterator
{
protected:
    // The base SetUp has to come first, since AddSphere creates its actors in the scene made
    // there.
    void SetUp() override
    {
        ContactIterator::SetUp();
        m_Data.m_pSelf   = AddSphere(&m_iSelf);
        m_Data.m_pOther  = AddSphere(&m_iOther);
        // Two different shapes share one entity. Both pairs therefore have the same parties, yet a
        // test can tell from the shape answered which pair the iterator stands on.
        m_Data.m_pOther2 = AddSphere(&m_iOther);
        m_Data.m_arrStream =
            WriteStream({{{m_Data.m_pSelf, m_Data.m_pOther},
                          {{NxVec3(0, 1, 0), {{NxVec3(0.01f, 0, 0), 0.02f}, {NxVec3(0.03f, 0, 0), 0.01f}}},
                           {NxVec3(1, 0, 0), {{NxVec3(0, 0.05f, 0), 0.0f}}}}},
                         {{m_Data.m_pOther2, m_Data.m_pSelf}, {{NxVec3(0, 0, 1), {{NxVec3(0, 0, 0.04f), 0.03f}}}}}});
        // The pointer is taken only after the assignment above, which may replace the vector's
        // storage.
        m_Data.m_Pair.stream           = m_Data.m_arrStream.data();
        // The force sums lie beside the stream, not in it. They are scaled by a hundred like
        // lengths: (1, 2, 3) is expected back as (100, 200, 300).
        m_Data.m_Pair.sumNormalForce   = NxVec3(1, 2, 3);
        m_Data.m_Pair.sumFrictionForce = NxVec3(0, 0.5f, 0);
    }
    STwoPairs m_Data;
};

TEST_F(ContactIteratorPairs, WalksEveryShapePairPatchAndPointAndRewinds)
{
    eCContactIterator It(m_Data.m_Pair);
    EXPECT_TRUE(It.IsValid());
    EXPECT_EQ(It.GetCollisionType(), eEPropertySetType_CollisionShape);
    EXPECT_EQ(It.GetNumShapes(), 2u);
    EXPECT_EQ(It.GetSumNormalForce(), bCVector(100, 200, 300));
    EXPECT_EQ(It.GetSumFrictionForce(), bCVector(0, 50, 0));

    // What one full walk sees, as (pair, patch, point) counts.
    auto Walk = [&It]()
    {
        // Each shape pair adds its patch count, each patch its point count and each point one
        // number made from its position. A skipped or repeated step at any level thus changes the
        // list.
        std::vector<TSU32> arrSeen;
        while (It.GoNextShape())
        {
            arrSeen.push_back(It.GetNumPatches());
            while (It.GoNextPatch())
            {
                arrSeen.push_back(It.GetNumPoints());
                while (It.GoNextPoint())
                    arrSeen.push_back(static_cast<TSU32>(It.GetPoint().GetX() + It.GetPoint().GetY() + 0.5f));
            }
        }
        return arrSeen;
    };
    // The first pair gives 2 patches: one with 2 points at x = 1 and x = 3, then one with 1 point
    // at y = 5. The second pair gives 1 patch with 1 point, whose only coordinate is z = 4; the
    // sum takes just x and y, so it shows as 0. The added 0.5f rounds, so that a 2.9999 from
    // scaling 0.03f still counts as 3.
    std::vector<TSU32> const arrExpected = {2, 2, 1, 3, 1, 5, 1, 1, 0};
    EXPECT_EQ(Walk(), arrExpected);
    // A finished walk stays finished; only the reset lets the second walk see the same list.
    EXPECT_FALSE(It.GoNextShape());
    It.ResetIterator();
    EXPECT_EQ(Walk(), arrExpected);
}

// A rewound iterator answers as a new one: a patch or point step before
// the first shape is refused without spoiling the queries that start the
// walk themselves, and an assignment walks the pair it was given.
TEST_F(ContactIteratorPairs, RewoundOrAssignedIteratorAnswersAsANewOne)
{
    // The iterator is first run to its very end, so that leftovers of the old walk would show in
    // the answers after the reset.
    eCContactIterator It(m_Data.m_Pair);
    while (It.GoNextShape())
        while (It.GoNextPatch())
            while (It.GoNextPoint())
            {
            }
    It.ResetIterator();
    EXPECT_FALSE(It.GoNextPatch());
    EXPECT_FALSE(It.GoNextPoint());
    // The query enters the first pair, patch and point itself. It uses that point up, so the next
    // step answers the second one at x = 3.
    EXPECT_EQ(It.GetPoint(), bCVector(1, 0, 0));
    EXPECT_TRUE(It.GoNextPoint());
    EXPECT_EQ(It.GetPoint(), bCVector(3, 0, 0));

    // Halfway down the first pair, rewound: the other shape is the first pair's.
    It.ResetIterator();
    // Asking for the other shape also starts the walk on the first pair. The GoNextShape that
    // follows therefore reaches the second pair, whereas after the next reset, with no query in
    // between, it lands on the first.
    EXPECT_EQ(It.GetOtherProprietaryShape(Self()), m_Data.m_pOther);
    EXPECT_TRUE(It.GoNextShape());
    EXPECT_EQ(It.GetOtherProprietaryShape(Self()), m_Data.m_pOther2);
    It.ResetIterator();
    EXPECT_TRUE(It.GoNextShape());
    EXPECT_EQ(It.GetOtherProprietaryShape(Self()), m_Data.m_pOther);

    // This stream has one pair and no patches, so two pairs or two patches would betray data kept
    // from the old one. It stays alive for the rest of the test, because the iterator reads from
    // it.
    std::vector<NxU32> const arrOther = WriteStream({{{m_Data.m_pOther2, m_Data.m_pSelf}, {}}});
    NxContactPair            Other;
    Other.stream = arrOther.data();
    It           = eCContactIterator(Other);
    EXPECT_EQ(It.GetNumShapes(), 1u);
    EXPECT_TRUE(It.GoNextShape());
    EXPECT_EQ(It.GetOtherProprietaryShape(Self()), m_Data.m_pOther2);
    EXPECT_EQ(It.GetNumPatches(), 0u);
    EXPECT_FALSE(It.GoNextShape());
}

TEST_F(ContactIteratorPairs, QueriesBeforeWalkingStartAtTheFirstPairPatchOrPoint)
{
    {
        // Each block takes a fresh iterator, because the first query already starts the walk and
        // would change what later queries see.
        eCContactIterator It(m_Data.m_Pair);
        EXPECT_EQ(It.GetPoint(), bCVector(1, 0, 0));
        // The point was given a depth of 0.02f, which is stored as -0.02f and answered as -2 after
        // scaling.
        EXPECT_FLOAT_EQ(It.GetSeparation(), -2.0f);
        EXPECT_TRUE(It.GoNextPoint());
        EXPECT_EQ(It.GetPoint(), bCVector(3, 0, 0));
        EXPECT_FALSE(It.GoNextPoint());
        // The patch's two points are used up, but the pair has a second patch. Its normal is a
        // direction and comes back unscaled.
        EXPECT_TRUE(It.GoNextPatch());
        EXPECT_EQ(It.GetPatchNormal(), bCVector(1, 0, 0));
    }
    {
        eCContactIterator It(m_Data.m_Pair);
        // Counting patches enters the first pair but no patch, so both still remain.
        EXPECT_EQ(It.GetNumPatches(), 2u);
        EXPECT_EQ(It.GetNumPatchesRemaining(), 2u);
        EXPECT_EQ(static_cast<TSU32>(It.GetPairFlags()), 0u);
    }
    {
        eCContactIterator It(m_Data.m_Pair);
        // Asking for the normal enters the first patch but takes no point, so both points remain.
        EXPECT_EQ(It.GetPatchNormal(), bCVector(0, 1, 0));
        EXPECT_EQ(It.GetNumPoints(), 2u);
        EXPECT_EQ(It.GetNumPointsRemaining(), 2u);
    }
}

// The points lie at x = 0 and x = 0.02, so the mean is 0.01 and the scaled answer is 1.
TEST_F(ContactIteratorPairs, AverageIsComputedOnceWithoutMovingTheWalk)
{
    // Unlike the other streams this one must stay writable, because it is overwritten in place
    // further down.
    std::vector<NxU32> arrStream =
        WriteStream({{{m_Data.m_pSelf, m_Data.m_pOther},
                      {{NxVec3(0, 1, 0), {{NxVec3(0, 0, 0), 0.0f}, {NxVec3(0.02f, 0, 0), 0.0f}}}}}});
    NxContactPair Pair;
    Pair.stream = arrStream.data();
    eCContactIterator It(Pair);
    ASSERT_TRUE(It.GoNextShape());
    EXPECT_EQ(It.GetAvgCollisionPosition(), bCVector(1, 0, 0));
    // The walk still stands on the first pair, before its first patch.
    EXPECT_EQ(It.GetNumPatchesRemaining(), 1u);
    // The second call answers the stored value: the stream is not read again.
    std::vector<NxU32> const arrOther = WriteStream({{{m_Data.m_pSelf, m_Data.m_pOther}, {}}});
    // The 6 words of the patchless stream replace the start of the 18-word one without moving the
    // buffer. The patch count is now 0, so an average worked out again would find no points and
    // could not give 1.
    std::copy(arrOther.begin(), arrOther.end(), arrStream.begin());
    EXPECT_EQ(It.GetAvgCollisionPosition(), bCVector(1, 0, 0));

    NxContactPair      Empty;
    std::vector<NxU32> arrEmpty = WriteStream({});
    Empty.stream                = arrEmpty.data();
    // The stream is there but holds no pairs, so the queries that would start a walk have nothing
    // to stand on. The flags answer 2, against 0 on a real pair, which tells the two apart.
    eCContactIterator None(Empty);
    EXPECT_EQ(None.GetAvgCollisionPosition(), bCVector(0.0f));
    EXPECT_EQ(None.GetPoint(), bCVector(0.0f));
    EXPECT_EQ(static_cast<TSU32>(None.GetPairFlags()), 2u);
    EXPECT_EQ(None.GetOtherProprietaryShape(Self()), nullptr);
}

TEST_F(ContactIteratorPairs, OtherShapeIsTheOneThatDoesNotBelongToSelf)
{
    eCContactIterator It(m_Data.m_Pair);
    // Before walking: the first pair, whose first shape is self's.
    EXPECT_EQ(It.GetOtherProprietaryShape(Self()), m_Data.m_pOther);
    // The query above already stands on the first pair, so this step reaches the second one, where
    // self's shape comes second.
    ASSERT_TRUE(It.GoNextShape());
    EXPECT_EQ(It.GetOtherProprietaryShape(Self()), m_Data.m_pOther2);
    // From the other side the first shape of the pair is answered.
    EXPECT_EQ(It.GetOtherProprietaryShape(reinterpret_cast<eCEntity const *>(&m_iOther)), m_Data.m_pSelf);
}

// One call answers, for every shape pair, what GetOtherShapeGroup and
// GetOtherShapeMaterial answer after each step: self's two shapes stand
// first and second, a foreign shape comes first twice, and a pair with no
// first shape answers none (its second shape is never the other one). The
// walk ends where stepping through every pair leaves it, and a rewind
// starts it over.
TEST_F(ContactIterator, MatchOtherShapesAnswersAsTheStepsDo)
{
    // Engine material values are one below the SDK's material index, hence the + 1. Groups are
    // passed on unchanged.
    auto Shape = [&](void * a_pEntity, eEShapeGroup a_enuGroup, eEShapeMaterial a_enuMaterial)
    {
        NxShape * pShape = AddSphere(a_pEntity);
        pShape->setGroup(static_cast<NxCollisionGroup>(a_enuGroup));
        pShape->setMaterial(static_cast<NxMaterialIndex>(a_enuMaterial + 1));
        return pShape;
    };
    // Both of self's shapes carry the same group and material, and no other shape has either. The
    // Shield and Glass case can thus only stay false if self's own shapes are left out.
    NxShape * const          pSelfA = Shape(&m_iSelf, eEShapeGroup_Shield, eEShapeMaterial_Glass);
    NxShape * const          pSelfB = Shape(&m_iSelf, eEShapeGroup_Shield, eEShapeMaterial_Glass);
    NxShape * const          pOne   = Shape(&m_iOther, eEShapeGroup_Static, eEShapeMaterial_Wood);
    NxShape * const          pTwo   = Shape(&m_iOther, eEShapeGroup_Dynamic, eEShapeMaterial_Metal);
    NxShape * const          pThree = Shape(&m_iOther, eEShapeGroup_MeleeWeapon, eEShapeMaterial_Water);
    NxShape * const          pFour  = Shape(&m_iOther, eEShapeGroup_Projectile, eEShapeMaterial_Stone);
    // This shape appears only beside a null first shape. Finding its group or material would mean
    // the second shape had been taken as the other one.
    NxShape * const          pFive  = Shape(&m_iOther, eEShapeGroup_Movement, eEShapeMaterial_Earth);
    SPatch const             Patch{NxVec3(0, 1, 0), {{NxVec3(0.01f, 0, 0), 0.02f}, {NxVec3(0.03f, 0, 0), 0.01f}}};
    SPatch const             Last{NxVec3(1, 0, 0), {{NxVec3(0, 0.05f, 0), 0.0f}}};
    std::vector<NxU32> const arrStream = WriteStream({{{pSelfA, pOne}, {Patch}},
                                                      {{pTwo, pSelfA}, {}},
                                                      {{pSelfB, pThree}, {Patch, Patch}},
                                                      {{pTwo, pSelfB}, {Patch}},
                                                      {{pSelfA, pFour}, {Last}},
                                                      {{nullptr, pFive}, {}}});
    NxContactPair            Pair;
    Pair.stream = arrStream.data();

    struct SCase
    {
        eEShapeGroup    enuGroup;
        eEShapeMaterial enuMaterial;
        // The two flags go into the call as well as out of it. These are their values on entry,
        // and a flag that is already true must come out true.
        TSBool          bGroupBefore;
        TSBool          bMaterialBefore;
        TSBool          bGroup;
        TSBool          bMaterial;
    };
    // The first four cases each look for one foreign shape, and the next two must find nothing.
    // Door and Ice occur in no pair, so those flags are true only because they came in true. The
    // last two mix both: with Projectile and Glass, the group is found in the fifth pair while the
    // material flag was set beforehand.
    SCase const arrCases[] = {
        {eEShapeGroup_Static, eEShapeMaterial_Wood, TSFalse, TSFalse, TSTrue, TSTrue},
        {eEShapeGroup_Dynamic, eEShapeMaterial_Metal, TSFalse, TSFalse, TSTrue, TSTrue},
        {eEShapeGroup_MeleeWeapon, eEShapeMaterial_Water, TSFalse, TSFalse, TSTrue, TSTrue},
        {eEShapeGroup_Projectile, eEShapeMaterial_Stone, TSFalse, TSFalse, TSTrue, TSTrue},
        {eEShapeGroup_Shield, eEShapeMaterial_Glass, TSFalse, TSFalse, TSFalse, TSFalse},
        {eEShapeGroup_Movement, eEShapeMaterial_Earth, TSFalse, TSFalse, TSFalse, TSFalse},
        {eEShapeGroup_Door, eEShapeMaterial_Ice, TSTrue, TSTrue, TSTrue, TSTrue},
        {eEShapeGroup_Projectile, eEShapeMaterial_Glass, TSFalse, TSTrue, TSTrue, TSTrue},
        {eEShapeGroup_Shield, eEShapeMaterial_Stone, TSTrue, TSFalse, TSTrue, TSTrue},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(testing::Message() << "group " << Case.enuGroup << ", material " << Case.enuMaterial);
        // The steps, on an iterator of its own.
        eCContactIterator Steps(Pair);
        // The stepwise results start from the same entry values and only ever gain a true, which
        // mirrors the flags handed to MatchOtherShapes.
        TSBool            bGroupSteps = Case.bGroupBefore, bMaterialSteps = Case.bMaterialBefore;
        while (Steps.GoNextShape())
        {
            bGroupSteps    = bGroupSteps || Steps.GetOtherShapeGroup(Self()) == Case.enuGroup;
            bMaterialSteps = bMaterialSteps || Steps.GetOtherShapeMaterial(Self()) == Case.enuMaterial;
        }
        eCContactIterator It(Pair);
        // The first foreign shape, with Static and Wood, stands only in the first pair. If the
        // call carried on from here instead of starting over, the first case would come out false.
        ASSERT_TRUE(It.GoNextShape()) << "a walk already begun is rewound";
        TSBool bGroup = Case.bGroupBefore, bMaterial = Case.bMaterialBefore;
        It.MatchOtherShapes(Self(), Case.enuGroup, bGroup, Case.enuMaterial, bMaterial);
        EXPECT_EQ(bGroup, Case.bGroup);
        EXPECT_EQ(bMaterial, Case.bMaterial);
        // The steps are held against the table too, so that both ways being wrong alike would
        // still fail.
        EXPECT_EQ(bGroupSteps, Case.bGroup);
        EXPECT_EQ(bMaterialSteps, Case.bMaterial);
        // Left past the last pair, standing on nothing, as the steps leave it.
        EXPECT_EQ(It.GetPoint(), Steps.GetPoint());
        EXPECT_EQ(It.GetPatchNormal(), Steps.GetPatchNormal());
        EXPECT_EQ(It.GetNumPatches(), Steps.GetNumPatches());
        EXPECT_EQ(It.GetPairFlags(), Steps.GetPairFlags());
        EXPECT_FALSE(It.GoNextPatch());
        EXPECT_FALSE(It.GoNextShape());
        It.ResetIterator();
        ASSERT_TRUE(It.GoNextShape());
        EXPECT_EQ(It.GetOtherProprietaryShape(Self()), pOne);
    }

    // Without a pair nothing is walked and nothing found.
    eCContactIterator None;
    // Both flags start false and must stay so; a call without a pair has no shape to match.
    TSBool            bGroup = TSFalse, bMaterial = TSFalse;
    None.MatchOtherShapes(Self(), eEShapeGroup_Static, bGroup, eEShapeMaterial_Wood, bMaterial);
    EXPECT_FALSE(bGroup);
    EXPECT_FALSE(bMaterial);
}

TEST_F(ContactIterator, OtherShapeDetailsComeFromTheSDKShape)
{
    eCCollisionShape Theirs;
    // Materials up to the ice's SDK index (value + 1).
    while (m_pScene->getNbMaterials() <= eEShapeMaterial_Ice + 1)
        ASSERT_NE(m_pScene->createMaterial(NxMaterialDesc()), nullptr);
    NxBoxShapeDesc Box;
    Box.dimensions    = NxVec3(0.5f, 1.0f, 1.5f);
    Box.localPose.t   = NxVec3(0.1f, 0.2f, 0.3f);
    Box.group         = eEShapeGroup_Door;
    Box.materialIndex = eEShapeMaterial_Ice + 1;
    // A quarter turn about Z: the elements off the diagonal show the transposition.
    Box.localPose.M.setRow(0, NxVec3(0, -1, 0));
    Box.localPose.M.setRow(1, NxVec3(1, 0, 0));
    NxShape * pOther = AddActor(Box, &m_iOther, NxVec3(10, 0, 0));
    NxShape * pSelf  = AddSphere(&m_iSelf);
    ASSERT_TRUE(pOther && pSelf);
    // The shape's user data holds the engine shape, while the actor's holds the entity.
    // GetOtherShape answers the former; Self() is matched against the latter.
    pOther->userData             = &Theirs;
    // No patches are needed, because these queries read the shape and not the contacts.
    std::vector<NxU32> arrStream = WriteStream({{{pSelf, pOther}, {}}});
    NxContactPair      Pair;
    Pair.stream = arrStream.data();
    eCContactIterator It(Pair);
    EXPECT_EQ(It.GetOtherShape(Self()), &Theirs);
    EXPECT_EQ(It.GetOtherShapeGroup(Self()), eEShapeGroup_Door);
    EXPECT_EQ(It.GetOtherShapeMaterial(Self()), eEShapeMaterial_Ice);
    EXPECT_EQ(It.GetOtherShapeType(Self()), eECollisionShapeType_Box);
    // The centre is the shape's local position scaled: (0.1, 0.2, 0.3) becomes (10, 20, 30). The
    // actor stands at x = 10, so a world position would give 1010 for x instead.
    bCVector const vecCenter = It.GetOtherShapeCenter(Self());
    EXPECT_NEAR(vecCenter.GetX(), 10.0f, 1e-4f);
    EXPECT_NEAR(vecCenter.GetY(), 20.0f, 1e-4f);
    EXPECT_NEAR(vecCenter.GetZ(), 30.0f, 1e-4f);
    // The SDK matrix holds -1 in row 0, column 1 and 1 in row 1, column 0. The engine matrix
    // answers them with the indices swapped.
    EXPECT_NEAR(It.GetOtherShapeOrientation(Self()).GetElement(1, 0), -1.0f, 1e-5f);
    EXPECT_NEAR(It.GetOtherShapeOrientation(Self()).GetElement(0, 1), 1.0f, 1e-5f);
}

TEST_F(ContactIterator, OtherShapeExtentsAreTheWorldBoundsInEngineUnits)
{
    NxBoxShapeDesc Box;
    // The SDK's box dimensions are half extents, so 0.5 means a width of 1 SDK unit, or 100 in the
    // engine. Width, height and depth follow x, y and z; the box is not rotated, so its world
    // bounds match its own size.
    Box.dimensions               = NxVec3(0.5f, 1.0f, 1.5f);
    NxShape *          pOther    = AddActor(Box, &m_iOther);
    NxShape *          pSelf     = AddSphere(&m_iSelf);
    std::vector<NxU32> arrStream = WriteStream({{{pSelf, pOther}, {}}});
    NxContactPair      Pair;
    Pair.stream = arrStream.data();
    eCContactIterator It(Pair);
    EXPECT_NEAR(It.GetOtherShapeWidth(Self()), 100.0f, 1e-2f);
    EXPECT_NEAR(It.GetOtherShapeHeight(Self()), 200.0f, 1e-2f);
    EXPECT_NEAR(It.GetOtherShapeDepth(Self()), 300.0f, 1e-2f);
}

TEST_F(ContactIterator, OtherShapeTypeMapsTheSDKKinds)
{
    NxBoxShapeDesc     Box;
    NxSphereShapeDesc  Sphere;
    NxCapsuleShapeDesc Capsule;
    struct
    {
        NxShapeDesc *        m_pDesc;
        eECollisionShapeType m_enuExpected;
    } const arrCases[] = {
        {&Box, eECollisionShapeType_Box},
        {&Sphere, eECollisionShapeType_Sphere},
        {&Capsule, eECollisionShapeType_Capsule},
    };
    NxShape * pSelf = AddSphere(&m_iSelf);
    for (auto const & Case : arrCases)
    {
        // Actors from earlier turns stay in the scene. That does no harm here, since the iterator
        // sees only the pair written into the stream.
        NxShape * pOther = AddActor(*Case.m_pDesc, &m_iOther);
        ASSERT_NE(pOther, nullptr);
        std::vector<NxU32> arrStream = WriteStream({{{pSelf, pOther}, {}}});
        NxContactPair      Pair;
        Pair.stream = arrStream.data();
        eCContactIterator It(Pair);
        EXPECT_EQ(It.GetOtherShapeType(Self()), Case.m_enuExpected) << pOther->getType();
    }
}

TEST_F(ContactIterator, TriggerIteratorVisitsItsShapeOnce)
{
    eCCollisionShape Shape;
    NxShape *        pSDKShape = AddSphere(&m_iOther);
    pSDKShape->userData        = &Shape;
    // The link is set in both directions: the SDK shape's user data leads to the engine shape, and
    // the engine shape leads back to the SDK shape.
    Shape.SetProprietaryShape(pSDKShape);
    eCContactIterator It(eEPropertySetType_CollisionShape, bCVector(0.0f), &Shape);
    EXPECT_TRUE(It.GoNextShape());
    EXPECT_FALSE(It.GoNextShape());
    EXPECT_FALSE(It.GoNextPatch());
    EXPECT_FALSE(It.GoNextPoint());
    EXPECT_EQ(It.GetPoint(), bCVector(0.0f));
    EXPECT_EQ(It.GetAvgCollisionPosition(), bCVector(0.0f));
    // The walk is over, yet the shape is still answered, unlike a stream walk, which answers null
    // past its end. The shape count is 0 all the same, because there is no contact stream to count
    // in.
    EXPECT_EQ(It.GetOtherShape(Self()), &Shape);
    EXPECT_EQ(It.GetNumShapes(), 0u);
    EXPECT_FALSE(It.IsPointShape());
    It.ResetIterator();
    EXPECT_TRUE(It.GoNextShape());
    // Removing the link also sets up the next iterator, which gets a shape without an SDK shape
    // and so has no other shape to answer.
    Shape.SetProprietaryShape(nullptr);

    // A given position is what the point and the average answer.
    eCContactIterator At(eEPropertySetType_CollisionShape, bCVector(1, 2, 3), &Shape);
    EXPECT_EQ(At.GetPoint(), bCVector(1, 2, 3));
    EXPECT_EQ(At.GetOtherShape(Self()), nullptr); // the shape has no SDK shape
}

// These forms need neither a scene nor SDK shapes, so the test does without the fixture.
TEST(ContactIteratorForms, ValidityTypeAndBoneByConstructor)
{
    bCString          strBone("Bip01 Head");
    eCContactIterator Default;
    eCContactIterator Typed(eEPropertySetType_CollisionShape);
    eCContactIterator Placed(eEPropertySetType_CollisionShape, bCVector(1, 2, 3));
    eCContactIterator Bone(eEPropertySetType_Animation, bCVector(0.0f), strBone, 7);
    // The bone name and index are given here as well, but only the animation type keeps them. With
    // any other type tried here the answers are an empty name and -1.
    eCContactIterator BoneOfOtherType(eEPropertySetType_CollisionShape, bCVector(0.0f), strBone, 7);
    struct
    {
        // The table points at the iterators themselves, so each row checks the object its
        // constructor made and not a copy of it.
        eCContactIterator * m_pIt;
        bool                m_bValid;
        char const *        m_pcBone;
        TSI32               m_iBoneIndex;
    } const arrCases[] = {
        {&Default, false, "", -1},      {&Typed, true, "", -1},           {&Placed, true, "", -1},
        {&Bone, true, "Bip01 Head", 7}, {&BoneOfOtherType, true, "", -1},
    };
    for (auto const & Case : arrCases)
    {
        EXPECT_EQ(Case.m_pIt->IsValid(), Case.m_bValid);
        EXPECT_STREQ(Case.m_pIt->GetBone().GetText(), Case.m_pcBone);
        EXPECT_EQ(Case.m_pIt->GetBoneIndex(), Case.m_iBoneIndex);
        // Without a pair, nothing to walk and only empty answers.
        EXPECT_FALSE(Case.m_pIt->GoNextShape());
        EXPECT_EQ(Case.m_pIt->GetNumPatches(), 0u);
        EXPECT_EQ(static_cast<TSU32>(Case.m_pIt->GetPairFlags()), 2u);
        EXPECT_EQ(Case.m_pIt->GetOtherShape(nullptr), nullptr);
        EXPECT_EQ(Case.m_pIt->GetOtherShapeType(nullptr), eECollisionShapeType_None);
        EXPECT_EQ(Case.m_pIt->GetOtherShapeHeight(nullptr), 0.0f);
    }
    EXPECT_EQ(Placed.GetAvgCollisionPosition(), bCVector(1, 2, 3));
    EXPECT_FALSE(g_InvalidContact.IsValid());
}

TEST(ContactIteratorForms, PointShapeIsASingleShapeOfTypePoint)
{
    // The type is set on the engine shape alone, without any SDK shape behind it. An iterator of
    // the same property set type but without a shape is no point shape.
    eCCollisionShape Point;
    Point.SetShapeType(eECollisionShapeType_Point);
    EXPECT_TRUE(eCContactIterator(eEPropertySetType_CollisionShape, bCVector(0.0f), &Point).IsPointShape());
    EXPECT_FALSE(eCContactIterator(eEPropertySetType_CollisionShape).IsPointShape());
}

TEST_F(ContactIteratorPairs, StepsBelowAShapePairWithoutOneAreRefused)
{
    eCContactIterator It(m_Data.m_Pair);
    // Both refused steps must leave the iterator untouched, so that the first shape, patch and
    // point can still be entered in order afterwards.
    EXPECT_FALSE(It.GoNextPatch());
    EXPECT_FALSE(It.GoNextPoint());
    ASSERT_TRUE(It.GoNextShape());
    EXPECT_FALSE(It.GoNextPoint()); // no patch yet
    EXPECT_TRUE(It.GoNextPatch());
    EXPECT_TRUE(It.GoNextPoint());
    // Walked past the end: the queries answer the empty values.
    while (It.GoNextShape())
    {
    }
    EXPECT_FALSE(It.GoNextPatch());
    // Queries start the walk by themselves only when it has not begun. Past the end they must not
    // wrap round to the first pair.
    EXPECT_EQ(It.GetOtherProprietaryShape(Self()), nullptr);
    EXPECT_EQ(It.GetNumPatches(), 0u);
}

TEST_F(ContactIteratorPairs, CopyStartsRewoundAndOwnsItsOwnWalk)
{
    eCContactIterator Original(m_Data.m_Pair);
    ASSERT_TRUE(Original.GoNextShape());
    ASSERT_TRUE(Original.GoNextShape()); // on the second pair
    {
        // The copy lives in a block of its own, so that it is destroyed before the original is
        // used again. Walk state shared between the two would show up after that.
        eCContactIterator Copy(Original);
        EXPECT_TRUE(Copy.IsValid());
        EXPECT_EQ(Copy.GetSumNormalForce(), bCVector(100, 200, 300));
        EXPECT_EQ(Copy.GetOtherProprietaryShape(Self()), m_Data.m_pOther); // started at the first pair
        // The query above has entered the copy's first pair, so one step reaches the second and
        // the next finds the end.
        EXPECT_TRUE(Copy.GoNextShape());
        EXPECT_FALSE(Copy.GoNextShape());
    }
    // The original's walk survived the copy's end and did not move.
    EXPECT_EQ(Original.GetOtherProprietaryShape(Self()), m_Data.m_pOther2);
    eCContactIterator Assigned;
    Assigned = Original;
    EXPECT_EQ(Assigned.GetNumShapes(), 2u);
    EXPECT_EQ(Assigned.GetOtherProprietaryShape(Self()), m_Data.m_pOther);
    // Assigning an iterator to itself must not throw away the pair it holds before that is copied
    // back.
    Assigned = Assigned;
    EXPECT_TRUE(Assigned.IsValid());
    // The original stood on the second of two pairs all along. Had copying or assigning rewound
    // it, this step would succeed.
    EXPECT_FALSE(Original.GoNextShape());
}
