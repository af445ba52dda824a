// The equip rules as the inventory runs them: the player's requirements
// with one message per missing skill in the list's order, skill modifiers
// applied and taken off, ammunition that follows the bow or crossbow, the
// ranged combat test, the Titanlord set, the ring split and the emptied
// ammunition slot with the quick slot given back to melee.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class EquipRules : public CInteractionWorld
    {
    protected:
        EquipRules() : CInteractionWorld({"ContinueRoutine"})
        {
            m_Game.Files().Write("data/compiled/loc.ini",
                                 "[strings]\r\nprefix=game\r\ncsv=#K4:/data/compiled/game.csv\r\n"
                                 "bin=#K4:/data/compiled/game.bin\r\n");
            m_Game.Files().Write("data/compiled/game.csv",
                                 "ID|English_Text\r\nHUD_MissingSkill|Lacking $(name)\r\n"
                                 "HUD2_MissingSkill|Unskilled in \r\nSTORY_NeedTitanArmor|Titan armour first\r\n");
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            eCLocAdmin2::Shutdown();
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            m_Hero = User();
        }
        void TearDown() override
        {
            CInteractionWorld::TearDown();
            eCLocAdmin2::Shutdown();
        }
        std::vector<std::string> LogSince(TSI32 a_iMark) const
        {
            std::vector<std::string> arrLines;
            for (TSI32 i = a_iMark; i < HudLogLines(m_Hud).GetCount(); ++i)
                arrLines.push_back(std::to_string(static_cast<int>(HudLogLines(m_Hud)[i].m_enuType)) + ":" +
                                   HudLogLines(m_Hud)[i].m_strText.GetAnsiText().GetText());
            return arrLines;
        }
        TSI32       Mark() const { return HudLogLines(m_Hud).GetCount(); }
        static void Require(eCTemplateEntity * a_pItem, std::vector<std::pair<gESkill, TSI32>> const & a_arrSkills)
        {
            bTObjArray<gCSkillValue> arrRequired;
            for (auto const & Skill : a_arrSkills)
                arrRequired.Add(gCSkillValue(Skill.first, Skill.second));
            static_cast<gCItem_PS *>(a_pItem->GetPropertySet(eEPropertySetType_Item))->SetRequiredSkills(arrRequired);
        }
        static std::string NameOf(gESkill a_enuSkill) { return PSSkills::GetName(a_enuSkill).GetAnsiText().GetText(); }
        static bool        Equipped(Entity const & a_Owner, TSI32 a_iStack)
        {
            return Get<gCInventory_PS>(a_Owner)->GetStack(a_iStack)->IsEquipped() != TSFalse;
        }

        Entity m_Hero;
    };
} // namespace

// The player missing two requirements sees two lines in the list's order
// and the item stays off; another character equips it. Met requirements
// let it on with its modifiers, which come off with it.
TEST_F(EquipRules, RequirementsWithMessagesInOrder)
{
    eCTemplateEntity * pAxe = MakeItem("It_Axe_Heavy", gEItemUseType_Axe, -1, {{gESkill_Stat_STR, 5}});
    Require(pAxe, {{gESkill_Stat_STR, 60}, {gESkill_Combat_Axe, 2}});
    SetSkill(m_Hero, gESkill_Stat_STR, 10);
    TSI32 const iAxe  = Give(m_Hero, pAxe);
    TSI32 const iMark = Mark();
    EXPECT_FALSE(PSInventory(m_Hero).EquipStack(iAxe));
    EXPECT_FALSE(Equipped(m_Hero, iAxe));
    EXPECT_EQ(LogSince(iMark), (std::vector<std::string>{"1:Lacking " + NameOf(gESkill_Stat_STR),
                                                         "1:Lacking " + NameOf(gESkill_Combat_Axe)}));

    Entity const Smith  = Fighter("Smith");
    TSI32 const  iOther = Give(Smith, pAxe);
    EXPECT_TRUE(PSInventory(Smith).EquipStack(iOther)) << "only the player is tested";

    SetSkill(m_Hero, gESkill_Stat_STR, 60);
    SetSkill(m_Hero, gESkill_Combat_Axe, 2);
    TSI32 const iBefore = Mark();
    EXPECT_TRUE(PSInventory(m_Hero).EquipStack(iAxe));
    EXPECT_TRUE(LogSince(iBefore).empty());
    EXPECT_EQ(Get<gCSkills_PS>(m_Hero)->GetSkillValue(gESkill_Stat_STR), 65);
    EXPECT_TRUE(PSInventory(m_Hero).UnEquipStack(iAxe));
    EXPECT_EQ(Get<gCSkills_PS>(m_Hero)->GetSkillValue(gESkill_Stat_STR), 60);

    EXPECT_EQ(Call("CanEquipHasRequieredStats", m_Hero, None, 999), 1) << "a stack out of range has no needs";
    EXPECT_EQ(Call("OnEquipApplayStats", None, None, -5), 1);
    EXPECT_EQ(Call("OnUnEquipUnApplayStats", m_Hero, None, 999), 1);
}

