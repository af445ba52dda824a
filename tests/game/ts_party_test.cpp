// Parties: the party's members and leader, the admin's names and
// look-ups, the party component's joining, leading and leaving, its stream
// part, and components outliving the admin's parties.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_moduleadmin.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_partyadmin.h"
#include "ts_gametesting.h"

namespace
{
    // Starts a game sandbox for each test and checks parties at three levels: a bare gCParty fed
    // with entity proxies, the admin that finds, founds and releases parties by name, and the
    // gCParty_PS component that joins, leads and leaves on behalf of its entity. The helpers build
    // named entities, with or without that component, and turn a party into a short string, so
    // that a test can compare member order and leader at once. Entities stay alive until TearDown,
    // which lets tests hold plain pointers and proxies to them. The stream test feeds hand-written
    // bytes to OnRead, and the last test destroys the admin while the components live on.
    class Parties : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_pAdmin = gCPartyAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
        }
        // The entities go before the sandbox stops, so they are taken down while the game is still
        // running. GoogleTest also calls this after a fatal failure in SetUp; the list is empty
        // then and the loop does nothing.
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            m_Game.Stop();
        }
        // The fixture keeps the entity in m_arrEntities and gives up its reference in TearDown.
        // Callers get a borrowed pointer and must not release it.
        eCDynamicEntity * MakeEntity(char const * a_pcName)
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            pEntity->SetName(bCString(a_pcName));
            m_arrEntities.push_back(pEntity);
            return pEntity;
        }
        // The local reference to the new component is released once the entity has taken it on, so
        // the returned pointer is borrowed and lasts as long as the entity holds the component.
        // The check is an EXPECT because ASSERT macros cannot be used in a function that returns a
        // value.
        gCParty_PS * MakeMember(char const * a_pcName)
        {
            eCDynamicEntity * pEntity = MakeEntity(a_pcName);
            auto *            pParty  = static_cast<gCParty_PS *>(gCParty_PS::CreateObject());
            EXPECT_TRUE(pEntity->AddPropertySet(pParty));
            pParty->ReleaseReference();
            return pParty;
        }
        // Joins the members' names in list order with single spaces, such as "A B", so one
        // comparison covers count, order and identity. A proxy that resolves to no entity shows up
        // as "?", and no members give an empty string.
        static std::string Names(gCParty_PS const & a_Party)
        {
            std::string                       strNames;
            bTObjArray<eCEntityProxy> const & arrMembers = a_Party.GetMembers();
            for (TSI32 i = 0; i < arrMembers.GetCount(); ++i)
            {
                eCEntity const * pEntity = arrMembers[i].GetEntity();
                strNames.append(i ? " " : "").append(pEntity ? pEntity->GetName().GetText() : "?");
            }
            return strNames;
        }
        // An empty string stands for a leader proxy that resolves to no entity, which keeps a null
        // out of the std::string.
        static std::string LeaderName(gCParty_PS const & a_Party)
        {
            eCEntity const * pLeader = a_Party.GetPartyLeaderEntity().GetEntity();
            return pLeader ? pLeader->GetName().GetText() : "";
        }

        CGameSandbox                   m_Game;
        // Borrowed from GetInstance and not released by the fixture.
        gCPartyAdmin *                 m_pAdmin = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };
} // namespace

