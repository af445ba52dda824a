// The inventory: adding, merging and finding stacks with the listeners'
// notifications, deletion and consumption, hot keys, equipment with the
// item scripts, selections, prices and money, the own stream part with its
// versions and bad counts, copies and destruction.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/animation2/ts_bodypart_ps.h"
#include "engine/components/environment/ts_strip_ps.h"
#include "engine/components/illumination/ts_pointlight_ps.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_questentityid.h"
#include "game/session/ts_session.h"
#include "ts_inventory_testing.h"

namespace
{
    // Each entry is an event name and, where a stack is concerned, its index, as in "create 0" or
    // "delete 1"; "destroy" stands alone. The tests compare whole lists, so a notification that is
    // missing, doubled or out of order fails just like a wrong index.
    typedef std::vector<std::string> CEvents;

    // Attaches one log to the world's inventory for the whole test. Tests that care about a single
    // step clear m_Log.m_arrEvents right before it, so the setup's own notifications do not count.
    class InventoryStacks : public CInventoryWorld
    {
    protected:
        void SetUp() override
        {
            // The base runs first because the listener is attached to the inventory that the base
            // fixture holds.
            CInventoryWorld::SetUp();
            m_pInventory->AddListener(&m_Log);
        }
        void TearDown() override
        {
            // Reverse order of SetUp: the log is taken off while the world's inventory is still
            // there. The inventory was given the log's address, and the log dies with the fixture.
            m_pInventory->RemoveListener(&m_Log);
            CInventoryWorld::TearDown();
        }
        CInventoryLog m_Log;
    };

    // The bytes written so far.
    std::vector<TSU8> InventoryBytes(bCMemoryStream & a_Stream)
    {
        // The size is fetched before the seek and used twice, as the length of the buffer request
        // and as the end of the copied range.
        TSI64 const iSize = a_Stream.GetSize();
        // After writing, the position stands behind the last byte, so the stream is rewound before
        // its buffer is taken. The position is therefore changed for the caller, and a test that
        // goes on to read the same stream seeks to the beginning again.
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(static_cast<TSU32>(iSize));
        // The bytes are copied out, so the result outlives the stream. InventoryAppendObject
        // depends on that, as its stream is a local.
        return std::vector<TSU8>(pBytes, pBytes + iSize);
    }

    // Appends a value in little-endian order with the width of T. The calls name T explicitly
    // because the width is part of the stored form: 212 as TSU16 becomes D4 00, while as a plain
    // int it would take four bytes.
    template <typename T> void InventoryAppend(std::vector<TSU8> & a_arrBytes, T a_Value)
    {
        // The cast to 64 bits sign-extends a negative value before the shifts, so -3 as TSI32
        // gives FD FF FF FF. The byte order does not depend on the machine the test runs on.
        for (size_t i = 0; i < sizeof(T); ++i)
            a_arrBytes.push_back(static_cast<TSU8>(static_cast<TSU64>(a_Value) >> (8 * i)));
    }

    // Lets the object write itself into a stream of its own and appends the outcome. Expected byte
    // lists built this way check the framing the inventory puts around its objects, not the layout
    // inside an object.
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
    // One template serves the whole test, since stacks merge by template and type: 5 and 5 of the
    // normal type share stack 0, and the same template as trade goods opens stack 1.
    eCTemplateEntity * pApple = MakeItem("It_Apple");
    EXPECT_EQ(m_pInventory->CreateItems(pApple, 5, gEStackType_Normal), 0);
    EXPECT_EQ(m_pInventory->CreateItems(pApple, 5, gEStackType_Normal), 0);
    EXPECT_EQ(m_pInventory->GetStackCount(), 1);
    EXPECT_EQ(m_pInventory->GetAmount(0), 10);
    // The merge is reported as a change of the existing stack, not as a second creation.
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
    // The last argument is the index after which the search begins: with 0 the apples in stack 0
    // are passed over and stack 1 is found, with 1 nothing is left to look at, and with -1 the
    // search covers the whole list.
    EXPECT_EQ(m_pInventory->FindStackIndex(bCString("It_Apple"), 0), 1);
    EXPECT_EQ(m_pInventory->FindStackIndex(bCString("It_Apple"), 1), -1);
    // The stack keeps its place at index 1 but names no template any more. A lookup by an unknown
    // name or by an invalid identifier must not take that emptiness for a match, while the pointer
    // form with null does match it.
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
    // The ring stack holds a single piece and still answers that it must be split, while ten
    // arrows may go to the ammunition slot as one stack.
    EXPECT_TRUE(m_pInventory->GetStack(0)->MustSplitBeforeLinking(gESlot_Ring1, m_pOwner));
    EXPECT_FALSE(m_pInventory->GetStack(1)->MustSplitBeforeLinking(gESlot_RangedAmmo, m_pOwner));
    // SetSlot marks the stacks as linked directly, without going through EquipStack and its
    // scripts. The linked state is what the next two calls depend on.
    m_pInventory->GetStack(0)->SetSlot(gESlot_Ring1);
    m_pInventory->GetStack(1)->SetSlot(gESlot_RangedAmmo);
    // The linked ring stack takes nothing in, so the new ring opens stack 2, behind the arrows at
    // 1. The linked arrow stack does take more: 10 + 5 makes 15 and the answer stays 1.
    EXPECT_EQ(m_pInventory->CreateItems(pRing, 1, gEStackType_Normal), 2);
    EXPECT_EQ(m_pInventory->CreateItems(pArrows, 5, gEStackType_Normal), 1);
    EXPECT_EQ(m_pInventory->GetAmount(1), 15);
}

TEST_F(InventoryStacks, AssureItemsCountsAllStacksAndAnswersAnUnlinkedOne)
{
    eCTemplateEntity * pPotion = MakeItem("It_Potion");
    m_pInventory->CreateItems(pPotion, 2, gEStackType_Normal);
    TSI32 iSecond = -1;
    // A second CreateItems would merge into stack 0, so the second stack of the same potion is
    // made by splitting. The amounts are then set to 2 and 2.
    ASSERT_TRUE(m_pInventory->SplitStack(0, 1, iSecond));
    m_pInventory->SetAmount(1, 2, TSFalse);
    m_pInventory->SetAmount(0, 2, TSFalse);
    m_pInventory->GetStack(0)->SetSlot(gESlot_RightHand);
    // Both stacks count towards the 3 that are wanted, including the linked one. The answer has to
    // be a stack that is free to use, so it is index 1 and not the held stack 0.
    EXPECT_EQ(m_pInventory->AssureItems(pPotion->GetID(), 3, gEStackType_Normal), 1);
    EXPECT_EQ(m_pInventory->GetStackCount(), 2) << "4 are there: nothing made";
    m_pInventory->GetStack(0)->SetSlot(gESlot_None);
    m_pInventory->SetAmount(0, 1, TSFalse);
    m_pInventory->SetAmount(1, 1, TSFalse);
    m_Log.m_arrEvents.clear();
    // Now the stacks hold 1 and 1, one short of 3. The shortfall of one goes into stack 0, which
    // is unlinked again, and its index is answered.
    EXPECT_EQ(m_pInventory->AssureItems(pPotion->GetID(), 3, gEStackType_Normal), 0);
    EXPECT_EQ(m_pInventory->GetAmount(0), 2) << "the missing one is added";
    EXPECT_EQ(m_pInventory->AssureItems(bCPropertyID(), 3, gEStackType_Normal), -1);
}

TEST_F(InventoryStacks, DeletionKeepsPermanentAndLinkedItemsAndSetAmountZeroRemoves)
{
    eCTemplateEntity * pRune  = MakeItem("It_Rune");
    eCTemplateEntity * pBread = MakeItem("It_Bread");
    // The flag sits on the template's item component, so it holds for the stack made from this
    // template below.
    ItemOf(pRune)->SetPermanent(true);
    m_pInventory->CreateItems(pRune, 2, gEStackType_Normal);
    m_pInventory->CreateItems(pBread, 3, gEStackType_Normal);
    // The call answers true although the amount stays at 2. A caller that needs to know whether
    // pieces went has to compare the amount.
    EXPECT_TRUE(m_pInventory->DeleteItems(0, 2));
    EXPECT_EQ(m_pInventory->GetAmount(0), 2) << "a permanent item keeps its pieces";
    // 4 of 3 is refused as a whole; no part of the request is carried out, as the later amounts
    // show. An amount of zero is refused as well.
    EXPECT_FALSE(m_pInventory->DeleteItems(1, 4));
    EXPECT_FALSE(m_pInventory->DeleteItems(1, 0));
    m_pInventory->GetStack(1)->SetSlot(gESlot_RightHand);
    EXPECT_FALSE(m_pInventory->DeleteItems(1, 3)) << "a linked stack keeps its last items";
    EXPECT_FALSE(m_pInventory->DeleteStack(1));
    // The linked stack may shrink as long as something remains in it: taking 3 of 3 was refused
    // above, taking 1 leaves 2.
    EXPECT_TRUE(m_pInventory->DeleteItems(1, 1));
    EXPECT_EQ(m_pInventory->GetAmount(1), 2);
    m_pInventory->GetStack(1)->SetSlot(gESlot_None);
    m_Log.m_arrEvents.clear();
    // An amount of zero removes the stack, and the log holds the deletion alone, with no "change
    // 1" in front of it.
    m_pInventory->SetAmount(1, 0, TSTrue);
    EXPECT_EQ(m_pInventory->GetStackCount(), 1);
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"delete 1"}));
}

// Looks at the skill and at the stack together, because granting the effect and taking the potion
// must either both happen or both not happen.
TEST_F(InventoryStacks, ConsumingGrantsTheEffectOnlyWhenTheItemsCanBeTaken)
{
    auto * pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
    ASSERT_TRUE(m_pOwner->AddPropertySet(pSkills));
    // The entity keeps the component, so the reference from its creation is given back. The
    // pointer stays usable for the rest of the test through the entity.
    pSkills->ReleaseReference();
    eCTemplateEntity *        pPotion = MakeItem("It_Strength");
    bTObjArray<gCModifySkill> arrModify;
    arrModify.Add(gCModifySkill(gESkill_Stat_STR, 3, gESkillModifier_AddValue));
    // The effect is stored on the template: 3 points added to the strength value for a consumed
    // piece.
    ItemOf(pPotion)->SetModifySkills(arrModify);
    m_pInventory->CreateItems(pPotion, 1, gEStackType_Normal);
    // Read before the first attempt, so the checks measure the difference and do not depend on
    // what a fresh skill component starts with.
    TSI32 const iBase = pSkills->GetSkillBaseValue(gESkill_Stat_STR);
    // Holding the last piece blocks its removal, which makes this the case where the effect would
    // be handed out for nothing if it were granted before the removal was decided.
    m_pInventory->GetStack(0)->SetSlot(gESlot_RightHand);
    EXPECT_FALSE(m_pInventory->ConsumeItems(0, 1)) << "the held last potion cannot go";
    EXPECT_EQ(pSkills->GetSkillBaseValue(gESkill_Stat_STR), iBase) << "and grants nothing";
    m_pInventory->GetStack(0)->SetSlot(gESlot_None);
    // Unlinked, the potion goes: the skill rises by 3, and the emptied stack leaves the inventory.
    EXPECT_TRUE(m_pInventory->ConsumeItems(0, 1));
    EXPECT_EQ(pSkills->GetSkillBaseValue(gESkill_Stat_STR), iBase + 3);
    EXPECT_EQ(m_pInventory->GetStackCount(), 0);
}

TEST_F(InventoryStacks, AHotKeyMovesFromTheStackThatHeldIt)
{
    // Three different names give three stacks at 0, 1 and 2; equal names would merge into one
    // stack.
    for (char const * pcName : {"It_A", "It_B", "It_C"})
        m_pInventory->CreateItems(MakeItem(pcName), 1, gEStackType_Normal);
    m_pInventory->SetStackHotKey(0, 4);
    m_Log.m_arrEvents.clear();
    // A key belongs to at most one stack, so giving key 4 to stack 2 first takes it from stack 0.
    // Stack 0 falls back to -1, the value for no key, and is reported before stack 2.
    m_pInventory->SetStackHotKey(2, 4);
    EXPECT_EQ(m_pInventory->GetStack(0)->GetQuickSlot(), -1);
    EXPECT_EQ(m_pInventory->GetStack(2)->GetQuickSlot(), 4);
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"change 0", "change 2"}));
    EXPECT_EQ(m_pInventory->FindStackIndexByHotKey(4), 2);
    // As an unsigned number, -1 is 0xFFFFFFFF. Stack 0 carries -1 at this point, so a plain
    // comparison would find it; the search must not treat "no key" as a key.
    EXPECT_EQ(m_pInventory->FindStackIndexByHotKey(0xFFFFFFFF), -1);
}

