// The item component: its properties in stream order with their defaults,
// its 7-byte trailer and the hold type an older record takes from its use
// type, the copies, the skill requirements and modifications, the order by
// category and the localised description.

#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/world/ts_world.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gametesting.h"
#include "ts_propertytable.h"

namespace
{
    // The caller owns the reference that comes with the new item and must give it up with
    // ReleaseReference, either at the end of the test or once an entity has taken the item through
    // AddPropertySet.
    gCItem_PS * NewItem()
    {
        return static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
    }

    // The text is copied into a std::string because the converted bCString is a temporary that is
    // gone when the statement ends; returning its GetText pointer would leave it dangling.
    std::string ItemText(bCUnicodeString const & a_strText)
    {
        return std::string(bCString(a_strText).GetText());
    }
} // namespace

TEST(ItemComponent, DeclaresItsPropertiesInStreamOrderWithTheirCategories)
{
    // The rows follow the order in which the properties are declared, so inserting or moving a
    // property in the component fails here even when its name and type are right.
    g_ExpectProperties(gCItem_PS::GetThisType(),
                       {{"Amount", "General", "", 0, "long"},
                        {"GoldValue", "General", "", 0, "long"},
                        {"MissionItem", "General", "", 0, "bool"},
                        {"Permanent", "General", "", 0, "bool"},
                        {"SortValue", "General", "", 0, "long"},
                        {"Category", "Display", "", 0, "bTPropertyContainer<enum gEItemCategory>"},
                        {"IconImage", "Display", "", 0, "eCGuiBitmapProxy2"},
                        {"HoldOffset", "Display", "", 0, "bCVector"},
                        {"Dropped", "Transform", "", 0, "bool"},
                        {"ItemWorld", "Transform", "", 0, "eCTemplateEntityProxy"},
                        {"ItemInventory", "Transform", "", 0, "eCTemplateEntityProxy"},
                        {"Spell", "Behaviour", "", 0, "eCTemplateEntityProxy"},
                        {"RequiredSkills", "Requirements", "", 0, "bTObjArray<class gCSkillValue>"},
                        {"ModifySkills", "Modifiers", "", 0, "bTObjArray<class gCModifySkill>"},
                        {"UseType", "Behaviour", "", 0, "bTPropertyContainer<enum gEItemUseType>"},
                        {"CanEquipScript", "Script", "", 0, "eCScriptProxyScript"},
                        {"EquipScript", "Script", "", 0, "eCScriptProxyScript"},
                        {"UnEquipScript", "Script", "", 0, "eCScriptProxyScript"},
                        {"EffectMaterial", "Behaviour", "", 0, "bCString"},
                        {"HoldType", "Behaviour", "", 0, "bTPropertyContainer<enum gEItemHoldType>"},
                        {"IsDangerousWeapon", "General", "", 0, "bool"},
                        {"CombatHitRangeOffset", "Combat", "", 0, "float"}});
    // Every one patchable but Dropped.
    bCPropertyObjectTypeBase const & Type = gCItem_PS::GetThisType();
    // The comparison is made in both directions: Dropped must not be patchable, and every other
    // property must be. The patch copy tested further down depends on this, as it leaves Dropped
    // alone.
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
        EXPECT_EQ(Type.GetPropertyType(i).IsPatchable() != 0,
                  std::string(Type.GetPropertyType(i).GetPropertyName().GetText()) != "Dropped")
            << i;
    // The hold types' names are registered out of numeric order in the
    // middle: Cast, FocusCast, Magic come before Apple.
    bCPropertyTypeBase const * pHold = Type.FindPropertyTemplate(bCString("HoldType"));
    ASSERT_NE(pHold, nullptr);
    ASSERT_EQ(pHold->GetEnumCount(), 36);
    // GetEnumEntry takes a position, not a value. Positions 18 to 22 hold the values 18, 29, 31,
    // 30 and 19, so position 20 is FocusCast with the value 31. Code that uses a hold type's value
    // as an index would get the wrong name from here on.
    TSI32 const arrOrder[] = {18, 29, 31, 30, 19};
    for (TSI32 i = 0; i < 5; ++i)
        EXPECT_EQ(pHold->GetEnumEntry(18 + i)->m_iValue, arrOrder[i]) << i;
    EXPECT_STREQ(pHold->GetEnumEntry(20)->m_strName.GetText(), "gEItemHoldType_FocusCast");
    bCPropertyTypeBase const * pCategory = Type.FindPropertyTemplate(bCString("Category"));
    ASSERT_NE(pCategory, nullptr);
    EXPECT_STREQ(pCategory->GetEnumEntry(4)->m_strName.GetText(), "gEItemCategory_Empty_D");
    // The closing Count enumerator is registered like a real category, so a walk over the entries
    // meets it too.
    EXPECT_STREQ(pCategory->GetEnumEntry(11)->m_strName.GetText(), "gEItemCategory_Count");
}

