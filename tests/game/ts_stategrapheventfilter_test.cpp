// The seven event filters: their registration tables and initial values,
// the collision-shape filter over contact streams the test writes (its group
// and material found on one shape or two, its full walks, the empty
// iterator of a dispatched touch), the damage amount, the entity, NPC,
// player, script and creator-template tests, and a filter in a graph's
// touch list.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/npc/ts_npc_ps.h"
#include "game/session/ts_session.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategrapheventfilter.h"
#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_propertytable.h"

namespace
{
    // One shape pair of a touch: the other party's shape, and how many
    // patches of how many points it carries.
    struct SSGFilterPair
    {
        NxShape * pOther;
        // The patch count goes into the stream once per pair. The one point count serves all
        // patches of the pair, so {pOther, 2, 3} writes two patches of three points each.
        TSU32     u32Patches;
        TSU32     u32Points;
    };

    // A contact stream in the SDK's layout: each pair (self, other).
    std::vector<NxU32> SGFilterStream(NxShape * a_pSelf, std::vector<SSGFilterPair> const & a_arrPairs)
    {
        // The words follow in this order: the pair count, then per pair two pointers of two words
        // each and the patch count, then per patch a normal of three reals and the point count,
        // then four reals per point. One pair with one patch of one point takes 1 + 4 + 1 + 3 + 1
        // + 4 = 14 words. A count that disagrees with what follows it would shift all later reads.
        std::vector<NxU32> arrWords;
        auto               Put     = [&](NxU32 a_u32Word) { arrWords.push_back(a_u32Word); };
        auto               PutReal = [&](NxReal a_fValue)
        {
            NxU32 u32Word;
            // The bits are copied, not the number converted: 1.0f must arrive as 0x3F800000, while
            // a plain cast to NxU32 would store 1.
            std::memcpy(&u32Word, &a_fValue, 4);
            Put(u32Word);
        };
        auto PutPointer = [&](void const * a_pPointer)
        {
            // Widening to 64 bits first keeps the shift by 32 defined where pointers have 32 bits;
            // the high word is then 0. The low word goes first.
            std::uint64_t const u64 = reinterpret_cast<std::uintptr_t>(a_pPointer);
            Put(NxU32(u64));
            Put(NxU32(u64 >> 32));
        };
        Put(NxU32(a_arrPairs.size()));
        for (SSGFilterPair const & Pair : a_arrPairs)
        {
            PutPointer(a_pSelf);
            PutPointer(Pair.pOther);
            Put(Pair.u32Patches);
            for (TSU32 p = 0; p < Pair.u32Patches; ++p)
            {
                PutReal(0.0f), PutReal(1.0f), PutReal(0.0f);
                Put(Pair.u32Points);
                // The comma operators keep all four reals inside the loop body. Point i lies at x
                // = 0.01 * i, so three points stand at 0, 0.01 and 0.02, and the fourth real is
                // -0.01 for each.
                for (TSU32 i = 0; i < Pair.u32Points; ++i)
                    PutReal(0.01f * static_cast<NxReal>(i)), PutReal(0.0f), PutReal(0.0f), PutReal(-0.01f);
            }
        }
        return arrWords;
    }

    class CSGFilterAllocator : public NxUserAllocator
    {
    public:
        // Both allocation calls end in std::malloc, because free hands a block to std::free
        // without knowing which of the two made it.
        void * mallocDEBUG(size_t a_uSize, char const *, int) override { return std::malloc(a_uSize); }
        void * malloc(size_t a_uSize) override { return std::malloc(a_uSize); }
        void * realloc(void * a_pBlock, size_t a_uSize) override { return std::realloc(a_pBlock, a_uSize); }
        void   free(void * a_pBlock) override { std::free(a_pBlock); }
    };