// The party's leader index as members come and go; the admin's identity.
TEST_F(Parties, TheLeaderFollowsTheMembers)
{
    EXPECT_EQ(m_pAdmin->GetModuleLevel(), 40);
    // The lookup by identifier must yield the same object as GetInstance, not a second admin.
    EXPECT_EQ(eCModuleAdmin::GetInstance().FindModule(bCGuid(bCString("{37a034b0-06e0-11dd-bd0b-0800200c9a66}"))),
              m_pAdmin);
    EXPECT_EQ(m_pAdmin->Initialize(), bEResult_Ok);

    // Plain entities without a party component are enough here, since gCParty works on proxies
    // alone. The party is a local object and is not registered with the admin.
    eCEntityProxy const A(MakeEntity("A")), B(MakeEntity("B")), C(MakeEntity("C")), D(MakeEntity("D"));
    gCParty             Party(bCString("Test"), 1);
    EXPECT_EQ(Party.GetLeaderIndex(), -1);
    EXPECT_FALSE(Party.GetLeader().GetEntityID().IsValid());
    EXPECT_TRUE(Party.AddMember(A));
    EXPECT_EQ(Party.GetLeaderIndex(), 0) << "the first member leads";
    EXPECT_FALSE(Party.AddMember(A)) << "no member twice";
    EXPECT_TRUE(Party.AddMember(B));
    EXPECT_TRUE(Party.AddMember(C));
    EXPECT_TRUE(Party.AddMember(D));
    EXPECT_FALSE(Party.SetLeader(eCEntityProxy()));
    // The steps build on each other, so their order matters. From A B C D with C leading at index
    // 2: without A the list is B C D and C sits at 1; without B it is C D and C sits at 0; without
    // C only D is left and leads at 0; without D the index is -1. A null pLeader keeps the leader
    // of the step before.
    struct
    {
        char const *          pcStep;
        eCEntityProxy const * pLeader;
        eCEntityProxy const * pRemove;
        TSI32                 iLeaderAfter;
    } const arrSteps[] = {
        {"C leads, A (before it) leaves", &C, &A, 1},
        {"B (before the leader) leaves", nullptr, &B, 0},
        {"the leader C leaves: the first left leads", nullptr, &C, 0},
        {"the last member leaves", nullptr, &D, -1},
    };
    for (auto const & Step : arrSteps)
    {
        if (Step.pLeader)
        {
            EXPECT_TRUE(Party.SetLeader(*Step.pLeader)) << Step.pcStep;
        }
        EXPECT_TRUE(Party.RemoveMember(*Step.pRemove)) << Step.pcStep;
        EXPECT_EQ(Party.GetLeaderIndex(), Step.iLeaderAfter) << Step.pcStep;
    }
    EXPECT_FALSE(Party.RemoveMember(A)) << "no member any more";
}

// Names the admin hands out; finding, founding and releasing parties.
TEST_F(Parties, TheAdminNamesFindsAndReleasesParties)
{
    gCParty_PS * pBandit = MakeMember("Bandit");
    // The number counts up past names in use: Bandit_0 is offered while no such party exists, and
    // Bandit_1 further down, once Bandit_0 has been founded.
    EXPECT_STREQ(m_pAdmin->GetNewPartyName(pBandit).GetText(), "Bandit_0");
    // Without a component there is no entity name to build on, so the prefix is "PartyAdmin".
    EXPECT_STREQ(m_pAdmin->GetNewPartyName(nullptr).GetText(), "PartyAdmin_0");
    EXPECT_EQ(m_pAdmin->QueryParty(bCString("Ghosts"), eCEntityProxy()), nullptr)
        << "no party for a member without an identifier";
    // The refused query must not leave an empty party behind under that name.
    EXPECT_FALSE(m_pAdmin->IsPartyNameValid(bCString("Ghosts")));

    eCEntityProxy const Other(MakeEntity("Other"));
    // With a valid member, an unknown name founds the party and puts the member in. The pointer is
    // borrowed from the admin and must not be used once the last member has been released below.
    gCParty *           pFounded = m_pAdmin->QueryParty(bCString("Bandit_0"), Other);
    ASSERT_NE(pFounded, nullptr);
    EXPECT_TRUE(m_pAdmin->IsPartyNameValid(bCString("Bandit_0")));
    EXPECT_FALSE(m_pAdmin->IsPartyNameValid(bCString("bandit_0"))) << "exactly the name";
    EXPECT_STREQ(m_pAdmin->GetNewPartyName(pBandit).GetText(), "Bandit_1");
    eCEntityProxy const Third(MakeEntity("Third"));
    // The first call adds Third to the existing party and the repeat adds nobody, so the count is
    // 2: Other and Third.
    EXPECT_EQ(m_pAdmin->QueryParty(bCString("Bandit_0"), Third), pFounded);
    EXPECT_EQ(m_pAdmin->QueryParty(bCString("Bandit_0"), Third), pFounded);
    EXPECT_EQ(pFounded->GetMembers().GetCount(), 2);
    EXPECT_EQ(m_pAdmin->QueryParty(bCString("Bandit_0"), eCEntityProxy()), pFounded) << "found, nobody added";

    // ReleaseParty gives null in all three calls here, whether or not a member left, so the effect
    // is checked through the member count and the name lookup instead.
    EXPECT_EQ(m_pAdmin->ReleaseParty(bCString("Bandit_0"), eCEntityProxy()), nullptr);
    EXPECT_EQ(pFounded->GetMembers().GetCount(), 2) << "an invalid member takes nobody out";
    EXPECT_EQ(m_pAdmin->ReleaseParty(bCString("Bandit_0"), Other), nullptr);
    EXPECT_TRUE(m_pAdmin->IsPartyNameValid(bCString("Bandit_0")));
    EXPECT_EQ(m_pAdmin->ReleaseParty(bCString("Bandit_0"), Third), nullptr);
    EXPECT_FALSE(m_pAdmin->IsPartyNameValid(bCString("Bandit_0"))) << "gone with its last member";
}

