// The inventory: adding, merging and finding stacks with the listeners'
// notifications, deletion and consumption, hot keys, equipment with the
// item scripts, selections, prices and money, the own stream part with its
// versions and bad counts, copies and destruction.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "ts_inventory_testing.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCTestItemInteraction_PS, eCEntityPropertySet)

namespace
{
    typedef std::vector<std::string> CEvents;

    class InventoryStacks : public CInventoryWorld
    {
    protected:
        void SetUp() override
        {
            CInventoryWorld::SetUp();
            m_pInventory->AddListener(&m_Log);
        }
        void TearDown() override
        {
            m_pInventory->RemoveListener(&m_Log);
            CInventoryWorld::TearDown();
        }
        CInventoryLog m_Log;
    };

    // The bytes written so far.
    std::vector<TSU8> InventoryBytes(bCMemoryStream & a_Stream)
    {
        TSI64 const iSize = a_Stream.GetSize();
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(static_cast<TSU32>(iSize));
        return std::vector<TSU8>(pBytes, pBytes + iSize);
    }

    template <typename T> void InventoryAppend(std::vector<TSU8> & a_arrBytes, T a_Value)
    {
        for (size_t i = 0; i < sizeof(T); ++i)
            a_arrBytes.push_back(static_cast<TSU8>(static_cast<TSU64>(a_Value) >> (8 * i)));
    }

    void InventoryAppendObject(std::vector<TSU8> & a_arrBytes, bCObjectBase & a_Object)
    {
        bCMemoryStream Stream;
        a_Object.Write(Stream);
        std::vector<TSU8> const arrObject = InventoryBytes(Stream);
        a_arrBytes.insert(a_arrBytes.end(), arrObject.begin(), arrObject.end());
    }
} // namespace

TEST_F(InventoryStacks, CreatingTwiceMergesIntoOneStackAndAnotherTypeMakesASecond)
{
    eCTemplateEntity * pApple = MakeItem("It_Apple");
    EXPECT_EQ(m_pInventory->CreateItems(pApple, 5, gEStackType_Normal), 0);
    EXPECT_EQ(m_pInventory->CreateItems(pApple, 5, gEStackType_Normal), 0);
    EXPECT_EQ(m_pInventory->GetStackCount(), 1);
    EXPECT_EQ(m_pInventory->GetAmount(0), 10);
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"create 0", "change 0"}));
    EXPECT_EQ(m_pInventory->CreateItems(pApple, 5, gEStackType_Trade), 1);
    EXPECT_EQ(m_pInventory->GetStackCount(), 2);
    EXPECT_EQ(m_pInventory->GetStack(1)->GetType(), gEStackType_Trade);
    // Refused: no template, nothing to add.
    EXPECT_EQ(m_pInventory->CreateItems(static_cast<eCTemplateEntity const *>(nullptr), 5, gEStackType_Normal), -1);
    EXPECT_EQ(m_pInventory->CreateItems(pApple, 0, gEStackType_Normal), -1);
    // An amount above 2^31 saturates the counter.
    EXPECT_EQ(m_pInventory->CreateItems(pApple, 0x80000001u, gEStackType_Normal), 0);
    EXPECT_EQ(m_pInventory->GetAmount(0), 0x1FFFFF);
    // By identifier and by name; an unknown one finds nothing, even with a
    // template-less stack about.
    EXPECT_EQ(m_pInventory->FindStackIndex(pApple->GetID(), gEStackType_Trade, -1), 1);
    EXPECT_EQ(m_pInventory->FindStackIndex(bCString("It_Apple"), 0), 1);
    EXPECT_EQ(m_pInventory->FindStackIndex(bCString("It_Apple"), 1), -1);
    m_pInventory->GetStack(1)->AccessTemplate().Clear();
    EXPECT_EQ(m_pInventory->FindStackIndex(bCString("It_Nothing"), -1), -1);
    EXPECT_EQ(m_pInventory->FindStackIndex(bCPropertyID(), -1), -1);
    EXPECT_EQ(m_pInventory->FindStackIndex(static_cast<eCTemplateEntity const *>(nullptr), -1), 1)
        << "the pointer form given null finds the stack without template";
}

