// Looting, waking and talking: who may be looted, woken or talked to; the
// plunder put into a creature's body once, with trophies only for the
// skilled and recipes only for their owners, and random rows drawn on
// every test; the automatic looting that says nothing when nothing is
// taken; waking with full hit points before the wait; Sara's scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class LootAndWake : public CInteractionWorld
    {
    protected:
        LootAndWake() : CInteractionWorld({"ContinueRoutine", "InvFilter_Loot"}) {}
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            m_Hero = User();
            Answer("InvFilter_Loot", 1);
            for (char const * pcName : {"It_Meat_Raw", "It_Fur_Boar", "It_Tusk", "It_Recipe_Tusk", "It_Bone", "It_Gold",
                                        "It_Torch", "It_Po_Health_01"})
                m_arrItems.push_back(MakeItem(pcName, gEItemUseType_None));
        }
        void TearDown() override
        {
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
            CInteractionWorld::TearDown();
        }
        eCTemplateEntity * Item(char const * a_pcName) const
        {
            for (eCTemplateEntity * pItem : m_arrItems)
                if (pItem->GetName() == bCString(a_pcName))
                    return pItem;
            return nullptr;
        }
        // What the body holds, "name:amount" per stack in order.
        static std::vector<std::string> Contents(Entity const & a_Body)
        {
            std::vector<std::string> arrResult;
            PSInventory const        Inventory(a_Body);
            for (int i = 0; i < Inventory.GetStackCount(); ++i)
                arrResult.push_back(std::string(Inventory.GetTemplateItem(i).GetName().GetText()) + ":" +
                                    std::to_string(Inventory.GetAmount(i)));
            return arrResult;
        }
        // The player runs the AI function for the character, as the
        // interaction frame would.
        void Use(char const * a_pcFunction, Entity const & a_Character)
        {
            gCScriptProcessingUnit & Unit = Routine(m_Hero)->GetSPU();
            Unit.SetSelfEntity(m_Hero.GetInstance());
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcFunction)),
                                new gSAIScriptArgs(m_Hero.GetInstance(), a_Character.GetInstance(), 0));
        }
        static bool Said(std::vector<std::string> const & a_arrLines, std::string const & a_strLine)
        {
            std::string const strPrefix = "StartSaySVM:PC_Hero:PC_Hero:" + a_strLine;
            for (std::string const & strLine : a_arrLines)
                if (strLine.compare(0, strPrefix.size(), strPrefix) == 0)
                    return true;
            return false;
        }

        Entity                          m_Hero;
        std::vector<eCTemplateEntity *> m_arrItems;
    };
} // namespace

// The tests by AI mode and, for Sara, by her counter.
TEST_F(LootAndWake, WhoMayBeLootedWokenOrTalkedTo)
{
    struct SCase
    {
        gEAIMode m_enuMode;
        int      m_iCounter;
        int      m_iLoot, m_iWake, m_iTalk, m_iLootSara, m_iWakeSara;
    };
    SCase const arrCases[] = {
        {gEAIMode_Routine, 0, 0, 0, 1, 0, 1},
        {gEAIMode_Down, 0, 1, 1, 0, 0, 1},
        {gEAIMode_Dead, 0, 1, 0, 0, 1, 0},
        {gEAIMode_Routine, 1, 0, 0, 1, 1, 0},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Npc" + std::to_string(iCase++);
        Entity const      Npc     = Fighter(strName.c_str(), gESpecies_Human, gEGuild_None, Case.m_enuMode);
        Add<gCInteraction_PS>(Npc);
        PSInteraction(Npc).SetInteractionCounter(Case.m_iCounter);
        EXPECT_EQ(Call("CanInteract_Player_Loot", m_Hero, Npc), Case.m_iLoot) << strName;
        EXPECT_EQ(Call("CanInteract_Player_WaikUp", m_Hero, Npc), Case.m_iWake) << strName;
        EXPECT_EQ(Call("CanInteract_Player_Talk", m_Hero, Npc), Case.m_iTalk) << strName;
        EXPECT_EQ(Call("CanInteract_Player_Loot_Sara", m_Hero, Npc), Case.m_iLootSara) << strName;
        EXPECT_EQ(Call("CanInteract_Player_WakeUp_Sara", m_Hero, Npc), Case.m_iWakeSara) << strName;
    }
    Entity const Stone(Make("Stone"));
    for (char const * pcScript : {"CanInteract_Player_Loot", "CanInteract_Player_WaikUp", "CanInteract_Player_Talk",
                                  "CanInteract_Player_Boar", "CanInteract_Player_Skeleton"})
    {
        EXPECT_EQ(Call(pcScript, m_Hero, Stone), 0) << pcScript << ": no routine";
        EXPECT_EQ(Call(pcScript, m_Hero, None), 0) << pcScript;
    }
}