// The component: joining by name, leaving, leading, bringing others in.
TEST_F(Parties, ComponentsJoinLeadAndLeave)
{
    bCPropertyObjectTypeBase const & Type = gCParty_PS::GetThisType();
    // Fatal on a mismatch, because the loop below indexes six property types.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 6);
    char const * const arrNames[] = {"PartyName", "IsLeader", "PartyMemberType", "Waiting", "AutoRejoin", "PartyArea"};
    for (TSI32 i = 0; i < 6; ++i)
    {
        EXPECT_STREQ(Type.GetPropertyType(i).GetPropertyName().GetText(), arrNames[i]);
        // The first two, PartyName and IsLeader, are not streamed as properties; the component's
        // own stream part writes the name and the leader byte, as the stream test shows.
        EXPECT_EQ(static_cast<bool>(Type.GetPropertyType(i).IsStreamed()), i >= 2) << arrNames[i];
    }
    EXPECT_STREQ(Type.GetPropertyType(0).GetPropertyCategory().GetText(), "PartyPS");
    EXPECT_STREQ(Type.GetPropertyType(0).GetPropertyDescription().GetText(), "Name of the party");
    EXPECT_STREQ(Type.GetPropertyType(1).GetPropertyDescription().GetText(), "Party leader status");
    EXPECT_EQ(Type.GetPropertyType(2).GetEnumCount(), 7);

    gCParty_PS * pA = MakeMember("A");
    EXPECT_EQ(pA->GetPropertySetType(), eEPropertySetType_Party);
    EXPECT_EQ(pA->GetVersion(), 3);
    EXPECT_EQ(pA->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Object);
    EXPECT_EQ(pA->GetPartyMemberType().GetValue(), gEPartyMemberType_None);
    EXPECT_TRUE(pA->GetMembers().IsEmpty()) << "in no party";
    EXPECT_TRUE(pA->GetPartyName().IsEmpty());

    // AddToParty founds a party named after its entity, led by it.
    gCParty_PS * pB = MakeMember("B");
    // A is in no party yet, so it founds A_0 and enters first, which makes it the leader; B
    // follows as the second member.
    EXPECT_TRUE(pA->AddToParty(eCEntityProxy(pB->GetEntity())));
    EXPECT_STREQ(pA->GetPartyName().GetText(), "A_0");
    EXPECT_EQ(Names(*pA), "A B");
    EXPECT_TRUE(pA->GetIsLeader());
    EXPECT_FALSE(pB->GetIsLeader());
    EXPECT_STREQ(pB->GetPartyName().GetText(), "A_0");

    // The same name again changes nothing; another name moves the entity.
    pB->SetPartyName(bCString("A_0"));
    EXPECT_EQ(Names(*pA), "A B");
    // No party has this name yet, so setting it founds one, and B leads as its first member.
    pB->SetPartyName(bCString("Elsewhere"));
    EXPECT_EQ(Names(*pA), "A");
    EXPECT_EQ(Names(*pB), "B");
    EXPECT_TRUE(pB->GetIsLeader());
    // The leader leaving its party by an empty name: the party goes.
    pB->SetPartyName(bCString());
    EXPECT_TRUE(pB->GetPartyName().IsEmpty());
    EXPECT_FALSE(m_pAdmin->IsPartyNameValid(bCString("Elsewhere")));

    // A leader in no party: both end in one new party named after the
    // leader, which leads.
    gCParty_PS * pLeader   = MakeMember("Boss");
    gCParty_PS * pFollower = MakeMember("Grunt");
    pFollower->SetPartyLeaderEntity(eCEntityProxy(pLeader->GetEntity()));
    EXPECT_STREQ(pLeader->GetPartyName().GetText(), "Boss_0");
    EXPECT_STREQ(pFollower->GetPartyName().GetText(), "Boss_0");
    EXPECT_EQ(LeaderName(*pFollower), "Boss");
    EXPECT_FALSE(m_pAdmin->IsPartyNameValid(bCString("Grunt_0"))) << "the follower's own party went again";
    // A member made leader within its party.
    pLeader->AddToParty(eCEntityProxy(pA->GetEntity()));
    // A was still in A_0, so this also shows that AddToParty moves a member over from another
    // party, to the end of the list.
    EXPECT_EQ(Names(*pLeader), "Boss Grunt A");
    pA->SetIsLeader(false);
    EXPECT_EQ(LeaderName(*pLeader), "A") << "any value makes the entity lead";
    // An invalid leader leaves the party.
    pFollower->SetPartyLeaderEntity(eCEntityProxy());
    EXPECT_TRUE(pFollower->GetPartyName().IsEmpty());
    EXPECT_EQ(Names(*pLeader), "Boss A");
    // A leader without a party component: the founded party stays, led by
    // this entity alone.
    eCDynamicEntity * pLoner = MakeEntity("Loner");
    pFollower->SetPartyLeaderEntity(eCEntityProxy(pLoner));
    // The number 0 is free again because the earlier Grunt_0 party is gone.
    EXPECT_STREQ(pFollower->GetPartyName().GetText(), "Grunt_0");
    EXPECT_TRUE(pFollower->GetIsLeader());

    // Removing the component from its entity leaves the party.
    eCEntity * pAEntity = pA->GetEntity();
    ASSERT_TRUE(pAEntity->RemovePropertySet(pA));
    EXPECT_EQ(Names(*pLeader), "Boss");
    // A was leading, so its removal hands the lead to the first member left.
    EXPECT_EQ(LeaderName(*pLeader), "Boss");
}

