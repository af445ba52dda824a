#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "game/interaction/ts_dialog_ps.h"

// The dialogue component declares its properties in stream order with the
// editor's texts, starts with both price factors at 1, writes one version
// word of its own and is kept whole by save games.
TEST(DialogComponent, DeclaresItsPropertiesInStreamOrderAndANewOneTradesAtFactorOne)
{
    struct SProperty
    {
        char const * pcName;
        char const * pcCategory;
        char const * pcDescription;
        bool         bReadOnly;
    };
    SProperty const arrExpected[] = {
        {"EndDialogTimestamp", "", "", true},
        {"SaleModifier", "Trade", "Sets a modification value for selling trade items", false},
        {"PurchaseModifier", "Trade", "Sets a modification value for buying trade items", false},
        {"TradeEnabled", "Trade", "Determines weather trading is enabled for this nps or not", false},
        {"TeachEnabled", "Teach", "Determines weather teaching is enabled for this nps or not", false},
        {"TalkedToPlayer", "", "", true},
        {"PartyEnabled", "Party", "Determines weather this npc joins the player's party or not", false},
        {"MobEnabled", "Party", "Determines weather this npc joins the player's party or not", false},
        {"SlaveryEnabled", "Party", "Determines weather this npc could be slaved by the player or not", false},
        {"PickedPocket", "", "", true},
    };
    TSI32 const                      iCount = static_cast<TSI32>(std::size(arrExpected));
    bCPropertyObjectTypeBase const & Type   = gCDialog_PS::GetThisType();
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
    for (bool const * pFlag : {&pDialog->GetTradeEnabled(), &pDialog->GetTeachEnabled(), &pDialog->GetTalkedToPlayer(),
                               &pDialog->GetPartyEnabled(), &pDialog->GetMobEnabled(), &pDialog->GetSlaveryEnabled(),
                               &pDialog->GetPickedPocket()})
        EXPECT_FALSE(*pFlag);

    // Its own block is the version word alone; reading takes any value.
    bCMemoryStream Own;
    EXPECT_TRUE(pDialog->OnWrite(Own));
    ASSERT_EQ(Own.GetSize(), 2);
    Own.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pBytes = Own.GetBuffer(2);
    EXPECT_EQ(pBytes[0], 1);
    EXPECT_EQ(pBytes[1], 0);
    bCMemoryStream Other;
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
    pSource->SetTradeEnabled(true);
    pSource->SetTalkedToPlayer(true);
    pSource->SetMobEnabled(true);
    pSource->SetPickedPocket(true);
    bCMemoryStream Stream;
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pSource)).Write(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCAccessorPropertyObject Read;
    ASSERT_TRUE(Read.Read(Stream));
    auto * pRead = dynamic_cast<gCDialog_PS *>(Read.GetPropertyObject());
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
    pSource->ReleaseReference();
}
