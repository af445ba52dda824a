/*
 * Checks how an entity holds its property sets: sorted by type, one per type, reference counted,
 * with an index map shared between entities of the same types. Most tests build small trees of
 * test entities, change them, and compare the scene log, where the test sets and hooks write a
 * line when they are called, so the order of calls is checked as well as the result. Fatal errors
 * end the process with code 100 and are therefore run as death tests in a child process. The
 * remaining tests cover flags, killing and destruction, the walks over sets and children, gizmos,
 * and the count that tells holders of a looked-up set to ask again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "bedrock/container/array/ts_refptrarray.h"
#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "engine/components/scene/entity/ts_propertysetchanges.h"
#include "engine/components/scene/entity/ts_psmap.h"
#include "platform/heap/ts_heap.h"
#include "ts_scenetesting.h"

namespace
{
    using EntityTest = SceneTest;

    // Writes the type numbers in array order, each followed by a space, so one comparison checks
    // count, order and types together. The trailing space belongs to the expected text: mesh, NPC
    // and item give "2 30 39 ".
    std::string TypesOf(eCEntity & a_Entity)
    {
        std::string strTypes;
        for (TSI32 i = 0; i < a_Entity.GetPropertySetCount(); ++i)
            strTypes += std::to_string(a_Entity.GetPropertySetAt(i)->GetPropertySetType()) + " ";
        return strTypes;
    }

    // Turns the literals into strings so that they compare with the scene log by content, not by
    // pointer, and a failure prints both lists.
    std::vector<std::string> Log(std::initializer_list<char const *> a_Lines)
    {
        return std::vector<std::string>(a_Lines.begin(), a_Lines.end());
    }

    // Adds the set and drops the creation reference: the entity holds it.
    template <typename T> T * Attach(eCEntity & a_Entity, std::string const & a_strLabel)
    {
        // The returned pointer is borrowed, as the entity's reference is the one that remains. A
        // test that looks at the set after the entity let it go must call AddReference first.
        T * pSet = g_NewSet<T>(a_strLabel);
        EXPECT_TRUE(a_Entity.AddPropertySet(pSet));
        pSet->ReleaseReference();
        return pSet;
    }

    // A plain function used as callback has no state of its own, so the record is a global and
    // carries over from test to test; clear it before use. The pointers may outlive their entities
    // and are meant for comparing, not for dereferencing.
    std::vector<eCEntity *> g_arrDeleted;
    bool                    RecordDeleted(eCEntity * a_pEntity)
    {
        g_arrDeleted.push_back(a_pEntity);
        return true;
    }
} // namespace

TEST_F(EntityTest, ANewEntityHasTheDefaultFlagsAndNoSets)
{
    // Read before the constructor runs, so the entity's own stamp may be equal to it but not
    // earlier.
    bCDateTime Before;
    Before.Update();
    eCTestEntity * pEntity = new eCTestEntity("E");
    // Bits 2, 7, 8 and 19 are set. Bits 10 to 13, which hold the insert type (see FlagOperations),
    // start as zero.
    EXPECT_EQ(pEntity->GetEntityFlags().m_u32Bits, 0x00080184u);
    EXPECT_TRUE(pEntity->IsEnabled());
    EXPECT_TRUE(pEntity->IsPickingEnabled());
    EXPECT_TRUE(pEntity->IsSaveGameRelevant());
    EXPECT_FALSE(pEntity->IsRenderingEnabled());
    EXPECT_EQ(pEntity->GetIndexMap(), nullptr);
    EXPECT_EQ(pEntity->GetPropertySetCount(), 0);
    EXPECT_EQ(pEntity->GetVersion(), 217);
    EXPECT_EQ(pEntity->QueryEntity(), pEntity);
    EXPECT_GE(pEntity->GetDataChangedTimeStamp().GetDateTime(), Before.GetDateTime());
    pEntity->ReleaseReference();
}

TEST_F(EntityTest, SetsAreKeptSortedByTypeOnePerTypeAndShareTheIndexMapOfTheirTypes)
{
    eCTestEntity * pA = new eCTestEntity("A");
    eCTestEntity * pB = new eCTestEntity("B");
    // The types arrive in falling order, 39, 30, 2, so each new set has to go in front of the ones
    // already there. Plain appending would give "39 30 2 ".
    Attach<gCTestItem_PS>(*pA, "item");
    gCTestNpc_PS * pNpc = Attach<gCTestNpc_PS>(*pA, "npc");
    Attach<gCTestSet_PS>(*pA, "mesh");
    EXPECT_EQ(TypesOf(*pA), "2 30 39 ");
    EXPECT_EQ(pA->GetPropertySet(eEPropertySetType_NPC), pNpc);
    EXPECT_EQ(pA->GetPropertySetIndex(pNpc), 1);
    EXPECT_EQ(pA->GetIndexMap()->GetCount(), 3);
    EXPECT_EQ(pNpc->GetReferenceCount(), 1u); // the entity's

    // A second set of a type is refused and changes nothing.
    gCTestTwin_PS * pTwin = g_NewSet<gCTestTwin_PS>("twin");
    // The refusal must leave the twin untouched, without an entity, because the same object is
    // added to pB further down.
    EXPECT_FALSE(pA->AddPropertySet(pTwin));
    EXPECT_EQ(pTwin->GetEntity(), nullptr);
    EXPECT_EQ(pA->GetPropertySet(eEPropertySetType_NPC), pNpc);
    EXPECT_FALSE(pA->AddPropertySet(nullptr));

    // Another entity with the same types, added in another order.
    Attach<gCTestSet_PS>(*pB, "mesh");
    Attach<gCTestItem_PS>(*pB, "item");
    // The twin reports type 30 like the NPC set, so pB now holds 2, 30 and 39 although it got them
    // in the order 2, 39, 30 and with another class.
    EXPECT_TRUE(pB->AddPropertySet(pTwin));
    // Compares the pointers, not the contents: the map depends on the types alone, so both
    // entities must use one and the same object.
    EXPECT_EQ(pB->GetIndexMap(), pA->GetIndexMap());
    pTwin->ReleaseReference();

    // Lookups outside the array or the types answer null.
    EXPECT_EQ(pA->GetPropertySetAt(3), nullptr);
    EXPECT_EQ(pA->GetPropertySetAt(-1), nullptr);
    EXPECT_EQ(pA->GetPropertySet(static_cast<eEPropertySetType>(106)), nullptr);
    EXPECT_EQ(pA->GetPropertySet(static_cast<eEPropertySetType>(-1)), nullptr);
    // A valid type that this entity does not hold, unlike the two out-of-range numbers above.
    EXPECT_EQ(pA->GetPropertySet(eEPropertySetType_Mover), nullptr);
    EXPECT_EQ(pA->GetPropertySetIndex(nullptr), -1);
    pA->ReleaseReference();
    pB->ReleaseReference();
}

TEST_F(EntityTest, LookupByClassNameGoesThroughTheClassesType)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    gCTestNpc_PS * pNpc    = Attach<gCTestNpc_PS>(*pEntity, "npc");
    EXPECT_EQ(pEntity->GetPropertySet(bCString("gCTestNpc_PS")), pNpc);
    // Twin reports the NPC's type: the two classes are not told apart.
    EXPECT_EQ(pEntity->GetPropertySet(bCString("gCTestTwin_PS")), pNpc);
    // The name is resolved to a type and the type is then looked up, so the item class is known
    // here but has no set on this entity.
    EXPECT_TRUE(pEntity->HasPropertySet(bCString("gCTestNpc_PS")));
    EXPECT_FALSE(pEntity->HasPropertySet(bCString("gCTestItem_PS")));
    // Unknown classes and classes that make no set give null.
    EXPECT_EQ(pEntity->GetPropertySet(bCString("gCNoSuchClass_PS")), nullptr);
    EXPECT_EQ(pEntity->GetPropertySet(bCString("gCTestNotASet")), nullptr);
    EXPECT_EQ(pEntity->GetPropertySet(bCString("")), nullptr);
    // Asked again, the answer comes from what the first call learnt.
    TSI32 const iAlive = gCTestSet_PS::ms_iAlive;
    EXPECT_EQ(pEntity->GetPropertySet(bCString("gCTestNpc_PS")), pNpc);
    // The number of living sets is the same after the repeated lookup, so asking by name leaves no
    // extra set behind.
    EXPECT_EQ(gCTestSet_PS::ms_iAlive, iAlive);
    pEntity->ReleaseReference();
}

TEST_F(EntityTest, AddingSendsTheAddEventToEverySetAndSetsTheListenerBit)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    Attach<gCTestSet_PS>(*pEntity, "mesh");
    // The mesh set does not listen, so adding it must leave the bit clear. Otherwise the check
    // after the NPC set was added would prove nothing.
    EXPECT_FALSE(pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32HasListeners));
    gCTestNpc_PS * pNpc = g_NewSet<gCTestNpc_PS>("npc");
    // Has to be set before the add, because adding is what takes the listener state over into the
    // entity's flags.
    pNpc->m_bListener   = TSTrue;
    g_SceneLog().clear();
    EXPECT_TRUE(pEntity->AddPropertySet(pNpc));
    // A line names the receiver, the event number, the set or child concerned, and whether the
    // receiver itself is attached at that moment. Event 3 is an added set. It goes out after the
    // new set is in the list, so the newcomer hears of itself, and the mesh hears it without being
    // a listener.
    EXPECT_EQ(g_SceneLog(), Log({"mesh:event 3 npc attached", "npc:event 3 npc attached"}));
    EXPECT_TRUE(pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32HasListeners));
    EXPECT_EQ(pNpc->GetEntity(), pEntity);
    pNpc->ReleaseReference();
    // The events carry whole pointers (the log above read the sets through
    // them).
    EXPECT_EQ(sizeof(eSEntityListenerEvent::m_uParameter), sizeof(void *));

    // Tree changes reach the listening sets only.
    eCTestEntity * pChild = new eCTestEntity("child");
    g_SceneLog().clear();
    // Events 1 and 2 stand for a child attached and detached. The mesh set is still on the entity
    // but stays silent, as it is no listener.
    pEntity->AttachChild(pChild);
    pEntity->DetachChild(pChild);
    EXPECT_EQ(g_SceneLog(), Log({"npc:event 1 child attached", "npc:event 2 child attached"}));
    pChild->ReleaseReference();
    pEntity->ReleaseReference();
}

TEST_F(EntityTest, ASetOfATypeOutsideTheIndexMapIsRefusedWithAReport)
{
    eCTestEntity *   pEntity = new eCTestEntity("E");
    gCTestRogue_PS * pRogue  = g_NewSet<gCTestRogue_PS>("rogue");
    {
        // The reports are expected here, so they are captured. The block ends the capture before
        // the state is checked.
        FaultCapture Capture;
        EXPECT_FALSE(pEntity->AddPropertySet(pRogue));
        EXPECT_TRUE(Capture.Reported("reports the type 200"));
        EXPECT_FALSE(pEntity->SetPropertySet(pRogue));
        // This call gives the test no result to check; that it refuses the set too is seen from
        // the set count of 0 and the missing entity below.
        pEntity->AddPropertySetUnchecked(pRogue);
    }
    EXPECT_EQ(pEntity->GetPropertySetCount(), 0);
    EXPECT_EQ(pRogue->GetEntity(), nullptr);
    pRogue->ReleaseReference();
    pEntity->ReleaseReference();
}

TEST_F(EntityTest, ASetThatBelongsToAnotherEntityIsAFatalError)
{
    // The statement runs in a child process, so the entities and the set made in it do not count
    // as alive here. The text is matched as a regular expression against what the child wrote to
    // its error output, and it must name the old entity first and the new one second.
    EXPECT_EXIT(
        {
            eCTestEntity * pA = new eCTestEntity("first");
            eCTestEntity * pB = new eCTestEntity("second");
            pA->AddPropertySet(g_NewSet<gCTestSet_PS>("mesh"));
            pB->AddPropertySet(pA->GetPropertySetAt(0));
        },
        testing::ExitedWithCode(100),
        "Propertyset: gCTestSet_PS has already an entity attached: first. Can't be added to entity: second");
}

TEST_F(EntityTest, WhileCachedInEveryChangeOfTheSetListIsBracketedAndRemovingAllCachesOut)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    // Lets the entity write its cache hooks into the same log as the set events, which makes their
    // relative order visible.
    pEntity->m_bLogHooks   = TSTrue;
    // The flag is set by hand instead of caching the entity in, so nothing is logged before the
    // first change.
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, TSTrue);
    gCTestSet_PS * pMesh = Attach<gCTestSet_PS>(*pEntity, "mesh");
    EXPECT_EQ(g_SceneLog(), Log({"E:OnCacheOut", "mesh:event 3 mesh attached" /* listeners or not */, "E:OnCacheIn"}));

    g_SceneLog().clear();
    // The test's own reference keeps the mesh alive past its replacement: two references before,
    // one after, which shows that the entity gave up exactly its own.
    pMesh->AddReference();
    gCTestSet_PS * pOther = g_NewSet<gCTestSet_PS>("other");
    EXPECT_TRUE(pEntity->SetPropertySet(pOther));
    // A replacement is one bracket, not one for the removal and another for the addition. The old
    // set hears of its own removal (event 4) and is gone when event 3 for the new one is sent.
    EXPECT_EQ(g_SceneLog(),
              Log({"E:OnCacheOut", "mesh:event 4 mesh attached", "other:event 3 other attached", "E:OnCacheIn"}));
    EXPECT_EQ(pMesh->GetEntity(), nullptr);
    EXPECT_EQ(pMesh->GetReferenceCount(), 1u); // the entity let it go
    pMesh->ReleaseReference();
    pOther->ReleaseReference();

    g_SceneLog().clear();
    // The NPC set comes in at place 1 behind "other", which has type 2 and so is the set that
    // RemovePropertySetAt(0) takes. Attaching logs a bracket of its own, hence the second clear.
    Attach<gCTestNpc_PS>(*pEntity, "npc");
    g_SceneLog().clear();
    EXPECT_TRUE(pEntity->RemovePropertySetAt(0));
    // The set being removed is still in the list when event 4 goes out, so it hears of its own
    // removal, and before the NPC set because it stands first.
    EXPECT_EQ(g_SceneLog(),
              Log({"E:OnCacheOut", "other:event 4 other attached", "npc:event 4 other attached", "E:OnCacheIn"}));

    g_SceneLog().clear();
    pEntity->RemoveAllPropertySets();
    // Removing everything caches the entity out for good: there is no closing OnCacheIn. The flag
    // has to be clear afterwards, as destroying an entity that is still cached in is a fatal
    // error.
    EXPECT_EQ(g_SceneLog(), Log({"E:CacheOut", "npc:event 4 npc attached"}));
    EXPECT_FALSE(pEntity->IsCachedIn());
    // Without sets there is no index map, the same state as in a new entity.
    EXPECT_EQ(pEntity->GetIndexMap(), nullptr);
    EXPECT_EQ(pEntity->GetPropertySetCount(), 0);
    pEntity->ReleaseReference();
}