// Arrows only beside a bow, bolts only beside a crossbow; a refused
// requirement leaves the ammunition test answering 1.
TEST_F(EquipRules, AmmunitionNeedsItsWeapon)
{
    TSI32 const        iBow        = Give(m_Hero, MakeItem("It_Bow", gEItemUseType_Bow));
    TSI32 const        iCrossbow   = Give(m_Hero, MakeItem("It_Crossbow", gEItemUseType_CrossBow));
    eCTemplateEntity * pHeavyArrow = MakeItem("It_Arrow_Heavy", gEItemUseType_Arrow);
    Require(pHeavyArrow, {{gESkill_Stat_STR, 999}});
    TSI32 const iHeavy = Give(m_Hero, pHeavyArrow);
    struct SCase
    {
        int          m_iWeapon; // equipped; -1 none
        char const * m_pcScript;
        int          m_iResult;
    };
    SCase const arrCases[] = {
        {-1, "CanEquipArrow", 0}, {iCrossbow, "CanEquipArrow", 0}, {iBow, "CanEquipArrow", 1},
        {-1, "CanEquipBolt", 0},  {iBow, "CanEquipBolt", 0},       {iCrossbow, "CanEquipBolt", 1},
    };
    for (SCase const & Case : arrCases)
    {
        PSInventory Inventory(m_Hero);
        Inventory.UnEquipStack(iBow);
        Inventory.UnEquipStack(iCrossbow);
        if (Case.m_iWeapon >= 0)
        {
            ASSERT_TRUE(Inventory.EquipStack(Case.m_iWeapon));
        }
        EXPECT_EQ(Call(Case.m_pcScript, m_Hero, None, 0), Case.m_iResult) << Case.m_pcScript << Case.m_iWeapon;
    }
    PSInventory(m_Hero).UnEquipStack(iCrossbow);
    EXPECT_EQ(Call("CanEquipArrow", m_Hero, None, iHeavy), 1) << "the requirement refused first";
    EXPECT_EQ(Call("CanEquipAmbientItem", m_Hero, None, 0), 0);
    EXPECT_EQ(Call("CanEquipCastItem", m_Hero, None, 0), 1);
}

// A ranged weapon needs the ranged combat mode: otherwise the missing
// combat skill of its use type is said and logged; a use type without a
// row logs nothing but is still refused.
TEST_F(EquipRules, RangedWeaponNeedsRangedCombat)
{
    TSI32 const iBow   = Give(m_Hero, MakeItem("It_Bow", gEItemUseType_Bow));
    TSI32 const iSword = Give(m_Hero, MakeItem("It_Sword", gEItemUseType_1H));
    TSI32 const iRing  = Give(m_Hero, MakeItem("It_Ring", gEItemUseType_Ring));
    TSI32       iMark  = Mark();
    EXPECT_EQ(Call("CanEquipRangedWeapon", m_Hero, None, iBow), 1);
    EXPECT_TRUE(LogSince(iMark).empty());
    ScriptLog::Take();
    EXPECT_EQ(Call("CanEquipRangedWeapon", m_Hero, None, iSword), 0);
    EXPECT_EQ(LogSince(iMark), std::vector<std::string>{"1:Unskilled in " + NameOf(gESkill_Combat_Sword)});
    EXPECT_TRUE(Has(ScriptLog::Take(), "StartSaySVM:PC_Hero:PC_Hero:MissingSkill:0:0"));
    iMark = Mark();
    EXPECT_EQ(Call("CanEquipRangedWeapon", m_Hero, None, iRing), 0);
    EXPECT_TRUE(LogSince(iMark).empty());
    EXPECT_EQ(Call("CanEquipRangedWeapon", None, None, iBow), 0);
}