// A boar's plunder: meat always, fur with the trophy skill, the tusk with
// the skill and the recipe; once per body; none for a living one.
TEST_F(LootAndWake, PlunderOncePerBodyWithTrophies)
{
    struct SCase
    {
        gEAIMode                 m_enuMode;
        int                      m_iTrophy;
        bool                     m_bRecipe;
        int                      m_iAllowed;
        std::vector<std::string> m_arrContents;
    };
    SCase const arrCases[] = {
        {gEAIMode_Routine, 1, true, 0, {}},
        {gEAIMode_Dead, 0, true, 1, {"It_Meat_Raw:1"}},
        {gEAIMode_Down, 1, false, 1, {"It_Meat_Raw:1", "It_Fur_Boar:1"}},
        {gEAIMode_Dead, 1, true, 1, {"It_Meat_Raw:1", "It_Fur_Boar:1", "It_Tusk:1"}},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Boar" + std::to_string(iCase++);
        Entity const      Boar    = Fighter(strName.c_str(), gESpecies_Boar, gEGuild_None, Case.m_enuMode);
        SetSkill(m_Hero, gESkill_Misc_Trophy, Case.m_iTrophy);
        PSInventory Inventory(m_Hero);
        if (Case.m_bRecipe && !Inventory.HasItems(Template(Item("It_Recipe_Tusk")), 1))
            Give(m_Hero, Item("It_Recipe_Tusk"));
        if (!Case.m_bRecipe && Inventory.HasItems(Template(Item("It_Recipe_Tusk")), 1))
            Inventory.DeleteItems(Inventory.FindStackIndex(Template(Item("It_Recipe_Tusk")), -1, true), 1);
        EXPECT_EQ(Call("CanInteract_Player_Boar", m_Hero, Boar), Case.m_iAllowed) << strName;
        EXPECT_EQ(Call("CanInteract_Player_Boar", m_Hero, Boar), Case.m_iAllowed) << strName << " again";
        EXPECT_EQ(Contents(Boar), Case.m_arrContents) << strName;
    }
}

// Random rows: a draw on every test, the first allowed one with the flag
// clear counts; a skeleton always adds a bone; a row naming an unknown
// template creates the rest.
TEST_F(LootAndWake, RandomPlunderRows)
{
    Entity const Skeleton = Fighter("Skeleton", gESpecies_Skeleton, gEGuild_None, gEAIMode_Routine);
    Entity::PlayRandomNumbers({2, 1, 3});
    EXPECT_EQ(Call("CanInteract_Player_Skeleton", m_Hero, Skeleton), 0) << "alive: the draw of 2 is lost";
    Routine(Skeleton)->SetAIMode(bTPropertyContainer<gEAIMode>(gEAIMode_Dead));
    EXPECT_EQ(Call("CanInteract_Player_Skeleton", m_Hero, Skeleton), 1);
    EXPECT_EQ(Call("CanInteract_Player_Skeleton", m_Hero, Skeleton), 1) << "the draw of 3 changes nothing";
    EXPECT_EQ(Contents(Skeleton), (std::vector<std::string>{"It_Bone:1", "It_Torch:1", "It_Gold:8"}));

    // "It_Beet" is no template here: the gold of the row still comes.
    Entity const Gnome = Fighter("Gnome", gESpecies_Gnome, gEGuild_None, gEAIMode_Dead);
    Entity::PlayRandomNumbers({0});
    EXPECT_EQ(Call("CanInteract_Player_Gnome", m_Hero, Gnome), 1);
    EXPECT_EQ(Contents(Gnome), std::vector<std::string>{"It_Gold:4"});
}

// AutoLoot moves what the loot filter accepts, last stack first, and
// counts the stacks; nothing accepted is 0 without a line, and the
// automatic looting then says "NothingToGet".
TEST_F(LootAndWake, AutoLootCountsAcceptedStacks)
{
    Entity const Body = Fighter("Body", gESpecies_Human, gEGuild_None, gEAIMode_Dead);
    Give(Body, Item("It_Gold"), 12);
    Give(Body, Item("It_Torch"), 1);
    Give(Body, Item("It_Bone"), 2);
    Answer("InvFilter_Loot",
           [](Entity const &, Entity const &, std::intptr_t a_iStack) { return a_iStack == 1 ? 0 : 1; });
    ScriptLog::Take();
    EXPECT_EQ(Call("AutoLoot", m_Hero, Body), 2);
    EXPECT_EQ(Of(ScriptLog::Take(), "PrintItemLog"),
              (std::vector<std::string>{"PrintItemLog:None:It_Bone:2", "PrintItemLog:None:It_Gold:12"}));
    EXPECT_EQ(Held(m_Hero, Item("It_Gold")), 12);
    EXPECT_EQ(Contents(Body), std::vector<std::string>{"It_Torch:1"});

    Answer("InvFilter_Loot", 0);
    ScriptLog::Take();
    EXPECT_EQ(Call("AutoLoot", m_Hero, Body), 0);
    EXPECT_TRUE(Of(ScriptLog::Take(), "PrintItemLog").empty());
    Use("Interact_Player_AutoLoot", Body);
    std::vector<std::string> const arrLines = Frames(m_Hero, 1);
    EXPECT_TRUE(Said(arrLines, "NothingToGet"));
    EXPECT_FALSE(Has(arrLines, "StopEvent:None:loot:1"));

    Entity const Bare(Make("Bare"));
    EXPECT_EQ(Call("AutoLoot", m_Hero, Bare), 0) << "a body without inventory";
    EXPECT_EQ(Call("AutoLoot", None, Body), 0);
}