TEST_F(EntityTest, ReplacingKeepsThePlaceAndAddsWhenTheTypeIsMissing)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    Attach<gCTestSet_PS>(*pEntity, "mesh");
    gCTestNpc_PS * pNpc = Attach<gCTestNpc_PS>(*pEntity, "npc");
    Attach<gCTestItem_PS>(*pEntity, "item");
    // Kept to show that replacing a set by another of the same type leaves the map alone, since
    // the list of types does not change.
    eSPSIndexMap const * pMap = pEntity->GetIndexMap();

    // The entity's reference is the only one on pNpc, so dropping the old set before taking the
    // new one would free the very set that is passed in.
    EXPECT_TRUE(pEntity->SetPropertySet(pNpc)); // itself: nothing to do
    gCTestTwin_PS * pTwin = g_NewSet<gCTestTwin_PS>("twin");
    EXPECT_TRUE(pEntity->SetPropertySet(pTwin));
    // The twin takes place 1, where the NPC set of the same type stood. Its two references are the
    // entity's and the one from its creation.
    EXPECT_EQ(pEntity->GetPropertySetAt(1), pTwin);
    EXPECT_EQ(pEntity->GetIndexMap(), pMap);
    EXPECT_EQ(pTwin->GetReferenceCount(), 2u);
    pTwin->ReleaseReference();

    gCTestOwner_PS * pOwner = g_NewSet<gCTestOwner_PS>("owner");
    // No set of type 64 is there to replace, so the call adds one, in its sorted place at the end.
    EXPECT_TRUE(pEntity->SetPropertySet(pOwner));
    EXPECT_EQ(TypesOf(*pEntity), "2 30 39 64 ");
    pOwner->ReleaseReference();
    // Null is refused and does not mean "remove"; a set is taken away with the Remove methods.
    EXPECT_FALSE(pEntity->SetPropertySet(nullptr));
    pEntity->ReleaseReference();
}