TEST_F(InventoryStacks, AListenerThatRemovesItselfHearsNothingMoreAndIsPurged)
{
    CInventoryLog Leaving;
    // The callback runs inside the notification, while the inventory is still going through its
    // listeners. Removing oneself there must neither disturb that pass nor make m_Log, the other
    // listener, miss an event.
    Leaving.m_pfnOnChange = [&]() { m_pInventory->RemoveListener(&Leaving); };
    m_pInventory->AddListener(&Leaving);
    eCTemplateEntity * pApple = MakeItem("It_Apple");
    m_pInventory->CreateItems(pApple, 1, gEStackType_Normal);
    m_pInventory->CreateItems(pApple, 1, gEStackType_Normal);
    m_pInventory->CreateItems(pApple, 1, gEStackType_Normal);
    // The creation does not trigger the callback. The first change is logged and then removes the
    // listener, so the second change reaches m_Log alone.
    EXPECT_EQ(Leaving.m_arrEvents, (CEvents{"create 0", "change 0"}));
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"create 0", "change 0", "change 0"}));
    // Adding it again makes it hear again.
    m_pInventory->AddListener(&Leaving);
    // The callback is cleared, otherwise the next change would remove the listener again.
    Leaving.m_pfnOnChange = nullptr;
    m_pInventory->CreateItems(pApple, 1, gEStackType_Normal);
    EXPECT_EQ(Leaving.m_arrEvents.back(), "change 0");
    // Leaving is a local and goes before the inventory does, so it has to be taken off by hand
    // here.
    m_pInventory->RemoveListener(&Leaving);
}

TEST_F(InventoryStacks, DestroyTellsEachListenerOnceAndNothingAfter)
{
    CInventoryLog Second;
    m_pInventory->AddListener(&Second);
    // One stack exists at the moment of destruction. Its end is not reported on its own: the lists
    // below hold "destroy" and no "delete 0".
    m_pInventory->CreateItems(MakeItem("It_Apple"), 2, gEStackType_Normal);
    m_Log.m_arrEvents.clear();
    Second.m_arrEvents.clear();
    m_pInventory->Destroy();
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"destroy"}));
    EXPECT_EQ(Second.m_arrEvents, (CEvents{"destroy"}));
    EXPECT_EQ(m_pInventory->GetStackCount(), 0);
    // The inventory can still be filled after Destroy, but its listeners are gone: the new pear
    // stack leaves the log at its single entry. This is also why Second needs no removal before it
    // leaves scope.
    m_pInventory->CreateItems(MakeItem("It_Pear"), 1, gEStackType_Normal);
    EXPECT_EQ(m_Log.m_arrEvents.size(), 1u);
}

TEST_F(InventoryStacks, SplitAndMergeReportInOrder)
{
    eCTemplateEntity * pApple = MakeItem("It_Apple");
    m_pInventory->CreateItems(pApple, 5, gEStackType_Normal);
    m_Log.m_arrEvents.clear();
    TSI32 iNew = -1;
    // Splitting 2 off 5 leaves 3 in stack 0 and puts the new stack at the end, with its index
    // written to iNew.
    ASSERT_TRUE(m_pInventory->SplitStack(0, 2, iNew));
    EXPECT_EQ(iNew, 1);
    EXPECT_EQ(m_pInventory->GetAmount(0), 3);
    EXPECT_EQ(m_pInventory->GetAmount(1), 2);
    // All 3 pieces cannot be split off, since the source would be left empty. The refusal sets
    // iNew back to -1, so an index from an earlier call cannot be mistaken for a result, and it
    // reports nothing.
    EXPECT_FALSE(m_pInventory->SplitStack(0, 3, iNew));
    EXPECT_EQ(iNew, -1);
    m_pInventory->MergeStacks();
    EXPECT_EQ(m_pInventory->GetStackCount(), 1);
    EXPECT_EQ(m_pInventory->GetAmount(0), 5);
    // The first pair comes from the split and the second from the merge. In both, the stack that
    // stays is reported before the one that appears or goes.
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"change 0", "create 1", "change 0", "delete 1"}));
}

namespace
{
    // One stack of the merge table: which of the fixture's templates, its
    // quick slot, type, amount and whether it is linked.
    struct SMergeStack
    {
        // 0 stands for the apple and other values for the pear, as the Add helper of the test
        // below maps them.
        TSI32       iTemplate;
        // -1 means no quick slot. Stacks with different quick slots do not merge, so the value is
        // part of the match.
        TSI32       iQuickSlot;
        gEStackType enuType;
        TSI32       iAmount;
        // A linked stack neither takes nor gives in the merge, whatever the rest of its row says.
        bool        bLinked;
    };

    // The merge as a plain model: every stack j in index order takes from
    // each later stack it can merge with (an empty one always; otherwise as
    // much as fits under the cap, nothing while j is full), and a stack so
    // emptied is erased at once. The reports it makes and the amounts left.
    void g_ModelMerge(std::vector<SMergeStack> & a_arrStacks, CEvents & a_arrEvents)
    {
        // The same maximum at which CreateItems saturates, 2,097,151 pieces.
        TSI32 const iCap = 0x1FFFFF;
        // The size is read anew on each round because the inner loop erases entries. A stack that
        // was only partly emptied by an earlier j gets its own turn as the taker later on.
        for (std::size_t j = 0; j < a_arrStacks.size(); ++j)
            for (std::size_t k = j + 1; k < a_arrStacks.size();)
            {
                // Taken anew for each k: an erase moves the later elements down, so references
                // held across rounds would name other stacks.
                SMergeStack & Into   = a_arrStacks[j];
                SMergeStack & From   = a_arrStacks[k];
                bool const    bMatch = !Into.bLinked && !From.bLinked && Into.iTemplate == From.iTemplate &&
                                    Into.iQuickSlot == From.iQuickSlot && Into.enuType == From.enuType;
                // The second half lets an empty stack through even when the taker is full. Nothing
                // moves then, but the empty stack is still reported and erased; without the test
                // for an amount above zero it would stay in the list.
                if (!bMatch || (Into.iAmount >= iCap && From.iAmount > 0))
                {
                    ++k;
                    continue;
                }
                // With 2,000,000 in the taker there is room for 97,151. Of 200,000 that many move
                // and 102,849 stay behind.
                TSI32 const iMoved = std::min(From.iAmount, iCap - Into.iAmount);
                Into.iAmount += iMoved;
                From.iAmount -= iMoved;
                a_arrEvents.push_back("change " + std::to_string(j));
                if (From.iAmount == 0)
                {
                    a_arrEvents.push_back("delete " + std::to_string(k));
                    // After the erase the next stack stands at k itself, so k is not advanced
                    // here. Advancing would skip that stack.
                    a_arrStacks.erase(a_arrStacks.begin() + static_cast<std::ptrdiff_t>(k));
                }
                else
                {
                    a_arrEvents.push_back("change " + std::to_string(k));
                    ++k;
                }
            }
    }
} // namespace

TEST_F(InventoryStacks, MergingAcrossTheCapKeepsEveryItemAndReportsAsAStackByStackMerge)
{
    // The two stacks of the fault: the first fills up, the rest stays.
    eCTemplateEntity * const pApple = MakeItem("It_Apple");
    eCTemplateEntity * const pPear  = MakeItem("It_Pear");
    // Appends a finished stack without merging, which CreateItems would not allow. The row number
    // in a list thus becomes the stack index, and the model's reports can be compared by index.
    auto const               Add    = [&](SMergeStack const & a_Stack)
    {
        gCInventoryStack Stack;
        Stack.PostInitializeProperties();
        Stack.AccessTemplate().SetEntity(a_Stack.iTemplate == 0 ? pApple : pPear);
        Stack.SetQuickSlot(a_Stack.iQuickSlot);
        Stack.SetType(a_Stack.enuType);
        Stack.SetAmount(a_Stack.iAmount);
        if (a_Stack.bLinked)
            Stack.SetSlot(gESlot_RightHand);
        m_pInventory->AddEditorStack(Stack);
    };
    Add({0, -1, gEStackType_Normal, 2000000, false});
    Add({0, -1, gEStackType_Normal, 200000, false});
    m_Log.m_arrEvents.clear();
    m_pInventory->MergeStacks();
    ASSERT_EQ(m_pInventory->GetStackCount(), 2);
    EXPECT_EQ(m_pInventory->GetAmount(0), 0x1FFFFF);
    EXPECT_EQ(m_pInventory->GetAmount(1), 2200000 - 0x1FFFFF) << "102,849 items stay in the second stack";
    // A partial merge changes both stacks and deletes none. Had the second stack been removed
    // together with what did not fit, this list would read "delete 1".
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"change 0", "change 1"}));
    // The taker is full and the other stack is not empty, so nothing moves and the count stays at
    // 2.
    m_pInventory->MergeStacks();
    EXPECT_EQ(m_pInventory->GetStackCount(), 2) << "a full stack takes no more";

    // A mixed inventory against the model: two templates, quick slots and
    // types that keep stacks apart, a linked stack, empty stacks (taken by
    // a group's first stack even when it is full), stacks at the cap and
    // chains of stacks that fill up one after the other.
    TSI32 const                    iCap = 0x1FFFFF;
    // Rows count from 0. Row 0 has room for 5, takes them from the 8 of row 2 and is full; it
    // still swallows the empty rows 5 and 10. Row 2, left with 3, then takes all but 3 from the
    // full row 8 and goes on to absorb what follows. The pears chain in the same way: row 1 with 3
    // takes from row 9 until 2 are left there.
    std::vector<SMergeStack> const arrTable{
        {0, -1, gEStackType_Normal, iCap - 5, false}, {1, -1, gEStackType_Normal, 3, false},
        {0, -1, gEStackType_Normal, 8, false},        {0, 2, gEStackType_Normal, 4, false},
        {0, -1, gEStackType_Trade, 6, false},         {0, -1, gEStackType_Normal, 0, false},
        {1, -1, gEStackType_Normal, 0, false},        {0, -1, gEStackType_Normal, 7, true},
        {0, -1, gEStackType_Normal, iCap, false},     {1, -1, gEStackType_Normal, iCap - 1, false},
        {0, -1, gEStackType_Normal, 0, false},        {0, -1, gEStackType_Normal, 9, false},
        {0, 2, gEStackType_Normal, 5, false},         {1, -1, gEStackType_Normal, 2, false},
        {0, -1, gEStackType_Trade, iCap, false},      {0, -1, gEStackType_Trade, 1, false},
        {0, -1, gEStackType_Normal, 12, false},       {1, -1, gEStackType_Normal, 0, false},
    };
    // Destroy empties the inventory, but it also drops the listeners, so the log has to be added
    // again before the table is filled.
    m_pInventory->Destroy();
    m_pInventory->AddListener(&m_Log);
    for (SMergeStack const & Stack : arrTable)
        Add(Stack);
    // The model works on a copy, because the untouched table is needed below for the total before
    // the merge.
    std::vector<SMergeStack> arrModel = arrTable;
    CEvents                  arrExpected;
    g_ModelMerge(arrModel, arrExpected);
    m_Log.m_arrEvents.clear();
    // The model's reports were collected first, and the log was cleared of the creation reports,
    // so both lists now hold the merge alone.
    m_pInventory->MergeStacks();
    EXPECT_EQ(m_Log.m_arrEvents, arrExpected);
    // An assertion rather than an expectation, since the loop below uses the inventory's indexes
    // to read from the model's list.
    ASSERT_EQ(m_pInventory->GetStackCount(), static_cast<TSI32>(arrModel.size()));
    // The amounts are summed separately from the row-by-row comparison, so items lost by the model
    // and the inventory alike would still show.
    TSI64 iBefore = 0, iAfter = 0;
    for (SMergeStack const & Stack : arrTable)
        iBefore += Stack.iAmount;
    for (TSI32 i = 0; i < m_pInventory->GetStackCount(); ++i)
    {
        gCInventoryStack const & Stack = *m_pInventory->GetStack(i);
        EXPECT_EQ(Stack.GetAmount(), arrModel[static_cast<std::size_t>(i)].iAmount) << i;
        EXPECT_EQ(Stack.GetTemplate().GetEntity(),
                  arrModel[static_cast<std::size_t>(i)].iTemplate == 0 ? pApple : pPear)
            << i;
        EXPECT_EQ(Stack.GetQuickSlot(), arrModel[static_cast<std::size_t>(i)].iQuickSlot) << i;
        EXPECT_EQ(Stack.GetType(), arrModel[static_cast<std::size_t>(i)].enuType) << i;
        iAfter += Stack.GetAmount();
    }
    EXPECT_EQ(iAfter, iBefore) << "no item is made or lost";
}

