// Quick use and inventory use: the crystal and the spell already in hand
// put away, the torch put away keeping the weapon, lit using an unlit one
// up and putting out the magic light, refused while one burns; worn
// equipment taken off and put on again; weapons with the quick slot they
// hold; written items shown to the inventory page, containers opened.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class QuickUse : public CInteractionWorld
    {
    protected:
        QuickUse()
            : CInteractionWorld(
                  {"ContinueRoutine", "_AI_HoldInventoryItems", "ResumePlayerTaskAfterInteract", "ResumePlayerTask"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            m_Hero = User();
            scriptworld::AIAnswers()["_AI_HoldInventoryItems"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack))
                    m_arrHolds.push_back(std::to_string(pRecord->LeftStack) + ":" +
                                         std::to_string(pRecord->RightStack));
                return TSTrue;
            };
        }
        void Use(char const * a_pcFunction, TSI32 a_iValue)
        {
            gCScriptProcessingUnit & Unit = Routine(m_Hero)->GetSPU();
            Unit.SetSelfEntity(m_Hero.GetInstance());
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcFunction)),
                                new gSAIScriptArgs(m_Hero.GetInstance(), nullptr, a_iValue));
        }
        bool Equipped(TSI32 a_iStack) const
        {
            return Get<gCInventory_PS>(m_Hero)->GetStack(a_iStack)->IsEquipped() != TSFalse;
        }

        Entity                   m_Hero;
        std::vector<std::string> m_arrHolds;
    };
} // namespace

// The torch in the left hand is put away and the right hand keeps its
// sword; the player's task resumes.
TEST_F(QuickUse, TorchPutAwayKeepsTheWeapon)
{
    TSI32 const iTorch = Give(m_Hero, MakeItem("It_Torch_Burning", gEItemUseType_Torch), 1, gEStackType_Hidden);
    TSI32 const iSword = Give(m_Hero, MakeItem("It_Sword", gEItemUseType_1H));
    PSInventory Inventory(m_Hero);
    ASSERT_TRUE(Inventory.HoldStacks(iTorch, iSword));
    Calls();
    Use("QuickUse_PlayerTorch", 3);
    Frames(m_Hero, 2);
    EXPECT_EQ(m_arrHolds, std::vector<std::string>{"-1:" + std::to_string(iSword)});
    EXPECT_EQ(CallsOf("ResumePlayerTask").size(), 1u);
}

// Lighting: the magic light goes out, one unlit torch is used up, a hidden
// burning one is held in the left hand with its effect; with a torch
// already burning the player says "Unnecessary" and nothing is used.
TEST_F(QuickUse, LightingATorch)
{
    eCTemplateEntity * pTorch   = MakeItem("It_Torch", gEItemUseType_None);
    eCTemplateEntity * pBurning = MakeItem("It_Torch_Burning", gEItemUseType_Torch);
    TSI32 const        iTorch   = Give(m_Hero, pTorch, 2);
    Make("UniquePlayerLight");
    Entity::ClearEntityLists();
    Calls();
    Use("InventoryUse_Player_Torch", iTorch);
    std::vector<std::string> const arrLines = Frames(m_Hero, 2);
    EXPECT_TRUE(Has(arrLines, "Kill:UniquePlayerLight"));
    EXPECT_TRUE(Has(arrLines, "StartEffect:PC_Hero:eff_item_torch_use_01"));
    EXPECT_EQ(Held(m_Hero, pTorch), 1);
    EXPECT_EQ(Held(m_Hero, pBurning, gEStackType_Hidden), 1);
    PSInventory Inventory(m_Hero);
    TSI32 const iBurning = Inventory.FindStackIndex(Template(pBurning), gEStackType_Hidden, true);
    EXPECT_EQ(m_arrHolds, std::vector<std::string>{std::to_string(iBurning) + ":-1"});
    EXPECT_EQ(CallsOf("ResumePlayerTask").size(), 1u);

    ASSERT_TRUE(Inventory.HoldLeftStack(iBurning));
    m_arrHolds.clear();
    Use("InventoryUse_Player_Torch", Inventory.FindStackIndex(Template(pTorch), -1, true));
    std::vector<std::string> const arrAgain = Frames(m_Hero, 2);
    EXPECT_TRUE(Has(arrAgain, "StartSaySVM:PC_Hero:PC_Hero:Unnecessary:0:0"));
    EXPECT_EQ(Held(m_Hero, pTorch), 1) << "nothing used up";
    EXPECT_TRUE(m_arrHolds.empty());
}

// Worn equipment comes off, and on again with the next use.
TEST_F(QuickUse, EquipmentOffAndOn)
{
    TSI32 const iHelmet = Give(m_Hero, MakeItem("It_Helmet", gEItemUseType_Helmet));
    ASSERT_TRUE(PSInventory(m_Hero).EquipStack(iHelmet));
    Use("InventoryUse_Player_Equipment", iHelmet);
    Frames(m_Hero, 1);
    EXPECT_FALSE(Equipped(iHelmet));
    Use("InventoryUse_Player_Equipment", iHelmet);
    Frames(m_Hero, 1);
    EXPECT_TRUE(Equipped(iHelmet));
    Use("InventoryUse_Player_Weapon", iHelmet);
    Frames(m_Hero, 2);
    EXPECT_FALSE(Equipped(iHelmet)) << "the weapon use takes off what is worn too";
}