TEST_F(EntityTest, SettingAllSetsTakesThemInInputOrderAndLeavesOutWhatCannotBeAttached)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    Attach<gCTestSet_PS>(*pEntity, "old");
    bTRefPtrArray<eCEntityPropertySet *> arrSets;
    eCEntityPropertySet *                arrNew[] = {g_NewSet<gCTestItem_PS>("item"), g_NewSet<gCTestNpc_PS>("npc"),
                                                     g_NewSet<gCTestTwin_PS>("twin")};
    for (eCEntityPropertySet * pSet : arrNew)
    {
        arrSets.Add(pSet);
        // The array now holds the sets, so the creation references can go. The twin, which the
        // entity will not take, lives on through the array alone.
        pSet->ReleaseReference();
    }
    arrSets.Add(nullptr);

    g_SceneLog().clear();
    FaultCapture Capture;
    // The array holds types 39, 30, 30 and a null. Leaving out the second 30 and the null is not a
    // failure: the call still answers true. Of two sets of one type the earlier in the input wins,
    // here "npc" over "twin".
    EXPECT_TRUE(pEntity->SetPropertySets(arrSets));
    EXPECT_TRUE(Capture.Reported("a second propertyset of type 30 (gCTestTwin_PS) is left out"));
    // The list is sorted by type, while the attaching follows the input. The item is attached
    // first, and its event already reaches the NPC set, which stands before it in the list but
    // still counts as detached. Then the NPC set is attached and both hear of it. The twin gets no
    // event at all.
    EXPECT_EQ(TypesOf(*pEntity), "30 39 ");
    // The old set heard of its removal; events of earlier sets reach later
    // ones before those are attached.
    EXPECT_EQ(g_SceneLog(), Log({"old:event 4 old attached", "npc:event 3 item detached", "item:event 3 item attached",
                                 "npc:event 3 npc attached", "item:event 3 npc attached"}));
    EXPECT_EQ(arrSets[2]->GetEntity(), nullptr);
    pEntity->ReleaseReference();
}