    // An SDK scene whose actors' user data stand in for the two entities.
    class StateGraphShapeFilter : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            PhysXTest_Reset();
            PhysXTest_RunSynchronously(true);
            // The SDK works with this allocator until it is released. It is a member of the
            // fixture, so it still exists when TearDown releases the SDK.
            m_pSDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
            // A failed assertion here leaves SetUp early. The test body is then skipped but
            // TearDown still runs, which is why TearDown checks both pointers.
            ASSERT_NE(m_pSDK, nullptr);
            m_pScene = m_pSDK->createScene(NxSceneDesc());
            ASSERT_NE(m_pScene, nullptr);
            // The own shape is Dynamic and Metal, while an initial filter wants Static. A filter
            // that looked at the own shape rather than the other one would refuse a touch with a
            // Static shape and be noticed.
            m_pSelfShape = Shape(&m_iSelf, eEShapeGroup_Dynamic, eEShapeMaterial_Metal);
        }
        void TearDown() override
        {
            // The scene belongs to the SDK that created it, so it is released first.
            if (m_pSDK && m_pScene)
                m_pSDK->releaseScene(*m_pScene);
            if (m_pSDK)
                m_pSDK->release();
            PhysXTest_Reset();
        }
        // Each shape gets an actor of its own, since the entity pointer is kept in the actor's
        // user data and not in the shape. The scene owns the actor, and the returned pointer is
        // good until TearDown releases the scene.
        NxShape * Shape(void * a_pEntity, eEShapeGroup a_enuGroup, eEShapeMaterial a_enuMaterial)
        {
            NxSphereShapeDesc Sphere;
            Sphere.radius = 0.5f;
            NxActorDesc Actor;
            // The descriptor keeps the address of Sphere, which therefore has to live until
            // createActor has read it.
            Actor.pushShape(&Sphere);
            NxActor * pActor = m_pScene->createActor(Actor);
            // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot be
            // used in a function that returns a pointer. The check below then leaves with null.
            EXPECT_NE(pActor, nullptr);
            if (!pActor)
                return nullptr;
            pActor->userData = a_pEntity;
            NxShape * pShape = pActor->getShapes()[0];
            pShape->setGroup(static_cast<NxCollisionGroup>(a_enuGroup));
            // The iterator reads a shape's material as its index less one.
            pShape->setMaterial(static_cast<NxMaterialIndex>(a_enuMaterial + 1));
            return pShape;
        }
        // The material defaults to None, for the tests in which only the group matters.
        NxShape * Other(eEShapeGroup a_enuGroup, eEShapeMaterial a_enuMaterial = eEShapeMaterial_None)
        {
            return Shape(&m_iOther, a_enuGroup, a_enuMaterial);
        }
        // The address of an int serves as the entity pointer. It may be compared but not
        // dereferenced, so only filters that do not look inside the entity can be tested with this
        // fixture.
        eCEntity * Self() { return reinterpret_cast<eCEntity *>(&m_iSelf); }
        eCEntity * OtherEntity() { return reinterpret_cast<eCEntity *>(&m_iOther); }
        // The filter's answer for a touch over these pairs.
        TSBool Touch(gCStateGraphEventFilterCollisionShape & a_Filter, std::vector<SSGFilterPair> const & a_arrPairs,
                     gEStateGraphEventType a_enuType = gEStateGraphEventType_Touch)
        {
            // Pair.stream points into this vector, so the vector has to stay unchanged and alive
            // until FilterEvent has returned.
            std::vector<NxU32> const arrStream = SGFilterStream(m_pSelfShape, a_arrPairs);
            NxContactPair            Pair;
            Pair.stream = arrStream.data();
            // A new iterator for each call, so no position is carried over from an earlier touch.
            eCContactIterator Contacts(Pair);
            return a_Filter.FilterEvent(a_enuType, Self(), OtherEntity(), &Contacts);
        }

        CSGFilterAllocator m_Allocator;
        NxPhysicsSDK *     m_pSDK       = nullptr;
        NxScene *          m_pScene     = nullptr;
        NxShape *          m_pSelfShape = nullptr;
        int                m_iSelf = 0, m_iOther = 0;
    };

    // A started game with two real entities and a recording script admin, for the filters that
    // look into property sets, the session, the creator or a script and so cannot work on bare
    // addresses.
    class StateGraphFilters : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            m_pSelf  = NewEntity();
            m_pOther = NewEntity();
        }
        void TearDown() override
        {
            // The bound entries point at m_iLibrary, which ends with this fixture. Clearing them
            // here keeps a dangling module pointer from being left in an entry.
            for (eSScriptBase * pEntry : m_arrBound)
                pEntry->m_pScriptModule = nullptr;
            for (eCDynamicEntity * pEntity : {m_pSelf, m_pOther})
            {
                // Destroy is called on the object while its reference is still held; the reference
                // from NewEntity is given up after that.
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
        }
        // The caller owns the reference that comes with the new object; TearDown gives it up.
        static eCDynamicEntity * NewEntity()
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            return pEntity;
        }

        // Members are destroyed in reverse order: the proxies go first, then the script admin, and
        // the game last. Moving m_Game down would end it before the members that were used with
        // it.
        CGameSandbox                     m_Game;
        // It notes the calls in m_arrCalls and takes its answers by script name from m_mapAnswers.
        gCRecordingScriptAdmin           m_Scripts;
        eCDynamicEntity *                m_pSelf    = nullptr;
        eCDynamicEntity *                m_pOther   = nullptr;
        // Its address fills the module pointer of a script entry; the value is not used.
        int                              m_iLibrary = 0;
        std::vector<eSScriptBase *>      m_arrBound;
        // Copies of the proxies outlast the test body, so the entries in m_arrBound are still
        // referred to when TearDown writes to them.
        std::vector<eCScriptProxyScript> m_arrProxies;
    };

    // The object is made through its registered class name instead of with new, so the
    // registration is tested along with it. The static_cast checks nothing and relies on the name
    // being that of T. The caller has to release the returned reference.
    template <typename T> T * SGFilterNew()
    {
        return static_cast<T *>(bCPropertyObjectTypeBase::QueryNewObject(T::GetThisType().GetClassName().GetText()));
    }
} // namespace