// Waking: full hit points at once, then the 2-second wait, after which
// the interaction ends (the talk reaction is tried).
TEST_F(LootAndWake, WakingRestoresHitPointsBeforeTheWait)
{
    gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 1.0f; });
    Entity const Downed = Fighter("Downed", gESpecies_Human, gEGuild_None, gEAIMode_Down);
    SetSkill(Downed, gESkill_Stat_HP, 80);
    SetSkill(Downed, gESkill_Atrib_HP, 3);
    gCScriptProcessingUnit const & Unit    = Routine(m_Hero)->GetSPU();
    TSI32 const                    iBefore = Unit.GetStack().GetCount();
    Use("Interact_Player_WaikUp", Downed);
    std::vector<std::string> const arrFirst = Frames(m_Hero, 1);
    EXPECT_EQ(PSSkills(Downed).GetHitPoints(), 80);
    EXPECT_TRUE(Has(arrFirst, "Wait:PC_Hero:2000"));
    EXPECT_GT(Unit.GetStack().GetCount(), iBefore) << "waiting";
    Frames(m_Hero, 4);
    EXPECT_EQ(Unit.GetStack().GetCount(), iBefore) << "done after the wait";
}

// Sara's scene: her counter counts the waking, the player speaks, and
// after the wait she observes.
TEST_F(LootAndWake, WakingSara)
{
    gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 1.0f; });
    Entity const Sara = Fighter("Sara", gESpecies_Human, gEGuild_None, gEAIMode_Routine);
    Add<gCInteraction_PS>(Sara);
    Use("Interact_Player_WakeUp_Sara", Sara);
    std::vector<std::string> const arrFirst = Frames(m_Hero, 1);
    EXPECT_EQ(PSInteraction(Sara).GetInteractionCounter(), 1);
    EXPECT_TRUE(Said(arrFirst, "GamestartSara"));
    EXPECT_TRUE(Has(arrFirst, "SetCurrentCameraByName:PC_Hero:cam_interact_cauldron:0"));
    EXPECT_TRUE(Has(arrFirst, "Wait:PC_Hero:2500"));
    std::vector<std::string> const arrLater = Frames(m_Hero, 4);
    EXPECT_TRUE(Has(arrLater, "SetCurrentCameraByName:PC_Hero:cam_normal:1"));
    EXPECT_EQ(PSRoutine(Sara).GetRoutine(), bCString("Rtn_AmbientObserve"));
    EXPECT_EQ(Call("CanInteract_Player_WakeUp_Sara", m_Hero, Sara), 0);
    EXPECT_EQ(Call("CanInteract_Player_Loot_Sara", m_Hero, Sara), 1);
}

// The commented loot says its line first, opens the loot page with the
// player's camera and ends the loot tutorial; the looting lasts while the
// page is browsed and lets the routine go on when it closes.
TEST_F(LootAndWake, LootThroughThePage)
{
    Entity const Body = Fighter("Body", gESpecies_Human, gEGuild_None, gEAIMode_Dead);
    Calls();
    Use("PreInteract_Player_Loot_Comment", Body);
    std::vector<std::string> const arrLines = Frames(m_Hero, 2);
    EXPECT_TRUE(Said(arrLines, "GamestartLoot"));
    EXPECT_TRUE(Has(arrLines, "OpenLoot:None"));
    ASSERT_TRUE(Panelkit::IsBrowsingLoot());
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fixnosync:0"));
    EXPECT_TRUE(Has(arrLines, "StopEvent:None:loot:1"));
    EXPECT_FALSE(Said(arrLines, "NothingToGet"));
    EXPECT_EQ(PSRoutine(m_Hero).PropertyAIMode.Get(), gEAIMode_Talk);

    gCScriptProcessingUnit const & Unit    = Routine(m_Hero)->GetSPU();
    TSI32 const                    iBefore = Unit.GetStack().GetCount();
    Use("Interact_Player_Loot", Body);
    Frames(m_Hero, 3);
    EXPECT_EQ(Unit.GetStack().GetCount(), iBefore + 1) << "still browsing";
    Panelkit::CloseLoot();
    Frames(m_Hero, 1);
    EXPECT_EQ(Unit.GetStack().GetCount(), iBefore);
}