namespace
{
    // Equipping runs item scripts. This fixture binds a check, an equip and an unequip script and
    // records their calls, so that tests can look at their order and arguments.
    class InventoryEquipment : public CInventoryWorld
    {
    protected:
        void SetUp() override
        {
            CInventoryWorld::SetUp();
            for (char const * pcName : {"CanEquipHasRequieredStats", "OnEquipApplayStats", "OnUnEquipUnApplayStats"})
                BindScript(pcName);
            // The check answers 1, which means agreement, so equipping succeeds unless a test
            // changes the answer or the action behind it.
            m_Scripts.m_mapAnswers["CanEquipHasRequieredStats"] = 1;
        }
        // Leaves the check out of the recorded names, which keeps the equip and unequip scripts in
        // their order of calling. The tests can then compare that order without fixing how often
        // the check is asked.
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
    // Three rings split twice, 3 to 2 and 1, then to 1, 1 and 1, so that each ring can be equipped
    // as a stack of its own.
    ASSERT_TRUE(m_pInventory->SplitStack(0, 1, iNew));
    ASSERT_TRUE(m_pInventory->SplitStack(0, 1, iNew));
    ASSERT_EQ(m_pInventory->GetStackCount(), 3);
    EXPECT_TRUE(m_pInventory->EquipStack(0));
    EXPECT_TRUE(m_pInventory->EquipStack(1));
    EXPECT_EQ(m_pInventory->GetStack(0)->GetEquipSlot(), gEEquipSlot_Ring1);
    EXPECT_EQ(m_pInventory->GetStack(1)->GetEquipSlot(), gEEquipSlot_Ring2);
    // Both fingers are taken by now. The third ring goes to the first finger, and stack 0, which
    // was there, ends up unequipped while stack 1 keeps the second finger.
    EXPECT_TRUE(m_pInventory->EquipStack(2));
    EXPECT_EQ(m_pInventory->GetStack(2)->GetEquipSlot(), gEEquipSlot_Ring1);
    EXPECT_EQ(m_pInventory->GetStack(0)->GetEquipSlot(), gEEquipSlot_None);
    // The second finger is occupied by stack 1, and the answer is still yes: being occupied does
    // not rule a slot out, because equipping replaces what is there. Being in that very slot
    // already does.
    EXPECT_TRUE(m_pInventory->CanEquipStackToSlot(0, gEEquipSlot_Ring2)) << "the alternative slot";
    EXPECT_FALSE(m_pInventory->CanEquipStackToSlot(2, gEEquipSlot_Ring1)) << "already there";
}

TEST_F(InventoryEquipment, ASwordOverASwordUnequipsTheFirstBeforeTheSecondsEquipScript)
{
    eCTemplateEntity * pOld = MakeItem("It_OldSword", gEItemUseType_1H);
    eCTemplateEntity * pNew = MakeItem("It_NewSword", gEItemUseType_1H);
    eCTemplateEntity * pBow = MakeItem("It_Bow", gEItemUseType_Bow);
    m_pInventory->CreateItems(pOld, 1, gEStackType_Normal);
    m_pInventory->CreateItems(pNew, 1, gEStackType_Normal);
    m_pInventory->CreateItems(pBow, 1, gEStackType_Normal);
    // The slot must suit the item's use type, so a bow does not qualify for the melee slot.
    EXPECT_FALSE(m_pInventory->CanEquipStackToSlot(2, gEEquipSlot_MeleeWeapon));
    ASSERT_TRUE(m_pInventory->EquipStack(0));
    // Cleared after the first sword is on, so that the calls below belong to the exchange alone.
    m_Scripts.m_arrCalls.clear();
    ASSERT_TRUE(m_pInventory->EquipStack(1));
    // The old sword's bonuses have to be taken back before the new one's are added. In the other
    // order, both would count at once for a moment.
    EXPECT_EQ(EquipCalls(), (std::vector<std::string>{"OnUnEquipUnApplayStats", "OnEquipApplayStats"}));
    EXPECT_EQ(m_pInventory->GetStack(0)->GetEquipSlot(), gEEquipSlot_None);
    EXPECT_EQ(m_pInventory->GetStack(1)->GetEquipSlot(), gEEquipSlot_MeleeWeapon);
    // The scripts get the owner, the template and the stack index.
    auto const Calls = m_Scripts.Calls("OnEquipApplayStats");
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].pSelf, m_pOwner);
    EXPECT_EQ(Calls[0].pOther, pNew);
    EXPECT_EQ(Calls[0].iParam, 1);
    // A refusing check keeps it off; an equipped one is dropped by the
    // next equip or unequip.
    m_Scripts.m_mapAnswers["CanEquipHasRequieredStats"] = 0;
    // The refusal happens before anything is replaced. The new sword is still equipped afterwards,
    // which the unequip from the slot confirms by answering index 1.
    EXPECT_FALSE(m_pInventory->EquipStack(0));
    EXPECT_FALSE(m_pInventory->UnEquipStack(2, TSTrue)) << "the bow is not equipped";
    // The answer is the index of the stack that was taken off, not a success flag. A following
    // search by equip slot finds nothing.
    EXPECT_EQ(m_pInventory->UnEquipStackFromSlot(gEEquipSlot_MeleeWeapon), 1);
    EXPECT_EQ(m_pInventory->FindStackIndex(gEEquipSlot_MeleeWeapon), -1);
}

TEST_F(InventoryEquipment, AnItemThatStopsQualifyingIsUnequippedByTheNextEquip)
{
    eCTemplateEntity * pSword  = MakeItem("It_Sword", gEItemUseType_1H);
    eCTemplateEntity * pAmulet = MakeItem("It_Amulet", gEItemUseType_Amulet);
    m_pInventory->CreateItems(pSword, 1, gEStackType_Normal);
    m_pInventory->CreateItems(pAmulet, 1, gEStackType_Normal);
    ASSERT_TRUE(m_pInventory->EquipStack(0));
    // The sword's own check now refuses it (a skill dropped); the amulet's
    // still agrees.
    ItemOf(pSword)->AccessCanEquipScript() = bCString("It_Sword_Check");
    // The script is bound but gets no entry in m_mapAnswers, and the test counts on that being a
    // refusal. The amulet has no script of its own here and keeps the general check, which answers
    // 1.
    BindScript("It_Sword_Check");
    // Equipping the amulet asks again about what is already worn. The sword is not in the amulet's
    // way; it comes off solely because its own check no longer agrees.
    ASSERT_TRUE(m_pInventory->EquipStack(1));
    EXPECT_EQ(m_pInventory->GetStack(0)->GetEquipSlot(), gEEquipSlot_None);
    EXPECT_EQ(m_pInventory->GetStack(1)->GetEquipSlot(), gEEquipSlot_Amulet);
}

TEST_F(InventoryEquipment, AScriptThatDeletesTheStackBeingEquippedEndsTheEquipCleanly)
{
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    m_pInventory->CreateItems(pSword, 1, gEStackType_Normal);
    m_pInventory->CreateItems(MakeItem("It_Apple"), 1, gEStackType_Normal);
    // The script deletes the stack in the middle of EquipStack(0). The apple then moves down to
    // index 0, so an equip that went on using the index would put the apple on. It has to notice
    // that its stack is gone.
    m_Scripts.m_mapActions["CanEquipHasRequieredStats"] = [this]() { m_pInventory->DeleteStack(0); };
    EXPECT_FALSE(m_pInventory->EquipStack(0));
    EXPECT_EQ(m_pInventory->GetStackCount(), 1);
    EXPECT_EQ(m_pInventory->GetStack(0)->GetEquipSlot(), gEEquipSlot_None) << "the apple is untouched";
    // The equip script deletes it: the equip still ends without touching
    // another stack.
    m_pInventory->CreateItems(pSword, 1, gEStackType_Normal);
    // Without this the check would still delete stack 0, which is now the apple.
    m_Scripts.m_mapActions["CanEquipHasRequieredStats"] = nullptr;
    m_Scripts.m_mapActions["OnEquipApplayStats"]        = [this]()
    {
        // It rests linked on the back by now: unlinked first, then deleted.
        EXPECT_EQ(m_pInventory->UnlinkStackFromSlot(gESlot_MeleeWeapon), 1);
        EXPECT_TRUE(m_pInventory->DeleteStack(1));
    };
    // The answer is true this time: the check had agreed and the equip script had run before the
    // stack went. In the first half the stack was already gone at the check, and the answer was
    // false.
    EXPECT_TRUE(m_pInventory->EquipStack(1));
    EXPECT_EQ(m_pInventory->GetStackCount(), 1);
}

namespace
{
    // Adds a second party: an entity with its own inventory and a dialog component that holds the
    // sale and purchase factors. The bound script supplies the entries of m_arrChanges, pairs of
    // stack index and amount.
    class InventoryTrade : public CInventoryWorld
    {
    protected:
        void SetUp() override
        {
            CInventoryWorld::SetUp();
            m_pTrader = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_NE(m_pTrader, nullptr);
            m_pTraderInventory = AddInventory(m_pTrader);
            m_pDialog          = static_cast<gCDialog_PS *>(gCDialog_PS::CreateObject());
            ASSERT_TRUE(m_pTrader->AddPropertySet(m_pDialog));
            // The trader entity keeps the component. The creation reference is given back and
            // m_pDialog remains a plain pointer into the entity.
            m_pDialog->ReleaseReference();
            BindScript("OnPlayer_Change_ItemAmount");
        }
        eCDynamicEntity * m_pTrader          = nullptr;
        gCInventory_PS *  m_pTraderInventory = nullptr;
        gCDialog_PS *     m_pDialog          = nullptr;
    };
} // namespace

TEST_F(InventoryTrade, SaleAmountsAreTruncatedToHundredths)
{
    struct SCase
    {
        TSI32 iSelected, iGoldValue;
        TSF32 fModifier, fAmount;
    };
    // 3 x 10 x 0.5 is exactly 15. 0.999 is cut to 0.99, where rounding would give 1.00. 30 x 0.333
    // in single precision lies just under 9.99 and therefore comes out as 9.98.
    SCase const arrCases[] = {{3, 10, 0.5f, 15.0f}, {1, 1, 0.999f, 0.99f}, {30, 1, 0.333f, 9.98f}};
    for (SCase const & Case : arrCases)
    {
        // A fresh inventory for each case, as the goods change their gold value with the case and
        // an earlier case's stack would still be counted.
        gCInventory_PS     Player;
        eCTemplateEntity * pGoods = MakeItem("It_Goods", gEItemUseType_None, Case.iGoldValue);
        Player.CreateItems(pGoods, 50, gEStackType_Normal);
        // Never selected, so it must add nothing to the sum.
        Player.CreateItems(MakeItem("It_Rock"), 5, gEStackType_Normal);
        // The limit comes before the selection, because a selection is kept within the limit. The
        // looting test below shows that without limits nothing gets selected.
        Player.SetSelectLimit(0, 50, TSFalse);
        Player.SetSelection(0, Case.iSelected, TSFalse);
        m_pDialog->SetSaleModifier(Case.fModifier);
        EXPECT_FLOAT_EQ(Player.GetSaleAmount(m_pTrader), Case.fAmount) << Case.iSelected;
    }
    // The trader's own selected goods at its purchase factor.
    m_pTraderInventory->CreateItems(MakeItem("It_Ware", gEItemUseType_None, 7), 4, gEStackType_Trade);
    m_pTraderInventory->SetSelectLimit(0, 4, TSFalse);
    m_pTraderInventory->SetSelection(0, 2, TSFalse);
    m_pDialog->SetPurchaseModifier(1.5f);
    // 2 selected of 4, at 7 gold each and a factor of 1.5, make 21. Without a trader the price is
    // 0.
    EXPECT_FLOAT_EQ(gCInventory_PS::GetPurchaseAmount(m_pTrader), 21.0f);
    EXPECT_FLOAT_EQ(gCInventory_PS::GetPurchaseAmount(nullptr), 0.0f);
}

TEST_F(InventoryTrade, TradingMovesSelectionsBothWaysAndThePlayerHearsOfIt)
{
    // The player's inventory is recognised by its owner's name. The tests that expect entries in
    // m_arrChanges set this name first.
    m_pOwner->SetName(bCString("PC_Hero"));
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H, 50);
    eCTemplateEntity * pFish  = MakeItem("It_Fish", gEItemUseType_None, 2);
    m_pInventory->CreateItems(pSword, 1, gEStackType_Normal);
    m_pTraderInventory->CreateItems(pFish, 5, gEStackType_Trade);
    m_pInventory->SetSelectLimit(0, 1, TSTrue);
    m_pInventory->SetSelection(0, 1, TSTrue);
    m_pTraderInventory->SetSelectLimit(0, 5, TSTrue);
    m_pTraderInventory->SetSelection(0, 5, TSTrue);
    // Goes both ways in one call: the sword leaves and the fish arrive. Each side's goods take the
    // type that fits their new place, normal for the player and trade for the trader.
    EXPECT_TRUE(m_pInventory->TradeSelections(m_pTraderInventory));
    ASSERT_EQ(m_pInventory->GetStackCount(), 1);
    EXPECT_EQ(m_pInventory->GetStack(0)->GetTemplate().GetEntity(), pFish);
    EXPECT_EQ(m_pInventory->GetStack(0)->GetType(), gEStackType_Normal);
    EXPECT_EQ(m_pInventory->GetAmount(0), 5);
    EXPECT_EQ(m_pInventory->GetSelection(0), 0) << "only template, amount and type cross over";
    ASSERT_EQ(m_pTraderInventory->GetStackCount(), 1);
    EXPECT_EQ(m_pTraderInventory->GetStack(0)->GetTemplate().GetEntity(), pSword);
    EXPECT_EQ(m_pTraderInventory->GetStack(0)->GetType(), gEStackType_Trade);
    EXPECT_EQ(m_Scripts.m_arrChanges, (std::vector<std::pair<TSI32, TSI32>>{{0, 5}}))
        << "only the player's inventory reports, with the target index and the amount";
    // The player has 5 fish, so a transfer of 6 is refused as a whole, as is one without a target.
    EXPECT_FALSE(m_pInventory->TransferItemsTo(m_pTraderInventory, 0, 6, gEStackType_Trade));
    EXPECT_FALSE(m_pInventory->TransferItemsTo(nullptr, 0, 1, gEStackType_Trade));
    EXPECT_TRUE(m_pInventory->TransferAllTo(m_pTraderInventory, gEStackType_Trade));
    EXPECT_EQ(m_pInventory->GetStackCount(), 0);
    // The fish come back as trade goods and stand beside the sword, so the trader ends with two
    // stacks.
    EXPECT_EQ(m_pTraderInventory->GetStackCount(), 2);
}