TEST_F(EntityTest, RemovingTakesExactlyTheGivenSet)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    Attach<gCTestSet_PS>(*pEntity, "mesh");
    gCTestNpc_PS * pNpc = Attach<gCTestNpc_PS>(*pEntity, "npc");
    pNpc->m_bListener   = TSTrue;
    // The NPC set became a listener after it was attached, so the add did not raise the bit and
    // the test does it by hand.
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32HasListeners, TSTrue);
    gCTestItem_PS * pItem = Attach<gCTestItem_PS>(*pEntity, "item");

    // Another object of an attached type, and a set of no entity: false,
    // and the attached set stays.
    gCTestTwin_PS * pTwin = g_NewSet<gCTestTwin_PS>("twin");
    // The twin has the type of the attached NPC set but is another object. Removal by pointer must
    // compare the object; looking up by type alone would take the wrong set away.
    EXPECT_FALSE(pEntity->RemovePropertySet(pTwin));
    EXPECT_EQ(pEntity->GetPropertySet(eEPropertySetType_NPC), pNpc);
    pTwin->ReleaseReference();
    // The cast picks the overload that takes a set, as there is also one that takes a class name.
    EXPECT_FALSE(pEntity->RemovePropertySet(static_cast<eCEntityPropertySet *>(nullptr)));

    EXPECT_TRUE(pEntity->RemovePropertySet(pNpc));
    EXPECT_EQ(TypesOf(*pEntity), "2 39 ");
    // The NPC set was the only listener, so the bit has to fall with it. The item moves up from
    // place 2 to place 1.
    EXPECT_FALSE(pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32HasListeners));
    EXPECT_EQ(pEntity->GetPropertySetIndex(pItem), 1);

    // Two sets are left, so 2 is the first place past the end.
    EXPECT_FALSE(pEntity->RemovePropertySetAt(2));
    EXPECT_FALSE(pEntity->RemovePropertySetAt(-1));
    EXPECT_FALSE(pEntity->RemovePropertySet(bCString("")));
    // The class is known, but its set was already removed above, so nothing is found to remove.
    EXPECT_FALSE(pEntity->RemovePropertySet(bCString("gCTestNpc_PS")));
    EXPECT_TRUE(pEntity->RemovePropertySet(bCString("gCTestItem_PS")));
    EXPECT_EQ(TypesOf(*pEntity), "2 ");
    pEntity->ReleaseReference();
}

