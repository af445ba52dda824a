#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptinfosystem.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class StoryTests : public CInteractionWorld
    {
    protected:
        StoryTests() : CInteractionWorld({"ContinueRoutine"}) {}
    };
} // namespace

// The raw meat the player carries against the count taken before: two
// stacks of "It_Meat_Raw" add up, an item whose name only begins so does
// not count; no count taken is 0.
TEST_F(StoryTests, RawMeatAgainstTheCountTaken)
{
    Entity const             Player = Hero();
    eCTemplateEntity const * pMeat  = MakeItem("It_Meat_Raw", gEItemUseType_None);
    eCTemplateEntity const * pOther = MakeItem("It_Meat_Raw_X", gEItemUseType_None);
    EXPECT_FALSE(InfoSystem::ExistsGameVariable(bCString("Sara_RawMeatCount")));
    EXPECT_EQ(Call("Has_MoreRawMeat", None), 0) << "no variable, no meat";
    Give(Player, pOther, 4);
    EXPECT_EQ(Call("Has_MoreRawMeat", None), 0) << "not raw meat";
    Give(Player, pMeat, 1);
    EXPECT_EQ(Call("Has_MoreRawMeat", None), 1) << "one meat, no variable";
    EXPECT_EQ(Call("SetRawMeatCount", None), 1);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Sara_RawMeatCount")), 1);
    EXPECT_EQ(Call("Has_MoreRawMeat", None), 0) << "as many as counted";
    Give(Player, pMeat, 2);
    ASSERT_GE(Get<gCInventory_PS>(Player)->GetStackCount(), 2);
    EXPECT_EQ(Call("SetRawMeatCount", None), 1);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Sara_RawMeatCount")), 3) << "both stacks summed";
    InfoSystem::SetGameVariable(bCString("Sara_RawMeatCount"), 2);
    EXPECT_EQ(Call("Has_MoreRawMeat", None), 1);
}

// Melee weapons are one- and two-handed ones, blunt ones, staffs and axes;
// carried counts for the one test, only the melee slot for the other; each
// negation is the exact opposite.
TEST_F(StoryTests, MeleeWeaponCarriedOrEquipped)
{
    struct SCase
    {
        gEItemUseType enuUse;
        bool          bEquip;
        TSI32         iCarried;
        TSI32         iEquipped;
    };
    SCase const arrCases[] = {
        {gEItemUseType_1H, false, 1, 0},    {gEItemUseType_2H, true, 1, 1},     {gEItemUseType_BS, true, 1, 1},
        {gEItemUseType_Staff, false, 1, 0}, {gEItemUseType_Axe, false, 1, 0},   {gEItemUseType_Axe, true, 1, 1},
        {gEItemUseType_Bow, true, 0, 0},    {gEItemUseType_Shield, true, 0, 0}, {gEItemUseType_None, false, 0, 0},
        {gEItemUseType_Fist, false, 0, 0},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Weapon" + std::to_string(iCase++);
        Entity const      Npc     = Fighter("Guard");
        TSI32 const       iStack  = Give(Npc, MakeItem(strName.c_str(), Case.enuUse));
        if (Case.bEquip)
            Get<gCInventory_PS>(Npc)->EquipStackToSlot(iStack, gEEquipSlot_MeleeWeapon);
        EXPECT_EQ(Call("Has_MeleeWeapon", Npc), Case.iCarried) << strName;
        EXPECT_EQ(Call("HasNot_MeleeWeapon", Npc), 1 - Case.iCarried) << strName;
        EXPECT_EQ(Call("Has_EquippedMeleeWeapon", Npc), Case.iEquipped) << strName;
        EXPECT_EQ(Call("HasNot_EquippedMeleeWeapon", Npc), 1 - Case.iEquipped) << strName;
    }
    Entity const Bare = Character("Bare", gEAIMode_Routine);
    EXPECT_EQ(Call("Has_MeleeWeapon", Bare), 0) << "no inventory";
    EXPECT_EQ(Call("HasNot_EquippedMeleeWeapon", Bare), 1);
}

// The quest road passes no entities: the tests then answer for nobody.
TEST_F(StoryTests, QuestRoadWithoutEntities)
{
    char const * const arrNames[]   = {"Has_MeleeWeapon",         "HasNot_MeleeWeapon",
                                       "Has_EquippedMeleeWeapon", "HasNot_EquippedMeleeWeapon",
                                       "Has_MoreRawMeat",         "SetRawMeatCount"};
    TSI32 const        arrResults[] = {0, 1, 0, 1, 0, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Call(arrNames[i], None, None), arrResults[i]) << arrNames[i];
}