// Looting a chest takes what its stacks have selected, within the limits
// its loot list gave them: a stack the list gave no limit stays, however
// "take all" selects, and what is taken merges into the player's stacks of
// the same item (each transfer reported with the player's stack index).
TEST_F(InventoryTrade, LootingTakesTheChestsSelectionsWithinTheirLimits)
{
    m_pOwner->SetName(bCString("PC_Hero"));
    // The trader's inventory serves as the chest; the test uses nothing else of the trader.
    gCInventory_PS &   Chest   = *m_pTraderInventory;
    eCTemplateEntity * pCandle = MakeItem("It_Candle");
    eCTemplateEntity * pRing   = MakeItem("It_Ring");
    eCTemplateEntity * pBook   = MakeItem("It_Book");
    m_pInventory->CreateItems(pCandle, 2, gEStackType_Normal);
    Chest.CreateItems(pCandle, 3, gEStackType_Normal);
    Chest.CreateItems(pRing, 1, gEStackType_Normal);
    Chest.CreateItems(pBook, 1, gEStackType_Normal);
    m_Scripts.m_arrChanges.clear();

    // Before its list has set any limit, "take all" selects nothing.
    Chest.SetMaxSelection();
    // The answer is true although nothing was selected, so true means that a source was given and
    // worked through, not that something was taken.
    EXPECT_TRUE(m_pInventory->LootSelections(&Chest));
    EXPECT_EQ(Chest.GetStackCount(), 3);
    EXPECT_EQ(m_pInventory->GetAmount(0), 2);
    EXPECT_TRUE(m_Scripts.m_arrChanges.empty());

    // The list limits every stack to its amount but the ring's.
    Chest.SetMaxSelectLimit();
    // The ring's limit goes back to 0 after all stacks got their full amounts. "Take all" then
    // selects 3 candles and 1 book and leaves the ring at 0.
    Chest.SetSelectLimit(1, 0, TSTrue);
    Chest.SetMaxSelection();
    EXPECT_TRUE(m_pInventory->LootSelections(&Chest));
    ASSERT_EQ(Chest.GetStackCount(), 1);
    // With the candles and the book gone, the ring moves down from index 1 to 0.
    EXPECT_EQ(Chest.GetStack(0)->GetTemplate().GetEntity(), pRing);
    EXPECT_EQ(Chest.GetSelection(0), 0);
    ASSERT_EQ(m_pInventory->GetStackCount(), 2) << "the candles join the player's own";
    EXPECT_EQ(m_pInventory->GetAmount(0), 5);
    EXPECT_EQ(m_pInventory->GetStack(1)->GetTemplate().GetEntity(), pBook);
    EXPECT_EQ(m_pInventory->GetAmount(1), 1);
    // The candles join the player's 2 and make 5, reported as 3 pieces at index 0. The book opens
    // stack 1 and is reported with its single piece. The indexes are the player's, not the
    // chest's.
    EXPECT_EQ(m_Scripts.m_arrChanges, (std::vector<std::pair<TSI32, TSI32>>{{0, 3}, {1, 1}}));

    // A looter without a source takes nothing.
    EXPECT_FALSE(m_pInventory->LootSelections(nullptr));
}

// A trade is possible only while every selected item fits where it goes:
// a stack that items merge into stops at the counter's maximum, and what
// went beyond it would be lost. Two stacks of one template merge into one
// stack on the other side, so their selections count together; a stack of
// another type is no merge target (the player's goods become trade goods).
TEST_F(InventoryTrade, ATradeFitsOnlyWhereTheMergedStacksKeepEveryItem)
{
    TSI32 const iMax = static_cast<TSI32>(gCInventoryStack::ms_u32MaxCounter);
    struct SCase
    {
        TSI32        iPlayerHas;    // arrows in the player's normal stack, 0 for none
        TSI32        iTraderTrade;  // the trader's trade stack of arrows
        TSI32        iBought;       // of them selected
        TSI32        iTraderNormal; // the trader's own (normal) stack of arrows
        TSI32        iSold;         // of the player's selected, split over two stacks
        bool         bFits;
        char const * pcWhy;
    };
    // The sums sit right at the limit. Buying 5 on top of iMax - 5 gives iMax and fits, buying 6
    // is one too many. Selling 2 + 2 onto iMax - 3 gives iMax + 1, although each half would fit by
    // itself, and onto iMax - 4 it gives exactly iMax.
    SCase const arrCases[] = {
        {iMax - 5, 10, 5, 0, 0, true, "exactly full after the trade"},
        {iMax - 5, 10, 6, 0, 0, false, "one arrow too many for the player's stack"},
        {0, 10, 10, 0, 0, true, "a new stack"},
        {0, 10, 0, iMax, 4, true, "sold goods go to a trade stack, not to his own full one"},
        {0, iMax - 3, 0, 0, 4, false, "two sold stacks merge into his nearly full trade stack"},
        {0, iMax - 4, 0, 0, 4, true, "... and just fit"},
    };
    eCTemplateEntity * pArrow = MakeItem("It_Arrow", gEItemUseType_Arrow, 1);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.pcWhy);
        gCInventory_PS Player;
        gCInventory_PS Trader;
        if (Case.iPlayerHas > 0)
            Player.CreateItems(pArrow, static_cast<TSU32>(Case.iPlayerHas), gEStackType_Normal);
        if (Case.iSold > 0)
        {
            // Two stacks of the same arrows, kept apart by their types.
            for (TSI32 iStack :
                 {Player.CreateItems(pArrow, 2, gEStackType_Trade), Player.CreateItems(pArrow, 2, gEStackType_Hidden)})
            {
                // Each stack holds 2 arrows, of which half of iSold is selected. On the trader's
                // side both become trade goods and meet in one stack, so the check has to add them
                // up first.
                ASSERT_GE(iStack, 0);
                Player.SetSelectLimit(iStack, 2, TSFalse);
                Player.SetSelection(iStack, Case.iSold / 2, TSFalse);
            }
        }
        if (Case.iTraderNormal > 0)
            Trader.CreateItems(pArrow, static_cast<TSU32>(Case.iTraderNormal), gEStackType_Normal);
        TSI32 const iWares = Trader.CreateItems(pArrow, static_cast<TSU32>(Case.iTraderTrade), gEStackType_Trade);
        ASSERT_GE(iWares, 0);
        // Limit first, then selection, so that iBought is accepted. In the cases that only sell,
        // it is 0 and the trader gives nothing.
        Trader.SetSelectLimit(iWares, Case.iTraderTrade, TSFalse);
        Trader.SetSelection(iWares, Case.iBought, TSFalse);
        // The question is asked on the player's inventory but covers both directions, what the
        // player receives and what the trader receives.
        EXPECT_EQ(Player.CanTradeSelections(&Trader), Case.bFits);
        if (!Case.bFits)
            continue;
        // Where it fits, the trade keeps every arrow.
        auto const Arrows = [pArrow](gCInventory_PS const & a_Inventory)
        {
            TSI64 iSum = 0;
            // Counts by template over all types, since a trade turns normal goods into trade goods
            // and back. A count by type would report a loss where none happened.
            for (TSI32 i = 0; i < a_Inventory.GetStackCount(); ++i)
                if (a_Inventory.GetStack(i)->GetTemplate().GetEntity() == pArrow)
                    iSum += a_Inventory.GetAmount(i);
            return iSum;
        };
        TSI64 const iBefore = Arrows(Player) + Arrows(Trader);
        EXPECT_TRUE(Player.TradeSelections(&Trader));
        EXPECT_EQ(Arrows(Player) + Arrows(Trader), iBefore);
    }
    gCInventory_PS Alone;
    // A missing partner and the inventory itself are both refused, even though nothing is selected
    // that could fail to fit.
    EXPECT_FALSE(Alone.CanTradeSelections(nullptr));
    EXPECT_FALSE(Alone.CanTradeSelections(&Alone)) << "no trade with oneself";
}

TEST_F(InventoryTrade, MoneyIsTheFirstGoldStackAndSettingItReportsTheChange)
{
    m_pOwner->SetName(bCString("PC_Hero"));
    eCTemplateEntity * pGold = MakeItem("It_Gold", gEItemUseType_None, 1);
    m_pInventory->CreateItems(MakeItem("It_Apple"), 1, gEStackType_Normal);
    // The gold lands at index 1 behind the apple, so the money has to be found by its item and not
    // by its position.
    m_pInventory->CreateItems(pGold, 30, gEStackType_Normal);
    EXPECT_FLOAT_EQ(m_pInventory->GetMoneyAmount(), 30.0f);
    m_pInventory->SetMoneyAmount(100);
    EXPECT_FLOAT_EQ(m_pInventory->GetMoneyAmount(), 100.0f);
    EXPECT_EQ(m_pInventory->GetStackCount(), 2);
    m_pInventory->SetMoneyAmount(0);
    EXPECT_EQ(m_pInventory->GetStackCount(), 1) << "no gold left";
    // The script hears the difference, not the new total: from 30 to 100 is 70 and from 100 to 0
    // is -100, both at index 1 where the gold stood.
    EXPECT_EQ(m_Scripts.m_arrChanges, (std::vector<std::pair<TSI32, TSI32>>{{1, 70}, {1, -100}}));
    // A negative amount makes no gold (taken as unsigned it would make four
    // billion pieces).
    m_pInventory->CreateItems(pGold, 30, gEStackType_Normal);
    // Starts from 30 pieces again. The negative amount ends like 0 does, with the gold stack
    // removed and the apple alone left.
    m_pInventory->SetMoneyAmount(-5);
    EXPECT_FLOAT_EQ(m_pInventory->GetMoneyAmount(), 0.0f);
    EXPECT_EQ(m_pInventory->GetStackCount(), 1);
}

namespace
{
    // Adds nothing to its base; it gives the stream tests a suite name of their own while they
    // keep the world and the attached log.
    class InventoryStream : public InventoryStacks
    {
    };
} // namespace

TEST_F(InventoryStream, TheOwnPartIsVersionStackListAndDefaultSlotsAndReadsBack)
{
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    eCTemplateEntity * pGold  = MakeItem("It_Gold", gEItemUseType_None, 1);
    eCTemplateEntity * pHead  = MakeItem("It_Head", gEItemUseType_Head);
    m_pInventory->CreateItems(pSword, 1, gEStackType_Normal);
    m_pInventory->CreateItems(pGold, 30, gEStackType_Normal);
    // Both states are set directly on the stacks, because only their storage matters here. No
    // script runs and no item entity is made.
    m_pInventory->GetStack(0)->SetEquipSlot(gEEquipSlot_MeleeWeapon);
    m_pInventory->GetStack(1)->SetQuickSlot(2);
    m_pInventory->GetDefaultSlot(gESlot_Head).AccessTemplate().SetEntity(pHead);
    bCMemoryStream Stream;
    ASSERT_TRUE(m_pInventory->OnWrite(Stream));
    std::vector<TSU8> const arrWritten = InventoryBytes(Stream);

    // The expected form is put together by hand: the inventory's own version 212, the stack list's
    // version 2, a byte 1, the count and the two stacks, then the default slots' version 3, their
    // count and for each entry its index and object.
    std::vector<TSU8> arrExpected;
    InventoryAppend<TSU16>(arrExpected, 212);
    InventoryAppend<TSU16>(arrExpected, 2);
    InventoryAppend<TSU8>(arrExpected, 1);
    InventoryAppend<TSU32>(arrExpected, 2);
    InventoryAppendObject(arrExpected, *m_pInventory->GetStack(0));
    InventoryAppendObject(arrExpected, *m_pInventory->GetStack(1));
    InventoryAppend<TSU16>(arrExpected, 3);
    // Only the head slot has a template, so one entry is written. It carries its slot index, 10,
    // in front of the object; empty slots take no room.
    InventoryAppend<TSU32>(arrExpected, 1);
    InventoryAppend<TSU32>(arrExpected, 10);
    InventoryAppendObject(arrExpected, m_pInventory->GetDefaultSlot(gESlot_Head));
    EXPECT_EQ(arrWritten, arrExpected);

    // Read into a fresh inventory, so nothing that is found below can be left over from the one
    // that wrote it.
    gCInventory_PS Read;
    // Taking the bytes moved the stream's position, so it is rewound before reading.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_TRUE(Read.OnRead(Stream));
    ASSERT_EQ(Read.GetStackCount(), 2);
    EXPECT_EQ(Read.GetStack(0)->GetTemplate().GetEntity(), pSword);
    EXPECT_EQ(Read.GetStack(0)->GetEquipSlot(), gEEquipSlot_MeleeWeapon);
    EXPECT_EQ(Read.GetStack(1)->GetAmount(), 30);
    EXPECT_EQ(Read.GetStack(1)->GetQuickSlot(), 2);
    EXPECT_EQ(Read.GetStack(1)->GetType(), gEStackType_Normal);
    EXPECT_EQ(Read.GetDefaultSlot(gESlot_Head).GetTemplate().GetEntity(), pHead);
    EXPECT_EQ(Read.GetDefaultSlot(gESlot_Head).GetSlot(), gESlot_Head) << "linked until the cache-in repairs it";
    // The counter is set after the reading, and stack 0 still receives 7. The identifier is handed
    // out when it is first asked for, so a saved game carries none.
    gCInventoryStack::AccessNextRuntimeID() = 7;
    EXPECT_EQ(Read.GetStackID(0), 7u) << "identifiers are not stored";
}