TEST(ItemComponent, ANewItemIsOneMiscPieceWithTheDefaultEquipScripts)
{
    gCItem_PS * pItem = NewItem();
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->GetPropertySetType(), eEPropertySetType_Item);
    EXPECT_EQ(pItem->GetVersion(), 57);
    EXPECT_FALSE(pItem->IsReferencedByTemplate());
    EXPECT_EQ(pItem->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Object);
    EXPECT_EQ(pItem->GetAmount(), 1u);
    EXPECT_EQ(pItem->GetGoldValue(), 0);
    EXPECT_EQ(pItem->GetCategory(), gEItemCategory_Misc);
    EXPECT_EQ(pItem->GetUseType(), gEItemUseType_None);
    EXPECT_EQ(pItem->GetHoldType(), gEItemHoldType_None);
    EXPECT_TRUE(pItem->GetRequiredSkills().IsEmpty());
    EXPECT_TRUE(pItem->GetModifySkills().IsEmpty());
    // The three script names are compared letter for letter, including their unusual spelling.
    // They are the defaults of every new item, so a change to one of them changes which script an
    // item asks for.
    EXPECT_STREQ(pItem->GetCanEquipScript().GetScriptName().GetText(), "CanEquipHasRequieredStats");
    EXPECT_STREQ(pItem->GetEquipScript().GetScriptName().GetText(), "OnEquipApplayStats");
    EXPECT_STREQ(pItem->GetUnEquipScript().GetScriptName().GetText(), "OnUnEquipUnApplayStats");
    EXPECT_EQ(pItem->GetHoldOffset(), bCVector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pItem->GetSlot(), gESlot_None);
    EXPECT_TRUE(pItem->IsVisible());
    // The description is offered as a native property, outside the declared table above. It is the
    // only one, and an index past it gives a null pointer instead of failing.
    EXPECT_EQ(pItem->GetNativePropertyCount(), 1);
    EXPECT_STREQ(pItem->GetNativePropertyAt(0)->GetPropertyName().GetText(), "Description");
    EXPECT_FALSE(pItem->GetNativePropertyAt(1));
    // Without an entity it has no description.
    EXPECT_EQ(ItemText(pItem->GetDescription()), "");
    pItem->ReleaseReference();
}