TEST_F(InventoryStacks, RingsNeedASecondStackWhileLinkedButArrowsMerge)
{
    eCTemplateEntity * pRing   = MakeItem("It_Ring", gEItemUseType_Ring);
    eCTemplateEntity * pArrows = MakeItem("It_Arrow", gEItemUseType_Arrow);
    ASSERT_EQ(m_pInventory->CreateItems(pRing, 1, gEStackType_Normal), 0);
    ASSERT_EQ(m_pInventory->CreateItems(pArrows, 10, gEStackType_Normal), 1);
    EXPECT_TRUE(m_pInventory->GetStack(0)->MustSplitBeforeLinking(gESlot_Ring1, m_pOwner));
    EXPECT_FALSE(m_pInventory->GetStack(1)->MustSplitBeforeLinking(gESlot_RangedAmmo, m_pOwner));
    m_pInventory->GetStack(0)->SetSlot(gESlot_Ring1);
    m_pInventory->GetStack(1)->SetSlot(gESlot_RangedAmmo);
    EXPECT_EQ(m_pInventory->CreateItems(pRing, 1, gEStackType_Normal), 2);
    EXPECT_EQ(m_pInventory->CreateItems(pArrows, 5, gEStackType_Normal), 1);
    EXPECT_EQ(m_pInventory->GetAmount(1), 15);
}

TEST_F(InventoryStacks, AssureItemsCountsAllStacksAndAnswersAnUnlinkedOne)
{
    eCTemplateEntity * pPotion = MakeItem("It_Potion");
    m_pInventory->CreateItems(pPotion, 2, gEStackType_Normal);
    TSI32 iSecond = -1;
    ASSERT_TRUE(m_pInventory->SplitStack(0, 1, iSecond));
    m_pInventory->SetAmount(1, 2, TSFalse);
    m_pInventory->SetAmount(0, 2, TSFalse);
    m_pInventory->GetStack(0)->SetSlot(gESlot_RightHand);
    EXPECT_EQ(m_pInventory->AssureItems(pPotion->GetID(), 3, gEStackType_Normal), 1);
    EXPECT_EQ(m_pInventory->GetStackCount(), 2) << "4 are there: nothing made";
    m_pInventory->GetStack(0)->SetSlot(gESlot_None);
    m_pInventory->SetAmount(0, 1, TSFalse);
    m_pInventory->SetAmount(1, 1, TSFalse);
    m_Log.m_arrEvents.clear();
    EXPECT_EQ(m_pInventory->AssureItems(pPotion->GetID(), 3, gEStackType_Normal), 0);
    EXPECT_EQ(m_pInventory->GetAmount(0), 2) << "the missing one is added";
    EXPECT_EQ(m_pInventory->AssureItems(bCPropertyID(), 3, gEStackType_Normal), -1);
}

TEST_F(InventoryStacks, DeletionKeepsPermanentAndLinkedItemsAndSetAmountZeroRemoves)
{
    eCTemplateEntity * pRune  = MakeItem("It_Rune");
    eCTemplateEntity * pBread = MakeItem("It_Bread");
    ItemOf(pRune)->SetPermanent(true);
    m_pInventory->CreateItems(pRune, 2, gEStackType_Normal);
    m_pInventory->CreateItems(pBread, 3, gEStackType_Normal);
    EXPECT_TRUE(m_pInventory->DeleteItems(0, 2));
    EXPECT_EQ(m_pInventory->GetAmount(0), 2) << "a permanent item keeps its pieces";
    EXPECT_FALSE(m_pInventory->DeleteItems(1, 4));
    EXPECT_FALSE(m_pInventory->DeleteItems(1, 0));
    m_pInventory->GetStack(1)->SetSlot(gESlot_RightHand);
    EXPECT_FALSE(m_pInventory->DeleteItems(1, 3)) << "a linked stack keeps its last items";
    EXPECT_FALSE(m_pInventory->DeleteStack(1));
    EXPECT_TRUE(m_pInventory->DeleteItems(1, 1));
    EXPECT_EQ(m_pInventory->GetAmount(1), 2);
    m_pInventory->GetStack(1)->SetSlot(gESlot_None);
    m_Log.m_arrEvents.clear();
    m_pInventory->SetAmount(1, 0, TSTrue);
    EXPECT_EQ(m_pInventory->GetStackCount(), 1);
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"delete 1"}));
}

