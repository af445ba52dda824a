/*
 * Checks the dialogue component from its declared properties through its stored forms to its links
 * with other entities. Properties are sent through a binary stream or an XML node into a second
 * component and compared there, while the component's own version word is looked at byte by byte.
 * The relations, one entity talked to and a list of entities talking to it, are no properties:
 * streaming and copy construction drop them, and assignment carries them over. Tests that need
 * entities run in a started game, whose fixture releases the component before the entities and
 * stops the game last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/interaction/ts_dialog_ps.h"
#include "ts_gametesting.h"

// The dialogue component declares its properties in stream order with the
// editor's texts, starts with both price factors at 1, writes one version
// word of its own and is kept whole by save games.
TEST(DialogComponent, DeclaresItsPropertiesInStreamOrderAndANewOneTradesAtFactorOne)
{
    // One expected row, matched to the declared property at the same index, so the order of the
    // table is part of the check.
    struct SProperty
    {
        char const * pcName;
        char const * pcCategory;
        char const * pcDescription;
        bool         bReadOnly;
    };
    // The texts are compared character for character, spelling included, so a change to one has to
    // be made here and in the component alike. The three rows without a category are also the
    // read-only ones.
    SProperty const arrExpected[] = {
        {"EndDialogTimestamp", "", "", true},
        {"SaleModifier", "Trade", "Sets a modification value for selling trade items", false},
        {"PurchaseModifier", "Trade", "Sets a modification value for buying trade items", false},
        {"TradeEnabled", "Trade", "Determines weather trading is enabled for this nps or not", false},
        {"TeachEnabled", "Teach", "Determines weather teaching is enabled for this nps or not", false},
        {"TeachSkills", "Teach", "The skills and there max values to teach", false},
        {"TalkedToPlayer", "", "", true},
        {"PartyEnabled", "Party", "Determines weather this npc joins the player's party or not", false},
        {"MobEnabled", "Party", "Determines weather this npc joins the player's party or not", false},
        {"SlaveryEnabled", "Party", "Determines weather this npc could be slaved by the player or not", false},
        {"PickedPocket", "", "", true},
    };
    TSI32 const                      iCount = static_cast<TSI32>(std::size(arrExpected));
    bCPropertyObjectTypeBase const & Type   = gCDialog_PS::GetThisType();
    // An ASSERT, so that the loop below never asks for a property index the type does not have.
    ASSERT_EQ(Type.GetPropertyTypeCount(), iCount);
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), arrExpected[i].pcName) << i;
        EXPECT_STREQ(Property.GetPropertyCategory().GetText(), arrExpected[i].pcCategory) << i;
        EXPECT_STREQ(Property.GetPropertyDescription().GetText(), arrExpected[i].pcDescription) << i;
        EXPECT_EQ(Property.IsReadOnly() != 0, arrExpected[i].bReadOnly) << i;
    }

    auto * pDialog = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(pDialog->GetPropertySetType(), eEPropertySetType_Dialog);
    EXPECT_EQ(pDialog->GetVersion(), 1);
    EXPECT_EQ(pDialog->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Object);
    EXPECT_FLOAT_EQ(pDialog->GetSaleModifier(), 1.0f);
    EXPECT_FLOAT_EQ(pDialog->GetPurchaseModifier(), 1.0f);
    EXPECT_FLOAT_EQ(pDialog->GetEndDialogTimestamp(), 0.0f);
    // The getters return references, which is what lets the loop take the addresses of the flags.
    // All seven start out false.
    for (bool const * pFlag : {&pDialog->GetTradeEnabled(), &pDialog->GetTeachEnabled(), &pDialog->GetTalkedToPlayer(),
                               &pDialog->GetPartyEnabled(), &pDialog->GetMobEnabled(), &pDialog->GetSlaveryEnabled(),
                               &pDialog->GetPickedPocket()})
        EXPECT_FALSE(*pFlag);
    EXPECT_EQ(pDialog->GetTeachSkills().GetCount(), 0);
    // Index 5 is the TeachSkills row of the table above, counted from 0. The type name is compared
    // as text, so even its spacing counts.
    EXPECT_STREQ(Type.GetPropertyType(5).GetValueTypeName().GetText(), "bTObjArray<class gCSkillRange>");

    // Its own block is the version word alone; reading takes any value.
    bCMemoryStream Own;
    EXPECT_TRUE(pDialog->OnWrite(Own));
    ASSERT_EQ(Own.GetSize(), 2);
    Own.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pBytes = Own.GetBuffer(2);
    // The word 1 is stored low byte first, as 1 and then 0.
    EXPECT_EQ(pBytes[0], 1);
    EXPECT_EQ(pBytes[1], 0);
    bCMemoryStream Other;
    // The cast makes the value two bytes wide, the size of the word that OnWrite produced. 7
    // differs from the version 1, and reading still succeeds.
    Other.Write(static_cast<TSU16>(7));
    Other.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pDialog->OnRead(Other));
    pDialog->ReleaseReference();
}

TEST(DialogComponent, ThePropertyObjectRoundTripsEveryValue)
{
    auto * pSource = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
    pSource->SetEndDialogTimestamp(12.5f);
    pSource->SetSaleModifier(0.5f);
    pSource->SetPurchaseModifier(2.0f);
    // In stream order the seven flags alternate between true and false, starting with this one. A
    // flag read one place too early or too late would therefore show up below.
    pSource->SetTradeEnabled(true);
    pSource->SetTalkedToPlayer(true);
    pSource->SetMobEnabled(true);
    pSource->SetPickedPocket(true);
    // Three ranges, two of them for one skill: kept as given.
    bTObjArray<gCSkillRange> arrRanges;
    // The first and third range name the same skill with different limits, 5 to 8 and 10 to 15.
    // Merging by skill or sorting would break the count or the comparison by index at the end.
    arrRanges.Add(gCSkillRange(gESkill_Stat_STR, 5, 8));
    arrRanges.Add(gCSkillRange(gESkill_Misc_Smith, 0, 3));
    arrRanges.Add(gCSkillRange(gESkill_Stat_STR, 10, 15));
    pSource->SetTeachSkills(arrRanges);
    bCMemoryStream Stream;
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pSource)).Write(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCAccessorPropertyObject Read;
    ASSERT_TRUE(Read.Read(Stream));
    auto * pRead = dynamic_cast<gCDialog_PS *>(Read.GetPropertyObject());
    // The cast gives null if the stream produced an object of another class, and the checks after
    // it would then go through a null pointer.
    ASSERT_NE(pRead, nullptr);
    EXPECT_FLOAT_EQ(pRead->GetEndDialogTimestamp(), 12.5f);
    EXPECT_FLOAT_EQ(pRead->GetSaleModifier(), 0.5f);
    EXPECT_FLOAT_EQ(pRead->GetPurchaseModifier(), 2.0f);
    EXPECT_TRUE(pRead->GetTradeEnabled());
    EXPECT_FALSE(pRead->GetTeachEnabled());
    EXPECT_TRUE(pRead->GetTalkedToPlayer());
    EXPECT_FALSE(pRead->GetPartyEnabled());
    EXPECT_TRUE(pRead->GetMobEnabled());
    EXPECT_FALSE(pRead->GetSlaveryEnabled());
    EXPECT_TRUE(pRead->GetPickedPocket());
    ASSERT_EQ(pRead->GetTeachSkills().GetCount(), 3);
    for (TSI32 i = 0; i < 3; ++i)
        EXPECT_TRUE(pRead->GetTeachSkills()[i] == arrRanges[i]) << i;
    pSource->ReleaseReference();
}

// The teach list in the raw form: a "TeachSkills" node with one "Item" per
// range, each holding the range's own XML form as its "Value".
TEST(DialogComponent, TheTeachListReadsBackFromItsXmlItemsAndSkipsWhatDoesNotRead)
{
    auto *                   pSource = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
    bTObjArray<gCSkillRange> arrRanges;
    arrRanges.Add(gCSkillRange(gESkill_Stat_DEX, 2, 9));
    // The lower limit of -1 checks that a negative number survives the way through XML text.
    arrRanges.Add(gCSkillRange(gESkill_Misc_Alchemy, -1, 4));
    pSource->SetTeachSkills(arrRanges);
    bCXMLParserNode Node;
    ASSERT_TRUE(pSource->Serialize(&Node));
    bCXMLParserNode * pList = Node.GetChild(bCString("TeachSkills"));
    ASSERT_NE(pList, nullptr);
    // One child for each range. The three children added further down bring the list to five.
    ASSERT_EQ(pList->GetChildCount(), 2);
    bCXMLParserNode * pValue = pList->GetFirstChild()->GetChild(bCString("Value"));
    ASSERT_NE(pValue, nullptr);
    bCString strText;
    EXPECT_TRUE(pValue->GetAttribute(bCString("ClassName"), strText));
    EXPECT_STREQ(strText.GetText(), "gCSkillRange");
    EXPECT_TRUE(pValue->GetAttribute(bCString("MaxValue"), strText));
    // Attributes are text, so the upper limit of the first range, 2 to 9, is compared as "9".
    EXPECT_STREQ(strText.GetText(), "9");

    // An item without a value and an item of another class are passed
    // over; another child of the list is not an item.
    pList->InsertChild()->SetTag(bCString("Item"));
    // This item does have a value node, but its class name is not that of a range, so it tests a
    // different reason for skipping than the empty item above.
    bCXMLParserNode * pOther = pList->InsertChild();
    pOther->SetTag(bCString("Item"));
    bCXMLParserNode * pOtherValue = pOther->InsertChild();
    pOtherValue->SetTag(bCString("Value"));
    pOtherValue->SetAttribute(bCString("ClassName"), "gCSkillValue");
    pList->InsertChild()->SetTag(bCString("Note"));

    auto *                   pRead = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
    bTObjArray<gCSkillRange> arrOld;
    // A leftover range that is not in the node. Since the count after reading is 2 and not 3,
    // reading replaces the old list instead of adding to it.
    arrOld.Add(gCSkillRange(gESkill_Stat_INT, 1, 1));
    pRead->SetTeachSkills(arrOld);
    ASSERT_TRUE(pRead->Deserialize(&Node));
    // Of the five children only the two real ranges come through, in their original order.
    ASSERT_EQ(pRead->GetTeachSkills().GetCount(), 2);
    EXPECT_TRUE(pRead->GetTeachSkills()[0] == arrRanges[0]);
    EXPECT_TRUE(pRead->GetTeachSkills()[1] == arrRanges[1]);

    // Without the node the list stays as it was.
    pList = Node.GetChild(bCString("TeachSkills"));
    ASSERT_TRUE(Node.RemoveChild(pList));
    // The list is set back to the single old range, so that a list left untouched can be told from
    // one read earlier.
    pRead->SetTeachSkills(arrOld);
    // The result is not checked here; what counts is that the list still holds its one old range.
    pRead->Deserialize(&Node);
    ASSERT_EQ(pRead->GetTeachSkills().GetCount(), 1);
    EXPECT_TRUE(pRead->GetTeachSkills()[0] == arrOld[0]);
    pRead->ReleaseReference();
    pSource->ReleaseReference();
}

namespace
{
    // A started game and three standalone entities to relate to.
    class DialogRelations : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // If the start fails, the rest of SetUp is skipped, which leaves the entity list empty
            // and m_pDialog null. TearDown copes with both.
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            for (char const * pcName : {"Diego", "Milten", "Lester"})
            {
                // These entities are made with new and belong to no world here, so the fixture
                // keeps the reference to each one and has to give it back itself.
                auto * pEntity = new eCDynamicEntity;
                pEntity->Create();
                pEntity->SetName(bCString(pcName));
                m_arrEntities.push_back(pEntity);
            }
            m_pDialog = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
        }
        void TearDown() override
        {
            // The component goes first because it may still refer to the entities, then each
            // entity is destroyed and released, and the game they need stops last.
            if (m_pDialog)
                m_pDialog->ReleaseReference();
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            m_Game.Stop();
        }
        // Hands out the entity as its base class, so it compares directly with what the
        // component's getters return. The index is not checked; 0 to 2 are valid.
        eCEntity * Entity(std::size_t a_uIndex) const { return m_arrEntities[a_uIndex]; }

        CGameSandbox                   m_Game;
        std::vector<eCDynamicEntity *> m_arrEntities;
        gCDialog_PS *                  m_pDialog = nullptr;
    };
} // namespace

TEST_F(DialogRelations, TheTalkedToByListHoldsEachEntityOnceAndKeepsItsOrderOnRemoval)
{
    EXPECT_EQ(m_pDialog->GetTalkingTo(), nullptr);
    EXPECT_EQ(m_pDialog->GetTalkedToByCount(), 0);
    // The return value is the entity's index in the list. Adding the same entity again gives back
    // its old index 0, and the count stays at 1.
    EXPECT_EQ(m_pDialog->AddTalkedToBy(Entity(0)), 0);
    EXPECT_EQ(m_pDialog->AddTalkedToBy(Entity(0)), 0) << "the same entity again";
    EXPECT_EQ(m_pDialog->GetTalkedToByCount(), 1);
    EXPECT_EQ(m_pDialog->AddTalkedToBy(Entity(1)), 1);
    EXPECT_EQ(m_pDialog->AddTalkedToBy(Entity(2)), 2);

    // Out of range gives none rather than reading past the list.
    for (TSI32 iIndex : {-1, 3, 1000})
        EXPECT_EQ(m_pDialog->GetTalkedToBy(iIndex), nullptr) << iIndex;

    // An entity that was never added: removing it reports false and leaves all three entries in
    // place. It is not part of the fixture's list, so the test destroys and releases it itself.
    auto * pStranger = new eCDynamicEntity;
    pStranger->Create();
    EXPECT_FALSE(m_pDialog->RemoveTalkedToBy(pStranger));
    EXPECT_EQ(m_pDialog->GetTalkedToByCount(), 3);
    pStranger->Destroy();
    pStranger->ReleaseReference();

    // Taking out the first of 0, 1, 2 must leave 1, 2. Filling the gap with the last entry would
    // leave 2, 1 and fail the checks below.
    EXPECT_TRUE(m_pDialog->RemoveTalkedToBy(Entity(0)));
    ASSERT_EQ(m_pDialog->GetTalkedToByCount(), 2);
    EXPECT_EQ(m_pDialog->GetTalkedToBy(0), Entity(1));
    EXPECT_EQ(m_pDialog->GetTalkedToBy(1), Entity(2));
    EXPECT_FALSE(m_pDialog->RemoveTalkedToBy(Entity(0)));

    m_pDialog->SetTalkingTo(Entity(2));
    EXPECT_EQ(m_pDialog->GetTalkingTo(), Entity(2));
    // Null is a valid argument and clears the relation.
    m_pDialog->SetTalkingTo(nullptr);
    EXPECT_EQ(m_pDialog->GetTalkingTo(), nullptr);
}

TEST_F(DialogRelations, ACopyStartsWithoutRelationsAnAssignmentTakesThemAndInitialisingEmptiesThem)
{
    // Both relations and two properties are set away from their defaults, so each way of copying
    // shows what it takes along and what it leaves behind.
    m_pDialog->SetTalkingTo(Entity(0));
    m_pDialog->AddTalkedToBy(Entity(1));
    m_pDialog->SetTradeEnabled(true);
    m_pDialog->SetSaleModifier(0.25f);

    // Copy and Assigned live on the stack and are gone when the test body ends, before TearDown
    // destroys the entities they may refer to.
    gCDialog_PS Copy(*m_pDialog);
    EXPECT_TRUE(Copy.GetTradeEnabled());
    EXPECT_FLOAT_EQ(Copy.GetSaleModifier(), 0.25f);
    EXPECT_EQ(Copy.GetTalkingTo(), nullptr);
    EXPECT_EQ(Copy.GetTalkedToByCount(), 0);

    gCDialog_PS Assigned;
    // Unlike the copy constructor above, assignment brings the relations along: the same entity
    // talked to, and the same single entry in the list.
    Assigned = *m_pDialog;
    EXPECT_TRUE(Assigned.GetTradeEnabled());
    EXPECT_FLOAT_EQ(Assigned.GetSaleModifier(), 0.25f);
    EXPECT_EQ(Assigned.GetTalkingTo(), Entity(0));
    ASSERT_EQ(Assigned.GetTalkedToByCount(), 1);
    EXPECT_EQ(Assigned.GetTalkedToBy(0), Entity(1));

    // Initialising the properties again restores the defaults and forgets
    // the relations.
    EXPECT_EQ(Assigned.PostInitializeProperties(), bEResult_Ok);
    EXPECT_FALSE(Assigned.GetTradeEnabled());
    EXPECT_FLOAT_EQ(Assigned.GetSaleModifier(), 1.0f);
    EXPECT_EQ(Assigned.GetTalkingTo(), nullptr);
    EXPECT_EQ(Assigned.GetTalkedToByCount(), 0);
}

TEST_F(DialogRelations, AStreamedComponentKeepsItsPropertiesButNoRelations)
{
    // The relations are filled before writing, so finding them empty after reading shows that the
    // stream does not carry them.
    m_pDialog->SetTalkingTo(Entity(0));
    m_pDialog->AddTalkedToBy(Entity(1));
    m_pDialog->SetPartyEnabled(true);
    bCMemoryStream Stream;
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(m_pDialog)).Write(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCAccessorPropertyObject Read;
    ASSERT_TRUE(Read.Read(Stream));
    // The static_cast below does no check of its own, so the class is confirmed first.
    ASSERT_TRUE(Read.GetPropertyObject()->IsKindOf(&gCDialog_PS::GetThisType()));
    auto * pRead = static_cast<gCDialog_PS *>(Read.GetPropertyObject());
    // Shows that the object's properties did arrive, and that the empty relations are not just the
    // sign of a fresh component.
    EXPECT_TRUE(pRead->GetPartyEnabled());
    EXPECT_EQ(pRead->GetTalkingTo(), nullptr);
    EXPECT_EQ(pRead->GetTalkedToByCount(), 0);
}

// The stored body ends with the component's own word 1; a body that holds
// another value there reads without complaint.
TEST(DialogComponent, TheStoredBodyEndsWithItsOwnWordWhichReadingDoesNotCheck)
{
    auto * pDialog = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
    pDialog->SetSlaveryEnabled(true);
    bCMemoryStream Out;
    // Writes the body straight from the component, without the accessor used in the other stream
    // tests, so the last two bytes are the component's own word.
    pDialog->Write(Out);
    std::string strBody(static_cast<std::size_t>(Out.GetSize()), '\0');
    Out.Seek(0, bEStreamSeekMode_Begin);
    Out.Read(strBody.data(), static_cast<TSU32>(strBody.size()));
    // Keeps the size() - 2 below from wrapping around on a body that is too short.
    ASSERT_GE(strBody.size(), 2u);
    EXPECT_EQ(strBody[strBody.size() - 2], '\1');
    EXPECT_EQ(strBody[strBody.size() - 1], '\0');

    // Changes only the low byte, which turns the stored word from 1 into 7 and leaves the
    // properties before it as they were.
    strBody[strBody.size() - 2] = '\7';
    bCMemoryStream In;
    In.Write(strBody.data(), static_cast<TSU32>(strBody.size()));
    In.Seek(0, bEStreamSeekMode_Begin);
    auto * pRead = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
    EXPECT_TRUE(pRead->Read(In));
    // The stream must not have failed either, in addition to Read reporting success.
    EXPECT_FALSE(In.IsFailed());
    // The flag is stored ahead of the changed word and still comes through as true.
    EXPECT_TRUE(pRead->GetSlaveryEnabled());
    pRead->ReleaseReference();
    pDialog->ReleaseReference();
}
