// The slot and the stack: the packed counters with their clamping, split
// and merge, run-time identifiers, the equip-slot and bone tables, the
// stream form and the display order.

#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "ts_propertytable.h"

// Each counter is clamped by its own rule, and the selection is tied to the limit: lowering the
// limit pulls a larger selection down with it. The amount has a floor of 0 and a ceiling of
// 0x1FFFFF, the largest value 21 bits can hold.
TEST(InventoryStack, CountersClampAndTheSelectionFollowsItsLimit)
{
    gCInventoryStack Stack;
    // The constructor alone already gives one piece; PostInitializeProperties must leave that 1 as
    // it is.
    EXPECT_EQ(Stack.GetAmount(), 1);
    Stack.PostInitializeProperties();
    EXPECT_EQ(Stack.GetAmount(), 1);
    EXPECT_EQ(Stack.GetSelectLimit(), 0);
    EXPECT_EQ(Stack.GetQuickSlot(), -1);
    EXPECT_EQ(Stack.GetType(), gEStackType_Normal);
    EXPECT_EQ(Stack.GetEquipSlot(), gEEquipSlot_None);
    Stack.SetAmount(-5);
    EXPECT_EQ(Stack.GetAmount(), 0);
    // A full counter plus one stays full instead of wrapping to 0.
    Stack.SetAmount(0x1FFFFF + 1);
    EXPECT_EQ(Stack.GetAmount(), 0x1FFFFF);
    Stack.SetAmount(20);
    Stack.SetSelectLimit(7);
    struct SCase
    {
        TSI32 iWanted, iStored;
    };
    // A negative selection does not become 0 as a negative amount does; it selects up to the
    // limit. With the limit at 7, both -1 and 9 store 7, while 4 and 0 lie within the range and
    // stay as given.
    for (SCase const Case : {SCase{-1, 7}, SCase{9, 7}, SCase{4, 4}, SCase{0, 0}})
    {
        Stack.SetSelection(Case.iWanted);
        EXPECT_EQ(Stack.GetSelection(), Case.iStored) << Case.iWanted;
    }
    Stack.SetSelection(5);
    // The selection of 5 no longer fits under a limit of 3, so it drops to 3, and the remainder is
    // 3 - 3 = 0. The amount must still read 20 afterwards, since a write to one packed field may
    // not disturb its neighbours.
    Stack.SetSelectLimit(3);
    EXPECT_EQ(Stack.GetSelection(), 3);
    EXPECT_EQ(Stack.GetSelectRemain(), 0);
    EXPECT_EQ(Stack.GetAmount(), 20) << "the three fields do not overlap";
    // The maximum limit is the amount, and the maximum selection is the limit, so the limit has to
    // be raised first for the selection to reach 20.
    Stack.SetMaxSelectLimit();
    EXPECT_EQ(Stack.GetSelectLimit(), 20);
    Stack.SetMaxSelection();
    EXPECT_EQ(Stack.GetSelection(), 20);
    Stack.SetMinSelectLimit();
    EXPECT_EQ(Stack.GetSelection(), 0);
}

// Split accepts only a count above 0 and below the amount, so that neither side ends up empty, and
// a refusal leaves the amount alone. Taking 1 from 5 leaves 4 and 1. The part receives neither the
// quick slot nor the stack type, which is why it cannot simply be merged back.
TEST(InventoryStack, SplitTakesOnlyTheTemplateAndMergeNeedsEqualUnlinkedStacks)
{
    gCInventoryStack Stack;
    Stack.PostInitializeProperties();
    Stack.SetAmount(5);
    Stack.SetQuickSlot(3);
    Stack.SetType(gEStackType_Trade);
    gCInventoryStack Part;
    Part.PostInitializeProperties();
    EXPECT_FALSE(Stack.Split(5, Part)) << "the whole stack is no split";
    EXPECT_FALSE(Stack.Split(0, Part));
    EXPECT_EQ(Stack.GetAmount(), 5);
    ASSERT_TRUE(Stack.Split(1, Part));
    EXPECT_EQ(Stack.GetAmount(), 4);
    EXPECT_EQ(Part.GetAmount(), 1);
    EXPECT_EQ(Part.GetType(), gEStackType_Normal);
    EXPECT_EQ(Part.GetQuickSlot(), -1);

    EXPECT_FALSE(Stack.CanMerge(Part)) << "quick slot and type differ";
    // Quick slot and type now match, so the link to the right hand is the one remaining obstacle.
    // Once that is cleared, Merge moves the whole part over: 4 + 1 = 5, and the part is left at 0,
    // which counts as empty.
    Part.SetQuickSlot(3);
    Part.SetType(gEStackType_Trade);
    Part.SetSlot(gESlot_RightHand);
    EXPECT_FALSE(Stack.Merge(Part)) << "a linked stack never merges";
    Part.SetSlot(gESlot_None);
    ASSERT_TRUE(Stack.Merge(Part));
    EXPECT_EQ(Stack.GetAmount(), 5);
    EXPECT_EQ(Part.GetAmount(), 0);
    EXPECT_TRUE(Part.IsEmpty());
}