TEST_F(InventoryStacks, ConsumingGrantsTheEffectOnlyWhenTheItemsCanBeTaken)
{
    auto * pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
    ASSERT_TRUE(m_pOwner->AddPropertySet(pSkills));
    pSkills->ReleaseReference();
    eCTemplateEntity *        pPotion = MakeItem("It_Strength");
    bTObjArray<gCModifySkill> arrModify;
    arrModify.Add(gCModifySkill(gESkill_Stat_STR, 3, gESkillModifier_AddValue));
    ItemOf(pPotion)->SetModifySkills(arrModify);
    m_pInventory->CreateItems(pPotion, 1, gEStackType_Normal);
    TSI32 const iBase = pSkills->GetSkillBaseValue(gESkill_Stat_STR);
    m_pInventory->GetStack(0)->SetSlot(gESlot_RightHand);
    EXPECT_FALSE(m_pInventory->ConsumeItems(0, 1)) << "the held last potion cannot go";
    EXPECT_EQ(pSkills->GetSkillBaseValue(gESkill_Stat_STR), iBase) << "and grants nothing";
    m_pInventory->GetStack(0)->SetSlot(gESlot_None);
    EXPECT_TRUE(m_pInventory->ConsumeItems(0, 1));
    EXPECT_EQ(pSkills->GetSkillBaseValue(gESkill_Stat_STR), iBase + 3);
    EXPECT_EQ(m_pInventory->GetStackCount(), 0);
}

TEST_F(InventoryStacks, AHotKeyMovesFromTheStackThatHeldIt)
{
    for (char const * pcName : {"It_A", "It_B", "It_C"})
        m_pInventory->CreateItems(MakeItem(pcName), 1, gEStackType_Normal);
    m_pInventory->SetStackHotKey(0, 4);
    m_Log.m_arrEvents.clear();
    m_pInventory->SetStackHotKey(2, 4);
    EXPECT_EQ(m_pInventory->GetStack(0)->GetQuickSlot(), -1);
    EXPECT_EQ(m_pInventory->GetStack(2)->GetQuickSlot(), 4);
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"change 0", "change 2"}));
    EXPECT_EQ(m_pInventory->FindStackIndexByHotKey(4), 2);
    EXPECT_EQ(m_pInventory->FindStackIndexByHotKey(0xFFFFFFFF), -1);
}

TEST_F(InventoryStacks, AListenerThatRemovesItselfHearsNothingMoreAndIsPurged)
{
    CInventoryLog Leaving;
    Leaving.m_pfnOnChange = [&]() { m_pInventory->RemoveListener(&Leaving); };
    m_pInventory->AddListener(&Leaving);
    eCTemplateEntity * pApple = MakeItem("It_Apple");
    m_pInventory->CreateItems(pApple, 1, gEStackType_Normal);
    m_pInventory->CreateItems(pApple, 1, gEStackType_Normal);
    m_pInventory->CreateItems(pApple, 1, gEStackType_Normal);
    EXPECT_EQ(Leaving.m_arrEvents, (CEvents{"create 0", "change 0"}));
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"create 0", "change 0", "change 0"}));
    // Adding it again makes it hear again.
    m_pInventory->AddListener(&Leaving);
    Leaving.m_pfnOnChange = nullptr;
    m_pInventory->CreateItems(pApple, 1, gEStackType_Normal);
    EXPECT_EQ(Leaving.m_arrEvents.back(), "change 0");
    m_pInventory->RemoveListener(&Leaving);
}

