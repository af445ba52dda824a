// The player's bow and crossbow states: the entry's weapon and ammunition
// checks, the crossbow's input and sniper mode, what its reload and sniper
// callbacks do with pending requests, and the crosshair.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/script/ts_scriptregistry.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class RangedStates : public CReactionWorld
    {
    protected:
        RangedStates() : CReactionWorld({"IsInPlayerParty", "OnPlayerGameKeyPressed"}) {}
        void SetUp() override
        {
            CReactionWorld::SetUp();
            ScriptModuleState::Reset();
            gSPlayerActionBuffer::Reset();
            ResetVoiceLineMemory();
            m_Self = Hero();
            ScriptLog::Take();
        }
        void TearDown() override
        {
            Input::ClearActionEvent();
            Focus::Forget();
            ScriptModuleState::Reset();
            gSPlayerActionBuffer::Reset();
            m_Self = None;
            CReactionWorld::TearDown();
        }
        gCInventory_PS * Inventory() const
        {
            return static_cast<gCInventory_PS *>(m_Self.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
        }
        void Enter(char const * a_pcState)
        {
            StartAIState(m_Self, None, gEAIMode_Routine, bCString(a_pcState));
            gCScriptProcessingUnit & Unit = Routine(m_Self)->GetSPU();
            Unit.SetSelfEntity(m_Self.GetInstance());
            Unit.ProcessScript();
        }
        static bool CallCallback(char const * a_pcName, Entity const & a_Self)
        {
            gCScriptRoutine_PS * pRoutine = Routine(a_Self);
            pRoutine->GetSPU().SetSelfEntity(a_Self.GetInstance());
            eSScriptBase const * pEntry = eCScriptFunctionMap::GetInstance().GetScriptAICallback(bCString(a_pcName));
            if (!pEntry || !pEntry->m_pfnFunction)
                return false;
            return reinterpret_cast<gFScriptAICallback>(pEntry->m_pfnFunction)(&pRoutine->GetSPU()) != TSFalse;
        }
        TSI32 Handle(TSU32 a_u32Key, TSU32 a_u32Kind)
        {
            Input::SetActionEvent(gSAction(a_u32Key, a_u32Kind, 1.0f));
            return Call("OnCrossBowHandleInput", m_Self);
        }

        Entity m_Self;
    };
} // namespace

// Without a bow in the ranged slot the bow state goes back to normal at
// once and silently; with a bow in hand but no arrows the player says so
// and the game log tells it.
TEST_F(RangedStates, BowEntryChecks)
{
    Enter("PS_Bow");
    EXPECT_EQ(Routine(m_Self)->GetCurrentState(), bCString("PS_Normal"));
    std::vector<std::string> arrLog = ScriptLog::Take();
    for (std::string const & strLine : arrLog)
        EXPECT_EQ(strLine.find("StartSaySVM"), std::string::npos) << strLine;

    eCTemplateEntity * pBow = MakeItemTemplate("It_Bow", gEItemUseType_Bow);
    TSI32 const        iBow = Inventory()->CreateItems(pBow, 1, gEStackType_Normal);
    ASSERT_TRUE(Inventory()->EquipStack(iBow));
    ASSERT_TRUE(Inventory()->HoldStacks(iBow, -1));
    ASSERT_EQ(PSCombatSystem(m_Self).GetCombatMode(), gECombatMode_Ranged);
    TSI32 const iLines = HudLogLines(m_Hud).GetCount();
    ScriptLog::Take();
    Enter("PS_Bow");
    EXPECT_EQ(Routine(m_Self)->GetCurrentState(), bCString("PS_Normal"));
    EXPECT_EQ(Logged("StartSaySVM"), std::vector<std::string>{"StartSaySVM:PC_Hero:PC_Hero:NoArrow:0:0"});
    ASSERT_EQ(HudLogLines(m_Hud).GetCount(), iLines + 1);
    EXPECT_EQ(HudLogLines(m_Hud)[iLines].m_enuType, gELogMessageType(1));
}

// The crossbow's keys: a primary press queues a shot; each secondary press
// toggles the sniper mode and queues the toggle. Entering the crossbow
// state clears the mode.
TEST_F(RangedStates, CrossBowInput)
{
    EXPECT_EQ(Handle(gEActionKey_PrimaryAction, gEActionKind_Pressed), 0) << "handed on to the key handler";
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(m_Self), 1);
    gSPlayerActionBuffer::Clear(m_Self);
    Handle(gEActionKey_SecondaryAction, gEActionKind_Pressed);
    EXPECT_TRUE(ScriptModuleState::Get().m_bCrossBowSniper);
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(m_Self), 17);
    Handle(gEActionKey_SecondaryAction, gEActionKind_Released);
    EXPECT_TRUE(ScriptModuleState::Get().m_bCrossBowSniper) << "only presses toggle";
    Handle(gEActionKey_SecondaryAction, gEActionKind_Pressed);
    EXPECT_FALSE(ScriptModuleState::Get().m_bCrossBowSniper);
    Handle(gEActionKey_SecondaryAction, gEActionKind_Pressed);
    ASSERT_TRUE(ScriptModuleState::Get().m_bCrossBowSniper);
    Enter("PS_CrossBow");
    EXPECT_FALSE(ScriptModuleState::Get().m_bCrossBowSniper);
}

// During the reload a queued shot is dropped, a toggle stays for the loop;
// in the sniper move a jump leaves for the loop with the request kept.
TEST_F(RangedStates, CrossBowCallbacks)
{
    struct SCase
    {
        char const * m_pcCallback;
        TSI32        m_iRequest;
        TSI32        m_iLeft;
        char const * m_pcState;
    };
    SCase const arrCases[] = {
        {"OnCrossBowReload", 1, 0, nullptr},
        {"OnCrossBowReload", 17, 17, nullptr},
        {"OnCrossBowReload", 9, 9, nullptr},
        {"OnCrossBowSniper", 20, 20, "PS_CrossBow_Loop"},
        {"OnCrossBowSniper", 36, 36, "PS_CrossBow_Loop"},
        {"OnCrossBowSniper", 1, 0, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcCallback) + " " + std::to_string(Case.m_iRequest));
        Routine(m_Self)->SetCurrentState(bCString("PS_CrossBow_Reload"));
        gSPlayerActionBuffer::Clear(m_Self);
        gSPlayerActionBuffer::SetAction(m_Self, Case.m_iRequest);
        EXPECT_TRUE(CallCallback(Case.m_pcCallback, m_Self));
        EXPECT_EQ(gSPlayerActionBuffer::GetAction(m_Self), Case.m_iLeft);
        if (Case.m_pcState)
        {
            EXPECT_EQ(Routine(m_Self)->GetCurrentState(), bCString(Case.m_pcState));
        }
    }
}

// The crosshair is never faded; without a record nothing is written.
TEST_F(RangedStates, CrossHair)
{
    TSF32 fFade = 0.25f;
    EXPECT_EQ(CallWith("OnCalcCrossBowCrossHairFade", m_Self, None, reinterpret_cast<std::intptr_t>(&fFade)), 1);
    EXPECT_EQ(fFade, 1.0f);
    EXPECT_EQ(CallWith("OnCalcCrossBowCrossHairFade", m_Self, None, 0), 0);
}