// Whoever keeps what GetPropertySet answered asks again once the count of
// set changes moved: every way of changing which set an entity holds of a
// type moves it, the entity's end included.
TEST_F(EntityTest, EveryChangeOfWhichSetsAnEntityHoldsMovesTheCountOfSetChanges)
{
    // Each change is made on an entity holding a mesh and an NPC set; a
    // set it makes is left to the entity.
    struct SCase
    {
        // Names the case in the failure message, since all cases share one check.
        char const *                    pcChange;
        std::function<void(eCEntity &)> Change;
    };
    // Hands a new set to the given use and then drops the creation reference. Whatever the use
    // gave the set to, the entity or an array, must hold it by then.
    auto const Given = [](eCEntityPropertySet * a_pSet, auto a_Use)
    {
        a_Use(a_pSet);
        a_pSet->ReleaseReference();
    };
    // The list type is spelled out because a bare list of braced cases has no type that the loop
    // could deduce.
    for (SCase const & Case :
         std::initializer_list<SCase>{
             {"a set added",
              [&](eCEntity & a_Entity)
              {
                  Given(g_NewSet<gCTestItem_PS>("item"),
                        [&](eCEntityPropertySet * a_pSet) { EXPECT_TRUE(a_Entity.AddPropertySet(a_pSet)); });
              }},
             {"a set added unchecked",
              [&](eCEntity & a_Entity)
              {
                  Given(g_NewSet<gCTestItem_PS>("item"),
                        [&](eCEntityPropertySet * a_pSet) { a_Entity.AddPropertySetUnchecked(a_pSet); });
              }},
             {"a set replaced by one of its type",
              [&](eCEntity & a_Entity)
              {
                  // The types stay 2 and 30 here and only the object changes. A count tied to the
                  // index map or to the number of sets would miss this, and a kept pointer would
                  // still name the old NPC set.
                  Given(g_NewSet<gCTestTwin_PS>("twin"),
                        [&](eCEntityPropertySet * a_pSet) { EXPECT_TRUE(a_Entity.SetPropertySet(a_pSet)); });
              }},
             {"a set of a missing type set",
              [&](eCEntity & a_Entity)
              {
                  Given(g_NewSet<gCTestOwner_PS>("owner"),
                        [&](eCEntityPropertySet * a_pSet) { EXPECT_TRUE(a_Entity.SetPropertySet(a_pSet)); });
              }},
             {"every set given anew",
              [&](eCEntity & a_Entity)
              {
                  // The array ends with this case, so afterwards the entity's reference alone
                  // keeps the item. The mesh and NPC sets are dropped by the same call.
                  bTRefPtrArray<eCEntityPropertySet *> arrSets;
                  Given(g_NewSet<gCTestItem_PS>("item"), [&](eCEntityPropertySet * a_pSet) { arrSets.Add(a_pSet); });
                  EXPECT_TRUE(a_Entity.SetPropertySets(arrSets));
              }},
             {"a set removed", [](eCEntity & a_Entity)
              { EXPECT_TRUE(a_Entity.RemovePropertySet(a_Entity.GetPropertySet(eEPropertySetType_NPC))); }},
             {"a set removed by its class",
              [](eCEntity & a_Entity) { EXPECT_TRUE(a_Entity.RemovePropertySet(bCString("gCTestNpc_PS"))); }},
             {"a set removed at its place", [](eCEntity & a_Entity) { EXPECT_TRUE(a_Entity.RemovePropertySetAt(0)); }},
             {"every set removed", [](eCEntity & a_Entity) { a_Entity.RemoveAllPropertySets(); }}})
    {
        // A fresh entity per case, so one change cannot hide that another fails to move the count.
        eCTestEntity * pEntity = new eCTestEntity("E");
        Attach<gCTestSet_PS>(*pEntity, "mesh");
        Attach<gCTestNpc_PS>(*pEntity, "npc");
        // Read after the two sets are attached, because attaching moves the count itself.
        TSU32 const u32Before = g_u32PropertySetChanges;
        Case.Change(*pEntity);
        // Asks that the count moved, not by how much; holders compare for equality and must not
        // rely on steps of one. The entity is released after the check, as its end moves the count
        // too.
        EXPECT_NE(g_u32PropertySetChanges, u32Before) << Case.pcChange;
        pEntity->ReleaseReference();
    }

    // The entity's end, released or freed without its Destroy: another
    // entity may come to its address.
    for (bool const bDestroyed : {true, false})
    {
        eCTestEntity * pEntity = new eCTestEntity("E");
        Attach<gCTestNpc_PS>(*pEntity, "npc");
        TSU32 const u32Before = g_u32PropertySetChanges;
        // The release goes through the entity's regular end, the delete straight to the
        // destructor. Both must move the count, or a holder would go on using a set of an entity
        // that no longer exists.
        if (bDestroyed)
            pEntity->ReleaseReference();
        else
            delete pEntity;
        EXPECT_NE(g_u32PropertySetChanges, u32Before) << (bDestroyed ? "released" : "freed without its Destroy");
    }
}

// The entity a set belongs to is part of the count too: a kept answer of a
// set's entity is asked again once it moved.
TEST_F(EntityTest, EveryChangeOfTheEntityASetBelongsToMovesTheCountOfSetChanges)
{
    // A set that lets the test clear it as its class does.
    struct SClearable : gCTestSet_PS
    {
        using eCEntityPropertySet::Invalidate;
    };
    // Makes a set with one reference, owned by the caller, and completes its properties by hand
    // after construction.
    auto const NewClearable = []
    {
        auto * pSet = new SClearable;
        pSet->PostInitializeProperties();
        return pSet;
    };
    eCTestEntity * pEntity = new eCTestEntity("E");
    SClearable *   pHeld   = NewClearable();
    ASSERT_TRUE(pEntity->AddPropertySet(pHeld));
    // The entity keeps pHeld alive. It is the source of the assignment case, so the entity has to
    // outlast the loop.
    pHeld->ReleaseReference();
    struct SCase
    {
        char const *                      pcChange;
        // The entity the set is given before the change. It differs from pAfter in all four cases,
        // so each is a real change of owner.
        eCEntity *                        pBefore;
        std::function<void(SClearable &)> Change;
        eCEntity *                        pAfter;
    };
    // The assignment goes through a reference to the base class, so the base's own operator runs.
    // It takes over the entity pointer of pHeld, which is why the count has to move there as well.
    for (SCase const & Case :
         std::initializer_list<SCase>{
             {"told of an entity", nullptr, [&](SClearable & a_Set) { a_Set.SetEntity(pEntity); }, pEntity},
             {"told of none", pEntity, [](SClearable & a_Set) { a_Set.SetEntity(nullptr); }, nullptr},
             {"assigned from a set of an entity", nullptr,
              [&](SClearable & a_Set) { static_cast<eCEntityPropertySet &>(a_Set) = *pHeld; }, pEntity},
             {"cleared", pEntity, [](SClearable & a_Set) { a_Set.Invalidate(); }, nullptr}})
    {
        SClearable * pSet = NewClearable();
        pSet->SetEntity(Case.pBefore);
        // Read after SetEntity above, which can move the count itself.
        TSU32 const u32Before = g_u32PropertySetChanges;
        Case.Change(*pSet);
        EXPECT_NE(g_u32PropertySetChanges, u32Before) << Case.pcChange;
        EXPECT_EQ(pSet->GetEntity(), Case.pAfter) << Case.pcChange;
        // The set was only told of the entity and is not in its list, so the entity will not clear
        // the link; the test undoes it before the set goes.
        pSet->SetEntity(nullptr);
        pSet->ReleaseReference();
    }
    pEntity->ReleaseReference();
}

