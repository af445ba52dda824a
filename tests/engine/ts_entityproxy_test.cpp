/*
 * Exercises the reference classes that stand for entities, templates, named entities, property
 * sets and single properties. A reference counts on a registry entry found by identifier, and the
 * entry leads to the entity; it lives while the entity or a reference holds it, so a reference can
 * exist before its entity and outlast it. The tests watch this through the number of entries and
 * the count on an entity's entry, before and after references are made, copied, moved and dropped.
 * Tests that empty the registry with Destroy call Create again before they release their entities.
 * Stream forms and the splitting of address text are compared with tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_knownentityentry.h"
#include "engine/components/scene/entity/ts_propertyproxy.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "ts_geometrytesting.h"

namespace
{
    using EntityProxyTest = DynamicTest;

    // Gives an identifier that, for all practical purposes, no registered entity has, so that a
    // reference can point at something not loaded.
    bCPropertyID RandomID()
    {
        bCPropertyID ID;
        ID.CreateRandom();
        return ID;
    }

    // Number of entries in the registry of the current scene admin. The tests compare it with a
    // value taken at their start and do not assume an empty registry.
    TSI32 Entries()
    {
        return eCSceneAdmin::GetInstance()->GetEntityRegistry().GetCount();
    }

    // Reads the count on the entity's registry entry. The entity itself counts as one, so an
    // entity without references shows 1 and one with two references shows 3. The entry must exist,
    // as the pointer is dereferenced; tests that may have lost it assert GetEntityID first.
    TSU16 References(eCEntity const & a_Entity)
    {
        return a_Entity.GetEntityID()->m_u16ReferenceCount;
    }

    // Returns the whole content of a stream wherever its position stands, and leaves the position
    // at the end.
    std::vector<TSU8> Bytes(bCMemoryStream & a_Stream)
    {
        std::vector<TSU8> arrBytes(static_cast<size_t>(a_Stream.GetSize()));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        // An empty vector may return a null data pointer, so nothing is read into it.
        if (!arrBytes.empty())
            a_Stream.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        return arrBytes;
    }

    // Counterpart of Bytes: makes a stream that holds the given bytes, ready to be read. Inside
    // the body the local variable hides the function's name.
    bCMemoryStream Stream(std::vector<TSU8> const & a_arrBytes)
    {
        bCMemoryStream Stream;
        if (!a_arrBytes.empty())
            Stream.Write(a_arrBytes.data(), static_cast<TSU32>(a_arrBytes.size()));
        // Writing has moved the position to the end; without this the caller would find nothing
        // left to read.
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        return Stream;
    }
} // namespace

// ---------------------------------------------------------------------------
// Identifier references
// ---------------------------------------------------------------------------

TEST_F(EntityProxyTest, AReferenceToAnUnloadedEntityResolvesOnceItIsLoaded)
{
    bCPropertyID const ID       = RandomID();
    // Taken before any reference is made, so the checks below are differences and do not depend on
    // what is already registered.
    TSI32 const        iEntries = Entries();
    {
        eCEntityProxy First, Second;
        First.SetEntity(ID);
        Second.SetEntity(ID);
        // Two references to one identifier share a single entry, so the number grows by one and
        // not by two.
        EXPECT_EQ(Entries(), iEntries + 1);
        EXPECT_EQ(First.GetEntity(), nullptr);
        EXPECT_EQ(First.GetEntityID(), ID);
        EXPECT_TRUE(First == Second);
        // The address text of a reference whose entity cannot be found. Once the entity is there,
        // its name followed by two dots takes this place.
        EXPECT_EQ(First.GetAddress(), bCString("..."));

        eCDynamicEntity * pWolf = NewEntity("wolf");
        // Giving the entity the awaited identifier joins it with the entry the two references
        // already hold. Neither of them is set again before it resolves.
        pWolf->SetID(ID);
        EXPECT_EQ(First.GetEntity(), pWolf);
        EXPECT_EQ(Second.GetDynamicEntity(), pWolf);
        // The entity is there but is no template, so this query answers null instead of casting.
        EXPECT_EQ(First.GetTemplateEntity(), nullptr);
        EXPECT_EQ(First.GetAddress(), bCString("wolf.."));
        // The entity itself and the two references.
        EXPECT_EQ(References(*pWolf), 3);

        // The entity goes; the references stay and answer null.
        pWolf->ReleaseReference();
        EXPECT_EQ(First.GetEntity(), nullptr);
        // The entry outlives the entity because First and Second still count on it.
        EXPECT_EQ(Entries(), iEntries + 1);
    }
    // The last reference took the empty entry with it.
    EXPECT_EQ(Entries(), iEntries);
}

TEST_F(EntityProxyTest, ReassigningToTheSameEntityNeverDropsItsEntry)
{
    bCPropertyID const ID       = RandomID();
    TSI32 const        iEntries = Entries();
    eCEntityProxy      Proxy;
    Proxy.SetEntity(ID);
    eCEntityProxy const & Self = Proxy;
    // The reference is the only holder of the entry here. Letting go before taking hold again
    // would remove the entry and lose the identifier, so assigning, setting and copying from
    // itself must all avoid that.
    Proxy                      = Self;
    Proxy.SetEntity(ID);
    Proxy.CopyFrom(Proxy);
    EXPECT_EQ(Proxy.GetEntityID(), ID);
    EXPECT_EQ(Entries(), iEntries + 1);

    eCDynamicEntity * pWolf = NewEntity("wolf");
    Proxy.SetEntity(pWolf);
    EXPECT_EQ(Entries(), iEntries + 1); // the identifier's empty entry went
    // The entity and Proxy; the copy made next raises this to three.
    EXPECT_EQ(References(*pWolf), 2);
    eCEntityProxy Copy(Proxy);
    EXPECT_EQ(References(*pWolf), 3);
    // A name nobody has is no error, but it empties the reference instead of leaving it on the
    // wolf.
    Copy.SetEntity(bCString("nobody"));
    EXPECT_FALSE(Copy.IsEntityIDValid());
    Copy.SetEntity(bCString("wolf"));
    EXPECT_TRUE(Copy == Proxy);
    // The cast names the overload that takes an entity pointer.
    Proxy.SetEntity(static_cast<eCEntity *>(nullptr));
    Copy.Destroy();
    EXPECT_EQ(References(*pWolf), 1);
    pWolf->ReleaseReference();
}

// A reference set from an entity answers it at once, follows each new
// entity, and answers none once its entity went.
TEST_F(EntityProxyTest, AReferenceSetFromAnEntityAnswersItUntilItGoes)
{
    eCDynamicEntity * pWolf = NewEntity("wolf");
    eCDynamicEntity * pBear = NewEntity("bear");
    eCEntityProxy     Proxy;
    Proxy.SetEntity(pWolf);
    EXPECT_EQ(Proxy.GetEntity(), pWolf);
    Proxy.SetEntity(pBear);
    EXPECT_EQ(Proxy.GetEntity(), pBear) << "the answer follows each new entity";
    // Only the entity's own count is left, so setting the reference to the bear has given the
    // wolf's holding back.
    EXPECT_EQ(References(*pWolf), 1) << "the old entity's entry was let go";
    Proxy.SetEntity(pWolf);
    // The reference has just been set to the wolf, so it may remember the pointer. The query below
    // must not return it once the entity is gone.
    pWolf->ReleaseReference();
    EXPECT_EQ(Proxy.GetEntity(), nullptr) << "the kept answer goes with its entity";
    Proxy.SetEntity(static_cast<eCEntity *>(nullptr));
    EXPECT_EQ(Proxy.GetEntity(), nullptr);
    pBear->ReleaseReference();
}

TEST_F(EntityProxyTest, AMoveTakesTheReferenceOverWithoutCountingAndLeavesTheSourceEmpty)
{
    eCDynamicEntity * pWolf = NewEntity("wolf");
    eCDynamicEntity * pBear = NewEntity("bear");
    eCEntityProxy     Source(pWolf);
    // The entity and Source. The count has to stay at two through both moves, because the holding
    // only changes hands.
    EXPECT_EQ(References(*pWolf), 2);
    eCEntityProxy Moved(std::move(Source));
    EXPECT_EQ(References(*pWolf), 2) << "no count change";
    EXPECT_EQ(Moved.GetEntity(), pWolf);
    // Asking a moved-from reference is allowed here: the class promises to leave it empty, and
    // both queries rely on that.
    EXPECT_FALSE(Source.IsEntityIDValid());
    EXPECT_EQ(Source.GetEntity(), nullptr);

    // Assigning by move releases what the target held.
    eCEntityProxy Target(pBear);
    EXPECT_EQ(References(*pBear), 2);
    // Resolved before the move: the entity it remembers must not outlive
    // the entry it gave up.
    EXPECT_EQ(Target.GetEntity(), pBear);
    // Target gives up the bear, whose count falls from 2 to 1, and takes over the wolf's holding
    // without a new count.
    Target = std::move(Moved);
    EXPECT_EQ(References(*pBear), 1);
    EXPECT_EQ(References(*pWolf), 2);
    EXPECT_EQ(Target.GetEntity(), pWolf);
    EXPECT_FALSE(Moved.IsEntityIDValid());
    eCEntityProxy & Self = Target;
    // A plain move would release the target's holding first and then take from the source, which
    // is the same object. The reference has to survive this.
    Target               = std::move(Self);
    EXPECT_EQ(Target.GetEntity(), pWolf) << "a move onto itself keeps the reference";
    Target.Destroy();
    EXPECT_EQ(References(*pWolf), 1);
    pWolf->ReleaseReference();
    pBear->ReleaseReference();
}

TEST_F(EntityProxyTest, ReferencesHeldPastTheRegistryAreForgottenSafely)
{
    eCDynamicEntity * pWolf = NewEntity("wolf");
    // Made on the heap so that its end can be placed exactly between the registry's Destroy and
    // Create.
    auto *            pHeld = new eCEntityProxy(pWolf);
    // Empties the registry while both the entity and a reference to it still exist.
    m_pSceneAdmin->Destroy();
    // The entry went with the registry: the reference answers nothing and
    // never reads it.
    EXPECT_EQ(pHeld->GetEntity(), nullptr);
    // The reference ends while its entry no longer exists, so its destructor must not lower a
    // count there.
    delete pHeld;
    // The registry is made again before the entity is released.
    m_pSceneAdmin->Create();
    pWolf->ReleaseReference();
}

// A reference made from an entity knows it at once; whatever happened to
// the registry before it goes (nothing, another entity's coming, its own
// entity's going, the registry's emptying), it gives back exactly its own
// holding, takes the last entry with it, and never reads an entry that went
// with the registry (the sanitizer tree would report the read).
TEST_F(EntityProxyTest, AReferenceMadeFromAnEntityGivesItsHoldingBackWhateverChangedMeanwhile)
{
    TSI32 const       iEntries = Entries();
    eCDynamicEntity * pWolf    = NewEntity("wolf");
    {
        eCEntityProxy const First(pWolf);
        eCEntityProxy const Second(pWolf);
        // One for the entity and two for the references; with the block both holdings must go
        // again.
        EXPECT_EQ(References(*pWolf), 3);
        EXPECT_EQ(First.GetEntity(), pWolf);
    }
    EXPECT_EQ(References(*pWolf), 1) << "nothing changed between";
    {
        eCEntityProxy const Held(pWolf);
        // The bear's coming and going changes the registry while Held still counts on the wolf's
        // entry. Giving the holding back must still reach the right entry.
        eCDynamicEntity *   pBear = NewEntity("bear");
        EXPECT_EQ(Held.GetEntity(), pWolf);
        pBear->ReleaseReference();
    }
    EXPECT_EQ(References(*pWolf), 1) << "another entity came and went between";
    EXPECT_EQ(Entries(), iEntries + 1);

    auto * pHeld = new eCEntityProxy(pWolf);
    // The entity goes first this time, which leaves pHeld as the only holder of the entry.
    pWolf->ReleaseReference();
    EXPECT_EQ(Entries(), iEntries + 1) << "the reference keeps the entry of the entity that went";
    EXPECT_EQ(pHeld->GetEntity(), nullptr);
    delete pHeld;
    EXPECT_EQ(Entries(), iEntries) << "the last holder took the entry with it";

    eCDynamicEntity * pBear     = NewEntity("bear");
    auto *            pPastLast = new eCEntityProxy(pBear);
    m_pSceneAdmin->Destroy();
    // Nothing was asked of this reference after the registry was emptied, so its destructor is the
    // first to find out that the entry is gone.
    delete pPastLast;
    m_pSceneAdmin->Create();
    pBear->ReleaseReference();
}

// References made one after another from the same entity skip the
// registry while nothing changed; whatever changed between two of them (the
// entity's identifier, the registry's emptying and making, the entity's
// going and another's coming), the next one holds the entity's entry of
// now: it resolves to the entity, counts on that entry and gives exactly
// its holding back.
namespace
{
    // A named change to apply between two references. The function returns the entity to go on
    // with, which may be a different one from the entity passed in. The caller has to continue
    // with the returned pointer and release that one.
    struct SEntryChange
    {
        char const *                                        m_pcChange;
        std::function<eCDynamicEntity *(eCDynamicEntity *)> m_fnChange;
    };

    // What may change between two references made from one entity.
    std::vector<SEntryChange> EntryChanges(eCSceneAdmin * a_pSceneAdmin)
    {
        // Ordered from no change at all to a different entity. The texts serve as trace messages,
        // so a failure names the change that led to it.
        return {
            {"nothing", [](eCDynamicEntity * a_pEntity) { return a_pEntity; }},
            {"a new identifier",
             [](eCDynamicEntity * a_pEntity)
             {
                 // The entity stays the same object but now stands under another identifier, so an
                 // entry remembered for its pointer would be the wrong one.
                 a_pEntity->SetID(RandomID());
                 return a_pEntity;
             }},
            {"the registry emptied and made again",
             [a_pSceneAdmin](eCDynamicEntity * a_pEntity)
             {
                 a_pSceneAdmin->Destroy();
                 a_pSceneAdmin->Create();
                 // The old entry went with the registry. The new identifier gives the entity an
                 // entry in the registry made just now, which the callers check before they read
                 // its count.
                 a_pEntity->SetID(RandomID());
                 return a_pEntity;
             }},
            {"the entity gone and another come",
             [](eCDynamicEntity * a_pEntity)
             {
                 // The wolf is released before the bear is made, so the new entity may get the old
                 // one's address. A remembered entry that is recognised by the pointer alone could
                 // then be taken for the bear's.
                 a_pEntity->ReleaseReference();
                 return DynamicTest::NewEntity("bear");
             }},
        };
    }
} // namespace

TEST_F(EntityProxyTest, AReferenceMadeAgainFromAnEntityHoldsItsEntryOfNow)
{
    using SCase                       = SEntryChange;
    std::vector<SCase> const arrCases = EntryChanges(m_pSceneAdmin);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcChange);
        eCDynamicEntity * pEntity = NewEntity("wolf");
        {
            // Exists only to have the wolf's entry taken once. It is gone before the change, so
            // the next reference can profit at most from what is remembered and not from a
            // holding.
            eCEntityProxy const First(pEntity);
            EXPECT_EQ(References(*pEntity), 2);
        }
        // The returned pointer replaces the old one, which may have been released by the change.
        pEntity = Case.m_fnChange(pEntity);
        // References dereferences the entry, so the test has to stop here if the entity has none.
        ASSERT_NE(pEntity->GetEntityID(), nullptr);
        {
            eCEntityProxy const Again(pEntity);
            EXPECT_EQ(Again.GetEntity(), pEntity);
            // The pointer check above could pass with an old entry that still remembers the
            // entity; the identifier tells the two apart.
            EXPECT_EQ(Again.GetEntityID(), pEntity->GetID()) << "the entity's entry of now";
            EXPECT_EQ(References(*pEntity), 2) << "counted on that entry";
            // Made straight after Again with no change between, so this is the quick repeat. It
            // has to count like the others and raise the number to three.
            eCEntityProxy const Third(pEntity);
            EXPECT_EQ(References(*pEntity), 3);
        }
        EXPECT_EQ(References(*pEntity), 1) << "each gave exactly its holding back";
        pEntity->ReleaseReference();
    }
}

// A reference set from an entity again and again (a script call's self):
// set twice in a row it counts once more on the same entry; whatever
// changed since it was set, setting it from the entity gives the old entry
// back and holds the entity's entry of now, and no entry is left behind.
TEST_F(EntityProxyTest, AReferenceSetAgainFromAnEntityHoldsItsEntryOfNow)
{
    for (SEntryChange const & Case : EntryChanges(m_pSceneAdmin))
    {
        SCOPED_TRACE(Case.m_pcChange);
        TSI32 const       iEntries = Entries();
        eCDynamicEntity * pEntity  = NewEntity("wolf");
        // Lives through the change, unlike the first reference of the test before, so it still
        // holds the old entry when it is set again.
        eCEntityProxy     Set;
        Set.SetEntity(pEntity);
        EXPECT_EQ(Set.GetEntity(), pEntity);
        {
            eCEntityProxy Other;
            Other.SetEntity(pEntity);
            // The entity, Set and Other.
            EXPECT_EQ(References(*pEntity), 3);
            // Setting a reference to the entity it already holds must neither add a count nor lose
            // one.
            Other.SetEntity(pEntity);
            EXPECT_EQ(References(*pEntity), 3) << "set again to its own entity";
            EXPECT_EQ(Other.GetEntity(), pEntity);
        }
        EXPECT_EQ(References(*pEntity), 2);
        pEntity = Case.m_fnChange(pEntity);
        ASSERT_NE(pEntity->GetEntityID(), nullptr);
        // Has to do two things: give back the entry held since before the change, and take the one
        // that belongs to the entity now.
        Set.SetEntity(pEntity);
        EXPECT_EQ(Set.GetEntity(), pEntity);
        EXPECT_EQ(Set.GetEntityID(), pEntity->GetID()) << "the entity's entry of now";
        EXPECT_EQ(References(*pEntity), 2) << "counted on that entry";
        Set.SetEntity(static_cast<eCEntity *>(nullptr));
        EXPECT_EQ(Set.GetEntity(), nullptr);
        // Back to the entity's own count, so the setting after the change has added one holding
        // and not two.
        EXPECT_EQ(References(*pEntity), 1) << "its holding given back";
        pEntity->ReleaseReference();
        // In the last case Set kept the released wolf's entry until it was set to the bear. Had it
        // not been given back, one entry would remain here.
        EXPECT_EQ(Entries(), iEntries) << "no entry left behind";
    }
}

// A reference taken from an entity and let go again, call after call (a
// script call's self in the admin's unit): whatever changed since the last
// one, it holds the entity's entry of now and gives exactly its holding
// back; a reference that holds one already is set as SetEntity sets it, and
// letting go the last holder of an entity that went takes the entry with it.
TEST_F(EntityProxyTest, AReferenceTakenAndLetGoHoldsItsEntryOfNow)
{
    for (SEntryChange const & Case : EntryChanges(m_pSceneAdmin))
    {
        SCOPED_TRACE(Case.m_pcChange);
        TSI32 const       iEntries = Entries();
        eCDynamicEntity * pEntity  = NewEntity("wolf");
        eCEntityProxy     Self;
        // Takes a holding on an empty reference, which raises the count from one to two; LetGo
        // below undoes exactly that.
        Self.HoldEntity(pEntity);
        EXPECT_EQ(References(*pEntity), 2);
        // After this the reference is empty but can be used again, as the rest of the loop does
        // with the same object.
        Self.LetGo();
        EXPECT_FALSE(Self.IsEntityIDValid());
        EXPECT_EQ(References(*pEntity), 1);
        pEntity = Case.m_fnChange(pEntity);
        ASSERT_NE(pEntity->GetEntityID(), nullptr);
        // Self was emptied before the change, so it cannot rely on a holding of its own and must
        // find the entity's present entry.
        Self.HoldEntity(pEntity);
        EXPECT_EQ(Self.GetEntity(), pEntity);
        EXPECT_EQ(Self.GetEntityID(), pEntity->GetID()) << "the entity's entry of now";
        EXPECT_EQ(References(*pEntity), 2) << "counted on that entry";

        // Taken while the first entity's entry is registered, so only the bear's entry makes a
        // difference to it.
        TSI32 const       iBefore = Entries();
        eCDynamicEntity * pBear   = NewEntity("bear");
        // Called while Self still holds the other entity. The old holding has to be given back,
        // which the count of one on pEntity shows.
        Self.HoldEntity(pBear);
        EXPECT_EQ(Self.GetEntity(), pBear);
        EXPECT_EQ(References(*pEntity), 1) << "the entry held before given back";
        EXPECT_EQ(References(*pBear), 2);
        // With the bear gone, Self alone keeps its entry, so the number of entries stays one above
        // iBefore until LetGo.
        pBear->ReleaseReference();
        EXPECT_EQ(Self.GetEntity(), nullptr);
        EXPECT_EQ(Entries(), iBefore + 1) << "the reference keeps the entry of the entity that went";
        Self.LetGo();
        EXPECT_FALSE(Self.IsEntityIDValid());
        EXPECT_EQ(Entries(), iBefore) << "the last holder took the entry with it";
        // Null is accepted and leaves the reference empty.
        Self.HoldEntity(nullptr);
        EXPECT_FALSE(Self.IsEntityIDValid());
        pEntity->ReleaseReference();
        EXPECT_EQ(Entries(), iEntries) << "no entry left behind";
    }
}

// An owner's note of its entity's entry, taken after its references and
// offered before the next ones while another entity's entry was taken last
// in between: whatever changed since the note, the next reference made from
// the entity holds its entry of now and gives exactly its holding back.
TEST_F(EntityProxyTest, ANotedEntryIsOfferedOnlyWhileItStands)
{
    for (SEntryChange const & Case : EntryChanges(m_pSceneAdmin))
    {
        SCOPED_TRACE(Case.m_pcChange);
        eCDynamicEntity *  pEntity = NewEntity("wolf");
        eCDynamicEntity *  pOther  = NewEntity("bear");
        // Declared outside the inner blocks, because the note has to outlast the references it was
        // taken from.
        eSKnownEntityEntry Known;
        {
            eCEntityProxy const First(pEntity);
        }
        // Learned right after a reference to the entity was made, while that entry is still the
        // one taken last.
        Known.Learn(pEntity);
        {
            // Makes the other entity's entry the one taken last, so that the offer below has
            // something to replace.
            eCEntityProxy const Between(pOther);
        }
        // Nothing has changed since Learn, so the note still stands and becomes the entry taken
        // last again.
        Known.Offer(pEntity);
        EXPECT_EQ(g_LastHeldEntityEntry.m_pEntity, pEntity) << "the noted entry taken last again";
        {
            eCEntityProxy const Offered(pEntity);
            EXPECT_EQ(Offered.GetEntity(), pEntity);
            EXPECT_EQ(References(*pEntity), 2);
        }
        // The note is taken afresh from the reference just made, this time to be tested against a
        // change.
        Known.Learn(pEntity);
        {
            eCEntityProxy const Between(pOther);
        }
        pEntity = Case.m_fnChange(pEntity);
        ASSERT_NE(pEntity->GetEntityID(), nullptr);
        // The note may be outdated here, and in the last case it was learned from an entity that
        // no longer exists. Whether the offer is taken is not checked, only that the next
        // reference ends up on the entity's present entry.
        Known.Offer(pEntity);
        {
            eCEntityProxy const Again(pEntity);
            EXPECT_EQ(Again.GetEntity(), pEntity);
            EXPECT_EQ(Again.GetEntityID(), pEntity->GetID()) << "the entity's entry of now";
            EXPECT_EQ(References(*pEntity), 2) << "counted on that entry";
        }
        EXPECT_EQ(References(*pEntity), 1) << "its holding given back";
        pOther->ReleaseReference();
        pEntity->ReleaseReference();
    }
}

// ---------------------------------------------------------------------------
// Stream forms
// ---------------------------------------------------------------------------

TEST_F(EntityProxyTest, StreamFormsRoundTripAndRejectShortStreams)
{
    eCDynamicEntity *  pWolf = NewEntity("wolf");
    auto *             pSet  = AttachProbe<gCTestSet_PS>(*pWolf, "set");
    bCPropertyID const ID    = pWolf->GetID();
    // The identifier's bytes come from its own Write, so the tables below state where it stands in
    // a form and assume nothing about how it looks.
    std::vector<TSU8>  arrID;
    {
        bCMemoryStream IDStream;
        ID.Write(IDStream);
        arrID = Bytes(IDStream);
    }
    // Takes the head by value and appends the tail to that copy, so the shared byte vectors are
    // not changed.
    auto Join = [](std::vector<TSU8> a_arrHead, std::vector<TSU8> const & a_arrTail)
    {
        a_arrHead.insert(a_arrHead.end(), a_arrTail.begin(), a_arrTail.end());
        return a_arrHead;
    };
    // Text is written as a length in two bytes, the low one first, followed by the characters: 4,
    // 0 and then "wolf". The set's class name below has 12 characters and so begins with 12, 0.
    std::vector<TSU8> const arrName = {4, 0, 'w', 'o', 'l', 'f'};
    std::vector<TSU8> const arrSet  = {12, 0, 'g', 'C', 'T', 'e', 's', 't', 'S', 'e', 't', '_', 'P', 'S'};
    {
        bCMemoryStream NameStream;
        NameStream.Write(bCString("wolf"));
        // Ends the test at once if text is written in another way, since the forms below would all
        // fail for that one reason.
        ASSERT_EQ(Bytes(NameStream), arrName) << "the string form differs from what this table assumes";
    }

    // Wraps one reference class in functions, so that the same loop can run over classes with
    // different contents. IsUnchanged tells whether the target of a read still holds what it held
    // before the loop.
    struct Case
    {
        char const *                       pcName;
        std::vector<TSU8>                  arrExpected;
        std::function<void(bCOStream &)>   Write;
        std::function<TSBool(bCIStream &)> Read;
        std::function<TSBool()>            IsUnchanged; // after a failed read
    };
    // The classes come in pairs: one object is written, the other is read into. The second is
    // filled too, because an empty one could not show that a failed read had cleared it.
    eCEntityProxy         Entity(pWolf), EntityIn(pWolf);
    eCTemplateEntityProxy Template, TemplateIn;
    // Set by identifier although the wolf is no template. The stream carries the identifier only,
    // so the checks compare that and not the entity.
    Template.SetEntity(ID);
    TemplateIn.SetEntity(ID);
    eCEntityStringProxy Named(pWolf), NamedIn(pWolf);
    eCPropertySetProxy  SetProxy, SetProxyIn;
    SetProxy.SetPropertySetComfort(pSet);
    SetProxyIn.SetPropertySetComfort(pSet);
    eCPropertyProxy Property, PropertyIn;
    Property.SetExpression(bCString("a=\"1\""));
    // Differs from the written expression, so that a cut read which took over part of the text
    // would be noticed.
    PropertyIn.SetExpression(bCString("kept"));

    // After two leading bytes, the first four forms have a flag byte, and the content follows when
    // the flag is 1. The set form is two such parts in a row, first the name and then the entity.
    // The property form has no flag and goes straight on to the text, 5, 0 and five characters.
    // The set row is picked as arrCases[3] further down, so the order must stay.
    std::vector<Case> const arrCases = {
        {"entity", Join({1, 0, 1}, arrID), [&](bCOStream & s) { Entity.Write(s); },
         [&](bCIStream & s) { return EntityIn.Read(s); }, [&] { return EntityIn.GetEntity() == pWolf; }},
        {"template", Join({2, 0, 1}, arrID), [&](bCOStream & s) { Template.Write(s); },
         [&](bCIStream & s) { return TemplateIn.Read(s); }, [&] { return TemplateIn.GetEntityID() == ID; }},
        {"string", Join({1, 0, 1}, arrName), [&](bCOStream & s) { Named.Write(s); },
         [&](bCIStream & s) { return NamedIn.Read(s); }, [&] { return NamedIn.GetEntityName() == "wolf"; }},
        {"set", Join(Join({1, 0, 1}, arrSet), Join({1, 0, 1}, arrID)), [&](bCOStream & s) { SetProxy.Write(s); },
         [&](bCIStream & s) { return SetProxyIn.Read(s); },
         [&] { return SetProxyIn.GetPropertySet() == pSet && SetProxyIn.GetEntity() == pWolf; }},
        {"property",
         {1, 0, 5, 0, 'a', '=', '"', '1', '"'},
         [&](bCOStream & s) { Property.Write(s); },
         [&](bCIStream & s) { return PropertyIn.Read(s); },
         [&] { return PropertyIn.GetExpression() == "kept"; }},
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.pcName);
        bCMemoryStream Out;
        c.Write(Out);
        EXPECT_EQ(Bytes(Out), c.arrExpected);
        // Every cut short of the whole form fails and changes nothing.
        for (size_t n = 0; n < c.arrExpected.size(); ++n)
        {
            // Holds the first n bytes, from none at all up to one less than the complete form.
            bCMemoryStream In = Stream(std::vector<TSU8>(c.arrExpected.begin(), c.arrExpected.begin() + n));
            EXPECT_FALSE(c.Read(In)) << n << " bytes";
            // A reader therefore has to take in its whole form before it changes the reference;
            // assigning part by part would fail for the longer cuts.
            EXPECT_TRUE(c.IsUnchanged()) << n << " bytes";
        }
        bCMemoryStream In = Stream(c.arrExpected);
        EXPECT_TRUE(c.Read(In));
        EXPECT_EQ(In.GetRemainingSize(), 0);
    }
    // The targets have read the complete forms by now, so they must equal what was written.
    EXPECT_TRUE(EntityIn == Entity);
    EXPECT_TRUE(TemplateIn == Template);
    EXPECT_TRUE(NamedIn == Named);
    EXPECT_TRUE(SetProxyIn == SetProxy);
    EXPECT_EQ(PropertyIn.GetExpression(), bCString("a=\"1\""));

    // Through the entity interface both derived references write the plain
    // entity form, which a reader of entity references takes whole.
    Property.SetEntity(pWolf);
    // An unset reference, to show the short form that ends with a flag of 0.
    eCPropertySetProxy const Empty;
    // Proxy is a reference to the base class, so the calls in the loop go through the entity
    // interface although the objects are property set and property references.
    struct SBaseCase
    {
        char const *            pcName;
        eCEntityProxy const &   Proxy;
        std::vector<TSU8> const arrExpected;
    } const arrBaseCases[] = {
        {"set", SetProxy, Join({1, 0, 1}, arrID)},
        {"property", Property, Join({1, 0, 1}, arrID)},
        {"empty set", Empty, {1, 0, 0}},
    };
    for (SBaseCase const & c : arrBaseCases)
    {
        SCOPED_TRACE(c.pcName);
        bCMemoryStream ByWrite, ByOperator;
        c.Proxy.Write(ByWrite);
        // The operator has to write the same bytes as the Write function.
        c.Proxy >> ByOperator;
        EXPECT_EQ(Bytes(ByWrite), c.arrExpected);
        EXPECT_EQ(Bytes(ByOperator), c.arrExpected);
        bCMemoryStream In = Stream(c.arrExpected);
        eCEntityProxy  Reader;
        EXPECT_TRUE(Reader.Read(In));
        EXPECT_EQ(In.GetRemainingSize(), 0);
        // The form of an empty reference is only three bytes long, so a longer one carries an
        // identifier and must lead to the wolf.
        EXPECT_EQ(Reader.GetEntity(), c.arrExpected.size() > 3 ? pWolf : nullptr);
    }
    // Reading through the entity interface reads their own form.
    bCMemoryStream     Own = Stream(arrCases[3].arrExpected);
    eCPropertySetProxy ReadBack;
    // Called through the base type, but the bytes are those of the set form. The read must reach
    // the derived class, or the set would not be found afterwards.
    static_cast<eCEntityProxy &>(ReadBack) << Own;
    EXPECT_EQ(ReadBack.GetPropertySet(), pSet);

    pWolf->ReleaseReference();
}

TEST_F(EntityProxyTest, AFalseFlagReadLeavesNoReference)
{
    eCDynamicEntity * pWolf = NewEntity("wolf");
    auto *            pSet  = AttachProbe<gCTestSet_PS>(*pWolf, "set");

    eCEntityProxy         Entity(pWolf);
    eCTemplateEntityProxy Template;
    Template.SetEntity(pWolf->GetID());
    eCEntityStringProxy Named(pWolf);
    eCPropertySetProxy  SetProxy;
    SetProxy.SetPropertySetComfort(pSet);

    // The third byte is the flag. With 0 nothing follows, and the read succeeds with an empty
    // reference instead of failing for want of an identifier.
    bCMemoryStream EntityIn   = Stream({1, 0, 0});
    bCMemoryStream TemplateIn = Stream({2, 0, 0});
    bCMemoryStream NamedIn    = Stream({1, 0, 0});
    // No set name: the name stays, the entity part is read.
    bCMemoryStream SetIn = Stream({1, 0, 0, 1, 0, 0});
    EXPECT_TRUE(Entity.Read(EntityIn));
    EXPECT_TRUE(Template.Read(TemplateIn));
    EXPECT_TRUE(Named.Read(NamedIn));
    EXPECT_TRUE(SetProxy.Read(SetIn));
    EXPECT_FALSE(Entity.IsEntityIDValid());
    EXPECT_FALSE(Template.IsEntityIDValid());
    EXPECT_FALSE(Named.IsEntityIDValid());
    EXPECT_FALSE(Named.IsEntityNameValid());
    EXPECT_FALSE(SetProxy.IsEntityIDValid());
    // The name survives while the entity is dropped, so the reference still knows which set it
    // wants but has nobody to ask for it.
    EXPECT_EQ(SetProxy.GetPropertySetType(), bCString("gCTestSet_PS"));
    EXPECT_EQ(SetProxy.GetPropertySet(), nullptr);
    // All four references counted on the wolf before; after the reads only its own count is left.
    EXPECT_EQ(References(*pWolf), 1);
    pWolf->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Name references
// ---------------------------------------------------------------------------

TEST_F(EntityProxyTest, ANameReferenceCachesLivingEntitiesOnly)
{
    // Made from a name that no entity has yet. The name is looked up when the reference is asked,
    // so the entity may come later.
    eCEntityStringProxy Proxy(bCString("wolf"));
    EXPECT_EQ(Proxy.GetEntity(), nullptr);
    EXPECT_FALSE(Proxy.IsEntityIDValid());

    eCDynamicEntity * pWolf = NewEntity("wolf");
    EXPECT_EQ(Proxy.GetEntity(), pWolf);
    // The successful search has cached the entity, and from now on the reference counts on its
    // entry.
    EXPECT_TRUE(Proxy.IsEntityIDValid());
    EXPECT_EQ(References(*pWolf), 2);
    // The same name changes nothing; another drops the cache.
    Proxy.SetEntity(bCString("wolf"));
    EXPECT_TRUE(Proxy.IsEntityIDValid());
    Proxy.SetEntity(bCString("bear"));
    EXPECT_FALSE(Proxy.IsEntityIDValid());
    EXPECT_EQ(Proxy.GetEntity(), nullptr);

    eCDynamicEntity * pBear = NewEntity("bear");
    // Killed but not released, so the bear still exists under its name. The search must pass it
    // over and cache nothing.
    pBear->Kill();
    EXPECT_EQ(Proxy.GetEntity(), nullptr);
    EXPECT_FALSE(Proxy.IsEntityIDValid());
    // A killed entity is answered as null also once cached.
    Proxy.SetEntity(pWolf);
    pWolf->Kill();
    EXPECT_EQ(Proxy.GetEntity(), nullptr);
    // Unlike an entity killed before it was found, a cached one keeps its entry held; only the
    // answer becomes null.
    EXPECT_TRUE(Proxy.IsEntityIDValid());

    eCEntityStringProxy Copy(Proxy);
    EXPECT_TRUE(Copy == Proxy);
    // The entity, Proxy and Copy. A copy takes a holding of its own.
    EXPECT_EQ(References(*pWolf), 3);
    // Setting by identifier also takes over the name of the entity found, even though the bear has
    // been killed.
    Copy.SetEntity(pBear->GetID());
    EXPECT_EQ(Copy.GetEntityName(), bCString("bear"));
    Copy.SetEntity(RandomID());
    // No entity has this identifier, so there is no name to take, and the former one must not be
    // left behind.
    EXPECT_FALSE(Copy.IsEntityNameValid());
    Proxy.Destroy();
    // Copy gave up the wolf when it was set to the bear and Proxy has just done so, which leaves
    // the entity's own count.
    EXPECT_EQ(References(*pWolf), 1);
    pWolf->ReleaseReference();
    pBear->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Template references
// ---------------------------------------------------------------------------

TEST_F(EntityProxyTest, ATemplateReferenceStandsForASingleTemplateOnly)
{
    // Two arrangements are compared: a helper parent with one template below it, and one with two.
    // Only the first stands for a definite template.
    eCTemplateEntity * pSingle = eCTemplateEntity::CreateNewEntity();
    pSingle->SetAsHelperParent();
    eCTemplateEntity * pCrate = eCTemplateEntity::CreateNewEntity();
    pCrate->SetName(bCString("Crate"));
    pSingle->AttachChild(pCrate);
    pCrate->ReleaseReference();

    eCTemplateEntity * pMulti = eCTemplateEntity::CreateNewEntity();
    pMulti->SetAsHelperParent();
    eCTemplateEntity * arrParts[2];
    // Loops over references to the pointers, so that the array itself is filled and its parts can
    // be used below.
    for (eCTemplateEntity *& pPart : arrParts)
    {
        pPart = eCTemplateEntity::CreateNewEntity();
        pPart->SetName(bCString("Barrel"));
        pMulti->AttachChild(pPart);
        pPart->ReleaseReference();
    }

    eCTemplateEntityProxy Proxy(pSingle);
    // Set to the helper parent, the reference answers the single template below it.
    EXPECT_EQ(Proxy.GetEntity(), pCrate);
    EXPECT_EQ(Proxy.GetAddress(), bCString("Crate.."));
    Proxy.SetEntity(pCrate);
    EXPECT_EQ(Proxy.GetEntity(), pCrate);
    Proxy.SetEntity(arrParts[0]);
    // A part of the pair is held by its identifier, yet it gives no entity, because it is not a
    // single template. A valid identifier alone therefore does not promise an answer.
    EXPECT_TRUE(Proxy.IsEntityIDValid());
    EXPECT_EQ(Proxy.GetEntity(), nullptr);
    Proxy.SetEntity(pMulti);
    EXPECT_EQ(Proxy.GetEntity(), nullptr);
    EXPECT_EQ(Proxy.GetAddress(), bCString("..."));
    // By name only single templates are found.
    Proxy.SetEntity(bCString("Barrel"));
    // The name does exist, twice even, but the search leaves such templates out and the reference
    // ends up empty.
    EXPECT_FALSE(Proxy.IsEntityIDValid());
    Proxy.SetEntity(bCString("Crate"));
    EXPECT_EQ(Proxy.GetEntity(), pCrate);

    eCTemplateEntityProxy Copy(Proxy);
    EXPECT_TRUE(Copy == Proxy);
    // The crate itself, Proxy and Copy.
    EXPECT_EQ(References(*pCrate), 3);
    // Create succeeds and leaves the reference empty, giving back what it held.
    EXPECT_TRUE(Copy.Create());
    EXPECT_FALSE(Copy.IsEntityIDValid());
    Proxy.Destroy();
    EXPECT_EQ(References(*pCrate), 1);
    // The children were released right after attaching, so they depend on their parents from then
    // on.
    pSingle->ReleaseReference();
    pMulti->ReleaseReference();
}

// A template reference keeps knowing that its entry is registered while no
// entry went; the answer still follows its template's going, another
// entry's coming and going, and the registry's emptying, after which the
// entry is never read again (the sanitizer tree would report the read).
TEST_F(EntityProxyTest, ATemplateReferenceAnswersItsTemplateUntilItOrTheRegistryGoes)
{
    eCTemplateEntity * pCrate = eCTemplateEntity::CreateNewEntity();
    pCrate->SetName(bCString("Crate"));
    eCTemplateEntity * pBarrel = eCTemplateEntity::CreateNewEntity();
    pBarrel->SetName(bCString("Barrel"));
    eCTemplateEntityProxy Proxy(pCrate);
    // The second query can use what the first one found out about the entry, and it must give the
    // same answer.
    for (TSI32 i = 0; i < 2; ++i)
        EXPECT_EQ(Proxy.GetEntity(), pCrate) << "asked again";
    Proxy.SetEntity(pBarrel);
    EXPECT_EQ(Proxy.GetEntity(), pBarrel) << "the answer follows each new template";
    EXPECT_EQ(References(*pCrate), 1) << "the old template's entry was let go";
    // Its entry goes again at once. The reference then has to confirm that its own entry is still
    // registered and must not lose the barrel over it.
    eCTemplateEntity * pPassing = eCTemplateEntity::CreateNewEntity();
    pPassing->ReleaseReference();
    EXPECT_EQ(Proxy.GetEntity(), pBarrel) << "another entry came and went";
    EXPECT_EQ(Proxy.GetEntityID(), pBarrel->GetID());
    pBarrel->ReleaseReference();
    // Proxy still holds the entry of the barrel, but no template stands behind it any more.
    EXPECT_EQ(Proxy.GetEntity(), nullptr) << "the template went";

    auto * pHeld = new eCTemplateEntityProxy(pCrate);
    EXPECT_EQ(pHeld->GetEntity(), pCrate);
    // Two references are alive at this point: pHeld on the crate and Proxy on the entry the barrel
    // left behind.
    m_pSceneAdmin->Destroy();
    EXPECT_EQ(pHeld->GetEntity(), nullptr) << "the entry went with the registry";
    // The identifier is kept in the entry, which is gone, so an invalid one has to be returned
    // without looking there.
    EXPECT_FALSE(pHeld->GetEntityID().IsValid());
    delete pHeld;
    // Emptied while there is no registry, so Proxy must let go without touching its former entry.
    Proxy.Destroy();
    m_pSceneAdmin->Create();
    pCrate->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Property-set and property references
// ---------------------------------------------------------------------------

TEST_F(EntityProxyTest, APropertySetReferenceHoldsNameAndEntity)
{
    eCDynamicEntity * pWolf = NewEntity("wolf");
    auto *            pSet  = AttachProbe<gCTestSet_PS>(*pWolf, "set");

    eCPropertySetProxy Proxy;
    // A reference without a set name answers this word and not an empty text.
    EXPECT_EQ(Proxy.GetPropertySetType(), bCString("None"));
    EXPECT_EQ(Proxy.GetAddress(), bCString("..."));
    // Takes the class name and the entity from the set in one call.
    Proxy.SetPropertySetComfort(pSet);
    EXPECT_TRUE(Proxy.IsPropertySetValid());
    EXPECT_EQ(Proxy.GetEntity(), pWolf);
    // The parts are entity, set and property. The last is empty here, but its dot is still
    // written.
    EXPECT_EQ(Proxy.GetAddress(), bCString("wolf.gCTestSet_PS."));

    // A name alone drops the entity.
    Proxy.SetPropertySet(bCString("gCTestSet_PS"));
    EXPECT_FALSE(Proxy.IsEntityIDValid());
    EXPECT_EQ(Proxy.GetPropertySet(), nullptr);
    // Looks the entity up by its name, so one address restores both parts of the reference.
    Proxy.SetAddress(bCString("wolf.gCTestSet_PS."));
    EXPECT_EQ(Proxy.GetPropertySet(), pSet);

    eCPropertySetProxy Copy(Proxy);
    EXPECT_TRUE(Copy == Proxy);
    // Assigning to itself must keep the name and the entity.
    Copy = Copy;
    EXPECT_EQ(Copy.GetPropertySet(), pSet);
    Copy.SetPropertySet(static_cast<eCEntityPropertySet const *>(nullptr));
    EXPECT_FALSE(Copy.IsEntityIDValid());
    EXPECT_FALSE(Copy.IsPropertySetNameValid());
    // A set of no entity clears everything.
    Copy.SetAddress(bCString("wolf.gCTestSet_PS."));
    auto * pLoose = static_cast<gCTestSet_PS *>(gCTestSet_PS::CreateObject());
    Copy.SetPropertySetComfort(pLoose);
    // The set can go at once, as the reference holds nothing after being given a set without an
    // entity.
    pLoose->ReleaseReference();
    EXPECT_FALSE(Copy.IsEntityIDValid());
    EXPECT_FALSE(Copy.IsPropertySetNameValid());

    // A set taken off a living entity is not answered any more.
    EXPECT_TRUE(pWolf->RemovePropertySet(pSet));
    EXPECT_EQ(Proxy.GetPropertySet(), nullptr);
    EXPECT_FALSE(Proxy.IsPropertySetValid());
    auto * pNew = AttachProbe<gCTestSet_PS>(*pWolf, "new");
    // The reference was not set again. It keeps the class name and asks the entity for it each
    // time, so the new set of the same class is found in place of the one removed.
    EXPECT_EQ(Proxy.GetPropertySet(), pNew);
    pWolf->ReleaseReference();
}

TEST_F(EntityProxyTest, APropertyReferenceReadsAndSetsValuesByExpression)
{
    eCDynamicEntity * pWolf = NewEntity("wolf");
    auto *            pSet  = AttachProbe<gCTestSet_PS>(*pWolf, "set");
    pSet->m_iValue          = 7;

    eCPropertyProxy Proxy;
    // Without an address there is nothing to read, set or execute; the three calls report that by
    // an empty value or false.
    EXPECT_EQ(Proxy.GetValue(), bCString());
    EXPECT_FALSE(Proxy.SetValue(bCString("3")));
    EXPECT_FALSE(Proxy.Execute());
    Proxy.SetAddress(bCString("wolf.gCTestSet_PS.Value"));
    EXPECT_TRUE(Proxy.IsAddressValid());
    EXPECT_EQ(Proxy.GetAddress(), bCString("wolf.gCTestSet_PS.Value"));
    EXPECT_EQ(Proxy.GetValue(), bCString("7"));
    // The text is converted to the property's type, and the check below reads the set's member
    // directly to see it arrive.
    EXPECT_TRUE(Proxy.SetValue(bCString("12")));
    EXPECT_EQ(pSet->m_iValue, 12);

    // bResult is what Execute returns, the other two are the set's contents afterwards. The
    // contents carry over from row to row, so a row that changes nothing repeats the values before
    // it.
    struct Case
    {
        char const * pcExpression;
        TSBool       bResult;
        TSI32        iValue;
        char const * pcText;
    };
    // The rows depend on their order: 42 is written by the first and still expected in the fifth.
    // The last row shows that the quoted value is assigned whatever the operator, as "+" with 5
    // gives 5 and not 47.
    Case const arrCases[] = {
        {"wolf.gCTestSet_PS.Value = \"42\"", TSTrue, 42, ""},
        {"wolf.gCTestSet_PS.Text=\"hello\"", TSTrue, 42, "hello"},
        {"wolf.gCTestSet_PS.Value", TSTrue, 42, "hello"},            // an address only
        {"wolf.gCTestSet_PS.Missing = \"1\"", TSFalse, 42, "hello"}, // no such property
        {"bear.gCTestSet_PS.Value = \"1\"", TSFalse, 42, "hello"},   // no such entity
        {"wolf.gCTestSet_PS.Value + \"5\"", TSTrue, 5, "hello"},     // operators are not interpreted
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(c.pcExpression);
        Proxy.SetExpression(bCString(c.pcExpression));
        EXPECT_EQ(Proxy.Execute(), c.bResult);
        EXPECT_EQ(pSet->m_iValue, c.iValue);
        EXPECT_EQ(pSet->m_strText, bCString(c.pcText));
        // Naming the set on the way cleared the expression.
        EXPECT_EQ(Proxy.GetExpression(), bCString());
    }

    // Copies carry the expression only; comparison takes the property name.
    Proxy.SetAddress(bCString("wolf.gCTestSet_PS.Value"));
    Proxy.SetExpression(bCString("x"));
    eCPropertyProxy Copy(Proxy);
    EXPECT_EQ(Copy.GetExpression(), bCString("x"));
    EXPECT_FALSE(Copy.IsEntityIDValid());
    // The copy came without entity and set, so it is given the address before the two can be
    // equal.
    Copy.SetAddress(bCString("wolf.gCTestSet_PS.Value"));
    EXPECT_TRUE(Copy == Proxy);
    // Entity and set still agree; the property name alone makes the difference.
    Copy.SetProperty(bCString("Text"));
    EXPECT_FALSE(Copy == Proxy);
    Copy.SetProperty(bCString());
    EXPECT_FALSE(Copy.IsPropertyNameValid());
    // Without a property name the address is empty as a whole, not just cut after the set.
    EXPECT_EQ(Copy.GetAddress(), bCString());
    pWolf->ReleaseReference();
}

// Both functions work on text only, so no scene is needed. The outputs are filled with "?" first,
// which shows whether a part was assigned or left alone.
TEST(PropertyProxyText, AddressesAndExpressionsSplit)
{
    struct AddressCase
    {
        char const * pcAddress;
        char const * pcEntity; // "?" when not assigned
        char const * pcSet;
        char const * pcProperty;
    };
    // The address is divided from its end: the last part is the property, the one before it the
    // set, and everything further left the entity. In "a.b.S.P" the entity therefore keeps its
    // dot. With fewer than two dots the entity is not assigned; a text without a dot counts as the
    // set and gives an empty property.
    AddressCase const arrAddresses[] = {
        {"E.S.P", "E", "S", "P"}, {"E.S.", "E", "S", ""}, {"E..", "E", "", ""}, {"a.b.S.P", "a.b", "S", "P"},
        {"S.P", "?", "S", "P"},   {"S", "?", "S", ""},    {"", "?", "", ""},
    };
    for (AddressCase const & c : arrAddresses)
    {
        SCOPED_TRACE(c.pcAddress);
        bCString strEntity("?"), strSet("?"), strProperty("?");
        eCPropertyProxy::SplitAddress(bCString(c.pcAddress), strEntity, strSet, strProperty);
        EXPECT_EQ(strEntity, bCString(c.pcEntity));
        EXPECT_EQ(strSet, bCString(c.pcSet));
        EXPECT_EQ(strProperty, bCString(c.pcProperty));
    }

    // The expected address, operator and value of one expression. No row expects "?", so all three
    // outputs have to be assigned, even for an empty text.
    struct ExpressionCase
    {
        char const * pcExpression;
        char const * pcAddress;
        char const * pcOperator;
        char const * pcValue;
    };
    // The address ends at the first operator character, the operator runs up to the first quote,
    // and the value reaches from there to the last quote. Blanks around address and operator are
    // dropped. Quotes inside the value become blanks, so "a "b" c" turns into a, two blanks, b,
    // two blanks, c. Without a quote nothing ends the operator, which then takes in the rest: "-
    // 5".
    ExpressionCase const arrExpressions[] = {
        {" E.S.P = \"v\" ", "E.S.P", "=", "v"},
        {"E.S.P+=\"a \"b\" c\"", "E.S.P", "+=", "a  b  c"},
        {"E.S.P * \"\"", "E.S.P", "*", ""},
        {"E.S.P - 5", "E.S.P", "- 5", ""}, // no quote: no value
        {"  E.S.P  ", "E.S.P", "", ""},    // none of the operator characters
        {"x/\"1\"", "x", "/", "1"},
        {"", "", "", ""},
    };
    for (ExpressionCase const & c : arrExpressions)
    {
        SCOPED_TRACE(c.pcExpression);
        bCString strAddress("?"), strOperator("?"), strValue("?");
        eCPropertyProxy::SplitExpression(bCString(c.pcExpression), strAddress, strOperator, strValue);
        EXPECT_EQ(strAddress, bCString(c.pcAddress));
        EXPECT_EQ(strOperator, bCString(c.pcOperator));
        EXPECT_EQ(strValue, bCString(c.pcValue));
    }
}