TEST(ItemComponent, TheTrailerIsVersionSlotAndVisibilityAndAnOldRecordTakesItsHoldTypeFromTheUseType)
{
    gCItem_PS * pItem = NewItem();
    pItem->SetSlot(gESlot_Ring2);
    pItem->SetVisible(TSFalse);
    pItem->SetUseType(gEItemUseType_Ring);
    // The use type is Ring but the hold type is Torch on purpose: when the two differ, it can be
    // seen whether reading kept the stored hold type or derived it from the use type.
    pItem->SetHoldType(gEItemHoldType_Torch);
    bCMemoryStream Own;
    ASSERT_TRUE(pItem->OnWrite(Own));
    ASSERT_EQ(Own.GetSize(), 7);
    Own.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pBytes         = Own.GetBuffer(7);
    // Two bytes of version (57), four of slot and one of visibility make 7, each number with its
    // low byte first. Use type and hold type are absent because they travel as properties.
    TSU8 const   arrExpected[7] = {57, 0, gESlot_Ring2, 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pBytes[i], arrExpected[i]) << i;

    // The whole object round trips; the slot and the flag come back.
    bCMemoryStream Stream;
    // The accessor writes the properties together with the trailer, whereas OnWrite above gave the
    // trailer alone. This is what lets the hold type be checked after reading.
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pItem)).Write(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCAccessorPropertyObject Read;
    ASSERT_TRUE(Read.Read(Stream));
    auto * pRead = dynamic_cast<gCItem_PS *>(Read.GetPropertyObject());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetSlot(), gESlot_Ring2);
    EXPECT_FALSE(pRead->IsVisible());
    EXPECT_EQ(pRead->GetHoldType(), gEItemHoldType_Torch) << "from 57 on the hold type stays as read";

    // Version 56: the hold type becomes the use type's number; a slot
    // beyond the last place is read as none.
    struct SCase
    {
        TSU16 u16Version;
        TSU32 u32Slot;
        TSI32 iHoldType;
        TSI32 iSlot;
    };
    // The item still has the use type Ring from above. Version 56 with slot 3 replaces Torch by
    // Ring and keeps the slot; version 57 with slot 15 keeps Torch, and the slot falls back to 0,
    // which is none.
    SCase const arrCases[] = {{56, 3, gEItemHoldType_Ring, 3}, {57, 15, gEItemHoldType_Torch, 0}};
    for (SCase const & Case : arrCases)
    {
        // The first round leaves Ring behind, so Torch has to be set again for the second round to
        // prove anything.
        pItem->SetHoldType(gEItemHoldType_Torch);
        bCMemoryStream Old;
        // The trailer is built by hand, and the types of the values decide how many bytes are
        // written: 2, 4 and 1. Without the cast the flag would be an int and take more than its
        // one byte.
        Old.Write(Case.u16Version);
        Old.Write(Case.u32Slot);
        Old.Write(static_cast<TSU8>(1));
        Old.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_TRUE(pItem->OnRead(Old));
        EXPECT_EQ(pItem->GetHoldType().GetValue(), Case.iHoldType) << Case.u16Version;
        EXPECT_EQ(static_cast<TSI32>(pItem->GetSlot()), Case.iSlot) << Case.u32Slot;
        EXPECT_TRUE(pItem->IsVisible());
    }
    pItem->ReleaseReference();
}

// The second argument of CopyFrom chooses between a full copy (TSFalse) and a patch (TSTrue). Both
// bring over the gold value of 12, but only the full copy takes Dropped and the slot. Visibility
// is not carried over even by the full copy, so the target keeps its own.
TEST(ItemComponent, AFullCopyTakesTheSlotButNotTheFlagAndAPatchKeepsDroppedAndSlot)
{
    gCItem_PS * pSource = NewItem();
    pSource->SetSlot(gESlot_Body);
    pSource->SetVisible(TSFalse);
    pSource->SetDropped(true);
    pSource->SetGoldValue(12);
    gCItem_PS * pFull = NewItem();
    pFull->CopyFrom(*pSource, TSFalse);
    EXPECT_EQ(pFull->GetSlot(), gESlot_Body);
    EXPECT_TRUE(pFull->IsVisible());
    EXPECT_TRUE(pFull->GetDropped());
    EXPECT_EQ(pFull->GetGoldValue(), 12);
    gCItem_PS * pPatch = NewItem();
    pPatch->CopyFrom(*pSource, TSTrue);
    EXPECT_EQ(pPatch->GetSlot(), gESlot_None);
    EXPECT_FALSE(pPatch->GetDropped());
    EXPECT_EQ(pPatch->GetGoldValue(), 12);
    gCItem_PS Constructed(*pSource);
    EXPECT_EQ(Constructed.GetSlot(), gESlot_Body);
    EXPECT_TRUE(Constructed.IsVisible()) << "a copy-constructed item starts visible";
    // Constructed is missing from this list because it lives on the stack and is destroyed with
    // the test; only the items from CreateObject have a reference to give back.
    for (gCItem_PS * p : {pSource, pFull, pPatch})
        p->ReleaseReference();
}