TEST_F(StateGraphFilters, RegistrationTablesAndInitialValues)
{
    // The rows stand in registration order. The index lookups further down depend on it: for the
    // collision shape, property 0 is Group and property 1 is Material.
    g_ExpectProperties(gCStateGraphEventFilterCollisionShape::GetThisType(),
                       {{"Group", "Filter", "The shape group of the touch or untouch events collision shape", 0,
                         "bTPropertyContainer<enum eEShapeGroup>"},
                        {"Material", "Filter", "The shape material of the touch or untouch events collision shape", 0,
                         "bTPropertyContainer<enum eEShapeMaterial>"}});
    g_ExpectProperties(gCStateGraphEventFilterDamageAmount::GetThisType(),
                       {{"DamageAmount", "Filter", "The damage amount to filter", 0, "int"}});
    g_ExpectProperties(gCStateGraphEventFilterIsEntity::GetThisType(),
                       {{"Entity", "Filter", "This filter determines if the event entity is equal to this one", 0}});
    // An empty list is an expectation too: these two filters must register no property of their
    // own.
    g_ExpectProperties(gCStateGraphEventFilterIsNPC::GetThisType(), {});
    g_ExpectProperties(gCStateGraphEventFilterIsPlayer::GetThisType(), {});
    g_ExpectProperties(gCStateGraphEventFilterScript::GetThisType(),
                       {{"Script", "Filter", "The script to filter the event", 0}});
    g_ExpectProperties(gCStateGraphEventFilterTemplate::GetThisType(),
                       {{"CreatorTemplate", "Filter",
                         "This filter determines if the event entity has the given creator template", 0}});
    // Patchable: the damage amount, the script and the template only.
    EXPECT_FALSE(gCStateGraphEventFilterCollisionShape::GetThisType().GetPropertyType(0).IsPatchable());
    EXPECT_FALSE(gCStateGraphEventFilterCollisionShape::GetThisType().GetPropertyType(1).IsPatchable());
    EXPECT_FALSE(gCStateGraphEventFilterIsEntity::GetThisType().GetPropertyType(0).IsPatchable());
    EXPECT_TRUE(gCStateGraphEventFilterDamageAmount::GetThisType().GetPropertyType(0).IsPatchable());
    EXPECT_TRUE(gCStateGraphEventFilterScript::GetThisType().GetPropertyType(0).IsPatchable());
    EXPECT_TRUE(gCStateGraphEventFilterTemplate::GetThisType().GetPropertyType(0).IsPatchable());

    // Objects made by class name are used here, so the initial values are those that a registered
    // object starts with.
    auto * pShape  = SGFilterNew<gCStateGraphEventFilterCollisionShape>();
    auto * pDamage = SGFilterNew<gCStateGraphEventFilterDamageAmount>();
    ASSERT_TRUE(pShape && pDamage);
    EXPECT_EQ(pShape->GetGroup().GetValue(), eEShapeGroup_Static);
    EXPECT_EQ(pShape->GetMaterial().GetValue(), eEShapeMaterial_None);
    EXPECT_EQ(pDamage->GetDamageAmount().GetValue(), -1);

    // Group names 1 to 20 (Undefined has none), material names 0 to 22; an
    // unknown name keeps the value.
    bCPropertyTypeBase const & Group    = gCStateGraphEventFilterCollisionShape::GetThisType().GetPropertyType(0);
    bCPropertyTypeBase const & Material = gCStateGraphEventFilterCollisionShape::GetThisType().GetPropertyType(1);
    // One text to set on one property, with the number expected afterwards.
    struct SName
    {
        bCPropertyTypeBase const * pProperty;
        char const *               pcText;
        TSI32                      iValue; // -1: the value stays
    };
    // "eeshapegroup_dynamic" has to give 2 although its case differs from the enumerator, so the
    // lookup ignores case. The entries with -1 are names that the table does not know.
    for (SName const & Name : {SName{&Group, "eEShapeGroup_Door", 20}, SName{&Group, "eeshapegroup_dynamic", 2},
                               SName{&Group, "eEShapeGroup_Undefined", -1}, SName{&Group, "eEShapeGroup_Nothing", -1},
                               SName{&Material, "eEShapeMaterial_Axe", 22}, SName{&Material, "eEShapeMaterial_None", 0},
                               SName{&Material, "eEShapeMaterial_Plastic", -1}})
    {
        // Both values are set again in each round. Otherwise a refused name would keep what the
        // round before had stored, such as 20 after the Door entry, instead of a known start
        // value.
        pShape->AccessGroup()    = eEShapeGroup_Shield;
        pShape->AccessMaterial() = eEShapeMaterial_Ice;
        TSI32 const iBefore      = Name.pProperty == &Group ? TSI32(eEShapeGroup_Shield) : TSI32(eEShapeMaterial_Ice);
        Name.pProperty->SetValueFromText(pShape, bCString(Name.pcText));
        TSI32 const iAfter =
            Name.pProperty == &Group ? TSI32(pShape->GetGroup().GetValue()) : TSI32(pShape->GetMaterial().GetValue());
        // A negative iValue means that the text must be refused: "eEShapeGroup_Nothing" has to
        // leave Shield in place, whereas "eEShapeGroup_Door" has to replace it with 20.
        EXPECT_EQ(iAfter, Name.iValue < 0 ? iBefore : Name.iValue) << Name.pcText;
    }
    pShape->ReleaseReference();
    pDamage->ReleaseReference();
}