TEST_F(InventoryStacks, DestroyTellsEachListenerOnceAndNothingAfter)
{
    CInventoryLog Second;
    m_pInventory->AddListener(&Second);
    m_pInventory->CreateItems(MakeItem("It_Apple"), 2, gEStackType_Normal);
    m_Log.m_arrEvents.clear();
    Second.m_arrEvents.clear();
    m_pInventory->Destroy();
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"destroy"}));
    EXPECT_EQ(Second.m_arrEvents, (CEvents{"destroy"}));
    EXPECT_EQ(m_pInventory->GetStackCount(), 0);
    m_pInventory->CreateItems(MakeItem("It_Pear"), 1, gEStackType_Normal);
    EXPECT_EQ(m_Log.m_arrEvents.size(), 1u);
}

TEST_F(InventoryStacks, SplitAndMergeReportInOrder)
{
    eCTemplateEntity * pApple = MakeItem("It_Apple");
    m_pInventory->CreateItems(pApple, 5, gEStackType_Normal);
    m_Log.m_arrEvents.clear();
    TSI32 iNew = -1;
    ASSERT_TRUE(m_pInventory->SplitStack(0, 2, iNew));
    EXPECT_EQ(iNew, 1);
    EXPECT_EQ(m_pInventory->GetAmount(0), 3);
    EXPECT_EQ(m_pInventory->GetAmount(1), 2);
    EXPECT_FALSE(m_pInventory->SplitStack(0, 3, iNew));
    EXPECT_EQ(iNew, -1);
    m_pInventory->MergeStacks();
    EXPECT_EQ(m_pInventory->GetStackCount(), 1);
    EXPECT_EQ(m_pInventory->GetAmount(0), 5);
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"change 0", "create 1", "change 0", "delete 1"}));
}

namespace
{
    class InventoryEquipment : public CInventoryWorld
    {
    protected:
        void SetUp() override
        {
            CInventoryWorld::SetUp();
            for (char const * pcName : {"CanEquipHasRequieredStats", "OnEquipApplayStats", "OnUnEquipUnApplayStats"})
                BindScript(pcName);
            m_Scripts.m_mapAnswers["CanEquipHasRequieredStats"] = 1;
        }
        std::vector<std::string> EquipCalls() const
        {
            std::vector<std::string> arrNames;
            for (std::string const & strName : m_Scripts.Names())
                if (strName != "CanEquipHasRequieredStats")
                    arrNames.push_back(strName);
            return arrNames;
        }
    };
} // namespace

TEST_F(InventoryEquipment, ASecondRingGoesToTheOtherFingerAndAThirdReplacesTheFirst)
{
    eCTemplateEntity * pRing = MakeItem("It_Ring", gEItemUseType_Ring);
    ASSERT_EQ(m_pInventory->CreateItems(pRing, 3, gEStackType_Normal), 0);
    TSI32 iNew = -1;
    ASSERT_TRUE(m_pInventory->SplitStack(0, 1, iNew));
    ASSERT_TRUE(m_pInventory->SplitStack(0, 1, iNew));
    ASSERT_EQ(m_pInventory->GetStackCount(), 3);
    EXPECT_TRUE(m_pInventory->EquipStack(0));
    EXPECT_TRUE(m_pInventory->EquipStack(1));
    EXPECT_EQ(m_pInventory->GetStack(0)->GetEquipSlot(), gEEquipSlot_Ring1);
    EXPECT_EQ(m_pInventory->GetStack(1)->GetEquipSlot(), gEEquipSlot_Ring2);
    EXPECT_TRUE(m_pInventory->EquipStack(2));
    EXPECT_EQ(m_pInventory->GetStack(2)->GetEquipSlot(), gEEquipSlot_Ring1);
    EXPECT_EQ(m_pInventory->GetStack(0)->GetEquipSlot(), gEEquipSlot_None);
    EXPECT_TRUE(m_pInventory->CanEquipStackToSlot(0, gEEquipSlot_Ring2)) << "the alternative slot";
    EXPECT_FALSE(m_pInventory->CanEquipStackToSlot(2, gEEquipSlot_Ring1)) << "already there";
}