TEST_F(InventoryStream, ReadingDropsDeletedTemplatesAndRefusesAnotherOwnVersion)
{
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    eCTemplateEntity * pOld   = MakeItem("It_Old");
    m_pInventory->CreateItems(pOld, 1, gEStackType_Normal);
    m_pInventory->CreateItems(pSword, 1, gEStackType_Normal);
    bCMemoryStream Stream;
    ASSERT_TRUE(m_pInventory->OnWrite(Stream));
    // The template is marked as deleted between writing and reading, which stands for content
    // removed since the save was made.
    eCSceneAdmin::GetInstance()->AddDeletedTemplate(pOld->GetID());
    m_Log.m_arrEvents.clear();
    Stream.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_TRUE(m_pInventory->OnRead(Stream));
    // The list of deleted templates belongs to the scene administration, which outlives this test.
    // The entry is taken out again before the checks that could end the test early.
    eCSceneAdmin::GetInstance()->RemoveDeletedTemplate(pOld->GetID());
    ASSERT_EQ(m_pInventory->GetStackCount(), 1);
    EXPECT_EQ(m_pInventory->GetStack(0)->GetTemplate().GetEntity(), pSword);
    // The two present stacks are cleared from the back, 1 and then 0. The third report is the
    // stack just read for the deleted template, which was at 0; the sword then takes its place.
    EXPECT_EQ(m_Log.m_arrEvents, (CEvents{"delete 1", "delete 0", "delete 0"}))
        << "the present stacks go first, then the deleted template's";

    bCMemoryStream Old;
    // The version alone is enough here, because another version than 212 is refused before
    // anything behind it is needed.
    Old.Write(static_cast<TSU16>(211));
    Old.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_FALSE(m_pInventory->OnRead(Old));
}

// Each case is a hand-made stream that ends or turns invalid at a known place. Whatever OnRead
// answers, the inventory must stay empty: no stacks and no default head.
TEST_F(InventoryStream, BadCountsAndUnknownVersionsReadNoFurther)
{
    struct SCase
    {
        char const *      pcWhat;
        std::vector<TSU8> arrBytes;
        bool              bResult;
    };
    std::vector<SCase> arrCases;
    {
        std::vector<TSU8> arrBytes;
        InventoryAppend<TSU16>(arrBytes, 212);
        InventoryAppend<TSU16>(arrBytes, 2);
        InventoryAppend<TSU8>(arrBytes, 1);
        // A billion stacks are announced and no byte follows. The count has to be held against
        // what the stream still contains before any memory or loop depends on it.
        InventoryAppend<TSU32>(arrBytes, 0x40000000);
        arrCases.push_back({"a stack count far beyond the bytes", arrBytes, false});
    }
    {
        std::vector<TSU8> arrBytes;
        InventoryAppend<TSU16>(arrBytes, 212);
        InventoryAppend<TSU16>(arrBytes, 1);
        // In version 1 of the list the count is signed and follows the version directly, without
        // the extra byte of version 2, so a negative number can appear here.
        InventoryAppend<TSI32>(arrBytes, -3);
        arrCases.push_back({"a negative version-1 count", arrBytes, false});
    }
    {
        std::vector<TSU8> arrBytes;
        InventoryAppend<TSU16>(arrBytes, 212);
        InventoryAppend<TSU16>(arrBytes, 2);
        InventoryAppend<TSU8>(arrBytes, 1);
        // An empty but valid stack list comes first, so that the reading gets as far as the
        // default slots and fails at their count.
        InventoryAppend<TSU32>(arrBytes, 0);
        InventoryAppend<TSU16>(arrBytes, 3);
        InventoryAppend<TSU32>(arrBytes, 70000);
        arrCases.push_back({"a default-slot count above the cap", arrBytes, false});
    }
    {
        // Version 3 of the list: what follows is not read as default slots.
        std::vector<TSU8> arrBytes;
        InventoryAppend<TSU16>(arrBytes, 212);
        InventoryAppend<TSU16>(arrBytes, 3);
        InventoryAppend<TSU16>(arrBytes, 3);
        // These bytes would pass for one default slot entry with index 10. They must not be taken
        // that way, because the end of a list in an unknown version cannot be determined. The
        // reading stops there and still answers true.
        InventoryAppend<TSU32>(arrBytes, 1);
        InventoryAppend<TSU32>(arrBytes, 10);
        arrCases.push_back({"an unknown list version", arrBytes, true});
    }
    for (SCase const & Case : arrCases)
    {
        bCMemoryStream Stream;
        for (TSU8 u8Byte : Case.arrBytes)
            Stream.Write(u8Byte);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        gCInventory_PS Read;
        // OnRead gives the engine's own truth type, and the comparison with 0 turns it into a bool
        // that can be compared with the expected one.
        EXPECT_EQ(Read.OnRead(Stream) != 0, Case.bResult) << Case.pcWhat;
        EXPECT_EQ(Read.GetStackCount(), 0) << Case.pcWhat;
        EXPECT_FALSE(Read.GetDefaultSlot(gESlot_Head).GetTemplate().IsEntityIDValid()) << Case.pcWhat;
    }
}

TEST_F(InventoryStream, DefaultSlotEntriesOutsideOneToFourteenAreSkipped)
{
    eCTemplateEntity * pBody = MakeItem("It_Body", gEItemUseType_Armor);
    gCInventorySlot    Record;
    Record.AccessTemplate().SetEntity(pBody);
    bCMemoryStream Stream;
    Stream.Write(static_cast<TSU16>(212));
    Stream.Write(static_cast<TSU16>(2));
    Stream.Write(static_cast<TSU8>(1));
    Stream.Write(static_cast<TSU32>(0));
    Stream.Write(static_cast<TSU16>(3));
    Stream.Write(static_cast<TSU32>(3));
    // The two invalid indexes come first on purpose. If the reader skipped an index without
    // consuming the object behind it, the entry for 11, the body slot, would be read from the
    // wrong place.
    for (TSU32 u32Index : {0u, 15u, 11u})
    {
        Stream.Write(u32Index);
        // The same object goes behind all three indexes, so an invalid entry that was accepted
        // would show up as a valid template in some slot.
        Record.Write(Stream);
    }
    Stream.Seek(0, bEStreamSeekMode_Begin);
    gCInventory_PS Read;
    ASSERT_TRUE(Read.OnRead(Stream));
    EXPECT_EQ(Read.GetDefaultSlot(gESlot_Body).GetTemplate().GetEntity(), pBody);
    EXPECT_FALSE(Read.GetDefaultSlot(gESlot_None).GetTemplate().IsEntityIDValid());
    EXPECT_EQ(Stream.GetRemainingSize(), 0) << "the skipped entries were read past";
}

// The record without a slot (gESlot_None) holds no default item in any
// stored version: the current version never reads one back, so an older
// list or a record set in code must not give it one that the next save
// would lose.
TEST_F(InventoryStream, NoStoredVersionGivesTheRecordWithoutASlotADefaultItem)
{
    eCTemplateEntity * pHead = MakeItem("It_Head", gEItemUseType_Head);
    gCInventorySlot    Record;
    Record.AccessTemplate().SetEntity(pHead);
    gCInventorySlot Empty;
    // Eleven records, 0 to 10, so the head slot is the last one in the list.
    TSI32 const     iCount = gESlot_Head + 1;
    // These older forms store no index: the position in the list is the record number. That is how
    // an entry for record 0 can turn up in them at all.
    for (TSU16 u16Version : {1, 2})
    {
        bCMemoryStream Stream;
        Stream.Write(static_cast<TSU16>(212));
        Stream.Write(static_cast<TSU16>(2));
        Stream.Write(static_cast<TSU8>(1));
        Stream.Write(static_cast<TSU32>(0));
        Stream.Write(u16Version);
        // The two versions differ in their framing. Version 1 has a signed count only, version 2 a
        // byte 1 and an unsigned count.
        if (u16Version == 1)
            Stream.Write(iCount);
        else
        {
            Stream.Write(static_cast<TSU8>(1));
            Stream.Write(static_cast<TSU32>(iCount));
        }
        // Records 0 and Head carry the template.
        for (TSI32 k = 0; k < iCount; ++k)
        {
            gCInventorySlot & Object = k == 0 || k == gESlot_Head ? Record : Empty;
            // Version 1 writes each object through an accessor, which puts the class in front of
            // it; version 2 writes the object's own data. A reader that mixes the two up would
            // lose its place, and the check for remaining bytes would fail.
            if (u16Version == 1)
                bCAccessorPropertyObject(static_cast<bCObjectBase *>(&Object)).Write(Stream);
            else
                Object.Write(Stream);
        }
        Stream.Seek(0, bEStreamSeekMode_Begin);
        gCInventory_PS Read;
        ASSERT_TRUE(Read.OnRead(Stream)) << u16Version;
        EXPECT_EQ(Stream.GetRemainingSize(), 0) << u16Version;
        // Record 0 was consumed, since nothing remains in the stream, but its template was not
        // kept. The head slot got the same template from record 10.
        EXPECT_FALSE(Read.GetDefaultSlot(gESlot_None).GetTemplate().IsEntityIDValid()) << u16Version;
        EXPECT_EQ(Read.GetDefaultSlot(gESlot_Head).GetTemplate().GetEntity(), pHead) << u16Version;

        // What was read writes the current form and reads back the same.
        bCMemoryStream First;
        ASSERT_TRUE(Read.OnWrite(First));
        First.Seek(0, bEStreamSeekMode_Begin);
        gCInventory_PS Again;
        ASSERT_TRUE(Again.OnRead(First));
        bCMemoryStream Second;
        ASSERT_TRUE(Again.OnWrite(Second));
        // Writing, reading and writing again must give identical bytes. A default item that is
        // accepted on reading but left out on saving would make the two differ.
        EXPECT_EQ(InventoryBytes(First), InventoryBytes(Second)) << u16Version;
    }

    // A record without a slot that was given a template in code is not
    // written: the count names only the entries a read takes.
    m_pInventory->GetDefaultSlot(gESlot_None).AccessTemplate().SetEntity(pHead);
    bCMemoryStream Stream;
    ASSERT_TRUE(m_pInventory->OnWrite(Stream));
    std::vector<TSU8> arrExpected;
    InventoryAppend<TSU16>(arrExpected, 212);
    InventoryAppend<TSU16>(arrExpected, 2);
    InventoryAppend<TSU8>(arrExpected, 1);
    InventoryAppend<TSU32>(arrExpected, 0);
    InventoryAppend<TSU16>(arrExpected, 3);
    // The count is 0 although one record holds a template. Counting that record without writing it
    // would announce an entry that is not there.
    InventoryAppend<TSU32>(arrExpected, 0);
    EXPECT_EQ(InventoryBytes(Stream), arrExpected);
}

TEST_F(InventoryStream, ACopyHasItsOwnUnlinkedStacksAndNoListeners)
{
    m_pInventory->CreateItems(MakeItem("It_Sword", gEItemUseType_1H), 1, gEStackType_Normal);
    m_pInventory->GetStack(0)->SetEquipSlot(gEEquipSlot_MeleeWeapon);
    // The source is marked as linked in both places, a stack and a default slot, because both
    // states have to be dropped in the copy: the attached item belongs to the source's owner.
    m_pInventory->GetStack(0)->SetSlot(gESlot_MeleeWeapon);
    m_pInventory->GetDefaultSlot(gESlot_Head).SetSlot(gESlot_Head);
    gCInventory_PS Copy;
    Copy = *m_pInventory;
    ASSERT_EQ(Copy.GetStackCount(), 1);
    // Being equipped is carried over while being linked is not. The copy knows what should be worn
    // and can link items of its own later.
    EXPECT_EQ(Copy.GetStack(0)->GetEquipSlot(), gEEquipSlot_MeleeWeapon);
    EXPECT_FALSE(Copy.GetStack(0)->IsLinked());
    EXPECT_FALSE(Copy.GetDefaultSlot(gESlot_Head).IsLinked());
    m_Log.m_arrEvents.clear();
    Copy.CreateItems(MakeItem("It_Apple"), 1, gEStackType_Normal);
    EXPECT_TRUE(m_Log.m_arrEvents.empty()) << "listeners watch one inventory";
    // The copy constructor is a separate path from the assignment above and has to drop the links
    // too.
    gCInventory_PS Constructed(*m_pInventory);
    EXPECT_EQ(Constructed.GetStackCount(), 1);
    EXPECT_FALSE(Constructed.GetStack(0)->IsLinked());
    // The slots were only marked as linked, with no item entity made for them, so they are reset
    // by hand before the world is taken down.
    m_pInventory->GetStack(0)->SetSlot(gESlot_None);
    m_pInventory->GetDefaultSlot(gESlot_Head).SetSlot(gESlot_None);
}

namespace
{
    // Runs against a started game with a written sample world in place of the bare test world, so
    // templates come from files and the player is created by the session.
    class InventoryInNewGame : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            // The sample world must be on disk before StartWorld is asked for it.
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pSession = gCSession::GetInstance();
            ASSERT_NE(m_pSession, nullptr);
        }
        void TearDown() override
        {
            // The pointer is null when SetUp stopped early, and also when a test has shut the
            // session down itself and cleared it.
            if (m_pSession)
                m_pSession->Stop();
        }
        CGameSandbox           m_Game;
        // Declared after the game and therefore destroyed before it.
        gCRecordingScriptAdmin m_Scripts;
        gCSession *            m_pSession = nullptr;
    };
} // namespace