// The initial values pass a touch only with a Static other shape, and pass
// every other event unexamined; the empty iterator of a dispatched touch
// fails the enabled group test.
TEST_F(StateGraphShapeFilter, TheInitialValuesWantAStaticShape)
{
    gCStateGraphEventFilterCollisionShape Filter;
    NxShape * const                       pStatic  = Other(eEShapeGroup_Static);
    NxShape * const                       pDynamic = Other(eEShapeGroup_Dynamic);
    EXPECT_TRUE(Touch(Filter, {{pStatic, 1, 1}}));
    // The Static shape comes second, behind two patches of the Dynamic one. The walk has to get
    // past those patches and may not decide on the first shape alone.
    EXPECT_TRUE(Touch(Filter, {{pDynamic, 2, 1}, {pStatic, 1, 3}})) << "the second shape";
    EXPECT_TRUE(Touch(Filter, {{pStatic, 1, 1}}, gEStateGraphEventType_Untouch));
    EXPECT_FALSE(Touch(Filter, {{pDynamic, 1, 2}}));
    // With no pairs the stream is the single word 0. An enabled group test then finds no match and
    // refuses.
    EXPECT_FALSE(Touch(Filter, {}));

    eCContactIterator Dispatched;
    EXPECT_FALSE(Filter.FilterEvent(gEStateGraphEventType_Touch, Self(), OtherEntity(), &Dispatched))
        << "a dispatched touch carries no shape";
    // These events pass a null data pointer, so the filter has to look at the type before it
    // touches the data. Reading a contact iterator here would go through null.
    for (gEStateGraphEventType enuType :
         {gEStateGraphEventType_Trigger, gEStateGraphEventType_Untrigger, gEStateGraphEventType_Damage})
        EXPECT_TRUE(Filter.FilterEvent(enuType, Self(), OtherEntity(), nullptr)) << enuType;
}