// The stream part: u16 3, the name, the leader byte, the own proxy; older
// versions restore nothing; reading joins and leads.
TEST_F(Parties, TheStreamPartRestoresMembership)
{
    gCParty_PS * pPlayer = MakeMember("Hero");
    pPlayer->SetPartyName(bCString("Player"));
    ASSERT_TRUE(pPlayer->GetIsLeader());
    bCMemoryStream Stream;
    ASSERT_TRUE(pPlayer->OnWrite(Stream));
    std::string strBytes(static_cast<std::size_t>(Stream.GetSize()), '\0');
    // Writing left the position at the end, so the stream is rewound before the bytes are read
    // back.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
    // 34 bytes are 2 for the version, 2 for the name length, 6 for "Player", 1 for the leader byte
    // and 23 for the proxy.
    EXPECT_EQ(strBytes.size(), 34u);
    // Compares the 11 bytes before the proxy and the first 3 of the proxy; the other 20 are left
    // out. The explicit length 14 is needed because the literal holds zero bytes, at which a plain
    // C string would end.
    EXPECT_EQ(strBytes.substr(0, 14), std::string("\x03\x00\x06\x00Player\x01\x01\x00\x01", 14));

    // Read into another component: it joins "Player" and, by the byte, the
    // proxy it names leads.
    pPlayer->SetPartyName(bCString());
    // The party has to be gone first, so that the read below is what founds it again.
    ASSERT_FALSE(m_pAdmin->IsPartyNameValid(bCString("Player")));
    gCParty_PS *   pRead = MakeMember("Reader");
    bCMemoryStream In;
    In.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
    In.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_TRUE(pRead->OnRead(In));
    gCParty const * pParty = m_pAdmin->FindParty(bCString("Player"));
    ASSERT_NE(pParty, nullptr);
    // Reader did the reading, but the stored proxy names Hero, so Hero leads although its own
    // component had left the party.
    EXPECT_EQ(pParty->GetLeader().GetEntity(), pPlayer->GetEntity());

    // Version 1 holds the version, one byte, a 32-bit count and that many proxies, an empty proxy
    // being 01 00 00: with count 2 that is 2 + 1 + 4 + 6 = 13 bytes. The failing list claims 65535
    // entries but brings one. The short version 3 ends after the leader byte, where the proxy
    // should start; the last case adds an empty one and reads well.
    struct
    {
        std::string  strBytes;
        bool         bRead;
        char const * pcWhat;
    } const arrOld[] = {
        {std::string("\x02\x00", 2) + "trailing", true, "version 2 stops after the version"},
        {std::string("\x01\x00\x01\x02\x00\x00\x00\x01\x00\x00\x01\x00\x00", 13), true,
         "version 1 reads over its list"},
        {std::string("\x01\x00\x01\xFF\xFF\x00\x00\x01\x00\x00", 10), false, "a list the bytes cannot hold"},
        {std::string("\x03\x00\x00\x00\x00", 5), false, "version 3 cut short"},
        {std::string("\x03\x00\x00\x00\x00\x01\x00\x00", 8), true, "version 3, no name"},
    };
    for (auto const & Case : arrOld)
    {
        // A fresh component for each case, so no membership carries over from the one before.
        gCParty_PS *   pOld = MakeMember("Old");
        bCMemoryStream Old;
        Old.Write(Case.strBytes.data(), static_cast<TSU32>(Case.strBytes.size()));
        Old.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_EQ(static_cast<bool>(pOld->OnRead(Old)), Case.bRead) << Case.pcWhat;
        // Checked after failed reads too: a read that breaks off must not leave the component in a
        // party.
        EXPECT_TRUE(pOld->GetPartyName().IsEmpty()) << Case.pcWhat;
    }
}