// A bow takes off bolts and takes the first arrows; a crossbow keeps bolts
// already there. Taking a ranged weapon off empties the ammunition slot
// and gives a held ranged quick slot back to melee.
TEST_F(EquipRules, AmmunitionFollowsTheShooter)
{
    TSI32 const iBow    = Give(m_Hero, MakeItem("It_Bow", gEItemUseType_Bow));
    TSI32 const iBolts  = Give(m_Hero, MakeItem("It_Bolt", gEItemUseType_Bolt), 20);
    TSI32 const iArrows = Give(m_Hero, MakeItem("It_Arrow", gEItemUseType_Arrow), 30);
    PSInventory Inventory(m_Hero);
    ASSERT_TRUE(Inventory.EquipStack(iBolts));
    EXPECT_EQ(Call("OnEquipBow", m_Hero, None, iBow), 1);
    EXPECT_EQ(Inventory.GetEquipSlotStack(gEEquipSlot_RangedAmmo), iArrows);
    EXPECT_FALSE(Equipped(m_Hero, iBolts));

    ASSERT_TRUE(Inventory.UnEquipStack(iArrows));
    ASSERT_TRUE(Inventory.EquipStack(iBolts));
    EXPECT_EQ(Call("OnEquipCrossbow", m_Hero, None, iBow), 1);
    EXPECT_EQ(Inventory.GetEquipSlotStack(gEEquipSlot_RangedAmmo), iBolts) << "bolts stay with a crossbow";

    struct SCase
    {
        int m_iHeld;
        int m_iAfter;
    };
    for (SCase const & Case : {SCase{1, 0}, SCase{2, 2}, SCase{0, 0}})
    {
        InfoSystem::SetGameVariable(bCString("CurrentHoldQuickSlot"), Case.m_iHeld);
        Inventory.EquipStack(iBolts);
        EXPECT_EQ(Call("OnUnequipRangedWeapon", m_Hero, None, iBow), 1);
        EXPECT_EQ(Inventory.GetEquipSlotStack(gEEquipSlot_RangedAmmo), -1) << Case.m_iHeld;
        EXPECT_EQ(InfoSystem::GetGameVariable(bCString("CurrentHoldQuickSlot")), Case.m_iAfter) << Case.m_iHeld;
    }
    EXPECT_EQ(Call("OnUnequipRangedWeapon", None, None, -1), 1);
    EXPECT_EQ(Call("OnEquipBow", None, None, -1), 1);
}

// A ring stack of three: one is worn, two stay in a stack of their own.
TEST_F(EquipRules, RingStackSplit)
{
    eCTemplateEntity * pRing  = MakeItem("It_Ring_Power", gEItemUseType_Ring);
    TSI32 const        iRings = Give(m_Hero, pRing, 3);
    EXPECT_EQ(Call("OnEquipRing", m_Hero, None, iRings), 1);
    PSInventory const Inventory(m_Hero);
    EXPECT_EQ(Inventory.GetAmount(iRings), 1);
    EXPECT_EQ(Held(m_Hero, pRing), 3);
    EXPECT_EQ(Inventory.GetStackCount(), 2);
    EXPECT_EQ(Call("OnEquipRing", m_Hero, None, iRings), 1) << "one ring is not split again";
    EXPECT_EQ(Inventory.GetStackCount(), 2);
    EXPECT_EQ(Call("OnEquipRing", m_Hero, None, 77), 1);
}

// Titanlord pieces: refused silently without armour, with a word and a line
// with other armour, tested as any item with the Titanlord armour; other
// characters wear them.
TEST_F(EquipRules, TitanlordSetNeedsTitanArmour)
{
    TSI32 const iPiece = Give(m_Hero, MakeItem("It_Helmet_Titanlord", gEItemUseType_Helmet));
    TSI32 const iMark  = Mark();
    ScriptLog::Take();
    EXPECT_EQ(Call("CanEquip_TitanlordSet", m_Hero, None, iPiece), 0);
    EXPECT_TRUE(LogSince(iMark).empty());
    EXPECT_TRUE(ScriptLog::Take().empty()) << "nothing said without armour";

    TSI32 const iLeather = Give(m_Hero, MakeItem("It_Armor_Leather", gEItemUseType_Armor));
    ASSERT_TRUE(PSInventory(m_Hero).EquipStack(iLeather));
    ScriptLog::Take();
    EXPECT_EQ(Call("CanEquip_TitanlordSet", m_Hero, None, iPiece), 0);
    EXPECT_EQ(LogSince(iMark), std::vector<std::string>{"0:Titan armour first"});
    EXPECT_TRUE(Has(ScriptLog::Take(), "StartSaySVM:PC_Hero:PC_Hero:NeedTitanArmor:0:0"));

    TSI32 const iTitan = Give(m_Hero, MakeItem("It_Armor_Titanlord", gEItemUseType_Armor));
    ASSERT_TRUE(PSInventory(m_Hero).EquipStack(iTitan));
    EXPECT_EQ(Call("CanEquip_TitanlordSet", m_Hero, None, iPiece), 1);
    EXPECT_EQ(Call("CanEquip_TitanlordSet", Fighter("Guard"), None, 0), 1);
}