// Without a game there is no session and so no player: an event with an
// other entity fails, one without passes (the pointers compared as they are).
TEST_F(StateGraphShapeFilter, IsPlayerWithoutASession)
{
    // This is the precondition of the test: with a running session the result would depend on its
    // player.
    EXPECT_EQ(gCSession::GetInstance(), nullptr);
    gCStateGraphEventFilterIsPlayer IsPlayer;
    EXPECT_FALSE(IsPlayer.FilterEvent(gEStateGraphEventType_Trigger, Self(), OtherEntity(), nullptr));
    EXPECT_TRUE(IsPlayer.FilterEvent(gEStateGraphEventType_Trigger, Self(), nullptr, nullptr));
}

// Group and material are two independent walks: found on one shape each,
// or on the same; a group of 0 leaves the material alone deciding.
TEST_F(StateGraphShapeFilter, GroupAndMaterialAreTestedApart)
{
    // Door and Stone, Static and Wood, Door and Wood: the first two share neither value, so
    // together they can satisfy both tests only if the tests are made separately.
    NxShape * const pDoorStone  = Other(eEShapeGroup_Door, eEShapeMaterial_Stone);
    NxShape * const pStaticWood = Other(eEShapeGroup_Static, eEShapeMaterial_Wood);
    NxShape * const pDoorWood   = Other(eEShapeGroup_Door, eEShapeMaterial_Wood);
    struct SCase
    {
        char const *               pcName;
        eEShapeGroup               enuGroup;
        eEShapeMaterial            enuMaterial;
        std::vector<SSGFilterPair> arrPairs;
        TSBool                     bPass;
    };
    // In the first case Door comes from pDoorStone and Wood from pStaticWood. A filter that wanted
    // both on one shape would refuse it. In the last case there is no shape at all, and the touch
    // still passes because Undefined and None switch both tests off.
    std::vector<SCase> const arrCases = {
        {"group on one shape, material on another",
         eEShapeGroup_Door,
         eEShapeMaterial_Wood,
         {{pDoorStone, 1, 1}, {pStaticWood, 1, 1}},
         TSTrue},
        {"both on one shape", eEShapeGroup_Door, eEShapeMaterial_Wood, {{pDoorWood, 1, 2}}, TSTrue},
        {"the group only", eEShapeGroup_Door, eEShapeMaterial_Wood, {{pDoorStone, 2, 2}}, TSFalse},
        {"the material only", eEShapeGroup_Door, eEShapeMaterial_Wood, {{pStaticWood, 1, 1}}, TSFalse},
        {"group 0: the material decides", eEShapeGroup_Undefined, eEShapeMaterial_Stone, {{pDoorStone, 1, 1}}, TSTrue},
        {"group 0, another material", eEShapeGroup_Undefined, eEShapeMaterial_Stone, {{pStaticWood, 1, 1}}, TSFalse},
        {"both off", eEShapeGroup_Undefined, eEShapeMaterial_None, {}, TSTrue},
    };
    for (SCase const & Case : arrCases)
    {
        // A new filter for each case, so that a group or material set for one case cannot affect
        // the next.
        gCStateGraphEventFilterCollisionShape Filter;
        Filter.AccessGroup()    = Case.enuGroup;
        Filter.AccessMaterial() = Case.enuMaterial;
        EXPECT_EQ(Touch(Filter, Case.arrPairs), Case.bPass) << Case.pcName;
    }
}