// After the admin let its parties go (at its shut-down), the components
// that were in them find none: no name, no members, and joining anew works.
TEST_F(Parties, ComponentsOutliveTheAdminsParties)
{
    gCParty_PS * pA = MakeMember("A");
    gCParty_PS * pB = MakeMember("B");
    pA->AddToParty(eCEntityProxy(pB->GetEntity()));
    ASSERT_EQ(Names(*pA), "A B");
    // Called directly while the components are still attached to living entities, so each query
    // below goes through a link whose party is gone.
    m_pAdmin->Destroy();
    EXPECT_TRUE(m_pAdmin->GetParties().IsEmpty());
    EXPECT_TRUE(pA->GetPartyName().IsEmpty());
    EXPECT_TRUE(pB->GetMembers().IsEmpty());
    EXPECT_FALSE(pA->GetIsLeader());
    EXPECT_FALSE(pA->GetPartyLeaderEntity().GetEntityID().IsValid());
    // A party of the old name again is another party: the old link stays
    // dead until the component joins it.
    EXPECT_NE(m_pAdmin->QueryParty(bCString("A_0"), eCEntityProxy(MakeEntity("C"))), nullptr);
    // The link is to the party itself and not to its name, so a new A_0 founded by C does not take
    // A back in.
    EXPECT_TRUE(pA->GetPartyName().IsEmpty());
    // Setting the name a component already has changes nothing, but here the old link is dead, so
    // this is a real join: C founded the party and A comes second.
    pA->SetPartyName(bCString("A_0"));
    EXPECT_EQ(Names(*pA), "C A");
}