TEST_F(EntityTest, TheThreeQuestionsAskTheSetsFromTheLastAndStopAtTheFirstYes)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    gCTestSet_PS * pMesh   = Attach<gCTestSet_PS>(*pEntity, "mesh");
    gCTestNpc_PS * pNpc    = Attach<gCTestNpc_PS>(*pEntity, "npc");
    Attach<gCTestItem_PS>(*pEntity, "item");
    pMesh->m_bVisual = TSTrue;
    pNpc->m_bVisual  = TSTrue;
    pMesh->m_bPhysic = TSTrue;
    g_SceneLog().clear();
    // The sets are asked from the highest type down: item (39), NPC (30), mesh (2). The NPC set
    // says yes, so the mesh is not asked although it is visual too.
    EXPECT_TRUE(pEntity->HasVisual());
    EXPECT_EQ(g_SceneLog(), Log({"item:IsVisual", "npc:IsVisual"}));
    g_SceneLog().clear();
    // Only the mesh says yes here, and it stands first in the list, so all three are asked.
    EXPECT_TRUE(pEntity->IsPhysicRelevant());
    EXPECT_EQ(g_SceneLog(), Log({"item:IsPhysicRelevant", "npc:IsPhysicRelevant", "mesh:IsPhysicRelevant"}));
    EXPECT_FALSE(pEntity->IsTriggerable());
    pEntity->ReleaseReference();
}

TEST_F(EntityTest, FlagOperations)
{
    eCTestEntity * pRoot  = new eCTestEntity("R");
    eCTestEntity * pChild = new eCTestEntity("C");
    eCTestEntity * pGrand = new eCTestEntity("G");
    pRoot->AttachChild(pChild);
    pChild->AttachChild(pGrand);
    // From here on the tree alone holds the child and the grandchild, and releasing the root at
    // the end frees them.
    pChild->ReleaseReference();
    pGrand->ReleaseReference();

    // Checked at the grandchild, two levels down, to show that the change runs through the whole
    // tree and not just to the direct children.
    pRoot->Enable(TSFalse);
    EXPECT_FALSE(pGrand->IsEnabled());
    pRoot->EnableRendering(TSTrue);
    EXPECT_TRUE(pGrand->IsRenderingEnabled());
    // The second argument decides whether the children follow: with TSFalse the child keeps its
    // picking, with TSTrue the change reaches the grandchild.
    pRoot->EnablePicking(TSFalse, TSFalse);
    EXPECT_FALSE(pRoot->IsPickingEnabled());
    EXPECT_TRUE(pChild->IsPickingEnabled());
    pRoot->EnablePicking(TSFalse, TSTrue);
    EXPECT_FALSE(pGrand->IsPickingEnabled());
    // Unlike enabling and rendering, the lock stays with the one entity.
    pRoot->Lock(TSTrue);
    EXPECT_TRUE(pRoot->IsLocked());
    EXPECT_FALSE(pChild->IsLocked());
    // Called on the middle entity: the mark goes down to the grandchild but not up to the root.
    pChild->SetTemporary();
    EXPECT_TRUE(pGrand->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary));
    EXPECT_FALSE(pRoot->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary));

    pRoot->SetInsertType(eCEntity::eEInsertType_Manual);
    EXPECT_EQ(pRoot->GetInsertType(), eCEntity::eEInsertType_Manual);
    // The insert type sits in bits 10 to 13, mask 0x3C00. Manual is 6, so the masked word is
    // 0x1800.
    EXPECT_EQ(pRoot->GetEntityFlags().m_u32Bits & 0x3C00u, 6u << 10);
    // The insert type keeps to its four bits.
    pRoot->GetEntityFlags().m_u32Bits |= 0xFF000000u;
    // 0x1F needs five bits and would reach bit 14. The value is cut to 0xF, which fills the mask
    // 0x3C00, and the top byte set just before has to survive the write.
    pRoot->SetInsertType(static_cast<eCEntity::eEInsertType>(0x1F));
    EXPECT_EQ(pRoot->GetInsertType(), 0xF);
    EXPECT_EQ(pRoot->GetEntityFlags().m_u32Bits & 0xFF000000u, 0xFF000000u);
    pRoot->SetSaveGameRelevant(TSFalse);
    EXPECT_FALSE(pRoot->IsSaveGameRelevant());
    pRoot->ReleaseReference();
}