// Each walk starts over and runs to the last shape: two filters on one
// iterator, and a filter after another user of it, see every shape.
TEST_F(StateGraphShapeFilter, EachTestWalksEveryShapeFromTheStart)
{
    NxShape * const          pDynamic  = Other(eEShapeGroup_Dynamic);
    NxShape * const          pStatic   = Other(eEShapeGroup_Static);
    // The Dynamic shape with two patches comes first and the Static one last. First looks for the
    // last shape and Second for the first one, which shows both ends of the walk.
    std::vector<NxU32> const arrStream = SGFilterStream(m_pSelfShape, {{pDynamic, 2, 2}, {pStatic, 1, 1}});
    NxContactPair            Pair;
    Pair.stream = arrStream.data();
    eCContactIterator Contacts(Pair);
    // After these two steps the iterator stands on the Static shape. A filter that simply went on
    // from there would find nothing more and refuse.
    ASSERT_TRUE(Contacts.GoNextShape());
    ASSERT_TRUE(Contacts.GoNextShape()) << "another user left the iterator at the last shape";

    gCStateGraphEventFilterCollisionShape First;
    gCStateGraphEventFilterCollisionShape Second;
    // Dynamic is the first shape in the stream, and the walk of First has already passed it.
    // Second can find it only by starting over.
    Second.AccessGroup() = eEShapeGroup_Dynamic;
    EXPECT_TRUE(First.FilterEvent(gEStateGraphEventType_Touch, Self(), OtherEntity(), &Contacts));
    EXPECT_FALSE(Contacts.GoNextPatch()) << "the walk stands past the last shape's patches";
    EXPECT_FALSE(Contacts.GoNextShape()) << "the walk ran to the end";
    EXPECT_TRUE(Second.FilterEvent(gEStateGraphEventType_Touch, Self(), OtherEntity(), &Contacts));
}

// Damage 10 passes 10 and more, fails 9 and every other event; the initial
// -1 passes every amount of -1 or more, compared signed.
TEST_F(StateGraphFilters, DamageAmountPassesAtLeastItsAmount)
{
    auto * pFilter = SGFilterNew<gCStateGraphEventFilterDamageAmount>();
    ASSERT_NE(pFilter, nullptr);
    struct SCase
    {
        TSI32                 iThreshold;
        gEStateGraphEventType enuType;
        TSI32                 iAmount;
        TSBool                bPass;
    };
    // The amount 0 against -1 shows the signed comparison: taken as unsigned, -1 would be the
    // largest value and 0 would fail. The Touch and Trigger cases carry 50, well above 10, so only
    // their type can make them fail.
    for (SCase const & Case :
         {SCase{10, gEStateGraphEventType_Damage, 10, TSTrue}, SCase{10, gEStateGraphEventType_Damage, 11, TSTrue},
          SCase{10, gEStateGraphEventType_Damage, 9, TSFalse}, SCase{10, gEStateGraphEventType_Touch, 50, TSFalse},
          SCase{10, gEStateGraphEventType_Trigger, 50, TSFalse}, SCase{-1, gEStateGraphEventType_Damage, -1, TSTrue},
          SCase{-1, gEStateGraphEventType_Damage, 0, TSTrue}, SCase{-1, gEStateGraphEventType_Damage, -2, TSFalse},
          SCase{-1, gEStateGraphEventType_Damage, INT32_MIN, TSFalse},
          SCase{INT32_MIN, gEStateGraphEventType_Damage, INT32_MIN, TSTrue}})
    {
        pFilter->AccessDamageAmount() = bTPropertyInt<-1>(Case.iThreshold);
        // The amount is the first element of the event data. The 7 behind it must have no effect:
        // if it were read instead, amount 10 against threshold 10 would fail and -2 against -1
        // would pass.
        TSI32 arrData[2]              = {Case.iAmount, 7};
        EXPECT_EQ(pFilter->FilterEvent(Case.enuType, m_pSelf, m_pOther, arrData), Case.bPass)
            << Case.iThreshold << " " << Case.enuType << " " << Case.iAmount;
    }
    pFilter->ReleaseReference();
}