TEST_F(InventoryInNewGame, ThePlayerStartsWithTheSampleGoldSwordBowArrowsAndLockPicks)
{
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    auto * pInventory = static_cast<gCInventory_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory));
    ASSERT_NE(pInventory, nullptr);
    // Gold, sword, bow, arrows and lock picks. An assertion, since the checks that follow look
    // these stacks up by index.
    ASSERT_EQ(pInventory->GetStackCount(), 5);
    struct SRanged
    {
        char const *  m_pcName;
        gEItemUseType m_enuUseType;
        TSI32         m_iAmount;
    };
    for (SRanged const & Ranged :
         {SRanged{"It_Bow", gEItemUseType_Bow, 1}, SRanged{"It_Arrow", gEItemUseType_Arrow, 10},
          SRanged{"It_Lockpick", gEItemUseType_None, 2}})
    {
        SCOPED_TRACE(Ranged.m_pcName);
        // The session loads the template by name, and the stack is then looked up by the
        // template's identifier, so both have to agree on the identifier stored in the sample
        // data.
        eCTemplateEntity * pTemplate = m_pSession->GetTemplate(bCString(Ranged.m_pcName));
        ASSERT_NE(pTemplate, nullptr);
        TSI32 const iStack = pInventory->FindStackIndex(pTemplate->GetID(), -1);
        ASSERT_GE(iStack, 0);
        ASSERT_NE(pInventory->GetStack(iStack), nullptr);
        EXPECT_EQ(pInventory->GetStack(iStack)->GetAmount(), Ranged.m_iAmount);
        // The use type comes from the template's item component and not from the stack. A correct
        // answer shows that the stack has found its template.
        EXPECT_EQ(pInventory->GetStackUseType(iStack), Ranged.m_enuUseType);
    }
    // The stacks name their templates by identifier; once the session has
    // the item templates, the stacks find them.
    ASSERT_NE(m_pSession->GetTemplate(bCString("It_Gold")), nullptr);
    eCTemplateEntity * pSword = m_pSession->GetTemplate(bCString("It_Sword"));
    ASSERT_NE(pSword, nullptr);
    EXPECT_FLOAT_EQ(pInventory->GetMoneyAmount(), 30.0f);
    TSI32 const iSword = pInventory->FindStackIndex(pSword->GetID(), -1);
    ASSERT_GE(iSword, 0);
    EXPECT_EQ(pInventory->GetStackUseType(iSword), gEItemUseType_1H);
    EXPECT_EQ(pInventory->GetStackCategory(iSword), gEItemCategory_Weapon);
}

TEST_F(InventoryInNewGame, TheSampleItemTemplatesAreFoundByTheirNames)
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    ASSERT_NE(pScene, nullptr);
    struct SItem
    {
        char const *   m_pcName;
        gEItemCategory m_enuCategory;
    };
    for (SItem const & Item : {SItem{"It_Gold", gEItemCategory_Misc}, SItem{"It_Sword", gEItemCategory_Weapon}})
    {
        SCOPED_TRACE(Item.m_pcName);
        bCString const     strName(Item.m_pcName);
        // The name plus the template extension is the file's name, and the same text is the name
        // of the root inside it. The item below the root has the bare name.
        bCString const     strFile = strName + eCTemplateEntity::GetFileExt();
        eCTemplateEntity * pRoot   = eCTemplateEntity::Load(strFile, TSTrue);
        ASSERT_NE(pRoot, nullptr);
        // The file's root only groups the item and carries the file's name.
        EXPECT_TRUE(pRoot->IsHelperParent());
        EXPECT_TRUE(pRoot->IsSingleTemplate());
        EXPECT_STREQ(pRoot->GetName().GetText(), strFile.GetText());
        // Searching by the bare name must give the item and not the root that was just loaded, and
        // the parent check ties the two together.
        eCTemplateEntity * pItem = pScene->GetTemplateEntityByName(strName, TSFalse, TSFalse, TSFalse);
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->GetParent(), pRoot);
        auto const * pItemSet = static_cast<gCItem_PS const *>(pItem->GetPropertySet(eEPropertySetType_Item));
        ASSERT_NE(pItemSet, nullptr);
        EXPECT_EQ(pItemSet->GetCategory(), Item.m_enuCategory);
        eCTemplateEntityProxy Proxy;
        // A proxy set by name resolves to the same object as the search.
        Proxy.SetEntity(strName);
        EXPECT_EQ(Proxy.GetEntity(), pItem);
        // A reference to the root stands for its one item.
        Proxy.SetEntity(pRoot);
        EXPECT_EQ(Proxy.GetEntity(), pItem);
    }
}

TEST_F(InventoryInNewGame, ThePlayersMoneyIsSetOnItsSampleGoldStack)
{
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    // The player is made from the template its name finds, not from the
    // root that groups it in its file.
    eCTemplateEntity * pHero =
        eCSceneAdmin::GetInstance()->GetTemplateEntityByName(bCString("PC_Hero"), TSFalse, TSFalse, TSFalse);
    ASSERT_NE(pHero, nullptr);
    EXPECT_EQ(pPlayer->GetCreator(), pHero);
    EXPECT_EQ(pPlayer->GetFirstChild(), nullptr) << "no entity for the helper root's item";
    auto * pInventory = static_cast<gCInventory_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Inventory));
    ASSERT_NE(pInventory, nullptr);
    // The gold template as the dialogue commands load it: its item's
    // identifier, which the stacks keep.
    bCPropertyID const Gold = g_GetTemplateEntityIDFromName(bCString("It_Gold"));
    ASSERT_TRUE(Gold.IsValid());
    gCInventoryStack * pGold = pInventory->FindStack(bCString("It_Gold"), -1);
    ASSERT_NE(pGold, nullptr);
    // The stack names the template by identifier, and this has to be the item's and not the
    // root's. Otherwise the dialogue commands would look for a gold the player does not have.
    EXPECT_EQ(pGold->GetTemplate().GetEntityID(), Gold);
    EXPECT_EQ(pGold->GetAmount(), 30);
    // Going from 30 to 100 raises the existing stack: the count stays at 5 and the change script
    // is called once, with the player as its subject.
    pInventory->SetMoneyAmount(100);
    EXPECT_FLOAT_EQ(pInventory->GetMoneyAmount(), 100.0f);
    EXPECT_EQ(pInventory->GetStackCount(), 5) << "the gold stack grew";
    ASSERT_EQ(m_Scripts.Calls("OnPlayer_Change_ItemAmount").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("OnPlayer_Change_ItemAmount")[0].pSelf, pPlayer);
    // This removes the gold stack, so pGold points to nothing valid from here on and is not used
    // again.
    pInventory->SetMoneyAmount(0);
    EXPECT_EQ(pInventory->FindStack(bCString("It_Gold"), -1), nullptr);
    EXPECT_EQ(pInventory->GetStackCount(), 4) << "the sword, the bow, the arrows and the lock picks are left";
}

TEST_F(InventoryInNewGame, TheSessionGivesBackTheReferenceOfTheFileItLoaded)
{
    // The session hands out the item, but holds the root it loaded: shutting
    // down releases that root once and leaves the item to its parent.
    eCTemplateEntity * pGold = m_pSession->GetTemplate(bCString("It_Gold"));
    ASSERT_NE(pGold, nullptr);
    // The item differs from the root of its file, which is what makes the question of whose
    // reference is released a real one.
    eCNode * pRoot = pGold->GetRoot();
    ASSERT_NE(pRoot, pGold);
    // Both are held by the test itself, so that their counters can still be read once the session
    // is gone. The numbers are taken afterwards and include these references.
    pRoot->AddReference();
    pGold->AddReference();
    TSU32 const u32Root = pRoot->GetReferenceCount();
    TSU32 const u32Gold = pGold->GetReferenceCount();
    EXPECT_EQ(m_pSession->Shutdown(), bEResult_Ok);
    // Exactly one less: the root lost the session's reference. The item's counter must not move,
    // because the session never held a reference to it.
    EXPECT_EQ(pRoot->GetReferenceCount(), u32Root - 1);
    EXPECT_EQ(pGold->GetReferenceCount(), u32Gold);
    // The item is let go before its root, since the root is its parent and may take it along when
    // the last reference goes.
    pGold->ReleaseReference();
    pRoot->ReleaseReference();
    // The session is shut down already, so TearDown must not stop it again.
    m_pSession = nullptr;
}

namespace
{
    // Equipment on a character's skeleton: item entities are spawned and
    // linked for real.
    class InventoryOnTheBody : public InventoryEquipment
    {
    protected:
        void SetUp() override
        {
            InventoryEquipment::SetUp();
            m_pInventory->AddListener(&m_Log);
        }
        void TearDown() override
        {
            m_pInventory->RemoveListener(&m_Log);
            InventoryEquipment::TearDown();
        }
        // Armour and bodies are merged into the body mesh: they have a body
        // part.
        eCTemplateEntity * MakeBodyItem(char const * a_pcName)
        {
            eCTemplateEntity * pTemplate = MakeItem(a_pcName, gEItemUseType_Armor);
            // The body part component is what distinguishes such an item. It is added to the
            // template before anything is spawned, so the spawned entity has it as well.
            auto *             pPart     = static_cast<eCBodyPart_PS *>(eCBodyPart_PS::CreateObject());
            pTemplate->AddPropertySet(pPart);
            pPart->ReleaseReference();
            return pTemplate;
        }
        // Counts one report text in the log. It serves tests in which the number of changes
        // matters and not what else was reported.
        size_t Count(char const * a_pcEvent) const
        {
            return static_cast<size_t>(std::count(m_Log.m_arrEvents.begin(), m_Log.m_arrEvents.end(), a_pcEvent));
        }
        CInventoryLog m_Log;
    };
} // namespace

TEST_F(InventoryOnTheBody, ArmourHidesTheDefaultBodyAndTakingItOffBringsItBack)
{
    eCTemplateEntity * pBody   = MakeBodyItem("It_NakedBody");
    eCTemplateEntity * pArmour = MakeBodyItem("It_Armour");
    m_pInventory->GetDefaultSlot(gESlot_Body).AccessTemplate().SetEntity(pBody);
    // Caching in spawns the default items of empty slots and links them. Before this call the
    // default slot has a template but no entity.
    m_pInventory->OnCacheIn();
    ASSERT_TRUE(m_pInventory->GetDefaultSlot(gESlot_Body).IsLinked()) << "the default body is shown";
    eCEntity * pShownBody = m_pInventory->GetDefaultSlot(gESlot_Body).GetItem().GetEntity();
    ASSERT_NE(pShownBody, nullptr);
    EXPECT_EQ(pShownBody->GetCreator(), pBody);
    m_pInventory->CreateItems(pArmour, 1, gEStackType_Normal);
    ASSERT_TRUE(m_pInventory->EquipStack(0));
    // One body slot cannot show two meshes. Equipping the armour unlinks the default body first,
    // and the slot then answers with stack 0.
    EXPECT_FALSE(m_pInventory->GetDefaultSlot(gESlot_Body).IsLinked());
    EXPECT_EQ(m_pInventory->FindStackIndex(gESlot_Body), 0);
    eCGeometryEntity * pWorn = m_pInventory->GetStackFromSlot(gESlot_Body);
    ASSERT_NE(pWorn, nullptr);
    EXPECT_EQ(ItemOf(pWorn)->GetSlot(), gESlot_Body);
    EXPECT_EQ(ItemOf(pWorn)->GetAmount(), 1u);
    // Worn items are spawned for display and are marked temporary, unlike a dropped item, which
    // stays in the world and does not have the flag.
    EXPECT_TRUE(pWorn->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary));
    // Taking the armour off frees the slot, and the default body returns without another cache-in.
    ASSERT_TRUE(m_pInventory->UnEquipStack(0, TSTrue));
    EXPECT_TRUE(m_pInventory->GetDefaultSlot(gESlot_Body).IsLinked()) << "shown again";
    EXPECT_FALSE(m_pInventory->GetStack(0)->IsLinked());
}

TEST_F(InventoryOnTheBody, CachingInAnArmouredCharacterShowsTheArmourInPlaceOfTheBody)
{
    eCTemplateEntity * pBody   = MakeBodyItem("It_NakedBody");
    eCTemplateEntity * pArmour = MakeBodyItem("It_Armour");
    m_pInventory->GetDefaultSlot(gESlot_Body).AccessTemplate().SetEntity(pBody);
    m_pInventory->CreateItems(pArmour, 1, gEStackType_Normal);
    // The equip slot is set directly, which is the state after loading: the stack is known to be
    // equipped, but no item exists for it yet. Caching in has to make one and must prefer it to
    // the default body.
    m_pInventory->GetStack(0)->SetEquipSlot(gEEquipSlot_Armor);
    m_pInventory->OnCacheIn();
    EXPECT_FALSE(m_pInventory->GetDefaultSlot(gESlot_Body).IsLinked());
    ASSERT_EQ(m_pInventory->FindStackIndex(gESlot_Body), 0);
    EXPECT_EQ(m_pInventory->GetStackFromSlot(gESlot_Body)->GetCreator(), pArmour);
    // Cached out, the item entities go and nothing is linked any more.
    m_pInventory->OnCacheOut();
    EXPECT_FALSE(m_pInventory->GetStack(0)->IsLinked());
    EXPECT_FALSE(m_pInventory->GetDefaultSlot(gESlot_Body).IsLinked());
}