// The weapon quick uses equip the stack of the slot and hold the slot:
// melee 0 with the melee state, ranged 1.
TEST_F(QuickUse, WeaponsHoldTheirQuickSlot)
{
    TSI32 const iSword = Give(m_Hero, MakeItem("It_Sword", gEItemUseType_1H));
    TSI32 const iBow   = Give(m_Hero, MakeItem("It_Bow", gEItemUseType_Bow));
    PSInventory Inventory(m_Hero);
    ASSERT_TRUE(Inventory.AssignStackToQuickSlot(iSword, 1));
    ASSERT_TRUE(Inventory.AssignStackToQuickSlot(iBow, 2));
    InfoSystem::SetGameVariable(bCString("CurrentHoldQuickSlot"), 7);
    Use("QuickUse_Player_RangedWeapon", 2);
    Frames(m_Hero, 2);
    EXPECT_TRUE(Equipped(iBow));
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("CurrentHoldQuickSlot")), 1);
    Use("QuickUse_Player_MeleeWeapon", 1);
    Frames(m_Hero, 2);
    EXPECT_TRUE(Equipped(iSword));
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("CurrentHoldQuickSlot")), 0);
    EXPECT_EQ(std::string(Routine(m_Hero)->GetCurrentState().GetText()).rfind("PS_Melee", 0), 0u)
        << Routine(m_Hero)->GetCurrentState().GetText();
}

// A written item: the combat mode kept, the show message to the inventory
// page (only while visible) with the item, each use anew; a container:
// its effect and one item used up. An empty quick slot hands the player back.
TEST_F(QuickUse, WrittenItemsAndContainers)
{
    eCTemplateEntity * pLetter = MakeItem("It_Letter", gEItemUseType_None);
    TSI32 const        iLetter = Give(m_Hero, pLetter);
    std::string const  strShow =
        "SendGameMessage:None:32839:" + std::to_string(reinterpret_cast<std::intptr_t>(pLetter)) + ":0:2:1";
    for (int iUse = 0; iUse < 2; ++iUse)
    {
        Calls();
        Use("InventoryUse_Player_Written", iLetter);
        std::vector<std::string> const arrLines = Frames(m_Hero, 1);
        EXPECT_EQ(Of(arrLines, "SendGameMessage"), std::vector<std::string>{strShow}) << iUse;
        EXPECT_EQ(CallsOf("ResumePlayerTaskAfterInteract").size(), 1u);
    }
    EXPECT_TRUE(InfoSystem::ExistsGameVariable(bCString("InteractCombatMode")));

    eCTemplateEntity * pBag = MakeItem("It_GoldBag", gEItemUseType_None);
    TSI32 const        iBag = Give(m_Hero, pBag, 2);
    Use("InventoryUse_Player_ContainerBase", iBag);
    std::vector<std::string> const arrLines = Frames(m_Hero, 1);
    EXPECT_EQ(Of(arrLines, "StartEffect").size(), 1u);
    EXPECT_EQ(Held(m_Hero, pBag), 1);

    Calls();
    Use("QuickUse_Player", 9);
    Frames(m_Hero, 1);
    EXPECT_EQ(CallsOf("ResumePlayerTask").size(), 1u) << "nothing in that slot";
    EXPECT_EQ(Call("CanQuickUse_Player", None), 1);
    EXPECT_EQ(Call("CanInventoryUse_Player_Weapon", None), 1);
    EXPECT_EQ(Call("CanInventoryUse_Player_Equipment", None), 1);
}

// The crystal already in its casting slot and in hand in magic mode is put
// away (the player's normal state) instead of being used again; another
// crystal is used and holds its quick slot.
TEST_F(QuickUse, CrystalInHandPutAway)
{
    TSI32 const iCrystal = Give(m_Hero, MakeItem("It_Scroll_Missile", gEItemUseType_MagicMissile));
    TSI32 const iOther   = Give(m_Hero, MakeItem("It_Scroll_Fireball", gEItemUseType_MagicFireball));
    PSInventory Inventory(m_Hero);
    ASSERT_TRUE(Inventory.AssignStackToQuickSlot(iCrystal, 4));
    ASSERT_TRUE(Inventory.AssignStackToQuickSlot(iOther, 5));
    ASSERT_TRUE(Inventory.EquipStack(iCrystal));
    ASSERT_TRUE(Inventory.HoldLeftStack(iCrystal));
    ASSERT_EQ(PSCombatSystem(m_Hero).GetCombatMode(), 4);
    Routine(m_Hero)->SetCurrentState(bCString("PS_Magic"));
    Use("QuickUse_Player_Crystal", 4);
    std::vector<std::string> const arrLines = Frames(m_Hero, 1);
    EXPECT_FALSE(Has(arrLines, "PlayerUseStack:PC_Hero:" + std::to_string(iCrystal)));
    EXPECT_EQ(std::string(Routine(m_Hero)->GetCurrentState().GetText()).rfind("PS_Normal", 0), 0u)
        << Routine(m_Hero)->GetCurrentState().GetText();

    Use("QuickUse_Player_Crystal", 5);
    std::vector<std::string> const arrOther = Frames(m_Hero, 1);
    EXPECT_TRUE(Has(arrOther, "PlayerUseStack:PC_Hero:" + std::to_string(iOther)));
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("CurrentHoldQuickSlot")), 5);
}