// The entity, NPC, player and template tests look at the other entity.
TEST_F(StateGraphFilters, TheOtherEntityTests)
{
    gEStateGraphEventType const enuTrigger = gEStateGraphEventType_Trigger;

    gCStateGraphEventFilterIsEntity IsEntity;
    // The empty reference gives a null entity, and the missing other entity is null as well, so
    // the two compare equal.
    EXPECT_TRUE(IsEntity.FilterEvent(enuTrigger, m_pSelf, nullptr, nullptr)) << "empty: events without other";
    EXPECT_FALSE(IsEntity.FilterEvent(enuTrigger, m_pSelf, m_pOther, nullptr));
    // From here only m_pOther may pass. The own entity given as the other is refused, and so is a
    // missing other entity, which passed while the reference was empty.
    IsEntity.SetEntity(eCEntityProxy(m_pOther));
    EXPECT_TRUE(IsEntity.FilterEvent(gEStateGraphEventType_Damage, m_pSelf, m_pOther, nullptr));
    EXPECT_FALSE(IsEntity.FilterEvent(enuTrigger, m_pSelf, m_pSelf, nullptr));
    EXPECT_FALSE(IsEntity.FilterEvent(enuTrigger, m_pSelf, nullptr, nullptr));

    gCStateGraphEventFilterIsNPC IsNPC;
    EXPECT_FALSE(IsNPC.FilterEvent(enuTrigger, m_pSelf, nullptr, nullptr));
    EXPECT_FALSE(IsNPC.FilterEvent(enuTrigger, m_pSelf, m_pOther, nullptr));
    auto * pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(m_pOther->AddPropertySet(pNPC));
    // The entity holds the property set from here on, so the reference from CreateObject can be
    // given up. The filter below still finds the set.
    pNPC->ReleaseReference();
    EXPECT_TRUE(IsNPC.FilterEvent(enuTrigger, m_pSelf, m_pOther, nullptr));

    // No player: events without other entity pass, others fail.
    gCStateGraphEventFilterIsPlayer IsPlayer;
    gCSession *                     pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    // The player is cleared explicitly, so the next two checks do not depend on how the session
    // starts out.
    pSession->SetPlayer(eCEntityProxy());
    EXPECT_TRUE(IsPlayer.FilterEvent(enuTrigger, m_pSelf, nullptr, nullptr));
    EXPECT_FALSE(IsPlayer.FilterEvent(enuTrigger, m_pSelf, m_pOther, nullptr));
    pSession->SetPlayer(eCEntityProxy(m_pOther));
    EXPECT_TRUE(IsPlayer.FilterEvent(enuTrigger, m_pSelf, m_pOther, nullptr));
    EXPECT_FALSE(IsPlayer.FilterEvent(enuTrigger, m_pSelf, nullptr, nullptr));
    // The player is taken out again before TearDown destroys m_pOther, so the session is not left
    // referring to it.
    pSession->SetPlayer(eCEntityProxy());

    // Template: the creator compared with the reference, both possibly none.
    gCStateGraphEventFilterTemplate Template;
    EXPECT_TRUE(Template.FilterEvent(enuTrigger, m_pSelf, m_pOther, nullptr)) << "no creator, empty reference";
    // Unlike the entity and player filters, this one refuses a missing other entity even with an
    // empty reference: there is nothing whose creator could be compared.
    EXPECT_FALSE(Template.FilterEvent(enuTrigger, m_pSelf, nullptr, nullptr)) << "no other entity";
    eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    m_pOther->SetCreator(pTemplate);
    ASSERT_EQ(m_pOther->GetCreator(), pTemplate);
    // The creator is now set while the reference is still empty, so the two differ and the same
    // call that passed above is refused.
    EXPECT_FALSE(Template.FilterEvent(enuTrigger, m_pSelf, m_pOther, nullptr));
    Template.SetCreatorTemplate(eCTemplateEntityProxy(pTemplate));
    EXPECT_TRUE(Template.FilterEvent(enuTrigger, m_pSelf, m_pOther, nullptr));
    // m_pSelf has no creator, which does not match the reference that is now set.
    EXPECT_FALSE(Template.FilterEvent(enuTrigger, m_pSelf, m_pSelf, nullptr));
    // The creator and the filter's reference are both cleared before the template's own reference
    // is released.
    m_pOther->SetCreator(nullptr);
    Template.SetCreatorTemplate(eCTemplateEntityProxy());
    pTemplate->ReleaseReference();
}

