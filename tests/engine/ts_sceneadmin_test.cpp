/*
 * Exercises the scene admin through the test fixture's m_pSceneAdmin: identifier entries shared by
 * proxies and entities, look-ups by name and part of a name, template filters, shut-down, the
 * statistics page and the list of deleted templates. Many tests run a table of cases through one
 * loop, and the case name printed on failure tells which row broke. Entities and templates are
 * reference counted, so a test gives back what it creates, and a test that shuts the admin down
 * calls Create again before it releases anything. Expected counts often depend on exactly which
 * objects are alive at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_statistic.h"
#include "ts_filesandbox.h"
#include "ts_geometrytesting.h"

namespace
{
    using SceneAdminTest = DynamicTest;

    // A fresh identifier for each call keeps the cases of a test apart: an entry left over from
    // one case cannot be found by the next.
    bCPropertyID RandomID()
    {
        bCPropertyID ID;
        ID.CreateRandom();
        return ID;
    }

    // The sink handed to SetTraceSink is a plain function and carries no state, so the lines live
    // in a function-local static. They last as long as the process, which is why a test has to
    // clear them before it records.
    std::vector<std::string> & TraceLines()
    {
        static std::vector<std::string> s_arrLines;
        return s_arrLines;
    }

    // Has the signature that SetTraceSink takes. The text is copied into a std::string, so the
    // recorded line does not depend on the caller's string after the call.
    void RecordTrace(bCString const & a_strLine)
    {
        TraceLines().push_back(a_strLine.GetText());
    }

    // The page's lines as "text" in order.
    std::vector<std::string> Lines(eCStatisticText const & a_Page)
    {
        std::vector<std::string> arrLines;
        for (TSI32 i = 0; i < a_Page.GetItemCount(); ++i)
            arrLines.push_back(a_Page.GetItemAt(i).m_strText.GetText());
        return arrLines;
    }

    // A page whose Update does nothing, so its lines are exactly those that FillStatistics wrote
    // from the figures a test made up, with no live measurements mixed in.
    class eCPageProbe : public eCStatisticText
    {
    public:
        eCStatisticView * CreateView(eCGuiWindow2 *) override { return nullptr; }
        void              Update() override {}
    };
} // namespace

// ---------------------------------------------------------------------------
// Identifier registry
// ---------------------------------------------------------------------------

TEST_F(SceneAdminTest, AProxyEntryIsCompletedByItsEntityAndOutlivesIt)
{
    bCPropertyID const ID       = RandomID();
    // Later counts are compared with this starting value, so the test does not depend on how many
    // entries the registry already holds.
    TSI32 const        iEntries = m_pSceneAdmin->GetEntityRegistry().GetCount();

    eSEntityID * pProxy = m_pSceneAdmin->RegisterEntityProxy(ID);
    ASSERT_NE(pProxy, nullptr);
    EXPECT_EQ(pProxy->m_pEntity, nullptr);
    // The proxy itself is the one reference. Until an entity arrives the entry has the neutral
    // kind Node and a look-up of its identifier answers null, although the entry exists.
    EXPECT_EQ(pProxy->m_u16ReferenceCount, 1);
    EXPECT_EQ(pProxy->m_u8Kind, eEEntityType_Node);
    EXPECT_EQ(pProxy->GetID(), ID);
    EXPECT_EQ(m_pSceneAdmin->GetEntity(ID, eEEntityType_Node), nullptr);

    // The entity takes the proxy's entry.
    eCDynamicEntity * pEntity = NewEntity("wolf");
    // SetID moves the entity from the identifier it had to the waiting entry: 1 reference of the
    // proxy plus 1 of the entity makes 2, and the kind changes from Node to Dynamic. The address
    // stays the same, so a proxy registered earlier reaches the entity without registering again.
    pEntity->SetID(ID);
    EXPECT_EQ(pEntity->GetEntityID(), pProxy);
    EXPECT_EQ(pProxy->m_pEntity, pEntity);
    EXPECT_EQ(pProxy->m_u16ReferenceCount, 2);
    EXPECT_EQ(pProxy->m_u8Kind, eEEntityType_Dynamic);
    EXPECT_EQ(pProxy->GetDynamicEntity(), pEntity);
    EXPECT_EQ(pProxy->GetTemplateEntity(), nullptr);
    // The kind asked for does not filter.
    EXPECT_EQ(m_pSceneAdmin->GetEntity(ID, eEEntityType_Template), pEntity);

    // A second proxy registration through the node counts on the same entry.
    eSEntityID * pSecond = m_pSceneAdmin->RegisterEntityProxy(pEntity);
    EXPECT_EQ(pSecond, pProxy);
    EXPECT_EQ(pProxy->m_u16ReferenceCount, 3);
    // The pointer is passed by reference and set to null, and the count falls from 3 back to 2:
    // one for the first proxy, one for the entity.
    EXPECT_TRUE(m_pSceneAdmin->UnregisterEntityProxy(pSecond));
    EXPECT_EQ(pSecond, nullptr);

    // The entity goes; the proxy's entry stays without it.
    pEntity->ReleaseReference();
    EXPECT_EQ(pProxy->m_pEntity, nullptr);
    EXPECT_EQ(pProxy->m_u16ReferenceCount, 1);
    EXPECT_EQ(m_pSceneAdmin->GetEntity(ID, eEEntityType_Node), nullptr);
    // One more than at the start: the proxy's entry is left, and the identifier that the entity
    // had before SetID has left no entry behind.
    EXPECT_EQ(m_pSceneAdmin->GetEntityRegistry().GetCount(), iEntries + 1);

    EXPECT_TRUE(m_pSceneAdmin->UnregisterEntityProxy(pProxy));
    EXPECT_EQ(pProxy, nullptr);
    EXPECT_EQ(m_pSceneAdmin->GetEntityRegistry().GetCount(), iEntries);
}

// More holders than the 16-bit count can tell: the count stops at 0xFFFF
// and then stays, so releasing as many as were counted never frees an
// entry that the holders beyond the count still use.
TEST_F(SceneAdminTest, ASaturatedProxyCountKeepsItsEntry)
{
    bCPropertyID const        ID = RandomID();
    // 70000 holders against a highest count of 65535 leaves 4465 registrations that the count
    // cannot show.
    std::vector<eSEntityID *> arrHolders(70000, nullptr);
    for (eSEntityID *& pHolder : arrHolders)
        pHolder = m_pSceneAdmin->RegisterEntityProxy(ID);
    ASSERT_NE(arrHolders[0], nullptr);
    EXPECT_EQ(arrHolders[0]->m_u16ReferenceCount, 0xFFFF);
    // Unregistering sets the holder's pointer to null, so the address is copied first for the
    // checks that follow.
    eSEntityID * const pEntry = arrHolders[0];
    // Releases holders 0 to 65534, as many as the count shows. If a full count were lowered like
    // any other it would reach 0 here and the entry would vanish under the remaining 4465 holders.
    for (size_t i = 0; i < 0xFFFF; ++i)
        EXPECT_TRUE(m_pSceneAdmin->UnregisterEntityProxy(arrHolders[i]));
    ASSERT_TRUE(m_pSceneAdmin->IsRegisteredEntry(pEntry)) << "the holders beyond the count still use it";
    EXPECT_EQ(pEntry->GetID(), ID);
    // An entity that takes the entry later and leaves again keeps it too.
    eCDynamicEntity * pEntity = NewEntity("wolf");
    // Taking the entry and leaving it are one step up and one step down. A full count must ignore
    // both, since following the step down alone would start it falling towards 0.
    pEntity->SetID(ID);
    EXPECT_EQ(pEntity->GetEntityID(), pEntry);
    pEntity->ReleaseReference();
    EXPECT_TRUE(m_pSceneAdmin->IsRegisteredEntry(pEntry));
    EXPECT_EQ(pEntry->m_pEntity, nullptr);
    // The remaining 4465 releases still succeed, because the entry is still registered when they
    // come.
    for (size_t i = 0xFFFF; i < arrHolders.size(); ++i)
        EXPECT_TRUE(m_pSceneAdmin->UnregisterEntityProxy(arrHolders[i]));
}

// RegisterEntity gives a newcomer the wanted identifier if no other entity has it, and otherwise
// an entry under a different identifier. It does not fail and does not push the present holder
// out.
TEST_F(SceneAdminTest, AnIdentifierIsSharedByNoTwoEntities)
{
    enum EHolder
    {
        Nobody,
        AProxy,
        AnotherEntity,
        TheSameNode
    };
    struct SCase
    {
        char const * m_pcName;
        EHolder      m_enuHolder;
        bool         m_bKeepsIdentifier;
        // A proxy's reference is kept when an entity joins, so that row expects 1 + 1 = 2.
        // Registering the same node again under its own identifier adds nothing, so that row stays
        // at 1.
        TSU16        m_u16Count; // of the newcomer's entry
    } const arrCases[] = {
        {"free identifier", Nobody, true, 1},
        {"held by a proxy only", AProxy, true, 2},
        {"held by another entity", AnotherEntity, false, 1},
        {"the node's own identifier again", TheSameNode, true, 1},
    };
    for (SCase const & Case : arrCases)
    {
        bCPropertyID const ID = RandomID();
        eCTestEntity       Newcomer; // registered under a random identifier of its own
        eSEntityID *       pProxy    = nullptr;
        eCTestEntity *     pHolder   = nullptr;
        eSEntityID *       pOwnEntry = nullptr;
        if (Case.m_enuHolder == AProxy)
            pProxy = m_pSceneAdmin->RegisterEntityProxy(ID);
        if (Case.m_enuHolder == AnotherEntity)
            pHolder = new eCTestEntity;
        // Registers the node a first time, so that the call under test below is the second one
        // with the same node and identifier.
        if (Case.m_enuHolder == TheSameNode)
            pOwnEntry = m_pSceneAdmin->RegisterEntity(&Newcomer, ID);
        // The other entity already has an identifier of its own, so the contested one is read from
        // it. In the other rows the contested identifier is ID.
        bCPropertyID const HolderID = pHolder ? pHolder->GetID() : ID;

        eSEntityID * pEntry = m_pSceneAdmin->RegisterEntity(&Newcomer, HolderID);
        ASSERT_NE(pEntry, nullptr) << Case.m_pcName;
        // Compares two truth values: with another entity as holder the identifiers have to differ,
        // and in the other three rows they have to match.
        EXPECT_EQ(pEntry->GetID() == HolderID, Case.m_bKeepsIdentifier) << Case.m_pcName;
        EXPECT_EQ(pEntry->m_pEntity, &Newcomer) << Case.m_pcName;
        EXPECT_EQ(pEntry->m_u16ReferenceCount, Case.m_u16Count) << Case.m_pcName;
        EXPECT_EQ(m_pSceneAdmin->GetEntity(pEntry->GetID(), eEEntityType_Node), &Newcomer) << Case.m_pcName;
        if (pHolder)
        {
            // The holder must still answer to its identifier after the newcomer was turned away
            // from it.
            EXPECT_EQ(m_pSceneAdmin->GetEntity(HolderID, eEEntityType_Node), pHolder) << Case.m_pcName;
        }
        if (pOwnEntry)
        {
            EXPECT_EQ(pEntry, pOwnEntry) << Case.m_pcName << ": one node, one entry";
        }

        // The newcomer's reference goes first, then the proxy's or the other entity's. Only after
        // both are gone can the look-up at the end of the loop be expected to answer null in all
        // four rows.
        EXPECT_TRUE(m_pSceneAdmin->UnregisterEntity(pEntry)) << Case.m_pcName;
        if (pProxy)
        {
            EXPECT_TRUE(m_pSceneAdmin->UnregisterEntityProxy(pProxy)) << Case.m_pcName;
        }
        if (pHolder)
            pHolder->ReleaseReference();
        EXPECT_EQ(m_pSceneAdmin->GetEntity(HolderID, eEEntityType_Node), nullptr) << Case.m_pcName;
    }
}

// Shutdown closes registration and Create opens it again, while the entries themselves survive in
// between. Destroy is the call that empties the registry.
TEST_F(SceneAdminTest, RegistrationIsClosedOutsideCreateToShutdown)
{
    eCTestEntity       Entity;
    bCPropertyID const ID     = RandomID();
    eSEntityID *       pEntry = m_pSceneAdmin->RegisterEntityProxy(ID);
    ASSERT_NE(pEntry, nullptr);

    // Null is unregistered at once while registration is open.
    eSEntityID * pNull = nullptr;
    EXPECT_TRUE(m_pSceneAdmin->UnregisterEntity(pNull));
    EXPECT_TRUE(m_pSceneAdmin->UnregisterEntityProxy(pNull));
    // A null node gets no entry even while registration is open, so ID keeps the single reference
    // of the proxy above.
    EXPECT_EQ(m_pSceneAdmin->RegisterEntity(nullptr, ID), nullptr);

    ASSERT_EQ(m_pSceneAdmin->Shutdown(), bEResult_Ok);
    EXPECT_FALSE(eCSceneAdmin::IsInitialised());
    EXPECT_EQ(m_pSceneAdmin->RegisterEntity(&Entity, RandomID()), nullptr);
    EXPECT_EQ(m_pSceneAdmin->RegisterEntityProxy(RandomID()), nullptr);
    EXPECT_EQ(m_pSceneAdmin->RegisterEntityProxy(&Entity), nullptr);
    // The unregister calls take the pointer by reference, so a copy is handed in and pEntry stays
    // usable for the checks below, whatever the refused call does to its argument.
    eSEntityID * pKept = pEntry;
    EXPECT_FALSE(m_pSceneAdmin->UnregisterEntityProxy(pKept));
    // The same null pointer was accepted before Shutdown, so it is the closed registration that
    // decides here and not the pointer.
    EXPECT_FALSE(m_pSceneAdmin->UnregisterEntity(pNull));
    // The registry was left alone.
    EXPECT_EQ(pEntry->m_u16ReferenceCount, 1);
    EXPECT_EQ(pEntry->GetID(), ID);

    // Create does not drop existing entries: the proxy registered before the shut-down can still
    // be released afterwards.
    m_pSceneAdmin->Create();
    EXPECT_TRUE(m_pSceneAdmin->UnregisterEntityProxy(pEntry));

    // An entry released through another copy of its address is not touched
    // through the first one again.
    eSEntityID * pFirst = m_pSceneAdmin->RegisterEntityProxy(ID);
    eSEntityID * pCopy  = pFirst;
    // The entry had one reference, so this release removes it and pFirst is left with the address
    // of an entry that no longer exists. The next call reports false for it, yet still sets the
    // pointer to null.
    EXPECT_TRUE(m_pSceneAdmin->UnregisterEntityProxy(pCopy));
    EXPECT_FALSE(m_pSceneAdmin->UnregisterEntityProxy(pFirst));
    EXPECT_EQ(pFirst, nullptr);
    EXPECT_EQ(m_pSceneAdmin->GetEntity(ID, eEEntityType_Node), nullptr);
}

TEST_F(SceneAdminTest, CreateSizesTheRegistriesAndDestroyEmptiesTheIdentifiers)
{
    // Create gives the identifier registry 9973 buckets and both name registries 967. After
    // Destroy the identifier registry is down to 43, so a later Create has to size it again.
    EXPECT_EQ(m_pSceneAdmin->GetEntityRegistry().GetBucketCount(), 9973);
    EXPECT_EQ(m_pSceneAdmin->GetEntityNameRegistry().GetBucketCount(), 967);
    EXPECT_EQ(m_pSceneAdmin->GetTemplateNameRegistry().GetBucketCount(), 967);
    eSEntityID * pEntry = m_pSceneAdmin->RegisterEntityProxy(RandomID());
    ASSERT_NE(pEntry, nullptr);
    eCTestEntity * pEntity = new eCTestEntity; // holds an entry across the emptying
    // Removes the entries of the proxy and of the entity, although both still count as used.
    // pEntry must not be used after this line, which is why it is never unregistered.
    m_pSceneAdmin->Destroy();
    EXPECT_EQ(m_pSceneAdmin->GetEntityRegistry().GetCount(), 0);
    EXPECT_EQ(m_pSceneAdmin->GetEntityRegistry().GetBucketCount(), 43);
    EXPECT_EQ(m_pSceneAdmin->GetNumberOfDynamicEntities(), 0u);
    // Registration has to be open again before the entity is released. The entity then finds no
    // entry of its own to give back, and the count must stay at 0 and not fall below.
    m_pSceneAdmin->Create();
    pEntity->ReleaseReference(); // its entry went with the registry
    EXPECT_EQ(m_pSceneAdmin->GetEntityRegistry().GetCount(), 0);
}

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

TEST_F(SceneAdminTest, NameLookUpsAnswerTheFirstEntityOfAName)
{
    // The order of creation matters: the first of the two guards is the one expected from the
    // look-ups that answer a single entity.
    eCDynamicEntity *  pFirst    = NewEntity("guard");
    eCDynamicEntity *  pSecond   = NewEntity("guard");
    eCDynamicEntity *  pSmith    = NewEntity("smith");
    eCTemplateEntity * pTemplate = new eCTemplateEntity;
    pTemplate->SetName(bCString("smith"));

    struct SCase
    {
        char const *      m_pcName;
        eCDynamicEntity * m_pFirst;
        // An unknown name counts as -1 and not 0. The checks below therefore ask for more than 0,
        // and raise the value to 0 where it is compared with the length of a list.
        TSI32             m_iCount;
        bool              m_bUnique;
    } const arrCases[] = {
        {"guard", pFirst, 2, false},
        {"smith", pSmith, 1, true}, // the template of the name is not an entity of it
        {"nobody", nullptr, -1, false},
        {"GUARD", nullptr, -1, false}, // names are compared exactly
    };
    for (SCase const & Case : arrCases)
    {
        bCString const strName(Case.m_pcName);
        EXPECT_EQ(m_pSceneAdmin->GetEntityByName(strName), Case.m_pFirst) << Case.m_pcName;
        EXPECT_EQ(m_pSceneAdmin->GetNumEntitiesByName(strName), Case.m_iCount) << Case.m_pcName;
        EXPECT_EQ(m_pSceneAdmin->CheckIfEntityNameExists(strName), Case.m_iCount > 0) << Case.m_pcName;
        // Starts as an address that no entity has, so the check shows that the pointer is written
        // in all cases: null for an unknown name, and the first of the two guards even though the
        // call returns false because the name is not unique.
        eCEntity * pUnique = reinterpret_cast<eCEntity *>(1);
        EXPECT_EQ(m_pSceneAdmin->GetUniqueEntityByName(strName, pUnique), Case.m_bUnique) << Case.m_pcName;
        EXPECT_EQ(pUnique, Case.m_pFirst) << Case.m_pcName;
        bTPtrArray<eCEntity *> arrEntities;
        // With this entry in place beforehand, a list that was appended to would hold 3 entities
        // for "guard" where 2 are expected.
        arrEntities.Add(pSmith); // emptied first
        EXPECT_EQ(m_pSceneAdmin->GetEntitiesByName(strName, arrEntities), Case.m_iCount > 0) << Case.m_pcName;
        EXPECT_EQ(arrEntities.GetCount(), std::max(Case.m_iCount, 0)) << Case.m_pcName;
    }
    // Entity and template names are kept apart: "smith" answers the template here and the dynamic
    // entity above, and "guard" has no template at all.
    EXPECT_EQ(m_pSceneAdmin->GetTemplateEntityByName(bCString("smith"), TSTrue, TSTrue, TSFalse), pTemplate);
    EXPECT_EQ(m_pSceneAdmin->GetTemplateEntityByName(bCString("guard"), TSTrue, TSTrue, TSFalse), nullptr);

    // The first one goes: the second answers; the last one goes: the name is
    // unknown again.
    pFirst->ReleaseReference();
    EXPECT_EQ(m_pSceneAdmin->GetEntityByName(bCString("guard")), pSecond);
    // Renaming the last guard takes the name out altogether, so the count goes from 1 to -1
    // without stopping at 0.
    pSecond->SetName(bCString("captain"));
    EXPECT_EQ(m_pSceneAdmin->GetNumEntitiesByName(bCString("guard")), -1);
    EXPECT_FALSE(m_pSceneAdmin->CheckIfEntityNameExists(bCString("guard")));
    EXPECT_EQ(m_pSceneAdmin->GetEntityByName(bCString("captain")), pSecond);

    // A renamed template is found under its new name only.
    pTemplate->SetName(bCString("mason"));
    EXPECT_EQ(m_pSceneAdmin->GetTemplateEntityByName(bCString("smith"), TSTrue, TSTrue, TSFalse), nullptr);
    EXPECT_EQ(m_pSceneAdmin->GetTemplateEntityByName(bCString("mason"), TSTrue, TSTrue, TSFalse), pTemplate);
    bTPtrArray<eCTemplateEntity *> arrTemplates;
    EXPECT_EQ(m_pSceneAdmin->GetTemplateEntitiesByName(bCString("mason"), arrTemplates), 1);

    // Emptying the entity names leaves no entity pointing into them.
    m_pSceneAdmin->ClearRegisteredEntities();
    EXPECT_EQ(m_pSceneAdmin->GetNumEntitiesByName(bCString("smith")), -1);
    EXPECT_EQ(pSmith->GetName(), bCString());
    EXPECT_EQ(m_pSceneAdmin->GetTemplateEntityByName(bCString("mason"), TSTrue, TSTrue, TSFalse), pTemplate);

    pSecond->ReleaseReference();
    pSmith->ReleaseReference();
    pTemplate->ReleaseReference();
    EXPECT_EQ(m_pSceneAdmin->GetTemplateEntityByName(bCString("mason"), TSTrue, TSTrue, TSFalse), nullptr);
}

// Plays removals and additions against a plain vector as model and compares the whole list after
// each step, so an order broken by one removal shows at that step and not at the end.
TEST_F(SceneAdminTest, RemovalsInAnyOrderKeepTheRestOfANameInRegistrationOrder)
{
    // Each order takes the entities of one name away (by their place in
    // the registration order); every third removal registers a newcomer,
    // which stands last. After each step the name lists exactly the model.
    constexpr TSI32 iCount = 40;
    struct SOrder
    {
        char const *       m_pcName;
        std::vector<TSI32> m_arrPlaces;
    };
    std::vector<SOrder> arrOrders(5);
    arrOrders[0].m_pcName = "first in, first out";
    arrOrders[1].m_pcName = "last in, first out";
    arrOrders[2].m_pcName = "the ends in turn";
    arrOrders[3].m_pcName = "from the middle outwards";
    arrOrders[4].m_pcName = "scattered";
    for (TSI32 i = 0; i < iCount; ++i)
    {
        arrOrders[0].m_arrPlaces.push_back(i);
        arrOrders[1].m_arrPlaces.push_back(iCount - 1 - i);
        // Takes the places 0, 39, 1, 38 and so on, so the head and the tail of the list are
        // removed in turn.
        arrOrders[2].m_arrPlaces.push_back(i % 2 ? iCount - 1 - i / 2 : i / 2);
        // With 40 entities this gives 19, 20, 18, 21 and so on, ending with 0 and 39.
        arrOrders[3].m_arrPlaces.push_back(i % 2 ? iCount / 2 + i / 2 : iCount / 2 - 1 - i / 2);
        // 17 and 40 have no common divisor, so each of the 40 places comes up exactly once: 5, 22,
        // 39, 16 and so on. A step sharing a divisor with 40 would repeat places and release an
        // entity twice.
        arrOrders[4].m_arrPlaces.push_back((i * 17 + 5) % iCount);
    }
    bCString const strName("guard");
    for (SOrder const & Order : arrOrders)
    {
        std::vector<eCDynamicEntity *> arrRegistered, arrModel;
        for (TSI32 i = 0; i < iCount; ++i)
            arrRegistered.push_back(NewEntity("guard"));
        // The model is a copy that shrinks and grows, while arrRegistered stays unchanged, so that
        // a place in the order always means the same entity.
        arrModel = arrRegistered;
        std::vector<eCDynamicEntity *> arrNewcomers;
        for (size_t uStep = 0; uStep < Order.m_arrPlaces.size(); ++uStep)
        {
            eCDynamicEntity * const pGone = arrRegistered[static_cast<size_t>(Order.m_arrPlaces[uStep])];
            arrModel.erase(std::find(arrModel.begin(), arrModel.end(), pGone));
            pGone->ReleaseReference();
            // True at steps 2, 5, up to 38, which makes 13 newcomers. After the 40 removals those
            // 13 are left, so the model is never empty when its front is read.
            if (uStep % 3 == 2)
            {
                arrNewcomers.push_back(NewEntity("guard"));
                arrModel.push_back(arrNewcomers.back());
            }
            bTPtrArray<eCEntity *> arrEntities;
            m_pSceneAdmin->GetEntitiesByName(strName, arrEntities);
            ASSERT_EQ(arrEntities.GetCount(), static_cast<TSI32>(arrModel.size())) << Order.m_pcName << " " << uStep;
            for (size_t j = 0; j < arrModel.size(); ++j)
                ASSERT_EQ(arrEntities[static_cast<TSI32>(j)], arrModel[j])
                    << Order.m_pcName << " " << uStep << " " << j;
            EXPECT_EQ(m_pSceneAdmin->GetEntityByName(strName), arrModel.front()) << Order.m_pcName << " " << uStep;
            EXPECT_EQ(m_pSceneAdmin->GetNumEntitiesByName(strName), static_cast<TSI32>(arrModel.size()));
        }
        // The newcomers go first to last: the name is unknown after the last.
        for (eCDynamicEntity * pNewcomer : arrNewcomers)
        {
            // Creation order is the order of the name's list, so each newcomer is the first one
            // left when its turn comes.
            EXPECT_EQ(m_pSceneAdmin->GetEntityByName(strName), pNewcomer) << Order.m_pcName;
            pNewcomer->ReleaseReference();
        }
        EXPECT_FALSE(m_pSceneAdmin->CheckIfEntityNameExists(strName)) << Order.m_pcName;
    }

    // Templates of one name: the first left answers while the last ones go,
    // then while they go first to last.
    std::vector<eCTemplateEntity *> arrTemplates;
    for (TSI32 i = 0; i < 12; ++i)
    {
        arrTemplates.push_back(new eCTemplateEntity);
        arrTemplates.back()->SetName(bCString("smith"));
    }
    // Removes templates 11 down to 6 from the end, during which the first must not change. The
    // loop after it removes 0 to 5 from the front, so the answer moves on by one each time.
    for (TSI32 i = 11; i >= 6; --i)
    {
        arrTemplates[static_cast<size_t>(i)]->ReleaseReference();
        EXPECT_EQ(m_pSceneAdmin->GetTemplateEntityByName(bCString("smith"), TSTrue, TSTrue, TSFalse), arrTemplates[0]);
    }
    for (TSI32 i = 0; i < 6; ++i)
    {
        EXPECT_EQ(m_pSceneAdmin->GetTemplateEntityByName(bCString("smith"), TSTrue, TSTrue, TSFalse),
                  arrTemplates[static_cast<size_t>(i)]);
        arrTemplates[static_cast<size_t>(i)]->ReleaseReference();
    }
    EXPECT_EQ(m_pSceneAdmin->GetTemplateEntityByName(bCString("smith"), TSTrue, TSTrue, TSFalse), nullptr);
}

TEST_F(SceneAdminTest, PartNameSearchesSortMatchesAndAnswerNullBeyondThem)
{
    // Created before "wolf_01" and with a capital letter, so neither registration order nor a
    // comparison by character code would give the expected order. Only sorting without regard to
    // case puts "wolf_01" first.
    eCDynamicEntity * pWolf2 = NewEntity("Wolf_02");
    eCDynamicEntity * pWolf1 = NewEntity("wolf_01");
    eCDynamicEntity * pBear  = NewEntity("Bear");
    eCDynamicEntity * pDead  = NewEntity("wolf_00");
    // Its name would sort before both other wolves. If killed entities were not left out, index 0
    // would answer this one and the count would be 3.
    pDead->GetEntityFlags().Set(eSEntityFlags::ms_u32Killed, TSTrue);
    eCTemplateEntity * pTemplate = new eCTemplateEntity;
    // Matches "wolf" as well, yet a Node search finds just the two living wolves: templates come
    // up only when that type is asked for.
    pTemplate->SetName(bCString("WolfPack"));

    struct SCase
    {
        char const * m_pcPart;
        eEEntityType m_enuType;
        // Counts from 0 within the sorted matches. An index at or past their number answers null,
        // as 2 does with two matches, and -1 asks for a match without sorting.
        TSI32        m_iIndex;
        eCEntity *   m_pExpected;
        TSI32        m_iCount;
    } const arrCases[] = {
        {"WOLF", eEEntityType_Node, 0, pWolf1, 2}, // sorted ignoring case; the killed one is left out
        {"wolf", eEEntityType_Node, 1, pWolf2, 2},
        {"wolf", eEEntityType_Node, 2, nullptr, 2}, // beyond the matches
        {"bear", eEEntityType_Node, 0, pBear, 1},
        {"bear", eEEntityType_Node, 1, nullptr, 1}, // one match, index 1
        {"wolfp", eEEntityType_Template, 0, pTemplate, 1},
        {"wolf_", eEEntityType_Template, 0, nullptr, 0},
        {"wolf", eEEntityType_Dynamic, 0, nullptr, 0}, // no search of that kind
        {"x", eEEntityType_Node, -1, nullptr, 0},
        {"bea", eEEntityType_Node, -1, pBear, 1},
    };
    for (SCase const & Case : arrCases)
    {
        bCString const strPart(Case.m_pcPart);
        EXPECT_EQ(m_pSceneAdmin->GetEntityByPartName(strPart, Case.m_enuType, Case.m_iIndex), Case.m_pExpected)
            << Case.m_pcPart << " " << Case.m_iIndex;
        EXPECT_EQ(m_pSceneAdmin->GetEntityCountByPartName(strPart, Case.m_enuType), Case.m_iCount) << Case.m_pcPart;
        bTPtrArray<eCEntity *> arrMatches;
        EXPECT_EQ(m_pSceneAdmin->GetEntitiesByPartName(strPart, arrMatches, Case.m_enuType), Case.m_iCount > 0)
            << Case.m_pcPart;
        EXPECT_EQ(arrMatches.GetCount(), Case.m_iCount) << Case.m_pcPart;
    }
    // Index -1 takes the first match in registry order, one of the two.
    eCEntity * pAny = m_pSceneAdmin->GetEntityByPartName(bCString("wolf"), eEEntityType_Node, -1);
    EXPECT_TRUE(pAny == pWolf1 || pAny == pWolf2);

    for (eCDynamicEntity * pEntity : {pWolf1, pWolf2, pBear, pDead})
        pEntity->ReleaseReference();
    pTemplate->ReleaseReference();
}

TEST_F(SceneAdminTest, TemplateQueriesFilterByKindOfTemplate)
{
    // A single template (its root has one child without children) and a
    // lone root, which is no single template.
    eCTemplateEntity * pRoot  = new eCTemplateEntity;
    eCTemplateEntity * pChild = new eCTemplateEntity;
    pRoot->AttachChild(pChild);
    // Gives up the reference from creation. The parent's reference keeps the child alive, and the
    // child goes when the root is released at the end.
    pChild->ReleaseReference();
    eCTemplateEntity * pLone = new eCTemplateEntity;
    pLone->SetAsHelperParent();

    bTPtrArray<eCTemplateEntity *> arrRoots;
    // Asked before the third root is created, hence 2. The child of the pair has a parent and is
    // not listed.
    m_pSceneAdmin->GetRootTemplateEntities(arrRoots);
    EXPECT_EQ(arrRoots.GetCount(), 2);
    EXPECT_GE(arrRoots.Find(pRoot), 0);
    EXPECT_GE(arrRoots.Find(pLone), 0);

    // A lone root that refers to the pair's root: neither single nor helper.
    eCTemplateEntity * pReferring = new eCTemplateEntity;
    pReferring->SetRefTemplate(*pRoot);

    struct SCase
    {
        TSBool m_bMulti, m_bHelpers, m_bReferencing, m_bSingle;
        // Four templates exist: root, child, helper parent and the referring one. The first flag
        // brings in the last two, the single flag the first two, and the other flags then take
        // away from that. Without helpers it is 4 - 1 = 3, and without singles the helper and the
        // referring one remain, which is 2.
        TSI32  m_iCount;
    } const arrCases[] = {
        {TSTrue, TSTrue, TSTrue, TSTrue, 4},    // all
        {TSFalse, TSTrue, TSTrue, TSTrue, 2},   // singles only: root and child of the pair
        {TSTrue, TSFalse, TSTrue, TSTrue, 3},   // no helper parent
        {TSTrue, TSTrue, TSTrue, TSFalse, 2},   // no single template
        {TSFalse, TSTrue, TSTrue, TSFalse, 0},  // neither
        {TSTrue, TSTrue, TSFalse, TSTrue, 3},   // none that refers to another template
        {TSTrue, TSFalse, TSFalse, TSFalse, 0}, // only the lone roots, minus helper and referring one
    };
    for (SCase const & Case : arrCases)
    {
        bTPtrArray<eCTemplateEntity *> arrTemplates;
        m_pSceneAdmin->GetTemplateEntities(arrTemplates, Case.m_bMulti, Case.m_bHelpers, TSFalse, Case.m_bReferencing,
                                           Case.m_bSingle);
        EXPECT_EQ(arrTemplates.GetCount(), Case.m_iCount)
            << Case.m_bMulti << Case.m_bHelpers << Case.m_bReferencing << Case.m_bSingle;
        // The referring template is a lone root, so it needs both flags at once. Checking it by
        // name catches a row whose number is right but whose templates are not.
        EXPECT_EQ(arrTemplates.Find(pReferring) >= 0, Case.m_bMulti && Case.m_bReferencing);
    }
    // The list is appended to, never emptied first.
    bTPtrArray<eCTemplateEntity *> arrTwice;
    // These flags leave out the referring template only, so one call adds 3, and the second call
    // into the same array makes 6.
    m_pSceneAdmin->GetTemplateEntities(arrTwice, TSTrue, TSTrue, TSFalse, TSFalse, TSTrue);
    m_pSceneAdmin->GetTemplateEntities(arrTwice, TSTrue, TSTrue, TSFalse, TSFalse, TSTrue);
    EXPECT_EQ(arrTwice.GetCount(), 6);
    pReferring->ReleaseReference();
    pRoot->ReleaseReference();
    pLone->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Shut-down
// ---------------------------------------------------------------------------

TEST_F(SceneAdminTest, ShutdownReleasesRootTemplatesAndReportsWhatIsLeft)
{
    eCTemplateEntity * pRoot  = new eCTemplateEntity;
    eCTemplateEntity * pChild = new eCTemplateEntity;
    pRoot->AttachChild(pChild);
    pChild->ReleaseReference();
    // The identifiers are read now because Shutdown deletes both templates, after which their
    // pointers cannot be used.
    bCPropertyID const RootID  = pRoot->GetID();
    bCPropertyID const ChildID = pChild->GetID();
    eCDynamicEntity *  pLeaked = NewEntity("leaky");
    bCPropertyID const LeakID  = pLeaked->GetID();

    TraceLines().clear();
    // The former sink is kept and put back straight after Shutdown, so that lines from later
    // shut-downs do not end up in this record.
    eCSceneAdmin::eFTraceLine const pfnOld = eCSceneAdmin::SetTraceSink(&RecordTrace);
    // A leaked entity does not make the shut-down fail. It is only reported, and it stays alive
    // with its reference.
    EXPECT_EQ(m_pSceneAdmin->Shutdown(), bEResult_Ok);
    eCSceneAdmin::SetTraceSink(pfnOld);

    // The root's last reference went, and its child with it.
    EXPECT_EQ(m_pSceneAdmin->GetEntity(RootID, eEEntityType_Template), nullptr);
    EXPECT_EQ(m_pSceneAdmin->GetEntity(ChildID, eEEntityType_Template), nullptr);
    // One line with the totals comes first, then one for the leaked entity with its reference
    // count, identifier and name. The template pair is not mentioned, since it was released and
    // not leaked.
    EXPECT_EQ(TraceLines(), (std::vector<std::string>{"eCSceneAdmin::Shutdown---> SceneEntities Dynamic(1), Hybrid(0)",
                                                      std::string("+ Dynamic-Entity leaked with 1 reference(s). (") +
                                                          LeakID.GetText().GetText() + ", leaky)"}));

    // Unregistering is refused while the admin is shut down, so it is opened again before the
    // leaked entity is released.
    m_pSceneAdmin->Create();
    pLeaked->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Statistics
// ---------------------------------------------------------------------------

TEST_F(SceneAdminTest, TimingsAreShownInMillisecondsAndSharesOfTheirGroup)
{
    struct SCase
    {
        char const * m_pcName;
        TSU64        m_u64Frequency;
        // The first value is the whole of the prefetch group and the other four are shown as
        // shares of it. At 10 MHz 20000 ticks are 2.00 ms, and 5000 ticks are 0.50 ms or 25%.
        TSU64        m_arrTicks[5];
        // Their sum is the processing time: 30000 + 10000 ticks at 10 MHz are 4.00 ms, of which
        // collecting takes 3.00 ms or 75%. When the sum is 0 the shares read 0% and nothing is
        // divided by it.
        TSU64        m_u64Collect, m_u64Process;
        char const * m_arrExpected[8]; // the five prefetch timings, then processing, collect, process
    } const arrCases[] = {
        {"10 MHz counter",
         10000000,
         {20000, 5000, 10000, 4000, 1000},
         30000,
         10000,
         {"2.00 MS", "0.50 MS (25%)", "1.00 MS (50%)", "0.40 MS (20%)", "0.10 MS (5%)", "4.00 MS", "3.00 MS (75%)",
          "1.00 MS (25%)"}},
        // A counter below 1 MHz: microseconds are ticks × 10^6 / frequency.
        {"500 kHz counter",
         500000,
         {1000, 250, 0, 0, 0},
         50,
         0,
         {"2.00 MS", "0.50 MS (25%)", "0.00 MS (0%)", "0.00 MS (0%)", "0.00 MS (0%)", "0.10 MS", "0.10 MS (100%)",
          "0.00 MS (0%)"}},
        {"nothing measured",
         3000000,
         {0, 0, 0, 0, 0},
         0,
         0,
         {"0.00 MS", "0.00 MS (0%)", "0.00 MS (0%)", "0.00 MS (0%)", "0.00 MS (0%)", "0.00 MS", "0.00 MS (0%)",
          "0.00 MS (0%)"}},
        {"no counter",
         0,
         {7, 7, 7, 7, 7},
         7,
         7,
         {"0.00 MS", "0.00 MS (0%)", "0.00 MS (0%)", "0.00 MS (0%)", "0.00 MS (0%)", "0.00 MS", "0.00 MS (0%)",
          "0.00 MS (0%)"}},
        // Hours of ticks of a fast counter do not overflow.
        {"3 GHz counter, an hour",
         3000000000ull,
         {10800000000000ull, 0, 0, 0, 0},
         0,
         0,
         {"3600000.00 MS", "0.00 MS (0%)", "0.00 MS (0%)", "0.00 MS (0%)", "0.00 MS (0%)", "0.00 MS", "0.00 MS (0%)",
          "0.00 MS (0%)"}},
    };
    for (SCase const & Case : arrCases)
    {
        eSSceneStatistics Figures;
        // A frequency of 0 has to give zeros for times and shares alike, even with ticks present.
        // At 500 kHz the ticks must be multiplied before dividing: 1000 × 10^6 / 500000 is 2000
        // microseconds, while dividing the frequency by 10^6 first would give 0. An hour at 3 GHz
        // times 10^6 is 1.08 × 10^19, which is beyond a signed 64-bit number.
        Figures.m_u64Frequency = Case.m_u64Frequency;
        for (TSI32 i = 0; i < 5; ++i)
            Figures.m_arrPrefetchTicks[i] = Case.m_arrTicks[i];
        Figures.m_u64CollectTicks = Case.m_u64Collect;
        Figures.m_u64ProcessTicks = Case.m_u64Process;
        eCPageProbe Page;
        eCSceneAdmin::FillStatistics(Figures, Page);
        std::vector<std::string> const arrLines = Lines(Page);
        // Stops the test if the page has another length, because the lines below are read by fixed
        // index.
        ASSERT_EQ(arrLines.size(), 31u) << Case.m_pcName;
        // "Performance:" at 14, then label and timing lines in pairs.
        EXPECT_EQ(arrLines[14], "Performance:") << Case.m_pcName;
        for (TSI32 i = 0; i < 8; ++i)
            EXPECT_EQ(arrLines[16 + 2 * i], Case.m_arrExpected[i]) << Case.m_pcName << " line " << i;
    }
}

TEST_F(SceneAdminTest, TheScenePageListsItsFiguresInOrder)
{
    eCDynamicEntity * pEntity = NewEntity();
    eCStatistic *     pPage   = m_pSceneAdmin->CreateStatistics();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(pPage->GetTitle(), bCString("Scene"));
    // CreateStatistics returns the general page type, while Update and the lines are used through
    // the text page. The page belongs to the caller, who deletes it below.
    eCStatisticText & Text = static_cast<eCStatisticText &>(*pPage);
    Text.Update();
    std::vector<std::string> const arrLines = Lines(Text);
    ASSERT_EQ(arrLines.size(), 31u);
    // Each line's label (the figures of the entity and prefetch admins are
    // theirs to test); the scene admin's own counters in full.
    std::vector<std::string> arrLabels;
    for (TSI32 i = 0; i < 16; ++i)
        arrLabels.push_back(arrLines[i].substr(0, arrLines[i].find(':') + 1));
    EXPECT_EQ(arrLabels, (std::vector<std::string>{
                             "Entities:", "Static:", "Dynamic:", "Killed last frame:", "Processing Range:", "Radius:",
                             "Entities:", "Prefetcher:", "Cached In Entities:", "Prefetch Tree Nodes:",
                             "Prefetch Tree Entities:", "Scene Tree Nodes:", "Scene Tree Entities:",
                             "Scene Tree Visual Entities:", "Performance:", "Prefetch:"}));
    EXPECT_EQ(arrLines[1], "Static: 0");
    EXPECT_EQ(arrLines[2], "Dynamic: 1");
    // This is a real measurement that differs from run to run, so only its unit is checked.
    EXPECT_NE(arrLines[16].find(" MS"), std::string::npos);
    EXPECT_EQ(arrLines[29], "Process:");
    EXPECT_EQ(Text.GetItemAt(0).m_u32Color, eCStatisticText::ms_u32ColorTopic);
    EXPECT_EQ(Text.GetItemAt(1).m_u32Color, eCStatisticText::ms_u32ColorValue);
    EXPECT_EQ(Text.GetItemAt(16).m_u32Color, eCStatisticText::ms_u32ColorDetail);
    // An update makes the lines afresh.
    Text.Update();
    // If Update appended to the old lines, the page would now have 62 of them and not 31.
    EXPECT_EQ(Lines(Text).size(), arrLines.size());
    delete pPage;
    pEntity->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Deleted templates
// ---------------------------------------------------------------------------

TEST_F(SceneAdminTest, TheDeletedTemplateListKeepsNoDuplicateUnlessItsFileBringsOne)
{
    CEngineFileSandbox Sandbox;
    Sandbox.MakeFolder("data/Common/Templates/_Intern");
    bCPropertyID const A       = RandomID();
    bCPropertyID const B       = RandomID();
    std::string const  strFile = "data/Common/Templates/_Intern/DeletedTemplates.dtl";
    // Mixes what the reader has to cope with: both kinds of line ending, a line that is no
    // identifier, an empty line and A given twice.
    Sandbox.Write(strFile, std::string(A.GetText().GetText()) + "\n" + B.GetText().GetText() + "\r\nnot an id\n\n" +
                               A.GetText().GetText() + "\n");
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));
    EXPECT_EQ(eCSceneAdmin::GetDeletedTemplateListFile(),
              bCString("Data/Common/Templates/_Intern/DeletedTemplates.dtl"));

    // Puts B into the list before loading. As loading replaces the list, 3 entries are expected
    // afterwards and not 4.
    EXPECT_TRUE(m_pSceneAdmin->AddDeletedTemplate(B));
    EXPECT_FALSE(m_pSceneAdmin->AddDeletedTemplate(B));
    EXPECT_EQ(m_pSceneAdmin->GetDeletedTemplates().GetCount(), 1);

    // Loading replaces the list with the file's lines, duplicates and all;
    // a line that is no identifier is passed over.
    ASSERT_TRUE(m_pSceneAdmin->LoadDeletedTemplateList());
    ASSERT_EQ(m_pSceneAdmin->GetDeletedTemplates().GetCount(), 3);
    EXPECT_EQ(m_pSceneAdmin->GetDeletedTemplates()[0], A);
    EXPECT_EQ(m_pSceneAdmin->GetDeletedTemplates()[1], B);
    EXPECT_EQ(m_pSceneAdmin->GetDeletedTemplates()[2], A);
    // Removal takes the last occurrence first.
    EXPECT_TRUE(m_pSceneAdmin->RemoveDeletedTemplate(A));
    ASSERT_EQ(m_pSceneAdmin->GetDeletedTemplates().GetCount(), 2);
    EXPECT_EQ(m_pSceneAdmin->GetDeletedTemplates()[0], A);
    EXPECT_TRUE(m_pSceneAdmin->IsDeletedTemplate(A));
    EXPECT_TRUE(m_pSceneAdmin->RemoveDeletedTemplate(A));
    EXPECT_FALSE(m_pSceneAdmin->RemoveDeletedTemplate(A));
    EXPECT_FALSE(m_pSceneAdmin->IsDeletedTemplate(A));

    // Saved and read back.
    bCPropertyID const C = RandomID();
    m_pSceneAdmin->AddDeletedTemplate(C);
    ASSERT_TRUE(m_pSceneAdmin->SaveDeletedTemplateList());
    // The list is B, C at this point. It is written in that order, one identifier a line, each
    // ended by a single line feed whatever the file used before.
    EXPECT_EQ(Sandbox.Read(strFile), std::string(B.GetText().GetText()) + "\n" + C.GetText().GetText() + "\n");
    // Changes only the list in memory, so B can be back after loading only if it was read from the
    // saved file.
    m_pSceneAdmin->RemoveDeletedTemplate(B);
    ASSERT_TRUE(m_pSceneAdmin->LoadDeletedTemplateList());
    EXPECT_EQ(m_pSceneAdmin->GetDeletedTemplates().GetCount(), 2);
    EXPECT_TRUE(m_pSceneAdmin->IsDeletedTemplate(B));

    // Without its file the list is left as it is.
    std::filesystem::remove(Sandbox.Path(strFile));
    EXPECT_FALSE(m_pSceneAdmin->LoadDeletedTemplateList());
    // The failed load has not emptied the list: B and C are still there.
    EXPECT_EQ(m_pSceneAdmin->GetDeletedTemplates().GetCount(), 2);

    // A template with its children.
    eCTemplateEntity * pRoot  = new eCTemplateEntity;
    eCTemplateEntity * pChild = new eCTemplateEntity;
    pRoot->AttachChild(pChild);
    pChild->ReleaseReference();
    // With the second argument set, the child's identifier is entered along with the root's.
    EXPECT_TRUE(m_pSceneAdmin->AddDeletedTemplate(pRoot, TSTrue));
    EXPECT_TRUE(m_pSceneAdmin->IsDeletedTemplate(pRoot->GetID()));
    EXPECT_TRUE(m_pSceneAdmin->IsDeletedTemplate(pChild->GetID()));
    EXPECT_TRUE(m_pSceneAdmin->RemoveDeletedTemplate(pRoot));
    EXPECT_FALSE(m_pSceneAdmin->IsDeletedTemplate(pRoot->GetID()));
    pRoot->ReleaseReference();
    // B and C are still listed here. Each pass removes one occurrence of the first identifier, so
    // the count falls by one until the list is empty.
    while (m_pSceneAdmin->GetDeletedTemplates().GetCount())
        m_pSceneAdmin->RemoveDeletedTemplate(m_pSceneAdmin->GetDeletedTemplates()[0]);
}