TEST_F(InventoryOnTheBody, HoldingLeftTwiceDoesNothingButHoldingRightTwiceRelinks)
{
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    eCTemplateEntity * pBow   = MakeItem("It_Bow", gEItemUseType_Bow);
    m_pInventory->CreateItems(pSword, 1, gEStackType_Normal);
    m_pInventory->CreateItems(pBow, 1, gEStackType_Normal);
    // Equipping puts the sword and the bow into their resting slots on the back. The hands are
    // reached by the Hold calls afterwards.
    ASSERT_TRUE(m_pInventory->EquipStack(0));
    ASSERT_TRUE(m_pInventory->EquipStack(1));
    EXPECT_EQ(m_pInventory->GetStack(0)->GetSlot(), gESlot_MeleeWeapon);
    EXPECT_EQ(m_pInventory->GetStack(1)->GetSlot(), gESlot_RangedWeapon);
    // A linked item's entity is owned, for its interactions, by the wearer.
    eCEntity * pWorn = m_pInventory->GetStack(0)->GetItem().GetEntity();
    ASSERT_NE(pWorn, nullptr);
    auto const * pWornUse = static_cast<gCInteraction_PS *>(pWorn->GetPropertySet(eEPropertySetType_Interaction));
    ASSERT_NE(pWornUse, nullptr);
    EXPECT_EQ(pWornUse->GetOwner().GetEntity(), m_pOwner);

    EXPECT_TRUE(m_pInventory->HoldStackLeftHand(1));
    EXPECT_EQ(m_pInventory->GetStack(1)->GetSlot(), gESlot_LeftHand);
    // Cleared so that the second call is seen alone. The bow is already in the left hand, and the
    // call succeeds without a single report.
    m_Log.m_arrEvents.clear();
    EXPECT_TRUE(m_pInventory->HoldStackLeftHand(1));
    EXPECT_TRUE(m_Log.m_arrEvents.empty());

    EXPECT_TRUE(m_pInventory->HoldStackRightHand(0));
    EXPECT_EQ(m_pInventory->GetStack(0)->GetSlot(), gESlot_RightHand);
    EXPECT_EQ(m_pInventory->GetWeapon(TSTrue), nullptr) << "no character component: no weapon";
    m_Log.m_arrEvents.clear();
    EXPECT_TRUE(m_pInventory->HoldStackRightHand(0));
    EXPECT_EQ(m_pInventory->GetStack(0)->GetSlot(), gESlot_RightHand);
    // The right hand does not stop early when the stack is already there. It goes through the
    // whole path again, which gives three slot changes and ends in the same slot.
    EXPECT_EQ(Count("change 0"), 3u) << "out of the hand, to the back, into the hand";
}

TEST_F(InventoryOnTheBody, AnItemsLightShinesOnlyWhileTheItemIsShownAndASpawnedItemsTrailIsOff)
{
    // A sword with a light (switched off on the template, so that only the
    // slot can switch it on) and a trail (on).
    auto AddLightAndTrail = [](eCTemplateEntity * a_pTemplate)
    {
        auto * pLight = static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
        // With the template's light off, a light that is on later can only have been switched on
        // by linking the item.
        pLight->SetEnabled(TSFalse);
        a_pTemplate->AddPropertySet(pLight);
        pLight->ReleaseReference();
        auto * pStrip = static_cast<eCStrip_PS *>(eCStrip_PS::CreateObject());
        a_pTemplate->AddPropertySet(pStrip);
        pStrip->ReleaseReference();
    };
    auto LightOf = [](eCEntity * a_pEntity)
    { return static_cast<eCPointLight_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_PointLight)); };
    eCTemplateEntity * pSword = MakeItem("It_GlowingSword", gEItemUseType_1H);
    AddLightAndTrail(pSword);
    m_pInventory->CreateItems(pSword, 1, gEStackType_Normal);
    ASSERT_TRUE(m_pInventory->EquipStack(0));
    eCGeometryEntity * pWorn = m_pInventory->GetStackFromSlot(gESlot_MeleeWeapon);
    ASSERT_NE(pWorn, nullptr);
    eCPointLight_PS * pLight = LightOf(pWorn);
    ASSERT_NE(pLight, nullptr);
    auto const * pStrip = static_cast<eCStrip_PS *>(pWorn->GetPropertySet(eEPropertySetType_Strip));
    ASSERT_NE(pStrip, nullptr);
    EXPECT_TRUE(pLight->GetEnabled()) << "attached on the back and drawn";
    EXPECT_FALSE(pStrip->GetEnabled()) << "a spawned item leaves no trail";
    // Switching the trail off must reach the spawned entity alone. Doing it on the template would
    // change it for whatever is made from it later.
    EXPECT_TRUE(static_cast<eCStrip_PS *>(pSword->GetPropertySet(eEPropertySetType_Strip))->GetEnabled())
        << "the template's trail stays on";

    // Hidden and shown through the slot, the light follows.
    EXPECT_TRUE(m_pInventory->ShowSlot(TSFalse, gESlot_MeleeWeapon));
    EXPECT_FALSE(pLight->GetEnabled());
    EXPECT_TRUE(m_pInventory->ShowSlot(TSTrue, gESlot_MeleeWeapon));
    EXPECT_TRUE(pLight->GetEnabled());
    // The item's flag decides on an update.
    EXPECT_TRUE(m_pInventory->ShowSlot(TSFalse, gESlot_MeleeWeapon));
    // The light is switched on behind the slot's back while the item is hidden. The update has to
    // bring it in line with the item's flag again, so it goes off.
    pLight->SetEnabled(TSTrue);
    EXPECT_TRUE(m_pInventory->UpdateVisibility());
    EXPECT_FALSE(pLight->GetEnabled());

    // Taken off the skeleton, the light shines again.
    pLight->AddReference();
    ASSERT_TRUE(m_pInventory->UnEquipStack(0, TSTrue));
    EXPECT_TRUE(pLight->GetEnabled());
    pLight->ReleaseReference();

    // Merged into the body mesh, an item is not drawn on its own: its light
    // is off.
    eCTemplateEntity * pArmour = MakeBodyItem("It_GlowingArmour");
    AddLightAndTrail(pArmour);
    // The armour's light starts switched on, the opposite of the sword's, so finding it off on the
    // worn piece proves that linking switched it off.
    LightOf(pArmour)->SetEnabled(TSTrue);
    m_pInventory->CreateItems(pArmour, 1, gEStackType_Normal);
    // The sword is stack 0, so the search for the armour may begin behind it.
    ASSERT_TRUE(m_pInventory->EquipStack(m_pInventory->FindStackIndex(pArmour, gEStackType_Normal, 0)));
    eCGeometryEntity * pWornArmour = m_pInventory->GetStackFromSlot(gESlot_Body);
    ASSERT_NE(pWornArmour, nullptr);
    EXPECT_FALSE(pWornArmour->IsRenderingEnabled());
    EXPECT_FALSE(LightOf(pWornArmour)->GetEnabled());
}

TEST_F(InventoryOnTheBody, TradingTheHeldWeaponUnlinksUnequipsAndDeletesIt)
{
    eCDynamicEntity * pTrader          = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    gCInventory_PS *  pTraderInventory = AddInventory(pTrader);
    ASSERT_NE(pTraderInventory, nullptr);
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    m_pInventory->CreateItems(pSword, 1, gEStackType_Normal);
    ASSERT_TRUE(m_pInventory->EquipStack(0));
    // The sword is now both equipped and linked to a hand. A linked stack refuses deletion, so the
    // trade has to undo both before it can remove it.
    ASSERT_TRUE(m_pInventory->HoldStackRightHand(0));
    m_pInventory->SetSelectLimit(0, 1, TSTrue);
    m_pInventory->SetSelection(0, 1, TSTrue);
    m_Scripts.m_arrCalls.clear();
    EXPECT_TRUE(m_pInventory->TradeSelections(pTraderInventory));
    EXPECT_EQ(m_pInventory->GetStackCount(), 0);
    EXPECT_EQ(m_pInventory->GetStackFromSlot(gESlot_RightHand), nullptr);
    ASSERT_EQ(pTraderInventory->GetStackCount(), 1);
    EXPECT_EQ(pTraderInventory->GetStack(0)->GetType(), gEStackType_Trade);
    EXPECT_FALSE(pTraderInventory->GetStack(0)->IsEquipped());
    // The unequip script runs once. Without it the player would keep the bonuses of a sword that
    // was sold, and with a second call they would be taken off twice.
    EXPECT_EQ(m_Scripts.Calls("OnUnEquipUnApplayStats").size(), 1u);
}

TEST_F(InventoryOnTheBody, ADropWhoseWorldFormCannotBeMadeKeepsTheItems)
{
    // An item template without an interaction component cannot be spawned.
    eCTemplateEntity * pStone = MakeItem("It_Stone");
    ASSERT_TRUE(pStone->RemovePropertySet(bCString("gCInteraction_PS")));
    eCTemplateEntity * pApple = MakeItem("It_Apple");
    m_pInventory->CreateItems(pStone, 3, gEStackType_Normal);
    m_pInventory->CreateItems(pApple, 3, gEStackType_Normal);
    // The item is spawned before the stack is reduced. Since the spawning fails, both ways of
    // dropping answer null and the 3 stones stay.
    EXPECT_EQ(m_pInventory->DropStack(0, nullptr), nullptr);
    EXPECT_EQ(m_pInventory->DropItemsFromStack(0, 1, nullptr), nullptr);
    ASSERT_EQ(m_pInventory->GetStackCount(), 2);
    EXPECT_EQ(m_pInventory->GetAmount(0), 3) << "nothing was lost";

    bCMatrix matDrop;
    matDrop.SetToTranslation(bCVector(100.0f, 0.0f, 50.0f));
    // One apple of 3 leaves the stack and appears at the position in the matrix. The next checks
    // show that it became a lasting, visible world item marked as dropped.
    eCEntity * pDropped = m_pInventory->DropItemsFromStack(1, 1, &matDrop);
    ASSERT_NE(pDropped, nullptr);
    EXPECT_EQ(m_pInventory->GetAmount(1), 2);
    EXPECT_TRUE(ItemOf(pDropped)->GetDropped());
    EXPECT_TRUE(ItemOf(pDropped)->IsVisible());
    EXPECT_FALSE(pDropped->GetEntityFlags().Has(eSEntityFlags::ms_u32Temporary));
    EXPECT_FLOAT_EQ(static_cast<eCGeometryEntity *>(pDropped)->GetWorldMatrix().GetTranslation().GetX(), 100.0f);
    auto const * pDroppedUse = static_cast<gCInteraction_PS *>(pDropped->GetPropertySet(eEPropertySetType_Interaction));
    ASSERT_NE(pDroppedUse, nullptr);
    EXPECT_EQ(pDroppedUse->GetOwner().GetEntity(), m_pOwner) << "the dropping owner";
    // The remaining 2 apples go as a whole stack, this time without a position. The stack
    // disappears and leaves the stones alone in the inventory.
    eCEntity * pRest = m_pInventory->DropStack(1, nullptr);
    ASSERT_NE(pRest, nullptr);
    EXPECT_EQ(m_pInventory->GetStackCount(), 1);
    // A slot without a linked stack drops nothing and leaves its default
    // record alone.
    EXPECT_EQ(m_pInventory->DropItemsFromSlot(gESlot_RightHand, 1, nullptr), nullptr);
}

TEST_F(InventoryOnTheBody, TakingAWorldItemMergesItsAmountAndThePlayerHearsOfOne)
{
    BindScript("OnPlayer_Change_ItemAmount");
    m_pOwner->SetName(bCString("PC_Hero"));
    eCTemplateEntity * pGold = MakeItem("It_Gold", gEItemUseType_None, 1);
    m_pInventory->CreateItems(pGold, 5, gEStackType_Normal);
    eCDynamicEntity * pPile = gCWorld::GetCurrentWorld()->Spawn(pGold, nullptr, bCString(), nullptr);
    ASSERT_NE(pPile, nullptr);
    // The amount is set on the spawned entity and not on the template. This amount has to be
    // carried into the stack, 5 + 50 = 55.
    ItemOf(pPile)->SetAmount(50);
    EXPECT_EQ(m_pInventory->InsertStack(pPile), 0);
    EXPECT_EQ(m_pInventory->GetAmount(0), 55);
    // The pile's gold is in the stack now, so the world entity has to go; if it stayed, it could
    // be taken again.
    EXPECT_TRUE(pPile->IsKilled());
    // The player's script hears of one taken item at index 0, not of the 50 pieces in it.
    EXPECT_EQ(m_Scripts.m_arrChanges, (std::vector<std::pair<TSI32, TSI32>>{{0, 1}}));
    EXPECT_EQ(m_pInventory->InsertStack(nullptr), -1);
}

namespace
{
    void InventoryCaptureTrace(void * a_pContext, char const * a_pcText)
    {
        // The context is the string handed over together with this function. Text is appended, so
        // several traces stay in their order.
        static_cast<std::string *>(a_pContext)->append(a_pcText);
    }
} // namespace