TEST(InventoryStack, RuntimeIdentifiersAreGivenOnFirstUseAndCopiesKeepThem)
{
    // The next identifier is a counter shared by the stacks and writable through this accessor.
    // Setting it here makes the numbers below independent of tests that ran earlier.
    gCInventoryStack::AccessNextRuntimeID() = 40;
    gCInventoryStack A, B;
    EXPECT_EQ(A.GetRuntimeID(), 40u);
    EXPECT_EQ(B.GetRuntimeID(), 41u);
    EXPECT_EQ(A.GetRuntimeID(), 40u);
    gCInventoryStack const Copy(A);
    // GetRuntimeID is not a const method, hence the cast. The copy was made after A had its number
    // and reports the same 40; the counter standing at 42 proves that the copy drew no number of
    // its own.
    EXPECT_EQ(const_cast<gCInventoryStack &>(Copy).GetRuntimeID(), 40u);
    EXPECT_EQ(gCInventoryStack::AccessNextRuntimeID(), 42u);
}

TEST(InventoryStack, EquipSlotsAndRestingPlacesFollowTheTables)
{
    struct SCase
    {
        gEItemUseType enuUseType;
        gEEquipSlot   enuPrimary, enuAlternative;
    };
    // Among these rows the ring alone has a second place to go. A use type can also have no equip
    // slot at all, as the torch and MagicIcelance show, so callers must expect gEEquipSlot_None
    // from both lookups.
    SCase const arrCases[] = {
        {gEItemUseType_2H, gEEquipSlot_MeleeWeapon, gEEquipSlot_None},
        {gEItemUseType_Fist, gEEquipSlot_MeleeWeapon, gEEquipSlot_None},
        {gEItemUseType_Bolt, gEEquipSlot_RangedAmmo, gEEquipSlot_None},
        {gEItemUseType_CrossBow, gEEquipSlot_RangedWeapon, gEEquipSlot_None},
        {gEItemUseType_Ring, gEEquipSlot_Ring1, gEEquipSlot_Ring2},
        {gEItemUseType_FocusCast, gEEquipSlot_Cast, gEEquipSlot_None},
        {gEItemUseType_MagicFrost, gEEquipSlot_Magic, gEEquipSlot_None},
        {gEItemUseType_MagicIcelance, gEEquipSlot_None, gEEquipSlot_None},
        {gEItemUseType_Head, gEEquipSlot_Head, gEEquipSlot_None},
        {gEItemUseType_Torch, gEEquipSlot_None, gEEquipSlot_None},
    };
    for (SCase const & Case : arrCases)
    {
        EXPECT_EQ(gCInventorySlot::GetEquipSlot(Case.enuUseType), Case.enuPrimary) << Case.enuUseType;
        EXPECT_EQ(gCInventorySlot::GetAltEquipSlot(Case.enuUseType), Case.enuAlternative) << Case.enuUseType;
    }
    EXPECT_EQ(gCInventorySlot::GetSlot(gEEquipSlot_Armor), gESlot_Body);
    EXPECT_EQ(gCInventorySlot::GetSlot(gEEquipSlot_Head), gESlot_Head);
    EXPECT_EQ(gCInventorySlot::GetSlot(gEEquipSlot_Magic), gESlot_Magic);
    // A stored equip slot beyond the table names no place.
    EXPECT_EQ(gCInventorySlot::GetSlot(static_cast<gEEquipSlot>(13)), gESlot_None);
    EXPECT_EQ(gCInventorySlot::GetSlot(static_cast<gEEquipSlot>(-1)), gESlot_None);
}