TEST_F(EntityTest, KillingAParentAfterItsChildLeavesOnlyTheParentOnTheAdminsList)
{
    eCEntityAdmin & Admin = m_pSceneAdmin->GetAccessToEntityAdmin();
    // Registered twice on purpose: a callback kept twice would record an entity two times and
    // break the exact comparisons below.
    Admin.SetKilledEntityCallback(&RecordDeleted, TSFalse);
    Admin.SetKilledEntityCallback(&RecordDeleted, TSFalse); // kept once
    g_arrDeleted.clear();

    eCTestEntity * pParent = new eCTestEntity("P");
    eCTestEntity * pChild  = new eCTestEntity("C");
    pParent->AttachChild(pChild); // the test keeps its own reference on both
    pChild->Kill();
    pChild->Kill(); // once
    // The child was listed by its own Kill. Killing the parent covers the whole tree, so the
    // child's entry has to give way to the parent's.
    pParent->Kill();
    EXPECT_TRUE(pChild->IsKilled());
    EXPECT_TRUE(pParent->IsKilled());

    // The list holds the parent alone: only it is worked off (a root, so it
    // is not taken from a parent), and the child stays attached.
    Admin.KillEntities();
    EXPECT_EQ(g_arrDeleted, (std::vector<eCEntity *>{pParent}));
    EXPECT_EQ(pChild->GetParent(), pParent);
    // The first pass emptied the list, so a second one announces nothing more.
    Admin.KillEntities();
    EXPECT_EQ(g_arrDeleted.size(), 1u);

    g_arrDeleted.clear();
    // The parent still holds the child, so this release does not end it. The next one ends the
    // parent and with it the child, which gives the order parent, child.
    pChild->ReleaseReference();
    pParent->ReleaseReference(); // the tree goes: both are announced
    EXPECT_EQ(g_arrDeleted, (std::vector<eCEntity *>{pParent, pChild}));
    Admin.SetKilledEntityCallback(&RecordDeleted, TSTrue);
}

// Uses TEST instead of the fixture, so no scene admin exists whose list Kill could put the entity
// on. The marks still have to reach the child.
TEST(Entity, WithoutASceneAdminKillOnlyMarks)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    eCTestEntity * pChild  = new eCTestEntity("C");
    pEntity->AttachChild(pChild);
    pChild->ReleaseReference();
    pEntity->Kill();
    EXPECT_TRUE(pEntity->IsKilled());
    EXPECT_TRUE(pChild->IsKilled());
    pEntity->ReleaseReference();
    // Compares with zero, not with a count taken at the start, so it also depends on earlier tests
    // in this process having freed all their test entities.
    EXPECT_EQ(eCTestEntity::ms_iAlive, 0);
}

TEST_F(EntityTest, DestroyingAnEntityThatIsCachedInOrInProcessingRangeIsAFatalError)
{
    struct Case
    {
        TSU32        u32Flag;
        char const * pcText;
    };
    // Each flag gets its own child process, since the first fatal error ends it. Releasing the
    // only reference starts the destruction; if that returned normally, the death test would fail.
    for (Case const & Test :
         {Case{eSEntityFlags::ms_u32CachedIn, "eCEntity::DestroyEntity: doomed is still cached in ! "},
          Case{eSEntityFlags::ms_u32InProcessingRange,
               "eCEntity::DestroyEntity: doomed is still in processing range."}})
        EXPECT_EXIT(
            {
                eCTestEntity * pEntity = new eCTestEntity("doomed");
                pEntity->GetEntityFlags().Set(Test.u32Flag, TSTrue);
                pEntity->ReleaseReference();
            },
            testing::ExitedWithCode(100), Test.pcText);
}

TEST_F(EntityTest, DestroyRemovesAndReleasesEverySetAndTellsTheEntityAdmin)
{
    m_pSceneAdmin->GetAccessToEntityAdmin().SetKilledEntityCallback(&RecordDeleted, TSFalse);
    g_arrDeleted.clear();
    eCTestEntity * pEntity = new eCTestEntity("E");
    gCTestSet_PS * pMesh   = Attach<gCTestSet_PS>(*pEntity, "mesh");
    // Keeps the mesh alive past the entity, so that its link and reference count can be read
    // afterwards.
    pMesh->AddReference();
    Attach<gCTestNpc_PS>(*pEntity, "npc");
    g_SceneLog().clear();
    pEntity->ReleaseReference();
    EXPECT_EQ(g_arrDeleted, (std::vector<eCEntity *>{pEntity}));
    // Two sets times two removals give four lines. The mesh still hears of the NPC set's removal
    // and is still attached then, so the events go out for all sets before the first one is let
    // go.
    EXPECT_EQ(g_SceneLog(), Log({"mesh:event 4 mesh attached", "npc:event 4 mesh attached", "mesh:event 4 npc attached",
                                 "npc:event 4 npc attached"}));
    EXPECT_EQ(pMesh->GetEntity(), nullptr);
    EXPECT_EQ(pMesh->GetReferenceCount(), 1u);
    pMesh->ReleaseReference();
}

TEST_F(EntityTest, PostReadUpdateAllAndPrefetchVisitTheSetsAndTheTree)
{
    eCTestEntity * pRoot  = new eCTestEntity("R");
    eCTestEntity * pChild = new eCTestEntity("C");
    pRoot->AttachChild(pChild);
    pChild->ReleaseReference();
    pChild->m_bLogHooks = TSTrue;
    Attach<gCTestSet_PS>(*pRoot, "r.mesh");
    Attach<gCTestNpc_PS>(*pRoot, "r.npc");
    Attach<gCTestSet_PS>(*pChild, "c.mesh");

    g_SceneLog().clear();
    pRoot->PostRead(TSTrue);
    // An entity's own sets come first, in type order, then those of its children. With TSFalse the
    // child is left out, which leaves two lines.
    EXPECT_EQ(g_SceneLog(), Log({"r.mesh:OnPostRead", "r.npc:OnPostRead", "c.mesh:OnPostRead"}));
    g_SceneLog().clear();
    pRoot->PostRead(TSFalse);
    EXPECT_EQ(g_SceneLog().size(), 2u);

    g_SceneLog().clear();
    pRoot->UpdateAll(TSTrue);
    EXPECT_EQ(g_SceneLog(), Log({"r.mesh:OnUpdateInternals", "r.npc:OnUpdateInternals", "c.mesh:OnUpdateInternals"}));
    g_SceneLog().clear();
    pChild->UpdateAll(TSFalse);
    // Called on the child directly, the update also goes on to the parent's boundaries. In the
    // recursive run from the root, the child logged its hooks too but showed no such line.
    EXPECT_EQ(g_SceneLog(), Log({"c.mesh:OnUpdateInternals", "C:UpdateParentBoundaries"}));

    g_SceneLog().clear();
    pRoot->Prefetch(bCVector(0.0f), TSTrue);
    // Prefetch goes through an entity's sets from last to first, the reverse of the two walks
    // above, but still takes the entity before its children.
    EXPECT_EQ(g_SceneLog(), Log({"r.npc:OnPrefetch", "r.mesh:OnPrefetch", "c.mesh:OnPrefetch"}));
    pRoot->ReleaseReference();
}

