/*
 * Runs the spell item functions for a test player and checks what they answer, which state they
 * leave him in and which other script functions they call. Two routes lead into the scripts: Call
 * asks a condition function and returns its answer, while Use starts an action on the player's own
 * script unit. Results are read from the recorded calls, the script log, the HUD log and the game
 * variables. These records build up across steps, so a test empties them or notes their length
 * just before the step it judges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class Spells : public CInteractionWorld
    {
    protected:
        // Calls to functions named here are read back as "name:self:other:value", for example
        // "ResumePlayerTask:PC_Hero:None:0".
        Spells()
            : CInteractionWorld({"ContinueRoutine", "GUI_CanUse_Item", "StopStatusEffectSpecial", "StartLevitating",
                                 "StartTransformNautilus", "StartTransformBeast", "StartSprinting", "StartProtection",
                                 "StartBerserker", "ResumePlayerTask", "DropTorch", "_AI_HoldInventoryItems"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            // The interface agrees by default; SpellTestsByKindManaAndArea replaces this answer in
            // each of its cases.
            Answer("GUI_CanUse_Item", 1);
        }
        // A spell item costing that much mana.
        eCTemplateEntity * Spell(char const * a_pcName, int a_iMana)
        {
            eCTemplateEntity * pSpell = MakeItem(a_pcName, gEItemUseType_Cast);
            auto *             pCast  = static_cast<gCCastInfo_PS *>(gCCastInfo_PS::CreateObject());
            pCast->SetManaCost(bTPropertyInt<0>(a_iMana));
            pSpell->AddPropertySet(pCast);
            // The reference from CreateObject is given back once the set has been added, so pCast
            // must not be used after this.
            pCast->ReleaseReference();
            return pSpell;
        }
        // The function runs with the player as self and the stack index as its value. No frames
        // are run here or in the tests that call it, so they expect state and calls to be settled
        // when Use returns.
        void Use(Entity const & a_Player, char const * a_pcFunction, TSI32 a_iStack)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Player)->GetSPU();
            Unit.SetSelfEntity(a_Player.GetInstance());
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcFunction)),
                                new gSAIScriptArgs(a_Player.GetInstance(), nullptr, a_iStack));
        }
        // Returns the HUD lines added after a_iMark, a line count taken before the step, each as
        // "type:text". It is empty when nothing was logged.
        std::vector<std::string> LogSince(TSI32 a_iMark) const
        {
            std::vector<std::string> arrLines;
            for (TSI32 i = a_iMark; i < HudLogLines(m_Hud).GetCount(); ++i)
                arrLines.push_back(std::to_string(static_cast<int>(HudLogLines(m_Hud)[i].m_enuType)) + ":" +
                                   HudLogLines(m_Hud)[i].m_strText.GetAnsiText().GetText());
            return arrLines;
        }
    };
} // namespace

// The three spell tests: cast information, the interface's test and, for
// instant and focus spells, the mana and anti-magic test; a projectile
// spell is allowed in an anti-magic area. Every condition is asked.
TEST_F(Spells, SpellTestsByKindManaAndArea)
{
    struct SCase
    {
        char const * pcTest;
        bool         bCastInfo;
        int          iMana;
        bool         bAntimagic;
        TSI32        iCanUse;
        TSI32        iResult;
        char const * pcLog; // the log line's type and key, or null
    };
    // The first three rows pass. The next three differ only in the area, the two after that have 0
    // mana, and the last two fail on the interface's answer and on the missing cast information,
    // both without a log line.
    SCase const arrCases[] = {
        {"CanInventoryUse_Player_InstantSpell", true, 10, false, 1, 1, nullptr},
        {"CanInventoryUse_Player_FocusSpell", true, 10, false, 1, 1, nullptr},
        {"CanInventoryUse_Player_ProjectileSpell", true, 10, false, 1, 1, nullptr},
        {"CanInventoryUse_Player_InstantSpell", true, 10, true, 1, 0, "2:HUD2_MagicFail_Antimagic"},
        {"CanInventoryUse_Player_FocusSpell", true, 10, true, 1, 0, "2:HUD2_MagicFail_Antimagic"},
        {"CanInventoryUse_Player_ProjectileSpell", true, 10, true, 1, 1, nullptr},
        {"CanInventoryUse_Player_InstantSpell", true, 0, false, 1, 0, "1:GO_NoMana00"},
        {"CanInventoryUse_Player_ProjectileSpell", true, 0, false, 1, 1, nullptr},
        {"CanInventoryUse_Player_FocusSpell", true, 10, false, 0, 0, nullptr},
        {"CanInventoryUse_Player_InstantSpell", false, 10, false, 1, 0, nullptr},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Spell" + std::to_string(iCase);
        // Case 0 uses the item "Spell0" at time 4000, case 1 "Spell1" at 4005. The increment
        // happens here, so the messages below print a number one higher than the item's name.
        SetPlayingTime(4000.0 + 5.0 * iCase++);
        Entity const             Player = User();
        // The cost is 5, so 10 mana is enough and 0 is not. Without cast information the item has
        // the same use type but no cost to read.
        eCTemplateEntity const * pItem =
            Case.bCastInfo ? Spell(strName.c_str(), 5) : MakeItem(strName.c_str(), gEItemUseType_Cast);
        SetSkill(Player, gESkill_Atrib_MP, Case.iMana);
        // Written in every case, false included, so an earlier case's area cannot carry over.
        Entity::SetInAreaWithProperty(Player, bCString("Antimagic"), Case.bAntimagic);
        Answer("GUI_CanUse_Item", Case.iCanUse);
        TSI32 const iMark = HudLogLines(m_Hud).GetCount();
        Calls();
        // The template itself is wrapped as the item, so the test needs no inventory stack; the
        // casts only fit the pointer to Entity's constructor.
        Entity const Item(static_cast<eCEntity *>(const_cast<eCTemplateEntity *>(pItem)));
        EXPECT_EQ(Call(Case.pcTest, Player, Item, 0), Case.iResult) << Case.pcTest << " " << iCase;
        EXPECT_EQ(CallsOf("GUI_CanUse_Item").size(), 1u) << "asked even when another condition fails";
        std::vector<std::string> const arrLog = LogSince(iMark);
        if (!Case.pcLog)
        {
            EXPECT_TRUE(arrLog.empty()) << Case.pcTest << " " << iCase;
            continue;
        }
        ASSERT_EQ(arrLog.size(), 1u) << Case.pcTest;
        std::string const strLog = Case.pcLog;
        // The first two characters are the type digit and its colon, as in "2:". The key after
        // them may stand anywhere in the logged text.
        EXPECT_EQ(arrLog[0].substr(0, 2), strLog.substr(0, 2));
        EXPECT_NE(arrLog[0].find(strLog.substr(2)), std::string::npos) << arrLog[0];
    }
}

// The casting slots: a spell into slot 10 with the combat mode noted and
// the cast state; a crystal into slot 11 and the magic state.
TEST_F(Spells, CastAndMagicSlots)
{
    Entity const Player = User();
    TSI32 const  iSpell = Give(Player, Spell("It_Spell_Fireball", 5));
    // Removed first, so that finding it after the cast proves the cast set it; it is removed again
    // below to show that the magic use does not.
    InfoSystem::RemoveGameVariable(bCString("InteractCombatMode"));
    Use(Player, "InventoryUse_Player_Cast", iSpell);
    EXPECT_EQ(State(Player), "PS_Cast");
    EXPECT_TRUE(InfoSystem::ExistsGameVariable(bCString("InteractCombatMode")));
    InfoSystem::RemoveGameVariable(bCString("InteractCombatMode"));
    Use(Player, "InventoryUse_Player_Magic", iSpell);
    EXPECT_EQ(State(Player), "PS_Magic");
    EXPECT_FALSE(InfoSystem::ExistsGameVariable(bCString("InteractCombatMode")));
}

// The status-effect spells end the current special effect first, then
// start theirs for their time, consume the item and resume the player.
TEST_F(Spells, StatusEffectSpells)
{
    struct SCase
    {
        char const * pcFunction;
        char const * pcStart;
        int          iDuration;
        bool         bPlays;
    };
    SCase const arrCases[] = {{"InventoryUse_Player_Levitate", "StartLevitating", 180, false},
                              {"InventoryUse_Player_Nautilus", "StartTransformNautilus", 180, true},
                              {"InventoryUse_Player_Beast", "StartTransformBeast", 180, true},
                              {"InventoryUse_Player_Sprint", "StartSprinting", 60, true},
                              {"InventoryUse_Player_Protection", "StartProtection", 180, true},
                              {"InventoryUse_Player_Berserker", "StartBerserker", 60, true}};
    for (SCase const & Case : arrCases)
    {
        Entity const             Player = User();
        // Each case gets its own item name and a cost of 0, so mana plays no part.
        eCTemplateEntity const * pItem  = Spell((std::string("Item_") + Case.pcFunction).c_str(), 0);
        // Two are given, so the one left at the end shows that exactly one was used up.
        TSI32 const              iItem  = Give(Player, pItem, 2);
        ScriptLog::Take();
        Calls();
        Use(Player, Case.pcFunction, iItem);
        std::vector<std::string> arrCalls = Calls();
        std::vector<std::string> arrOrder;
        // Keeps the start, stop and resume calls in the order they were made and drops other
        // recorded ones, such as GUI_CanUse_Item.
        for (std::string const & strCall : arrCalls)
            if (strCall.rfind("Start", 0) == 0 || strCall.rfind("Stop", 0) == 0 || strCall.rfind("Resume", 0) == 0)
                arrOrder.push_back(strCall);
        // The whole list is compared, so a wrong order, a repeated start or a wrong duration
        // fails. Sprint, for example, must give "StartSprinting:PC_Hero:None:60" between the stop
        // and the resume.
        EXPECT_EQ(arrOrder, (std::vector<std::string>{"StopStatusEffectSpecial:PC_Hero:None:0",
                                                      std::string(Case.pcStart) +
                                                          ":PC_Hero:None:" + std::to_string(Case.iDuration),
                                                      "ResumePlayerTask:PC_Hero:None:0"}))
            << Case.pcFunction;
        EXPECT_EQ(Held(Player, pItem), 1) << Case.pcFunction;
        EXPECT_EQ(Of(ScriptLog::Take(), "PlayAni").size(), Case.bPlays ? 1u : 0u) << Case.pcFunction;
    }
}

// A second magic light is refused: nothing consumed, no torch dropped.
TEST_F(Spells, SecondMagicLightRefused)
{
    Entity const Player  = User();
    TSI32 const  iScroll = Give(Player, Spell("It_Scroll_Light", 0), 2);
    Entity const Light   = Object("UniquePlayerLight", gEInteractionUseType_None);
    Entity::ClearEntityLists();
    // Checks that the light can be found by name before the use; without it there would be no
    // first light to cause the refusal.
    ASSERT_NE(Entity::GetEntity(bCString("UniquePlayerLight")), None);
    ScriptLog::Take();
    Calls();
    Use(Player, "InventoryUse_Player_Light", iScroll);
    EXPECT_EQ(Spoken(), std::vector<std::string>{"PC_Hero:PC_Hero:Unnecessary:0:0"});
    EXPECT_EQ(PSInventory(Player).GetAmount(iScroll), 2);
    // Even a refused use must hand the player back to his task, and only once.
    EXPECT_EQ(CallsOf("ResumePlayerTask"), std::vector<std::string>{"ResumePlayerTask:PC_Hero:None:0"});
    std::vector<std::string> const arrCalls = Calls();
    EXPECT_EQ(std::count(arrCalls.begin(), arrCalls.end(), std::string("DropTorch")), 0) << "the torch stays";
}