// The script decides with (self, other, event type); its answer 0 fails;
// an empty or unregistered name fails without a call.
TEST_F(StateGraphFilters, TheScriptFilterAsksItsScript)
{
    gCStateGraphEventFilterScript Filter;
    EXPECT_FALSE(Filter.FilterEvent(gEStateGraphEventType_Touch, m_pSelf, m_pOther, nullptr)) << "no script";
    // This proxy has a name but no script behind it, which is a different case from the empty
    // proxy above. Neither may lead to a call.
    Filter.SetScript(eCScriptProxyScript(bCString("Sg_NotLoaded")));
    EXPECT_FALSE(Filter.FilterEvent(gEStateGraphEventType_Touch, m_pSelf, m_pOther, nullptr));
    EXPECT_TRUE(m_Scripts.m_arrCalls.empty());

    eCScriptProxyScript Proxy(bCString("Sg_Gate"));
    ASSERT_NE(Proxy.GetScript(), nullptr);
    // No library is loaded; the address of m_iLibrary fills the entry's module pointer. The entry
    // goes into m_arrBound at once, so that TearDown clears it even if a later assertion ends the
    // test.
    Proxy.GetScript()->m_pScriptModule = &m_iLibrary;
    m_arrBound.push_back(Proxy.GetScript());
    m_arrProxies.push_back(Proxy);
    Filter.SetScript(Proxy);
    // m_mapAnswers has no entry for Sg_Gate yet, so the script is called and answers 0. The
    // refusal comes from the answer this time, not from a missing script.
    EXPECT_FALSE(Filter.FilterEvent(gEStateGraphEventType_Touch, m_pSelf, m_pOther, nullptr)) << "answers 0";
    // An answer of 5 instead of 1 shows that a value other than 0 is enough to pass.
    m_Scripts.m_mapAnswers["Sg_Gate"] = 5;
    EXPECT_TRUE(Filter.FilterEvent(gEStateGraphEventType_Damage, m_pSelf, nullptr, nullptr));
    // Exactly two calls: the two refusals without a usable script have added none. The indices
    // below rely on this size.
    ASSERT_EQ(m_Scripts.m_arrCalls.size(), 2u);
    EXPECT_EQ(m_Scripts.m_arrCalls[0].pSelf, m_pSelf);
    EXPECT_EQ(m_Scripts.m_arrCalls[0].pOther, m_pOther);
    // The parameter is the event type, 3 for Touch. The 5 in the second call is the type Damage,
    // not the answer set above, although the numbers are equal.
    EXPECT_EQ(m_Scripts.m_arrCalls[0].iParam, 3);
    EXPECT_EQ(m_Scripts.m_arrCalls[1].pOther, nullptr);
    EXPECT_EQ(m_Scripts.m_arrCalls[1].iParam, 5);
}

// In a graph's touch list: a damage filter refuses every touch, so no
// touch event reaches the state and the toucher is not recorded.
TEST_F(StateGraphFilters, AFilterInTheGraphsTouchListScreensTouches)
{
    auto * pGraph = static_cast<gCStateGraph_PS *>(gCStateGraph_PS::CreateObject());
    ASSERT_TRUE(m_pSelf->AddPropertySet(pGraph));
    // The graph gets one state and makes it current, so that a touch has a state to reach.
    pGraph->SetCurrentState(pGraph->InsertNewState(bCString("A")));
    auto * pFilter = SGFilterNew<gCStateGraphEventFilterDamageAmount>();
    // The filter keeps its initial amount of -1. That plays no part here, since a touch is refused
    // by its type before an amount could count.
    pGraph->AccessTouchEventFilter().Add(pFilter);
    eCContactIterator Contacts;
    pGraph->OnTouch(m_pOther, Contacts);
    EXPECT_EQ(pGraph->GetTouchEventCount(), 0);
    // The filter leaves the list before its reference is given up, so the list does not keep a
    // pointer to a released object.
    pGraph->AccessTouchEventFilter().Remove(pFilter);
    pFilter->ReleaseReference();
    // The same call with the same arguments as before. Only the filter is gone, so the count going
    // from 0 to 1 shows that the filter had held the touch back.
    pGraph->OnTouch(m_pOther, Contacts);
    EXPECT_EQ(pGraph->GetTouchEventCount(), 1);
    // The reference from CreateObject is held until the last use of pGraph; the entity has held
    // the set since AddPropertySet.
    pGraph->ReleaseReference();
}