TEST_F(EntityTest, GizmosReachTheSetsAndAMoveGoesToTheSetThePickNamed)
{
    eCTestEntity * pEntity = new eCTestEntity("E");
    eCTestEntity * pOther  = new eCTestEntity("O");
    gCTestSet_PS * pMesh   = Attach<gCTestSet_PS>(*pEntity, "mesh");
    gCTestNpc_PS * pNpc    = Attach<gCTestNpc_PS>(*pEntity, "npc");
    pMesh->m_bPick         = TSTrue;
    pNpc->m_bMove          = TSTrue;
    // Neither type is in the default table: an editor host enables them.
    eCGizmoBase::EnableGizmoForPropertySet(eEPropertySetType_Mesh, TSTrue);
    eCGizmoBase::EnableGizmoForPropertySet(eEPropertySetType_NPC, TSTrue);
    alignas(16) unsigned char arrRay[64] = {};
    eSRayIntersectionDesc &   Ray        = *reinterpret_cast<eSRayIntersectionDesc *>(arrRay);

    // The mesh set is ready to report a pick, but without a place for the result the entity
    // answers no.
    EXPECT_FALSE(pEntity->PickGizmo(Ray, nullptr, 0));
    eSGizmoPickInfo Info;
    g_SceneLog().clear();
    EXPECT_TRUE(pEntity->PickGizmo(Ray, &Info, 0));
    // Every set is asked, also after one picked.
    EXPECT_EQ(g_SceneLog(), Log({"mesh:PickGizmo", "npc:PickGizmo"}));

    bCPoint Mouse;
    Info.m_Entity.SetEntity(pEntity);
    Info.m_enuPropertySetType = eEPropertySetType_NPC;
    g_SceneLog().clear();
    // The pick names both an entity and a type, and the move goes straight to that set; the mesh
    // is not asked.
    EXPECT_TRUE(pEntity->OnMoveGizmo(&Info, nullptr, Mouse, 1.0f, 0));
    EXPECT_EQ(g_SceneLog(), Log({"npc:OnMoveGizmo"}));
    Info.m_enuPropertySetType = eEPropertySetType_StaticLight; // the entity's own gizmo
    EXPECT_FALSE(pEntity->OnMoveGizmo(&Info, nullptr, Mouse, 1.0f, 0));
    Info.m_enuPropertySetType = eEPropertySetType_Item; // no such set
    EXPECT_FALSE(pEntity->OnMoveGizmo(&Info, nullptr, Mouse, 1.0f, 0));
    // Puts the matching type back, so that the next refusal can come only from the pick naming the
    // other entity.
    Info.m_enuPropertySetType = eEPropertySetType_NPC;
    Info.m_Entity.SetEntity(pOther);
    EXPECT_FALSE(pEntity->OnMoveGizmo(&Info, nullptr, Mouse, 1.0f, 0));
    EXPECT_FALSE(pEntity->OnMoveGizmo(nullptr, nullptr, Mouse, 1.0f, 0));
    pEntity->ReleaseReference();
    // The enabled types are static and shared by all tests in the process, so the table is set up
    // again before the test ends.
    eCGizmoBase::InitializeGizmoForPropertySet();
    pOther->ReleaseReference();
}

TEST_F(EntityTest, TheAllocationWithInformationMakesEntitiesAndSets)
{
    // This form of new takes a class name, a label, the file and the line besides the size. The
    // test shows that objects made this way can be added and released like others.
    eCTestEntity * pEntity = new ("eCTestEntity", "named", __FILE__, __LINE__) eCTestEntity("E");
    gCTestSet_PS * pSet    = new ("gCTestSet_PS", "set", __FILE__, __LINE__) gCTestSet_PS;
    ASSERT_NE(pEntity, nullptr);
    ASSERT_NE(pSet, nullptr);
    // This set does not come from g_NewSet, so the test binds its type itself before the entity
    // gets it.
    pSet->BindPOType();
    EXPECT_TRUE(pEntity->AddPropertySet(pSet));
    pSet->ReleaseReference();
    pEntity->ReleaseReference();
}

// Running out of memory in the allocation with information is the base
// library's fatal error and ends the process even when the report is
// answered with "continue": a constructor must never run on a null block.
TEST_F(EntityTest, AnExhaustedAllocationWithInformationEndsTheProcess)
{
    struct SCase
    {
        char const * m_pcName;
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*m_pfnMake)();
    };
    SCase const arrCases[] = {
        {"entity", [] { new ("eCTestEntity", "named", "scene.cpp", 7) eCTestEntity("E"); }},
        {"property set", [] { new ("gCTestSet_PS", "named", "scene.cpp", 7) gCTestSet_PS; }},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // The environment variable and the failure hook are set inside the child and so cannot
        // reach other tests. If the allocation came back, the child would go on to exit with code
        // 0 and miss the expected 100. The file name in the pattern is the one handed to new,
        // which shows that the report carries the caller's place.
        EXPECT_EXIT(
            {
                setenv("KALDER_DIALOG_ANSWER", "continue", 1);
                hpSetFailureHook([](std::size_t, void *) { return 1; }, nullptr);
                Case.m_pfnMake();
                std::exit(0);
            },
            testing::ExitedWithCode(100),
            "couldn.t allocate the specified object using new operator\\. File: scene\\.cpp");
    }
}