TEST_F(InventoryOnTheBody, RefusedLinksLeaveTheirTraceWithTheNamesAsArguments)
{
    std::string             strTrace;
    // The previous sink is kept and put back before the checks, so that the test's own output does
    // not end up in the captured text.
    bSDebugOutputSink const Before = g_SetDebugOutputSink({&InventoryCaptureTrace, &strTrace});
    eCTemplateEntity *      pOdd   = MakeItem("It_Odd", gEItemUseType_1H);
    ASSERT_TRUE(pOdd->RemovePropertySet(bCString("gCInteraction_PS")));
    m_pInventory->CreateItems(pOdd, 1, gEStackType_Normal);
    // The first link is refused because of its target. The second fails deeper, at the spawning,
    // and so leaves two lines: the reason from SpawnItem and the outcome from LinkToSlot.
    EXPECT_FALSE(m_pInventory->LinkStackToSlot(0, gESlot_None));
    EXPECT_FALSE(m_pInventory->LinkStackToSlot(0, gESlot_RightHand));
    g_SetDebugOutputSink(Before);
    EXPECT_NE(strTrace.find("gCInventorySlot::LinkToSlot -> Trying to link to gESlot_None.\n"), std::string::npos)
        << strTrace;
    EXPECT_NE(strTrace.find("gCInventorySlot::SpawnItem -> Item does not contain gCInteraction_PS.\n"),
              std::string::npos)
        << strTrace;
    EXPECT_NE(strTrace.find("gCInventorySlot::LinkToSlot -> Could not spawn item.\n"), std::string::npos) << strTrace;
    EXPECT_FALSE(m_pInventory->GetStack(0)->IsLinked());
    // A slot read as linked whose item entity is not among the owner's
    // children is forced unlinked; the owner's name is an argument, never
    // the format.
    strTrace.clear();
    // The name holds format characters on purpose. Used as a format they would read arguments that
    // do not exist; as an argument they come out unchanged, which the exact comparison below
    // proves.
    m_pOwner->SetName(bCString("Owner_%s%n"));
    g_SetDebugOutputSink({&InventoryCaptureTrace, &strTrace});
    // The stack is marked as linked while no item entity exists for it, which is the situation
    // that ReBuildSlot has to resolve by unlinking.
    m_pInventory->GetStack(0)->SetSlot(gESlot_RightHand);
    EXPECT_FALSE(m_pInventory->GetStack(0)->ReBuildSlot(m_pOwner));
    g_SetDebugOutputSink(Before);
    EXPECT_EQ(strTrace, "gCInventorySlot::ReBuildSlot -> Could not find item to attach to. Forcing detach. Slot: "
                        "RightHand. Entity: Owner_%s%n.\n");
    EXPECT_FALSE(m_pInventory->GetStack(0)->IsLinked());
}

TEST_F(InventoryTrade, ValuesWrapAsThirtyTwoBitProductsDid)
{
    // 3 pieces of 0x60000000 each: the product wraps to 0x20000000.
    eCTemplateEntity * pJewel = MakeItem("It_Jewel", gEItemUseType_None, 0x60000000);
    m_pInventory->CreateItems(pJewel, 3, gEStackType_Normal);
    // Three pieces at 0x60000000 make 0x120000000, and the low 32 bits of that remain. The
    // selection covers the whole stack, so the sale amount and the stack value rest on the same
    // product.
    m_pInventory->SetSelectLimit(0, 3, TSFalse);
    m_pInventory->SetSelection(0, 3, TSFalse);
    EXPECT_EQ(m_pInventory->GetStack(0)->GetStackGoldValue(), 0x20000000);
    m_pDialog->SetSaleModifier(1.0f);
    // 0x20000000 is a power of two and has an exact single-precision form, so the comparison does
    // not hide a rounding difference.
    EXPECT_FLOAT_EQ(m_pInventory->GetSaleAmount(m_pTrader), static_cast<TSF32>(0x20000000));
}

TEST_F(InventoryStacks, TheEditorSeesTheStackListsAndTheDefaultItems)
{
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    eCTemplateEntity * pApple = MakeItem("It_Apple");
    m_pInventory->CreateItems(pSword, 3, gEStackType_Normal);
    m_pInventory->CreateItems(pApple, 2, gEStackType_Trade);
    ASSERT_EQ(m_pInventory->GetNativePropertyCount(), 8);
    struct SView
    {
        TSI32        iIndex;
        char const * pcName;
        char const * pcCategory;
        char const * pcDescription;
        char const * pcText;
    };
    // The stack lists are views of one inventory filtered by type: one normal stack, one trade
    // stack and no hidden one.
    SView const arrViews[] = {
        {0, "Items", "Stacks", "Normal Items", "Stacks[1]"},
        {1, "TradeItems", "Stacks", "Trade Items", "Stacks[1]"},
        {2, "HiddenItems", "Stacks", "Hidden Items", "Stacks[0]"},
        {4, "Head", "DefaultSlots", "Default head slot", "(no template)"},
        {6, "Body", "DefaultSlots", "Default body slot", "(no template)"},
        {7, "Helmet", "DefaultSlots", "Default helmet slot", "(no template)"},
    };
    for (SView const & View : arrViews)
    {
        bCPropertyConverterPtr pView = m_pInventory->GetNativePropertyAt(View.iIndex);
        ASSERT_TRUE(pView) << View.iIndex;
        bCString strText, strCategory, strDescription;
        pView->GetValueAsString(strText);
        pView->GetPropertyCategory(strCategory);
        pView->GetPropertyDescription(strDescription);
        EXPECT_STREQ(pView->GetPropertyName().GetText(), View.pcName);
        EXPECT_STREQ(strCategory.GetText(), View.pcCategory) << View.pcName;
        EXPECT_STREQ(strDescription.GetText(), View.pcDescription) << View.pcName;
        EXPECT_STREQ(strText.GetText(), View.pcText) << View.pcName;
    }
    // The count includes these two positions, but they have no view. Code that walks the
    // properties by index has to expect an empty result here.
    EXPECT_FALSE(m_pInventory->GetNativePropertyAt(3));
    EXPECT_FALSE(m_pInventory->GetNativePropertyAt(5));

    // The trade list's element: the template and the amount, set from text.
    bCPropertyConverterPtr pTrade = m_pInventory->GetNativePropertyAt(1);
    ASSERT_EQ(pTrade->GetChildCount(), 1);
    bCPropertyConverterPtr pElement = pTrade->GetChild(0);
    bCString               strElement;
    pElement->GetValueAsString(strElement);
    // The element is number 00 in the trade list, while the stack behind it has index 1 in the
    // inventory. The checks after the edit use the inventory's index.
    EXPECT_STREQ(pElement->GetPropertyName().GetText(), "Element 00");
    EXPECT_STREQ(strElement.GetText(), "It_Apple;2");
    // The text is template name, semicolon and amount. Setting it changes the stack behind the
    // view directly, both its template and its amount.
    EXPECT_TRUE(pElement->SetValueFromString(bCString("It_Sword;7")));
    EXPECT_EQ(m_pInventory->GetStack(1)->GetTemplate().GetEntity(), pSword);
    EXPECT_EQ(m_pInventory->GetAmount(1), 7);
    EXPECT_TRUE(pElement->SetValueFromString(bCString("It_Apple")));
    EXPECT_EQ(m_pInventory->GetAmount(1), 1) << "no amount reads as one";
    // A name for which no template is found is refused.
    EXPECT_FALSE(pElement->SetValueFromString(bCString("It_Nothing;3")));

    // A placed entity's default items are not set from the editor.
    bCPropertyConverterPtr pHead = m_pInventory->GetNativePropertyAt(4);
    // The call answers true although nothing is stored, so the answer does not tell whether the
    // default item was taken over. The same call on a template's inventory does store it.
    EXPECT_TRUE(pHead->SetValueFromString(bCString("It_Apple")));
    EXPECT_FALSE(m_pInventory->GetDefaultSlot(gESlot_Head).GetTemplate().IsEntityIDValid());
    // A template's are.
    eCTemplateEntity * pCharacter  = eCTemplateEntity::CreateNewEntity();
    gCInventory_PS *   pOnTemplate = AddInventory(pCharacter);
    ASSERT_NE(pOnTemplate, nullptr);
    EXPECT_TRUE(pOnTemplate->GetNativePropertyAt(4)->SetValueFromString(bCString("It_Apple")));
    EXPECT_EQ(pOnTemplate->GetDefaultSlot(gESlot_Head).GetTemplate().GetEntity(), pApple);
    // The template was created by this test alone and is released here. The pointer to its
    // inventory is not used after this.
    pCharacter->ReleaseReference();
}

TEST_F(InventoryOnTheBody, ATakenItemBecomesItsInventoryFormAndShownItemsFollowTheirFlag)
{
    // A world form whose inventory form is another template.
    eCTemplateEntity * pLoose  = MakeItem("It_LooseArrows", gEItemUseType_Arrow);
    eCTemplateEntity * pQuiver = MakeItem("It_Arrows", gEItemUseType_Arrow);
    ItemOf(pLoose)->AccessItemInventory().SetEntity(pQuiver);
    eCDynamicEntity * pPile = gCWorld::GetCurrentWorld()->Spawn(pLoose, nullptr, bCString(), nullptr);
    ASSERT_NE(pPile, nullptr);
    ItemOf(pPile)->SetAmount(12);
    // The stack gets the quiver's template and the amount of the pile, so the look comes from the
    // inventory form and the number from the world item.
    ASSERT_EQ(m_pInventory->InsertStack(pPile), 0);
    EXPECT_EQ(m_pInventory->GetStack(0)->GetTemplate().GetEntity(), pQuiver);
    EXPECT_EQ(m_pInventory->GetAmount(0), 12);
    // An inventory form without an item component refuses the pick-up.
    eCTemplateEntity * pBroken = MakeItem("It_Broken");
    ItemOf(pBroken)->AccessItemInventory().SetEntity(pLoose);
    // Removed from the loose arrows only now, after the first pile was taken. Their template now
    // serves as the inventory form that is no item.
    ASSERT_TRUE(pLoose->RemovePropertySet(bCString("gCItem_PS")));
    eCDynamicEntity * pOther = gCWorld::GetCurrentWorld()->Spawn(pBroken, nullptr, bCString(), nullptr);
    ASSERT_NE(pOther, nullptr);
    EXPECT_EQ(m_pInventory->InsertStack(pOther), -1);
    // The refused item stays in the world. Killing it before the pick-up was certain would lose
    // it.
    EXPECT_FALSE(pOther->IsKilled());

    // A sword on the back: hidden and shown through its slot.
    m_pInventory->CreateItems(MakeItem("It_Sword", gEItemUseType_1H), 1, gEStackType_Normal);
    // The arrows from the first pick-up are stack 0, which makes the sword stack 1.
    ASSERT_TRUE(m_pInventory->EquipStack(1));
    eCGeometryEntity * pSword = m_pInventory->GetStackFromSlot(gESlot_MeleeWeapon);
    ASSERT_NE(pSword, nullptr);
    EXPECT_TRUE(pSword->IsRenderingEnabled());
    EXPECT_TRUE(m_pInventory->ShowSlot(TSFalse, gESlot_MeleeWeapon));
    EXPECT_FALSE(pSword->IsRenderingEnabled());
    EXPECT_FALSE(ItemOf(pSword)->IsVisible());
    // Drawing is switched on past the slot while the item's own flag still says hidden, so the
    // update has to switch it off again.
    pSword->EnableRendering(TSTrue);
    EXPECT_TRUE(m_pInventory->UpdateVisibility());
    EXPECT_FALSE(pSword->IsRenderingEnabled()) << "the item's flag decides";
    EXPECT_FALSE(m_pInventory->ShowSlot(TSTrue, gESlot_None));
}

TEST_F(InventoryStream, TheOlderListsNameTheClassOfEachObject)
{
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    eCTemplateEntity * pHelm  = MakeItem("It_Helm", gEItemUseType_Helmet);
    gCInventoryStack   Stack;
    Stack.PostInitializeProperties();
    Stack.AccessTemplate().SetEntity(pSword);
    Stack.SetAmount(4);
    gCInventorySlot Slot;
    Slot.AccessTemplate().SetEntity(pHelm);
    bCMemoryStream Stream;
    Stream.Write(static_cast<TSU16>(212));
    Stream.Write(static_cast<TSU16>(1));
    // Two objects are announced, but the second is a slot and not a stack. It has to be read past
    // and dropped, leaving one stack and the stream in place for the default slots.
    Stream.Write(static_cast<TSI32>(2));
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(&Stack)).Write(Stream);
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(&Slot)).Write(Stream); // no stack: dropped
    // Default slots version 1: object k stands for record k.
    Stream.Write(static_cast<TSU16>(1));
    // Objects 0 to 12 follow without an index. The helmet template must arrive in the record whose
    // number is its position in this list.
    Stream.Write(static_cast<TSI32>(13));
    for (TSI32 k = 0; k < 13; ++k)
    {
        gCInventorySlot Record;
        if (k == gESlot_Helmet)
            Record.AccessTemplate().SetEntity(pHelm);
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(&Record)).Write(Stream);
    }
    Stream.Seek(0, bEStreamSeekMode_Begin);
    gCInventory_PS Read;
    ASSERT_TRUE(Read.OnRead(Stream));
    ASSERT_EQ(Read.GetStackCount(), 1);
    EXPECT_EQ(Read.GetStack(0)->GetTemplate().GetEntity(), pSword);
    EXPECT_EQ(Read.GetAmount(0), 4);
    EXPECT_EQ(Read.GetDefaultSlot(gESlot_Helmet).GetTemplate().GetEntity(), pHelm);
    EXPECT_EQ(Read.GetDefaultSlot(gESlot_Helmet).GetSlot(), gESlot_Helmet);
    // Nothing remains, which shows that the dropped object and the empty records were consumed in
    // full.
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
}