TEST(ItemComponent, ComparesByCategoryAlone)
{
    gCItem_PS *    pA = NewItem();
    gCItem_PS *    pB = NewItem();
    gCInventory_PS Inventory;
    pA->SetSortValue(5);
    // Both items are still Misc, so they compare as equal although one has a sort value of 5.
    EXPECT_EQ(pA->Compare(*pB, Inventory), 0) << "the sort value is not consulted";
    pA->SetCategory(gEItemCategory_Weapon);
    // A weapon comes before a Misc item, and swapping the two sides flips the sign, as a sort
    // needs for a consistent order.
    EXPECT_EQ(pA->Compare(*pB, Inventory), -1);
    EXPECT_EQ(pB->Compare(*pA, Inventory), 1);
    pA->ReleaseReference();
    pB->ReleaseReference();
}

namespace
{
    // A world with a wearer that has skills and one that has none.
    class ItemInWorld : public ::testing::Test
    {
    protected:
        // The order is fixed: the entities are created by the current world, so StartWorld has to
        // succeed first. The checks are ASSERTs because a fatal failure here keeps the test body
        // from running on null pointers.
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pWearer = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            m_pPlain  = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            // The item sits on an entity of its own, as a component needs one to have a name and a
            // parent. The wearer is a different entity and is passed to the item's methods.
            m_pHolder = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_TRUE(m_pWearer && m_pPlain && m_pHolder);
            m_pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
            ASSERT_TRUE(m_pWearer->AddPropertySet(m_pSkills));
            m_pSkills->ReleaseReference();
            m_pItem = NewItem();
            ASSERT_TRUE(m_pHolder->AddPropertySet(m_pItem));
            // From here on the entity keeps the component alive. The member is a plain borrowed
            // pointer, valid as long as that entity has the component, and must not be released
            // again.
            m_pItem->ReleaseReference();
        }

        CGameSandbox      m_Game;
        eCDynamicEntity * m_pWearer = nullptr;
        eCDynamicEntity * m_pPlain  = nullptr;
        eCDynamicEntity * m_pHolder = nullptr;
        gCSkills_PS *     m_pSkills = nullptr;
        gCItem_PS *       m_pItem   = nullptr;
    };
} // namespace

TEST_F(ItemInWorld, ModificationsAddEveryEntryAndTheModValueIsTheFirst)
{
    bTObjArray<gCModifySkill> arrModify;
    arrModify.Add(gCModifySkill(gESkill_Stat_STR, 5, gESkillModifier_AddValue));
    arrModify.Add(gCModifySkill(gESkill_Stat_STR, 7, gESkillModifier_AddValue));
    m_pItem->SetModifySkills(arrModify);
    // Two entries raise the same skill by 5 and 7. GetModValue stops at the first and gives 5,
    // while applying adds both, 12 in all, so GetModValue cannot be used to predict the full
    // effect. A skill without an entry gives 0.
    EXPECT_EQ(m_pItem->GetModValue(gESkill_Stat_STR), 5);
    EXPECT_EQ(m_pItem->GetModValue(gESkill_Stat_DEX), 0);
    // The starting value is read, not assumed, so the test checks the change alone; taking the
    // item's modifications back must return exactly to it.
    TSI32 const iBefore = m_pSkills->GetSkillModifyValue(gESkill_Stat_STR);
    m_pItem->ApplyModSkills(m_pWearer);
    EXPECT_EQ(m_pSkills->GetSkillModifyValue(gESkill_Stat_STR), iBefore + 12);
    m_pItem->UnApplyModSkills(m_pWearer);
    EXPECT_EQ(m_pSkills->GetSkillModifyValue(gESkill_Stat_STR), iBefore);
    m_pItem->ApplyModSkills(m_pPlain); // no skills: nothing, no crash
    m_pItem->ApplyModSkills(nullptr);
}