TEST(InventorySlot, BonesLinksAndParentPlaces)
{
    typedef gCInventorySlot S;
    struct SCase
    {
        gESlot        enuSlot;
        gEItemUseType enuUseType;
        char const *  pcBone;
        S::ELink      enuLink;
        gESlot        enuParent;
    };
    // Bone name, link and parent place are separate answers. A fist in the left hand names a bone
    // yet has no link, so a name alone does not mean that something is attached. Arrow and magic
    // ammunition share Slot_Ammo, but only the arrow has the left hand as its parent place.
    SCase const arrCases[] = {
        {gESlot_RightHand, gEItemUseType_Arrow, "Slot_Ammo", S::ELink_Attachment, gESlot_LeftHand},
        {gESlot_RightHand, gEItemUseType_MagicAmmo, "Slot_Ammo", S::ELink_Attachment, gESlot_None},
        {gESlot_RightHand, gEItemUseType_Fist, "", S::ELink_None, gESlot_None},
        {gESlot_RightHand, gEItemUseType_1H, "Slot_RightHand_Weapon", S::ELink_Attachment, gESlot_None},
        {gESlot_LeftHand, gEItemUseType_Fist, "Slot_LeftHand_Shield", S::ELink_None, gESlot_None},
        {gESlot_LeftHand, gEItemUseType_Bow, "Slot_LeftHand_Weapon", S::ELink_Attachment, gESlot_None},
        {gESlot_MeleeWeapon, gEItemUseType_BS, "Slot_MeleeBackRight", S::ELink_Attachment, gESlot_None},
        {gESlot_MeleeWeapon, gEItemUseType_Staff, "Slot_StaffBack", S::ELink_Attachment, gESlot_None},
        {gESlot_MeleeWeapon, gEItemUseType_Axe, "Slot_AxeBack", S::ELink_Attachment, gESlot_None},
        {gESlot_MeleeWeapon, gEItemUseType_Fist, "", S::ELink_None, gESlot_None},
        {gESlot_MeleeShield, gEItemUseType_Shield, "Slot_ShieldBack", S::ELink_Attachment, gESlot_None},
        {gESlot_RangedWeapon, gEItemUseType_CrossBow, "Slot_CrossBow", S::ELink_Attachment, gESlot_None},
        {gESlot_Head, gEItemUseType_None, "Slot_Head", S::ELink_BodyPart, gESlot_None},
        {gESlot_Body, gEItemUseType_Armor, "Slot_Body", S::ELink_BodyPart, gESlot_None},
        {gESlot_Helmet, gEItemUseType_Helmet, "Slot_Helmet", S::ELink_Attachment, gESlot_None},
        {gESlot_Amulet, gEItemUseType_Amulet, "", S::ELink_None, gESlot_None},
        {gESlot_Ring2, gEItemUseType_Ring, "", S::ELink_None, gESlot_None},
    };
    for (SCase const & Case : arrCases)
    {
        // The results start with values that differ from the expected ones, so that an output
        // GetBone forgets to write shows up: no row expects the bone "unset" or the parent
        // gESlot_Magic.
        bCString strBone("unset");
        S::ELink enuLink   = S::ELink_BodyPart;
        gESlot   enuParent = gESlot_Magic;
        // True means that the place is known, not that there is a bone: the amulet and ring rows
        // succeed with an empty name and ELink_None.
        EXPECT_TRUE(S::GetBone(Case.enuSlot, Case.enuUseType, strBone, enuLink, enuParent));
        EXPECT_STREQ(strBone.GetText(), Case.pcBone) << Case.enuSlot << " " << Case.enuUseType;
        EXPECT_EQ(enuLink, Case.enuLink) << Case.enuSlot << " " << Case.enuUseType;
        EXPECT_EQ(enuParent, Case.enuParent) << Case.enuSlot << " " << Case.enuUseType;
    }
    // A place beyond the table, as stored data may name one: reported and
    // refused, never the end of the program.
    bCString strBone;
    // The link starts as an attachment to show that a refused call still resets it to ELink_None.
    S::ELink enuLink   = S::ELink_Attachment;
    gESlot   enuParent = gESlot_None;
    EXPECT_FALSE(S::GetBone(static_cast<gESlot>(15), gEItemUseType_1H, strBone, enuLink, enuParent));
    EXPECT_EQ(enuLink, S::ELink_None);
    EXPECT_STREQ(g_GetInventorySlotName(gESlot_Ring1), "Ring1");
    EXPECT_STREQ(g_GetInventorySlotName(15), "<invalid>");
}

TEST(InventoryStack, DeclaresItsPropertiesAfterTheTemplateAndWritesVersionOne)
{
    bCPropertyObjectTypeBase const & Type = gCInventoryStack::GetThisType();
    g_ExpectProperties(Type, {{"Amount", "Instance", "", 0, "int"},
                              {"Selection", "Instance", "", 0, "int"},
                              {"SelectLimit", "Instance", "", 0, "int"},
                              {"QuickSlot", "Instance", "", 1, "long"},
                              {"Type", "Display", "", 1},
                              {"EquipSlot", "Instance", "", 1}});
    // Template is property 0 of gCInventorySlot and is therefore checked there, not in the stack's
    // own table above.
    bCPropertyTypeBase const & Template = gCInventorySlot::GetThisType().GetPropertyType(0);
    EXPECT_STREQ(Template.GetPropertyName().GetText(), "Template");
    EXPECT_STREQ(Template.GetPropertyCategory().GetText(), "Template");
    EXPECT_FALSE(Template.IsPatchable());
    // The equip slots 10 to 12 have no name of their own.
    bCPropertyTypeBase const * pEquip = Type.FindPropertyTemplate(bCString("EquipSlot"));
    ASSERT_NE(pEquip, nullptr);
    EXPECT_EQ(pEquip->GetEnumCount(), 10);

    gCInventoryStack Stack;
    bCMemoryStream   Own;
    EXPECT_TRUE(Stack.OnWrite(Own));
    // OnWrite adds just the version, as two bytes with the low one first: 1 + 0 * 256 = 1. The
    // property values are not part of it.
    ASSERT_EQ(Own.GetSize(), 2);
    Own.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pBytes = Own.GetBuffer(2);
    EXPECT_EQ(pBytes[0], 1);
    EXPECT_EQ(pBytes[1], 0);
}