TEST_F(ItemInWorld, RequirementsNeedAWearerWithSkills)
{
    bTObjArray<gSMissingSkill> arrMissing;
    // An entity without skills and a null wearer are both refused, yet nothing is added to the
    // list. An empty list therefore does not mean that the requirements are met; the return value
    // has to be checked.
    EXPECT_FALSE(m_pItem->HasRequiredSkills(m_pPlain, arrMissing));
    EXPECT_FALSE(m_pItem->HasRequiredSkills(nullptr, arrMissing));
    EXPECT_TRUE(arrMissing.IsEmpty());
    EXPECT_TRUE(m_pItem->HasRequiredSkills(m_pWearer, arrMissing)) << "nothing required";
    bTObjArray<gCSkillValue> arrRequired;
    // Both requirements lie far above what the new wearer has. The list was still empty before the
    // call, so the two entries counted below both come from it, which shows that the check does
    // not stop at the first unmet skill.
    arrRequired.Add(gCSkillValue(gESkill_Stat_STR, 1000));
    arrRequired.Add(gCSkillValue(gESkill_Stat_DEX, 1000));
    m_pItem->SetRequiredSkills(arrRequired);
    EXPECT_FALSE(m_pItem->HasRequiredSkills(m_pWearer, arrMissing));
    EXPECT_EQ(arrMissing.GetCount(), 2) << "every unmet requirement is listed";
}

TEST_F(ItemInWorld, EquippedMeansHangingUnderAnEntityWithAnInventory)
{
    EXPECT_FALSE(m_pItem->IsEquipped());
    EXPECT_EQ(m_pItem->GetEquipOwner(), nullptr);
    // This hangs the item's entity under another one, which is not enough by itself: the parent
    // must also have an inventory.
    m_pHolder->MoveToWorldNode(m_pPlain);
    EXPECT_FALSE(m_pItem->IsEquipped()) << "a parent without inventory";
    auto * pInventory = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
    ASSERT_TRUE(m_pPlain->AddPropertySet(pInventory));
    pInventory->ReleaseReference();
    // Nothing was called on the item since the last check, and the inventory was never told about
    // it. The answer is worked out from the parent's components at the time of asking, not
    // remembered.
    EXPECT_TRUE(m_pItem->IsEquipped());
    EXPECT_EQ(m_pItem->GetEquipOwner(), m_pPlain);
}

TEST_F(ItemInWorld, TheDescriptionIsLookedUpUnderTheEntitysName)
{
    m_pHolder->SetName(bCString("It_TestSword"));
    // The entity's name is appended to ITEMDESC_ to form the key. No text exists for this made-up
    // name, so the result is the key itself behind an N/A mark, while the plain form below stays
    // empty in the same situation.
    EXPECT_EQ(ItemText(m_pItem->GetDescription()), "N/A: item:ITEMDESC_It_TestSword");
    EXPECT_EQ(ItemText(m_pItem->GetPlainDescription()), "");
    bCPropertyConverterPtr pDescription = m_pItem->GetNativePropertyAt(0);
    bCString               strText;
    // Read through the native property, the missing text comes out empty, as with
    // GetPlainDescription, and without the N/A mark.
    pDescription->GetValueAsString(strText);
    EXPECT_STREQ(strText.GetText(), "");
}
